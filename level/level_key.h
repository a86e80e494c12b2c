// A level's key: a hash of what the game plays of it (the size, the start
// camera, the hero, the cells and the goals under objects), so that its
// records follow the level and not the file it came in. The header's two
// reserved bytes and any bytes after the level play no part.
#pragma once
#include <cstdint>
#include <string>

#include "level/level_format.h"

uint64_t level_key(const LevelData& level);
// 16 lower-case hex digits.
std::string level_key_text(uint64_t key);
// The 16 hex digits back; false for anything else.
bool parse_level_key(const std::string& text, uint64_t& key);
