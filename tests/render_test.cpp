#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <stdexcept>

#include "render/play_field.h"
#include "tests/sim.h"

namespace {

// Test artwork: every frame of every sheet a solid colour that names it, so a
// pixel of the view tells which sheet, column and row it came from.
constexpr uint32_t floor_tile(int goal, int group) { return 0x00100000u + 0x10u * goal + group + 1; }
constexpr uint32_t sprite_colour(int sheet, int column) { return 0x00200000u + 0x100u * sheet + column + 1; }
constexpr uint32_t hero_colour(int column, int row) { return 0x00300000u + 0x10u * row + column + 1; }
// Beam sheet: colour tells the column and the frame row.
constexpr uint32_t beam_colour(int column, int row) { return 0x00400000u + 0x100u * column + row + 1; }

using Paint = std::function<uint32_t(int32_t x, int32_t y)>;
using Opaque = std::function<bool(int32_t x, int32_t y)>;

// A sprite sheet and its mask following the transparency convention.
void paint(Form1& f, int sheet, int mask, const Paint& colour,
           const Opaque& opaque = [](int32_t, int32_t) { return true; }) {
    Surface& s = f.surf[sheet];
    Surface& m = f.surf[mask];
    const std::string name = m.name;
    make_surface(m, name.c_str(), s.width, s.height, COLOUR_WHITE);
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            bool o = opaque(x, y);
            write_pixel(s, x, y, o ? colour(x, y) : COLOUR_BLACK);
            write_pixel(m, x, y, o ? COLOUR_BLACK : COLOUR_WHITE);
        }
}

const int SHEETS[] = {S_GFX_WALL, S_GFX_STONE, S_GFX_BOMB, S_GFX_LASER, S_GFX_MIRROR, S_GFX_FIRE, S_GFX_FLAG};

struct Field {
    Sim sim{false};
    Form1& f = sim.f;
    GameState& g = sim.g;
    Surface& back = f.surf[S_BACK];

    Field() {
        Surface& floor = f.surf[S_GFX_BACK];
        for (int32_t y = 0; y < floor.height; ++y)
            for (int32_t x = 0; x < floor.width; ++x) write_pixel(floor, x, y, floor_tile(x / 64, y / 52));
        for (int sheet : SHEETS)
            paint(f, sheet, sheet + 1, [sheet](int32_t x, int32_t) { return sprite_colour(sheet, x / 64); });
        paint(f, S_GFX_ZOR, S_MASK_ZOR, [](int32_t x, int32_t y) { return hero_colour(x / 64, y / 90); });
        paint(f, S_GFX_LASERL, S_MASK_LASERL, [](int32_t x, int32_t y) { return beam_colour(x / 64, y); });
        // Camera at rest on (-1, -1): cell (r, c) has its object origin at (64c - 64, 52r - 52).
        g.cam_x = g.cam_y = -1;
        g.cam_px = -64;
        g.cam_py = -52;
        put_hero(9, 9);  // below the view, out of the way
        clear(back);
    }
    void put_hero(int32_t row, int32_t col, int32_t dx = 0, int32_t dy = 0) {
        g.player_y = row;
        g.player_x = col;
        g.player_px = 64 * col + dx;
        g.player_py = 52 * row + dy;
    }
    Cell& cell(int r, int c) { return g.map.at(r, c); }
    void draw() {
        clear(back);
        draw_play_field(f.surf, f.view, f.g);
    }
    uint32_t px(int32_t x, int32_t y) const { return read_pixel(back, x, y); }
};

const uint32_t HERO = hero_colour(0, 0);
const uint32_t STONE = sprite_colour(S_GFX_STONE, 0);
const uint32_t PLAIN = floor_tile(0, 0);

}  // namespace

TEST(PlayField, FloorTileByGoalAndTheme) {
    for (int group = 0; group < 4; ++group)
        for (int goal = 0; goal < 2; ++goal) {
            Field t;
            t.g.lev_group = static_cast<int16_t>(group);
            t.cell(2, 2).goal = static_cast<int16_t>(goal);
            t.draw();
            // Cell (2, 2): floor tile at (64, 80), 64 x 52.
            for (auto [x, y] : {std::pair{64, 80}, {127, 131}, {96, 100}})
                EXPECT_EQ(t.px(x, y), floor_tile(goal, group)) << "goal " << goal << " group " << group;
            EXPECT_EQ(t.px(128, 100), floor_tile(0, group)) << "the plain neighbour, group " << group;
        }
}

TEST(PlayField, WallHasNoFloorTileUnderIt) {
    Field t;
    // A wall whose sprite covers only its upper 28 rows: the rest shows what lies beneath.
    paint(t.f, S_GFX_WALL, S_MASK_WALL, [](int32_t, int32_t) { return sprite_colour(S_GFX_WALL, 0); },
          [](int32_t, int32_t y) { return y < 28; });
    t.cell(3, 3).kind = KIND_WALL;
    t.draw();
    // Wall at (128, 104); its floor square would be (128, 132) .. (191, 183).
    EXPECT_EQ(t.px(150, 110), sprite_colour(S_GFX_WALL, 0));
    for (auto [x, y] : {std::pair{128, 132}, {150, 160}, {191, 183}}) EXPECT_EQ(t.px(x, y), COLOUR_BLACK);
    EXPECT_EQ(t.px(192, 160), PLAIN);  // the floor beside it
    EXPECT_EQ(t.px(150, 184), PLAIN);  // the floor in front of it
}

TEST(PlayField, ObjectSheetFrameAndSize) {
    struct Case {
        const char* name;
        int16_t kind, dir, frame;
        int sheet, column, height;
    };
    const Case cases[] = {
        {"wall", KIND_WALL, 0, 0, S_GFX_WALL, 0, 90},
        {"stone dir 1", KIND_STONE, 1, 5, S_GFX_STONE, 0, 85},
        {"stone dir 2", KIND_STONE, 2, 0, S_GFX_STONE, 1, 85},
        {"cold bomb", KIND_BOMB, 3, 0, S_GFX_BOMB, 0, 85},
        {"glowing bomb", KIND_BOMB, 0, 7, S_GFX_BOMB, 7, 85},
        {"laser left", KIND_LASER, DIR_LEFT, 2, S_GFX_LASER, 0, 90},
        {"laser down", KIND_LASER, DIR_DOWN, 0, S_GFX_LASER, 3, 90},
        {"mirror dir 2", KIND_MIRROR, 2, 0, S_GFX_MIRROR, 1, 85},
        {"fire frame 5", KIND_FIRE, 1, 5, S_GFX_FIRE, 5, 85},
        {"flag frame 3", KIND_FLAG, 2, 3, S_GFX_FLAG, 3, 64},
    };
    for (const Case& c : cases) {
        Field t;
        Cell& cell = t.cell(2, 2);
        cell.kind = c.kind;
        cell.dir = c.dir;
        cell.frame = c.frame;
        t.draw();
        // Object origin (64, 52); below the sprite's last row lies floor (row 2's or row 3's).
        const uint32_t want = sprite_colour(c.sheet, c.column);
        EXPECT_EQ(t.px(64, 52), want) << c.name;
        EXPECT_EQ(t.px(127, 52 + c.height - 1), want) << c.name;
        EXPECT_EQ(t.px(64, 52 + c.height), PLAIN) << c.name << ": the sprite is " << c.height << " rows";
        EXPECT_EQ(t.px(63, 60), PLAIN) << c.name;
        EXPECT_EQ(t.px(128, 60), PLAIN) << c.name;
        EXPECT_EQ(t.px(64, 51), PLAIN) << c.name;
    }
    Field t;  // a floor cell draws no object
    t.draw();
    EXPECT_EQ(t.px(64, 52), PLAIN);
}

TEST(PlayField, HeroFrameAndFacing) {
    Field t;
    t.put_hero(3, 3, 0, 0);
    t.g.player_frame = 4;
    t.g.player_facing = 3;
    t.draw();
    // The hero's origin is (128, 104); 64 x 90.
    EXPECT_EQ(t.px(128, 104), hero_colour(4, 3));
    EXPECT_EQ(t.px(191, 193), hero_colour(4, 3));
    EXPECT_EQ(t.px(128, 194), PLAIN);
    EXPECT_EQ(t.px(192, 150), PLAIN);
}

TEST(PlayField, DepthAgainstTheHero) {
    struct Case {
        const char* name;
        int stone_row, stone_col;
        int32_t hero_dx;  // the hero mid-step
        int32_t x, y;     // a pixel where both sprites lie
        uint32_t want;
    };
    // Hero in row 3, column 3: at rest (128, 104) .. (191, 193).
    const Case cases[] = {
        {"object in the row below covers him", 4, 3, 0, 150, 180, STONE},
        {"object below and to the right, hero stepping right", 4, 4, 32, 200, 180, STONE},
        {"object in the row above is covered", 2, 3, 0, 150, 120, HERO},
        {"object in his row to the right is covered", 3, 4, 32, 200, 150, HERO},
        {"object in his row to the left is covered", 3, 2, -32, 100, 150, HERO},
    };
    for (const Case& c : cases) {
        Field t;
        t.put_hero(3, 3, c.hero_dx, 0);
        t.cell(c.stone_row, c.stone_col).kind = KIND_STONE;
        t.cell(c.stone_row, c.stone_col).dir = 1;
        t.draw();
        EXPECT_EQ(t.px(c.x, c.y), c.want) << c.name;
    }
}

TEST(PlayField, HeroRowOutsideTheWindow) {
    {
        // Rows 8 .. 18 drawn: a hero in row 3 is not drawn, even where his pixels would show.
        Field t;
        t.g.cam_y = -10;
        t.g.cam_py = -52;
        t.put_hero(3, 3);
        t.draw();
        EXPECT_EQ(t.px(150, 150), COLOUR_BLACK);
        t.put_hero(8, 3, 0, -52 * 5);  // in the window's first row, same place on the view
        t.draw();
        EXPECT_EQ(t.px(150, 150), HERO);
    }
    {
        // Below the window (rows 1 .. 9): drawn after every row, over row 9's objects.
        Field t;
        t.put_hero(20, 3, 0, -52 * 17);  // shown at (128, 104)
        t.cell(4, 3).kind = KIND_STONE;
        t.cell(4, 3).dir = 1;
        t.draw();
        EXPECT_EQ(t.px(150, 180), HERO);
    }
}

TEST(PlayField, PushedObjectOrder) {
    struct Case {
        const char* name;
        int32_t dx, dy;  // pushed object relative to the hero
        int32_t x, y;    // a pixel where both lie
        uint32_t want;
    };
    // Hero in row 3, column 3 at (128, 104).
    const Case cases[] = {
        {"pushing down: object over the hero", 0, 26, 150, 150, STONE},
        {"pushing up: hero over the object", 0, -26, 150, 120, HERO},
        {"pushing right: object after the hero", 32, 0, 170, 150, STONE},
        {"pushing left: object after the hero", -32, 0, 130, 150, STONE},
    };
    for (const Case& c : cases) {
        Field t;
        t.put_hero(3, 3);
        t.g.push_dir = c.dy > 0 ? DIR_DOWN : c.dy < 0 ? DIR_UP : c.dx > 0 ? DIR_RIGHT : DIR_LEFT;
        t.g.push_kind = KIND_STONE;
        t.g.push_cell_dir = 1;
        t.g.push_px = static_cast<int16_t>(t.g.player_px + c.dx);
        t.g.push_py = static_cast<int16_t>(t.g.player_py + c.dy);
        t.draw();
        EXPECT_EQ(t.px(c.x, c.y), c.want) << c.name;
    }
}

TEST(PlayField, PushedObjectSheets) {
    struct Case {
        const char* name;
        int16_t kind, cell_dir;
        int sheet, column, height;  // sheet -1: nothing drawn
    };
    const Case cases[] = {
        {"stone", KIND_STONE, 2, S_GFX_STONE, 1, 85},
        {"bomb slides cold", KIND_BOMB, 3, S_GFX_BOMB, 0, 85},
        {"laser", KIND_LASER, DIR_UP, S_GFX_LASER, 2, 90},
        {"mirror", KIND_MIRROR, 1, S_GFX_MIRROR, 0, 85},
        {"flag", KIND_FLAG, 1, -1, 0, 0},
        {"fire", KIND_FIRE, 1, -1, 0, 0},
        {"wall", KIND_WALL, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        Field t;
        t.put_hero(3, 3);
        t.g.push_dir = DIR_RIGHT;
        t.g.push_kind = c.kind;
        t.g.push_cell_dir = c.cell_dir;
        t.g.push_frame = 6;  // a glowing bomb's saved frame
        t.g.push_px = 64 * 5;
        t.g.push_py = 52 * 3;  // shown at (256, 104)
        t.draw();
        if (c.sheet < 0) {
            EXPECT_EQ(t.px(256, 104), PLAIN) << c.name;
            continue;
        }
        EXPECT_EQ(t.px(256, 104), sprite_colour(c.sheet, c.column)) << c.name;
        EXPECT_EQ(t.px(319, 104 + c.height - 1), sprite_colour(c.sheet, c.column)) << c.name;
        EXPECT_EQ(t.px(256, 104 + c.height), PLAIN) << c.name;
    }
    Field t;  // not pushing: nothing drawn whatever push_kind says
    t.put_hero(3, 3);
    t.g.push_kind = KIND_STONE;
    t.g.push_cell_dir = 1;
    t.g.push_px = 64 * 5;
    t.g.push_py = 52 * 3;
    t.draw();
    EXPECT_EQ(t.px(256, 104), PLAIN);
}

TEST(PlayField, BeamUnderAnEmitterShowsOnlyItsLowerRows) {
    struct Case {
        const char* name;
        int16_t above_kind, above_dir, beam;
        bool lower_only;
    };
    const Case cases[] = {
        {"under a laser firing left", KIND_LASER, DIR_LEFT, BEAM_HORZ, true},
        {"under a laser firing right", KIND_LASER, DIR_RIGHT, BEAM_BACK_BOTH, true},
        {"under a laser firing up", KIND_LASER, DIR_UP, BEAM_VERT, true},
        {"under a laser firing down", KIND_LASER, DIR_DOWN, BEAM_VERT, true},
        {"under a mirror", KIND_MIRROR, 1, BEAM_SLASH_LOWER, false},
        {"under floor", KIND_FLOOR, 0, BEAM_CROSS, false},
    };
    for (const Case& c : cases) {
        Field t;
        // Invisible objects, so that only floor and beam show.
        for (int sheet : SHEETS)
            paint(t.f, sheet, sheet + 1, [](int32_t, int32_t) { return COLOUR_BLACK; },
                  [](int32_t, int32_t) { return false; });
        t.cell(2, 3).kind = c.above_kind;
        t.cell(2, 3).dir = c.above_dir;
        t.cell(3, 3).beam = c.beam;
        t.draw();
        // Cell (3, 3) at (128, 104); row 2's floor ends at y 131, row 3's starts at 132.
        for (int32_t row = 0; row < 64; ++row) {
            const int32_t y = 104 + row;
            uint32_t want = PLAIN;
            if (row < 52 && (!c.lower_only || row >= 28)) want = beam_colour(c.beam - 1, row);
            EXPECT_EQ(t.px(150, y), want) << c.name << ", frame row " << row;
        }
    }
}

TEST(PlayField, HeroStandsBetweenTheBeamsOfHisRow) {
    // Every beam of his row is covered by him except that of the window's last column.
    Field t;
    t.g.cam_px = -128;  // column 11, the last of the window, at x 576
    for (int c = 9; c <= 11; ++c) t.cell(3, c).beam = BEAM_HORZ;
    t.put_hero(3, 10, 32, 0);  // (544, 104) .. (607, 193), over columns 10 and 11
    t.draw();
    EXPECT_EQ(t.px(560, 150), HERO);                       // column 10's beam is under him
    EXPECT_EQ(t.px(590, 150), beam_colour(0, 150 - 104));  // column 11's beam is over him
    EXPECT_EQ(t.px(520, 150), beam_colour(0, 150 - 104));  // column 10 where he does not reach
    EXPECT_EQ(t.px(470, 150), beam_colour(0, 150 - 104));  // column 9
}

// Only the walls' squares and the margins round the floor are cleared: a
// view drawn over any old picture is the one drawn over a black one, whole
// and after the hero moved.
TEST(PlayField, EveryPixelDrawnOverAnyOldPicture) {
    // A wall opaque only at the top, and one opaque all over, which hides its floor square.
    for (auto [cam_px, cam_py, wall_rows] : {std::tuple{-64, -52, 28}, {-37, -11, 28}, {21, 40, 28}, {-37, -11, 90}}) {
        Field t;
        paint(t.f, S_GFX_WALL, S_MASK_WALL, [](int32_t, int32_t) { return sprite_colour(S_GFX_WALL, 0); },
              [rows = wall_rows](int32_t, int32_t y) { return y < rows; });
        for (int r = 1; r <= 3; ++r) t.cell(r, 4).kind = KIND_WALL;
        t.cell(5, 2).kind = t.cell(5, 3).kind = KIND_WALL;
        t.g.cam_px = cam_px;
        t.g.cam_py = cam_py;
        t.put_hero(2, 2);
        for (int step = 0; step < 2; ++step) {
            if (step == 1) t.put_hero(2, 3);
            const bool whole = step == 0;
            Field fresh;
            fresh.g = t.g;
            fresh.f.surf[S_GFX_WALL] = t.f.surf[S_GFX_WALL];
            fresh.f.surf[S_MASK_WALL] = t.f.surf[S_MASK_WALL];
            fresh.draw();
            if (whole) fill_colour(t.back, 0x00123456);
            else t.f.view.valid = true;  // only the hero's squares are drawn again
            draw_play_field(t.f.surf, t.f.view, t.f.g);
            for (int32_t y = 0; y < 416; ++y)
                for (int32_t x = 0; x < 640; ++x)
                    ASSERT_EQ(t.px(x, y), fresh.px(x, y)) << "camera " << cam_px << "," << cam_py << " step " << step
                                                          << " wall rows " << wall_rows << " at " << x << "," << y;
        }
    }
}

// What stands just behind a wall shows down to where the wall's opaque rows
// begin to cover it, whatever the wall's picture.
TEST(PlayField, AWallInFrontHidesOnlyWhatItCovers) {
    for (int wall_rows : {90, 40, 20}) {
        Field t;
        paint(t.f, S_GFX_WALL, S_MASK_WALL, [](int32_t, int32_t) { return sprite_colour(S_GFX_WALL, 0); },
              [wall_rows](int32_t, int32_t y) { return y < wall_rows; });
        t.cell(2, 3).kind = KIND_STONE;  // drawn at (128, 52), 85 rows
        t.cell(2, 3).dir = 1;
        t.cell(3, 3).kind = KIND_WALL;  // at (128, 104)
        t.cell(2, 5).kind = KIND_WALL;  // a wall behind a wall, at (256, 52)
        t.cell(3, 5).kind = KIND_WALL;
        t.draw();
        for (int32_t y = 104; y < 137; ++y) {
            const bool covered = y < 104 + wall_rows;
            ASSERT_EQ(t.px(150, y), covered ? sprite_colour(S_GFX_WALL, 0) : STONE) << wall_rows << " rows, y " << y;
            // Beside it, behind the other wall, only cleared squares (under walls) lie beneath.
            ASSERT_EQ(t.px(280, y), covered || y < 52 + wall_rows ? sprite_colour(S_GFX_WALL, 0) : COLOUR_BLACK)
                << wall_rows << " rows, y " << y;
        }
    }
}

TEST(PlayField, WindowOfRowsAndColumns) {
    struct Case {
        int32_t cam_x, cam_y;
        int first_row, last_row, first_col, last_col;
    };
    const Case cases[] = {
        {-1, -1, 1, 9, 1, 11}, {0, 0, 1, 8, 1, 10},   {-2, -2, 1, 10, 1, 12},
        {-3, -3, 1, 11, 2, 13}, {-4, -5, 3, 13, 3, 14}, {-30, -32, 30, 40, 29, 40},
    };
    for (const Case& c : cases) {
        for (int end = 0; end < 2; ++end) {
            Field t;
            for (int r = 0; r < GRID_SIZE; ++r)
                for (int col = 0; col < GRID_SIZE; ++col) t.cell(r, col).goal = 1;
            t.put_hero(0, 0, -10000, -10000);
            t.g.cam_x = c.cam_x;
            t.g.cam_y = c.cam_y;
            // The cell offsets choose the window; the pixel offsets show either corner of it.
            if (end == 0) {
                t.g.cam_px = -64 * (c.first_col - 1);
                t.g.cam_py = -52 * (c.first_row - 1) - 28;
            } else {
                t.g.cam_px = 576 - 64 * (c.last_col + 1);
                t.g.cam_py = 416 - 80 - 52 * (c.last_row + 1);
            }
            t.draw();
            int seen = 0;
            for (int r = 0; r < GRID_SIZE; ++r)
                for (int col = 0; col < GRID_SIZE; ++col) {
                    const int32_t x = 64 * col + t.g.cam_px + 32, y = 52 * r + t.g.cam_py + 28 + 26;
                    if (x < 0 || x >= 640 || y < 0 || y >= 416) continue;
                    ++seen;
                    const bool inside = r >= c.first_row && r <= c.last_row && col >= c.first_col && col <= c.last_col;
                    EXPECT_EQ(t.px(x, y), inside ? floor_tile(1, 0) : COLOUR_BLACK)
                        << "cam (" << c.cam_x << ", " << c.cam_y << "), cell " << r << "," << col;
                }
            EXPECT_GT(seen, 50);
        }
    }
}

TEST(PlayField, WindowPastTheGridRaisesIndexError) {
    struct Case {
        int32_t cam_x, cam_y;
        bool throws;
    };
    const Case cases[] = {
        {-30, -32, false}, {-30, -33, true}, {-31, -32, true}, {-1, -100, true},
        {INT32_MIN, -1, true}, {-1, INT32_MIN, true}, {INT32_MAX, INT32_MAX, true},
    };
    for (const Case& c : cases) {
        Field t;
        t.g.cam_x = c.cam_x;
        t.g.cam_y = c.cam_y;
        if (c.throws)
            EXPECT_THROW(t.draw(), IndexError) << c.cam_x << ", " << c.cam_y;
        else
            EXPECT_NO_THROW(t.draw()) << c.cam_x << ", " << c.cam_y;
    }
}

TEST(PlayField, DamagedPixelOffsetAbandonsTheFrame) {
    Field t;
    t.g.cam_px = INT32_MAX;
    EXPECT_THROW(t.draw(), std::overflow_error);
    Field u;
    u.g.cam_py = INT32_MAX - 60;  // the object origins fit, the floor tiles 28 lower do not
    EXPECT_THROW(u.draw(), std::overflow_error);
}

TEST(MenuLogo, CopiedIntoTheWindowAndPresented) {
    Sim sim(false);
    Surface& logo = sim.f.surf[S_PVORN];
    for (int32_t y = 0; y < 42; ++y)
        for (int32_t x = 0; x < 120; ++x) write_pixel(logo, x, y, 0x00010000u * y + x + 1);
    Surface& form = sim.f.surf[S_FORM];
    resize(form, 640, 480);  // as once the loading screen has closed
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) write_pixel(form, x, y, 0x00400000u + x * y);
    const Surface before = form;
    const uint32_t presented = form.presented;
    draw_menu_logo(sim.f.surf);
    EXPECT_GT(form.presented, presented);
    for (int32_t y = 0; y < 480; y += 1)
        for (int32_t x = 0; x < 640; x += 1) {
            bool inside = x >= 260 && x < 380 && y >= 85 && y < 127;
            ASSERT_EQ(read_pixel(form, x, y), inside ? read_pixel(logo, x - 260, y - 85) : read_pixel(before, x, y))
                << x << "," << y;
        }
}
