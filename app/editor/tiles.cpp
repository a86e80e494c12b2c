// The editor's tile pictures, read from gfx/editor_gfx/ of the program folder,
// and their key-colour masks. The editor can work without any of them (the map
// is still edited, only that sheet is not seen), so a missing or unreadable
// file is reported once, naming every such file, and its sheet is left
// transparent.
#include <algorithm>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/clock.h"
#include "app/screens.h"
#include "app/texts.h"
#include "app/editor/editor.h"
#include "platform/gif.h"

namespace {

constexpr uint32_t KEY_WHITE = 0xFFFFFF;
constexpr uint32_t KEY_MAGENTA = 0xFF00FF;  // RGB(255, 0, 255)

struct TileFile {
    const char* file;
    int picture;
    int16_t progress;  // reported after the file, 0 for none
};

constexpr TileFile FILES[] = {
    {"chlop.gif", S_PIC_CHLOP, 11}, {"back.gif", S_PIC_BOX0, 12},   {"wall.gif", S_PIC_BOX1, 15},
    {"stone.gif", S_PIC_BOX2, 20},  {"bomb.gif", S_PIC_BOX3, 0},    {"laser.gif", S_PIC_BOX4, 25},
    {"mirror.gif", S_PIC_BOX5, 0},  {"flag.gif", S_PIC_BOX7, 0},    {"laserL.gif", S_PIC_LASERL, 0},
};

struct TileMask {
    int picture;
    int mask;
    int32_t width;
    uint32_t key;
    int16_t progress;
};

// In the order the masks are built.
constexpr TileMask MASKS[] = {
    {S_PIC_BOX0, S_MASK_BOX0, 80, KEY_WHITE, 0},       {S_PIC_BOX1, S_MASK_BOX1, 40, KEY_WHITE, 30},
    {S_PIC_BOX2, S_MASK_BOX2, 80, KEY_WHITE, 0},       {S_PIC_BOX3, S_MASK_BOX3, 40, KEY_WHITE, 32},
    {S_PIC_BOX4, S_MASK_BOX4, 160, KEY_WHITE, 0},      {S_PIC_BOX5, S_MASK_BOX5, 80, KEY_WHITE, 0},
    {S_PIC_BOX7, S_MASK_BOX7, 40, KEY_WHITE, 34},      {S_PIC_CHLOP, S_MASK_CHLOP, 40, KEY_WHITE, 37},
    {S_PIC_LASERL, S_MASK_LASERLL, 360, KEY_MAGENTA, 40},
};

// A sheet without its picture: black under a white mask draws nothing.
void leave_transparent(Surface& picture, Surface& mask) {
    fill_colour(picture, COLOUR_BLACK);
    fill_colour(mask, COLOUR_WHITE);
}

}  // namespace

void load_editor_tiles(Form1& f) {
    const std::string folder = f.io.program_folder + "/gfx/editor_gfx/";
    std::vector<std::string> missing;
    bool loaded[SURFACE_COUNT] = {};
    for (const TileFile& t : FILES) {
        Picture p;
        if (load_gif(folder + t.file, p)) {
            give_picture(f.surf[t.picture], p);
            loaded[t.picture] = true;
        } else {
            missing.push_back(folder + t.file);
        }
        if (t.progress) report_progress(f, t.progress);
    }
    for (const TileMask& m : MASKS) resize(f.surf[m.mask], m.width, 40);
    for (const TileMask& m : MASKS) {
        if (loaded[m.picture]) build_key_mask(f.surf[m.picture], f.surf[m.mask], m.key, -1);
        else leave_transparent(f.surf[m.picture], f.surf[m.mask]);
        if (m.progress) report_progress(f, m.progress);
    }
    Picture dither;
    if (load_gif(folder + "mask.gif", dither)) give_picture(f.surf[S_MASK_DITHER], dither);
    else missing.push_back(folder + "mask.gif");
    resize(f.surf[S_MASK_DITHER], 40, 40);
    set_cursor(f.surf[S_BACK], CURSOR_CROSSHAIR);

    if (!missing.empty()) {
        show_error(f, missing_tiles_text(missing), TITLE_ERROR, false);
    }
}
