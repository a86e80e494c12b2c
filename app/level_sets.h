// The level sets in the window: "Sady úrovní" (from the "Start hry" panel)
// lists the built-in game, the player's own levels and every set brought
// in; a set opens its level list (number, name, a small picture of the map,
// solved or not, the best steps and pushes), and a level chosen there is
// played as a built-in level is, with undo, restart, recordings and its best
// line. By keyboard (up, down, page keys, Enter, Escape) and mouse.
#pragma once
#include <string>

struct Form1;

// "Sady úrovní": the set list, gathered afresh.
void open_set_list(Form1& f);
// A set's level list (its index in the set list).
void open_level_list(Form1& f, int set);
// A file brought in (`zorkin FILE`, the file dialog, the page's upload): read,
// copied into the sets folder and its level list opened; a file that is no
// set is refused with its reason and nothing is copied.
void open_set_file(Form1& f, const std::string& path);

// The lists' controls: clicks, the pointer over a row, keys, a click on the
// lists' surface (a row's picture).
bool is_sets_control(int control);
void sets_click(Form1& f, int control);
void sets_hover(Form1& f, int control);
void sets_key(Form1& f, int vk, bool down);
void sets_surface_click(Form1& f, int x, int y);

// Plays level `index` of the open set.
void play_set_level(Form1& f, int index);
// After a win in a set: its next level not yet solved (after this one, round
// to the first), or the level list when every one is.
void play_next_in_set(Form1& f);
// Play of a set's level is left for its level list.
void back_to_level_list(Form1& f);
