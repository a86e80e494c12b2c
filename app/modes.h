// The game's modes and its frames: the mode switch, the frame the loop runs
// in each mode, the play frame with the window's share of a level's end, and
// the window's own image.
#pragma once
#include <cstdint>

#include "rules/rules.h"

struct Form1;

void set_game_mode(Form1& f, int16_t mode);
// One frame of the frame loop: the close button, then the mode's own frame.
void run_frame(Form1& f);
// Reads the keys, runs the rules, draws the play view between their halves
// and shows what the rules report.
void play_frame(Form1& f);
// What the rules reported, as the window shows it: the sounds, the outcome
// screens and labels, the victory slideshow.
void show_rule_events(Form1& f, const RuleEvents& ev);
// Only the level's end among them, when they report one.
void end_level_by(Form1& f, const RuleEvents& ev);
// The window's share of a level's end, as player_dead says it ended: the
// outcome screen and its fade, or the victory slideshow.
void finish_level(Form1& f);

// While surfaces laid on the window cover it whole (play with its bars, the
// editor, the loading screen and the slideshows), its own image of 1.2 MB is
// let go; as soon as any of it shows again it is unpacked anew, with the menu
// logo if it had it.
// Run after every handler and frame.
void fit_window_image(Form1& f);

void report_progress(Form1& f, int16_t percent);
void draw_close_button(Form1& f);
bool close_button_current(const Form1& f);  // the button already shows its look
