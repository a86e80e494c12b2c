// The game rules run by the play frame, in the order it runs them.
#pragma once
#include <cstdint>

struct Form1;

void play_input(Form1& f);      // walking keys or the return of a hand-scrolled view, then the hand-scroll keys
void scroll_animate(Form1& f);  // hand-scroll animation
void camera_follow(Form1& f);   // camera-follow request
void walk_and_push(Form1& f);   // push start and walking
void push_animate(Form1& f);    // push animation and landing
void hero_animate(Form1& f);    // hero animation counters
void update_cells(Form1& f);    // flags, fuses, explosions, fire
void end_tests(Form1& f);       // beam or fire on the hero, the flag, all goals covered
void end_fade(Form1& f);        // the end-of-level fade with its texts

void explode_bomb(Form1& f, int c, int r);  // the blast of the bomb at column c, row r
int16_t all_goals_covered(Form1& f);        // -1 when every goal square holds a stone, else 0
void finish_level(Form1& f);                // lost, won, or the last level won for good

void trace_beams(Form1& f);
