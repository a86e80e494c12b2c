// The editor's commands, shared between its files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Form1;
struct Cell;
struct Surface;
struct DesignedMap;

// Tools and the map size (tools.cpp).
void choose_tool(Form1& f, int control);
void new_map(Form1& f);
void size_box_lost_focus(Form1& f, int control);
// The frame round the chosen tool's button and the direction bar's picture and value.
void draw_tool_marks(Form1& f);

// Dialogs, test run and leaving (files.cpp).
void save_command(Form1& f);
void save_under(Form1& f, const std::string& name);  // no question asked
void open_command(Form1& f);
bool test_run(Form1& f);  // false when the map could not be written or read back
void leave_editor(Form1& f);
// Shows the open dialog with the levels of the data folder, newest first;
// the save dialog; each with the keyboard in its name box.
void show_open_dialog(Form1& f);
void show_save_dialog(Form1& f);
std::vector<std::string> list_levels(const Form1& f);

// The designer's map (design.cpp).
DesignedMap take_design(const Form1& f);
void restore_design(Form1& f, const DesignedMap& d);
void put_design_away(Form1& f, const DesignedMap& d);
// The map now counts as saved under `name` (empty: a map without a file).
void mark_saved(Form1& f, const std::string& name);
bool design_changed(const Form1& f);
// Runs the command, first asking "Uložit změny?" when the map has unsaved changes.
void ask_to_save(Form1& f, int action);
void answer_question(Form1& f, int control);
// Saving over another level's file asks "Přepsat?" first.
void ask_to_overwrite(Form1& f, const std::string& name);
// The save dialog saved: a command that waited for it goes on.
void saved_from_dialog(Form1& f);

// The history (history.cpp): the design kept before a change; a change that
// changed nothing taken out again; a change back and forward.
void record_edit(Form1& f);
void drop_edit_if_unchanged(Form1& f);
bool editor_undo(Form1& f);
bool editor_redo(Form1& f);
void show_history_buttons(Form1& f);  // enabled while there is a step to go

// "Ověřit" (check.cpp): the search started, stopped, run a slice a frame;
// the line found played on the map in a test run; a saved map proven
// winnable marked so beside its file.
void start_check(Form1& f);
void stop_check(Form1& f);
void check_frame(Form1& f);
bool check_shown_line(const Form1& f);  // a line found for the map as it is now
void play_check_line(Form1& f);
void mark_winnable(Form1& f);
bool proven_winnable(const Form1& f, const std::string& name);
std::vector<int32_t> design_key(const DesignedMap& d);

// The sheet that draws a kind in the editor, or -1 when there is none.
int editor_sheet(int16_t kind);
// One 40 px editor cell (floor, object, beam mark) drawn into `dst` at (x, y).
void draw_editor_cell(Form1& f, Surface& dst, const Cell& c, int32_t x, int32_t y);
