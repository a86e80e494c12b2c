#include "assets/resources.h"

#include "assets/pak.h"

#ifndef ZORKIN_STORED_PICTURES
#include <zlib.h>
#endif

#include <cstring>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

// The two packs, linked in by resources.S.
extern "C" const uint8_t zorkin_pictures_pak[];
extern "C" const uint8_t zorkin_pictures_pak_end[];
extern "C" const uint8_t zorkin_levels_pak[];
extern "C" const uint8_t zorkin_levels_pak_end[];

namespace {

// The picture pack read: the program's own, or a test's.
const uint8_t* pictures_begin = zorkin_pictures_pak;
const uint8_t* pictures_end = zorkin_pictures_pak_end;

// Once unpacked, the packed bytes need not stay in memory: the pages wholly
// inside them are handed back, and read from the program file again if the
// picture is unpacked once more. The whole pack is handed back each time, as
// reading one picture also maps its neighbours' pages.
void forget_pages(const uint8_t* bytes, size_t len) {
#ifdef __linux__
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(bytes) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes) + len) / page * page;
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#else
    (void)bytes;
    (void)len;
#endif
}

}  // namespace

// A stored picture: u32 width, u32 height, then its 0xffRRGGBB pixels row by
// row, deflated (zlib); anything that does not inflate to exactly that size is refused.
namespace {

// The packed bytes of a picture and its size; false when there is none or it is too large.
bool packed_picture(const std::string& name, const uint8_t*& bytes, size_t& len, uint32_t& w, uint32_t& h) {
    if (!pak_find(pictures_begin, size_t(pictures_end - pictures_begin), name, &bytes, &len)) return false;
    if (len < 8) return false;
    std::memcpy(&w, bytes, 4);
    std::memcpy(&h, bytes + 4, 4);
    return w <= 4096 && h <= 4096;
}

// Inflates the pixels of a packed picture into `to` (w * h of them); false unless it fills them exactly.
// The web build's pack holds them inflated already (it has no zlib).
bool inflate_into(const uint8_t* bytes, size_t len, uint32_t* to, size_t count) {
#ifdef ZORKIN_STORED_PICTURES
    const bool whole = len - 8 == count * 4;
    if (whole) std::memcpy(to, bytes + 8, count * 4);
#else
    uLongf size = count * 4;
    const bool whole = uncompress(reinterpret_cast<Bytef*>(to), &size, bytes + 8, len - 8) == Z_OK && size == count * 4;
#endif
    // Only the program's own pack lies in pages read from the program file.
    if (pictures_begin == zorkin_pictures_pak)
        forget_pages(zorkin_pictures_pak, size_t(zorkin_pictures_pak_end - zorkin_pictures_pak));
    return whole;
}

}  // namespace

bool stored_picture(const std::string& name, Picture& out) {
    const uint8_t* bytes = nullptr;
    size_t len = 0;
    uint32_t w = 0, h = 0;
    if (!packed_picture(name, bytes, len, w, h)) return false;
    std::vector<uint32_t> pixels(size_t(w) * h);
    if (!inflate_into(bytes, len, pixels.data(), pixels.size())) return false;
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.pixels = std::move(pixels);
    return true;
}

bool stored_picture_rows(const std::string& name, int32_t width, int32_t height, uint32_t* rows) {
    const uint8_t* bytes = nullptr;
    size_t len = 0;
    uint32_t w = 0, h = 0;
    if (!packed_picture(name, bytes, len, w, h) || int64_t(w) != width || int64_t(h) != height) return false;
    return inflate_into(bytes, len, rows, size_t(w) * h);
}

bool stored_picture_has_size(const std::string& name, int32_t width, int32_t height) {
    const uint8_t* bytes = nullptr;
    size_t len = 0;
    uint32_t w = 0, h = 0;
    return packed_picture(name, bytes, len, w, h) && int64_t(w) == width && int64_t(h) == height;
}

std::vector<uint8_t> picture_pack_bytes() { return std::vector<uint8_t>(zorkin_pictures_pak, zorkin_pictures_pak_end); }

void use_picture_pack_for_tests(const uint8_t* bytes, size_t size) {
    pictures_begin = bytes ? bytes : zorkin_pictures_pak;
    pictures_end = bytes ? bytes + size : zorkin_pictures_pak_end;
}

bool custom_resource(int number, std::vector<uint8_t>& out) {
    const uint8_t* bytes = nullptr;
    size_t len = 0;
    if (!pak_find(zorkin_levels_pak, zorkin_levels_pak_end - zorkin_levels_pak, "CUSTOM/" + std::to_string(number),
                  &bytes, &len))
        return false;
    out.assign(bytes, bytes + len);
    return true;
}
