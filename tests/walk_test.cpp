// Walking and pushing, played through the real frame loop with scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/input.h"
#include "rules/rules.h"
#include "tests/grid_fixture.h"
#include "tests/sim.h"

namespace {

// Stages 4 to 11 of a play frame, by hand, so a test can look at the flags
// before the re-trace of stage 14 clears them.
void movement_stages(Form1& f) {
    f.g.retrace = -1;
    f.keys.in = read_input(f.io.key_down);
    play_input(f.g, f.keys);
    scroll_animate(f.g);
    camera_follow(f.g);
    walk_and_push(f.g, f.events);
    push_animate(f.g, f.events);
    hero_animate(f.g);
}

struct Arrow {
    const char* name;
    int key;
    int32_t dir;
    int dx, dy;
    int16_t facing;
};
const Arrow ARROWS[] = {
    {"left", VK_LEFT, DIR_LEFT, -1, 0, 0},
    {"right", VK_RIGHT, DIR_RIGHT, 1, 0, 1},
    {"up", VK_UP, DIR_UP, 0, -1, 2},
    {"down", VK_DOWN, DIR_DOWN, 0, 1, 3},
};

}  // namespace

// A held arrow: the first step starts in the second frame the key is down, and
// a cell takes 17 frames sideways and 14 up or down, 4 pixels per movement frame.
TEST(Walk, HeldArrowStepsCellByCell) {
    for (const Arrow& a : ARROWS) {
        SCOPED_TRACE(a.name);
        Sim sim;
        lay_out(sim, room(14, 14, 7, 7));
        GameState& g = sim.g;
        sim.key(a.key, true);
        ASSERT_TRUE(sim.run_frames(1));
        EXPECT_EQ(g.move_dir, DIR_NONE);
        EXPECT_EQ(g.player_px, 64 * 7);
        EXPECT_EQ(g.player_py, 52 * 7);

        std::vector<int> cell_changes;
        int last_x = g.player_x, last_y = g.player_y;
        for (int frame = 2; frame <= 40; ++frame) {
            const int px = g.player_px, py = g.player_py;
            const bool moving = g.move_dir == DIR_NONE || g.move_px < (a.dx != 0 ? 64 : 52);
            ASSERT_TRUE(sim.run_frames(1));
            if (frame == 2) {
                EXPECT_EQ(g.move_dir, a.dir);
                EXPECT_EQ(g.player_facing, a.facing);
            }
            if (moving) {
                EXPECT_EQ(g.player_px - px, 4 * a.dx) << "frame " << frame;
                EXPECT_EQ(g.player_py - py, 4 * a.dy) << "frame " << frame;
            }
            if (g.player_x != last_x || g.player_y != last_y) {
                cell_changes.push_back(frame);
                EXPECT_EQ(g.player_x, last_x + a.dx);
                EXPECT_EQ(g.player_y, last_y + a.dy);
                EXPECT_EQ(g.player_px, 64 * g.player_x);
                EXPECT_EQ(g.player_py, 52 * g.player_y);
                last_x = g.player_x;
                last_y = g.player_y;
            }
        }
        const std::vector<int> expected = a.dx != 0 ? std::vector<int>{18, 35} : std::vector<int>{15, 29};
        EXPECT_EQ(cell_changes, expected);
        EXPECT_EQ(g.steps, 2);
    }
}

TEST(Walk, OfTwoHeldArrowsTheFirstInOrderWins) {
    struct Case {
        int first, second, dx;
    };
    for (Case c : {Case{VK_LEFT, VK_UP, -1}, Case{VK_RIGHT, VK_DOWN, 1}}) {
        Sim sim;
        lay_out(sim, room(12, 12, 6, 6));
        sim.key(c.first, true);
        sim.key(c.second, true);
        ASSERT_TRUE(sim.run_frames(18));
        EXPECT_EQ(sim.g.player_x, 6 + c.dx);
        EXPECT_EQ(sim.g.player_y, 6);
    }
}

// The outer ring of the level area is never entered, even where it is floor:
// the key is not taken, so the hero does not even turn.
TEST(Walk, NeverStepsIntoTheOuterRing) {
    const std::vector<std::string> open(10, std::string(10, '.'));
    struct Case {
        const char* name;
        int key, x, y;
    };
    for (Case c : {Case{"left", VK_LEFT, 2, 5}, Case{"right", VK_RIGHT, 9, 5}, Case{"up", VK_UP, 5, 2},
                   Case{"down", VK_DOWN, 5, 9}}) {
        SCOPED_TRACE(c.name);
        Sim sim;
        std::vector<std::string> rows = open;
        rows[c.y - 1][c.x - 1] = '@';
        lay_out(sim, rows);
        sim.g.player_facing = 3;
        if (c.key == VK_DOWN) sim.g.player_facing = 0;
        const int16_t facing = sim.g.player_facing;
        sim.key(c.key, true);
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(sim.run_frames(1));
            EXPECT_EQ(sim.g.move_dir, DIR_NONE);
        }
        EXPECT_EQ(sim.g.player_x, c.x);
        EXPECT_EQ(sim.g.player_y, c.y);
        EXPECT_EQ(sim.g.player_px, 64 * c.x);
        EXPECT_EQ(sim.g.player_facing, facing);
    }
}

// One step to the right, by what lies in the next two cells.
TEST(Walk, StepOutcomeByTargetAndBeyond) {
    enum Outcome { WALK, PUSH, REFUSE };
    struct Case {
        const char* name;
        char target, beyond;
        Outcome outcome;
    };
    const Case cases[] = {
        {"floor", '.', '.', WALK},
        {"goal", 'g', '.', WALK},
        {"beam", '*', '.', WALK},
        {"fire", '~', '.', WALK},
        {"flag", 'F', '.', WALK},
        {"wall", '#', '.', REFUSE},
        {"stone", 'S', '.', PUSH},
        {"stone off a goal", 's', '.', PUSH},
        {"bomb", 'B', '.', PUSH},
        {"laser keeps its direction", 'L', '.', PUSH},
        {"mirror onto a goal", 'M', 'g', PUSH},
        {"stone onto a beam", 'S', '*', PUSH},
        {"stone against a wall", 'S', '#', REFUSE},
        {"stone against a stone", 'S', 'S', REFUSE},
        {"stone against a mirror", 'S', 'M', REFUSE},
        {"stone against the flag", 'S', 'F', REFUSE},
        {"stone against fire", 'S', '~', REFUSE},
        {"bomb against a laser", 'B', 'L', REFUSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        std::string row = "#.@..#";
        row[3] = c.target;
        row[4] = c.beyond;
        // A goal no stone covers keeps the level from being won by a stone on a goal.
        lay_out(sim, {"######", "#g...#", row, "#....#", "######"});
        GameState& g = sim.g;
        const Cell t0 = g.map.at(3, 4), b0 = g.map.at(3, 5);
        sim.key(VK_RIGHT, true);
        ASSERT_TRUE(sim.run_frames(18));
        const Cell& t = g.map.at(3, 4);
        const Cell& b = g.map.at(3, 5);
        EXPECT_EQ(g.player_facing, 1);
        EXPECT_EQ(g.push_dir, DIR_NONE);
        switch (c.outcome) {
            case WALK:
                EXPECT_EQ(g.player_x, 4);
                EXPECT_EQ(g.steps, 1);
                EXPECT_EQ(t.kind, t0.kind);
                EXPECT_EQ(b.kind, b0.kind);
                break;
            case PUSH:
                EXPECT_EQ(g.player_x, 4);
                EXPECT_EQ(g.steps, 1);
                EXPECT_EQ(t.kind, KIND_FLOOR);
                EXPECT_EQ(t.dir, 0);
                EXPECT_EQ(t.goal, t0.goal);
                EXPECT_EQ(b.kind, t0.kind);
                EXPECT_EQ(b.dir, t0.dir);
                EXPECT_EQ(b.goal, b0.goal);
                EXPECT_EQ(b.beam, b0.beam);
                break;
            case REFUSE:
                EXPECT_EQ(g.player_x, 3);
                EXPECT_EQ(g.player_px, 64 * 3);
                EXPECT_EQ(g.steps, 0);
                EXPECT_EQ(g.move_dir, DIR_NONE);
                EXPECT_EQ(g.move_px, 0);
                EXPECT_EQ(t.kind, t0.kind);
                EXPECT_EQ(b.kind, b0.kind);
                break;
        }
        EXPECT_EQ(g.map.at(3, 6).kind, KIND_WALL);
    }
}

// Hero and object move together; the object lands two cells from where the
// hero started in the frame the step ends, and that frame asks for a re-trace.
TEST(Push, ObjectMovesWithTheHeroAndLandsInTheLastFrame) {
    for (const Arrow& a : ARROWS) {
        SCOPED_TRACE(a.name);
        Sim sim;
        std::vector<std::string> rows = room(9, 9, 5, 5);
        rows[4 + a.dy][4 + a.dx] = 'S';
        lay_out(sim, rows);
        GameState& g = sim.g;
        sim.key(a.key, true);
        ASSERT_TRUE(sim.run_frames(1));
        const int moves = a.dx != 0 ? 16 : 13;
        for (int i = 0; i < moves; ++i) {
            ASSERT_TRUE(sim.run_frames(1));
            EXPECT_EQ(g.push_dir, a.dir);
            EXPECT_EQ(g.push_kind, KIND_STONE);
            EXPECT_EQ(g.push_moved, 4 * (i + 1));
            EXPECT_EQ(g.push_px - g.player_px, 64 * a.dx);
            EXPECT_EQ(g.push_py - g.player_py, 52 * a.dy);
            EXPECT_EQ(g.map.at(5 + a.dy, 5 + a.dx).kind, KIND_FLOOR);
            EXPECT_EQ(g.map.at(5 + 2 * a.dy, 5 + 2 * a.dx).kind, KIND_FLOOR);
            EXPECT_EQ(g.map_changed, 0);
            EXPECT_EQ(g.retrace, 0);
        }
        movement_stages(sim.f);  // the frame in which the step ends
        EXPECT_EQ(g.player_x, 5 + a.dx);
        EXPECT_EQ(g.player_y, 5 + a.dy);
        EXPECT_EQ(g.map.at(5 + 2 * a.dy, 5 + 2 * a.dx).kind, KIND_STONE);
        EXPECT_EQ(g.map_changed, -1);
        EXPECT_EQ(g.retrace, -1);
        EXPECT_EQ(g.push_dir, DIR_NONE);
        EXPECT_EQ(g.push_kind, 0);
        EXPECT_EQ(g.push_px, 0);
        EXPECT_EQ(g.push_moved, 0);
        EXPECT_EQ(g.steps, 1);
    }
}

// A lit bomb keeps its fuse picture, timer and burning state through a push.
TEST(Push, LitBombKeepsItsFuse) {
    Sim sim;
    lay_out(sim, {"#######", "#.....#", "#.@B..#", "#.....#", "#######"});
    GameState& g = sim.g;
    Cell& bomb = g.map.at(3, 4);
    bomb.dir = 0;
    bomb.frame = 5;
    bomb.ticks = 1;  // the fuse burns one more frame before the push lifts the bomb
    bomb.lit = -1;
    sim.key(VK_RIGHT, true);
    ASSERT_TRUE(sim.run_frames(2));
    EXPECT_EQ(g.push_kind, KIND_BOMB);
    EXPECT_EQ(g.push_frame, 5);
    EXPECT_EQ(g.push_ticks, 2);
    EXPECT_EQ(g.push_lit, -1);
    const Cell& left = g.map.at(3, 4);
    EXPECT_EQ(left.kind, KIND_FLOOR);
    EXPECT_EQ(left.lit, 0);
    EXPECT_EQ(left.frame, 0);
    sim.key(VK_RIGHT, false);
    ASSERT_TRUE(sim.run_frames(16));
    const Cell& landed = g.map.at(3, 5);
    EXPECT_EQ(landed.kind, KIND_BOMB);
    EXPECT_EQ(landed.dir, 0);
    // The fuse waited during the slide and goes on in the landing frame.
    EXPECT_EQ(landed.frame, 6);
    EXPECT_EQ(landed.ticks, 0);
    EXPECT_EQ(landed.lit, -1);
    EXPECT_EQ(g.player_x, 4);
}

// A fire that breaks out in the landing square during the push is replaced by the object.
TEST(Push, LandingReplacesFireThatBrokeOutMeanwhile) {
    Sim sim;
    lay_out(sim, {"#######", "#.....#", "#.@S..#", "#.....#", "#######"});
    GameState& g = sim.g;
    sim.key(VK_RIGHT, true);
    ASSERT_TRUE(sim.run_frames(8));
    Cell& b = g.map.at(3, 5);
    b.kind = KIND_FIRE;
    b.dir = 0;
    b.frame = 2;
    b.lit = -1;
    sim.key(VK_RIGHT, false);
    ASSERT_TRUE(sim.run_frames(10));
    EXPECT_EQ(b.kind, KIND_STONE);
    EXPECT_EQ(b.dir, 1);
    EXPECT_EQ(b.frame, 0);
    EXPECT_EQ(b.lit, 0);
}

// Every walk picture stays for 5 movement frames, cycling 1 to 4; the still
// frame at the end of a step does not break the cycle; the standing picture
// comes back after 4 frames without movement.
TEST(Walk, WalkCycleAndStandingPicture) {
    Sim sim;
    lay_out(sim, room(20, 8, 3, 4));
    GameState& g = sim.g;
    sim.key(VK_RIGHT, true);
    struct Expect {
        int frame;
        int16_t picture;
    };
    const Expect expect[] = {{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {16, 3}, {17, 3},
                             {18, 3}, {21, 3}, {22, 4}, {26, 4}, {27, 1}, {34, 2}};
    int frame = 0;
    for (const Expect& e : expect) {
        ASSERT_TRUE(sim.run_frames(e.frame - frame));
        frame = e.frame;
        EXPECT_EQ(g.player_frame, e.picture) << "frame " << frame;
    }
    sim.key(VK_RIGHT, false);
    ASSERT_TRUE(sim.run_frames(1));  // frame 35: the second step ends
    EXPECT_EQ(g.player_x, 5);
    ASSERT_TRUE(sim.run_frames(2));
    EXPECT_EQ(g.player_frame, 2);
    ASSERT_TRUE(sim.run_frames(1));  // the fourth frame without movement
    EXPECT_EQ(g.player_frame, 0);
    EXPECT_EQ(g.walk_ticks, 0);
}

// No beam is traced while the hero moves: a change to the grid waits for the
// frame in which the step ends.
TEST(Walk, RetraceWaitsUntilTheHeroStands) {
    Sim sim;
    lay_out(sim, room(10, 8, 3, 4));
    GameState& g = sim.g;
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(g.retrace, -1);
    sim.key(VK_RIGHT, true);
    ASSERT_TRUE(sim.run_frames(2));
    EXPECT_EQ(g.retrace, 0);
    sim.key(VK_RIGHT, false);
    g.map_changed = -1;  // as a blast would set it
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(sim.run_frames(1));
        EXPECT_EQ(g.map_changed, -1) << "movement frame " << i + 2;
    }
    movement_stages(sim.f);
    EXPECT_EQ(g.player_x, 4);
    EXPECT_EQ(g.retrace, -1);
    EXPECT_EQ(g.map_changed, -1);
}

// Once the level is over no key is read, but a step under way runs to its end.
TEST(Walk, StepUnderWayEndsAfterTheLevelIsOver) {
    Sim sim;
    lay_out(sim, room(12, 8, 3, 4));
    GameState& g = sim.g;
    sim.key(VK_RIGHT, true);
    ASSERT_TRUE(sim.run_frames(6));
    g.level_over = -1;
    ASSERT_TRUE(sim.run_frames(40));
    EXPECT_EQ(g.player_x, 4);
    EXPECT_EQ(g.steps, 1);
    EXPECT_EQ(g.move_dir, DIR_NONE);
    EXPECT_EQ(g.walking, -1);  // no input stage resets it any more
}

// While Shift is down, and in the frame that first sees it released, no
// walking key is taken.
TEST(Walk, ShiftHoldsTheHero) {
    Sim sim;
    lay_out(sim, room(10, 8, 3, 4));  // the view cannot scroll: Shift only holds the hero
    GameState& g = sim.g;
    sim.key(VK_SHIFT, true);
    sim.key(VK_RIGHT, true);
    ASSERT_TRUE(sim.run_frames(10));
    EXPECT_EQ(g.move_dir, DIR_NONE);
    EXPECT_EQ(g.scroll_dir, DIR_NONE);
    EXPECT_EQ(g.player_px, 64 * 3);
    sim.key(VK_SHIFT, false);
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(g.move_dir, DIR_NONE);
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(g.move_dir, DIR_RIGHT);
    EXPECT_EQ(g.player_px, 64 * 3 + 4);
}
