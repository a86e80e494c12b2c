#include "assets/resources.h"

#include "assets/pak.h"

#include <zlib.h>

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

// Once unpacked, the packed bytes need not stay in memory: the pages wholly
// inside them are handed back, and read from the program file again if the
// picture is unpacked once more.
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
bool stored_picture(const std::string& name, Picture& out) {
    const uint8_t* bytes = nullptr;
    size_t len = 0;
    if (!pak_find(zorkin_pictures_pak, zorkin_pictures_pak_end - zorkin_pictures_pak, name, &bytes, &len)) return false;
    if (len < 8) return false;
    uint32_t w, h;
    std::memcpy(&w, bytes, 4);
    std::memcpy(&h, bytes + 4, 4);
    if (w > 4096 || h > 4096) return false;
    std::vector<uint32_t> pixels(size_t(w) * h);
    uLongf size = pixels.size() * 4;
    if (uncompress(reinterpret_cast<Bytef*>(pixels.data()), &size, bytes + 8, len - 8) != Z_OK ||
        size != pixels.size() * 4)
        return false;
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.pixels = std::move(pixels);
    forget_pages(bytes, len);
    return true;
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
