/*
 * Keeps imported level sets in one folder. read_set_file reads a bounded regular file through
 * POSIX calls. store_set_file writes the bytes under a cleaned name that clashes with nothing, or
 * reuses an identical file already there. set_files lists the folder. The names store_set_file
 * chooses never start with '.' or end in .tmp or .sol, which are the names set_files skips.
 */
#include "level/set_files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A file name of ours: the source's own, made safe (no control characters,
// nothing hidden, not too long for the temporary file beside it).
std::string safe_name(const std::string& source_path) {
    std::string name = fs::path(source_path).filename().string();
    std::string out;
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F && c != '/' && c != '\\') out += char(c);
    while (!out.empty() && out[0] == '.') out.erase(0, 1);
    // The last 200 bytes are kept, so the file's ending survives the cut.
    if (out.size() > 200) out = out.substr(out.size() - 200);
    // "x.sol" becomes "set-x.sol.txt" and an empty name becomes "set.txt", so no stored set looks
    // like a solution or a temporary file.
    if (out.empty() || ends_with(out, ".tmp") || ends_with(out, ".sol")) out = "set" + (out.empty() ? "" : "-" + out) + ".txt";
    return out;
}

bool same_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> there;
    return read_set_file(path.string(), there) == SET_OK && there == bytes;
}

}  // namespace

std::string sets_folder() {
    const std::string own = user_folder("XDG_DATA_HOME", ".local/share");
    return own.empty() ? std::string() : (fs::path(own) / "sets").string();
}

SetFileError read_set_file(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    // O_NONBLOCK stops the open from waiting on a FIFO, which fstat then refuses as not regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SET_UNREADABLE;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return SET_UNREADABLE;
    }
    if (static_cast<uint64_t>(st.st_size) > SOKOBAN_MAX_BYTES) {
        ::close(fd);
        return SET_TOO_LONG;
    }
    // As long as the file says, and a byte more to see it grew; up to the bound.
    out.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (true) {
        if (got == out.size()) {
            if (out.size() > SOKOBAN_MAX_BYTES) break;
            out.resize(std::min<size_t>(2 * out.size(), SOKOBAN_MAX_BYTES + 1));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n > 0) got += static_cast<size_t>(n);
        else if (n == 0) break;
        else if (errno != EINTR) {
            ::close(fd);
            out.clear();
            return SET_UNREADABLE;
        }
    }
    ::close(fd);
    out.resize(got);
    out.shrink_to_fit();
    // It grew while read.
    if (got > SOKOBAN_MAX_BYTES) {
        out.clear();
        return SET_TOO_LONG;
    }
    return SET_OK;
}

bool store_set_file(const std::string& folder, const std::string& source_path, const std::vector<uint8_t>& bytes,
                    std::string& stored) {
    const std::string name = safe_name(source_path);
    const fs::path dir = folder;
    const size_t dot = name.find_last_of('.');
    // "set.txt" splits into "set" and ".txt", so the second try is "set-2.txt"; a name without a
    // dot gets the number at its end.
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ending = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = n == 1 ? name : stem + "-" + std::to_string(n) + ending;
        std::error_code ec;
        // symlink_status does not follow links, so a link under the candidate name is neither read
        // nor replaced but passed over like any other taken name.
        const fs::file_type type = fs::symlink_status(dir / candidate, ec).type();
        if (type == fs::file_type::regular && same_bytes(dir / candidate, bytes)) {
            stored = candidate;
            return true;
        }
        // Any existing entry, or one whose type could not be found, moves on to the next number;
        // after 999 tries the store fails.
        if (type != fs::file_type::not_found) continue;
        if (!write_file_atomically(folder, candidate, bytes)) return false;
        stored = candidate;
        return true;
    }
    return false;
}

std::vector<std::string> set_files(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || ends_with(name, ".tmp") || ends_with(name, ".sol")) continue;
        out.push_back(name);
    }
    // Sorted in byte order, so "B.txt" comes before "a.txt".
    std::sort(out.begin(), out.end());
    return out;
}

std::string solution_path(const std::string& set_path) {
    const fs::path p = set_path;
    fs::path sol = p;
    // The last ending is replaced, or added when there is none: "sets/a.txt" and "sets/a" both
    // give "sets/a.sol".
    sol.replace_extension(".sol");
    return sol.string();
}
