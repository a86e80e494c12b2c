// The player's own files as the game reads them back: any bytes as
// progress.txt and as the settings file. What reads is in range, goes to text
// and back unchanged and merges idempotently; sound is off only for a first
// line "sound off".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/form.h"
#include "app/progress.h"
#include "app/sound.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path;
    Folder() {
        char tmpl[] = "/tmp/zorkin-fuzz-user-XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        path = tmpl;
        fs::create_directories(path / "zorkin");
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

bool same(const Progress& a, const Progress& b) {
    if (a.reached != b.reached) return false;
    for (int n = 0; n < LEVEL_COUNT; ++n)
        if (a.best[n].steps != b.best[n].steps || a.best[n].secs != b.best[n].secs) return false;
    return true;
}

void write(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    const fs::path progress = folder.path / "zorkin" / "progress.txt";
    write(progress, data, size);
    Progress p;
    merge_progress_text(read_progress_file(progress.string()), p);
    if (p.reached < -1 || p.reached >= LEVEL_COUNT) std::abort();
    for (const LevelBest& b : p.best)
        if (b.steps < 0 || b.steps > 32767 || b.secs < 0 || (b.steps == 0 && b.secs != 0)) std::abort();
    Progress back;
    merge_progress_text(progress_text(p), back);
    if (!same(back, p)) std::abort();
    Progress twice = p;
    merge_progress_text(read_progress_file(progress.string()), twice);
    if (!same(twice, p)) std::abort();

    write(settings_path(), data, size);
    static Form1 f;
    f.sound_on = true;
    load_sound_setting(f);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool off = text.rfind("sound off", 0) == 0 && (size == 9 || text[9] == '\n');
    if (f.sound_on == off) std::abort();
    return 0;
}
