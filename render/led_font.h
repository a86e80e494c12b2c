// The LED dot font and the status bars.
#pragma once
#include <cstdint>
#include <string>

struct Form1;
struct Surface;

void init_status_ui(Form1& f);
void build_led_font(Form1& f, const Surface& dots, const Surface& strip);
void draw_led_text(Surface& dst, const Surface& font, const std::string& text, int16_t x, int16_t y);
