// The player's progress: kept across a restart, safe from damaged or hostile
// files, "Pokračovat" on the "Start hry" panel, and the best solution kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/levels.h"
#include "app/progress.h"
#include "app/recording.h"
#include "assets/resources.h"
#include "level/level_files.h"
#include "tests/sim.h"
#include "tools/replay.h"

namespace fs = std::filesystem;

namespace {

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Sets an environment variable for the life of the object.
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

// The hero's start of built-in level n.
LevelData builtin_level(int n) {
    std::vector<uint8_t> bytes;
    LevelData lv;
    EXPECT_TRUE(custom_resource(101 + n, bytes));
    EXPECT_EQ(level_from_bytes(bytes, lv), LEVEL_OK);
    return lv;
}

void to_start_panel(Sim& sim) {
    sim.run_to(6100);  // past the intro
    sim.click(C_START_GAME);
    ASSERT_TRUE(sim.visible(S_MENU2));
}

// Plays built-in level n with its stored solution (recorded, progress kept in
// the folders given), to the win.
void win_with_solution(Play& p, int n, const std::string& config, const std::string& data) {
    std::string error;
    ASSERT_TRUE(start_play(p, nullptr, n, error, true)) << error;
    p.form->io.boxes.clear();  // the editor's tiles are not where a replay runs
    keep_progress_in(*p.form, config, data);
    std::vector<Move> moves;
    ASSERT_TRUE(parse_moves(builtin_solution(n), moves, error)) << error;
    for (const Move& m : moves) play_move(p, m);
    ASSERT_EQ(play_outcome(p), OUTCOME_WON);
}

// Level n won in the level's own frames, the quickest way: the hero's square
// becomes a flag; the win counts `steps` steps.
void start_level(Sim& sim, int n) {
    sim.f.ui.lev_no = static_cast<int16_t>(n);
    ASSERT_TRUE(load_level(sim.f, "", static_cast<int16_t>(n)));
    set_game_mode(sim.f, MODE_PLAY);
}

void win_now(Sim& sim, int16_t steps) {
    sim.g.steps = steps;
    sim.g.map.at(sim.g.player_y, sim.g.player_x) = Cell{KIND_FLAG, 1, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 5 && sim.g.level_over == 0; ++i) ASSERT_TRUE(sim.run_frames(1));
    ASSERT_EQ(sim.g.level_over, -1);
}

void win_level(Sim& sim, int n, int16_t steps = 0) {
    start_level(sim, n);
    win_now(sim, steps);
}

void win_level_zero(Sim& sim) { win_level(sim, 0); }

// The recording of a level played before, as a best kept in its place.
std::string kept_recording(int level, int steps, const char* outcome) {
    Recording r;
    r.builtin = level;
    r.number = static_cast<int16_t>(level);
    r.frames.assign(10, FrameInput{});
    r.outcome = outcome;
    r.steps = steps;
    r.hero_x = r.hero_y = 1;
    return recording_text(r);
}

// The steps of the best recording kept in `path`; -1 when it does not read.
int best_steps_in(const fs::path& path) {
    Recording r;
    std::string error;
    return parse_recording(read_text(path), r, error) ? r.steps : -1;
}

}  // namespace

// A level won in one run of the game is offered by "Pokračovat" in the next,
// both finding their folders through XDG_CONFIG_HOME and XDG_DATA_HOME.
TEST(Progress, KeptAcrossARestartOfTheGame) {
    Sim home(false);  // only for its temporary folder
    const ScopedEnv config("XDG_CONFIG_HOME", (home.folder / "config").string());
    const ScopedEnv data("XDG_DATA_HOME", (home.folder / "share").string());
    {
        Sim first;
        keep_progress(first.f);
        to_start_panel(first);
        EXPECT_FALSE(first.f.ctl[C_CONTINUE].visible) << "nothing to continue yet";
        first.click(C_CONTINUE);
        EXPECT_EQ(first.g.game_mode, MODE_MENU) << "a hidden Pokračovat starts nothing";
        first.click(C_START_BACK);
        win_level_zero(first);
    }
    ASSERT_TRUE(fs::is_regular_file(home.folder / "config" / "zorkin" / "progress.txt"));
    Sim second;
    keep_progress(second.f);
    EXPECT_EQ(second.f.progress.reached, 1);
    EXPECT_GT(second.f.progress.best[0].steps, 0);
    to_start_panel(second);
    ASSERT_TRUE(second.f.ctl[C_CONTINUE].visible);
    EXPECT_EQ(second.f.ctl[C_CONTINUE].text, "Pokračovat");
    second.click(C_CONTINUE);
    EXPECT_EQ(second.g.game_mode, MODE_PLAY);
    EXPECT_EQ(second.f.ui.lev_no, 1);
    EXPECT_FALSE(second.visible(S_MENU2));
    const LevelData one = builtin_level(1);
    EXPECT_EQ(second.g.player_x, one.player_x);
    EXPECT_EQ(second.g.player_y, one.player_y);
    EXPECT_EQ(second.g.map_w, one.width);
}

// "Pokračovat" shows only when a level has been reached, and starts that one.
TEST(Progress, ContinueOnlyWithProgressAndAtTheLevelReached) {
    const struct {
        const char* name;
        bool kept;
        const char* file;  // nullptr: none
        int level;         // -1: not offered
    } cases[] = {
        {"no file", true, nullptr, -1},
        {"a file with no level reached", true, "zorkin progress 1\nlevel 2 steps 40 secs 9\n", -1},
        {"level 0 reached", true, "zorkin progress 1\nreached 0\n", 0},
        {"level 7 reached", true, "reached 3\nreached 7\nreached 5\n", 7},
        {"the last level reached", true, "reached 18\n", 18},
        {"a level beyond the last", true, "reached 19\n", -1},
        {"progress not kept", false, "reached 7\n", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        const fs::path config = sim.folder / "config";
        if (c.file) write_text(config / "progress.txt", c.file);
        if (c.kept) keep_progress_in(sim.f, config.string(), (sim.folder / "share").string());
        to_start_panel(sim);
        EXPECT_EQ(sim.f.ctl[C_CONTINUE].visible, c.level >= 0);
        sim.click(C_CONTINUE);
        if (c.level < 0) {
            EXPECT_EQ(sim.g.game_mode, MODE_MENU);
            continue;
        }
        EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
        EXPECT_EQ(sim.f.ui.lev_no, c.level);
        EXPECT_EQ(sim.g.player_x, builtin_level(c.level).player_x);
        EXPECT_TRUE(sim.f.io.boxes.empty());
    }
}

// Whatever lies where the progress file should be, the game starts, reads
// what it can, never blocks, and a win afterwards loses nothing but that
// file's old contents: a symlink's target, a folder's files stay untouched.
TEST(Progress, DamagedOrHostileFilesNeverCrashHangOrSpreadTheDamage) {
    const std::string filler(PROGRESS_MAX_BYTES - 30, 'x');
    // A line that the read limit cuts after "secs 1" would read as 1 s.
    std::string cut = filler + "\n";
    cut += std::string(PROGRESS_MAX_BYTES - cut.size() - std::string("level 2 steps 5 secs 1").size(), ' ');
    cut += "level 2 steps 5 secs 12345\n";
    const struct {
        const char* name;
        std::function<void(const fs::path& file)> make;
        int reached;        // as read at start
        int32_t best2;      // level 2's best steps as read
        bool saves;         // a win afterwards writes progress.txt
    } cases[] = {
        {"a good file", [](const fs::path& p) { write_text(p, "zorkin progress 1\nreached 4\nlevel 2 steps 40 secs 9\n"); },
         4, 40, true},
        {"negative and out-of-range numbers",
         [](const fs::path& p) {
             write_text(p, "reached -1\nreached 99\nreached 4294967297\nlevel -1 steps 5 secs 3\nlevel 2 steps -5 secs 3\n"
                           "level 2 steps 5 secs -3\nlevel 2 steps 0 secs 3\nlevel 19 steps 5 secs 1\n"
                           "level 2 steps 99999999999999999999 secs 1\nlevel 2 steps 70 secs 1\n");
         },
         -1, 70, true},
        {"words too many or too few, signs, hex",
         [](const fs::path& p) { write_text(p, "reached 3 4\nreached\nreached +3\nreached 0x3\nlevel 2 steps 5\nreached 2\n"); },
         2, 0, true},
        {"binary with good lines inside",
         [](const fs::path& p) {
             std::string bin;
             for (int i = 0; i < 3000; ++i) bin += char((i * 131 + 7) % 256);
             write_text(p, bin + "\nreached 3\n" + bin + std::string("\0reached 9\n", 11) + bin);
         },
         3, 0, true},
        {"huge: only the start is read",
         [&](const fs::path& p) { write_text(p, "reached 5\n" + std::string(3 << 20, 'x') + "\nreached 9\n"); }, 5, 0,
         true},
        {"a line cut by the read limit is dropped", [&](const fs::path& p) { write_text(p, cut); }, -1, 0, true},
        {"a symlink to a progress file elsewhere",
         [](const fs::path& p) {
             write_text(p.parent_path().parent_path() / "elsewhere.txt", "reached 9\n");
             fs::create_symlink(p.parent_path().parent_path() / "elsewhere.txt", p);
         },
         -1, 0, true},
        {"a symlink to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, -1, 0, true},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, -1, 0, true},
        {"a folder in its place",
         [](const fs::path& p) {
             fs::create_directories(p);
             write_text(p / "inside.txt", "mine");
         },
         -1, 0, false},
        {"the zorkin folder is a file",
         [](const fs::path& p) {
             fs::remove_all(p.parent_path());
             write_text(p.parent_path(), "reached 9\n");
         },
         -1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        const fs::path config = sim.folder / "config" / "zorkin";
        const fs::path file = config / "progress.txt";
        fs::create_directories(config);
        c.make(file);
        keep_progress_in(sim.f, config.string(), (sim.folder / "share").string());
        EXPECT_EQ(sim.f.progress.reached, c.reached);
        EXPECT_EQ(sim.f.progress.best[2].steps, c.best2);
        to_start_panel(sim);  // reads the file again
        EXPECT_EQ(sim.f.ctl[C_CONTINUE].visible, c.reached >= 0);
        sim.click(C_START_BACK);
        win_level_zero(sim);
        // Kept in memory whether or not it could be saved.
        EXPECT_EQ(sim.f.progress.reached, std::max(c.reached, 1));
        EXPECT_GT(sim.f.progress.best[0].steps, 0);
        if (c.saves) {
            ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "a plain file now stands in its place";
            Progress back;
            merge_progress_text(read_text(file), back);
            EXPECT_EQ(back.reached, std::max(c.reached, 1));
            EXPECT_EQ(back.best[2].steps, c.best2);
            EXPECT_EQ(back.best[0].steps, sim.f.progress.best[0].steps);
            EXPECT_TRUE(sim.f.io.boxes.empty());
        } else {
            ASSERT_EQ(sim.f.io.boxes.size(), 1u) << "told once";
            EXPECT_FALSE(sim.f.io.boxes[0].fatal);
            EXPECT_EQ(sim.f.io.boxes[0].text, progress_save_error_text(file.string()));
        }
        if (fs::exists(sim.folder / "config" / "elsewhere.txt")) {
            EXPECT_EQ(read_text(sim.folder / "config" / "elsewhere.txt"), "reached 9\n");
        }
        if (fs::is_directory(file)) {
            EXPECT_EQ(read_text(file / "inside.txt"), "mine");
        }
        // A second win in the same run tells no more.
        sim.f.io.boxes.clear();
        win_level_zero(sim);
        EXPECT_TRUE(sim.f.io.boxes.empty());
    }
}

// With no HOME and no XDG folder, progress cannot be kept: the first level
// played says so, once a run; the game goes on.
TEST(Progress, KeptNowhereIsToldOnce) {
    const struct {
        const char* name;
        const char* home;  // nullptr: unset
        bool told;
    } cases[] = {
        {"no HOME, no XDG", nullptr, true},
        {"a relative HOME, no XDG", "relative/home", true},
        {"a HOME", "", false},  // "": a home in the test's folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        const ScopedEnv home("HOME", c.home && !*c.home ? (sim.folder / "home").string() : c.home ? c.home : "");
        if (!c.home) unsetenv("HOME");
        const ScopedEnv config("XDG_CONFIG_HOME", "");
        const ScopedEnv data("XDG_DATA_HOME", "");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        keep_progress(sim.f);
        EXPECT_EQ(sim.f.progress.kept, !c.told);
        EXPECT_TRUE(sim.f.io.boxes.empty()) << "nothing is said before a level is played";
        start_level(sim, 0);
        if (!c.told) {
            EXPECT_TRUE(sim.f.io.boxes.empty() || sim.f.io.boxes[0].text != TEXT_PROGRESS_NOWHERE);
            continue;
        }
        ASSERT_EQ(sim.f.io.boxes.size(), 1u);
        EXPECT_EQ(sim.f.io.boxes[0].text, TEXT_PROGRESS_NOWHERE);
        EXPECT_FALSE(sim.f.io.boxes[0].fatal);
        win_now(sim, 3);
        start_level(sim, 1);
        EXPECT_EQ(sim.f.io.boxes.size(), 1u) << "told once a run";
        EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    }
}

// Two games at once: what the other wrote since this one started is kept.
TEST(Progress, ASaveKeepsWhatAnotherGameWroteMeanwhile) {
    Sim sim;
    const fs::path config = sim.folder / "config";
    keep_progress_in(sim.f, config.string(), (sim.folder / "share").string());
    write_text(config / "progress.txt", "reached 9\nlevel 2 steps 40 secs 9\n");
    win_level_zero(sim);
    Progress back;
    merge_progress_text(read_text(config / "progress.txt"), back);
    EXPECT_EQ(back.reached, 9);
    EXPECT_EQ(back.best[2].steps, 40);
    EXPECT_GT(back.best[0].steps, 0);
}

// The text written reads back to the same progress.
TEST(Progress, TextRoundTrip) {
    Progress p;
    p.reached = 11;
    p.best[0] = {12, 3};
    p.best[18] = {987, 400};
    Progress back;
    merge_progress_text(progress_text(p), back);
    EXPECT_EQ(back.reached, 11);
    EXPECT_EQ(back.best[0].steps, 12);
    EXPECT_EQ(back.best[0].secs, 3);
    EXPECT_EQ(back.best[18].steps, 987);
    EXPECT_EQ(back.best[18].secs, 400);
    EXPECT_EQ(back.best[5].steps, 0);
}

// A won level's recording is kept as the player's best solution unless the
// recording kept there is a win of that level in as few steps. The kept
// recording is what is compared, not the progress: a best that a killed
// write left old or damaged is replaced by the next win, even an equal one.
TEST(Progress, BestSolutionKeptAndReplayable) {
    constexpr int LEVEL = 3;
    ReplayResult solution;
    std::vector<Move> moves;
    std::string error;
    ASSERT_TRUE(parse_moves(builtin_solution(LEVEL), moves, error)) << error;
    ASSERT_TRUE(replay_level(nullptr, LEVEL, moves, 0, solution, error)) << error;
    const int S = solution.steps;
    const struct {
        const char* name;
        int32_t best_before;  // in progress.txt; 0: none
        std::string file_before;  // "": none
        bool replaced;
    } cases[] = {
        {"first win", 0, "", true},
        {"a kept best with more steps", S + 5, kept_recording(LEVEL, S + 5, "won"), true},
        {"a kept best with fewer steps", 3, kept_recording(LEVEL, 3, "won"), false},
        {"a kept best with as many steps", S, kept_recording(LEVEL, S, "won"), false},
        {"progress has as good a win, its recording is damaged", S, "zorkin recording 1\nlevel 3\n", true},
        {"progress has as good a win, its recording's write was killed: an older best stayed", S,
         kept_recording(LEVEL, S + 9, "won"), true},
        {"the best's recording is gone", 3, "", true},
        {"a kept recording of another level", 3, kept_recording(LEVEL + 1, 3, "won"), true},
        {"a kept recording of a loss", 3, kept_recording(LEVEL, 3, "lost"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim home(false);
        const std::string config = (home.folder / "config").string(), data = (home.folder / "share").string();
        Progress before;
        before.config_folder = config;
        before.data_folder = data;
        if (c.best_before) before.best[LEVEL] = {c.best_before, 5};
        write_text(progress_path(before), progress_text(before));
        const fs::path rec_path = best_recording_path(before, LEVEL);
        if (!c.file_before.empty()) write_text(rec_path, c.file_before);
        Play p;
        win_with_solution(p, LEVEL, config, data);
        const int steps = p.form->g.steps;
        ASSERT_EQ(steps, S);
        EXPECT_EQ(p.form->progress.best[LEVEL].steps, c.best_before ? std::min(c.best_before, steps) : steps);
        EXPECT_TRUE(p.form->io.boxes.empty());
        ASSERT_TRUE(fs::is_regular_file(rec_path));
        if (!c.replaced) {
            EXPECT_EQ(read_text(rec_path), c.file_before);
            continue;
        }
        Recording rec;
        ASSERT_TRUE(parse_recording(read_text(rec_path), rec, error)) << error;
        EXPECT_EQ(rec.outcome, "won");
        EXPECT_EQ(rec.steps, steps);
        ReplayResult out;
        ASSERT_TRUE(replay_recording(rec, out, error)) << error;
        EXPECT_EQ(out.outcome, OUTCOME_WON);
        EXPECT_EQ(out.steps, steps);
    }
}

namespace {

// Runs another game's play once, from inside this game's next write (or the
// write after `skip` more), between its temporary file and its rename.
struct Interleave {
    int skip = 0;
    std::function<void()> other;
    bool done = false;
    static void pause(void* self) {
        auto& i = *static_cast<Interleave*>(self);
        if (i.done || i.skip-- > 0) return;
        i.done = true;
        i.other();
    }
    explicit Interleave(int skip_writes, std::function<void()> play) : skip(skip_writes), other(std::move(play)) {
        set_write_pause_for_tests(&Interleave::pause, this);
    }
    ~Interleave() { set_write_pause_for_tests(nullptr, nullptr); }
};

}  // namespace

// Two games at once, with the second one's win forced in between the first
// one's reading and its rename: neither win is lost, neither game is told of
// a failure, and a better best is never replaced by a worse one.
TEST(Progress, TwoGamesWinningAtOnceLoseNothing) {
    const struct {
        const char* name;
        int skip;  // A's writes let by before B plays: 0 its progress, 1 its best
        int a_level, a_steps, b_level, b_steps;
        int best_kept;  // the steps of level 0's best recording afterwards
    } cases[] = {
        {"B wins another level while A writes its progress", 0, 0, 7, 1, 4, 7},
        {"B wins the same level better while A writes its progress", 0, 0, 7, 0, 4, 4},
        {"B wins the same level better while A writes its best", 1, 0, 7, 0, 4, 4},
        {"B wins the same level worse while A writes its best", 1, 0, 4, 0, 7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim a, b;
        const std::string config = (a.folder / "config").string(), data = (a.folder / "share").string();
        keep_progress_in(a.f, config, data);
        keep_progress_in(b.f, config, data);
        start_level(a, c.a_level);
        {
            const Interleave meanwhile(c.skip, [&] { win_level(b, c.b_level, int16_t(c.b_steps)); });
            win_now(a, int16_t(c.a_steps));
            ASSERT_TRUE(meanwhile.done);
        }
        EXPECT_TRUE(a.f.io.boxes.empty());
        EXPECT_TRUE(b.f.io.boxes.empty());
        Progress file;
        merge_progress_text(read_text(progress_path(a.f.progress)), file);
        const int best0 = c.b_level == 0 ? std::min(c.a_steps, c.b_steps) : c.a_steps;
        EXPECT_EQ(file.best[0].steps, best0);
        EXPECT_EQ(file.reached, std::max(c.a_level, c.b_level) + 1);
        EXPECT_EQ(best_steps_in(best_recording_path(a.f.progress, 0)), c.best_kept);
        if (c.b_level != 0) {
            EXPECT_EQ(file.best[c.b_level].steps, c.b_steps);
            EXPECT_EQ(best_steps_in(best_recording_path(a.f.progress, c.b_level)), c.b_steps);
        }
        std::vector<std::string> left;
        for (const fs::path& dir : {fs::path(config), fs::path(data) / "best"})
            for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        std::vector<std::string> want = {"level0.rec", "progress.txt"};
        if (c.b_level != 0) want.insert(want.begin() + 1, "level" + std::to_string(c.b_level) + ".rec");
        EXPECT_EQ(left, want) << "no temporary file is left behind";
    }
}

// When a win cannot be kept whole, the box says what was saved and what was
// not; each failure is told once a run.
TEST(Progress, TheFailureBoxTellsWhatWasAndWasNotSaved) {
    const struct {
        const char* name;
        bool progress_blocked, best_blocked;
    } cases[] = {
        {"the best cannot be written", false, true},
        {"progress cannot be written", true, false},
        {"neither can be written", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        const fs::path config = sim.folder / "config", data = sim.folder / "share";
        // A file where the folder should be: nothing can be written inside it.
        if (c.progress_blocked) write_text(config, "x");
        if (c.best_blocked) write_text(data / "best", "x");
        keep_progress_in(sim.f, config.string(), data.string());
        win_level(sim, 0, 5);
        const std::string progress_file = (config / "progress.txt").string();
        const std::string best_file = (data / "best" / "level0.rec").string();
        // The level's start tells of progress already; the win tells the rest.
        ASSERT_EQ(sim.f.io.boxes.size(), c.progress_blocked && c.best_blocked ? 2u : 1u);
        const std::string& text = sim.f.io.boxes.back().text;
        EXPECT_EQ(text, save_failure_text(c.progress_blocked ? progress_file : "", c.best_blocked ? best_file : ""));
        EXPECT_EQ(text.find(progress_file) != std::string::npos, c.progress_blocked) << text;
        EXPECT_EQ(text.find(best_file) != std::string::npos, c.best_blocked) << text;
        EXPECT_EQ(text.find("Postup ve hře se uložil") != std::string::npos, !c.progress_blocked) << text;
        EXPECT_EQ(fs::is_regular_file(progress_file), !c.progress_blocked);
        EXPECT_EQ(fs::is_regular_file(best_file), !c.best_blocked);
        sim.f.io.boxes.clear();
        win_level(sim, 0, 3);
        EXPECT_TRUE(sim.f.io.boxes.empty()) << "told once";
    }
}

// Temporary files of ours that a killed write left in the progress and best
// folders go when the game starts keeping progress; fresh ones (a second
// game writing now) and files not of ours stay.
TEST(Progress, StrayTemporaryFilesOfOursAreSwept) {
    Sim sim;
    const fs::path config = sim.folder / "config", best = sim.folder / "share" / "best";
    const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& dir : {config, best}) {
        for (const char* name : {"progress.txt.tmp", "level3.rec.tmp", ".zorkin-123-4.tmp", "notes.tmp", "mine.rec"}) {
            write_text(dir / name, "x");
            fs::last_write_time(dir / name, an_hour_ago);
        }
        write_text(dir / ".zorkin-999-1.tmp", "a write in progress");
    }
    keep_progress_in(sim.f, config.string(), (sim.folder / "share").string());
    for (const fs::path& dir : {config, best}) {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{".zorkin-999-1.tmp", "mine.rec", "notes.tmp"})) << dir;
    }
}
