// The readable level text of assets/levels/: header lines, then one
// character per cell. Pure routines, shared by the game and the level tool.
//
//   ; comment lines start with ';' (also blank lines), before and after the map
//   name Sklad        optional: the level's name, the rest of the line
//   size 10 10        width, height
//   camera 0 2        start camera column, row
//   hero 6 8          hero start column, row
//   reserved 0 0      optional: header bytes 0 and 3 (written only when not 0)
//   map
//   ##########        `height` lines of `width` cells each
//
// Cells: . floor  + goal floor  # wall  o stone  O stone (second picture)
//        b bomb  < > ^ v laser pointing left, right, up, down
//        \ mirror top-left to bottom-right  / mirror bottom-left to top-right
//        ~ fire  F flag  [K,D] any other kind K and dir D (decimal 0..255)
//        * stone (second picture) on a goal square  [K,D+] kind K, dir D on a goal square
#pragma once
#include <string>

#include "level/level_format.h"

// With a `name` line first when `name` is not empty.
std::string level_to_text(const LevelData& level, const std::string& name = "");
// False with a message naming the line when the text is not a level. The
// name line's text goes to `name` ("" without one); the binary level has no name.
bool level_from_text(const std::string& text, LevelData& out, std::string& error, std::string* name = nullptr);
