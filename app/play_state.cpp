#include "app/play_state.h"

#include "rules/rules.h"

namespace {

// The loader resets every row and column a level can fill, so nothing of an
// earlier, larger level survives.
constexpr int CLEAR_LIMIT = LEVEL_MAX_SIZE;

}  // namespace

void clear_for_load(GameState& g) {
    for (int y = 1; y <= CLEAR_LIMIT; ++y)
        for (int x = 1; x <= CLEAR_LIMIT; ++x) {
            Cell& c = g.map.at(y, x);
            const int16_t beam = c.beam;  // the trace owns the marks
            c = Cell{};
            c.beam = beam;
        }
    g.walking = 0;
    g.move_dir = 0;
    g.move_px = 0;
    g.player_frame = 0;
    g.player_facing = 0;
    g.walk_ticks = 0;
    g.idle_ticks = 0;
    g.scroll_dir = 0;
    g.steps = 0;
    g.push_dir = 0;
    g.push_px = 0;
    g.push_py = 0;
    g.push_kind = 0;
    g.push_cell_dir = 0;
    g.push_moved = 0;
    g.push_frame = 0;
    g.push_ticks = 0;
    g.push_lit = 0;
    g.push_aux = 0;
    // A re-trace the last level still owed is no business of this one.
    g.map_changed = 0;
    // Every level starts at its own start view, also after a hand scroll.
    g.scroll_off_x = 0;
    g.scroll_off_y = 0;
    g.scroll_step_x = 0;
    g.scroll_step_y = 0;
    g.cam_follow = 0;
}

void apply_level(GameState& g, const LevelData& lv) {
    clear_for_load(g);
    g.map_w = lv.width;
    g.map_h = lv.height;
    g.player_x = lv.player_x;
    g.player_y = lv.player_y;
    g.start_cam_x = lv.start_cam_x;
    g.start_cam_y = lv.start_cam_y;
    g.cam_y = -(lv.start_cam_y + 1);
    g.cam_x = -(lv.start_cam_x + 1);
    g.cam_py = 52 * g.cam_y;
    g.cam_px = 64 * g.cam_x;
    for (int r = 1; r <= lv.height; ++r)
        for (int c = 1; c <= lv.width; ++c) {
            Cell& cell = g.map.at(r, c);
            cell.kind = lv.kind(r, c);
            cell.dir = lv.dir(r, c);
            if (cell.kind == KIND_FLOOR && cell.dir == 2) cell.goal = 1;
            if (cell.kind == KIND_FLOOR && cell.dir == 1) cell.goal = 0;
        }
    // A stone that starts on its goal: the goal is kept after the cells.
    for (const auto& [c, r] : lv.covered_goals) g.map.at(r, c).goal = 1;
    trace_beams(g);
}

void outcome_gone(UiState& ui) {
    ui.fade = 250;
    ui.end_wait = 0;
    ui.end_wait_secs = 0;
}

void play_goes_on(GameState& g) {
    g.game_mode = MODE_PLAY;
    g.level_over = 0;
    g.clock_on = -1;
}

void enter_play(GameState& g) {
    play_goes_on(g);
    g.steps = 0;
    g.player_dead = 0;
    trace_beams(g);
    g.player_px = 64 * g.player_x;
    g.player_py = 52 * g.player_y;
}

void fresh_play_state(GameState& g, const LevelData& lv) {
    apply_level(g, lv);
    enter_play(g);
}
