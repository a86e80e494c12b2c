// The level grid: 41 x 41 cells, row first, and the codes its fields hold.
#pragma once
#include <cstdint>
#include <stdexcept>

// Object kinds (Cell::kind).
constexpr int16_t KIND_FLOOR = 0;
constexpr int16_t KIND_WALL = 1;
constexpr int16_t KIND_STONE = 2;
constexpr int16_t KIND_BOMB = 3;
constexpr int16_t KIND_LASER = 4;
constexpr int16_t KIND_MIRROR = 5;
constexpr int16_t KIND_FIRE = 6;
constexpr int16_t KIND_FLAG = 7;

// Directions: a laser's dir, and the hero's, the pushed object's and the camera's.
constexpr int16_t DIR_NONE = 0;
constexpr int16_t DIR_LEFT = 1;
constexpr int16_t DIR_RIGHT = 2;
constexpr int16_t DIR_UP = 3;
constexpr int16_t DIR_DOWN = 4;

// Beam marks left by the tracer; frame beam - 1 of the beam strip.
constexpr int16_t BEAM_NONE = 0;
constexpr int16_t BEAM_HORZ = 1;
constexpr int16_t BEAM_VERT = 2;
constexpr int16_t BEAM_CROSS = 3;
constexpr int16_t BEAM_SLASH_UPPER = 4;
constexpr int16_t BEAM_BACK_UPPER = 5;
constexpr int16_t BEAM_BACK_LOWER = 6;
constexpr int16_t BEAM_SLASH_LOWER = 7;
constexpr int16_t BEAM_SLASH_BOTH = 8;
constexpr int16_t BEAM_BACK_BOTH = 9;

constexpr int GRID_SIZE = 41;  // indices 0..40

struct Cell {
    int16_t kind = 0;
    int16_t dir = 0;
    int16_t goal = 0;
    int16_t beam = 0;
    int16_t frame = 0;
    int16_t ticks = 0;
    int16_t lit = 0;
    int16_t aux = 0;
};

// An index outside its table. Damaged level data bring it about; the play
// frame turns it into the damaged-data message.
struct IndexError : std::out_of_range {
    IndexError() : std::out_of_range("index outside its table") {}
};

// map[y][x] with both indices checked: every access goes through at().
struct Grid {
    Cell cells[GRID_SIZE][GRID_SIZE] = {};

    Cell& at(int y, int x) {
        if (y < 0 || y >= GRID_SIZE || x < 0 || x >= GRID_SIZE) throw IndexError();
        return cells[y][x];
    }
    const Cell& at(int y, int x) const {
        if (y < 0 || y >= GRID_SIZE || x < 0 || x >= GRID_SIZE) throw IndexError();
        return cells[y][x];
    }
};
