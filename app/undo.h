// Undo: the level's start, the input of every play frame that still stands,
// and where each of the hero's steps began. Taking a step back replays the
// frames before it from the nearest checkpoint, so it lands exactly where a
// replay of the shortened input from the start would.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/grid.h"
#include "rules/input.h"
#include "rules/play_fields.h"

struct Form1;

// What the rules see of the game at the start of one frame: their fields,
// the squares of the level area and the polled keys' edge states.
struct PlaySnapshot {
    uint32_t frame = 0;  // frames of the history played before it
    std::array<int32_t, PLAY_FIELD_COUNT> fields{};
    std::vector<Cell> cells;  // rows 0 .. map_h + 2, columns 0 .. map_w + 2
    uint8_t keys[POLLED_KEY_COUNT] = {};
};

// A checkpoint every this many frames at first; when they would take more
// than the budget, every second one goes and the gap doubles.
constexpr uint32_t CHECKPOINT_SPACING = 512;
constexpr size_t CHECKPOINT_BUDGET = 256 * 1024;

struct UndoHistory {
    bool started = false;  // the level's first frame has run and its start is kept
    bool open = false;     // steps may be taken back (cleared by a win, or a pause menu entry after a loss)
    bool counting = false;           // the running frame belongs to the history
    bool was_still = false;          // the hero stood when the running frame began
    bool last_was_still = false;     // ... and when the frame before it began
    std::vector<FrameInput> frames;  // every frame that stands, from the level's start
    // Where each step is taken back to: the frame its key went down in, or,
    // for a step that followed another with the key held, the frame it began.
    std::vector<uint32_t> step_starts;
    std::vector<PlaySnapshot> checkpoints;  // [0] the level's start
    uint32_t spacing = CHECKPOINT_SPACING;
};

// Play begins or ends: nothing to take back.
void reset_undo(Form1& f);
// A play frame has read its input (before any stage), and has run to its end.
void undo_frame_begins(Form1& f);
void undo_frame_ends(Form1& f);
// A step may be taken back now: in play, or after a loss until the player
// picks an entry of the pause menu.
bool can_undo(const Form1& f);
// Takes back the last step (from the start of the level's first step, the
// level's start) and brings the game back into play. False when nothing was done.
bool undo_step(Form1& f);
// A pause menu entry was picked: a lost level is not taken back after it.
void close_undo(Form1& f);
// What the history holds, in bytes.
size_t undo_history_bytes(const Form1& f);
