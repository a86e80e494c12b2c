// The plain-text Sokoban format, as level collections are published (files
// named .sok, .xsb or .txt; one level or many):
//
//   # wall   @ player   + player on a goal   $ box   * box on a goal
//   . goal   space, - or _ floor
//
// A level is a run of map rows (rows of those characters with at least one
// wall); anything else (blank lines, titles, comments) lies between levels.
// "Title:" and "Author:" lines give a level its name and credit, and the first
// lines of the file before any level name the set. A "Solution" line followed
// by LURD lines (level/lurd.h) is the level's solution.
//
// The game plays such a level as its own: boxes are stones (the second
// picture, as on the game's goal levels), goals are goal squares, and the
// level is won when every goal holds a stone. Pure routines: text in, levels
// or a reason out.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "level/level_format.h"
#include "level/lurd.h"

// No Sokoban file read is longer.
constexpr size_t SOKOBAN_MAX_BYTES = 16u << 20;
// The smallest map the game pads a level to: one play screen.
constexpr int SOKOBAN_MIN_WIDTH = 10, SOKOBAN_MIN_HEIGHT = 8;

// Why the game cannot play a level of the file.
enum SokobanUnfit {
    SOKOBAN_FITS,
    SOKOBAN_TOO_BIG,     // wider or higher than the game plays (with a wall put round an open map)
    SOKOBAN_NO_PLAYER,
    SOKOBAN_PLAYERS,     // more than one player
    SOKOBAN_NO_GOALS,
    SOKOBAN_COUNTS,      // boxes and goals differ in number
    SOKOBAN_SOLVED,      // every box starts on a goal
};

struct SokobanLevel {
    int number = 0;           // 1, 2, ... in the order of the file
    std::string name;         // its Title: line, or the line just before its map; "" for none
    std::string credit;       // its Author: line, or the set's
    int width = 0, height = 0;  // the map as written in the file
    SokobanUnfit unfit = SOKOBAN_FITS;
    int players = 0, boxes = 0, goals = 0;
    int played_width = 0, played_height = 0;  // as the game would hold it
    LevelData level;          // the level as the game plays it, when it fits
    bool has_solution = false;
    std::vector<LurdMove> solution;
    std::string solution_error;  // a solution given that did not read
    bool fits() const { return unfit == SOKOBAN_FITS; }
};

struct SokobanSet {
    std::string name;
    std::string credit;
    std::vector<SokobanLevel> levels;
    size_t fitting() const;
};

// Why a file is no Sokoban text at all.
enum SokobanFileError {
    SOKOBAN_FILE_OK,
    SOKOBAN_EMPTY,
    SOKOBAN_NOT_TEXT,   // a byte no text holds (at `offset`)
    SOKOBAN_UTF16,      // text in UTF-16, which the format is never written in
    SOKOBAN_TOO_LONG,   // over SOKOBAN_MAX_BYTES
    SOKOBAN_NO_LEVEL,
};

struct SokobanRead {
    SokobanFileError error = SOKOBAN_FILE_OK;
    size_t offset = 0;
};

// Reads a Sokoban file; `fallback_name` names the set when the file does not.
// A file that is no Sokoban text at all (empty, not text, too long, no level
// in it) gives an error and no level; a level that the game cannot play is
// kept with the reason, the others read.
SokobanRead read_sokoban(const std::string& text, const std::string& fallback_name, SokobanSet& out);
// The solutions of a .sol file beside the levels: all of it for a set of one
// level, else one paragraph of LURD lines per level in order. Levels with a
// solution of their own keep theirs. False when the file does not match the
// levels (a note for the level tool, `error`).
bool attach_solutions(const std::string& text, SokobanSet& set, std::string& error);

// For the level tool and the tests (the game words them itself): why a file
// or a level was refused, in English.
std::string sokoban_file_error_en(const SokobanRead& r);
std::string sokoban_unfit_en(const SokobanLevel& level);

// Why a level has no Sokoban text.
enum SokobanExport { SOKOBAN_EXPORTED, SOKOBAN_OBJECTS, SOKOBAN_GOAL_UNDER };
// One level as Sokoban text with its title, trimmed of plain floor round it;
// the objects the format has no sign for (bombs, lasers, mirrors, fire, a
// flag, a goal under anything but a stone) refuse it.
SokobanExport sokoban_text(const LevelData& level, const std::string& name, std::string& out);

// Text as UTF-8: kept where it already is, else read as Latin-1 (many
// collections are older than UTF-8).
std::string as_utf8(const std::string& text);
