// Keyboard polling: the down-or-up reading of a key becomes an edge state by
// comparison with the previous poll of the same key.
#pragma once
#include <cstdint>

struct Form1;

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

KeyEdge poll_key(Form1& f, int key);
