// Built with a rule that throws once the hero has taken two steps. Headless,
// nothing catches it: the test that meets it fails. Through the window's edge
// (app/host.h) it is written to standard error and shown in a message box,
// and the game goes on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/host.h"
#include "tests/sim.h"

TEST(FaultyRule, HeadlessTheFailureReachesTheTest) {
    Sim sim;
    new_game(sim);
    ASSERT_TRUE(sim.walk("L"));
    EXPECT_THROW(sim.walk("U"), std::logic_error);
}

TEST(FaultyRule, AtTheWindowsEdgeItIsLoggedAndShownAndTheGameGoesOn) {
    Sim sim;
    new_game(sim);
    ASSERT_TRUE(sim.walk("L"));
    const size_t boxes = sim.f.io.boxes.size();  // the editor's tiles are not beside this test
    testing::internal::CaptureStderr();
    sim.key(VK_UP, true);
    for (int i = 0; i < 40; ++i) host_event(sim.f, sim.now() + 16, [] {});
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("a rule failed on purpose"), std::string::npos) << log;
    ASSERT_EQ(sim.f.io.boxes.size(), boxes + 1) << "told once, though it comes back every frame";
    EXPECT_NE(sim.f.io.boxes.back().text.find("a rule failed on purpose"), std::string::npos);
    EXPECT_FALSE(sim.f.io.boxes.back().fatal);
    EXPECT_FALSE(sim.f.io.ended);
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_GE(sim.g.steps, 2);
}
