// Menus, screens, slideshows and level passwords.
#pragma once
#include <cstdint>

struct Form1;

void timer3_tick(Form1& f);  // one step of the running slideshow
void start_slideshow(Form1& f, int32_t kind);
void fill_passwords(Form1& f);
