// The game is a deterministic machine: advance(now) runs, in time order, every
// timer tick and frame that falls due up to now. Input events are applied
// between two advance calls.
#pragma once
#include <cstdint>

#include "app/clock.h"

struct Form1;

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
int64_t quiet_frames(const Form1& f);
// When the window must next be brought up to date: the next timer tick, or
// the first frame that can change the picture; INT64_MAX when nothing will
// happen without an event. The frames before it run all the same, one by
// one at their own moments, when advance() is next called.
int64_t next_wake(const Form1& f);

void timer2_tick(Form1& f);  // the one-second clock
