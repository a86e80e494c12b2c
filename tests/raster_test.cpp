/*
 * Exercises the raster surface: pixel reads and writes with their stored byte order, the
 * copy/AND/OR operations with clipping, masked sprite drawing and its row-skipping variant, key
 * masks, constant-opacity blending, resize, clear, clip rectangles, hiding and showing, and the
 * record of presented parts. The solid and pattern helpers build inputs, and expected_pixel states
 * the raster rule one pixel at a time. Most tests keep a "before" copy, run one operation on
 * another copy, then compare pixels against what the rule or the before image gives.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/surface.h"

namespace {

// A colour with three different bytes, so a channel taken from the wrong byte shows; colour values
// are 0x00BBGGRR, as the Pixels test checks.
constexpr uint32_t BG = 0x00406080;

// The clear is what fills the pixels, so every pixel of the result reads back as the given colour;
// the Pixels test relies on this for BG.
Surface solid(int32_t w, int32_t h, uint32_t colour) {
    Surface s;
    make_surface(s, "test", w, h, colour);
    clear(s);
    return s;
}

// Every pixel a different colour, so a pixel taken from the wrong place shows.
Surface pattern(int32_t w, int32_t h, uint32_t base) {
    // The +1 keeps pixel (0,0) distinct from base; for base 0x00300000, pixel (2,1) is 0x00300103.
    Surface s = solid(w, h, COLOUR_BLACK);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) write_pixel(s, x, y, base + (uint32_t(y) << 8) + uint32_t(x) + 1);
    return s;
}

// Per-pixel statement of the copy/AND/OR rules, clipping and black outside the source.
enum class Op { Copy, And, Or };
// px,py is the destination pixel tested, x,y,w,h the target rectangle and sx,sy the source pixel
// mapped to its corner.
uint32_t expected_pixel(Op op, const Surface& before, const Surface& src, int32_t px, int32_t py, int32_t x, int32_t y,
                        int32_t w, int32_t h, int32_t sx, int32_t sy) {
    uint32_t d = read_pixel(before, px, py);
    // The bounds are widened to 64 bits so x + w cannot overflow for far positions; a zero or
    // negative w or h leaves no pixel inside, so the destination stays as it was.
    if (px < int64_t(x) || px >= int64_t(x) + w || py < int64_t(y) || py >= int64_t(y) + h) return d;
    int64_t qx = int64_t(sx) + (px - x), qy = int64_t(sy) + (py - y);
    // A source pixel off the source image counts as black: Copy then writes black, And gives black
    // and Or leaves the destination.
    uint32_t s = (qx < 0 || qy < 0 || qx >= src.width || qy >= src.height)
                     ? COLOUR_BLACK
                     : read_pixel(src, static_cast<int32_t>(qx), static_cast<int32_t>(qy));
    switch (op) {
    case Op::Copy: return s;
    case Op::And: return d & s;
    case Op::Or: return d | s;
    }
    // Reached only for a value outside the three operations.
    return d;
}

}  // namespace

TEST(MaskedDraw, ShowsBackgroundUnderWhiteMaskAndExactSpriteUnderBlack) {
    // A 4x4 sprite following the convention: a plus sign of colours, black elsewhere.
    Surface sprite = solid(4, 4, COLOUR_BLACK), mask = solid(4, 4, COLOUR_WHITE);
    for (int32_t i = 0; i < 4; ++i) {
        write_pixel(sprite, 1, i, 0x00112233 + i);
        write_pixel(sprite, i, 2, 0x00A0B0C0 + i);
        write_pixel(mask, 1, i, COLOUR_BLACK);
        write_pixel(mask, i, 2, COLOUR_BLACK);
    }
    // Destination pixels all differ, so a sprite pixel drawn out of place, or a background pixel
    // changed, is caught.
    const Surface before = pattern(8, 8, 0x00500000);
    Surface dst = before;
    blit_masked(dst, sprite, mask, 3, 2, 4, 4, 0, 0);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            // u,v is the sprite pixel over x,y; off the 4x4 sprite the background must show.
            int32_t u = x - 3, v = y - 2;
            bool opaque = u >= 0 && u < 4 && v >= 0 && v < 4 && read_pixel(mask, u, v) == COLOUR_BLACK;
            EXPECT_EQ(read_pixel(dst, x, y), opaque ? read_pixel(sprite, u, v) : read_pixel(before, x, y))
                << "at " << x << "," << y;
        }
    // Drawing it a second time changes nothing.
    Surface again = dst;
    // Opaque pixels are replaced outright and transparent ones left alone, so a repeat draw leaves
    // the result unchanged.
    blit_masked(again, sprite, mask, 3, 2, 4, 4, 0, 0);
    EXPECT_EQ(again.pixels, dst.pixels);

    // Sprite and mask exchanged: transparent pixels turn white instead of showing the background.
    Surface wrong = before;
    blit_masked(wrong, mask, sprite, 3, 2, 4, 4, 0, 0);
    EXPECT_NE(wrong.pixels, dst.pixels);
    // At sprite (0,0) the mask is white and the sprite black, so with their roles swapped the
    // pixel drawn at (3,2) comes out white rather than showing the background.
    EXPECT_EQ(read_pixel(wrong, 3, 2), COLOUR_WHITE);
}

TEST(RasterOps, ClipToDestinationAndReadBlackOutsideSource) {
    struct Case {
        const char* name;
        int32_t x, y, w, h, sx, sy;
    };
    // The far cases use coordinates whose int32 sums would overflow; in "far negative" x + w is
    // -1, so no pixel is covered.
    const Case cases[] = {
        {"inside", 2, 3, 4, 4, 1, 1},
        {"past left edge", -2, 3, 5, 3, 0, 0},
        {"past top edge", 3, -3, 3, 5, 0, 0},
        {"past right edge", 7, 2, 5, 3, 0, 0},
        {"past bottom edge", 1, 8, 3, 5, 0, 0},
        {"past every edge", -3, -3, 16, 16, 0, 0},
        {"wholly outside", 20, 20, 4, 4, 0, 0},
        {"source past its left and top", 2, 2, 4, 4, -2, -1},
        {"source past its right and bottom", 2, 2, 5, 5, 3, 4},
        {"source wholly outside", 1, 1, 3, 3, 40, 0},
        {"zero size", 2, 2, 0, 4, 0, 0},
        {"negative size", 2, 2, -3, -3, 0, 0},
        {"far positions", INT32_MAX - 2, INT32_MAX - 2, 8, 8, INT32_MIN, INT32_MAX},
        {"far negative", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0},
    };
    // The 6x7 source is smaller than the 10x10 destination, so several cases read past its right
    // or bottom edge.
    const Surface src = pattern(6, 7, 0x00300000);
    const Surface before = pattern(10, 10, 0x00C00000);
    for (const Case& c : cases) {
        for (Op op : {Op::Copy, Op::And, Op::Or}) {
            Surface dst = before;
            // op_* functions take the rectangle before the source; blit_copy elsewhere takes the
            // source first.
            if (op == Op::Copy) op_copy(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy);
            if (op == Op::And) op_and(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy);
            if (op == Op::Or) op_or(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy);
            // ASSERT stops at the first wrong pixel of a case instead of reporting up to a
            // hundred.
            for (int32_t py = 0; py < 10; ++py)
                for (int32_t px = 0; px < 10; ++px)
                    ASSERT_EQ(read_pixel(dst, px, py),
                              expected_pixel(op, before, src, px, py, c.x, c.y, c.w, c.h, c.sx, c.sy))
                        << c.name << ", op " << int(op) << ", at " << px << "," << py;
        }
    }
}

TEST(RasterOps, SourcePartlyOutsideItsImageReadsBlack) {
    Surface src = solid(4, 4, 0x000000FF);
    Surface dst = solid(6, 6, BG);
    // With source origin -1,-1, destination pixel x reads source column x - 1, so columns 0 and 5
    // and rows 0 and 5 fall off the 4x4 source and read black.
    blit_copy(dst, src, 0, 0, 6, 6, -1, -1);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            EXPECT_EQ(read_pixel(dst, x, y), inside ? 0x000000FFu : COLOUR_BLACK) << x << "," << y;
        }
}

TEST(RasterOps, CopyWithinOneImageReadsTheImageAsItWas) {
    Surface s = pattern(6, 1, 0);
    const Surface before = s;
    // Each pixel takes its left neighbour's old value; a left-to-right copy reading the pixels it
    // had already written would repeat pixel 0 along the whole row.
    op_copy(s, 1, 0, 5, 1, s, 0, 0);
    for (int32_t x = 1; x < 6; ++x) EXPECT_EQ(read_pixel(s, x, 0), read_pixel(before, x - 1, 0));
    EXPECT_EQ(read_pixel(s, 0, 0), read_pixel(before, 0, 0));
}

TEST(KeyMask, BuildsMaskAndBlackensKeyPixels) {
    constexpr uint32_t KEY = 0x00FF00FF, A = 0x00123456, B = 0x00FF00FE;  // B differs from the key in one bit
    struct Case {
        const char* name;
        std::vector<uint32_t> source;  // 3 x 2, row by row
        int16_t blacken;
        std::vector<uint32_t> mask, after;
    };
    const uint32_t W = COLOUR_WHITE, K = COLOUR_BLACK;
    // Only the exact key colour marks a mask pixel white; B, one bit off, stays black in the mask.
    // Only a blacken value of -1 turns key pixels black in the source; 0 and 1 leave them.
    const Case cases[] = {
        {"key absent", {A, B, A, W, K, A}, -1, {K, K, K, K, K, K}, {A, B, A, W, K, A}},
        {"all key, blacken", {KEY, KEY, KEY, KEY, KEY, KEY}, -1, {W, W, W, W, W, W}, {K, K, K, K, K, K}},
        {"all key, no blacken", {KEY, KEY, KEY, KEY, KEY, KEY}, 0, {W, W, W, W, W, W},
         {KEY, KEY, KEY, KEY, KEY, KEY}},
        {"mixed, blacken", {KEY, A, B, KEY, W, KEY}, -1, {W, K, K, W, K, W}, {K, A, B, K, W, K}},
        {"mixed, no blacken", {KEY, A, B, KEY, W, KEY}, 0, {W, K, K, W, K, W}, {KEY, A, B, KEY, W, KEY}},
        {"blacken flag other than -1", {KEY, A, B, KEY, W, KEY}, 1, {W, K, K, W, K, W}, {KEY, A, B, KEY, W, KEY}},
    };
    for (const Case& c : cases) {
        Surface src = solid(3, 2, BG);
        for (int i = 0; i < 6; ++i) write_pixel(src, i % 3, i / 3, c.source[i]);
        Surface mask = solid(4, 3, 0x00777777);  // larger than the source: the rest stays as it was
        build_key_mask(src, mask, KEY, c.blacken);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(read_pixel(mask, i % 3, i / 3), c.mask[i]) << c.name << ", pixel " << i;
            EXPECT_EQ(read_pixel(src, i % 3, i / 3), c.after[i]) << c.name << ", pixel " << i;
        }
        // Column 3 and row 2 lie past the 3x2 source, so only the source's area of the mask is
        // written.
        EXPECT_EQ(read_pixel(mask, 3, 0), 0x00777777u) << c.name;
        EXPECT_EQ(read_pixel(mask, 0, 2), 0x00777777u) << c.name;
    }
}

TEST(Blend, ConstantOpacity) {
    const Surface src = pattern(5, 4, 0x00C08000);
    const Surface before = pattern(5, 4, 0x00204000);
    {
        Surface dst = before;
        // Opacity 0 leaves the destination and 255 gives the source exactly.
        blend_constant(dst, src, 0, 0, 5, 4, 0);
        EXPECT_EQ(dst.pixels, before.pixels);
    }
    {
        Surface dst = before;
        blend_constant(dst, src, 0, 0, 5, 4, 255);
        EXPECT_EQ(dst.pixels, src.pixels);
    }
    {
        Surface dst = before;
        blend_constant(dst, src, 1, 1, 3, 2, 128);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                uint32_t d = read_pixel(dst, x, y), b = read_pixel(before, x, y), s = read_pixel(src, x, y);
                if (x < 1 || x > 3 || y < 1 || y > 2) {
                    EXPECT_EQ(d, b) << "outside the rectangle at " << x << "," << y;
                    continue;
                }
                for (int shift : {0, 8, 16}) {
                    // E.g. s = 200, b = 100: (25600 + 12700) / 255 = 150; the check allows one
                    // either way.
                    int want = (int((s >> shift) & 0xFF) * 128 + int((b >> shift) & 0xFF) * 127) / 255;
                    EXPECT_NEAR(int((d >> shift) & 0xFF), want, 1) << x << "," << y << " channel " << shift;
                }
            }
    }
    {
        // The packed blend value carries the opacity in its third byte.
        Surface dst = solid(1, 1, 0x00000000);
        Surface white = solid(1, 1, 0x00FFFFFF);
        // Opacity 51 over black gives 255 * 51 / 255 = 51, 0x33, in each channel.
        op_blend(dst, 0, 0, 1, 1, white, 0, 0, 1, 1, 51u << 16);
        EXPECT_EQ(read_pixel(dst, 0, 0), 0x00333333u);
    }
    {
        // Past the source's edge it reads black: the destination darkens, stays opaque.
        Surface dst = solid(300, 1, 0x00FF8040);
        Surface white = solid(2, 1, 0x00FFFFFF);
        // Only two source pixels exist; pixel 0 blends with white, (255*51 + 64*204) / 255 = 102 =
        // 0x66 for red, while from x = 2 each channel keeps 204/255 of itself, e.g. 64*204/255 =
        // 51 = 0x33; the stored top byte stays 0xFF.
        op_blend(dst, 0, 0, 300, 1, white, 0, 0, 300, 1, 51u << 16);
        EXPECT_EQ(dst.pixels[0], 0xFF6699FFu);  // stored 0xffRRGGBB
        for (int32_t x = 2; x < 300; ++x) ASSERT_EQ(dst.pixels[x], 0xFF3366CCu) << x;
    }
}

// The fade's blend at every opacity for every pair of byte values, each
// channel the rounded-down (s * a + d * (255 - a)) / 255; an odd width
// reaches the end of a row the vector loop leaves over.
TEST(Blend, EveryOpacityAndByteExact) {
    // 259 is 256 plus 3 spare columns at the end of each row.
    constexpr int32_t W = 259, H = 256;
    Surface src, before;
    make_surface(src, "src", W, H, 0);
    make_surface(before, "before", W, H, 0);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Across a row s takes every byte value and down the image d does, so the red channels
            // meet every (s, d) pair; green swaps the pair and blue mixes it differently.
            const uint32_t s = x % 256, d = uint32_t(y);
            write_pixel(src, x, y, s | (d << 8) | ((255 - s) << 16));
            write_pixel(before, x, y, d | (s << 8) | ((s ^ d) << 16));
        }
    for (int a = 0; a < 256; ++a) {
        Surface dst = before;
        blend_constant(dst, src, 0, 0, W, H, a);
        int wrong = 0, first_x = -1, first_y = -1;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const uint32_t got = dst.row(y)[x], s = src.row(y)[x], d = before.row(y)[x];
                uint32_t want = 0xFF000000u;
                for (int shift : {0, 8, 16})
                    want |= ((((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a)) / 255) << shift;
                // Counts every wrong pixel but keeps only the first one's place for the message.
                if (got != want && wrong++ == 0) first_x = x, first_y = y;
            }
        ASSERT_EQ(wrong, 0) << "opacity " << a << ", first at " << first_x << "," << first_y;
    }
}

TEST(Pixels, ColourValuesAreBlueGreenRed) {
    Surface s = solid(3, 2, BG);
    write_pixel(s, 2, 1, 0x00332211);
    EXPECT_EQ(read_pixel(s, 2, 1), 0x00332211u);
    EXPECT_EQ(s.row(1)[2], 0xFF112233u);  // stored red first for the window
    // BG 0x00406080 is stored with its three bytes reversed and the top byte set.
    EXPECT_EQ(s.row(0)[0], 0xFF806040u);
    EXPECT_EQ(read_pixel(s, 0, 0), BG);
    // Outside the image: nothing written, and the read gives the invalid colour.
    const Surface before = s;
    const std::vector<std::pair<int32_t, int32_t>> outside = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT32_MIN, INT32_MAX}};
    for (auto [x, y] : outside) {
        write_pixel(s, x, y, 0x00FFFFFF);
        // Every coordinate here, extreme ones included, lies off the 3x2 image.
        EXPECT_EQ(read_pixel(s, x, y), 0xFFFFFFFFu);
    }
    // None of the writes outside the image changed a stored pixel.
    EXPECT_EQ(s.pixels, before.pixels);
}

TEST(SurfaceOps, ResizeKeepsImageAndFillsNewAreaWithBackground) {
    Surface s = pattern(3, 2, 0x00100000);
    const Surface before = s;
    s.back_colour = BG;
    // Growing keeps the old pixels at the top left and fills the new columns and rows with
    // back_colour.
    resize(s, 5, 4);
    ASSERT_EQ(s.width, 5);
    ASSERT_EQ(s.height, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(read_pixel(s, x, y), x < 3 && y < 2 ? read_pixel(before, x, y) : BG) << x << "," << y;
    // Shrinking keeps the top-left part, so one row of two pixels remains.
    resize(s, 2, 1);
    EXPECT_EQ(read_pixel(s, 0, 0), read_pixel(before, 0, 0));
    EXPECT_EQ(read_pixel(s, 1, 0), read_pixel(before, 1, 0));
    EXPECT_EQ(s.pixels.size(), 2u);
    // A negative width becomes 0, and with it the pixel storage is empty, whatever the height.
    resize(s, -4, 3);
    EXPECT_EQ(s.width, 0);
    EXPECT_TRUE(s.pixels.empty());
}

TEST(SurfaceOps, ClearUsesBackgroundAndHiddenDrawingIsKept) {
    Surface s = pattern(4, 4, 0x00100000);
    s.back_colour = BG;
    // back_colour was set after the surface was made, and clear uses the value it holds now.
    clear(s);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(read_pixel(s, x, y), BG);
    hide(s);
    const uint32_t presented = s.presented;
    // Drawing while hidden still reaches the image; only presenting is held back.
    blit_copy(s, solid(2, 2, 0x00ABCDEF), 1, 1, 2, 2, 0, 0);
    present(s);
    EXPECT_EQ(s.presented, presented);  // nothing reaches the screen while hidden
    show(s);
    EXPECT_GT(s.presented, presented);  // shown, the screen catches up with the image
    EXPECT_EQ(read_pixel(s, 1, 1), 0x00ABCDEFu);
    Surface out = solid(2, 2, COLOUR_BLACK);
    // out(0,0) reads s(2,2), inside the square drawn, and out(1,1) reads s(3,3), outside it, which
    // the clear left as BG.
    blit_copy(out, s, 0, 0, 2, 2, 2, 2);
    EXPECT_EQ(read_pixel(out, 0, 0), 0x00ABCDEFu);
    EXPECT_EQ(read_pixel(out, 1, 1), BG);
}

namespace {

// A 3-frame sheet of 64 x 20 frames: rows left blank, rows with a few inked
// pixels, solid rows, rows half solid; the mask follows the convention.
struct Sheet {
    // 192 columns hold three 64-wide frames.
    Surface sprite = solid(192, 20, COLOUR_BLACK), mask = solid(192, 20, COLOUR_WHITE);
    Sheet() {
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 192; ++x) {
                // kind shifts by one per frame, so the same row is blank in one frame and inked in
                // another; 0 is blank, 1 has two pixels, 2 is solid, 3 covers columns 20 to 63.
                const int32_t c = x % 64, kind = (y + x / 64) % 4;
                const bool ink = kind == 1 ? (c == 5 || c == 40) : kind == 2 ? true : kind == 3 ? c >= 20 : false;
                if (!ink) continue;
                // Multipliers up to 80 keep each byte under 256 and never zero, so an inked pixel
                // is never black.
                write_pixel(sprite, x, y, 0x00010203u * uint32_t(1 + (x * 7 + y) % 80));
                write_pixel(mask, x, y, COLOUR_BLACK);
            }
    }
};

}  // namespace

// The draw that skips unchanged parts of rows against the plain masked draw:
// whole, clipped at every edge, with a clip rectangle, part of a frame, outside
// the sheet, and again after the sheet itself changed.
TEST(MaskedDraw, SkippingBlankPartsGivesThePlainMaskedDraw) {
    Sheet sheet;
    // One Ink serves every draw in both passes, so whatever it holds must still give the plain
    // result after the sheet changes.
    Ink ink;
    struct Case {
        int32_t x, y, w, h, sx, sy;
        bool clip;
    };
    const Case cases[] = {
        {10, 5, 64, 20, 0, 0, false},    {10, 5, 64, 20, 64, 0, false},  {10, 5, 64, 20, 128, 0, false},
        {-30, -7, 64, 20, 64, 0, false}, {70, 30, 64, 20, 128, 0, false}, {10, 5, 40, 12, 64, 6, false},
        {10, 5, 64, 20, 64, 0, true},    {20, 8, 64, 20, 32, 0, false},  {10, 5, 64, 20, 160, 3, false},
        {10, 5, 64, 20, -64, 0, false},
    };
    for (int pass = 0; pass < 2; ++pass) {
        // Sheet pixel (94,3) is column 30 of frame 1, where row 3 has kind (3 + 1) % 4 = 0, a
        // blank row.
        if (pass == 1) write_pixel(sheet.sprite, 64 + 30, 3, 0x00ABCDEF);  // a blank row gains ink
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " at " << k.x << "," << k.y << " from " << k.sx
                                            << "," << k.sy << (k.clip ? " clipped" : ""));
            // Both destinations start as the same patterned image.
            Surface plain = pattern(100, 40, 0x00300000), skipping = plain;
            if (k.clip) {
                set_clip(plain, 25, 9, 30, 11);
                set_clip(skipping, 25, 9, 30, 11);
            }
            blit_masked(plain, sheet.sprite, sheet.mask, k.x, k.y, k.w, k.h, k.sx, k.sy);
            blit_masked_ink(skipping, sheet.sprite, sheet.mask, ink, k.x, k.y, k.w, k.h, k.sx, k.sy);
            EXPECT_EQ(skipping.pixels, plain.pixels);
        }
    }
}

// A clip rectangle limits clear() and the raster operations, and nothing else.
TEST(SurfaceOps, ClipLimitsClearAndDrawing) {
    Surface s = pattern(20, 10, 0x00100000);
    const Surface before = s;
    const Surface src = solid(20, 10, 0x00ABCDEF);
    // The clip covers columns 4 to 8 and rows 2 to 4.
    set_clip(s, 4, 2, 5, 3);
    clear(s);
    op_copy(s, 0, 0, 20, 10, src, 0, 0);
    clear_clip(s);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const bool inside = x >= 4 && x < 9 && y >= 2 && y < 5;
            EXPECT_EQ(read_pixel(s, x, y), inside ? 0x00ABCDEFu : read_pixel(before, x, y)) << x << "," << y;
        }
    // After clear_clip the copy reaches the whole surface again.
    op_copy(s, 0, 0, 20, 10, src, 0, 0);
    EXPECT_EQ(read_pixel(s, 0, 0), 0x00ABCDEFu);
}

// A window that kept up learns the part each present changed; one that fell
// behind further than the record goes, or saw nothing yet, repaints everything.
TEST(SurfaceOps, PresentedPartsSinceAWindowLastPainted) {
    Surface s = solid(100, 50, COLOUR_BLACK);
    show(s);
    const uint32_t seen = s.presented;
    Part part;
    // Nothing presented since the show, so the part is empty.
    ASSERT_TRUE(presented_since(s, seen, part));
    EXPECT_EQ(part.w, 0);
    present_part(s, 10, 10, 5, 5);
    present_part(s, 40, 20, 10, 40);  // reaches past the bottom: cut at the image
    ASSERT_TRUE(presented_since(s, seen, part));
    // The union of (10,10,5,5) and (40,20,10,30), the second cut at the image's bottom, is
    // 10,10,40,40.
    EXPECT_EQ(std::vector<int32_t>({part.x, part.y, part.w, part.h}), std::vector<int32_t>({10, 10, 40, 40}));
    hide(s);
    present_part(s, 0, 0, 1, 1);  // hidden: not presented
    // Only the two visible presents counted.
    EXPECT_EQ(s.presented, seen + 2);
    show(s);  // shown again: all of it
    ASSERT_TRUE(presented_since(s, seen + 2, part));
    EXPECT_EQ(std::vector<int32_t>({part.x, part.y, part.w, part.h}), std::vector<int32_t>({0, 0, 100, 50}));
    // RECENT_PARTS more presents push seen + 2 out of the record, so the call fails and the window
    // must repaint everything.
    for (int i = 0; i < RECENT_PARTS; ++i) present_part(s, 1, 1, 1, 1);
    EXPECT_FALSE(presented_since(s, seen + 2, part));
}
