// web_pictures OUT PICTURES_PAK TILE_FOLDER: the picture pack for the web
// build. The web build has neither zlib nor giflib, so every picture is
// written inflated (u32 width, u32 height, the pixels as they are), and the
// editor's tile files are added as pictures named "editor_gfx/FILE".
// Runs on the build machine, where both libraries are.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/pak.h"
#include "platform/gif.h"

namespace {

uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Every entry of a pack, in order; false when it is damaged.
bool read_pak(const std::vector<uint8_t>& data, std::vector<PakEntry>& out) {
    if (data.size() < 8 || std::memcmp(data.data(), "ZPAK", 4) != 0) return false;
    size_t at = 8;
    for (uint32_t i = 0, n = u32(data.data() + 4); i < n; ++i) {
        if (data.size() - at < 4) return false;
        const uint32_t name_len = u32(data.data() + at);
        at += 4;
        if (data.size() - at < name_len + 4ull) return false;
        PakEntry e;
        e.name.assign(reinterpret_cast<const char*>(data.data() + at), name_len);
        at += name_len;
        const uint32_t len = u32(data.data() + at);
        at += 4;
        if (data.size() - at < len) return false;
        e.bytes.assign(data.begin() + long(at), data.begin() + long(at + len));
        at += len;
        out.push_back(std::move(e));
    }
    return true;
}

// A packed picture with its pixels inflated; false when they do not inflate to its size.
bool inflated(const PakEntry& e, std::vector<uint8_t>& out) {
    if (e.bytes.size() < 8) return false;
    const uint32_t w = u32(e.bytes.data()), h = u32(e.bytes.data() + 4);
    if (w > 4096 || h > 4096) return false;
    out.assign(e.bytes.begin(), e.bytes.begin() + 8);
    out.resize(8 + size_t(w) * h * 4);
    uLongf size = uLongf(w) * h * 4;
    return uncompress(out.data() + 8, &size, e.bytes.data() + 8, e.bytes.size() - 8) == Z_OK && size == uLongf(w) * h * 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: web_pictures OUT PICTURES_PAK TILE_FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), {});
    std::vector<PakEntry> packed, entries;
    if (!read_pak(data, packed)) {
        std::fprintf(stderr, "web_pictures: %s is not a picture pack\n", argv[2]);
        return 1;
    }
    for (const PakEntry& e : packed) {
        PakEntry plain{e.name, {}};
        if (!inflated(e, plain.bytes)) {
            std::fprintf(stderr, "web_pictures: picture %s does not unpack\n", e.name.c_str());
            return 1;
        }
        entries.push_back(std::move(plain));
    }
    std::vector<std::filesystem::path> tiles;
    for (const auto& f : std::filesystem::directory_iterator(argv[3]))
        if (f.path().extension() == ".gif") tiles.push_back(f.path());
    std::sort(tiles.begin(), tiles.end());
    for (const auto& path : tiles) {
        Picture p;
        if (!load_gif(path.string(), p)) {
            std::fprintf(stderr, "web_pictures: cannot read %s\n", path.c_str());
            return 1;
        }
        PakEntry e{"editor_gfx/" + path.filename().string(), {}};
        pak_put_u32(e.bytes, uint32_t(p.width));
        pak_put_u32(e.bytes, uint32_t(p.height));
        for (uint32_t px : p.pixels) pak_put_u32(e.bytes, px);
        entries.push_back(std::move(e));
    }
    const std::vector<uint8_t> out = pak_write(entries);
    const std::string tmp = std::string(argv[1]) + ".tmp";
    std::ofstream o(tmp, std::ios::binary);
    o.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    o.close();
    if (!o) {
        std::fprintf(stderr, "web_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    std::filesystem::rename(tmp, argv[1]);
    return 0;
}
