// Walking, pushing and the camera: not built yet, so a level stands still.
#include "app/form.h"
#include "rules/rules.h"

void play_input(Form1&) {}
void scroll_animate(Form1&) {}
void camera_follow(Form1&) {}
void walk_and_push(Form1&) {}
void push_animate(Form1&) {}
void hero_animate(Form1&) {}
