// Level files: a level file lies directly inside the data folder (data/ of
// the program folder, or the user's own when the program folder is
// read-only); a file is read and checked whole before anyone uses it, and a
// save goes through a temporary file so that an interrupted save never leaves
// a broken level.
#include "level/level_files.h"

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


namespace fs = std::filesystem;

namespace {

// The most bytes any level needs: a bigger file is never read whole.
constexpr size_t MAX_LEVEL_BYTES = level_byte_count(255, 255);

// A save's temporary file, beside the level; it goes when the save is done.
const char* const TEMP_SUFFIX = ".txt.tmp";
// The longest file name the usual Linux file systems take, in bytes.
constexpr size_t NAME_MAX_BYTES = 255;


// True when a new file can be made in `dir`. Asked of the system, which
// heeds root, read-only mounts and ACLs, so that no trial file is made.
bool takes_new_files(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

std::string user_folder(const char* xdg_variable, const char* under_home) {
    const char* xdg = std::getenv(xdg_variable);
    if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "zorkin").string();
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute()) return (fs::path(home) / under_home / "zorkin").string();
    return {};
}

namespace {

// $XDG_DATA_HOME/zorkin/data, or ~/.local/share/zorkin/data; empty when
// neither says where.
fs::path user_data_folder() {
    const std::string own = user_folder("XDG_DATA_HOME", ".local/share");
    return own.empty() ? fs::path() : fs::path(own) / "data";
}

}  // namespace

LevelError check_level_name(const std::string& name) {
    if (name.empty()) return ERR_NAME_EMPTY;
    if (name == "." || name == "..") return ERR_NAME_DOTS;
    // The save's temporary file has the longest name of the two.
    if (name.size() + std::strlen(TEMP_SUFFIX) > NAME_MAX_BYTES) return ERR_NAME_LONG;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return ERR_NAME_SLASH;
        if (c < 0x20 || c == 0x7f) return ERR_NAME_CONTROL;
    }
    return LEVEL_OK;
}

std::string plain_level_name(const std::string& typed) {
    const auto space = [](unsigned char c) { return c == ' ' || c == '\t'; };
    size_t a = 0, b = typed.size();
    while (a < b && space(static_cast<unsigned char>(typed[a]))) ++a;
    while (b > a && space(static_cast<unsigned char>(typed[b - 1]))) --b;
    std::string name = typed.substr(a, b - a);
    if (name.size() > 4) {
        std::string end = name.substr(name.size() - 4);
        for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (end == ".txt") name = plain_level_name(name.substr(0, name.size() - 4));
    }
    return name;
}

LevelError check_design_name(const std::string& name) {
    if (const LevelError e = check_level_name(name)) return e;
    return name == TEST_RUN_LEVEL ? ERR_NAME_RESERVED : LEVEL_OK;
}

bool level_file_exists(const std::string& folder, const std::string& name) {
    if (check_level_name(name) != LEVEL_OK) return false;
    std::error_code ec;
    return fs::symlink_status(fs::path(folder) / (name + ".txt"), ec).type() != fs::file_type::not_found;
}

std::string data_folder(const std::string& program_folder) {
    const fs::path own = fs::path(program_folder) / "data";
    // An existing data/ must itself take files; a missing one is made by the
    // first save where the program folder takes it.
    std::error_code ec;
    if (fs::is_directory(own, ec) ? takes_new_files(own) : takes_new_files(own.parent_path())) return own.string();
    const fs::path user = user_data_folder();
    return user.empty() ? own.string() : user.string();
}

namespace {

// Reads a level file (at most the bytes any level can need) without ever creating it.
LevelError read_file(const fs::path& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return ERR_NO_SUCH_MAP;
    if (ec || st.type() != fs::file_type::regular) return ERR_UNREADABLE;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ERR_UNREADABLE;
    out.resize(MAX_LEVEL_BYTES);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (in.bad()) return ERR_UNREADABLE;
    out.resize(static_cast<size_t>(in.gcount()));
    return LEVEL_OK;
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

LevelError level_from_bytes(const std::vector<uint8_t>& data, LevelData& out) {
    if (!parse_level(data, out)) return ERR_NOT_A_LEVEL;
    // A level the play view cannot hold would end the program in its first frame.
    switch (level_fit(out)) {
        case LEVEL_TOO_BIG: return ERR_TOO_BIG;
        case LEVEL_HERO_OUTSIDE: return ERR_HERO_OUTSIDE;
        case LEVEL_CAMERA_OUTSIDE: return ERR_CAMERA_OUTSIDE;
        case LEVEL_FITS: break;
    }
    return LEVEL_OK;
}

LevelError read_level_file(const std::string& folder, const std::string& name, std::vector<uint8_t>& out) {
    if (const LevelError e = check_level_name(name)) return e;
    return read_file(fs::path(folder) / (name + ".txt"), out);
}

bool write_file_atomically(const std::string& folder, const std::string& file, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const fs::path dir = folder;  // the user's folder may not exist yet
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return false;
    const fs::path target = dir / file;
    const fs::path temp = dir / (file + ".tmp");
    // A leftover of an interrupted save goes; anything else in its place
    // makes the save fail. O_EXCL creates the file anew and never follows a link.
    const fs::file_type leftover = fs::symlink_status(temp, ec).type();
    if (leftover == fs::file_type::regular || leftover == fs::file_type::symlink) fs::remove(temp, ec);
    if (!write_durably(temp, bytes)) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    // rename replaces a symlink in the target's place, never the file it points at.
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    sync_folder(dir);
    return true;
}

LevelError write_level_file(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    if (const LevelError e = check_level_name(name)) return e;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) remove_stale_files(folder);
    return write_file_atomically(folder, name + ".txt", bytes) ? LEVEL_OK : ERR_SAVE_FAILED;
}
