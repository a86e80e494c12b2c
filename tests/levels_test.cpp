// The built-in levels: each matches its row of the level table, and each is
// won by its stored solution, played through the real play frames.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/events.h"
#include "app/form.h"
#include "rules/input.h"
#include "assets/resources.h"
#include "level/grid.h"
#include "level/level_format.h"
#include "level/level_text.h"
#include "tools/replay.h"

namespace {

struct LevelRow {
    int stored_bytes, width, height, cam_x, cam_y, hero_x, hero_y;
    int flags, stones, goals, bombs, lasers, mirrors;
};

// Level n is row n.
const LevelRow TABLE[19] = {
    {208, 10, 10, 0, 2, 6, 8, 1, 2, 0, 0, 1, 0},        {208, 10, 10, 0, 0, 3, 3, 1, 5, 0, 0, 2, 0},
    {308, 15, 10, 0, 1, 3, 3, 1, 2, 0, 0, 2, 6},        {460, 15, 15, 0, 0, 3, 4, 1, 1, 49, 2, 3, 2},
    {244, 13, 9, 1, 1, 7, 5, 0, 12, 12, 0, 0, 0},       {168, 10, 8, 0, 0, 2, 2, 1, 1, 0, 1, 1, 6},
    {460, 15, 15, 0, 0, 2, 3, 1, 17, 0, 6, 4, 6},       {368, 12, 15, 0, 0, 4, 3, 1, 7, 0, 1, 4, 11},
    {452, 17, 13, 0, 0, 3, 3, 1, 1, 0, 0, 3, 16},       {512, 21, 12, 5, 2, 10, 6, 0, 24, 24, 0, 0, 0},
    {344, 14, 12, 0, 0, 3, 3, 1, 8, 15, 4, 4, 4},       {892, 21, 21, 0, 0, 6, 3, 1, 45, 71, 29, 47, 3},
    {428, 15, 14, 0, 0, 2, 3, 1, 24, 37, 2, 4, 1},      {520, 16, 16, 6, 7, 11, 11, 1, 10, 21, 4, 7, 12},
    {660, 25, 13, 8, 3, 13, 7, 0, 38, 38, 0, 0, 0},     {552, 17, 16, 4, 5, 9, 9, 1, 5, 0, 9, 5, 11},
    {520, 16, 16, 5, 7, 14, 14, 1, 5, 0, 8, 12, 0},     {548, 18, 15, 8, 7, 16, 12, 1, 9, 18, 16, 8, 18},
    {656, 19, 17, 4, 8, 9, 12, 0, 32, 32, 0, 0, 0},
};

bool stone_on_goal_level(int n) { return n == 4 || n == 9 || n == 14 || n == 18; }
bool outer_floor_level(int n) {
    return n == 3 || n == 9 || n == 10 || n == 11 || n == 12 || n == 13 || n == 17;
}

struct Stored {
    std::vector<uint8_t> bytes;
    int w = 0, h = 0;
    int kind(int x, int y) const { return bytes[8 + 2 * ((y - 1) * w + (x - 1))]; }
    int dir(int x, int y) const { return bytes[9 + 2 * ((y - 1) * w + (x - 1))]; }
};

// Built-in level n as it is stored, with its size read from the header.
bool stored_level(int n, Stored& s) {
    if (!custom_resource(101 + n, s.bytes) || s.bytes.size() < 8) return false;
    s.w = s.bytes[1];
    s.h = s.bytes[2];
    return true;
}

class BuiltinLevel : public ::testing::TestWithParam<int> {};

TEST_P(BuiltinLevel, MatchesItsRowOfTheTable) {
    const int n = GetParam();
    const LevelRow& row = TABLE[n];
    Stored s;
    ASSERT_TRUE(stored_level(n, s)) << "built-in level " << n << " is missing";
    ASSERT_EQ(static_cast<int>(s.bytes.size()), row.stored_bytes);
    EXPECT_EQ(s.bytes[0], 0);
    EXPECT_EQ(s.bytes[3], 0);
    ASSERT_EQ(s.w, row.width);
    ASSERT_EQ(s.h, row.height);
    EXPECT_EQ(s.bytes[4], row.cam_x);
    EXPECT_EQ(s.bytes[5], row.cam_y);
    ASSERT_EQ(s.bytes[6], row.hero_x);
    ASSERT_EQ(s.bytes[7], row.hero_y);
    const size_t used = 8 + 2 * static_cast<size_t>(s.w * s.h);
    EXPECT_EQ(static_cast<size_t>(row.stored_bytes), (used + 3) / 4 * 4);
    for (size_t i = used; i < s.bytes.size(); ++i) EXPECT_EQ(s.bytes[i], 0) << "fill byte " << i;
    EXPECT_EQ(s.kind(row.hero_x, row.hero_y), KIND_FLOOR);

    int flags = 0, stones = 0, goals = 0, bombs = 0, lasers = 0, mirrors = 0;
    for (int y = 1; y <= s.h; ++y) {
        for (int x = 1; x <= s.w; ++x) {
            const int k = s.kind(x, y), d = s.dir(x, y);
            switch (k) {
                case KIND_FLOOR:
                    EXPECT_TRUE(d == 1 || d == 2) << x << "," << y;
                    goals += d == 2;
                    break;
                case KIND_WALL: EXPECT_EQ(d, 1); break;
                case KIND_STONE:
                    ++stones;
                    EXPECT_EQ(d, stone_on_goal_level(n) ? 2 : 1) << "stone at " << x << "," << y;
                    break;
                case KIND_BOMB: ++bombs; EXPECT_EQ(d, 1); break;
                case KIND_LASER: ++lasers; EXPECT_TRUE(d >= 1 && d <= 4); break;
                case KIND_MIRROR: ++mirrors; EXPECT_TRUE(d == 1 || d == 2); break;
                case KIND_FLAG: ++flags; EXPECT_EQ(d, 1); break;
                default: ADD_FAILURE() << "kind " << k << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(flags, row.flags);
    EXPECT_EQ(stones, row.stones);
    EXPECT_EQ(goals, row.goals);
    EXPECT_EQ(bombs, row.bombs);
    EXPECT_EQ(lasers, row.lasers);
    EXPECT_EQ(mirrors, row.mirrors);
    if (stone_on_goal_level(n)) {
        EXPECT_EQ(goals, stones);
    }

    // The play area: every square the hero's start reaches without crossing a
    // wall. Nothing but walls ever bounds the hero, a pushed object or a beam-lit blast.
    std::set<std::pair<int, int>> area{{row.hero_x, row.hero_y}};
    std::vector<std::pair<int, int>> todo{{row.hero_x, row.hero_y}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        const int step[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& d : step) {
            const int nx = x + d[0], ny = y + d[1];
            if (nx < 1 || ny < 1 || nx > s.w || ny > s.h || s.kind(nx, ny) == KIND_WALL) continue;
            if (area.insert({nx, ny}).second) todo.push_back({nx, ny});
        }
    }
    bool ring_floor = false;
    for (int y = 1; y <= s.h; ++y) {
        for (int x = 1; x <= s.w; ++x) {
            const bool ring = x == 1 || y == 1 || x == s.w || y == s.h;
            const bool inside = area.count({x, y}) > 0;
            if (ring) {
                EXPECT_FALSE(inside) << "the walls leave the play area open at " << x << "," << y;
                ring_floor = ring_floor || s.kind(x, y) == KIND_FLOOR;
            }
            const bool goal = s.kind(x, y) == KIND_FLOOR && s.dir(x, y) == 2;
            if (goal && !stone_on_goal_level(n)) {
                EXPECT_FALSE(inside) << "goal square inside at " << x << "," << y;
            }
            if ((goal || s.kind(x, y) == KIND_STONE) && stone_on_goal_level(n)) {
                EXPECT_TRUE(inside) << "stone or goal out of reach at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(ring_floor, outer_floor_level(n));
}

// A new player sees where he is going: the flag, or on the stone-on-goal
// levels a goal square, lies on the first screen, the 10 x 8 squares from the
// start camera on.
TEST(BuiltinLevels, TheGoalIsOnTheFirstScreen) {
    for (int n = 0; n < 19; ++n) {
        Stored s;
        ASSERT_TRUE(stored_level(n, s)) << "built-in level " << n << " is missing";
        const int x0 = s.bytes[4] + 1, y0 = s.bytes[5] + 1;
        int seen = 0;
        for (int y = y0; y < y0 + 8 && y <= s.h; ++y) {
            for (int x = x0; x < x0 + 10 && x <= s.w; ++x) {
                seen += stone_on_goal_level(n) ? s.kind(x, y) == KIND_FLOOR && s.dir(x, y) == 2
                                               : s.kind(x, y) == KIND_FLAG;
            }
        }
        EXPECT_GT(seen, 0) << "level " << n << ": nothing to reach on the first screen";
    }
}

TEST_P(BuiltinLevel, StoredSolutionWinsThroughThePlayFrames) {
    const int n = GetParam();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(custom_resource(101 + n, bytes)) << "built-in level " << n << " is missing";
    std::vector<Move> moves;
    std::string error;
    ASSERT_TRUE(parse_moves(builtin_solution(n), moves, error)) << error;
    ASSERT_FALSE(moves.empty());
    ReplayResult r;
    ASSERT_TRUE(replay_level(nullptr, n, moves, 200, r, error)) << error;
    EXPECT_EQ(r.outcome, OUTCOME_WON) << "level " << n << " ends at " << r.hero_x << "," << r.hero_y;
    int arrows = 0;
    for (const Move& m : moves) arrows += m.key != 'w';
    EXPECT_LE(r.steps, arrows);
    EXPECT_GT(r.steps, 0);
    // No quick fingers: the solution still wins played slowly, 12 idle frames
    // after every move (a hero that lingers beside a lit bomb dies).
    ReplayResult slow;
    ASSERT_TRUE(replay_level(nullptr, n, with_margin(moves, 12), 200, slow, error)) << error;
    EXPECT_EQ(slow.outcome, OUTCOME_WON) << "level " << n << " played slowly ends at " << slow.hero_x << ","
                                         << slow.hero_y;
    EXPECT_EQ(slow.steps, r.steps);
    EXPECT_EQ(slow.pushes, r.pushes);
}

INSTANTIATE_TEST_SUITE_P(Levels, BuiltinLevel, ::testing::Range(0, 19));

TEST(Replay, ReadsMovesAndRefusesOthers) {
    std::vector<Move> moves;
    std::string error;
    ASSERT_TRUE(parse_moves("LR ; a comment U\nUD w24 L", moves, error));
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(moves[4].key, 'w');
    EXPECT_EQ(moves[4].frames, 24);
    EXPECT_EQ(moves_to_text(moves), "LRUD w24 L");
    EXPECT_EQ(moves_to_text(with_margin(moves, 12)), "L w12 R w12 U w12 D w12 w24 w12 L w12");
    EXPECT_FALSE(parse_moves("LQ", moves, error));
    EXPECT_FALSE(parse_moves("w", moves, error));
    EXPECT_FALSE(parse_moves("L w1000000", moves, error));
}

TEST(Replay, StepsRefusalsDeathAndWaiting) {
    std::vector<Move> moves;
    std::string error;
    ReplayResult r;
    // Level 0: the hero at 6,8; three steps left, then up into the laser's row 5.
    ASSERT_TRUE(parse_moves("LLLUUU", moves, error));
    ASSERT_TRUE(replay_level(nullptr, 0, moves, 0, r, error));
    EXPECT_EQ(r.outcome, OUTCOME_LOST);
    EXPECT_EQ(r.hero_x, 3);
    EXPECT_EQ(r.hero_y, 5);
    EXPECT_EQ(r.steps, 6);
    // Down twice from row 8: the second is refused at the bound, the hero only turns.
    ASSERT_TRUE(parse_moves("DDR", moves, error));
    ASSERT_TRUE(replay_level(nullptr, 0, moves, 0, r, error));
    EXPECT_EQ(r.outcome, OUTCOME_NONE);
    EXPECT_EQ(r.steps, 2);
    EXPECT_EQ(r.hero_x, 7);
    EXPECT_EQ(r.hero_y, 9);
    // A horizontal step is 17 frames and a vertical one 14, each with the
    // frame the key is first seen and the frame it is let go.
    ASSERT_TRUE(parse_moves("L", moves, error));
    ASSERT_TRUE(replay_level(nullptr, 0, moves, 0, r, error));
    EXPECT_EQ(r.frames, 1 + 17 + 1);
    ASSERT_TRUE(parse_moves("U w10", moves, error));
    ASSERT_TRUE(replay_level(nullptr, 0, moves, 5, r, error));
    EXPECT_EQ(r.frames, 1 + 14 + 1 + 10 + 5);
    EXPECT_EQ(r.pushes, 0);
}

TEST(Solver, FindsAShortestWinForLevelZero) {
    SolveResult r;
    std::string error;
    ASSERT_TRUE(solve_level(nullptr, 0, 12, 100000, 0, r, error)) << error;
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.moves.size(), 8u);
    ReplayResult played;
    ASSERT_TRUE(replay_level(nullptr, 0, r.moves, 0, played, error));
    EXPECT_EQ(played.outcome, OUTCOME_WON);
    EXPECT_GE(played.pushes, 1);
    // Within seven steps there is none: the search says so having seen it all.
    ASSERT_TRUE(solve_level(nullptr, 0, 7, 100000, 0, r, error));
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.exhausted);
    // Nor within twelve once the stone below the beam may not move: the other
    // stone stands above the emitter and can never reach the beam's row.
    ASSERT_TRUE(solve_level(nullptr, 0, 12, 100000, 0, r, error, 0, {{5, 6}}));
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.exhausted);
}

// The door's bomb can only be lit by pushing it into the beam, which leaves
// the hero beside it: a quick step away saves him, a pause of 12 frames does not.
TEST(Solver, MarginKeepsOnlyLinesASlowPlayerCanPlay) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(level_from_text("size 10 8\ncamera 0 0\nhero 6 6\nmap\n"
                                "##########\n###F######\n###o######\n#>.......#\n"
                                "#.ob.....#\n#........#\n#........#\n##########\n",
                                level, error))
        << error;
    const std::vector<uint8_t> bytes = serialise_level(level);
    SolveResult quick, slow;
    ASSERT_TRUE(solve_level(&bytes, -1, 12, 100000, 30, quick, error)) << error;
    ASSERT_TRUE(quick.found);
    ReplayResult played;
    ASSERT_TRUE(replay_level(&bytes, -1, quick.moves, 0, played, error));
    EXPECT_EQ(played.outcome, OUTCOME_WON);
    ASSERT_TRUE(replay_level(&bytes, -1, with_margin(quick.moves, 12), 0, played, error));
    EXPECT_EQ(played.outcome, OUTCOME_LOST);
    ASSERT_TRUE(solve_level(&bytes, -1, 12, 100000, 30, slow, error, 12)) << error;
    EXPECT_FALSE(slow.found);
    EXPECT_TRUE(slow.exhausted);
}

}  // namespace

// ---- the play view redraws only what changed ----

namespace {

int arrow_key(char m) { return m == 'L' ? VK_LEFT : m == 'R' ? VK_RIGHT : m == 'U' ? VK_UP : VK_DOWN; }

// Two games fed the same keys frame by frame: one draws the play view as the
// game does, only what changed; the other is made to draw all of it every frame.
struct Twins {
    Play part, whole;
    int frames = 0, skipped = 0, partial = 0;

    bool ended() const { return part.form->g.clock_on == 0 || part.form->io.ended; }
    void key(int vk, bool down) {
        on_key(*part.form, vk, down);
        on_key(*whole.form, vk, down);
    }
    void frame() {
        whole.form->view.valid = false;
        play_move(part, Move{'w', 1});
        play_move(whole, Move{'w', 1});
        ++frames;
        const Part& c = part.form->view.changed;
        const Surface& back = part.form->surf[S_BACK];
        skipped += c.w == 0;
        partial += c.w > 0 && (c.w < back.width || c.h < back.height);
        ASSERT_EQ(back.pixels, whole.form->surf[S_BACK].pixels) << "frame " << frames;
    }
};

}  // namespace

// Levels with pushes, beams turned by mirrors, bombs, fire and a scrolling camera.
TEST(PlayView, RedrawingOnlyWhatChangedGivesTheWholePictureEveryFrame) {
    for (int n : {2, 3, 7, 16}) {
        SCOPED_TRACE("level " + std::to_string(n));
        Twins t;
        std::string error;
        ASSERT_TRUE(start_play(t.part, nullptr, n, error)) << error;
        ASSERT_TRUE(start_play(t.whole, nullptr, n, error)) << error;
        std::vector<Move> moves;
        ASSERT_TRUE(parse_moves(builtin_solution(n), moves, error)) << error;
        for (const Move& m : moves) {
            if (t.ended()) break;
            if (m.key == 'w') {
                for (int i = 0; i < m.frames && !t.ended(); ++i) ASSERT_NO_FATAL_FAILURE(t.frame());
                continue;
            }
            // Held until the step has run (or was refused), then let go for a frame.
            t.key(arrow_key(m.key), true);
            bool started = false;
            for (int i = 0; i < 40 && !t.ended(); ++i) {
                ASSERT_NO_FATAL_FAILURE(t.frame());
                if (t.part.form->g.move_dir != DIR_NONE) started = true;
                else if (started || i >= 1) break;
            }
            t.key(arrow_key(m.key), false);
            if (!t.ended()) {
                ASSERT_NO_FATAL_FAILURE(t.frame());
            }
        }
        EXPECT_TRUE(t.ended()) << "the solution did not end the level";
        // The comparison covered frames drawn in part and frames left as they were.
        EXPECT_GT(t.partial, 0);
        EXPECT_GT(t.skipped, 0);
    }
}
