// Level files: a level file lies directly inside the data folder (data/ of
// the program folder, or the user's own when the program folder is
// read-only); a file is read and checked whole before anyone uses it, and a
// save goes through a temporary file so that an interrupted save never leaves
// a broken level.
#include "level/level_files.h"

#include <atomic>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace fs = std::filesystem;

namespace {

// The most bytes any level needs: a bigger file is never read whole.
constexpr size_t MAX_LEVEL_BYTES = level_byte_count(255, 255);

// An older version's temporary file of a level save, "NAME.txt.tmp"; the
// longest name a level may have is still measured by it.
const char* const TEMP_SUFFIX = ".txt.tmp";
// Temporary files of ours are ".zorkin-PID-N.tmp": no two writes share one.
const char* const TEMP_PREFIX = ".zorkin-";
// The longest file name the usual Linux file systems take, in bytes.
constexpr size_t NAME_MAX_BYTES = 255;


bool takes_new_files(const fs::path& dir) { return folder_takes_new_files(dir.string()); }

}  // namespace

bool folder_takes_new_files(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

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

void (*write_pause)(void*) = nullptr;
void* write_pause_context = nullptr;

// Writes the bytes into a fresh temporary file of ours in `dir` and waits
// until they are on the disk, so that the rename that follows never puts an
// empty or half-written file in place. O_EXCL makes the file anew and never
// follows a link; a name another write holds is passed over.
bool write_temp(const fs::path& dir, const std::vector<uint8_t>& bytes, fs::path& temp) {
    static std::atomic<unsigned> serial{0};
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temp = dir / (TEMP_PREFIX + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else ok = n < 0 && errno == EINTR;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::error_code ignored;
        fs::remove(temp, ignored);
    }
    return ok;
}

// Makes a rename in `dir` durable. Some file systems cannot sync a folder;
// the file is in place either way, so that is no failure of the write.
void sync_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ends_with(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// Temporary files of ours, this version's and older ones' (a level save's
// NAME.txt.tmp, progress.txt.tmp, levelN.rec.tmp, settings.tmp, a
// recording's .NAME.rec.tmp, the write trial .zorkin-probe-N).
bool temp_of_ours(const std::string& file) {
    return (file.rfind(TEMP_PREFIX, 0) == 0 && ends_with(file, ".tmp")) || file.rfind(".zorkin-probe-", 0) == 0 ||
           ends_with(file, TEMP_SUFFIX) || ends_with(file, ".rec.tmp") || file == "settings.tmp";
}

// Temporary files of ours that a killed write left behind. Only old ones go:
// a second game may be writing right now.
void remove_stale_files(const fs::path& dir) {
    const auto stale_before = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!temp_of_ours(it->path().filename().string()) || !it->is_regular_file(e) || it->is_symlink(e)) continue;
        if (fs::last_write_time(it->path(), e) < stale_before && !e) fs::remove(it->path(), e);
    }
}

// The folder made, its stale temporary files swept, the bytes in a
// temporary file of their own; false when any of it fails.
bool prepare_write(const fs::path& dir, const std::string& file, const std::vector<uint8_t>& bytes, fs::path& temp) {
    std::error_code ec;
    fs::create_directories(dir, ec);  // the user's folder may not exist yet
    if (!fs::is_directory(dir, ec)) return false;
    remove_stale_files(dir);
    // An older version's temporary file of this very file is a leftover of
    // its interrupted save; anything else in its place is left alone.
    const fs::path old_temp = dir / (file + ".tmp");
    const fs::file_type leftover = fs::symlink_status(old_temp, ec).type();
    if (leftover == fs::file_type::regular || leftover == fs::file_type::symlink) fs::remove(old_temp, ec);
    if (!write_temp(dir, bytes, temp)) return false;
    if (write_pause) write_pause(write_pause_context);
    return true;
}

enum Placing { REPLACE, IF_UNCHANGED, ONLY_NEW };

// Puts the temporary file in the file's place: over it, only while it is as
// `seen` found it, or only where none is.
WriteResult place(const fs::path& dir, const fs::path& temp, const fs::path& target, Placing how,
                  const FileStamp& seen) {
    std::error_code ec;
    WriteResult result = WRITE_DONE;
    if (how == IF_UNCHANGED && !(file_stamp(target.string()) == seen)) {
        result = WRITE_CHANGED;
    } else if (how == ONLY_NEW) {
        // A hard link is made only where no file is; the temporary name goes after.
        if (::link(temp.c_str(), target.c_str()) == 0) result = WRITE_DONE;
        else if (errno == EEXIST || fs::symlink_status(target, ec).type() != fs::file_type::not_found)
            result = WRITE_CHANGED;
        else if (fs::rename(temp, target, ec), ec) result = WRITE_FAILED;  // a file system without links
    } else {
        // rename replaces a symlink in the target's place, never the file it points at.
        fs::rename(temp, target, ec);
        if (ec) result = WRITE_FAILED;
    }
    std::error_code ignored;
    fs::remove(temp, ignored);  // gone already after a rename
    if (result == WRITE_DONE) sync_folder(dir);
    return result;
}

WriteResult write_placed(const std::string& folder, const std::string& file, const std::vector<uint8_t>& bytes,
                         Placing how, const FileStamp& seen) {
    const fs::path dir = folder;
    fs::path temp;
    if (!prepare_write(dir, file, bytes, temp)) return WRITE_FAILED;
    return place(dir, temp, dir / file, how, seen);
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

LevelError check_level_file(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > MAX_LEVEL_BYTES) return ERR_TOO_BIG;
    LevelData lv;
    return level_from_bytes(bytes, lv);
}

LevelError read_level_file(const std::string& folder, const std::string& name, std::vector<uint8_t>& out) {
    if (const LevelError e = check_level_name(name)) return e;
    return read_file(fs::path(folder) / (name + ".txt"), out);
}

bool write_file_atomically(const std::string& folder, const std::string& file, const std::vector<uint8_t>& bytes) {
    return write_placed(folder, file, bytes, REPLACE, {}) == WRITE_DONE;
}

WriteResult write_file_if_unchanged(const std::string& folder, const std::string& file,
                                    const std::vector<uint8_t>& bytes, const FileStamp& seen) {
    return write_placed(folder, file, bytes, IF_UNCHANGED, seen);
}

WriteResult write_new_file(const std::string& folder, const std::string& file, const std::vector<uint8_t>& bytes) {
    return write_placed(folder, file, bytes, ONLY_NEW, {});
}

FileStamp file_stamp(const std::string& path) {
    struct stat st {};
    FileStamp s;
    if (::lstat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = static_cast<uint64_t>(st.st_size);
    s.mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctime_ns = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

bool read_own_file(const std::string& path, size_t max_bytes, std::string& out) {
    out.clear();
    // Non-blocking, so that a FIFO in its place is not waited on; not through
    // a symlink, so that nothing outside the folder is ever read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular) {
        out.resize(max_bytes + 1);
        size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n > 0) got += static_cast<size_t>(n);
            else if (n == 0 || errno != EINTR) break;
        }
        out.resize(got);
    }
    ::close(fd);
    return regular;
}

bool whole_number(const std::string& word, int32_t lo, int32_t hi, int32_t& out) {
    int32_t v = 0;
    const char* end = word.data() + word.size();
    const auto [at, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || at != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

void sweep_stale_temp_files(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) remove_stale_files(folder);
}

void set_write_pause_for_tests(void (*pause)(void*), void* context) {
    write_pause = pause;
    write_pause_context = context;
}

LevelError write_level_file(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    if (const LevelError e = check_level_name(name)) return e;
    return write_file_atomically(folder, name + ".txt", bytes) ? LEVEL_OK : ERR_SAVE_FAILED;
}
