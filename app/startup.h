// Creating the window record and the window's load step.
#pragma once
#include <string>

struct Form1;

// Builds every surface and control as the window is created, with the
// pictures stored with the program.
void form_create(Form1& f, const std::string& program_folder);
// The load step: start values, passwords, beams, status bars, menus, intro.
void form_load(Form1& f);
// The status bars in place and the LED font built (part of the load step).
void init_status_ui(Form1& f);

