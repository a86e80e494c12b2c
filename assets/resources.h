// What the program carries inside it: its pictures and the built-in levels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/surface.h"

// A picture stored with the program, by its surface name; false if none.
bool stored_picture(const std::string& name, Picture& out);
// The same unpacked straight into `rows` (width * height pixels, row by row),
// when the stored picture has exactly that size; false otherwise, with
// `rows` then holding anything.
bool stored_picture_rows(const std::string& name, int32_t width, int32_t height, uint32_t* rows);
// Whether the stored picture is there with exactly this size (its pixels are
// not unpacked: whether they unpack is known only when they are).
bool stored_picture_has_size(const std::string& name, int32_t width, int32_t height);
// Resource "CUSTOM" number n as bytes; false if there is none.
bool custom_resource(int number, std::vector<uint8_t>& out);

// A test's seam: the picture pack the program carries, and another one (a
// damaged copy) read in its place until set back with (nullptr, 0).
std::vector<uint8_t> picture_pack_bytes();
void use_picture_pack_for_tests(const uint8_t* bytes, size_t size);
