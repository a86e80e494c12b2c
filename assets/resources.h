// What the program carries inside it: its pictures and the built-in levels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/surface.h"

// A picture stored with the program, by its surface name; false if none.
bool stored_picture(const std::string& name, Picture& out);
// Resource "CUSTOM" number n as bytes; false if there is none.
bool custom_resource(int number, std::vector<uint8_t>& out);
