#include "tools/replay.h"

#include <climits>
#include <deque>
#include <unordered_map>

#include "app/events.h"
#include "app/form.h"
#include "app/clock.h"
#include "app/modes.h"
#include "app/undo.h"
#include "app/texts.h"
#include "app/quick_play.h"
#include "rules/input.h"
#include "app/startup.h"
#include "assets/resources.h"
#include "level/level_format.h"
#include "app/levels.h"
#include "rules/rules.h"
#include "rules/state_hash.h"

bool parse_moves(const std::string& text, std::vector<Move>& out, std::string& error) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ';') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
            ++i;
        } else if (c == 'L' || c == 'R' || c == 'U' || c == 'D' || c == 'Z' || c == 'X') {
            out.push_back({c, 0});
            ++i;
        } else if (c == 'w') {
            size_t j = i + 1;
            long n = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && n < 1000000) n = n * 10 + (text[j++] - '0');
            if (j == i + 1 || n >= 1000000) {
                error = "a wait needs a number of frames (w1 .. w999999) at offset " + std::to_string(i);
                return false;
            }
            out.push_back({'w', static_cast<int>(n)});
            i = j;
        } else {
            error = std::string("unknown move '") + c + "' at offset " + std::to_string(i);
            return false;
        }
    }
    return true;
}

std::string moves_to_text(const std::vector<Move>& moves) {
    std::string s;
    for (const Move& m : moves) {
        if (m.key == 'w') {
            if (!s.empty() && s.back() != ' ') s += ' ';
            s += 'w' + std::to_string(m.frames) + ' ';
        } else {
            s += m.key;
        }
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<Move> with_margin(const std::vector<Move>& moves, int frames) {
    std::vector<Move> out;
    out.reserve(moves.size() * 2);
    for (const Move& m : moves) {
        out.push_back(m);
        if (frames > 0) out.push_back({'w', frames});
    }
    return out;
}

const char* outcome_name(Outcome o) {
    switch (o) {
        case OUTCOME_WON: return "won";
        case OUTCOME_LOST: return "lost";
        case OUTCOME_DAMAGED: return "damaged";
        default: return "none";
    }
}

namespace {

int vk_of(char key) {
    switch (key) {
        case 'L': return VK_LEFT;
        case 'R': return VK_RIGHT;
        case 'U': return VK_UP;
        default: return VK_DOWN;
    }
}

// The stages of a play frame that decide the game, without the drawing, the
// pause key and the frame loop: the solver's fast frame.
void logic_frame(Form1& f) {
    f.keys.in = read_input(f.io.key_down);
    f.events.clear();
    play_rules(f.g, f.keys, f.events);
}

// Runs the frame loop until one more frame has run; false when no frame will
// (the program ended, or the last level's victory stopped the loop).
bool one_frame(Play& p) {
    Form1& f = *p.form;
    if (p.logic_only) {
        if (f.g.game_mode != MODE_PLAY) return false;
        logic_frame(f);
        ++p.frames;
        return true;
    }
    const int64_t target = f.frame_count + 1;
    while (f.frame_count < target) {
        const int64_t due = next_due(f);
        if (due == INT64_MAX || f.io.ended || !f.timer1.enabled) return false;
        advance(f, due);
    }
    ++p.frames;
    for (uint8_t id : f.sounds) p.sounds.push_back({id, p.frames});
    f.sounds.clear();
    return true;
}

// The play clock stops only when a level ends (or the game is paused, which a
// replay never does).
bool ended(const Play& p) { return p.form->g.clock_on == 0 || p.form->io.ended; }

}  // namespace

Outcome play_outcome(const Play& p) {
    if (p.form->io.ended) return OUTCOME_DAMAGED;  // nothing else ends the program in a replay
    if (p.form->g.player_dead == -1) return OUTCOME_LOST;
    if (ended(p)) return OUTCOME_WON;
    return OUTCOME_NONE;
}

bool start_play(Play& p, const std::vector<uint8_t>* level_bytes, int builtin, std::string& error, bool record) {
    p.form = std::make_unique<Form1>();
    p.frames = 0;
    p.pushes = 0;
    Form1& f = *p.form;
    // No level file is read or written: the program folder is never used.
    form_create(f, "/nonexistent-zorkin-replay");
    if (record) record_levels(f, "");
    on_load(f);
    // As a password start does: the level number, the load, then play mode.
    // A file is loaded as the built-in level it may become: what the game
    // would not survive ends the program here, as it would in the game.
    // A file given no number plays in level 0's place (its floor theme, its password).
    f.g.lev_no = static_cast<int16_t>(builtin < 0 ? 0 : builtin);
    bool loaded = false;
    try {
        loaded = level_bytes ? load_level_bytes(f, *level_bytes, true) : load_level(f, "", static_cast<int16_t>(builtin));
    } catch (const ProgramEnd&) {
        loaded = false;
    }
    if (f.io.ended) return true;
    if (!loaded) {
        error = f.io.boxes.empty() ? "the level did not load" : "the level did not load: " + f.io.boxes.back().text;
        return false;
    }
    set_game_mode(f, MODE_PLAY);
    return true;
}

void play_move(Play& p, const Move& m) {
    Form1& f = *p.form;
    GameState& g = f.g;
    if (m.key == 'Z' || m.key == 'X') {
        // A key press between two frames, as the player makes it; after a loss too.
        const int vk = m.key == 'Z' ? VK_Z : VK_R;
        on_key(f, vk, true);
        on_key(f, vk, false);
        return;
    }
    if (ended(p)) return;
    if (m.key == 'w') {
        for (int i = 0; i < m.frames && !ended(p); ++i)
            if (!one_frame(p)) return;
        return;
    }
    const int vk = vk_of(m.key);
    on_key(f, vk, true);
    bool started = false;
    bool counted_push = false;
    // The key is taken in the second frame it is down; a step lasts at most 17.
    for (int n = 1; n <= 40; ++n) {
        if (!one_frame(p)) return;
        if (g.move_dir != DIR_NONE) {
            started = true;
            if (g.push_dir != DIR_NONE && !counted_push) {
                counted_push = true;
                ++p.pushes;
            }
        } else if (started || n >= 2) {
            break;  // the step has ended, or was refused (the hero only turned)
        }
        if (ended(p) && !started) break;
    }
    on_key(f, vk, false);
    if (!ended(p)) one_frame(p);
}

namespace {

void sum_up(Play& p, ReplayResult& out, const std::vector<uint8_t>* level_bytes, int builtin) {
    const GameState& g = p.form->g;
    out.outcome = play_outcome(p);
    out.steps = g.steps;
    out.pushes = p.pushes;
    out.hero_x = g.player_x;
    out.hero_y = g.player_y;
    out.frames = p.frames;
    if (!p.form->io.boxes.empty()) out.message = p.form->io.boxes.back().text;
    // A level refused as damaged never reached the grid: its hero is where its header puts him.
    std::vector<uint8_t> bytes;
    LevelData lv;
    if (p.frames == 0 && out.outcome == OUTCOME_DAMAGED &&
        (level_bytes ? parse_level(*level_bytes, lv) : custom_resource(101 + builtin, bytes) && parse_level(bytes, lv))) {
        out.hero_x = lv.player_x;
        out.hero_y = lv.player_y;
    }
    out.sounds = p.sounds;
    out.cells = cells_hash(g);
    out.state = state_hash(g);
}

}  // namespace

bool replay_level(const std::vector<uint8_t>* level_bytes, int builtin, const std::vector<Move>& moves, int wait,
                  ReplayResult& out, std::string& error, Recording* recording) {
    Play p;
    if (!start_play(p, level_bytes, builtin, error, recording != nullptr)) return false;
    for (const Move& m : moves) {
        if (p.form->io.ended) break;
        play_move(p, m);  // after the level's end only a step back or a restart does anything
    }
    for (int i = 0; i < wait && !ended(p); ++i)
        if (!one_frame(p)) break;
    sum_up(p, out, level_bytes, builtin);
    if (recording) {
        Form1& f = *p.form;
        stop_recording(f);  // a level still in play ends its recording here
        *recording = f.recorder.last;
    }
    return true;
}

bool replay_recording(const Recording& r, ReplayResult& out, std::string& error, Picture* view) {
    Play p;
    const std::vector<uint8_t>* bytes = r.builtin >= 0 ? nullptr : &r.bytes;
    const int number = r.builtin >= 0 ? r.builtin : r.number;
    if (!start_play(p, bytes, number, error)) return false;
    Form1& f = *p.form;
    for (int i = 0; i < POLLED_KEY_COUNT; ++i) f.keys.key_states[POLLED_KEYS[i]] = r.start_keys[i];
    size_t resume = 0, undo = 0;
    // The resumes and steps taken back before frame i (before the end when i is past it).
    auto marks_before = [&](size_t i) {
        for (; resume < r.resumes.size() && r.resumes[resume] <= i; ++resume) on_click(f, C_RESUME);
        for (; undo < r.undos.size() && r.undos[undo] <= i; ++undo)
            if (!undo_step(f)) return false;
        return true;
    };
    for (size_t i = 0; i < r.frames.size() && !f.io.ended; ++i) {
        if (!marks_before(i)) {
            error = "the recording takes a step back where none can be taken (before frame " + std::to_string(i + 1) + ")";
            return false;
        }
        for (int k = 0; k < POLLED_KEY_COUNT; ++k) f.io.key_down[POLLED_KEYS[k]] = (r.frames[i].down >> k & 1u) != 0;
        if (f.g.game_mode != MODE_PLAY || !one_frame(p)) {
            error = "the recording goes on after play stopped (frame " + std::to_string(i + 1) + " of " +
                    std::to_string(r.frames.size()) + ")";
            return false;
        }
    }
    if (!f.io.ended && !marks_before(r.frames.size())) {
        error = "the recording takes a step back where none can be taken (at its end)";
        return false;
    }
    sum_up(p, out, bytes, number);
    if (view) {
        const Surface& back = f.surf[S_BACK];
        *view = Picture{back.width, back.height, back.pixels};
    }
    return true;
}

// ---- the solver ---------------------------------------------------------------------

namespace {

// What decides the future of a level between two moves: the hero's square and
// every object of the level area with its fuse or flame. Flags wave for show only.
std::string state_key(const Form1& f) {
    const GameState& g = f.g;
    std::string k;
    k.reserve(static_cast<size_t>(g.map_w * g.map_h) + 16);
    k += static_cast<char>(g.player_x);
    k += static_cast<char>(g.player_y);
    for (int r = 1; r <= g.map_h; ++r) {
        for (int c = 1; c <= g.map_w; ++c) {
            const Cell& s = g.map.at(r, c);
            k += static_cast<char>(s.kind * 16 + (s.dir & 15));
            if (s.lit == -1) {
                k += '\x7f';
                k += static_cast<char>(s.frame * 4 + s.ticks);
            }
        }
    }
    return k;
}

// The state of a key: the level's fresh play state with the key's hero and
// objects put in.
void restore(Form1& f, const GameState& fresh, const std::string& k) {
    GameState& g = f.g;
    g = fresh;
    size_t i = 0;
    g.player_x = static_cast<unsigned char>(k[i++]);
    g.player_y = static_cast<unsigned char>(k[i++]);
    for (int r = 1; r <= g.map_h; ++r) {
        for (int c = 1; c <= g.map_w; ++c) {
            Cell& s = g.map.at(r, c);
            const int v = static_cast<unsigned char>(k[i++]);
            s.kind = static_cast<int16_t>(v / 16);
            s.dir = static_cast<int16_t>(v % 16);
            s.lit = 0;
            s.frame = 0;
            s.ticks = 0;
            if (i < k.size() && k[i] == '\x7f') {
                const int t = static_cast<unsigned char>(k[i + 1]);
                s.lit = -1;
                s.frame = static_cast<int16_t>(t / 4);
                s.ticks = static_cast<int16_t>(t % 4);
                i += 2;
            }
        }
    }
    g.player_px = 64 * g.player_x;
    g.player_py = 52 * g.player_y;
    f.keys = Keyboard{};
    for (bool& d : f.io.key_down) d = false;
    trace_beams(g);
}

bool burning(const Form1& f) {
    const GameState& g = f.g;
    for (int r = 1; r <= g.map_h; ++r)
        for (int c = 1; c <= g.map_w; ++c)
            if (g.map.at(r, c).lit == -1) return true;
    return false;
}

// Whether a step in direction `key` would push an object standing on one of
// the `fixed` squares.
bool pushes_fixed(const GameState& g, char key, const std::vector<std::pair<int, int>>& fixed) {
    const int x = g.player_x + (key == 'L' ? -1 : key == 'R' ? 1 : 0);
    const int y = g.player_y + (key == 'U' ? -1 : key == 'D' ? 1 : 0);
    const int kind = g.map.at(y, x).kind;
    if (kind != KIND_STONE && kind != KIND_BOMB && kind != KIND_LASER && kind != KIND_MIRROR) return false;
    for (const auto& [fx, fy] : fixed)
        if (fx == x && fy == y) return true;
    return false;
}

struct Node {
    std::string parent;
    Move move;
};

}  // namespace

bool solve_level(const std::vector<uint8_t>* level_bytes, int builtin, int max_steps, long max_states,
                 int wait_frames, SolveResult& out, std::string& error, int margin,
                 const std::vector<std::pair<int, int>>& fixed) {
    Play p;
    if (!start_play(p, level_bytes, builtin, error)) return false;
    if (play_outcome(p) == OUTCOME_DAMAGED) {
        error = "the level is damaged: " + p.form->io.boxes.back().text;
        return false;
    }
    p.logic_only = true;
    Form1& f = *p.form;
    const GameState fresh = f.g;
    out = SolveResult{};
    std::unordered_map<std::string, Node> seen;
    std::deque<std::pair<std::string, int>> queue;
    const std::string start = state_key(f);
    seen.emplace(start, Node{"", {}});
    queue.emplace_back(start, 0);
    const Move options[] = {{'L', 0}, {'R', 0}, {'U', 0}, {'D', 0}, {'w', wait_frames}};
    while (!queue.empty()) {
        auto [key, depth] = queue.front();
        queue.pop_front();
        if (depth >= max_steps) continue;
        for (const Move& m : options) {
            restore(f, fresh, key);
            if (m.key == 'w' && (wait_frames <= 0 || !burning(f))) continue;
            if (m.key != 'w' && pushes_fixed(f.g, m.key, fixed)) continue;
            play_move(p, m);
            if (margin > 0) play_move(p, {'w', margin});
            const Outcome o = play_outcome(p);
            if (o == OUTCOME_LOST) continue;
            std::string next = o == OUTCOME_WON ? std::string() : state_key(f);
            if (o != OUTCOME_WON && seen.count(next)) continue;
            if (o == OUTCOME_WON) {
                std::vector<Move> line{m};
                for (std::string at = key; at != start;) {
                    const Node& n = seen.at(at);
                    line.push_back(n.move);
                    at = n.parent;
                }
                out.moves.assign(line.rbegin(), line.rend());
                out.found = true;
                out.states = static_cast<long>(seen.size());
                return true;
            }
            seen.emplace(next, Node{key, m});
            queue.emplace_back(std::move(next), depth + 1);
            if (static_cast<long>(seen.size()) >= max_states) {
                out.states = static_cast<long>(seen.size());
                return true;
            }
        }
    }
    out.states = static_cast<long>(seen.size());
    out.exhausted = true;
    return true;
}
