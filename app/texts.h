// Every text the player reads, in one place: message boxes and their titles,
// the captions of the controls, the outcome screens' words.
#pragma once
#include <string>
#include <vector>

#include "level/level_files.h"

struct Form1;
struct StatusValues;
struct SetEntry;
struct SetLevel;
struct SetRead;
struct SokobanLevel;

extern const char* const TITLE_ERROR;
extern const char* const TEXT_DAMAGED_DATA;
extern const char* const TEXT_MISSING_DATA;
extern const char* const TEXT_BACK_TO_MENU;
extern const char* const TEXT_BACK_TO_EDITOR;
extern const char* const TEXT_OVERWRITE;  // the answer that replaces a level's file
extern const char* const TEXT_PLAY_LINE;  // "Ověřit" found a line: play it on the map
extern const char* const TEXT_CLOSE;
extern const char* const TEXT_WINNABLE_MARK;  // after a level's name in the open dialog
extern const char* const TEXT_LOST;  // the outcome label
extern const char* const TEXT_WON;
extern const char* const TEXT_SOUND_OFF;       // the sign M shows
extern const char* const TEXT_SOUND_ON;
extern const char* const TEXT_WRONG_PASSWORD;  // under a password refused
extern const char* const TEXT_KEYS_PAGE;  // the help's page switch, on the first page
extern const char* const TEXT_HELP_PAGE;  // and on the second
extern const char* const TEXT_BACK_TO_LIST;  // the pause menu's way out of a set's level
extern const char* const TEXT_SETS_TITLE;
extern const char* const TEXT_BUILTIN_SET;
extern const char* const TEXT_MY_LEVELS;
// The window's file dialog for a set to bring in: its title and its filter.
extern const char* const TEXT_IMPORT_TITLE;
extern const char* const TEXT_IMPORT_FILTER;

// The level sets' lists: a set's row, a level's row (its number, name, and
// whether solved with the best steps and pushes, locked, or why it cannot be
// played), the level list's title, where the highlight is.
std::string set_row_text(const SetEntry& set);
// best_steps 0: never won; best_pushes -1: not known.
std::string level_row_text(int number, const SetLevel& level, int best_steps, int best_pushes, bool locked);
std::string level_list_title(const SetEntry& set);
std::string list_position_text(int at, int count);
// Why a Sokoban level of a set cannot be played.
std::string sokoban_unfit_text(const SokobanLevel& level);
// A file that is no set; a set that could not be copied into `folder`;
// what a set brought in holds.
std::string set_file_error_text(const SetRead& r);
std::string set_store_error_text(const std::string& folder);
std::string import_note_text(const std::string& set, size_t playable, size_t levels);

// The password of level n; "" for a slot no level has.
const char* level_password(int n);
// The caption a control is made with ("" for those that start empty).
const char* control_caption(int control);
// The grey hint an empty text box shows ("" for none).
const char* control_placeholder(int control);
// The message for a level that cannot be read, played or saved.
const char* level_error_text(LevelError e);
// A level's save failed: the file it was to go to.
std::string level_save_failed_text(const std::string& path);
// Progress is kept nowhere: no HOME and no XDG folder says where.
extern const char* const TEXT_PROGRESS_NOWHERE;
// The editor started without some of its tile pictures.
std::string missing_tiles_text(const std::vector<std::string>& files);
// The LED lines of the end screens, with where they go.
struct LedLine {
    std::string text;
    int16_t x, y;
};
// best_steps: the best steps kept for the level, shown beside this run's; 0 for none.
std::vector<LedLine> outcome_led_lines(bool lost, const std::string& password, int32_t secs, int16_t steps,
                                       int32_t best_steps = 0);
// A progress or best-solution file could not be written.
std::string progress_save_error_text(const std::string& path);
// A fault of the game itself that reached the window; the game goes on.
std::string internal_error_text(const std::string& what);
// "Ověřit": how far the search has come, and what it found.
std::string check_progress_text(long states);
std::string check_result_text(bool found, bool gave_up, size_t steps, long states, int max_steps);
// Saving would replace another level's file.
std::string overwrite_question_text(const std::string& name);
// What a win could not keep: the progress file (`progress_path`, empty when
// it was saved), the best solution (`best_path`, empty when it was saved).
std::string save_failure_text(const std::string& progress_path, const std::string& best_path);

// The status line of the bottom bar.
std::string status_line_text(const StatusValues& v);

// A modal error box; a fatal one ends the program when closed, and nothing
// more of the running handler happens.
void show_error(Form1& f, const std::string& text, const std::string& title, bool fatal);
[[noreturn]] void end_program(Form1& f);
// The fatal damaged-data box, the program ending once it is closed, for code
// that runs outside the event handlers: the running code goes on to its end.
void report_damaged_data(Form1& f);
