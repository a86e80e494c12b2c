// Small pictures of a level's map for the level lists: one flat colour a
// square (wall, floor, goal, stone, stone on a goal, the hero, the game's
// other objects), as large as fits the box, centred in it.
#pragma once
#include <cstdint>

#include "level/level_format.h"
#include "render/surface.h"

// Draws the level into the rectangle (x, y, w, h) of `dst`, over its background.
void draw_map_picture(Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const LevelData& level);
// The side of one square in such a picture (at least 1).
int32_t map_picture_square(int32_t w, int32_t h, const LevelData& level);
