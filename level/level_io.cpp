// Level storage: not built yet, so loading leaves the grid empty.
#include "level/level_io.h"

#include "app/form.h"

void load_level(Form1&, const std::string&, int16_t) {}
void save_level(Form1&, const std::string&) {}
