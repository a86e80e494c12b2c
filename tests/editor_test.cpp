// The level editor on the headless game: scripted keys, mouse moves and
// presses, clicks and focus loss, as a designer would use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rules/input.h"
#include "app/editor/editor.h"
#include "app/levels.h"
#include "platform/gif.h"
#include "tests/editor_fixture.h"
#include "tests/sim.h"

namespace fs = std::filesystem;

namespace {

// ---- the view and the start camera ----

TEST_F(Editor, ViewScrollsOnlyWhileColumnsOrRowsLieOutsideIt) {
    // Each case sets the map to w by h from a view at -40,-40 and holds key for frames; view_x and
    // view_y are the expected offsets. Column c starts at x 40 * c + view_x, so at -40 the 16th
    // column ends at 640 and fits. A 17th column would end at 680, which forces one step of 40 to
    // -80. For 35 columns, -800 puts the last one at 600 to 640.
    struct Case {
        int w, h, key, frames;
        int32_t view_x, view_y;
        const char* why;
    } cases[] = {
        {16, 10, VK_LEFT, 5, -40, -40, "at -40 Left does nothing"},
        {16, 10, VK_UP, 5, -40, -40, "at -40 Up does nothing"},
        {16, 10, VK_RIGHT, 5, -40, -40, "16 columns fit in 640 px"},
        {17, 10, VK_RIGHT, 5, -80, -40, "17 columns: Right moves once"},
        {16, 10, VK_DOWN, 5, -40, -40, "10 rows fit in 416 px"},
        {16, 11, VK_DOWN, 5, -40, -80, "11 rows: Down moves once"},
        {35, 35, VK_RIGHT, 60, -800, -40, "the widest map stops with its last column at the right edge"},
        {35, 35, VK_DOWN, 60, -40, -1040, "the highest map stops with its last row in the view"},
    };
    // The view is reset before set_size in each pass, so every case starts from -40,-40 and no
    // case inherits the scroll left by the one before.
    for (const Case& c : cases) {
        f.editor.view_x = -40;
        f.editor.view_y = -40;
        set_size(c.w, c.h);
        // Five held frames would give six steps if there were room (see the tap test below), so an
        // offset that moved only once shows that the scroll stopped at the map's edge.
        hold(c.key, c.frames);
        // For 35 rows, -1040 puts row 35 at 1400 - 1040 = 360 to 400. That is where row 10 lies at
        // the start, inside the 416 px the 10-row case shows.
        EXPECT_EQ(f.editor.view_x, c.view_x) << c.why;
        EXPECT_EQ(f.editor.view_y, c.view_y) << c.why;
    }
    // After 11 rows moved once, row 11 lies at y 360 to 399.
    set_size(16, 11);
    f.editor.view_y = -40;
    // Three held frames would make four steps with room to spare; only one is taken, because after
    // it row 11 already fits.
    hold(VK_DOWN, 3);
    // The top of row r lies at 40 * r + view_y, here 440 - 80 = 360.
    EXPECT_EQ(40 * 11 + f.editor.view_y, 360);
}

TEST_F(Editor, ATapCountsOnItsPressAndOnItsReleaseAndHeldKeysActEveryFrame) {
    set_size(30, 30);
    sim.key(VK_RIGHT, true);
    frames(1);
    sim.key(VK_RIGHT, false);
    // The three frames after the release add nothing, so the view moved exactly twice: -40 - 2 *
    // 40 = -120.
    frames(3);
    EXPECT_EQ(f.editor.view_x, -120) << "pressed, then released: two moves";
    // hold with a single frame is the same press and release, so its two steps take the view from
    // -120 back to -40.
    hold(VK_LEFT, 1);
    EXPECT_EQ(f.editor.view_x, -40);
    // Four held frames give four steps and the release gives a fifth: -40 - 5 * 40 = -240.
    hold(VK_DOWN, 4);
    EXPECT_EQ(f.editor.view_y, -40 - 5 * 40) << "four frames held and the release";
}

TEST_F(Editor, ShiftMovesTheStartCameraWithinTheMapAndNotTheView) {
    // The start camera frames 10 columns by 8 rows, so on a 12 x 10 map it can move at most 12 -
    // 10 = 2 across and 10 - 8 = 2 down.
    set_size(12, 10);
    g.start_cam_x = 0;
    g.start_cam_y = 0;
    // A true third argument to hold moves the start camera; the view offsets checked below stay at
    // -40.
    hold(VK_RIGHT, 10, true);
    EXPECT_EQ(g.start_cam_x, 2) << "stops when start_cam_x + 10 = map_w";
    hold(VK_DOWN, 10, true);
    EXPECT_EQ(g.start_cam_y, 2) << "stops when start_cam_y + 8 = map_h";
    EXPECT_EQ(f.editor.view_x, -40);
    EXPECT_EQ(f.editor.view_y, -40);
    // One tap makes two steps, taking start_cam_x from 2 to 0.
    hold(VK_LEFT, 1, true);
    EXPECT_EQ(g.start_cam_x, 0) << "a one-frame tap counts twice";
    hold(VK_UP, 10, true);
    EXPECT_EQ(g.start_cam_y, 0);
    // At 0 the start camera has no room to the left, so further presses leave it at 0 and never
    // push it below zero.
    hold(VK_LEFT, 5, true);
    EXPECT_EQ(g.start_cam_x, 0);

    // A 10 x 8 map leaves 10 - 10 = 0 and 8 - 8 = 0 steps of room in each direction.
    set_size(10, 8);
    hold(VK_RIGHT, 5, true);
    hold(VK_DOWN, 5, true);
    EXPECT_EQ(g.start_cam_x, 0) << "a map 10 wide leaves the start camera no room";
    EXPECT_EQ(g.start_cam_y, 0);
}

TEST_F(Editor, StartCameraBoxFramesTheFirstPlayScreen) {
    paint_test_tiles();
    set_size(20, 15);
    command(C_MAP_NEW);
    g.start_cam_x = 3;
    g.start_cam_y = 1;
    // view_x -80 puts the map one column further left than -40, so the box's position also depends
    // on the view offset.
    f.editor.view_x = -80;
    frames(1);
    const Surface& back = f.surf[S_BACK];
    // The start camera at 3,1 makes column 4 and row 2 the first ones on the play screen, covering
    // columns 4 to 13 and rows 2 to 9. Each edge is 40 times its cell number plus the view offset,
    // e.g. x1 = 160 - 80 = 80, x2 = 560 - 80 = 480, y1 = 80 - 40 = 40 and y2 = 400 - 40 = 360.
    const int32_t x1 = 40 * 4 - 80, y1 = 40 * 2 - 40, x2 = 40 * 14 - 80, y2 = 40 * 10 - 40;  // 400 x 320
    // C_MAP_NEW made every cell floor with dir 1, which is drawn from the floor sheet's first
    // cell.
    const uint32_t floor = tile_colour(S_PIC_BOX0, 0);
    // Black on the box's line, two white pixels and one black inside it, then the map.
    const uint32_t band[] = {COLOUR_BLACK, COLOUR_WHITE, COLOUR_WHITE, COLOUR_BLACK, floor};
    // The sample points stay at least 5 px from the corners, so each one lies on a single edge's
    // 5-pixel band and not where it crosses the band of the side next to it.
    for (int32_t x : {x1 + 5, x1 + 200, x2 - 6}) {
        // The pixel just outside the box on each side, at y1 - 1 and at y2, must already show the
        // map.
        EXPECT_EQ(read_pixel(back, x, y1 - 1), floor) << x;
        EXPECT_EQ(read_pixel(back, x, y2), floor) << x;
        // The bottom and right bands are read from the box's inner edge outwards, so y2 - 1 - d
        // mirrors y1 + d.
        for (int32_t d = 0; d < 5; ++d) {
            EXPECT_EQ(read_pixel(back, x, y1 + d), band[d]) << x << " " << d;
            EXPECT_EQ(read_pixel(back, x, y2 - 1 - d), band[d]) << x << " " << d;
        }
    }
    for (int32_t y : {y1 + 5, y1 + 160, y2 - 6}) {
        EXPECT_EQ(read_pixel(back, x1 - 1, y), floor) << y;
        EXPECT_EQ(read_pixel(back, x2, y), floor) << y;
        for (int32_t d = 0; d < 5; ++d) {
            EXPECT_EQ(read_pixel(back, x1 + d, y), band[d]) << y << " " << d;
            EXPECT_EQ(read_pixel(back, x2 - 1 - d, y), band[d]) << y << " " << d;
        }
    }
}

// ---- the size boxes and "Nový" ----

TEST_F(Editor, SizeBoxesKeepTheMapWithinTenToThirtyFiveByEightToThirtyFive) {
    // Each case types text into one size box and lets it lose focus; shown is what the box must
    // read afterwards. Widths clamp to 10 to 35 and heights to 8 to 35, and an empty box or 0
    // takes the minimum.
    struct Case {
        int box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {C_LEV_WI, "5", "10"}, {C_LEV_WI, "40", "35"}, {C_LEV_WI, "99", "35"}, {C_LEV_WI, "", "10"},
        {C_LEV_WI, "10", "10"}, {C_LEV_WI, "35", "35"}, {C_LEV_WI, "23", "23"}, {C_LEV_HE, "7", "8"},
        {C_LEV_HE, "", "8"},    {C_LEV_HE, "0", "8"},   {C_LEV_HE, "8", "8"},   {C_LEV_HE, "36", "35"},
        {C_LEV_HE, "17", "17"},
    };
    for (const Case& c : cases) {
        type_size(c.box, c.typed);
        EXPECT_EQ(f.ctl[c.box].text, c.shown) << c.typed;
        // Both boxes are compared on every pass: whichever box was typed into, the map's width and
        // height must equal the numbers the two boxes show.
        EXPECT_EQ(g.map_w, text_box_number(f.ctl[C_LEV_WI])) << c.typed;
        EXPECT_EQ(g.map_h, text_box_number(f.ctl[C_LEV_HE])) << c.typed;
    }
    // The last width case left 23 and the last height case left 17.
    EXPECT_EQ(g.map_w, 23);
    EXPECT_EQ(g.map_h, 17);
    // on_text_edited alone only changes the text; the size is applied on the focus loss that
    // type_size adds, and running frames does not apply it either.
    on_text_edited(f, C_LEV_WI, "30");
    EXPECT_EQ(g.map_w, 23) << "typing alone changes nothing";
    frames(2);
    EXPECT_EQ(g.map_w, 23);
}

TEST_F(Editor, ResizingRetracesTheBeamsAtOnce) {
    set_size(10, 10);
    command(C_MAP_NEW);
    sim.click(C_BTN_BOX4);
    // DIR_RIGHT on the bar points the next laser towards the map's right edge at column 10.
    on_scroll(f, C_DIR_BAR, DIR_RIGHT);
    place(10, 4);
    frames(1);
    // Beam marks reach one column past the last map column, so on a 10-wide map they stop at 11.
    EXPECT_EQ(at(11, 4).beam, BEAM_HORZ) << "the beam leaves the map";
    EXPECT_EQ(at(12, 4).beam, BEAM_NONE);
    // Widening to 14 retraces without a frame, and the marks now reach column 15, one past the new
    // edge.
    type_size(C_LEV_WI, "14");
    EXPECT_EQ(at(14, 4).beam, BEAM_HORZ) << "no frame has run: the focus loss traced";
    EXPECT_EQ(at(15, 4).beam, BEAM_HORZ);
    EXPECT_EQ(at(16, 4).beam, BEAM_NONE);
}

TEST_F(Editor, NewMapFillsTheBoxSizeWithPlainFloorAndKeepsTheRest) {
    set_size(12, 9);
    // The filled block is one row and one column larger than the 12 x 9 map, so cells on both
    // sides of the new map's edge can be told apart.
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 13; ++c) at(c, r) = Cell{KIND_BOMB, 3, 0, BEAM_CROSS, 4, 5, -1, 6};
    g.player_x = 7;
    g.player_y = 2;
    g.start_cam_x = 1;
    g.start_cam_y = 1;
    f.editor.view_x = -80;
    command(C_MAP_NEW);
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 13; ++c) {
            const Cell& cell = at(c, r);
            // Inside the map every cell becomes floor with dir 1 and zero in beam, frame, ticks,
            // lit and aux; those five fields are checked as one sum.
            if (r <= 9 && c <= 12) {
                EXPECT_EQ(cell.kind, KIND_FLOOR);
                EXPECT_EQ(cell.dir, 1);
                EXPECT_EQ(cell.beam + cell.frame + cell.ticks + cell.lit + cell.aux, 0) << c << "," << r;
            } else {
                EXPECT_EQ(cell.kind, KIND_BOMB) << "outside the map: " << c << "," << r;
            }
        }
    // C_MAP_NEW leaves the hero's start, the start camera and the view as they were.
    EXPECT_EQ(g.player_x, 7);
    EXPECT_EQ(g.player_y, 2);
    EXPECT_EQ(g.start_cam_x, 1);
    EXPECT_EQ(g.start_cam_y, 1);
    EXPECT_EQ(f.editor.view_x, -80);
}

// ---- tools and placing ----

TEST_F(Editor, ToolButtonsSetTheToolAndTheDirectionBar) {
    struct Case {
        int button;
        int32_t tool;
        bool bar_enabled;
        // bar_max is the bar's maximum after the click: 4 for the laser and 2 for the others. The
        // hero case comes right after the laser case, so its enabled bar with maximum 4 is the one
        // the laser left.
        int32_t bar_max;
    } cases[] = {
        {C_BTN_BOX4, KIND_LASER, true, 4}, {C_BTN_BOX0, KIND_FLOOR, true, 2}, {C_BTN_BOX1, KIND_WALL, false, 2},
        {C_BTN_BOX2, KIND_STONE, true, 2}, {C_BTN_BOX3, KIND_BOMB, false, 2}, {C_BTN_BOX5, KIND_MIRROR, true, 2},
        {C_BTN_BOX7, KIND_FLAG, false, 2}, {C_BTN_BOX4, KIND_LASER, true, 4}, {C_BTN_ZOR, 20, true, 4},
    };
    // Before any tool button is clicked, the tool is floor and the direction bar is off.
    EXPECT_EQ(f.editor.tool, KIND_FLOOR) << "before any tool button";
    EXPECT_FALSE(f.ctl[C_DIR_BAR].enabled);
    for (const Case& c : cases) {
        // The bar is set to 2 before every click, so a reset to 1 can be told apart from a kept
        // value.
        on_scroll(f, C_DIR_BAR, 2);
        sim.click(c.button);
        const Control& bar = f.ctl[C_DIR_BAR];
        EXPECT_EQ(f.editor.tool, c.tool) << f.ctl[c.button].name;
        EXPECT_EQ(bar.enabled, c.bar_enabled) << f.ctl[c.button].name;
        EXPECT_EQ(bar.maximum, c.bar_max) << f.ctl[c.button].name;
        // Enabling resets the bar; disabling and the hero tool leave its value.
        const bool resets = c.bar_enabled && c.button != C_BTN_ZOR;
        EXPECT_EQ(bar.value, resets ? 1 : 2) << f.ctl[c.button].name;
        // The loop walks every id from C_BTN_ZOR to C_BTN_BOX7 and expects checked only on the
        // button just clicked.
        for (int b = C_BTN_ZOR; b <= C_BTN_BOX7; ++b)
            EXPECT_EQ(f.ctl[b].checked, b == c.button) << f.ctl[c.button].name << " then " << f.ctl[b].name;
    }
}

TEST_F(Editor, TheDirectionBarGivesTheDirOfFloorStoneLaserAndMirrorOnly) {
    set_size(12, 10);
    // place with no tool button clicked yet uses the starting tool, floor, with dir 1.
    place(2, 2);
    EXPECT_EQ(at(2, 2).kind, KIND_FLOOR) << "before any tool button: plain floor";
    EXPECT_EQ(at(2, 2).dir, 1);

    sim.click(C_BTN_BOX4);
    // The value 3 on the bar becomes the laser's dir.
    on_scroll(f, C_DIR_BAR, 3);
    place(3, 2);
    EXPECT_EQ(at(3, 2).kind, KIND_LASER);
    EXPECT_EQ(at(3, 2).dir, 3);

    sim.click(C_BTN_BOX1);
    EXPECT_FALSE(f.ctl[C_DIR_BAR].enabled);
    // Disabling the bar for the wall keeps its value at 3, yet the wall is placed with dir 1.
    EXPECT_EQ(f.ctl[C_DIR_BAR].value, 3);
    place(4, 2);
    EXPECT_EQ(at(4, 2).kind, KIND_WALL);
    EXPECT_EQ(at(4, 2).dir, 1) << "the wall takes 1 whatever the bar shows";

    sim.click(C_BTN_BOX4);
    EXPECT_EQ(f.ctl[C_DIR_BAR].value, 1) << "back at the laser the bar starts at 1";

    struct Case {
        int button, bar, c;
        int16_t kind, dir;
    } cases[] = {
        {C_BTN_BOX0, 2, 5, KIND_FLOOR, 2}, {C_BTN_BOX2, 2, 6, KIND_STONE, 2}, {C_BTN_BOX5, 2, 7, KIND_MIRROR, 2},
        {C_BTN_BOX4, 4, 8, KIND_LASER, 4}, {C_BTN_BOX3, 1, 9, KIND_BOMB, 1},  {C_BTN_BOX7, 1, 10, KIND_FLAG, 1},
    };
    // For bomb and flag the bar is set while it is disabled, and the placed cell still takes dir
    // 1.
    for (const Case& c : cases) {
        sim.click(c.button);
        on_scroll(f, C_DIR_BAR, c.bar);
        place(c.c, 2);
        EXPECT_EQ(at(c.c, 2).kind, c.kind) << c.c;
        EXPECT_EQ(at(c.c, 2).dir, c.dir) << c.c;
    }
}

// An unchanged view is neither drawn nor presented again; a change is drawn in
// the next frame, the same as a drawing from scratch.
TEST_F(Editor, OnlyAChangedViewIsDrawnAgain) {
    // Two frames first let the opening drawing finish, so the ten frames after it must present and
    // write nothing.
    frames(2);
    Surface& back = f.surf[S_BACK];
    const uint32_t presented = back.presented, writes = back.writes;
    frames(10);
    EXPECT_EQ(back.presented, presented);
    EXPECT_EQ(back.writes, writes);
    // The unary plus turns each captureless lambda into a plain function pointer, which gives the
    // braced list one element type for auto to deduce.
    for (auto change : {+[](Editor& e) { e.place(C_BTN_BOX4, 3, 3); },  // an emitter and its beam
                        +[](Editor& e) { e.hold(VK_DOWN, 1, true); },   // the start camera
                        +[](Editor& e) { e.paint_test_tiles(); }}) {
        const uint32_t before = back.presented;
        change(*this);
        frames(1);
        EXPECT_GT(back.presented, before);
        // The frame after the change is kept; then the view is marked invalid to force a drawing
        // from scratch, and both must give the same pixels.
        const std::vector<uint32_t> drawn = back.pixels;
        f.editor_view.valid = false;
        frames(1);
        EXPECT_EQ(back.pixels, drawn);
    }
}

TEST_F(Editor, APressPlacesOnceAtTheStoredPointerAndKeepsTheCellsOtherFields) {
    set_size(20, 12);
    f.editor.view_x = -120;  // column 3 at x 0
    f.editor.view_y = -80;   // row 2 at y 0
    sim.click(C_BTN_BOX2);
    at(5, 4).goal = 1;
    at(5, 4).lit = -1;
    // Column (85 + 120) / 40 = 5 and row (95 + 80) / 40 = 4, rounding down.
    on_mouse_move(f, S_BACK, 85, 95);         // column 5, row 4
    // (300 + 120) / 40 = 10 and (300 + 80) / 40 = 9, so a press placing at its own point would
    // have changed cell 10,9.
    on_mouse_down(f, S_BACK, 300, 300);       // the press's own place does not count
    EXPECT_EQ(at(5, 4).kind, KIND_STONE);
    // goal and lit, set before the press, survive the stone's placing.
    EXPECT_EQ(at(5, 4).goal, 1);
    EXPECT_EQ(at(5, 4).lit, -1);
    EXPECT_EQ(at(10, 9).kind, KIND_WALL) << "the first map's wall, where the press itself was";
    on_mouse_move(f, S_BACK, 0, 0);  // moving with the button down paints nothing
    EXPECT_EQ(at(3, 2).kind, KIND_FLOOR);

    // Presses count only in the editor.
    command(C_EDITOR_QUIT);
    on_mouse_move(f, S_BACK, 0, 0);
    on_mouse_down(f, S_BACK, 0, 0);
    EXPECT_EQ(at(3, 2).kind, KIND_FLOOR);
}

TEST_F(Editor, HeroToolMovesOnlyTheHerosStart) {
    paint_test_tiles();
    set_size(12, 10);
    command(C_MAP_NEW);
    sim.click(C_BTN_BOX5);
    // A mirror is placed first, so the cell holds something other than floor that the hero tool
    // must leave intact.
    place(6, 5);
    const Cell before = at(6, 5);
    // The bar is set to 2 just before the hero tool is chosen, so the check below shows that the
    // hero tool keeps the bar's value.
    on_scroll(f, C_DIR_BAR, 2);
    sim.click(C_BTN_ZOR);
    place(6, 5);
    EXPECT_EQ(g.player_x, 6);
    EXPECT_EQ(g.player_y, 5);
    EXPECT_EQ(at(6, 5).kind, before.kind);
    EXPECT_EQ(at(6, 5).dir, before.dir);
    EXPECT_EQ(f.ctl[C_DIR_BAR].value, 2) << "the hero tool leaves the bar alone";
    frames(1);
    // After one frame the hero's sheet colour shows at the new start, drawn over the mirror.
    EXPECT_EQ(shown(6, 5), tile_colour(S_PIC_CHLOP, 0)) << "the hero is drawn over the cell";
    EXPECT_EQ(shown(3, 3), tile_colour(S_PIC_BOX0, 0)) << "not at the old start";
}

TEST_F(Editor, LaserInFrontOfAStoneShowsItsBeamUpToTheStoneInTheNextFrame) {
    paint_test_tiles();
    set_size(12, 10);
    command(C_MAP_NEW);
    // The three-argument place selects the given tool first; here a stone goes to 7,5 in the
    // laser's path.
    place(C_BTN_BOX2, 7, 5);
    sim.click(C_BTN_BOX4);
    on_scroll(f, C_DIR_BAR, DIR_RIGHT);
    place(3, 5);
    // Placing does not trace beams; the marks appear only with the next frame, whereas a resize
    // traces at once.
    EXPECT_EQ(at(5, 5).beam, BEAM_NONE) << "no frame yet";
    frames(1);
    for (int c : {4, 5, 6}) {
        EXPECT_EQ(at(c, 5).beam, BEAM_HORZ) << c;
        // A beam mark is drawn from the beam sheet's cell at the beam value minus one.
        EXPECT_EQ(shown(c, 5), tile_colour(S_PIC_LASERL, BEAM_HORZ - 1)) << c;
    }
    EXPECT_EQ(at(7, 5).beam, BEAM_NONE);
    EXPECT_EQ(at(8, 5).beam, BEAM_NONE) << "the stone stops the beam";
    EXPECT_EQ(shown(3, 5), tile_colour(S_PIC_BOX4, DIR_RIGHT - 1));
    EXPECT_EQ(shown(7, 5), tile_colour(S_PIC_BOX2, 0));
    EXPECT_EQ(shown(8, 5), tile_colour(S_PIC_BOX0, 0));

    // A mirror in the path turns the beam; the marks follow in the next frame.
    sim.click(C_BTN_BOX5);
    // A mirror with dir 1 at 5,5 sits on the beam between the laser and the stone.
    on_scroll(f, C_DIR_BAR, 1);
    place(5, 5);
    frames(1);
    // Past the mirror the beam no longer goes on to column 6 or up to row 4; it goes down into
    // 5,6.
    EXPECT_EQ(at(6, 5).beam, BEAM_NONE);
    EXPECT_EQ(at(5, 4).beam, BEAM_NONE);
    EXPECT_EQ(at(5, 6).beam, BEAM_VERT) << "mirror 1 turns a beam going right downwards";
    EXPECT_EQ(shown(5, 6), tile_colour(S_PIC_LASERL, BEAM_VERT - 1));
}

TEST_F(Editor, EveryKindAndDirIsDrawnFromItsOwnSheetCell) {
    paint_test_tiles();
    set_size(12, 10);
    struct Case {
        int16_t kind, dir;
        int sheet, cell;
    } cases[] = {
        {KIND_FLOOR, 1, S_PIC_BOX0, 0}, {KIND_FLOOR, 2, S_PIC_BOX0, 1}, {KIND_WALL, 1, S_PIC_BOX1, 0},
        {KIND_STONE, 2, S_PIC_BOX2, 1}, {KIND_BOMB, 1, S_PIC_BOX3, 0},  {KIND_LASER, 4, S_PIC_BOX4, 3},
        {KIND_MIRROR, 2, S_PIC_BOX5, 1}, {KIND_FLAG, 1, S_PIC_BOX7, 0},
    };
    // The eight cases fill row 1 from column 1 to column 8, and fire goes into column 9 after
    // them.
    int c = 1;
    for (const Case& k : cases) at(c++, 1) = Cell{k.kind, k.dir, 0, 0, 0, 0, 0, 0};
    at(c, 1) = Cell{KIND_FIRE, 1, 0, 0, 0, 0, 0, 0};
    // The hero's start is moved to 5,8, off row 1, so its picture covers none of the checked
    // cells.
    g.player_x = 5;
    g.player_y = 8;
    frames(1);
    c = 1;
    // Each kind's sheet cell is its dir minus one: floor 2 and stone 2 use cell 1, and laser 4
    // uses cell 3.
    for (const Case& k : cases) EXPECT_EQ(shown(c++, 1), tile_colour(k.sheet, k.cell)) << k.kind << "/" << k.dir;
    // Fire has no sheet: plain floor with a red square on it.
    EXPECT_EQ(shown(c, 1), tile_colour(S_PIC_BOX0, 0));
    // The cell's left edge is at 40 * c + view_x; the point 4 px in from that edge and 20 px down
    // lies on the square drawn over the fire cell's floor.
    EXPECT_EQ(read_pixel(f.surf[S_BACK], 40 * c + f.editor.view_x + 4, 40 * 1 + f.editor.view_y + 20), 0x0000FFu);
    // A cell never part of a map (floor with dir 0; the first map was 10 x 10) shows black.
    EXPECT_EQ(shown(11, 3), COLOUR_BLACK);
}

// ---- the toolbar ----

TEST_F(Editor, ToolbarSitsAboveTheViewAndHoldsAllItsControls) {
    const Surface& bar = f.surf[S_EDIT_TOOL];
    const Surface& back = f.surf[S_BACK];
    EXPECT_TRUE(bar.visible);
    // The toolbar starts at y 0 and the map view at y 64 below it.
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(back.top, 64);
    EXPECT_LE(bar.top + bar.height, back.top) << "the toolbar covers no part of the view";
    // Every control from C_MAP_NEW to C_LEV_HE must belong to the toolbar, lie within its width
    // and height, and overlap no later control. Checking each pair once is enough because overlap
    // is symmetric.
    for (int id = C_MAP_NEW; id <= C_LEV_HE; ++id) {
        const Control& c = f.ctl[id];
        ASSERT_EQ(c.parent, S_EDIT_TOOL) << c.name;
        EXPECT_GE(c.top, 0) << c.name;
        EXPECT_LE(c.top + c.height, bar.height) << c.name;
        EXPECT_LE(c.left + c.width, bar.width) << c.name;
        for (int other = id + 1; other <= C_LEV_HE; ++other) {
            const Control& o = f.ctl[other];
            // Two rectangles are apart when one lies wholly left of, right of, above or below the
            // other; edges that only touch count as apart because of the <=.
            const bool apart = c.left + c.width <= o.left || o.left + o.width <= c.left ||
                               c.top + c.height <= o.top || o.top + o.height <= c.top;
            EXPECT_TRUE(apart) << c.name << " overlaps " << o.name;
        }
    }
    EXPECT_EQ(back.cursor, CURSOR_CROSSHAIR);
}

TEST_F(Editor, AClickOnTheToolbarsBackgroundDrawsAFrameAtOnce) {
    paint_test_tiles();
    set_size(12, 10);
    command(C_MAP_NEW);
    place(C_BTN_BOX3, 4, 4);
    const uint32_t presented = f.surf[S_BACK].presented;
    const int64_t frame_count = f.frame_count;
    // The point 500,50 stands for the toolbar's background; the click presents the view once more
    // without running a frame of the loop.
    on_surface_click(f, S_EDIT_TOOL, 500, 50);
    EXPECT_EQ(f.surf[S_BACK].presented, presented + 1);
    EXPECT_EQ(f.frame_count, frame_count) << "not a frame of the loop";
    // The bomb placed before the click shows, so the extra presentation drew the current map.
    EXPECT_EQ(shown(4, 4), tile_colour(S_PIC_BOX3, 0));
}

// ---- the way in and out ----

TEST(EditorEntry, EOpensTheEditorOnlyFromTheUncoveredMainMenu) {
    Sim sim;
    auto press_e = [&] {
        sim.key(VK_E, true);
        sim.key(VK_E, false);
    };
    // One second in, the intro still covers the menu and E is ignored; after six more seconds the
    // loading surface is gone.
    sim.run_for(1000);
    press_e();
    EXPECT_EQ(sim.g.game_mode, MODE_MENU) << "the intro slideshow covers the menu";
    sim.run_for(6000);
    ASSERT_FALSE(sim.visible(S_NACITAM));

    sim.click(C_CREDITS);  // credits
    press_e();
    EXPECT_EQ(sim.g.game_mode, MODE_MENU) << "the credits cover the menu";
    on_surface_click(sim.f, S_NACITAM, 10, 10);
    sim.click(C_HELP);  // help
    press_e();
    EXPECT_EQ(sim.g.game_mode, MODE_MENU) << "the help panel is shown";
    sim.click(C_HELP_BACK);
    // The F key leaves the menu as it was.
    sim.key(0x46, true);  // F
    sim.key(0x46, false);
    EXPECT_EQ(sim.g.game_mode, MODE_MENU);

    press_e();
    EXPECT_EQ(sim.g.game_mode, MODE_EDITOR);
    EXPECT_FALSE(sim.visible(S_MENU0));
    EXPECT_TRUE(sim.visible(S_EDIT_TOOL));
    EXPECT_TRUE(sim.visible(S_BACK));
    // A further E inside the editor changes nothing.
    press_e();
    EXPECT_EQ(sim.g.game_mode, MODE_EDITOR);

    sim.click(C_EDITOR_QUIT);  // "Konec"
    EXPECT_EQ(sim.g.game_mode, MODE_MENU);
    EXPECT_TRUE(sim.visible(S_MENU0));
    EXPECT_FALSE(sim.visible(S_EDIT_TOOL));
    EXPECT_FALSE(sim.visible(S_BACK));
    // The menu reached by leaving the editor accepts E just as the first one did.
    press_e();
    EXPECT_EQ(sim.g.game_mode, MODE_EDITOR) << "the main menu after the editor";

    // In play E is ignored, and no message box appears.
    set_game_mode(sim.f, MODE_PLAY);
    press_e();
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_TRUE(sim.f.io.boxes.empty());
}


TEST_F(EditorFiles, SavedMapOpensAgainAfterChanges) {
    build_map();
    const Saved saved = snapshot();
    // Saving a map never saved before opens the dialog with an empty name and the focus on that
    // box.
    sim.click(C_MAP_SAVE);
    EXPECT_TRUE(sim.visible(S_SAVEMP));
    EXPECT_EQ(f.ctl[C_SAVE_NAME].text, "") << "a new map has no file yet";
    EXPECT_EQ(f.focus_control, C_SAVE_NAME) << "the name is typed at once";
    on_text_edited(f, C_SAVE_NAME, "level000");
    sim.click(C_SAVE_OK);
    EXPECT_FALSE(sim.visible(S_SAVEMP));
    // 8 header bytes plus 2 bytes for each of 12 x 9 cells: 8 + 216 = 224.
    EXPECT_EQ(file("level000").size(), 8u + 2 * 12 * 9);

    // Change everything the file keeps.
    set_size(15, 14);
    command(C_MAP_NEW);
    place(C_BTN_BOX3, 2, 2);
    place(C_BTN_ZOR, 8, 8);
    g.start_cam_x = 4;
    g.start_cam_y = 5;
    f.editor.view_x = -80;
    sim.click(C_BTN_BOX5);

    command(C_MAP_OPEN);
    EXPECT_TRUE(sim.visible(S_OPENMAP));
    EXPECT_EQ(f.ctl[C_OPEN_NAME].text, "") << "the test run's tmp_map is no name to offer";
    on_text_edited(f, C_OPEN_NAME, "level000");
    sim.click(C_OPEN_OK);
    EXPECT_FALSE(sim.visible(S_OPENMAP));
    expect_same(saved, "opened", false);
    // The view and the tool are not in the file, so opening keeps their changed values.
    EXPECT_EQ(f.editor.view_x, -80) << "the view stays";
    EXPECT_EQ(f.editor.tool, KIND_MIRROR) << "the tool stays";
    EXPECT_TRUE(f.io.boxes.empty());
    frames(1);
    // Beams are traced on the frame after opening, as they are after placing.
    EXPECT_EQ(at(3, 3).beam, BEAM_VERT) << "the opened laser shines";
}

TEST_F(EditorFiles, CancelChangesNeitherMapNorFile) {
    build_map();
    sim.click(C_MAP_SAVE);
    on_text_edited(f, C_SAVE_NAME, "level000");
    sim.click(C_SAVE_OK);
    // The file's bytes after the first save are kept, to show that a cancelled save writes
    // nothing.
    const std::vector<uint8_t> bytes = file("level000");
    // The bomb placed after saving makes the map differ from the file, so a cancelled open that
    // loaded the file anyway would be noticed.
    place(C_BTN_BOX3, 2, 2);
    const Saved before = snapshot();

    sim.click(C_MAP_SAVE);
    on_text_edited(f, C_SAVE_NAME, "level000");
    sim.click(C_SAVE_CANCEL);
    EXPECT_FALSE(sim.visible(S_SAVEMP));
    sim.click(C_MAP_OPEN);
    on_text_edited(f, C_OPEN_NAME, "level000");
    sim.click(C_OPEN_CANCEL);
    EXPECT_FALSE(sim.visible(S_OPENMAP));
    expect_same(before, "after both cancels");
    EXPECT_EQ(file("level000"), bytes);
    EXPECT_TRUE(f.io.boxes.empty());
    EXPECT_EQ(f.ctl[C_SAVE_NAME].text, "level000") << "a name box keeps what was typed";
}

TEST_F(EditorFiles, TestRunPlaysTheMapFromTmpMapWhichIsNoDesignersName) {
    build_map();
    // C_MAP_RUN writes tmp_map and switches to play, which hides the toolbar and moves the view's
    // top from 64 up to 32.
    sim.click(C_MAP_RUN);
    EXPECT_EQ(g.game_mode, MODE_PLAY);
    EXPECT_FALSE(sim.visible(S_EDIT_TOOL));
    EXPECT_EQ(f.surf[S_BACK].top, 32);
    EXPECT_EQ(file("tmp_map").size(), 8u + 2 * 12 * 9) << "exactly the header and the cells";
    EXPECT_EQ(g.cam_x, -3) << "play starts at the start camera";
    EXPECT_EQ(g.cam_y, -2);
    EXPECT_EQ(g.player_px, 64 * 5);
    EXPECT_EQ(g.player_py, 52 * 6);
    EXPECT_EQ(f.ui.lev_no, 0);
    frames(3);

    // Back in the editor with another map: tmp_map is the test run's own file,
    // neither listed nor opened nor saved over by the designer.
    sim.key(VK_ESCAPE, true);
    frames(2);
    sim.key(VK_ESCAPE, false);
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    EXPECT_EQ(f.ctl[C_LEAVE_PLAY].text, "Zpět do editoru");
    sim.click(C_LEAVE_PLAY);
    ASSERT_EQ(g.game_mode, MODE_EDITOR);
    EXPECT_EQ(f.ctl[C_LEAVE_PLAY].text, "Zpět do Menu");
    // A fresh 20 x 20 map is the state that each refused open must leave alone.
    set_size(20, 20);
    command(C_MAP_NEW);
    const Saved fresh = snapshot();
    command(C_MAP_OPEN);
    EXPECT_TRUE(f.ctl[C_LIST_MAPS].items.empty()) << "tmp_map is not offered";
    // Spaces around the name and a .txt ending do not get past the reserved name: all three forms
    // are refused and the dialog stays.
    for (const char* typed : {"tmp_map", " tmp_map ", "tmp_map.txt"}) {
        on_text_edited(f, C_OPEN_NAME, typed);
        sim.click(C_OPEN_OK);
        EXPECT_TRUE(sim.visible(S_OPENMAP)) << typed;
        ASSERT_FALSE(f.io.boxes.empty()) << typed;
        EXPECT_EQ(f.io.boxes.back().text, level_error_text(ERR_NAME_RESERVED)) << typed;
        expect_same(fresh, typed);
    }
    sim.click(C_OPEN_CANCEL);
    const std::vector<uint8_t> run = file("tmp_map");
    // Saving under tmp_map is refused the same way and leaves the run's bytes unchanged.
    sim.click(C_MAP_SAVE);
    on_text_edited(f, C_SAVE_NAME, "tmp_map");
    sim.click(C_SAVE_OK);
    EXPECT_TRUE(sim.visible(S_SAVEMP));
    EXPECT_EQ(f.io.boxes.back().text, level_error_text(ERR_NAME_RESERVED));
    EXPECT_EQ(file("tmp_map"), run) << "the test run's file stays as the run wrote it";
}

// A test run ends back in the editor, whatever the outcome: the won screen
// shows, then the designer goes on with the map, not with a built-in level,
// and not with the victory slideshow when the last level was played before.
TEST_F(EditorFiles, AWonTestRunReturnsToTheEditorInsteadOfTheNextLevel) {
    set_size(25, 25);
    command(C_MAP_NEW);
    place(C_BTN_BOX7, 4, 3);
    place(C_BTN_ZOR, 4, 3);  // the hero starts on the flag: won in the first play frame
    place(C_BTN_BOX2, 20, 20);
    const Saved designed = snapshot();
    // lev_no is set to the first level number and then to the last before each run, and each run
    // must come back to the editor with that number unchanged.
    for (int16_t lev_no : {int16_t(0), int16_t(LEVEL_COUNT - 1)}) {
        SCOPED_TRACE(lev_no);
        f.ui.lev_no = lev_no;
        sim.click(C_MAP_RUN);
        ASSERT_EQ(g.game_mode, MODE_PLAY);
        frames(1);
        // After one frame level_over reads -1 and the hero is alive.
        EXPECT_EQ(g.level_over, -1);
        EXPECT_EQ(g.player_dead, 0);
        EXPECT_FALSE(sim.visible(S_NACITAM)) << "no victory slideshow after a test run";
        frames(50);
        ASSERT_EQ(g.game_mode, MODE_MENU) << "the fade is over";
        // Six more seconds after the fade must end in the editor, not in a pause menu or a
        // slideshow.
        sim.run_for(6000);
        EXPECT_FALSE(sim.visible(S_MENU_PAUSE)) << "no \"Pokračovat\" into the next built-in level";
        EXPECT_FALSE(sim.visible(S_NACITAM));
        EXPECT_EQ(g.game_mode, MODE_EDITOR);
        EXPECT_TRUE(sim.visible(S_EDIT_TOOL));
        EXPECT_EQ(f.ui.lev_no, lev_no);
        // level_over is back at 0, and the run has left the designed map unchanged.
        EXPECT_EQ(g.level_over, 0);
        expect_same(designed, "back from the won test run");
        sim.run_for(6000);
        EXPECT_EQ(g.game_mode, MODE_EDITOR) << "the clock brings no pause menu later";
        EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    }
}

TEST_F(EditorFiles, RefusedCommandsSayWhyAndKeepTheMapAndTheDialog) {
    build_map();
    fs::create_directories(data());
    // short.txt holds only 4 bytes, fewer than the 8-byte header that level_file writes.
    std::ofstream(data() / "short.txt", std::ios::binary) << std::string("\x00\x0c\x09\x00", 4);
    // Levels whose start lies off the map.
    auto level_file = [&](const char* name, uint8_t cam_x, uint8_t cam_y, uint8_t hero_x, uint8_t hero_y) {
        // The header's second and third bytes give width and height 10 and 10, followed by the
        // camera's column and row and then the hero's; 100 two-byte cells follow.
        std::string bytes = {0, 10, 10, 0, char(cam_x), char(cam_y), char(hero_x), char(hero_y)};
        for (int i = 0; i < 100; ++i) bytes += std::string("\x00\x01", 2);
        std::ofstream(data() / (std::string(name) + ".txt"), std::ios::binary) << bytes;
    };
    level_file("hero45", 0, 0, 45, 5);
    level_file("hero_row41", 0, 0, 5, 41);
    // Camera column 30 would need 30 + 10 = 40 columns, row 32 would need 40 rows, and row 3 needs
    // 3 + 8 = 11 rows against a height of 10.
    level_file("camera30", 30, 0, 5, 5);
    level_file("camera_row32", 0, 32, 5, 5);
    // Column 11 is one past the width of 10, the smallest hero column that is refused.
    level_file("hero11", 0, 0, 11, 5);
    level_file("camera_row3", 0, 3, 5, 5);
    const std::string long_name(248, 'x');  // with ".txt.tmp" one byte over 255
    const char* const hero_outside =
        "Mapu nelze otevřít: start hrdiny leží mimo mapu (sloupec musí být od 1 do její šířky, řádek od 1 do její "
        "výšky).";
    const char* const camera_outside =
        "Mapu nelze otevřít: počáteční pohled sahá za okraj mapy (sloupec nejvýše o 10 menší než šířka mapy, řádek "
        "nejvýše o 8 menší než její výška).";
    const char* const too_long = "Název mapy je příliš dlouhý. Zkraťte ho prosím.";
    const Saved before = snapshot();
    struct Case {
        int show, name_box, confirm;
        const char* name;
        int dialog;
        const char* text;  // nullptr: the message of level storage, not checked word for word
        const char* why;
    } cases[] = {
        {C_MAP_SAVE, C_SAVE_NAME, C_SAVE_OK, "a/b", S_SAVEMP, nullptr, "a save under a name with a slash"},
        {C_MAP_SAVE, C_SAVE_NAME, C_SAVE_OK, "", S_SAVEMP, nullptr, "a save under no name"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "no_such_map", S_OPENMAP,
         "Mapa s tímto názvem neexistuje. Zkontrolujte prosím název.", "a missing file"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "short", S_OPENMAP,
         "Soubor nelze přečíst jako mapu: je příliš krátký nebo poškozený.", "a file too short"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "hero45", S_OPENMAP, hero_outside, "the hero in column 45"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "hero_row41", S_OPENMAP, hero_outside, "the hero in row 41"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "camera30", S_OPENMAP, camera_outside, "the camera in column 30"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "camera_row32", S_OPENMAP, camera_outside, "the camera in row 32"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "hero11", S_OPENMAP, hero_outside, "the hero in column 11 of 10"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "camera_row3", S_OPENMAP, camera_outside, "the camera in row 3 of 10"},
        {C_MAP_SAVE, C_SAVE_NAME, C_SAVE_OK, long_name.c_str(), S_SAVEMP, too_long, "a save under a name too long"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, long_name.c_str(), S_OPENMAP, too_long, "an open of a name too long"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "../x", S_OPENMAP, nullptr, "a name leaving the data folder"},
        {C_MAP_OPEN, C_OPEN_NAME, C_OPEN_OK, "", S_OPENMAP, "Zadejte prosím název mapy.", "an open with no name"},
    };
    // The message list is cleared in each pass, so exactly one message is expected for each
    // refused command.
    for (const Case& c : cases) {
        f.io.boxes.clear();
        command(c.show);
        on_text_edited(f, c.name_box, c.name);
        sim.click(c.confirm);
        ASSERT_EQ(f.io.boxes.size(), 1u) << c.why;
        EXPECT_EQ(f.io.boxes[0].title, "chyba") << c.why;
        EXPECT_FALSE(f.io.boxes[0].fatal) << c.why;
        EXPECT_FALSE(f.io.boxes[0].text.empty()) << c.why;
        if (c.text) {
            EXPECT_EQ(f.io.boxes[0].text, c.text) << c.why;
        }
        EXPECT_FALSE(f.io.ended) << c.why;
        EXPECT_TRUE(sim.visible(c.dialog)) << c.why << ": the dialog stays for a better name";
        expect_same(before, c.why);
        // A frame after the refusal must leave the editor running.
        frames(1);
        EXPECT_EQ(g.game_mode, MODE_EDITOR) << c.why;
    }
    // The name with a slash must not have created a folder a, and opening a missing name must not
    // have created its file.
    EXPECT_FALSE(fs::exists(sim.folder / "a")) << "nothing written outside data/";
    EXPECT_FALSE(fs::exists(data() / "no_such_map.txt")) << "opening creates no file";
    // The longest name still saves and opens again.
    const std::string longest(247, 'y');
    f.io.boxes.clear();
    EXPECT_TRUE(save_level(f, longest));
    EXPECT_TRUE(load_level(f, longest, -1));
    EXPECT_TRUE(f.io.boxes.empty());
}

// The farthest starts a level may have (the hero on the map's last square,
// the first screen at the map's far corner) load and play without ending
// the program, also when the keys walk and look around.
TEST_F(EditorFiles, TheFarthestStartsPlayWithoutEndingTheProgram) {
    fs::create_directories(data());
    struct Case {
        uint8_t w, h, cam_x, cam_y, hero_x, hero_y;
    } cases[] = {{10, 10, 0, 2, 10, 10}, {37, 37, 27, 29, 1, 1}, {37, 37, 0, 0, 37, 1},
                 {10, 8, 0, 0, 1, 8},    {37, 37, 27, 29, 37, 37}, {3, 3, 0, 0, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << int(c.cam_x) << "," << int(c.cam_y) << " hero "
                                        << int(c.hero_x) << "," << int(c.hero_y));
        std::string bytes = {0, char(c.w), char(c.h), 0, char(c.cam_x), char(c.cam_y), char(c.hero_x), char(c.hero_y)};
        // Every cell is written as the same two bytes.
        for (int i = 0; i < c.w * c.h; ++i) bytes += std::string("\x00\x01", 2);
        std::ofstream(data() / "far.txt", std::ios::binary) << bytes;
        ASSERT_TRUE(load_level(f, "far", -1));
        set_game_mode(f, MODE_PLAY);
        // In play each direction is held 40 frames plain and 40 frames with the true third
        // argument, so both kinds of key movement are pushed against the map's edges.
        for (int vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
            hold(vk, 40);
            hold(vk, 40, true);
        }
        EXPECT_FALSE(f.io.ended);
        EXPECT_TRUE(f.io.boxes.empty());
        // The mode goes back to the editor before the next case writes its own far.txt over the
        // last one.
        set_game_mode(f, MODE_EDITOR);
    }
}

TEST_F(EditorFiles, AFailedSaveKeepsTheDialogAndAFailedTestRunStaysInTheEditor) {
    build_map();
    // A plain file at the data folder's path makes any write under that folder fail.
    std::ofstream(data()) << "a file where the data folder belongs";
    const Saved before = snapshot();

    sim.click(C_MAP_SAVE);
    sim.click(C_SAVE_OK);
    ASSERT_EQ(f.io.boxes.size(), 1u);
    EXPECT_FALSE(f.io.boxes[0].fatal);
    EXPECT_TRUE(sim.visible(S_SAVEMP));
    expect_same(before, "failed save");

    f.io.boxes.clear();
    sim.click(C_MAP_RUN);
    ASSERT_EQ(f.io.boxes.size(), 1u) << "one message, no second one from a load";
    EXPECT_FALSE(f.io.boxes[0].fatal);
    EXPECT_EQ(g.game_mode, MODE_EDITOR);
    EXPECT_TRUE(sim.visible(S_EDIT_TOOL));
    // 64 is the editor's view top; 32 would mean play had started.
    EXPECT_EQ(f.surf[S_BACK].top, 64);
    expect_same(before, "failed test run");
    // Two more frames must neither switch the mode nor end the program.
    frames(2);
    EXPECT_EQ(g.game_mode, MODE_EDITOR);
    EXPECT_FALSE(f.io.ended);
}

// ---- the tile pictures ----

struct TileCase {
    const char* file;
    int picture, mask;
    // width is the mask's expected width; masks are 40 px high, so width / 40 counts the sheet's
    // cells, e.g. 160 for the laser's four directions.
    int32_t width;
    uint32_t key;
};
// Each entry names a tile file, the picture and mask surfaces it fills, and the colour that marks
// see-through pixels.
const TileCase TILES[] = {
    {"chlop.gif", S_PIC_CHLOP, S_MASK_CHLOP, 40, 0xFFFFFF},     {"back.gif", S_PIC_BOX0, S_MASK_BOX0, 80, 0xFFFFFF},
    {"wall.gif", S_PIC_BOX1, S_MASK_BOX1, 40, 0xFFFFFF},        {"stone.gif", S_PIC_BOX2, S_MASK_BOX2, 80, 0xFFFFFF},
    {"bomb.gif", S_PIC_BOX3, S_MASK_BOX3, 40, 0xFFFFFF},        {"laser.gif", S_PIC_BOX4, S_MASK_BOX4, 160, 0xFFFFFF},
    {"mirror.gif", S_PIC_BOX5, S_MASK_BOX5, 80, 0xFFFFFF},      {"flag.gif", S_PIC_BOX7, S_MASK_BOX7, 40, 0xFFFFFF},
    {"laserL.gif", S_PIC_LASERL, S_MASK_LASERLL, 360, 0xFF00FF},
};

TEST(EditorTileLoading, MasksAreWhiteExactlyWhereThePictureHadItsKeyColour) {
    Sim sim;  // its program folder holds the generated tile files
    ASSERT_TRUE(sim.f.io.boxes.empty());
    const fs::path folder = sim.folder / "gfx" / "editor_gfx";
    for (const TileCase& t : TILES) {
        Picture p;
        ASSERT_TRUE(load_gif((folder / t.file).string(), p)) << t.file;
        const Surface& pic = sim.f.surf[t.picture];
        const Surface& mask = sim.f.surf[t.mask];
        ASSERT_EQ(pic.width, p.width) << t.file;
        ASSERT_EQ(pic.height, p.height) << t.file;
        EXPECT_EQ(mask.width, t.width) << t.file;
        EXPECT_EQ(mask.height, 40) << t.file;
        // keyed counts pixels in the key colour; wrong counts every mask or picture pixel that
        // differs from what the key implies, so a single total of 0 checks both surfaces.
        int keyed = 0, wrong = 0;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                const uint32_t original = to_colour(p.pixels[size_t(y) * p.width + x]);
                const bool key = original == t.key;
                keyed += key;
                // A keyed pixel must be white in the mask and black in the picture; any other
                // pixel keeps its own colour in the picture and is black in the mask.
                wrong += read_pixel(mask, x, y) != (key ? COLOUR_WHITE : COLOUR_BLACK);
                wrong += read_pixel(pic, x, y) != (key ? COLOUR_BLACK : original);
            }
        EXPECT_EQ(wrong, 0) << t.file;
        // The floor and wall sheets are exempt from needing a see-through part.
        if (t.picture != S_PIC_BOX0 && t.picture != S_PIC_BOX1) {
            EXPECT_GT(keyed, 0) << t.file << " has see-through parts";
        }
    }
    // S_MASK_DITHER is a 40 x 40 mask with no entry in the table.
    EXPECT_EQ(sim.f.surf[S_MASK_DITHER].width, 40);
    EXPECT_EQ(sim.f.surf[S_MASK_DITHER].height, 40);
}

TEST(EditorTileLoading, MissingOrBrokenFilesGiveOneMessageAndLeaveTheirSheetsSeeThrough) {
    Sim sim(false);
    const fs::path folder = sim.folder / "gfx" / "editor_gfx";
    // wall.gif is removed and laserL.gif is cut to a few bytes before on_load reads the tiles.
    fs::remove(folder / "wall.gif");
    std::ofstream(folder / "laserL.gif", std::ios::binary | std::ios::trunc) << "GIF89a broken";
    on_load(sim.f);
    // Both failures arrive in one message, naming each failed file by its full path and not naming
    // a file that loaded.
    ASSERT_EQ(sim.f.io.boxes.size(), 1u);
    const MessageBox& box = sim.f.io.boxes[0];
    EXPECT_EQ(box.title, "chyba");
    EXPECT_FALSE(box.fatal) << "the editor works without them";
    EXPECT_FALSE(sim.f.io.ended);
    EXPECT_NE(box.text.find((folder / "wall.gif").string()), std::string::npos) << box.text;
    EXPECT_NE(box.text.find((folder / "laserL.gif").string()), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("stone.gif"), std::string::npos) << box.text;

    // The masks of the two failed sheets must be white in every pixel.
    for (int mask : {S_MASK_BOX1, S_MASK_LASERLL}) {
        const Surface& m = sim.f.surf[mask];
        int white = 0;
        for (int32_t y = 0; y < m.height; ++y)
            for (int32_t x = 0; x < m.width; ++x) white += read_pixel(m, x, y) == COLOUR_WHITE;
        EXPECT_EQ(white, m.width * m.height) << m.name;
        // A mask of zero pixels would pass the all-white check, so at least one pixel is required.
        EXPECT_GT(white, 0);
    }

    // The start goes on to the menu, and the editor draws the map without those sheets.
    sim.run_for(7000);
    EXPECT_TRUE(sim.visible(S_MENU0));
    sim.key(VK_E, true);
    ASSERT_EQ(sim.g.game_mode, MODE_EDITOR);
    on_text_edited(sim.f, C_LEV_WI, "12");
    on_lost_focus(sim.f, C_LEV_WI);
    sim.click(C_MAP_NEW);
    // The ask-save dialog is dismissed if it appears, so the new map is made either way.
    if (sim.visible(S_ASKSAVE)) sim.click(C_ASK_DISCARD);
    sim.g.map.at(2, 2).kind = KIND_WALL;
    ASSERT_TRUE(sim.run_frames(1));
    // The wall cell shows the floor sheet's pixel, because the missing wall sheet leaves its mask
    // fully see-through.
    EXPECT_EQ(read_pixel(sim.f.surf[S_BACK], 60, 60), read_pixel(sim.f.surf[S_PIC_BOX0], 20, 20))
        << "the floor shows through the missing wall";
    EXPECT_EQ(sim.f.io.boxes.size(), 1u) << "one message per start";
}

}  // namespace
