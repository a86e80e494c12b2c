#include "app/session.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

// The squares a frame can change: the level, its ring, and the row and
// column beyond that the beam trace clears.
int area_rows(const GameState& g) { return std::clamp<int>(g.map_h + 3, 0, GRID_SIZE); }
int area_cols(const GameState& g) { return std::clamp<int>(g.map_w + 3, 0, GRID_SIZE); }

PlaySnapshot snapshot(const GameState& g, const Keyboard& k, uint32_t frame) {
    PlaySnapshot s;
    s.frame = frame;
    int i = 0;
    each_play_field(g, [&](auto v) { s.fields[i++] = int32_t(v); });
    const int rows = area_rows(g), cols = area_cols(g);
    s.cells.reserve(size_t(rows) * size_t(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) s.cells.push_back(g.map.at(r, c));
    for (int n = 0; n < POLLED_KEY_COUNT; ++n) s.keys[n] = k.key_states[POLLED_KEYS[n]];
    return s;
}

void restore(GameState& g, Keyboard& k, const PlaySnapshot& s) {
    int i = 0;
    each_play_field(g, [&](auto& v) { v = static_cast<std::remove_reference_t<decltype(v)>>(s.fields[i++]); });
    const int rows = area_rows(g), cols = area_cols(g);
    size_t n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.map.at(r, c) = s.cells[n++];
    for (int key = 0; key < POLLED_KEY_COUNT; ++key) k.key_states[POLLED_KEYS[key]] = s.keys[key];
}

size_t checkpoint_bytes(const PlaySession& s) {
    size_t bytes = s.checkpoints.capacity() * sizeof(PlaySnapshot);
    for (const PlaySnapshot& c : s.checkpoints) bytes += c.cells.capacity() * sizeof(Cell);
    return bytes;
}

// Past the budget every second checkpoint goes (the start stays): a replay
// back to one grows, the history does not.
void keep_within_budget(PlaySession& s) {
    if (checkpoint_bytes(s) <= CHECKPOINT_BUDGET) return;
    s.spacing *= 2;
    std::erase_if(s.checkpoints, [&](const PlaySnapshot& c) { return c.frame % s.spacing != 0; });
    s.checkpoints.shrink_to_fit();
}

int arrow_of(int32_t dir) {
    switch (dir) {
        case DIR_LEFT: return VK_LEFT;
        case DIR_RIGHT: return VK_RIGHT;
        case DIR_UP: return VK_UP;
        default: return VK_DOWN;
    }
}

// Plays the frames [from, to) of the session's log again from the state of
// frame `from`, as nobody watches: nothing is logged.
void play_again(const PlaySession& s, GameState& g, Keyboard& k, uint32_t from, uint32_t to) {
    RuleEvents ev;
    for (uint32_t i = from; i < to; ++i) {
        play_tick_begin(g, k, s.frames[i], ev);
        play_tick_end(g, ev);
    }
}

bool level_ended(const RuleEvents& ev) {
    return std::any_of(ev.begin(), ev.end(), [](const RuleEvent& e) { return e.what == EV_LEVEL_LOST || e.what == EV_LEVEL_WON; });
}

}  // namespace

void session_start(PlaySession& s, LevelRef level, const Keyboard& k) {
    s = PlaySession{};
    s.level = std::move(level);
    for (int i = 0; i < POLLED_KEY_COUNT; ++i) s.start_keys[i] = k.key_states[POLLED_KEYS[i]];
}

KeyEdge session_frame_begin(PlaySession& s, GameState& g, Keyboard& k, FrameInput in, RuleEvents& ev) {
    if (!s.keeps_history) return play_tick_begin(g, k, in, ev);
    if (!s.started) {
        s.started = s.open = true;
        s.checkpoints.push_back(snapshot(g, k, 0));
    }
    // Frames after the level ended are never gone back to.
    s.counting = g.level_over == 0;
    if (s.counting) {
        // A new line of play (a key down, the pause key aside): what was
        // taken back is not played again.
        if ((in.down & ~(1u << polled_bit(VK_ESCAPE))) != 0) s.taken_back.clear();
        s.frames.push_back(in);
        s.last_was_still = s.was_still;
        s.was_still = g.move_dir == DIR_NONE;
    }
    return play_tick_begin(g, k, in, ev);
}

void session_frame_end(PlaySession& s, GameState& g, Keyboard& k, RuleEvents& ev) {
    play_tick_end(g, ev);
    if (!s.keeps_history || !s.counting) return;
    s.counting = false;
    const uint32_t at = static_cast<uint32_t>(s.frames.size() - 1);
    if (s.was_still && g.move_dir != DIR_NONE) {
        // A step from rest taken back goes to before its key went down, so
        // nothing of the press is left behind.
        const int arrow = arrow_of(g.move_dir);
        const bool fresh_press = at >= 1 && s.last_was_still && is_down(s.frames[at - 1], arrow) &&
                                 (at == 1 || !is_down(s.frames[at - 2], arrow));
        s.step_starts.push_back(fresh_press ? at - 1 : at);
        // A push begins with its step, in the same frame.
        s.step_moves.push_back(uint8_t(g.move_dir + (g.push_dir != DIR_NONE ? STEP_PUSHES : 0)));
    }
    if (g.level_over == 0 && s.frames.size() % s.spacing == 0) {
        s.checkpoints.push_back(snapshot(g, k, static_cast<uint32_t>(s.frames.size())));
        keep_within_budget(s);
    }
}

KeyEdge session_frame(PlaySession& s, GameState& g, Keyboard& k, FrameInput in, RuleEvents& ev) {
    const KeyEdge pause = session_frame_begin(s, g, k, in, ev);
    session_frame_end(s, g, k, ev);
    return pause;
}

void session_resume(PlaySession& s) { s.resumes.push_back(static_cast<uint32_t>(s.frames.size())); }

bool session_has_steps(const PlaySession& s) { return s.started && s.open && !s.frames.empty(); }

void session_undo(PlaySession& s, GameState& g, Keyboard& k) {
    uint32_t cut = 0;
    if (!s.step_starts.empty()) {
        cut = s.step_starts.back();
        s.step_starts.pop_back();
        s.step_moves.pop_back();
    }
    while (s.checkpoints.size() > 1 && s.checkpoints.back().frame > cut) s.checkpoints.pop_back();
    const PlaySnapshot& from = s.checkpoints.back();
    restore(g, k, from);
    play_again(s, g, k, from.frame, cut);
    s.taken_back.emplace_back(s.frames.begin() + cut, s.frames.end());
    s.frames.resize(cut);
    std::erase_if(s.resumes, [&](uint32_t i) { return i > cut; });
    s.was_still = false;
}

bool session_redo(PlaySession& s, GameState& g, Keyboard& k, RuleEvents& ev) {
    if (s.taken_back.empty()) return false;
    std::vector<FrameInput> again = std::move(s.taken_back.back());
    s.taken_back.pop_back();
    std::vector<std::vector<FrameInput>> rest = std::move(s.taken_back);
    ev.clear();
    RuleEvents frame;
    for (FrameInput in : again) {
        session_frame(s, g, k, in, frame);
        ev.insert(ev.end(), frame.begin(), frame.end());
        if (level_ended(frame)) break;
    }
    // Played again, the frames are no new line of play.
    s.taken_back = std::move(rest);
    return true;
}

int session_pushes(const PlaySession& s) {
    return int(std::count_if(s.step_moves.begin(), s.step_moves.end(), [](uint8_t m) { return m & STEP_PUSHES; }));
}

size_t session_bytes(const PlaySession& s) {
    size_t bytes = sizeof(PlaySession) + s.frames.capacity() * sizeof(FrameInput) +
                   (s.step_starts.capacity() + s.resumes.capacity()) * sizeof(uint32_t) + s.step_moves.capacity() +
                   checkpoint_bytes(s);
    for (const auto& t : s.taken_back) bytes += t.capacity() * sizeof(FrameInput);
    return bytes + s.level.bytes.capacity();
}
