// The pictures the program carries and the editor's tile files: sizes, frame
// layouts, the sprite/mask convention, the beam rows and columns, the font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/picture_list.h"
#include "assets/resources.h"
#include "platform/gif.h"

namespace {

// A missing picture fails the current test through EXPECT_TRUE but does not stop it; the caller
// goes on with whatever p then holds.
Picture load(const std::string& name) {
    Picture p;
    EXPECT_TRUE(stored_picture(name, p)) << name;
    return p;
}

// The top byte is masked off, so every colour test below compares only 0xRRGGBB; the index is
// widened to size_t before multiplying.
uint32_t rgb(const Picture& p, int x, int y) { return p.pixels[size_t(y) * p.width + x] & 0xFFFFFF; }
int red(uint32_t c) { return (c >> 16) & 0xFF; }
int green(uint32_t c) { return (c >> 8) & 0xFF; }
int blue(uint32_t c) { return c & 0xFF; }

constexpr uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF, MAGENTA = 0xFF00FF;

struct Sized {
    const char* name;
    int width, height;
};

TEST(StoredPictures, EveryPictureIsStoredAtItsSize) {
    // Each ZORKIN_PICTURES entry expands to {name, w, h}, so this list follows the picture list
    // with no edit here.
    const Sized all[] = {
#define ZORKIN_ENTRY(id, name, w, h) {name, w, h},
        ZORKIN_PICTURES(ZORKIN_ENTRY)
#undef ZORKIN_ENTRY
    };
    for (const Sized& s : all) {
        Picture p = load(s.name);
        EXPECT_EQ(p.width, s.width) << s.name;
        EXPECT_EQ(p.height, s.height) << s.name;
        // For a picture that passes here, the y * width + x indexing of rgb in later tests stays
        // inside its buffer.
        EXPECT_EQ(p.pixels.size(), size_t(s.width) * s.height) << s.name;
    }
    Picture none;
    EXPECT_FALSE(stored_picture("no_such_picture", none));
}

// ---- sprite sheets and masks ----

struct Sheet {
    const char* base;
    int frame_w, frame_h, columns, rows;
};
// Frame width, frame height, columns and rows of each gfx_/mask_ pair; zor is 320 by 360, five
// walk frames in each of four facing rows.
const Sheet SHEETS[] = {{"wall", 64, 90, 1, 1},  {"stone", 64, 85, 2, 1},  {"bomb", 64, 85, 8, 1},
                        {"laser", 64, 90, 4, 1}, {"mirror", 64, 85, 2, 1}, {"fire", 64, 85, 8, 1},
                        {"flag", 64, 64, 4, 1},  {"laserL", 64, 64, 9, 1}, {"zor", 64, 90, 5, 4}};

// A sheet with its mask, read as "is this pixel drawn".
struct Pair {
    Picture sprite, mask;
    // Black in the mask means the sprite pixel is drawn; any other colour counts as transparent.
    bool opaque(int x, int y) const { return rgb(mask, x, y) == BLACK; }
    // Counts drawn pixels in a rectangle with no bounds check; callers keep the rectangle inside
    // the sheet.
    int opaque_in(int x0, int y0, int w, int h) const {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += opaque(x, y);
        return n;
    }
};

Pair pair_of(const std::string& base) { return {load("gfx_" + base), load("mask_" + base)}; }

TEST(SpriteSheets, MasksAreTwoColouredAndSpritesBlackUnderWhite) {
    for (const Sheet& s : SHEETS) {
        Pair p = pair_of(s.base);
        ASSERT_EQ(p.sprite.width, p.mask.width) << s.base;
        ASSERT_EQ(p.sprite.height, p.mask.height) << s.base;
        ASSERT_EQ(p.sprite.width, s.frame_w * s.columns) << s.base;
        ASSERT_EQ(p.sprite.height, s.frame_h * s.rows) << s.base;
        // The convention checked here: mask pixels are pure black or pure white, and under every
        // white mask pixel the sprite is pure black.
        int bad_mask = 0, bad_sprite = 0;
        for (int y = 0; y < p.mask.height; ++y)
            for (int x = 0; x < p.mask.width; ++x) {
                uint32_t m = rgb(p.mask, x, y);
                bad_mask += m != BLACK && m != WHITE;
                bad_sprite += m == WHITE && rgb(p.sprite, x, y) != BLACK;
            }
        EXPECT_EQ(bad_mask, 0) << s.base;
        EXPECT_EQ(bad_sprite, 0) << s.base;
        // every frame has something drawn and something transparent
        // (the wall alone fills its whole frame)
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c < s.columns; ++c) {
                // Every frame needs more than 50 drawn pixels, and every sheet but the wall must
                // leave at least one pixel of each frame undrawn.
                int n = p.opaque_in(c * s.frame_w, r * s.frame_h, s.frame_w, s.frame_h);
                EXPECT_GT(n, 50) << s.base << " frame " << c << "," << r;
                if (std::string(s.base) != "wall") {
                    EXPECT_LT(n, s.frame_w * s.frame_h) << s.base;
                }
            }
    }
}

TEST(SpriteSheets, WallFillsItsCell) {
    Pair p = pair_of("wall");
    EXPECT_EQ(p.opaque_in(0, 0, 64, 90), 64 * 90);
}

TEST(SpriteSheets, AnimationsChangeFromFrameToFrame) {
    // the fire grows, the bomb and the flag change every frame
    Pair fire = pair_of("fire");
    // The fire's drawn-pixel count must rise strictly over all eight frames.
    for (int f = 1; f < 8; ++f) EXPECT_GT(fire.opaque_in(64 * f, 0, 64, 85), fire.opaque_in(64 * (f - 1), 0, 64, 85));
    for (const char* base : {"bomb", "flag", "stone", "mirror", "laser"}) {
        Pair p = pair_of(base);
        // The frame count comes from the width: 8 for the bomb, 4 for flag and laser, 2 for stone
        // and mirror; each frame must differ from the one before in more than 20 pixels.
        int w = 64, h = p.sprite.height, frames = p.sprite.width / w;
        for (int f = 1; f < frames; ++f) {
            int differ = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) differ += rgb(p.sprite, w * f + x, y) != rgb(p.sprite, w * (f - 1) + x, y);
            EXPECT_GT(differ, 20) << base << " frame " << f;
        }
    }
    // a heating bomb gets redder
    Pair bomb = pair_of("bomb");
    // Red minus blue, summed over a 24 by 26 patch (x 20..43, y 40..65) of one bomb frame.
    auto redness = [&](int f) {
        long r = 0;
        for (int y = 40; y < 66; ++y)
            for (int x = 20; x < 44; ++x) r += red(rgb(bomb.sprite, 64 * f + x, y)) - blue(rgb(bomb.sprite, 64 * f + x, y));
        return r;
    };
    // 10000 over the patch's 624 pixels asks the last frame to be redder by about 16 levels a
    // pixel on average.
    EXPECT_GT(redness(7), redness(0) + 10000);
}

TEST(SpriteSheets, HeroStandsOnHisFloorTileInEveryFrame) {
    Pair zor = pair_of("zor");
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            // lowest ends as the last drawn row from the top (the feet) and highest as the first
            // (the head); opaque_in's count serves as a flag.
            int lowest = -1, highest = 90;
            for (int y = 0; y < 90; ++y)
                if (zor.opaque_in(64 * col, 90 * row + y, 64, 1)) lowest = y, highest = std::min(highest, y);
            // The feet must fall between rows 52 and 79 of the 90-row frame, and the head must
            // start above row 28.
            EXPECT_GE(lowest, 52) << col << "," << row;
            EXPECT_LE(lowest, 79) << col << "," << row;
            EXPECT_LT(highest, 28) << "the hero reaches above his tile";
        }
    // facing left is the mirror image of facing right
    int differ = 0;
    // Pixel x of the first row is compared with pixel 63 - x of the second, the rows walk.cpp
    // gives as facings for left and right.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 64; ++x) differ += zor.opaque(x, y) != zor.opaque(63 - x, 90 + y);
    EXPECT_LT(differ, 20);  // anti-aliasing may round a few edge pixels apart
}

TEST(SpriteSheets, EmittersOpenWhereTheirBeamLeaves) {
    Pair laser = pair_of("laser");
    // dir 1 left, 2 right: the aperture touches the frame edge on rows 38-39
    EXPECT_TRUE(laser.opaque(0, 38) && laser.opaque(0, 39));
    // The opposite edge of the same frame stays closed; the frame for dir n sits at x = 64 * (n -
    // 1).
    EXPECT_FALSE(laser.opaque(63, 38));
    EXPECT_TRUE(laser.opaque(64 + 63, 38) && laser.opaque(64 + 63, 39));
    EXPECT_FALSE(laser.opaque(64, 38));
    // dir 3 up reaches the top edge on columns 31-32; dir 4 down reaches row 79
    EXPECT_TRUE(laser.opaque(128 + 31, 0) && laser.opaque(128 + 32, 0));
    EXPECT_FALSE(laser.opaque(31, 0));
    EXPECT_TRUE(laser.opaque(192 + 31, 79) && laser.opaque(192 + 32, 79));
    EXPECT_FALSE(laser.opaque(128 + 31, 79));
}

TEST(SpriteSheets, MirrorsRunAlongTheirDiagonals) {
    Pair m = pair_of("mirror");
    // dir 1 from the upper left to the lower right; dir 2 the other way
    EXPECT_GT(m.opaque_in(6, 2, 10, 12), 60);
    EXPECT_EQ(m.opaque_in(48, 2, 10, 12), 0);
    EXPECT_GT(m.opaque_in(64 + 48, 2, 10, 12), 60);
    EXPECT_EQ(m.opaque_in(64 + 6, 2, 10, 12), 0);
    EXPECT_TRUE(m.opaque(31, 38) && m.opaque(64 + 31, 38)) << "the middle, where beams turn";
}

// ---- beams ----

TEST(Beams, CoreLiesExactlyOnTheLayoutRowsAndColumns) {
    Pair b = pair_of("laserL");
    // which parts each frame holds: left, right, top, bottom arm
    struct Parts {
        bool left, right, top, bottom;
    };
    // One entry per laserL frame, indexed from 0 while messages print f + 1; frames 4 to 9 count
    // as bends, the last two among them with all four arms.
    const Parts frames[9] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 0}, {0, 1, 1, 0},
                             {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    // A core pixel is drawn in the mask and has a red channel of exactly 255; other drawn pixels
    // are not core.
    auto core = [&](int f, int x, int y) {
        uint32_t c = rgb(b.sprite, 64 * f + x, y);
        return b.opaque(64 * f + x, y) && red(c) == 255;
    };
    for (int f = 0; f < 9; ++f) {
        const Parts& p = frames[f];
        bool bend = f >= 3;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                if (!core(f, x, y)) continue;
                // Every core pixel lies on rows 38-39 or columns 31-32, and one off the crossing
                // must belong to an arm the frame has.
                bool on_row = y == 38 || y == 39, on_col = x == 31 || x == 32;
                EXPECT_TRUE(on_row || on_col) << "frame " << f + 1 << " core at " << x << "," << y;
                EXPECT_LE(y, 51) << "frame " << f + 1;
                if (on_row && !on_col) {
                    EXPECT_TRUE(x < 31 ? p.left : p.right) << "frame " << f + 1 << " x " << x;
                }
                if (on_col && !on_row) {
                    EXPECT_TRUE(y < 38 ? p.top : p.bottom) << "frame " << f + 1 << " y " << y;
                }
            }
        // Each arm the frame has must reach its edge on both of its lines; the bottom edge is
        // checked at row 51, the last row a beam may use.
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(core(f, 0, 38 + k), p.left) << "frame " << f + 1;
            EXPECT_EQ(core(f, 63, 38 + k), p.right) << "frame " << f + 1;
            EXPECT_EQ(core(f, 31 + k, 0), p.top) << "frame " << f + 1;
            EXPECT_EQ(core(f, 31 + k, 51), p.bottom) << "frame " << f + 1;
        }
        // arms run unbroken from their edge; a bend stops short of the centre
        if (p.left && !bend) {
            for (int x = 0; x < 64; ++x) EXPECT_TRUE(core(f, x, 38) && core(f, x, 39)) << f + 1 << " x " << x;
        }
        if (p.top && !bend) {
            for (int y = 0; y <= 51; ++y) EXPECT_TRUE(core(f, 31, y) && core(f, 32, y)) << f + 1 << " y " << y;
        }
        if (bend) {
            // A bend leaves the centre pixels (31, 38) and (32, 39) unlit, and only its first 20
            // columns and 28 rows are held to the arm table.
            EXPECT_FALSE(core(f, 31, 38) || core(f, 32, 39)) << "frame " << f + 1;
            for (int x = 0; x < 20; ++x) EXPECT_EQ(core(f, x, 38), p.left) << f + 1;
            for (int y = 0; y < 28; ++y) EXPECT_EQ(core(f, 31, y), p.top) << f + 1;
        }
        // nothing below row 51: the renderer never draws it
        EXPECT_EQ(b.opaque_in(64 * f, 52, 64, 12), 0) << "frame " << f + 1;
    }
}

// ---- floor ----

TEST(Floor, FourThemesEachWithPlainAndGoalTile) {
    Picture back = load("gfx_back");
    // Mean colour of one 64 by 52 tile of gfx_back at column c and theme row r; 3328 is 64 times
    // 52.
    auto mean = [&](int c, int r) {
        long s[3] = {0, 0, 0};
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 64; ++x) {
                uint32_t v = rgb(back, 64 * c + x, 52 * r + y);
                s[0] += red(v), s[1] += green(v), s[2] += blue(v);
            }
        return std::vector<long>{s[0] / 3328, s[1] / 3328, s[2] / 3328};
    };
    for (int r = 0; r < 4; ++r) {
        int differ = 0;
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 64; ++x) differ += rgb(back, x, 52 * r + y) != rgb(back, 64 + x, 52 * r + y);
        // Column 1 holds the goal tile, which must differ from its theme's plain tile in more than
        // 300 pixels.
        EXPECT_GT(differ, 300) << "the goal square of theme " << r << " stands out";
        for (int r2 = 0; r2 < r; ++r2) {
            std::vector<long> a = mean(0, r), b = mean(0, r2);
            long d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            // The plain tiles of any two themes must differ by more than 30 in mean red, green and
            // blue added together.
            EXPECT_GT(d, 30) << "themes " << r2 << " and " << r;
        }
    }
}

// ---- font strip and LED dot ----

TEST(Font, InkIsPureBlackInEveryPrintableCellAndTheRestIsNot) {
    Picture font = load("iFont");
    // 95 cells of 6 by 9 pixels for codes 32 to 126, 570 pixels wide in all; ink is pure black.
    for (int k = 0; k < 95; ++k) {
        int ink = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 6; ++x) ink += rgb(font, 6 * k + x, y) == BLACK;
        if (k == 0) {
            EXPECT_EQ(ink, 0) << "space";
        } else {
            EXPECT_GT(ink, 0) << "code " << k + 32;
        }
        // Column 5 of every cell never holds ink, so glyphs set side by side keep a gap.
        for (int y = 0; y < 9; ++y) EXPECT_NE(rgb(font, 6 * k + 5, y), BLACK) << "spacing column of " << k + 32;
    }
    int background = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 570; ++x) {
            uint32_t c = rgb(font, x, y);
            if (c != BLACK) background += c == WHITE;
        }
    // Of the strip's 5130 pixels, more than half must be pure white.
    EXPECT_GT(background, 570 * 9 / 2);
    // glyphs that the end screen draws are told apart
    auto cell = [&](char ch) {
        std::string s;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 6; ++x) s += rgb(font, 6 * (ch - 32) + x, y) == BLACK ? '#' : '.';
        return s;
    };
    const std::string shown = "PROHALJSIEKYC:0123456789";
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_NE(cell(shown[i]), cell(shown[j])) << shown[i] << shown[j];
}

TEST(Font, LedHasABlueLitDotAndABlackUnlitDot) {
    // Two 2 by 2 dots side by side: the left one mostly blue, the right one pure black.
    Picture led = load("iLed");
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            uint32_t c = rgb(led, x, y);
            EXPECT_GT(blue(c), 150);
            EXPECT_GT(blue(c), red(c));
            EXPECT_GE(blue(c), green(c));
        }
        for (int x = 2; x < 4; ++x) EXPECT_EQ(rgb(led, x, y), BLACK);
    }
}

// ---- screens ----

TEST(Screens, PlainSpotsStayPlain) {
    // the fps label on listaD sits on a plain patch
    Picture bar = load("listaD");
    // Every pixel in x 8..64, y 8..24 must equal its row's pixel at x = 8, so the patch may change
    // from row to row but not across a row.
    for (int y = 8; y < 25; ++y)
        for (int x = 8; x < 65; ++x) EXPECT_EQ(rgb(bar, x, y), rgb(bar, 8, y)) << x << "," << y;
    // the LED texts of the outcome screens need a dark, calm ground
    for (const char* name : {"pWin", "pWinGoals", "pDead"}) {
        // In x 220..639, y 300..415 no pixel may have any channel above 120.
        Picture p = load(name);
        int bright = 0;
        for (int y = 300; y < 416; ++y)
            for (int x = 220; x < 640; ++x) {
                uint32_t c = rgb(p, x, y);
                bright += std::max({red(c), green(c), blue(c)}) > 120;
            }
        EXPECT_EQ(bright, 0) << name;
    }
    // the close button's three looks differ; the screens are not blank
    Picture close = load("gfx_btn_close");
    // Three 40 by 40 looks side by side; each neighbouring pair must differ in more than 100
    // pixels.
    int d01 = 0, d12 = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            d01 += rgb(close, x, y) != rgb(close, 40 + x, y);
            d12 += rgb(close, 40 + x, y) != rgb(close, 80 + x, y);
        }
    EXPECT_GT(d01, 100);
    EXPECT_GT(d12, 100);
    for (const char* name : {"logo", "LOGO2", "STORY", "VICTORY", "ENDk", "credits", "Form1", "pVorn"}) {
        Picture p = load(name);
        std::vector<uint32_t> seen;
        // Samples every 7th pixel as a whole 32-bit value and stops at 200 distinct ones; a screen
        // passes only by reaching 200.
        for (size_t i = 0; i < p.pixels.size() && seen.size() < 200; i += 7)
            if (std::find(seen.begin(), seen.end(), p.pixels[i]) == seen.end()) seen.push_back(p.pixels[i]);
        EXPECT_GE(seen.size(), 200u) << name << " looks blank";
    }
}

TEST(Screens, CursorIsTransparentWherePureBlackWithItsTipTopLeft) {
    // Pure black is transparent: the pixel at (1, 1) must be drawn, (31, 0) and (0, 31) clear, and
    // more than 512 pixels clear in all.
    Picture c = load("cursor");
    EXPECT_NE(rgb(c, 1, 1), BLACK) << "the tip is the hot spot";
    int clear = 0;
    for (uint32_t px : c.pixels) clear += (px & 0xFFFFFF) == BLACK;
    EXPECT_GT(clear, 32 * 32 / 2);
    EXPECT_EQ(rgb(c, 31, 0), BLACK);
    EXPECT_EQ(rgb(c, 0, 31), BLACK);
}

// ---- the editor's tile files ----

TEST(EditorTiles, FilesLoadAtTheirSizesWithTheirKeyColours) {
    const Sized tiles[] = {
#define ZORKIN_ENTRY(id, file, w, h) {file, w, h},
        ZORKIN_EDITOR_TILES(ZORKIN_ENTRY)
#undef ZORKIN_ENTRY
    };
    for (const Sized& t : tiles) {
        std::string file = t.name;
        Picture p;
        // These files are read as GIFs from the build tree, not from the stored pictures.
        ASSERT_TRUE(load_gif(std::string(ZORKIN_BUILD_DIR) + "/gfx/editor_gfx/" + file, p)) << file;
        EXPECT_EQ(p.width, t.width) << file;
        EXPECT_EQ(p.height, t.height) << file;
        // laserL.gif keys out magenta and every other tile white; back.gif and wall.gif must have
        // no key pixel, the rest some but not all.
        uint32_t key = file == "laserL.gif" ? MAGENTA : WHITE;
        int keyed = 0;
        for (uint32_t px : p.pixels) keyed += (px & 0xFFFFFF) == key;
        size_t all = p.pixels.size();
        if (file == "back.gif") {
            EXPECT_EQ(keyed, 0) << "the floor is opaque";
        } else if (file == "wall.gif") {
            EXPECT_EQ(keyed, 0) << "the wall fills its cell";
        } else {
            EXPECT_GT(keyed, 0) << file;
            EXPECT_LT(size_t(keyed), all) << file;
        }
        // every cell of a sheet has something drawn
        for (int cell = 0; cell < t.width / 40; ++cell) {
            // Sheets are cut into 40-pixel cells, and a width that is not a multiple of 40 leaves
            // its last partial cell unchecked.
            int drawn = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) drawn += rgb(p, 40 * cell + x, y) != key;
            EXPECT_GT(drawn, 30) << file << " cell " << cell;
        }
    }
}

TEST(EditorTiles, BeamMarksCrossTheMiddleOfTheCell) {
    Picture p;
    ASSERT_TRUE(load_gif(std::string(ZORKIN_BUILD_DIR) + "/gfx/editor_gfx/laserL.gif", p));
    // Mark m, 1 to 9, is the 40-pixel cell at x = 40 * (m - 1); a pixel is lit when it is not
    // magenta, and the arm table matches the laserL frames above.
    auto lit = [&](int m, int x, int y) { return rgb(p, 40 * (m - 1) + x, y) != MAGENTA; };
    // mark: left, right, top, bottom arm present
    const bool arms[9][4] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 0}, {0, 1, 1, 0},
                             {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    for (int m = 1; m <= 9; ++m) {
        // Rows and columns 19-20 are the middle of the 40-pixel cell; each arm must reach its edge
        // there exactly when the table lists it.
        for (int k = 19; k <= 20; ++k) {
            EXPECT_EQ(lit(m, 0, k), arms[m - 1][0]) << m;
            EXPECT_EQ(lit(m, 39, k), arms[m - 1][1]) << m;
            EXPECT_EQ(lit(m, k, 0), arms[m - 1][2]) << m;
            EXPECT_EQ(lit(m, k, 39), arms[m - 1][3]) << m;
        }
        EXPECT_FALSE(lit(m, 2, 2) || lit(m, 37, 37)) << "corners stay clear, mark " << m;
    }
}

}  // namespace
