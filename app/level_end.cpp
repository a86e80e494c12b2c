#include "app/level_end.h"

#include "app/form.h"
#include "app/level_records.h"
#include "app/progress.h"
#include "app/set_play.h"
#include "app/recording.h"
#include "app/slideshow.h"
#include "app/sound.h"
#include "app/texts.h"
#include "render/led_font.h"
#include "rules/rules.h"

namespace {


// The outcome screen the fade brings in, in sts; sts holds pixels only from
// here until the next level starts (set_game_mode).
void outcome_screen(Form1& f, int still) {
    resize(f.surf[S_STS], 640, 480);
    copy_still(f, f.surf[S_STS], 0, 0, still);
}

// The win speaks of the level just won: the flag reached, or on a level
// without one, every goal covered.
int win_picture(const GameState& g) {
    const bool on_flag = g.map.at(g.player_y, g.player_x).kind == KIND_FLAG;
    return !on_flag && all_goals_covered(g) == -1 ? S_PWIN_GOALS : S_PWIN;
}

}  // namespace

// Lost, won, or the last level won for good.
void finish_level(Form1& f) {
    GameState& g = f.g;
    if (g.player_dead == -1) {
        outcome_screen(f, S_PDEAD);
        set_visible(f.ctl[C_NEXT_LEVEL], false);
        set_visible(f.ctl[C_RESUME], false);
        set_text(f.ctl[C_OUTCOME0], TEXT_LOST);
        f.ui.fade = 250;
        g.level_over = -1;
    } else if (f.ui.lev_no == LAST_LEVEL && !f.editor.test_run && !in_set_play(f)) {
        // Won for good: the victory slideshow takes over at once, without a fade.
        // A designer's test run is no game won, whatever level was played before.
        start_slideshow(f, SHOW_FINAL);
    } else {
        outcome_screen(f, win_picture(g));
        set_visible(f.ctl[C_NEXT_LEVEL], true);
        set_text(f.ctl[C_OUTCOME0], TEXT_WON);
        f.ui.fade = 250;
        g.level_over = -1;
    }
}

// The outcome screen fades in over the play view, which goes on moving under it.
void end_fade(Form1& f) {
    GameState& g = f.g;
    f.ui.fade = static_cast<int16_t>(f.ui.fade - 5);
    if (f.ui.fade < 1) {
        g.game_mode = MODE_MENU;
        f.ui.end_wait = -1;
        g.level_over = 0;
    }
    Surface& sts = f.surf[S_STS];
    // A designer's map and a set's level have no password: a win shows none.
    const bool set = in_set_play(f);
    const std::string password = g.player_dead != 0 || set || f.editor.test_run ? "" : f.ui.passwords.at(f.ui.lev_no);
    const int32_t best = set ? level_record(f, f.loaded.key).steps : shown_best_steps(f);
    for (const LedLine& line : outcome_led_lines(g.player_dead != 0, password, f.ui.play_secs, g.steps, best))
        draw_led_text(sts, f.surf[S_LLDFONT], line.text, line.x, line.y);
    blend_constant(f.surf[S_BACK], sts, 0, 0, 640, 416, 255 - f.ui.fade);
}


void end_level_by(Form1& f, const RuleEvents& ev) {
    bool finished = false;
    for (const RuleEvent& e : ev)
        if (e.what == EV_LEVEL_LOST || e.what == EV_LEVEL_WON) {
            end_recording(f, e.what == EV_LEVEL_LOST ? "lost" : "won");
            // A hero dying on the flag ends the level twice: one sound for it.
            if (!finished) {
                const bool final = f.g.player_dead != -1 && f.ui.lev_no == LAST_LEVEL && !f.editor.test_run && !in_set_play(f);
                queue_sound(f, f.g.player_dead == -1 ? SND_HIT : final ? SND_VICTORY : SND_WIN);
            }
            if (e.what == EV_LEVEL_WON) {
                note_level_won(f);
                note_record(f);
            }
            finished = true;
            finish_level(f);
        }
}

void show_rule_events(Form1& f, const RuleEvents& ev) {
    queue_rule_sounds(f, ev);
    end_level_by(f, ev);
}
