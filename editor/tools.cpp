// The toolbar's tools, the direction bar, "Nový" and the map-size boxes, and
// the routing of the editor's clicks.
#include <algorithm>
#include <string>

#include "app/form.h"
#include "editor/commands.h"
#include "editor/editor.h"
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

}  // namespace

void choose_tool(Form1& f, int control) {
    for (const ToolButton& b : TOOL_BUTTONS) {
        if (b.control != control) continue;
        f.g.tool = b.tool;
        for (const ToolButton& other : TOOL_BUTTONS) f.ctl[other.control].checked = other.control == control;
        Control& bar = f.ctl[C_HSCROLL1];
        if (b.bar == ToolButton::BAR_ON) {
            bar.enabled = true;
            bar.maximum = b.bar_max;
            bar.value = 1;
        } else if (b.bar == ToolButton::BAR_OFF) {
            bar.enabled = false;
        }
        return;
    }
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
    Control& box = f.ctl[control];
    const int32_t least = control == C_LEV_WI ? MIN_WIDTH : MIN_HEIGHT;
    // An emptied box reads 0 and so takes the smallest size.
    const int32_t n = text_box_number(box);
    if (n > MAX_SIDE) box.text = std::to_string(MAX_SIDE);
    if (n < least) box.text = std::to_string(least);
    f.g.map_w = text_box_number(f.ctl[C_LEV_WI]);
    f.g.map_h = static_cast<int16_t>(text_box_number(f.ctl[C_LEV_HE]));
    trace_beams(f);
}

void editor_click(Form1& f, int control) {
    switch (control) {
        case C_COMMAND1: new_map(f); break;
        case C_COMMAND2: show(f.surf[S_OPENMAP]); break;
        case C_COMMAND3: show(f.surf[S_SAVEMP]); break;
        case C_COMMAND4: test_run(f); break;
        case C_COMMAND5: leave_editor(f); break;
        case C_COMMAND6: save_command(f); break;
        case C_COMMAND7: hide(f.surf[S_SAVEMP]); break;
        case C_COMMAND8: hide(f.surf[S_OPENMAP]); break;
        case C_COMMAND9: open_command(f); break;
        default: choose_tool(f, control); break;
    }
}

void editor_lost_focus(Form1& f, int control) {
    if (control == C_LEV_WI || control == C_LEV_HE) size_box_lost_focus(f, control);
}
