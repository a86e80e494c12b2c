// Picture surfaces and the raster operations between them.
//
// Colours at this interface are 0x00BBGGRR. Pixels are stored as 0xffRRGGBB
// rows so the window can paint a buffer as it is; only the calls that take or
// give a colour value convert.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

constexpr uint32_t COLOUR_BLACK = 0x000000;
constexpr uint32_t COLOUR_WHITE = 0xFFFFFF;

// 0x00BBGGRR <-> stored 0xffRRGGBB.
constexpr uint32_t to_pixel(uint32_t colour) {
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr uint32_t to_colour(uint32_t pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// A picture stored with the program or read from a file.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0xffRRGGBB, row by row
};

// A part of an image that one present() changed.
struct Part {
    uint32_t serial = 0;  // the value of `presented` it was recorded under
    int32_t x = 0, y = 0, w = 0, h = 0;
};
constexpr int RECENT_PARTS = 4;

struct Surface {
    std::string name;
    int parent = -1;  // surface that contains it; -1 for the window itself
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
    uint32_t back_colour = 0;      // 0x00BBGGRR
    std::vector<uint32_t> pixels;  // 0xffRRGGBB, width * height; empty when one_byte or shows
    // A mask keeps one byte a pixel, its grey level (0 black, 255 white): set
    // once for the slot, before any picture is given. Every routine below
    // takes such a surface; the masked draws read it as it is.
    bool one_byte = false;
    std::vector<uint8_t> grey;     // width * height when one_byte
    // Another surface whose image this one shows instead of an own (the six
    // menu panels and back_menu_sh's picture, held once); -1: its own. Such a
    // surface holds no pixels, and drawing into it does nothing.
    int shows = -1;
    uint32_t presented = 0;        // bumped by present(): the screen shows the image as of then
    int cursor = 0;                // CURSOR_* shown over it (set_cursor)
    // Bumped by every routine that changes where, whether or how big it is
    // shown, or its cursor: the window passes on only what moved.
    uint32_t placed = 0;
    // The parts the last few presents changed, by serial % RECENT_PARTS: a
    // window that kept up repaints only those.
    Part recent[RECENT_PARTS];
    uint32_t writes = 0;  // bumped by every routine below that changes pixels
    // The raster operations, the masked draws and clear() change only this
    // part of the image; write_pixel and frame_rect ignore it.
    int32_t clip_x0 = 0, clip_y0 = 0;
    int32_t clip_x1 = std::numeric_limits<int32_t>::max(), clip_y1 = std::numeric_limits<int32_t>::max();

    uint32_t* row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

constexpr int CURSOR_ARROW = 0;
constexpr int CURSOR_PLAY = 1;       // the custom pointer over the play view
constexpr int CURSOR_CROSSHAIR = 2;  // the editor view

// Surface operations.
void make_surface(Surface& s, const char* name, int32_t width, int32_t height, uint32_t back_colour);
void clear(Surface& s);
// Only the rectangle (x, y, w, h) of what clear() would fill; 64-bit, as a far camera may put it.
void clear_part(Surface& s, int64_t x, int64_t y, int64_t w, int64_t h);
void present(Surface& s);                                                      // the whole image changed
void present_part(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h);  // only this part did
// The part of recent presents a window must repaint after it showed serial
// `shown`; false when that is no longer known (repaint everything).
bool presented_since(const Surface& s, uint32_t shown, Part& part);
void set_clip(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h);
void clear_clip(Surface& s);
void show(Surface& s);
void hide(Surface& s);
void set_cursor(Surface& s, int cursor);
void move(Surface& s, int32_t left, int32_t top);
void resize(Surface& s, int32_t width, int32_t height);  // new area takes the background colour
void give_picture(Surface& s, const Picture& p);          // takes the picture's size
void give_picture(Surface& s, Picture&& p);               // the same, taking over its pixels
// s shows the image of `from` (surface number from_id), at its size, holding none itself.
void show_image_of(Surface& s, const Surface& from, int from_id);
void fill_colour(Surface& s, uint32_t colour);  // the whole image, whatever the clip

// Raster operations; destination rectangles are clipped, source pixels
// outside the source image read black.
void op_copy(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy);
void op_and(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy);
void op_or(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy);
// The rectangle of dst already holds what op_copy from src would write there;
// false also where either rectangle leaves its image.
bool holds_copy(const Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx,
                int32_t sy);
uint32_t read_pixel(const Surface& s, int32_t x, int32_t y);  // outside the image: 0xFFFFFFFF
void write_pixel(Surface& s, int32_t x, int32_t y, uint32_t colour);
// Constant-opacity blend; blend_value packs the opacity a as a * 65536.
void op_blend(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy,
              int32_t sw, int32_t sh, uint32_t blend_value);
// Unfilled one-pixel rectangle from (x1, y1) to (x2, y2), right and bottom exclusive.
void frame_rect(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

// Named routines built on them.
void blit_copy(Surface& dst, const Surface& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy);
void blit_masked(Surface& dst, const Surface& sprite, const Surface& mask, int32_t x, int32_t y, int32_t w, int32_t h,
                 int32_t sx, int32_t sy);
// Where a sheet of 64-px-wide frames changes what it is drawn over: for each
// row and frame the columns [lo, hi) outside which the mask is white and the
// sprite black, and whether the mask is black all across them (the sprite is
// then copied). Built again whenever either image changed.
struct Ink {
    uint32_t sprite_writes = 0, mask_writes = 0;
    const Surface *sprite = nullptr, *mask = nullptr;
    int32_t width = 0, height = 0, frames = 0;  // frames 0: the sheet does not divide into frames
    // Of each row of each frame, [y * frames + frame]: the columns lo..hi
    // that can change what lies beneath, and whether all of them are opaque.
    struct Row {
        uint8_t lo = 0, hi = 0;
        bool solid = false;
    };
    std::vector<Row> rows;
};
// blit_masked, skipping the parts of rows that would stay as they are. Every
// pixel the surface routines write is opaque, so those parts are exact no-ops.
void blit_masked_ink(Surface& dst, const Surface& sprite, const Surface& mask, Ink& ink, int32_t x, int32_t y,
                     int32_t w, int32_t h, int32_t sx, int32_t sy);
// How many rows from the top of one frame of a sheet cover the frame's whole
// width: nothing drawn before shows through them.
int32_t opaque_top_rows(Ink& ink, const Surface& sprite, const Surface& mask, int32_t frame);
void build_key_mask(Surface& source, Surface& mask, uint32_t key_colour, int16_t blacken);
void blend_constant(Surface& dst, const Surface& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t opacity);
