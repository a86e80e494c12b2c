#include "tools/replay.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "app/events.h"
#include "app/form.h"
#include "app/clock.h"
#include "app/loop.h"
#include "app/frame.h"
#include "app/level_end.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/session.h"
#include "app/undo.h"
#include "app/texts.h"
#include "app/quick_play.h"
#include "rules/input.h"
#include "app/startup.h"
#include "assets/resources.h"
#include "level/level_format.h"
#include "app/levels.h"
#include "app/recording.h"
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

std::vector<Move> moves_of_lurd(const std::vector<LurdMove>& lurd) {
    std::vector<Move> out;
    out.reserve(lurd.size());
    for (const LurdMove& m : lurd) out.push_back({char(std::toupper(static_cast<unsigned char>(m.dir))), 0});
    return out;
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

// A play frame of the session without the drawing and the frame loop: the
// solver's fast frame.
void logic_frame(Form1& f) { session_frame(f.session, f.g, f.keys, read_input(f.io.key_down), f.events); }

// What the rules reported of the level's end in the frame just run. A hero
// who dies on the flag ends the level lost.
void note_verdict(Play& p) {
    for (const RuleEvent& e : p.form->events)
        if (e.what == EV_LEVEL_LOST) p.verdict = OUTCOME_LOST;
        else if (e.what == EV_LEVEL_WON && p.verdict != OUTCOME_LOST) p.verdict = OUTCOME_WON;
}

// A step back or a restart that brought the level back into play takes its end back.
void note_back_in_play(Play& p) {
    const GameState& g = p.form->g;
    if (g.player_dead == 0 && g.level_over == 0 && g.clock_on == -1) p.verdict = OUTCOME_NONE;
}

// Runs the frame loop until one more frame has run; false when no frame will
// (the program ended, or the last level's victory stopped the loop).
bool one_frame(Play& p) {
    Form1& f = *p.form;
    if (p.logic_only) {
        if (f.g.game_mode != MODE_PLAY) return false;
        logic_frame(f);
        note_verdict(p);
        ++p.frames;
        return true;
    }
    const int64_t target = f.frame_count + 1;
    while (f.frame_count < target) {
        const int64_t due = next_due(f);
        if (due == INT64_MAX || f.io.ended || !f.timer1.enabled) return false;
        advance(f, due);
    }
    note_verdict(p);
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
    return p.verdict;
}

std::unique_ptr<Form1> new_replay_menu() {
    auto f = std::make_unique<Form1>();
    // No level file is read or written: the program folder is never used.
    form_create(*f, "/nonexistent-zorkin-replay");
    on_load(*f);
    return f;
}

bool start_play(Play& p, const std::vector<uint8_t>* level_bytes, int builtin, std::string& error, bool record,
                const Form1* menu) {
    p.form = menu ? std::make_unique<Form1>(*menu) : new_replay_menu();
    p.frames = 0;
    p.pushes = 0;
    Form1& f = *p.form;
    if (record) record_levels(f, "");
    // As a password start does: the level number, the load, then play mode.
    // A file is loaded as the built-in level it may become: what the game
    // would not survive ends the program here, as it would in the game.
    // A file given no number plays in level 0's place (its floor theme, its password).
    f.ui.lev_no = static_cast<int16_t>(builtin < 0 ? 0 : builtin);
    std::vector<uint8_t> stored;
    if (!level_bytes && !custom_resource(101 + builtin, stored)) {
        error = "there is no built-in level " + std::to_string(builtin);
        return false;
    }
    const size_t boxes_before = f.io.boxes.size();  // the editor's tiles may have had their say
    bool loaded = false;
    try {
        loaded = level_bytes ? load_level_bytes(f, *level_bytes, true) : load_level(f, "", static_cast<int16_t>(builtin));
    } catch (const ProgramEnd&) {
        loaded = false;
    }
    if (f.io.ended) return true;
    if (!loaded) {
        error = f.io.boxes.size() == boxes_before ? "the level did not load"
                                                   : "the level did not load: " + f.io.boxes.back().text;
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
        note_back_in_play(p);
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
    out.lurd.clear();
    for (uint8_t m : p.form->session.step_moves) out.lurd.push_back(lurd_of_dir(m & 7, (m & STEP_PUSHES) != 0));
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

bool replay_recording(const Recording& r, ReplayResult& out, std::string& error, Picture* view, const Form1* menu) {
    Play p;
    const std::vector<uint8_t>* bytes = r.builtin >= 0 ? nullptr : &r.bytes;
    const int number = r.builtin >= 0 ? r.builtin : r.number;
    if (!start_play(p, bytes, number, error, false, menu)) return false;
    Form1& f = *p.form;
    for (int i = 0; i < POLLED_KEY_COUNT; ++i) f.keys.key_states[POLLED_KEYS[i]] = f.session.start_keys[i] = r.start_keys[i];
    size_t resume = 0, undo = 0;
    // The resumes and steps taken back before frame i (before the end when i is past it).
    auto marks_before = [&](size_t i) {
        for (; resume < r.resumes.size() && r.resumes[resume] <= i; ++resume) on_click(f, C_RESUME);
        for (; undo < r.undos.size() && r.undos[undo] <= i; ++undo)
            if (!undo_step(f)) return false;
        note_back_in_play(p);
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

std::string replay_mismatch(const Recording& r, const ReplayResult& out) {
    const std::string played = std::string(outcome_name(out.outcome)) + " " + std::to_string(out.steps) + " " +
                               std::to_string(out.hero_x) + " " + std::to_string(out.hero_y);
    const std::string recorded = r.outcome + " " + std::to_string(r.steps) + " " + std::to_string(r.hero_x) + " " +
                                 std::to_string(r.hero_y);
    if (played == recorded) return "";
    return "the replay ends \"" + played + "\", the recording's end line says \"" + recorded +
           "\" (outcome, steps, hero column and row)";
}

// ---- the solver ---------------------------------------------------------------------

bool solve_level(const std::vector<uint8_t>* level_bytes, int builtin, int max_steps, long max_states,
                 int wait_frames, SolveResult& out, std::string& error, int margin,
                 const std::vector<std::pair<int, int>>& fixed) {
    Play p;
    if (!start_play(p, level_bytes, builtin, error)) return false;
    if (play_outcome(p) == OUTCOME_DAMAGED) {
        error = "the level is damaged: " + p.form->io.boxes.back().text;
        return false;
    }
    Search s;
    SolveLimits limits;
    limits.max_steps = max_steps;
    limits.max_states = std::min(max_states, SOLVE_MAX_STATES);
    limits.max_bytes = SOLVE_MAX_BYTES;
    limits.wait_frames = wait_frames;
    limits.margin = margin;
    limits.fixed = fixed;
    search_start(s, p.form->g, limits);
    while (search_run(s, 1000)) {
    }
    out = SolveResult{};
    out.found = s.state == SOLVE_FOUND;
    out.moves = s.line;
    out.states = search_states(s);
    out.exhausted = s.state == SOLVE_EXHAUSTED;
    out.out_of_memory = s.out_of_memory;
    return true;
}
