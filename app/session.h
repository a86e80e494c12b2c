// One level's play, from its start: the input of every frame that stands, the
// frame each of the hero's steps can be taken back to, checkpoints of the
// rules' state, and the steps taken back that can be played again. It alone
// logs frames and runs the play tick: the game's frames, undo and redo, the
// recordings, best lines and replays all go through it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/grid.h"
#include "rules/input.h"
#include "rules/play_fields.h"
#include "rules/rules.h"

// What the rules see of the game at the start of one frame: their fields,
// the squares of the level area and the polled keys' edge states.
struct PlaySnapshot {
    uint32_t frame = 0;  // frames of the play before it
    std::array<int32_t, PLAY_FIELD_COUNT> fields{};
    std::vector<Cell> cells;  // rows 0 .. map_h + 2, columns 0 .. map_w + 2
    uint8_t keys[POLLED_KEY_COUNT] = {};
};

// A checkpoint every this many frames at first; when they would take more
// than the budget, every second one goes and the gap doubles.
constexpr uint32_t CHECKPOINT_SPACING = 512;
constexpr size_t CHECKPOINT_BUDGET = 256 * 1024;

// The level a play starts from: a built-in level, or the level's own bytes,
// and the number it is played as (its floor, its password).
struct LevelRef {
    int builtin = -1;
    std::vector<uint8_t> bytes;
    int16_t number = 0;
};

struct PlaySession {
    // Off for a search trying moves from states of its own: the frames run,
    // nothing is kept for undo or a recording.
    bool keeps_history = true;
    LevelRef level;
    uint8_t start_keys[POLLED_KEY_COUNT] = {};  // the keys' edge states as play began
    bool started = false;   // the level's first frame has run and its start is checkpoint 0
    bool open = false;      // steps may be taken back (cleared by a win, or a pause entry after a loss)
    bool counting = false;  // the running frame belongs to the play
    bool was_still = false;       // the hero stood when the running frame began
    bool last_was_still = false;  // ... and when the frame before it began
    std::vector<FrameInput> frames;  // every frame that stands, from the level's start: the cursor is their end
    std::vector<uint32_t> resumes;   // play went on from the pause menu before these frames, rising
    // Where each step is taken back to: the frame its key went down in, or,
    // for a step that followed another with the key held, the frame it began.
    std::vector<uint32_t> step_starts;
    // Each of those steps: its direction (DIR_LEFT .. DIR_DOWN), with
    // STEP_PUSHES added when it pushes an object; a step's line in LURD.
    std::vector<uint8_t> step_moves;
    std::vector<PlaySnapshot> checkpoints;  // [0] the level's start
    uint32_t spacing = CHECKPOINT_SPACING;
    // The frames each step taken back cut off, the last taken back last:
    // redo plays them again. A frame played with a key down drops them.
    std::vector<std::vector<FrameInput>> taken_back;
};

constexpr uint8_t STEP_PUSHES = 8;

// A level's play begins; nothing of any earlier play is kept.
void session_start(PlaySession& s, LevelRef level, const Keyboard& k);
// One play frame, in two halves with the play view drawn between them. The
// first logs the input while the level runs and plays the rules up to the
// drawing; it returns the pause key's edge. The second re-traces the beams
// and tests for the level's end.
KeyEdge session_frame_begin(PlaySession& s, GameState& g, Keyboard& k, FrameInput in, RuleEvents& ev);
void session_frame_end(PlaySession& s, GameState& g, Keyboard& k, RuleEvents& ev);
// Both halves, for a frame nobody looks at.
KeyEdge session_frame(PlaySession& s, GameState& g, Keyboard& k, FrameInput in, RuleEvents& ev);
// Play went on from the pause menu before the next frame.
void session_resume(PlaySession& s);
// Frames stand that can be taken back.
bool session_has_steps(const PlaySession& s);
// Takes back the last step (from the start of the first step, the level's
// start): the nearest checkpoint restored and the frames after it played
// again up to the step's start. The frames cut off can be played again.
void session_undo(PlaySession& s, GameState& g, Keyboard& k);
// Plays again, at once, the frames the last step taken back cut off;
// stops where the level ends. False when nothing is left to play again.
bool session_redo(PlaySession& s, GameState& g, Keyboard& k, RuleEvents& ev);
// The steps that stand that pushed an object.
int session_pushes(const PlaySession& s);
// What the session holds, in bytes.
size_t session_bytes(const PlaySession& s);
