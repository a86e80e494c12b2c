// The status line in the bottom bar, beside the fps: the level's number and
// name (or the designer's map), steps, play time and, where covering the goal
// squares can win the level, the goals covered. Its label changes only when
// one of these does.
#pragma once
#include <cstdint>
#include <string>

struct Form1;

// What the line shows; `level` -1 for a map played from the editor.
struct StatusValues {
    int level = -1;
    std::string name;
    int32_t steps = 0, secs = 0, goals = 0, covered = 0;
    std::string set;  // a level of a set: its set's name (and `level` its number there)
    bool operator==(const StatusValues&) const = default;
};

StatusValues status_values(const Form1& f);
// Sets the label's text from the state now; run by a play frame in which the
// rules did something, the clock, the switch into play and an undo.
void update_status_line(Form1& f);
