// Laser beams: not built yet, so no square carries a beam.
#include "app/form.h"
#include "rules/rules.h"

void trace_beams(Form1&) {}
