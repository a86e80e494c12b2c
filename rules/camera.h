// The camera's share of the input stage and of the hero's steps; the walking
// code calls these, the play frame calls the stages declared in rules.h.
#pragma once
#include <cstdint>

struct GameState;
struct Keyboard;

void scroll_return(GameState& g);  // a hand-scrolled view goes back, a row before a column
void scroll_keys(GameState& g, Keyboard& k);   // Shift with an arrow key starts a hand-scroll step

// One movement frame of a step in direction `dir`: the map slides 4 pixels
// under the hero when the camera follows that step.
void follow_move(GameState& g, int32_t dir);
// The end of a step in direction `dir`: the followed camera's cell offset moves
// on by one. Leaves cam_follow alone.
void follow_end(GameState& g, int32_t dir);
