// The window's sounds: one effect per sound of the game, loaded from the
// program's resources, played as the game queues them. Without an audio
// device the game is silent and says so once on standard error.
#pragma once
#include <QSoundEffect>
#include <memory>

#include "assets/sound/sound_list.h"

struct Form1;

struct Sounds {
    std::unique_ptr<QSoundEffect> effect[SOUND_COUNT];
    bool tried = false;  // the device was looked for
    bool silent = false;
};

// Finds the audio device and loads every sound (they load in the background).
void open_sounds(Sounds& s);
// Plays what the game queued and empties the queue.
void play_queued(Sounds& s, Form1& f);
