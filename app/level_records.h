// Every level's records by its content key (level/level_key.h), whatever set
// or file it came in: a renamed file keeps them, and the built-in levels have
// theirs here too. Kept in $XDG_CONFIG_HOME/zorkin/records.txt (by default
// ~/.config/zorkin/records.txt) as the progress is: written through a
// temporary file, fsync and a rename after a fresh read of the file, so two
// games lose nothing of each other's; a damaged line costs only itself. The
// best line of each level goes to $XDG_DATA_HOME/zorkin/best/KEY.rec, with
// its steps in LURD beside it (KEY.sol).
//
//   zorkin records 1
//   level 0123456789abcdef steps 120 pushes 30 secs 41   the fewest steps,
//                                 the fewest pushes and the shortest time, each on its own
#pragma once
#include <cstdint>
#include <map>
#include <string>

struct Form1;

struct LevelRecord {
    int32_t steps = 0;  // 0: never won
    int32_t pushes = 0;
    int32_t secs = 0;
};

struct LevelRecords {
    bool kept = false;           // the game's window keeps them; tests ask for it
    std::string config_folder;   // holds records.txt
    std::string data_folder;     // holds best/
    std::map<uint64_t, LevelRecord> levels;
    bool told_failure = false;   // a failed save is told once a run
};

// At most this much of the file is read (some 80 000 levels).
constexpr size_t RECORDS_MAX_BYTES = 4u << 20;

// The records of a text over those in `r` (each value the better of both);
// lines that do not read are skipped.
void merge_records_text(const std::string& text, LevelRecords& r);
std::string records_text(const LevelRecords& r);
// Reads the records file as the progress file is read: a regular file only,
// never through a symlink, at most RECORDS_MAX_BYTES, whole lines.
std::string read_records_file(const std::string& path);
std::string records_path(const LevelRecords& r);
// Where a level's best line lies: best/KEY.rec (and KEY.sol).
std::string best_line_path(const LevelRecords& r, uint64_t key, const char* ending);

// Keeps records in the user's folders, or in the given ones.
void keep_records(Form1& f);
void keep_records_in(Form1& f, const std::string& config_folder, const std::string& data_folder);
// The level just won (its recording finished): its records, and its line kept
// when it took fewer steps than any before. A designer's test run counts for nothing.
void note_record(Form1& f);
// The record of a level; steps 0 when it was never won.
LevelRecord level_record(const Form1& f, uint64_t key);
