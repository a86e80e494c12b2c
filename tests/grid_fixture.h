// Small hand-made levels for the walking and camera tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim.h"

// Lays out the level area from row 1 and column 1 and starts play on it.
// '#' wall, '.' floor, 'g' goal square, '*' floor with a beam mark, 'S' stone,
// 's' stone on a goal square, 'B' bomb, 'L' laser facing down, '<' laser facing
// left, 'M' mirror,
// 'F' flag, '~' fire, '@' the hero on floor.
inline void lay_out(Sim& sim, const std::vector<std::string>& rows, int cam_x = -1, int cam_y = -1) {
    GameState& g = sim.g;
    g.map_h = static_cast<int16_t>(rows.size());
    g.map_w = static_cast<int32_t>(rows[0].size());
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            Cell& cell = g.map.at(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
            cell = Cell{};
            cell.dir = 1;
            switch (rows[r][c]) {
                case '#': cell.kind = KIND_WALL; break;
                case 'g': cell.dir = 2; cell.goal = 1; break;
                case '*': cell.beam = BEAM_HORZ; break;
                case 'S': cell.kind = KIND_STONE; break;
                case 's': cell.kind = KIND_STONE; cell.goal = 1; break;
                case 'B': cell.kind = KIND_BOMB; break;
                case 'L': cell.kind = KIND_LASER; cell.dir = DIR_DOWN; break;
                case '<': cell.kind = KIND_LASER; cell.dir = DIR_LEFT; break;
                case 'M': cell.kind = KIND_MIRROR; cell.dir = 2; break;
                case 'F': cell.kind = KIND_FLAG; break;
                case '~': cell.kind = KIND_FIRE; cell.dir = 0; break;
                case '@':
                    g.player_x = static_cast<int32_t>(c) + 1;
                    g.player_y = static_cast<int32_t>(r) + 1;
                    break;
                default: break;
            }
        }
    }
    g.cam_x = cam_x;
    g.cam_y = cam_y;
    g.cam_px = 64 * cam_x;
    g.cam_py = 52 * cam_y;
    set_game_mode(sim.f, MODE_PLAY);
    ASSERT_EQ(g.game_mode, MODE_PLAY);
}

// A walled room of w x h with the hero at (x, y).
inline std::vector<std::string> room(int w, int h, int x, int y) {
    std::vector<std::string> rows(h, std::string(w, '.'));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (r == 0 || c == 0 || r == h - 1 || c == w - 1) rows[r][c] = '#';
    rows[y - 1][x - 1] = '@';
    return rows;
}
