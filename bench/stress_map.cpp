#include "bench/stress_map.h"

#include <utility>

#include "app/form.h"
#include "app/clock.h"
#include "app/frame.h"
#include "app/level_end.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/texts.h"

void load_stress_map(Form1& f) {
    GameState& g = f.g;
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c) g.map.at(r, c) = Cell{};
    g.map_w = STRESS_SIDE;
    g.map_h = STRESS_SIDE;
    for (int r = 1; r <= STRESS_SIDE; ++r)
        for (int c = 1; c <= STRESS_SIDE; ++c) {
            Cell& cell = g.map.at(r, c);
            cell.dir = 1;
            if (r == 1 || c == 1 || r == STRESS_SIDE || c == STRESS_SIDE) {
                cell.kind = KIND_WALL;
                continue;
            }
            // Three in eight squares hold an emitter, two a mirror, one a
            // fire at every stage of burning; the rest are floor for beams.
            switch ((7 * r + 3 * c) % 8) {
                case 0:
                case 1:
                case 2: cell.kind = KIND_LASER; cell.dir = static_cast<int16_t>((r + 2 * c) % 4 + 1); break;
                case 3:
                case 4: cell.kind = KIND_MIRROR; cell.dir = static_cast<int16_t>((r + c) % 2 + 1); break;
                case 5:
                    cell.kind = KIND_FIRE;
                    cell.dir = 0;
                    cell.lit = TRUE16;
                    cell.frame = static_cast<int16_t>((r + c) % 7);
                    cell.ticks = static_cast<int16_t>(r % 3);
                    break;
                default: cell.kind = KIND_FLOOR; cell.goal = (r + c) % 5 == 0; break;
            }
        }
    g.player_x = 18;
    g.player_y = 18;
    // Walls on all four sides keep every beam off the hero, so play goes on.
    g.map.at(18, 18) = Cell{KIND_FLOOR, 1};
    for (auto [r, c] : {std::pair{17, 18}, {19, 18}, {18, 17}, {18, 19}}) g.map.at(r, c) = Cell{KIND_WALL, 1};
    g.start_cam_x = 13;
    g.start_cam_y = 14;
    g.cam_x = -(g.start_cam_x + 1);
    g.cam_y = -(g.start_cam_y + 1);
    g.cam_px = 64 * g.cam_x;
    g.cam_py = 52 * g.cam_y;
    set_game_mode(f, MODE_PLAY);
}
