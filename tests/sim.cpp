#include "tests/sim.h"

#include <atomic>
#include <climits>
#include <unistd.h>

Sim::Sim(bool load) {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("zorkin-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    form_create(f, folder.string());
    if (load) on_load(f);
}

Sim::~Sim() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

bool Sim::run_frames(int count) {
    const int64_t target = f.frame_count + count;
    while (f.frame_count < target) {
        int64_t due = next_due(f);
        if (due == INT64_MAX || f.io.ended) return false;
        advance(f, due);
    }
    return true;
}
