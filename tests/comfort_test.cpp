// Player comfort: the menus and the password box by keyboard, the status
// line in the bottom bar with the levels' names, stones that show they stand
// on a goal.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_keys.h"
#include "app/notice.h"
#include "app/status_line.h"
#include "app/levels.h"
#include "level/level_format.h"
#include "level/level_names.h"
#include "level/level_text.h"
#include "rules/input.h"
#include "tests/sim.h"
#include "tools/replay.h"

namespace {


// The controls shown highlighted: there is never more than one.
std::vector<int> highlighted(const Sim& sim) {
    std::vector<int> out;
    for (int id = 0; id < CONTROL_COUNT; ++id)
        if (sim.f.ctl[id].highlighted) out.push_back(id);
    return out;
}

void expect_highlight(const Sim& sim, int control) {
    EXPECT_EQ(highlighted(sim), std::vector<int>{control});
}

}  // namespace

// ---- the sound sign --------------------------------------------------------------

// M shows a short sign of sound off or on over the window's top right
// corner, in the menus, in play and in the editor; it goes by itself (the
// window is woken for it); M typed into the password box is a letter.
TEST(SoundSign, MShowsWhetherSoundIsOffOrOnForAMoment) {
    Sim sim;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", (sim.folder / "config").c_str(), 1);
    to_main_menu(sim);
    const Surface& sign = sim.f.surf[S_NOTICE];
    const Control& text = sim.f.ctl[C_NOTICE];
    EXPECT_FALSE(sign.visible);
    sim.tap(VK_M);
    EXPECT_FALSE(sim.f.sound_on);
    EXPECT_TRUE(sign.visible);
    EXPECT_EQ(text.text, "Zvuk vypnut");
    EXPECT_EQ(text.parent, S_NOTICE);
    EXPECT_LE(next_wake(sim.f), sim.now() + NOTICE_MS) << "the window wakes to take it away";
    sim.run_for(NOTICE_MS - 10);
    EXPECT_TRUE(sign.visible);
    sim.run_for(20);
    EXPECT_FALSE(sign.visible);
    // In play, and pressed again while it shows: the newer sign, its own moment.
    sim.click(C_START_GAME);
    sim.click(C_NEW_GAME);
    sim.run_for(15100);
    ASSERT_EQ(sim.g.game_mode, MODE_PLAY);
    sim.tap(VK_M);
    EXPECT_TRUE(sim.f.sound_on);
    EXPECT_EQ(text.text, "Zvuk zapnut");
    sim.run_for(1000);
    sim.tap(VK_M);
    EXPECT_FALSE(sim.f.sound_on);
    EXPECT_EQ(text.text, "Zvuk vypnut");
    sim.run_for(1000);
    EXPECT_TRUE(sign.visible) << "the second press shows for its whole moment";
    sim.run_for(600);
    EXPECT_FALSE(sign.visible);
    // M typed into the password box is a letter: no sign.
    sim.key(VK_ESCAPE, true);
    for (int i = 0; i < 3 && !sim.visible(S_MENU_PAUSE); ++i) sim.run_frames(1);
    sim.key(VK_ESCAPE, false);
    sim.click(C_PAUSE_PASSWORD);
    sim.tap(VK_M);
    EXPECT_FALSE(sign.visible);
    EXPECT_FALSE(sim.f.sound_on);
    // In the editor.
    Sim editor;
    to_main_menu(editor);
    editor.tap(VK_E);
    ASSERT_EQ(editor.g.game_mode, MODE_EDITOR);
    editor.tap(VK_M);
    EXPECT_TRUE(editor.f.surf[S_NOTICE].visible);
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

// ---- menus by keyboard --------------------------------------------------------

TEST(MenuKeys, UpAndDownWalkTheShownPanelRoundAndEnterChooses) {
    Sim sim;
    to_main_menu(sim);
    expect_highlight(sim, C_START_GAME);
    struct Step {
        int vk;
        int highlight;
    };
    // The hidden "Editor" item is never among them; the list wraps both ways.
    for (Step s : {Step{VK_DOWN, C_CREDITS}, Step{VK_DOWN, C_HELP}, Step{VK_DOWN, C_QUIT}, Step{VK_DOWN, C_START_GAME},
                   Step{VK_UP, C_QUIT}, Step{VK_UP, C_HELP}}) {
        sim.tap(s.vk);
        expect_highlight(sim, s.highlight);
    }
    sim.tap(VK_RETURN);  // "Pomoc"
    EXPECT_TRUE(sim.visible(S_MENU3));
    EXPECT_FALSE(sim.visible(S_MENU0));
    expect_highlight(sim, C_HELP_BACK);  // the help text is no item
    sim.tap(VK_RETURN);
    EXPECT_TRUE(sim.visible(S_MENU0));
    expect_highlight(sim, C_START_GAME) ;
    sim.tap(VK_RETURN);
    ASSERT_TRUE(sim.visible(S_MENU2));
    expect_highlight(sim, C_NEW_GAME);
    sim.tap(VK_RETURN);
    EXPECT_TRUE(sim.visible(S_NACITAM)) << "the story shows";
    EXPECT_TRUE(highlighted(sim).empty()) << "no panel takes keys under the story";
    sim.tap(VK_DOWN);
    EXPECT_TRUE(highlighted(sim).empty());
}

TEST(MenuKeys, EscapeGoesBackFromEveryPanelThatHasAWayBack) {
    struct Case {
        std::vector<int> clicks;  // from the main menu to the panel
        int panel;
        int back_to;  // the panel shown after Escape
    };
    for (const Case& c : {Case{{C_QUIT}, S_MENU1, S_MENU0}, Case{{C_START_GAME}, S_MENU2, S_MENU0},
                          Case{{C_HELP}, S_MENU3, S_MENU0}, Case{{C_START_GAME, C_ENTER_PASSWORD}, S_MENU_HESLO, S_MENU2},
                          Case{{}, S_MENU0, S_MENU0}}) {
        SCOPED_TRACE(c.panel);
        Sim sim;
        to_main_menu(sim);
        for (int id : c.clicks) sim.click(id);
        ASSERT_EQ(shown_panel(sim.f), c.panel);
        sim.tap(VK_ESCAPE);
        EXPECT_EQ(shown_panel(sim.f), c.back_to);
        EXPECT_FALSE(sim.f.io.ended) << "Escape never quits";
    }
}

TEST(MenuKeys, TheMouseMovesTheHighlightOnlyOverItemsOfTheShownPanel) {
    Sim sim;
    to_main_menu(sim);
    on_hover(sim.f, C_HELP);
    expect_highlight(sim, C_HELP);
    on_hover(sim.f, C_NEW_GAME);  // on menu2, which is hidden
    expect_highlight(sim, C_HELP);
    on_hover(sim.f, C_EDITOR);  // hidden
    expect_highlight(sim, C_HELP);
    sim.tap(VK_DOWN);
    expect_highlight(sim, C_QUIT);
    sim.click(C_QUIT);  // a click still chooses, whatever is highlighted
    EXPECT_TRUE(sim.visible(S_MENU1));
    expect_highlight(sim, C_QUIT_NO);
}

TEST(MenuKeys, EscapeInThePauseMenuResumesButTheEscapeThatPausedDoesNot) {
    Sim sim;
    to_main_menu(sim);
    sim.click(C_START_GAME);
    sim.click(C_NEW_GAME);
    sim.run_for(15100);
    ASSERT_EQ(sim.g.game_mode, MODE_PLAY);
    sim.key(VK_ESCAPE, true);
    sim.run_frames(2);
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    expect_highlight(sim, C_RESUME);
    sim.key(VK_ESCAPE, false);  // the key that paused is let go
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
    EXPECT_FALSE(sim.f.timer1.enabled);
    sim.tap(VK_DOWN);
    expect_highlight(sim, C_PLAY_AGAIN);
    sim.tap(VK_ESCAPE);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    EXPECT_TRUE(sim.f.timer1.enabled && sim.visible(S_BACK));
    sim.run_frames(10);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE)) << "the let-go Escape must not pause again";
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
}

TEST(MenuKeys, AfterALossThePauseMenuOffersPlayAgainFirstAndEscapeStays) {
    Sim sim;
    to_main_menu(sim);
    sim.click(C_START_GAME);
    sim.click(C_NEW_GAME);
    sim.run_for(15100);
    for (int i = 0; i < 3 && sim.g.level_over == 0; ++i) {  // up into the beam of level 0
        sim.key(VK_UP, true);
        for (int k = 0; k < 20 && sim.g.level_over == 0; ++k) sim.run_frames(1);
        sim.key(VK_UP, false);
        sim.run_frames(1);
    }
    ASSERT_EQ(sim.g.player_dead, -1);
    sim.run_for(7000);
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    expect_highlight(sim, C_PLAY_AGAIN);
    sim.tap(VK_ESCAPE);  // nothing to go back to
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
    sim.tap(VK_RETURN);
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_EQ(sim.g.steps, 0);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
}

// The credits close with Escape, Enter or Space as with a click; the key
// that closed them chooses nothing in the menu under them.
TEST(MenuKeys, TheCreditsCloseWithEscapeEnterOrSpace) {
    for (int vk : {VK_ESCAPE, VK_RETURN, VK_SPACE}) {
        SCOPED_TRACE(vk);
        Sim sim;
        to_main_menu(sim);
        sim.tap(VK_DOWN);
        sim.tap(VK_RETURN);  // "Credits"
        ASSERT_TRUE(sim.visible(S_NACITAM));
        sim.tap(VK_DOWN);  // an arrow does not close them
        EXPECT_TRUE(sim.visible(S_NACITAM));
        // The window may hand the game one press twice (once for each widget it
        // passes): the second is the same press, not one on the menu under them.
        sim.key(vk, true);
        sim.key(vk, true);
        sim.key(vk, false);
        EXPECT_FALSE(sim.visible(S_NACITAM));
        EXPECT_EQ(sim.f.ui.credits_open, 0);
        EXPECT_TRUE(sim.visible(S_MENU0)) << "the main menu stays, no item chosen";
        EXPECT_FALSE(sim.visible(S_MENU1) || sim.visible(S_MENU2) || sim.visible(S_MENU3));
        EXPECT_TRUE(sim.f.surf[S_NACITAM].pixels.empty());
        expect_highlight(sim, C_CREDITS);  // where it was: Enter opens them again
        sim.tap(VK_RETURN);
        EXPECT_TRUE(sim.visible(S_NACITAM));
    }
}

// ---- the password box --------------------------------------------------------------

// A refused password is seen, not only heard (with sound off there is no
// sound at all): the panel under the box says so in red until a key or
// another panel; a known password shows no such sign.
TEST(PasswordBox, ARefusedPasswordIsToldInRedOnThePanelUnderTheBox) {
    const struct {
        const char* name;
        int opener;
        bool sound;
        const char* typed;
        int sign;  // -1: none
    } cases[] = {
        {"from Start hry", C_ENTER_PASSWORD, true, "XXXXX", C_WRONG_PASSWORD_START},
        {"from Start hry, sound off", C_ENTER_PASSWORD, false, "XXXXX", C_WRONG_PASSWORD_START},
        {"from the pause menu", C_PAUSE_PASSWORD, true, "KAME", C_WRONG_PASSWORD_PAUSE},
        {"an empty box", C_ENTER_PASSWORD, true, "", C_WRONG_PASSWORD_START},
        {"a known one", C_ENTER_PASSWORD, true, "sklad", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        to_main_menu(sim);
        sim.f.sound_on = c.sound;
        sim.click(C_START_GAME);
        if (c.opener == C_PAUSE_PASSWORD) {
            sim.click(C_NEW_GAME);
            sim.run_for(15100);
            sim.key(VK_ESCAPE, true);
            for (int i = 0; i < 3 && !sim.visible(S_MENU_PAUSE); ++i) sim.run_frames(1);
            sim.key(VK_ESCAPE, false);
            ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
        }
        on_hover(sim.f, c.opener);  // the pointer on the item, as before a click
        sim.click(c.opener);
        on_text_edited(sim.f, C_PASSWORD, c.typed);
        // Enter in the box; the window hands the same press on to the game
        // once the box is gone: it chooses nothing on the panel under it.
        on_enter(sim.f, C_PASSWORD);
        sim.key(VK_RETURN, true);
        sim.key(VK_RETURN, false);
        EXPECT_FALSE(sim.visible(S_MENU_HESLO));
        for (int id : {C_WRONG_PASSWORD_START, C_WRONG_PASSWORD_PAUSE}) {
            EXPECT_EQ(sim.f.ctl[id].visible, id == c.sign) << id;
            EXPECT_EQ(sim.f.ctl[id].text, "Neplatné heslo");
        }
        if (c.sign < 0) {
            EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
            continue;
        }
        const Control& sign = sim.f.ctl[c.sign];
        EXPECT_TRUE(sim.visible(sign.parent)) << "on the panel that shows";
        expect_highlight(sim, c.opener);  // Enter opens the box again, it starts no new game
        EXPECT_EQ(sign.fore_colour & 0xFF, 0xFFu) << "red";
        EXPECT_FALSE(sign.border) << "no menu item";
        on_hover(sim.f, c.opener);
        EXPECT_TRUE(sign.visible) << "the mouse passing by leaves it";
        sim.tap(VK_DOWN);
        EXPECT_FALSE(sign.visible) << "a key takes it away";
        // Shown again, another panel takes it away too.
        sim.click(c.opener);
        on_text_edited(sim.f, C_PASSWORD, "QQQQQ");
        sim.click(C_PASSWORD_OK);
        ASSERT_TRUE(sign.visible);
        sim.click(c.opener);
        EXPECT_FALSE(sign.visible);
    }
}

TEST(PasswordBox, OpensEmptyWithItsHintAndTheKeyboardInIt) {
    for (int opener : {C_ENTER_PASSWORD, C_PAUSE_PASSWORD}) {
        SCOPED_TRACE(opener);
        Sim sim;
        to_main_menu(sim);
        if (opener == C_ENTER_PASSWORD) {
            sim.click(C_START_GAME);
        } else {
            sim.click(C_START_GAME);
            sim.click(C_NEW_GAME);
            sim.run_for(15100);
            sim.key(VK_ESCAPE, true);
            sim.run_frames(2);
            sim.key(VK_ESCAPE, false);
        }
        on_text_edited(sim.f, C_PASSWORD, "AB");
        const uint32_t focus = sim.f.focus_serial;
        sim.click(opener);
        ASSERT_TRUE(sim.visible(S_MENU_HESLO));
        EXPECT_EQ(sim.f.ctl[C_PASSWORD].text, "") << "typing starts from an empty box";
        EXPECT_EQ(sim.f.ctl[C_PASSWORD].placeholder, "HESLO");
        EXPECT_EQ(sim.f.focus_control, C_PASSWORD);
        EXPECT_NE(sim.f.focus_serial, focus) << "the window is asked to put the keyboard there";
        on_escape(sim.f, C_PASSWORD);
        EXPECT_FALSE(sim.visible(S_MENU_HESLO));
        EXPECT_TRUE(sim.visible(opener == C_ENTER_PASSWORD ? S_MENU2 : S_MENU_PAUSE));
    }
}

TEST(PasswordBox, EnterConfirmsWhatWasTypedInTheBoxOrWithTheKeys) {
    struct Case {
        const char* typed;   // into the box, as the window passes it on
        const char* keys;    // or tapped while the box lacks the keyboard
        int level;           // -1: nothing starts
    };
    for (Case c : {Case{"zrcdl", "", 1}, Case{"SkLaD", "", 4}, Case{"", "KONEC", 18}, Case{"", "PAPRSX", 2},
                   Case{"", "KAME", -1}, Case{"", "", -1}, Case{"Žluť", "", -1}}) {
        SCOPED_TRACE(std::string(c.typed) + "/" + c.keys);
        Sim sim;
        to_main_menu(sim);
        sim.click(C_START_GAME);
        sim.click(C_ENTER_PASSWORD);
        if (*c.typed) {
            on_text_edited(sim.f, C_PASSWORD, c.typed);
            on_enter(sim.f, C_PASSWORD);
        } else {
            for (const char* k = c.keys; *k; ++k) sim.tap(*k);
            sim.tap(VK_RETURN);  // the highlight sits on "Potvrdit heslo"
        }
        EXPECT_FALSE(sim.visible(S_MENU_HESLO));
        EXPECT_EQ(sim.f.ctl[C_PASSWORD].text, "");
        if (c.level >= 0) {
            EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
            EXPECT_EQ(sim.f.ui.lev_no, c.level);
        } else {
            EXPECT_EQ(sim.g.game_mode, MODE_MENU);
            EXPECT_TRUE(sim.visible(S_MENU2));
        }
    }
}

// ---- the status line ------------------------------------------------------------------

TEST(StatusLine, Texts) {
    struct Case {
        StatusValues v;
        const char* text;
    };
    const Case cases[] = {
        {{0, "Začátek", 0, 0, 0, 0, ""}, "Úroveň 0: Začátek  ·  kroky 0  ·  čas 0:00"},
        {{4, "Sklad", 253, 65, 16, 5, ""}, "Úroveň 4: Sklad  ·  kroky 253  ·  čas 1:05  ·  cíle 5/16"},
        {{18, "Poslední sklad", 987, 3600, 38, 38, ""}, "Úroveň 18: Poslední sklad  ·  kroky 987  ·  čas 60:00  ·  cíle 38/38"},
        {{7, "", 3, 9, 0, 0, ""}, "Úroveň 7  ·  kroky 3  ·  čas 0:09"},
        {{-1, "mujlevel", 12, 59, 2, 0, ""}, "Mapa: mujlevel  ·  kroky 12  ·  čas 0:59  ·  cíle 0/2"},
        {{-1, "", 1, 60, 0, 0, ""}, "Mapa: bez názvu  ·  kroky 1  ·  čas 1:00"},
        {{12, "Bardak", 40, 61, 3, 1, "Microban"}, "Microban 12: Bardak  ·  kroky 40  ·  čas 1:01  ·  cíle 1/3"},
        {{1, "", 0, 0, 2, 2, "gri0001"}, "gri0001 1  ·  kroky 0  ·  čas 0:00  ·  cíle 2/2"},
    };
    for (const Case& c : cases) EXPECT_EQ(status_line_text(c.v), c.text);
}

TEST(StatusLine, FollowsStepsTimeAndGoalsAndChangesOnlyWithThem) {
    Sim sim;
    to_main_menu(sim);
    sim.click(C_START_GAME);
    sim.click(C_ENTER_PASSWORD);
    on_text_edited(sim.f, C_PASSWORD, "SKLAD");  // level 4: twelve goals
    on_enter(sim.f, C_PASSWORD);
    ASSERT_EQ(sim.f.ui.lev_no, 4);
    const Control& line = sim.f.ctl[C_STATUS];
    EXPECT_EQ(line.text, "Úroveň 4: Sklad  ·  kroky 0  ·  čas 0:00  ·  cíle 0/12");
    EXPECT_EQ(line.parent, S_LISTA_D);
    EXPECT_EQ(line.fore_colour, sim.f.ctl[C_FPS].fore_colour);
    sim.run_frames(1);
    // Standing still: the label is not touched, frame after frame, within a second.
    const uint32_t serial = line.serial;
    sim.run_frames(40);
    EXPECT_EQ(line.serial, serial);
    sim.run_for(2000);
    EXPECT_EQ(line.text, "Úroveň 4: Sklad  ·  kroky 0  ·  čas 0:02  ·  cíle 0/12");
    // The stored solution's moves, up to the push that lands the first stone
    // on a goal: the line shows it in the frame it lands.
    GameState& g = sim.g;
    std::vector<Move> moves;
    std::string error;
    ASSERT_TRUE(parse_moves(builtin_solution(4), moves, error)) << error;  // its comments are no moves
    size_t made = 0;
    for (const Move& m : moves) {
        if (m.key == 'w') continue;
        ASSERT_TRUE(sim.walk(std::string(1, m.key)));
        ++made;
        if (status_values(sim.f).covered > 0) break;
    }
    ASSERT_EQ(status_values(sim.f).covered, 1) << "after " << made << " moves";
    EXPECT_EQ(line.text, "Úroveň 4: Sklad  ·  kroky " + std::to_string(g.steps) + "  ·  čas " +
                             std::to_string(sim.f.ui.play_secs / 60) + ":" + (sim.f.ui.play_secs % 60 < 10 ? "0" : "") +
                             std::to_string(sim.f.ui.play_secs % 60) + "  ·  cíle 1/12");
    // Taken back: the line follows the undo at once.
    sim.tap(VK_Z);
    EXPECT_EQ(status_values(sim.f).covered, 0);
    EXPECT_NE(line.text.find("cíle 0/12"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("kroky " + std::to_string(g.steps) + " "), std::string::npos) << line.text;
}

// Goal squares count only where covering them can win the level: all of them
// within the hero's reach. A flag level's yard of goal squares sealed behind
// walls is scenery, and "cíle 0/49" there would send the player hunting.
TEST(StatusLine, CountsGoalsOnlyWhereCoveringThemCanWin) {
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        int goals;
    };
    const Case cases[] = {
        {"goals in reach, no flag", {"########", "#@.o.+.#", "#..o.+.#", "########"}, 2},
        {"a flag and goals in reach: either wins", {"########", "#@.o.+F#", "#......#", "########"}, 1},
        {"a flag and goals sealed behind walls", {"########", "#@.o..F#", "########", "#+++#++#", "########"}, 0},
        {"one goal in reach, one sealed: covering can never win",
         {"########", "#@.o.+.#", "#.o.####", "####+#.#", "########"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "size 8 " + std::to_string(c.rows.size()) + "\ncamera 0 0\n";
        std::string map;
        for (size_t y = 0; y < c.rows.size(); ++y) {
            std::string row = c.rows[y];
            const size_t at = row.find('@');
            if (at != std::string::npos) {
                text += "hero " + std::to_string(at + 1) + " " + std::to_string(y + 1) + "\n";
                row[at] = '.';
            }
            map += row + "\n";
        }
        LevelData level;
        std::string error;
        ASSERT_TRUE(level_from_text(text + "map\n" + map, level, error)) << error;
        Sim sim;
        ASSERT_TRUE(load_level_bytes(sim.f, serialise_level(level), false));
        const StatusValues v = status_values(sim.f);
        EXPECT_EQ(v.goals, c.goals);
        EXPECT_EQ(v.covered, 0);
    }
    // The built-in levels: level 3's 49 goal squares are its yard, level 4 is
    // won by covering its twelve.
    for (const auto& [level, goals] : {std::pair{3, 0}, std::pair{4, 12}, std::pair{12, 0}, std::pair{18, 32}}) {
        Sim sim;
        ASSERT_TRUE(load_level(sim.f, "", static_cast<int16_t>(level)));
        EXPECT_EQ(status_values(sim.f).goals, goals) << "level " << level;
    }
}

// ---- the levels' names -----------------------------------------------------------------

TEST(LevelNames, TheBuiltInTableMatchesTheLevelsDocument) {
    std::ifstream doc(std::string(ZORKIN_SOURCE_DIR) + "/docs/levels.md");
    ASSERT_TRUE(doc) << "docs/levels.md";
    const std::regex row(R"(^\| (\d+) \| ([^|]+?) \| [^|]*[a-z][^|]* \|)");
    int rows = 0;
    for (std::string line; std::getline(doc, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const int n = std::stoi(m[1]);
        EXPECT_EQ(builtin_level_name(n), m[2].str()) << "level " << n;
        ++rows;
    }
    EXPECT_EQ(rows, LEVEL_COUNT);
    EXPECT_STREQ(builtin_level_name(LEVEL_COUNT), "");
    EXPECT_STREQ(builtin_level_name(-1), "");
}

TEST(LevelNames, NameLinesInTheLevelText) {
    const std::string rest = "size 1 1\ncamera 0 0\nhero 1 1\nmap\n.\n";
    struct Case {
        std::string text;
        const char* name;   // nullptr: refused
        const char* error;  // part of the message when refused
    };
    const Case cases[] = {
        {"name Sklad\n" + rest, "Sklad", ""},
        {"; a comment\nname  Bludiště zrcadel  \n" + rest, "Bludiště zrcadel", ""},
        {rest, "", ""},
        {"name A\nname B\n" + rest, nullptr, "line 2: \"name\" given twice"},
        {"name\n" + rest, nullptr, "line 1: \"name\" needs the level's name"},
        {"name a\tb\n" + rest, nullptr, "line 1: the name holds a control character"},
        {rest.substr(0, rest.find("map")) + "map\nname X\n.\n", nullptr, "line 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelData lv;
        std::string error, name = "old";
        const bool ok = level_from_text(c.text, lv, error, &name);
        EXPECT_EQ(ok, c.name != nullptr) << error;
        if (ok) EXPECT_EQ(name, c.name);
        else EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    LevelData lv;
    std::string error, name;
    ASSERT_TRUE(level_from_text(rest, lv, error));
    ASSERT_TRUE(level_from_text(level_to_text(lv, "Řetěz"), lv, error, &name));
    EXPECT_EQ(name, "Řetěz");
    EXPECT_EQ(level_to_text(lv).find("name"), std::string::npos);
}

// ---- a stone on a goal ------------------------------------------------------------------

// With the program's own pictures: a stone on a goal square is drawn from the
// goal sheet, one on plain floor from the plain one, in every floor theme,
// both stone pictures; and the two looks differ over most of the stone.
TEST(StoneOnGoal, DrawnFromItsOwnSheetInEveryTheme) {
    Sim sim(false);
    Form1& f = sim.f;
    GameState& g = sim.g;
    g.cam_x = g.cam_y = -1;
    g.cam_px = -64;
    g.cam_py = -52;
    g.player_x = 9;
    g.player_y = 9;
    g.player_px = 64 * 9;
    g.player_py = 52 * 9;
    const int r = 3, c = 3;
    const int32_t ox = 64 * c - 64, oy = 52 * r - 52;
    for (int16_t group = 0; group < 4; ++group)
        for (int16_t dir = 1; dir <= 2; ++dir)
            for (int16_t goal = 0; goal <= 1; ++goal) {
                SCOPED_TRACE("theme " + std::to_string(group) + " dir " + std::to_string(dir) + " goal " +
                             std::to_string(goal));
                g.lev_group = group;
                g.map.at(r, c) = Cell{};
                g.map.at(r, c).kind = KIND_STONE;
                g.map.at(r, c).dir = dir;
                g.map.at(r, c).goal = goal;
                draw_play_field(f.surf, f.view, g);
                const Surface& sheet = f.surf[goal ? S_GFX_STONE_GOAL : S_GFX_STONE];
                const Surface& mask = f.surf[goal ? S_MASK_STONE_GOAL : S_MASK_STONE];
                const Surface& other = f.surf[goal ? S_GFX_STONE : S_GFX_STONE_GOAL];
                int opaque = 0, same = 0, differs = 0;
                for (int32_t y = 0; y < 85; ++y)
                    for (int32_t x = 0; x < 64; ++x) {
                        const int32_t sx = 64 * (dir - 1) + x;
                        if (read_pixel(mask, sx, y) != COLOUR_BLACK) continue;
                        ++opaque;
                        const uint32_t drawn = read_pixel(f.surf[S_BACK], ox + x, oy + y);
                        same += drawn == read_pixel(sheet, sx, y);
                        differs += drawn != read_pixel(other, sx, y);
                    }
                ASSERT_GT(opaque, 1500) << "the stone covers much of its frame";
                EXPECT_EQ(same, opaque);
                EXPECT_GT(differs, opaque * 9 / 10) << "a covered goal shows at a glance";
            }
}

// ---- the keys on the help's second page ------------------------------------------------

TEST(HelpKeys, TheSecondPageListsTheKeysAndTheHelpOpensOnTheFirst) {
    Sim sim;
    to_main_menu(sim);
    const Control& text = sim.f.ctl[C_HELP_TEXT];
    const Control& keys = sim.f.ctl[C_HELP_KEYS];
    const Control& page = sim.f.ctl[C_HELP_PAGE];
    for (int round = 0; round < 2; ++round) {
        sim.click(C_HELP);
        EXPECT_TRUE(text.visible);
        EXPECT_FALSE(keys.visible);
        EXPECT_EQ(page.text, "Klávesy");
        sim.click(C_HELP_PAGE);
        EXPECT_FALSE(text.visible);
        EXPECT_TRUE(keys.visible);
        EXPECT_EQ(page.text, "Pomoc");
        for (const char* key : {"Šipky", "Shift", "Esc", "Enter", "F11", "E v hlavním menu"})
            EXPECT_NE(keys.text.find(key), std::string::npos) << key;
        sim.click(C_HELP_BACK);  // left on the second page: the next visit starts on the first
        ASSERT_TRUE(sim.visible(S_MENU0));
    }
    sim.click(C_HELP);
    sim.tap(VK_DOWN);
    expect_highlight(sim, C_HELP_PAGE);
    sim.tap(VK_RETURN);
    EXPECT_TRUE(keys.visible);
}
