// The built-in levels' names, from the name lines of their level files; the
// build makes the table (zorkin-level names).
#pragma once

// The name of built-in level n; "" for a level without one or no such level.
const char* builtin_level_name(int n);
