// Hashes of the game state, so that two runs of a level can be compared exactly.
#pragma once
#include <cstdint>

#include "rules/game_state.h"

// kind and dir of every cell of the level area: rows 0 .. map_h + 1 and
// columns 0 .. map_w + 1.
uint64_t cells_hash(const GameState& g);
// Those cells whole (every field), and every field of the game state that the
// rules read or write (see README.md).
uint64_t state_hash(const GameState& g);
