#include "app/modes.h"

#include "app/form.h"
#include "app/play_state.h"
#include "app/progress.h"
#include "app/recording.h"
#include "app/screens.h"
#include "app/session.h"
#include "app/set_play.h"
#include "app/sound.h"
#include "app/status_line.h"
#include "app/texts.h"

void set_game_mode(Form1& f, int16_t mode) {
    GameState& g = f.g;
    stop_recording(f);
    f.latch = KeyLatch{};  // a press made before is no business of the new mode's frames
    f.session = PlaySession{};  // nothing of a play left is taken back or played again
    f.demo.clear();
    resize(f.surf[S_STS], 0, 0);  // the last outcome screen is done with, whatever comes
    g.game_mode = mode;
    mark_test_run(f, false);  // "Spustit" marks its own run after this
    if (mode == MODE_MENU) {
        show_screen(f, SCREEN_MAIN_MENU);
        for (int c = C_OUTCOME0; c <= C_OUTCOME4; ++c) set_visible(f.ctl[c], false);
    } else if (mode == MODE_PLAY) {
        enter_play(g);
        outcome_gone(f.ui);
        f.ui.play_secs = 0;
        show_screen(f, SCREEN_PLAY);
        set_visible(f.ctl[C_NEXT_LEVEL], false);
        set_visible(f.ctl[C_RESUME], true);
        set_cursor(f.surf[S_BACK], CURSOR_PLAY);
        move(f.surf[S_BACK], 0, 32);
        update_status_line(f);
        session_start(f.session, LevelRef{f.loaded.builtin, f.loaded.bytes, f.ui.lev_no}, f.keys);
        start_recording(f);
        f.refusing = false;
        note_beam_stops(f);
        note_level_started(f);
    } else if (mode == MODE_EDITOR) {
        show_screen(f, SCREEN_EDITOR);
        set_cursor(f.surf[S_BACK], CURSOR_CROSSHAIR);
        move(f.surf[S_BACK], 0, 64);
    }
    g.player_px = 64 * g.player_x;
    g.player_py = 52 * g.player_y;
}

void mark_test_run(Form1& f, bool on) {
    f.editor.test_run = on;
    f.ctl[C_LEAVE_PLAY].text = on ? TEXT_BACK_TO_EDITOR : in_set_play(f) ? TEXT_BACK_TO_LIST : TEXT_BACK_TO_MENU;
}
