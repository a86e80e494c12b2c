#include "app/sound.h"

#include <algorithm>
#include <utility>

#include "app/form.h"
#include "app/notice.h"
#include "app/texts.h"
#include "level/level_files.h"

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
    // Traced on a copy: the game's own beams and fuses stay exactly as they are.
    GameState copy = f.g;
    RuleEvents ev;
    trace_beams(copy, &ev, true);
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
    const std::string folder = user_folder("XDG_CONFIG_HOME", ".config");
    return folder.empty() ? folder : folder + "/settings";
}

void load_sound_setting(Form1& f) {
    // Read as the progress is: a plain file of ours only, never through a
    // symlink nor waiting on a FIFO; only a short first line (a huge or
    // binary file is no setting).
    std::string text;
    if (!read_own_file(settings_path(), 63, text)) return;
    if (text.substr(0, text.find('\n')) == "sound off") f.sound_on = false;
}

void toggle_sound(Form1& f) {
    f.sound_on = !f.sound_on;
    f.sounds.clear();
    const std::string folder = user_folder("XDG_CONFIG_HOME", ".config");
    const std::string text = f.sound_on ? "sound on\n" : "sound off\n";
    // A setting that cannot be kept still holds for this run.
    if (!folder.empty()) write_file_atomically(folder, "settings", std::vector<uint8_t>(text.begin(), text.end()));
    // Silence shows nothing by itself: the window says which it is now.
    show_notice(f, f.sound_on ? TEXT_SOUND_ON : TEXT_SOUND_OFF);
}
