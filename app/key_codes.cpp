/*
 * Maps a key's layout name, then its physical code, to the game's key code: names in the table
 * first, then one letter of either case or a digit, then "KeyA" to "KeyZ" and "Digit0" to
 * "Digit9"; -1 for anything else.
 */
#include "app/key_codes.h"

int key_by_name(const std::string& name, const std::string& code) {
    for (const NamedKey& k : NAMED_KEYS)
        if (name == k.name) return k.vk;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return VK_A + (c - 'a');
        if (c >= 'A' && c <= 'Z') return VK_A + (c - 'A');
        if (c >= '0' && c <= '9') return VK_0 + (c - '0');
    }
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z') return VK_A + (code[3] - 'A');
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9') return VK_0 + (code[5] - '0');
    return -1;
}
