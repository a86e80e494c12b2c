#include "app/levels.h"

#include "app/form.h"
#include "app/play_state.h"
#include "app/recording.h"
#include "app/texts.h"
#include "assets/resources.h"
#include "level/level_files.h"
#include "level/level_key.h"

namespace {

// The level now in the grid and its size in the editor's boxes.
void take_level(Form1& f, const LevelData& lv, const std::vector<uint8_t>& bytes, int builtin) {
    // A play still in progress is over before its grid goes: its recording ends with its own steps.
    stop_recording(f);
    apply_level(f.g, lv);
    f.ui.play_secs = 0;
    f.ctl[C_LEV_WI].text = std::to_string(lv.width);
    f.ctl[C_LEV_HE].text = std::to_string(lv.height);
    f.loaded.builtin = builtin;
    f.loaded.bytes = builtin >= 0 ? std::vector<uint8_t>() : bytes;
    f.loaded.keyed = true;
    f.loaded.key = level_key(lv);
}

bool load_checked(Form1& f, const std::vector<uint8_t>& data, bool builtin, int number) {
    LevelData lv;
    const LevelError e = level_from_bytes(data, lv);
    if (e != LEVEL_OK) {
        // A file is the user's and is refused; a built-in level is damaged.
        const char* text = !builtin ? level_error_text(e) : e == ERR_NOT_A_LEVEL ? TEXT_MISSING_DATA : TEXT_DAMAGED_DATA;
        show_error(f, text, TITLE_ERROR, builtin);
        return false;
    }
    take_level(f, lv, data, number);
    return true;
}

}  // namespace

std::string data_folder(const Form1& f) { return data_folder(f.io.program_folder); }

bool load_level_bytes(Form1& f, const std::vector<uint8_t>& data, bool builtin) {
    return load_checked(f, data, builtin, -1);
}

bool load_level(Form1& f, const std::string& name, int16_t level) {
    if (name.empty()) {
        std::vector<uint8_t> data;
        if (!custom_resource(101 + level, data)) {
            // No such built-in level (the open dialog with an empty name asks
            // for 100): the grid is cleared, nothing else happens.
            stop_recording(f);
            clear_for_load(f.g);
            f.ui.play_secs = 0;
            f.loaded.builtin = -1;  // no level a recording could start from
            f.loaded.bytes.clear();
            f.loaded.keyed = false;
            return false;
        }
        return load_checked(f, data, true, level);
    }
    if (level != -1) return false;  // no caller names a file and a level at once
    std::vector<uint8_t> data;
    if (const LevelError e = read_level_file(data_folder(f), name, data)) {
        show_error(f, level_error_text(e), TITLE_ERROR, false);
        return false;
    }
    return load_checked(f, data, false, -1);
}

namespace {

bool in_byte(int32_t v) { return v >= 0 && v <= 255; }

}  // namespace

// The editor's map as a level file holds it, or what keeps it from one.
LevelError designed_level(const Form1& f, LevelData& lv) {
    const GameState& g = f.g;
    const int32_t w = text_box_number(f.ctl[C_LEV_WI]);
    const int32_t h = text_box_number(f.ctl[C_LEV_HE]);
    // The header's size comes from the boxes, the cells follow the map: a file
    // where they differ would not load as the map it was saved from.
    if (w != g.map_w || h != g.map_h || w > LEVEL_MAX_SIZE || h > LEVEL_MAX_SIZE) return ERR_SIZE_MISMATCH;
    lv.width = static_cast<uint8_t>(w);
    lv.height = static_cast<uint8_t>(h);
    if (!in_byte(g.start_cam_x) || !in_byte(g.start_cam_y) || !in_byte(g.player_x) || !in_byte(g.player_y))
        return ERR_OUT_OF_RANGE;
    lv.start_cam_x = static_cast<uint8_t>(g.start_cam_x);
    lv.start_cam_y = static_cast<uint8_t>(g.start_cam_y);
    lv.player_x = static_cast<uint8_t>(g.player_x);
    lv.player_y = static_cast<uint8_t>(g.player_y);
    for (int r = 1; r <= h; ++r)
        for (int c = 1; c <= w; ++c) {
            const Cell& cell = g.map.at(r, c);
            if (!in_byte(cell.kind) || !in_byte(cell.dir)) return ERR_OUT_OF_RANGE;
            lv.cells.push_back(static_cast<uint8_t>(cell.kind));
            lv.cells.push_back(static_cast<uint8_t>(cell.dir));
        }
    return LEVEL_OK;
}


bool save_level(Form1& f, const std::string& name) {
    LevelData lv;
    LevelError e = check_level_name(name);
    if (e == LEVEL_OK) e = designed_level(f, lv);
    const std::string folder = data_folder(f);
    if (e == LEVEL_OK) e = write_level_file(folder, name, serialise_level(lv));
    if (e == LEVEL_OK) return true;
    show_error(f, e == ERR_SAVE_FAILED ? level_save_failed_text(folder + "/" + name + ".txt") : level_error_text(e),
               TITLE_ERROR, false);
    return false;
}
