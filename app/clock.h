// Time: the tick count and the three timers (app/loop.h runs them).
#pragma once
#include <cstdint>
#include <climits>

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

// No frame will change the picture without an event (see quiet_frames).
constexpr int64_t QUIET_FOREVER = INT64_MAX / 4;
