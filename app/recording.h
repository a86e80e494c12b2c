// Recordings: a level played is its start (a built-in level, or the level's
// bytes) and the input of every play frame. Replayed through the same frames
// from the same start, it plays out exactly as it did.
//
// The text form, one item a line (see README.md):
//   zorkin recording 1
//   level 5                  a built-in level, or
//   bytes 0a0a00...          the level's bytes in hex
//   number 5                 the level number it was played as (floor, password)
//   keys 0 0 0 0 0 0         the edge state of each polled key when play began
//   12 .                     a run: so many frames with these keys down
//   30 R                       (E Escape, S Shift, L U R D the arrows, . none)
//   resume                   play went on from the pause menu here
//   undo                     a step was taken back here (written by earlier
//                            versions of the game, which logged every frame
//                            played; now the steps taken back are left out)
//   end won 12 5 6           how it ended, steps, hero column and row
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/input.h"

struct Form1;

// The most frames (and marks) one recording holds: an hour of play at 64
// frames a second, far above any real level (the longest stored solution
// takes about 17 000), so a tiny damaged file cannot ask for days of replay.
constexpr uint32_t RECORDING_MAX_FRAMES = 64 * 60 * 60;

struct Recording {
    int builtin = -1;            // the built-in level, or -1: `bytes` hold it
    std::vector<uint8_t> bytes;
    int16_t number = 0;          // lev_no while it was played
    uint8_t start_keys[POLLED_KEY_COUNT] = {};
    std::vector<FrameInput> frames;
    std::vector<uint32_t> resumes;  // frame indices before which play was resumed, rising
    std::vector<uint32_t> undos;    // frame indices before which a step was taken back, rising;
                                    // at one index the resumes come first
    std::string outcome = "none";   // won, lost, or none when play was left first
    int steps = 0, hero_x = 0, hero_y = 0;
};

std::string recording_text(const Recording& r);
bool parse_recording(const std::string& text, Recording& out, std::string& error);

// The game's recorder; off unless asked for. What it writes is the play
// session's: the level's start and the frames that stand.
struct Recorder {
    bool on = false;
    std::string folder;   // each recording is written there; empty: only kept in `last`
    bool active = false;  // the play in the session is written when it ends
    Recording last;       // the last one finished
    bool have_last = false;
    int written = 0;      // files written
    std::string error;    // the last write that failed
};

struct PlaySession;
struct GameState;
// The session's play as a recording: its start and every frame that stands,
// ending as `outcome` says with the steps and the hero of `g`.
Recording session_recording(const PlaySession& s, const GameState& g, const char* outcome);

// Records every level played from now on; with a folder, each into a new file there.
void record_levels(Form1& f, const std::string& folder);
// Play begins: its session is written when it ends.
void start_recording(Form1& f);
// A step was taken back after the level ended: the play goes on, and is
// written again, as a new file, when it ends (the file written at the end stays).
void reopen_recording(Form1& f);
// The level ended ("won" or "lost") in the frame just played.
void end_recording(Form1& f, const char* outcome);
// Play was left (or the program ends) before the level ended.
void stop_recording(Form1& f);
