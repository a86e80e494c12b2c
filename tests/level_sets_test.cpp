// The level sets in the window: the set list from "Start hry", a file brought
// in and its level list, a level played and won there (a stone on its goal
// from the start), its record and best line kept by the level's content, the
// built-in game's order, the player's own levels, and files refused whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/stat.h>

#include "app/level_records.h"
#include "app/level_sets.h"
#include "app/levels.h"
#include "app/sound.h"
#include "app/status_line.h"
#include "assets/resources.h"
#include "level/level_key.h"
#include "level/set_files.h"
#include "level/sokoban.h"
#include "tests/sim.h"

namespace fs = std::filesystem;

namespace {

struct ScopedEnv {
    std::string name;
    bool had = false;
    std::string old;
    ScopedEnv(const char* n, const std::string& value) : name(n) {
        if (const char* v = std::getenv(n)) had = true, old = v;
        setenv(n, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Two levels: the first has a stone on its goal from the start and is won by
// two steps right, the second by one.
const char* const PUZZLES =
    "Puzzles\n"
    "\n"
    "#######\n"
    "#@ $.*#\n"
    "#######\n"
    "Title: First\n"
    "\n"
    "#####\n"
    "#@$.#\n"
    "#####\n"
    "Title: Second\n";

// A game whose folders (the sets, the records, the best lines) are all in its
// own temporary folder.
struct SetsSim {
    Sim home{false};
    ScopedEnv config{"XDG_CONFIG_HOME", (home.folder / "config").string()};
    ScopedEnv data{"XDG_DATA_HOME", (home.folder / "share").string()};
    Sim sim;
    Form1& f = sim.f;

    SetsSim() {
        keep_records(f);
        sim.run_to(6100);  // past the intro
    }
    fs::path sets() const { return home.folder / "share" / "zorkin" / "sets"; }
    // Enter or Escape as the lists take them: when let go.
    void press(int vk) {
        sim.key(vk, true);
        sim.key(vk, false);
    }
    std::string row(int i) const { return f.ctl[C_SETS_ROW0 + i].text; }
    int highlighted_row() const {
        for (int i = 0; i < SET_ROWS; ++i)
            if (f.ctl[C_SETS_ROW0 + i].highlighted) return i;
        return -1;
    }
    // Frames until the level's end has faded in (Enter goes on from there).
    void to_end(int frames = 300) {
        for (int i = 0; i < frames && sim.g.level_over == 0; ++i) ASSERT_TRUE(sim.run_frames(1));
        ASSERT_EQ(sim.g.level_over, -1);
    }
};

}  // namespace

// "Sady úrovní" on the "Start hry" panel, by keyboard: the built-in game and
// the player's levels are there from the start; Escape goes back.
TEST(LevelSets, TheSetListFromStartHryByKeyboard) {
    SetsSim s;
    s.sim.click(C_START_GAME);
    ASSERT_TRUE(s.sim.visible(S_MENU2));
    ASSERT_TRUE(s.f.ctl[C_SETS_OPEN].visible);
    EXPECT_EQ(s.f.ctl[C_SETS_OPEN].text, "Sady úrovní");
    // Down to the item, Enter.
    for (int i = 0; i < 8 && s.f.menu.entry != C_SETS_OPEN; ++i) s.press(VK_DOWN);
    ASSERT_EQ(s.f.menu.entry, C_SETS_OPEN);
    s.press(VK_RETURN);
    ASSERT_TRUE(s.sim.visible(S_SETS));
    EXPECT_FALSE(s.sim.visible(S_MENU2));
    EXPECT_EQ(s.f.ctl[C_SETS_TITLE].text, "Sady úrovní");
    EXPECT_EQ(s.row(0), "Zorkin\n19 úrovní  ·  vyřešeno 0");
    EXPECT_EQ(s.row(1), "Moje úrovně\n0 úrovní  ·  vyřešeno 0");
    EXPECT_FALSE(s.f.ctl[C_SETS_ROW0 + 2].visible);
    EXPECT_EQ(s.highlighted_row(), 0);
    s.press(VK_DOWN);
    EXPECT_EQ(s.highlighted_row(), 1);
    EXPECT_TRUE(s.f.ctl[C_SETS_IMPORT].visible);
    s.press(VK_ESCAPE);
    EXPECT_FALSE(s.sim.visible(S_SETS));
    EXPECT_TRUE(s.sim.visible(S_MENU2));
    // The mouse: "Importovat…" asks the window for a file.
    s.sim.click(C_SETS_OPEN);
    ASSERT_TRUE(s.sim.visible(S_SETS));
    EXPECT_FALSE(s.f.io.file_asked);
    s.sim.click(C_SETS_IMPORT);
    EXPECT_TRUE(s.f.io.file_asked);
    // By keyboard: I.
    s.f.io.file_asked = false;
    s.press(VK_A + ('I' - 'A'));
    EXPECT_TRUE(s.f.io.file_asked);
}

// A Sokoban file brought in: copied into the sets folder (the original
// untouched) and its level list open; a level with a stone on its goal from
// the start played and won; its record and best line kept; Enter goes on to
// the next level not solved; the list then shows the level solved with its best.
TEST(LevelSets, ALevelBroughtInIsPlayedWonAndRecorded) {
    SetsSim s;
    const fs::path in = s.home.folder / "elsewhere" / "puzzles.sok";
    write_text(in, PUZZLES);
    on_file_chosen(s.f, in.string());
    ASSERT_TRUE(s.f.io.boxes.empty()) << s.f.io.boxes.back().text;
    ASSERT_TRUE(s.sim.visible(S_SETS));
    EXPECT_EQ(read_text(s.sets() / "puzzles.sok"), PUZZLES);
    EXPECT_EQ(read_text(in), PUZZLES);
    EXPECT_EQ(s.f.ctl[C_SETS_TITLE].text, "Puzzles  ·  2 úrovně, vyřešeno 0");
    EXPECT_EQ(s.f.ctl[C_SETS_NOTE].text, "Sada „Puzzles“ přidána: hrát lze 2 z 2 úrovní.");
    EXPECT_EQ(s.row(0), "1.  First\nnevyřešeno");
    EXPECT_EQ(s.row(1), "2.  Second\nnevyřešeno");
    EXPECT_FALSE(s.f.ctl[C_SETS_IMPORT].visible);
    // The rows' pictures: the map drawn beside each row, in more than one colour.
    const Surface& list = s.f.surf[S_SETS];
    std::set<uint32_t> colours;
    for (int y = 45; y < 95; ++y)
        for (int x = 8; x < 104; ++x) colours.insert(read_pixel(list, x, y));
    EXPECT_GE(colours.size(), 5u) << "background, floor, wall, goal, stone, hero";

    s.press(VK_RETURN);
    ASSERT_EQ(s.sim.g.game_mode, MODE_PLAY);
    EXPECT_FALSE(s.sim.visible(S_SETS));
    // The stone on its goal counts from the start.
    EXPECT_EQ(status_values(s.f).covered, 1);
    EXPECT_EQ(status_values(s.f).goals, 2);
    EXPECT_EQ(s.f.ctl[C_STATUS].text, "Puzzles 1: First  ·  kroky 0  ·  čas 0:00  ·  cíle 1/2");
    EXPECT_EQ(s.f.ctl[C_LEAVE_PLAY].text, "Zpět na seznam");
    ASSERT_TRUE(s.sim.walk("RR"));
    s.to_end();
    const uint64_t key = s.f.loaded.key;
    EXPECT_EQ(level_record(s.f, key).steps, 2);
    EXPECT_EQ(level_record(s.f, key).pushes, 1);
    const std::string records = read_text(s.home.folder / "config" / "zorkin" / "records.txt");
    EXPECT_NE(records.find("level " + level_key_text(key) + " steps 2 pushes 1 secs "), std::string::npos) << records;
    EXPECT_EQ(read_text(best_line_path(s.f.records, key, ".sol")), "rR\n");
    EXPECT_NE(read_text(best_line_path(s.f.records, key, ".rec")).find("end won 2 "), std::string::npos);

    // Enter: the next level not solved.
    s.press(VK_RETURN);
    ASSERT_EQ(s.sim.g.game_mode, MODE_PLAY);
    EXPECT_EQ(s.f.sets.playing, 1);
    EXPECT_EQ(s.f.ctl[C_STATUS].text.rfind("Puzzles 2: Second", 0), 0u) << s.f.ctl[C_STATUS].text;
    // Escape, "Zpět na seznam": the list, the first level solved with its best.
    s.press(VK_ESCAPE);
    s.sim.run_frames(3);  // the pause stops the frames
    ASSERT_TRUE(s.sim.visible(S_MENU_PAUSE));
    s.sim.click(C_LEAVE_PLAY);
    ASSERT_TRUE(s.sim.visible(S_SETS));
    EXPECT_EQ(s.sim.g.game_mode, MODE_MENU);
    EXPECT_EQ(s.row(0), "1.  First\nvyřešeno  ·  nejlépe 2 kroky, 1 posun");
    EXPECT_EQ(s.highlighted_row(), 1);
    // The second won too: after the last, Enter goes back to the list. The
    // window may hand the game a press twice: the list that came with the
    // first is no business of the second, nor of the key's release.
    s.press(VK_RETURN);
    ASSERT_TRUE(s.sim.walk("R"));
    s.to_end();
    s.sim.key(VK_RETURN, true);
    ASSERT_TRUE(s.sim.visible(S_SETS));
    s.sim.key(VK_RETURN, true);
    s.sim.key(VK_RETURN, false);
    ASSERT_TRUE(s.sim.visible(S_SETS));
    EXPECT_EQ(s.sim.g.game_mode, MODE_MENU);
    EXPECT_EQ(s.f.ctl[C_SETS_TITLE].text, "Puzzles  ·  2 úrovně, vyřešeno 2");
}

// Records follow the level, not its file: the set renamed (or the same level
// in another set) is still solved.
TEST(LevelSets, ARenamedSetKeepsItsRecords) {
    SetsSim s;
    const fs::path in = s.home.folder / "puzzles.sok";
    write_text(in, PUZZLES);
    on_file_chosen(s.f, in.string());
    s.press(VK_RETURN);
    ASSERT_TRUE(s.sim.walk("RR"));
    s.to_end();
    fs::rename(s.sets() / "puzzles.sok", s.sets() / "renamed.txt");
    // The second level alone, in a file of its own, with other words round it.
    write_text(s.home.folder / "one.sok", "; a single level\n\n; Renamed\n#######\n#@ $.*#\n#######\n");
    Sim again;
    keep_records(again.f);
    again.run_to(6100);
    open_set_list(again.f);
    ASSERT_EQ(again.f.sets.sets.size(), 3u);
    EXPECT_EQ(again.f.sets.sets[2].file, "renamed.txt");
    EXPECT_EQ(again.f.sets.sets[2].solved, 1);
    on_file_chosen(again.f, (s.home.folder / "one.sok").string());
    EXPECT_EQ(again.f.ctl[C_SETS_TITLE].text, "a single level  ·  1 úroveň, vyřešeno 1");
    EXPECT_EQ(again.f.ctl[C_SETS_ROW0].text, "1.  Renamed\nvyřešeno  ·  nejlépe 2 kroky, 1 posun");
}

// A file that is no set is refused with its reason and nothing is copied.
TEST(LevelSets, BadFilesAreRefusedWhole) {
    SetsSim s;
    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"", "Soubor je prázdný."},
        {std::string("\x01\x02\x03", 3), "Soubor není úroveň této hry ani text s úrovněmi Sokobanu (na pozici 0 je binární bajt)."},
        {"just words\n", "V souboru není žádná úroveň (řádky se zdmi #, bednami $, cíli . a hráčem @)."},
        {"#####\n#@$ #\n#####\n", "Žádnou z úrovní v souboru hra neumí hrát."},
        {std::string("\xFF\xFE#\0", 4), "Soubor je v kódování UTF-16. Uložte ho prosím jako UTF-8."},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path p = s.home.folder / ("bad" + std::to_string(n++) + ".sok");
        write_text(p, c.bytes);
        s.f.io.boxes.clear();
        on_file_chosen(s.f, p.string());
        ASSERT_EQ(s.f.io.boxes.size(), 1u) << c.message;
        EXPECT_EQ(s.f.io.boxes[0].text, c.message);
        EXPECT_FALSE(s.f.io.boxes[0].fatal);
    }
    s.f.io.boxes.clear();
    on_file_chosen(s.f, (s.home.folder / "missing.sok").string());
    ASSERT_EQ(s.f.io.boxes.size(), 1u);
    EXPECT_EQ(s.f.io.boxes[0].text, "Soubor nelze přečíst.");
    EXPECT_TRUE(set_files(s.sets().string()).empty());
    EXPECT_FALSE(s.sim.visible(S_SETS));
}

// The built-in game in the list keeps its order and its passwords: only the
// levels reached can be chosen, and one chosen plays as the built-in level.
TEST(LevelSets, TheBuiltInGameKeepsItsOrder) {
    SetsSim s;
    open_set_list(s.f);
    s.press(VK_RETURN);  // "Zorkin"
    EXPECT_EQ(s.f.ctl[C_SETS_TITLE].text, "Zorkin  ·  19 úrovní, vyřešeno 0");
    EXPECT_EQ(s.row(0), "1.  Začátek\nnevyřešeno");
    EXPECT_EQ(s.row(1).substr(s.row(1).find('\n')), "\nzamčeno: nejdřív předchozí úrovně (nebo heslo)");
    s.press(VK_DOWN);
    s.f.sounds.clear();
    s.press(VK_RETURN);
    EXPECT_TRUE(s.sim.visible(S_SETS)) << "a locked level does not start";
    EXPECT_NE(std::find(s.f.sounds.begin(), s.f.sounds.end(), SND_WRONG), s.f.sounds.end());
    s.press(VK_UP);
    s.press(VK_RETURN);
    ASSERT_EQ(s.sim.g.game_mode, MODE_PLAY);
    EXPECT_EQ(s.f.loaded.builtin, 0);
    EXPECT_EQ(s.f.ui.lev_no, 0);
    EXPECT_EQ(s.f.ctl[C_LEAVE_PLAY].text, "Zpět do Menu");
    EXPECT_EQ(s.f.ctl[C_STATUS].text.rfind("Úroveň 0: Začátek", 0), 0u);
}

// "Moje úrovně": the levels saved in the editor's data folder, by name, but
// the test run's own save; a file that is no level says why.
TEST(LevelSets, MyLevelsAreTheEditorsFiles) {
    SetsSim s;
    const fs::path data = data_folder(s.f);
    std::vector<uint8_t> level;
    ASSERT_TRUE(custom_resource(101 + 4, level));
    for (const char* name : {"b_sklad", "a_sklad", "tmp_map"}) {
        fs::create_directories(data);
        std::ofstream(data / (std::string(name) + ".txt"), std::ios::binary)
            .write(reinterpret_cast<const char*>(level.data()), std::streamsize(level.size()));
    }
    write_text(data / "c_broken.txt", std::string("\0\x05", 2));
    open_set_list(s.f);
    EXPECT_EQ(s.row(1), "Moje úrovně\n3 úrovně (hrát lze 2)  ·  vyřešeno 0");
    s.press(VK_DOWN);
    s.press(VK_RETURN);
    EXPECT_EQ(s.row(0), "1.  a_sklad\nnevyřešeno");
    EXPECT_EQ(s.row(1), "2.  b_sklad\nnevyřešeno");
    EXPECT_EQ(s.row(2), "3.  c_broken\nnelze hrát: Soubor nelze přečíst jako mapu: je příliš krátký nebo poškozený.");
    s.press(VK_DOWN);
    s.press(VK_RETURN);
    ASSERT_EQ(s.sim.g.game_mode, MODE_PLAY);
    EXPECT_EQ(s.f.ctl[C_STATUS].text.rfind("Moje úrovně 2: b_sklad", 0), 0u) << s.f.ctl[C_STATUS].text;
}

// A long list scrolls with the highlight; the page keys and the items below
// move it a screen at a time; a click on a row's picture chooses the row.
TEST(LevelSets, ALongListScrolls) {
    SetsSim s;
    std::string many;
    for (int i = 1; i <= 20; ++i) many += "#####\n#@$.#\n#####\nTitle: L" + std::to_string(i) + "\n\n";
    write_text(s.home.folder / "many.sok", many);
    on_file_chosen(s.f, (s.home.folder / "many.sok").string());
    EXPECT_EQ(s.row(0), "1.  L1\nnevyřešeno");
    EXPECT_FALSE(s.f.ctl[C_SETS_PREV].visible);
    EXPECT_TRUE(s.f.ctl[C_SETS_NEXT].visible);
    for (int i = 0; i < SET_ROWS; ++i) s.press(VK_DOWN);
    EXPECT_EQ(s.f.sets.highlight, SET_ROWS);
    EXPECT_EQ(s.row(SET_ROWS - 1), "8.  L8\nnevyřešeno");
    EXPECT_EQ(s.highlighted_row(), SET_ROWS - 1);
    s.press(VK_NEXT);
    EXPECT_EQ(s.f.sets.highlight, 2 * SET_ROWS);
    s.press(VK_END);
    EXPECT_EQ(s.row(SET_ROWS - 1), "20.  L20\nnevyřešeno");
    EXPECT_FALSE(s.f.ctl[C_SETS_NEXT].visible);
    s.sim.click(C_SETS_PREV);
    EXPECT_TRUE(s.f.ctl[C_SETS_NEXT].visible);
    s.press(VK_HOME);
    EXPECT_EQ(s.row(0), "1.  L1\nnevyřešeno");
    EXPECT_EQ(s.f.ctl[C_SETS_NOTE].text, "1 / 20");
    on_surface_click(s.f, S_SETS, 20, 44 + 54 * 2 + 10);  // the third row's picture
    ASSERT_EQ(s.sim.g.game_mode, MODE_PLAY);
    EXPECT_EQ(s.f.sets.playing, 2);
}

// The records file: each value the better of both, damaged lines skipped.
TEST(LevelRecordsFile, MergesAndSkipsWhatDoesNotRead) {
    LevelRecords r;
    merge_records_text(
        "zorkin records 1\n"
        "level 00000000000000aa steps 120 pushes 30 secs 41\n"
        "level 00000000000000aa steps 130 pushes 20 secs 50\n"
        "level 00000000000000bb steps 5 pushes 6 secs 1\n"      // more pushes than steps
        "level 00000000000000cc steps -5 pushes 0 secs 1\n"
        "level 00000000000000dd steps 5 pushes 0\n"
        "level 0000000000000xdd steps 5 pushes 0 secs 1\n"
        "\x01\x02 garbage\n"
        "level 00000000000000ee steps 7 pushes 2 secs 3",
        r);
    ASSERT_EQ(r.levels.size(), 2u);
    EXPECT_EQ(r.levels[0xaa].steps, 120);
    EXPECT_EQ(r.levels[0xaa].pushes, 20);
    EXPECT_EQ(r.levels[0xaa].secs, 41);
    EXPECT_EQ(r.levels[0xee].steps, 7);
    LevelRecords again;
    merge_records_text(records_text(r), again);
    EXPECT_EQ(records_text(again), records_text(r));
}


// The records file is read as the progress is: not through a symlink (which
// the next write replaces, the file it pointed at untouched), never a FIFO
// waited on; its damaged lines cost only themselves.
TEST(LevelRecordsFile, HostileFilesInItsPlace) {
    SetsSim s;
    const fs::path folder = s.home.folder / "config" / "zorkin";
    const fs::path records = folder / "records.txt";
    const fs::path elsewhere = s.home.folder / "elsewhere.txt";
    write_text(elsewhere, "level 00000000000000aa steps 9 pushes 1 secs 1\n");
    fs::create_directories(folder);
    fs::create_symlink(elsewhere, records);
    keep_records(s.f);
    EXPECT_TRUE(s.f.records.levels.empty()) << "nothing is read through a symlink";
    write_text(s.home.folder / "puzzles.sok", PUZZLES);
    on_file_chosen(s.f, (s.home.folder / "puzzles.sok").string());
    s.press(VK_RETURN);
    ASSERT_TRUE(s.sim.walk("RR"));
    s.to_end();
    EXPECT_FALSE(fs::is_symlink(records));
    EXPECT_NE(read_text(records).find(" steps 2 pushes 1 "), std::string::npos);
    EXPECT_EQ(read_text(elsewhere), "level 00000000000000aa steps 9 pushes 1 secs 1\n");
    // A FIFO in its place is not waited on.
    fs::remove(records);
    ASSERT_EQ(mkfifo(records.c_str(), 0600), 0);
    EXPECT_EQ(read_records_file(records.string()), "");
    fs::remove(records);
    // A damaged line in the middle: the others are kept.
    write_text(records, std::string("zorkin records 1\nlevel 00000000000000aa steps 9 pushes 1 secs 1\n\xff") + '\0' +
                            "garbage\nlevel 00000000000000bb steps 4 pushes 2 secs 3\n");
    keep_records(s.f);
    EXPECT_EQ(s.f.records.levels.size(), 2u);
}
