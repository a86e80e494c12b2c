// The window's sounds: every sound of the game, read once from the program's
// resources, mixed by us into one audio stream that runs only while a sound
// plays. Without an audio device the game is silent and says so once on
// standard error.
#pragma once
#include <QAudioSink>
#include <QIODevice>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/sound/sound_list.h"

struct Form1;

// One sound playing: which, and how many of its samples are out.
struct Voice {
    int id = 0;
    size_t at = 0;
};

// A sound's 16-bit little-endian samples, read where they lie (in the
// program's resources), not copied.
struct SoundSamples {
    const char* bytes = nullptr;
    size_t count = 0;
};
// Our sounds by id (count 0: that sound is missing).
using SoundBank = SoundSamples[SOUND_COUNT];

// Writes the next `count` samples of the voices, summed, scaled by `volume` and
// held within 16 bits, to `out`; moves the voices on and drops the ended ones.
void mix_voices(std::vector<Voice>& voices, const SoundBank& bank, float volume, int16_t* out, size_t count);
// The samples inside a 16-bit, one-channel WAV file at SOUND_RATE; none for
// anything else.
SoundSamples samples_of_wav(const char* file, size_t size);

// What the audio stream pulls: the voices mixed, then a short silence so the
// last sound has left the device before the stream stops.
struct Mixer : QIODevice {
    SoundBank bank;
    std::vector<Voice> voices;
    size_t tail = 0;  // samples of silence still to give after the last voice
    qint64 readData(char* data, qint64 max) override;
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }
};

struct Sounds {
    Mixer mixer;
    bool looked[SOUND_COUNT] = {};     // the sound was looked up in the resources
    std::unique_ptr<QAudioSink> sink;
    bool tried = false;  // the device was looked for
    bool silent = false;
};

// Finds the audio device.
void open_sounds(Sounds& s);
// Starts the sounds the game queued (with sound off, silences what still
// sounds); a sound is read from the program's resources when it first plays.
void play_sounds(Sounds& s, const std::vector<uint8_t>& ids, bool sound_on);
