// What the player hears: sounds are data, like the pictures. Handlers and
// frames queue the sounds of what happened in f.sounds; the window plays and
// empties the queue after each of them. M turns sound off and on, and the
// choice is kept in the player's settings.
#pragma once
#include "app/key_codes.h"
#include <string>

#include "assets/sound/sound_list.h"
#include "rules/rules.h"

struct Form1;


// Queues a sound unless sound is off.
void queue_sound(Form1& f, int id);
// The sounds of what the rules reported in a play frame.
void queue_rule_sounds(Form1& f, const RuleEvents& ev);
// Play begins, or a step is taken back: the stones beams end on now make
// no sound later.
void note_beam_stops(Form1& f);

// The settings file: $XDG_CONFIG_HOME/zorkin/settings (by default
// ~/.config/zorkin/settings); empty when neither says where.
std::string settings_path();
// Reads the sound setting (a missing or unreadable file leaves sound on).
void load_sound_setting(Form1& f);
// M: sound off or on, kept in the settings file.
void toggle_sound(Form1& f);
