#include "app/quick_play.h"

#include <algorithm>

#include "app/clock.h"
#include "app/editor/editor.h"
#include "app/form.h"
#include "app/level_sets.h"
#include "app/levels.h"
#include "app/slideshow.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/undo.h"

namespace {

bool undo_key_down(const Form1& f) { return f.io.key_down[VK_Z] || f.io.key_down[VK_BACK]; }

// Held, Z takes back steps; the frames before the first step go only with a
// press of their own, so a held key does not keep the level's start from ever
// moving on. Held, Y plays steps again while any are left.
bool undo_due(const Form1& f) { return undo_key_down(f) && !f.session.step_starts.empty() && can_undo(f); }
bool redo_due(const Form1& f) { return f.io.key_down[VK_Y] && !undo_key_down(f) && !f.session.taken_back.empty(); }
bool repeat_due(const Form1& f) { return undo_due(f) || redo_due(f); }

bool slideshow_showing(const Form1& f) { return f.timer3.enabled && f.surf[S_NACITAM].visible; }

// A level is on screen and no menu over it: in play, in its end fade, or in
// the wait after it.
bool level_on_screen(const Form1& f) {
    if (f.surf[S_MENU_PAUSE].visible) return false;
    return (f.g.game_mode == MODE_PLAY && f.timer1.enabled) || f.ui.end_wait == -1;
}

// From the end fade until the pause menu.
bool level_ending(const Form1& f) {
    const GameState& g = f.g;
    if (f.surf[S_MENU_PAUSE].visible) return false;
    return (g.game_mode == MODE_PLAY && g.level_over == -1 && f.timer1.enabled) || f.ui.end_wait == -1;
}

// A restart by key starts with the keys' edges fresh, as the level's first
// start did: a key let go just before counts as not yet pressed.
void restart_by_key(Form1& f) {
    f.keys = Keyboard{};
    restart_level(f);
}

// What the pause menu would offer at the end of the level.
void go_on(Form1& f) {
    if (f.g.player_dead == -1) restart_by_key(f);
    else if (f.editor.test_run) end_test_run(f);
    else play_next_level(f);
}

}  // namespace

void restart_level(Form1& f) {
    if (f.editor.test_run) {
        replay_test_run(f);
        return;
    }
    show_screen(f, SCREEN_PLAY_STOPPED);
    // A level the level tool played from a file starts from that file again.
    if (f.loaded.builtin < 0 && !f.loaded.bytes.empty()) load_level_bytes(f, std::vector<uint8_t>(f.loaded.bytes), true);
    else load_level(f, "", f.ui.lev_no);
    set_game_mode(f, MODE_PLAY);
}

void play_next_level(Form1& f) {
    if (in_set_play(f)) {
        play_next_in_set(f);
        return;
    }
    f.ui.lev_no = static_cast<int16_t>(f.ui.lev_no + 1);
    load_level(f, "", f.ui.lev_no);
    show_screen(f, SCREEN_PLAY_STOPPED);
    set_game_mode(f, MODE_PLAY);
}

void quick_key(Form1& f, int vk) {
    if (vk == VK_Z || vk == VK_BACK || vk == VK_Y) {
        if (vk == VK_Y) redo_step(f);
        else undo_step(f);
        f.quick.undo_repeat_at = f.frame_count + UNDO_REPEAT_FRAMES;
        return;
    }
    const bool go_key = vk == VK_RETURN || vk == VK_SPACE;
    if ((go_key || vk == VK_ESCAPE) && close_credits(f)) return;
    if ((go_key || vk == VK_ESCAPE) && slideshow_showing(f)) {
        timer3_tick(f);  // the next picture now, or what follows the last
        if (vk == VK_ESCAPE && f.g.game_mode == MODE_PLAY) f.quick.escape_held_over = true;
        return;
    }
    if (vk == VK_R && level_on_screen(f)) restart_by_key(f);
    else if (go_key && level_ending(f)) go_on(f);
}

void quick_keys_frame(Form1& f) {
    if (!repeat_due(f) || f.frame_count < f.quick.undo_repeat_at) return;
    f.quick.undo_repeat_at = f.frame_count + UNDO_REPEAT_FRAMES;
    if (undo_due(f)) undo_step(f);
    else redo_step(f);
}

void quick_keys_input(Form1& f, FrameInput& in) {
    if (!f.quick.escape_held_over) return;
    if (is_down(in, VK_ESCAPE)) in.down = static_cast<uint8_t>(in.down & ~(1u << polled_bit(VK_ESCAPE)));
    else f.quick.escape_held_over = false;
}

int64_t quick_quiet_frames(const Form1& f) {
    if (!repeat_due(f)) return QUIET_FOREVER;
    return std::max<int64_t>(0, f.quick.undo_repeat_at - f.frame_count);
}
