// The end of a level, played through the real frame loop on the headless game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/progress.h"
#include "render/led_font.h"
#include "rules/rules.h"
#include "tests/sim.h"

namespace {

constexpr uint32_t DEAD_COLOUR = 0xFFFFFF;  // white: the blend then yields the opacity itself
constexpr uint32_t WIN_COLOUR = 0x40A080;

void fill(Surface& s, uint32_t colour) {
    ++s.writes;  // as the surface routines count a change
    for (uint32_t& p : s.pixels) p = to_pixel(colour);
}

// A 10 x 10 level of plain floor with the hero at (5, 5), after the intro.
struct Level {
    Sim sim;
    Form1& f = sim.f;
    GameState& g = sim.g;

    Level() {
        sim.run_for(7000);  // let the intro slideshow uncover the main menu
        g.map_w = 10;
        g.map_h = 10;
        g.player_x = 5;
        g.player_y = 5;
        // Black sprite sheets keep the play view black under the fade, so
        // back's pixels show the blend's opacity.
        for (int id = S_GFX_BACK; id <= S_MASK_ZOR; ++id) fill(f.surf[id], COLOUR_BLACK);
        // Outcome stills that hold pixels are used as they are.
        // Both win pictures (flag, goals) show the win colour; WinPictureSaysHowTheLevelWasWon tells them apart.
        for (int id : {S_PDEAD, S_PWIN, S_PWIN_GOALS}) resize(f.surf[id], 640, 416);
        fill(f.surf[S_PDEAD], DEAD_COLOUR);
        fill(f.surf[S_PWIN], WIN_COLOUR);
        fill(f.surf[S_PWIN_GOALS], WIN_COLOUR);
        // A font whose every pixel differs, so a wrong character or place shows.
        Surface& font = f.surf[S_LLDFONT];
        EXPECT_EQ(font.width, 1710);
        for (int32_t y = 0; y < font.height; ++y)
            for (int32_t x = 0; x < font.width; ++x) write_pixel(font, x, y, 0x100000u + 27u * x + y);
    }
    Cell& at(int c, int r) { return g.map.at(r, c); }
    Cell& hero() { return at(g.player_x, g.player_y); }
    void play() { set_game_mode(f, MODE_PLAY); }
    void frames(int n) { ASSERT_TRUE(sim.run_frames(n)); }
    // Runs up to and including the clock's next tick.
    void next_clock_tick() { sim.run_for(f.timer2.due - sim.now()); }
};

// Whether `text` stands on `s` at (x, y) exactly as the LED font draws it.
bool shows_text(const Form1& f, const Surface& s, const std::string& text, int x, int y) {
    Surface expected;
    make_surface(expected, "expected", 18 * static_cast<int32_t>(text.size()), 27, COLOUR_BLACK);
    draw_led_text(expected, f.surf[S_LLDFONT], text, 0, 0);
    for (int32_t py = 0; py < expected.height; ++py)
        for (int32_t px = 0; px < expected.width; ++px)
            if (read_pixel(s, x + px, y + py) != read_pixel(expected, px, py)) return false;
    return true;
}

enum Outcome { NONE, LOST, WON, FINAL };

struct EndCase {
    const char* name;
    int lev_no;
    std::function<void(Level&)> before_play;  // objects, placed before play mode starts
    std::function<void(Level&)> after_play;   // beam marks, placed after the mode switch's trace
    Outcome outcome;
};

}  // namespace

TEST(EndTests, OutcomeOfTheFirstFrame) {
    auto nothing = [](Level&) {};
    auto beam = [](Level& l) { l.hero().beam = BEAM_VERT; };
    auto flag = [](Level& l) { l.hero() = Cell{KIND_FLAG, 1, 0, 0, 0, 0, 0, 0}; };
    auto goal_stone = [](Level& l, int c, int r) { l.at(c, r) = Cell{KIND_STONE, 2, 1, 0, 0, 0, 0, 0}; };
    auto goal_floor = [](Level& l, int c, int r) { l.at(c, r) = Cell{KIND_FLOOR, 2, 1, 0, 0, 0, 0, 0}; };
    const EndCase cases[] = {
        {"plain floor", 0, nothing, nothing, NONE},
        {"beam on the hero's square", 0, nothing, beam, LOST},
        {"beam mark on the flag", 3, flag, beam, LOST},
        {"fire as loaded, not burning", 0, [](Level& l) { l.hero() = Cell{KIND_FIRE, 0, 0, 0, 0, 0, 0, 0}; },
         nothing, LOST},
        {"burning fire", 0, [](Level& l) { l.hero() = Cell{KIND_FIRE, 0, 0, 0, 3, 1, -1, 0}; }, nothing, LOST},
        {"flag", 3, flag, nothing, WON},
        {"all goals covered with stones", 3,
         [&](Level& l) {
             goal_stone(l, 2, 2);
             goal_stone(l, 8, 7);
         },
         nothing, WON},
        {"one goal left uncovered", 3,
         [&](Level& l) {
             goal_stone(l, 2, 2);
             goal_floor(l, 8, 7);
         },
         nothing, NONE},
        {"uncovered goal two columns beyond the area counts", 3,
         [&](Level& l) {
             goal_stone(l, 2, 2);
             goal_floor(l, 12, 4);
         },
         nothing, NONE},
        {"uncovered goal two rows below the area counts", 3,
         [&](Level& l) {
             goal_stone(l, 2, 2);
             goal_floor(l, 4, 12);
         },
         nothing, NONE},
        {"goal three columns beyond the area is not looked at", 3,
         [&](Level& l) {
             goal_stone(l, 2, 2);
             goal_floor(l, 13, 4);
         },
         nothing, WON},
        {"a stone on no goal wins nothing", 3, [](Level& l) { l.at(2, 2) = Cell{KIND_STONE, 1, 0, 0, 0, 0, 0, 0}; },
         nothing, NONE},
        {"dying with all goals covered", 3, [&](Level& l) { goal_stone(l, 2, 2); }, beam, LOST},
        {"dying in the last level", 18, nothing, beam, LOST},
        {"dying on the flag of the last level", 18, flag, beam, LOST},
        {"flag of the last level", 18, flag, nothing, FINAL},
    };
    for (const EndCase& k : cases) {
        SCOPED_TRACE(k.name);
        Level l;
        l.f.ui.lev_no = static_cast<int16_t>(k.lev_no);
        k.before_play(l);
        l.play();
        k.after_play(l);
        const uint32_t sts_before = read_pixel(l.f.surf[S_STS], 10, 10);
        l.frames(1);
        const GameState& g = l.g;
        EXPECT_EQ(g.player_dead, k.outcome == LOST ? -1 : 0);
        EXPECT_EQ(g.level_over, k.outcome == LOST || k.outcome == WON ? -1 : 0);
        EXPECT_EQ(g.clock_on, k.outcome == NONE ? -1 : 0);
        EXPECT_EQ(l.sim.visible(S_NACITAM), k.outcome == FINAL);
        if (k.outcome == LOST || k.outcome == WON) {
            EXPECT_EQ(l.f.ui.fade, 245);
        }
        const uint32_t sts = read_pixel(l.f.surf[S_STS], 10, 10);
        switch (k.outcome) {
            case NONE:
            case FINAL:
                EXPECT_EQ(sts, sts_before);
                EXPECT_FALSE(l.f.ctl[C_NEXT_LEVEL].visible);
                EXPECT_TRUE(l.f.ctl[C_RESUME].visible);
                break;
            case LOST:
                EXPECT_EQ(sts, DEAD_COLOUR);
                EXPECT_FALSE(l.f.ctl[C_NEXT_LEVEL].visible);
                EXPECT_FALSE(l.f.ctl[C_RESUME].visible);
                EXPECT_EQ(l.f.ctl[C_OUTCOME0].text, "Neúspěch");
                break;
            case WON:
                EXPECT_EQ(sts, WIN_COLOUR);
                EXPECT_TRUE(l.f.ctl[C_NEXT_LEVEL].visible);
                EXPECT_EQ(l.f.ctl[C_OUTCOME0].text, "Úspěch");
                break;
        }
    }
}

TEST(EndTests, HeroNextToAnExplodingBombDiesInThatFrame) {
    Level l;
    l.at(6, 5) = Cell{KIND_BOMB, 1, 0, 0, 0, 0, 0, 0};
    l.play();
    l.at(6, 5).lit = -1;  // as a beam leaves it
    l.frames(23);
    EXPECT_EQ(l.at(6, 5).kind, KIND_BOMB);
    EXPECT_EQ(l.g.level_over, 0);
    l.frames(1);
    EXPECT_EQ(l.at(6, 5).kind, KIND_FIRE);
    EXPECT_EQ(l.hero().kind, KIND_FIRE);
    EXPECT_EQ(l.g.player_dead, -1);
    EXPECT_EQ(l.g.level_over, -1);
}

// A lost level: 50 frames of fade at opacities 10, 15, ... 255, then menu mode
// with the end screen kept, and the pause menu at the clock's fifth tick.
TEST(Fade, LostScreenFadesInThenPauseMenuWithoutNextLevel) {
    Level l;
    l.play();
    l.hero().beam = BEAM_HORZ;
    std::vector<int> seen, expected;
    for (int i = 0; i < 50; ++i) {
        l.frames(1);
        const uint32_t p = read_pixel(l.f.surf[S_BACK], 10, 10);
        seen.push_back(static_cast<int>(p & 0xFF));
        EXPECT_EQ(p, (p & 0xFF) * 0x010101u) << "frame " << i;
        expected.push_back(10 + 5 * i);
        if (i < 49) {
            EXPECT_EQ(l.g.game_mode, MODE_PLAY) << "frame " << i;
        }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(l.g.game_mode, MODE_MENU);
    EXPECT_EQ(l.f.ui.end_wait, -1);
    EXPECT_EQ(l.g.level_over, 0);
    EXPECT_EQ(l.f.ui.fade, 0);
    EXPECT_TRUE(shows_text(l.f, l.f.surf[S_STS], "PROHRAL JSI", 220, 320));
    EXPECT_TRUE(shows_text(l.f, l.f.surf[S_BACK], "PROHRAL JSI", 220, 320));
    EXPECT_TRUE(l.f.timer1.enabled);
    EXPECT_TRUE(l.sim.visible(S_BACK));

    for (int tick = 1; tick <= 4; ++tick) {
        l.next_clock_tick();
        EXPECT_FALSE(l.sim.visible(S_MENU_PAUSE)) << "tick " << tick;
        EXPECT_EQ(l.f.ui.end_wait_secs, tick);
    }
    l.next_clock_tick();
    EXPECT_TRUE(l.sim.visible(S_MENU_PAUSE));
    EXPECT_FALSE(l.sim.visible(S_BACK));
    EXPECT_FALSE(l.f.ctl[C_NEXT_LEVEL].visible);
    EXPECT_FALSE(l.f.ctl[C_RESUME].visible);
    EXPECT_EQ(l.f.ui.end_wait, 0);
}

TEST(Fade, WonScreenShowsThePasswordOfTheLevelJustPlayed) {
    Level l;
    l.f.ui.lev_no = 5;
    l.hero() = Cell{KIND_FLAG, 1, 0, 0, 0, 0, 0, 0};
    l.play();
    l.g.steps = 42;
    l.frames(50);
    ASSERT_EQ(l.g.game_mode, MODE_MENU);
    const Surface& sts = l.f.surf[S_STS];
    ASSERT_NE(l.f.ui.passwords.at(5), l.f.ui.passwords.at(6));
    EXPECT_TRUE(shows_text(l.f, sts, "HESLO: " + l.f.ui.passwords.at(5), 220, 300));
    EXPECT_TRUE(shows_text(l.f, sts, "KROKY: 42", 220, 340));
    EXPECT_TRUE(shows_text(l.f, sts, "  CAS: " + std::to_string(l.f.ui.play_secs) + " s", 220, 380));
    EXPECT_FALSE(shows_text(l.f, sts, "PROHRAL JSI", 220, 320));
    EXPECT_EQ(read_pixel(l.f.surf[S_BACK], 10, 10), WIN_COLOUR);

    for (int tick = 1; tick <= 5; ++tick) l.next_clock_tick();
    EXPECT_TRUE(l.sim.visible(S_MENU_PAUSE));
    EXPECT_TRUE(l.f.ctl[C_NEXT_LEVEL].visible);
    EXPECT_FALSE(l.f.ctl[C_RESUME].visible);
}

TEST(Fade, ThePlayClockStopsWithTheLevel) {
    Level l;
    l.play();
    l.sim.run_for(2500);
    const int32_t secs = l.f.ui.play_secs;
    EXPECT_GE(secs, 2);
    l.hero().kind = KIND_FLAG;
    l.frames(50);
    l.sim.run_for(3000);
    EXPECT_EQ(l.f.ui.play_secs, secs);
}

TEST(LastLevel, WinningStartsTheFinalSlideshowAtOnce) {
    Level l;
    l.f.ui.lev_no = 18;
    l.hero() = Cell{KIND_FLAG, 1, 0, 0, 0, 0, 0, 0};
    l.play();
    ASSERT_FALSE(l.sim.visible(S_NACITAM));
    l.frames(1);
    EXPECT_TRUE(l.sim.visible(S_NACITAM));
    EXPECT_EQ(l.f.ui.show_kind, SHOW_FINAL);
    EXPECT_EQ(l.f.ui.show_step, 0);
    EXPECT_TRUE(l.f.timer3.enabled);
    EXPECT_EQ(l.f.timer3.interval, 1);
    EXPECT_FALSE(l.f.timer1.enabled);
    EXPECT_FALSE(l.f.timer2.enabled);
    EXPECT_EQ(l.g.level_over, 0);
    EXPECT_EQ(l.f.ui.fade, 250);

    const int64_t frames = l.f.frame_count;
    l.sim.run_for(14990);
    EXPECT_EQ(l.f.frame_count, frames);  // no fade: the frame loop has stopped
    EXPECT_TRUE(l.sim.visible(S_NACITAM));
    EXPECT_EQ(l.g.game_mode, MODE_PLAY);
    l.sim.run_for(20);
    EXPECT_FALSE(l.sim.visible(S_NACITAM));
    EXPECT_EQ(l.g.game_mode, MODE_MENU);
    EXPECT_TRUE(l.sim.visible(S_MENU0));
    EXPECT_FALSE(l.sim.visible(S_MENU_PAUSE));
}

// A level number beyond the password table, as damaged data can leave it,
// ends the program with the damaged-data message when the won screen is drawn.
TEST(Fade, PasswordIndexOutsideTheTableIsDamagedData) {
    Level l;
    l.f.ui.lev_no = 33;
    l.hero().kind = KIND_FLAG;
    l.play();
    l.sim.run_frames(1);
    ASSERT_EQ(l.f.io.boxes.size(), 1u);
    EXPECT_EQ(l.f.io.boxes[0].title, "chyba");
    EXPECT_EQ(l.f.io.boxes[0].text, TEXT_DAMAGED_DATA);
    EXPECT_TRUE(l.f.io.ended);
}

namespace {

bool plain(const Surface& s, int x, int y, int w, int h, uint32_t colour) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            if (read_pixel(s, px, py) != colour) return false;
    return true;
}

}  // namespace

// With progress kept, the win screen shows the level's best steps (this run
// counted) beside this run's; a designer's test run keeps and shows none.
TEST(Fade, WonScreenShowsTheBestStepsBesideThisRuns) {
    const struct {
        const char* name;
        int32_t best_before;  // 0: never won
        bool test_run;
        const char* line;     // nullptr: "KROKY: 42" alone
        int32_t best_after;
    } cases[] = {
        {"first win", 0, false, "KROKY: 42  NEJ: 42", 42},
        {"a better run before", 30, false, "KROKY: 42  NEJ: 30", 30},
        {"this run is the best", 50, false, "KROKY: 42  NEJ: 42", 42},
        {"a designer's test run", 30, true, nullptr, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level l;
        keep_progress_in(l.f, (l.sim.folder / "config").string(), (l.sim.folder / "share").string());
        l.f.progress.best[5] = {c.best_before, 99};
        l.f.ui.lev_no = 5;
        // As the menus load a built-in level; a test run plays the designer's bytes.
        l.f.loaded.builtin = c.test_run ? -1 : 5;
        l.hero() = Cell{KIND_FLAG, 1, 0, 0, 0, 0, 0, 0};
        l.play();
        if (c.test_run) mark_test_run(l.f, true);
        l.g.steps = 42;
        l.frames(50);
        ASSERT_EQ(l.g.game_mode, MODE_MENU);
        const Surface& sts = l.f.surf[S_STS];
        EXPECT_TRUE(shows_text(l.f, sts, "KROKY: 42", 220, 340));
        if (c.line) {
            EXPECT_TRUE(shows_text(l.f, sts, c.line, 220, 340));
        } else {
            EXPECT_TRUE(plain(sts, 220 + 18 * 9, 340, 18 * 9, 27, WIN_COLOUR)) << "nothing beside the steps";
        }
        EXPECT_EQ(l.f.progress.best[5].steps, c.best_after);
        EXPECT_EQ(l.f.progress.reached, c.test_run ? -1 : 6);
        EXPECT_EQ(std::filesystem::exists(l.sim.folder / "config" / "progress.txt"), !c.test_run);
        EXPECT_TRUE(l.f.io.boxes.empty());
    }
}

// The win picture speaks of the level just won: the flag reached, or on a
// level without one, every goal covered.
TEST(Fade, WinPictureSaysHowTheLevelWasWon) {
    constexpr uint32_t GOALS_COLOUR = 0x2060C0;
    const struct {
        const char* name;
        std::function<void(Level&)> place;
        uint32_t picture;
    } cases[] = {
        {"flag", [](Level& l) { l.hero() = Cell{KIND_FLAG, 1, 0, 0, 0, 0, 0, 0}; }, WIN_COLOUR},
        {"goals covered, no flag",
         [](Level& l) {
             l.at(2, 2) = Cell{KIND_STONE, 2, 1, 0, 0, 0, 0, 0};
             l.at(7, 3) = Cell{KIND_STONE, 1, 1, 0, 0, 0, 0, 0};
         },
         GOALS_COLOUR},
        {"flag reached with the goals covered",
         [](Level& l) {
             l.at(2, 2) = Cell{KIND_STONE, 2, 1, 0, 0, 0, 0, 0};
             l.hero() = Cell{KIND_FLAG, 1, 0, 0, 0, 0, 0, 0};
         },
         WIN_COLOUR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level l;
        resize(l.f.surf[S_PWIN_GOALS], 640, 416);
        fill(l.f.surf[S_PWIN_GOALS], GOALS_COLOUR);
        l.f.ui.lev_no = 3;
        c.place(l);
        l.play();
        l.frames(50);
        ASSERT_EQ(l.g.game_mode, MODE_MENU);
        EXPECT_EQ(read_pixel(l.f.surf[S_BACK], 10, 10), c.picture);
    }
}
