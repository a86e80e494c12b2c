/*
 * Packs the polled keys into one FrameInput bit each, lets a KeyLatch keep a press down for a set
 * number of frames, and has poll_key derive edges from what the last poll of each key stored.
 */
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

void latch_press(KeyLatch& l, int vk, uint8_t frames) {
    const int bit = polled_bit(vk);
    if (bit >= 0) l.owed[bit] = frames;
}

bool latch_pending(const KeyLatch& l) {
    for (uint8_t n : l.owed)
        if (n > 0) return true;
    return false;
}

FrameInput read_input(const bool (&key_down)[256], KeyLatch& l) {
    FrameInput in = read_input(key_down);
    // An owed frame is spent even when the key is also really down.
    for (int i = 0; i < POLLED_KEY_COUNT; ++i)
        if (l.owed[i] > 0) {
            in.down = static_cast<uint8_t>(in.down | (1u << i));
            --l.owed[i];
        }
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
    // A key held across polls reads PRESSED, then HELD; the first poll after it goes up reads
    // RELEASED, and later polls read IDLE.
    KeyEdge result = !down ? KEY_IDLE : (prev != 0 ? KEY_HELD : KEY_PRESSED);
    if (prev == KEY_RELEASED) k.key_states[key] = 0;
    if (k.key_states[key] != 0 && result == KEY_IDLE) result = KEY_RELEASED;
    k.key_states[key] = result;
    return result;
}
