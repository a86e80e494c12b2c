#include "rules/input.h"

int polled_bit(int vk) {
    for (int i = 0; i < POLLED_KEY_COUNT; ++i)
        if (POLLED_KEYS[i] == vk) return i;
    return -1;
}

FrameInput read_input(const bool (&key_down)[256]) {
    FrameInput in;
    for (int i = 0; i < POLLED_KEY_COUNT; ++i)
        if (key_down[POLLED_KEYS[i]]) in.down = static_cast<uint8_t>(in.down | (1u << i));
    return in;
}

bool is_down(const FrameInput& in, int vk) {
    const int bit = polled_bit(vk);
    return bit >= 0 && (in.down >> bit & 1u) != 0;
}

KeyEdge poll_key(Keyboard& k, int key) {
    key &= 0xFF;
    const bool down = is_down(k.in, key);
    const KeyEdge prev = k.key_states[key];
    KeyEdge result = !down ? KEY_IDLE : (prev != 0 ? KEY_HELD : KEY_PRESSED);
    if (prev == KEY_RELEASED) k.key_states[key] = 0;
    if (k.key_states[key] != 0 && result == KEY_IDLE) result = KEY_RELEASED;
    k.key_states[key] = result;
    return result;
}
