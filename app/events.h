// The window's events, as the shell (or a test) delivers them. Each runs its
// handler between two frames; an unexpected error abandons only that handler.
#pragma once
#include <string>

struct Form1;

void on_load(Form1& f);  // the window's load step
void on_click(Form1& f, int control);
void on_surface_click(Form1& f, int surface, int x, int y);
void on_mouse_move(Form1& f, int surface, int x, int y);
void on_mouse_down(Form1& f, int surface, int x, int y);
void on_text_edited(Form1& f, int control, const std::string& text);
void on_lost_focus(Form1& f, int control);
void on_scroll(Form1& f, int control, int value);  // a scroll bar moved
void on_key(Form1& f, int vk, bool down);
void on_all_keys_up(Form1& f);  // the window lost the keyboard
void on_close(Form1& f);         // the window is closed
