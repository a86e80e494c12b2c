// The save and open dialogs, the test run and leaving the editor. Files are
// read and written only by load_level and save_level, which refuse a bad name,
// a missing file or a failed write with a message and leave the map as it is;
// a refused command therefore keeps its dialog open for a corrected name.
#include "app/form.h"
#include "app/key_codes.h"
#include "app/clock.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/texts.h"
#include "app/editor/commands.h"
#include "app/editor/editor.h"
#include "app/levels.h"

namespace {

// The name typed into a dialog's box, made plain and put back into the box;
// "" (with the reason told) when the designer may not use it.
std::string design_name(Form1& f, int box) {
    Control& c = f.ctl[box];
    const std::string name = plain_level_name(c.text);
    if (name != c.text) {
        c.text = name;
        ++c.serial;
    }
    if (const LevelError e = check_design_name(name)) {
        show_error(f, level_error_text(e), TITLE_ERROR, false);
        return "";
    }
    return name;
}

}  // namespace

void save_command(Form1& f) {
    const std::string name = design_name(f, C_SAVE_NAME);
    if (name.empty()) return;
    // Another level's file is replaced only when the designer says so.
    if (name != f.editor.name && level_file_exists(data_folder(f), name)) {
        ask_to_overwrite(f, name);
        return;
    }
    save_under(f, name);
}

void save_under(Form1& f, const std::string& name) {
    if (!save_level(f, name)) return;
    show_screen(f, SCREEN_EDITOR_SAVE_CLOSED);
    mark_saved(f, name);
    mark_winnable(f);
    saved_from_dialog(f);
}

void open_command(Form1& f) {
    // An empty name would ask for a built-in level that does not exist and
    // clear the map being edited; the designer is asked for a name instead.
    const std::string name = design_name(f, C_OPEN_NAME);
    if (name.empty()) return;
    record_edit(f);
    const bool opened = load_level(f, name, -1);
    drop_edit_if_unchanged(f);
    if (!opened) return;
    show_screen(f, SCREEN_EDITOR_OPEN_CLOSED);
    // A later save goes back to the file the map came from.
    f.ctl[C_SAVE_NAME].text = name;
    mark_saved(f, name);
}

bool test_run(Form1& f) {
    // A map that could not be written, or not read back, is not played: the
    // designer stays in the editor with the map as it was.
    const DesignedMap design = take_design(f);
    if (!save_level(f, TEST_RUN_LEVEL)) return false;
    if (!load_level(f, TEST_RUN_LEVEL, -1)) return false;
    // Play changes the grid: the map as designed waits for the way back.
    put_design_away(f, design);
    show_screen(f, SCREEN_EDITOR_ASK_CLOSED);
    f.editor.pending = ACT_NONE;
    set_game_mode(f, MODE_PLAY);
    mark_test_run(f, true);
    return true;
}

void leave_editor(Form1& f) {
    put_design_away(f, take_design(f));
    set_game_mode(f, MODE_MENU);
}

void editor_key(Form1& f, int vk) {
    if (f.g.game_mode != MODE_EDITOR) return;
    const Surface* s = f.surf;
    if (vk == VK_ESCAPE) {
        if (s[S_ASKSAVE].visible) answer_question(f, C_ASK_CANCEL);
        else if (s[S_SAVEMP].visible) editor_click(f, C_SAVE_CANCEL);
        else if (s[S_OPENMAP].visible) editor_click(f, C_OPEN_CANCEL);
        return;
    }
    // Not under a dialog: what it is about must not change under it.
    if (!f.io.key_down[VK_CONTROL] || s[S_ASKSAVE].visible || s[S_SAVEMP].visible || s[S_OPENMAP].visible) return;
    if (vk == VK_Y || (vk == VK_Z && f.io.key_down[VK_SHIFT])) editor_redo(f);
    else if (vk == VK_Z) editor_undo(f);
}

void main_menu_key(Form1& f, int vk) {
    if (vk != VK_E || f.g.game_mode != MODE_MENU) return;
    // Only at the main menu itself: not under a slideshow or the credits
    // (both on nacitam), another panel, or the end screen of a level.
    const Surface* s = f.surf;
    if (!s[S_MENU0].visible || s[S_NACITAM].visible || s[S_BACK].visible) return;
    for (int id : {S_MENU1, S_MENU2, S_MENU3, S_MENU_PAUSE, S_MENU_HESLO})
        if (s[id].visible) return;
    enter_editor(f);
}
