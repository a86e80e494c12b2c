// The editor view: keys move the view or the start camera, the map is drawn
// in 40 px cells with live beams, and a mouse press places the chosen tool.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/form.h"
#include "app/sound.h"
#include "rules/input.h"
#include "app/editor/commands.h"
#include "app/editor/editor.h"
#include "rules/rules.h"

namespace {

constexpr int32_t CELL = 40;
// A kind without a sheet (fire, or a code no level should hold) shows as a
// red square on plain floor, so the designer sees that the cell is not empty.
constexpr uint32_t NO_SHEET_MARK = 0x0000FF;  // red, 0x00BBGGRR

bool counts(KeyEdge e) { return e != KEY_IDLE; }

void editor_keys(Form1& f) {
    GameState& g = f.g;
    // Polled once each, in this order, every frame.
    const bool shift = counts(poll_key(f.keys, VK_SHIFT));
    const bool left = counts(poll_key(f.keys, VK_LEFT));
    const bool right = counts(poll_key(f.keys, VK_RIGHT));
    const bool up = counts(poll_key(f.keys, VK_UP));
    const bool down = counts(poll_key(f.keys, VK_DOWN));
    // Moving the start camera, one hold of Shift and an arrow, is one step in the history.
    EditorState& e = f.editor;
    const bool dialog = f.surf[S_ASKSAVE].visible || f.surf[S_SAVEMP].visible || f.surf[S_OPENMAP].visible;
    const bool camera = shift && (left || right || up || down) && !dialog;
    if (camera && !e.camera_held) record_edit(f);
    if (!camera && e.camera_held) drop_edit_if_unchanged(f);
    e.camera_held = camera;
    if (shift && dialog) {
    } else if (shift) {
        if (left && g.start_cam_x > 0) g.start_cam_x -= 1;
        if (right && g.start_cam_x + 10 < g.map_w) g.start_cam_x += 1;
        if (up && g.start_cam_y > 0) g.start_cam_y -= 1;
        if (down && g.start_cam_y + 8 < g.map_h) g.start_cam_y += 1;
    } else {
        if (left && f.editor.view_x < -CELL) f.editor.view_x += CELL;
        if (right && 600 - f.editor.view_x < CELL * g.map_w) f.editor.view_x -= CELL;
        if (up && f.editor.view_y < -CELL) f.editor.view_y += CELL;
        if (down && 360 - f.editor.view_y < CELL * g.map_h) f.editor.view_y -= CELL;
    }
}

// Everything editor_frame's drawing depends on.
std::vector<int64_t> view_key(const Form1& f) {
    const GameState& g = f.g;
    std::vector<int64_t> key = {f.editor.view_x, f.editor.view_y, g.player_x, g.player_y, g.start_cam_x, g.start_cam_y, g.map_w,
                                g.map_h};
    int64_t sheets = 0;
    for (int id = S_PIC_BOX0; id <= S_MASK_CHLOP; ++id) sheets += f.surf[id].writes;
    key.push_back(sheets);
    for (int32_t r = 1; r <= g.map_h; ++r)
        for (int32_t c = 1; c <= g.map_w; ++c) {
            const Cell& cell = g.map.at(r, c);
            key.insert(key.end(), {cell.kind, cell.dir, cell.beam});
        }
    return key;
}

// Floor division, so that a pointer left of or above the view never rounds
// towards the cell beside it.
int32_t cell_of(int32_t px) { return px >= 0 ? px / CELL : -((-px + CELL - 1) / CELL); }

}  // namespace

void draw_editor_cell(Form1& f, Surface& dst, const Cell& c, int32_t x, int32_t y) {
    blit_copy(dst, f.surf[S_PIC_BOX0], x, y, CELL, CELL, c.kind == KIND_FLOOR ? CELL * (c.dir - 1) : 0, 0);
    if (c.kind > 0) {
        const int sheet = editor_sheet(c.kind);
        if (sheet >= 0) {
            blit_masked(dst, f.surf[sheet], f.surf[S_MASK_BOX0 + (sheet - S_PIC_BOX0)], x, y, CELL, CELL,
                        CELL * (c.dir - 1), 0);
        } else {
            frame_rect(dst, x + 4, y + 4, x + CELL - 4, y + CELL - 4, NO_SHEET_MARK);
            frame_rect(dst, x + 5, y + 5, x + CELL - 5, y + CELL - 5, NO_SHEET_MARK);
        }
    }
    if (c.beam > 0)
        blit_masked(dst, f.surf[S_PIC_LASERL], f.surf[S_MASK_LASERLL], x, y, CELL, CELL, CELL * (c.beam - 1), 0);
}

int editor_sheet(int16_t kind) {
    switch (kind) {
        case KIND_FLOOR: return S_PIC_BOX0;
        case KIND_WALL: return S_PIC_BOX1;
        case KIND_STONE: return S_PIC_BOX2;
        case KIND_BOMB: return S_PIC_BOX3;
        case KIND_LASER: return S_PIC_BOX4;
        case KIND_MIRROR: return S_PIC_BOX5;
        case KIND_FLAG: return S_PIC_BOX7;
        default: return -1;
    }
}

bool editor_view_current(const Form1& f) {
    const EditorView& view = f.editor_view;
    return view.valid && view.back_writes == f.surf[S_BACK].writes && view_key(f) == view.key;
}

void editor_frame(Form1& f) {
    GameState& g = f.g;
    Surface& back = f.surf[S_BACK];
    f.keys.in = read_input(f.io.key_down, f.latch);  // once a frame, as in play
    editor_keys(f);
    check_frame(f);
    trace_beams(f.g);
    EditorView& view = f.editor_view;
    std::vector<int64_t> key = view_key(f);
    if (view.valid && view.back_writes == back.writes && key == view.key) return;
    view.valid = false;  // until the drawing below is whole
    clear(back);
    for (int32_t r = 1; r <= g.map_h; ++r)
        for (int32_t c = 1; c <= g.map_w; ++c)
            draw_editor_cell(f, back, g.map.at(r, c), CELL * c + f.editor.view_x, CELL * r + f.editor.view_y);
    blit_masked(back, f.surf[S_PIC_CHLOP], f.surf[S_MASK_CHLOP], CELL * g.player_x + f.editor.view_x,
                CELL * g.player_y + f.editor.view_y, CELL, CELL, 0, 0);
    // The start camera's box: black on its line, then a white band and black
    // again inside it, so it shows on every floor and on the black of unpainted cells.
    const int32_t x1 = CELL * (g.start_cam_x + 1) + f.editor.view_x, y1 = CELL * (g.start_cam_y + 1) + f.editor.view_y;
    const int32_t x2 = CELL * (g.start_cam_x + 11) + f.editor.view_x, y2 = CELL * (g.start_cam_y + 9) + f.editor.view_y;
    for (int32_t d = 0; d < 4; ++d)
        frame_rect(back, x1 + d, y1 + d, x2 - d, y2 - d, d == 1 || d == 2 ? COLOUR_WHITE : COLOUR_BLACK);
    present(back);
    view.key = std::move(key);
    view.back_writes = back.writes;
    view.valid = true;
}

namespace {

constexpr int STROKE_PLACE = 1, STROKE_ERASE = 2;  // the mouse buttons that make them

int32_t pointer_column(const Form1& f) { return cell_of(f.editor.mouse_x) - f.editor.view_x / CELL; }
int32_t pointer_row(const Form1& f) { return cell_of(f.editor.mouse_y) - f.editor.view_y / CELL; }

// One cell of a stroke: the tool placed (the hero's start moves there), or
// plain floor. The hero starts on the map or nowhere; no cell is placed
// outside the grid.
void stroke_cell(Form1& f, int32_t column, int32_t row) {
    GameState& g = f.g;
    const int32_t tool = f.editor.stroke == STROKE_ERASE ? KIND_FLOOR : f.editor.tool;
    if (tool == 20) {
        if (column < 1 || column > g.map_w || row < 1 || row > g.map_h) return;
        if (g.player_x == column && g.player_y == row) return;
        g.player_x = column;
        g.player_y = row;
        queue_sound(f, SND_PLACE);
        return;
    }
    if (column < 0 || column >= GRID_SIZE || row < 0 || row >= GRID_SIZE) return;
    Cell& cell = g.map.at(row, column);
    const bool directed = tool == KIND_FLOOR || tool == KIND_STONE || tool == KIND_LASER || tool == KIND_MIRROR;
    const int16_t dir = static_cast<int16_t>(f.editor.stroke == STROKE_ERASE ? 1 : directed ? f.ctl[C_DIR_BAR].value : 1);
    // A press places even where the cell already holds it (the sound says it was
    // taken); a drag over a cell that holds it already passes over it.
    cell.kind = static_cast<int16_t>(tool);
    cell.dir = dir;
    queue_sound(f, SND_PLACE);
}

}  // namespace

void editor_mouse_down(Form1& f, int button) {
    EditorState& e = f.editor;
    if (button != STROKE_PLACE && button != STROKE_ERASE) return;
    // Under a dialog the map stays as the dialog has it ("Ověřit" searches it).
    if (f.surf[S_ASKSAVE].visible || f.surf[S_SAVEMP].visible || f.surf[S_OPENMAP].visible) return;
    if (e.stroke != 0) editor_mouse_up(f, e.stroke);  // a stroke whose end the window missed
    record_edit(f);
    e.stroke = button;
    e.stroke_c = pointer_column(f);
    e.stroke_r = pointer_row(f);
    stroke_cell(f, e.stroke_c, e.stroke_r);
}

void editor_mouse_drag(Form1& f, int buttons) {
    EditorState& e = f.editor;
    if (e.stroke == 0) return;
    if ((buttons & e.stroke) == 0) {
        editor_mouse_up(f, e.stroke);  // let go outside the view
        return;
    }
    const int32_t c1 = pointer_column(f), r1 = pointer_row(f);
    // Every cell on the way from the last one, so a quick drag leaves no gaps.
    int32_t c = e.stroke_c, r = e.stroke_r;
    const int32_t dc = std::abs(c1 - c), dr = -std::abs(r1 - r), sc = c < c1 ? 1 : -1, sr = r < r1 ? 1 : -1;
    int32_t err = dc + dr;
    while (c != c1 || r != r1) {
        const int32_t e2 = 2 * err;
        if (e2 >= dr) {
            err += dr;
            c += sc;
        }
        if (e2 <= dc) {
            err += dc;
            r += sr;
        }
        const Cell& cell = f.g.map.at(std::clamp(r, 0, GRID_SIZE - 1), std::clamp(c, 0, GRID_SIZE - 1));
        const int32_t tool = e.stroke == STROKE_ERASE ? KIND_FLOOR : e.tool;
        const int16_t dir = static_cast<int16_t>(e.stroke == STROKE_ERASE ? 1 : f.ctl[C_DIR_BAR].value);
        const bool holds = tool != 20 && cell.kind == tool && (tool == KIND_WALL || tool == KIND_BOMB || tool == KIND_FLAG || cell.dir == dir);
        if (!holds) stroke_cell(f, c, r);
    }
    e.stroke_c = c1;
    e.stroke_r = r1;
}

void editor_mouse_up(Form1& f, int button) {
    EditorState& e = f.editor;
    if (e.stroke == 0 || button != e.stroke) return;
    e.stroke = 0;
    drop_edit_if_unchanged(f);
}

void edit_tool_click(Form1& f) { editor_frame(f); }
