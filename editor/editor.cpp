// The editor view: not built yet, so an editor frame only clears and shows the view.
#include "editor/editor.h"

#include "app/form.h"

void editor_frame(Form1& f) {
    clear(f.surf[S_BACK]);
    present(f.surf[S_BACK]);
}

void load_editor_tiles(Form1&) {}
void editor_click(Form1&, int) {}
void editor_lost_focus(Form1&, int) {}
void editor_mouse_down(Form1&) {}
void edit_tool_click(Form1&) {}
