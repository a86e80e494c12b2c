#include "render/play_field.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "app/form.h"

namespace {

// A view position as the game keeps it, in 32-bit signed pixels; a damaged
// camera that would overflow it abandons the frame like any other error.
int32_t px32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("view position out of range");
    return static_cast<int32_t>(v);
}

// A sprite and its mask, with the frame size they are cut in.
struct Sprite {
    int sheet = -1;  // -1: nothing to draw
    int32_t sx = 0;
    int32_t w = 64, h = 0;
};

Sprite cell_sprite(const Cell& c) {
    switch (c.kind) {
    case KIND_WALL: return {S_GFX_WALL, 0, 64, 90};
    case KIND_STONE: return {S_GFX_STONE, 64 * c.dir - 64, 64, 85};
    case KIND_BOMB: return {S_GFX_BOMB, 64 * c.frame, 64, 85};
    case KIND_LASER: return {S_GFX_LASER, 64 * c.dir - 64, 64, 90};
    case KIND_MIRROR: return {S_GFX_MIRROR, 64 * c.dir - 64, 64, 85};
    case KIND_FIRE: return {S_GFX_FIRE, 64 * c.frame, 64, 85};
    case KIND_FLAG: return {S_GFX_FLAG, 64 * c.frame, 64, 64};
    default: return {};
    }
}

// The object on its way to the next square; a bomb slides cold.
Sprite pushed_sprite(const GameState& g) {
    switch (g.push_kind) {
    case KIND_STONE: return {S_GFX_STONE, 64 * g.push_cell_dir - 64, 64, 85};
    case KIND_BOMB: return {S_GFX_BOMB, 0, 64, 85};
    case KIND_LASER: return {S_GFX_LASER, 64 * g.push_cell_dir - 64, 64, 90};
    case KIND_MIRROR: return {S_GFX_MIRROR, 64 * g.push_cell_dir - 64, 64, 85};
    default: return {};
    }
}

// Every sheet's mask is the surface right after it.
static_assert(S_MASK_WALL == S_GFX_WALL + 1 && S_MASK_STONE == S_GFX_STONE + 1 && S_MASK_BOMB == S_GFX_BOMB + 1 &&
              S_MASK_LASER == S_GFX_LASER + 1 && S_MASK_MIRROR == S_GFX_MIRROR + 1 && S_MASK_FIRE == S_GFX_FIRE + 1 &&
              S_MASK_FLAG == S_GFX_FLAG + 1);
void draw_sprite(Form1& f, const Sprite& s, int32_t x, int32_t y) {
    if (s.sheet < 0) return;
    blit_masked(f.surf[S_BACK], f.surf[s.sheet], f.surf[s.sheet + 1], x, y, s.w, s.h, s.sx, 0);
}

// The hero, with the object he pushes in front of or behind him.
void draw_hero_group(Form1& f) {
    const GameState& g = f.g;
    const int32_t hx = px32(int64_t(g.player_px) + g.cam_px), hy = px32(int64_t(g.player_py) + g.cam_py);
    auto hero = [&] {
        blit_masked(f.surf[S_BACK], f.surf[S_GFX_ZOR], f.surf[S_MASK_ZOR], hx, hy, 64, 90, 64 * g.player_frame,
                    90 * g.player_facing);
    };
    if (g.push_dir == 0) {
        hero();
        return;
    }
    const Sprite pushed = pushed_sprite(g);
    const int32_t ox = px32(int64_t(g.push_px) + g.cam_px), oy = px32(int64_t(g.push_py) + g.cam_py);
    if (g.player_py <= g.push_py) {
        hero();
        draw_sprite(f, pushed, ox, oy);
    } else {
        draw_sprite(f, pushed, ox, oy);
        hero();
    }
}

}  // namespace

// Rows top to bottom, columns left to right: nearer rows cover the ones
// behind, and the hero stands between the rows at his own row.
void draw_play_field(Form1& f) {
    const GameState& g = f.g;
    Surface& back = f.surf[S_BACK];
    const int64_t ay = std::llabs(int64_t(g.cam_y)), ax = std::llabs(int64_t(g.cam_x));
    const int64_t r0 = ay > 2 ? ay - 2 : 1, r1 = ay + 8;
    const int64_t c0 = ax > 1 ? ax - 1 : 1, c1 = ax + 10;
    // Past the grid's last index the first read throws, before any coordinate is formed.
    auto at = [&](int64_t r, int64_t c) -> const Cell& {
        if (r >= GRID_SIZE || c >= GRID_SIZE) throw IndexError();
        return g.map.at(static_cast<int>(r), static_cast<int>(c));
    };
    auto X = [&](int64_t c) { return px32(64 * c + g.cam_px); };
    auto Y = [&](int64_t r) { return px32(52 * r + g.cam_py); };

    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            const Cell& cell = at(r, c);
            if (cell.kind == KIND_WALL) continue;
            blit_copy(back, f.surf[S_GFX_BACK], X(c), px32(int64_t(Y(r)) + 28), 64, 52, 64 * cell.goal,
                      52 * g.lev_group);
        }

    // Drawing the hero group once, after the last object of the last row not
    // below him, gives the same picture as drawing it after every such cell.
    const int64_t hero_row = g.player_y < r1 ? g.player_y : r1;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            const Cell& cell = at(r, c);
            const int32_t x = X(c), y = Y(r);
            draw_sprite(f, cell_sprite(cell), x, y);
            if (r == hero_row && c == c1) draw_hero_group(f);
            if (cell.beam > 0) {
                const int32_t sx = 64 * cell.beam - 64;
                // Under an emitter the beam starts at the floor tile, leaving the emitter uncovered.
                if (at(r - 1, c).kind == KIND_LASER)
                    blit_masked(back, f.surf[S_GFX_LASERL], f.surf[S_MASK_LASERL], x, px32(int64_t(y) + 28), 64, 24,
                                sx, 28);
                else
                    blit_masked(back, f.surf[S_GFX_LASERL], f.surf[S_MASK_LASERL], x, y, 64, 52, sx, 0);
            }
        }
}

void draw_menu_logo(Form1& f) {
    op_copy(f.surf[S_FORM], 260, 85, 120, 42, f.surf[S_PVORN], 0, 0);
    present(f.surf[S_FORM]);
}
