// A built-in level's stored solution as it plays: one line with its outcome,
// steps, hero, frames, both state hashes and every sound with its frame.
// tests/golden/solutions.txt holds these lines as the game played them when
// the solutions were last stored, so that a change of the rules that still
// wins is seen at once. `zorkin-level golden` writes them anew.
#pragma once
#include <string>

// False with `error` set when the solution does not replay.
bool golden_solution_line(int level, std::string& line, std::string& error);
