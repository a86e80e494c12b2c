// The level editor.
#pragma once

struct Form1;

void editor_frame(Form1& f);
void load_editor_tiles(Form1& f);
