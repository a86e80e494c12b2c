#include "app/modes.h"

#include <utility>

#include "app/clock.h"
#include "app/form.h"
#include "app/menus.h"
#include "app/play_state.h"
#include "app/progress.h"
#include "app/quick_play.h"
#include "app/recording.h"
#include "app/sound.h"
#include "app/status_line.h"
#include "app/texts.h"
#include "app/undo.h"
#include "assets/resources.h"
#include "app/editor/editor.h"
#include "render/led_font.h"
#include "render/play_field.h"
#include "rules/rules.h"

void report_progress(Form1&, int16_t) {}

// The button's look is copied and shown only when it differs from what the button holds.
void draw_close_button(Form1& f) {
    if (close_button_current(f)) return;
    blit_copy(f.surf[S_BTN_CLOSE], f.surf[S_GFX_BTN_CLOSE], 0, 0, 40, 40, 40 * f.g.close_hover, 0);
    present(f.surf[S_BTN_CLOSE]);
}

bool close_button_current(const Form1& f) {
    if (f.g.close_hover < 0 || f.g.close_hover > 2) return true;
    return holds_copy(f.surf[S_BTN_CLOSE], 0, 0, 40, 40, f.surf[S_GFX_BTN_CLOSE], 40 * f.g.close_hover, 0);
}

namespace {

constexpr int32_t WINDOW_W = 640, WINDOW_H = 480;

// Shown surfaces on the window, each as wide as it, cover it from top to bottom.
bool window_covered(const Form1& f) {
    int64_t y = 0;
    for (bool grew = true; grew && y < WINDOW_H;) {
        grew = false;
        for (const Surface& s : f.surf)
            if (s.parent == S_FORM && s.visible && s.left <= 0 && int64_t(s.left) + s.width >= WINDOW_W &&
                s.top <= y && int64_t(s.top) + s.height > y) {
                y = int64_t(s.top) + s.height;
                grew = true;
            }
    }
    return y >= WINDOW_H;
}

}  // namespace

void fit_window_image(Form1& f) {
    Surface& form = f.surf[S_FORM];
    const bool covered = window_covered(f);
    if (covered && !f.window_image_released) {
        f.window_logo_released = menu_logo_current(f.surf);
        resize(form, 0, 0);
        f.window_image_released = true;
    } else if (!covered && f.window_image_released) {
        Picture p;
        // Pixels that do not unpack mean a damaged program (its size was checked at start-up).
        if (stored_picture(form.name, p)) give_picture(form, std::move(p));
        else report_damaged_data(f);
        resize(form, WINDOW_W, WINDOW_H);
        if (f.window_logo_released) draw_menu_logo(f.surf);
        present(form);
        f.window_image_released = false;
    }
}

void run_frame(Form1& f) {
    f.handled_before_frame = f.handled;
    f.last_frame_tick = tick_count(f);
    f.g.next_frame_at = static_cast<int32_t>(f.last_frame_tick + f.g.frame_gap);
    quick_keys_frame(f);
    draw_close_button(f);
    if (f.g.game_mode == MODE_MENU) draw_menu_logo(f.surf);
    if (f.g.game_mode == MODE_PLAY) play_frame(f);
    if (f.g.game_mode == MODE_EDITOR) editor_frame(f);
    f.g.frames = f.g.frames + 1;
    ++f.frame_count;
}


void set_game_mode(Form1& f, int16_t mode) {
    GameState& g = f.g;
    stop_recording(f);
    reset_undo(f);
    g.game_mode = mode;
    mark_test_run(f, false);  // "Spustit" marks its own run after this
    auto hide_menus = [&] {
        hide(f.surf[S_STS]);
        hide(f.surf[S_MENU0]);
        hide(f.surf[S_MENU1]);
        hide(f.surf[S_MENU2]);
        hide(f.surf[S_MENU3]);
    };
    if (mode == MODE_MENU) {
        timer_enable(f, f.timer1, false);
        timer_enable(f, f.timer2, false);
        hide(f.surf[S_LISTA_H]);
        hide(f.surf[S_LISTA_D]);
        hide(f.surf[S_BACK]);
        hide(f.surf[S_EDIT_TOOL]);
        hide_menus();
        show(f.surf[S_MENU0]);
        for (int c = C_OUTCOME0; c <= C_OUTCOME4; ++c) set_visible(f.ctl[c], false);
    } else if (mode == MODE_PLAY) {
        enter_play(g);
        timer_enable(f, f.timer1, true);
        timer_enable(f, f.timer2, true);
        set_visible(f.ctl[C_NEXT_LEVEL], false);
        set_visible(f.ctl[C_RESUME], true);
        hide(f.surf[S_EDIT_TOOL]);
        set_cursor(f.surf[S_BACK], CURSOR_PLAY);
        move(f.surf[S_BACK], 0, 32);
        show(f.surf[S_BACK]);
        hide_menus();
        resize(f.surf[S_STS], 0, 0);  // the last outcome screen is done with
        show(f.surf[S_LISTA_H]);
        show(f.surf[S_LISTA_D]);
        update_status_line(f);
        start_recording(f);
        f.refusing = false;
        note_beam_stops(f);
        note_level_started(f);
    } else if (mode == MODE_EDITOR) {
        timer_enable(f, f.timer1, true);
        timer_enable(f, f.timer2, true);
        show(f.surf[S_EDIT_TOOL]);
        set_cursor(f.surf[S_BACK], CURSOR_CROSSHAIR);
        move(f.surf[S_BACK], 0, 64);
        show(f.surf[S_BACK]);
        hide(f.surf[S_LISTA_H]);
        hide(f.surf[S_LISTA_D]);
        hide_menus();
    }
    g.player_px = 64 * g.player_x;
    g.player_py = 52 * g.player_y;
}


// ---- the end of a level ---------------------------------------------------------------

namespace {

constexpr int LAST_LEVEL = 18;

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
        g.fade = 250;
        g.level_over = -1;
    } else if (g.lev_no == LAST_LEVEL && !f.editor.test_run) {
        // Won for good: the victory slideshow takes over at once, without a fade.
        // A designer's test run is no game won, whatever level was played before.
        start_slideshow(f, SHOW_FINAL);
        timer_enable(f, f.timer1, false);
        timer_enable(f, f.timer2, false);
    } else {
        outcome_screen(f, win_picture(g));
        set_visible(f.ctl[C_NEXT_LEVEL], true);
        set_text(f.ctl[C_OUTCOME0], TEXT_WON);
        g.fade = 250;
        g.level_over = -1;
    }
}

namespace {

// The outcome screen fades in over the play view, which goes on moving under it.
void end_fade(Form1& f) {
    GameState& g = f.g;
    g.fade = static_cast<int16_t>(g.fade - 5);
    if (g.fade < 1) {
        g.game_mode = MODE_MENU;
        g.end_wait = -1;
        g.level_over = 0;
    }
    Surface& sts = f.surf[S_STS];
    for (const LedLine& line : outcome_led_lines(g.player_dead != 0, g.player_dead != 0 ? "" : g.passwords.at(g.lev_no),
                                                 g.play_secs, g.steps, shown_best_steps(f)))
        draw_led_text(sts, f.surf[S_LLDFONT], line.text, line.x, line.y);
    blend_constant(f.surf[S_BACK], sts, 0, 0, 640, 416, 255 - g.fade);
}

}  // namespace

void show_rule_events(Form1& f, const RuleEvents& ev) {
    queue_rule_sounds(f, ev);
    bool finished = false;
    for (const RuleEvent& e : ev)
        if (e.what == EV_LEVEL_LOST || e.what == EV_LEVEL_WON) {
            end_recording(f, e.what == EV_LEVEL_LOST ? "lost" : "won");
            // A hero dying on the flag ends the level twice: one sound for it.
            if (!finished) {
                const bool final = f.g.player_dead != -1 && f.g.lev_no == LAST_LEVEL && !f.editor.test_run;
                queue_sound(f, f.g.player_dead == -1 ? SND_HIT : final ? SND_VICTORY : SND_WIN);
            }
            if (e.what == EV_LEVEL_WON) note_level_won(f);
            finished = true;
            finish_level(f);
        }
}

// ---- the play frame ----------------------------------------------------------------

void play_frame(Form1& f) {
    GameState& g = f.g;
    f.view.changed = Part{};
    if (g.lev_no >= 0 && g.lev_no <= 4) g.lev_group = 0;
    else if (g.lev_no >= 5 && g.lev_no <= 9) g.lev_group = 1;
    else if (g.lev_no >= 10 && g.lev_no <= 14) g.lev_group = 2;
    else if (g.lev_no >= 15 && g.lev_no <= 19) g.lev_group = 3;
    // The keys are read once: everything this frame does sees the same input.
    f.keys.in = read_input(f.io.key_down);
    quick_keys_input(f);
    record_frame(f);
    undo_frame_begins(f);
    f.events.clear();
    try {
        if (poll_key(f.keys, VK_ESCAPE) == KEY_HELD) {
            show(f.surf[S_MENU_PAUSE]);
            timer_enable(f, f.timer1, false);
            timer_enable(f, f.timer2, false);
            hide(f.surf[S_BACK]);
            hide(f.surf[S_LISTA_D]);
            hide(f.surf[S_LISTA_H]);
            g.clock_on = 0;
        }
        rules_before_drawing(g, f.keys, f.events);
        draw_play_field(f.surf, f.view, g);
        rules_after_drawing(g, f.events);
        show_rule_events(f, f.events);
        // Only what the rules did moves the steps or the goals covered (the
        // clock has its own tick): a still frame leaves the line alone.
        if (!f.events.empty()) update_status_line(f);
        undo_frame_ends(f);
        const Part& drawn = f.view.changed;
        if (g.level_over == -1) {
            end_fade(f);
            present(f.surf[S_BACK]);
        } else if (drawn.w > 0) {
            present_part(f.surf[S_BACK], drawn.x, drawn.y, drawn.w, drawn.h);
        }
    } catch (const IndexError&) {
        show_error(f, TEXT_DAMAGED_DATA, TITLE_ERROR, true);
    } catch (const std::exception&) {
        // Anything else skips the rest of this frame; the next one runs as usual.
    }
}
