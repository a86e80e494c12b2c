// The toolbar's tools, the direction bar, "Nový" and the map-size boxes, and
// the routing of the editor's clicks.
#include <algorithm>
#include <string>

#include "app/form.h"
#include "app/screens.h"
#include "app/editor/commands.h"
#include "app/editor/editor.h"
#include "level/level_format.h"
#include "rules/rules.h"

namespace {

// Tool button -> the tool it chooses and what it does to the direction bar.
struct ToolButton {
    int control;
    int32_t tool;
    enum { BAR_OFF, BAR_ON, BAR_UNTOUCHED } bar;
    int32_t bar_max;
};

constexpr ToolButton TOOL_BUTTONS[] = {
    {C_BTN_BOX0, KIND_FLOOR, ToolButton::BAR_ON, 2},  {C_BTN_BOX1, KIND_WALL, ToolButton::BAR_OFF, 0},
    {C_BTN_BOX2, KIND_STONE, ToolButton::BAR_ON, 2},  {C_BTN_BOX3, KIND_BOMB, ToolButton::BAR_OFF, 0},
    {C_BTN_BOX4, KIND_LASER, ToolButton::BAR_ON, 4},  {C_BTN_BOX5, KIND_MIRROR, ToolButton::BAR_ON, 2},
    {C_BTN_BOX7, KIND_FLAG, ToolButton::BAR_OFF, 0},  {C_BTN_ZOR, 20, ToolButton::BAR_UNTOUCHED, 0},
};

// Size limits of the boxes: width 10..35, height 8..35.
constexpr int32_t MAX_SIDE = 35;
constexpr int32_t MIN_WIDTH = 10;
constexpr int32_t MIN_HEIGHT = 8;

constexpr uint32_t TOOL_MARK = 0x00FFFF;  // yellow, 0x00BBGGRR

bool on_ring(const GameState& g, int32_t c, int32_t r) { return r == 1 || c == 1 || r == g.map_h || c == g.map_w; }

// Every cell on the map's edge is a wall.
bool walled_round(const GameState& g) {
    for (int32_t r = 1; r <= g.map_h; ++r)
        for (int32_t c = 1; c <= g.map_w; ++c)
            if (on_ring(g, c, r) && g.map.at(r, c).kind != KIND_WALL) return false;
    return true;
}

void wall_round(GameState& g) {
    for (int32_t r = 1; r <= g.map_h; ++r)
        for (int32_t c = 1; c <= g.map_w; ++c)
            if (on_ring(g, c, r)) {
                Cell& cell = g.map.at(r, c);
                cell = Cell{};
                cell.kind = KIND_WALL;
                cell.dir = 1;
            }
}

// The hero's start after the map shrank: the nearest painted floor cell inside
// (the first in reading order among equals), or the nearest cell inside when
// there is no floor at all. A hero the new wall ring covers moves the same way.
void keep_hero_inside(GameState& g, bool ring_walled) {
    const bool inside = g.player_x >= 1 && g.player_x <= g.map_w && g.player_y >= 1 && g.player_y <= g.map_h;
    if (inside && !(ring_walled && on_ring(g, g.player_x, g.player_y))) return;
    int64_t best = -1;
    int32_t bx = std::clamp(g.player_x, 1, g.map_w), by = std::clamp<int32_t>(g.player_y, 1, g.map_h);
    for (int32_t r = 1; r <= g.map_h; ++r)
        for (int32_t c = 1; c <= g.map_w; ++c) {
            const Cell& cell = g.map.at(r, c);
            if (cell.kind != KIND_FLOOR || cell.dir < 1 || cell.dir > 2) continue;
            const int64_t dx = c - g.player_x, dy = r - g.player_y, d = dx * dx + dy * dy;
            if (best < 0 || d < best) {
                best = d;
                bx = c;
                by = r;
            }
        }
    g.player_x = bx;
    g.player_y = by;
}

}  // namespace

void choose_tool(Form1& f, int control) {
    for (const ToolButton& b : TOOL_BUTTONS) {
        if (b.control != control) continue;
        f.editor.tool = b.tool;
        for (const ToolButton& other : TOOL_BUTTONS) f.ctl[other.control].checked = other.control == control;
        Control& bar = f.ctl[C_DIR_BAR];
        if (b.bar == ToolButton::BAR_ON) {
            bar.enabled = true;
            bar.maximum = b.bar_max;
            bar.value = 1;
        } else if (b.bar == ToolButton::BAR_OFF) {
            bar.enabled = false;
        }
        draw_tool_marks(f);
        return;
    }
}

void draw_tool_marks(Form1& f) {
    Surface& strip = f.surf[S_EDIT_TOOL];
    // Two pixels round the chosen button, a gap of one to it; the others' frames go black.
    for (const ToolButton& b : TOOL_BUTTONS) {
        const Control& c = f.ctl[b.control];
        const uint32_t colour = b.tool == f.editor.tool ? TOOL_MARK : COLOUR_BLACK;
        for (int32_t d : {2, 3}) frame_rect(strip, c.left - d, c.top - d, c.left + c.width + d, c.top + c.height + d, colour);
    }
    present(strip);

    // The picture: what a click in the view places now.
    const Control& bar = f.ctl[C_DIR_BAR];
    const bool directed = f.editor.tool == KIND_FLOOR || f.editor.tool == KIND_STONE || f.editor.tool == KIND_LASER || f.editor.tool == KIND_MIRROR;
    Surface& pic = f.surf[S_DIR_PIC];
    clear(pic);
    Cell cell;
    cell.dir = 1;
    if (f.editor.tool != 20) {
        cell.kind = static_cast<int16_t>(f.editor.tool);
        cell.dir = static_cast<int16_t>(directed ? bar.value : 1);
    }
    draw_editor_cell(f, pic, cell, 0, 0);
    if (f.editor.tool == 20) blit_masked(pic, f.surf[S_PIC_CHLOP], f.surf[S_MASK_CHLOP], 0, 0, 40, 40, 0, 0);
    present(pic);
    f.ctl[C_LABEL_DIR].text =
        directed && bar.enabled ? std::to_string(bar.value) + "/" + std::to_string(bar.maximum) : "";
}

void new_map(Form1& f) {
    // The boxes agree with the map once they have lost the focus; the grid's
    // edge bounds them in any case.
    const int32_t h = std::min(text_box_number(f.ctl[C_LEV_HE]), GRID_SIZE - 1);
    const int32_t w = std::min(text_box_number(f.ctl[C_LEV_WI]), GRID_SIZE - 1);
    for (int32_t r = 1; r <= h; ++r)
        for (int32_t c = 1; c <= w; ++c) {
            Cell& cell = f.g.map.at(r, c);
            cell.kind = KIND_FLOOR;
            cell.dir = 1;
            cell.beam = 0;
            cell.frame = 0;
            cell.ticks = 0;
            cell.lit = 0;
            cell.aux = 0;
        }
}

void size_box_lost_focus(Form1& f, int control) {
    GameState& g = f.g;
    Control& box = f.ctl[control];
    const int32_t least = control == C_LEV_WI ? MIN_WIDTH : MIN_HEIGHT;
    record_edit(f);
    const bool ringed = walled_round(g);
    // An emptied box reads 0 and so takes the smallest size.
    const int32_t n = text_box_number(box);
    if (n > MAX_SIDE) box.text = std::to_string(MAX_SIDE);
    if (n < least) box.text = std::to_string(least);
    // The other box may hold a number typed but not applied yet: the map keeps
    // within bounds all the same, and both boxes show the size it takes.
    const int32_t w = std::clamp(text_box_number(f.ctl[C_LEV_WI]), MIN_WIDTH, MAX_SIDE);
    const int32_t h = std::clamp(text_box_number(f.ctl[C_LEV_HE]), MIN_HEIGHT, MAX_SIDE);
    for (auto [id, n] : {std::pair{C_LEV_WI, w}, std::pair{C_LEV_HE, h}})
        if (text_box_number(f.ctl[id]) != n) {
            f.ctl[id].text = std::to_string(n);
            ++f.ctl[id].serial;
        }
    const bool shrinks = w < g.map_w || h < g.map_h;
    g.map_w = w;
    g.map_h = static_cast<int16_t>(h);
    // A walled map keeps its wall ring when it shrinks.
    const bool ring_walled = shrinks && ringed;
    if (ring_walled) wall_round(g);
    // The first screen and the hero stay on the map.
    g.start_cam_x = std::clamp<int32_t>(g.start_cam_x, 0, max_start_cam_x(g.map_w));
    g.start_cam_y = std::clamp<int32_t>(g.start_cam_y, 0, max_start_cam_y(g.map_h));
    keep_hero_inside(g, ring_walled);
    trace_beams(g);
    drop_edit_if_unchanged(f);
}

void editor_click(Form1& f, int control) {
    switch (control) {
        case C_MAP_NEW: ask_to_save(f, ACT_NEW); break;
        case C_MAP_OPEN: ask_to_save(f, ACT_OPEN); break;
        case C_MAP_SAVE: show_save_dialog(f); break;
        case C_MAP_RUN: test_run(f); break;
        case C_EDITOR_QUIT: ask_to_save(f, ACT_LEAVE); break;
        case C_MAP_CHECK: start_check(f); break;
        case C_MAP_UNDO: editor_undo(f); break;
        case C_MAP_REDO: editor_redo(f); break;
        case C_SAVE_OK: save_command(f); break;
        case C_SAVE_CANCEL:
            show_screen(f, SCREEN_EDITOR_SAVE_CLOSED);
            f.editor.pending = ACT_NONE;  // a command waiting for this save is dropped with it
            break;
        case C_OPEN_CANCEL: show_screen(f, SCREEN_EDITOR_OPEN_CLOSED); break;
        case C_OPEN_OK: open_command(f); break;
        case C_ASK_SAVE:
        case C_ASK_DISCARD:
        case C_ASK_CANCEL: answer_question(f, control); break;
        default: choose_tool(f, control); break;
    }
}

void editor_lost_focus(Form1& f, int control) {
    if (control == C_LEV_WI || control == C_LEV_HE) size_box_lost_focus(f, control);
}

void editor_enter_key(Form1& f, int control) {
    if (control == C_LEV_WI || control == C_LEV_HE) size_box_lost_focus(f, control);
    if (control == C_SAVE_NAME) save_command(f);
    if (control == C_OPEN_NAME) open_command(f);
}

void editor_bar_moved(Form1& f) { draw_tool_marks(f); }

void editor_list_pick(Form1& f, int control, int row, bool open) {
    Control& list = f.ctl[control];
    if (control != C_LIST_MAPS || row < 0 || row >= static_cast<int>(list.items.size())) return;
    list.value = row;
    f.ctl[C_OPEN_NAME].text = row < static_cast<int>(f.editor.listed.size()) ? f.editor.listed[row] : list.items[row];
    if (open) open_command(f);
}
