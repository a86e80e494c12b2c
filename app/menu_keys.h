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
