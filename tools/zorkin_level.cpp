// zorkin-level: turns the level text of assets/levels/ into the binary level
// format and back, writes out built-in levels, and traces a level's beams.
// Built with ZORKIN_LEVEL_PACK_ONLY it only packs (the build uses that one).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "level/level_format.h"
#include "level/level_names.h"
#include "level/level_text.h"
#include "level/lurd.h"
#include "level/set_files.h"
#include "level/sokoban.h"

#ifndef ZORKIN_LEVEL_PACK_ONLY
#include <filesystem>
#include <memory>

#include "app/form.h"
#include "assets/resources.h"
#include "app/levels.h"
#include "rules/rules.h"
#include "assets/sound/sound_list.h"
#include "tools/golden.h"
#include "tools/replay.h"
#endif

namespace {

const char* const USAGE =
    "usage:\n"
    "  zorkin-level pack [--pad] TEXT OUT       level text to the binary level (--pad: fill to a multiple of 4)\n"
    "  zorkin-level names OUT levelNN.txt...    the name lines of built-in levels as C++ source\n"
#ifndef ZORKIN_LEVEL_PACK_ONLY
    "  zorkin-level unpack FILE|--builtin N     binary level to level text, on stdout\n"
    "  zorkin-level export --builtin N OUT      a built-in level's bytes as stored\n"
    "  zorkin-level trace FILE|--builtin N [--mode play|editor|menu]\n"
    "                                           the beam marks after one trace, and in play mode\n"
    "                                           the emitters set on fire and the bombs lit\n"
    "  zorkin-level replay FILE|--builtin N MOVES [--wait N] [--record OUT]\n"
    "                                           plays the moves (L R U D wN) through the play frames\n"
    "                                           (--record: the play written as a recording)\n"
    "  zorkin-level replay FILE|--builtin N --lurd LURD|@SOLFILE [--wait N] [--record OUT]\n"
    "                                           the same with a Sokoban solution (l u r d, 3r, 2(dull))\n"
    "  zorkin-level import FILE OUTDIR [--levels]\n"
    "                                           a Sokoban file (or a level of ours) taken in as a set into\n"
    "                                           OUTDIR, a line per level (--levels: each also as a level file)\n"
    "  zorkin-level sokoban FILE|--builtin N    a level as Sokoban text, on stdout\n"
    "  zorkin-level lurd RECORDING              the steps of a recording (a best line) in LURD, on stdout\n"
    "  zorkin-level replay --demo FILE [--view OUT.ppm]\n"
    "                                           plays a recording through the play frames;\n"
    "                                           --view writes the play view after its last frame\n"
    "                                           (--sounds, with either: every sound and its frame)\n"
    "  zorkin-level verify [--margin N]         replays every built-in level's stored solution\n"
    "                                           (--margin: also with N idle frames after every move)\n"
    "  zorkin-level golden                      every built-in level's stored solution as it plays, a line each\n"
    "                                           (tests/golden/solutions.txt holds them)\n"
    "  zorkin-level solve FILE|--builtin N [--max-steps N] [--max-states N] [--wait N] [--margin N]\n"
    "                    [--forbid X,Y]...      a shortest winning line, searched step by step\n"
    "                                           (--margin: N idle frames after every move;\n"
    "                                           --forbid: the object on column X, row Y never moves)\n"
#endif
    ;

// No text or level file the tool reads needs more than this.
constexpr size_t MAX_INPUT_BYTES = 16u << 20;

int fail(const std::string& text) {
    std::fprintf(stderr, "zorkin-level: %s\n", text.c_str());
    return 1;
}

int usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

// Reads a file; with `front_only`, only as much of it as the longest level
// needs and a little more (a level file may be any file), else all of it up
// to MAX_INPUT_BYTES. Only a regular file: a FIFO or a device would never end.
bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string& error, bool front_only = false) {
    // Opened without waiting, so that a FIFO with no writer is refused at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + " is not a regular file";
        return false;
    }
    const size_t limit = front_only ? level_byte_count(255, 255) + 4 : MAX_INPUT_BYTES + 1;
    out.resize(limit);
    size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, out.data() + got, limit - got);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            error = "cannot read " + path;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    if (!front_only && out.size() > MAX_INPUT_BYTES) {
        error = path + " is too big to be a level";
        return false;
    }
    return true;
}

// What stands at `path` when it is no regular file ("" for a regular file or
// none): a rename over it would put a plain file in its place.
std::string not_a_file(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "";  // none there, or the write itself will fail and say so
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "no regular file";
}

// Writes through a temporary file beside `path` and a rename, so a full disk
// or a failed write leaves an existing file as it was. Only a regular file is
// replaced, or a new one made: a device, a FIFO, a folder or a link in its
// place is refused and left as it is.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (const std::string what = not_a_file(path); !what.empty()) {
        error = "will not write " + path + ": it is " + what + ", not a regular file";
        return false;
    }
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + path;
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else ok = n < 0 && errno == EINTR;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Why the game refuses a level, "" when it plays it.
std::string unfit_reason(const LevelData& level) {
    const std::string size = std::to_string(level.width) + " x " + std::to_string(level.height);
    switch (level_fit(level)) {
        case LEVEL_TOO_BIG:
            return "the level is " + size + ", wider or higher than " + std::to_string(LEVEL_MAX_SIZE) + " cells";
        case LEVEL_HERO_OUTSIDE:
            return "the hero starts at column " + std::to_string(level.player_x) + ", row " +
                   std::to_string(level.player_y) + ", off the " + size + " map";
        case LEVEL_CAMERA_OUTSIDE:
            return "the start camera " + std::to_string(level.start_cam_x) + " " + std::to_string(level.start_cam_y) +
                   " shows beyond the " + size + " map (at most column " +
                   std::to_string(max_start_cam_x(level.width)) + ", row " + std::to_string(max_start_cam_y(level.height)) +
                   ")";
        case LEVEL_FITS: break;
    }
    return "";
}

int cmd_pack(const std::vector<std::string>& args) {
    bool pad = false;
    std::vector<std::string> paths;
    for (const std::string& a : args) {
        if (a == "--pad") pad = true;
        else paths.push_back(a);
    }
    if (paths.size() != 2) return usage();
    std::vector<uint8_t> text;
    std::string error;
    if (!read_file(paths[0], text, error)) return fail(error);
    LevelData level;
    if (!level_from_text(std::string(text.begin(), text.end()), level, error)) return fail(paths[0] + ": " + error);
    // The format holds more than the game plays; a built-in level must load.
    const std::string unfit = unfit_reason(level);
    if (!unfit.empty()) {
        if (pad) return fail(paths[0] + ": " + unfit);
        std::fprintf(stderr, "zorkin-level: note: the game refuses this level: %s\n", unfit.c_str());
    }
    std::vector<uint8_t> bytes = serialise_level(level);
    if (pad) pad_to_four(bytes);
    if (!write_file(paths[1], bytes, error)) return fail(error);
    return 0;
}

// A C++ string literal of any bytes: every byte outside plain ASCII as an octal escape.
std::string cpp_literal(const std::string& s) {
    std::string out = "\"";
    for (unsigned char ch : s) {
        if (ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\' && ch != '?') {
            out += char(ch);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", ch);
            out += esc;
        }
    }
    return out + "\"";
}

// The table of built-in level names the game is built with, from the name
// lines of levelNN.txt (level NN); a level without one has the name "".
int cmd_names(const std::vector<std::string>& args) {
    if (args.size() < 2) return usage();
    std::string source =
        "// Made by zorkin-level names from the name lines of assets/levels/levelNN.txt.\n"
        "#include \"level/level_names.h\"\n\n"
        "const char* builtin_level_name(int n) {\n"
        "    switch (n) {\n";
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& path = args[i];
        const size_t slash = path.find_last_of('/');
        const std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
        int number = -1;
        if (std::sscanf(file.c_str(), "level%d.txt", &number) != 1 || number < 0)
            return fail(path + ": not a levelNN.txt file");
        std::vector<uint8_t> text;
        std::string error, name;
        LevelData level;
        if (!read_file(path, text, error)) return fail(error);
        if (!level_from_text(std::string(text.begin(), text.end()), level, error, &name))
            return fail(path + ": " + error);
        if (!name.empty()) source += "        case " + std::to_string(number) + ": return " + cpp_literal(name) + ";\n";
    }
    source += "        default: return \"\";\n    }\n}\n";
    std::vector<uint8_t> bytes(source.begin(), source.end());
    std::string error;
    if (!write_file(args[0], bytes, error)) return fail(error);
    return 0;
}

#ifndef ZORKIN_LEVEL_PACK_ONLY

// A level number: an optional minus and up to four digits.
bool parse_number(const std::string& s, int& out) {
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    if (s.size() == i || s.size() - i > 4) return false;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = s[0] == '-' ? -v : v;
    return true;
}

// A level named on the command line: a FILE's bytes, or built-in level N.
struct LevelSource {
    std::vector<uint8_t> bytes;
    bool builtin = false;
    int number = 0;
    // As replay_level and solve_level take a level.
    const std::vector<uint8_t>* file() const { return builtin ? nullptr : &bytes; }
    int level() const { return builtin ? number : 0; }
};

// The level of FILE or of "--builtin N" at args[at]; moves `at` past them.
// With `playable`, a FILE the game would refuse is refused here, the reason named.
bool level_source(const std::vector<std::string>& args, size_t& at, LevelSource& src, std::string& error,
                  bool playable = true) {
    if (at >= args.size()) {
        error = "a FILE or --builtin N is needed";
        return false;
    }
    src.builtin = args[at] == "--builtin";
    if (!src.builtin) {
        const std::string path = args[at++];
        if (!read_file(path, src.bytes, error, true)) return false;
        LevelData level;
        if (!playable) return true;
        if (!parse_level(src.bytes, level)) {
            error = path + ": the data end before the level does (" + std::to_string(src.bytes.size()) + " bytes)";
            return false;
        }
        if (const std::string unfit = unfit_reason(level); !unfit.empty()) {
            error = path + ": the game refuses this level: " + unfit;
            return false;
        }
        return true;
    }
    if (at + 1 >= args.size() || !parse_number(args[at + 1], src.number)) {
        error = "--builtin needs a level number";
        return false;
    }
    at += 2;
    if (!custom_resource(101 + src.number, src.bytes)) {
        error = "there is no built-in level " + std::to_string(src.number);
        return false;
    }
    return true;
}

int cmd_unpack(const std::vector<std::string>& args) {
    size_t at = 0;
    LevelSource src;
    std::string error;
    if (!level_source(args, at, src, error, false)) return fail(error);
    if (at != args.size()) return usage();
    LevelData level;
    const std::vector<uint8_t>& bytes = src.bytes;
    if (!parse_level(bytes, level))
        return fail("the data end before the level does (" + std::to_string(bytes.size()) + " bytes)");
    std::fputs(level_to_text(level).c_str(), stdout);
    if (const std::string unfit = unfit_reason(level); !unfit.empty())
        std::fprintf(stderr, "zorkin-level: note: the game refuses this level: %s\n", unfit.c_str());
    // Bytes after the last cell are no part of the level: say so, unless they
    // are the zero fill of a stored level.
    const size_t used = level_byte_count(level.width, level.height);
    bool fill_only = bytes.size() - used < 4;
    for (size_t i = used; i < bytes.size(); ++i) fill_only = fill_only && bytes[i] == 0;
    if (!fill_only) std::fputs("zorkin-level: note: the bytes after the last cell are not part of the level\n", stderr);
    return 0;
}

int cmd_export(const std::vector<std::string>& args) {
    if (args.size() != 3 || args[0] != "--builtin") return usage();
    size_t at = 0;
    LevelSource src;
    std::string error;
    if (!level_source(args, at, src, error)) return fail(error);
    if (!write_file(args[2], src.bytes, error)) return fail(error);
    return 0;
}

int cmd_trace(const std::vector<std::string>& args) {
    size_t at = 0;
    LevelSource src;
    std::string error;
    if (!level_source(args, at, src, error)) return fail(error);
    int16_t mode = MODE_PLAY;
    if (at < args.size()) {
        if (args[at] != "--mode" || at + 2 != args.size()) return usage();
        const std::string& m = args[at + 1];
        if (m == "play") mode = MODE_PLAY;
        else if (m == "editor") mode = MODE_EDITOR;
        else if (m == "menu") mode = MODE_MENU;
        else return fail("unknown mode " + m + " (play, editor or menu)");
    }

    // Loaded as the menus load a level, in menu mode; the game's refusals
    // come as its message boxes.
    auto owned = std::make_unique<Form1>();
    Form1& f = *owned;
    f.g.game_mode = MODE_MENU;
    bool loaded = false;
    try {
        if (src.builtin) {
            f.ui.lev_no = static_cast<int16_t>(src.number);
            loaded = load_level(f, "", static_cast<int16_t>(src.number));
        } else {
            loaded = load_level_bytes(f, src.bytes, false);
        }
    } catch (const ProgramEnd&) {
        loaded = false;
    }
    if (!loaded) {
        std::string why = f.io.boxes.empty() ? "the level did not load" : f.io.boxes.back().text;
        return fail("cannot load the level: " + why);
    }

    f.g.game_mode = mode;
    RuleEvents events;
    trace_beams(f.g, &events);
    std::string out;
    for (int y = 0; y <= f.g.map_h + 1; ++y) {
        for (int x = 0; x <= f.g.map_w + 1; ++x) {
            const int16_t b = f.g.map.at(y, x).beam;
            out += b >= 0 && b <= 9 ? char('0' + b) : '?';
        }
        out += '\n';
    }
    for (const RuleEvent& e : events)
        out += std::string(e.what == EV_FIRE_SET ? "fire " : "lit ") + std::to_string(e.x) + ' ' + std::to_string(e.y) +
               '\n';
    std::fputs(out.c_str(), stdout);
    return 0;
}

// An option "--name N" and the numbers it takes.
struct Option {
    const char* name;
    long* value;
    long lo, hi;
    const char* what;  // what the number counts, for the message
};

// Idle frames after each move that still make sense: four seconds of play.
constexpr long MAX_MARGIN = 4 * 64;

// Reads "--name N" pairs from args[at..]; false with `error` naming the
// option (or the word) on anything else.
bool read_options(const std::vector<std::string>& args, size_t at, const std::vector<Option>& known,
                  std::string& error) {
    for (; at < args.size(); at += 2) {
        const Option* o = nullptr;
        for (const Option& k : known)
            if (args[at] == k.name) o = &k;
        if (!o) {
            error = "unknown option " + args[at] + " (this command takes";
            for (const Option& k : known) error += std::string(" ") + k.name + " N";
            error += known.empty() ? " none)" : ")";
            return false;
        }
        const std::string v = at + 1 < args.size() ? args[at + 1] : std::string();
        const std::string range = std::to_string(o->lo) + ".." + std::to_string(o->hi);
        if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos ||
            std::stol(v) < o->lo || std::stol(v) > o->hi) {
            error = std::string(o->name) + " needs a number " + range + " (" + o->what + ")" +
                    (v.empty() ? std::string() : ", not \"" + v + "\"");
            return false;
        }
        *o->value = std::stol(v);
    }
    return true;
}

// A picture as a binary PPM (P6), the simplest file other tools read.
std::vector<uint8_t> ppm(const Picture& p) {
    const std::string head = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    std::vector<uint8_t> out(head.begin(), head.end());
    out.reserve(out.size() + p.pixels.size() * 3);
    for (uint32_t px : p.pixels) {
        out.push_back(uint8_t(px >> 16));
        out.push_back(uint8_t(px >> 8));
        out.push_back(uint8_t(px));
    }
    return out;
}

int cmd_golden(const std::vector<std::string>& args) {
    if (!args.empty()) return usage();
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        std::string line, error;
        if (!golden_solution_line(n, line, error)) return fail("level " + std::to_string(n) + ": " + error);
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int cmd_replay(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    // "--sounds" and "--record OUT" may stand anywhere after the level.
    bool sounds = false;
    for (size_t i = 1; i < rest.size(); ++i)
        if (rest[i] == "--sounds") {
            sounds = true;
            rest.erase(rest.begin() + long(i));
            break;
        }
    std::string record_to;
    for (size_t i = 1; i + 1 < rest.size(); ++i)
        if (rest[i] == "--record") {
            record_to = rest[i + 1];
            rest.erase(rest.begin() + long(i), rest.begin() + long(i) + 2);
            break;
        }
    std::string error;
    ReplayResult r;
    Recording recording;
    const bool demo = !rest.empty() && rest[0] == "--demo";
    bool lurd = false;
    if (demo) {
        const bool with_view = rest.size() == 4 && rest[2] == "--view";
        if ((rest.size() != 2 && !with_view) || !record_to.empty()) return usage();
        std::vector<uint8_t> text;
        if (!read_file(rest[1], text, error)) return fail(error);
        if (!parse_recording(std::string(text.begin(), text.end()), recording, error))
            return fail(rest[1] + ": " + error);
        Picture view;
        if (!replay_recording(recording, r, error, with_view ? &view : nullptr)) return fail(error);
        if (with_view && !write_file(rest[3], ppm(view), error)) return fail(error);
    } else {
        size_t at = 0;
        LevelSource src;
        if (!level_source(rest, at, src, error)) return fail(error);
        if (at >= rest.size()) return usage();
        std::vector<Move> moves;
        lurd = rest[at] == "--lurd";
        if (lurd) {
            // A Sokoban solution, given as it is or (@FILE) in a file.
            if (at + 1 >= rest.size()) return usage();
            std::string line = rest[at + 1];
            at += 2;
            if (!line.empty() && line[0] == '@') {
                std::vector<uint8_t> text;
                if (!read_file(line.substr(1), text, error)) return fail(error);
                line.assign(text.begin(), text.end());
            }
            std::vector<LurdMove> steps;
            if (!parse_lurd(line, steps, error)) return fail("LURD: " + error);
            moves = moves_of_lurd(steps);
        } else if (!parse_moves(rest[at++], moves, error)) {
            return fail(error);
        }
        long wait = 0;
        if (!read_options(rest, at, {{"--wait", &wait, 0, RECORDING_MAX_FRAMES, "idle frames, an hour at most"}}, error))
            return fail(error);
        // The frames the moves may take, at most: the waits and a step's longest.
        long frames = wait;
        for (const Move& m : moves) frames += m.key == 'w' ? m.frames : MOVE_MAX_FRAMES;
        if (frames > RECORDING_MAX_FRAMES)
            return fail("the moves and --wait may take " + std::to_string(frames) + " frames, more than an hour (" +
                        std::to_string(RECORDING_MAX_FRAMES) + ")");
        if (!replay_level(src.file(), src.level(), moves, static_cast<int>(wait), r, error,
                          record_to.empty() ? nullptr : &recording))
            return fail(error);
    }
    int pushes = 0;
    for (const LurdMove& m : r.lurd) pushes += m.push;
    std::printf("outcome %s\nsteps %d\nhero %d %d\nframes %ld\ncells %016llx\nstate %016llx\n",
                outcome_name(r.outcome), r.steps, r.hero_x, r.hero_y, r.frames, (unsigned long long)r.cells,
                (unsigned long long)r.state);
    // A Sokoban solution is also counted in pushes.
    if (lurd) std::printf("pushes %d\n", pushes);
    if (sounds)
        for (const auto& [id, frame] : r.sounds) std::printf("sound %s %ld\n", sound_name(id), frame);
    std::fflush(stdout);
    if (!record_to.empty()) {
        const std::string text = recording_text(recording);
        if (!write_file(record_to, std::vector<uint8_t>(text.begin(), text.end()), error)) return fail(error);
    }
    if (r.outcome == OUTCOME_DAMAGED) return fail("the game ended the program: " + r.message);
    // A recording says how it ended: a replay that ends otherwise is no faithful one.
    if (demo) {
        if (const std::string differs = replay_mismatch(recording, r); !differs.empty()) return fail(differs);
    }
    return 0;
}

// A set file taken in as the game takes it (copied into OUTDIR as it is, with
// its .sol beside it), a line per level: number, name, size, and whether it
// was taken or why not. With --levels every level taken is also written as a
// level file of the game (NAME-NNN.txt, with its solution as NAME-NNN.sol).
int cmd_import(const std::vector<std::string>& args) {
    bool levels = false;
    std::vector<std::string> paths;
    for (const std::string& a : args) {
        if (a == "--levels") levels = true;
        else paths.push_back(a);
    }
    if (paths.size() != 2) return usage();
    const std::string& from = paths[0];
    const std::string& outdir = paths[1];
    std::vector<uint8_t> bytes;
    const SetFileError read = read_set_file(from, bytes);
    if (read != SET_OK) return fail(from + ": " + set_error_en(SetRead{read}));
    LevelSet set;
    const SetRead r = read_level_set(bytes, file_stem(from), set);
    if (r.error != SET_OK && r.error != SET_NONE_FITS) return fail(from + ": " + set_error_en(r));
    // Solutions beside the file.
    std::vector<uint8_t> sol;
    std::string note;
    const bool have_sol = set.format == SET_SOKOBAN && read_set_file(solution_path(from), sol) == SET_OK;
    if (have_sol) {
        SokobanSet sok;
        read_sokoban(std::string(bytes.begin(), bytes.end()), file_stem(from), sok);
        if (attach_solutions(std::string(sol.begin(), sol.end()), sok, note)) {
            for (size_t i = 0; i < sok.levels.size() && i < set.levels.size(); ++i)
                if (!set.levels[i].has_solution && sok.levels[i].has_solution) {
                    set.levels[i].has_solution = true;
                    set.levels[i].solution = sok.levels[i].solution;
                }
        } else {
            note = solution_path(from) + ": " + note;
        }
    }
    std::printf("set %s\n", set.name.c_str());
    for (size_t i = 0; i < set.levels.size(); ++i) {
        const SetLevel& l = set.levels[i];
        std::string why;
        if (!l.fits) why = set.format == SET_SOKOBAN ? sokoban_unfit_en(l.sokoban) : "the game cannot play it";
        std::printf("%4zu  %s  %d x %d  %s\n", i + 1, l.name.empty() ? "-" : l.name.c_str(), l.width, l.height,
                    l.fits ? (l.has_solution ? "imported, with its solution" : "imported") : ("not imported: " + why).c_str());
    }
    if (!note.empty()) std::fprintf(stderr, "zorkin-level: note: solutions not taken: %s\n", note.c_str());
    if (set.fitting() == 0) return fail(from + ": " + set_error_en(SetRead{SET_NONE_FITS}));
    std::error_code ec;
    std::filesystem::create_directories(outdir, ec);
    std::string stored;
    if (!store_set_file(outdir, from, bytes, stored)) return fail("cannot write into " + outdir);
    if (have_sol) {
        if (!write_file(solution_path((std::filesystem::path(outdir) / stored).string()), sol, note)) return fail(note);
    }
    if (levels) {
        const std::string stem = file_stem(stored);
        for (size_t i = 0; i < set.levels.size(); ++i) {
            const SetLevel& l = set.levels[i];
            if (!l.fits) continue;
            char number[32];
            std::snprintf(number, sizeof number, "-%03zu", i + 1);
            const std::filesystem::path base = std::filesystem::path(outdir) / (stem + number);
            std::string error;
            if (!write_file(base.string() + ".txt", l.bytes, error)) return fail(error);
            if (l.has_solution) {
                const std::string text = lurd_text(l.solution) + "\n";
                if (!write_file(base.string() + ".sol", std::vector<uint8_t>(text.begin(), text.end()), error))
                    return fail(error);
            }
        }
    }
    std::printf("%zu of %zu levels imported as %s\n", set.fitting(), set.levels.size(),
                (std::filesystem::path(outdir) / stored).string().c_str());
    return 0;
}

// A level as Sokoban text.
int cmd_sokoban(const std::vector<std::string>& args) {
    size_t at = 0;
    LevelSource src;
    std::string error;
    if (!level_source(args, at, src, error)) return fail(error);
    if (at != args.size()) return usage();
    LevelData level;
    if (!parse_level(src.bytes, level)) return fail("the data end before the level does");
    std::string text;
    switch (sokoban_text(level, src.builtin ? builtin_level_name(src.number) : "", text)) {
        case SOKOBAN_EXPORTED: break;
        case SOKOBAN_OBJECTS: return fail("the level holds bombs, lasers, mirrors, fire or a flag: Sokoban has no sign for them");
        case SOKOBAN_GOAL_UNDER: return fail("a goal lies under something other than a stone: Sokoban has no sign for it");
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}

// The steps of a recording, in LURD.
int cmd_lurd(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage();
    std::vector<uint8_t> text;
    std::string error;
    Recording recording;
    if (!read_file(args[0], text, error)) return fail(error);
    if (!parse_recording(std::string(text.begin(), text.end()), recording, error)) return fail(args[0] + ": " + error);
    ReplayResult r;
    if (!replay_recording(recording, r, error)) return fail(error);
    std::printf("%s\n", lurd_text(r.lurd).c_str());
    return 0;
}

// A stored solution ends where its level ends; a short wait covers a last
// fuse or fire that the moves leave burning.
constexpr int VERIFY_WAIT = 200;

int cmd_verify(const std::vector<std::string>& args) {
    long margin = -1;
    std::string error;
    if (!read_options(args, 0, {{"--margin", &margin, 0, MAX_MARGIN, "idle frames after every move"}}, error))
        return fail(error);
    int bad = 0;
    for (int n = 0; n < 19; ++n) {
        std::vector<Move> moves;
        error.clear();
        ReplayResult r, late;
        const std::string text = builtin_solution(n);
        if (text.empty()) error = "no stored solution";
        else if (parse_moves(text, moves, error) && replay_level(nullptr, n, moves, VERIFY_WAIT, r, error) &&
                 margin >= 0)
            replay_level(nullptr, n, with_margin(moves, static_cast<int>(margin)), VERIFY_WAIT, late, error);
        if (!error.empty()) {
            std::printf("%2d error %s\n", n, error.c_str());
            ++bad;
            continue;
        }
        std::printf("%2d %-4s steps %4d pushes %4d frames %6ld", n, outcome_name(r.outcome), r.steps, r.pushes,
                    r.frames);
        // A solution that needs quick fingers is lost once it is played slowly.
        if (margin >= 0) std::printf(" margin %ld %s", margin, outcome_name(late.outcome));
        std::printf("\n");
        if (r.outcome != OUTCOME_WON || (margin >= 0 && late.outcome != OUTCOME_WON)) ++bad;
    }
    std::fflush(stdout);
    if (bad) return fail(std::to_string(bad) + " level(s) not won");
    return 0;
}

int cmd_solve(const std::vector<std::string>& args) {
    size_t at = 0;
    LevelSource src;
    std::string error;
    if (!level_source(args, at, src, error)) return fail(error);
    long max_steps = 60, max_states = 400000, wait = 6, margin = 0;
    // The squares whose objects may not move, taken out before the numeric options.
    std::vector<std::pair<int, int>> fixed;
    std::vector<std::string> rest(args.begin() + static_cast<long>(at), args.end());
    for (size_t i = 0; i < rest.size();) {
        if (rest[i] != "--forbid") {
            i += 2;
            continue;
        }
        int x = 0, y = 0;
        char tail = 0;
        if (i + 1 >= rest.size() || std::sscanf(rest[i + 1].c_str(), "%d,%d%c", &x, &y, &tail) != 2 || x < 1 ||
            y < 1 || x > 40 || y > 40)
            return fail("--forbid takes a square as COLUMN,ROW, each 1 to 40");
        fixed.emplace_back(x, y);
        rest.erase(rest.begin() + static_cast<long>(i), rest.begin() + static_cast<long>(i) + 2);
    }
    if (!read_options(rest, 0,
                      {{"--max-steps", &max_steps, 1, 10000, "moves in a line"},
                       {"--max-states", &max_states, 1, SOLVE_MAX_STATES, "states searched"},
                       {"--wait", &wait, 0, MAX_MARGIN, "idle frames of a wait move"},
                       {"--margin", &margin, 0, MAX_MARGIN, "idle frames after every move"}},
                      error))
        return fail(error);
    SolveResult r;
    if (!solve_level(src.file(), src.level(), static_cast<int>(max_steps), max_states,
                     static_cast<int>(wait), r, error, static_cast<int>(margin), fixed))
        return fail(error);
    if (!r.found) {
        std::printf("no solution within %ld steps (%ld states%s)\n", max_steps, r.states,
                    r.exhausted        ? ", all searched"
                    : r.out_of_memory ? ", search cut short: the states took all the memory allowed"
                                      : ", search cut short");
        return 1;
    }
    std::printf("%s\nmoves %zu states %ld\n", moves_to_text(r.moves).c_str(), r.moves.size(), r.states);
    return 0;
}

#endif

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) return usage();
        const std::string command = argv[1];
        const std::vector<std::string> args(argv + 2, argv + argc);
        if (command == "pack") return cmd_pack(args);
        if (command == "names") return cmd_names(args);
#ifndef ZORKIN_LEVEL_PACK_ONLY
        if (command == "unpack") return cmd_unpack(args);
        if (command == "export") return cmd_export(args);
        if (command == "trace") return cmd_trace(args);
        if (command == "replay") return cmd_replay(args);
        if (command == "golden") return cmd_golden(args);
        if (command == "verify") return cmd_verify(args);
        if (command == "solve") return cmd_solve(args);
        if (command == "import") return cmd_import(args);
        if (command == "sokoban") return cmd_sokoban(args);
        if (command == "lurd") return cmd_lurd(args);
#endif
        return usage();
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("unexpected failure");
    }
}
