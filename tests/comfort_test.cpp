// Player comfort: the menus and the password box by keyboard, the status
// line in the bottom bar with the levels' names, stones that show they stand
// on a goal.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_keys.h"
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

// ---- the password box --------------------------------------------------------------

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
            EXPECT_EQ(sim.g.lev_no, c.level);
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
        {{0, "Začátek", 0, 0, 0, 0}, "Úroveň 0: Začátek  ·  kroky 0  ·  čas 0:00"},
        {{4, "Sklad", 253, 65, 16, 5}, "Úroveň 4: Sklad  ·  kroky 253  ·  čas 1:05  ·  cíle 5/16"},
        {{18, "Poslední sklad", 987, 3600, 38, 38}, "Úroveň 18: Poslední sklad  ·  kroky 987  ·  čas 60:00  ·  cíle 38/38"},
        {{7, "", 3, 9, 0, 0}, "Úroveň 7  ·  kroky 3  ·  čas 0:09"},
        {{-1, "mujlevel", 12, 59, 2, 0}, "Mapa: mujlevel  ·  kroky 12  ·  čas 0:59  ·  cíle 0/2"},
        {{-1, "", 1, 60, 0, 0}, "Mapa: bez názvu  ·  kroky 1  ·  čas 1:00"},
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
    ASSERT_EQ(sim.g.lev_no, 4);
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
                             std::to_string(g.play_secs / 60) + ":" + (g.play_secs % 60 < 10 ? "0" : "") +
                             std::to_string(g.play_secs % 60) + "  ·  cíle 1/12");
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
