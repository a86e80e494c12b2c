// Reading and writing GIF pictures (the editor's tile files).
#pragma once
#include <string>

#include "render/surface.h"

// Reads the first image of a GIF file; false when it is missing or unreadable.
bool load_gif(const std::string& path, Picture& out);
