// Loading and saving levels: built-in resources and files in data/.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Form1;

// With an empty name, built-in level `level` (resource 101 + level); with
// level -1, the file <program folder>/data/<name>.txt. True when a level was
// loaded; a refused file leaves the map and all state as they were.
bool load_level(Form1& f, const std::string& name, int16_t level);
// Writes the editor's map to <program folder>/data/<name>.txt; true when written.
bool save_level(Form1& f, const std::string& name);

// The load from level bytes already read (the level tool uses it for files
// given by path). A built-in level with missing data is a damaged program.
bool load_level_bytes(Form1& f, const std::vector<uint8_t>& data, bool builtin);

extern const char* const TEXT_MISSING_DATA;
