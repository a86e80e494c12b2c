// Level bytes as a designer's level file: written into data/ of a program
// folder and opened as the editor opens one, its beams traced in every mode,
// then played for 300 frames with keys taken from the input. Ending the
// program at any point is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/events.h"
#include "app/form.h"
#include "app/clock.h"
#include "app/loop.h"
#include "app/frame.h"
#include "app/level_end.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/texts.h"
#include "rules/input.h"
#include "app/startup.h"
#include "level/level_format.h"
#include "app/levels.h"
#include "rules/rules.h"

namespace {

constexpr int PLAY_FRAMES = 300;
const char* const NAME = "fuzz";

struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<Form1> pristine = std::make_unique<Form1>();  // at the main menu
    std::unique_ptr<Form1> work = std::make_unique<Form1>();

    Fixture() {
        char tmpl[] = "/tmp/zorkin-fuzz-XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        folder = tmpl;
        std::filesystem::create_directories(folder / "data");
        form_create(*pristine, folder.string());
        on_load(*pristine);
        advance(*pristine, 6100);
        pristine->io.boxes.clear();  // no editor tiles here: the editor says so once
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void write_level(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

// The keys of one frame from one input byte: arrows, Shift, and now and then Escape.
void set_keys(Form1& f, uint8_t b) {
    const int keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_SHIFT};
    for (int i = 0; i < 5; ++i) {
        const bool down = (b >> i) & 1;
        if (f.io.key_down[keys[i]] != down) on_key(f, keys[i], down);
    }
    const bool escape = (b & 0xE0) == 0xE0;
    if (f.io.key_down[VK_ESCAPE] != escape) on_key(f, VK_ESCAPE, escape);
}

// Runs until one more frame has run; false when no frame will run.
bool one_frame(Form1& f) {
    const int64_t before = f.frame_count;
    for (int events = 0; f.frame_count == before; ++events) {
        const int64_t due = next_due(f);
        if (due == INT64_MAX || f.io.ended || events > 8) return false;
        advance(f, due);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fx;
    write_level(fx.folder / "data" / (std::string(NAME) + ".txt"), data, size);
    Form1& f = *fx.work;
    f = *fx.pristine;

    if (!load_level(f, NAME, -1)) {
        // A refused file: a message, never the end of the program.
        if (f.io.boxes.size() != 1 || f.io.boxes[0].fatal || f.io.ended) std::abort();
        return 0;
    }
    if (!f.io.boxes.empty() || f.g.map_w > LEVEL_MAX_SIZE || f.g.map_h > LEVEL_MAX_SIZE) std::abort();

    // A level that loads traces in every mode without leaving the grid.
    for (int16_t mode : {MODE_MENU, MODE_EDITOR, MODE_PLAY}) {
        f.g.game_mode = mode;
        trace_beams(f.g);
    }

    // The test run's way into play, then keys from the bytes after the cells
    // (or from all bytes when there are none after them).
    f.g.game_mode = MODE_EDITOR;
    set_game_mode(f, MODE_PLAY);
    const size_t used = level_byte_count(f.g.map_w, f.g.map_h);
    const uint8_t* keys = size > used ? data + used : data;
    const size_t key_count = size > used ? size - used : size;
    for (int i = 0; i < PLAY_FRAMES && key_count > 0; ++i) {
        set_keys(f, keys[size_t(i) % key_count]);
        // The player goes on from the pause menu and after a level's end.
        if (f.surf[S_MENU_PAUSE].visible) {
            if (f.ctl[C_RESUME].visible) on_click(f, C_RESUME);
            else if (f.ctl[C_PLAY_AGAIN].visible) on_click(f, C_PLAY_AGAIN);
        }
        if (!one_frame(f)) break;
    }
    // A file the editor opened is the user's: play must never end the
    // program over it (the damaged-data message is for the game's own data).
    if (f.io.ended) std::abort();
    return 0;
}
