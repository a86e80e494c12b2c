// Loading and saving levels. A level comes from a built-in resource or from a
// file directly inside the data folder (data/ of the program folder, or the
// user's own when the program folder is read-only); a file is read and checked
// whole before anything of the current map changes, and a save goes through a
// temporary file so that an interrupted save never leaves a broken level.
#include "level/level_io.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "app/form.h"
#include "app/frame_loop.h"
#include "assets/resources.h"
#include "level/level_format.h"
#include "rules/rules.h"

namespace fs = std::filesystem;

const char* const TEXT_MISSING_DATA =
    "Nebyl nalezen soubor s daty. Přeinstalujte prosím tuto hru a chyba by měla být opravena.";

namespace {

const char* const TITLE = "chyba";
const char* const TEXT_NAME_EMPTY = "Zadejte prosím název mapy.";
const char* const TEXT_NAME_SLASH = "Název mapy nesmí obsahovat znaky / a \\.";
const char* const TEXT_NAME_CONTROL = "Název mapy nesmí obsahovat řídicí znaky.";
const char* const TEXT_NAME_DOTS = "Název mapy nesmí být \".\" ani \"..\".";
const char* const TEXT_NAME_LONG = "Název mapy je příliš dlouhý. Zkraťte ho prosím.";
const char* const TEXT_TOO_BIG = "Mapu nelze otevřít: je větší než 37 x 37 polí.";
const char* const TEXT_HERO_OUTSIDE =
    "Mapu nelze otevřít: start hrdiny leží mimo hrací plochu (sloupec i řádek nejvýše 40).";
const char* const TEXT_CAMERA_OUTSIDE =
    "Mapu nelze otevřít: počáteční pohled leží mimo hrací plochu (sloupec nejvýše 29, řádek nejvýše 31).";
const char* const TEXT_NO_SUCH_MAP = "Mapa s tímto názvem neexistuje. Zkontrolujte prosím název.";
const char* const TEXT_NOT_A_LEVEL = "Soubor nelze přečíst jako mapu: je příliš krátký nebo poškozený.";
const char* const TEXT_UNREADABLE = "Soubor s mapou nelze přečíst.";
const char* const TEXT_SIZE_MISMATCH =
    "Mapu nelze uložit: šířka a výška v polích se neshodují s mapou nebo jsou větší než 37.";
const char* const TEXT_OUT_OF_RANGE = "Mapu nelze uložit: obsahuje hodnoty, které soubor s mapou neumí uložit.";
const char* const TEXT_SAVE_FAILED =
    "Mapu se nepodařilo uložit. Zkontrolujte, zda lze zapisovat do složky data. Původní soubor zůstal beze změny.";

// The loader resets every row and column a level can fill, so nothing of an
// earlier, larger level survives.
constexpr int CLEAR_LIMIT = LEVEL_MAX_SIZE;

// The most bytes any level needs: a bigger file is never read whole.
constexpr size_t MAX_LEVEL_BYTES = level_byte_count(255, 255);

// A save's temporary file, beside the level; it goes when the save is done.
const char* const TEMP_SUFFIX = ".txt.tmp";
// The longest file name the usual Linux file systems take, in bytes.
constexpr size_t NAME_MAX_BYTES = 255;

// A name reaches only a file directly inside data/; the text says what is wrong.
const char* name_problem(const std::string& name) {
    if (name.empty()) return TEXT_NAME_EMPTY;
    if (name == "." || name == "..") return TEXT_NAME_DOTS;
    // The save's temporary file has the longest name of the two.
    if (name.size() + std::strlen(TEMP_SUFFIX) > NAME_MAX_BYTES) return TEXT_NAME_LONG;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return TEXT_NAME_SLASH;
        if (c < 0x20 || c == 0x7f) return TEXT_NAME_CONTROL;
    }
    return nullptr;
}

// True when a new file can be made in `dir`. Asked of the system, which
// heeds root, read-only mounts and ACLs, so that no trial file is made.
bool takes_new_files(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// $XDG_DATA_HOME/zorkin/data, or ~/.local/share/zorkin/data; empty when
// neither says where (a relative XDG_DATA_HOME is ignored, as XDG asks).
fs::path user_data_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "zorkin" / "data";
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "zorkin" / "data";
    return {};
}

}  // namespace

std::string data_folder(const Form1& f) {
    const fs::path own = fs::path(f.io.program_folder) / "data";
    // An existing data/ must itself take files; a missing one is made by the
    // first save where the program folder takes it.
    std::error_code ec;
    if (fs::is_directory(own, ec) ? takes_new_files(own) : takes_new_files(own.parent_path())) return own.string();
    const fs::path user = user_data_folder();
    return user.empty() ? own.string() : user.string();
}

namespace {

enum class ReadResult { OK, MISSING, UNREADABLE };

// Reads a level file (at most the bytes any level can need) without ever creating it.
ReadResult read_level_file(const fs::path& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return ReadResult::MISSING;
    if (ec || st.type() != fs::file_type::regular) return ReadResult::UNREADABLE;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadResult::UNREADABLE;
    out.resize(MAX_LEVEL_BYTES);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (in.bad()) return ReadResult::UNREADABLE;
    out.resize(static_cast<size_t>(in.gcount()));
    return ReadResult::OK;
}

// Loader steps 1 and 2: the grid and the walking, pushing and scrolling state.
void clear_for_load(Form1& f) {
    GameState& g = f.g;
    for (int y = 1; y <= CLEAR_LIMIT; ++y)
        for (int x = 1; x <= CLEAR_LIMIT; ++x) {
            Cell& c = g.map.at(y, x);
            const int16_t beam = c.beam;  // the trace owns the marks
            c = Cell{};
            c.beam = beam;
        }
    g.walking = 0;
    g.move_dir = 0;
    g.move_px = 0;
    g.player_frame = 0;
    g.player_facing = 0;
    g.walk_ticks = 0;
    g.idle_ticks = 0;
    g.scroll_dir = 0;
    g.play_secs = 0;
    g.steps = 0;
    g.push_dir = 0;
    g.push_px = 0;
    g.push_py = 0;
    g.push_kind = 0;
    g.push_cell_dir = 0;
    g.push_moved = 0;
    g.push_frame = 0;
    g.push_ticks = 0;
    g.push_lit = 0;
    // Every level starts at its own start view, also after a hand scroll.
    g.scroll_off_x = 0;
    g.scroll_off_y = 0;
    g.scroll_step_x = 0;
    g.scroll_step_y = 0;
    g.cam_follow = 0;
}

void apply_level(Form1& f, const LevelData& lv) {
    GameState& g = f.g;
    clear_for_load(f);
    g.map_w = lv.width;
    g.map_h = lv.height;
    f.ctl[C_LEV_WI].text = std::to_string(lv.width);
    f.ctl[C_LEV_HE].text = std::to_string(lv.height);
    g.player_x = lv.player_x;
    g.player_y = lv.player_y;
    g.start_cam_x = lv.start_cam_x;
    g.start_cam_y = lv.start_cam_y;
    g.cam_y = -(lv.start_cam_y + 1);
    g.cam_x = -(lv.start_cam_x + 1);
    g.cam_py = 52 * g.cam_y;
    g.cam_px = 64 * g.cam_x;
    for (int r = 1; r <= lv.height; ++r)
        for (int c = 1; c <= lv.width; ++c) {
            Cell& cell = g.map.at(r, c);
            cell.kind = lv.kind(r, c);
            cell.dir = lv.dir(r, c);
            if (cell.kind == KIND_FLOOR && cell.dir == 2) cell.goal = 1;
            if (cell.kind == KIND_FLOOR && cell.dir == 1) cell.goal = 0;
        }
    trace_beams(f);
}

bool in_byte(int32_t v) { return v >= 0 && v <= 255; }

bool fail_save(Form1& f, const char* text) {
    show_error(f, text, TITLE, false);
    return false;
}

// Writes a new file and waits until its bytes are on the disk, so that the
// rename that follows never puts an empty or half-written level in place.
bool write_durably(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else ok = n < 0 && errno == EINTR;
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Makes a rename in `dir` durable. Some file systems cannot sync a folder;
// the level is in place either way, so that is no failure of the save.
void sync_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Files of ours that a killed save (or an older version's write trial) left
// behind. Only old ones go: a second game may be saving right now.
void remove_stale_files(const fs::path& dir) {
    const auto stale_before = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const bool ours = file.rfind(".zorkin-probe-", 0) == 0 ||
                          (file.size() > std::strlen(TEMP_SUFFIX) &&
                           file.compare(file.size() - std::strlen(TEMP_SUFFIX), std::string::npos, TEMP_SUFFIX) == 0);
        std::error_code e;
        if (!ours || !it->is_regular_file(e) || it->is_symlink(e)) continue;
        if (fs::last_write_time(it->path(), e) < stale_before && !e) fs::remove(it->path(), e);
    }
}

}  // namespace

bool load_level_bytes(Form1& f, const std::vector<uint8_t>& data, bool builtin) {
    LevelData lv;
    if (!parse_level(data, lv)) {
        show_error(f, builtin ? TEXT_MISSING_DATA : TEXT_NOT_A_LEVEL, TITLE, builtin);
        return false;
    }
    // A level the play view cannot hold would end the program in its first
    // frame: a file is the user's and is refused, a built-in level is damaged.
    const LevelFit fit = level_fit(lv);
    if (fit != LEVEL_FITS) {
        const char* text = fit == LEVEL_TOO_BIG ? TEXT_TOO_BIG : fit == LEVEL_HERO_OUTSIDE ? TEXT_HERO_OUTSIDE
                                                                                            : TEXT_CAMERA_OUTSIDE;
        show_error(f, builtin ? TEXT_DAMAGED_DATA : text, TITLE, builtin);
        return false;
    }
    apply_level(f, lv);
    return true;
}

bool load_level(Form1& f, const std::string& name, int16_t level) {
    if (name.empty()) {
        std::vector<uint8_t> data;
        if (!custom_resource(101 + level, data)) {
            // No such built-in level (the open dialog with an empty name asks
            // for 100): the grid is cleared, nothing else happens.
            clear_for_load(f);
            return false;
        }
        return load_level_bytes(f, data, true);
    }
    if (level != -1) return false;  // no caller names a file and a level at once
    if (const char* problem = name_problem(name)) {
        show_error(f, problem, TITLE, false);
        return false;
    }
    std::vector<uint8_t> data;
    switch (read_level_file(fs::path(data_folder(f)) / (name + ".txt"), data)) {
        case ReadResult::MISSING:
            show_error(f, TEXT_NO_SUCH_MAP, TITLE, false);
            return false;
        case ReadResult::UNREADABLE:
            show_error(f, TEXT_UNREADABLE, TITLE, false);
            return false;
        case ReadResult::OK:
            break;
    }
    return load_level_bytes(f, data, false);
}

bool save_level(Form1& f, const std::string& name) {
    const GameState& g = f.g;
    if (const char* problem = name_problem(name)) return fail_save(f, problem);
    const int32_t w = text_box_number(f.ctl[C_LEV_WI]);
    const int32_t h = text_box_number(f.ctl[C_LEV_HE]);
    // The header's size comes from the boxes, the cells follow the map: a file
    // where they differ would not load as the map it was saved from.
    if (w != g.map_w || h != g.map_h || w > LEVEL_MAX_SIZE || h > LEVEL_MAX_SIZE)
        return fail_save(f, TEXT_SIZE_MISMATCH);

    LevelData lv;
    lv.width = static_cast<uint8_t>(w);
    lv.height = static_cast<uint8_t>(h);
    if (!in_byte(g.start_cam_x) || !in_byte(g.start_cam_y) || !in_byte(g.player_x) || !in_byte(g.player_y))
        return fail_save(f, TEXT_OUT_OF_RANGE);
    lv.start_cam_x = static_cast<uint8_t>(g.start_cam_x);
    lv.start_cam_y = static_cast<uint8_t>(g.start_cam_y);
    lv.player_x = static_cast<uint8_t>(g.player_x);
    lv.player_y = static_cast<uint8_t>(g.player_y);
    for (int r = 1; r <= h; ++r)
        for (int c = 1; c <= w; ++c) {
            const Cell& cell = g.map.at(r, c);
            if (!in_byte(cell.kind) || !in_byte(cell.dir)) return fail_save(f, TEXT_OUT_OF_RANGE);
            lv.cells.push_back(static_cast<uint8_t>(cell.kind));
            lv.cells.push_back(static_cast<uint8_t>(cell.dir));
        }
    const std::vector<uint8_t> bytes = serialise_level(lv);

    std::error_code ec;
    const fs::path dir = data_folder(f);  // the user's folder may not exist yet
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return fail_save(f, TEXT_SAVE_FAILED);
    const fs::path target = dir / (name + ".txt");
    const fs::path temp = dir / (name + TEMP_SUFFIX);
    remove_stale_files(dir);
    // A leftover of an interrupted save goes; anything else in its place
    // makes the save fail. O_EXCL creates the file anew and never follows a link.
    const fs::file_type leftover = fs::symlink_status(temp, ec).type();
    if (leftover == fs::file_type::regular || leftover == fs::file_type::symlink) fs::remove(temp, ec);
    if (!write_durably(temp, bytes)) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail_save(f, TEXT_SAVE_FAILED);
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail_save(f, TEXT_SAVE_FAILED);
    }
    sync_folder(dir);
    return true;
}
