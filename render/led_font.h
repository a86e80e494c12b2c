// The LED dot font of the end screens.
#pragma once
#include <cstdint>
#include <string>

struct Surface;

// Builds the font into `font` from the dot pictures and the glyph strip.
void build_led_font(Surface& font, const Surface& dots, const Surface& strip);
void draw_led_text(Surface& dst, const Surface& font, const std::string& text, int16_t x, int16_t y);
