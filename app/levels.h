// Levels as the window loads and saves them: built-in levels and files of
// the data folder into the game state and the editor's size boxes, with the
// player told what went wrong.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_files.h"

struct Form1;

// With an empty name, built-in level `level` (resource 101 + level); with
// level -1, the file <data folder>/<name>.txt (see data_folder). True when a level was
// loaded; a refused file leaves the map and all state as they were.
bool load_level(Form1& f, const std::string& name, int16_t level);
// The editor's map as a level file holds it, or what keeps it from one.
LevelError designed_level(const Form1& f, LevelData& lv);
// Writes the editor's map to <data folder>/<name>.txt; true when written.
bool save_level(Form1& f, const std::string& name);
// The data folder of this program (see level/level_files.h).
std::string data_folder(const Form1& f);

// The load from level bytes already read (the level tool uses it for files
// given by path). A built-in level with missing data is a damaged program.
bool load_level_bytes(Form1& f, const std::vector<uint8_t>& data, bool builtin);
