// Any file brought in as a level set (a Sokoban collection, one of the
// game's level files or its level text): read or refused with a reason. A
// level read as playable is a level the game loads, whose bytes read back as
// the same level, and whose Sokoban text reads back as the same squares.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "level/goal_marks.h"
#include "level/level_files.h"
#include "level/level_format.h"
#include "level/level_key.h"
#include "level/level_set.h"
#include "level/sokoban.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    LevelSet set;
    const SetRead r = read_level_set(bytes, "fuzz", set);
    check(!set_error_en(r).empty() || r.error == SET_OK);
    if (r.error != SET_OK && r.error != SET_NONE_FITS) {
        check(set.levels.empty());  // nothing of a file that is no set
        return 0;
    }
    check(!set.levels.empty());
    for (const SetLevel& l : set.levels) {
        if (!l.fits) {
            check(set.format != SET_SOKOBAN || !sokoban_unfit_en(l.sokoban).empty());
            continue;
        }
        const LevelData& lv = l.level;
        check(lv.cells.size() == 2 * size_t(lv.width) * lv.height);
        check(goal_marks_valid(lv));
        LevelData loaded;
        check(level_from_bytes(l.bytes, loaded) == LEVEL_OK);
        check(loaded.cells == lv.cells && loaded.covered_goals == lv.covered_goals);
        check(level_key(loaded) == l.key);
        if (set.format != SET_SOKOBAN) continue;
        // A Sokoban level goes back to Sokoban text and reads as the same squares.
        std::string text;
        check(sokoban_text(lv, l.name, text) == SOKOBAN_EXPORTED);
        SokobanSet again;
        check(read_sokoban(text, "again", again).error == SOKOBAN_FILE_OK);
        check(again.levels.size() == 1 && again.levels[0].fits());
        const LevelData& back = again.levels[0].level;
        // The same map, trimmed and padded again: the squares may only have moved as a whole.
        check(again.levels[0].boxes == l.sokoban.boxes && again.levels[0].goals == l.sokoban.goals);
        check(back.covered_goals.size() == lv.covered_goals.size());
    }
    return 0;
}
