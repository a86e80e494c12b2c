#include "render/led_font.h"

#include "render/surface.h"

// Every strip pixel becomes a 2 x 2 dot on a 3 x 3 grid: lit where the strip
// has ink (pure black), unlit elsewhere; the grid lines stay black.
void build_led_font(Surface& font, const Surface& dots, const Surface& strip) {
    font.back_colour = COLOUR_BLACK;
    font.width = font.height = 0;
    font.pixels.clear();
    resize(font, 3 * strip.width, 3 * strip.height);
    for (int32_t y = 0; y < strip.height; ++y)
        for (int32_t x = 0; x < strip.width; ++x)
            op_copy(font, 3 * x, 3 * y, 2, 2, dots, read_pixel(strip, x, y) == 0 ? 0 : 2, 0);
    present(font);
}

void draw_led_text(Surface& dst, const Surface& font, const std::string& text, int16_t x, int16_t y) {
    for (size_t k = 0; k < text.size(); ++k) {
        int32_t n = static_cast<unsigned char>(text[k]);
        op_copy(dst, x + 18 * static_cast<int32_t>(k), y, 18, 27, font, 18 * n - 576, 0);
    }
}
