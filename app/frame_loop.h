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

void timer2_tick(Form1& f);  // the one-second clock
void set_game_mode(Form1& f, int16_t mode);
void play_frame(Form1& f);
// Stages 6 to 15 of a play frame: input, movement, cells, the drawing (when
// `draw`), the re-trace and the end tests. The solver runs them without drawing.
void play_rules(Form1& f, bool draw);
void report_progress(Form1& f, int16_t percent);
void draw_close_button(Form1& f);

// A modal error box; a fatal one ends the program when closed, and nothing
// more of the running handler happens.
void show_error(Form1& f, const std::string& text, const std::string& title, bool fatal);
[[noreturn]] void end_program(Form1& f);

extern const char* const TEXT_DAMAGED_DATA;
