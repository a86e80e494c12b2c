// What choosing an item of a menu does: a click, or Enter on the highlighted
// item. The items of the main menu and its panels, the pause menu and the
// password panel; the rest are the editor's.
#include "app/menus.h"

#include <algorithm>

#include "app/editor/editor.h"
#include "app/form.h"
#include "app/level_sets.h"
#include "app/levels.h"
#include "app/menu_keys.h"
#include "app/modes.h"
#include "app/progress.h"
#include "app/quick_play.h"
#include "app/recording.h"
#include "app/screens.h"
#include "app/slideshow.h"
#include "app/sound.h"
#include "app/texts.h"
#include "app/undo.h"

namespace {

// Every level's password is compared with the typed text, so when two levels share one, the later
// level is the one left loaded; a match loads it, closes the panels and switches to play.
void check_password(Form1& f) {
    bool known = false;
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        // Only ASCII a to z are raised to capitals, one byte at a time, so "abc1" becomes "ABC1"
        // and the bytes of accented letters stay as they are.
        std::string typed = f.ctl[C_PASSWORD].text;
        std::transform(typed.begin(), typed.end(), typed.begin(),
                       [](unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : char(c); });
        if (typed == f.ui.passwords.at(i)) {
            known = true;
            f.ui.lev_no = static_cast<int16_t>(i);
            load_level(f, "", static_cast<int16_t>(i));
            show_screen(f, SCREEN_PLAY_STOPPED);
            set_game_mode(f, MODE_PLAY);
        }
    }
    if (!known) queue_sound(f, SND_WRONG);
    // Whether known or not, the box gets its caption back before the panel closes.
    f.ctl[C_PASSWORD].text = control_caption(C_PASSWORD);
    show_screen(f, SCREEN_PASSWORD_CLOSED);
    // This comes after the panel closes because note_wrong_password reads the panel now on top:
    // only the start menu or the pause menu gets the red sign.
    if (!known) note_wrong_password(f);  // seen, with sound off too
}

// The help's first page (the help text) or its second (the keys).
void show_help_page(Form1& f, bool keys) {
    set_visible(f.ctl[C_HELP_TEXT], !keys);
    set_visible(f.ctl[C_HELP_KEYS], keys);
    // The button's caption names the other page: with the keys shown it reads TEXT_HELP_PAGE.
    set_text(f.ctl[C_HELP_PAGE], keys ? TEXT_HELP_PAGE : TEXT_KEYS_PAGE);
}

}  // namespace

void menu_click(Form1& f, int control) {
    GameState& g = f.g;
    Surface* s = f.surf;
    switch (control) {
        case C_START_GAME:
            offer_continue(f);
            show_screen(f, SCREEN_START_MENU);
            break;
        case C_CONTINUE: continue_game(f); break;
        case C_CREDITS:
            show_screen(f, SCREEN_CREDITS);
            // The credits picture is drawn onto the loading surface, which covers the panels, so
            // menu keys stop until it goes.
            copy_still(f, s[S_NACITAM], 0, 32, S_CREDITS);
            present(s[S_NACITAM]);
            f.ui.credits_open = -1;
            break;
        case C_HELP:
            show_screen(f, SCREEN_HELP);
            show_help_page(f, false);
            break;
        // The page shown now decides the next one, so each click flips between the two.
        case C_HELP_PAGE: show_help_page(f, !f.ctl[C_HELP_KEYS].visible); break;
        case C_QUIT: show_screen(f, SCREEN_QUIT); break;
        case C_EDITOR: enter_editor(f); break;
        case C_QUIT_NO: show_screen(f, SCREEN_MENU_PANEL_CLOSED); break;
        case C_QUIT_YES:
            stop_recording(f);
            end_program(f);
        case C_NEW_GAME:
            f.ui.lev_no = 0;
            load_level(f, "", 0);
            start_slideshow(f, SHOW_STORY);
            break;
        case C_ENTER_PASSWORD: open_password_box(f); break;
        case C_START_BACK:
        case C_HELP_BACK: show_screen(f, SCREEN_MENU_PANEL_CLOSED); break;
        case C_RESUME:
            show_screen(f, SCREEN_BACK_IN_PLAY);
            // With clock_on at -1, timer2_tick counts the play seconds again.
            g.clock_on = -1;
            session_resume(f.session);
            break;
        case C_NEXT_LEVEL: play_next_level(f); break;
        case C_PLAY_AGAIN: restart_level(f); break;
        case C_PAUSE_PASSWORD:
            close_undo(f);
            open_password_box(f);
            break;
        case C_LEAVE_PLAY:
            // A test run from the editor wins over set play: the designer goes back to the map.
            if (f.editor.test_run) {
                end_test_run(f);
                break;
            }
            if (in_set_play(f)) {
                back_to_level_list(f);
                break;
            }
            show_screen(f, SCREEN_PLAY_STOPPED);
            set_game_mode(f, MODE_MENU);
            break;
        case C_PASSWORD_OK: check_password(f); break;
        case C_PASSWORD_BACK: show_screen(f, SCREEN_PASSWORD_CLOSED); break;
        default:
            // Ids no case names go to the set lists when they own them, and otherwise to the
            // editor.
            if (is_sets_control(control)) sets_click(f, control);
            else editor_click(f, control);
            break;
    }
}

void open_password_box(Form1& f) {
    show_screen(f, SCREEN_PASSWORD);
    f.ctl[C_PASSWORD].text.clear();
    // The serial is raised with the text so the window shows the emptied box, and the focus serial
    // so it moves the keyboard there.
    ++f.ctl[C_PASSWORD].serial;
    f.focus_control = C_PASSWORD;
    ++f.focus_serial;
}

void continue_game(Form1& f) {
    const Progress& p = f.progress;
    // Nothing happens without kept progress; a reached level past LAST_LEVEL plays LAST_LEVEL.
    if (!p.kept || p.reached < 0) return;
    const int16_t n = static_cast<int16_t>(std::min(p.reached, LAST_LEVEL));
    f.ui.lev_no = n;
    // If the built-in level is missing, load_level has cleared the grid and the mode stays as it
    // was.
    if (!load_level(f, "", n)) return;
    set_game_mode(f, MODE_PLAY);
}
