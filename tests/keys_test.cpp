#include <gtest/gtest.h>

#include "app/keys.h"
#include "tests/sim.h"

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
        Sim sim(false);
        for (size_t i = 0; i < c.down.size(); ++i) {
            sim.key(VK_LEFT, c.down[i]);
            EXPECT_EQ(poll_key(sim.f, VK_LEFT), c.expect[i]) << c.name << ", poll " << i;
        }
    }
}

TEST(PollKey, CodeIsCutToItsLowByteAndKeysAreIndependent) {
    Sim sim(false);
    sim.key(VK_UP, true);
    EXPECT_EQ(poll_key(sim.f, VK_UP + 256), KEY_PRESSED);
    EXPECT_EQ(poll_key(sim.f, VK_UP), KEY_HELD);
    EXPECT_EQ(poll_key(sim.f, VK_DOWN), KEY_IDLE);
    EXPECT_EQ(sim.f.key_states[VK_DOWN], KEY_IDLE);
}
