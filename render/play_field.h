// The play view and the menu logo.
#pragma once

struct Form1;

void draw_play_field(Form1& f);
void draw_menu_logo(Form1& f);
