/*
 * Runs the map size, the level area's cells and, for state_hash, the play fields through one
 * FNV-1a hash in a fixed order, so the order of the adds is part of the result.
 */
#include "rules/state_hash.h"

#include <algorithm>

#include "rules/play_fields.h"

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
    // Clamped so the loops stay inside the grid: map_h 10 gives rows 0 to 11, and a size of -2 or
    // less gives -1 and no rows at all.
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
    each_play_field(g, [&](auto v) { f.add(int32_t(v)); });
    return f.h;
}
