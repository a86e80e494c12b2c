#include "app/loop.h"

#include <algorithm>
#include <climits>

#include "app/clock.h"
#include "app/editor/editor.h"
#include "app/form.h"
#include "app/key_codes.h"
#include "app/frame.h"
#include "app/menu_keys.h"
#include "app/notice.h"
#include "app/quick_play.h"
#include "app/screens.h"
#include "app/slideshow.h"
#include "app/status_line.h"
#include "render/play_field.h"

namespace {

// The first millisecond at which the tick count is past `tick`.
int64_t first_ms_after_tick(int64_t tick) {
    // The quantum `tick` belongs to: tick = floor(q * 15.625), so q rounds up.
    int64_t q = (tick * 64 + 999) / 1000;
    if (tick < 0) q = -1;
    return ((q + 1) * 1000 + 63) / 64;
}

}  // namespace

namespace {

enum Due { DUE_NONE, DUE_TIMER2, DUE_TIMER3, DUE_LOOP_START, DUE_FRAME, DUE_NOTICE };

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
    if (f.notice_until >= 0) consider(f.notice_until, DUE_NOTICE);
    if (f.loop_running && f.timer1.enabled) {
        consider(std::max(f.io.now_ms, first_ms_after_tick(f.last_frame_tick)), DUE_FRAME);
    } else if (f.timer1.enabled) {
        consider(std::max(f.io.now_ms, f.timer1.due), DUE_LOOP_START);
    }
    return n;
}

}  // namespace

// Runs one handler of the game: the end of the program stops everything.
// Anything else it throws is a fault, for the shell to show (or a test to fail on).
template <typename Fn>
static void guarded(Form1& f, Fn fn) {
    try {
        fn();
    } catch (const ProgramEnd&) {
        f.io.ended = true;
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
            case DUE_NOTICE:
                ++f.handled;
                notice_over(f);
                break;
            case DUE_NONE:
                break;
        }
        guarded(f, [&] {
            fit_window_image(f);
            follow_menu_highlight(f);
        });
    }
    if (now_ms > f.io.now_ms) f.io.now_ms = now_ms;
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

// A key the frames poll is down, or its edge state has yet to settle.
bool keys_active(const Form1& f) {
    for (int k : POLLED_KEYS)
        if (f.io.key_down[k] || f.keys.key_states[k] != KEY_IDLE) return true;
    return latch_pending(f.latch);
}

// Frames until a counter that steps on every frame passes `limit`: the
// change comes in frame limit + 1 - ticks, so that many less one are quiet.
int64_t quiet_until(int16_t ticks, int limit) { return std::max<int64_t>(0, limit - ticks); }

int64_t quiet_play(const Form1& f) {
    const GameState& g = f.g;
    if (keys_active(f) || g.level_over != 0 || g.move_dir != DIR_NONE || g.push_dir != DIR_NONE ||
        g.scroll_dir != DIR_NONE || g.scroll_off_x != 0 || g.scroll_off_y != 0 || g.walking != FALSE16 ||
        g.map_changed != 0 || !shown_view_current(f.surf, f.view, f.g, f.io.key_down[VK_TAB]))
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
        // A held undo key takes its next step back on time.
        const int64_t repeat = quick_quiet_frames(f);
        switch (f.g.game_mode) {
            case MODE_MENU: return menu_logo_current(f.surf) ? repeat : 0;
            case MODE_PLAY: return std::min(repeat, quiet_play(f));
            case MODE_EDITOR: return keys_active(f) || f.editor.checking || !editor_view_current(f) ? 0 : QUIET_FOREVER;
            default: return QUIET_FOREVER;
        }
    } catch (const IndexError&) {
        return 0;  // damaged level data: the frame itself meets the damage and reports it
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
    if (f.notice_until >= 0) wake = std::min(wake, f.notice_until);
    const int64_t quiet = quiet_frames(f);
    if (quiet < QUIET_FOREVER) {
        // Frames run one per step of the tick count, the first at n.at.
        const int64_t q = n.at * 64 / 1000 + quiet;
        wake = std::min(wake, quiet == 0 ? n.at : (q * 1000 + 63) / 64);
    }
    return wake;
}

void timer2_tick(Form1& f) {
    GameState& g = f.g;
    f.ui.fps = f.ui.frames;
    f.ui.frames = 0;
    set_text(f.ctl[C_FPS], std::to_string(f.ui.fps));
    if (g.clock_on == -1) f.ui.play_secs = f.ui.play_secs + 1;
    if (g.game_mode == MODE_PLAY) update_status_line(f);
    if (f.ui.end_wait == -1) {
        int16_t before = f.ui.end_wait_secs;
        f.ui.end_wait_secs = static_cast<int16_t>(f.ui.end_wait_secs + 1);
        if (before == 4 && f.editor.test_run) {
            end_test_run(f);  // the designer goes on with the map as it was
        } else if (before == 4) {
            show_screen(f, SCREEN_AFTER_LEVEL);
            set_visible(f.ctl[C_RESUME], false);
            if (g.player_dead == 0) set_visible(f.ctl[C_NEXT_LEVEL], true);
            f.ui.end_wait = 0;
            f.ui.end_wait_secs = 0;
        }
    }
}

