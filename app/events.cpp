#include "app/events.h"

#include <algorithm>
#include <exception>

#include "app/form.h"
#include "app/sound.h"
#include "app/clock.h"
#include "app/modes.h"
#include "app/texts.h"
#include "app/menus.h"
#include "app/startup.h"
#include "app/editor/editor.h"
#include "app/levels.h"
#include "app/progress.h"
#include "app/quick_play.h"
#include "app/undo.h"

namespace {

template <typename Fn>
void guarded(Form1& f, Fn fn) {
    if (f.io.ended) return;
    try {
        fn();
        follow_menu_highlight(f);
    } catch (const ProgramEnd&) {
        f.io.ended = true;
    } catch (const std::exception&) {
    }
}

void check_password(Form1& f) {
    GameState& g = f.g;
    bool known = false;
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        std::string typed = f.ctl[C_PASSWORD].text;
        std::transform(typed.begin(), typed.end(), typed.begin(),
                       [](unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : char(c); });
        if (typed == g.passwords.at(i)) {
            known = true;
            g.lev_no = static_cast<int16_t>(i);
            load_level(f, "", static_cast<int16_t>(i));
            set_game_mode(f, MODE_PLAY);
            hide(f.surf[S_MENU_PAUSE]);
            hide(f.surf[S_MENU2]);
        }
    }
    if (!known) queue_sound(f, SND_WRONG);
    f.ctl[C_PASSWORD].text = control_caption(C_PASSWORD);
    hide(f.surf[S_MENU_HESLO]);
    if (!known) note_wrong_password(f);  // seen, with sound off too
}

}  // namespace

// The help's first page (the help text) or its second (the keys).
static void show_help_page(Form1& f, bool keys) {
    set_visible(f.ctl[C_HELP_TEXT], !keys);
    set_visible(f.ctl[C_HELP_KEYS], keys);
    set_text(f.ctl[C_HELP_PAGE], keys ? TEXT_HELP_PAGE : TEXT_KEYS_PAGE);
}

void menu_click(Form1& f, int control) {
    GameState& g = f.g;
    Surface* s = f.surf;
    switch (control) {
        case C_START_GAME:
            offer_continue(f);
            show(s[S_MENU2]);
            hide(s[S_MENU0]);
            break;
        case C_CONTINUE: continue_game(f); break;
        case C_CREDITS:
            open_screen(f);
            copy_still(f, s[S_NACITAM], 0, 32, S_CREDITS);
            present(s[S_NACITAM]);
            g.credits_open = -1;
            break;
        case C_HELP:
            show(s[S_MENU3]);
            hide(s[S_MENU0]);
            show_help_page(f, false);
            break;
        case C_HELP_PAGE: show_help_page(f, !f.ctl[C_HELP_KEYS].visible); break;
        case C_QUIT: show(s[S_MENU1]); hide(s[S_MENU0]); break;
        case C_EDITOR: enter_editor(f); break;
        case C_QUIT_NO: show(s[S_MENU0]); hide(s[S_MENU1]); break;
        case C_QUIT_YES:
            stop_recording(f);
            end_program(f);
        case C_NEW_GAME:
            g.lev_no = 0;
            load_level(f, "", 0);
            hide(s[S_MENU2]);
            start_slideshow(f, SHOW_STORY);
            break;
        case C_ENTER_PASSWORD: open_password_box(f); break;
        case C_START_BACK: show(s[S_MENU0]); hide(s[S_MENU2]); break;
        case C_HELP_BACK: show(s[S_MENU0]); hide(s[S_MENU3]); break;
        case C_RESUME:
            hide(s[S_MENU_PAUSE]);
            timer_enable(f, f.timer1, true);
            timer_enable(f, f.timer2, true);
            show(s[S_BACK]);
            show(s[S_LISTA_D]);
            show(s[S_LISTA_H]);
            g.clock_on = -1;
            record_resume(f);
            break;
        case C_NEXT_LEVEL: play_next_level(f); break;
        case C_PLAY_AGAIN: restart_level(f); break;
        case C_PAUSE_PASSWORD:
            close_undo(f);
            open_password_box(f);
            break;
        case C_LEAVE_PLAY:
            if (f.editor.test_run) {
                end_test_run(f);
                break;
            }
            hide(s[S_MENU_PAUSE]);
            timer_enable(f, f.timer1, false);
            timer_enable(f, f.timer2, false);
            set_game_mode(f, MODE_MENU);
            break;
        case C_PASSWORD_OK: check_password(f); break;
        case C_PASSWORD_BACK: hide(s[S_MENU_HESLO]); break;
        default: editor_click(f, control); break;
    }
}

void on_load(Form1& f) {
    ++f.handled;
    guarded(f, [&] { form_load(f); });
}

void on_click(Form1& f, int control) {
    ++f.handled;
    if (control < 0 || control >= CONTROL_COUNT) return;
    // An entry of a menu panel clicks as it is chosen.
    const int panel = f.ctl[control].parent;
    if (panel >= S_MENU0 && panel <= S_MENU_HESLO && f.ctl[control].kind == CK_LABEL) queue_sound(f, SND_CLICK);
    guarded(f, [&] { menu_click(f, control); });
}

void on_surface_click(Form1& f, int surface, int, int) {
    ++f.handled;
    guarded(f, [&] {
        if (surface == S_NACITAM && f.g.credits_open == -1) {
            f.g.credits_open = 0;
            close_screen(f);
        } else if (surface == S_BTN_CLOSE) {
            enter_editor(f);
        } else if (surface == S_EDIT_TOOL) {
            edit_tool_click(f);
        }
    });
}

void on_hover(Form1& f, int control) {
    ++f.handled;
    if (control < 0 || control >= CONTROL_COUNT) return;
    guarded(f, [&] { menu_hover(f, control); });
}

void on_mouse_move(Form1& f, int surface, int x, int y) {
    ++f.handled;
    guarded(f, [&] {
        if (surface == S_BTN_CLOSE) {
            f.g.close_hover = 1;
            draw_close_button(f);
        } else if (surface == S_FORM) {
            f.g.close_hover = 0;
        } else if (surface == S_BACK) {
            f.g.mouse_x = x;
            f.g.mouse_y = y;
        }
    });
}

void on_mouse_down(Form1& f, int surface, int, int) {
    ++f.handled;
    guarded(f, [&] {
        if (surface == S_BTN_CLOSE) {
            f.g.close_hover = 2;
            draw_close_button(f);
        } else if (surface == S_BACK && f.g.game_mode == MODE_EDITOR) {
            editor_mouse_down(f);
        }
    });
}

void on_text_edited(Form1& f, int control, const std::string& text) {
    ++f.handled;
    if (control < 0 || control >= CONTROL_COUNT) return;
    Control& c = f.ctl[control];
    std::string t = text;
    if (c.digits_only) t.erase(std::remove_if(t.begin(), t.end(), [](char ch) { return ch < '0' || ch > '9'; }), t.end());
    if (c.max_length > 0) {
        // Cut at a character boundary: the limit counts characters, not bytes.
        size_t chars = 0, i = 0;
        for (; i < t.size(); ++i) {
            if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
                if (chars == static_cast<size_t>(c.max_length)) break;
                ++chars;
            }
        }
        t.resize(i);
    }
    c.text = t;
}

void on_lost_focus(Form1& f, int control) {
    ++f.handled;
    guarded(f, [&] { editor_lost_focus(f, control); });
}

void on_scroll(Form1& f, int control, int value) {
    ++f.handled;
    if (control < 0 || control >= CONTROL_COUNT) return;
    Control& c = f.ctl[control];
    c.value = std::clamp(value, c.minimum, std::max(c.minimum, c.maximum));
    if (control == C_DIR_BAR) guarded(f, [&] { editor_bar_moved(f); });
}

void on_list_pick(Form1& f, int control, int row, bool open) {
    ++f.handled;
    if (control < 0 || control >= CONTROL_COUNT) return;
    guarded(f, [&] { editor_list_pick(f, control, row, open); });
}

void on_enter(Form1& f, int control) {
    ++f.handled;
    if (control < 0 || control >= CONTROL_COUNT) return;
    guarded(f, [&] {
        enter_taken_by_box(f);
        if (control == C_PASSWORD) check_password(f);
        else editor_enter_key(f, control);
    });
}

void on_escape(Form1& f, int control) {
    ++f.handled;
    if (control < 0 || control >= CONTROL_COUNT) return;
    guarded(f, [&] {
        if (control == C_PASSWORD && f.surf[S_MENU_HESLO].visible) menu_click(f, C_PASSWORD_BACK);
    });
}

void on_key(Form1& f, int vk, bool down) {
    ++f.handled;
    if (vk < 0 || vk > 255) return;
    // The window may hand the game one press more than once: a key acts when it goes down.
    const bool went_down = down && !f.io.key_down[vk];
    f.io.key_down[vk] = down;
    // M is sound, except while the password panel is open: there it is a letter.
    if (went_down && vk == VK_M && !f.surf[S_MENU_HESLO].visible) toggle_sound(f);
    guarded(f, [&] {
        if (went_down || !down) menu_key(f, vk, down);  // a press handed over again chooses nothing new
        if (down) main_menu_key(f, vk);
        if (went_down) quick_key(f, vk);
    });
}

void on_all_keys_up(Form1& f) {
    ++f.handled;
    f.menu.box_enter = 0;
    std::fill(std::begin(f.io.key_down), std::end(f.io.key_down), false);
}

void on_close(Form1& f) {
    ++f.handled;
    // Anything going wrong while asking must not keep the window from closing.
    bool close = true;
    guarded(f, [&] { close = editor_may_close(f); });
    if (close) {
        stop_recording(f);
        f.io.ended = true;
    }
}
