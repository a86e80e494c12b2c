// The end of a level as the window shows it: the outcome screen and its fade
// with the password, time and steps, the victory slideshow after the last
// level, the recording and the progress of a level won.
#pragma once
#include "rules/rules.h"

struct Form1;

// What the rules reported, as the window shows it: the sounds, and the
// level's end when they report one.
void show_rule_events(Form1& f, const RuleEvents& ev);
// Only the level's end among them, when they report one.
void end_level_by(Form1& f, const RuleEvents& ev);
// The window's share of a level's end, as player_dead says it ended: the
// outcome screen and its fade, or the victory slideshow.
void finish_level(Form1& f);
// One frame of the outcome screen's fade over the play view; at its end the
// game waits in menu mode for the pause menu.
void end_fade(Form1& f);
