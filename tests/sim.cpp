/*
 * Sets up and drives the headless game for tests. Each Sim gets a temp folder named after the
 * process id and a counter shared by every Sim in the process, so concurrent test processes and
 * several Sims in one process never share files, and the destructor deletes it. run_frames moves
 * the virtual clock straight to each next due time instead of stepping through milliseconds. walk
 * builds on run_frames and on_key to hold an arrow only as long as one step takes.
 */
#include "tests/sim.h"

#include <atomic>
#include <climits>
#include <fstream>
#include <sstream>
#include <unistd.h>

Sim::Sim(bool load) {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("zorkin-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears a folder left by an earlier process that had the same pid and count.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
#ifdef ZORKIN_BUILD_DIR
    // The program folder holds the editor's tile files, as beside the real program.
    std::filesystem::create_directories(folder / "gfx");
    // Copies recursively, so nested tile folders come along too.
    std::filesystem::copy(std::filesystem::path(ZORKIN_BUILD_DIR) / "gfx" / "editor_gfx",
                          folder / "gfx" / "editor_gfx", std::filesystem::copy_options::recursive);
#endif
    form_create(f, folder.string());
    if (load) on_load(f);
}

Sim::~Sim() {
    std::error_code ec;
    // Uses the error_code overload so that a failed delete never throws from the destructor.
    std::filesystem::remove_all(folder, ec);
}

bool Sim::run_frames(int count) {
    // The count is relative: at frame 10, count 3 runs until frame 13.
    const int64_t target = f.frame_count + count;
    while (f.frame_count < target) {
        int64_t due = next_due(f);
        // INT64_MAX means nothing is scheduled. Either that or an ended program means no frame
        // will ever come.
        if (due == INT64_MAX || f.io.ended) return false;
        advance(f, due);
    }
    return true;
}

bool Sim::walk(const std::string& moves) {
    for (char m : moves) {
        // Any letter other than L, R or U is taken as down.
        const int vk = m == 'L' ? VK_LEFT : m == 'R' ? VK_RIGHT : m == 'U' ? VK_UP : VK_DOWN;
        const int16_t steps = g.steps;
        key(vk, true);
        // Waits for the step counter to change or the level to end, for at most 40 frames. If
        // neither happens, the step was refused and the key is released all the same.
        for (int i = 0; i < 40 && g.steps == steps && g.level_over == 0; ++i)
            if (!run_frames(1)) return false;
        key(vk, false);
        // A frame with the key up makes the next letter a fresh press.
        if (!run_frames(1)) return false;
    }
    return true;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
