/*
 * Draws a level as a small flat-colour map. Each square gets one colour from its kind and from
 * whether it starts as a goal. Squares are as large as both sides of the box allow, and the drawn
 * grid is centred in the box. The hero is painted last as a square inset within his own. fill
 * clips every rectangle to the surface, and the final writes bump marks the surface as changed.
 */
#include "render/map_picture.h"

#include <algorithm>

#include "level/goal_marks.h"
#include "level/grid.h"

namespace {

// Red goes in the low byte: rgb(78, 70, 58) is 0x003A464E.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// 0x00BBGGRR, as fill_rect takes it.
constexpr uint32_t FLOOR_COLOUR = rgb(78, 70, 58);
constexpr uint32_t WALL_COLOUR = rgb(150, 112, 72);
constexpr uint32_t GOAL_COLOUR = rgb(230, 190, 40);
constexpr uint32_t STONE_COLOUR = rgb(165, 165, 170);
constexpr uint32_t STONE_ON_GOAL_COLOUR = rgb(90, 210, 90);
constexpr uint32_t HERO_COLOUR = rgb(255, 255, 255);
constexpr uint32_t FIRE_COLOUR = rgb(255, 120, 0);
constexpr uint32_t OBJECT_COLOUR = rgb(200, 60, 60);  // bombs, lasers, mirrors, the flag

// Floor and stone squares change colour when the square starts as a goal; any kind not named falls
// to the object colour.
uint32_t colour_of(const LevelData& lv, int r, int c) {
    const uint8_t k = lv.kind(r, c);
    const bool goal = starts_as_goal(lv, r, c);
    switch (k) {
        case KIND_FLOOR: return goal ? GOAL_COLOUR : FLOOR_COLOUR;
        case KIND_WALL: return WALL_COLOUR;
        case KIND_STONE: return goal ? STONE_ON_GOAL_COLOUR : STONE_COLOUR;
        case KIND_FIRE: return FIRE_COLOUR;
        default: return OBJECT_COLOUR;
    }
}

// Clamps the rectangle to the surface; a surface without pixels is left untouched.
void fill(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = std::min(x + w, s.width), y1 = std::min(y + h, s.height);
    if (s.pixels.empty()) return;
    const uint32_t p = to_pixel(colour);
    for (int32_t r = y0; r < y1; ++r) std::fill(s.row(r) + x0, s.row(r) + x1, p);
}

}  // namespace

// Takes the smaller of the two fits, so the whole map keeps square cells: a 120 x 80 box and a 20
// x 10 level give min(6, 8) = 6. An empty level gives 1.
int32_t map_picture_square(int32_t w, int32_t h, const LevelData& lv) {
    if (lv.width == 0 || lv.height == 0) return 1;
    return std::max<int32_t>(1, std::min(w / lv.width, h / lv.height));
}

void draw_map_picture(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const LevelData& lv) {
    // Returns without drawing when cells holds fewer than two entries a square.
    if (lv.cells.size() < 2 * size_t(lv.width) * lv.height) return;
    const int32_t sq = map_picture_square(w, h, lv);
    // A map larger than the box at one pixel a square shows its top left.
    const int cols = std::min<int>(lv.width, w / sq), rows = std::min<int>(lv.height, h / sq);
    // With sq 6, 20 columns fill all 120 of a 120-wide box and 10 rows take 60 of 80, so the map
    // starts 10 pixels down.
    const int32_t left = x + (w - cols * sq) / 2, top = y + (h - rows * sq) / 2;
    // Rows and columns count from 1, so square (r, c) lands at (c - 1) * sq.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) fill(dst, left + (c - 1) * sq, top + (r - 1) * sq, sq, sq, colour_of(lv, r, c));
    // The hero is drawn only when his square lies in the part shown.
    if (lv.player_x >= 1 && lv.player_x <= cols && lv.player_y >= 1 && lv.player_y <= rows) {
        // The hero a little smaller than his square, where there is room for it.
        const int32_t in = sq >= 4 ? sq / 4 : 0;
        // sq 6 gives an inset of 1 and a 4 x 4 hero; below 4 he fills the whole square.
        fill(dst, left + (lv.player_x - 1) * sq + in, top + (lv.player_y - 1) * sq + in, sq - 2 * in, sq - 2 * in,
             HERO_COLOUR);
    }
    // Counted once for the whole picture, however many squares were filled.
    ++dst.writes;
}
