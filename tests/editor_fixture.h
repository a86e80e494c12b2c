// The level editor on the headless game, as a designer uses it: the game at
// the main menu switched into the editor with E, scripted keys, pointer moves,
// presses, clicks and focus loss, and the files it writes.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rules/input.h"
#include "app/editor/editor.h"
#include "tests/sim.h"



// A distinct colour for every 40 px cell of every editor sheet, so each pixel
// of the view tells which sheet and which cell drew it.
inline uint32_t tile_colour(int sheet, int cell) { return 0x400000u | (uint32_t(sheet) << 8) | uint32_t(cell + 1); }

inline void fill(Surface& s, uint32_t colour) {
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) write_pixel(s, x, y, colour);
}

// A game at the main menu, switched into the editor with the E key.
struct Editor : ::testing::Test {
    Sim sim;
    Form1& f = sim.f;
    GameState& g = sim.g;

    void SetUp() override {
        sim.run_for(7000);  // the intro slideshow uncovers the main menu
        ASSERT_TRUE(f.io.boxes.empty()) << f.io.boxes[0].text;
        sim.key(VK_E, true);
        sim.key(VK_E, false);
        ASSERT_EQ(g.game_mode, MODE_EDITOR);
        frames(1);
    }

    void frames(int n) { ASSERT_TRUE(sim.run_frames(n)); }
    // A toolbar command, answered "Neukládat" when it asks about unsaved changes.
    void command(int id) {
        sim.click(id);
        if (sim.visible(S_ASKSAVE)) sim.click(C_ASK_DISCARD);
    }
    // Holds a key (with Shift when asked) for n frames, then lets go and lets
    // the release be polled.
    void hold(int vk, int n, bool shift = false) {
        if (shift) sim.key(VK_SHIFT, true);
        sim.key(vk, true);
        frames(n);
        sim.key(vk, false);
        sim.key(VK_SHIFT, false);
        frames(2);
    }
    void type_size(int box, const std::string& text) {
        on_text_edited(f, box, text);
        on_lost_focus(f, box);
    }
    void set_size(int w, int h) {
        type_size(C_LEV_WI, std::to_string(w));
        type_size(C_LEV_HE, std::to_string(h));
    }
    // The pointer moves over the view's pixel, then a button is pressed and let go there.
    void press_at(int x, int y) {
        on_mouse_move(f, S_BACK, x, y);
        on_mouse_down(f, S_BACK, x, y);
        on_mouse_up(f, S_BACK, x, y);
    }
    // A press on the cell (column c, row r) with the view where it is.
    void place(int c, int r) { press_at(40 * c + f.editor.view_x + 20, 40 * r + f.editor.view_y + 20); }
    void place(int tool_button, int c, int r) {
        sim.click(tool_button);
        place(c, r);
    }
    Cell& at(int c, int r) { return g.map.at(r, c); }

    // Gives every sheet its distinct colours, drawn opaque.
    void paint_test_tiles() {
        for (int id : {S_PIC_BOX0, S_PIC_BOX1, S_PIC_BOX2, S_PIC_BOX3, S_PIC_BOX4, S_PIC_BOX5, S_PIC_BOX7,
                       S_PIC_LASERL, S_PIC_CHLOP}) {
            Surface& s = f.surf[id];
            for (int32_t y = 0; y < s.height; ++y)
                for (int32_t x = 0; x < s.width; ++x) write_pixel(s, x, y, tile_colour(id, x / 40));
        }
        for (int id : {S_MASK_BOX0, S_MASK_BOX1, S_MASK_BOX2, S_MASK_BOX3, S_MASK_BOX4, S_MASK_BOX5, S_MASK_BOX7,
                       S_MASK_LASERLL, S_MASK_CHLOP})
            fill(f.surf[id], COLOUR_BLACK);
    }
    // The colour in the middle of cell (c, r) of the view.
    uint32_t shown(int c, int r) { return read_pixel(f.surf[S_BACK], 40 * c + f.editor.view_x + 20, 40 * r + f.editor.view_y + 20); }
};

// The editor with the data folder of its files.
struct EditorFiles : Editor {
    std::filesystem::path data() const { return sim.folder / "data"; }
    std::vector<uint8_t> file(const std::string& name) const {
        std::ifstream in(data() / (name + ".txt"), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // A map that touches every field a level file keeps.
    void build_map() {
        set_size(12, 9);
        command(C_MAP_NEW);
        place(C_BTN_BOX1, 1, 1);
        sim.click(C_BTN_BOX4);
        on_scroll(f, C_DIR_BAR, DIR_DOWN);
        place(3, 2);
        sim.click(C_BTN_BOX0);
        on_scroll(f, C_DIR_BAR, 2);
        place(12, 9);
        place(C_BTN_BOX7, 10, 8);
        place(C_BTN_ZOR, 5, 6);
        g.start_cam_x = 2;
        g.start_cam_y = 1;
    }
    struct Saved {
        Grid map;
        int32_t map_w, map_h, player_x, player_y, start_cam_x, start_cam_y;
        std::string wi, he;
    };
    Saved snapshot() const {
        return {g.map, g.map_w, g.map_h, g.player_x, g.player_y, g.start_cam_x, g.start_cam_y,
                f.ctl[C_LEV_WI].text, f.ctl[C_LEV_HE].text};
    }
    // kind and dir of every cell of the map, the hero's start, the start
    // camera and the size as the boxes show it. A map opened from its file
    // matches inside the map only: loading clears the cells beyond it.
    void expect_same(const Saved& s, const char* why, bool whole_grid = true) const {
        EXPECT_EQ(g.map_w, s.map_w) << why;
        EXPECT_EQ(g.map_h, s.map_h) << why;
        EXPECT_EQ(f.ctl[C_LEV_WI].text, s.wi) << why;
        EXPECT_EQ(f.ctl[C_LEV_HE].text, s.he) << why;
        EXPECT_EQ(g.player_x, s.player_x) << why;
        EXPECT_EQ(g.player_y, s.player_y) << why;
        EXPECT_EQ(g.start_cam_x, s.start_cam_x) << why;
        EXPECT_EQ(g.start_cam_y, s.start_cam_y) << why;
        int differ = 0;
        const int rows = whole_grid ? 35 : s.map_h, columns = whole_grid ? 35 : s.map_w;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                const Cell &a = g.map.at(r, c), &b = s.map.at(r, c);
                differ += a.kind != b.kind || a.dir != b.dir;
            }
        EXPECT_EQ(differ, 0) << why;
    }
};
