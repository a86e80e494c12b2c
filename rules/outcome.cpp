// Bombs, fire and the end of a level: not built yet.
#include "app/form.h"
#include "rules/rules.h"

void update_cells(Form1&) {}
void end_tests(Form1&) {}
void end_fade(Form1&) {}
