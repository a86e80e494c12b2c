// The slideshows (the intro, the story, the victory) and the full-screen
// stills they and the outcome screens show.
#pragma once
#include <cstdint>

struct Form1;

void timer3_tick(Form1& f);  // one step of the running slideshow
void start_slideshow(Form1& f, int32_t kind);

struct Surface;
// The full-screen stills (S_PWIN .. S_ENDK) stay packed in the program until
// shown: eight of them unpacked would hold 8 MB for a few seconds of use.
bool is_still(int id);
// Copies still `id` whole into dst at (x, y). An empty still surface is
// unpacked for the copy and emptied again; one that holds pixels is used as is.
void copy_still(Form1& f, Surface& dst, int32_t x, int32_t y, int id);
// The credits close (a click, Escape, Enter or Space): false when they were not open.
bool close_credits(Form1& f);
