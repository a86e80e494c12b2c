#include "app/undo.h"

#include <algorithm>
#include <type_traits>

#include "app/clock.h"
#include "app/form.h"
#include "app/status_line.h"
#include "app/play_state.h"
#include "app/sound.h"
#include "app/recording.h"
#include "rules/rules.h"

namespace {

// The squares a frame can change: the level, its ring, and the row and
// column beyond that the beam trace clears.
int area_rows(const GameState& g) { return std::clamp<int>(g.map_h + 3, 0, GRID_SIZE); }
int area_cols(const GameState& g) { return std::clamp<int>(g.map_w + 3, 0, GRID_SIZE); }

PlaySnapshot snapshot(const Form1& f, uint32_t frame) {
    const GameState& g = f.g;
    PlaySnapshot s;
    s.frame = frame;
    int i = 0;
    each_play_field(g, [&](auto v) { s.fields[i++] = int32_t(v); });
    const int rows = area_rows(g), cols = area_cols(g);
    s.cells.reserve(size_t(rows) * size_t(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) s.cells.push_back(g.map.at(r, c));
    for (int k = 0; k < POLLED_KEY_COUNT; ++k) s.keys[k] = f.keys.key_states[POLLED_KEYS[k]];
    return s;
}

void restore(Form1& f, const PlaySnapshot& s) {
    GameState& g = f.g;
    int i = 0;
    each_play_field(g, [&](auto& v) { v = static_cast<std::remove_reference_t<decltype(v)>>(s.fields[i++]); });
    const int rows = area_rows(g), cols = area_cols(g);
    size_t n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.map.at(r, c) = s.cells[n++];
    for (int k = 0; k < POLLED_KEY_COUNT; ++k) f.keys.key_states[POLLED_KEYS[k]] = s.keys[k];
}

size_t checkpoint_bytes(const UndoHistory& h) {
    size_t bytes = h.checkpoints.capacity() * sizeof(PlaySnapshot);
    for (const PlaySnapshot& s : h.checkpoints) bytes += s.cells.capacity() * sizeof(Cell);
    return bytes;
}

// Past the budget every second checkpoint goes (the start stays): a replay
// back to one grows, the history does not.
void keep_within_budget(UndoHistory& h) {
    if (checkpoint_bytes(h) <= CHECKPOINT_BUDGET) return;
    h.spacing *= 2;
    std::erase_if(h.checkpoints, [&](const PlaySnapshot& s) { return s.frame % h.spacing != 0; });
    h.checkpoints.shrink_to_fit();
}

// What play_frame does to the rules' share of the state in a frame that
// does not end the level: the pause test polls Escape, then the rules run.
void replay_frame(GameState& g, Keyboard& k, FrameInput in, RuleEvents& ev) {
    k.in = in;
    poll_key(k, VK_ESCAPE);
    ev.clear();
    play_rules(g, k, ev);
}

int arrow_of(int32_t dir) {
    switch (dir) {
        case DIR_LEFT: return VK_LEFT;
        case DIR_RIGHT: return VK_RIGHT;
        case DIR_UP: return VK_UP;
        default: return VK_DOWN;
    }
}

// The window's share of going on with the level: no outcome, no fade, no
// pause menu, the clock running (it never went back).
void back_into_play(Form1& f) {
    play_goes_on(f.g);
    timer_enable(f, f.timer1, true);
    timer_enable(f, f.timer2, true);
    hide(f.surf[S_MENU_PAUSE]);
    hide(f.surf[S_MENU_HESLO]);
    show(f.surf[S_BACK]);
    show(f.surf[S_LISTA_D]);
    show(f.surf[S_LISTA_H]);
    set_visible(f.ctl[C_NEXT_LEVEL], false);
    set_visible(f.ctl[C_RESUME], true);
    resize(f.surf[S_STS], 0, 0);  // the outcome screen is done with
    update_status_line(f);         // the steps and goals taken back
}

}  // namespace

void reset_undo(Form1& f) { f.undo = UndoHistory{}; }

void undo_frame_begins(Form1& f) {
    UndoHistory& h = f.undo;
    if (!h.started) {
        h = UndoHistory{};
        h.started = h.open = true;
        h.checkpoints.push_back(snapshot(f, 0));
    }
    // Frames after the level ended are never gone back to.
    h.counting = f.g.level_over == 0;
    if (!h.counting) return;
    h.frames.push_back(f.keys.in);
    h.last_was_still = h.was_still;
    h.was_still = f.g.move_dir == DIR_NONE;
}

void undo_frame_ends(Form1& f) {
    UndoHistory& h = f.undo;
    const GameState& g = f.g;
    if (!h.counting) return;
    h.counting = false;
    const uint32_t k = static_cast<uint32_t>(h.frames.size() - 1);
    if (h.was_still && g.move_dir != DIR_NONE) {
        // A step from rest taken back goes to before its key went down, so
        // nothing of the press is left behind.
        const int arrow = arrow_of(g.move_dir);
        const bool fresh_press = k >= 1 && h.last_was_still && is_down(h.frames[k - 1], arrow) &&
                                 (k == 1 || !is_down(h.frames[k - 2], arrow));
        h.step_starts.push_back(fresh_press ? k - 1 : k);
    }
    if (g.level_over == 0 && h.frames.size() % h.spacing == 0) {
        h.checkpoints.push_back(snapshot(f, static_cast<uint32_t>(h.frames.size())));
        keep_within_budget(h);
    }
}

bool can_undo(const Form1& f) {
    const UndoHistory& h = f.undo;
    const GameState& g = f.g;
    if (!h.started || !h.open || h.frames.empty()) return false;
    if (g.player_dead == -1) return true;
    return g.game_mode == MODE_PLAY && g.level_over == 0 && f.timer1.enabled && !f.surf[S_MENU_PAUSE].visible;
}

bool undo_step(Form1& f) {
    if (!can_undo(f)) return false;
    UndoHistory& h = f.undo;
    uint32_t cut = 0;
    if (!h.step_starts.empty()) {
        cut = h.step_starts.back();
        h.step_starts.pop_back();
    }
    while (h.checkpoints.size() > 1 && h.checkpoints.back().frame > cut) h.checkpoints.pop_back();
    const PlaySnapshot& from = h.checkpoints.back();
    restore(f, from);
    RuleEvents ev;
    for (uint32_t i = from.frame; i < cut; ++i) replay_frame(f.g, f.keys, h.frames[i], ev);
    h.frames.resize(cut);
    h.was_still = false;
    back_into_play(f);
    record_undo(f);
    // The sounds go on from the state taken back to: no knock or sizzle is owed.
    f.refusing = false;
    note_beam_stops(f);
    return true;
}

void close_undo(Form1& f) {
    if (f.g.player_dead == -1) f.undo.open = false;
}

size_t undo_history_bytes(const Form1& f) {
    const UndoHistory& h = f.undo;
    return sizeof(UndoHistory) + h.frames.capacity() * sizeof(FrameInput) +
           h.step_starts.capacity() * sizeof(uint32_t) + checkpoint_bytes(h);
}
