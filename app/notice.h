// A short sign over the top right corner of the window, above everything:
// what a key did that shows nowhere else (M: sound off or on). It goes by
// itself after a moment; the clock wakes the window for that.
#pragma once
#include <cstdint>
#include <string>

struct Form1;

// How long a sign shows, in ms.
constexpr int64_t NOTICE_MS = 1500;

// Shows `text` from now for NOTICE_MS (a sign already there is replaced).
void show_notice(Form1& f, const std::string& text);
// The sign's time is up (the clock calls it when `notice_until` falls due).
void notice_over(Form1& f);
