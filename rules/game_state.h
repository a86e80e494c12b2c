// Every game-wide variable, in one plain record. Flags hold -1 for true and 0
// for false; 16-bit fields stay 16-bit, numbers are 32-bit signed.
#pragma once
#include <cstdint>

#include "level/grid.h"

constexpr int16_t MODE_MENU = 0;
constexpr int16_t MODE_PLAY = 1;
constexpr int16_t MODE_EDITOR = 2;

constexpr int32_t SHOW_INTRO = 0;
constexpr int32_t SHOW_STORY = 2;
constexpr int32_t SHOW_FINAL = 3;

constexpr int16_t TRUE16 = -1;
constexpr int16_t FALSE16 = 0;

constexpr int LEVEL_COUNT = 19;
constexpr int LAST_LEVEL = LEVEL_COUNT - 1;  // won, it ends the game with the victory slideshow

// The password table, every index checked like the grid's.

// The play state: every field the rules read or write, the grid with it.
// Undo and recordings bring back exactly this; the interface's fields are in
// UiState (app/ui_state.h) and the editor's in EditorState.
struct GameState {
    int16_t game_mode = 0;
    int16_t level_over = 0;
    int16_t player_dead = 0;
    int16_t clock_on = 0;
    Grid map;
    int32_t map_w = 0;  // 10 at start-up
    int16_t map_h = 0;  // 10 at start-up
    int16_t lev_group = 0;  // the floor's look: a group of five levels
    int32_t start_cam_x = 0;
    int32_t start_cam_y = 0;
    int16_t push_dir = 0;
    int16_t push_px = 0;
    int16_t push_py = 0;
    int16_t push_kind = 0;
    int16_t push_cell_dir = 0;
    int16_t push_moved = 0;
    int16_t push_frame = 0;
    int16_t push_ticks = 0;
    int16_t push_lit = 0;
    int16_t push_aux = 0;
    int32_t player_px = 0;  // 192 at start-up
    int32_t player_py = 0;  // 156 at start-up
    int32_t player_x = 0;   // 3 at start-up
    int32_t player_y = 0;   // 3 at start-up
    int32_t move_dir = 0;
    int32_t move_px = 0;
    int16_t player_frame = 0;
    int16_t player_facing = 0;
    int16_t walking = 0;
    int16_t walk_ticks = 0;
    int16_t idle_ticks = 0;
    int16_t steps = 0;
    int16_t map_changed = 0;
    int16_t retrace = 0;
    int32_t cam_y = 0;   // -1 at start-up
    int32_t cam_follow = 0;
    int32_t cam_py = 0;  // -52 at start-up
    int32_t cam_x = 0;   // -1 at start-up
    int32_t cam_px = 0;  // -64 at start-up
    int32_t scroll_step_x = 0;
    int32_t scroll_step_y = 0;
    int32_t scroll_off_x = 0;
    int32_t scroll_off_y = 0;
    int32_t scroll_dir = 0;
};
