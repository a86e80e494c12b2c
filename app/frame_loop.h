// Time, the frame loop, the one-second clock, the mode switch and the play frame.
//
// The game is a deterministic machine: advance(now) runs, in time order, every
// timer tick and frame that falls due up to now. Input events are applied
// between two advance calls.
#pragma once
#include <cstdint>
#include <string>

struct Form1;
struct Timer;

constexpr int32_t TIMER1_INTERVAL = 10;
constexpr int32_t TIMER2_INTERVAL = 1000;
constexpr int32_t TIMER3_INTERVAL = 1;

// The tick count: now_ms quantised to the 64-per-second step of a desktop
// system timer, so the frame gate runs 64 frames a second.
int64_t tick_count(int64_t now_ms);
int64_t tick_count(const Form1& f);

void timer_enable(Form1& f, Timer& t, bool on);
void timer_set_interval(Form1& f, Timer& t, int32_t interval);

void advance(Form1& f, int64_t now_ms);
// After the window was held (a modal box): ticks that fell due meanwhile run
// once, now, as a desktop timer delivers them, instead of in a burst.
void skip_to(Form1& f, int64_t now_ms);
// When the next timer tick or frame falls due; INT64_MAX when nothing will.
int64_t next_due(const Form1& f);

// How many frames may run from now, with the keys as they are and no other
// event, before one of them can change what the window shows: 0 when the
// next frame may; QUIET_FOREVER when none will. Read from the game's own
// counters (animation steps, fuses, fires, the fade, the hero's walk).
constexpr int64_t QUIET_FOREVER = INT64_MAX / 4;
int64_t quiet_frames(const Form1& f);
// When the window must next be brought up to date: the next timer tick, or
// the first frame that can change the picture; INT64_MAX when nothing will
// happen without an event. The frames before it run all the same, one by
// one at their own moments, when advance() is next called.
int64_t next_wake(const Form1& f);

// Out of the menus, while surfaces laid on the window cover it whole (play
// with its bars, the editor), its own image of 1.2 MB is let go; as soon as
// any of it shows again it is unpacked anew, with the menu logo if it had it.
// Run after every handler and frame.
void fit_window_image(Form1& f);

void timer2_tick(Form1& f);  // the one-second clock
void set_game_mode(Form1& f, int16_t mode);
void play_frame(Form1& f);
// Stages 6 to 15 of a play frame: input, movement, cells, the drawing (when
// `draw`), the re-trace and the end tests. The solver runs them without drawing.
void play_rules(Form1& f, bool draw);
void report_progress(Form1& f, int16_t percent);
void draw_close_button(Form1& f);
bool close_button_current(const Form1& f);  // the button already shows its look

// A modal error box; a fatal one ends the program when closed, and nothing
// more of the running handler happens.
void show_error(Form1& f, const std::string& text, const std::string& title, bool fatal);
[[noreturn]] void end_program(Form1& f);

extern const char* const TEXT_DAMAGED_DATA;
