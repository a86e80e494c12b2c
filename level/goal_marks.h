// Goal squares under an object at a level's start: a stone that starts on its
// goal. The cells hold only kind and dir, and a goal is floor with dir 2, so
// such a goal is kept after the cells, where readers of the format ignore
// whatever follows the last cell:
//
//   offset 8 + 2 x width x height:  'g' 'o' 'a' 'l'
//                                   count, 2 bytes, low byte first (1 .. width x height)
//                                   count x (column, row), 1-based, row by row, each on a cell that is not floor
//
// Anything else there (the zero fill of a built-in level, bytes an old file
// carried) is no mark and is ignored as before, so every level written
// without marks reads exactly as it did.
#pragma once
#include <cstdint>
#include <vector>

#include "level/level_format.h"

constexpr uint8_t GOAL_MARKS_TAG[4] = {'g', 'o', 'a', 'l'};

// Whether the marks can be written and read back: each inside the level area,
// on a cell that is not floor, in row order without repeats.
bool goal_marks_valid(const LevelData& level);
// Takes the marks after the cells of `data` into `level` (its size and cells
// read already); none when the bytes there are not marks.
void read_goal_marks(const std::vector<uint8_t>& data, LevelData& level);
// Appends the level's marks to its bytes (header and cells), when it has valid ones.
void append_goal_marks(const LevelData& level, std::vector<uint8_t>& bytes);
// Whether the square at (row, col) is a goal at the start: goal floor, or a mark.
bool starts_as_goal(const LevelData& level, int row, int col);
