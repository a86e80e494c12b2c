#include "rules/state_hash.h"

#include <algorithm>

namespace {

// FNV-1a over each value as four little-endian bytes.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void add(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            h ^= (u >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
};

template <typename Fn>
void each_cell(const GameState& g, Fn fn) {
    const int rows = std::clamp<int>(g.map_h + 1, -1, GRID_SIZE - 1);
    const int cols = std::clamp<int>(g.map_w + 1, -1, GRID_SIZE - 1);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) fn(g.map.at(r, c));
}

}  // namespace

uint64_t cells_hash(const GameState& g) {
    Fnv f;
    f.add(g.map_w);
    f.add(g.map_h);
    each_cell(g, [&](const Cell& s) {
        f.add(s.kind);
        f.add(s.dir);
    });
    return f.h;
}

uint64_t state_hash(const GameState& g) {
    Fnv f;
    f.add(g.map_w);
    f.add(g.map_h);
    each_cell(g, [&](const Cell& s) {
        for (int16_t v : {s.kind, s.dir, s.goal, s.beam, s.frame, s.ticks, s.lit, s.aux}) f.add(v);
    });
    for (int32_t v : {int32_t(g.game_mode), int32_t(g.level_over), int32_t(g.player_dead), int32_t(g.clock_on),
                      g.player_x, g.player_y, g.player_px, g.player_py, g.move_dir, g.move_px,
                      int32_t(g.player_frame), int32_t(g.player_facing), int32_t(g.walking), int32_t(g.walk_ticks),
                      int32_t(g.idle_ticks), int32_t(g.steps), int32_t(g.map_changed), int32_t(g.retrace),
                      int32_t(g.push_dir), int32_t(g.push_px), int32_t(g.push_py), int32_t(g.push_kind),
                      int32_t(g.push_cell_dir), int32_t(g.push_moved), int32_t(g.push_frame), int32_t(g.push_ticks),
                      int32_t(g.push_lit), int32_t(g.push_aux), g.cam_x, g.cam_y, g.cam_px, g.cam_py, g.cam_follow,
                      g.scroll_dir, g.scroll_step_x, g.scroll_step_y, g.scroll_off_x, g.scroll_off_y})
        f.add(v);
    return f.h;
}
