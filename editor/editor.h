// The level editor.
#pragma once
#include <cstdint>
#include <vector>

struct Form1;

// What the editor view last drew: an unchanged view is neither drawn nor
// presented again.
struct EditorView {
    bool valid = false;
    uint32_t back_writes = 0;  // back's count right after that drawing
    std::vector<int64_t> key;  // the view's position, the map size and cells, the hero, the start camera
};

void editor_frame(Form1& f);
// back holds what editor_frame would draw now (with the beams as traced).
bool editor_view_current(const Form1& f);
void load_editor_tiles(Form1& f);

// The editor's controls and view, as the window's events reach them.
void editor_click(Form1& f, int control);      // toolbar and dialog buttons, tool buttons
void editor_lost_focus(Form1& f, int control);  // the size boxes
void editor_mouse_down(Form1& f);               // a press over the view places at the stored pointer
void edit_tool_click(Form1& f);                 // a click on the toolbar's own background

// A key pressed at the main menu: E opens the editor, whose menu entries stay hidden.
void main_menu_key(Form1& f, int vk);
