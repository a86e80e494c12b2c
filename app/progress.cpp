#include "app/progress.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/form.h"
#include "app/levels.h"
#include "app/recording.h"
#include "app/texts.h"
#include "level/level_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t MAX_STEPS = 32767;     // steps are counted in 16 bits
constexpr int32_t MAX_SECS = 1 << 30;

void merge_best(LevelBest& best, int32_t steps, int32_t secs) {
    if (best.steps == 0) {
        best = {steps, secs};
        return;
    }
    best.steps = std::min(best.steps, steps);
    best.secs = std::min(best.secs, secs);
}

void merge_line(const std::string& line, Progress& p) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; w.size() < 7 && in >> word;) w.push_back(word);
    int32_t a = 0, b = 0, c = 0;
    if (w.size() == 2 && w[0] == "reached" && whole_number(w[1], 0, LAST_LEVEL, a)) {
        p.reached = std::max(p.reached, int(a));
    } else if (w.size() == 6 && w[0] == "level" && w[2] == "steps" && w[4] == "secs" &&
               whole_number(w[1], 0, LAST_LEVEL, a) && whole_number(w[3], 1, MAX_STEPS, b) && whole_number(w[5], 0, MAX_SECS, c)) {
        merge_best(p.best[a], b, c);
    }
}

// At most this much of a best recording is read: one we wrote is far smaller.
constexpr size_t BEST_MAX_BYTES = 8u << 20;
// Writes that another game's came between are done again, this many times at most.
constexpr int WRITE_TRIES = 8;

std::vector<uint8_t> bytes_of(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Everything of `mine` is in `file`: as high a level reached, as few steps and as short a time.
bool holds(const Progress& file, const Progress& mine) {
    if (file.reached < mine.reached) return false;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        const LevelBest& m = mine.best[n];
        const LevelBest& b = file.best[n];
        if (m.steps != 0 && (b.steps == 0 || b.steps > m.steps || b.secs > m.secs)) return false;
    }
    return true;
}

// Reads what another game may have written meanwhile, merges it in and
// writes the whole. When another game's write comes between the read and
// ours, ours is not made: the file is read and merged again. Afterwards the
// file must hold all of ours.
bool save_progress(Progress& p) {
    const std::string path = progress_path(p);
    for (int attempt = 0; attempt < WRITE_TRIES; ++attempt) {
        const FileStamp seen = file_stamp(path);
        merge_progress_text(read_progress_file(path), p);
        const WriteResult w = write_file_if_unchanged(p.config_folder, "progress.txt", bytes_of(progress_text(p)), seen);
        if (w == WRITE_FAILED) return false;
        if (w == WRITE_CHANGED) continue;
        Progress back;
        merge_progress_text(read_progress_file(path), back);
        if (holds(back, p)) return true;
    }
    return false;
}

// The steps of the best recording kept for level n; 0 when there is none or
// it does not read as a win of that level (damaged, cut short, another level's).
int kept_best_steps(const std::string& path, int n) {
    std::string text;
    Recording kept;
    std::string error;
    if (!read_own_file(path, BEST_MAX_BYTES, text) || text.size() > BEST_MAX_BYTES ||
        !parse_recording(text, kept, error) || kept.outcome != "won" || kept.builtin != n)
        return 0;
    return std::max(kept.steps, 1);
}

// Keeps `rec` as level n's best unless the recording kept there is a win in
// as few steps. The recording itself is compared, not the progress: a best
// whose write was cut off or that was damaged is replaced by the next win.
bool save_best(const Progress& p, int n, const Recording& rec) {
    const fs::path path = best_recording_path(p, n);
    for (int attempt = 0; attempt < WRITE_TRIES; ++attempt) {
        const FileStamp seen = file_stamp(path.string());
        const int kept = kept_best_steps(path.string(), n);
        if (kept > 0 && kept <= rec.steps) return true;
        const WriteResult w = write_file_if_unchanged(path.parent_path().string(), path.filename().string(),
                                                      bytes_of(recording_text(rec)), seen);
        if (w != WRITE_CHANGED) return w == WRITE_DONE;
    }
    return false;
}

// A save that failed is told once a run for each file, and the box says what
// was saved and what was not; the progress stays in memory and the next save
// tries again.
void tell(Form1& f, bool progress_saved, const std::string& best_path = std::string()) {
    Progress& p = f.progress;
    const bool progress_news = !progress_saved && !p.told_failure;
    const bool best_news = !best_path.empty() && !p.told_best_failure;
    if (!progress_news && !best_news) return;
    p.told_failure = p.told_failure || !progress_saved;
    p.told_best_failure = p.told_best_failure || !best_path.empty();
    show_error(f, save_failure_text(progress_saved ? std::string() : progress_path(p), best_path), TITLE_ERROR, false);
}

// The built-in level in play when it counts as progress: not a designer's test run.
int level_in_play(const Form1& f) {
    if (!f.progress.kept || f.editor.test_run || f.loaded.builtin < 0 || f.loaded.builtin > LAST_LEVEL) return -1;
    return f.loaded.builtin;
}

}  // namespace

void merge_progress_text(const std::string& text, Progress& p) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) merge_line(line, p);
}

std::string progress_text(const Progress& p) {
    std::ostringstream out;
    out << "zorkin progress 1\n";
    if (p.reached >= 0) out << "reached " << p.reached << "\n";
    for (int n = 0; n < LEVEL_COUNT; ++n)
        if (p.best[n].steps > 0)
            out << "level " << n << " steps " << p.best[n].steps << " secs " << p.best[n].secs << "\n";
    return out.str();
}

std::string read_progress_file(const std::string& path) {
    std::string text;
    read_own_file(path, PROGRESS_MAX_BYTES, text);
    // A file cut off here could end in half a number: its last line goes.
    if (text.size() > PROGRESS_MAX_BYTES) text.resize(text.rfind('\n', PROGRESS_MAX_BYTES) + 1);
    return text;
}

std::string progress_path(const Progress& p) { return (fs::path(p.config_folder) / "progress.txt").string(); }

std::string best_recording_path(const Progress& p, int level) {
    return (fs::path(p.data_folder) / "best" / ("level" + std::to_string(level) + ".rec")).string();
}

void keep_progress_in(Form1& f, const std::string& config_folder, const std::string& data_folder) {
    Progress& p = f.progress;
    p = Progress{};
    p.kept = !config_folder.empty() && !data_folder.empty();
    if (!p.kept) return;
    p.config_folder = config_folder;
    p.data_folder = data_folder;
    merge_progress_text(read_progress_file(progress_path(p)), p);
    // What a killed write left goes now, not only with the next write there.
    sweep_stale_temp_files(config_folder);
    sweep_stale_temp_files((fs::path(data_folder) / "best").string());
    if (!f.recorder.on) record_levels(f, "");
}

void keep_progress(Form1& f) {
    keep_progress_in(f, user_folder("XDG_CONFIG_HOME", ".config"), user_folder("XDG_DATA_HOME", ".local/share"));
    f.progress.nowhere = !f.progress.kept;
}

void note_level_started(Form1& f) {
    Progress& p = f.progress;
    // Progress that cannot be kept is no silent loss: the first level played says so.
    if (p.nowhere && !p.told_nowhere && !f.editor.test_run && f.loaded.builtin >= 0) {
        p.told_nowhere = true;
        show_error(f, TEXT_PROGRESS_NOWHERE, TITLE_ERROR, false);
    }
    const int n = level_in_play(f);
    if (n < 0 || n <= f.progress.reached) return;
    f.progress.reached = n;
    tell(f, save_progress(f.progress));
}

void note_level_won(Form1& f) {
    const int n = level_in_play(f);
    if (n < 0) return;
    Progress& p = f.progress;
    merge_best(p.best[n], std::clamp<int32_t>(f.g.steps, 1, MAX_STEPS), std::clamp<int32_t>(f.ui.play_secs, 0, MAX_SECS));
    p.reached = std::max(p.reached, std::min(n + 1, LAST_LEVEL));
    const bool progress_saved = save_progress(p);
    const Recorder& rec = f.recorder;
    const bool best_won = rec.have_last && rec.last.outcome == "won" && rec.last.builtin == n;
    const bool best_saved = !best_won || save_best(p, n, rec.last);
    tell(f, progress_saved, best_saved ? std::string() : best_recording_path(p, n));
}

int32_t shown_best_steps(const Form1& f) {
    const int n = level_in_play(f);
    return n < 0 ? 0 : f.progress.best[n].steps;
}

void offer_continue(Form1& f) {
    Progress& p = f.progress;
    if (p.kept) merge_progress_text(read_progress_file(progress_path(p)), p);
    set_visible(f.ctl[C_CONTINUE], p.kept && p.reached >= 0);
}
