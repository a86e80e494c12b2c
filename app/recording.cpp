/*
 * Turns a play session into a text recording and back, and writes each finished recording as a new
 * file. recording_text run-length encodes the frames as "count keys" lines, with resume and undo
 * markers written before the frame they were taken at. parse_recording reads the same lines back
 * and bounds every value, so a damaged file fails with a message naming its line. record_levels
 * arms the recorder, and start_recording makes it active at each play start. finish, reached
 * through end_recording or stop_recording, stores the session in rec.last and writes it once.
 */
#include "app/recording.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/form.h"
#include "app/session.h"
#include "level/level_files.h"

namespace fs = std::filesystem;

namespace {

// Letter i stands for bit i of FrameInput::down; keys_text and parse_keys share this order, so
// changing it changes what every recording means.
constexpr char KEY_LETTERS[POLLED_KEY_COUNT] = {'E', 'S', 'L', 'U', 'R', 'D'};
// Bounds that keep a damaged file from asking for gigabytes or days.
constexpr uint64_t MAX_FRAMES = RECORDING_MAX_FRAMES;
// 8 + 2*255*255 = 130058 bytes; a bytes line with more than twice that many hex digits fails.
constexpr size_t MAX_LEVEL_BYTES = 8 + 2 * 255 * 255;

// Letters come in bit order, so bits 0 and 3 give "EU"; no key gives ".", which keeps a second
// word on every frame line.
std::string keys_text(FrameInput in) {
    std::string s;
    for (int i = 0; i < POLLED_KEY_COUNT; ++i)
        if (in.down >> i & 1u) s += KEY_LETTERS[i];
    return s.empty() ? "." : s;
}

// Rejects a letter not in KEY_LETTERS or one given twice ("EE"); the order is free, so "UE" reads
// the same as "EU".
bool parse_keys(const std::string& s, FrameInput& in) {
    in = {};
    if (s == ".") return true;
    for (char c : s) {
        int bit = -1;
        for (int i = 0; i < POLLED_KEY_COUNT; ++i)
            if (KEY_LETTERS[i] == c) bit = i;
        if (bit < 0 || (in.down >> bit & 1u)) return false;
        in.down = static_cast<uint8_t>(in.down | 1u << bit);
    }
    // An empty word sets no bit and fails; only "." means no key.
    return !s.empty();
}

// A whole word as a number in [lo, hi]: decimal digits only, so that a
// damaged word ("1\x85", "+3", "3x") is no number at all.
bool whole_number(const std::string& word, uint64_t lo, uint64_t hi, uint64_t& out) {
    // At most 19 digits: 19 nines is below 2^64, so stoull cannot go out of range.
    if (word.empty() || word.size() > 19 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoull(word);
    return out >= lo && out <= hi;
}

// The next word of a line as such a number.
template <typename T>
bool next_number(std::istringstream& words, uint64_t lo, uint64_t hi, T& out) {
    std::string word;
    uint64_t v = 0;
    if (!(words >> word) || !whole_number(word, lo, hi, v)) return false;
    // The cast does not check: only hi keeps v within T's range.
    out = static_cast<T>(v);
    return true;
}

// Both letter cases are read, though recording_text writes lowercase; -1 makes the bytes line
// fail.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string recording_text(const Recording& r) {
    std::ostringstream out;
    out << "zorkin recording 1\n";
    // A built-in level is named by its number; any other level is written whole, two hex digits a
    // byte, so the file alone can replay it.
    if (r.builtin >= 0) {
        out << "level " << r.builtin << "\n";
    } else {
        static const char* const HEX = "0123456789abcdef";
        out << "bytes ";
        for (uint8_t b : r.bytes) out << HEX[b >> 4] << HEX[b & 15];
        out << "\n";
    }
    out << "number " << r.number << "\nkeys";
    for (uint8_t k : r.start_keys) out << ' ' << int(k);
    out << "\n";
    // Markers before frame i come before its run; resumes before undos.
    std::vector<std::pair<uint32_t, const char*>> marks;
    for (uint32_t i : r.resumes) marks.emplace_back(i, "resume");
    for (uint32_t i : r.undos) marks.emplace_back(i, "undo");
    // stable_sort keeps the resumes, emplaced first, ahead of undos at the same frame.
    std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t next_mark = 0;
    for (size_t i = 0; i < r.frames.size();) {
        while (next_mark < marks.size() && marks[next_mark].first <= i) out << marks[next_mark++].second << "\n";
        size_t j = i + 1;
        // A run stops at the next marker's frame, so no marker falls inside a run: three equal
        // frames with an undo at 2 give "2 E", "undo", "1 E".
        const size_t stop = next_mark < marks.size() ? marks[next_mark].first : r.frames.size();
        while (j < r.frames.size() && j < stop && r.frames[j] == r.frames[i]) ++j;
        out << (j - i) << ' ' << keys_text(r.frames[i]) << "\n";
        i = j;
    }
    // Markers at or past the last frame come after every frame line, just before the end line.
    for (; next_mark < marks.size(); ++next_mark) out << marks[next_mark].second << "\n";
    out << "end " << r.outcome << ' ' << r.steps << ' ' << r.hero_x << ' ' << r.hero_y << "\n";
    return out.str();
}

// out is reset first, so after a failure it holds what was read before the bad line; line_no
// counts blank and comment lines too.
bool parse_recording(const std::string& text, Recording& out, std::string& error) {
    out = Recording{};
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    bool header = false, level = false, ended = false;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(line_no) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++line_no;
        // Dropping a trailing CR makes CRLF files read the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        // The header must be the first line that is neither blank nor a comment, exactly as
        // written.
        if (!header) {
            if (line != "zorkin recording 1") return fail("not a recording (\"zorkin recording 1\" expected)");
            header = true;
            continue;
        }
        if (ended) {
            return fail("nothing may follow the end line");
        } else if (word == "level" && !level) {
            if (!next_number(words, 0, 255, out.builtin)) return fail("a level number 0..255 expected");
            level = true;
        } else if (word == "bytes" && !level) {
            std::string hex;
            words >> hex;
            // An empty hex word passes this check and leaves the byte list empty.
            if (hex.size() % 2 != 0 || hex.size() / 2 > MAX_LEVEL_BYTES) return fail("level bytes in hex expected");
            for (size_t i = 0; i < hex.size(); i += 2) {
                const int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
                if (hi < 0 || lo < 0) return fail("level bytes in hex expected");
                out.bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
            }
            out.builtin = -1;
            level = true;
        } else if (word == "number") {
            if (!next_number(words, 0, 255, out.number)) return fail("a level number 0..255 expected");
        } else if (word == "keys") {
            // Each start_keys entry takes one number 0..3; too few fail here, and a word too many
            // fails at the trailing check.
            for (uint8_t& k : out.start_keys)
                if (!next_number(words, 0, 3, k)) return fail("six key states 0..3 expected");
        } else if (word == "resume" || word == "undo") {
            // Markers count against MAX_FRAMES as well, so a file of marker lines alone stays
            // bounded; each records the number of frames read so far.
            if (out.resumes.size() + out.undos.size() >= MAX_FRAMES) return fail("too many resume and undo lines");
            (word == "resume" ? out.resumes : out.undos).push_back(static_cast<uint32_t>(out.frames.size()));
        } else if (word == "end") {
            if (!(words >> out.outcome) || (out.outcome != "won" && out.outcome != "lost" && out.outcome != "none") ||
                !next_number(words, 0, 32767, out.steps) || !next_number(words, 0, 255, out.hero_x) ||
                !next_number(words, 0, 255, out.hero_y))
                return fail("end OUTCOME STEPS X Y expected (won, lost or none, then three numbers)");
            ended = true;
        } else if (!word.empty() && word[0] >= '0' && word[0] <= '9') {
            uint64_t count = 0;
            std::string keys;
            if (!whole_number(word, 1, UINT64_MAX, count)) return fail("a frame count expected");
            FrameInput input;
            if (!(words >> keys) || !parse_keys(keys, input)) return fail("keys (E S L U R D, or .) expected");
            // Written as a subtraction so that a count near UINT64_MAX cannot overflow the sum.
            if (count > MAX_FRAMES - out.frames.size())
                return fail("too many frames (a recording holds at most " + std::to_string(MAX_FRAMES) +
                            ", an hour of play)");
            out.frames.insert(out.frames.end(), count, input);
        } else {
            return fail("unknown line \"" + line + "\"");
        }
        // Every kind of line must end where it should: "level 3 x" fails here.
        if (words >> word) return fail("unexpected \"" + word + "\"");
    }
    // An empty text, or one of only blank and comment lines, fails here.
    if (!header) return fail("not a recording (\"zorkin recording 1\" expected)");
    if (!level) return fail("no level or bytes line");
    // Every recording ends with how it ended: without the line it was cut short.
    if (!ended) return fail("no end line (the recording is cut short)");
    return true;
}

// ---- the recorder ------------------------------------------------------------------

namespace {

// A new file in the folder, never one already there (nor one another game
// writes meanwhile); written whole under a temporary name first, so a
// half-written recording never shows.
void write_recording(Recorder& rec, const Recording& r) {
    // With no folder the recording stays only in rec.last.
    if (rec.folder.empty()) return;
    std::error_code ec;
    const std::string level = r.builtin >= 0 ? "level" + std::to_string(r.builtin) : "map";
    const std::string text = recording_text(r);
    // Numbering starts after this recorder's last file; a name already in use, whatever kind of
    // entry it is, is passed over.
    for (int n = rec.written + 1; n < rec.written + 100000; ++n) {
        char name[64];
        // Three digits at least: level3-007.rec; past 999 the number just grows.
        std::snprintf(name, sizeof name, "%s-%03d.rec", level.c_str(), n);
        if (fs::symlink_status(fs::path(rec.folder) / name, ec).type() != fs::file_type::not_found) continue;
        const WriteResult w = write_new_file(rec.folder, name, std::vector<uint8_t>(text.begin(), text.end()));
        // Another writer took this name meanwhile, so the next number is tried.
        if (w == WRITE_CHANGED) continue;
        // A failure ends the search and leaves rec.written as it was.
        if (w == WRITE_FAILED) rec.error = "cannot write a recording into " + rec.folder;
        else rec.written = n;
        return;
    }
}

void finish(Form1& f, const char* outcome) {
    Recorder& rec = f.recorder;
    // Only an active recording is finished, so stop_recording after end_recording does nothing.
    if (!rec.active) return;
    rec.active = false;
    rec.last = session_recording(f.session, f.g, outcome);
    rec.have_last = true;
    write_recording(rec, rec.last);
}

}  // namespace

// Takes the level, start keys, frames and resumes from the session, and the steps and hero cell
// from the game; parse_recording accepts only won, lost or none as the outcome.
Recording session_recording(const PlaySession& s, const GameState& g, const char* outcome) {
    Recording r;
    r.builtin = s.level.builtin;
    r.bytes = s.level.bytes;
    r.number = s.level.number;
    std::copy(std::begin(s.start_keys), std::end(s.start_keys), r.start_keys);
    r.frames = s.frames;
    r.resumes = s.resumes;
    r.outcome = outcome;
    r.steps = g.steps;
    r.hero_x = g.player_x;
    r.hero_y = g.player_y;
    return r;
}

void record_levels(Form1& f, const std::string& folder) {
    f.recorder.on = true;
    f.recorder.folder = folder;
}

void start_recording(Form1& f) {
    // A recording still active is ended as "none" first, so each start begins afresh.
    stop_recording(f);
    // Active only once record_levels has turned recording on.
    f.recorder.active = f.recorder.on;
}

void reopen_recording(Form1& f) {
    Recorder& rec = f.recorder;
    // The last finished recording becomes active again, so the next finish replaces rec.last with
    // the session as it then stands and writes it under a new name.
    if (rec.on && !rec.active && rec.have_last) rec.active = true;
}

void end_recording(Form1& f, const char* outcome) { finish(f, outcome); }

void stop_recording(Form1& f) { finish(f, "none"); }
