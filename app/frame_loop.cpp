#include "app/frame_loop.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <utility>

#include "app/form.h"
#include "app/keys.h"
#include "app/menus.h"
#include "assets/resources.h"
#include "render/play_field.h"
#include "rules/rules.h"
#include "editor/editor.h"

const char* const TEXT_DAMAGED_DATA =
    "Pravděpodobně jsou požkozené některé soubory obsahující herní data. Přeinstalujte prosím tuto hru a chyby by "
    "měly být opraveny.";

int64_t tick_count(int64_t now_ms) {
    if (now_ms < 0) now_ms = 0;
    return (now_ms * 64 / 1000) * 1000 / 64;
}

int64_t tick_count(const Form1& f) { return tick_count(f.io.now_ms); }

// The first millisecond at which the tick count is past `tick`.
static int64_t first_ms_after_tick(int64_t tick) {
    // The quantum `tick` belongs to: tick = floor(q * 15.625), so q rounds up.
    int64_t q = (tick * 64 + 999) / 1000;
    if (tick < 0) q = -1;
    return ((q + 1) * 1000 + 63) / 64;
}

void timer_enable(Form1& f, Timer& t, bool on) {
    if (on && !t.enabled) {
        t.due = f.io.now_ms + t.interval;
        // The clock's first second counts only its own frames, not those
        // of a second cut short when it stopped.
        if (&t == &f.timer2) f.g.frames = 0;
    }
    t.enabled = on;
}

void timer_set_interval(Form1& f, Timer& t, int32_t interval) {
    t.interval = interval;
    if (t.enabled) t.due = f.io.now_ms + interval;  // a new interval restarts the count
}

void show_error(Form1& f, const std::string& text, const std::string& title, bool fatal) {
    f.io.boxes.push_back({text, title, fatal});
    if (fatal) end_program(f);
}

void end_program(Form1& f) {
    f.io.ended = true;
    throw ProgramEnd{};
}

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

// ---- the frame loop ---------------------------------------------------------

namespace {

enum Due { DUE_NONE, DUE_TIMER2, DUE_TIMER3, DUE_LOOP_START, DUE_FRAME };

struct Next {
    int64_t at = INT64_MAX;
    Due what = DUE_NONE;
};

// Among events at the same millisecond the timers run first: the loop pumps
// window events before it looks at the tick count.
Next next_event(const Form1& f) {
    Next n;
    auto consider = [&](int64_t at, Due what) {
        if (at < n.at) n = {at, what};
    };
    if (f.timer2.enabled) consider(f.timer2.due, DUE_TIMER2);
    if (f.timer3.enabled) consider(f.timer3.due, DUE_TIMER3);
    if (f.loop_running && f.timer1.enabled) {
        consider(std::max(f.io.now_ms, first_ms_after_tick(f.last_frame_tick)), DUE_FRAME);
    } else if (f.timer1.enabled) {
        consider(std::max(f.io.now_ms, f.timer1.due), DUE_LOOP_START);
    }
    return n;
}

void run_frame(Form1& f) {
    f.handled_before_frame = f.handled;
    f.last_frame_tick = tick_count(f);
    f.g.next_frame_at = static_cast<int32_t>(f.last_frame_tick + f.g.frame_gap);
    draw_close_button(f);
    if (f.g.game_mode == MODE_MENU) draw_menu_logo(f);
    if (f.g.game_mode == MODE_PLAY) play_frame(f);
    if (f.g.game_mode == MODE_EDITOR) editor_frame(f);
    f.g.frames = f.g.frames + 1;
    ++f.frame_count;
}

}  // namespace

// Runs one handler of the game; an error it does not expect abandons the rest
// of it, and the end of the program stops everything.
template <typename Fn>
static void guarded(Form1& f, Fn fn) {
    try {
        fn();
    } catch (const ProgramEnd&) {
        f.io.ended = true;
    } catch (const std::exception&) {
    }
}

void advance(Form1& f, int64_t now_ms) {
    while (!f.io.ended) {
        if (f.loop_running && !f.timer1.enabled) f.loop_running = false;
        Next n = next_event(f);
        if (n.what == DUE_NONE || n.at > now_ms) break;
        if (n.at > f.io.now_ms) f.io.now_ms = n.at;
        switch (n.what) {
            case DUE_TIMER2:
                ++f.handled;
                f.timer2.due = n.at + std::max(f.timer2.interval, 1);
                guarded(f, [&] { timer2_tick(f); });
                break;
            case DUE_TIMER3:
                ++f.handled;
                f.timer3.due = n.at + std::max(f.timer3.interval, 1);
                guarded(f, [&] { timer3_tick(f); });
                break;
            case DUE_LOOP_START:
                f.timer1.due = n.at + std::max(f.timer1.interval, 1);
                f.loop_running = true;
                break;
            case DUE_FRAME:
                guarded(f, [&] { run_frame(f); });
                break;
            case DUE_NONE:
                break;
        }
        guarded(f, [&] { fit_window_image(f); });
    }
    if (now_ms > f.io.now_ms) f.io.now_ms = now_ms;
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
    const bool covered = f.g.game_mode != MODE_MENU && window_covered(f);
    if (covered && !f.window_image_released) {
        f.window_logo_released = menu_logo_current(f);
        resize(form, 0, 0);
        f.window_image_released = true;
    } else if (!covered && f.window_image_released) {
        Picture p;
        // A picture the program lacks leaves the window blank, as at start-up.
        if (stored_picture(form.name, p)) give_picture(form, std::move(p));
        resize(form, WINDOW_W, WINDOW_H);
        if (f.window_logo_released) draw_menu_logo(f);
        present(form);
        f.window_image_released = false;
    }
}

void skip_to(Form1& f, int64_t now_ms) {
    if (now_ms <= f.io.now_ms) return;
    f.io.now_ms = now_ms;
    for (Timer* t : {&f.timer1, &f.timer2, &f.timer3})
        if (t->enabled && t->due < now_ms) t->due = now_ms;
}

int64_t next_due(const Form1& f) {
    if (f.io.ended) return INT64_MAX;
    return next_event(f).at;
}

// ---- when the picture can next change ----------------------------------------

namespace {

constexpr int POLLED_KEYS[] = {VK_ESCAPE, VK_SHIFT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};

// A key the frames poll is down, or its edge state has yet to settle.
bool keys_active(const Form1& f) {
    for (int k : POLLED_KEYS)
        if (f.io.key_down[k] || f.key_states[k] != KEY_IDLE) return true;
    return false;
}

// Frames until a counter that steps on every frame passes `limit`: the
// change comes in frame limit + 1 - ticks, so that many less one are quiet.
int64_t quiet_until(int16_t ticks, int limit) { return std::max<int64_t>(0, limit - ticks); }

int64_t quiet_play(const Form1& f) {
    const GameState& g = f.g;
    if (keys_active(f) || g.level_over != 0 || g.move_dir != DIR_NONE || g.push_dir != DIR_NONE ||
        g.scroll_dir != DIR_NONE || g.scroll_off_x != 0 || g.scroll_off_y != 0 || g.walking != FALSE16 ||
        g.map_changed != 0 || !play_view_current(f))
        return 0;
    int64_t quiet = QUIET_FOREVER;
    // The hero stands still again four frames after his last step.
    if (g.player_frame != 0) quiet = quiet_until(g.idle_ticks, 3);
    const ViewWindow w = view_window(g);
    for (int r = 1; r <= g.map_h; ++r)
        for (int c = 1; c <= g.map_w; ++c) {
            const Cell& s = g.map.at(r, c);
            // A flag waves every fourth frame; only one in sight matters.
            if (s.kind == KIND_FLAG && r >= w.r0 && r <= w.r1 && c >= w.c0 && c <= w.c1)
                quiet = std::min(quiet, quiet_until(s.ticks, 3));
            // A fuse or a fire steps every third frame, and a blast or a
            // fire going out changes the beams wherever it is.
            if (s.lit == -1 && (s.kind == KIND_BOMB || s.kind == KIND_FIRE)) quiet = std::min(quiet, quiet_until(s.ticks, 2));
        }
    return quiet;
}

}  // namespace

int64_t quiet_frames(const Form1& f) {
    // What an event or a timer tick changed is seen by the frame after it.
    if (f.handled != f.handled_before_frame) return 0;
    if (!close_button_current(f)) return 0;
    try {
        switch (f.g.game_mode) {
            case MODE_MENU: return menu_logo_current(f) ? QUIET_FOREVER : 0;
            case MODE_PLAY: return quiet_play(f);
            case MODE_EDITOR: return keys_active(f) || !editor_view_current(f) ? 0 : QUIET_FOREVER;
            default: return QUIET_FOREVER;
        }
    } catch (const std::exception&) {
        return 0;  // the frame itself meets the damage and reports it
    }
}

int64_t next_wake(const Form1& f) {
    if (f.io.ended) return INT64_MAX;
    Next n = next_event(f);
    if (n.what != DUE_FRAME) return n.at;
    // Timers wake as they fall due; frames only when one can change the picture.
    int64_t wake = INT64_MAX;
    if (f.timer2.enabled) wake = std::min(wake, f.timer2.due);
    if (f.timer3.enabled) wake = std::min(wake, f.timer3.due);
    const int64_t quiet = quiet_frames(f);
    if (quiet < QUIET_FOREVER) {
        // Frames run one per step of the tick count, the first at n.at.
        const int64_t q = n.at * 64 / 1000 + quiet;
        wake = std::min(wake, quiet == 0 ? n.at : (q * 1000 + 63) / 64);
    }
    return wake;
}

// ---- the one-second clock -----------------------------------------------------

void timer2_tick(Form1& f) {
    GameState& g = f.g;
    g.fps = g.frames;
    g.frames = 0;
    set_text(f.ctl[C_FPS], std::to_string(g.fps));
    if (g.clock_on == -1) g.play_secs = g.play_secs + 1;
    if (g.end_wait == -1) {
        int16_t before = g.end_wait_secs;
        g.end_wait_secs = static_cast<int16_t>(g.end_wait_secs + 1);
        if (before == 4 && f.editor.test_run) {
            end_test_run(f);  // the designer goes on with the map as it was
        } else if (before == 4) {
            hide(f.surf[S_MENU0]);
            show(f.surf[S_MENU_PAUSE]);
            set_visible(f.ctl[C_RESUME], false);
            hide(f.surf[S_LISTA_H]);
            hide(f.surf[S_LISTA_D]);
            if (g.player_dead == 0) set_visible(f.ctl[C_NEXT_LEVEL], true);
            g.end_wait = 0;
            g.end_wait_secs = 0;
            hide(f.surf[S_BACK]);
        }
    }
}

// ---- the mode switch ----------------------------------------------------------------

// Every way into play (the menus, a password, the story, the test run) comes
// here: an end fade cut short by Escape must not end the new level or open
// the pause menu of the old one.
static void start_fresh(GameState& g) {
    g.level_over = 0;
    g.fade = 250;
    g.end_wait = 0;
    g.end_wait_secs = 0;
}

void set_game_mode(Form1& f, int16_t mode) {
    GameState& g = f.g;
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
        start_fresh(g);
        g.clock_on = -1;
        g.play_secs = 0;
        g.steps = 0;
        timer_enable(f, f.timer1, true);
        timer_enable(f, f.timer2, true);
        set_visible(f.ctl[C_NEXT_LEVEL], false);
        set_visible(f.ctl[C_RESUME], true);
        hide(f.surf[S_EDIT_TOOL]);
        set_cursor(f.surf[S_BACK], CURSOR_PLAY);
        move(f.surf[S_BACK], 0, 32);
        show(f.surf[S_BACK]);
        hide_menus();
        g.player_dead = 0;
        resize(f.surf[S_STS], 0, 0);  // the last outcome screen is done with
        show(f.surf[S_LISTA_H]);
        show(f.surf[S_LISTA_D]);
        trace_beams(f);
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

// ---- the play frame ----------------------------------------------------------------

void play_rules(Form1& f, bool draw) {
    GameState& g = f.g;
    if (g.level_over == 0) play_input(f);
    scroll_animate(f);
    camera_follow(f);
    walk_and_push(f);
    push_animate(f);
    hero_animate(f);
    update_cells(f);
    if (draw) draw_play_field(f);
    if (g.map_changed == -1 && g.retrace == -1) {
        g.map_changed = 0;
        g.retrace = 0;
        trace_beams(f);
    }
    if (g.level_over == 0) end_tests(f);
}

void play_frame(Form1& f) {
    GameState& g = f.g;
    f.view.changed = Part{};
    if (g.lev_no >= 0 && g.lev_no <= 4) g.lev_group = 0;
    else if (g.lev_no >= 5 && g.lev_no <= 9) g.lev_group = 1;
    else if (g.lev_no >= 10 && g.lev_no <= 14) g.lev_group = 2;
    else if (g.lev_no >= 15 && g.lev_no <= 19) g.lev_group = 3;
    try {
        g.retrace = -1;
        if (poll_key(f, VK_ESCAPE) == KEY_HELD) {
            show(f.surf[S_MENU_PAUSE]);
            timer_enable(f, f.timer1, false);
            timer_enable(f, f.timer2, false);
            hide(f.surf[S_BACK]);
            hide(f.surf[S_LISTA_D]);
            hide(f.surf[S_LISTA_H]);
            g.clock_on = 0;
        }
        play_rules(f, true);
        const Part& drawn = f.view.changed;
        if (g.level_over == -1) {
            end_fade(f);
            present(f.surf[S_BACK]);
        } else if (drawn.w > 0) {
            present_part(f.surf[S_BACK], drawn.x, drawn.y, drawn.w, drawn.h);
        }
    } catch (const IndexError&) {
        show_error(f, TEXT_DAMAGED_DATA, "chyba", true);
    } catch (const std::exception&) {
        // Anything else skips the rest of this frame; the next one runs as usual.
    }
}
