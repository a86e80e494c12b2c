#include "render/surface.h"

#include <algorithm>
#include <cstring>

void make_surface(Surface& s, const char* name, int32_t width, int32_t height, uint32_t back_colour) {
    s.name = name;
    s.back_colour = back_colour;
    s.width = 0;
    s.height = 0;
    s.pixels.clear();
    resize(s, width, height);
}

void clear(Surface& s) { std::fill(s.pixels.begin(), s.pixels.end(), to_pixel(s.back_colour)); }

void present(Surface& s) {
    if (s.visible) ++s.presented;
}

void show(Surface& s) {
    if (!s.visible) ++s.presented;
    s.visible = true;
}

void hide(Surface& s) { s.visible = false; }

void move(Surface& s, int32_t left, int32_t top) {
    s.left = left;
    s.top = top;
}

void resize(Surface& s, int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == s.width && height == s.height) return;
    std::vector<uint32_t> px(static_cast<size_t>(width) * height, to_pixel(s.back_colour));
    int32_t cw = std::min(width, s.width), ch = std::min(height, s.height);
    // An empty image has no first pixel to address: nothing to keep.
    if (cw > 0)
        for (int32_t y = 0; y < ch; ++y)
            std::memcpy(px.data() + static_cast<size_t>(y) * width, s.row(y), cw * sizeof(uint32_t));
    s.pixels.swap(px);
    s.width = width;
    s.height = height;
}

void give_picture(Surface& s, const Picture& p) {
    s.width = p.width;
    s.height = p.height;
    s.pixels = p.pixels;
    s.pixels.resize(static_cast<size_t>(p.width) * p.height, to_pixel(s.back_colour));
}

namespace {

// One destination row segment [x0, x1) against one source row: where the source
// row or column lies outside its image the segment reads black (0xff000000).
template <typename Op>
void raster(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy,
            Op op) {
    int64_t dx0 = std::max<int64_t>(x, 0), dx1 = std::min<int64_t>(int64_t(x) + w, dst.width);
    int64_t dy0 = std::max<int64_t>(y, 0), dy1 = std::min<int64_t>(int64_t(y) + h, dst.height);
    if (dx0 >= dx1 || dy0 >= dy1) return;
    const int64_t offx = int64_t(sx) - x, offy = int64_t(sy) - y;
    // Source columns inside the image map to destination columns [cx0, cx1).
    int64_t cx0 = std::clamp<int64_t>(-offx, dx0, dx1);
    int64_t cx1 = std::clamp<int64_t>(src.width - offx, cx0, dx1);
    for (int64_t dy = dy0; dy < dy1; ++dy) {
        uint32_t* d = dst.row(static_cast<int32_t>(dy));
        int64_t syy = dy + offy;
        if (syy < 0 || syy >= src.height || cx0 == cx1) {
            op.black(d + dx0, d + dx1);
            continue;
        }
        // Offset only to the first column inside the source: a pointer before its row would be undefined.
        const uint32_t* s = src.row(static_cast<int32_t>(syy)) + (cx0 + offx);
        op.black(d + dx0, d + cx0);
        op.span(d + cx0, d + cx1, s);
        op.black(d + cx1, d + dx1);
    }
}

struct CopyOp {
    static void span(uint32_t* d, uint32_t* e, const uint32_t* s) { std::memcpy(d, s, (e - d) * sizeof(uint32_t)); }
    static void black(uint32_t* d, uint32_t* e) { std::fill(d, e, 0xFF000000u); }
};
struct AndOp {
    static void span(uint32_t* d, uint32_t* e, const uint32_t* s) {
        for (; d < e; ++d, ++s) *d &= *s;
    }
    static void black(uint32_t* d, uint32_t* e) {
        for (; d < e; ++d) *d &= 0xFF000000u;
    }
};
struct OrOp {
    static void span(uint32_t* d, uint32_t* e, const uint32_t* s) {
        for (; d < e; ++d, ++s) *d |= *s;
    }
    static void black(uint32_t*, uint32_t*) {}
};
struct BlendOp {
    uint32_t a;
    // (source * a + destination * (255 - a)) / 255 per channel, red and blue
    // side by side in one word; x / 255 is (x + 1 + (x >> 8)) >> 8 for x up to 255 * 255.
    static uint32_t mix(uint32_t s, uint32_t d, uint32_t a) {
        const uint32_t b = 255 - a;
        uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * b;
        uint32_t g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * b;
        rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        g = (g + 1 + (g >> 8)) >> 8;
        return 0xFF000000u | rb | (g << 8);
    }
    void span(uint32_t* d, uint32_t* e, const uint32_t* s) const {
        for (; d < e; ++d, ++s) *d = mix(*s, *d, a);
    }
    void black(uint32_t* d, uint32_t* e) const {
        for (; d < e; ++d) *d = mix(0, *d, a);
    }
};

}  // namespace

void op_copy(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy) {
    if (&dst == &src) {  // overlapping copy within one image: go through a copy of the source
        Surface tmp = src;
        raster(dst, x, y, w, h, tmp, sx, sy, CopyOp{});
        return;
    }
    raster(dst, x, y, w, h, src, sx, sy, CopyOp{});
}

void op_and(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy) {
    raster(dst, x, y, w, h, src, sx, sy, AndOp{});
}

void op_or(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy) {
    raster(dst, x, y, w, h, src, sx, sy, OrOp{});
}

uint32_t read_pixel(const Surface& s, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0xFFFFFFFFu;
    return to_colour(s.row(y)[x]);
}

void write_pixel(Surface& s, int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    s.row(y)[x] = to_pixel(colour);
}

void op_blend(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx, int32_t sy,
              int32_t sw, int32_t sh, uint32_t blend_value) {
    if (sw != w || sh != h) return;  // the game never stretches; anything else is left undone
    raster(dst, x, y, w, h, src, sx, sy, BlendOp{(blend_value >> 16) & 0xFF});
}

void frame_rect(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    if (x2 <= x1 || y2 <= y1) return;
    const uint32_t p = to_pixel(colour);
    auto hline = [&](int32_t y) {
        if (y < 0 || y >= s.height) return;
        for (int32_t x = std::max(x1, 0); x < std::min(x2, s.width); ++x) s.row(y)[x] = p;
    };
    auto vline = [&](int32_t x) {
        if (x < 0 || x >= s.width) return;
        for (int32_t y = std::max(y1, 0); y < std::min(y2, s.height); ++y) s.row(y)[x] = p;
    };
    hline(y1);
    hline(y2 - 1);
    vline(x1);
    vline(x2 - 1);
}

void blit_copy(Surface& dst, const Surface& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) {
    op_copy(dst, x, y, w, h, src, sx, sy);
}

void blit_masked(Surface& dst, const Surface& sprite, const Surface& mask, int32_t x, int32_t y, int32_t w, int32_t h,
                 int32_t sx, int32_t sy) {
    op_and(dst, x, y, w, h, mask, sx, sy);
    op_or(dst, x, y, w, h, sprite, sx, sy);
}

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

void blend_constant(Surface& dst, const Surface& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t opacity) {
    op_blend(dst, x, y, w, h, src, x, y, w, h, static_cast<uint32_t>(opacity & 0xFF) << 16);
}
