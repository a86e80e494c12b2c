// The designer's loop, "pick a tool, scroll to the spot, click, test, fix":
// nothing in it places the wrong thing or loses the map.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editor/editor.h"
#include "app/levels.h"
#include "tests/editor_fixture.h"

namespace fs = std::filesystem;

namespace {

// The frame colour the tool strip is expected to draw around the chosen tool button, while every
// other button is framed in COLOUR_BLACK.
constexpr uint32_t YELLOW = 0x00FFFF;

// Every field of every cell, not only what a file keeps: play must leave no trace.
int cells_differing(const Grid& a, const Grid& b) {
    // Counts the cells in which any of eight fields differ, over the whole GRID_SIZE square
    // including row and column 0, so it is stricter than expect_same, which compares only kind and
    // dir from index 1 on; 0 means the grids match.
    int n = 0;
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c) {
            const Cell &x = a.cells[r][c], &y = b.cells[r][c];
            // Each comparison is a bool, so a cell adds 1 however many of its fields differ.
            n += x.kind != y.kind || x.dir != y.dir || x.goal != y.goal || x.beam != y.beam || x.frame != y.frame ||
                 x.ticks != y.ticks || x.lit != y.lit || x.aux != y.aux;
        }
    return n;
}

// ---- the tools and the keys ----

TEST_F(Editor, ArrowKeysMoveTheViewAndNeverTheToolOrTheDirection) {
    // A map wider than the view, so holding Right has room to scroll before the view stops.
    set_size(30, 12);
    command(C_MAP_NEW);
    sim.click(C_BTN_BOX1);
    hold(VK_RIGHT, 64);  // a second
    // From the home offset of -40, the view ends at -40 - 14 * 40 = -600 and holding the key
    // longer does not move it further.
    EXPECT_EQ(f.editor.view_x, -40 - 14 * 40) << "the view went to the right edge";
    EXPECT_EQ(f.editor.tool, KIND_WALL);
    // place() reads the scrolled view_x, so column 20 is hit wherever the keys left the view.
    place(20, 5);
    EXPECT_EQ(at(20, 5).kind, KIND_WALL) << "the cell clicked after the keys";
    EXPECT_EQ(f.editor.tool, KIND_WALL);
    // Loops over the ids from C_BTN_ZOR to C_BTN_BOX7 as one contiguous range; only the chosen
    // wall button may stay checked.
    for (int b = C_BTN_ZOR; b <= C_BTN_BOX7; ++b) EXPECT_EQ(f.ctl[b].checked, b == C_BTN_BOX1) << f.ctl[b].name;

    sim.click(C_BTN_BOX4);
    // Bar value 4 is the direction DIR_DOWN; the one-frame taps of Right and Left that follow must
    // leave both the bar and the tool alone.
    on_scroll(f, C_DIR_BAR, 4);
    hold(VK_RIGHT, 1);
    hold(VK_LEFT, 1);
    place(21, 6);
    EXPECT_EQ(at(21, 6).kind, KIND_LASER);
    EXPECT_EQ(at(21, 6).dir, DIR_DOWN) << "the bar kept its 4";
    EXPECT_EQ(f.ctl[C_DIR_BAR].value, 4);
}

TEST_F(Editor, EnterInASizeBoxAppliesTheSize) {
    on_text_edited(f, C_LEV_WI, "20");
    // Two frames let any polling run, proving that an edit without Enter or focus loss is not
    // applied.
    frames(2);
    EXPECT_EQ(g.map_w, 10) << "typing alone changes nothing";
    on_enter(f, C_LEV_WI);
    EXPECT_EQ(g.map_w, 20);
    on_text_edited(f, C_LEV_HE, "50");
    on_enter(f, C_LEV_HE);
    // 50 is above the limit, so the box text is rewritten to 35 and the map takes 35 too.
    EXPECT_EQ(f.ctl[C_LEV_HE].text, "35") << "the same limits as on leaving the box";
    EXPECT_EQ(g.map_h, 35);
}

TEST_F(Editor, TheChosenToolIsFramedAndThePictureShowsWhatAClickPlaces) {
    // With each sheet cell in its own colour, one pixel of the direction picture tells which sheet
    // and which cell it was drawn from.
    paint_test_tiles();
    struct Case {
        int button, bar;
        int sheet, cell;
        // Directional tools show cell bar - 1 and a label "bar/count"; tools without a direction
        // show cell 0 and an empty label whatever the bar holds, and the hero's tool takes its
        // picture from S_PIC_CHLOP.
        const char* value;
    } cases[] = {
        {C_BTN_BOX0, 1, S_PIC_BOX0, 0, "1/2"}, {C_BTN_BOX0, 2, S_PIC_BOX0, 1, "2/2"},
        {C_BTN_BOX2, 2, S_PIC_BOX2, 1, "2/2"}, {C_BTN_BOX4, 3, S_PIC_BOX4, 2, "3/4"},
        {C_BTN_BOX4, 4, S_PIC_BOX4, 3, "4/4"}, {C_BTN_BOX5, 2, S_PIC_BOX5, 1, "2/2"},
        {C_BTN_BOX1, 2, S_PIC_BOX1, 0, ""},    {C_BTN_BOX3, 2, S_PIC_BOX3, 0, ""},
        {C_BTN_BOX7, 2, S_PIC_BOX7, 0, ""},    {C_BTN_ZOR, 2, S_PIC_CHLOP, 0, ""},
    };
    const Surface& strip = f.surf[S_EDIT_TOOL];
    for (const Case& c : cases) {
        sim.click(c.button);
        on_scroll(f, C_DIR_BAR, c.bar);
        const char* name = f.ctl[c.button].name;
        // Pixel (20, 20) is the middle of the first 40 px cell of the direction picture.
        EXPECT_EQ(read_pixel(f.surf[S_DIR_PIC], 20, 20), tile_colour(c.sheet, c.cell)) << name << " " << c.bar;
        EXPECT_EQ(f.ctl[C_LABEL_DIR].text, c.value) << name;
        for (int b = C_BTN_ZOR; b <= C_BTN_BOX7; ++b) {
            const Control& button = f.ctl[b];
            const uint32_t want = b == c.button ? YELLOW : COLOUR_BLACK;
            // Samples the frame 2 px left of each button and 2 px below its bottom edge: yellow
            // only around the chosen button, black around the rest.
            EXPECT_EQ(read_pixel(strip, button.left - 2, button.top + 12), want) << name << " then " << button.name;
            EXPECT_EQ(read_pixel(strip, button.left + 12, button.top + button.height + 2), want) << button.name;
            // The pixel 1 px left of a button stays black, a one-pixel gap between the button and
            // its frame.
            EXPECT_EQ(read_pixel(strip, button.left - 1, button.top + 12), COLOUR_BLACK) << "a gap to the button";
        }
    }
}

TEST_F(Editor, TheStartCameraBoxShowsOnUnpaintedCellsAndOnEveryFloor) {
    set_size(25, 20);  // the first map was 10 x 10: columns 11 on are unpainted black
    g.start_cam_x = 5;
    g.start_cam_y = 1;
    // dir 2 on a floor cell marks it a goal square, so the box edge must also show over that
    // drawing.
    at(7, 2).dir = 2;  // a goal square under the box's top edge
    frames(1);
    const Surface& back = f.surf[S_BACK];
    // The top edge runs along row 2 from column 6 to 15: plain floor, a goal
    // square, the first map's wall and unpainted cells.
    const int32_t y = 40 * 2 + f.editor.view_y;
    int white = 0, black = 0;
    // Scans the 400 px under columns 6 to 15, skipping 4 px at each end: 400 - 8 = 392 columns.
    for (int32_t x = 40 * 6 + f.editor.view_x + 4; x < 40 * 16 + f.editor.view_x - 4; ++x) {
        // On each scanned column the edge is two white rows (y + 1, y + 2) between black rows at y
        // and y + 3, whatever cell lies under it.
        white += read_pixel(back, x, y + 1) == COLOUR_WHITE && read_pixel(back, x, y + 2) == COLOUR_WHITE;
        black += read_pixel(back, x, y) == COLOUR_BLACK && read_pixel(back, x, y + 3) == COLOUR_BLACK;
    }
    // 392 means every scanned pixel column met the pattern.
    EXPECT_EQ(white, 400 - 8);
    EXPECT_EQ(black, 400 - 8);
}

// ---- the way in, and the hero's start ----

TEST_F(Editor, TheFirstVisitShowsAWalledMapAndLaterVisitsTheDesignersMap) {
    ASSERT_EQ(g.map_w, 10);
    ASSERT_EQ(g.map_h, 10);
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) {
            // The first map is 10 x 10, walled on its border and floor inside, with dir 1 in every
            // cell.
            const bool edge = r == 1 || c == 1 || r == 10 || c == 10;
            EXPECT_EQ(at(c, r).kind, edge ? KIND_WALL : KIND_FLOOR) << c << "," << r;
            EXPECT_EQ(at(c, r).dir, 1) << c << "," << r;
            EXPECT_NE(shown(c, r), COLOUR_BLACK) << "drawn, not a black void: " << c << "," << r;
        }
    // The BOX2 tool places KIND_STONE, the change that must survive the trip out and back.
    place(C_BTN_BOX2, 4, 4);
    const Grid designed = g.map;
    // command() answers "Neukládat" if asked, so the quit goes through even though the map was
    // changed.
    command(C_EDITOR_QUIT);
    ASSERT_EQ(g.game_mode, MODE_MENU);

    // A built-in level played in between fills the grid with its own map.
    sim.click(C_START_GAME);
    sim.click(C_NEW_GAME);
    // Sixteen seconds of simulated time bring the new game into MODE_PLAY.
    sim.run_for(16000);
    ASSERT_EQ(g.game_mode, MODE_PLAY);
    // Escape is held two frames so the pause menu can be polled open before the key is released.
    sim.key(VK_ESCAPE, true);
    frames(2);
    sim.key(VK_ESCAPE, false);
    sim.click(C_LEAVE_PLAY);
    ASSERT_TRUE(sim.visible(S_MENU0));
    sim.key(VK_E, true);
    sim.key(VK_E, false);
    ASSERT_EQ(g.game_mode, MODE_EDITOR);
    EXPECT_EQ(at(4, 4).kind, KIND_STONE);
    // All eight fields of every cell must match the copy, so no trace of level 0 remains.
    EXPECT_EQ(cells_differing(g.map, designed), 0) << "the designer's map, not level 0";
}

TEST_F(Editor, TheHerosStartStaysOnTheMap) {
    set_size(14, 10);
    command(C_MAP_NEW);
    sim.click(C_BTN_ZOR);
    // The hero's start is set at (5, 5); each press below must leave it there.
    place(5, 5);
    // Cells just outside the 14 x 10 map on each side: column 15, row 11, column 0 and row 0.
    for (auto [c, r] : {std::pair{15, 5}, {5, 11}, {0, 5}, {5, 0}}) {
        // Scrolls the view so that place() reaches the cell; for column 15, view_x = -40 * 10 =
        // -400 and the press lands at pixel 40 * 15 - 400 + 20 = 220.
        f.editor.view_x = -40 * std::max(1, c - 5);  // the cell in the view
        f.editor.view_y = -40 * std::max(1, r - 5);
        place(c, r);
        EXPECT_EQ(g.player_x, 5) << c << "," << r << " lies outside the map";
        EXPECT_EQ(g.player_y, 5) << c << "," << r;
    }
    // Back to the home view, where column 1 begins at pixel 40 * 1 - 40 = 0.
    f.editor.view_x = f.editor.view_y = -40;

    // Shrinking moves a start outside onto the nearest floor inside.
    struct Case {
        int wall_column;  // 0: none
        int32_t x, y;
        int width;
        int32_t want_x, want_y;
    } cases[] = {
        {0, 13, 5, 10, 10, 5},   // straight in
        {10, 13, 5, 10, 9, 5},   // past the wall
        {0, 12, 2, 11, 11, 2},
    };
    for (const Case& k : cases) {
        // Each case starts from a fresh 14 x 10 map so walls from one case never reach the next.
        set_size(14, 10);
        command(C_MAP_NEW);
        if (k.wall_column)
            for (int r = 1; r <= 10; ++r) at(k.wall_column, r).kind = KIND_WALL;
        g.player_x = k.x;
        g.player_y = k.y;
        // type_size edits the box and then drops focus, and the drop is what applies the new
        // width.
        type_size(C_LEV_WI, std::to_string(k.width));
        EXPECT_EQ(g.player_x, k.want_x) << k.x << "," << k.y << " to width " << k.width;
        EXPECT_EQ(g.player_y, k.want_y) << k.x << "," << k.y;
    }
    // A start inside stays where it is.
    set_size(14, 10);
    g.player_x = 3;
    g.player_y = 9;
    // Height 9 still holds row 9, so the start is left as it was.
    type_size(C_LEV_HE, "9");
    EXPECT_EQ(g.player_x, 3);
    EXPECT_EQ(g.player_y, 9);
}

// Shrinking the map keeps the start camera's first screen on it, so that
// the map saves and test-plays (a start camera off the map is refused).
TEST_F(Editor, TheStartCameraStaysOnTheMapWhenItShrinks) {
    struct Case {
        int w, h;            // the size before
        int32_t cam_x, cam_y;
        const char* box;     // the box typed into, and its new size
        const char* size;
        int32_t want_x, want_y;
    } cases[] = {
        {35, 35, 25, 27, "lev_wi", "12", 2, 27},
        {35, 35, 25, 27, "lev_he", "8", 25, 0},
        {20, 20, 4, 5, "lev_wi", "14", 4, 5},  // still on the map: stays
    };
    for (const Case& k : cases) {
        // Labels every failure in the loop with the box and the size typed.
        SCOPED_TRACE(std::string(k.box) + " " + k.size);
        set_size(k.w, k.h);
        command(C_MAP_NEW);
        // (2, 2) lies inside every shrunk size, so only the camera can make the run fail.
        g.player_x = g.player_y = 2;
        g.start_cam_x = k.cam_x;
        g.start_cam_y = k.cam_y;
        type_size(std::string(k.box) == "lev_wi" ? C_LEV_WI : C_LEV_HE, k.size);
        EXPECT_EQ(g.start_cam_x, k.want_x);
        EXPECT_EQ(g.start_cam_y, k.want_y);
        // Cleared so that any box checked below can only come from the test run.
        f.io.boxes.clear();
        command(C_MAP_RUN);
        // A camera left off the map is refused with a message box; none here means the run was
        // accepted.
        EXPECT_TRUE(f.io.boxes.empty()) << (f.io.boxes.empty() ? "" : f.io.boxes[0].text);
        EXPECT_EQ(g.game_mode, MODE_PLAY) << "the test run plays the map";
        frames(2);
        sim.click(C_LEAVE_PLAY);  // "Zpět do editoru"
        ASSERT_EQ(g.game_mode, MODE_EDITOR);
    }
}

// ---- the test run ----

// A stone pushed into a beam and out again, and the hero dies in that beam:
// the hero walks, a stone moves and the grid's play fields change.
struct TestRun : EditorFiles {
    // A stone at (4, 5) east of the hero at (3, 5), and a laser at (6, 2) firing down across row
    // 5, the row the hero walks along to the right.
    void design() {
        set_size(14, 10);
        command(C_MAP_NEW);
        place(C_BTN_BOX2, 4, 5);
        sim.click(C_BTN_BOX4);
        on_scroll(f, C_DIR_BAR, DIR_DOWN);
        place(6, 2);
        place(C_BTN_BOX3, 11, 8);
        place(C_BTN_ZOR, 3, 5);
        // The start camera is set to something other than its default so a restore that skips it
        // fails expect_same.
        g.start_cam_x = 2;
        g.start_cam_y = 1;
        frames(1);
    }
    void push_and_die() {
        sim.key(VK_RIGHT, true);
        // Holding Right pushes the stone across column 6 into column 7 and walks the hero into the
        // beam; the 200-frame cap keeps the loop bounded if the level never ends.
        for (int i = 0; i < 200 && g.level_over == 0; ++i) frames(1);
        sim.key(VK_RIGHT, false);
        ASSERT_EQ(g.level_over, -1);
        ASSERT_EQ(g.player_dead, -1);
        ASSERT_EQ(g.player_x, 6);
        // at() takes the row first: row 5, column 7, one cell past the beam.
        ASSERT_EQ(g.map.at(5, 7).kind, KIND_STONE) << "the stone went through the beam";
    }
    // Escape held until the pause menu opens (a frame or two).
    void escape() {
        sim.key(VK_ESCAPE, true);
        // At most three frames; the assert after the release fails the test if the pause menu
        // never opened.
        for (int i = 0; i < 3 && !sim.visible(S_MENU_PAUSE); ++i) frames(1);
        sim.key(VK_ESCAPE, false);
        ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    }
};

TEST_F(TestRun, EveryWayBackRestoresTheMapAsItWasWhenSpustitWasPressed) {
    struct Route {
        const char* name;
        bool dies;  // the hero pushes the stone and dies first
        bool wait;  // back at the end of the level, not through the pause menu
    } routes[] = {
        {"the end of the level", true, true},
        {"the pause menu during the fade", true, false},
        {"the pause menu before anything happened", false, false},
    };
    design();
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        // Taken at the start of each route, so every route is checked against the map as "Spustit"
        // found it.
        const Grid grid = g.map;
        const Saved before = snapshot();
        sim.click(C_MAP_RUN);
        ASSERT_EQ(g.game_mode, MODE_PLAY) << route.name;
        // "Spustit" writes tmp_map before play starts; its bytes serve as the reference for the
        // second run below.
        const std::vector<uint8_t> first = file("tmp_map");
        if (route.dies) push_and_die();
        else frames(20);
        if (route.wait) {
            // Eight seconds let the end of the level bring the game back to the editor on its own.
            sim.run_for(8000);
        } else {
            escape();
            sim.click(C_LEAVE_PLAY);
        }
        ASSERT_EQ(g.game_mode, MODE_EDITOR) << route.name;
        EXPECT_FALSE(sim.visible(S_MENU_PAUSE)) << route.name;
        EXPECT_TRUE(sim.visible(S_EDIT_TOOL)) << route.name;
        EXPECT_EQ(cells_differing(g.map, grid), 0) << route.name;
        expect_same(before, route.name);
        frames(1);
        // A frame later catches play code that would still write into the grid after the return.
        EXPECT_EQ(cells_differing(g.map, grid), 0) << route.name << ", a frame later";
        sim.run_for(6000);
        EXPECT_EQ(g.game_mode, MODE_EDITOR) << route.name << ": nothing of the play comes after";

        // The next "Spustit" saves the designed map again.
        fs::remove(data() / "tmp_map.txt");
        sim.click(C_MAP_RUN);
        EXPECT_EQ(file("tmp_map"), first) << route.name;
        escape();
        sim.click(C_LEAVE_PLAY);
        ASSERT_EQ(g.game_mode, MODE_EDITOR);
    }
}

TEST_F(TestRun, HratZnovuPlaysTheDesignedMapAgain) {
    design();
    const Grid grid = g.map;
    sim.click(C_MAP_RUN);
    push_and_die();
    escape();
    // After the death and pause, "Hrát znovu" restarts the test run rather than going back to the
    // editor.
    sim.click(C_PLAY_AGAIN);
    EXPECT_EQ(g.game_mode, MODE_PLAY);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    EXPECT_EQ(g.level_over, 0) << "a fresh start, not the old fade";
    // Row 5, column 4: the stone stands on its designed cell again.
    EXPECT_EQ(g.map.at(5, 4).kind, KIND_STONE) << "the stone is back";
    EXPECT_EQ(g.player_x, 3);
    EXPECT_EQ(f.ctl[C_LEAVE_PLAY].text, "Zpět do editoru") << "still a test run";
    frames(5);
    escape();
    sim.click(C_LEAVE_PLAY);
    // Leaving after a replay still restores the map the designer had, not the replay's.
    EXPECT_EQ(cells_differing(g.map, grid), 0);
}

// ---- "Uložit změny?" ----

TEST_F(EditorFiles, KonecNovyAndOtevritAskBeforeUnsavedWorkIsLost) {
    enum Answer { NONE, CANCEL, DISCARD, SAVE_NAMED, SAVE_NEW };
    struct Case {
        int command;
        bool change;
        Answer answer;
        int16_t mode;       // after the answer
        bool map_kept;      // the changed map still in the grid
        bool file_written;  // "mapa" holds the changed map
    } cases[] = {
        {C_EDITOR_QUIT, false, NONE, MODE_MENU, true, false},
        {C_EDITOR_QUIT, true, CANCEL, MODE_EDITOR, true, false},
        {C_EDITOR_QUIT, true, DISCARD, MODE_MENU, true, false},
        {C_EDITOR_QUIT, true, SAVE_NAMED, MODE_MENU, true, true},
        {C_EDITOR_QUIT, true, SAVE_NEW, MODE_MENU, true, true},
        {C_MAP_NEW, true, CANCEL, MODE_EDITOR, true, false},
        {C_MAP_NEW, true, DISCARD, MODE_EDITOR, false, false},
        {C_MAP_NEW, true, SAVE_NAMED, MODE_EDITOR, false, true},
        {C_MAP_OPEN, true, CANCEL, MODE_EDITOR, true, false},
        {C_MAP_OPEN, true, SAVE_NEW, MODE_EDITOR, true, true},
    };
    for (const Case& c : cases) {
        // The button text and the number of the answer identify each case in failure messages.
        const std::string why = std::string(f.ctl[c.command].text) + " " + std::to_string(c.answer);
        // A case that ended at the menu leaves the editor, so the next case enters it again first.
        if (g.game_mode != MODE_EDITOR) enter_editor(f);
        set_size(12, 9);
        command(C_MAP_NEW);
        // Removed so that file("mapa") reads empty bytes unless the case itself saves it.
        fs::remove(data() / "mapa.txt");
        // Saving now gives the map a file of its own, so "Uložit" later writes straight to it; the
        // other cases only type the name into the box.
        if (c.answer == SAVE_NAMED) {  // the map has a file of its own
            sim.click(C_MAP_SAVE);
            on_text_edited(f, C_SAVE_NAME, "mapa");
            sim.click(C_SAVE_OK);
        } else {
            on_text_edited(f, C_SAVE_NAME, "mapa");
        }
        if (c.change) place(C_BTN_BOX3, 3, 3);
        const Saved changed = snapshot();
        // An ifstream on a missing file reads nothing, so before is empty when "mapa" does not
        // exist.
        const std::vector<uint8_t> before = file("mapa");

        sim.click(c.command);
        EXPECT_EQ(sim.visible(S_ASKSAVE), c.change) << why;
        if (c.change) {
            EXPECT_EQ(f.ctl[C_LABEL_ASK].text, "Uložit změny?");
            EXPECT_EQ(f.ctl[C_ASK_SAVE].text, "Uložit");
            EXPECT_EQ(f.ctl[C_ASK_DISCARD].text, "Neukládat");
            EXPECT_EQ(f.ctl[C_ASK_CANCEL].text, "Zrušit");
            EXPECT_EQ(g.game_mode, MODE_EDITOR) << why << ": nothing happens before the answer";
            expect_same(changed, why.c_str());
        }
        switch (c.answer) {
            case NONE: break;
            case CANCEL: sim.click(C_ASK_CANCEL); break;
            case DISCARD: sim.click(C_ASK_DISCARD); break;
            case SAVE_NAMED: sim.click(C_ASK_SAVE); break;
            case SAVE_NEW:
                sim.click(C_ASK_SAVE);
                // A map never saved opens the save dialog first; OK then uses the "mapa" already
                // typed into the name box.
                ASSERT_TRUE(sim.visible(S_SAVEMP)) << why << ": a new map is named first";
                EXPECT_EQ(g.game_mode, MODE_EDITOR) << why;
                sim.click(C_SAVE_OK);
                break;
        }
        EXPECT_FALSE(sim.visible(S_ASKSAVE)) << why;
        EXPECT_EQ(g.game_mode, c.mode) << why;
        EXPECT_TRUE(f.io.boxes.empty()) << why;
        if (c.file_written) {
            // 8 bytes ahead of the cells plus 2 bytes for each of the 12 * 9 cells gives 224
            // bytes.
            EXPECT_EQ(file("mapa").size(), 8u + 2 * 12 * 9) << why;
            EXPECT_NE(file("mapa"), before) << why;
            // Cell (3, 3) is zero-based row 2, column 2, cell index 2 * 12 + 2 = 26, so its first
            // byte is at 8 + 2 * 26 = 60 and holds the kind.
            EXPECT_EQ(file("mapa")[8 + 2 * (2 * 12 + 2)], KIND_BOMB) << why << ": the changed map";
        } else {
            EXPECT_EQ(file("mapa"), before) << why;
        }
        if (c.mode == MODE_EDITOR) {
            // After "Nový" is answered, a fresh map replaces the bomb at (3, 3); a cancel leaves
            // it there.
            EXPECT_EQ(at(3, 3).kind == KIND_BOMB, c.map_kept) << why;
        }
        if (c.command == C_MAP_OPEN) {
            EXPECT_EQ(sim.visible(S_OPENMAP), c.answer != CANCEL) << why;
        }
        // Hidden so that the open dialog of one case cannot carry over into the next.
        hide(f.surf[S_OPENMAP]);
    }
}

TEST_F(EditorFiles, CancellingTheSaveDialogKeepsTheEditor) {
    place(C_BTN_BOX3, 3, 3);
    sim.click(C_EDITOR_QUIT);
    sim.click(C_ASK_SAVE);
    ASSERT_TRUE(sim.visible(S_SAVEMP));
    // Cancelling the name dialog drops the quit as well, not only the save.
    sim.click(C_SAVE_CANCEL);
    EXPECT_EQ(g.game_mode, MODE_EDITOR);
    // A later save from the toolbar is only a save.
    sim.click(C_MAP_SAVE);
    // The toolbar save writes the map and stays in the editor, and the quit that follows has
    // nothing left to ask about.
    sim.click(C_SAVE_OK);
    EXPECT_EQ(g.game_mode, MODE_EDITOR);
    sim.click(C_EDITOR_QUIT);
    EXPECT_FALSE(sim.visible(S_ASKSAVE)) << "saved: nothing to ask";
    EXPECT_EQ(g.game_mode, MODE_MENU);
}

TEST_F(EditorFiles, ClosingTheWindowAsksOnlyAboutUnsavedWork) {
    // A fresh editor holds no unsaved work, so the window closes at once.
    EXPECT_FALSE(editor_has_unsaved_work(f));
    on_close(f);
    EXPECT_TRUE(f.io.ended) << "nothing changed";

    // A second game that never entered the editor closes without asking either.
    Sim other;
    Form1& f2 = other.f;
    other.run_for(7000);
    on_close(f2);
    EXPECT_TRUE(f2.io.ended) << "the editor never shown";
}

TEST_F(TestRun, ClosingTheWindowDuringATestRunAsksOverTheDesignedMap) {
    design();
    const Grid grid = g.map;
    sim.click(C_MAP_RUN);
    push_and_die();
    // Only asked whether it would ask: nothing changes on the screen.
    EXPECT_TRUE(editor_has_unsaved_work(f));
    EXPECT_FALSE(sim.visible(S_ASKSAVE));
    EXPECT_NE(g.game_mode, MODE_EDITOR);
    // Closing during the run goes back to the editor first, with the designed map restored, and
    // asks there.
    on_close(f);
    EXPECT_FALSE(f.io.ended);
    EXPECT_EQ(g.game_mode, MODE_EDITOR);
    EXPECT_TRUE(sim.visible(S_ASKSAVE));
    EXPECT_EQ(cells_differing(g.map, grid), 0);
    sim.click(C_ASK_CANCEL);
    EXPECT_FALSE(f.io.ended);
    // The question comes again after a cancel; this time the save is carried through and the
    // window ends.
    on_close(f);
    sim.click(C_ASK_SAVE);  // a new map: named first
    ASSERT_TRUE(sim.visible(S_SAVEMP));
    on_text_edited(f, C_SAVE_NAME, "zavreno");
    sim.click(C_SAVE_OK);
    EXPECT_TRUE(f.io.ended);
    // 8 + 2 * 14 * 10 = 288 bytes, the 14 x 10 map of design().
    EXPECT_EQ(file("zavreno").size(), 8u + 2 * 14 * 10);
    EXPECT_TRUE(f.io.boxes.empty());
}

TEST_F(TestRun, NeukladatClosesTheWindow) {
    design();
    on_close(f);
    ASSERT_TRUE(sim.visible(S_ASKSAVE));
    sim.click(C_ASK_DISCARD);
    EXPECT_TRUE(f.io.ended);
}

// ---- the open dialog ----

TEST_F(EditorFiles, OtevritListsTheLevelsNewestFirstAndOpensTheOneChosen) {
    const auto now = fs::file_time_type::clock::now();
    int age = 0;
    for (const char* name : {"stara", "nova", "prostredni"}) {
        // The three files are saved 10, 11 and 12 wide, so the width after opening tells which
        // file was read.
        set_size(10 + age, 10);
        command(C_MAP_NEW);
        sim.click(C_MAP_SAVE);
        on_text_edited(f, C_SAVE_NAME, name);
        sim.click(C_SAVE_OK);
        ++age;
    }
    // Write times are set against the save order, so the list order can only come from the file
    // times.
    fs::last_write_time(data() / "stara.txt", now - std::chrono::hours(3));
    fs::last_write_time(data() / "prostredni.txt", now - std::chrono::hours(2));
    fs::last_write_time(data() / "nova.txt", now - std::chrono::hours(1));
    // A folder named like a level, a hidden file, a non-.txt file and a .txt.tmp file must all
    // stay out of the list.
    fs::create_directories(data() / "slozka.txt");
    std::ofstream(data() / ".skryta.txt") << "x";
    std::ofstream(data() / "poznamky.md") << "x";
    std::ofstream(data() / "stara.txt.tmp") << "x";

    sim.click(C_MAP_OPEN);
    ASSERT_TRUE(sim.visible(S_OPENMAP));
    const Control& list = f.ctl[C_LIST_MAPS];
    EXPECT_EQ(list.items, (std::vector<std::string>{"nova", "prostredni", "stara"}));
    EXPECT_EQ(list.value, -1) << "the typed name (tmp_map) is not among them";

    // Row 2 is "stara"; a single click only fills the name box.
    on_list_pick(f, C_LIST_MAPS, 2, false);
    EXPECT_EQ(f.ctl[C_OPEN_NAME].text, "stara");
    EXPECT_TRUE(sim.visible(S_OPENMAP)) << "one click only chooses";
    // Row 7 lies beyond the three items and is ignored, even as a double click.
    on_list_pick(f, C_LIST_MAPS, 7, true);  // no such row
    EXPECT_TRUE(sim.visible(S_OPENMAP));
    // Row 1 is "prostredni", opened by the double click.
    on_list_pick(f, C_LIST_MAPS, 1, true);  // a double click opens
    EXPECT_FALSE(sim.visible(S_OPENMAP));
    EXPECT_EQ(g.map_w, 12) << "prostredni was saved 12 wide";
    EXPECT_EQ(f.ctl[C_SAVE_NAME].text, "prostredni") << "a save goes back to the file opened";

    // A typed name still opens, and Enter in the name box opens it too.
    sim.click(C_MAP_OPEN);
    // On reopening, the name in the box marks its row: 1, "prostredni".
    EXPECT_EQ(list.value, 1) << "the name in the box is marked in the list";
    on_text_edited(f, C_OPEN_NAME, "stara");
    on_enter(f, C_OPEN_NAME);
    EXPECT_FALSE(sim.visible(S_OPENMAP));
    // Width 10 shows it was "stara" that Enter opened.
    EXPECT_EQ(g.map_w, 10);
    EXPECT_TRUE(f.io.boxes.empty());
}

}  // namespace
