// The player's progress: the highest level reached and, per built-in level,
// the best steps and time, kept in $XDG_CONFIG_HOME/zorkin/progress.txt; and
// the best solution of each level won, kept as a recording in
// $XDG_DATA_HOME/zorkin/best/levelN.rec.
//
// progress.txt, one item a line; a line that does not read is skipped:
//   zorkin progress 1
//   reached 5                      the highest level reached (0..18)
//   level 3 steps 120 secs 41      the best steps and the best time of a level won
#pragma once
#include <cstdint>
#include <string>

#include "rules/game_state.h"

struct Form1;

struct LevelBest {
    int32_t steps = 0;  // 0: never won
    int32_t secs = 0;
};

struct Progress {
    bool kept = false;          // only the game's own window keeps progress; tests and tools ask for it
    std::string config_folder;  // holds progress.txt
    std::string data_folder;    // holds best/
    int reached = -1;           // -1: none yet
    LevelBest best[LEVEL_COUNT];
    bool told_failure = false;       // a failed save of progress.txt is told once a run
    bool told_best_failure = false;  // and one of a best recording
    bool nowhere = false;            // the window asked to keep it, but no folder says where
    bool told_nowhere = false;       // that is told once a run
};

// Values that a progress text holds, over those already in `p` (the higher
// level reached, the fewer steps, the shorter time). Lines that do not read
// as one of the three kinds, or hold a value out of range, are skipped.
void merge_progress_text(const std::string& text, Progress& p);
std::string progress_text(const Progress& p);
// At most this much of a progress file is read.
constexpr size_t PROGRESS_MAX_BYTES = 64 * 1024;

// Keeps progress in the user's folders ($XDG_CONFIG_HOME/zorkin and
// $XDG_DATA_HOME/zorkin), reads what is there and records every level played
// in memory, so that a level won can keep its solution.
void keep_progress(Form1& f);
// The same in the given folders.
void keep_progress_in(Form1& f, const std::string& config_folder, const std::string& data_folder);
// Reads a progress file: only a regular file, never through a symlink, at most
// PROGRESS_MAX_BYTES of it, whole lines only. "" when there is none.
std::string read_progress_file(const std::string& path);
std::string progress_path(const Progress& p);
std::string best_recording_path(const Progress& p, int level);

// Play of a built-in level begins: it counts as reached.
void note_level_started(Form1& f);
// The level in play was won, its recording just finished: its best steps and
// time, the next level reached, and the recording kept when it is the best.
void note_level_won(Form1& f);
// The best steps of the level in play, for the win screen; 0 when none is kept.
int32_t shown_best_steps(const Form1& f);

// "Start hry" offers "Pokračovat" when a level has been reached.
void offer_continue(Form1& f);
