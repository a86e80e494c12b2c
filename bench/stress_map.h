// A 35 x 35 map full of lasers, mirrors and burning fire: the heaviest work a
// frame and the beam trace can be given.
#pragma once

struct Form1;

constexpr int STRESS_SIDE = 35;

// Puts the stress map into the grid and the game state, in play mode, with
// the camera over its middle; the beams are left to trace.
void load_stress_map(Form1& f);
