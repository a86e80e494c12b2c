/*
 * Hashes a level by the bytes serialise_level makes of it, with the two reserved header bytes
 * zeroed, and writes a hash as 16 hex digits or reads one back.
 */
#include "level/level_key.h"

uint64_t level_key(const LevelData& level) {
    LevelData played = level;
    // Zeroed on a copy, so two levels that differ only in these bytes share one key.
    played.reserved0 = played.reserved3 = 0;
    uint64_t h = 0xcbf29ce484222325ull;  // 64-bit FNV-1a
    for (uint8_t b : serialise_level(played)) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string level_key_text(uint64_t key) {
    static const char* const HEX = "0123456789abcdef";
    std::string s(16, '0');
    // The most significant digit comes first: key 0x1f gives fourteen zeros and then "1f".
    for (int i = 15; i >= 0; --i, key >>= 4) s[size_t(i)] = HEX[key & 15];
    return s;
}

bool parse_level_key(const std::string& text, uint64_t& key) {
    if (text.size() != 16) return false;
    uint64_t v = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | uint64_t(d);
    }
    key = v;
    return true;
}
