// The frame the loop runs: the close button, then the frame of the mode; the
// play frame reads the keys once, runs the play session's tick and draws the
// play view between its halves.
#pragma once

struct Form1;

void run_frame(Form1& f);
void play_frame(Form1& f);
void draw_close_button(Form1& f);
bool close_button_current(const Form1& f);  // the button already shows its look
