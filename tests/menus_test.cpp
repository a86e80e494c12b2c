// Menus, slideshows, passwords and whole games, on the headless platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "app/loop.h"
#include "rules/input.h"
#include "assets/resources.h"
#include "rules/rules.h"
#include "tests/sim.h"

namespace {

// Compares `h` rows of `w` pixels, one memcmp per row over `w * sizeof(uint32_t)` bytes, and
// returns false at the first row that differs. With `w` = 640 that is 2560 bytes a row.
bool same_image(const Surface& a, int ax, int ay, const Surface& b, int bx, int by, int w, int h) {
    for (int y = 0; y < h; ++y)
        if (std::memcmp(a.row(ay + y) + ax, b.row(by + y) + bx, w * sizeof(uint32_t)) != 0) return false;
    return true;
}

// nacitam shows still `picture`, as the program stores it, in its 640 x 416 middle band.
bool shows(const Sim& sim, int picture) {
    Picture p;
    // A picture name that `stored_picture` does not know makes `shows` false rather than failing
    // the test here, so the caller's EXPECT reports it.
    if (!stored_picture(sim.f.surf[picture].name, p)) return false;
    Surface stored;
    give_picture(stored, p);
    // The screen's band begins at row 32, so screen rows 32 to 447 are matched against rows 0 to
    // 415 of the decoded picture.
    return same_image(sim.f.surf[S_NACITAM], 0, 32, stored, 0, 0, 640, 416);
}

// Walks one step per letter: holds the arrow until the step ends (or is
// refused), then lets it go for one frame.
void walk(Sim& sim, const std::string& moves) {
    for (char m : moves) {
        // Any letter other than L, R or U is taken as a step down.
        int vk = m == 'L' ? VK_LEFT : m == 'R' ? VK_RIGHT : m == 'U' ? VK_UP : VK_DOWN;
        // The step counter taken before the press is how the loop below tells that the step has
        // landed.
        const int16_t steps = sim.g.steps;
        sim.key(vk, true);
        // The loop stops when the step counter moves or the level ends. It also stops when timer1
        // is off, so a finished game cannot spin the loop, and 40 frames bound a refused step. A
        // failed ASSERT here returns from `walk` at once.
        for (int i = 0; i < 40 && sim.g.steps == steps && sim.g.level_over == 0 && sim.f.timer1.enabled; ++i)
            ASSERT_TRUE(sim.run_frames(1));
        sim.key(vk, false);
        if (!sim.f.timer1.enabled) return;  // the frame loop stopped: the last level was won
        // The frame with the arrow up lets each letter begin from a released key rather than one
        // still held from the step before.
        ASSERT_TRUE(sim.run_frames(1));
    }
}

// Escape held for the two frames the pause takes, then let go.
void pause(Sim& sim) {
    sim.key(VK_ESCAPE, true);
    // Unlike `walk`, the result of `run_frames` is not checked here.
    sim.run_frames(2);
    sim.key(VK_ESCAPE, false);
}

}  // namespace

// The logo is still shown at 3000 ms and the second logo from 3001 ms. The menu replaces the
// slideshow at 6001 ms. The clicks at both stages show that the slideshow cannot be skipped, and
// timer3 is off once the menu is up.
TEST(Intro, LogoThenLogo2ThenTheMenuAndClicksChangeNothing) {
    Sim sim;
    sim.run_to(1);
    EXPECT_TRUE(sim.visible(S_NACITAM));
    EXPECT_TRUE(shows(sim, S_LOGO));
    on_surface_click(sim.f, S_NACITAM, 100, 100);
    EXPECT_TRUE(sim.visible(S_NACITAM));
    sim.run_to(3000);
    EXPECT_TRUE(shows(sim, S_LOGO));
    sim.run_to(3001);
    EXPECT_TRUE(shows(sim, S_LOGO2));
    on_surface_click(sim.f, S_NACITAM, 100, 100);
    sim.run_to(6000);
    EXPECT_TRUE(sim.visible(S_NACITAM));
    sim.run_to(6001);
    EXPECT_FALSE(sim.visible(S_NACITAM));
    EXPECT_TRUE(sim.visible(S_MENU0));
    EXPECT_FALSE(sim.f.timer3.enabled);
}

TEST(Menus, PanelsOpenAndCloseAsTheirItemsSay) {
    Sim sim;
    to_main_menu(sim);
    struct Step {
        int click;
        std::vector<int> shown;
    };
    // Each step is a click and the full set of panels that must be visible after it. Any panel not
    // listed must be hidden.
    const Step steps[] = {
        {C_HELP, {S_MENU3}},  {C_HELP_BACK, {S_MENU0}}, {C_QUIT, {S_MENU1}},
        {C_QUIT_NO, {S_MENU0}}, {C_START_GAME, {S_MENU2}},  {C_ENTER_PASSWORD, {S_MENU2, S_MENU_HESLO}},
        {C_PASSWORD_BACK, {S_MENU2}}, {C_START_BACK, {S_MENU0}},
    };
    for (const Step& st : steps) {
        sim.click(st.click);
        // The check walks every id from S_MENU0 to S_MENU_HESLO, so it relies on the menu panels
        // lying in one unbroken range.
        for (int s = S_MENU0; s <= S_MENU_HESLO; ++s) {
            bool expect = std::find(st.shown.begin(), st.shown.end(), s) != st.shown.end();
            EXPECT_EQ(sim.visible(s), expect) << sim.f.ctl[st.click].name << " -> " << sim.f.surf[s].name;
        }
    }
    EXPECT_FALSE(sim.f.ctl[C_EDITOR].visible) << "the editor entry stays hidden";
    EXPECT_FALSE(sim.visible(S_BTN_CLOSE));
}

// Credits cover the menu without hiding it: the main menu stays visible beneath. One click
// anywhere on the slideshow screen closes it and clears `credits_open`.
TEST(Menus, CreditsCoverTheMenuUntilAClick) {
    Sim sim;
    to_main_menu(sim);
    sim.click(C_CREDITS);
    EXPECT_TRUE(sim.visible(S_NACITAM));
    EXPECT_TRUE(shows(sim, S_CREDITS));
    EXPECT_TRUE(sim.visible(S_MENU0));
    on_surface_click(sim.f, S_NACITAM, 5, 5);
    EXPECT_FALSE(sim.visible(S_NACITAM));
    EXPECT_EQ(sim.f.ui.credits_open, 0);
}

TEST(Menus, QuitAsksFirstThenEnds) {
    Sim sim;
    to_main_menu(sim);
    sim.click(C_QUIT);
    // The first click only opens the question. The program ends only on the second, and it shows
    // no message box on the way.
    EXPECT_FALSE(sim.f.io.ended);
    sim.click(C_QUIT_YES);
    EXPECT_TRUE(sim.f.io.ended);
    EXPECT_TRUE(sim.f.io.boxes.empty());
}

TEST(Menus, NewGameShowsTheStoryForFifteenSecondsThenPlaysLevelZero) {
    Sim sim;
    to_main_menu(sim);
    // Starting from level 7 shows that a new game resets the level number to 0 rather than keeping
    // the last one.
    sim.f.ui.lev_no = 7;
    sim.click(C_START_GAME);
    sim.click(C_NEW_GAME);
    EXPECT_EQ(sim.f.ui.lev_no, 0);
    // A width of 10 and a hero in column 6 are the checks that level 0 itself was loaded.
    EXPECT_EQ(sim.g.map_w, 10);
    EXPECT_EQ(sim.g.player_x, 6);
    EXPECT_FALSE(sim.visible(S_MENU2));
    const int64_t t0 = sim.now();
    sim.run_to(t0 + 1);
    EXPECT_TRUE(shows(sim, S_STORY));
    // Shown stills go back to their packed form: none holds pixels once copied.
    for (int id = S_PWIN; id <= S_ENDK; ++id) EXPECT_TRUE(sim.f.surf[id].pixels.empty()) << sim.f.surf[id].name;
    on_surface_click(sim.f, S_NACITAM, 1, 1);
    // Clicking the story does not cut it short: the game stays in menu mode through 15000 ms and
    // enters play at 15001 ms.
    sim.run_to(t0 + 15000);
    EXPECT_EQ(sim.g.game_mode, MODE_MENU);
    EXPECT_TRUE(sim.visible(S_NACITAM));
    sim.run_to(t0 + 15001);
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_FALSE(sim.visible(S_NACITAM));
    EXPECT_TRUE(sim.f.surf[S_NACITAM].pixels.empty()) << "the slideshow screen holds pixels only while shown";
    EXPECT_TRUE(sim.visible(S_BACK) && sim.visible(S_LISTA_H) && sim.visible(S_LISTA_D));
    // A value of -1 marks the play clock as running, and three seconds of running give `play_secs`
    // of 3.
    EXPECT_EQ(sim.g.clock_on, -1);
    sim.run_for(3000);
    EXPECT_EQ(sim.f.ui.play_secs, 3);
}

TEST(Passwords, AnyCaseStartsTheLevelAndAWrongOneResetsTheBox) {
    struct Case {
        const char* typed;
        bool starts;
    };
    // Mixed case is accepted. The empty text, a wrong word, a four-letter prefix and a prefix
    // behind a space are refused.
    for (Case c : {Case{"kamen", true}, Case{"KaMeN", true}, Case{"", false}, Case{"XXXXX", false},
                   Case{"KAME", false}, Case{" KAME", false}}) {
        // Each case builds a fresh Sim, so one case's outcome cannot leak into the next.
        SCOPED_TRACE(c.typed);
        Sim sim;
        to_main_menu(sim);
        ASSERT_EQ(sim.f.ui.passwords.at(0), "KAMEN");
        sim.click(C_START_GAME);
        sim.click(C_ENTER_PASSWORD);
        on_text_edited(sim.f, C_PASSWORD, c.typed);
        sim.click(C_PASSWORD_OK);
        // "HESLO" is the empty box's hint: the box itself is empty again.
        EXPECT_EQ(sim.f.ctl[C_PASSWORD].text, "");
        EXPECT_EQ(sim.f.ctl[C_PASSWORD].placeholder, "HESLO");
        EXPECT_FALSE(sim.visible(S_MENU_HESLO));
        EXPECT_EQ(sim.g.game_mode, c.starts ? MODE_PLAY : MODE_MENU);
        EXPECT_EQ(sim.visible(S_MENU2), !c.starts);
    }
}

TEST(Passwords, BoxTakesAtMostFiveCharacters) {
    Sim sim;
    on_text_edited(sim.f, C_PASSWORD, "ABCDEFG");
    EXPECT_EQ(sim.f.ctl[C_PASSWORD].text, "ABCDE");
    // Each Ž takes two bytes in UTF-8. Keeping five of them shows that the limit counts
    // characters, not bytes.
    on_text_edited(sim.f, C_PASSWORD, "ŽŽŽŽŽŽ");
    EXPECT_EQ(sim.f.ctl[C_PASSWORD].text, "ŽŽŽŽŽ");
}

TEST(PauseMenu, ResumeGoesOnExactlyWhereTheLevelStopped) {
    Sim sim;
    new_game(sim);
    walk(sim, "L");
    sim.key(VK_UP, true);
    // Six frames of the arrow held leave the step under way, so the pause catches the hero between
    // squares.
    sim.run_frames(6);  // part-way through a step
    // The copy is taken while the step is unfinished, so `before.player_y` is still the square the
    // step set out from.
    const GameState before = sim.g;
    const int32_t secs_before = sim.f.ui.play_secs;
    sim.key(VK_UP, false);
    sim.key(VK_ESCAPE, true);
    sim.run_frames(2);
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    EXPECT_TRUE(sim.f.ctl[C_RESUME].visible);
    EXPECT_FALSE(sim.f.ctl[C_NEXT_LEVEL].visible);
    sim.key(VK_ESCAPE, false);
    // Five seconds paused must leave `play_secs` where it was.
    sim.run_for(5000);
    EXPECT_EQ(sim.f.ui.play_secs, secs_before) << "the clock stands while paused";
    sim.click(C_RESUME);
    sim.run_frames(30);
    // Column 5 is where the earlier "L" left the hero, starting from column 6.
    EXPECT_EQ(sim.g.player_x, 5);
    EXPECT_EQ(sim.g.player_y, before.player_y - 1) << "the step under way finished";
    // `steps` is 2 because both the L and the resumed U count.
    EXPECT_EQ(sim.g.steps, 2);
}

TEST(PauseMenu, PlayAgainRestartsAndBackToMenuStopsEverything) {
    Sim sim;
    new_game(sim);
    walk(sim, "LU");
    pause(sim);
    // "Play again" reloads the level: the hero returns to its start at (6, 8) and the step count
    // to 0.
    sim.click(C_PLAY_AGAIN);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_EQ(sim.g.player_x, 6);
    EXPECT_EQ(sim.g.player_y, 8);
    EXPECT_EQ(sim.g.steps, 0);
    sim.run_frames(3);

    pause(sim);
    sim.click(C_LEAVE_PLAY);
    EXPECT_EQ(sim.g.game_mode, MODE_MENU);
    // Leaving play turns off both the frame timer and the clock, and hides every play surface and
    // submenu.
    EXPECT_FALSE(sim.f.timer1.enabled || sim.f.timer2.enabled);
    for (int s : {S_BACK, S_LISTA_H, S_LISTA_D, S_MENU_PAUSE, S_MENU1, S_MENU2, S_MENU3}) EXPECT_FALSE(sim.visible(s));
    EXPECT_TRUE(sim.visible(S_MENU0));
}

TEST(PauseMenu, PasswordFromThePauseMenuStartsThatLevelFromItsStart) {
    Sim sim;
    new_game(sim);
    walk(sim, "LU");
    pause(sim);
    sim.click(C_PAUSE_PASSWORD);
    EXPECT_TRUE(sim.visible(S_MENU_HESLO));
    // The password of level 0 is typed from the pause menu, so the same level restarts at its
    // start square.
    on_text_edited(sim.f, C_PASSWORD, sim.f.ui.passwords.at(0));
    sim.click(C_PASSWORD_OK);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    EXPECT_FALSE(sim.visible(S_MENU_HESLO));
    EXPECT_EQ(sim.g.player_x, 6);
    EXPECT_EQ(sim.g.player_y, 8);
    EXPECT_TRUE(sim.f.timer1.enabled);
    sim.run_frames(2);
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
}

// Escape during the end fade, then "Hrát znovu": the new level is playable and
// the old fade does not end it.
TEST(PauseMenu, LevelStartedDuringAnEndFadeIsNotCutShort) {
    Sim sim;
    new_game(sim);
    walk(sim, "UUU");  // into the beam of level 0: lost
    // From (6, 8), the three steps up lead into the beam, so the level is lost and its end fade
    // begins.
    ASSERT_EQ(sim.g.level_over, -1);
    EXPECT_EQ(sim.f.surf[S_STS].width, 640) << "the outcome screen is drawn into sts";
    pause(sim);
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    sim.click(C_PLAY_AGAIN);
    EXPECT_EQ(sim.g.level_over, 0);
    EXPECT_TRUE(sim.f.surf[S_STS].pixels.empty()) << "sts holds nothing once a level starts";
    // Eighty frames is more than the 50 frames the fade takes. A leftover fade would therefore
    // have ended the new level by now.
    sim.run_frames(80);
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_EQ(sim.f.ui.end_wait, 0);
    walk(sim, "L");
    EXPECT_EQ(sim.g.player_x, 5);
}

// Escape during the end fade, "Zpět do Menu", the editor's "Nový" and
// "Spustit", and a new game or a password after the same cut-short fade: every
// way into play starts a level that takes the keys, keeps its picture and is
// not ended by the old fade or its pause menu.
TEST(PauseMenu, EveryWayIntoPlayLeavesACutShortFadeBehind) {
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* way;
        void (*enter)(Sim&);
    } cases[] = {
        {"test run", [](Sim& sim) {
             sim.key(0x45, true);  // E at the main menu
             sim.key(0x45, false);
             ASSERT_EQ(sim.g.game_mode, MODE_EDITOR);
             sim.click(C_MAP_NEW);  // "Nový"
             sim.click(C_MAP_RUN);  // "Spustit"
         }},
        {"new game", [](Sim& sim) {
             sim.click(C_START_GAME);
             sim.click(C_NEW_GAME);
             // 15100 ms runs past the 15-second story into play.
             sim.run_for(15100);
         }},
        {"password", [](Sim& sim) {
             sim.click(C_START_GAME);
             sim.click(C_ENTER_PASSWORD);
             on_text_edited(sim.f, C_PASSWORD, sim.f.ui.passwords.at(0));
             sim.click(C_PASSWORD_OK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Sim sim;
        new_game(sim);
        walk(sim, "UUU");  // into the beam of level 0: lost
        ASSERT_EQ(sim.g.level_over, -1);
        // Five frames into the fade, before pausing, so the fade is left part-way.
        sim.run_frames(5);
        pause(sim);
        ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
        sim.click(C_LEAVE_PLAY);  // "Zpět do Menu"
        c.enter(sim);
        ASSERT_EQ(sim.g.game_mode, MODE_PLAY);
        EXPECT_EQ(sim.g.level_over, 0);
        // `fade` starts at 250 and drops by 5 each fade frame, with opacity 255 minus `fade`. The
        // first frame gives 245, or opacity 10, and the 50th gives 0, or 255. A value of 250
        // therefore means that no fade frame ran.
        EXPECT_EQ(sim.f.ui.fade, 250) << "nothing faded over the view";
        const int32_t x = sim.g.player_x;
        walk(sim, "L");
        EXPECT_EQ(sim.g.player_x, x - 1) << "the level takes the keys";
        // Eight seconds cover both the rest of an old fade and the five clock ticks after which an
        // ended level would open its pause menu.
        sim.run_for(8000);
        EXPECT_EQ(sim.g.game_mode, MODE_PLAY) << "the old fade does not end the level";
        EXPECT_FALSE(sim.visible(S_MENU_PAUSE)) << "nor opens the old level's pause menu";
        EXPECT_TRUE(sim.visible(S_BACK));
        EXPECT_EQ(sim.f.ui.lev_no, 0) << "no level is skipped";
    }
}

// The first second of play counts only its own frames: not those of a second
// cut short when the menu stopped the clock.
TEST(Clock, TheFirstFpsAfterTheMenuCountsOnlyFramesOfPlay) {
    Sim sim;
    new_game(sim);
    // At about 64 frames a second, 900 ms is some 57 frames. If they were carried into the next
    // count, `fps` would be well above 64.
    sim.run_for(900);  // most of a second counted, then the clock stops
    pause(sim);
    sim.click(C_LEAVE_PLAY);
    sim.click(C_START_GAME);
    sim.click(C_ENTER_PASSWORD);
    on_text_edited(sim.f, C_PASSWORD, sim.f.ui.passwords.at(0));
    sim.click(C_PASSWORD_OK);
    ASSERT_EQ(sim.g.game_mode, MODE_PLAY);
    sim.run_for(1000);
    EXPECT_LE(sim.f.ui.fps, 64) << "64 frames run in a second";
    // The range from 60 to 64 leaves room for where the one-second boundary falls among the
    // frames.
    EXPECT_GE(sim.f.ui.fps, 60);
    EXPECT_EQ(sim.f.ctl[C_FPS].text, std::to_string(sim.f.ui.fps));
}

// The hero stands left of a stone on which a beam coming down ends; one push
// right lets the beam onto him.
TEST(EndToEnd, OnePush) {
    Sim sim;
    to_main_menu(sim);
    GameState& g = sim.g;
    // The grid is indexed as (row, column), from 1. Rows 1 and 8 and columns 1 and 9 form a wall
    // all round.
    g.map_w = 9;
    g.map_h = 8;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 9; ++c) {
            Cell& cell = g.map.at(r, c);
            cell = Cell{};
            cell.dir = 1;
            if (r == 1 || c == 1 || r == 8 || c == 9) cell.kind = KIND_WALL;
        }
    // The laser sits in row 2, column 5, pointing down. The stone is three rows below it, so the
    // beam stops above the stone, beside the hero in row 5, column 4.
    g.map.at(2, 5) = Cell{KIND_LASER, DIR_DOWN};
    g.map.at(5, 5) = Cell{KIND_STONE, 1};
    g.player_x = 4;
    g.player_y = 5;
    // Switching to play traces the beams, which is why the beam marks can be asserted before any
    // frame runs.
    set_game_mode(sim.f, MODE_PLAY);
    ASSERT_EQ(g.map.at(4, 5).beam, BEAM_VERT);
    ASSERT_EQ(g.map.at(5, 4).beam, BEAM_NONE);

    sim.key(VK_RIGHT, true);
    sim.run_frames(1);
    EXPECT_EQ(g.push_dir, DIR_NONE) << "the first frame reads KEY_PRESSED";
    sim.run_frames(1);
    EXPECT_EQ(g.push_dir, DIR_RIGHT) << "the stone is lifted in the second frame";
    EXPECT_EQ(g.map.at(5, 5).kind, KIND_FLOOR);
    // A square is 64 pixels and each frame moves 4, so a step takes 16 frames. After the first
    // frame the hero is at 4 * 64 + 4 = 260.
    EXPECT_EQ(g.player_px, 4 * 64 + 4);
    for (int i = 1; i < 16; ++i) {
        sim.run_frames(1);
        EXPECT_EQ(g.player_px, 4 * 64 + 4 * (i + 1));
        // The stone moves in step with the hero, one square ahead: after frame 16 it reaches 5 *
        // 64 + 64 = 384, the start of column 6.
        EXPECT_EQ(g.push_px, 5 * 64 + 4 * (i + 1));
    }
    EXPECT_EQ(g.level_over, 0);
    sim.run_frames(1);  // the 17th frame: landing, re-trace, end tests
    EXPECT_EQ(g.player_x, 5);
    EXPECT_EQ(g.map.at(5, 6).kind, KIND_STONE);
    EXPECT_EQ(g.map.at(5, 5).beam, BEAM_VERT) << "the beam runs on through the square the stone left";
    EXPECT_EQ(g.level_over, -1);
    EXPECT_EQ(g.player_dead, -1);
    // The fade starts in the same frame: opacity 10, 15, ... 255 over 50 frames.
    EXPECT_EQ(255 - sim.f.ui.fade, 10);
    sim.key(VK_RIGHT, false);
    // The loop runs 49 more frames. Menu mode is checked only after the last of them, which shows
    // that play lasts through the whole fade.
    for (int i = 1; i < 50; ++i) {
        EXPECT_EQ(g.game_mode, MODE_PLAY);
        sim.run_frames(1);
        EXPECT_EQ(255 - sim.f.ui.fade, 10 + 5 * i) << "frame " << i;
    }
    EXPECT_EQ(g.game_mode, MODE_MENU);
    EXPECT_EQ(sim.f.ui.end_wait, -1);
    EXPECT_EQ(g.level_over, 0);
    // `t` is the clock's next tick. One tick a second puts the fifth tick at `t + 4000`, when the
    // pause menu must appear.
    const int64_t t = sim.f.timer2.due;
    sim.run_to(t + 3000);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    sim.run_to(t + 4000);
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
    EXPECT_FALSE(sim.f.ctl[C_NEXT_LEVEL].visible);
    // A lost level offers neither "continue" nor "resume".
    EXPECT_FALSE(sim.f.ctl[C_RESUME].visible);
}

TEST(EndToEnd, LevelZeroWonAtTheFlagOffersTheNextLevel) {
    Sim sim;
    new_game(sim);
    // These eight steps lead from (6, 8) to the flag of level 0.
    walk(sim, "LUULUUUR");
    GameState& g = sim.g;
    ASSERT_EQ(g.level_over, -1);
    EXPECT_EQ(g.player_dead, 0);
    EXPECT_EQ(g.steps, 8);
    EXPECT_TRUE(sim.f.ctl[C_NEXT_LEVEL].visible);
    // Sixty frames cover the 50-frame fade, after which the game is back in menu mode.
    sim.run_frames(60);
    EXPECT_EQ(g.game_mode, MODE_MENU);
    sim.run_for(5000);
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
    EXPECT_TRUE(sim.f.ctl[C_NEXT_LEVEL].visible);
    EXPECT_FALSE(sim.f.ctl[C_RESUME].visible);

    sim.click(C_NEXT_LEVEL);  // "Pokračovat": the next level
    EXPECT_EQ(sim.f.ui.lev_no, 1);
    EXPECT_EQ(g.game_mode, MODE_PLAY);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    EXPECT_EQ(g.steps, 0);
    // Level 1 starts its hero at (3, 3), which checks that the next level, not the same one, was
    // loaded.
    EXPECT_EQ(g.player_x, 3);  // level 1's hero start
    EXPECT_EQ(g.player_y, 3);
    ASSERT_TRUE(sim.run_frames(2));
    EXPECT_EQ(g.level_over, 0);
}

TEST(EndToEnd, WinningTheLastLevelPlaysTheFinalSlideshowThenTheMenu) {
    Sim sim;
    new_game(sim);
    GameState& g = sim.g;
    // Level 18 is treated as the last, and a flag placed just left of the hero wins it in one
    // step.
    sim.f.ui.lev_no = 18;
    g.map.at(g.player_y, g.player_x - 1) = Cell{KIND_FLAG, 1};
    walk(sim, "L");
    EXPECT_EQ(sim.f.ui.show_kind, SHOW_FINAL);
    EXPECT_TRUE(sim.visible(S_NACITAM));
    // Timer1 is off, which is also what makes `walk` return early.
    EXPECT_FALSE(sim.f.timer1.enabled);
    const int64_t t0 = sim.now();
    sim.run_to(t0 + 1);
    EXPECT_TRUE(shows(sim, S_VICTORY));
    // The victory picture lasts up to 5000 ms. The next picture is up at 5001 ms, and the menu
    // returns at 15001 ms with no pause menu.
    sim.run_to(t0 + 5001);
    EXPECT_TRUE(shows(sim, S_ENDK));
    sim.run_to(t0 + 15001);
    EXPECT_FALSE(sim.visible(S_NACITAM));
    EXPECT_TRUE(sim.visible(S_MENU0));
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    EXPECT_EQ(g.game_mode, MODE_MENU);
}

TEST(PlayFrame, IndexOutsideTheGridShowsTheDamagedDataMessageAndEnds) {
    Sim sim;
    new_game(sim);
    // Both camera fields are moved together, so the frame reads squares above the grid.
    sim.g.cam_y = -60;  // damaged data: the view reaches past the grid
    sim.g.cam_py = -60 * 52;
    sim.run_frames(1);
    ASSERT_EQ(sim.f.io.boxes.size(), 1u);
    EXPECT_EQ(sim.f.io.boxes[0].title, "chyba");
    EXPECT_EQ(sim.f.io.boxes[0].text,
              "Pravděpodobně jsou požkozené některé soubory obsahující herní data. Přeinstalujte prosím tuto hru a "
              "chyby by měly být opraveny.");
    EXPECT_TRUE(sim.f.io.ended);
    // `INT64_MAX` from `next_due` means that no timer is left to fire after the error.
    EXPECT_EQ(next_due(sim.f), INT64_MAX);
}
