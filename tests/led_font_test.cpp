/*
 * Tests the LED font builder and the text drawer that uses it. build_led_font turns each pixel of
 * a 570 x 9 character strip into a 3 x 3 cell of a 1710 x 27 font: a 2 x 2 dot, lit or unlit as
 * taken from the dot picture, with a black third row and column. draw_led_text copies one 18 x 27
 * glyph per character, at 18-pixel steps, taking the glyph for code n from x 18 * (n - 32). The
 * Font fixture builds a made-up dot picture and strip. The Text fixture builds a font whose pixels
 * encode their own place, so each copied pixel shows where it came from.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/led_font.h"
#include "tests/sim.h"

namespace {

constexpr uint32_t LIT = 0x00FF8040;
// Columns 0-1 of the dot picture are the lit dot and columns 2-3 the unlit one. MARK fills the
// target, so any pixel left untouched can be seen.
constexpr uint32_t UNLIT = 0x00202020;  // not black here, so that an unlit dot can be told from nothing
constexpr uint32_t MARK = 0x00123456;

// The dot picture, and a strip whose pixel (x, y) is ink where `ink` says so;
// the other pixels take colours of every kind except pure black.
struct Font {
    Sim sim{false};
    Form1& f = sim.f;
    Surface& strip = f.surf[S_IFONT];
    Surface& dots = f.surf[S_ILED];
    Surface& font = f.surf[S_LLDFONT];

    Font() {
        make_surface(dots, "iLed", 4, 2, COLOUR_BLACK);
        for (int32_t y = 0; y < 2; ++y) {
            write_pixel(dots, 0, y, LIT);
            write_pixel(dots, 1, y, LIT);
            write_pixel(dots, 2, y, UNLIT);
            write_pixel(dots, 3, y, UNLIT);
        }
        make_surface(strip, "iFont", 570, 9, COLOUR_WHITE);
        clear(strip);
        // The paper colours include near-blacks that differ from black by one step, so only pure
        // black can count as ink.
        const uint32_t paper[] = {COLOUR_WHITE, 0x00000001, 0x00010000, 0x00FF00FF, 0x00808080};
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 570; ++x)
                write_pixel(strip, x, y, ink(x, y) ? COLOUR_BLACK : paper[(x + y) % 5]);
    }
    // x / 6 == 0 is the first 6-pixel cell, which holds code 32, the space, and it stays without
    // ink.
    static bool ink(int32_t x, int32_t y) { return x / 6 != 0 && (x * 7 + y * 3) % 4 == 0; }  // the space stays empty
};

}  // namespace

TEST(LedFont, BuiltFromTheStripDotByDot) {
    Font t;
    build_led_font(t.f.surf[S_LLDFONT], t.dots, t.strip);
    ASSERT_EQ(t.font.width, 1710);
    ASSERT_EQ(t.font.height, 27);
    for (int32_t y = 0; y < 27; ++y)
        for (int32_t x = 0; x < 1710; ++x) {
            uint32_t want = COLOUR_BLACK;
            // Font pixel (4, 1) lies in strip cell (1, 0); ink(1, 0) is false, so it reads UNLIT.
            // Pixels at x % 3 == 2 or y % 3 == 2 stay black.
            if (x % 3 != 2 && y % 3 != 2) want = Font::ink(x / 3, y / 3) ? LIT : UNLIT;
            ASSERT_EQ(read_pixel(t.font, x, y), want) << x << "," << y;
        }
}

TEST(LedFont, StatusUiPlacesBarsAndBuildsFont) {
    Font t;
    move(t.f.surf[S_LISTA_H], 7, 7);
    move(t.f.surf[S_LISTA_D], 7, 7);
    // The bars land at (0, 0) and (0, 448) wherever they were, and the font is built from this
    // fixture's dot picture and strip.
    init_status_ui(t.f);
    EXPECT_EQ(t.f.surf[S_LISTA_H].left, 0);
    EXPECT_EQ(t.f.surf[S_LISTA_H].top, 0);
    EXPECT_EQ(t.f.surf[S_LISTA_D].left, 0);
    EXPECT_EQ(t.f.surf[S_LISTA_D].top, 448);
    ASSERT_EQ(t.font.width, 1710);
    ASSERT_EQ(t.font.height, 27);
    // Glyph of "!" (code 33) starts at x 18; its strip cell at x 6.
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 6; x < 12; ++x)
            EXPECT_EQ(read_pixel(t.font, 3 * x, 3 * y), Font::ink(x, y) ? LIT : UNLIT) << x << "," << y;
}

TEST(LedFont, StartUpBuildsTheFontFromTheStoredPictures) {
    Sim sim;
    EXPECT_EQ(sim.f.surf[S_LLDFONT].width, 1710);
    EXPECT_EQ(sim.f.surf[S_LLDFONT].height, 27);
    EXPECT_EQ(sim.f.surf[S_LISTA_D].top, 448);
}

namespace {

// A font surface whose every pixel names its place, for checking the copies.
uint32_t font_pixel(int32_t x, int32_t y) { return (uint32_t(y + 1) << 16) | uint32_t(x); }

struct Text {
    Sim sim{false};
    Surface& font = sim.f.surf[S_LLDFONT];
    Surface& dst = sim.f.surf[S_STS];
    Text() {
        make_surface(font, "lldFont", 1710, 27, COLOUR_BLACK);
        for (int32_t y = 0; y < 27; ++y)
            for (int32_t x = 0; x < 1710; ++x) write_pixel(font, x, y, font_pixel(x, y));
        make_surface(dst, "sts", 640, 480, MARK);
        clear(dst);
    }
};

}  // namespace

TEST(LedText, EachCharacterCopiesItsGlyphOpaquely) {
    Text t;
    const std::string text = "PROHRAL JSI";
    draw_led_text(t.dst, t.font, text, 220, 320);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            uint32_t want = MARK;
            // Eleven characters of 18 pixels cover x 220 to 417, and 27 rows cover y 320 to 346.
            // Every pixel inside that box comes from the font; the rest stays MARK.
            if (x >= 220 && x <= 417 && y >= 320 && y <= 346) {
                int32_t k = (x - 220) / 18;
                int32_t n = static_cast<unsigned char>(text[k]);
                want = font_pixel(18 * (n - 32) + (x - 220) % 18, y - 320);
            }
            ASSERT_EQ(read_pixel(t.dst, x, y), want) << x << "," << y;
        }
}

TEST(LedText, LetterAIsTakenFromX594) {
    Text t;
    // 'A' is code 65, so its glyph starts at 18 * (65 - 32) = 594. The box ends before x 28 and y
    // 47.
    draw_led_text(t.dst, t.font, "A", 10, 20);
    for (int32_t y = 0; y < 27; ++y)
        for (int32_t x = 0; x < 18; ++x) EXPECT_EQ(read_pixel(t.dst, 10 + x, 20 + y), font_pixel(594 + x, y));
    EXPECT_EQ(read_pixel(t.dst, 28, 20), MARK);
    EXPECT_EQ(read_pixel(t.dst, 10, 47), MARK);
}

TEST(LedText, EmptyTextDrawsNothingAndSpaceDrawsABlackBox) {
    Font font;
    // With a black unlit dot, the space's glyph is all black, so drawing a space blacks out its
    // whole 18 x 27 box.
    make_surface(font.dots, "iLed", 4, 2, COLOUR_BLACK);  // the real unlit dot: black
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) write_pixel(font.dots, x, y, LIT);
    build_led_font(font.f.surf[S_LLDFONT], font.dots, font.strip);

    Surface& dst = font.f.surf[S_STS];
    make_surface(dst, "sts", 640, 480, MARK);
    clear(dst);
    const Surface before = dst;
    draw_led_text(dst, font.font, "", 100, 100);
    EXPECT_EQ(dst.pixels, before.pixels);

    draw_led_text(dst, font.font, " ", 100, 100);
    for (int32_t y = 95; y < 135; ++y)
        for (int32_t x = 95; x < 125; ++x) {
            bool box = x >= 100 && x < 118 && y >= 100 && y < 127;
            EXPECT_EQ(read_pixel(dst, x, y), box ? COLOUR_BLACK : MARK) << x << "," << y;
        }
}

TEST(LedText, ClippedAtTheEdgesAndOutOfRangeCodesStayInTheirBox) {
    Text t;
    draw_led_text(t.dst, t.font, "AB", -9, -5);
    // Drawing at (-9, -5) clips: target (0, 0) shows 'A' at glyph (9, 5). Target x 9 is glyph
    // column 18, the start of 'B' (code 66, x 18 * 34), and target row 21 is glyph row 26. Target
    // x 27 lies past both glyphs.
    EXPECT_EQ(read_pixel(t.dst, 0, 0), font_pixel(594 + 9, 5));
    EXPECT_EQ(read_pixel(t.dst, 9, 21), font_pixel(18 * 34 + 0, 26));
    EXPECT_EQ(read_pixel(t.dst, 27, 0), MARK);
    // Codes outside 32 .. 126 draw something inside their own 18 x 27 box only.
    const Surface before = t.dst;
    // Three characters of 18 pixels cover x 300 to 353 and y 300 to 326; everything outside that
    // area must be unchanged.
    draw_led_text(t.dst, t.font, std::string("\x7f\x1f\xc3", 3), 300, 300);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            if (x < 300 || x >= 354 || y < 300 || y >= 327) {
                ASSERT_EQ(read_pixel(t.dst, x, y), read_pixel(before, x, y)) << x << "," << y;
            }
}
