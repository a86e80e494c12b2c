// Level files in the data folder, and level bytes checked for play. Errors
// come back as values; what the player is told is the window's business.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_format.h"

enum LevelError {
    LEVEL_OK = 0,
    ERR_NAME_EMPTY,
    ERR_NAME_DOTS,      // "." or ".."
    ERR_NAME_LONG,
    ERR_NAME_SLASH,     // a / or a \ would reach another folder
    ERR_NAME_CONTROL,   // control characters
    ERR_NO_SUCH_MAP,
    ERR_UNREADABLE,
    ERR_NOT_A_LEVEL,    // too short for its header and cells
    ERR_TOO_BIG,        // wider or taller than LEVEL_MAX_SIZE
    ERR_HERO_OUTSIDE,   // the hero starts off the map
    ERR_CAMERA_OUTSIDE, // the first play screen would show beyond the map
    ERR_SIZE_MISMATCH,  // a save: the size boxes and the map differ
    ERR_OUT_OF_RANGE,   // a save: a value the file cannot hold
    ERR_SAVE_FAILED,
    ERR_NAME_RESERVED,  // the test run's own file
};

// A name reaches only a file directly inside the data folder.
LevelError check_level_name(const std::string& name);
// The file the editor's test run writes and plays: never a designer's name.
constexpr const char* TEST_RUN_LEVEL = "tmp_map";
// A name as the designer typed it, made plain: the spaces round it trimmed,
// a ".txt" at its end taken off (the file gets its own).
std::string plain_level_name(const std::string& typed);
// A name the designer may give a level: as check_level_name, and never the
// test run's own.
LevelError check_design_name(const std::string& name);
// <folder>/<name>.txt is there (whatever it holds).
bool level_file_exists(const std::string& folder, const std::string& name);

// The folder of level files: data/ in the program folder while it takes new
// files (or, not there yet, the program folder does), otherwise
// $XDG_DATA_HOME/zorkin/data (by default ~/.local/share/zorkin/data). Chosen
// anew on every call without making any file; may not exist yet.
std::string data_folder(const std::string& program_folder);

// $XDG_VARIABLE/zorkin, or ~/UNDER_HOME/zorkin; empty when neither says where
// (a relative XDG path is ignored, as XDG asks).
std::string user_folder(const char* xdg_variable, const char* under_home);
// Writes <folder>/<file> (making the folder) through a temporary file of its
// own name, fsync and a rename: the old file stays whole when anything fails,
// and two programs writing at once never touch each other's temporary file.
// Temporary files of ours that a killed write left there (older than a
// minute) go first.
bool write_file_atomically(const std::string& folder, const std::string& file, const std::vector<uint8_t>& bytes);

// What a file was when it was read (lstat): a write can tell afterwards
// whether another program replaced or changed it meanwhile.
struct FileStamp {
    bool exists = false;
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtime_ns = 0, ctime_ns = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp file_stamp(const std::string& path);

enum WriteResult { WRITE_DONE, WRITE_CHANGED, WRITE_FAILED };
// As write_file_atomically, but only while <folder>/<file> is still as `seen`
// found it: WRITE_CHANGED, nothing written, when another program changed it
// since, so that the caller reads it again and merges before writing.
WriteResult write_file_if_unchanged(const std::string& folder, const std::string& file,
                                    const std::vector<uint8_t>& bytes, const FileStamp& seen);
// Writes <folder>/<file> only as a new file: WRITE_CHANGED when a file of
// that name is there already (or comes meanwhile); never over one.
WriteResult write_new_file(const std::string& folder, const std::string& file, const std::vector<uint8_t>& bytes);

// Removes the temporary files of ours that a killed write left in `folder`
// (older than a minute: a second game may be writing right now).
void sweep_stale_temp_files(const std::string& folder);

// Reads a small file of ours: only a regular file, never through a symlink,
// never waiting on a FIFO, at most `max_bytes` (one more is read, so the
// caller can tell a longer file). False when there is none such.
bool read_own_file(const std::string& path, size_t max_bytes, std::string& out);

// A whole word of our own files as a number in [lo, hi]; anything else (a
// sign, a letter, too big) is no number, so a damaged line is refused whole.
bool whole_number(const std::string& word, int32_t lo, int32_t hi, int32_t& out);

// True when a new file can be made in `dir` (asked of the system, which heeds
// root, read-only mounts and ACLs; no trial file is made).
bool folder_takes_new_files(const std::string& dir);

// A test's seam: run once a write's temporary file is complete, just before
// it takes the file's place (a second game's save can be run there). Null: none.
void set_write_pause_for_tests(void (*pause)(void* context), void* context);

// Reads <folder>/<name>.txt (at most the bytes any level needs), never creating it.
LevelError read_level_file(const std::string& folder, const std::string& name, std::vector<uint8_t>& out);
// The level in `data`, when the game can play it.
LevelError level_from_bytes(const std::vector<uint8_t>& data, LevelData& out);
// A whole file brought in as a level (the web page's upload), checked as the
// editor's open reads it; a file longer than any level can need is too big.
LevelError check_level_file(const std::vector<uint8_t>& bytes);
// Writes <folder>/<name>.txt through a temporary file; the old file stays
// whole when anything fails.
LevelError write_level_file(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes);
