// Sokoban solutions in LURD notation: l u r d for a step left, up, right,
// down, upper case for a step that pushes; a number before a step or a group
// repeats it ("3r", "2(dull)"). Spaces and line breaks are ignored
// wherever they stand (a solution wrapped at a fixed width may split a number). Pure
// routines: text in, moves or an error out.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct LurdMove {
    char dir = 'l';      // 'l', 'u', 'r' or 'd'
    bool push = false;   // written in upper case
    bool operator==(const LurdMove&) const = default;
};

// No solution read is longer (a number can ask for more than memory holds).
constexpr size_t LURD_MAX_MOVES = 1'000'000;
// Groups inside groups, at most.
constexpr int LURD_MAX_DEPTH = 64;

// False with a message naming the offset when the text is no LURD line.
bool parse_lurd(const std::string& text, std::vector<LurdMove>& out, std::string& error);
// The moves as one line of letters, upper case for pushes, no numbers.
std::string lurd_text(const std::vector<LurdMove>& moves);
// A step in a direction code of the grid (DIR_LEFT .. DIR_DOWN) and back;
// dir_of_lurd gives DIR_NONE for no direction.
LurdMove lurd_of_dir(int dir, bool push);
int dir_of_lurd(const LurdMove& m);
// The characters of LURD text and nothing else, with at least one step letter:
// a line of a solution, not of a map or a title.
bool looks_like_lurd(const std::string& line);
