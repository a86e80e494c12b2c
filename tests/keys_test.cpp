#include <gtest/gtest.h>

#include <vector>

#include "rules/input.h"

namespace {

// The keyboard as a frame reads it: `vk` down or up, every other key up.
void set_key(Keyboard& k, int vk, bool down) {
    bool table[256] = {};
    table[vk & 0xFF] = down;
    k.in = read_input(table);
}

}  // namespace

// Each row: the key's state at successive polls, and what each poll reads.
struct KeyCase {
    const char* name;
    std::vector<bool> down;
    std::vector<KeyEdge> expect;
};

TEST(PollKey, TransitionTable) {
    const KeyCase cases[] = {
        {"press and hold", {true, true, true}, {KEY_PRESSED, KEY_HELD, KEY_HELD}},
        {"release", {true, true, false, false}, {KEY_PRESSED, KEY_HELD, KEY_RELEASED, KEY_IDLE}},
        {"tap", {true, false, false}, {KEY_PRESSED, KEY_RELEASED, KEY_IDLE}},
        {"pressed again right after release", {true, false, true}, {KEY_PRESSED, KEY_RELEASED, KEY_HELD}},
        {"idle stays idle", {false, false}, {KEY_IDLE, KEY_IDLE}},
        {"released then idle then pressed", {true, false, false, true}, {KEY_PRESSED, KEY_RELEASED, KEY_IDLE, KEY_PRESSED}},
    };
    for (const KeyCase& c : cases) {
        Keyboard k;
        for (size_t i = 0; i < c.down.size(); ++i) {
            set_key(k, VK_LEFT, c.down[i]);
            EXPECT_EQ(poll_key(k, VK_LEFT), c.expect[i]) << c.name << ", poll " << i;
        }
    }
}

TEST(PollKey, CodeIsCutToItsLowByteAndKeysAreIndependent) {
    Keyboard k;
    set_key(k, VK_UP, true);
    EXPECT_EQ(poll_key(k, VK_UP + 256), KEY_PRESSED);
    EXPECT_EQ(poll_key(k, VK_UP), KEY_HELD);
    EXPECT_EQ(poll_key(k, VK_DOWN), KEY_IDLE);
    EXPECT_EQ(k.key_states[VK_DOWN], KEY_IDLE);
}

// The frame's input holds exactly the polled keys that are down: any other
// key reads as up, whatever the platform's table says.
TEST(FrameInput, HoldsThePolledKeysOnly) {
    bool table[256] = {};
    table[VK_SHIFT] = table[VK_DOWN] = table['Z'] = true;
    const FrameInput in = read_input(table);
    for (int vk : POLLED_KEYS) EXPECT_EQ(is_down(in, vk), vk == VK_SHIFT || vk == VK_DOWN) << vk;
    EXPECT_FALSE(is_down(in, 'Z'));
    Keyboard k;
    k.in = in;
    EXPECT_EQ(poll_key(k, 'Z'), KEY_IDLE);
    EXPECT_EQ(poll_key(k, VK_DOWN), KEY_PRESSED);
}
