// The frame loop, the clock and the mode switch, on virtual time.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "app/loop.h"
#include "rules/input.h"
#include "tests/sim.h"

TEST(StartUp, RecordHoldsItsStartValuesBeforeTheFirstFrame) {
    Sim sim;
    const GameState& g = sim.g;
    EXPECT_EQ(sim.f.ui.fade, 250);
    EXPECT_EQ(g.player_x, 3);
    EXPECT_EQ(g.player_y, 3);
    // Pixel positions are tile positions times a 64 x 52 tile. The hero at (3, 3) gives 192 and
    // 156, and the camera at (-1, -1) gives -64 and -52.
    EXPECT_EQ(g.player_px, 192);
    EXPECT_EQ(g.player_py, 156);
    EXPECT_EQ(g.cam_x, -1);
    EXPECT_EQ(g.cam_y, -1);
    EXPECT_EQ(g.cam_px, -64);
    EXPECT_EQ(g.cam_py, -52);
    EXPECT_EQ(sim.f.editor.view_x, -40);
    EXPECT_EQ(sim.f.editor.view_y, -40);
    EXPECT_EQ(g.map_w, 10);
    EXPECT_EQ(g.map_h, 10);
    EXPECT_EQ(g.game_mode, MODE_MENU);
    EXPECT_TRUE(sim.f.ctl[C_LEV_WI].digits_only);
    EXPECT_TRUE(sim.f.ctl[C_LEV_HE].digits_only);
    // The loop walks every surface from S_MENU0 to S_MENU_HESLO in enum order. They share one
    // place and width, and only the first menu is shown.
    for (int i = S_MENU0; i <= S_MENU_HESLO; ++i) {
        EXPECT_EQ(sim.f.surf[i].left, 195) << sim.f.surf[i].name;
        EXPECT_EQ(sim.f.surf[i].top, 140) << sim.f.surf[i].name;
        EXPECT_EQ(sim.f.surf[i].width, 250);
        EXPECT_EQ(sim.f.surf[i].visible, i == S_MENU0) << sim.f.surf[i].name;
    }
    EXPECT_TRUE(sim.visible(S_NACITAM));
    EXPECT_FALSE(sim.visible(S_LOADING));
    EXPECT_FALSE(sim.visible(S_STS));
    EXPECT_TRUE(sim.f.timer1.enabled);
    EXPECT_TRUE(sim.f.timer2.enabled);
    EXPECT_TRUE(sim.f.timer3.enabled);
}

TEST(StartUp, PasswordsFillSlotsZeroToEighteen) {
    Sim sim;
    std::set<std::string> seen;
    // The first LEVEL_COUNT slots each hold five capitals or digits, all different. The slots
    // after them stay empty.
    for (int i = 0; i < PASSWORD_SLOTS; ++i) {
        const std::string& p = sim.f.ui.passwords.at(i);
        if (i >= LEVEL_COUNT) {
            EXPECT_TRUE(p.empty()) << i;
            continue;
        }
        ASSERT_EQ(p.size(), 5u) << i;
        for (char c : p) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << p;
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), size_t(LEVEL_COUNT)) << "every level has its own password";
    // at() checks both ends of the range, so one past the end and -1 both throw.
    EXPECT_THROW(sim.f.ui.passwords.at(PASSWORD_SLOTS), IndexError);
    EXPECT_THROW(sim.f.ui.passwords.at(-1), IndexError);
}

TEST(FrameLoop, MenuModeRunsSixtyFourFramesASecondAndShowsTheRate) {
    Sim sim;
    sim.run_to(10);  // Timer1's first tick starts the loop, whose first pass runs a frame at once
    EXPECT_EQ(sim.f.frame_count, 1);
    sim.run_to(5010);
    // Five seconds at 64 frames a second give 320 frames, plus the frame that ran at once at 10
    // ms: 321, give or take one.
    EXPECT_NEAR(double(sim.f.frame_count), 5 * 64 + 1, 1.0);
    EXPECT_GE(sim.f.ui.fps, 63);
    EXPECT_LE(sim.f.ui.fps, 65);
    EXPECT_EQ(sim.f.ctl[C_FPS].text, std::to_string(sim.f.ui.fps));
    // Once the intro leaves the window uncovered, the menu logo is drawn into its image.
    sim.run_to(6100);
    const Surface& form = sim.f.surf[S_FORM];
    const Surface& logo = sim.f.surf[S_PVORN];
    for (int y : {0, 20, 41})
        for (int x : {0, 60, 119}) EXPECT_EQ(read_pixel(form, 260 + x, 85 + y), read_pixel(logo, x, y));
}

TEST(FrameLoop, AtMostOneFramePerTickValue) {
    Sim sim;
    sim.run_to(1000);
    int64_t last_tick = -1;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(sim.run_frames(1));
        int64_t tick = tick_count(sim.f);
        // Frames are paced by tick_count, so each frame must see a strictly larger tick than the
        // one before it.
        EXPECT_GT(tick, last_tick);
        last_tick = tick;
    }
}

TEST(FrameLoop, GateKeepsRunningAcrossTwoToTheThirtyOneAndThirtyTwoMs) {
    // Each start lies 2000 ms before 2^31 or 2^32 ms, so the 4-second run crosses the point where
    // a 32-bit millisecond count, signed or unsigned, wraps. 4 * 64 = 256 frames must still run.
    for (int64_t start : {(int64_t(1) << 31) - 2000, (int64_t(1) << 32) - 2000}) {
        Sim sim(false);
        skip_to(sim.f, start);  // the clock is far on when the window opens
        on_load(sim.f);
        sim.run_to(start + 4000);
        EXPECT_NEAR(double(sim.f.frame_count), 4 * 64, 2.0) << start;
    }
}

TEST(FrameLoop, LoopStopsWhenTimer1IsDisabledAndRestartsWithAFrameAtOnce) {
    Sim sim;
    sim.run_to(7000);  // the intro is over
    set_game_mode(sim.f, MODE_PLAY);
    sim.run_for(100);
    const int64_t before = sim.f.frame_count;
    sim.click(C_LEAVE_PLAY);  // "Zpět do Menu" stops both timers
    sim.run_for(2000);
    EXPECT_EQ(sim.f.frame_count, before);
    // With both timers stopped, only Timer3 can still be due; with nothing due, next_due is
    // INT64_MAX.
    EXPECT_EQ(next_due(sim.f), sim.f.timer3.enabled ? sim.f.timer3.due : INT64_MAX);
    set_game_mode(sim.f, MODE_PLAY);
    const int64_t enabled_at = sim.now();
    // Timer1 first fires 10 ms after it is enabled, as at start-up. Up to 9 ms no frame has run.
    sim.run_for(9);
    EXPECT_EQ(sim.f.frame_count, before);
    sim.run_to(enabled_at + 10);  // the next tick of Timer1 starts a loop, which runs a frame at once
    EXPECT_EQ(sim.f.frame_count, before + 1);
}

TEST(FrameLoop, EscapePausesOnTheSecondFrameItIsHeld) {
    Sim sim;
    sim.run_to(7000);
    set_game_mode(sim.f, MODE_PLAY);
    sim.run_frames(3);
    sim.key(VK_ESCAPE, true);
    // The first frame that sees Escape reads KEY_PRESSED; the pause waits for KEY_HELD in the next
    // frame.
    sim.run_frames(1);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE)) << "the first frame reads KEY_PRESSED";
    EXPECT_TRUE(sim.f.timer1.enabled);
    sim.run_frames(1);
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
    EXPECT_FALSE(sim.f.timer1.enabled);
    EXPECT_FALSE(sim.f.timer2.enabled);
    EXPECT_FALSE(sim.visible(S_BACK));
    EXPECT_FALSE(sim.visible(S_LISTA_D));
    EXPECT_FALSE(sim.visible(S_LISTA_H));
    // The pause stops Timers 1 and 2, hides the play surfaces and sets clock_on to 0, so no frame
    // runs until resumed.
    EXPECT_EQ(sim.g.clock_on, 0);
    const int64_t paused_at = sim.f.frame_count;
    sim.run_for(3000);
    EXPECT_EQ(sim.f.frame_count, paused_at);

    // Resuming with Escape still held pauses again in the first frame.
    sim.click(C_RESUME);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    EXPECT_EQ(sim.g.clock_on, -1);
    EXPECT_TRUE(sim.visible(S_BACK));
    // The key's state was already held before the pause, so the first frame after the resume reads
    // KEY_HELD and pauses again.
    sim.run_frames(1);
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
}

TEST(FrameLoop, PlayClockCountsSecondsOnlyWhileOn) {
    Sim sim;
    sim.run_to(7000);
    set_game_mode(sim.f, MODE_PLAY);
    sim.run_for(3000);
    EXPECT_EQ(sim.f.ui.play_secs, 3);
    // With clock_on 0 the seconds stop counting, though the timers still run.
    sim.g.clock_on = 0;
    sim.run_for(2000);
    EXPECT_EQ(sim.f.ui.play_secs, 3);
}

// After the fade the clock opens the pause menu on its fifth tick.
TEST(FrameLoop, EndWaitOpensThePauseMenuOnTheFifthTick) {
    for (int16_t dead : {0, -1}) {
        Sim sim;
        sim.run_to(7000);
        set_game_mode(sim.f, MODE_PLAY);
        sim.f.ctl[C_NEXT_LEVEL].visible = false;
        sim.g.player_dead = dead;
        sim.g.game_mode = MODE_MENU;  // as the end of the fade leaves it
        // end_wait -1 together with MODE_MENU stands for the moment the end-of-round fade
        // finishes.
        sim.f.ui.end_wait = -1;
        const int64_t t0 = sim.f.timer2.due;
        // Timer2 ticks at t0, t0 + 1000, t0 + 2000 and t0 + 3000: four ticks, so end_wait_secs
        // reads 4.
        sim.run_to(t0 + 3 * 1000);  // four ticks
        EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
        EXPECT_EQ(sim.f.ui.end_wait_secs, 4);
        sim.run_to(t0 + 4 * 1000);
        EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
        EXPECT_FALSE(sim.visible(S_BACK));
        EXPECT_FALSE(sim.visible(S_LISTA_H));
        EXPECT_FALSE(sim.f.ctl[C_RESUME].visible);
        // Resume is hidden either way. The next level is offered only when the hero is not dead,
        // and both wait counters go back to 0.
        EXPECT_EQ(sim.f.ctl[C_NEXT_LEVEL].visible, dead == 0);
        EXPECT_EQ(sim.f.ui.end_wait, 0);
        EXPECT_EQ(sim.f.ui.end_wait_secs, 0);
    }
}

TEST(SetGameMode, EachModeSetsItsRowsOfTheTable) {
    Sim sim;
    sim.run_to(7000);
    sim.g.player_x = 5;
    sim.g.player_y = 7;

    sim.f.ui.play_secs = 9;
    sim.g.steps = 4;
    sim.g.player_dead = -1;
    // Entering play resets the clock, seconds, steps and death flag, and starts both timers.
    set_game_mode(sim.f, MODE_PLAY);
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_EQ(sim.g.clock_on, -1);
    EXPECT_EQ(sim.f.ui.play_secs, 0);
    EXPECT_EQ(sim.g.steps, 0);
    EXPECT_EQ(sim.g.player_dead, 0);
    EXPECT_TRUE(sim.f.timer1.enabled && sim.f.timer2.enabled);
    EXPECT_FALSE(sim.f.ctl[C_NEXT_LEVEL].visible);
    EXPECT_TRUE(sim.f.ctl[C_RESUME].visible);
    EXPECT_TRUE(sim.visible(S_BACK));
    EXPECT_EQ(sim.f.surf[S_BACK].top, 32);
    EXPECT_EQ(sim.f.surf[S_BACK].cursor, CURSOR_PLAY);
    EXPECT_TRUE(sim.visible(S_LISTA_H) && sim.visible(S_LISTA_D));
    for (int s : {S_STS, S_MENU0, S_MENU1, S_MENU2, S_MENU3, S_EDIT_TOOL}) EXPECT_FALSE(sim.visible(s)) << s;
    // The pixel position follows the tile position: 5 * 64 = 320 and 7 * 52 = 364.
    EXPECT_EQ(sim.g.player_px, 320);
    EXPECT_EQ(sim.g.player_py, 364);

    set_game_mode(sim.f, MODE_EDITOR);
    EXPECT_TRUE(sim.visible(S_EDIT_TOOL));
    EXPECT_TRUE(sim.visible(S_BACK));
    // The editor puts the play area lower, at 64 instead of 32, and gives it a crosshair.
    EXPECT_EQ(sim.f.surf[S_BACK].top, 64);
    EXPECT_EQ(sim.f.surf[S_BACK].cursor, CURSOR_CROSSHAIR);
    EXPECT_FALSE(sim.visible(S_LISTA_H) || sim.visible(S_LISTA_D));
    EXPECT_TRUE(sim.f.timer1.enabled && sim.f.timer2.enabled);

    sim.f.ctl[C_OUTCOME2].visible = true;
    show(sim.f.surf[S_MENU_PAUSE]);
    // The menu stops both timers and hides the outcome line, but leaves the pause menu as it was.
    set_game_mode(sim.f, MODE_MENU);
    EXPECT_FALSE(sim.f.timer1.enabled || sim.f.timer2.enabled);
    EXPECT_TRUE(sim.visible(S_MENU0));
    for (int s : {S_BACK, S_EDIT_TOOL, S_LISTA_H, S_LISTA_D, S_MENU1, S_MENU2, S_MENU3}) EXPECT_FALSE(sim.visible(s)) << s;
    EXPECT_FALSE(sim.f.ctl[C_OUTCOME2].visible);
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE)) << "the switch never hides the pause menu";

    // An unknown mode changes the mode and the hero's pixel position, nothing else.
    sim.g.player_x = 2;
    set_game_mode(sim.f, 7);
    EXPECT_EQ(sim.g.game_mode, 7);
    // 2 * 64 = 128, with surfaces and timers left as they were.
    EXPECT_EQ(sim.g.player_px, 128);
    EXPECT_TRUE(sim.visible(S_MENU0));
    EXPECT_FALSE(sim.f.timer1.enabled);
    set_game_mode(sim.f, MODE_EDITOR);
    // Switching from the editor keeps its timers running, so frames go on in mode 7 while the menu
    // stays hidden.
    set_game_mode(sim.f, 7);
    const int64_t before = sim.f.frame_count;
    sim.run_for(1000);
    // 1000 ms at 64 frames a second should give about 64 frames, so more than 60 shows the loop
    // still runs.
    EXPECT_GT(sim.f.frame_count, before + 60) << "frames still run and count";
    EXPECT_FALSE(sim.visible(S_MENU0));
}
