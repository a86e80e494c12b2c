// The recording reader: any text is read or refused with the line named;
// one that reads holds at most an hour of frames and goes to text and back
// unchanged; a short one replays through the real frames, where a level the
// game plays (a built-in one, or bytes that fit) never ends the program.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/form.h"
#include "app/recording.h"
#include "level/level_files.h"
#include "tools/replay.h"

namespace {

// Replays longer than this are left out: the fuzzer is for the reader.
constexpr size_t REPLAY_FRAMES = 2000;

bool rising(const std::vector<uint32_t>& marks, size_t frames) {
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] > frames || (i > 0 && marks[i] < marks[i - 1])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<Form1> menu = new_replay_menu();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Recording r;
    std::string error;
    if (!parse_recording(text, r, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();  // a refusal names its line
        return 0;
    }
    if (r.frames.size() > RECORDING_MAX_FRAMES || r.resumes.size() + r.undos.size() > RECORDING_MAX_FRAMES ||
        !rising(r.resumes, r.frames.size()) || !rising(r.undos, r.frames.size()))
        std::abort();
    const std::string written = recording_text(r);
    Recording again;
    if (!parse_recording(written, again, error) || recording_text(again) != written) std::abort();

    if (r.frames.size() > REPLAY_FRAMES) return 0;
    ReplayResult out;
    if (!replay_recording(r, out, error, nullptr, menu.get())) {
        if (error.empty()) std::abort();
        return 0;
    }
    LevelData level;
    const bool playable = r.builtin >= 0 || level_from_bytes(r.bytes, level) == LEVEL_OK;
    if (playable && out.outcome == OUTCOME_DAMAGED) std::abort();
    return 0;
}
