// The play view and the menu logo.
#pragma once
#include <cstdint>

#include "render/surface.h"

struct GameState;

// What decides the picture of one square of the view.
struct ViewCell {
    int16_t kind = 0, goal = 0, dir = 0, frame = 0, beam = 0;
    bool under_emitter = false;  // the beam starts lower under an emitter
    bool operator==(const ViewCell&) const = default;
};

// What decides the whole play view: the squares in sight, the camera and the
// hero with what he pushes.
struct ViewKey {
    static constexpr int ROWS = 11, COLUMNS = 12;  // the most draw_play_field looks at
    int64_t r0 = 0, r1 = -1, c0 = 0, c1 = -1;
    int32_t cam_px = 0, cam_py = 0;
    int16_t lev_group = 0;
    int32_t hero_x = 0, hero_y = 0;  // on screen
    int16_t hero_frame = 0, hero_facing = 0, hero_row = 0;
    int16_t push_dir = 0, push_kind = 0, push_cell_dir = 0;
    int32_t push_x = 0, push_y = 0;  // on screen
    uint64_t sheet_writes = 0;       // of the sprite sheets drawn from
    ViewCell cells[ROWS][COLUMNS];
};

// The key of the picture `back` holds, so a frame redraws only what changed.
struct PlayView {
    bool valid = false;
    uint32_t back_writes = 0;  // back's count right after that picture was drawn
    ViewKey key;
    Part changed;  // what the last draw_play_field changed; w == 0 when nothing
    static constexpr int SHEETS = 10;
    Ink ink[SHEETS];  // of the sprite sheets, wall to hero and the stones on goals, in surface order
    // back holds the whole level scaled down (draw_overview), of the state
    // with this key, instead of the view.
    bool overview = false;
    uint64_t overview_key = 0;
};

// The rows and columns draw_play_field visits: the view and a margin.
struct ViewWindow {
    int64_t r0, r1, c0, c1;
};
ViewWindow view_window(const GameState& g);

// Draws the play view into back (surf[S_BACK]) from the window's surfaces,
// only the part whose squares, camera or hero changed since the last call
// (view.changed says which).
void draw_play_field(Surface* surf, PlayView& view, const GameState& g);
// back holds the picture draw_play_field would draw now: it would draw nothing.
bool play_view_current(const Surface* surf, const PlayView& view, const GameState& g);
// The whole level at once, scaled down to fit the view (never enlarged) and
// centred, as the view draws it: floor, objects, beams and the hero, each
// square's pictures shrunk to its size. Drawn again only when the state
// changed since; draw_play_field afterwards draws the view whole again.
void draw_overview(Surface* surf, PlayView& view, const GameState& g);
// back holds the overview of the state now, or (`overview` false) the view.
bool shown_view_current(const Surface* surf, const PlayView& view, const GameState& g, bool overview);
// Puts the logo on the window's image, and presents it only when it was not there.
void draw_menu_logo(Surface* surf);
// The logo is on the window's image, or the window holds no image to put it on.
bool menu_logo_current(const Surface* surf);
