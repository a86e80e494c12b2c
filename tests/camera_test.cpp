// The camera: following the hero, hand scrolling with Shift and its return,
// played through the real frame loop with scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/input.h"
#include "rules/rules.h"
#include "tests/grid_fixture.h"
#include "tests/sim.h"

namespace {

// Built-in level 0 as its level data give it: 10 x 10, start camera column 0
// and row 2, the hero at column 6, row 8.
void lay_out_level0(Sim& sim) {
    lay_out(sim,
            {"##########", "#...F....#", "#........#", "#.......S#", "#.......<#", "#...S....#", "#........#",
             "#....@...#", "#........#", "##########"},
            -1, -3);
}

// At rest the pixel offsets are whole cells of the cell offsets.
void expect_at_rest(const GameState& g) {
    EXPECT_EQ(g.scroll_dir, DIR_NONE);
    EXPECT_EQ(g.cam_px, 64 * g.cam_x);
    EXPECT_EQ(g.cam_py, 52 * g.cam_y);
}

}  // namespace

// Level 0: steps up from rows 8 and 7 leave the camera alone; the step up from
// row 6 (screen row 3) moves the map 4 pixels a frame under the hero.
TEST(CameraFollow, Level0StepUpFromRowSixScrolls) {
    Sim sim;
    lay_out_level0(sim);
    GameState& g = sim.g;
    ASSERT_EQ(g.player_py, 416);
    sim.key(VK_UP, true);
    for (int frame = 1; frame <= 29; ++frame) {
        ASSERT_TRUE(sim.run_frames(1));
        EXPECT_EQ(g.cam_py, -156) << "frame " << frame;
        EXPECT_EQ(g.cam_y, -3) << "frame " << frame;
    }
    ASSERT_EQ(g.player_y, 6);
    ASSERT_EQ(g.player_py, 312);
    for (int k = 1; k <= 13; ++k) {
        ASSERT_TRUE(sim.run_frames(1));
        EXPECT_EQ(g.cam_py, -156 + 4 * k);
        EXPECT_EQ(g.player_py, 312 - 4 * k);
        EXPECT_EQ(g.cam_y, -3);
        EXPECT_EQ(g.cam_follow, DIR_UP);
    }
    EXPECT_EQ(g.cam_py, -104);
    EXPECT_EQ(g.player_py, 260);
    sim.key(VK_UP, false);
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(g.cam_y, -2);
    EXPECT_EQ(g.player_y, 5);
    EXPECT_EQ(g.cam_follow, DIR_NONE);
    EXPECT_EQ(g.cam_x, -1);
    EXPECT_EQ(g.cam_px, -64);
    expect_at_rest(g);
}

// Level 0 is 10 columns wide and its camera starts at column 1: sideways steps never scroll.
TEST(CameraFollow, Level0SidewaysStepsNeverScroll) {
    for (int key : {VK_LEFT, VK_RIGHT}) {
        Sim sim;
        lay_out_level0(sim);
        sim.key(key, true);
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(sim.run_frames(1));
            EXPECT_EQ(sim.g.cam_px, -64);
            EXPECT_EQ(sim.g.cam_follow, DIR_NONE);
        }
        EXPECT_NE(sim.g.player_x, 6);
    }
}

// The four follow tests at their edges: level size, the hero's half of the
// view, and map beyond the view.
TEST(CameraFollow, RequestTests) {
    struct Case {
        const char* name;
        int32_t move_dir, map_w, map_h, player_x, player_y, cam_x, cam_y, expect;
    };
    const Case cases[] = {
        {"down from screen row 4", DIR_DOWN, 10, 12, 5, 6, -1, -2, DIR_DOWN},
        {"down from screen row 3", DIR_DOWN, 10, 12, 5, 5, -1, -2, DIR_NONE},
        {"down, last row in view", DIR_DOWN, 10, 12, 5, 10, -1, -5, DIR_NONE},
        {"down, one row beyond", DIR_DOWN, 10, 12, 5, 10, -1, -4, DIR_DOWN},
        {"up from screen row 3", DIR_UP, 10, 7, 5, 5, -1, -2, DIR_UP},
        {"up, 6 rows high", DIR_UP, 10, 6, 5, 5, -1, -2, DIR_NONE},
        {"up from screen row 4", DIR_UP, 10, 12, 5, 6, -1, -2, DIR_NONE},
        {"up, first row in view", DIR_UP, 10, 12, 5, 3, -1, -1, DIR_NONE},
        {"right from screen column 5", DIR_RIGHT, 12, 8, 6, 4, -1, -1, DIR_RIGHT},
        {"right from screen column 4", DIR_RIGHT, 12, 8, 5, 4, -1, -1, DIR_NONE},
        {"right, last column in view", DIR_RIGHT, 12, 8, 8, 4, -3, -1, DIR_NONE},
        {"left from screen column 4", DIR_LEFT, 10, 8, 6, 4, -2, -1, DIR_LEFT},
        {"left, 9 columns wide", DIR_LEFT, 9, 8, 6, 4, -2, -1, DIR_NONE},
        {"left from screen column 5", DIR_LEFT, 12, 8, 7, 4, -2, -1, DIR_NONE},
        {"left, first column in view", DIR_LEFT, 12, 8, 4, 4, -1, -1, DIR_NONE},
        {"standing", DIR_NONE, 12, 12, 6, 6, -2, -2, DIR_NONE},
    };
    for (const Case& c : cases) {
        Sim sim(false);
        GameState& g = sim.g;
        g.move_dir = c.move_dir;
        g.map_w = c.map_w;
        g.map_h = static_cast<int16_t>(c.map_h);
        g.player_x = c.player_x;
        g.player_y = c.player_y;
        g.cam_x = c.cam_x;
        g.cam_y = c.cam_y;
        camera_follow(sim.g);
        EXPECT_EQ(g.cam_follow, c.expect) << c.name;
    }
}

// Walking right along a wide level: from screen column 5 on the map slides under
// a hero that stays put on the screen, until the last column reaches the right
// edge of the view; then the hero walks on towards the edge.
TEST(CameraFollow, WalkingRightAlongAWideLevel) {
    Sim sim;
    lay_out(sim, room(20, 8, 2, 4), -1, -1);
    GameState& g = sim.g;
    sim.key(VK_RIGHT, true);
    std::vector<int> screen_columns{g.player_x + g.cam_x};
    while (g.player_x < 19) {
        const int before = g.player_x;
        const bool follows = g.player_x + g.cam_x >= 5 && -g.cam_x < 11;
        const int on_screen = g.player_px + g.cam_px;
        for (int i = 0; i < 18 && g.player_x == before; ++i) {  // the first step waits a frame for the key
            ASSERT_TRUE(sim.run_frames(1));
            if (follows && g.move_dir != DIR_NONE) {
                EXPECT_EQ(g.player_px + g.cam_px, on_screen);
            }
        }
        ASSERT_EQ(g.player_x, before + 1);
        expect_at_rest(g);
        screen_columns.push_back(g.player_x + g.cam_x);
    }
    const std::vector<int> expected{1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 8};
    EXPECT_EQ(screen_columns, expected);
    EXPECT_EQ(g.cam_x, -11);
}

// A wall refusing a step to the right clears the follow request made in the
// same frame; one refusing a step to the left leaves it set.
TEST(CameraFollow, WallRefusalClearsTheRequestExceptToTheLeft) {
    struct Case {
        int key;
        int32_t expect;
        std::vector<std::string> rows;
        int cam_x;
    };
    const Case cases[] = {
        {VK_RIGHT, DIR_NONE, {"############", "#..........#", "#.....@#...#", "############"}, -1},
        {VK_LEFT, DIR_LEFT, {"############", "#..........#", "#..#@......#", "############"}, -2},
    };
    for (const Case& c : cases) {
        Sim sim;
        lay_out(sim, c.rows, c.cam_x, -1);
        sim.key(c.key, true);
        ASSERT_TRUE(sim.run_frames(3));
        EXPECT_EQ(sim.g.move_dir, DIR_NONE);
        EXPECT_EQ(sim.g.cam_follow, c.expect);
        expect_at_rest(sim.g);
    }
}

// By hand the view of level 0 can be moved up by two cells and no other way.
TEST(HandScroll, Level0MovesOnlyUpByTwoCells) {
    struct Case {
        int key;
        int32_t cam_y;
    };
    for (Case c : {Case{VK_LEFT, -3}, Case{VK_RIGHT, -3}, Case{VK_DOWN, -3}, Case{VK_UP, -1}}) {
        Sim sim;
        lay_out_level0(sim);
        sim.key(VK_SHIFT, true);
        sim.key(c.key, true);
        ASSERT_TRUE(sim.run_frames(30));
        EXPECT_EQ(sim.g.cam_x, -1);
        EXPECT_EQ(sim.g.cam_y, c.cam_y);
        expect_at_rest(sim.g);
        EXPECT_EQ(sim.g.player_y, 8);  // the hero stays while Shift is down
    }
}

// The first hand-scroll step starts in the second frame both keys are down
// (or the frame after the arrow joins a held Shift) and moves the view one cell
// in 4 frames; held keys go on cell by cell to the edge of the level area.
TEST(HandScroll, StepsCellByCellToTheEdge) {
    for (bool shift_first : {false, true}) {
        SCOPED_TRACE(shift_first ? "Shift held first" : "pressed together");
        Sim sim;
        lay_out(sim, room(14, 10, 8, 5), -4, -2);
        GameState& g = sim.g;
        sim.key(VK_SHIFT, true);
        if (shift_first) {
            ASSERT_TRUE(sim.run_frames(3));
        }
        sim.key(VK_LEFT, true);
        ASSERT_TRUE(sim.run_frames(1));
        EXPECT_EQ(g.scroll_dir, DIR_NONE);
        EXPECT_EQ(g.cam_px, -256);
        std::vector<int32_t> cam_px, cam_x;
        for (int i = 0; i < 14; ++i) {
            ASSERT_TRUE(sim.run_frames(1));
            cam_px.push_back(g.cam_px);
            cam_x.push_back(g.cam_x);
        }
        EXPECT_EQ(cam_px, (std::vector<int32_t>{-240, -224, -208, -192, -176, -160, -144, -128, -112, -96, -80,
                                                -64, -64, -64}));
        EXPECT_EQ(cam_x, (std::vector<int32_t>{-4, -4, -4, -3, -3, -3, -3, -2, -2, -2, -2, -1, -1, -1}));
        EXPECT_EQ(g.scroll_off_x, 192);
        EXPECT_EQ(g.scroll_off_y, 0);
        expect_at_rest(g);
    }
}

// Let go of Shift after two cells left and one up: the row comes back first
// (4 frames), then the two columns (8 frames), and the hero walks in the next frame.
TEST(HandScroll, ReturnTakesTheRowFirstThenTheColumns) {
    Sim sim;
    lay_out(sim, room(14, 10, 8, 5), -3, -2);
    GameState& g = sim.g;
    sim.key(VK_SHIFT, true);
    sim.key(VK_LEFT, true);
    sim.key(VK_UP, true);
    ASSERT_TRUE(sim.run_frames(16));
    ASSERT_EQ(g.cam_x, -1);
    ASSERT_EQ(g.cam_y, -1);
    ASSERT_EQ(g.scroll_off_x, 128);
    ASSERT_EQ(g.scroll_off_y, 52);
    expect_at_rest(g);
    sim.key(VK_LEFT, false);
    sim.key(VK_UP, false);
    ASSERT_TRUE(sim.run_frames(2));
    sim.key(VK_SHIFT, false);
    sim.key(VK_RIGHT, true);  // waits for the view to come back
    ASSERT_TRUE(sim.run_frames(1));  // Shift reads released: nothing returns yet
    EXPECT_EQ(g.cam_py, -52);
    EXPECT_EQ(g.scroll_dir, DIR_NONE);
    std::vector<int32_t> cam_px, cam_py;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(sim.run_frames(1));
        cam_px.push_back(g.cam_px);
        cam_py.push_back(g.cam_py);
        EXPECT_EQ(g.move_dir, DIR_NONE);
        EXPECT_EQ(g.player_px, 64 * 8);
    }
    EXPECT_EQ(cam_py, (std::vector<int32_t>{-65, -78, -91, -104, -104, -104, -104, -104, -104, -104, -104, -104}));
    EXPECT_EQ(cam_px, (std::vector<int32_t>{-64, -64, -64, -64, -80, -96, -112, -128, -144, -160, -176, -192}));
    EXPECT_EQ(g.cam_x, -3);
    EXPECT_EQ(g.cam_y, -2);
    EXPECT_EQ(g.scroll_off_x, 0);
    EXPECT_EQ(g.scroll_off_y, 0);
    expect_at_rest(g);
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(g.move_dir, DIR_RIGHT);
    EXPECT_EQ(g.player_px, 64 * 8 + 4);
}

// Shift let go while a hand-scroll step is part-way: that step finishes first,
// then the view returns, so at rest the cell and pixel offsets always agree.
TEST(HandScroll, ReturnLetsAPartDoneStepFinish) {
    struct Case {
        const char* name;
        int key;
        int32_t cam_x, cam_y;
    };
    for (Case c : {Case{"left", VK_LEFT, -4, -2}, Case{"down", VK_DOWN, -1, -1}}) {
        SCOPED_TRACE(c.name);
        Sim sim;
        lay_out(sim, room(14, 14, 8, 5), c.cam_x, c.cam_y);
        GameState& g = sim.g;
        sim.key(VK_SHIFT, true);
        sim.key(c.key, true);
        ASSERT_TRUE(sim.run_frames(6));  // the second step began in frame 6
        ASSERT_NE(g.scroll_dir, DIR_NONE);
        sim.key(VK_SHIFT, false);
        sim.key(c.key, false);
        bool saw_return = false;
        for (int i = 0; i < 40; ++i) {
            const int32_t dir = g.scroll_dir;
            ASSERT_TRUE(sim.run_frames(1));
            if (g.scroll_dir == DIR_NONE) expect_at_rest(g);
            if (dir != DIR_NONE && g.scroll_dir != DIR_NONE && g.scroll_dir != dir) ADD_FAILURE() << "turned part-way";
            if (g.scroll_dir == DIR_RIGHT || g.scroll_dir == DIR_UP) saw_return = true;
        }
        EXPECT_TRUE(saw_return);
        EXPECT_EQ(g.cam_x, c.cam_x);
        EXPECT_EQ(g.cam_y, c.cam_y);
        EXPECT_EQ(g.scroll_off_x, 0);
        EXPECT_EQ(g.scroll_off_y, 0);
        expect_at_rest(g);
    }
}

// Hand scrolling is refused while the hero is in a step, and starts once it stands.
TEST(HandScroll, RefusedWhileTheHeroSteps) {
    Sim sim;
    lay_out(sim, room(14, 10, 4, 5), -3, -2);
    GameState& g = sim.g;
    sim.key(VK_RIGHT, true);
    ASSERT_TRUE(sim.run_frames(3));
    ASSERT_EQ(g.move_dir, DIR_RIGHT);
    sim.key(VK_RIGHT, false);
    sim.key(VK_SHIFT, true);
    sim.key(VK_UP, true);
    while (g.move_dir != DIR_NONE) {
        ASSERT_TRUE(sim.run_frames(1));
        EXPECT_EQ(g.scroll_dir, DIR_NONE);
        EXPECT_EQ(g.cam_py, -104);
    }
    EXPECT_EQ(g.player_x, 5);
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(g.scroll_dir, DIR_UP);
    EXPECT_EQ(g.cam_py, -91);
}
