#include "app/progress.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/form.h"
#include "app/levels.h"
#include "app/recording.h"
#include "app/texts.h"
#include "level/level_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t MAX_STEPS = 32767;     // steps are counted in 16 bits
constexpr int32_t MAX_SECS = 1 << 30;

// A whole word as a number in [lo, hi]; anything else (a sign, a letter, too big) is no number.
bool number(const std::string& word, int32_t lo, int32_t hi, int32_t& out) {
    int32_t v = 0;
    const char* end = word.data() + word.size();
    const auto [at, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || at != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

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
    if (w.size() == 2 && w[0] == "reached" && number(w[1], 0, LAST_LEVEL, a)) {
        p.reached = std::max(p.reached, int(a));
    } else if (w.size() == 6 && w[0] == "level" && w[2] == "steps" && w[4] == "secs" &&
               number(w[1], 0, LAST_LEVEL, a) && number(w[3], 1, MAX_STEPS, b) && number(w[5], 0, MAX_SECS, c)) {
        merge_best(p.best[a], b, c);
    }
}

// A save that failed is told once a run; the progress stays in memory and the
// next save tries again.
void saved(Form1& f, bool ok, const std::string& path) {
    if (ok || f.progress.told_failure) return;
    f.progress.told_failure = true;
    show_error(f, progress_save_error_text(path), TITLE_ERROR, false);
}

// What another game may have written meanwhile is kept too.
void save_progress(Form1& f) {
    Progress& p = f.progress;
    merge_progress_text(read_progress_file(progress_path(p)), p);
    const std::string text = progress_text(p);
    saved(f, write_file_atomically(p.config_folder, "progress.txt", std::vector<uint8_t>(text.begin(), text.end())),
          progress_path(p));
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
    // Non-blocking, so that a FIFO in its place is not waited on; not through
    // a symlink, so that nothing outside the folder is ever read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.resize(PROGRESS_MAX_BYTES + 1);
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n > 0) got += static_cast<size_t>(n);
            else if (n == 0 || errno != EINTR) break;
        }
        text.resize(got);
        // A file cut off here could end in half a number: its last line goes.
        if (got > PROGRESS_MAX_BYTES) text.resize(text.rfind('\n', PROGRESS_MAX_BYTES) + 1);
    }
    ::close(fd);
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
    if (!f.recorder.on) record_levels(f, "");
}

void keep_progress(Form1& f) {
    keep_progress_in(f, user_folder("XDG_CONFIG_HOME", ".config"), user_folder("XDG_DATA_HOME", ".local/share"));
}

void note_level_started(Form1& f) {
    const int n = level_in_play(f);
    if (n < 0 || n <= f.progress.reached) return;
    f.progress.reached = n;
    save_progress(f);
}

void note_level_won(Form1& f) {
    const int n = level_in_play(f);
    if (n < 0) return;
    Progress& p = f.progress;
    const int32_t before = p.best[n].steps;
    merge_best(p.best[n], std::clamp<int32_t>(f.g.steps, 1, MAX_STEPS), std::clamp<int32_t>(f.ui.play_secs, 0, MAX_SECS));
    p.reached = std::max(p.reached, std::min(n + 1, LAST_LEVEL));
    save_progress(f);
    const Recorder& rec = f.recorder;
    if (!rec.have_last || rec.last.outcome != "won" || rec.last.builtin != n) return;
    const fs::path path = best_recording_path(p, n);
    std::error_code ec;
    const bool missing = fs::symlink_status(path, ec).type() == fs::file_type::not_found;
    if (before != 0 && rec.last.steps >= before && !missing) return;
    const std::string text = recording_text(rec.last);
    saved(f,
          write_file_atomically(path.parent_path().string(), path.filename().string(),
                                std::vector<uint8_t>(text.begin(), text.end())),
          path.string());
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
