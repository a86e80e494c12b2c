// The editor as a designer's tool: every change can be undone and redone,
// strokes of the mouse paint and erase, no file is replaced by surprise, and
// the designer's map never takes anything from a level played before.
#include <functional>
#include <string>

#include "app/editor/editor.h"
#include "level/level_files.h"
#include "render/led_font.h"
#include "app/texts.h"
#include "tests/editor_fixture.h"

namespace {

struct EditorDesign : EditorFiles {
    // The pointer pressed on cell (c, r), dragged along the cells to (c2, r2),
    // let go there; moves of a whole cell at a time, or one jump.
    void stroke(int button, int c, int r, int c2, int r2, bool jump = false) {
        auto px = [&](int col) { return 40 * col + f.editor.view_x + 20; };
        auto py = [&](int row) { return 40 * row + f.editor.view_y + 20; };
        on_mouse_move(f, S_BACK, px(c), py(r));
        on_mouse_down(f, S_BACK, px(c), py(r), button);
        while (!jump && (c != c2 || r != r2)) {
            c += c < c2 ? 1 : c > c2 ? -1 : 0;
            r += r < r2 ? 1 : r > r2 ? -1 : 0;
            on_mouse_move(f, S_BACK, px(c), py(r), button);
        }
        on_mouse_move(f, S_BACK, px(c2), py(r2), button);
        on_mouse_up(f, S_BACK, px(c2), py(r2), button);
    }
    void ctrl(int vk, bool shift = false) {
        sim.key(VK_CONTROL, true);
        if (shift) sim.key(VK_SHIFT, true);
        sim.tap(vk);
        if (shift) sim.key(VK_SHIFT, false);
        sim.key(VK_CONTROL, false);
    }
    int count(int kind, int c0, int r0, int c1, int r1) {
        int n = 0;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) n += at(c, r).kind == kind;
        return n;
    }
};

}  // namespace

// Each edit, undone, gives back the map as it stood before it; redone, the
// map as the edit left it; Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and the buttons alike.
TEST_F(EditorDesign, EveryEditUndoesAndRedoesToItsMap) {
    const struct {
        const char* what;
        std::function<void(EditorDesign&)> edit;
    } edits[] = {
        {"a cell placed", [](EditorDesign& t) { t.place(C_BTN_BOX2, 4, 4); }},
        {"a wall line dragged", [](EditorDesign& t) {
             t.sim.click(C_BTN_BOX1);
             t.stroke(MOUSE_LEFT, 2, 3, 8, 3);
         }},
        {"a quick drag leaves no gap", [](EditorDesign& t) {
             t.sim.click(C_BTN_BOX3);
             t.stroke(MOUSE_LEFT, 2, 5, 8, 7, true);
         }},
        {"walls erased with the right button", [](EditorDesign& t) { t.stroke(MOUSE_RIGHT, 1, 1, 1, 6); }},
        {"the width", [](EditorDesign& t) { t.type_size(C_LEV_WI, "14"); }},
        {"the map shrunk", [](EditorDesign& t) { t.type_size(C_LEV_HE, "8"); }},
        {"the start camera", [](EditorDesign& t) { t.hold(VK_RIGHT, 3, true); }},
        {"the hero", [](EditorDesign& t) { t.place(C_BTN_ZOR, 6, 7); }},
        {"a new map", [](EditorDesign& t) { t.command(C_MAP_NEW); }},
        {"a level opened", [](EditorDesign& t) {
             t.command(C_MAP_OPEN);
             on_text_edited(t.f, C_OPEN_NAME, "saved");
             t.sim.click(C_OPEN_OK);
         }},
    };
    set_size(16, 12);
    place(C_BTN_BOX7, 12, 9);
    sim.click(C_MAP_SAVE);
    on_text_edited(f, C_SAVE_NAME, "saved");
    sim.click(C_SAVE_OK);
    place(C_BTN_BOX5, 3, 9);  // the map differs from the file it was saved to
    for (const auto& e : edits) {
        const Saved before = snapshot();
        e.edit(*this);
        ASSERT_TRUE(f.io.boxes.empty()) << e.what << ": " << f.io.boxes.back().text;
        const Saved after = snapshot();
        ctrl(VK_Z);
        expect_same(before, e.what);
        ctrl(VK_Y);
        expect_same(after, e.what);
        sim.click(C_MAP_UNDO);
        expect_same(before, e.what);
        ctrl(VK_Z, true);  // Ctrl+Shift+Z: forward again
        expect_same(after, e.what);
    }
    // All the way back: the map as the editor first showed it, walled 10 x 10.
    while (f.ctl[C_MAP_UNDO].enabled) sim.click(C_MAP_UNDO);
    EXPECT_EQ(g.map_w, 10);
    EXPECT_EQ(count(KIND_WALL, 1, 1, 10, 10), 36);
    EXPECT_FALSE(f.ctl[C_MAP_UNDO].enabled);
    EXPECT_TRUE(f.ctl[C_MAP_REDO].enabled);
    // A new edit drops what could be redone.
    place(C_BTN_BOX2, 4, 4);
    EXPECT_FALSE(f.ctl[C_MAP_REDO].enabled);
}

// A drag paints every cell the pointer passes, once: one step back undoes the
// whole stroke. A click that changes nothing is no step.
TEST_F(EditorDesign, AStrokePaintsAlongTheWayAndIsOneStep) {
    sim.click(C_BTN_BOX1);
    stroke(MOUSE_LEFT, 2, 2, 9, 2);
    EXPECT_EQ(count(KIND_WALL, 2, 2, 9, 2), 8);
    stroke(MOUSE_RIGHT, 1, 1, 10, 1);
    EXPECT_EQ(count(KIND_WALL, 1, 1, 10, 1), 0) << "the right button erases to floor";
    EXPECT_EQ(at(5, 1).dir, 1) << "plain floor, not a goal";
    ctrl(VK_Z);
    EXPECT_EQ(count(KIND_WALL, 1, 1, 10, 1), 10);
    ctrl(VK_Z);
    EXPECT_EQ(count(KIND_WALL, 2, 2, 9, 2), 0);
    const size_t steps = f.editor.undo.size();
    place(C_BTN_BOX1, 1, 1);  // a wall onto a wall
    EXPECT_EQ(f.editor.undo.size(), steps);
}

// Plain Z and Y stay the play's keys: in the editor they change nothing; a
// dialog open keeps the map it is about as it is.
TEST_F(EditorDesign, OnlyCtrlWithZOrYAndNotUnderADialog) {
    place(C_BTN_BOX2, 4, 4);
    sim.tap(VK_Z);
    EXPECT_EQ(at(4, 4).kind, KIND_STONE);
    sim.click(C_MAP_SAVE);
    ctrl(VK_Z);
    EXPECT_EQ(at(4, 4).kind, KIND_STONE) << "under the save dialog";
    sim.tap(VK_ESCAPE);
    EXPECT_FALSE(sim.visible(S_SAVEMP)) << "Escape closes the dialog";
    ctrl(VK_Z);
    EXPECT_EQ(at(4, 4).kind, KIND_FLOOR);
}

// What a name typed into the save dialog does, name by name: an existing
// level's file is replaced only after "Přepsat?"; the map's own file is saved
// over without a question; tmp_map and blank names are refused; names are
// trimmed and a ".txt" is not doubled.
TEST_F(EditorDesign, SavingAsksBeforeReplacingAnotherLevel) {
    set_size(12, 9);
    command(C_MAP_NEW);
    sim.click(C_MAP_SAVE);
    on_text_edited(f, C_SAVE_NAME, "zrcadlo");
    sim.click(C_SAVE_OK);
    const std::vector<uint8_t> zrcadlo = file("zrcadlo");
    ASSERT_FALSE(zrcadlo.empty());
    command(C_MAP_NEW);
    EXPECT_EQ(f.ctl[C_SAVE_NAME].text, "") << "a new map has no name to save over";
    place(C_BTN_BOX1, 5, 5);
    const struct {
        const char* typed;
        const char* file;     // the file that would be written, "" none
        bool asks;            // "Přepsat?" first
        LevelError refused;   // the message, LEVEL_OK none
    } names[] = {
        {"nova", "nova", false, LEVEL_OK},
        {"  dalsi.txt ", "dalsi", false, LEVEL_OK},
        {"zrcadlo", "zrcadlo", true, LEVEL_OK},
        {"zrcadlo.TXT", "zrcadlo", true, LEVEL_OK},
        {"   ", "", false, ERR_NAME_EMPTY},
        {"tmp_map", "", false, ERR_NAME_RESERVED},
        {"tmp_map.txt", "", false, ERR_NAME_RESERVED},
    };
    int round = 0;
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        place(C_BTN_BOX2, 2 + round++, 3);  // a map unlike any saved before
        f.editor.name.clear();  // each as a map never saved
        f.io.boxes.clear();
        const std::vector<uint8_t> was = file(n.file);
        sim.click(C_MAP_SAVE);
        on_text_edited(f, C_SAVE_NAME, n.typed);
        sim.click(C_SAVE_OK);
        if (n.refused) {
            ASSERT_FALSE(f.io.boxes.empty());
            EXPECT_EQ(f.io.boxes.back().text, level_error_text(n.refused));
            EXPECT_TRUE(sim.visible(S_SAVEMP));
            sim.click(C_SAVE_CANCEL);
            continue;
        }
        EXPECT_EQ(sim.visible(S_ASKSAVE), n.asks);
        if (n.asks) {
            EXPECT_EQ(f.ctl[C_LABEL_ASK].text, overwrite_question_text(n.file));
            EXPECT_FALSE(f.ctl[C_ASK_DISCARD].visible);
            EXPECT_EQ(file(n.file), was) << "nothing written before the answer";
            sim.click(C_ASK_CANCEL);
            EXPECT_TRUE(sim.visible(S_SAVEMP)) << "back to the name";
            EXPECT_EQ(file(n.file), was);
            sim.click(C_SAVE_OK);
            sim.click(C_ASK_SAVE);
        }
        EXPECT_FALSE(sim.visible(S_SAVEMP));
        EXPECT_NE(file(n.file), was);
        EXPECT_EQ(f.ctl[C_SAVE_NAME].text, n.file);
        EXPECT_EQ(f.editor.name, n.file);
        EXPECT_FALSE(std::filesystem::exists(data() / (std::string(n.file) + ".txt.txt")));
        // Saved again under its own name: no question.
        place(C_BTN_BOX2, 6, 6);
        sim.click(C_MAP_SAVE);
        sim.click(C_SAVE_OK);
        EXPECT_FALSE(sim.visible(S_ASKSAVE));
        EXPECT_FALSE(sim.visible(S_SAVEMP));
    }
    // "Uložit změny?" asks as before, its three answers back.
    place(C_BTN_BOX3, 7, 7);
    sim.click(C_MAP_NEW);
    ASSERT_TRUE(sim.visible(S_ASKSAVE));
    EXPECT_EQ(f.ctl[C_LABEL_ASK].text, "Uložit změny?");
    EXPECT_TRUE(f.ctl[C_ASK_DISCARD].visible);
    EXPECT_EQ(f.ctl[C_ASK_SAVE].text, "Uložit");
    sim.click(C_ASK_CANCEL);
}

// The designer's map is the designer's own: the first visit after playing
// the last level shows a walled 10 x 10 map with the start camera at the
// corner; shrinking keeps the wall ring and the camera and the hero on the
// map; a test run won shows no password and plays on the first levels' floor.
TEST(EditorStart, NothingOfALevelPlayedBeforeLeaksIntoTheEditor) {
    Sim sim;
    into_level(sim, LAST_LEVEL);
    ASSERT_TRUE(sim.run_frames(5));
    sim.key(VK_ESCAPE, true);
    sim.run_frames(2);
    sim.key(VK_ESCAPE, false);
    sim.click(C_LEAVE_PLAY);
    sim.tap(VK_E);
    ASSERT_EQ(sim.g.game_mode, MODE_EDITOR);
    GameState& g = sim.g;
    EXPECT_EQ(g.map_w, 10);
    EXPECT_EQ(g.map_h, 10);
    EXPECT_EQ(sim.f.ctl[C_LEV_WI].text, "10");
    EXPECT_EQ(g.start_cam_x, 0);
    EXPECT_EQ(g.start_cam_y, 0);
    EXPECT_EQ(g.map.at(g.player_y, g.player_x).kind, KIND_FLOOR) << "the hero inside the walls";

    on_text_edited(sim.f, C_LEV_WI, "30");
    on_lost_focus(sim.f, C_LEV_WI);
    on_text_edited(sim.f, C_LEV_HE, "30");
    on_lost_focus(sim.f, C_LEV_HE);
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 30; ++c)
            if (r == 1 || c == 1 || r == 30 || c == 30) g.map.at(r, c).kind = KIND_WALL;
    g.start_cam_x = 20;
    g.start_cam_y = 22;
    g.player_x = 29;
    g.player_y = 12;
    on_text_edited(sim.f, C_LEV_WI, "15");
    on_lost_focus(sim.f, C_LEV_WI);
    on_text_edited(sim.f, C_LEV_HE, "12");
    on_lost_focus(sim.f, C_LEV_HE);
    int walls = 0;
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 15; ++c)
            if (r == 1 || c == 1 || r == 12 || c == 15) walls += g.map.at(r, c).kind == KIND_WALL;
    EXPECT_EQ(walls, 2 * 15 + 2 * 10) << "the ring kept";
    EXPECT_EQ(g.start_cam_x, 5);
    EXPECT_EQ(g.start_cam_y, 4);
    EXPECT_TRUE(g.player_x >= 2 && g.player_x <= 14 && g.player_y >= 2 && g.player_y <= 11)
        << g.player_x << "," << g.player_y;

    // A test run won on the spot: the flag under the hero.
    g.map.at(g.player_y, g.player_x).kind = KIND_FLAG;
    sim.click(C_MAP_RUN);
    ASSERT_EQ(g.game_mode, MODE_PLAY);
    ASSERT_TRUE(sim.run_frames(10));
    EXPECT_EQ(g.lev_group, 0) << "the first levels' floor, not the last level's";
    EXPECT_EQ(g.player_dead, 0);
    EXPECT_EQ(g.level_over, -1);
    // The outcome screen as the fade draws it: its LED lines, no password among them.
    Surface& sts = sim.f.surf[S_STS];
    Surface expected;
    make_surface(expected, "expected", 18 * 7, 27, COLOUR_BLACK);
    draw_led_text(expected, sim.f.surf[S_LLDFONT], "HESLO: ", 0, 0);
    auto shows_heslo = [&] {
        for (int32_t y = 0; y < expected.height; ++y)
            for (int32_t x = 0; x < expected.width; ++x)
                if (read_pixel(sts, 220 + x, 300 + y) != read_pixel(expected, x, y)) return false;
        return true;
    };
    EXPECT_FALSE(shows_heslo());
    draw_led_text(sts, sim.f.surf[S_LLDFONT], "HESLO: KONEC", 220, 300);
    EXPECT_TRUE(shows_heslo()) << "the check itself finds a password drawn there";
}

namespace {

// Runs editor frames until "Ověřit" is done (at most `frames`).
void check_to_the_end(EditorDesign& t, int frames = 4000) {
    for (int i = 0; i < frames && t.f.editor.checking; ++i) t.frames(1);
}

}  // namespace

// "Ověřit" finds a line for a small designed level while the editor's frames
// go on, plays it on the map in a test run that wins, and marks the saved
// level in the open dialog; an unwinnable map gets its answer; a search is
// stopped at once with "Zrušit".
TEST_F(EditorDesign, TheCheckFindsALinePlaysItAndMarksTheLevel) {
    // A beam across the way to the flag, a stone beside it to push into it.
    set_size(12, 9);
    command(C_MAP_NEW);
    for (int c = 1; c <= 12; ++c) place(C_BTN_BOX1, c, 1), place(C_BTN_BOX1, c, 9);
    for (int r = 1; r <= 9; ++r) place(C_BTN_BOX1, 1, r), place(C_BTN_BOX1, 12, r);
    sim.click(C_BTN_BOX4);
    on_scroll(f, C_DIR_BAR, 2);  // a laser firing right
    place(2, 5);
    place(C_BTN_BOX2, 4, 6);    // the stone, to push up into the beam
    place(C_BTN_BOX7, 9, 3);    // the flag beyond the beam
    place(C_BTN_ZOR, 4, 7);
    sim.click(C_MAP_SAVE);
    on_text_edited(f, C_SAVE_NAME, "overena");
    sim.click(C_SAVE_OK);
    sim.click(C_MAP_CHECK);
    EXPECT_TRUE(f.editor.checking);
    EXPECT_TRUE(sim.visible(S_ASKSAVE));
    check_to_the_end(*this);
    ASSERT_FALSE(f.editor.checking);
    ASSERT_TRUE(f.editor.check_found) << f.ctl[C_LABEL_ASK].text;
    EXPECT_EQ(f.ctl[C_LABEL_ASK].text.rfind("Mapu lze vyhrát", 0), 0u) << f.ctl[C_LABEL_ASK].text;
    EXPECT_TRUE(f.ctl[C_ASK_SAVE].visible);
    // Marked in the open dialog's list, and opened by its name alone.
    command(C_MAP_OPEN);
    ASSERT_EQ(f.ctl[C_LIST_MAPS].items.size(), 1u);
    EXPECT_EQ(f.ctl[C_LIST_MAPS].items[0], std::string("overena") + TEXT_WINNABLE_MARK);
    on_list_pick(f, C_LIST_MAPS, 0, false);
    EXPECT_EQ(f.ctl[C_OPEN_NAME].text, "overena");
    sim.click(C_OPEN_CANCEL);
    // "Přehrát": the line played on the map in a test run, which it wins.
    sim.click(C_MAP_CHECK);
    check_to_the_end(*this);
    sim.click(C_ASK_SAVE);
    ASSERT_EQ(g.game_mode, MODE_PLAY);
    EXPECT_TRUE(f.editor.test_run);
    for (int i = 0; i < 3000 && g.level_over == 0 && g.game_mode == MODE_PLAY; ++i) frames(1);
    EXPECT_EQ(g.level_over, -1);
    EXPECT_EQ(g.player_dead, 0) << "the line wins";
    sim.run_for(8000);
    ASSERT_EQ(g.game_mode, MODE_EDITOR);
    // Changed and saved, the level is no longer marked.
    place(C_BTN_BOX2, 6, 6);
    sim.click(C_MAP_SAVE);
    sim.click(C_SAVE_OK);
    command(C_MAP_OPEN);
    EXPECT_EQ(f.ctl[C_LIST_MAPS].items[0], "overena");
    sim.click(C_OPEN_CANCEL);

    // A room with a stone and a flag walled in: no line within the steps.
    command(C_MAP_NEW);
    place(C_BTN_ZOR, 3, 3);
    place(C_BTN_BOX2, 5, 5);
    place(C_BTN_BOX7, 9, 3);
    for (int c = 8; c <= 10; ++c) place(C_BTN_BOX1, c, 2), place(C_BTN_BOX1, c, 4);
    place(C_BTN_BOX1, 8, 3);
    place(C_BTN_BOX1, 10, 3);
    sim.click(C_MAP_CHECK);
    check_to_the_end(*this);
    EXPECT_FALSE(f.editor.check_found);
    EXPECT_EQ(f.ctl[C_LABEL_ASK].text, check_result_text(false, false, 0, 0, CHECK_MAX_STEPS));
    EXPECT_FALSE(f.ctl[C_ASK_SAVE].visible) << "nothing to play";
    sim.click(C_ASK_CANCEL);
    EXPECT_FALSE(sim.visible(S_ASKSAVE));

    // A search stopped at once: nothing of it left, the editor as it was.
    set_size(30, 30);
    command(C_MAP_NEW);
    place(C_BTN_ZOR, 15, 15);
    place(C_BTN_BOX7, 29, 29);
    sim.click(C_MAP_CHECK);
    frames(2);
    ASSERT_TRUE(f.editor.checking);
    EXPECT_GT(search_states(f.editor.check), 0);
    sim.click(C_ASK_CANCEL);
    EXPECT_FALSE(f.editor.checking);
    EXPECT_EQ(search_states(f.editor.check), 0);
    EXPECT_FALSE(sim.visible(S_ASKSAVE));
    frames(2);
    EXPECT_TRUE(f.io.boxes.empty());
}
