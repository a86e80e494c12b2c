#include "render/play_field.h"

#include "app/form.h"

void draw_play_field(Form1&) {}

void draw_menu_logo(Form1& f) {
    op_copy(f.surf[S_FORM], 260, 85, 120, 42, f.surf[S_PVORN], 0, 0);
    present(f.surf[S_FORM]);
}
