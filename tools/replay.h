// Replaying a level's solution through the real play frames of the headless
// game, and the breadth-first solver built on the same moves.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/lurd.h"

struct Form1;
struct Picture;
struct Recording;

#include "app/solver.h"  // Move

// The most frames one arrow move runs (play_move): the key held up to 40, then let go for one.
constexpr long MOVE_MAX_FRAMES = 41;

// "L R U D w24 ...": letters may run together ("LLUR"); spaces, line breaks
// and ';' comments to the end of a line are ignored.
bool parse_moves(const std::string& text, std::vector<Move>& out, std::string& error);
std::string moves_to_text(const std::vector<Move>& moves);
// A Sokoban solution as moves: each step an arrow (pushes are steps like any other).
std::vector<Move> moves_of_lurd(const std::vector<LurdMove>& lurd);
// The moves with a wait of `frames` after each one: a solution that still
// wins so asks for no quick fingers.
std::vector<Move> with_margin(const std::vector<Move>& moves, int frames);

// DAMAGED: the game ended the program (the damaged-data message) while
// loading or playing the level.
enum Outcome { OUTCOME_NONE, OUTCOME_WON, OUTCOME_LOST, OUTCOME_DAMAGED };
const char* outcome_name(Outcome o);

// The level in play, as a password start leaves it: loaded, in play mode.
struct Play {
    std::unique_ptr<Form1> form;
    long frames = 0;  // play frames run since the start
    int pushes = 0;   // steps that moved an object
    bool logic_only = false;  // the solver's frames: the rules without drawing or the frame loop
    // How the rules ended the level: won or lost in the frame that ended it;
    // none while it goes on (again, once a step back or a restart takes the
    // end back). A pause stops the clock but ends nothing.
    Outcome verdict = OUTCOME_NONE;
    std::vector<std::pair<int, long>> sounds;  // every sound the game queued, with the play frame it came in
};

// Starts built-in level `builtin` (when `level_bytes` is null) or the level in
// `level_bytes` (then as level number `builtin`, -1 for none), which is loaded
// as a built-in level would be. False with `error` set when the level does
// not load; a load that ends the program starts a play already DAMAGED.
// With `record`, the game's recorder records the play.
// With `menu`, the play starts from a copy of that game (one new_replay_menu
// made) instead of a game made anew: much quicker where many are played.
bool start_play(Play& p, const std::vector<uint8_t>* level_bytes, int builtin, std::string& error,
                bool record = false, const Form1* menu = nullptr);
// A game made and loaded as start_play makes one, to start plays from.
std::unique_ptr<Form1> new_replay_menu();
// Plays one move: an arrow is held until the hero's step ends or is refused,
// then let go for one frame; a wait runs its frames. Stops early when the
// level ends.
void play_move(Play& p, const Move& m);
Outcome play_outcome(const Play& p);

struct ReplayResult {
    Outcome outcome = OUTCOME_NONE;
    int steps = 0;
    int pushes = 0;
    int hero_x = 0;
    int hero_y = 0;
    long frames = 0;
    std::string message;  // the last message box's text, when there was one
    uint64_t cells = 0;   // cells_hash and state_hash of the state at the end
    uint64_t state = 0;
    std::vector<std::pair<int, long>> sounds;  // sound id, play frame (1 = the first)
    std::vector<LurdMove> lurd;  // the steps that stand, as the play session has them
};

// Plays the moves, then up to `wait` idle frames, stopping when the level ends.
// With `recording`, the game records the play and it is put there.
bool replay_level(const std::vector<uint8_t>* level_bytes, int builtin, const std::vector<Move>& moves, int wait,
                  ReplayResult& out, std::string& error, Recording* recording = nullptr);
// Plays a recording through the real frames: each frame with its recorded
// keys, the pause menu left where play was resumed. With `view`, the play
// view's picture after the last frame is put there.
bool replay_recording(const Recording& r, ReplayResult& out, std::string& error, Picture* view = nullptr,
                      const Form1* menu = nullptr);

// Where a replay's end differs from the end line of its recording (outcome,
// steps, hero): what each says; "" when they agree.
std::string replay_mismatch(const Recording& r, const ReplayResult& out);

// The stored solution of built-in level n ("" when there is none).
std::string builtin_solution(int n);

// Breadth-first search over whole steps (and, where something burns, waits
// of `wait_frames`), each simulated through the real frames. Finds a shortest
// winning line of at most `max_steps` moves, visiting at most `max_states`.
// With `margin`, every move is followed by that many idle frames, so only
// lines that a slow player can play are found. The objects on the squares in
// `fixed` (column, row) never move: a push of one is not tried, so a search
// shows what the level is without that piece's move.
struct SolveResult {
    bool found = false;
    std::vector<Move> moves;
    long states = 0;
    bool exhausted = false;      // the whole reachable space was searched
    bool out_of_memory = false;  // cut short: the states took SOLVE_MAX_BYTES
};
// The most states a search may visit, and the most memory their keys may take.
constexpr long SOLVE_MAX_STATES = 5'000'000;
constexpr size_t SOLVE_MAX_BYTES = size_t(1) << 30;
bool solve_level(const std::vector<uint8_t>* level_bytes, int builtin, int max_steps, long max_states,
                 int wait_frames, SolveResult& out, std::string& error, int margin = 0,
                 const std::vector<std::pair<int, int>>& fixed = {});
