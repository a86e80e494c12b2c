#include "app/sound.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "app/form.h"

namespace fs = std::filesystem;

void queue_sound(Form1& f, int id) {
    if (f.sound_on && id >= 0 && id < SOUND_COUNT) f.sounds.push_back(static_cast<uint8_t>(id));
}

namespace {

using Square = std::pair<int32_t, int32_t>;

std::vector<Square> stops_of(const RuleEvents& ev) {
    std::vector<Square> s;
    for (const RuleEvent& e : ev)
        if (e.what == EV_BEAM_STOPPED) s.push_back({e.x, e.y});
    std::sort(s.begin(), s.end());
    return s;
}

}  // namespace

void note_beam_stops(Form1& f) {
    RuleEvents ev;
    trace_beams(f.g, &ev, true);  // the map was traced just now: only the stops are new
    f.beam_stops = stops_of(ev);
}

void queue_rule_sounds(Form1& f, const RuleEvents& ev) {
    bool refused = false, traced = false;
    for (const RuleEvent& e : ev) {
        switch (e.what) {
            case EV_STEP: queue_sound(f, SND_STEP); break;
            case EV_PUSH: queue_sound(f, SND_PUSH); break;
            case EV_LANDED: queue_sound(f, SND_LAND); break;
            // Held against a stone that cannot move, the hero tries every
            // frame: one knock for the whole try.
            case EV_PUSH_REFUSED:
                if (!f.refusing) queue_sound(f, SND_REFUSED);
                refused = true;
                break;
            case EV_BOMB_LIT: queue_sound(f, SND_FUSE); break;
            case EV_FIRE_SET: queue_sound(f, SND_FIRE); break;
            case EV_BLAST: queue_sound(f, SND_BLAST); break;
            case EV_BEAM_STOPPED: traced = true; break;
            default: break;
        }
    }
    f.refusing = refused;
    if (!traced) return;
    // A beam that newly ends on a stone: once for each stone, not again while it stays.
    std::vector<Square> now = stops_of(ev);
    for (const Square& s : now)
        if (!std::binary_search(f.beam_stops.begin(), f.beam_stops.end(), s)) {
            queue_sound(f, SND_BEAM_HIT);
            break;
        }
    f.beam_stops = std::move(now);
}

std::string settings_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "zorkin" / "settings").string();
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute()) return (fs::path(home) / ".config" / "zorkin" / "settings").string();
    return {};
}

void load_sound_setting(Form1& f) {
    const std::string path = settings_path();
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return;
    std::ifstream in(path);
    std::string line;
    // Only a short first line is read: a huge or binary file is no setting.
    char buf[64] = {};
    in.getline(buf, sizeof buf);
    line = buf;
    if (line == "sound off") f.sound_on = false;
}

namespace {

// Through a temporary file, its bytes on the disk, then a rename: the old
// settings stay whole if anything fails.
bool write_settings(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temp = path + ".tmp";
    fs::remove(temp, ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) fs::remove(temp, ec);
    return ok && !ec;
}

}  // namespace

void toggle_sound(Form1& f) {
    f.sound_on = !f.sound_on;
    f.sounds.clear();
    const std::string path = settings_path();
    // A setting that cannot be kept still holds for this run.
    if (!path.empty()) write_settings(path, f.sound_on ? "sound on\n" : "sound off\n");
}
