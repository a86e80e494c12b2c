// The binary level format: an 8-byte header, then kind and dir of every cell,
// row by row. Pure routines, shared by the game and the level tool.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

constexpr size_t LEVEL_HEADER_BYTES = 8;
// The largest width or height the grid and the beam trace can hold: the trace
// reads up to column map_w + 3 and row map_h + 3, and the grid ends at 40.
constexpr int LEVEL_MAX_SIZE = 37;

// The first play screen shows 10 columns and 8 rows from the start camera's
// corner on: a start camera lies within the map so that the screen does too
// (at 0 on a map narrower or lower than the screen).
constexpr int SCREEN_COLUMNS = 10;
constexpr int SCREEN_ROWS = 8;

struct LevelData {
    uint8_t reserved0 = 0;  // header byte 0, ignored by the game
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t reserved3 = 0;  // header byte 3, ignored by the game
    uint8_t start_cam_x = 0;
    uint8_t start_cam_y = 0;
    uint8_t player_x = 0;
    uint8_t player_y = 0;
    std::vector<uint8_t> cells;  // kind, dir of each cell; row 1 first, column 1 first
    // Goal squares under an object at the start (a stone on its goal), as
    // (column, row), row by row; kept after the cells (level/goal_marks.h).
    std::vector<std::pair<uint8_t, uint8_t>> covered_goals;

    uint8_t kind(int row, int col) const { return cells.at(2 * (size_t(row - 1) * width + size_t(col - 1))); }
    uint8_t dir(int row, int col) const { return cells.at(2 * (size_t(row - 1) * width + size_t(col - 1)) + 1); }
};

// Bytes a level of this size needs: header and cells.
constexpr size_t level_byte_count(int width, int height) {
    return LEVEL_HEADER_BYTES + 2 * size_t(width) * size_t(height);
}

// Whether the game can play a level: what is wrong first, or LEVEL_FITS.
// The hero starts on a square of the map (column 1..width, row 1..height);
// the start camera is at most at column width - 10 and row height - 8.
enum LevelFit { LEVEL_FITS, LEVEL_TOO_BIG, LEVEL_HERO_OUTSIDE, LEVEL_CAMERA_OUTSIDE };
LevelFit level_fit(const LevelData& level);
// The farthest start camera of a level of this size.
constexpr int max_start_cam_x(int width) { return width > SCREEN_COLUMNS ? width - SCREEN_COLUMNS : 0; }
constexpr int max_start_cam_y(int height) { return height > SCREEN_ROWS ? height - SCREEN_ROWS : 0; }

// Reads a level from the front of `data`; bytes after the last cell are
// ignored, but for the marks of goals under objects (level/goal_marks.h).
// False when a byte the header or the cells need is missing.
bool parse_level(const std::vector<uint8_t>& data, LevelData& out);
// The level's bytes: exactly header and cells (cells short of width x height
// are written as zero), then the marks of goals under objects when it has any.
std::vector<uint8_t> serialise_level(const LevelData& level);
// Fills with zero bytes up to a multiple of four, as the built-in levels are stored.
void pad_to_four(std::vector<uint8_t>& bytes);
