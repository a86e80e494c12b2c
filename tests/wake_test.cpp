// When the window may sleep: the frames the game calls quiet change nothing
// it shows, the frame after them does, and a game that sleeps until its wake
// plays exactly as one woken for every frame.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rules/input.h"
#include "app/loop.h"
#include "app/levels.h"
#include "app/slideshow.h"
#include "app/screens.h"
#include "rules/rules.h"
#include "tests/grid_fixture.h"

namespace {

// Everything the window is told to show: each surface's place, visibility,
// cursor and presents, each control's state.
std::vector<std::string> shown(const Form1& f) {
    std::vector<std::string> v;
    for (const Surface& s : f.surf)
        v.push_back(s.name + " " + std::to_string(s.visible) + " " + std::to_string(s.left) + "," +
                    std::to_string(s.top) + " " + std::to_string(s.width) + "x" + std::to_string(s.height) + " " +
                    std::to_string(s.cursor) + " presented " + std::to_string(s.visible ? s.presented : 0));
    for (const Control& c : f.ctl)
        v.push_back(std::string(c.name) + " " + std::to_string(c.visible) + " " + std::to_string(c.enabled) + " " +
                    c.text + " " + std::to_string(c.checked) + " " + std::to_string(c.value));
    return v;
}

// The frames from now to the wake change nothing shown; the wake's own frame
// changes something when `changes_at_wake`. Returns the quiet frames counted.
int64_t check_quiet_then_wake(Sim& sim, bool changes_at_wake) {
    Form1& f = sim.f;
    const int64_t quiet = quiet_frames(f);
    const int64_t wake = next_wake(f);
    EXPECT_NE(wake, INT64_MAX);
    const std::vector<std::string> before = shown(f);
    const int64_t frames = f.frame_count;
    // A timer tick may come first: the frames' own checks then wait for a later round.
    const bool tick = (f.timer2.enabled && wake == f.timer2.due) || (f.timer3.enabled && wake == f.timer3.due);
    advance(f, wake - 1);
    EXPECT_EQ(shown(f), before) << "a quiet frame changed the picture";
    if (quiet < QUIET_FOREVER && !tick) {
        EXPECT_EQ(f.frame_count - frames, quiet) << "the wake is not the frame after the quiet ones";
    }
    advance(f, wake);
    if (changes_at_wake && !tick) {
        EXPECT_NE(shown(f), before) << "nothing changed at the wake";
    }
    return quiet;
}

// Lays out a level past the intro, whose slideshow would wake the window too.
void lay_out_after_intro(Sim& sim, const std::vector<std::string>& rows) {
    sim.run_to(6100);
    lay_out(sim, rows);
}

void start_level(Sim& sim, int level) {
    sim.run_to(6100);  // past the intro
    sim.f.ui.lev_no = static_cast<int16_t>(level);
    load_level(sim.f, "", static_cast<int16_t>(level));
    set_game_mode(sim.f, MODE_PLAY);
    ASSERT_TRUE(sim.run_frames(2));
}

}  // namespace

// Each kind of motion that runs on its own wakes the window in time, round
// after round: the flag's waving, a fuse, a fire, the hero coming to rest.
TEST(Wake, EachAnimationWakesAtTheFrameThatShowsIt) {
    struct Case {
        const char* name;
        std::function<void(Sim&)> setup;
        int64_t most_quiet;  // the longest wait the animation allows
        int rounds;
    };
    const Case cases[] = {
        {"the flag of level 0 waves every fourth frame", [](Sim& s) { start_level(s, 0); }, 3, 12},
        {"a lit fuse steps every third frame",
         [](Sim& s) {
             lay_out_after_intro(s, {"#######", "#@....#", "#..B..#", "#######"});
             s.g.map.at(3, 4).lit = -1;
         },
         2, 7},
        {"a fire burns every third frame until it goes out",
         [](Sim& s) {
             lay_out_after_intro(s, {"#######", "#@....#", "#...~.#", "#######"});
             s.g.map.at(3, 5).lit = -1;
         },
         2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        c.setup(sim);
        ASSERT_TRUE(sim.run_frames(1));
        for (int round = 0; round < c.rounds; ++round) {
            const int64_t quiet = check_quiet_then_wake(sim, true);
            EXPECT_LE(quiet, c.most_quiet) << "round " << round;
        }
    }
}

TEST(Wake, TheHeroComesToRestAndThenNothingWakesButTheClock) {
    Sim sim;
    lay_out_after_intro(sim, room(8, 6, 3, 3));
    sim.key(VK_RIGHT, true);
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(quiet_frames(sim.f), 0) << "a key held wakes every frame";
    ASSERT_TRUE(sim.run_frames(8));
    sim.key(VK_RIGHT, false);
    ASSERT_TRUE(sim.run_frames(1));
    // The step runs to its end frame by frame; the walking picture then gives way to the standing one.
    while (quiet_frames(sim.f) == 0) ASSERT_TRUE(sim.run_frames(1));
    EXPECT_NE(sim.g.player_frame, 0);
    check_quiet_then_wake(sim, true);
    EXPECT_EQ(sim.g.player_frame, 0);
    // At rest in a room with nothing burning: only the one-second clock is due
    // (after a tick of it, the frame that follows).
    for (int i = 0; i < 2 && quiet_frames(sim.f) != QUIET_FOREVER; ++i) ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(quiet_frames(sim.f), QUIET_FOREVER);
    EXPECT_EQ(next_wake(sim.f), sim.f.timer2.due);
    check_quiet_then_wake(sim, false);
}

TEST(Wake, TheClockLabelChangesOnlyAtATimerWake) {
    Sim sim;
    lay_out_after_intro(sim, room(8, 6, 3, 3));
    for (int second = 0; second < 3; ++second) {
        ASSERT_TRUE(sim.run_frames(1));  // the frame after a tick settles what the tick changed
        ASSERT_EQ(quiet_frames(sim.f), QUIET_FOREVER);
        const int64_t wake = next_wake(sim.f);
        EXPECT_EQ(wake, sim.f.timer2.due);
        sim.run_to(wake - 1);
        const std::string before = sim.f.ctl[C_FPS].text;
        sim.run_to(wake);
        EXPECT_EQ(sim.f.ctl[C_FPS].text, "64") << "the rate counts every frame run while the window slept";
        if (second > 0) {
            EXPECT_EQ(before, "64");
        }
    }
}

TEST(Wake, AFlagOutOfSightAndTheMenuLogoInPlaceDoNotWake) {
    Sim sim;
    // The view shows columns up to 11; a flag in column 20 is never drawn.
    std::vector<std::string> rows = room(24, 6, 3, 3);
    rows[2][19] = 'F';
    lay_out_after_intro(sim, rows);
    ASSERT_TRUE(sim.run_frames(2));
    EXPECT_EQ(quiet_frames(sim.f), QUIET_FOREVER);
    check_quiet_then_wake(sim, false);

    Sim menu;
    menu.run_to(6100);  // the intro is over: the main menu
    ASSERT_EQ(menu.g.game_mode, MODE_MENU);
    ASSERT_TRUE(menu.run_frames(1));
    EXPECT_TRUE(menu_logo_current(menu.f.surf));
    EXPECT_EQ(quiet_frames(menu.f), QUIET_FOREVER);
    const uint32_t presents = menu.f.surf[S_FORM].presented;
    check_quiet_then_wake(menu, false);
    EXPECT_EQ(menu.f.surf[S_FORM].presented, presents) << "the logo was presented again unchanged";
}

TEST(Wake, EveryFrameOfTheEndFadeAndOfAnEventWakes) {
    Sim sim;
    lay_out_after_intro(sim, room(8, 6, 3, 3));
    ASSERT_TRUE(sim.run_frames(2));
    sim.g.player_dead = TRUE16;
    finish_level(sim.f);
    int fading = 0;
    while (sim.g.game_mode == MODE_PLAY) {
        EXPECT_EQ(quiet_frames(sim.f), 0);
        check_quiet_then_wake(sim, true);
        ++fading;
    }
    EXPECT_EQ(fading, 50);
    // A click is an event: the next frame may show what it changed.
    ASSERT_TRUE(sim.run_frames(1));
    on_mouse_move(sim.f, S_BACK, 10, 10);
    EXPECT_EQ(quiet_frames(sim.f), 0);
}

// The shell's way of running the game: sleep until the wake, or until an
// input event, advance to that moment, then apply the event. The same play
// woken for every frame gives the same game, frame for frame.
TEST(Wake, SleepingUntilTheWakePlaysExactlyAsWakingEveryFrame) {
    for (int level : {5, 6, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Arrow presses and releases at random moments over 20 s, from a fixed seed.
        std::mt19937 random(1234 + level);
        struct Press {
            int64_t at;
            int vk;
            bool down;
        };
        std::vector<Press> script;
        const int keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
        for (int64_t at = 6500; at < 26000;) {
            const int vk = keys[random() % 4];
            script.push_back({at, vk, true});
            at += 20 + random() % 700;
            script.push_back({at, vk, false});
            at += random() % 800;
        }
        Sim every, sleeper;
        for (Sim* s : {&every, &sleeper}) start_level(*s, level);
        int64_t wakes = 0;
        auto play = [&](Sim& sim, bool sleeping) {
            for (const Press& p : script) {
                if (sleeping) {
                    for (int64_t w = next_wake(sim.f); w < p.at; w = next_wake(sim.f)) {
                        sim.run_to(w);
                        ++wakes;
                    }
                    sim.run_to(p.at);
                } else {
                    while (next_due(sim.f) < p.at) sim.run_to(next_due(sim.f));
                    sim.run_to(p.at);
                }
                sim.key(p.vk, p.down);
            }
            sim.run_to(28000);
        };
        play(every, false);
        play(sleeper, true);
        EXPECT_EQ(sleeper.f.frame_count, every.f.frame_count);
        EXPECT_EQ(std::memcmp(&sleeper.g.map, &every.g.map, sizeof(Grid)), 0);
        EXPECT_EQ(sleeper.g.player_px, every.g.player_px);
        EXPECT_EQ(sleeper.g.player_py, every.g.player_py);
        EXPECT_EQ(sleeper.g.steps, every.g.steps);
        EXPECT_EQ(sleeper.g.level_over, every.g.level_over);
        EXPECT_EQ(sleeper.g.game_mode, every.g.game_mode);
        EXPECT_EQ(sleeper.f.surf[S_BACK].pixels, every.f.surf[S_BACK].pixels);
        EXPECT_EQ(shown(sleeper.f), shown(every.f));
        EXPECT_GT(every.g.steps, 3) << "the script hardly played";
        EXPECT_LT(wakes, every.f.frame_count) << "the sleeper woke for every frame";
    }
}

// The loading screen and the slideshows cover the window too: its image is
// not unpacked until the intro ends, the intro's frames do not wake the window
// to draw a logo nobody sees, and the story lets the image go again.
TEST(Wake, WindowImageLetGoUnderTheLoadingScreenAndTheSlideshows) {
    Sim sim;
    sim.run_to(1000);
    ASSERT_TRUE(sim.visible(S_NACITAM));
    EXPECT_TRUE(sim.f.surf[S_FORM].pixels.empty()) << "the window's image was unpacked under the intro";
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_GT(quiet_frames(sim.f), 0) << "the intro wakes the window every frame";
    {
        // The intro's end: the picture comes back with the logo at once, not a frame later.
        Sim early;
        early.run_to(1000);
        show_screen(early.f, SCREEN_PICTURE_CLOSED);
        fit_window_image(early.f);
        EXPECT_EQ(early.f.surf[S_FORM].pixels.size(), 640u * 480u);
        EXPECT_TRUE(menu_logo_current(early.f.surf)) << "the menu showed a frame without its logo";
    }
    sim.run_to(6100);
    ASSERT_FALSE(sim.visible(S_NACITAM));
    ASSERT_TRUE(sim.run_frames(1));
    EXPECT_EQ(sim.f.surf[S_FORM].pixels.size(), 640u * 480u);
    EXPECT_TRUE(menu_logo_current(sim.f.surf)) << "the menu shows without its logo";
    const std::vector<uint32_t> menu_image = sim.f.surf[S_FORM].pixels;
    sim.click(C_START_GAME);
    sim.click(C_NEW_GAME);  // the story
    ASSERT_TRUE(sim.run_frames(1));
    ASSERT_TRUE(sim.visible(S_NACITAM));
    EXPECT_TRUE(sim.f.surf[S_FORM].pixels.empty()) << "the window's image was kept under the story";
    sim.key(VK_ESCAPE, true);  // the story skipped: play
    sim.run_for(100);
    sim.key(VK_ESCAPE, false);
    sim.run_for(100);
    sim.key(VK_ESCAPE, true);  // the pause menu shows the window again
    sim.run_for(100);
    sim.key(VK_ESCAPE, false);
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    EXPECT_EQ(sim.f.surf[S_FORM].pixels, menu_image);
}

// Play with its bars covers the window whole: its own image is let go then,
// and the pause menu shows it again exactly as it was, logo and all.
TEST(Wake, WindowImageLetGoWhilePlayCoversIt) {
    Sim sim;
    sim.run_to(6100);
    ASSERT_TRUE(sim.run_frames(1));
    ASSERT_TRUE(menu_logo_current(sim.f.surf));
    const std::vector<uint32_t> menu_image = sim.f.surf[S_FORM].pixels;
    start_level(sim, 0);
    EXPECT_TRUE(sim.f.surf[S_FORM].pixels.empty()) << "the window's image was kept under the play view";
    const uint32_t presented = sim.f.surf[S_FORM].presented;
    sim.key(VK_ESCAPE, true);
    sim.run_for(100);
    sim.key(VK_ESCAPE, false);
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    EXPECT_EQ(sim.f.surf[S_FORM].pixels, menu_image);
    EXPECT_GT(sim.f.surf[S_FORM].presented, presented) << "the window was not painted again";
    sim.click(C_RESUME);  // "Pokračovat"
    ASSERT_TRUE(sim.run_frames(2));
    EXPECT_TRUE(sim.f.surf[S_FORM].pixels.empty());
}
