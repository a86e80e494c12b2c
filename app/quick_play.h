// Keys that spare the player the mouse and the waits: Z or Backspace takes a
// step back and Y plays it again (held, about five a second), R starts the level again, Enter or
// Space goes on after a level's end, and Escape, Enter or Space skip a
// slideshow picture by picture.
#pragma once
#include <cstdint>

#include "app/key_codes.h"
#include "rules/input.h"

struct Form1;


// At 64 frames a second: about five steps back a second.
constexpr int64_t UNDO_REPEAT_FRAMES = 13;

struct QuickKeys {
    int64_t undo_repeat_at = 0;     // the frame (frame_count) in which a held Z or Y takes the next step
    bool escape_held_over = false;  // Escape skipped the story into play: play does not see it until it is let go
};

// A key went down.
void quick_key(Form1& f, int vk);
// A frame begins: a held Z or Y repeats.
void quick_keys_frame(Form1& f);
// A play frame has read its keys: an Escape held over from the story is taken out.
void quick_keys_input(Form1& f, FrameInput& in);
// Frames before a held Z or Y acts; QUIET_FOREVER when none will.
int64_t quick_quiet_frames(const Form1& f);

// The level played again from its start ("Hrát znovu", R); in a test run the
// designer's map.
void restart_level(Form1& f);
// The level after the one won ("Pokračovat" after a win).
void play_next_level(Form1& f);
