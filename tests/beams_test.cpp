#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/form.h"
#include "level/level_text.h"
#include "rules/rules.h"
#include "rules/rules.h"

namespace {

// A map drawn in level-text cells at rows and columns 1.., on an otherwise
// empty grid; map_w and map_h are the drawing's size unless given.
struct BeamMap {
    std::unique_ptr<Form1> owned = std::make_unique<Form1>();
    Form1& f = *owned;
    GameState& g = f.g;
    RuleEvents events;

    BeamMap(const std::vector<std::string>& rows, int16_t mode, int w = -1, int h = -1) {
        std::string text = "size " + std::to_string(rows.at(0).size()) + " " + std::to_string(rows.size()) +
                           "\ncamera 0 0\nhero 0 0\nmap\n";
        for (const std::string& r : rows) text += r + "\n";
        LevelData lv;
        std::string error;
        if (!level_from_text(text, lv, error)) throw std::runtime_error(error);
        for (int r = 1; r <= lv.height; ++r)
            for (int c = 1; c <= lv.width; ++c) {
                g.map.at(r, c).kind = lv.kind(r, c);
                g.map.at(r, c).dir = lv.dir(r, c);
            }
        g.map_w = w >= 0 ? w : lv.width;
        g.map_h = static_cast<int16_t>(h >= 0 ? h : lv.height);
        g.game_mode = mode;
    }
    void trace() {
        events.clear();
        trace_beams(g, &events);
    }
    // The marks of rows 0..map_h+1 and columns 0..map_w+1, one digit each.
    std::vector<std::string> marks() const {
        std::vector<std::string> out;
        for (int y = 0; y <= g.map_h + 1; ++y) {
            std::string row;
            for (int x = 0; x <= g.map_w + 1; ++x) row += char('0' + g.map.at(y, x).beam);
            out.push_back(row);
        }
        return out;
    }
    const Cell& at(int x, int y) const { return g.map.at(y, x); }
};

const char* mode_name(int16_t m) { return m == MODE_PLAY ? "play" : m == MODE_EDITOR ? "editor" : "menu"; }

}  // namespace

TEST(TraceBeams, BeamsLeavingEachEdgeMarkTheFirstSquareBeyondInEveryMode) {
    struct Case {
        std::vector<std::string> map;
        std::vector<std::string> marks;
    };
    const Case cases[] = {
        {{".....", "...<.", "....."},  // out through the left edge: column 0 marked
         {"0000000", "0000000", "1111000", "0000000", "0000000"}},
        {{".....", ".>...", "....."},  // out through the right edge: column map_w + 1
         {"0000000", "0000000", "0001111", "0000000", "0000000"}},
        {{".....", "..^..", "....."},  // out through the top: row 0
         {"0002000", "0002000", "0000000", "0000000", "0000000"}},
        {{".....", "..v..", "....."},  // out through the bottom: row map_h + 1
         {"0000000", "0000000", "0000000", "0002000", "0002000"}},
    };
    for (int16_t mode : {MODE_MENU, MODE_PLAY, MODE_EDITOR})
        for (const Case& c : cases) {
            BeamMap m(c.map, mode);
            m.trace();
            EXPECT_EQ(m.marks(), c.marks) << mode_name(mode) << ", map row 2 " << c.map[1];
            EXPECT_TRUE(m.events.empty());
        }
}

TEST(TraceBeams, MarksOnColumnZeroStayWhileTheRestIsClearedEachTrace) {
    BeamMap m({"<...", "...."}, MODE_EDITOR);
    m.trace();
    EXPECT_EQ(m.at(0, 1).beam, BEAM_HORZ);
    m.g.map.at(1, 1).kind = KIND_FLOOR;  // the emitter goes away
    m.g.map.at(2, 3).beam = BEAM_CROSS;  // a stale mark inside the traced range
    m.g.map.at(4, 6).beam = BEAM_VERT;   // row map_h + 2, column map_w + 2: still traced
    m.trace();
    EXPECT_EQ(m.at(0, 1).beam, BEAM_HORZ) << "nothing clears column 0";
    EXPECT_EQ(m.at(3, 2).beam, BEAM_NONE);
    EXPECT_EQ(m.at(6, 4).beam, BEAM_NONE);
}

TEST(TraceBeams, CrossingBeamsGiveCrossAndItStays) {
    // Down column 3 from row 1 (ends at the emitter in row 5), right along
    // row 3, then up column 3 from row 5: the third beam leaves the cross.
    BeamMap m({"..v..", ".....", ">....", ".....", "..^.."}, MODE_EDITOR);
    m.trace();
    EXPECT_EQ(m.at(3, 3).beam, BEAM_CROSS);
    EXPECT_EQ(m.at(3, 2).beam, BEAM_VERT);
    EXPECT_EQ(m.at(3, 4).beam, BEAM_VERT) << "crossed twice the same way: one mark";
    EXPECT_EQ(m.at(2, 3).beam, BEAM_HORZ);
    EXPECT_EQ(m.at(6, 3).beam, BEAM_HORZ);
    // The horizontal beam first, then a vertical one: a cross all the same.
    BeamMap other({">....", "..^.."}, MODE_EDITOR);
    other.trace();
    EXPECT_EQ(other.at(3, 1).beam, BEAM_CROSS);
}

TEST(TraceBeams, MirrorTableTurnsAndLightsOneFace) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        int out_x, out_y;  // the square the turned beam reaches next
        int16_t face;
    };
    // The mirror sits at column 3, row 3; the emitter two squares away.
    const Case cases[] = {
        {"left into \\ turns up", {".....", ".....", "..\\.<", ".....", "....."}, 3, 2, BEAM_BACK_UPPER},
        {"right into \\ turns down", {".....", ".....", ">.\\..", ".....", "....."}, 3, 4, BEAM_BACK_LOWER},
        {"up into \\ turns left", {".....", ".....", "..\\..", ".....", "..^.."}, 2, 3, BEAM_BACK_LOWER},
        {"down into \\ turns right", {"..v..", ".....", "..\\..", ".....", "....."}, 4, 3, BEAM_BACK_UPPER},
        {"left into / turns down", {".....", ".....", "../.<", ".....", "....."}, 3, 4, BEAM_SLASH_LOWER},
        {"right into / turns up", {".....", ".....", ">./..", ".....", "....."}, 3, 2, BEAM_SLASH_UPPER},
        {"up into / turns right", {".....", ".....", "../..", ".....", "..^.."}, 4, 3, BEAM_SLASH_LOWER},
        {"down into / turns left", {"..v..", ".....", "../..", ".....", "....."}, 2, 3, BEAM_SLASH_UPPER},
    };
    for (int16_t mode : {MODE_MENU, MODE_PLAY, MODE_EDITOR})
        for (const Case& c : cases) {
            BeamMap m(c.map, mode);
            m.trace();
            EXPECT_EQ(m.at(3, 3).beam, c.face) << c.name << " in " << mode_name(mode);
            const bool horizontal_out = c.out_y == 3;
            EXPECT_EQ(m.at(c.out_x, c.out_y).beam, horizontal_out ? BEAM_HORZ : BEAM_VERT) << c.name;
        }
}

TEST(TraceBeams, MirrorHitOnBothFacesGivesTheBothMark) {
    // Right into \ (face 6), then a second beam arriving moving left turns up
    // (face 5): together 9. On / the faces 4 and 7 give 8.
    BeamMap back({".....", ">.\\.<", "....."}, MODE_EDITOR);
    back.trace();
    EXPECT_EQ(back.at(3, 2).beam, BEAM_BACK_BOTH);
    EXPECT_EQ(back.at(3, 1).beam, BEAM_VERT);
    EXPECT_EQ(back.at(3, 3).beam, BEAM_VERT);

    BeamMap slash({".....", ">./.<", "....."}, MODE_EDITOR);
    slash.trace();
    EXPECT_EQ(slash.at(3, 2).beam, BEAM_SLASH_BOTH);

    // Two beams on the same face (right-going and up-going both light face 6
    // of \): the single face mark.
    BeamMap same({".....", ".....", ">.\\..", ".....", "..^.."}, MODE_EDITOR);
    same.trace();
    EXPECT_EQ(same.at(3, 3).beam, BEAM_BACK_LOWER);
    EXPECT_EQ(same.at(3, 4).beam, BEAM_VERT);
    EXPECT_EQ(same.at(2, 3).beam, BEAM_HORZ);
}

TEST(TraceBeams, WhatEndsABeamDependsOnTheMode) {
    // An emitter at column 1 shoots right at an object in column 3; column 5
    // shows whether the beam went on.
    struct Case {
        char object;
        int16_t mode;
        bool passes;
        int16_t kind_after;  // of the object
        int16_t lit_after;
    };
    const Case cases[] = {
        {'b', MODE_PLAY, false, KIND_BOMB, TRUE16},    {'b', MODE_EDITOR, false, KIND_BOMB, 0},
        {'b', MODE_MENU, true, KIND_BOMB, 0},          {'#', MODE_PLAY, false, KIND_WALL, 0},
        {'#', MODE_EDITOR, false, KIND_WALL, 0},       {'#', MODE_MENU, true, KIND_WALL, 0},
        {'o', MODE_PLAY, false, KIND_STONE, 0},        {'o', MODE_EDITOR, false, KIND_STONE, 0},
        {'o', MODE_MENU, true, KIND_STONE, 0},         {'^', MODE_PLAY, false, KIND_FIRE, TRUE16},
        {'^', MODE_EDITOR, false, KIND_LASER, 0},      {'~', MODE_PLAY, true, KIND_FIRE, 0},
        {'~', MODE_EDITOR, true, KIND_FIRE, 0},        {'~', MODE_MENU, true, KIND_FIRE, 0},
        {'F', MODE_PLAY, true, KIND_FLAG, 0},          {'F', MODE_EDITOR, true, KIND_FLAG, 0},
    };
    for (const Case& c : cases) {
        std::string row = ">.?..";
        row[2] = c.object;
        BeamMap m({".....", row, "....."}, c.mode);
        m.trace();
        const std::string what = std::string("'") + c.object + "' in " + mode_name(c.mode);
        EXPECT_EQ(m.at(2, 2).beam, BEAM_HORZ) << what;
        EXPECT_EQ(m.at(5, 2).beam, c.passes ? BEAM_HORZ : BEAM_NONE) << what;
        EXPECT_EQ(m.at(3, 2).kind, c.kind_after) << what;
        EXPECT_EQ(m.at(3, 2).lit, c.lit_after) << what;
        EXPECT_EQ(m.at(3, 2).beam, c.object == 'F' ? BEAM_HORZ : BEAM_NONE) << what << ": only a flag is marked";
        if (c.mode == MODE_PLAY && c.object == 'b')
            EXPECT_EQ(m.events, (RuleEvents{{EV_BOMB_LIT, 3, 2}}));
        else if (c.mode == MODE_PLAY && c.object == '^')
            EXPECT_EQ(m.events, (RuleEvents{{EV_FIRE_SET, 3, 2}}));
        else
            EXPECT_TRUE(m.events.empty()) << what;
    }
}

TEST(TraceBeams, EmitterHitInMenuModePassesUnchangedAndStillShoots) {
    BeamMap m({".....", ">.v..", "....."}, MODE_MENU);
    m.trace();
    EXPECT_EQ(m.at(3, 2).kind, KIND_LASER);
    EXPECT_EQ(m.at(3, 2).beam, BEAM_NONE);
    EXPECT_EQ(m.at(4, 2).beam, BEAM_HORZ);
    EXPECT_EQ(m.at(3, 3).beam, BEAM_VERT);
}

TEST(TraceBeams, ABombLitAgainIsNoNewEventAndItsDirStays) {
    BeamMap m({">.b.."}, MODE_PLAY);
    m.trace();
    EXPECT_EQ(m.events.size(), 1u);
    m.trace();
    EXPECT_TRUE(m.events.empty()) << "lit was already -1";
    EXPECT_EQ(m.at(3, 1).lit, TRUE16);
    EXPECT_EQ(m.at(3, 1).dir, 1);
}

TEST(TraceBeams, EmitterSetOnFireInEitherScanOrder) {
    // A in row 1 shoots down at B in row 5: B burns before the scan reaches it
    // and sends nothing.
    BeamMap down({".v...", ".....", ".....", ".....", ".>...", "....."}, MODE_PLAY);
    down.trace();
    EXPECT_EQ(down.at(2, 5).kind, KIND_FIRE);
    EXPECT_EQ(down.at(2, 5).lit, TRUE16);
    EXPECT_EQ(down.at(2, 5).dir, DIR_RIGHT) << "the burning emitter keeps its dir";
    EXPECT_EQ(down.at(3, 5).beam, BEAM_NONE) << "B sent no beam";
    EXPECT_EQ(down.at(2, 4).beam, BEAM_VERT);
    EXPECT_EQ(down.events, (RuleEvents{{EV_FIRE_SET, 2, 5}}));

    // A in row 5 shoots up at B in row 1 that points right: B's beam was
    // traced first and its marks stay until the next trace.
    BeamMap up({".>...", ".....", ".....", ".....", ".^...", "....."}, MODE_PLAY);
    up.trace();
    EXPECT_EQ(up.at(2, 1).kind, KIND_FIRE);
    EXPECT_EQ(up.at(3, 1).beam, BEAM_HORZ);
    EXPECT_EQ(up.at(6, 1).beam, BEAM_HORZ);
    EXPECT_EQ(up.events, (RuleEvents{{EV_FIRE_SET, 2, 1}}));

    // The next trace lets A's beam pass the burning square and out at row 0.
    up.trace();
    EXPECT_EQ(up.at(3, 1).beam, BEAM_NONE) << "the burning emitter sends nothing";
    EXPECT_EQ(up.at(2, 1).beam, BEAM_NONE) << "fire is never marked";
    EXPECT_EQ(up.at(2, 0).beam, BEAM_VERT);
    EXPECT_TRUE(up.events.empty());
}

TEST(TraceBeams, EventsComeInTheOrderTheBeamsMadeThem) {
    // Row 1's emitter lights the bomb at column 5; row 2's sets row 4's
    // emitter on fire; row 4's was burning before the scan reached it.
    BeamMap m({">...b", ".v...", ".....", ".<..."}, MODE_PLAY);
    m.trace();
    EXPECT_EQ(m.events, (RuleEvents{{EV_BOMB_LIT, 5, 1}, {EV_FIRE_SET, 2, 4}}));
}

TEST(TraceBeams, AMirrorRingThroughItsOwnEmitterEnds) {
    // The beam leaves right, goes round four mirrors and comes back through
    // its emitter moving right again.
    const std::vector<std::string> ring = {
        "......", "......", "/.>..\\", "......", "......", "\\..../",
    };
    BeamMap menu(ring, MODE_MENU);
    menu.trace();
    EXPECT_EQ(menu.marks(), (std::vector<std::string>{
                                "00000000",
                                "00000000",
                                "00000000",
                                "07101160",
                                "02000020",
                                "02000020",
                                "05111140",
                                "00000000",
                            }));

    // In the editor the beam ends back at its emitter; in play the emitter
    // sets itself on fire.
    BeamMap editor(ring, MODE_EDITOR);
    editor.trace();
    EXPECT_EQ(editor.at(2, 3).beam, BEAM_HORZ);
    EXPECT_EQ(editor.at(3, 3).kind, KIND_LASER);
    BeamMap play(ring, MODE_PLAY);
    play.trace();
    EXPECT_EQ(play.at(3, 3).kind, KIND_FIRE);
    EXPECT_EQ(play.events, (RuleEvents{{EV_FIRE_SET, 3, 3}}));
}

TEST(TraceBeams, EmitterWithAnUnknownDirEndsInEveryMode) {
    for (int16_t dir : {int16_t(0), int16_t(5), int16_t(255), int16_t(-1)})
        for (int16_t mode : {MODE_MENU, MODE_PLAY, MODE_EDITOR}) {
            BeamMap m({"...", ".^.", "..."}, mode);
            m.g.map.at(2, 2).dir = dir;
            m.trace();
            for (const std::string& row : m.marks()) EXPECT_EQ(row, "00000") << "dir " << dir;
            EXPECT_EQ(m.at(2, 2).kind, mode == MODE_PLAY ? KIND_FIRE : KIND_LASER) << "dir " << dir;
        }
}

TEST(TraceBeams, MirrorWithAnUnknownDirLetsTheBeamThroughUnmarked) {
    BeamMap m({">.\\.."}, MODE_EDITOR);
    m.g.map.at(1, 3).dir = 3;
    m.trace();
    EXPECT_EQ(m.at(3, 1).beam, BEAM_NONE);
    EXPECT_EQ(m.at(5, 1).beam, BEAM_HORZ);
}

TEST(TraceBeams, LargestLevelStaysInsideTheGridAndDamagedSizesRaiseIndexError) {
    // 37 wide: an editor leftover at column map_w + 2 shoots right into column 40.
    BeamMap big({"."}, MODE_EDITOR, 37, 37);
    big.g.map.at(5, 39).kind = KIND_LASER;
    big.g.map.at(5, 39).dir = DIR_RIGHT;
    big.g.map.at(39, 7).kind = KIND_LASER;
    big.g.map.at(39, 7).dir = DIR_DOWN;
    big.trace();
    EXPECT_EQ(big.g.map.at(5, 40).beam, BEAM_HORZ);
    EXPECT_EQ(big.g.map.at(40, 7).beam, BEAM_VERT);

    for (int w : {39, 40, 1000}) {
        BeamMap damaged({"."}, MODE_PLAY, w, 10);
        EXPECT_THROW(damaged.trace(), IndexError) << "width " << w;
        BeamMap tall({"."}, MODE_PLAY, 10, w);
        EXPECT_THROW(tall.trace(), IndexError) << "height " << w;
    }
}

TEST(TraceBeams, RandomMapsEndAndLeaveOnlyValidMarks) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        const int w = int(rng() % 38), h = int(rng() % 38);
        for (int16_t mode : {MODE_MENU, MODE_PLAY, MODE_EDITOR}) {
            auto owned = std::make_unique<Form1>();
            GameState& g = owned->g;
            std::mt19937 cells(round);
            // Objects up to row and column 37 + 2, odd kinds and dirs included.
            for (int y = 1; y <= 39; ++y)
                for (int x = 1; x <= 39; ++x) {
                    const uint32_t r = cells();
                    Cell& c = g.map.at(y, x);
                    c.kind = int16_t(r % 100 < 40 ? KIND_FLOOR : r % 11);
                    c.dir = int16_t(r % 100 < 90 ? 1 + (r / 100) % 4 : (r / 100) % 7);
                }
            g.map_w = w;
            g.map_h = int16_t(h);
            g.game_mode = mode;
            const Grid before = g.map;
            trace_beams(owned->g);
            for (int y = 1; y <= h + 2; ++y)
                for (int x = 1; x <= w + 2; ++x) {
                    const Cell& c = g.map.at(y, x);
                    const Cell& was = before.at(y, x);
                    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " kind " + std::to_string(c.kind) +
                                 " in " + mode_name(mode));
                    if (c.kind == KIND_FLOOR || c.kind == KIND_FLAG) EXPECT_LE(c.beam, BEAM_CROSS);
                    else if (c.kind == KIND_MIRROR && c.dir == 1)
                        EXPECT_TRUE(c.beam == 0 || c.beam == 5 || c.beam == 6 || c.beam == 9);
                    else if (c.kind == KIND_MIRROR && c.dir == 2)
                        EXPECT_TRUE(c.beam == 0 || c.beam == 4 || c.beam == 7 || c.beam == 8);
                    else EXPECT_EQ(c.beam, BEAM_NONE);
                    // Only play changes the map: an emitter to fire, a bomb lit.
                    const bool burnt = was.kind == KIND_LASER && c.kind == KIND_FIRE && c.lit == TRUE16;
                    const bool lit = was.kind == KIND_BOMB && c.kind == KIND_BOMB && c.lit == TRUE16;
                    if (mode != MODE_PLAY || !(burnt || lit)) {
                        EXPECT_EQ(c.kind, was.kind);
                        EXPECT_EQ(c.lit, was.lit);
                    }
                    EXPECT_EQ(c.dir, was.dir);
                }
        }
    }
}
