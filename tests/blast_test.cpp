// Blasts and the cell animation pass, on a bare window record.
#include <gtest/gtest.h>

#include <memory>

#include "app/form.h"
#include "rules/rules.h"

namespace {

// A bare record with an empty level area of w x h.
struct Board {
    std::unique_ptr<Form1> owned = std::make_unique<Form1>();
    Form1& f = *owned;
    GameState& g = f.g;
    Board(int w, int h) {
        g.map_w = w;
        g.map_h = static_cast<int16_t>(h);
    }
    Cell& at(int c, int r) { return g.map.at(r, c); }
    // A bomb whose fuse has just been lit, as a trace leaves it.
    void lit_bomb(int c, int r) { at(c, r) = Cell{KIND_BOMB, 1, 0, 0, 0, 0, -1, 0}; }
    void passes(int n) {
        for (int i = 0; i < n; ++i) update_cells(g, f.events);
    }
};

Cell make(int16_t kind, int16_t dir, int16_t frame = 0, int16_t ticks = 0, int16_t lit = 0, int16_t goal = 0) {
    return Cell{kind, dir, goal, 0, frame, ticks, lit, 0};
}

const Cell FIRE_NEW{KIND_FIRE, 0, 0, 0, 0, 0, -1, 0};

struct BlastCase {
    const char* name;
    int w, h;      // level area
    int bc, br;    // the bomb
    int nc, nr;    // the neighbour looked at
    Cell before;   // the neighbour before the blast
    Cell after;    // and after it
};

}  // namespace

TEST(Blast, NeighboursByKindAndBound) {
    const Cell floor = make(KIND_FLOOR, 1);
    const Cell half_bomb = make(KIND_BOMB, 1, 5, 2, -1);
    const Cell relit_bomb{KIND_BOMB, 0, 0, 0, 0, 0, -1, 0};
    const Cell goal = make(KIND_FLOOR, 2, 0, 0, 0, 1);
    const Cell goal_fire{KIND_FIRE, 0, 1, 0, 0, 0, -1, 0};
    const BlastCase cases[] = {
        // Bounds: row 1 and column 1 burn, row map_h and column map_w never.
        {"left neighbour in column 1", 10, 10, 2, 5, 1, 5, floor, FIRE_NEW},
        {"upper neighbour in row 1", 10, 10, 5, 2, 5, 1, floor, FIRE_NEW},
        {"right neighbour in column map_w", 10, 10, 9, 5, 10, 5, floor, floor},
        {"lower neighbour in row map_h", 10, 10, 5, 9, 5, 10, floor, floor},
        {"right neighbour in column map_w - 1", 10, 10, 8, 5, 9, 5, floor, FIRE_NEW},
        {"lower neighbour in row map_h - 1", 12, 8, 5, 6, 5, 7, floor, FIRE_NEW},
        {"bomb in column 1 leaves column 0 alone", 10, 10, 1, 5, 0, 5, floor, floor},
        {"bomb in row 1 leaves row 0 alone", 10, 10, 5, 1, 5, 0, floor, floor},
        // Kinds that never burn.
        {"wall", 10, 10, 5, 5, 4, 5, make(KIND_WALL, 1), make(KIND_WALL, 1)},
        {"flag keeps its waving", 10, 10, 5, 5, 6, 5, make(KIND_FLAG, 1, 2, 3), make(KIND_FLAG, 1, 2, 3)},
        {"unlit bomb is lit", 10, 10, 5, 5, 5, 4, make(KIND_BOMB, 1), relit_bomb},
        {"half-burnt bomb starts again", 10, 10, 5, 5, 5, 6, half_bomb, relit_bomb},
        {"bomb in column map_w is lit without bound", 10, 10, 9, 5, 10, 5, make(KIND_BOMB, 1), relit_bomb},
        {"bomb in row map_h is lit without bound", 10, 10, 5, 9, 5, 10, make(KIND_BOMB, 1), relit_bomb},
        // Everything else burns from frame 0.
        {"stone", 10, 10, 5, 5, 4, 5, make(KIND_STONE, 2), FIRE_NEW},
        {"laser", 10, 10, 5, 5, 6, 5, make(KIND_LASER, 3), FIRE_NEW},
        {"mirror", 10, 10, 5, 5, 5, 4, make(KIND_MIRROR, 1), FIRE_NEW},
        {"burning fire restarts", 10, 10, 5, 5, 5, 6, make(KIND_FIRE, 0, 6, 2, -1), FIRE_NEW},
        {"goal square stays a goal", 10, 10, 5, 5, 4, 5, goal, goal_fire},
    };
    for (const BlastCase& k : cases) {
        Board b(k.w, k.h);
        b.at(k.bc, k.br) = make(KIND_BOMB, 1, 7, 0, -1);
        b.at(k.nc, k.nr) = k.before;
        explode_bomb(b.g, k.bc, k.br, b.f.events);
        const Cell& n = b.at(k.nc, k.nr);
        EXPECT_EQ(n.kind, k.after.kind) << k.name;
        EXPECT_EQ(n.dir, k.after.dir) << k.name;
        EXPECT_EQ(n.goal, k.after.goal) << k.name;
        EXPECT_EQ(n.frame, k.after.frame) << k.name;
        EXPECT_EQ(n.ticks, k.after.ticks) << k.name;
        EXPECT_EQ(n.lit, k.after.lit) << k.name;
        const Cell& centre = b.at(k.bc, k.br);
        EXPECT_EQ(centre.kind, KIND_FIRE) << k.name;
        EXPECT_EQ(centre.lit, -1) << k.name;
        EXPECT_EQ(centre.frame, 0) << k.name;
        EXPECT_EQ(centre.dir, 0) << k.name;
        EXPECT_EQ(b.g.map_changed, -1) << k.name;
    }
}

TEST(Blast, TouchesOnlyTheFourNeighbours) {
    Board b(10, 10);
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) b.at(c, r) = make(KIND_STONE, 1);
    explode_bomb(b.g, 5, 5, b.f.events);
    int burning = 0;
    for (int r = 0; r <= 11; ++r)
        for (int c = 0; c <= 11; ++c) burning += b.at(c, r).kind == KIND_FIRE;
    EXPECT_EQ(burning, 5);
    for (auto [c, r] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}}) EXPECT_EQ(b.at(c, r).kind, KIND_FIRE);
}

TEST(CellPass, FlagShowsEachFrameForFourPasses) {
    Board b(10, 10);
    b.at(3, 3) = make(KIND_FLAG, 1);
    for (int n = 1; n <= 40; ++n) {
        b.passes(1);
        EXPECT_EQ(b.at(3, 3).frame, (n / 4) % 4) << "pass " << n;
        EXPECT_EQ(b.at(3, 3).ticks, n % 4) << "pass " << n;
    }
}

TEST(CellPass, LitBombExplodesInThe24thPass) {
    Board b(10, 10);
    b.lit_bomb(5, 5);
    b.passes(21);
    EXPECT_EQ(b.at(5, 5).frame, 7);
    b.passes(2);
    EXPECT_EQ(b.at(5, 5).kind, KIND_BOMB);
    EXPECT_EQ(b.g.map_changed, 0);
    b.passes(1);
    EXPECT_EQ(b.at(5, 5).kind, KIND_FIRE);
    EXPECT_EQ(b.at(5, 5).frame, 0);
    EXPECT_EQ(b.g.map_changed, -1);
}

// After the blast in pass 24, fire on the blast square, to its left and above
// it lasts 24 passes; fire to its right and below is reached again in the same
// pass and goes out one pass earlier.
TEST(CellPass, FireBurnsOutOnePassEarlierToTheRightAndBelow) {
    struct Where {
        const char* name;
        int c, r;
        int out_at;  // the pass in which it burns out
    };
    const Where where[] = {
        {"blast square", 5, 5, 48}, {"left", 4, 5, 48}, {"up", 5, 4, 48},
        {"right", 6, 5, 47},        {"down", 5, 6, 47},
    };
    Board b(10, 10);
    b.lit_bomb(5, 5);
    b.at(4, 5) = make(KIND_FLOOR, 2, 0, 0, 0, 1);  // a goal square
    b.passes(24);
    b.g.map_changed = 0;
    for (int pass = 25; pass <= 48; ++pass) {
        b.passes(1);
        for (const Where& w : where) {
            const Cell& s = b.at(w.c, w.r);
            EXPECT_EQ(s.kind, pass < w.out_at ? KIND_FIRE : KIND_FLOOR) << w.name << ", pass " << pass;
        }
        EXPECT_EQ(b.g.map_changed, pass >= 47 ? -1 : 0) << "pass " << pass;
    }
    for (const Where& w : where) {
        const Cell& s = b.at(w.c, w.r);
        EXPECT_EQ(s.dir, 0) << w.name;
        EXPECT_EQ(s.lit, 0) << w.name;
        EXPECT_EQ(s.frame, 0) << w.name;
        EXPECT_EQ(s.ticks, 0) << w.name;
    }
    EXPECT_EQ(b.at(4, 5).goal, 1);  // burned out, still a goal square
}

// The left bomb of a pair explodes in pass 24 and relights its neighbour:
// a bomb to its right explodes 23 passes later, one to its left 24 passes later.
TEST(CellPass, RelitBombsExplodeAccordingToTheirSide) {
    struct Pair {
        const char* name;
        int other_c;
        int explodes_at;
    };
    for (const Pair& p : {Pair{"right", 6, 47}, Pair{"left", 4, 48}}) {
        Board b(10, 10);
        b.lit_bomb(5, 5);
        b.at(p.other_c, 5) = make(KIND_BOMB, 1);
        b.passes(24);
        ASSERT_EQ(b.at(5, 5).kind, KIND_FIRE) << p.name;
        ASSERT_EQ(b.at(p.other_c, 5).kind, KIND_BOMB) << p.name;
        b.passes(p.explodes_at - 24 - 1);
        EXPECT_EQ(b.at(p.other_c, 5).kind, KIND_BOMB) << p.name;
        b.passes(1);
        EXPECT_EQ(b.at(p.other_c, 5).kind, KIND_FIRE) << p.name;
        EXPECT_EQ(b.at(p.other_c, 5).frame, 0) << p.name;
    }
}

TEST(CellPass, SquaresThatAreNotLitNeverAnimate) {
    Board b(10, 10);
    b.at(3, 3) = make(KIND_FIRE, 0);  // fire as a level file can hold it
    b.at(4, 4) = make(KIND_BOMB, 1, 7, 2);
    b.at(5, 5) = make(KIND_STONE, 1);
    b.passes(100);
    EXPECT_EQ(b.at(3, 3).kind, KIND_FIRE);
    EXPECT_EQ(b.at(3, 3).frame, 0);
    EXPECT_EQ(b.at(3, 3).ticks, 0);
    EXPECT_EQ(b.at(4, 4).kind, KIND_BOMB);
    EXPECT_EQ(b.at(4, 4).frame, 7);
    EXPECT_EQ(b.at(4, 4).ticks, 2);
    EXPECT_EQ(b.g.map_changed, 0);
}

TEST(CellPass, OnlyTheLevelAreaIsVisited) {
    Board b(10, 8);
    b.lit_bomb(11, 5);  // beyond column map_w
    b.lit_bomb(5, 9);   // beyond row map_h
    b.at(0, 0) = make(KIND_FLAG, 1);
    b.passes(30);
    EXPECT_EQ(b.at(11, 5).kind, KIND_BOMB);
    EXPECT_EQ(b.at(11, 5).ticks, 0);
    EXPECT_EQ(b.at(5, 9).kind, KIND_BOMB);
    EXPECT_EQ(b.at(0, 0).ticks, 0);
}

TEST(CellPass, AreaBeyondTheGridIsAnIndexError) {
    Board b(10, 41);
    EXPECT_THROW(update_cells(b.g, b.f.events), IndexError);
}
