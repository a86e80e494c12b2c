// Level bytes as a designer's level opened in the editor, quickly: the loader,
// the beam trace in every mode and the first play frame, without a file on
// the disk and without the 300 frames of play of level_bytes. A level the
// loader takes must keep its hero and first screen on the map, and must not
// end the program; a level it refuses is told with one message.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/clock.h"
#include "app/events.h"
#include "app/loop.h"
#include "app/form.h"
#include "app/levels.h"
#include "app/modes.h"
#include "app/startup.h"
#include "level/level_files.h"
#include "level/level_format.h"
#include "rules/rules.h"

namespace {

struct Fixture {
    std::unique_ptr<Form1> pristine = std::make_unique<Form1>();  // at the main menu
    std::unique_ptr<Form1> work = std::make_unique<Form1>();
    Fixture() {
        form_create(*pristine, "/nonexistent-zorkin-fuzz");
        on_load(*pristine);
        advance(*pristine, 6100);
        pristine->io.boxes.clear();  // no editor tiles here: the editor says so once
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fx;
    const std::vector<uint8_t> bytes(data, data + size);
    Form1& f = *fx.work;
    f = *fx.pristine;

    LevelData level;
    const bool fits = level_from_bytes(bytes, level) == LEVEL_OK;
    if (!load_level_bytes(f, bytes, false)) {
        // Refused: one message, never the end of the program.
        if (fits || f.io.boxes.size() != 1 || f.io.boxes[0].fatal || f.io.ended) std::abort();
        return 0;
    }
    if (!fits || !f.io.boxes.empty()) std::abort();
    const GameState& g = f.g;
    if (g.map_w != level.width || g.map_h != level.height || g.player_x < 1 || g.player_x > g.map_w ||
        g.player_y < 1 || g.player_y > g.map_h || g.start_cam_x > max_start_cam_x(g.map_w) ||
        g.start_cam_y > max_start_cam_y(g.map_h))
        std::abort();

    for (int16_t mode : {MODE_MENU, MODE_EDITOR, MODE_PLAY}) {
        f.g.game_mode = mode;
        trace_beams(f.g);
    }
    // The test run's way into play, and its first frame drawn.
    f.g.game_mode = MODE_EDITOR;
    set_game_mode(f, MODE_PLAY);
    const int64_t before = f.frame_count;
    for (int events = 0; f.frame_count == before && events < 8 && !f.io.ended; ++events) {
        const int64_t due = next_due(f);
        if (due == INT64_MAX) break;
        advance(f, due);
    }
    if (f.io.ended || f.frame_count == before) std::abort();
    return 0;
}
