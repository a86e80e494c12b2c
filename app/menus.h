// The menus: what choosing an item does (a click, or Enter on the item the
// keyboard highlights), the password panel and "Pokračovat".
#pragma once

struct Form1;

// A menu item, or a control of the editor, chosen.
void menu_click(Form1& f, int control);
// The password panel: an emptied box with the keyboard in it.
void open_password_box(Form1& f);
// "Pokračovat": the highest level reached, at once.
void continue_game(Form1& f);
