// The level text `zorkin-level pack` reads: any text is read or refused with
// a message, and a text that reads is lossless through text and bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "level/goal_marks.h"
#include "level/level_format.h"
#include "level/level_text.h"

namespace {

bool same(const LevelData& a, const LevelData& b) {
    return a.reserved0 == b.reserved0 && a.width == b.width && a.height == b.height && a.reserved3 == b.reserved3 &&
           a.start_cam_x == b.start_cam_x && a.start_cam_y == b.start_cam_y && a.player_x == b.player_x &&
           a.player_y == b.player_y && a.cells == b.cells && a.covered_goals == b.covered_goals;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelData level;
    std::string error;
    if (!level_from_text(text, level, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (level.cells.size() != 2 * size_t(level.width) * level.height) std::abort();

    LevelData again;
    if (!level_from_text(level_to_text(level), again, error) || !same(level, again)) std::abort();

    // Goals under objects come after the cells: the tag, a count, two bytes each.
    if (!level.covered_goals.empty() && !goal_marks_valid(level)) std::abort();
    const size_t marks = level.covered_goals.empty() ? 0 : 6 + 2 * level.covered_goals.size();
    std::vector<uint8_t> bytes = serialise_level(level);
    if (bytes.size() != level_byte_count(level.width, level.height) + marks) std::abort();
    pad_to_four(bytes);
    LevelData read;
    if (!parse_level(bytes, read) || !same(level, read)) std::abort();
    return 0;
}
