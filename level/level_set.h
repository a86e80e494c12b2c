// A set of levels read from one file: a Sokoban collection (level/sokoban.h),
// one of the game's own level files (the binary format) or a level in the
// game's level text. Pure routines: the file's bytes in, the levels (with
// those the game cannot play and why) or what is wrong with the file out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_files.h"
#include "level/level_format.h"
#include "level/lurd.h"
#include "level/sokoban.h"

enum SetFormat { SET_SOKOBAN, SET_LEVEL_FILE, SET_LEVEL_TEXT };

struct SetLevel {
    std::string name;    // "" when it has none
    std::string credit;
    int width = 0, height = 0;  // as the file has it
    bool fits = false;
    SokobanUnfit unfit = SOKOBAN_FITS;  // why a Sokoban level does not fit
    LevelError error = LEVEL_OK;        // why one of the game's levels does not
    SokobanLevel sokoban;               // the Sokoban level's counts, for the reason
    LevelData level;                    // when it fits
    std::vector<uint8_t> bytes;         // its bytes in the game's format, when it fits
    uint64_t key = 0;                   // level_key, when it fits
    bool has_solution = false;
    std::vector<LurdMove> solution;
};

struct LevelSet {
    SetFormat format = SET_SOKOBAN;
    std::string name;
    std::vector<SetLevel> levels;
    size_t fitting() const;
};

// What a file that is no set is.
enum SetFileError {
    SET_OK,
    SET_EMPTY,
    SET_NOT_TEXT,       // binary, and no level of the game's either
    SET_UTF16,
    SET_TOO_LONG,
    SET_NO_LEVEL,
    SET_LEVEL_REFUSED,  // one of the game's level files, which the game cannot play (`level_error`)
    SET_NONE_FITS,      // Sokoban levels, none of which the game can play
    SET_UNREADABLE,     // no such file, no regular file, or a read that failed
};

struct SetRead {
    SetFileError error = SET_OK;
    size_t offset = 0;             // SET_NOT_TEXT: the first byte no text holds
    LevelError level_error = LEVEL_OK;
};

// Reads a set from a file's bytes; `file_stem` (the file's name without its
// ending) names a set or a level that does not name itself.
SetRead read_level_set(const std::vector<uint8_t>& bytes, const std::string& file_stem, LevelSet& out);
// A set file's name without its folder and ending.
std::string file_stem(const std::string& path);
// English, for the level tool.
std::string set_error_en(const SetRead& r);
