// The designer's map: put away while play has the grid, brought back on every
// way into the editor, and measured against its last save so that unsaved
// work is never dropped without "Uložit změny?".
#include <algorithm>

#include "app/form.h"
#include "app/clock.h"
#include "app/modes.h"
#include "app/texts.h"
#include "app/screens.h"
#include "app/editor/commands.h"
#include "app/editor/editor.h"
#include "app/levels.h"
#include "rules/rules.h"

namespace {


// A new map with a wall all round, so the designer starts on a room rather
// than a black view: of the boxes' first size, with the hero and the start
// camera at their start-up places, whatever level was played before.
void walled_new_map(Form1& f) {
    for (int box : {C_LEV_WI, C_LEV_HE}) f.ctl[box].text = control_caption(box);
    f.g.player_x = f.g.player_y = 3;
    f.g.start_cam_x = f.g.start_cam_y = 0;
    size_box_lost_focus(f, C_LEV_WI);
    size_box_lost_focus(f, C_LEV_HE);
    new_map(f);
    GameState& g = f.g;
    for (int32_t r = 1; r <= g.map_h; ++r)
        for (int32_t c = 1; c <= g.map_w; ++c)
            if (r == 1 || c == 1 || r == g.map_h || c == g.map_w) g.map.at(r, c).kind = KIND_WALL;
}

void do_action(Form1& f, int action) {
    switch (action) {
        case ACT_LEAVE: leave_editor(f); break;
        case ACT_NEW:
            record_edit(f);
            new_map(f);
            drop_edit_if_unchanged(f);
            mark_saved(f, "");
            // A new map has no file yet: a save names one, never the last map's by accident.
            f.ctl[C_SAVE_NAME].text.clear();
            ++f.ctl[C_SAVE_NAME].serial;
            break;
        case ACT_OPEN: show_open_dialog(f); break;
        case ACT_CLOSE_WINDOW: end_program(f);
        default: break;
    }
}

// Everything of the run that could cover the editor or take the game elsewhere.
void stop_play(Form1& f) {
    GameState& g = f.g;
    show_screen(f, SCREEN_PLAY_STOPPED);
    f.ui.credits_open = 0;
    f.ui.end_wait = 0;
    f.ui.end_wait_secs = 0;
    g.level_over = 0;
    g.clock_on = 0;
}

}  // namespace

DesignedMap take_design(const Form1& f) {
    const GameState& g = f.g;
    return {g.map, g.map_w, g.map_h, g.player_x, g.player_y, g.start_cam_x, g.start_cam_y,
            f.ctl[C_LEV_WI].text, f.ctl[C_LEV_HE].text};
}

void restore_design(Form1& f, const DesignedMap& d) {
    GameState& g = f.g;
    g.map = d.map;
    g.map_w = d.map_w;
    g.map_h = static_cast<int16_t>(d.map_h);
    g.player_x = d.player_x;
    g.player_y = d.player_y;
    g.start_cam_x = d.start_cam_x;
    g.start_cam_y = d.start_cam_y;
    f.ctl[C_LEV_WI].text = d.wi;
    f.ctl[C_LEV_HE].text = d.he;
    trace_beams(f.g);
}

// What a level file keeps of the map: size, hero start, start camera, and kind
// and dir of every cell.
std::vector<int32_t> design_key(const DesignedMap& d) {
    std::vector<int32_t> key = {d.map_w, d.map_h, d.player_x, d.player_y, d.start_cam_x, d.start_cam_y};
    const int32_t h = std::min(d.map_h, GRID_SIZE - 1), w = std::min(d.map_w, GRID_SIZE - 1);
    for (int32_t r = 1; r <= h; ++r)
        for (int32_t c = 1; c <= w; ++c) {
            const Cell& cell = d.map.at(r, c);
            key.insert(key.end(), {cell.kind, cell.dir});
        }
    return key;
}

void mark_saved(Form1& f, const std::string& name) {
    f.editor.saved = design_key(take_design(f));
    f.editor.name = name;
}

bool design_changed(const Form1& f) {
    const EditorState& e = f.editor;
    return design_key(e.put_away ? e.kept : take_design(f)) != e.saved;
}

void put_design_away(Form1& f, const DesignedMap& d) {
    f.editor.kept = d;
    f.editor.put_away = true;
}

void enter_editor(Form1& f) {
    EditorState& e = f.editor;
    if (!e.entered) {
        e.entered = true;
        walled_new_map(f);
        mark_saved(f, "");
    } else if (e.put_away) {
        restore_design(f, e.kept);
    }
    e.put_away = false;
    set_game_mode(f, MODE_EDITOR);
    draw_tool_marks(f);
}

void end_test_run(Form1& f) {
    stop_play(f);
    enter_editor(f);
}

void replay_test_run(Form1& f) {
    stop_play(f);
    restore_design(f, f.editor.kept);
    // A map that cannot be written now goes back to the editor with its message.
    if (!test_run(f)) end_test_run(f);
}

namespace {

// The question dialog asks about unsaved changes (save, do not save, cancel)
// or about a file in the way (overwrite, cancel).
void ask(Form1& f, int question, const std::string& text) {
    f.editor.question = question;
    const bool overwrite = question == QUESTION_OVERWRITE;
    set_text(f.ctl[C_LABEL_ASK], text);
    set_text(f.ctl[C_ASK_SAVE], overwrite ? TEXT_OVERWRITE : control_caption(C_ASK_SAVE));
    set_visible(f.ctl[C_ASK_SAVE], true);
    set_visible(f.ctl[C_ASK_DISCARD], !overwrite);
    set_text(f.ctl[C_ASK_CANCEL], control_caption(C_ASK_CANCEL));
    show_screen(f, SCREEN_EDITOR_ASK);
}

}  // namespace

void ask_to_save(Form1& f, int action) {
    if (!design_changed(f)) {
        do_action(f, action);
        return;
    }
    f.editor.pending = action;
    ask(f, QUESTION_SAVE_CHANGES, control_caption(C_LABEL_ASK));
}

void ask_to_overwrite(Form1& f, const std::string& name) {
    f.editor.overwrite_name = name;
    show_screen(f, SCREEN_EDITOR_SAVE_CLOSED);  // the question stands alone; "Zrušit" brings the dialog back
    ask(f, QUESTION_OVERWRITE, overwrite_question_text(name));
}

void answer_question(Form1& f, int control) {
    EditorState& e = f.editor;
    show_screen(f, SCREEN_EDITOR_ASK_CLOSED);
    if (e.question == QUESTION_CHECK) {
        e.question = QUESTION_SAVE_CHANGES;
        stop_check(f);
        if (control == C_ASK_SAVE) play_check_line(f);
        return;
    }
    if (e.question == QUESTION_OVERWRITE) {
        // "Zrušit" goes back to the save dialog, for another name.
        e.question = QUESTION_SAVE_CHANGES;
        // A save that fails keeps the dialog open too, with its message.
        show_save_dialog(f);
        if (control == C_ASK_SAVE) save_under(f, e.overwrite_name);
        return;
    }
    const int action = e.pending;
    if (control == C_ASK_CANCEL) {
        e.pending = ACT_NONE;
    } else if (control == C_ASK_DISCARD) {
        e.pending = ACT_NONE;
        do_action(f, action);
    } else if (control == C_ASK_SAVE) {
        // A map without a file of its own is named in the save dialog; the
        // command goes on once that save is done.
        if (e.name.empty()) {
            show_save_dialog(f);
            return;
        }
        e.pending = ACT_NONE;
        if (save_level(f, e.name)) {
            mark_saved(f, e.name);
            do_action(f, action);
        }
    }
}

void saved_from_dialog(Form1& f) {
    const int action = f.editor.pending;
    f.editor.pending = ACT_NONE;
    do_action(f, action);
}

bool editor_has_unsaved_work(const Form1& f) { return f.editor.entered && design_changed(f); }

bool editor_may_close(Form1& f) {
    EditorState& e = f.editor;
    if (!editor_has_unsaved_work(f)) return true;
    // The question is asked over the map it is about.
    if (f.g.game_mode != MODE_EDITOR) end_test_run(f);
    e.pending = ACT_CLOSE_WINDOW;
    ask(f, QUESTION_SAVE_CHANGES, control_caption(C_LABEL_ASK));
    return false;
}
