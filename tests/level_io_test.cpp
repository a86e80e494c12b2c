/*
 * Checks how levels are read from and written to the data folder: the built-in level 0's exact
 * bytes, what a load resets and what it keeps, round trips through a save, every refused open and
 * save with its message, and saves that fail, race or meet links. Each LevelIo test starts from a
 * Sim with level 0 loaded and some play state set. It then drives load_level, save_level or the
 * lower write functions and inspects the GameState, the Form1 controls, the message boxes in f.io
 * and the files under sim.folder. A level file is an 8-byte header (width at byte 1, height at 2,
 * start camera column and row at 4 and 5, hero column and row at 6 and 7), then two bytes per
 * cell, kind then dir, row by row. Snapshot and listing let a test prove that a refused operation
 * changed neither the game nor the folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "assets/resources.h"
#include "level/level_files.h"
#include "level/level_format.h"
#include "app/levels.h"
#include "app/texts.h"
#include "tests/sim.h"

namespace fs = std::filesystem;

namespace {

// The first built-in level exactly as the game must know it.
const std::vector<uint8_t> LEVEL0 = [] {
    // Header: width 10, height 10, start camera column 0 and row 2, hero column 6 and row 8, the
    // values LevelZeroLoadsWithItsStartState expects after loading.
    std::vector<uint8_t> b = {0x00, 0x0A, 0x0A, 0x00, 0x00, 0x02, 0x06, 0x08};
    // Each row is ten two-digit cells; the loop below turns each digit into one byte, so the whole
    // vector is 8 + 10 * 10 * 2 = 208 bytes.
    const char* rows[10] = {
        "11 11 11 11 11 11 11 11 11 11", "11 01 01 01 01 01 01 01 01 11", "11 01 01 01 71 01 01 01 01 11",
        "11 01 01 01 01 01 01 01 21 11", "11 01 01 01 01 01 01 01 41 11", "11 01 01 01 21 01 01 01 01 11",
        "11 01 01 01 01 01 01 01 01 11", "11 01 01 01 01 01 01 01 01 11", "11 01 01 01 01 01 01 01 01 11",
        "11 11 11 11 11 11 11 11 11 11"};
    for (const char* r : rows)
        for (int i = 0; i < 10; ++i) {
            // The first digit becomes the cell's kind byte and the second its dir byte, so three
            // characters per cell (two digits and a space) give index 3 * i.
            b.push_back(uint8_t(r[3 * i] - '0'));
            b.push_back(uint8_t(r[3 * i + 1] - '0'));
        }
    return b;
}();

// A level of w x h cells, every cell `kind`/`dir`, the hero at 2,2.
std::vector<uint8_t> filled_level(int w, int h, uint8_t kind, uint8_t dir) {
    // Start camera 0,0 and hero at column 2, row 2; w and h are cast to a byte, so callers keep
    // them at 255 or below.
    std::vector<uint8_t> b = {0, uint8_t(w), uint8_t(h), 0, 0, 0, 2, 2};
    for (int i = 0; i < w * h; ++i) {
        b.push_back(kind);
        b.push_back(dir);
    }
    return b;
}

void write_file(const fs::path& p, const std::vector<uint8_t>& bytes) {
    // Creates the data folder on demand, so a test can write a level before any save has made it.
    fs::create_directories(p.parent_path());
    // trunc lets a shorter file replace a longer one completely.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads every byte up to end of file; a missing file yields an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every file and folder under `root`, as relative paths.
std::vector<std::string> listing(const fs::path& root) {
    std::vector<std::string> out;
    // Sorted relative paths make two listings comparable with a plain equality, whatever order the
    // directory walk returns.
    for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

// What a refused load or save must leave as it was.
struct Snapshot {
    // Compared with memcmp below, so any change to any cell field, not just kind and dir, makes
    // two snapshots differ.
    Grid map;
    int32_t map_w, map_h, player_x, player_y, start_cam_x, start_cam_y, cam_x, cam_y, cam_px, cam_py;
    int32_t walking, steps, scroll_off_x, push_dir;
    // The width and height text boxes, which a refused load must also leave alone.
    std::string wi, he;

    explicit Snapshot(const Form1& f)
        : map(f.g.map), map_w(f.g.map_w), map_h(f.g.map_h), player_x(f.g.player_x), player_y(f.g.player_y),
          start_cam_x(f.g.start_cam_x), start_cam_y(f.g.start_cam_y), cam_x(f.g.cam_x), cam_y(f.g.cam_y),
          cam_px(f.g.cam_px), cam_py(f.g.cam_py), walking(f.g.walking), steps(f.g.steps),
          scroll_off_x(f.g.scroll_off_x), push_dir(f.g.push_dir), wi(f.ctl[C_LEV_WI].text), he(f.ctl[C_LEV_HE].text) {}

    // A refused load or save must match the snapshot taken before it on every field listed here.
    bool operator==(const Snapshot& o) const {
        return std::memcmp(&map, &o.map, sizeof map) == 0 && map_w == o.map_w && map_h == o.map_h &&
               player_x == o.player_x && player_y == o.player_y && start_cam_x == o.start_cam_x &&
               start_cam_y == o.start_cam_y && cam_x == o.cam_x && cam_y == o.cam_y && cam_px == o.cam_px &&
               cam_py == o.cam_py && walking == o.walking && steps == o.steps && scroll_off_x == o.scroll_off_x &&
               push_dir == o.push_dir && wi == o.wi && he == o.he;
    }
};

// A game at the main menu with level 0 loaded and some play state to lose.
struct LevelIo : ::testing::Test {
    Sim sim;
    // f and g refer into sim, and data is built from sim.folder; they depend on sim being
    // constructed first, which its declaration order ensures.
    Form1& f = sim.f;
    GameState& g = sim.g;
    fs::path data = sim.folder / "data";

    // Level 0 is loaded and then some play state is made non-zero, so a later load can be shown to
    // reset it or keep it.
    void SetUp() override {
        ASSERT_TRUE(load_level(f, "", 0));
        g.walking = -1;
        g.steps = 7;
        g.scroll_off_x = 64;
        g.push_dir = DIR_LEFT;
        // Loading level 0 may have shown nothing, but clearing the boxes lets each test count only
        // the messages its own calls produced.
        f.io.boxes.clear();
    }
    // Asserts exactly one non-fatal error box with this text and that the program did not end,
    // then clears the boxes so the next check starts from zero.
    void expect_one_box(const std::string& text, const std::string& why) {
        ASSERT_EQ(f.io.boxes.size(), 1u) << why;
        EXPECT_EQ(f.io.boxes[0].text, text) << why;
        EXPECT_EQ(f.io.boxes[0].title, "chyba") << why;
        EXPECT_FALSE(f.io.boxes[0].fatal) << why;
        EXPECT_FALSE(f.io.ended) << why;
        f.io.boxes.clear();
    }
};

}  // namespace

TEST(BuiltinLevels, LevelZeroIsStoredAsTheWorkedExample) {
    std::vector<uint8_t> bytes;
    // Built-in level n lives in resource 101 + n: level 0 is resource 101, and resource 100 does
    // not exist.
    ASSERT_TRUE(custom_resource(101, bytes));
    EXPECT_EQ(bytes, LEVEL0);
    EXPECT_FALSE(custom_resource(100, bytes));
}

TEST_F(LevelIo, LevelZeroLoadsWithItsStartState) {
    EXPECT_EQ(g.map_w, 10);
    EXPECT_EQ(g.map_h, 10);
    EXPECT_EQ(g.player_x, 6);
    EXPECT_EQ(g.player_y, 8);
    EXPECT_EQ(g.start_cam_x, 0);
    EXPECT_EQ(g.start_cam_y, 2);
    // The expected camera follows the start camera: column 0 gives -1 and row 2 gives -3, and in
    // pixels -1 * 64 = -64 and -3 * 52 = -156.
    EXPECT_EQ(g.cam_x, -1);
    EXPECT_EQ(g.cam_y, -3);
    EXPECT_EQ(g.cam_px, -64);
    EXPECT_EQ(g.cam_py, -156);
    EXPECT_EQ(f.ctl[C_LEV_WI].text, "10");
    EXPECT_EQ(f.ctl[C_LEV_HE].text, "10");
    // map.at takes row first, then column: the flag is at column 5 of row 3.
    EXPECT_EQ(g.map.at(3, 5).kind, KIND_FLAG);
    EXPECT_EQ(g.map.at(5, 9).kind, KIND_LASER);
    EXPECT_EQ(g.map.at(5, 9).dir, DIR_LEFT);
    EXPECT_EQ(g.map.at(6, 5).kind, KIND_STONE);
    EXPECT_EQ(f.ui.lev_no, 0);
    // Traced in menu mode at load: the beam runs along row 5 through the wall
    // and out at column 0.
    for (int x = 2; x <= 8; ++x) EXPECT_EQ(g.map.at(5, x).beam, BEAM_HORZ) << x;
    EXPECT_EQ(g.map.at(5, 0).beam, BEAM_HORZ);
}

// Fills fields with values a load must either reset or keep, then loads level 0 again over them.
TEST_F(LevelIo, LoadResetsPlayStateButNotViewOrLevelNumber) {
    f.editor.view_x = -120;
    g.player_px = 999;
    f.ui.lev_no = 3;
    g.cam_follow = DIR_RIGHT;
    g.scroll_step_y = 4;
    g.map.at(3, 3).lit = -1;
    ASSERT_TRUE(load_level(f, "", 0));
    EXPECT_EQ(g.walking, 0);
    EXPECT_EQ(g.steps, 0);
    EXPECT_EQ(g.push_dir, 0);
    EXPECT_EQ(g.scroll_off_x, 0);
    EXPECT_EQ(g.scroll_step_y, 0);
    EXPECT_EQ(g.cam_follow, 0);
    EXPECT_EQ(g.map.at(3, 3).lit, 0);
    EXPECT_EQ(f.editor.view_x, -120);
    EXPECT_EQ(g.player_px, 999);
    // lev_no stays 3 even though level 0 was loaded, so load_level does not set it.
    EXPECT_EQ(f.ui.lev_no, 3);
    EXPECT_TRUE(f.io.boxes.empty());
}

TEST_F(LevelIo, SaveThenLoadGivesBackTheMapHeroAndCamera) {
    // Every kind and dir the editor places, in row 3.
    const int16_t cells[][2] = {{0, 1}, {0, 2}, {1, 1}, {2, 1}, {2, 2}, {3, 1}, {4, 1}, {4, 2},
                                {4, 3}, {4, 4}, {5, 1}, {5, 2}, {7, 1}, {6, 0}, {0, 0}};
    // A wider map with them, hero and start camera moved.
    for (int y = 1; y <= 12; ++y)
        for (int x = 1; x <= 15; ++x) g.map.at(y, x) = Cell{KIND_FLOOR, 1};
    // Row 3 holds the fifteen kind/dir pairs, columns 1 to 15.
    for (int i = 0; i < 15; ++i) g.map.at(3, i + 1) = Cell{cells[i][0], cells[i][1]};
    g.map_w = 15;
    g.map_h = 12;
    f.ctl[C_LEV_WI].text = "15";
    f.ctl[C_LEV_HE].text = "12";
    g.player_x = 4;
    g.player_y = 9;
    g.start_cam_x = 5;
    g.start_cam_y = 4;
    ASSERT_TRUE(save_level(f, "round"));
    EXPECT_TRUE(f.io.boxes.empty());

    const std::vector<uint8_t> file = read_file(data / "round.txt");
    // 15 by 12 cells at two bytes each plus the 8-byte header is 8 + 2 * 180 = 368 bytes.
    ASSERT_EQ(file.size(), level_byte_count(15, 12));
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(file[3], 0);
    // Bytes 1 to 7 are width 15, height 12, the unused byte 0, start camera 5,4 and hero 4,9.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 1, file.begin() + 8), (std::vector<uint8_t>{15, 12, 0, 5, 4, 4, 9}));
    // The save went through a temporary file and left none behind.
    EXPECT_FALSE(fs::exists(data / "round.txt.tmp"));

    // Loading level 0 first means the second load must overwrite every value the save wrote, not
    // just keep them.
    ASSERT_TRUE(load_level(f, "", 0));
    ASSERT_TRUE(load_level(f, "round", -1));
    EXPECT_EQ(g.map_w, 15);
    EXPECT_EQ(g.map_h, 12);
    EXPECT_EQ(f.ctl[C_LEV_WI].text, "15");
    EXPECT_EQ(g.player_x, 4);
    EXPECT_EQ(g.player_y, 9);
    EXPECT_EQ(g.start_cam_x, 5);
    EXPECT_EQ(g.start_cam_y, 4);
    // Start camera column 5 gives cam_x -6, and start row 4 gives cam_py -(4 + 1) * 52 = -260,
    // matching the level 0 figures.
    EXPECT_EQ(g.cam_x, -6);
    EXPECT_EQ(g.cam_py, -260);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(g.map.at(3, i + 1).kind, cells[i][0]) << i;
        EXPECT_EQ(g.map.at(3, i + 1).dir, cells[i][1]) << i;
        // Only index 1's pair loads as a goal square, the one kind 0 with dir 2 among all the
        // pairs.
        EXPECT_EQ(g.map.at(3, i + 1).goal, i == 1 ? 1 : 0) << i;
    }
    EXPECT_EQ(g.map.at(12, 15).kind, KIND_FLOOR);
    EXPECT_EQ(g.map.at(12, 16).kind, KIND_FLOOR) << "beyond the map nothing came back";
}

TEST_F(LevelIo, SavingLevelZeroGivesItsBytesAndReplacesALongerOldFile) {
    // 500 bytes is longer than level 0's 208, so an equal result shows the old tail was cut away.
    write_file(data / "zero.txt", std::vector<uint8_t>(500, 0x55));
    ASSERT_TRUE(save_level(f, "zero"));
    EXPECT_EQ(read_file(data / "zero.txt"), LEVEL0);
}

TEST_F(LevelIo, SaveCreatesTheDataFolderAndReplacesALeftoverTempFile) {
    // The data folder does not exist yet, so the first save has to create it.
    ASSERT_FALSE(fs::exists(data));
    ASSERT_TRUE(save_level(f, "first"));
    // A leftover temporary file under the name this save might use must neither block it nor
    // remain.
    write_file(data / "second.txt.tmp", {1, 2, 3});
    ASSERT_TRUE(save_level(f, "second"));
    EXPECT_EQ(read_file(data / "second.txt"), LEVEL0);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(listing(data), (std::vector<std::string>{"first.txt", "second.txt"}));
}

TEST_F(LevelIo, SmallerLevelAfterALargerOneLeavesNothingOfIt) {
    // A 25 by 13 map and a 37 by 37 map, the largest allowed, each filled with stones, are loaded
    // before level 0.
    for (int size : {25, 37}) {
        write_file(data / "big.txt", filled_level(size, size == 25 ? 13 : 37, KIND_STONE, 1));
        ASSERT_TRUE(load_level(f, "big", -1)) << size;
        EXPECT_EQ(g.map.at(g.map_h, g.map_w).kind, KIND_STONE);
        ASSERT_TRUE(load_level(f, "", 0));
        for (int y = 1; y <= 37; ++y)
            for (int x = 1; x <= 37; ++x) {
                const Cell& c = g.map.at(y, x);
                // Cell offset in a level file is 8 + 2 * ((row - 1) * width + column - 1); for
                // example column 2 of row 3 in a map 10 wide is at 8 + 2 * 21 = 50.
                if (y <= 10 && x <= 10) EXPECT_EQ(c.kind, LEVEL0.at(8 + 2 * ((y - 1) * 10 + x - 1))) << x << "," << y;
                else EXPECT_EQ(c.kind, KIND_FLOOR) << size << ": " << x << "," << y;
                // Inside level 0's square this always holds; outside it the dir must have been
                // reset to 0.
                EXPECT_EQ(c.dir, y <= 10 && x <= 10 ? c.dir : 0);
            }
    }
}

TEST_F(LevelIo, GoalSquaresComeOnlyFromFloorWithDirTwo) {
    std::vector<uint8_t> b = filled_level(10, 8, KIND_FLOOR, 2);
    // Offset 8 + 2 is the kind byte of the second cell of row 1.
    b[8 + 2] = KIND_STONE;  // column 2 of row 1: a stone, not a goal
    write_file(data / "goals.txt", b);
    ASSERT_TRUE(load_level(f, "goals", -1));
    EXPECT_EQ(g.map.at(1, 1).goal, 1);
    EXPECT_EQ(g.map.at(1, 2).goal, 0);
    ASSERT_TRUE(load_level(f, "", 0));
    // After level 0 loads, no goal from the previous map survives anywhere up to row and column
    // 40.
    for (int y = 0; y <= 40; ++y)
        for (int x = 0; x <= 40; ++x) EXPECT_EQ(g.map.at(y, x).goal, 0);
}

TEST_F(LevelIo, FileLengthAndHeaderBytesThatDoNotMatter) {
    std::vector<uint8_t> exact = LEVEL0;
    // These two bytes are changed to show the load ignores them.
    exact[0] = 0xAB;  // bytes 0 and 3 are ignored
    exact[3] = 0xCD;
    write_file(data / "exact.txt", exact);
    ASSERT_TRUE(load_level(f, "exact", -1));
    const Snapshot loaded(f);

    std::vector<uint8_t> longer = LEVEL0;
    // Five bytes past what the header asks for must also be ignored.
    longer.insert(longer.end(), {7, 7, 7, 7, 7});
    write_file(data / "longer.txt", longer);
    ASSERT_TRUE(load_level(f, "", 0));
    ASSERT_TRUE(load_level(f, "longer", -1));
    // Both files give the same state as the exact one, and no box was shown.
    EXPECT_TRUE(Snapshot(f) == loaded);
    EXPECT_TRUE(f.io.boxes.empty());
}

TEST_F(LevelIo, RefusedOpensLeaveEverythingAsItWas) {
    struct Case {
        const char* why;
        std::vector<uint8_t> file;  // written as data/bad.txt; empty: no file
        const char* text;           // the box shown
    };
    // The boxes' texts, compared word for word, so a change to any message must be made here too.
    const char* const missing = "Mapa s tímto názvem neexistuje. Zkontrolujte prosím název.";
    const char* const not_a_level = "Soubor nelze přečíst jako mapu: je příliš krátký nebo poškozený.";
    const char* const hero_outside =
        "Mapu nelze otevřít: start hrdiny leží mimo mapu (sloupec musí být od 1 do její šířky, řádek od 1 do její "
        "výšky).";
    const char* const camera_outside =
        "Mapu nelze otevřít: počáteční pohled sahá za okraj mapy (sloupec nejvýše o 10 menší než šířka mapy, řádek "
        "nejvýše o 8 menší než její výška).";
    std::vector<uint8_t> short_one = LEVEL0;
    short_one.pop_back();
    // Level 0 with header byte `at` set to `value`.
    auto level0_with = [](size_t at, uint8_t value) {
        std::vector<uint8_t> l = LEVEL0;
        l[at] = value;
        return l;
    };
    // The cases cover a missing file, a short file or header, a hero outside its map, a start
    // camera too far right or down, and maps over 37 cells; level 0's start row 2 is the most a
    // 10-high map allows, since 10 - 8 = 2.
    const Case cases[] = {
        {"no such file", {}, missing},
        {"one byte short", short_one, not_a_level},
        {"header cut", {0, 10, 10, 0, 0}, not_a_level},
        {"hero in column 41", level0_with(6, 41), hero_outside},
        {"hero in row 255", level0_with(7, 255), hero_outside},
        // The hero stands on a square of the map; the first screen lies on it.
        {"hero in column 11 of 10", level0_with(6, 11), hero_outside},
        {"hero in row 11 of 10", level0_with(7, 11), hero_outside},
        {"hero in column 0", level0_with(6, 0), hero_outside},
        {"hero in row 0", level0_with(7, 0), hero_outside},
        {"no columns: no square for the hero", {0, 0, 9, 0, 0, 0, 3, 4}, hero_outside},
        {"start camera column 30", level0_with(4, 30), camera_outside},
        {"start camera row 32", level0_with(5, 32), camera_outside},
        {"start camera column 1 of a map 10 wide", level0_with(4, 1), camera_outside},
        {"start camera row 3 of a map 10 high", level0_with(5, 3), camera_outside},
        {"38 wide", filled_level(38, 10, KIND_FLOOR, 1), "Mapu nelze otevřít: je větší než 37 x 37 polí."},
        {"38 high", filled_level(10, 38, KIND_FLOOR, 1), "Mapu nelze otevřít: je větší než 37 x 37 polí."},
        {"255 x 255", filled_level(255, 255, KIND_WALL, 1), "Mapu nelze otevřít: je větší než 37 x 37 polí."},
    };
    for (const Case& c : cases) {
        // The folder is emptied each time so no earlier case's file can be opened by mistake.
        fs::remove_all(data);
        if (!c.file.empty()) write_file(data / "bad.txt", c.file);
        // The whole program folder is listed, so a data folder created by the open would show up.
        const std::vector<std::string> before = listing(sim.folder);
        const Snapshot state(f);
        EXPECT_FALSE(load_level(f, "bad", -1)) << c.why;
        expect_one_box(c.text, c.why);
        EXPECT_TRUE(Snapshot(f) == state) << c.why;
        EXPECT_EQ(listing(sim.folder), before) << c.why << ": opening creates nothing";
    }
}

// The web page's upload refuses what the editor's open would refuse, with the same words.
TEST_F(LevelIo, UploadCheckAgreesWithTheOpen) {
    std::vector<uint8_t> short_one = LEVEL0;
    short_one.pop_back();
    std::vector<uint8_t> hero_out = LEVEL0;
    // Column 12 lies outside the 10-wide map.
    hero_out[6] = 12;  // column 12 of a map 10 wide
    hero_out[7] = 5;
    std::vector<uint8_t> camera_out = LEVEL0;
    // Start camera row 3 is past the 10 - 8 = 2 allowed.
    camera_out[5] = 3;
    std::vector<uint8_t> trailing = LEVEL0;
    trailing.insert(trailing.end(), 100, 0x55);
    // Unlike the previous test, an empty vector here is written as an empty file, not as a missing
    // one.
    const std::vector<uint8_t> files[] = {LEVEL0, trailing, {}, short_one, hero_out, camera_out,
                                          filled_level(38, 10, KIND_FLOOR, 1), filled_level(37, 37, KIND_FLOOR, 1)};
    for (const std::vector<uint8_t>& file : files) {
        fs::remove_all(data);
        write_file(data / "up.txt", file);
        const bool opened = load_level(f, "up", -1);
        // An open that succeeded shows no box, so its text is taken as empty.
        const std::string said = f.io.boxes.empty() ? std::string() : f.io.boxes[0].text;
        f.io.boxes.clear();
        const LevelError e = check_level_file(file);
        // The checker and the open must agree both on whether the file is accepted and on the
        // message shown.
        EXPECT_EQ(e == LEVEL_OK, opened) << file.size() << " bytes";
        EXPECT_EQ(level_error_text(e), said) << file.size() << " bytes";
    }
    // Beyond what any level needs the open reads no further; an upload that long is no level file.
    std::vector<uint8_t> huge = LEVEL0;
    // 6 MiB, far more than any header can ask for, is refused as too big.
    huge.resize(6 * 1024 * 1024, 0x55);
    EXPECT_EQ(check_level_file(huge), ERR_TOO_BIG);
    // A 255 by 255 header asks for 8 + 2 * 65025 = 130058 bytes, so a file of that length still
    // passes the check.
    huge.resize(level_byte_count(255, 255));
    EXPECT_EQ(check_level_file(huge), LEVEL_OK) << "as long as the longest header can ask for";
}

TEST_F(LevelIo, NonRegularFileIsRefusedAsUnreadable) {
    // A folder, not a file, named as a level file.
    fs::create_directories(data / "folder.txt");
    const Snapshot state(f);
    EXPECT_FALSE(load_level(f, "folder", -1));
    expect_one_box("Soubor s mapou nelze přečíst.", "a folder named like a level");
    EXPECT_TRUE(Snapshot(f) == state);
}

TEST_F(LevelIo, NamesThatWouldLeaveTheDataFolderAreRefused) {
    // A valid level just outside data/, which no name may reach.
    write_file(sim.folder / "outside.txt", LEVEL0);
    // A different map inside data, so a load that wrongly reached either file would change the
    // state.
    write_file(data / "inside.txt", filled_level(12, 9, KIND_WALL, 1));
    struct Case {
        std::string name;
        const char* text;
    };
    const Case cases[] = {
        {"../outside", "Název mapy nesmí obsahovat znaky / a \\."},
        {"a/b", "Název mapy nesmí obsahovat znaky / a \\."},
        {"..\\outside", "Název mapy nesmí obsahovat znaky / a \\."},
        {"/tmp/x", "Název mapy nesmí obsahovat znaky / a \\."},
        {".", "Název mapy nesmí být \".\" ani \"..\"."},
        {"..", "Název mapy nesmí být \".\" ani \"..\"."},
        {std::string("in\0side", 7), "Název mapy nesmí obsahovat řídicí znaky."},
        {"in\nside", "Název mapy nesmí obsahovat řídicí znaky."},
        {"tab\t", "Název mapy nesmí obsahovat řídicí znaky."},
        {"del\x7f", "Název mapy nesmí obsahovat řídicí znaky."},
    };
    // Taken once before all cases: neither open nor save may create or change anything anywhere
    // under the program folder.
    const std::vector<std::string> before = listing(sim.folder);
    for (const Case& c : cases) {
        const Snapshot state(f);
        EXPECT_FALSE(load_level(f, c.name, -1)) << c.name;
        expect_one_box(c.text, "open " + c.name);
        EXPECT_TRUE(Snapshot(f) == state) << c.name;
        // A save under the same name is refused with the same message as the open.
        EXPECT_FALSE(save_level(f, c.name)) << c.name;
        expect_one_box(c.text, "save " + c.name);
    }
    EXPECT_FALSE(save_level(f, ""));
    expect_one_box("Zadejte prosím název mapy.", "save with an empty name");
    EXPECT_EQ(listing(sim.folder), before);
    EXPECT_EQ(read_file(sim.folder / "outside.txt"), LEVEL0);
    // Names with dots, spaces and non-ASCII letters are ordinary names.
    for (const char* name : {"..a", "a.b", " mapa ", "úroveň 1"}) {
        EXPECT_TRUE(save_level(f, name)) << name;
        EXPECT_TRUE(load_level(f, name, -1)) << name;
        EXPECT_TRUE(fs::exists(data / (std::string(name) + ".txt"))) << name;
    }
    EXPECT_TRUE(f.io.boxes.empty());
}

TEST_F(LevelIo, EmptyNameWithMinusOneClearsTheGridWithoutAMessage) {
    g.player_x = 5;
    // "" with -1 returns false, shows no box and only clears the grid and the walking and step
    // counters.
    EXPECT_FALSE(load_level(f, "", -1));
    EXPECT_TRUE(f.io.boxes.empty());
    EXPECT_FALSE(f.io.ended);
    for (int y = 1; y <= 35; ++y)
        for (int x = 1; x <= 35; ++x) EXPECT_EQ(g.map.at(y, x).kind, KIND_FLOOR);
    EXPECT_EQ(g.walking, 0);
    EXPECT_EQ(g.steps, 0);
    EXPECT_EQ(g.map_w, 10) << "nothing of a header was read";
    EXPECT_EQ(g.player_x, 5);
    // The beam from SetUp's level 0 trace is still there, so this load ran no trace.
    EXPECT_EQ(g.map.at(5, 3).beam, BEAM_HORZ) << "no trace ran";
}

TEST_F(LevelIo, DamagedBuiltinDataEndTheProgram) {
    std::vector<uint8_t> short_one = LEVEL0;
    // 100 bytes is less than level 0's 208.
    short_one.resize(100);
    // Passing true marks the bytes as built-in, so bad data ends the program with a fatal box
    // instead of a normal error.
    EXPECT_THROW(load_level_bytes(f, short_one, true), ProgramEnd);
    ASSERT_EQ(f.io.boxes.size(), 1u);
    EXPECT_TRUE(f.io.boxes[0].fatal);
    EXPECT_EQ(f.io.boxes[0].title, "chyba");
    EXPECT_EQ(f.io.boxes[0].text, TEXT_MISSING_DATA);
    EXPECT_TRUE(f.io.ended);
}

TEST_F(LevelIo, FailedSaveShowsAnErrorAndKeepsTheOldFile) {
    ASSERT_TRUE(save_level(f, "keep"));
    const std::vector<uint8_t> old = read_file(data / "keep.txt");
    // Made after the first save, so an unchanged keep.txt shows that the failed save wrote nothing
    // into it.
    g.map.at(2, 2).kind = KIND_WALL;  // a change that must not reach the file

    struct Case {
        const char* why;
        void (*prepare)(const fs::path& data);
        void (*undo)(const fs::path& data);
    };
    // A file size limit stops even root's writes: the disk "fills" after 100 bytes.
    static rlimit old_limit{};
    const Case cases[] = {
        {"the disk takes no more bytes",
         [](const fs::path&) {
             // Exceeding the file size limit raises SIGXFSZ, which would kill the process;
             // ignoring it makes the write fail with an error instead.
             signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &old_limit);
             rlimit small = old_limit;
             small.rlim_cur = 100;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [](const fs::path&) {
             setrlimit(RLIMIT_FSIZE, &old_limit);
             signal(SIGXFSZ, SIG_DFL);
         }},
        {"a file where the data folder goes",
         [](const fs::path& d) {
             // The real folder is moved aside and a plain file is put at its path, so the save
             // cannot make or use the data folder.
             fs::rename(d, d.parent_path() / "moved");
             write_file(d, {1});
         },
         [](const fs::path& d) {
             fs::remove(d);
             fs::rename(d.parent_path() / "moved", d);
         }},
    };
    for (const Case& c : cases) {
        c.prepare(data);
        const bool saved = save_level(f, "keep");
        // Undone before any check, so the old file can be read back and later cases start from a
        // normal folder.
        c.undo(data);
        EXPECT_FALSE(saved) << c.why;
        expect_one_box(
            "Mapu se nepodařilo uložit do souboru " + (data / "keep.txt").string() +
                ". Zkontrolujte, zda lze do této složky zapisovat. Původní soubor zůstal beze změny.",
            c.why);
        EXPECT_EQ(read_file(data / "keep.txt"), old) << c.why;
        // Only the old level file remains: no temporary file is left behind.
        EXPECT_EQ(listing(data), (std::vector<std::string>{"keep.txt"})) << c.why;
    }
    // A folder in place of the level file itself: nothing is left behind.
    fs::create_directories(data / "dir.txt" / "inner");
    EXPECT_FALSE(save_level(f, "dir"));
    EXPECT_EQ(f.io.boxes.size(), 1u);
    // The failed save leaves the folder and its contents in place.
    EXPECT_EQ(listing(data), (std::vector<std::string>{"dir.txt", "dir.txt/inner", "keep.txt"}));
    // A folder at an older version's temporary name stops no save, and stays.
    f.io.boxes.clear();
    fs::create_directories(data / "keep.txt.tmp" / "inner");
    EXPECT_TRUE(save_level(f, "keep"));
    EXPECT_TRUE(f.io.boxes.empty());
    EXPECT_TRUE(fs::is_directory(data / "keep.txt.tmp" / "inner"));
}

// Two writes at once, the second one forced in between the first one's
// temporary file and its rename: each has a temporary file of its own, so
// both saves of one level succeed (the last rename's level stays); a write
// that may not replace what came meanwhile leaves it whole.
TEST_F(LevelIo, WritesAtOnceNeverShareATemporaryFile) {
    struct Between {
        std::function<void()> other;
        // Runs the pending write at most once: it is moved out and cleared before it runs, so a
        // pause reached inside that nested write returns at once.
        static void pause(void* self) {
            auto* b = static_cast<Between*>(self);
            if (!b->other) return;
            const std::function<void()> run = std::move(b->other);
            b->other = nullptr;
            run();
        }
    };
    const std::vector<uint8_t> theirs = {7, 7, 7}, ours = {1, 2, 3, 4};
    const struct {
        const char* name;
        std::function<WriteResult()> write;  // ours, with theirs forced in
        WriteResult result;
        std::vector<uint8_t> stays;
    } cases[] = {
        {"a save over theirs", [&] { return write_file_atomically(data.string(), "x.txt", ours) ? WRITE_DONE : WRITE_FAILED; },
         WRITE_DONE, ours},
        {"a write only over what it read", [&] { return write_file_if_unchanged(data.string(), "x.txt", ours, file_stamp((data / "x.txt").string())); },
         WRITE_CHANGED, theirs},
        {"a write only as a new file", [&] { return write_new_file(data.string(), "x.txt", ours); }, WRITE_CHANGED, theirs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no x.txt and no folder.
        fs::remove_all(data);
        Between between{[&] { ASSERT_TRUE(write_file_atomically(data.string(), "x.txt", theirs)); }};
        // The hook is set only around our write so that no other write in the test pauses.
        set_write_pause_for_tests(&Between::pause, &between);
        const WriteResult result = c.write();
        set_write_pause_for_tests(nullptr, nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(read_file(data / "x.txt"), c.stays);
        EXPECT_EQ(listing(data), (std::vector<std::string>{"x.txt"})) << "no temporary file is left";
    }
    // Two games saving the editor's map under one name: neither is told of a failure.
    Sim other;
    // The second game holds level 1, so the file's final contents show which rename came last.
    ASSERT_TRUE(load_level(other.f, "", 1));
    // Points the other game at the same folder, so both save into one data folder.
    other.f.io.program_folder = sim.folder.string();
    Between between{[&] { EXPECT_TRUE(save_level(other.f, "both")); }};
    set_write_pause_for_tests(&Between::pause, &between);
    const bool saved = save_level(f, "both");
    set_write_pause_for_tests(nullptr, nullptr);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(f.io.boxes.empty());
    EXPECT_TRUE(other.f.io.boxes.empty());
    // The forced save finishes inside ours, so our rename of level 0 comes last and stays.
    EXPECT_EQ(read_file(data / "both.txt"), LEVEL0) << "the last rename's level stays";
    // x.txt is left over from the loop above; no temporary file remains.
    EXPECT_EQ(listing(data), (std::vector<std::string>{"both.txt", "x.txt"}));
}

TEST_F(LevelIo, SaveNeverWritesThroughALinkLeftAtTheTemporaryName) {
    write_file(sim.folder / "victim", {9, 9, 9});
    fs::create_directories(data);
    // A symbolic link sits at the name a save might use for its temporary file.
    fs::create_symlink(sim.folder / "victim", data / "link.txt.tmp");
    ASSERT_TRUE(save_level(f, "link"));
    // The link's target keeps its three bytes, and the saved file is a regular file, not the link.
    EXPECT_EQ(read_file(sim.folder / "victim"), (std::vector<uint8_t>{9, 9, 9}));
    EXPECT_EQ(read_file(data / "link.txt"), LEVEL0);
    EXPECT_FALSE(fs::is_symlink(data / "link.txt"));
}

TEST_F(LevelIo, SaveIntoAFolderWithoutWriteRightsFails) {
    // A folder's missing write permission does not stop the root user, so this test only means
    // something for other users.
    if (geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder does not stop root's writes";
    ASSERT_TRUE(save_level(f, "ro"));
    const std::vector<uint8_t> old = read_file(data / "ro.txt");
    g.map.at(2, 2).kind = KIND_WALL;
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    // The save would go to the user's folder instead: that one cannot be made.
    write_file(sim.folder / "blocker", {1});
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const std::string kept = old_xdg ? old_xdg : "";
    // blocker is a regular file, so a folder below it cannot be created for the save to fall back
    // on.
    setenv("XDG_DATA_HOME", (sim.folder / "blocker" / "share").c_str(), 1);
    EXPECT_FALSE(save_level(f, "ro"));
    // The environment and the folder's permissions are restored before the checks, so a failed
    // check cannot leave them changed.
    if (old_xdg) setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(f.io.boxes.size(), 1u);
    EXPECT_EQ(read_file(data / "ro.txt"), old);
}

TEST_F(LevelIo, SaveRefusesSizesTheBoxesAndTheMapDisagreeOn) {
    // The width box now says 12 while the map is 10 wide, and a save is refused on that mismatch.
    f.ctl[C_LEV_WI].text = "12";  // typed, the box has not lost the focus
    EXPECT_FALSE(save_level(f, "odd"));
    expect_one_box("Mapu nelze uložit: šířka a výška v polích se neshodují s mapou nebo jsou větší než 37.",
                   "box and map differ");
    f.ctl[C_LEV_WI].text = "10";
    // 300 does not fit in the file's single byte for the hero's column.
    g.player_x = 300;
    EXPECT_FALSE(save_level(f, "odd"));
    expect_one_box("Mapu nelze uložit: obsahuje hodnoty, které soubor s mapou neumí uložit.", "hero beyond a byte");
    g.player_x = 6;
    g.map.at(4, 4).dir = -1;
    EXPECT_FALSE(save_level(f, "odd"));
    expect_one_box("Mapu nelze uložit: obsahuje hodnoty, které soubor s mapou neumí uložit.", "a dir beyond a byte");
    // None of the three refused saves left a file.
    EXPECT_FALSE(fs::exists(data / "odd.txt"));
}

TEST_F(LevelIo, LoadInPlayModeTracesAsPlay) {
    // A bomb in the beam's way is lit by the load's own trace in play mode.
    std::vector<uint8_t> b = filled_level(10, 8, KIND_FLOOR, 1);
    // Offset for row 3, column 2 in a 10-wide map: 8 + 2 * (2 * 10 + 1) = 50 for the kind, 51 for
    // the dir.
    b[8 + 2 * (2 * 10 + 1)] = KIND_LASER;  // row 3, column 2, pointing right
    b[8 + 2 * (2 * 10 + 1) + 1] = DIR_RIGHT;
    b[8 + 2 * (2 * 10 + 6)] = KIND_BOMB;  // row 3, column 7
    write_file(data / "bomb.txt", b);
    // The load traces according to the current mode; in play mode the trace lights the bomb.
    g.game_mode = MODE_PLAY;
    ASSERT_TRUE(load_level(f, "bomb", -1));
    EXPECT_EQ(g.map.at(3, 7).lit, TRUE16);
    EXPECT_EQ(g.map.at(3, 6).beam, BEAM_HORZ);
    // The beam covers the cell before the bomb but stops there: nothing reaches the cell past it.
    EXPECT_EQ(g.map.at(3, 8).beam, BEAM_NONE);
}
