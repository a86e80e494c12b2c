// The game rules: plain routines over the game state, the grid in it and the
// frame's keyboard. They touch no window, label, timer or surface; what
// happened in a frame is recorded as events for the window to show.
#pragma once
#include <cstdint>
#include <vector>

#include "rules/game_state.h"
#include "rules/input.h"

// What happened, in the order it happened; x, y are the square's column and row.
enum RuleEventKind : uint8_t {
    EV_STEP,        // the hero finished a step onto (x, y)
    EV_PUSH,        // the hero started pushing the object at (x, y)
    EV_PUSH_REFUSED,  // the object at (x, y) cannot move: something stands behind it
    EV_LANDED,      // a pushed object came to rest on (x, y)
    EV_BOMB_LIT,    // a beam lit the fuse of the bomb at (x, y)
    EV_FIRE_SET,    // a beam set the emitter at (x, y) on fire
    EV_BLAST,       // the bomb at (x, y) went off
    EV_FIRE_OUT,    // the fire at (x, y) went out
    EV_LEVEL_LOST,  // the hero at (x, y) died: the level is over
    EV_LEVEL_WON,   // the hero at (x, y) won the level
    EV_BEAM_STOPPED,  // after a re-trace: a beam ends on the stone at (x, y)
};

struct RuleEvent {
    RuleEventKind what;
    int32_t x, y;
    bool operator==(const RuleEvent&) const = default;
};
using RuleEvents = std::vector<RuleEvent>;

// The stages of a play frame, in the order it runs them.
void play_input(GameState& g, Keyboard& k);  // walking keys or the return of a hand-scrolled view, then the hand-scroll keys
void scroll_animate(GameState& g);             // hand-scroll animation
void camera_follow(GameState& g);              // camera-follow request
void walk_and_push(GameState& g, RuleEvents& ev);  // push start and walking
void push_animate(GameState& g, RuleEvents& ev);   // push animation and landing
void hero_animate(GameState& g);                   // hero animation counters
void update_cells(GameState& g, RuleEvents& ev);   // flags, fuses, explosions, fire
void end_tests(GameState& g, RuleEvents& ev);      // beam or fire on the hero, the flag, all goals covered

// A frame's rules in two halves, the play view drawn between them: input,
// movement and cells; then the re-trace of a changed map and the end tests.
void rules_before_drawing(GameState& g, Keyboard& k, RuleEvents& ev);
void rules_after_drawing(GameState& g, RuleEvents& ev);
// Both halves, for a frame nobody looks at (tests of the rules alone).
void play_rules(GameState& g, Keyboard& k, RuleEvents& ev);
// The play tick: one frame of play over the frame's input. The pause key is
// polled first and its edge returned (the window pauses on KEY_HELD, the
// rules go on to the frame's end either way), then the first half of the
// rules; the second half follows once the play view is drawn.
KeyEdge play_tick_begin(GameState& g, Keyboard& k, FrameInput in, RuleEvents& ev);
void play_tick_end(GameState& g, RuleEvents& ev);

void explode_bomb(GameState& g, int c, int r, RuleEvents& ev);  // the blast of the bomb at column c, row r
int16_t all_goals_covered(const GameState& g);  // -1 when every goal square holds a stone, else 0

// The beam trace. In play mode a beam lights bombs and sets other emitters
// on fire; each is recorded in `ev` when it is given, and with `stops` also
// every stone a beam ends on.
void trace_beams(GameState& g, RuleEvents* ev = nullptr, bool stops = false);
