// Undo and redo in play, as the window has them: a step taken back, or played
// again, over the play session, with the window back in play.
#pragma once

struct Form1;

// A step may be taken back now: in play, or after a loss until the player
// picks an entry of the pause menu.
bool can_undo(const Form1& f);
// Takes back the last step (from the start of the level's first step, the
// level's start) and brings the game back into play. False when nothing was done.
bool undo_step(Form1& f);
// Plays again the last step taken back, at once. False when nothing was done.
bool redo_step(Form1& f);
// A pause menu entry was picked: a lost level is not taken back after it.
void close_undo(Form1& f);
