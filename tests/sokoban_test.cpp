// The plain-text Sokoban format taken in as the game's own levels, the LURD
// solutions, the marks of goals under stones in the level format, and the
// levels' content keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/resources.h"
#include "level/goal_marks.h"
#include "level/level_format.h"
#include "level/level_key.h"
#include "level/level_set.h"
#include "level/level_text.h"
#include "level/lurd.h"
#include "level/set_files.h"
#include "level/sokoban.h"

namespace fs = std::filesystem;

namespace {

SokobanSet read_ok(const std::string& text, const std::string& stem = "file") {
    SokobanSet set;
    const SokobanRead r = read_sokoban(text, stem, set);
    EXPECT_EQ(r.error, SOKOBAN_FILE_OK) << sokoban_file_error_en(r);
    return set;
}

// The cells of a level as the game's level text shows them (`*` a stone on a goal).
std::vector<std::string> rows_of(const LevelData& lv) {
    const std::string text = level_to_text(lv);
    std::vector<std::string> rows;
    const size_t map = text.find("map\n");
    size_t at = map + 4;
    for (size_t next; (next = text.find('\n', at)) != std::string::npos; at = next + 1) rows.push_back(text.substr(at, next - at));
    return rows;
}

const char* const SMALL =
    "#####\n"
    "#@$.#\n"
    "#+*-#\n"  // a second player: refused below, read here for its cells
    "#####\n";

}  // namespace

// Every sign of the format becomes its cell; the map sits in the middle of a
// play screen (10 x 8) when it is smaller, and the start camera stays inside.
TEST(Sokoban, SignsBecomeCellsAndSmallMapsAreCentred) {
    const SokobanSet set = read_ok(
        "######\n"
        "#@ $.#\n"
        "#-*_ #\n"
        "#.$  #\n"
        "######\n");
    ASSERT_EQ(set.levels.size(), 1u);
    const SokobanLevel& l = set.levels[0];
    ASSERT_TRUE(l.fits()) << sokoban_unfit_en(l);
    EXPECT_EQ(l.width, 6);
    EXPECT_EQ(l.height, 5);
    EXPECT_EQ(l.boxes, 3);
    EXPECT_EQ(l.goals, 3);
    const LevelData& lv = l.level;
    ASSERT_EQ(lv.width, 10);
    ASSERT_EQ(lv.height, 8);
    // Two columns of floor left, one row above: (10 - 6) / 2 and (8 - 5) / 2.
    const std::vector<std::string> rows = rows_of(lv);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], "..........");
    EXPECT_EQ(rows[1], "..######..");
    EXPECT_EQ(rows[2], "..#..O+#..");
    EXPECT_EQ(rows[3], "..#.*..#..");
    EXPECT_EQ(rows[4], "..#+O..#..");
    EXPECT_EQ(rows[5], "..######..");
    EXPECT_EQ(rows[6], "..........");
    EXPECT_EQ(lv.player_x, 4);
    EXPECT_EQ(lv.player_y, 3);
    EXPECT_EQ(lv.start_cam_x, 0);
    EXPECT_EQ(lv.start_cam_y, 0);
    ASSERT_EQ(lv.covered_goals.size(), 1u);
    EXPECT_EQ(lv.covered_goals[0], std::make_pair(uint8_t(5), uint8_t(4)));
    EXPECT_EQ(level_fit(lv), LEVEL_FITS);
}

// The player on a goal stands on goal floor; the camera of a big map follows
// the hero's start and stays inside the map.
TEST(Sokoban, PlayerOnGoalAndTheStartCameraOfABigMap) {
    std::string text = std::string(30, '#') + "\n";
    for (int r = 0; r < 20; ++r) text += "#" + std::string(28, ' ') + "#\n";
    text += std::string(30, '#') + "\n";
    text[31 * 18 + 25] = '+';  // row 18, column 25 (0-based)
    text[31 * 5 + 3] = '$';
    const SokobanSet set = read_ok(text);
    ASSERT_TRUE(set.levels[0].fits()) << sokoban_unfit_en(set.levels[0]);
    const LevelData& lv = set.levels[0].level;
    EXPECT_EQ(lv.width, 30);
    EXPECT_EQ(lv.height, 22);
    EXPECT_EQ(lv.player_x, 26);
    EXPECT_EQ(lv.player_y, 19);
    EXPECT_EQ(lv.kind(19, 26), 0);
    EXPECT_EQ(lv.dir(19, 26), 2);
    EXPECT_EQ(lv.start_cam_x, 20);  // 30 - 10: the right edge
    EXPECT_EQ(lv.start_cam_y, 14);  // 22 - 8: the bottom
}

// What the game cannot play is kept with its reason; the rest reads.
TEST(Sokoban, LevelsTheGameCannotPlaySayWhy) {
    struct Case {
        const char* map;
        SokobanUnfit unfit;
        const char* reason;
    };
    const Case cases[] = {
        {"#####\n#$ .#\n#####\n", SOKOBAN_NO_PLAYER, "no player (@ or +)"},
        {SMALL, SOKOBAN_PLAYERS, "2 players: the game has one hero"},
        {"#####\n#@$ #\n#####\n", SOKOBAN_NO_GOALS, "no goal squares"},
        {"######\n#@$$.#\n######\n", SOKOBAN_COUNTS, "2 boxes for 1 goals: every goal takes a box"},
        {"#####\n#@* #\n#####\n", SOKOBAN_SOLVED, "every box starts on a goal"},
    };
    for (const Case& c : cases) {
        const SokobanSet set = read_ok(c.map);
        ASSERT_EQ(set.levels.size(), 1u) << c.map;
        EXPECT_EQ(set.levels[0].unfit, c.unfit) << c.map;
        EXPECT_EQ(sokoban_unfit_en(set.levels[0]), c.reason) << c.map;
    }
    std::string big;
    for (int r = 0; r < 3; ++r) big += std::string(40, '#') + "\n";
    big[41 + 1] = '@', big[41 + 2] = '$', big[41 + 3] = '.', big[41 + 4] = ' ';
    const SokobanSet set = read_ok(big);
    EXPECT_EQ(set.levels[0].unfit, SOKOBAN_TOO_BIG);
    EXPECT_EQ(sokoban_unfit_en(set.levels[0]), "40 x 8 squares: the game plays at most 37 x 37");
    // 37 fits exactly.
    std::string edge;
    for (int r = 0; r < 3; ++r) edge += std::string(37, '#') + "\n";
    edge[38 + 1] = '@', edge[38 + 2] = '$', edge[38 + 3] = '.';
    EXPECT_TRUE(read_ok(edge).levels[0].fits());
}

// A map the player can walk off gets a wall round it: the hero never steps
// onto a level's outer ring, and the player could walk along this one's edge.
TEST(Sokoban, AnOpenMapGetsAWallRound) {
    const std::string open = std::string(12, '#') + "\n" + "@ $.       #\n" + std::string(12, '#') + "\n";
    const SokobanSet set = read_ok(open);
    ASSERT_TRUE(set.levels[0].fits());
    const LevelData& lv = set.levels[0].level;
    EXPECT_EQ(lv.width, 14);
    EXPECT_EQ(lv.height, 8);
    EXPECT_EQ(set.levels[0].played_width, 14);
    const std::vector<std::string> rows = rows_of(lv);
    EXPECT_EQ(rows[2], "##############");
    EXPECT_EQ(rows[3], "#..O+.......##");
    EXPECT_EQ(lv.player_x, 2);
    // A closed map of the same size gets none.
    const std::string closed = std::string(12, '#') + "\n" + "#@$.       #\n" + std::string(12, '#') + "\n";
    EXPECT_EQ(read_ok(closed).levels[0].level.width, 12);
}

// Names: the file's first lines name the set, a Title: line (after the map or
// before it) or the comment just before the map names a level, Author: lines
// give the credit; a comment block is no name.
TEST(Sokoban, NamesCreditsAndTheSetsName) {
    const SokobanSet set = read_ok(
        "Microcosmos\n"
        "Author: Set Maker\n"
        "; made for friends\n"
        "\n"
        "; 1\n"
        "#####\n#@$.#\n#####\n"
        "Title: First\n"
        "Comment:\n"
        "color purple\n"
        "\n"
        "Comment-End:\n"
        "\n"
        "Level two\n"
        "#####\n#@$.#\n#####\n"
        "Author: Someone Else\n"
        "\n"
        "Title: Third\n"
        "#####\n#.$@#\n#####\n");
    EXPECT_EQ(set.name, "Microcosmos");
    ASSERT_EQ(set.levels.size(), 3u);
    EXPECT_EQ(set.levels[0].name, "First");
    EXPECT_EQ(set.levels[0].credit, "Set Maker");
    EXPECT_EQ(set.levels[1].name, "Level two");
    EXPECT_EQ(set.levels[1].credit, "Someone Else");
    EXPECT_EQ(set.levels[2].name, "Third");
    EXPECT_EQ(set.levels[2].number, 3);
    // A file with nothing before its map (or only a number) is named by the file.
    EXPECT_EQ(read_ok("#####\n#@$.#\n#####\nTitle: Only\n", "gri0001").name, "gri0001");
    EXPECT_EQ(read_ok("#####\n#@$.#\n#####\nTitle: Only\n", "gri0001").levels[0].name, "Only");
    EXPECT_EQ(read_ok(";  1\n\n#####\n#@$.#\n#####\n", "microban01_0001").name, "microban01_0001");
    // Latin-1 titles come out as UTF-8.
    EXPECT_EQ(read_ok("Title: Caf\xE9\n#####\n#@$.#\n#####\n").name, "Caf\xC3\xA9");
}

// Blank lines and any other text split levels; rows of '-' or '_' are floor.
TEST(Sokoban, LevelsAreRunsOfMapRows) {
    const SokobanSet set = read_ok(
        "#####\n#@$.#\n#####\n"
        "text between\n"
        "#####\n#@$.#\n#####\n"
        "\n\n"
        "######\n#@-$.#\n#_____#\n######\n");
    ASSERT_EQ(set.levels.size(), 3u);
    EXPECT_EQ(set.levels[2].height, 4);
    EXPECT_EQ(set.levels[2].width, 7);
    EXPECT_TRUE(set.levels[2].fits());
}

// A byte order mark and Windows line ends read as plain text does; a file
// that is no text, empty, UTF-16 or too long is refused whole with its reason.
TEST(Sokoban, FileEncodingsAndBadFiles) {
    const std::string plain = "Set\n#####\n#@$.#\n#####\nTitle: A\n";
    std::string crlf;
    for (char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {"\xEF\xBB\xBF" + plain, crlf, "\xEF\xBB\xBF" + crlf, plain.substr(0, plain.size() - 1)}) {
        const SokobanSet set = read_ok(text);
        EXPECT_EQ(set.name, "Set");
        ASSERT_EQ(set.levels.size(), 1u);
        EXPECT_EQ(set.levels[0].name, "A");
        EXPECT_EQ(set.levels[0].level.cells, read_ok(plain).levels[0].level.cells);
    }
    struct Bad {
        std::string text;
        SokobanFileError error;
    };
    const Bad bad[] = {
        {"", SOKOBAN_EMPTY},
        {"  \n\n\t\n", SOKOBAN_EMPTY},
        {std::string("#####\n#@$.#\0\n#####\n", 18), SOKOBAN_NOT_TEXT},
        {"\xFF\xFE#\0#\0", SOKOBAN_UTF16},
        {"just some words\nand more\n", SOKOBAN_NO_LEVEL},
        {std::string(SOKOBAN_MAX_BYTES + 1, '#'), SOKOBAN_TOO_LONG},
    };
    for (const Bad& b : bad) {
        SokobanSet set;
        const SokobanRead r = read_sokoban(b.text, "x", set);
        EXPECT_EQ(r.error, b.error) << b.text.substr(0, 40);
        EXPECT_FALSE(sokoban_file_error_en(r).empty());
        EXPECT_TRUE(set.levels.empty());
    }
    SokobanSet set;
    EXPECT_EQ(read_sokoban(std::string("#####\n#@\x01", 9), "x", set).offset, 8u);
}

// A stone on its goal survives the level format, its text and the way back
// to Sokoban; levels written before the marks existed read exactly as before.
TEST(GoalMarks, StonesOnGoalsSurviveBytesTextAndSokoban) {
    const SokobanLevel l = read_ok("#######\n#@*$. #\n#  *  #\n#######\n").levels[0];
    ASSERT_TRUE(l.fits());
    const LevelData& lv = l.level;
    ASSERT_EQ(lv.covered_goals.size(), 2u);
    ASSERT_TRUE(goal_marks_valid(lv));

    const std::vector<uint8_t> bytes = serialise_level(lv);
    EXPECT_EQ(bytes.size(), level_byte_count(lv.width, lv.height) + 4 + 2 + 2 * 2);
    LevelData back;
    ASSERT_TRUE(parse_level(bytes, back));
    EXPECT_EQ(back.covered_goals, lv.covered_goals);
    std::vector<uint8_t> padded = bytes;
    pad_to_four(padded);
    ASSERT_TRUE(parse_level(padded, back));
    EXPECT_EQ(back.covered_goals, lv.covered_goals);

    const std::string text = level_to_text(lv);
    EXPECT_NE(text.find('*'), std::string::npos);
    std::string error;
    ASSERT_TRUE(level_from_text(text, back, error)) << error;
    EXPECT_EQ(back.covered_goals, lv.covered_goals);
    EXPECT_EQ(back.cells, lv.cells);
    // Any kind on a goal, in the escape form.
    LevelData odd = lv;
    odd.cells[2 * (2 * lv.width + 2)] = 3;  // a bomb in the wall's place, row 3, column 3
    odd.covered_goals = {{3, 3}};
    ASSERT_TRUE(goal_marks_valid(odd));
    ASSERT_TRUE(level_from_text(level_to_text(odd), back, error)) << error;
    EXPECT_EQ(back.covered_goals, odd.covered_goals);
    EXPECT_FALSE(level_from_text("size 2 1\ncamera 0 0\nhero 1 1\nmap\n[0,1+].\n", back, error));

    std::string sok;
    ASSERT_EQ(sokoban_text(lv, "Back", sok), SOKOBAN_EXPORTED);
    EXPECT_EQ(sok, "#######\n#@*$. #\n#  *  #\n#######\nTitle: Back\n");
    const SokobanSet again = read_ok(sok);
    EXPECT_EQ(again.levels[0].level.cells, lv.cells);
    EXPECT_EQ(again.levels[0].level.covered_goals, lv.covered_goals);
    EXPECT_EQ(again.levels[0].name, "Back");
}

// Bytes after the cells that are no valid marks change nothing: the zero fill
// of the built-in levels, any junk, and a tag whose marks are out of place.
TEST(GoalMarks, OtherBytesAfterTheCellsAreIgnoredAsBefore) {
    for (int n = 0; n < 19; ++n) {
        std::vector<uint8_t> stored;
        ASSERT_TRUE(custom_resource(101 + n, stored));
        LevelData lv;
        ASSERT_TRUE(parse_level(stored, lv));
        EXPECT_TRUE(lv.covered_goals.empty()) << n;
        // Written again it is the stored bytes without their fill.
        std::vector<uint8_t> again = serialise_level(lv);
        pad_to_four(again);
        EXPECT_EQ(again, stored) << n;
    }
    const std::vector<uint8_t> level = {0, 2, 1, 0, 0, 0, 1, 1, 1, 1, 2, 2};  // a wall and a stone
    const std::vector<std::vector<uint8_t>> tails = {
        {},
        {'x', 'y', 'z'},
        {'g', 'o', 'a', 'l'},                    // no count
        {'g', 'o', 'a', 'l', 0, 0},              // none
        {'g', 'o', 'a', 'l', 1, 0, 1},           // cut short
        {'g', 'o', 'a', 'l', 1, 0, 3, 1},        // outside the map
        {'g', 'o', 'a', 'l', 1, 0, 0, 1},        // column 0
        {'g', 'o', 'a', 'l', 2, 0, 2, 1, 2, 1},  // twice
        {'G', 'O', 'A', 'L', 1, 0, 2, 1},        // another tag
    };
    for (const auto& tail : tails) {
        std::vector<uint8_t> bytes = level;
        for (uint8_t b : tail) bytes.push_back(b);
        LevelData lv;
        ASSERT_TRUE(parse_level(bytes, lv));
        EXPECT_TRUE(lv.covered_goals.empty()) << tail.size();
        EXPECT_EQ(serialise_level(lv), level);
    }
    // A mark on floor is none either: a goal square there is floor with dir 2.
    std::vector<uint8_t> on_floor = {0, 2, 1, 0, 0, 0, 1, 1, 0, 1, 2, 2, 'g', 'o', 'a', 'l', 1, 0, 1, 1};
    LevelData lv;
    ASSERT_TRUE(parse_level(on_floor, lv));
    EXPECT_TRUE(lv.covered_goals.empty());
    // The stone's mark reads.
    on_floor[18] = 2;
    ASSERT_TRUE(parse_level(on_floor, lv));
    ASSERT_EQ(lv.covered_goals.size(), 1u);
    EXPECT_TRUE(starts_as_goal(lv, 1, 2));
    EXPECT_FALSE(starts_as_goal(lv, 1, 1));
}

// A level's key follows what is played: not its reserved bytes, its fill or a
// file's name; any square, the hero or a goal under a stone changes it.
TEST(LevelKey, FollowsThePlayedLevel) {
    const LevelData lv = read_ok("#######\n#@*$. #\n#######\n").levels[0].level;
    const uint64_t key = level_key(lv);
    LevelData same = lv;
    same.reserved0 = 7;
    same.reserved3 = 9;
    EXPECT_EQ(level_key(same), key);
    LevelData moved = lv;
    ++moved.player_x;
    LevelData uncovered = lv;
    uncovered.covered_goals.clear();
    LevelData changed = lv;
    changed.cells[0] = 1;
    for (const LevelData* other : {&moved, &uncovered, &changed}) EXPECT_NE(level_key(*other), key);
    uint64_t back = 0;
    ASSERT_TRUE(parse_level_key(level_key_text(key), back));
    EXPECT_EQ(back, key);
    EXPECT_EQ(level_key_text(0x0123456789abcdefull), "0123456789abcdef");
    for (const char* bad : {"", "0123456789abcde", "0123456789abcdeF", "0123456789abcdefa", "012345678-abcdef"})
        EXPECT_FALSE(parse_level_key(bad, back)) << bad;
}

// LURD: letters, upper case for pushes, counts and groups, spaces anywhere.
TEST(Lurd, ReadsStepsCountsAndGroups) {
    struct Case {
        const char* text;
        const char* steps;  // as lurd_text writes them
    };
    const Case cases[] = {
        {"lurd", "lurd"},
        {"LuRd", "LuRd"},
        {"3r", "rrr"},
        {"2(dull)", "dulldull"},
        {"2(3rL)u", "rrrLrrrLu"},
        {"12l", "llllllllllll"},
        {"1\n2 l", "llllllllllll"},
        {" l u\r\n r\td ", "lurd"},
        {"2()r", "r"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::vector<LurdMove> moves;
        std::string error;
        ASSERT_TRUE(parse_lurd(c.text, moves, error)) << c.text << ": " << error;
        EXPECT_EQ(lurd_text(moves), c.steps) << c.text;
    }
    std::vector<LurdMove> moves;
    std::string error;
    ASSERT_TRUE(parse_lurd("lUr", moves, error));
    EXPECT_EQ(moves, (std::vector<LurdMove>{{'l', false}, {'u', true}, {'r', false}}));
}

TEST(Lurd, RefusesWhatIsNoSolution) {
    const std::string deep = std::string(LURD_MAX_DEPTH + 1, '(') + "r" + std::string(LURD_MAX_DEPTH + 1, ')');
    for (const std::string& bad : {std::string("3"), std::string("(r"), std::string("r)"), std::string("0r"),
                                   std::string("lurdx"), std::string("3)"), std::string("999999(999999(r))"),
                                   std::string("1000001r"), deep}) {
        std::vector<LurdMove> moves;
        std::string error;
        EXPECT_FALSE(parse_lurd(bad, moves, error)) << bad.substr(0, 30);
        EXPECT_NE(error.find("offset"), std::string::npos) << error;
    }
    // The most there may be is read.
    std::vector<LurdMove> moves;
    std::string error;
    ASSERT_TRUE(parse_lurd("1000(1000(r))", moves, error)) << error;
    EXPECT_EQ(moves.size(), LURD_MAX_MOVES);
    EXPECT_TRUE(looks_like_lurd("3r2(dull) L"));
    EXPECT_FALSE(looks_like_lurd("Title: x"));
    EXPECT_FALSE(looks_like_lurd("12"));
}

// Solutions come with the levels: a Solution section in the file, or a .sol
// file beside it (all of it for one level, a paragraph a level for more).
TEST(Sokoban, SolutionsInTheFileAndBeside) {
    SokobanSet set = read_ok(
        "#####\n#@$.#\n#####\n"
        "Title: One\n"
        "Solution (moves 1, pushes 1):\n"
        "R\n"
        "\n"
        "#####\n#.$@#\n#####\n"
        "Solution: L\n"
        "\n"
        "#####\n#@$.#\n#####\n");
    ASSERT_EQ(set.levels.size(), 3u);
    EXPECT_TRUE(set.levels[0].has_solution);
    EXPECT_EQ(lurd_text(set.levels[0].solution), "R");
    EXPECT_EQ(set.levels[0].name, "One");
    EXPECT_EQ(lurd_text(set.levels[1].solution), "L");
    EXPECT_FALSE(set.levels[2].has_solution);
    std::string error;
    EXPECT_FALSE(attach_solutions("r\n", set, error));
    EXPECT_EQ(error, "1 solutions for 3 levels");
    ASSERT_TRUE(attach_solutions("u\n\nu\n\n2(r)\n", set, error)) << error;
    EXPECT_EQ(lurd_text(set.levels[0].solution), "R");  // its own stays
    EXPECT_EQ(lurd_text(set.levels[2].solution), "rr");
    SokobanSet one = read_ok("#####\n#@$.#\n#####\n");
    ASSERT_TRUE(attach_solutions("3r\n2(dull)\n", one, error)) << error;
    EXPECT_EQ(lurd_text(one.levels[0].solution), "rrrdulldull");
}

// Levels the Sokoban format has no sign for are not exported.
TEST(Sokoban, ExportRefusesTheGamesOwnObjects) {
    std::vector<uint8_t> bytes;
    for (int n : {0, 2, 5}) {
        ASSERT_TRUE(custom_resource(101 + n, bytes));
        LevelData lv;
        ASSERT_TRUE(parse_level(bytes, lv));
        std::string out;
        EXPECT_EQ(sokoban_text(lv, "", out), SOKOBAN_OBJECTS) << n;
    }
    // The goal levels are Sokoban levels: read back, they are the same level.
    for (int n : {4, 9, 14, 18}) {
        ASSERT_TRUE(custom_resource(101 + n, bytes));
        LevelData lv;
        ASSERT_TRUE(parse_level(bytes, lv));
        std::string out;
        ASSERT_EQ(sokoban_text(lv, "x", out), SOKOBAN_EXPORTED) << n;
        const SokobanLevel back = read_ok(out).levels[0];
        ASSERT_TRUE(back.fits()) << n << ": " << sokoban_unfit_en(back);
        EXPECT_EQ(back.boxes, back.goals);
    }
}

// Sets from files: Sokoban text, the game's level files and level text; bad
// files refused whole; a file too long is refused without reading it.
TEST(LevelSet, ReadsEveryKindOfFile) {
    LevelSet set;
    const std::string sok = "Mine\n\n#####\n#@$.#\n#####\n\n#####\n#@$ #\n#####\n";
    SetRead r = read_level_set(std::vector<uint8_t>(sok.begin(), sok.end()), "mine", set);
    EXPECT_EQ(r.error, SET_OK);
    EXPECT_EQ(set.format, SET_SOKOBAN);
    EXPECT_EQ(set.name, "Mine");
    ASSERT_EQ(set.levels.size(), 2u);
    EXPECT_TRUE(set.levels[0].fits);
    EXPECT_EQ(set.levels[0].key, level_key(set.levels[0].level));
    EXPECT_FALSE(set.levels[1].fits);
    EXPECT_EQ(set.levels[1].unfit, SOKOBAN_NO_GOALS);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(custom_resource(101 + 4, bytes));
    r = read_level_set(bytes, "sklad", set);
    EXPECT_EQ(r.error, SET_OK);
    EXPECT_EQ(set.format, SET_LEVEL_FILE);
    ASSERT_EQ(set.levels.size(), 1u);
    EXPECT_EQ(set.levels[0].name, "sklad");
    LevelData lv;
    ASSERT_TRUE(parse_level(bytes, lv));
    EXPECT_EQ(set.levels[0].key, level_key(lv));

    const std::string text = "name Sklad\n" + level_to_text(lv);
    r = read_level_set(std::vector<uint8_t>(text.begin(), text.end()), "level04", set);
    EXPECT_EQ(r.error, SET_OK);
    EXPECT_EQ(set.format, SET_LEVEL_TEXT);
    EXPECT_EQ(set.levels[0].name, "Sklad");
    EXPECT_EQ(set.levels[0].key, level_key(lv));

    std::vector<uint8_t> too_big = bytes;
    too_big[1] = 40;
    too_big.resize(level_byte_count(40, too_big[2]), 1);
    EXPECT_EQ(read_level_set(too_big, "x", set).error, SET_LEVEL_REFUSED);
    EXPECT_EQ(read_level_set({0, 1, 2, 3}, "x", set).error, SET_NOT_TEXT);
    EXPECT_EQ(read_level_set({}, "x", set).error, SET_EMPTY);
    const std::string none = "#####\n#@$ #\n#####\n";
    EXPECT_EQ(read_level_set(std::vector<uint8_t>(none.begin(), none.end()), "x", set).error, SET_NONE_FITS);
}

TEST(LevelSet, FilesAreCopiedInWholeAndNeverOverEachOther) {
    const fs::path dir = fs::temp_directory_path() / ("zorkin_sets_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "in");
    const std::string sok = "#####\n#@$.#\n#####\n";
    const std::vector<uint8_t> a(sok.begin(), sok.end());
    std::vector<uint8_t> b = a;
    b.push_back('\n');
    std::string stored;
    ASSERT_TRUE(store_set_file((dir / "sets").string(), (dir / "in" / "my.sok").string(), a, stored));
    EXPECT_EQ(stored, "my.sok");
    ASSERT_TRUE(store_set_file((dir / "sets").string(), "/elsewhere/my.sok", a, stored));
    EXPECT_EQ(stored, "my.sok");  // the same bytes: taken as they are
    ASSERT_TRUE(store_set_file((dir / "sets").string(), "/elsewhere/my.sok", b, stored));
    EXPECT_EQ(stored, "my-2.sok");
    ASSERT_TRUE(store_set_file((dir / "sets").string(), "/x/.hidden.sol", a, stored));
    EXPECT_EQ(stored, "set-hidden.sol.txt");
    EXPECT_EQ(set_files((dir / "sets").string()), (std::vector<std::string>{"my-2.sok", "my.sok", "set-hidden.sol.txt"}));
    std::vector<uint8_t> back;
    ASSERT_EQ(read_set_file((dir / "sets" / "my-2.sok").string(), back), SET_OK);
    EXPECT_EQ(back, b);
    // A 100 MB file is refused at once, unread; a folder or a missing file cannot be read.
    {
        std::ofstream big(dir / "in" / "big.sok");
    }
    fs::resize_file(dir / "in" / "big.sok", 100u << 20);
    EXPECT_EQ(read_set_file((dir / "in" / "big.sok").string(), back), SET_TOO_LONG);
    EXPECT_EQ(read_set_file((dir / "in").string(), back), SET_UNREADABLE);
    EXPECT_EQ(read_set_file((dir / "in" / "none.sok").string(), back), SET_UNREADABLE);
    EXPECT_EQ(solution_path("/a/b/gri0001.sok"), "/a/b/gri0001.sol");
    fs::remove_all(dir);
}
