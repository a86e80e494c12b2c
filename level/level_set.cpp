/*
 * Tells a file's kind from its bytes and reads it into a LevelSet. Control bytes without a UTF-16
 * mark mean the game's binary level, a "map" line means the game's level text, and anything else
 * goes to the Sokoban reader. A single game level is checked by level_from_bytes and is either the
 * set's one level or the reason the whole set is refused. Sokoban levels are all kept: those that
 * fit with their game bytes and key, the others with their reason.
 */
#include "level/level_set.h"

#include <algorithm>

#include "level/level_key.h"
#include "level/level_text.h"

namespace {

// A level file of the game holds kind and dir bytes (0, 1, 2 ...): control
// bytes no text has. Text never holds a zero byte.
bool binary(const std::vector<uint8_t>& bytes) {
    // Tab, line feed, carriage return and form feed pass as text, as does every byte from 0x80 up,
    // so UTF-8 text is not taken as binary.
    return std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) {
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F;
    });
}

// The stored bytes come from serialise_level whatever the source, and the key is computed from the
// same level.
void take_fitting(SetLevel& l, const LevelData& lv) {
    l.fits = true;
    l.level = lv;
    l.bytes = serialise_level(lv);
    l.key = level_key(lv);
}

// A file that holds one level: checked as the game checks a level it opens,
// and kept as the set's only level, or the set refused with the level's error.
void take_single(LevelSet& out, SetRead& r, const std::string& name, const std::vector<uint8_t>& bytes, LevelData& lv) {
    SetLevel l;
    l.name = name;
    l.width = lv.width;
    l.height = lv.height;
    // On a refusal nothing is pushed, so the set has no levels and the error goes into both fields
    // of the SetRead.
    l.error = level_from_bytes(bytes, lv);
    if (l.error != LEVEL_OK) {
        r.error = SET_LEVEL_REFUSED;
        r.level_error = l.error;
        return;
    }
    take_fitting(l, lv);
    out.levels.push_back(std::move(l));
}

}  // namespace

size_t LevelSet::fitting() const {
    return size_t(std::count_if(levels.begin(), levels.end(), [](const SetLevel& l) { return l.fits; }));
}

// Only '/' separates folders, and a leading dot does not start an ending: "sets/a.b.txt" gives
// "a.b", and ".hidden" stays ".hidden".
std::string file_stem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

SetRead read_level_set(const std::vector<uint8_t>& bytes, const std::string& stem, LevelSet& out) {
    // Reset first, so nothing of an earlier read survives any of the returns below.
    out = LevelSet{};
    out.name = as_utf8(stem);
    SetRead r;
    if (bytes.empty()) {
        r.error = SET_EMPTY;
        return r;
    }
    if (bytes.size() > SOKOBAN_MAX_BYTES) {
        r.error = SET_TOO_LONG;
        return r;
    }
    const std::string text(bytes.begin(), bytes.end());
    // The game's own level file: one level, named by its file.
    if (binary(bytes) && !(bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))) {
        LevelData lv;
        if (!parse_level(bytes, lv)) {
            // The offset reported is that of the first byte below 0x20 that text does not allow.
            const auto at = std::find_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f'; });
            r.error = SET_NOT_TEXT;
            r.offset = size_t(at - bytes.begin());
            return r;
        }
        out.format = SET_LEVEL_FILE;
        take_single(out, r, out.name, bytes, lv);
        return r;
    }
    // The game's level text (which has a line "map"; a collection never does).
    if (text.rfind("map\n", 0) == 0 || text.find("\nmap\n") != std::string::npos || text.find("\nmap\r\n") != std::string::npos) {
        LevelData lv;
        std::string error, name;
        if (level_from_text(text, lv, error, &name)) {
            out.format = SET_LEVEL_TEXT;
            take_single(out, r, name.empty() ? out.name : as_utf8(name), serialise_level(lv), lv);
            return r;
        }
    }
    // Each Sokoban error maps onto one set error, and the offset is carried along for
    // SOKOBAN_NOT_TEXT.
    SokobanSet sok;
    const SokobanRead sr = read_sokoban(text, stem, sok);
    switch (sr.error) {
        case SOKOBAN_FILE_OK: break;
        case SOKOBAN_EMPTY: r.error = SET_EMPTY; return r;
        case SOKOBAN_NOT_TEXT: r.error = SET_NOT_TEXT; r.offset = sr.offset; return r;
        case SOKOBAN_UTF16: r.error = SET_UTF16; return r;
        case SOKOBAN_TOO_LONG: r.error = SET_TOO_LONG; return r;
        case SOKOBAN_NO_LEVEL: r.error = SET_NO_LEVEL; return r;
    }
    out.format = SET_SOKOBAN;
    out.name = sok.name;
    for (SokobanLevel& s : sok.levels) {
        SetLevel l;
        l.name = s.name;
        l.credit = s.credit;
        l.width = s.width;
        l.height = s.height;
        l.unfit = s.unfit;
        l.has_solution = s.has_solution;
        // The solution is moved out before `s` is moved into `sokoban`, and `s.solution` is
        // cleared, so the moves are held only in the SetLevel.
        l.solution = std::move(s.solution);
        if (s.fits()) take_fitting(l, s.level);
        s.solution.clear();
        l.sokoban = std::move(s);
        l.sokoban.level = LevelData{};  // held once, in `level`
        out.levels.push_back(std::move(l));
    }
    // Levels stay in the set even when none fits, so a caller can still show why each one is
    // refused.
    if (out.fitting() == 0) r.error = SET_NONE_FITS;
    return r;
}

std::string set_error_en(const SetRead& r) {
    switch (r.error) {
        case SET_OK: return "";
        case SET_EMPTY: return "the file is empty";
        case SET_NOT_TEXT:
            return "the file is neither a level of the game nor text (a control byte at offset " + std::to_string(r.offset) + ")";
        case SET_UTF16: return "the file is UTF-16 text; levels are read from UTF-8 or plain ASCII";
        case SET_TOO_LONG: return "the file is longer than " + std::to_string(SOKOBAN_MAX_BYTES >> 20) + " MB, more than any level set";
        case SET_NO_LEVEL: return "no level in the file (rows of # walls with $ boxes, . goals and an @ player)";
        case SET_LEVEL_REFUSED:
            // Only three level errors have their own text; any other LevelError reads as one
            // general sentence.
            switch (r.level_error) {
                case ERR_TOO_BIG: return "the level is wider or higher than " + std::to_string(LEVEL_MAX_SIZE) + " squares";
                case ERR_HERO_OUTSIDE: return "the hero starts where the play view cannot follow";
                case ERR_CAMERA_OUTSIDE: return "the start camera lies outside what the play view can show";
                default: return "the game cannot play this level";
            }
        case SET_NONE_FITS: return "the game can play none of its levels";
        case SET_UNREADABLE: return "the file cannot be read";
    }
    return "";
}
