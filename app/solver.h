// A search for a shortest winning line of a level: breadth first over whole
// steps (and, while something burns, waits), each played through the play
// session's frames exactly as a player's would be. It runs in slices, so the
// editor's check runs it beside the window's frames and can stop it at once;
// the level tool runs it to its end.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/session.h"
#include "rules/game_state.h"

// One move of a line: an arrow ('L', 'R', 'U', 'D') held for one step, or
// 'w' with `frames` idle frames.
struct Move {
    char key = 'w';
    int frames = 0;
};

struct SolveLimits {
    int max_steps = 45;          // moves in a line at most
    long max_states = 1000000;   // states visited at most
    size_t max_bytes = size_t(1) << 30;  // ... and the memory they may take
    int wait_frames = 60;        // a wait, offered while something burns; 0 none
    int margin = 0;              // idle frames after every move: only lines a slow player can play
    std::vector<std::pair<int, int>> fixed;  // squares (column, row) whose object is never pushed
    // The floor a pushed object leaves has no direction any more, which no
    // rule reads: with this off, states that differ only there are one (far
    // fewer states); on, they count apart, as the level tool has always
    // measured its levels.
    bool floor_trails = true;
};

enum SolveState {
    SOLVE_RUNNING,
    SOLVE_FOUND,      // `line` wins
    SOLVE_EXHAUSTED,  // every state within the steps searched: no line within them
    SOLVE_GAVE_UP,    // the states ran out first
};

struct Search {
    SolveLimits limits;
    GameState fresh;  // the level as play begins
    GameState g;      // the state a move is tried on
    Keyboard keys;
    PlaySession session;
    struct Node {
        std::string parent;
        Move move;
    };
    std::unordered_map<std::string, Node> seen;
    std::deque<std::pair<std::string, int>> queue;  // states to expand, with their depth
    std::string start;
    SolveState state = SOLVE_RUNNING;
    bool out_of_memory = false;  // given up as the states took max_bytes
    std::vector<FrameInput>* frames_out = nullptr;  // where the frames played go, when asked
    size_t bytes = 0;
    std::vector<Move> line;
};

// A search from `level_start`: a level as play begins it (beams traced in play mode).
void search_start(Search& s, const GameState& level_start, SolveLimits limits);
// Expands up to `nodes` states; false once the search is over.
bool search_run(Search& s, long nodes);
long search_states(const Search& s);
// The frames a line takes from the search's start, as the search plays them
// (with its margin after every move), for the window to play them again.
void search_line_frames(Search& s, const std::vector<Move>& line, std::vector<FrameInput>& frames);
