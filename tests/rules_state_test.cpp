// The rules as plain routines over a game state: frames run on a copy, with
// no window record anywhere, leave the original alone and report what happened.
#include <gtest/gtest.h>

#include <string>

#include "app/play_state.h"
#include "level/level_text.h"
#include "rules/rules.h"
#include "rules/state_hash.h"

namespace {

// The hero left of a stone; a beam runs down column 5.
const char* const LEVEL =
    "size 8 6\ncamera 0 0\nhero 2 3\nmap\n"
    "########\n"
    "#...v..#\n"
    "#.o....#\n"
    "#......#\n"
    "#......#\n"
    "########\n";

GameState fresh() {
    LevelData lv;
    std::string error;
    EXPECT_TRUE(level_from_text(LEVEL, lv, error)) << error;
    GameState g;
    fresh_play_state(g, lv);
    return g;
}

Keyboard holding(int vk) {
    bool table[256] = {};
    table[vk] = true;
    Keyboard k;
    k.in = read_input(table);
    return k;
}

bool has(const RuleEvents& ev, RuleEventKind what, int x, int y) {
    for (const RuleEvent& e : ev)
        if (e.what == what && e.x == x && e.y == y) return true;
    return false;
}

}  // namespace

TEST(RulesOnACopy, FramesOnACopyLeaveTheOriginalAndReportThePush) {
    const GameState start = fresh();
    ASSERT_EQ(start.game_mode, MODE_PLAY);
    const uint64_t before = state_hash(start);

    // Right held: the hero pushes the stone from column 3 to column 4.
    GameState copy = start;
    Keyboard keys = holding(VK_RIGHT);
    RuleEvents all;
    for (int frame = 0; frame < 40 && copy.steps == 0; ++frame) {
        RuleEvents ev;
        play_rules(copy, keys, ev);
        all.insert(all.end(), ev.begin(), ev.end());
    }
    EXPECT_EQ(state_hash(start), before) << "the original changed";
    EXPECT_EQ(copy.steps, 1);
    EXPECT_EQ(copy.player_x, 3);
    EXPECT_TRUE(has(all, EV_PUSH, 3, 3));
    EXPECT_TRUE(has(all, EV_LANDED, 4, 3));
    EXPECT_TRUE(has(all, EV_STEP, 3, 3));
    EXPECT_EQ(copy.map.at(3, 4).kind, KIND_STONE);
    EXPECT_EQ(start.map.at(3, 3).kind, KIND_STONE);
}

// Walking into the beam: the rules end the level and say so; what the
// window makes of it (the outcome screen, the fade) is not theirs.
TEST(RulesOnACopy, DeathInTheBeamIsReportedNotShown) {
    GameState g = fresh();
    ASSERT_GT(g.map.at(4, 5).beam, 0);
    Keyboard down = holding(VK_DOWN), right = holding(VK_RIGHT), none;
    RuleEvents ev;
    auto walk = [&](Keyboard& k, int16_t steps) {
        for (int frame = 0; frame < 40 && g.steps < steps && g.player_dead == 0; ++frame) play_rules(g, k, ev);
        for (int frame = 0; frame < 2; ++frame) play_rules(g, none, ev);
    };
    walk(down, 1);
    for (int16_t s = 2; s <= 4 && g.player_dead == 0; ++s) walk(right, s);
    EXPECT_EQ(g.player_x, 5);
    EXPECT_EQ(g.player_y, 4);
    EXPECT_EQ(g.player_dead, -1);
    EXPECT_EQ(g.clock_on, 0);
    EXPECT_TRUE(has(ev, EV_LEVEL_LOST, 5, 4));
    EXPECT_EQ(g.level_over, 0) << "the outcome screen is the window's business";
}
