// Level sets on the disk: the files a player brings in are copied, as they
// are, into $XDG_DATA_HOME/zorkin/sets/ (by default ~/.local/share/zorkin/sets/),
// with a Sokoban solution file beside them; the original is never touched.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_set.h"

// $XDG_DATA_HOME/zorkin/sets, or ~/.local/share/zorkin/sets; empty when neither says where.
std::string sets_folder();
// Reads a whole file of at most SOKOBAN_MAX_BYTES: only a regular file (a FIFO
// or a device is refused at once), a longer one without reading it.
SetFileError read_set_file(const std::string& path, std::vector<uint8_t>& out);
// Copies `bytes` into `folder` under the name of `source_path` (a number added
// where another file has that name; the same bytes already there are taken as
// they are) through a temporary file and a rename. The name it lies under goes
// to `stored`; false when it could not be written.
bool store_set_file(const std::string& folder, const std::string& source_path, const std::vector<uint8_t>& bytes,
                    std::string& stored);
// The set files of the folder (not their solution files, nor a save's
// temporary files), by name.
std::vector<std::string> set_files(const std::string& folder);
// The solution file beside a set file: the same name ending in .sol.
std::string solution_path(const std::string& set_path);
