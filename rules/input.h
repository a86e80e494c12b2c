// The keyboard as the rules see it: the keys down, read once at the start of
// a frame into a small value, and the edge state that each poll of a key
// leaves for the next.
#pragma once
#include <cstdint>

using KeyEdge = uint8_t;
constexpr KeyEdge KEY_IDLE = 0;
constexpr KeyEdge KEY_PRESSED = 1;
constexpr KeyEdge KEY_HELD = 2;
constexpr KeyEdge KEY_RELEASED = 3;

// Virtual-key codes of the keys the game polls.
constexpr int VK_SHIFT = 0x10;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;

// The keys a frame reads, in the order of their bits in FrameInput.
constexpr int POLLED_KEYS[] = {VK_ESCAPE, VK_SHIFT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
constexpr int POLLED_KEY_COUNT = sizeof(POLLED_KEYS) / sizeof(POLLED_KEYS[0]);

// One frame's input: bit i set while POLLED_KEYS[i] is down.
struct FrameInput {
    uint8_t down = 0;
    bool operator==(const FrameInput&) const = default;
};

// The bit of a polled key; -1 for a key no frame reads.
int polled_bit(int vk);
// The frame's input from the platform's key-down table (by virtual-key code).
FrameInput read_input(const bool (&key_down)[256]);

// Presses the frames have yet to see in full: a press lasts as many frames
// as it needs to count, even when the key is up again sooner, so a tap
// shorter than a frame still counts, once. In play a step and the pause take
// a key seen down by two frames in a row.
constexpr uint8_t PLAY_PRESS_FRAMES = 2;
struct KeyLatch {
    uint8_t owed[POLLED_KEY_COUNT] = {};  // frames that still see the key down, whatever it is now
};
// A key went down: the next `frames` frames see it down (a key no frame reads is ignored).
void latch_press(KeyLatch& l, int vk, uint8_t frames);
// A press is still owed to the frames.
bool latch_pending(const KeyLatch& l);
// The frame's input: the keys down now and the presses still owed; each owed
// press counts this frame.
FrameInput read_input(const bool (&key_down)[256], KeyLatch& l);
bool is_down(const FrameInput& in, int vk);

// What the rules read of the keyboard: this frame's input, and the last
// KeyEdge per key, read and written by poll_key only.
struct Keyboard {
    FrameInput in;
    uint8_t key_states[256] = {};
};

// The key's edge: compared with the previous poll of the same key.
KeyEdge poll_key(Keyboard& k, int key);
