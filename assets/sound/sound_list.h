// The game's sounds: an id and a file name each (sounds/NAME.wav in the build,
// :/sounds/NAME.wav in the program). The generator, the game and the window
// share this list.
#pragma once

#define ZORKIN_SOUNDS(X)              \
    X(SND_STEP, "step")               \
    X(SND_PUSH, "push")               \
    X(SND_LAND, "land")               \
    X(SND_REFUSED, "refused")         \
    X(SND_BEAM_HIT, "beam_hit")       \
    X(SND_FUSE, "fuse")               \
    X(SND_BLAST, "blast")             \
    X(SND_FIRE, "fire")               \
    X(SND_HIT, "hit")                 \
    X(SND_WIN, "win")                 \
    X(SND_VICTORY, "victory")         \
    X(SND_CLICK, "click")             \
    X(SND_WRONG, "wrong")             \
    X(SND_PLACE, "place")

enum SoundId {
#define ZORKIN_SOUND_ID(id, name) id,
    ZORKIN_SOUNDS(ZORKIN_SOUND_ID)
#undef ZORKIN_SOUND_ID
    SOUND_COUNT
};

inline const char* sound_name(int id) {
    static const char* const NAMES[] = {
#define ZORKIN_SOUND_NAME(id, name) name,
        ZORKIN_SOUNDS(ZORKIN_SOUND_NAME)
#undef ZORKIN_SOUND_NAME
    };
    return id >= 0 && id < SOUND_COUNT ? NAMES[id] : "";
}

// Every sound is made at this rate, 16-bit, one channel.
constexpr int SOUND_RATE = 22050;
