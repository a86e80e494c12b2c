// The editor view: not built yet, so an editor frame only clears and shows the view.
#include "editor/editor.h"

#include "app/form.h"

void editor_frame(Form1& f) {
    clear(f.surf[S_BACK]);
    present(f.surf[S_BACK]);
}

void load_editor_tiles(Form1&) {}
