// Each flag level's idea is needed to win it, and no line shorter than its
// stored one needs quick fingers: both shown with the solver, which searches
// whole steps through the real rules.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assets/resources.h"
#include "level/grid.h"
#include "tools/replay.h"

// The searches below run the rules some hundred thousand times: in a
// sanitizer build only the light ones run (the normal build runs them all).
#if defined(__SANITIZE_ADDRESS__)
#define ZORKIN_IDEAS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORKIN_IDEAS_SANITIZED 1
#endif
#endif
#ifndef ZORKIN_IDEAS_SANITIZED
#define ZORKIN_IDEAS_SANITIZED 0
#endif

namespace {

using Square = std::pair<int, int>;  // column, row

// Frames of a wait move while something burns, and the most states a search may visit.
constexpr int WAIT = 60;
constexpr long MAX_STATES = 3000000;
// A search this large is left to the normal build.
constexpr long LIGHT_STATES = 20000;

int arrows(const std::vector<Move>& moves) {
    int n = 0;
    for (const Move& m : moves) n += m.key != 'w';
    return n;
}

std::vector<Move> stored_line(int level) {
    std::vector<Move> moves;
    std::string error;
    EXPECT_TRUE(parse_moves(builtin_solution(level), moves, error)) << error;
    return moves;
}

// Built-in level n with the objects on `removed` taken off the map (plain floor).
std::vector<uint8_t> level_without(int n, const std::vector<Square>& removed) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(custom_resource(101 + n, bytes)) << "level " << n;
    const int w = bytes.size() > 8 ? bytes[1] : 0;
    for (const auto& [x, y] : removed) {
        const size_t at = 8 + 2 * static_cast<size_t>((y - 1) * w + (x - 1));
        bytes.at(at) = KIND_FLOOR;
        bytes.at(at + 1) = 1;
    }
    return bytes;
}

// The flag levels within the solver's reach. The stone-on-goal levels (4, 9,
// 14, 18) are far beyond it: their stones are too many for a search over
// whole steps.
struct Reach {
    int level;
    long states;  // about how many states the search for the shortest line visits
};
const Reach REACH[] = {{0, 200},    {1, 100},     {2, 20000}, {3, 30000},  {5, 13000},  {6, 8000},  {7, 80000},
                       {8, 35000},  {10, 1100},   {11, 323000}, {12, 55000}, {13, 402000}, {15, 60000}, {16, 25000},
                       {17, 30000}};

// Named in the test list by what they are, not by their bytes.
void PrintTo(const Reach& r, std::ostream* os) { *os << "level " << r.level; }

class WithinReach : public ::testing::TestWithParam<Reach> {};

// Played slowly, with 12 idle frames after every move, no more steps are
// needed than played quickly: no shorter line asks for quick fingers (such as
// pushing a bomb into a beam and stepping away before it blows). The stored
// line is as short as the solver's.
TEST_P(WithinReach, NoQuickerLineNeedsQuickFingers) {
    const Reach& c = GetParam();
    if (ZORKIN_IDEAS_SANITIZED && c.states > LIGHT_STATES) GTEST_SKIP() << "left to the normal build";
    const int stored = arrows(stored_line(c.level));
    SolveResult quick, slow;
    std::string error;
    // A few moves more than the stored line's steps leave room for waits.
    ASSERT_TRUE(solve_level(nullptr, c.level, stored + 4, MAX_STATES, WAIT, quick, error)) << error;
    ASSERT_TRUE(solve_level(nullptr, c.level, stored + 4, MAX_STATES, WAIT, slow, error, 12)) << error;
    ASSERT_TRUE(quick.found) << "level " << c.level << ": no line within " << stored + 4 << " moves";
    ASSERT_TRUE(slow.found) << "level " << c.level << ": no slow line within " << stored + 4 << " moves";
    EXPECT_LE(arrows(slow.moves), arrows(quick.moves))
        << "level " << c.level << ": quickly in " << moves_to_text(quick.moves) << ", slowly only in "
        << moves_to_text(slow.moves);
    EXPECT_EQ(stored, arrows(slow.moves)) << "level " << c.level << ": the solver's slow line is "
                                          << moves_to_text(slow.moves);
    // The quick line found wins when played slowly too.
    ReplayResult played;
    ASSERT_TRUE(replay_level(nullptr, c.level, with_margin(quick.moves, 12), 200, played, error)) << error;
    EXPECT_EQ(played.outcome, OUTCOME_WON) << "level " << c.level << ": " << moves_to_text(quick.moves);
}

INSTANTIATE_TEST_SUITE_P(Levels, WithinReach, ::testing::ValuesIn(REACH),
                         [](const ::testing::TestParamInfo<Reach>& p) { return std::to_string(p.param.level); });

// A level's key piece: kept from moving (`fixed`), or taken off the map
// (`removed`, for a piece that does its work where it stands).
struct KeyPiece {
    int level;
    const char* what;
    std::vector<Square> fixed, removed;
    long states;  // about how many states the search visits to see it all
};

const KeyPiece KEYS[] = {
    {0, "the stone pushed into the beam", {{5, 6}}, {}, 100},
    {1, "the emitter in the wall's gap", {{5, 5}}, {}, 100},
    {1, "the emitter under the flag", {{7, 4}}, {}, 300},
    {2, "the mirror of the slant that turns the beam away", {{4, 4}}, {}, 3000},
    {3, "the mirror that turns the fence's beam onto the bomb", {{13, 3}}, {}, 2000},
    {3, "the bomb at the doorway", {{13, 4}}, {}, 300},
    {5, "the mirror pushed down into the guard's beam", {{7, 4}}, {}, 40000},
    {5, "the mirror that turns the beam back along the row", {{8, 6}}, {}, 6000},
    {5, "the bomb carried beside the guard", {{3, 6}}, {}, 60000},
    {6, "the mirror that turns the fence up onto the chain", {{4, 7}}, {}, 1000},
    {7, "the mirror that turns a beam onto the door's emitter", {}, {{6, 4}}, 380000},
    {8, "the mirror placed below the top of the maze", {{11, 5}}, {}, 25000},
    {8, "the mirror pushed into the emitter's beam", {{13, 9}}, {}, 600000},
    {10, "the mirror that turns the beam along the bombs' row", {{4, 5}}, {}, 100},
    {10, "the near bomb", {{7, 4}}, {}, 300},
    {11, "the stone carried up from the gallery's middle rows", {{12, 11}}, {}, 40000},
    {11, "the stone carried up to the rows below the top", {{13, 10}}, {}, 61000},
    {12, "the mirror swept along its beam", {{10, 8}}, {}, 70000},
    {12, "the stone that keeps the sweep off the second bomb", {{6, 6}}, {}, 400},
    {13, "the stone at the top of the crossing beam", {{11, 8}}, {}, 240000},
    {13, "the stone that first holds the crossing beam back", {{7, 11}}, {}, 180000},
    {13, "the stone worked down to cut the bottom beam", {{12, 11}}, {}, 100},
    {15, "the mirror that turns the second beam onto the bomb", {{14, 10}}, {}, 230000},
    {15, "the bomb beside the fixed mirror", {{11, 9}}, {}, 200000},
    {15, "the stone that stops the fence across the room", {{7, 8}}, {}, 100},
    {16, "the bomb taken out of the chain", {{8, 11}}, {}, 140000},
    {16, "the emitter pushed into line", {{11, 13}}, {}, 7000},
    {17, "the stone that stops the fence", {{11, 11}}, {}, 7000},
    {17, "the mirror that lights the fuse", {{10, 11}}, {}, 300},
    {17, "the bomb for the first gap", {{12, 9}}, {}, 12000},
    {17, "the bomb for the second gap", {{13, 9}}, {}, 27000},
};

void PrintTo(const KeyPiece& k, std::ostream* os) { *os << "level " << k.level << ", " << k.what; }

class KeyPieceOf : public ::testing::TestWithParam<KeyPiece> {};

// Without its key piece a level has no win within the stored line's length
// (and room for waits): the search says so having seen every state.
TEST_P(KeyPieceOf, LevelIsNotWonWithoutIt) {
    const KeyPiece& c = GetParam();
    if (ZORKIN_IDEAS_SANITIZED && c.states > LIGHT_STATES) GTEST_SKIP() << "left to the normal build";
    const int steps = arrows(stored_line(c.level)) + 4;
    const std::vector<uint8_t> bytes = level_without(c.level, c.removed);
    SolveResult r;
    std::string error;
    ASSERT_TRUE(solve_level(&bytes, c.level, steps, MAX_STATES, WAIT, r, error, 0, c.fixed)) << error;
    EXPECT_FALSE(r.found) << "level " << c.level << " is won without " << c.what << ": " << moves_to_text(r.moves);
    EXPECT_TRUE(r.exhausted) << "level " << c.level << ": the search stopped after " << r.states << " states";
    // With the piece in play the same search finds the level's line: that is
    // WithinReach.NoQuickerLineNeedsQuickFingers, with the same limits.
}

INSTANTIATE_TEST_SUITE_P(Levels, KeyPieceOf, ::testing::ValuesIn(KEYS),
                         [](const ::testing::TestParamInfo<KeyPiece>& p) {
                             return std::to_string(p.param.level) + "_" + std::to_string(p.index);
                         });

}  // namespace
