// The editor's commands, shared between its files.
#pragma once
#include <cstdint>

struct Form1;

// Tools and the map size (tools.cpp).
void choose_tool(Form1& f, int control);
void new_map(Form1& f);
void size_box_lost_focus(Form1& f, int control);

// Dialogs, test run and leaving (files.cpp).
void save_command(Form1& f);
void open_command(Form1& f);
void test_run(Form1& f);
void leave_editor(Form1& f);

// The sheet that draws a kind in the editor, or -1 when there is none.
int editor_sheet(int16_t kind);
