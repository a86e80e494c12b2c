/*
 * Keeps each level's best steps, pushes and seconds in memory, keyed by content, and writes them
 * to a text file of lines; the best won line goes beside them as a recording and as a LURD file.
 * keep_records_in loads the file once. After each win that counts, note_record reads the file
 * again and merges it before writing it back whole, so records saved by another running game are
 * folded in. Merging takes the minimum of each field on its own, and lines that do not parse are
 * dropped. A failed save is told to the player once per run, and the records stay in memory.
 */
#include "app/level_records.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/form.h"
#include "app/recording.h"
#include "app/texts.h"
#include "level/level_files.h"
#include "level/level_key.h"
#include "level/lurd.h"

namespace fs = std::filesystem;

namespace {

// This is the 16-bit limit: parsed and stored steps and pushes never go above it.
constexpr int32_t MAX_STEPS = 32767;  // steps are counted in 16 bits
constexpr int32_t MAX_SECS = 1 << 30;

// Each field keeps its own minimum, so one record can mix several runs: {120, 30, 41} merged with
// {110, 35, 50} gives {110, 30, 41}. A target with steps 0 was never won, so it takes r whole.
void merge(LevelRecord& into, const LevelRecord& r) {
    if (into.steps == 0) {
        into = r;
        return;
    }
    into.steps = std::min(into.steps, r.steps);
    into.pushes = std::min(into.pushes, r.pushes);
    into.secs = std::min(into.secs, r.secs);
}

void merge_line(const std::string& line, LevelRecords& r) {
    std::istringstream in(line);
    std::vector<std::string> w;
    // At most nine words are taken, so a line with anything after its eighth word fails the count
    // of eight below and is skipped.
    for (std::string word; w.size() < 9 && in >> word;) w.push_back(word);
    uint64_t key = 0;
    LevelRecord rec;
    // Only a line of exactly this shape is merged: steps from 1, pushes from 0 and no more than
    // steps, seconds up to MAX_SECS. A repeated level line merges like any other.
    if (w.size() == 8 && w[0] == "level" && w[2] == "steps" && w[4] == "pushes" && w[6] == "secs" &&
        parse_level_key(w[1], key) && whole_number(w[3], 1, MAX_STEPS, rec.steps) && whole_number(w[5], 0, MAX_STEPS, rec.pushes) &&
        rec.pushes <= rec.steps && whole_number(w[7], 0, MAX_SECS, rec.secs))
        merge(r.levels[key], rec);
}

bool write_text(const std::string& folder, const std::string& file, const std::string& text) {
    return write_file_atomically(folder, file, std::vector<uint8_t>(text.begin(), text.end()));
}

// A save that failed is told once a run; the records stay in memory.
void saved(Form1& f, bool ok, const std::string& path) {
    // told_failure is reset only by keep_records_in, so any later failure in the same run stays
    // silent.
    if (ok || f.records.told_failure) return;
    f.records.told_failure = true;
    show_error(f, progress_save_error_text(path), TITLE_ERROR, false);
}

}  // namespace

void merge_records_text(const std::string& text, LevelRecords& r) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) merge_line(line, r);
}

std::string records_text(const LevelRecords& r) {
    // The header comes first and levels never won are left out; the map's key order writes the
    // lines sorted by key.
    std::string out = "zorkin records 1\n";
    for (const auto& [key, rec] : r.levels)
        if (rec.steps > 0)
            out += "level " + level_key_text(key) + " steps " + std::to_string(rec.steps) + " pushes " +
                   std::to_string(rec.pushes) + " secs " + std::to_string(rec.secs) + "\n";
    return out;
}

std::string read_records_file(const std::string& path) {
    // O_NOFOLLOW refuses a symlink as the last component, and O_NONBLOCK keeps the open from
    // waiting on a FIFO. Any failure here reads as an empty file, which means no records.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // One byte more than the size is asked for, capped at RECORDS_MAX_BYTES + 1, so a file
        // over the limit reads as more than the limit. A 10-byte file gets an 11-byte buffer and
        // reads 10 bytes.
        text.resize(std::min<size_t>(RECORDS_MAX_BYTES + 1, size_t(std::max<off_t>(st.st_size, 0)) + 1));
        size_t got = 0;
        while (got < text.size()) {
            // A short read carries on and an interrupted read is retried; end of file or any other
            // error stops with what has been read.
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n > 0) got += static_cast<size_t>(n);
            else if (n == 0 || errno != EINTR) break;
        }
        // When more than the limit was read, the text is cut after the last newline at or before
        // the limit. With no newline there, rfind gives npos and the text becomes empty.
        text.resize(got);
        // Cut off here, the last line could end in half a number: it goes.
        if (got > RECORDS_MAX_BYTES) text.resize(text.rfind('\n', RECORDS_MAX_BYTES) + 1);
    }
    ::close(fd);
    return text;
}

std::string records_path(const LevelRecords& r) { return (fs::path(r.config_folder) / "records.txt").string(); }

std::string best_line_path(const LevelRecords& r, uint64_t key, const char* ending) {
    return (fs::path(r.data_folder) / "best" / (level_key_text(key) + ending)).string();
}

void keep_records_in(Form1& f, const std::string& config_folder, const std::string& data_folder) {
    LevelRecords& r = f.records;
    // Starts afresh, told_failure included, so no records carry over from folders used before.
    r = LevelRecords{};
    // Both folders must be given; otherwise nothing is read or saved and note_record does nothing.
    r.kept = !config_folder.empty() && !data_folder.empty();
    if (!r.kept) return;
    r.config_folder = config_folder;
    r.data_folder = data_folder;
    merge_records_text(read_records_file(records_path(r)), r);
    if (!f.recorder.on) record_levels(f, "");
}

void keep_records(Form1& f) {
    keep_records_in(f, user_folder("XDG_CONFIG_HOME", ".config"), user_folder("XDG_DATA_HOME", ".local/share"));
}

void note_record(Form1& f) {
    LevelRecords& r = f.records;
    // Test runs and levels without a content key are never recorded.
    if (!r.kept || f.editor.test_run || !f.loaded.keyed) return;
    const uint64_t key = f.loaded.key;
    // The file is read again first, so records another game saved since then are merged in before
    // the whole file is written back.
    merge_records_text(read_records_file(records_path(r)), r);
    // These are the steps before this win, taken after that merge; 0 means the level was never
    // won.
    const int32_t before = r.levels.count(key) ? r.levels[key].steps : 0;
    // Steps are clamped to at least 1, so a win never looks like the never-won 0 in merge.
    const LevelRecord now{std::clamp<int32_t>(f.g.steps, 1, MAX_STEPS),
                          std::clamp<int32_t>(session_pushes(f.session), 0, MAX_STEPS),
                          std::clamp<int32_t>(f.ui.play_secs, 0, MAX_SECS)};
    merge(r.levels[key], now);
    saved(f, write_text(r.config_folder, "records.txt", records_text(r)), records_path(r));
    // The best line: the recording just finished, and its steps in LURD.
    const Recorder& rec = f.recorder;
    // Only a recording that ended in a win gives a best line.
    if (!rec.have_last || rec.last.outcome != "won") return;
    const fs::path path = best_line_path(r, key, ".rec");
    std::error_code ec;
    // symlink_status does not follow a link, so only a .rec that is really absent counts as
    // missing.
    const bool missing = fs::symlink_status(path, ec).type() == fs::file_type::not_found;
    // The best line is written on a first win, on strictly fewer steps, or when the .rec is gone.
    // With 120 steps before, 118 now writes it and 120 now keeps the old one.
    if (before != 0 && now.steps >= before && !missing) return;
    std::vector<LurdMove> lurd;
    // The low three bits of each stored move give the direction, and STEP_PUSHES marks a push.
    for (uint8_t m : f.session.step_moves) lurd.push_back(lurd_of_dir(m & 7, (m & STEP_PUSHES) != 0));
    const std::string folder = path.parent_path().string();
    // The recording is written before the LURD file, and each save goes through saved, which
    // reports only the first failure of the run.
    saved(f, write_text(folder, path.filename().string(), recording_text(rec.last)), path.string());
    const fs::path sol = best_line_path(r, key, ".sol");
    saved(f, write_text(folder, sol.filename().string(), lurd_text(lurd) + "\n"), sol.string());
}

LevelRecord level_record(const Form1& f, uint64_t key) {
    const auto it = f.records.levels.find(key);
    // Returns a copy, with steps 0 for a level that is not in the map.
    return it == f.records.levels.end() ? LevelRecord{} : it->second;
}
