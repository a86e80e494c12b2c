// The level sets: importing a whole real collection, opening the set list and
// a level list of 1 000 levels (the pictures of the rows in sight made as
// they come into view), paging through it, and the whole level drawn at once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/level_sets.h"
#include "app/levels.h"
#include "level/level_set.h"
#include "level/set_files.h"
#include "level/sokoban.h"
#include "render/play_field.h"
#include "tests/sim.h"

namespace fs = std::filesystem;

namespace {

fs::path collection_folder() {
    if (const char* dir = std::getenv("ZORKIN_SOKOBAN_DIR")) return dir;
    return "/usr/share/games/cavepacker/maps";
}

// 1 000 rooms of sizes 8 x 6 to 27 x 17, each with boxes, goals and a player.
std::string thousand_levels() {
    std::string text = "A thousand rooms\n\n";
    for (int i = 0; i < 1000; ++i) {
        const int w = 8 + i % 20, h = 6 + i % 12;
        for (int r = 0; r < h; ++r) {
            std::string row(size_t(w), ' ');
            row.front() = row.back() = '#';
            if (r == 0 || r == h - 1) row.assign(size_t(w), '#');
            if (r == 1) row[1] = '@';
            if (r == 2) row[2] = '$', row[w - 2] = '.';
            if (r == 3 && w > 9) row[3] = '$', row[w - 3] = '.';
            text += row + "\n";
        }
        text += "Title: Room " + std::to_string(i + 1) + "\n\n";
    }
    return text;
}

// A game whose sets folder holds the thousand rooms.
struct ThousandSets {
    Sim home{false};
    std::string old_data;
    bool had = false;
    Sim sim;
    explicit ThousandSets() {
        if (const char* v = std::getenv("XDG_DATA_HOME")) had = true, old_data = v;
        setenv("XDG_DATA_HOME", (home.folder / "share").c_str(), 1);
        const fs::path sets = home.folder / "share" / "zorkin" / "sets";
        fs::create_directories(sets);
        std::ofstream(sets / "thousand.sok", std::ios::binary) << thousand_levels();
        sim.run_to(6100);
    }
    ~ThousandSets() {
        if (had) setenv("XDG_DATA_HOME", old_data.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
};

}  // namespace

// Every file of Debian's cavepacker collection read and taken in as a set,
// its solutions with it (what zorkin-level import does, without the copy).
void BM_Import_CavepackerCollection(benchmark::State& state) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(collection_folder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".sok") files.push_back(it->path());
    if (files.empty()) {
        state.SkipWithError("no Sokoban collection: install cavepacker-data");
        return;
    }
    size_t levels = 0, bytes = 0;
    for (auto _ : state) {
        levels = bytes = 0;
        for (const fs::path& p : files) {
            std::vector<uint8_t> data, sol;
            read_set_file(p.string(), data);
            LevelSet set;
            read_level_set(data, p.stem().string(), set);
            if (read_set_file(solution_path(p.string()), sol) == SET_OK) {
                SokobanSet sok;
                std::string error;
                read_sokoban(std::string(data.begin(), data.end()), p.stem().string(), sok);
                attach_solutions(std::string(sol.begin(), sol.end()), sok, error);
                benchmark::DoNotOptimize(sok.levels.data());
            }
            levels += set.levels.size();
            bytes += data.size() + sol.size();
        }
    }
    state.counters["files"] = double(files.size());
    state.counters["levels"] = double(levels);
    state.counters["KiB"] = double(bytes) / 1024;
}
BENCHMARK(BM_Import_CavepackerCollection)->Unit(benchmark::kMillisecond);

// "Sady úrovní" with a set of 1 000 levels in the sets folder: each set read
// for its name and counts.
void BM_OpenSetList_Thousand(benchmark::State& state) {
    ThousandSets t;
    for (auto _ : state) open_set_list(t.sim.f);
    state.counters["sets"] = double(t.sim.f.sets.sets.size());
}
BENCHMARK(BM_OpenSetList_Thousand)->Unit(benchmark::kMillisecond);

// Its level list opened: the file read, its levels made, the first screen of
// rows written and their pictures drawn.
void BM_OpenLevelList_Thousand(benchmark::State& state) {
    ThousandSets t;
    open_set_list(t.sim.f);
    const int thousand = int(t.sim.f.sets.sets.size()) - 1;
    for (auto _ : state) open_level_list(t.sim.f, thousand);
    state.counters["levels"] = double(t.sim.f.sets.levels.levels.size());
}
BENCHMARK(BM_OpenLevelList_Thousand)->Unit(benchmark::kMillisecond);

// A screen of rows on in the open list: seven new pictures.
void BM_LevelList_PageDown(benchmark::State& state) {
    ThousandSets t;
    open_set_list(t.sim.f);
    open_level_list(t.sim.f, int(t.sim.f.sets.sets.size()) - 1);
    for (auto _ : state) {
        t.sim.key(VK_NEXT, true);
        t.sim.key(VK_NEXT, false);
        if (t.sim.f.sets.highlight >= 990) t.sim.key(VK_HOME, true), t.sim.key(VK_HOME, false);
    }
}
BENCHMARK(BM_LevelList_PageDown)->Unit(benchmark::kMicrosecond);

// The whole of level 11 (21 x 21) drawn at once into the play view, as Tab shows it.
void BM_Overview_Level11(benchmark::State& state) {
    Sim sim;
    sim.run_to(6100);
    sim.f.ui.lev_no = 11;
    load_level(sim.f, "", 11);
    set_game_mode(sim.f, MODE_PLAY);
    sim.run_frames(2);
    for (auto _ : state) {
        sim.f.view.overview = false;  // drawn anew every time
        draw_overview(sim.f.surf, sim.f.view, sim.g);
        benchmark::DoNotOptimize(sim.f.surf[S_BACK].pixels.data());
    }
}
BENCHMARK(BM_Overview_Level11)->Unit(benchmark::kMicrosecond);
