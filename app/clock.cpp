#include "app/clock.h"

#include "app/form.h"

int64_t tick_count(int64_t now_ms) {
    if (now_ms < 0) now_ms = 0;
    return (now_ms * 64 / 1000) * 1000 / 64;
}

int64_t tick_count(const Form1& f) { return tick_count(f.io.now_ms); }

void timer_enable(Form1& f, Timer& t, bool on) {
    if (on && !t.enabled) {
        t.due = f.io.now_ms + t.interval;
        // The clock's first second counts only its own frames, not those
        // of a second cut short when it stopped.
        if (&t == &f.timer2) f.ui.frames = 0;
    }
    t.enabled = on;
}

void timer_set_interval(Form1& f, Timer& t, int32_t interval) {
    t.interval = interval;
    if (t.enabled) t.due = f.io.now_ms + interval;  // a new interval restarts the count
}
