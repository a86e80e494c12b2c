// The level sets as the window holds them: the set list, the open set's
// levels and the one of them in play. What the set list and the level list
// do is app/level_sets.h; this is the record, and whether play is a set's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_set.h"

enum SetSource {
    SOURCE_BUILTIN,  // the game's own 19 levels: their order and passwords
    SOURCE_MINE,     // the levels saved in the editor's data folder
    SOURCE_FILE,     // a file brought in, in the sets folder
};

struct SetEntry {
    SetSource source = SOURCE_FILE;
    std::string file;  // SOURCE_FILE: its name in the sets folder
    std::string name;
    int levels = 0, playable = 0, solved = 0;
    SetRead read;      // a file that no longer reads says why
};

// Rows of a list on one screen.
constexpr int SET_ROWS = 7;

struct SetsUi {
    std::vector<SetEntry> sets;  // the set list, as last gathered
    int open = -1;               // the set whose levels are listed; -1: the set list shows
    LevelSet levels;             // the open set's levels
    std::vector<std::string> files;  // SOURCE_MINE: the level file of each
    int highlight = 0;           // the row the keyboard is on
    int first = 0;               // the first row on screen
    int playing = -1;            // the open set's level in play (a copy of it is loaded); -1: none
    int armed_key = 0;           // Enter or Escape went down over a list: it acts when let go
    std::string note;            // what the last import said
};

struct Form1;

// Play is of a level of the open set (not the built-in game, not a test run).
bool in_set_play(const Form1& f);
// The open set's entry, and the level in play; null when there is none.
const SetEntry* open_set(const Form1& f);
const SetLevel* set_level_in_play(const Form1& f);
