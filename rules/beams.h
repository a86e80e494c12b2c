// The beam trace with a record of what it did to the map in play mode.
#pragma once
#include <cstdint>
#include <vector>

struct Form1;

// In play mode a beam sets an emitter on fire or lights a bomb; the trace can
// list these in the order it made them.
struct BeamEvent {
    int16_t what;  // KIND_FIRE: an emitter set on fire; KIND_BOMB: a bomb whose lit went 0 -> -1
    int32_t x, y;  // column, row
    bool operator==(const BeamEvent&) const = default;
};

// trace_beams, appending each event to `events` when it is not null.
void trace_beams_logged(Form1& f, std::vector<BeamEvent>* events);
