// Real Sokoban collections with their published solutions (Debian's
// cavepacker-data, which scripts/test installs): every level the game can
// play must be won by its solution through the real play frames in exactly
// its number of steps, the steps the game takes being the solution's own;
// every level it cannot play must be refused for a reason its map shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "level/level_set.h"
#include "level/set_files.h"
#include "level/sokoban.h"
#include "tools/replay.h"

namespace fs = std::filesystem;

namespace {

fs::path collection_folder() {
    if (const char* dir = std::getenv("ZORKIN_SOKOBAN_DIR")) return dir;
    return "/usr/share/games/cavepacker/maps";
}

// The .sok files of the collection, by name.
std::vector<fs::path> sok_files() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(collection_folder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".sok") out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// The collections in it ("gri", "microban01_", ...): a test each, so that
// they run side by side.
std::vector<std::string> collections() {
    std::vector<std::string> out;
    const std::regex numbered("^(.*?)[0-9]+$");
    for (const fs::path& p : sok_files()) {
        std::smatch m;
        const std::string stem = p.stem().string();
        const std::string name = std::regex_match(stem, m, numbered) ? m[1].str() : stem;
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

std::string text_of(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Under the sanitizers a frame costs many times as much: every fifth level there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int EVERY = 5;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int EVERY = 5;
#else
constexpr int EVERY = 1;
#endif
#else
constexpr int EVERY = 1;
#endif

// What the map's own characters say of a refused level, counted afresh.
struct MapCounts {
    int players = 0, boxes = 0, goals = 0, on_goals = 0, width = 0, height = 0;
};

MapCounts count_map(const std::string& text, int number) {
    MapCounts c;
    int level = 0;
    bool in_map = false;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const bool map = !line.empty() && line.find('#') != std::string::npos &&
                         line.find_first_not_of("#@+$*. -_") == std::string::npos;
        if (map && !in_map) ++level;
        in_map = map;
        if (map && level == number) {
            ++c.height;
            c.width = std::max(c.width, int(line.size()));
            for (char ch : line) {
                c.players += ch == '@' || ch == '+';
                c.boxes += ch == '$' || ch == '*';
                c.goals += ch == '.' || ch == '+' || ch == '*';
                c.on_goals += ch == '*';
            }
        }
        at = end + 1;
    }
    return c;
}

class Cavepacker : public ::testing::TestWithParam<std::string> {};

}  // namespace

// The whole collection read: how many levels, how many the game plays, and
// why the others are refused (each reason checked against the map).
TEST(CavepackerCollection, EveryLevelIsTakenOrRefusedForItsReason) {
    const std::vector<fs::path> files = sok_files();
    ASSERT_GE(files.size(), 1000u) << "the Sokoban collection is missing: install Debian's cavepacker-data "
                                      "(scripts/test does), or point ZORKIN_SOKOBAN_DIR at it";
    int levels = 0, fitting = 0, with_solution = 0;
    std::map<std::string, int> reasons;
    for (const fs::path& p : files) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(read_set_file(p.string(), bytes), SET_OK) << p;
        LevelSet set;
        const SetRead r = read_level_set(bytes, p.stem().string(), set);
        ASSERT_TRUE(r.error == SET_OK || r.error == SET_NONE_FITS) << p << ": " << set_error_en(r);
        ASSERT_EQ(set.format, SET_SOKOBAN) << p;
        ASSERT_FALSE(set.levels.empty()) << p;
        std::vector<uint8_t> sol;
        const bool has_sol = read_set_file(solution_path(p.string()), sol) == SET_OK;
        for (size_t i = 0; i < set.levels.size(); ++i) {
            const SetLevel& l = set.levels[i];
            ++levels;
            if (l.fits) {
                ++fitting;
                with_solution += has_sol;
                continue;
            }
            const MapCounts c = count_map(text_of(bytes), int(i + 1));
            const std::string why = sokoban_unfit_en(l.sokoban);
            EXPECT_FALSE(why.empty()) << p;
            ++reasons[why.substr(0, why.find(':'))];
            switch (l.unfit) {
                case SOKOBAN_TOO_BIG: EXPECT_TRUE(c.width > 37 || c.height > 37 || l.sokoban.played_width > 37) << p; break;
                case SOKOBAN_PLAYERS: EXPECT_GT(c.players, 1) << p; break;
                case SOKOBAN_NO_PLAYER: EXPECT_EQ(c.players, 0) << p; break;
                case SOKOBAN_NO_GOALS: EXPECT_EQ(c.goals, 0) << p; break;
                case SOKOBAN_COUNTS: EXPECT_NE(c.boxes, c.goals) << p; break;
                case SOKOBAN_SOLVED: EXPECT_EQ(c.on_goals, c.boxes) << p; break;
                case SOKOBAN_FITS: ADD_FAILURE() << p; break;
            }
        }
    }
    std::printf("cavepacker: %zu files, %d levels: %d played (%d with a published solution), %d refused\n",
                files.size(), levels, fitting, with_solution, levels - fitting);
    for (const auto& [why, n] : reasons) std::printf("  refused %d: %s\n", n, why.c_str());
    EXPECT_GT(fitting, 0);
}

// Each collection's levels replayed with their solutions.
TEST_P(Cavepacker, PublishedSolutionsWinInTheirSteps) {
    int replayed = 0, skipped_for_speed = 0, counted = 0, solution_files = 0;
    const std::regex numbered("^" + std::regex_replace(GetParam(), std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") + "[0-9]*$");
    for (const fs::path& p : sok_files()) {
        if (!std::regex_match(p.stem().string(), numbered)) continue;
        std::vector<uint8_t> bytes, sol;
        ASSERT_EQ(read_set_file(p.string(), bytes), SET_OK);
        if (read_set_file(solution_path(p.string()), sol) != SET_OK) continue;  // the tutorial comes without
        ++solution_files;
        SokobanSet set;
        ASSERT_EQ(read_sokoban(text_of(bytes), p.stem().string(), set).error, SOKOBAN_FILE_OK) << p;
        std::string error;
        ASSERT_TRUE(attach_solutions(text_of(sol), set, error)) << p << ": " << error;
        for (const SokobanLevel& l : set.levels) {
            if (!l.fits()) continue;
            ASSERT_TRUE(l.has_solution) << p << ": " << l.solution_error;
            if (counted++ % EVERY != 0) {
                ++skipped_for_speed;
                continue;
            }
            const std::vector<uint8_t> level = serialise_level(l.level);
            ReplayResult r;
            ASSERT_TRUE(replay_level(&level, -1, moves_of_lurd(l.solution), 0, r, error)) << p << ": " << error;
            EXPECT_EQ(r.outcome, OUTCOME_WON) << p;
            EXPECT_EQ(r.steps, int(l.solution.size())) << p;
            // The steps the game took are the solution's, step for step; where the
            // solution marks its pushes (upper case), the game pushed there and nowhere else.
            std::vector<LurdMove> taken = r.lurd, asked = l.solution;
            const bool marks_pushes = std::any_of(asked.begin(), asked.end(), [](const LurdMove& m) { return m.push; });
            if (!marks_pushes)
                for (LurdMove& m : taken) m.push = false;
            EXPECT_EQ(lurd_text(taken), lurd_text(asked)) << p;
            ++replayed;
        }
    }
    std::printf("%s: %d levels won by their solutions%s\n", GetParam().c_str(), replayed,
                skipped_for_speed ? (" (" + std::to_string(skipped_for_speed) + " left to the normal build)").c_str() : "");
    if (solution_files > 0) {
        EXPECT_GT(replayed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Collections, Cavepacker, ::testing::ValuesIn(collections()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Cavepacker);
