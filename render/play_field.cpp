#include "render/play_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "render/surfaces.h"
#include "rules/game_state.h"

namespace {

// What a drawing works with: the window's surfaces, the view's record, the game.
struct Canvas {
    Surface* surf;
    PlayView& view;
    const GameState& g;
};
// The same, to read only.
struct Scene {
    const Surface* surf;
    const PlayView& view;
    const GameState& g;
};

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
    // On a goal square a stone shows it has found its place.
    case KIND_STONE: return {c.goal == 1 ? S_GFX_STONE_GOAL : S_GFX_STONE, 64 * c.dir - 64, 64, 85};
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
static_assert(S_MASK_STONE_GOAL - S_GFX_WALL + 1 == 2 * PlayView::SHEETS && S_GFX_LASERL == S_MASK_FLAG + 1 &&
              S_GFX_ZOR == S_MASK_LASERL + 1 && S_GFX_STONE_GOAL == S_MASK_ZOR + 1);

// A masked draw from a sprite sheet (with its mask after it) into back.
void draw_masked(const Canvas& f, int sheet, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) {
    blit_masked_ink(f.surf[S_BACK], f.surf[sheet], f.surf[sheet + 1], f.view.ink[(sheet - S_GFX_WALL) / 2], x, y, w,
                    h, sx, sy);
}

void draw_sprite(const Canvas& f, const Sprite& s, int32_t x, int32_t y) {
    if (s.sheet < 0) return;
    draw_masked(f, s.sheet, x, y, s.w, s.h, s.sx, 0);
}

// The hero, with the object he pushes in front of or behind him.
void draw_hero_group(const Canvas& f) {
    const GameState& g = f.g;
    const int32_t hx = px32(int64_t(g.player_px) + g.cam_px), hy = px32(int64_t(g.player_py) + g.cam_py);
    auto hero = [&] {
        draw_masked(f, S_GFX_ZOR, hx, hy, 64, 90, 64 * g.player_frame, 90 * g.player_facing);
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

// What the view shows of the squares rows r0..r1 by columns c0..c1 (read
// through `at`, which checks the grid) and of the hero.
template <typename At>
ViewKey view_key(const Scene& f, int64_t r0, int64_t r1, int64_t c0, int64_t c1, const At& at) {
    const GameState& g = f.g;
    ViewKey k;
    k.r0 = r0, k.r1 = r1, k.c0 = c0, k.c1 = c1;
    k.cam_px = g.cam_px, k.cam_py = g.cam_py, k.lev_group = g.lev_group;
    k.hero_x = px32(int64_t(g.player_px) + g.cam_px), k.hero_y = px32(int64_t(g.player_py) + g.cam_py);
    k.hero_frame = g.player_frame, k.hero_facing = g.player_facing;
    k.hero_row = static_cast<int16_t>(g.player_y < r1 ? g.player_y : r1);
    k.push_dir = g.push_dir;
    if (g.push_dir != 0) {
        k.push_kind = g.push_kind, k.push_cell_dir = g.push_cell_dir;
        k.push_x = px32(int64_t(g.push_px) + g.cam_px), k.push_y = px32(int64_t(g.push_py) + g.cam_py);
    }
    for (int id = S_GFX_BACK; id <= S_MASK_STONE_GOAL; ++id) k.sheet_writes += f.surf[id].writes;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            const Cell& cell = at(r, c);
            ViewCell& v = k.cells[r - r0][c - c0];
            v = {cell.kind, cell.goal, cell.dir, cell.frame, cell.beam, false};
            if (cell.beam > 0) v.under_emitter = at(r - 1, c).kind == KIND_LASER;
        }
    return k;
}

// Grows `part` to take in the rectangle (x, y, w, h).
void take_in(Part& part, int64_t x, int64_t y, int64_t w, int64_t h) {
    if (part.w == 0) {
        part = {0, px32(x), px32(y), px32(w), px32(h)};
        return;
    }
    const int64_t x0 = std::min<int64_t>(part.x, x), y0 = std::min<int64_t>(part.y, y);
    const int64_t x1 = std::max<int64_t>(int64_t(part.x) + part.w, x + w);
    const int64_t y1 = std::max<int64_t>(int64_t(part.y) + part.h, y + h);
    part = {0, px32(x0), px32(y0), px32(x1 - x0), px32(y1 - y0)};
}

// Every drawing of a square stays inside (x, y, 64, 90) of its top-left
// corner: the floor lies 28 px lower and 52 high, sprites are at most 90 high.
constexpr int32_t REACH_W = 64, REACH_H = 90;

// The part of the view that differs between two keys; all of it when the
// camera or the squares in sight moved.
Part changes(const ViewKey& was, const ViewKey& now, const Surface& back) {
    Part part;
    if (was.r0 != now.r0 || was.r1 != now.r1 || was.c0 != now.c0 || was.c1 != now.c1 || was.cam_px != now.cam_px ||
        was.cam_py != now.cam_py || was.lev_group != now.lev_group || was.sheet_writes != now.sheet_writes)
        return {0, 0, 0, back.width, back.height};
    for (int64_t r = now.r0; r <= now.r1; ++r)
        for (int64_t c = now.c0; c <= now.c1; ++c)
            if (!(was.cells[r - now.r0][c - now.c0] == now.cells[r - now.r0][c - now.c0]))
                take_in(part, 64 * c + now.cam_px, 52 * r + now.cam_py, REACH_W, REACH_H);
    if (was.hero_x != now.hero_x || was.hero_y != now.hero_y || was.hero_frame != now.hero_frame ||
        was.hero_facing != now.hero_facing || was.hero_row != now.hero_row || was.push_dir != now.push_dir ||
        was.push_kind != now.push_kind || was.push_cell_dir != now.push_cell_dir || was.push_x != now.push_x ||
        was.push_y != now.push_y) {
        for (const ViewKey* k : {&was, &now}) {
            take_in(part, k->hero_x, k->hero_y, REACH_W, REACH_H);
            if (k->push_dir != 0) take_in(part, k->push_x, k->push_y, REACH_W, REACH_H);
        }
    }
    return part;
}

}  // namespace

// Rows top to bottom, columns left to right: nearer rows cover the ones
// behind, and the hero stands between the rows at his own row. Only the part
// that changed since the picture back holds is cleared and drawn again.
ViewWindow view_window(const GameState& g) {
    const int64_t ay = std::llabs(int64_t(g.cam_y)), ax = std::llabs(int64_t(g.cam_x));
    return {ay > 2 ? ay - 2 : 1, ay + 8, ax > 1 ? ax - 1 : 1, ax + 10};
}

namespace {

// A square of the grid; past the grid's last index the read throws, before any coordinate is formed.
const Cell& grid_at(const GameState& g, int64_t r, int64_t c) {
    if (r >= GRID_SIZE || c >= GRID_SIZE) throw IndexError();
    return g.map.at(static_cast<int>(r), static_cast<int>(c));
}

// The part of back that differs from what the view shows now (all of it when
// back holds no known picture), and the key of what it shows.
Part view_changes(const Scene& f, ViewKey& key) {
    const GameState& g = f.g;
    const Surface& back = f.surf[S_BACK];
    const ViewWindow w = view_window(g);
    key = view_key(f, w.r0, w.r1, w.c0, w.c1, [&](int64_t r, int64_t c) -> const Cell& { return grid_at(g, r, c); });
    const PlayView& view = f.view;
    return view.valid && view.back_writes == back.writes ? changes(view.key, key, back)
                                                         : Part{0, 0, 0, back.width, back.height};
}

}  // namespace

static bool view_current(const Scene& f) {
    ViewKey key;
    return view_changes(f, key).w == 0;
}

static void draw_field(const Canvas& f) {
    const GameState& g = f.g;
    Surface& back = f.surf[S_BACK];
    const ViewWindow w = view_window(g);
    const int64_t r0 = w.r0, r1 = w.r1, c0 = w.c0, c1 = w.c1;
    auto at = [&](int64_t r, int64_t c) -> const Cell& { return grid_at(g, r, c); };
    auto X = [&](int64_t c) { return px32(64 * c + g.cam_px); };
    auto Y = [&](int64_t r) { return px32(52 * r + g.cam_py); };

    PlayView& view = f.view;
    ViewKey key;
    view.changed = view_changes(Scene{f.surf, f.view, f.g}, key);
    if (view.changed.w == 0) return;
    view.valid = false;  // until the drawing below is whole
    set_clip(back, view.changed.x, view.changed.y, view.changed.w, view.changed.h);
    struct Unclip {
        Surface& s;
        ~Unclip() { clear_clip(s); }
    } unclip{back};

    // A wall drawn later covers whatever lies under its opaque top rows: its
    // own floor square, and the lower part of what stands just behind it.
    const int32_t wall_cover = opaque_top_rows(view.ink[0], f.surf[S_GFX_WALL], f.surf[S_MASK_WALL], 0);

    // The floor tiles lie edge to edge and every one writes its whole square:
    // only the margins round them and the squares of walls are cleared.
    const int64_t floor_top = 52 * r0 + int64_t(g.cam_py) + 28, floor_bottom = 52 * (r1 + 1) + int64_t(g.cam_py) + 28;
    const int64_t floor_left = 64 * c0 + int64_t(g.cam_px), floor_right = 64 * (c1 + 1) + int64_t(g.cam_px);
    clear_part(back, 0, 0, back.width, floor_top);
    clear_part(back, 0, floor_bottom, back.width, int64_t(back.height) - floor_bottom);
    clear_part(back, 0, floor_top, floor_left, floor_bottom - floor_top);
    clear_part(back, floor_right, floor_top, int64_t(back.width) - floor_right, floor_bottom - floor_top);
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            const Cell& cell = at(r, c);
            if (cell.kind != KIND_WALL)
                blit_copy(back, f.surf[S_GFX_BACK], X(c), px32(int64_t(Y(r)) + 28), 64, 52, 64 * cell.goal,
                          52 * g.lev_group);
            else if (wall_cover < 28 + 52)
                clear_part(back, 64 * c + int64_t(g.cam_px), 52 * r + int64_t(g.cam_py) + 28, 64, 52);
        }

    // Drawing the hero group once, after the last object of the last row not
    // below him, gives the same picture as drawing it after every such cell.
    const int64_t hero_row = g.player_y < r1 ? g.player_y : r1;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            const Cell& cell = at(r, c);
            const int32_t x = X(c), y = Y(r);
            Sprite sprite = cell_sprite(cell);
            if (r < r1 && sprite.h > 52 && sprite.h - 52 <= wall_cover && at(r + 1, c).kind == KIND_WALL)
                sprite.h = 52;  // the wall in front, drawn later, hides the rest
            draw_sprite(f, sprite, x, y);
            if (r == hero_row && c == c1) draw_hero_group(f);
            if (cell.beam > 0) {
                const int32_t sx = 64 * cell.beam - 64;
                // Under an emitter the beam starts at the floor tile, leaving the emitter uncovered.
                if (at(r - 1, c).kind == KIND_LASER)
                    draw_masked(f, S_GFX_LASERL, x, px32(int64_t(y) + 28), 64, 24, sx, 28);
                else
                    draw_masked(f, S_GFX_LASERL, x, y, 64, 52, sx, 0);
            }
        }
    view.key = key;
    view.back_writes = back.writes;
    view.valid = true;
    view.overview = false;
}

void draw_menu_logo(Surface* surf) {
    if (menu_logo_current(surf)) return;
    op_copy(surf[S_FORM], 260, 85, 120, 42, surf[S_PVORN], 0, 0);
    present_part(surf[S_FORM], 260, 85, 120, 42);
}

bool menu_logo_current(const Surface* surf) {
    return surf[S_FORM].width == 0 || holds_copy(surf[S_FORM], 260, 85, 120, 42, surf[S_PVORN], 0, 0);
}

bool play_view_current(const Surface* surf, const PlayView& view, const GameState& g) {
    return view_current(Scene{surf, view, g});
}

void draw_play_field(Surface* surf, PlayView& view, const GameState& g) { draw_field(Canvas{surf, view, g}); }

// ---- the whole level at once ----------------------------------------------------

namespace {

// What the overview's picture is made of: every square's look, the hero and
// what he pushes, the floors, the sheets (FNV-1a over them).
uint64_t overview_key(const Surface* surf, const GameState& g) {
    uint64_t k = 0xcbf29ce484222325ull;
    auto add = [&](int64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) {
            k ^= uint64_t(v & 0xFF);
            k *= 0x100000001b3ull;
        }
    };
    for (int64_t v : {int64_t(g.map_w), int64_t(g.map_h), int64_t(g.lev_group), int64_t(g.player_px),
                      int64_t(g.player_py), int64_t(g.player_frame), int64_t(g.player_facing), int64_t(g.push_dir),
                      int64_t(g.push_kind), int64_t(g.push_cell_dir), int64_t(g.push_px), int64_t(g.push_py)})
        add(v);
    for (int id = S_GFX_BACK; id <= S_MASK_STONE_GOAL; ++id) add(surf[id].writes);
    const int h = std::clamp<int>(g.map_h, 1, GRID_SIZE - 1), w = std::clamp<int>(g.map_w, 1, GRID_SIZE - 1);
    for (int r = 0; r <= h; ++r)
        for (int c = 1; c <= w; ++c) {
            const Cell& s = g.map.at(r, c);
            add(s.kind | s.goal << 8 | s.dir << 16 | int64_t(s.frame) << 24 | int64_t(s.beam) << 32);
        }
    return k;
}

// Where a level's picture lies in the view: its scale and its top-left corner.
struct Fit {
    double scale = 1, x = 0, y = 0;
    // A position of the level's picture in the view, in whole pixels.
    int32_t at_x(double mx) const { return int32_t(std::floor(x + mx * scale)); }
    int32_t at_y(double my) const { return int32_t(std::floor(y + my * scale)); }
};

// (w, h) of the source, from (sx, sy), shrunk into the level's picture at
// (mx, my): every pixel of the view takes the source pixel it covers. With a
// mask, as blit_masked draws: the mask keeps what lies under it, the sprite adds to it.
void shrunk(Surface& dst, const Fit& fit, const Surface& src, const Surface* mask, double mx, double my, int32_t w,
            int32_t h, int32_t sx, int32_t sy) {
    const int32_t x0 = fit.at_x(mx), x1 = fit.at_x(mx + w), y0 = fit.at_y(my), y1 = fit.at_y(my + h);
    if (x1 <= x0 || y1 <= y0 || src.pixels.empty()) return;
    const bool grey = mask && mask->one_byte;
    if (mask && (mask->width != src.width || mask->height != src.height || (grey ? mask->grey.empty() : mask->pixels.empty())))
        return;
    for (int32_t y = std::max(y0, 0); y < std::min(y1, dst.height); ++y) {
        const int32_t py = sy + int32_t(int64_t(y - y0) * h / (y1 - y0));
        if (py < 0 || py >= src.height) continue;
        uint32_t* row = dst.row(y);
        for (int32_t x = std::max(x0, 0); x < std::min(x1, dst.width); ++x) {
            const int32_t px = sx + int32_t(int64_t(x - x0) * w / (x1 - x0));
            if (px < 0 || px >= src.width) continue;
            const size_t i = size_t(py) * size_t(src.width) + size_t(px);
            const uint32_t p = src.pixels[i];
            if (!mask) row[x] = p;
            else if (grey) row[x] = (row[x] & (0xFF000000u | mask->grey[i] * 0x010101u)) | p;
            else row[x] = (row[x] & (0xFF000000u | mask->pixels[i])) | p;
        }
    }
}

}  // namespace

void draw_overview(Surface* surf, PlayView& view, const GameState& g) {
    Surface& back = surf[S_BACK];
    const uint64_t key = overview_key(surf, g);
    view.changed = Part{};
    if (view.overview && view.overview_key == key && view.back_writes == back.writes) return;
    const int w = std::clamp<int>(g.map_w, 1, GRID_SIZE - 1), h = std::clamp<int>(g.map_h, 1, GRID_SIZE - 1);
    // The level's picture: its columns 64 wide, its rows 52 apart, the
    // first row's objects reaching 38 above its floor.
    const double pic_w = 64.0 * w, pic_h = 52.0 * (h - 1) + 90;
    Fit fit;
    fit.scale = std::min({1.0, back.width / pic_w, back.height / pic_h});
    fit.x = (back.width - pic_w * fit.scale) / 2;
    fit.y = (back.height - pic_h * fit.scale) / 2;
    const auto mask_of = [&](int sheet) { return &surf[sheet + 1]; };
    fill_colour(back, COLOUR_BLACK);
    for (int r = 1; r <= h; ++r)
        for (int c = 1; c <= w; ++c) {
            const Cell& cell = g.map.at(r, c);
            if (cell.kind != KIND_WALL)
                shrunk(back, fit, surf[S_GFX_BACK], nullptr, 64.0 * (c - 1), 52.0 * (r - 1) + 28, 64, 52,
                       64 * cell.goal, 52 * g.lev_group);
        }
    const int hero_row = std::clamp<int>(g.player_y, 1, h);
    auto hero_group = [&] {
        const double hx = double(g.player_px) - 64, hy = double(g.player_py) - 52;
        auto hero = [&] {
            shrunk(back, fit, surf[S_GFX_ZOR], mask_of(S_GFX_ZOR), hx, hy, 64, 90, 64 * g.player_frame,
                   90 * g.player_facing);
        };
        const Sprite pushed = g.push_dir != 0 ? pushed_sprite(g) : Sprite{};
        auto object = [&] {
            if (pushed.sheet >= 0)
                shrunk(back, fit, surf[pushed.sheet], mask_of(pushed.sheet), double(g.push_px) - 64,
                       double(g.push_py) - 52, pushed.w, pushed.h, pushed.sx, 0);
        };
        if (g.player_py <= g.push_py) hero(), object();
        else object(), hero();
    };
    for (int r = 1; r <= h; ++r) {
        for (int c = 1; c <= w; ++c) {
            const Cell& cell = g.map.at(r, c);
            const double x = 64.0 * (c - 1), y = 52.0 * (r - 1);
            const Sprite s = cell_sprite(cell);
            if (s.sheet >= 0) shrunk(back, fit, surf[s.sheet], mask_of(s.sheet), x, y, s.w, s.h, s.sx, 0);
            if (cell.beam > 0) {
                const int32_t sx = 64 * cell.beam - 64;
                if (g.map.at(r - 1, c).kind == KIND_LASER)
                    shrunk(back, fit, surf[S_GFX_LASERL], mask_of(S_GFX_LASERL), x, y + 28, 64, 24, sx, 28);
                else
                    shrunk(back, fit, surf[S_GFX_LASERL], mask_of(S_GFX_LASERL), x, y, 64, 52, sx, 0);
            }
        }
        if (r == hero_row) hero_group();
    }
    ++back.writes;
    view.valid = false;  // the view is drawn whole when it comes back
    view.overview = true;
    view.overview_key = key;
    view.back_writes = back.writes;
    view.changed = Part{0, 0, 0, back.width, back.height};
}

bool shown_view_current(const Surface* surf, const PlayView& view, const GameState& g, bool overview) {
    if (!overview) return !view.overview && play_view_current(surf, view, g);
    return view.overview && view.overview_key == overview_key(surf, g) && view.back_writes == surf[S_BACK].writes;
}
