// The game's three modes and the switch between them: the screen of each,
// play begun from the level loaded last, and a designer's test run.
#pragma once
#include <cstdint>

struct Form1;

void set_game_mode(Form1& f, int16_t mode);
// Marks play as a test run or not: its pause menu leads back to the editor.
void mark_test_run(Form1& f, bool on);
