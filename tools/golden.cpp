/*
 * Builds one text line for a built-in level by parsing its stored solution, replaying it on the
 * built-in level with no trailing wait, and printing the outcome, counts, hashes and sounds.
 */
#include "tools/golden.h"

#include <cstdio>
#include <vector>

#include "assets/sound/sound_list.h"
#include "tools/replay.h"

bool golden_solution_line(int level, std::string& line, std::string& error) {
    std::vector<Move> moves;
    ReplayResult r;
    // A null level pointer plays built-in level `level`; 0 is the number of frames waited after
    // the last move.
    if (!parse_moves(builtin_solution(level), moves, error) || !replay_level(nullptr, level, moves, 0, r, error))
        return false;
    char head[200];
    // Both hashes print as 16 zero-padded hex digits; text past 199 characters is cut off.
    std::snprintf(head, sizeof head, "level %d outcome %s steps %d hero %d %d frames %ld cells %016llx state %016llx sounds",
                  level, outcome_name(r.outcome), r.steps, r.hero_x, r.hero_y, r.frames,
                  static_cast<unsigned long long>(r.cells), static_cast<unsigned long long>(r.state));
    line = head;
    // Sounds follow in the order the replay recorded them, each as name@frame.
    for (const auto& [id, frame] : r.sounds) line += " " + std::string(sound_name(id)) + "@" + std::to_string(frame);
    return true;
}
