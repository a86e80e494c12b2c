#include "app/solver.h"

#include <algorithm>

#include "rules/rules.h"

namespace {

// What decides the future of a level between two moves: the hero's square and
// every object of the level area with its fuse or flame. Flags wave for show only.
std::string state_key(const GameState& g, bool floor_trails) {
    std::string k;
    k.reserve(static_cast<size_t>(g.map_w * g.map_h) + 16);
    k += static_cast<char>(g.player_x);
    k += static_cast<char>(g.player_y);
    for (int r = 1; r <= g.map_h; ++r)
        for (int c = 1; c <= g.map_w; ++c) {
            const Cell& s = g.map.at(r, c);
            const int16_t dir = s.kind == KIND_FLOOR && !floor_trails ? 0 : s.dir;
            k += static_cast<char>(s.kind * 16 + (dir & 15));
            if (s.lit == -1) {
                k += '\x7f';
                k += static_cast<char>(s.frame * 4 + s.ticks);
            }
        }
    return k;
}

// The state of a key: the level's fresh play state with the key's hero and
// objects put in, the keys up, no play behind it.
void restore(Search& s, const std::string& k) {
    GameState& g = s.g;
    g = s.fresh;
    size_t i = 0;
    g.player_x = static_cast<unsigned char>(k[i++]);
    g.player_y = static_cast<unsigned char>(k[i++]);
    for (int r = 1; r <= g.map_h; ++r)
        for (int c = 1; c <= g.map_w; ++c) {
            Cell& cell = g.map.at(r, c);
            const int v = static_cast<unsigned char>(k[i++]);
            cell.kind = static_cast<int16_t>(v / 16);
            cell.dir = static_cast<int16_t>(v % 16);
            cell.lit = cell.frame = cell.ticks = 0;
            if (i < k.size() && k[i] == '\x7f') {
                const int t = static_cast<unsigned char>(k[i + 1]);
                cell.lit = -1;
                cell.frame = static_cast<int16_t>(t / 4);
                cell.ticks = static_cast<int16_t>(t % 4);
                i += 2;
            }
        }
    g.player_px = 64 * g.player_x;
    g.player_py = 52 * g.player_y;
    s.keys = Keyboard{};
    trace_beams(g);
}

bool burning(const GameState& g) {
    for (int r = 1; r <= g.map_h; ++r)
        for (int c = 1; c <= g.map_w; ++c)
            if (g.map.at(r, c).lit == -1) return true;
    return false;
}

bool ended(const GameState& g) { return g.clock_on == 0; }

int arrow(char key) { return key == 'L' ? VK_LEFT : key == 'R' ? VK_RIGHT : key == 'U' ? VK_UP : VK_DOWN; }

void frame(Search& s, FrameInput in) {
    RuleEvents ev;
    if (s.frames_out) s.frames_out->push_back(in);
    session_frame(s.session, s.g, s.keys, in, ev);
}

// A move as a player makes it: an arrow held until the hero's step ends or is
// refused (the key is taken in the second frame it is down; a step lasts at
// most 17), then let go for a frame; a wait runs its frames. Stops when the
// level ends.
void play(Search& s, const Move& m) {
    GameState& g = s.g;
    if (ended(g)) return;
    if (m.key == 'w') {
        for (int i = 0; i < m.frames && !ended(g); ++i) frame(s, FrameInput{});
        return;
    }
    FrameInput held;
    held.down = static_cast<uint8_t>(1u << polled_bit(arrow(m.key)));
    bool started = false;
    for (int n = 1; n <= 40; ++n) {
        frame(s, held);
        if (g.move_dir != DIR_NONE) started = true;
        else if (started || n >= 2) break;
        if (ended(g) && !started) break;
    }
    if (!ended(g)) frame(s, FrameInput{});
}

// A step in direction `key` would push an object standing on a fixed square.
bool pushes_fixed(const Search& s, char key) {
    const GameState& g = s.g;
    const int x = g.player_x + (key == 'L' ? -1 : key == 'R' ? 1 : 0);
    const int y = g.player_y + (key == 'U' ? -1 : key == 'D' ? 1 : 0);
    const int kind = g.map.at(y, x).kind;
    if (kind != KIND_STONE && kind != KIND_BOMB && kind != KIND_LASER && kind != KIND_MIRROR) return false;
    return std::find(s.limits.fixed.begin(), s.limits.fixed.end(), std::pair{x, y}) != s.limits.fixed.end();
}

}  // namespace

void search_start(Search& s, const GameState& level_start, SolveLimits limits) {
    s = Search{};
    s.limits = std::move(limits);
    s.fresh = level_start;
    s.session.keeps_history = false;
    s.start = state_key(level_start, s.limits.floor_trails);
    s.seen.emplace(s.start, Search::Node{"", {}});
    s.queue.emplace_back(s.start, 0);
}

bool search_run(Search& s, long nodes) {
    const Move options[] = {{'L', 0}, {'R', 0}, {'U', 0}, {'D', 0}, {'w', s.limits.wait_frames}};
    for (long done = 0; s.state == SOLVE_RUNNING && done < nodes; ++done) {
        if (s.queue.empty()) {
            s.state = SOLVE_EXHAUSTED;
            break;
        }
        auto [key, depth] = std::move(s.queue.front());
        s.queue.pop_front();
        if (depth >= s.limits.max_steps) continue;
        for (const Move& m : options) {
            restore(s, key);
            if (m.key == 'w' && (s.limits.wait_frames <= 0 || !burning(s.g))) continue;
            if (m.key != 'w' && pushes_fixed(s, m.key)) continue;
            play(s, m);
            if (s.limits.margin > 0) play(s, {'w', s.limits.margin});
            if (ended(s.g) && s.g.player_dead == -1) continue;
            if (ended(s.g)) {
                std::vector<Move> line{m};
                for (std::string at = key; at != s.start;) {
                    const Search::Node& n = s.seen.at(at);
                    line.push_back(n.move);
                    at = n.parent;
                }
                s.line.assign(line.rbegin(), line.rend());
                s.state = SOLVE_FOUND;
                return false;
            }
            std::string next = state_key(s.g, s.limits.floor_trails);
            if (s.seen.count(next)) continue;
            // A state holds its key three times (the table, its child's parent, the queue) and some.
            s.bytes += 3 * next.size() + 96;
            s.seen.emplace(next, Search::Node{key, m});
            s.queue.emplace_back(std::move(next), depth + 1);
            if (static_cast<long>(s.seen.size()) >= s.limits.max_states || s.bytes >= s.limits.max_bytes) {
                s.out_of_memory = s.bytes >= s.limits.max_bytes;
                s.state = SOLVE_GAVE_UP;
                return false;
            }
        }
    }
    return s.state == SOLVE_RUNNING;
}

long search_states(const Search& s) { return static_cast<long>(s.seen.size()); }

void search_line_frames(Search& s, const std::vector<Move>& line, std::vector<FrameInput>& frames) {
    restore(s, s.start);
    s.frames_out = &frames;
    for (const Move& m : line) {
        play(s, m);
        if (s.limits.margin > 0) play(s, {'w', s.limits.margin});
    }
    s.frames_out = nullptr;
}
