// Tab held in play: the whole level at once, scaled down to fit the play view;
// play goes on under it, and let go the view is exactly as before.
#include <gtest/gtest.h>

#include <vector>

#include "app/levels.h"
#include "app/loop.h"
#include "render/play_field.h"
#include "tests/sim.h"

namespace {

// Built-in level n started as a password starts it, a few frames played.
void play_level(Sim& sim, int n) {
    sim.run_to(6100);
    sim.f.ui.lev_no = static_cast<int16_t>(n);
    ASSERT_TRUE(load_level(sim.f, "", static_cast<int16_t>(n)));
    set_game_mode(sim.f, MODE_PLAY);
    ASSERT_TRUE(sim.run_frames(3));
}

// The rows and columns of back that hold anything but black.
struct Extent {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Extent drawn_extent(const Surface& back) {
    Extent e;
    for (int y = 0; y < back.height; ++y)
        for (int x = 0; x < back.width; ++x)
            if ((back.row(y)[x] & 0xFFFFFF) != 0) {
                e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x);
                e.y0 = std::min(e.y0, y), e.y1 = std::max(e.y1, y);
            }
    return e;
}

}  // namespace

// Level 11 (21 x 21) whole in the view: its picture is 1344 x 1130 pixels,
// shrunk by 416 / 1130 to 494 x 416, centred; the view comes back as it was.
TEST(Overview, TheWholeLevelWhileTabIsHeld) {
    Sim sim;
    play_level(sim, 11);
    const Surface& back = sim.f.surf[S_BACK];
    const std::vector<uint32_t> view = back.pixels;
    const uint32_t presented = back.presented;
    sim.key(VK_TAB, true);
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_NE(back.pixels, view);
    EXPECT_GT(back.presented, presented);
    const Extent e = drawn_extent(back);
    const double scale = 416.0 / (52 * 20 + 90);
    EXPECT_NEAR(e.x1 - e.x0 + 1, 64 * 21 * scale, 3);
    EXPECT_NEAR(e.x0, (640 - 64 * 21 * scale) / 2, 2);
    EXPECT_LE(e.y0, 2);
    EXPECT_NEAR(e.y1, (52 * 20 + 80) * scale, 2) << "the last row's floor";
    // The hero is in it: his picture differs from the level's without him.
    const std::vector<uint32_t> with_hero = back.pixels;
    sim.g.player_x = 20, sim.g.player_y = 20;  // a wall's square, off the picture's middle
    sim.g.player_px = 64 * 20, sim.g.player_py = 52 * 20;
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_NE(back.pixels, with_hero) << "the hero moved: the picture follows";
}

TEST(Overview, LetGoTheViewIsAsBeforeAndPlayWentOn) {
    Sim sim;
    play_level(sim, 0);
    Sim other;
    play_level(other, 0);
    const Surface& back = sim.f.surf[S_BACK];
    sim.key(VK_TAB, true);
    other.run_frames(1);
    ASSERT_TRUE(sim.run_frames(1));
    // A step with Tab held: the rules go on as without it.
    ASSERT_TRUE(sim.walk("U"));
    ASSERT_TRUE(other.walk("U"));
    EXPECT_EQ(sim.g.steps, 1);
    EXPECT_NE(back.pixels, other.f.surf[S_BACK].pixels);
    sim.key(VK_TAB, false);
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(sim.g.player_y, other.g.player_y);
    EXPECT_EQ(back.pixels, other.f.surf[S_BACK].pixels) << "the view is drawn whole again";
}

// Held over a level where nothing moves, the overview is drawn once and the
// window then sleeps: no frame is owed until a key or a timer.
TEST(Overview, AStillLevelCostsNoFramesWhileTabIsHeld) {
    Sim sim;
    play_level(sim, 4);  // no flag, no fuse: nothing moves by itself
    ASSERT_TRUE(sim.run_frames(10));
    ASSERT_EQ(quiet_frames(sim.f), QUIET_FOREVER);
    sim.key(VK_TAB, true);
    EXPECT_EQ(quiet_frames(sim.f), 0) << "the key's frame draws the overview";
    ASSERT_TRUE(sim.run_frames(1));
    const uint32_t writes = sim.f.surf[S_BACK].writes;
    EXPECT_EQ(quiet_frames(sim.f), QUIET_FOREVER);
    ASSERT_TRUE(sim.run_frames(5));
    EXPECT_EQ(sim.f.surf[S_BACK].writes, writes) << "not drawn again while nothing changed";
    sim.key(VK_TAB, false);
    EXPECT_EQ(quiet_frames(sim.f), 0);
}
