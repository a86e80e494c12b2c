#include <gtest/gtest.h>

#include <vector>

#include "app/key_codes.h"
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

// A press the frames read lasts as many frames as it was latched for, even
// when the key is up again before the first of them; a key held longer reads
// as it is.
TEST(KeyLatch, APressLastsItsFramesThenTheKeyReadsAsItIs) {
    bool table[256] = {};
    KeyLatch l;
    latch_press(l, VK_LEFT, PLAY_PRESS_FRAMES);
    latch_press(l, 'Z', PLAY_PRESS_FRAMES);  // no frame reads it: nothing owed
    EXPECT_TRUE(latch_pending(l));
    EXPECT_TRUE(is_down(read_input(table, l), VK_LEFT)) << "the key is already up";
    EXPECT_TRUE(is_down(read_input(table, l), VK_LEFT));
    EXPECT_FALSE(latch_pending(l));
    EXPECT_FALSE(is_down(read_input(table, l), VK_LEFT));
    table[VK_UP] = true;
    latch_press(l, VK_UP, 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(is_down(read_input(table, l), VK_UP));
}

// Both windows name their keys through the one table: by the names browsers
// give keys, letters and digits as the layout names them or by their place.
TEST(KeyNames, EveryKeyTheGameReadsHasItsName) {
    const struct {
        const char* name;
        const char* code;
        int vk;
    } cases[] = {
        {"Escape", "Escape", VK_ESCAPE}, {"Shift", "ShiftLeft", VK_SHIFT}, {"ArrowLeft", "", VK_LEFT},
        {"ArrowUp", "", VK_UP},          {"ArrowRight", "", VK_RIGHT},     {"ArrowDown", "", VK_DOWN},
        {" ", "Space", VK_SPACE},        {"Backspace", "", VK_BACK},       {"Enter", "NumpadEnter", VK_RETURN},
        {"z", "KeyY", VK_Z},  // a Czech keyboard: the key named Z is Z, wherever it lies
        {"Y", "KeyZ", VK_Y},             {"m", "", VK_M},                  {"7", "Digit7", VK_0 + 7},
        {"ж", "KeyE", VK_E},  // no Latin letters: by the key's place
        {"F11", "F11", -1},              {"Tab", "Tab", VK_TAB},           {"", "", -1},
        {"PageUp", "PageUp", VK_PRIOR},  {"PageDown", "", VK_NEXT},        {"Home", "", VK_HOME},
        {"End", "", VK_END},             {"Insert", "Insert", -1},
        {"é", "Digit2", VK_0 + 2},
    };
    for (const auto& c : cases) EXPECT_EQ(key_by_name(c.name, c.code), c.vk) << "\"" << c.name << "\" " << c.code;
}
