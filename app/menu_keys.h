// The menus by keyboard: Up and Down move a highlight over the items of the
// panel on top, Enter chooses, Escape goes back; the item under the mouse is
// highlighted too. The password panel takes typing straight into its box.
#pragma once
#include "app/key_codes.h"

struct Form1;


struct MenuKeys {
    int panel = -1;  // the panel the highlight belongs to (a surface id), -1 none
    int entry = -1;  // the highlighted item (a control id), -1 none
    // Enter and Escape choose when let go, and only if they went down over
    // the same panel: a key that opened a panel or left play chooses nothing.
    int armed_key = 0;
    int armed_panel = -1;
    int wrong_password_panel = -1;  // the panel showing "Neplatné heslo", -1 none
    int box_enter = 0;  // Enter confirmed a text box: this press (handed on to the game too) chooses nothing
    int covered_panel = -1;         // the panel the credits, a slideshow or the password panel cover, with
    int covered_entry = -1;         // its highlighted item then
};

// The panel on top of the window that takes menu keys, or -1 (none shown,
// or a slideshow or the credits cover it).
int shown_panel(const Form1& f);
// Puts the highlight on the shown panel: kept while its item is still
// offered, else the panel's first item. Run after every handler and frame.
void follow_menu_highlight(Form1& f);
// A key went down or up; only does something while a panel is shown.
void menu_key(Form1& f, int vk, bool down);
// The mouse is over a control: an item of the shown panel takes the highlight.
void menu_hover(Form1& f, int control);
// Enter confirmed a text box. The window may hand the same press on to the
// game once the box is gone: it must not choose on the panel under the box.
void enter_taken_by_box(Form1& f);
// A password was refused and its panel closed: the panel under it says so in
// red until a key is pressed or another panel shows.
void note_wrong_password(Form1& f);
