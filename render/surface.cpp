/*
 * Keeps software images and draws into them: each surface holds 32-bit pixels or one grey byte a
 * pixel. Fills, copies, AND and OR, masked sprite draws and blends all clip through one rectangle
 * intersection with the image and the clip, then work row span by row span. Each surface counts
 * its changes: writes rises with drawing calls, placed with size, visibility, cursor or position
 * changes, and presented numbers the parts handed on for showing, kept in a ring so
 * presented_since can say what changed since a serial. Operations meeting a one-byte surface widen
 * it to 32 bits, run the same code and narrow the result back. Masked draws can use a per-sheet
 * Ink table of each row's inked columns.
 */
#include "render/surface.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

// Zeroing the size and images first means resize always finds no image and builds a fresh one in
// the background colour; shows -1 means the surface holds its own image.
void make_surface(Surface& s, const char* name, int32_t width, int32_t height, uint32_t back_colour) {
    s.name = name;
    s.back_colour = back_colour;
    s.width = 0;
    s.height = 0;
    s.pixels.clear();
    s.grey.clear();
    s.shows = -1;
    resize(s, width, height);
}

namespace {

// A one-byte surface's grey level of a colour: a bit stays set only where it
// is set in all three channels (masks hold black and white, kept exactly).
constexpr uint8_t grey_of(uint32_t colour) {
    // White 0xFFFFFF gives 0xFF, and pure blue 0x0000FF gives 0.
    return static_cast<uint8_t>(colour & (colour >> 8) & (colour >> 16) & 0xFF);
}
// Replicates the level into all three channels with full alpha: 0x80 gives 0xFF808080.
constexpr uint32_t grey_pixel(uint8_t level) { return 0xFF000000u | level * 0x010101u; }

// The surface holds the image its size calls for (not so while it shows another's).
bool has_image(const Surface& s) {
    // A surface showing another's image has emptied its own, so this is false for it unless its
    // size is zero.
    const size_t n = size_t(s.width) * size_t(s.height);
    return s.one_byte ? s.grey.size() == n : s.pixels.size() == n;
}

// The loops every frame runs over most of its pixels, built three times on
// x86-64: for the 512-bit vector unit, for the 256-bit one, and for any; the
// processor's best is chosen at start-up.
#if defined(__x86_64__)
#define WIDE_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define WIDE_LOOP
#endif

WIDE_LOOP void fill_span(uint32_t* d, uint32_t* e, uint32_t v) {
    for (; d < e; ++d) *d = v;
}

WIDE_LOOP void masked_span(uint32_t* d, uint32_t* e, const uint32_t* m, const uint32_t* p) {
    for (; d < e; ++d, ++m, ++p) *d = (*d & *m) | *p;
}

WIDE_LOOP void grey_masked_span(uint32_t* d, uint32_t* e, const uint8_t* m, const uint32_t* p) {
    // The mask byte stands for all three colour channels; the destination's alpha always survives
    // the AND.
    for (; d < e; ++d, ++m, ++p) *d = (*d & (0xFF000000u | *m * 0x010101u)) | *p;
}

// (source * a + destination * (255 - a)) / 255 for every byte, alpha
// included (255 stays 255); x / 255 is (x + 1 + (x >> 8)) >> 8 for x up to
// 255 * 255. Two bytes share a 16-bit lane, so the loop runs on vector
// registers without widening or packing.
using Pair = uint16_t __attribute__((may_alias));
// For a = 128, source 200 and destination 100: lo = 25600 + 12700 = 38300, and (38300 + 1 + 149)
// >> 8 = 150. t_hi & 0xFF00 leaves the high byte's result already in place.
WIDE_LOOP void blend_pairs(Pair* d, const Pair* s, size_t n, uint16_t a) {
    const uint16_t b = static_cast<uint16_t>(255 - a);
    for (size_t i = 0; i < n; ++i) {
        const uint16_t lo = static_cast<uint16_t>((s[i] & 0xFF) * a + (d[i] & 0xFF) * b);
        const uint16_t hi = static_cast<uint16_t>((s[i] >> 8) * a + (d[i] >> 8) * b);
        const uint16_t t_lo = static_cast<uint16_t>(lo + 1 + (lo >> 8));
        const uint16_t t_hi = static_cast<uint16_t>(hi + 1 + (hi >> 8));
        d[i] = static_cast<uint16_t>((t_lo >> 8) | (t_hi & 0xFF00));
    }
}
void blend_pixels(uint32_t* d, const uint32_t* s, size_t n, uint16_t a) {
    // Each 32-bit pixel is read as two 16-bit lanes, hence 2 * n pairs.
    blend_pairs(reinterpret_cast<Pair*>(d), reinterpret_cast<const Pair*>(s), 2 * n, a);
}

// The part [x0, x1) x [y0, y1) of the rectangle that lies in the image and its clip; empty when x0 >= x1 or y0 >= y1.
struct Span {
    int64_t x0, y0, x1, y1;
};
// Without an image the span is empty, so every operation built on it writes nothing.
Span clipped(const Surface& s, int64_t x, int64_t y, int64_t w, int64_t h) {
    if (!has_image(s)) return {0, 0, 0, 0};
    return {std::max<int64_t>({x, 0, s.clip_x0}), std::max<int64_t>({y, 0, s.clip_y0}),
            std::min<int64_t>({x + w, s.width, s.clip_x1}), std::min<int64_t>({y + h, s.height, s.clip_y1})};
}

// A slot is reused every RECENT_PARTS presents; the serial kept in it tells presented_since
// whether it still holds the part it looks for.
void record(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    ++s.presented;
    s.recent[s.presented % RECENT_PARTS] = {s.presented, x, y, w, h};
}

}  // namespace

void clear(Surface& s) { clear_part(s, 0, 0, s.width, s.height); }

// writes rises even when the rectangle misses the image or the clip entirely.
void clear_part(Surface& s, int64_t x, int64_t y, int64_t w, int64_t h) {
    ++s.writes;
    const Span c = clipped(s, x, y, w, h);
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
    for (int64_t row = c.y0; row < c.y1; ++row) {
        if (s.one_byte)
            std::fill_n(s.grey.begin() + row * s.width + c.x0, c.x1 - c.x0, grey_of(s.back_colour));
        else
            fill_span(s.row(static_cast<int32_t>(row)) + c.x0, s.row(static_cast<int32_t>(row)) + c.x1,
                      to_pixel(s.back_colour));
    }
}

void present(Surface& s) { present_part(s, 0, 0, s.width, s.height); }

// A hidden surface records nothing, so presenting it changes no serial.
void present_part(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (s.visible) record(s, x, y, w, h);
}

// Example: shown 5 and presented 7 join the parts of 6 and 7. Returns false when more presents
// happened than the ring holds, or when a slot was overwritten. Returns true with a zero-sized
// part when nothing was presented or nothing lies in the image.
bool presented_since(const Surface& s, uint32_t shown, Part& part) {
    part = Part{s.presented};  // nothing to repaint
    // Unsigned subtraction, so the count stays right when the serial wraps round.
    const uint32_t behind = s.presented - shown;
    if (behind == 0) return true;
    if (behind > RECENT_PARTS) return false;
    int64_t x0 = s.width, y0 = s.height, x1 = 0, y1 = 0;
    // != rather than <, so the walk also works across a wrap of the serial.
    for (uint32_t k = shown + 1; k != s.presented + 1; ++k) {
        const Part& p = s.recent[k % RECENT_PARTS];
        if (p.serial != k) return false;
        if (p.w <= 0 || p.h <= 0) continue;
        x0 = std::min<int64_t>(x0, p.x);
        y0 = std::min<int64_t>(y0, p.y);
        x1 = std::max<int64_t>(x1, int64_t(p.x) + p.w);
        y1 = std::max<int64_t>(y1, int64_t(p.y) + p.h);
    }
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, s.width);
    y1 = std::min<int64_t>(y1, s.height);
    if (x0 < x1 && y0 < y1) part = Part{s.presented, int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
    return true;
}

// A negative size counts as 0, and an end past INT32_MAX stops there: x 100 with w -5 gives the
// empty clip [100, 100).
void set_clip(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto end = [](int32_t at, int32_t size) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t(at) + std::max(size, 0), INT32_MAX));
    };
    s.clip_x0 = x;
    s.clip_y0 = y;
    s.clip_x1 = end(x, w);
    s.clip_y1 = end(y, h);
}

// Drawing is then bounded by the image alone.
void clear_clip(Surface& s) {
    s.clip_x0 = s.clip_y0 = 0;
    s.clip_x1 = s.clip_y1 = INT32_MAX;
}

// A surface shown anew is painted whole.
void show(Surface& s) {
    // Showing an already visible surface records nothing and changes no count.
    const bool was = s.visible;
    s.visible = true;
    if (!was) {
        ++s.placed;
        record(s, 0, 0, s.width, s.height);
    }
}

void hide(Surface& s) {
    if (s.visible) ++s.placed;
    s.visible = false;
}

// placed rises only on a real change, here and in move.
void set_cursor(Surface& s, int cursor) {
    if (s.cursor != cursor) ++s.placed;
    s.cursor = cursor;
}

void move(Surface& s, int32_t left, int32_t top) {
    if (s.left != left || s.top != top) ++s.placed;
    s.left = left;
    s.top = top;
}

// Keeps the overlap of old and new sizes at the top left and fills the rest with the background
// colour. Going from 4 x 3 to 6 x 2 keeps the first two rows of four pixels. A surface that shows
// another's image keeps nothing, because cw is 0.
void resize(Surface& s, int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == s.width && height == s.height && has_image(s)) return;
    ++s.writes;
    ++s.placed;
    const int32_t cw = has_image(s) ? std::min(width, s.width) : 0, ch = std::min(height, s.height);
    // An empty image has no first pixel to address: nothing to keep.
    auto kept = [&](auto& image, auto background) {
        std::remove_reference_t<decltype(image)> px(static_cast<size_t>(width) * height, background);
        if (cw > 0)
            for (int32_t y = 0; y < ch; ++y)
                std::copy_n(image.begin() + static_cast<size_t>(y) * s.width, cw,
                            px.begin() + static_cast<size_t>(y) * width);
        image.swap(px);
    };
    if (s.one_byte) kept(s.grey, grey_of(s.back_colour));
    else kept(s.pixels, to_pixel(s.back_colour));
    // Any image shown from another surface is dropped; the surface now holds its own.
    s.shows = -1;
    s.width = width;
    s.height = height;
}

void give_picture(Surface& s, const Picture& p) { give_picture(s, Picture(p)); }

// Pads or cuts the picture's pixels to width * height, new pixels taking the background colour; a
// one-byte surface stores their grey levels instead.
void give_picture(Surface& s, Picture&& p) {
    ++s.writes;
    if (s.width != p.width || s.height != p.height) ++s.placed;
    s.width = p.width;
    s.height = p.height;
    s.shows = -1;
    p.pixels.resize(static_cast<size_t>(p.width) * p.height, to_pixel(s.back_colour));
    if (s.one_byte) {
        s.grey.resize(p.pixels.size());
        std::transform(p.pixels.begin(), p.pixels.end(), s.grey.begin(), [](uint32_t px) { return grey_of(px); });
        return;
    }
    s.pixels = std::move(p.pixels);
}

// Frees both of its own images and only notes from_id, so drawing into this surface clips to
// nothing until it gets an image again.
void show_image_of(Surface& s, const Surface& from, int from_id) {
    ++s.writes;
    if (s.width != from.width || s.height != from.height) ++s.placed;
    s.width = from.width;
    s.height = from.height;
    std::vector<uint32_t>().swap(s.pixels);
    std::vector<uint8_t>().swap(s.grey);
    s.shows = from_id;
    if (s.visible) record(s, 0, 0, s.width, s.height);
}

// Ignores the clip and covers the whole image.
void fill_colour(Surface& s, uint32_t colour) {
    ++s.writes;
    if (s.one_byte) std::fill(s.grey.begin(), s.grey.end(), grey_of(colour));
    else std::fill(s.pixels.begin(), s.pixels.end(), to_pixel(colour));
}

namespace {

// One destination row segment [x0, x1) against one source row: where the source
// row or column lies outside its image the segment reads black (0xff000000).
// `src` gives the clipping; the op reads its own images at the same row and column.
template <typename Op>
void raster(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy,
            const Op& op) {
    const Span c = clipped(dst, x, y, w, h);
    const int64_t dx0 = c.x0, dx1 = c.x1, dy0 = c.y0, dy1 = c.y1;
    if (dx0 >= dx1 || dy0 >= dy1) return;
    ++dst.writes;
    // Destination column d reads source column d + offx: x 10 with sx 64 gives offx 54, so column
    // 10 reads column 64.
    const int64_t offx = int64_t(sx) - x, offy = int64_t(sy) - y;
    // Source columns inside the image map to destination columns [cx0, cx1).
    int64_t cx0 = std::clamp<int64_t>(-offx, dx0, dx1);
    // With a source 128 wide and offx 54, the source runs out at destination column 74. A source
    // without an image leaves cx1 equal to cx0, and the whole row is treated as black.
    int64_t cx1 = has_image(src) ? std::clamp<int64_t>(src.width - offx, cx0, dx1) : cx0;
    for (int64_t dy = dy0; dy < dy1; ++dy) {
        uint32_t* d = dst.row(static_cast<int32_t>(dy));
        int64_t syy = dy + offy;
        if (syy < 0 || syy >= src.height || cx0 == cx1) {
            op.black(d + dx0, d + dx1);
            continue;
        }
        // Offset only to the first column inside the source: a pointer before its row would be undefined.
        const size_t at = static_cast<size_t>(syy) * src.width + static_cast<size_t>(cx0 + offx);
        op.black(d + dx0, d + cx0);
        op.span(d + cx0, d + cx1, at);
        op.black(d + cx1, d + dx1);
    }
}

// Each op reads its source images from `at`, the index of the first source pixel of the span.
struct CopyOp {
    const uint32_t* s;
    void span(uint32_t* d, uint32_t* e, size_t at) const { std::memcpy(d, s + at, (e - d) * sizeof(uint32_t)); }
    // Black as written by copy is opaque black; AND with black keeps only the alpha, and OR leaves
    // the destination as it is.
    static void black(uint32_t* d, uint32_t* e) { std::fill(d, e, 0xFF000000u); }
};
struct AndOp {
    const uint32_t* s;
    void span(uint32_t* d, uint32_t* e, size_t at) const {
        const uint32_t* p = s + at;
        for (; d < e; ++d, ++p) *d &= *p;
    }
    static void black(uint32_t* d, uint32_t* e) {
        for (; d < e; ++d) *d &= 0xFF000000u;
    }
};
struct OrOp {
    const uint32_t* s;
    void span(uint32_t* d, uint32_t* e, size_t at) const {
        const uint32_t* p = s + at;
        for (; d < e; ++d, ++p) *d |= *p;
    }
    static void black(uint32_t*, uint32_t*) {}
};
// The mask's AND and the sprite's OR in one pass; both images share one size.
struct MaskedOp {
    // The mask and sprite are indexed with one offset, so they must have the same width.
    const uint32_t* mask;
    const uint32_t* sprite;
    void span(uint32_t* d, uint32_t* e, size_t at) const { masked_span(d, e, mask + at, sprite + at); }
    static void black(uint32_t* d, uint32_t* e) { AndOp::black(d, e); }
};
// The same with a mask of one byte a pixel.
struct GreyMaskedOp {
    const uint8_t* mask;
    const uint32_t* sprite;
    void span(uint32_t* d, uint32_t* e, size_t at) const { grey_masked_span(d, e, mask + at, sprite + at); }
    static void black(uint32_t* d, uint32_t* e) { AndOp::black(d, e); }
};

// A 32-bit copy of a one-byte surface, for the operations no mask is drawn with.
Surface widened(const Surface& s) {
    // Each grey level becomes an opaque grey pixel, so a later narrowing returns the same levels.
    Surface w = s;
    w.one_byte = false;
    std::vector<uint8_t>().swap(w.grey);
    w.pixels.resize(s.grey.size());
    std::transform(s.grey.begin(), s.grey.end(), w.pixels.begin(), grey_pixel);
    return w;
}

// Runs `op`(destination, source) on 32-bit images: one-byte surfaces are
// widened for it, and a one-byte destination takes the result back.
template <typename Op>
void on_wide(Surface& dst, const Surface& src, const Op& op) {
    // The widened destination starts as a copy of dst, so its writes count carries the op's
    // increment back. When src is dst, the op gets the separate widened copy, not the one it
    // writes.
    if (!dst.one_byte && !src.one_byte) return op(dst, src);
    const Surface wide_src = src.one_byte ? widened(src) : Surface{};
    const Surface& from = src.one_byte ? wide_src : src;
    if (!dst.one_byte) return op(dst, from);
    Surface wide = widened(dst);
    op(wide, &src == &dst ? wide_src : from);
    std::transform(wide.pixels.begin(), wide.pixels.end(), dst.grey.begin(),
                   [](uint32_t px) { return grey_of(px); });
    dst.writes = wide.writes;
}
struct BlendOp {
    const uint32_t* s;
    uint32_t a;
    void span(uint32_t* d, uint32_t* e, size_t at) const {
        blend_pixels(d, s + at, size_t(e - d), static_cast<uint16_t>(a));
    }
    void black(uint32_t* d, uint32_t* e) const {
        // Pixels outside the source are blended toward opaque black, 256 at a time from a shared
        // row.
        static const std::vector<uint32_t> black_row(256, 0xFF000000u);
        while (d < e) {
            const size_t n = std::min<size_t>(size_t(e - d), black_row.size());
            blend_pixels(d, black_row.data(), n, static_cast<uint16_t>(a));
            d += n;
        }
    }
};

}  // namespace

void op_copy(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy) {
    if (dst.one_byte || src.one_byte)
        return on_wide(dst, src, [&](Surface& d, const Surface& s) { op_copy(d, x, y, w, h, s, sx, sy); });
    // A copy taken first lets overlapping rectangles read the pixels as they were before the call.
    if (&dst == &src) {  // overlapping copy within one image: go through a copy of the source
        Surface tmp = src;
        raster(dst, x, y, w, h, tmp, sx, sy, CopyOp{tmp.pixels.data()});
        return;
    }
    raster(dst, x, y, w, h, src, sx, sy, CopyOp{src.pixels.data()});
}

void op_and(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy) {
    if (dst.one_byte || src.one_byte)
        return on_wide(dst, src, [&](Surface& d, const Surface& s) { op_and(d, x, y, w, h, s, sx, sy); });
    raster(dst, x, y, w, h, src, sx, sy, AndOp{src.pixels.data()});
}

void op_or(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy) {
    if (dst.one_byte || src.one_byte)
        return on_wide(dst, src, [&](Surface& d, const Surface& s) { op_or(d, x, y, w, h, s, sx, sy); });
    raster(dst, x, y, w, h, src, sx, sy, OrOp{src.pixels.data()});
}

// Compares only 32-bit images: a one-byte surface has no pixels, so the size check fails and the
// answer is false. The rectangle must lie wholly inside both images.
bool holds_copy(const Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx,
                int32_t sy) {
    auto inside = [](const Surface& s, int64_t at_x, int64_t at_y, int64_t rw, int64_t rh) {
        return at_x >= 0 && at_y >= 0 && rw >= 0 && rh >= 0 && at_x + rw <= s.width && at_y + rh <= s.height &&
               s.pixels.size() == size_t(s.width) * size_t(s.height);
    };
    if (!inside(dst, x, y, w, h) || !inside(src, sx, sy, w, h)) return false;
    for (int32_t r = 0; r < h; ++r)
        if (std::memcmp(dst.row(y + r) + x, src.row(sy + r) + sx, size_t(w) * sizeof(uint32_t)) != 0) return false;
    return true;
}

uint32_t read_pixel(const Surface& s, int32_t x, int32_t y) {
    // Anything outside the image, or a surface without one, reads as 0xFFFFFFFF.
    if (x < 0 || y < 0 || x >= s.width || y >= s.height || !has_image(s)) return 0xFFFFFFFFu;
    if (s.one_byte) return to_colour(grey_pixel(s.grey[size_t(y) * s.width + x]));
    return to_colour(s.row(y)[x]);
}

void write_pixel(Surface& s, int32_t x, int32_t y, uint32_t colour) {
    // Ignores the clip, and writes rises once for each pixel written.
    if (x < 0 || y < 0 || x >= s.width || y >= s.height || !has_image(s)) return;
    ++s.writes;
    if (s.one_byte) s.grey[size_t(y) * s.width + x] = grey_of(colour);
    else s.row(y)[x] = to_pixel(colour);
}

// The amount is bits 16 to 23 of blend_value: 0x00800000 mixes 128 parts source to 127
// destination.
void op_blend(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy,
              int32_t sw, int32_t sh, uint32_t blend_value) {
    if (sw != w || sh != h) return;  // the game never stretches; anything else is left undone
    if (dst.one_byte || src.one_byte)
        return on_wide(dst, src, [&](Surface& d, const Surface& s) { op_blend(d, x, y, w, h, s, sx, sy, sw, sh, blend_value); });
    raster(dst, x, y, w, h, src, sx, sy, BlendOp{src.pixels.data(), (blend_value >> 16) & 0xFF});
}

// Outlines [x1, x2) x [y1, y2) one pixel wide through write_pixel, so corners are written twice
// and parts off the image are skipped.
void frame_rect(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    if (x2 <= x1 || y2 <= y1) return;
    ++s.writes;
    auto hline = [&](int32_t y) {
        if (y < 0 || y >= s.height) return;
        for (int32_t x = std::max(x1, 0); x < std::min(x2, s.width); ++x) write_pixel(s, x, y, colour);
    };
    auto vline = [&](int32_t x) {
        if (x < 0 || x >= s.width) return;
        for (int32_t y = std::max(y1, 0); y < std::min(y2, s.height); ++y) write_pixel(s, x, y, colour);
    };
    hline(y1);
    hline(y2 - 1);
    vline(x1);
    vline(x2 - 1);
}

void blit_copy(Surface& dst, const Surface& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) {
    op_copy(dst, x, y, w, h, src, sx, sy);
}

// One pass needs equal sprite and mask sizes, a 32-bit destination and sprite, no shared surface
// and both images present. Otherwise it ANDs the mask, then ORs the sprite, and each of those
// calls widens one-byte surfaces itself.
void blit_masked(Surface& dst, const Surface& sprite, const Surface& mask, int32_t x, int32_t y, int32_t w, int32_t h,
                 int32_t sx, int32_t sy) {
    if (sprite.width == mask.width && sprite.height == mask.height && &dst != &sprite && &dst != &mask &&
        !dst.one_byte && !sprite.one_byte && has_image(sprite) && has_image(mask)) {
        if (mask.one_byte) raster(dst, x, y, w, h, mask, sx, sy, GreyMaskedOp{mask.grey.data(), sprite.pixels.data()});
        else raster(dst, x, y, w, h, mask, sx, sy, MaskedOp{mask.pixels.data(), sprite.pixels.data()});
        return;
    }
    op_and(dst, x, y, w, h, mask, sx, sy);
    op_or(dst, x, y, w, h, sprite, sx, sy);
}

namespace {

// The width of one frame in a sprite sheet; the Ink rows are kept per frame of this width.
constexpr int32_t FRAME_W = 64;

// Stale when either sheet was replaced, drawn into or resized since the table was built.
bool ink_current(const Ink& ink, const Surface& sprite, const Surface& mask) {
    return ink.sprite == &sprite && ink.mask == &mask && ink.sprite_writes == sprite.writes &&
           ink.mask_writes == mask.writes && ink.width == sprite.width && ink.height == sprite.height;
}

// Records the sheets it was built from even when they are unusable; then frames is 0 and no draw
// uses the table.
void build_ink(Ink& ink, const Surface& sprite, const Surface& mask) {
    ink.sprite = &sprite;
    ink.mask = &mask;
    ink.sprite_writes = sprite.writes;
    ink.mask_writes = mask.writes;
    ink.width = sprite.width;
    ink.height = sprite.height;
    const bool usable = sprite.width % FRAME_W == 0 && mask.width == sprite.width && mask.height == sprite.height &&
                        !sprite.one_byte && has_image(sprite) && has_image(mask);
    // The mask's pixel at (column, y) as a 32-bit pixel, whichever form it has.
    auto mask_at = [&](int32_t y, int32_t column) {
        const size_t i = size_t(y) * mask.width + column;
        return mask.one_byte ? grey_pixel(mask.grey[i]) : mask.pixels[i];
    };
    ink.frames = usable ? sprite.width / FRAME_W : 0;
    ink.rows.assign(size_t(ink.frames) * ink.height, Ink::Row{});
    for (int32_t y = 0; y < ink.height && usable; ++y)
        for (int32_t k = 0; k < ink.frames; ++k) {
            const uint32_t* s = sprite.row(y) + k * FRAME_W;
            uint32_t m[FRAME_W];
            for (int32_t c = 0; c < FRAME_W; ++c) m[c] = mask_at(y, k * FRAME_W + c);
            // White mask over black sprite leaves the destination as it was, so trailing columns
            // like that are trimmed: ink in columns 10 to 53 gives lo 10 and hi 54.
            auto keeps = [&](int32_t c) { return m[c] == 0xFFFFFFFFu && (s[c] == 0 || s[c] == 0xFF000000u); };
            int32_t lo = 0, hi = FRAME_W;
            while (lo < hi && keeps(lo)) ++lo;
            while (hi > lo && keeps(hi - 1)) --hi;
            bool solid = true;
            // A black mask keeps only the destination's alpha, so ORing a sprite with full alpha
            // yields exactly the sprite pixel, and such a row can be copied.
            for (int32_t c = lo; c < hi && solid; ++c) solid = m[c] == 0xFF000000u && s[c] >= 0xFF000000u;
            const size_t at = size_t(y) * ink.frames + k;
            ink.rows[at] = {static_cast<uint8_t>(lo), static_cast<uint8_t>(hi), solid};
        }
}

template <typename Op>
void inked(Surface& dst, const Surface& sprite, const Ink& ink, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
           int32_t sy, const Op& op);

}  // namespace

// Rebuilds the table when it is stale. Otherwise any draw the table cannot cover goes through
// blit_masked unchanged.
void blit_masked_ink(Surface& dst, const Surface& sprite, const Surface& mask, Ink& ink, int32_t x, int32_t y,
                     int32_t w, int32_t h, int32_t sx, int32_t sy) {
    if (!ink_current(ink, sprite, mask)) build_ink(ink, sprite, mask);
    // Only a draw within one frame of the sheet, wholly inside it, can use the table.
    const bool one_frame = ink.frames > 0 && sx >= 0 && sx % FRAME_W == 0 && w >= 0 && w <= FRAME_W &&
                           int64_t(sx) + w <= sprite.width && sy >= 0 && h >= 0 && int64_t(sy) + h <= sprite.height;
    if (!one_frame || dst.one_byte || &dst == &sprite || &dst == &mask) {
        blit_masked(dst, sprite, mask, x, y, w, h, sx, sy);
        return;
    }
    if (mask.one_byte) inked(dst, sprite, ink, x, y, w, h, sx, sy, GreyMaskedOp{mask.grey.data(), sprite.pixels.data()});
    else inked(dst, sprite, ink, x, y, w, h, sx, sy, MaskedOp{mask.pixels.data(), sprite.pixels.data()});
}

// Counts top rows whose whole frame width is solid, stopping at the first that is not; a frame out
// of range gives 0.
int32_t opaque_top_rows(Ink& ink, const Surface& sprite, const Surface& mask, int32_t frame) {
    if (!ink_current(ink, sprite, mask)) build_ink(ink, sprite, mask);
    if (frame < 0 || frame >= ink.frames) return 0;
    int32_t y = 0;
    for (; y < ink.height; ++y) {
        const Ink::Row& row = ink.rows[size_t(y) * ink.frames + frame];
        if (row.lo != 0 || row.hi != FRAME_W || !row.solid) break;
    }
    return y;
}

namespace {

// Unlike raster, columns outside a row's ink are left untouched, and rows without ink are skipped.
template <typename Op>
void inked(Surface& dst, const Surface& sprite, const Ink& ink, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
           int32_t sy, const Op& op) {
    const Span c = clipped(dst, x, y, w, h);
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
    ++dst.writes;
    const int32_t k = sx / FRAME_W;
    const Ink::Row* rows = ink.rows.data() + k;
    for (int64_t dy = c.y0; dy < c.y1; ++dy) {
        // The source row that destination row dy takes; blit_masked_ink has already checked that
        // it lies inside the sheet.
        const int64_t row = dy - y + sy;
        const Ink::Row& r = rows[size_t(row) * ink.frames];
        // The row's ink in destination columns, inside the clip.
        const int64_t x0 = std::max<int64_t>(c.x0, int64_t(x) + std::min<int32_t>(r.lo, w));
        const int64_t x1 = std::min<int64_t>(c.x1, int64_t(x) + std::min<int32_t>(r.hi, w));
        if (x0 >= x1) continue;
        uint32_t* d = dst.row(static_cast<int32_t>(dy));
        const size_t from = size_t(row) * sprite.width + size_t(sx + (x0 - x));
        if (r.solid)
            std::memcpy(d + x0, sprite.pixels.data() + from, size_t(x1 - x0) * sizeof(uint32_t));
        else
            op.span(d + x0, d + x1, from);
    }
}

}  // namespace

// The mask is white where the source has the key colour and black elsewhere. With blacken -1 those
// source pixels also turn black, so a masked draw leaves the destination unchanged there.
void build_key_mask(Surface& source, Surface& mask, uint32_t key_colour, int16_t blacken) {
    for (int32_t x = 0; x < source.width; ++x) {
        for (int32_t y = 0; y < source.height; ++y) {
            uint32_t c = read_pixel(source, x, y);
            write_pixel(mask, x, y, c == key_colour ? COLOUR_WHITE : COLOUR_BLACK);
            if (blacken == -1 && c == key_colour) write_pixel(source, x, y, COLOUR_BLACK);
        }
    }
    present(mask);
    if (blacken == -1) present(source);
}

// Reads and writes the same rectangle. Only the low byte of opacity counts: 300 gives 44.
void blend_constant(Surface& dst, const Surface& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t opacity) {
    op_blend(dst, x, y, w, h, src, x, y, w, h, static_cast<uint32_t>(opacity & 0xFF) << 16);
}
