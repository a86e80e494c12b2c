// The level editor.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/solver.h"
#include "level/grid.h"

struct Form1;

// What the editor view last drew: an unchanged view is neither drawn nor
// presented again.
struct EditorView {
    bool valid = false;
    uint32_t back_writes = 0;  // back's count right after that drawing
    std::vector<int64_t> key;  // the view's position, the map size and cells, the hero, the start camera
};

// The designer's map with everything a level file keeps of it, and the whole
// grid besides (cells outside the map come back when the map grows again).
struct DesignedMap {
    Grid map;
    int32_t map_w = 0, map_h = 0, player_x = 0, player_y = 0, start_cam_x = 0, start_cam_y = 0;
    std::string wi, he;  // the size boxes
};

// The design as it stood before one change of the designer's: everything a
// level file keeps (kind and dir of every cell of the grid), and the size boxes.
struct EditStep {
    int32_t map_w = 0, map_h = 0, player_x = 0, player_y = 0, start_cam_x = 0, start_cam_y = 0;
    std::string wi, he;
    std::vector<int16_t> cells;  // kind, dir, row by row over the whole grid
};

// What the question dialog asks.
enum EditorQuestion { QUESTION_SAVE_CHANGES, QUESTION_OVERWRITE, QUESTION_CHECK };

// "Ověřit" looks for a line within this many moves, at a slow player's pace:
// so many idle frames after every move.
constexpr int CHECK_MAX_STEPS = 45;
constexpr int CHECK_MARGIN = 12;

// What "Uložit změny?" was asked for.
enum EditorAction { ACT_NONE, ACT_LEAVE, ACT_NEW, ACT_OPEN, ACT_CLOSE_WINDOW };

// The editor's own record. Play (a test run or a built-in level) works on the
// grid, so the designer's map is put away while the editor is not shown and
// comes back on every way into it.
struct EditorState {
    bool entered = false;    // the editor has been shown once
    bool put_away = false;   // `kept` holds the map while the editor is not shown
    bool test_run = false;   // play started by "Spustit" and not left yet
    DesignedMap kept;
    std::vector<int32_t> saved;  // the map as last saved, opened or made: changes are measured against it
    std::string name;            // the file it was last saved as or opened from; empty for a new map
    int pending = ACT_NONE;      // the command waiting for "Uložit změny?" (or for the save dialog)
    int32_t tool = 0;            // what a click places: a kind, or 20 for the hero's start
    int32_t mouse_x = 0, mouse_y = 0;  // the pointer over the view
    int32_t view_x = 0, view_y = 0;    // the view's offset; -40 at start-up
    std::vector<EditStep> undo, redo;  // the history: before each change, and the changes undone
    // A stroke of the mouse: 0 none, else the button held (MOUSE_LEFT places
    // the tool, MOUSE_RIGHT erases to floor) and the last cell it reached.
    int stroke = 0;
    int32_t stroke_c = 0, stroke_r = 0;
    bool camera_held = false;
    int question = QUESTION_SAVE_CHANGES;  // what the question dialog asks
    std::string overwrite_name;  // the file "Přepsat?" is about
    // "Ověřit": the search while it runs, then the line it found for the map
    // as it was (its design key).
    bool checking = false;
    Search check;
    std::vector<int32_t> check_key;
    bool check_found = false;
    std::vector<Move> check_line;
    std::vector<std::string> listed;  // the names the open dialog's rows stand for  // Shift and an arrow move the start camera: one step in the history
};

void editor_frame(Form1& f);
// back holds what editor_frame would draw now (with the beams as traced).
bool editor_view_current(const Form1& f);
void load_editor_tiles(Form1& f);

// The editor's controls and view, as the window's events reach them.
void editor_click(Form1& f, int control);      // toolbar and dialog buttons, tool buttons
void editor_lost_focus(Form1& f, int control);  // the size boxes
// A press over the view places the tool at the stored pointer (the left
// button) or erases to floor (the right); held, the button goes on doing so
// along the way the pointer takes, until it is let go. One stroke, one step
// in the history.
void editor_mouse_down(Form1& f, int button);
void editor_mouse_drag(Form1& f, int buttons);  // the pointer moved with these buttons held
void editor_mouse_up(Form1& f, int button);
void edit_tool_click(Form1& f);                 // a click on the toolbar's own background

// A key pressed at the main menu: E opens the editor, whose menu entries stay hidden.
void main_menu_key(Form1& f, int vk);
// A key pressed in the editor: Ctrl+Z a change back, Ctrl+Y or Ctrl+Shift+Z
// forward again; Escape closes the dialog on top.
void editor_key(Form1& f, int vk);

// Every way into the editor: the first time a new walled map of the size in
// the boxes, afterwards the designer's map as it was left.
void enter_editor(Form1& f);
// A test run ends (its pause menu, or the end of the level): the editor comes
// back with the map as it was when "Spustit" was pressed.
void end_test_run(Form1& f);
// "Hrát znovu" in a test run: the designed map is played again.
void replay_test_run(Form1& f);
// The window is being closed: false while "Uložit změny?" is asked instead.
bool editor_may_close(Form1& f);
// Closing now would ask "Uložit změny?" (asks nothing itself: the web page's
// leave handler may only ask the browser to ask).
bool editor_has_unsaved_work(const Form1& f);
void editor_bar_moved(Form1& f);              // the direction bar has a new value
void editor_list_pick(Form1& f, int control, int row, bool open);  // a row of the open dialog's list
void editor_enter_key(Form1& f, int control);  // Enter in a text box
