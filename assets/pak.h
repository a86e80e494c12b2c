// A pack of named byte blobs, the form in which pictures and built-in levels
// are compiled into the program:
//   "ZPAK" u32 count, then per entry: u32 name length, name, u32 size, bytes.
// All numbers little-endian.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

struct PakEntry {
    std::string name;
    std::vector<uint8_t> bytes;
};

inline void pak_put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline std::vector<uint8_t> pak_write(const std::vector<PakEntry>& entries) {
    std::vector<uint8_t> out = {'Z', 'P', 'A', 'K'};
    pak_put_u32(out, static_cast<uint32_t>(entries.size()));
    for (const PakEntry& e : entries) {
        pak_put_u32(out, static_cast<uint32_t>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        pak_put_u32(out, static_cast<uint32_t>(e.bytes.size()));
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    return out;
}

// Finds one entry; false when the pack is damaged or has no such entry.
inline bool pak_find(const uint8_t* data, size_t size, std::string_view name, const uint8_t** bytes, size_t* length) {
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(data[at + i]) << (8 * i);
        return v;
    };
    if (size < 8 || std::memcmp(data, "ZPAK", 4) != 0) return false;
    uint32_t count = u32(4);
    size_t at = 8;
    for (uint32_t i = 0; i < count; ++i) {
        if (size - at < 4) return false;
        uint32_t name_len = u32(at);
        at += 4;
        if (size - at < name_len + 4ull) return false;
        std::string_view entry_name(reinterpret_cast<const char*>(data + at), name_len);
        at += name_len;
        uint32_t len = u32(at);
        at += 4;
        if (size - at < len) return false;
        if (entry_name == name) {
            *bytes = data + at;
            *length = len;
            return true;
        }
        at += len;
    }
    return false;
}
