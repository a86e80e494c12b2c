#include "app/undo.h"

#include "app/clock.h"
#include "app/form.h"
#include "app/level_end.h"
#include "app/play_state.h"
#include "app/recording.h"
#include "app/screens.h"
#include "app/session.h"
#include "app/sound.h"
#include "app/status_line.h"

namespace {

// The window's share of going on with the level: no outcome, no fade, no
// pause menu, the clock running (it never went back).
void back_into_play(Form1& f) {
    play_goes_on(f.g);
    outcome_gone(f.ui);
    show_screen(f, SCREEN_BACK_IN_PLAY);
    set_visible(f.ctl[C_NEXT_LEVEL], false);
    set_visible(f.ctl[C_RESUME], true);
    resize(f.surf[S_STS], 0, 0);  // the outcome screen is done with
    update_status_line(f);         // the steps and goals taken back
    // The sounds go on from the state gone to: no knock or sizzle is owed.
    f.refusing = false;
    note_beam_stops(f);
}

}  // namespace

bool can_undo(const Form1& f) {
    const GameState& g = f.g;
    if (!session_has_steps(f.session)) return false;
    if (g.player_dead == -1) return true;
    return g.game_mode == MODE_PLAY && g.level_over == 0 && f.timer1.enabled && !f.surf[S_MENU_PAUSE].visible;
}

bool undo_step(Form1& f) {
    if (!can_undo(f)) return false;
    session_undo(f.session, f.g, f.keys);
    back_into_play(f);
    reopen_recording(f);
    return true;
}

bool redo_step(Form1& f) {
    const GameState& g = f.g;
    const bool in_play = g.game_mode == MODE_PLAY && g.level_over == 0 && f.timer1.enabled && !f.surf[S_MENU_PAUSE].visible;
    RuleEvents ev;
    if (!in_play || !session_redo(f.session, f.g, f.keys, ev)) return false;
    back_into_play(f);
    // Played again at once: no sound of its steps, but its end is the level's.
    end_level_by(f, ev);
    return true;
}

void close_undo(Form1& f) {
    if (f.g.player_dead == -1) f.session.open = false;
}
