// The window's events, as the shell (or a test) delivers them. Each runs its
// handler between two frames; an unexpected error abandons only that handler.
#pragma once
#include <string>

struct Form1;

void on_load(Form1& f);  // the window's load step
void on_click(Form1& f, int control);
void on_surface_click(Form1& f, int surface, int x, int y);
// Mouse buttons, as a button and as the bits of the buttons held.
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_RIGHT = 2;
void on_mouse_move(Form1& f, int surface, int x, int y, int buttons = 0);
void on_mouse_down(Form1& f, int surface, int x, int y, int button = MOUSE_LEFT);
void on_mouse_up(Form1& f, int surface, int x, int y, int button = MOUSE_LEFT);
void on_text_edited(Form1& f, int control, const std::string& text);
void on_lost_focus(Form1& f, int control);
void on_scroll(Form1& f, int control, int value);  // a scroll bar moved
// A row of a list box clicked; `open` for a double click.
void on_list_pick(Form1& f, int control, int row, bool open);
void on_enter(Form1& f, int control);   // Enter pressed in a text box
void on_escape(Form1& f, int control);  // Escape pressed in a text box
void on_hover(Form1& f, int control);   // the mouse came over a control
void on_key(Form1& f, int vk, bool down);
void on_all_keys_up(Form1& f);  // the window lost the keyboard
// A file chosen to bring in as a level set (`zorkin FILE`, the file dialog
// the game asked for, the page's upload).
void on_file_chosen(Form1& f, const std::string& path);
// The window's close button: the program ends, unless the editor asks
// "Uložit změny?" first (io.ended tells which).
void on_close(Form1& f);
