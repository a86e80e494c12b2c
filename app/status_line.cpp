#include "app/status_line.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/form.h"
#include "app/set_play.h"
#include "app/texts.h"
#include "level/level_names.h"

namespace {

// Whether covering the goal squares can win the level: every one of them lies
// where the hero can get, through anything but walls (walls never move or
// burn, so the hero's square now tells the same as his start). A flag
// level's yard of goal squares sealed behind walls is scenery.
bool goals_in_reach(const GameState& g) {
    const int w = std::min<int>(g.map_w, GRID_SIZE - 1), h = std::min<int>(g.map_h, GRID_SIZE - 1);
    auto inside = [&](int c, int r) { return c >= 1 && r >= 1 && c <= w && r <= h; };
    if (!inside(g.player_x, g.player_y)) return false;
    std::vector<char> seen(static_cast<size_t>((w + 1) * (h + 1)), 0);
    std::vector<std::pair<int, int>> todo{{g.player_x, g.player_y}};
    seen[static_cast<size_t>(g.player_y * (w + 1) + g.player_x)] = 1;
    while (!todo.empty()) {
        const auto [c, r] = todo.back();
        todo.pop_back();
        for (const auto& [dc, dr] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const int nc = c + dc, nr = r + dr;
            if (!inside(nc, nr) || g.map.at(nr, nc).kind == KIND_WALL) continue;
            char& s = seen[static_cast<size_t>(nr * (w + 1) + nc)];
            if (!s) {
                s = 1;
                todo.push_back({nc, nr});
            }
        }
    }
    for (int r = 1; r <= h; ++r)
        for (int c = 1; c <= w; ++c)
            if (g.map.at(r, c).goal == 1 && !seen[static_cast<size_t>(r * (w + 1) + c)]) return false;
    return true;
}

}  // namespace

StatusValues status_values(const Form1& f) {
    const GameState& g = f.g;
    StatusValues v;
    if (const SetLevel* l = set_level_in_play(f)) {
        v.set = open_set(f)->name;
        v.level = f.sets.playing + 1;
        v.name = l->name;
    } else if (f.loaded.builtin >= 0 && !f.editor.test_run) {
        v.level = f.loaded.builtin;
        v.name = builtin_level_name(f.loaded.builtin);
    } else {
        v.name = f.editor.name;
    }
    v.steps = g.steps;
    v.secs = f.ui.play_secs;
    if (!goals_in_reach(g)) return v;
    // A stone being pushed is out of the grid: it covers no goal until it lands.
    for (int r = 1; r <= g.map_h && r < GRID_SIZE; ++r)
        for (int c = 1; c <= g.map_w && c < GRID_SIZE; ++c) {
            const Cell& s = g.map.at(r, c);
            if (s.goal != 1) continue;
            ++v.goals;
            if (s.kind == KIND_STONE) ++v.covered;
        }
    return v;
}

void update_status_line(Form1& f) {
    StatusValues v = status_values(f);
    if (v == f.status_shown && !f.ctl[C_STATUS].text.empty()) return;
    set_text(f.ctl[C_STATUS], status_line_text(v));
    f.status_shown = std::move(v);
}
