// The fields of the game state that the rules read or write, besides the
// grid: what a state hash compares and what a snapshot of play keeps.
#pragma once
#include "rules/game_state.h"

constexpr int PLAY_FIELD_COUNT = 38;

// Calls fn with each field, in the order the state hash takes them.
template <typename State, typename Fn>
void each_play_field(State& g, Fn&& fn) {
    fn(g.game_mode), fn(g.level_over), fn(g.player_dead), fn(g.clock_on);
    fn(g.player_x), fn(g.player_y), fn(g.player_px), fn(g.player_py), fn(g.move_dir), fn(g.move_px);
    fn(g.player_frame), fn(g.player_facing), fn(g.walking), fn(g.walk_ticks), fn(g.idle_ticks), fn(g.steps);
    fn(g.map_changed), fn(g.retrace);
    fn(g.push_dir), fn(g.push_px), fn(g.push_py), fn(g.push_kind), fn(g.push_cell_dir), fn(g.push_moved);
    fn(g.push_frame), fn(g.push_ticks), fn(g.push_lit), fn(g.push_aux);
    fn(g.cam_x), fn(g.cam_y), fn(g.cam_px), fn(g.cam_py), fn(g.cam_follow);
    fn(g.scroll_dir), fn(g.scroll_step_x), fn(g.scroll_step_y), fn(g.scroll_off_x), fn(g.scroll_off_y);
}
