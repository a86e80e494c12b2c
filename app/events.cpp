#include "app/events.h"

#include <algorithm>
#include <exception>

#include "app/form.h"
#include "app/sound.h"
#include "app/clock.h"
#include "app/frame.h"
#include "app/modes.h"
#include "app/texts.h"
#include "app/slideshow.h"
#include "app/screens.h"
#include "app/menu_keys.h"
#include "app/menus.h"
#include "app/startup.h"
#include "app/editor/editor.h"
#include "app/level_sets.h"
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
    }
}

}  // namespace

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

void on_surface_click(Form1& f, int surface, int x, int y) {
    ++f.handled;
    guarded(f, [&] {
        if (surface == S_NACITAM && close_credits(f)) {
        } else if (surface == S_BTN_CLOSE) {
            enter_editor(f);
        } else if (surface == S_EDIT_TOOL) {
            edit_tool_click(f);
        } else if (surface == S_SETS) {
            sets_surface_click(f, x, y);
        }
    });
}

void on_hover(Form1& f, int control) {
    ++f.handled;
    if (control < 0 || control >= CONTROL_COUNT) return;
    guarded(f, [&] {
        menu_hover(f, control);
        sets_hover(f, control);
    });
}

void on_mouse_move(Form1& f, int surface, int x, int y, int buttons) {
    ++f.handled;
    guarded(f, [&] {
        if (surface == S_BTN_CLOSE) {
            f.ui.close_hover = 1;
            draw_close_button(f);
        } else if (surface == S_FORM) {
            f.ui.close_hover = 0;
        } else if (surface == S_BACK) {
            f.editor.mouse_x = x;
            f.editor.mouse_y = y;
            if (f.g.game_mode == MODE_EDITOR) editor_mouse_drag(f, buttons);
        }
    });
}

void on_mouse_down(Form1& f, int surface, int, int, int button) {
    ++f.handled;
    guarded(f, [&] {
        if (surface == S_BTN_CLOSE && button == MOUSE_LEFT) {
            f.ui.close_hover = 2;
            draw_close_button(f);
        } else if (surface == S_BACK && f.g.game_mode == MODE_EDITOR) {
            editor_mouse_down(f, button);
        }
    });
}

void on_mouse_up(Form1& f, int surface, int, int, int button) {
    ++f.handled;
    guarded(f, [&] {
        if (surface == S_BACK) editor_mouse_up(f, button);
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
        if (control == C_PASSWORD) menu_click(f, C_PASSWORD_OK);
        else editor_enter_key(f, control);
    });
}

void on_escape(Form1& f, int control) {
    ++f.handled;
    if (control < 0 || control >= CONTROL_COUNT) return;
    guarded(f, [&] {
        if (control == C_PASSWORD && f.surf[S_MENU_HESLO].visible) menu_click(f, C_PASSWORD_BACK);
        else editor_key(f, VK_ESCAPE);  // Escape in a dialog's box closes the dialog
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
    // A press the running frames read is theirs however short it is: two
    // frames in play (a step begins in the second), one in the editor. A key
    // that a menu or a dialog takes is not.
    const bool frames_read_keys =
        f.timer1.enabled && (f.g.game_mode == MODE_PLAY || f.g.game_mode == MODE_EDITOR) && shown_panel(f) < 0;
    if (went_down && frames_read_keys) latch_press(f.latch, vk, f.g.game_mode == MODE_PLAY ? PLAY_PRESS_FRAMES : 1);
    guarded(f, [&] {
        if (went_down || !down) menu_key(f, vk, down);  // a press handed over again chooses nothing new
        // The lists take a key as it goes down and as it is let go, never a
        // press handed on again: that key went down before the list came.
        if (went_down || !down) sets_key(f, vk, down);
        if (down) main_menu_key(f, vk);
        if (went_down) quick_key(f, vk);
        if (went_down) editor_key(f, vk);
    });
}

void on_file_chosen(Form1& f, const std::string& path) {
    ++f.handled;
    guarded(f, [&] { open_set_file(f, path); });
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
