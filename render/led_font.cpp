#include "render/led_font.h"

#include "app/form.h"
#include "app/frame_loop.h"

#include <exception>

// The bars frame the play view; the font is built once for the end screens.
// A failure stops the remaining steps and start-up goes on without them.
void init_status_ui(Form1& f) {
    try {
        move(f.surf[S_LISTA_H], 0, 0);
        move(f.surf[S_LISTA_D], 0, 448);
        for (int16_t p : {45, 50, 55, 60}) report_progress(f, p);
        build_led_font(f, f.surf[S_ILED], f.surf[S_IFONT]);
        for (int16_t p : {65, 70, 72, 75, 80, 85, 90, 100}) report_progress(f, p);
    } catch (const std::exception&) {
    }
}

// Every strip pixel becomes a 2 x 2 dot on a 3 x 3 grid: lit where the strip
// has ink (pure black), unlit elsewhere; the grid lines stay black.
void build_led_font(Form1& f, const Surface& dots, const Surface& strip) {
    Surface& font = f.surf[S_LLDFONT];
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
