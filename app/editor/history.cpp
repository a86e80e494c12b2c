// Undo and redo in the editor: before every change of the designer's (a cell
// placed, a stroke painted or erased, the size, the start camera, the hero, a
// new map, a level opened) the design as it stood is kept; Ctrl+Z goes back
// to it, Ctrl+Y (or Ctrl+Shift+Z) forward again. The history lives as long
// as the game: test runs and visits to the menus leave it as it is.
#include <algorithm>
#include <string>

#include "app/editor/commands.h"
#include "app/editor/editor.h"
#include "app/form.h"
#include "rules/rules.h"

namespace {

// Steps kept at most; the oldest go first. A step is about 7 KB.
constexpr size_t HISTORY_STEPS = 300;

EditStep current(const Form1& f) {
    const GameState& g = f.g;
    EditStep s;
    s.map_w = g.map_w;
    s.map_h = g.map_h;
    s.player_x = g.player_x;
    s.player_y = g.player_y;
    s.start_cam_x = g.start_cam_x;
    s.start_cam_y = g.start_cam_y;
    // The size the map has, not what a box holds while it is typed into.
    s.wi = std::to_string(g.map_w);
    s.he = std::to_string(g.map_h);
    s.cells.reserve(size_t(GRID_SIZE) * GRID_SIZE * 2);
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c) {
            const Cell& cell = g.map.at(r, c);
            s.cells.push_back(cell.kind);
            s.cells.push_back(cell.dir);
        }
    return s;
}

void bring_back(Form1& f, const EditStep& s) {
    GameState& g = f.g;
    g.map_w = s.map_w;
    g.map_h = static_cast<int16_t>(s.map_h);
    g.player_x = s.player_x;
    g.player_y = s.player_y;
    g.start_cam_x = s.start_cam_x;
    g.start_cam_y = s.start_cam_y;
    f.ctl[C_LEV_WI].text = s.wi;
    f.ctl[C_LEV_HE].text = s.he;
    ++f.ctl[C_LEV_WI].serial;
    ++f.ctl[C_LEV_HE].serial;
    size_t i = 0;
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c) {
            Cell& cell = g.map.at(r, c);
            cell = Cell{};
            cell.kind = s.cells[i++];
            cell.dir = s.cells[i++];
        }
    trace_beams(g);
}

bool same(const EditStep& a, const EditStep& b) {
    return a.map_w == b.map_w && a.map_h == b.map_h && a.player_x == b.player_x && a.player_y == b.player_y &&
           a.start_cam_x == b.start_cam_x && a.start_cam_y == b.start_cam_y && a.wi == b.wi && a.he == b.he &&
           a.cells == b.cells;
}

}  // namespace

void record_edit(Form1& f) {
    EditorState& e = f.editor;
    e.undo.push_back(current(f));
    if (e.undo.size() > HISTORY_STEPS) e.undo.erase(e.undo.begin());
    e.redo.clear();
    show_history_buttons(f);
}

void drop_edit_if_unchanged(Form1& f) {
    EditorState& e = f.editor;
    if (!e.undo.empty() && same(e.undo.back(), current(f))) e.undo.pop_back();
    show_history_buttons(f);
}

bool editor_undo(Form1& f) {
    EditorState& e = f.editor;
    if (e.undo.empty() || f.g.game_mode != MODE_EDITOR) return false;
    e.redo.push_back(current(f));
    bring_back(f, e.undo.back());
    e.undo.pop_back();
    show_history_buttons(f);
    return true;
}

bool editor_redo(Form1& f) {
    EditorState& e = f.editor;
    if (e.redo.empty() || f.g.game_mode != MODE_EDITOR) return false;
    e.undo.push_back(current(f));
    bring_back(f, e.redo.back());
    e.redo.pop_back();
    show_history_buttons(f);
    return true;
}

void show_history_buttons(Form1& f) {
    for (auto [id, on] : {std::pair{C_MAP_UNDO, !f.editor.undo.empty()}, std::pair{C_MAP_REDO, !f.editor.redo.empty()}})
        if (f.ctl[id].enabled != on) {
            f.ctl[id].enabled = on;
            ++f.ctl[id].serial;
        }
}
