#include "app/status_line.h"

#include <utility>

#include "app/form.h"
#include "app/set_play.h"
#include "app/texts.h"
#include "level/level_names.h"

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
