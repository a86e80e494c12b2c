/*
 * Converts between a LevelData and its readable text. level_to_text writes the header lines, then
 * one character per cell taken from the CELL_CHARS table, with bracketed numbers for any pair the
 * table lacks. level_from_text reads the header up to "map" and then exactly `height` rows through
 * parse_row, which appends kind and dir bytes to the cells. A goal hidden under an object travels
 * as '*' or as a '+' inside brackets: it is written from starts_as_goal and read back into
 * covered_goals.
 */
#include "level/level_text.h"

#include "level/goal_marks.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

namespace {

// Links one cell character to its kind and dir bytes. The same table is searched in both
// directions, and the first entry that matches wins.
struct CellChar {
    char ch;
    uint8_t kind, dir;
};

// The cells that stored levels hold, plus fire; anything else is written [K,D].
constexpr CellChar CELL_CHARS[] = {
    {'.', 0, 1}, {'+', 0, 2}, {'#', 1, 1}, {'o', 2, 1}, {'O', 2, 2}, {'b', 3, 1}, {'<', 4, 1}, {'>', 4, 2},
    {'^', 4, 3}, {'v', 4, 4}, {'\\', 5, 1}, {'/', 5, 2}, {'~', 6, 0}, {'F', 7, 1},
};

// A decimal number 0..255 and nothing else.
bool parse_byte(const std::string& s, uint8_t& out) {
    // Takes at most three digits, so "007" reads as 7 while "1000" and "-1" are refused; the value
    // check then rejects 256 to 999.
    if (s.empty() || s.size() > 3) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > 255) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

std::string trim_end(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

bool is_blank_or_comment(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    return i == std::string::npos || line[i] == ';';
}

// A stone on a goal square (the second stone picture, as the goal levels have them).
constexpr char STONE_ON_GOAL = '*';

// One map row (row `r`) into kind, dir pairs and the goals under objects;
// false with a message on a bad cell.
bool parse_row(const std::string& row, int r, LevelData& lv, size_t& count, std::string& why) {
    std::vector<uint8_t>& cells = lv.cells;
    count = 0;
    // Records the goal as (column, row), both 1-based. `count` holds the cells already read in
    // this row, so the current cell is column count + 1, capped at 255.
    auto covered = [&] { lv.covered_goals.emplace_back(uint8_t(std::min<size_t>(count + 1, 255)), uint8_t(r)); };
    for (size_t i = 0; i < row.size();) {
        char c = row[i];
        if (c == '[') {
            size_t close = row.find(']', i);
            size_t comma = row.find(',', i);
            uint8_t k, d;
            // A '+' just before ']' puts the cell on a goal, and the dir digits then end one
            // character earlier: "[9,3+]" is kind 9, dir 3 on a goal.
            const bool on_goal = close != std::string::npos && close > i + 1 && row[close - 1] == '+';
            const size_t dir_end = on_goal ? close - 1 : close;
            // The comma is searched from the '[', so a comma found only after the ']' belongs to a
            // later cell and this cell is refused.
            if (close == std::string::npos || comma == std::string::npos || comma > close ||
                !parse_byte(row.substr(i + 1, comma - i - 1), k) ||
                !parse_byte(row.substr(comma + 1, dir_end - comma - 1), d)) {
                why = "a bad cell at character " + std::to_string(i + 1) + " (expected [KIND,DIR], 0..255)";
                return false;
            }
            // Floor on a goal has its own character, '+', so [0,D+] is refused instead of being
            // recorded as a covered goal.
            if (on_goal && k == 0) {
                why = "a goal under floor at character " + std::to_string(i + 1) + " (a goal square is written +)";
                return false;
            }
            if (on_goal) covered();
            cells.push_back(k);
            cells.push_back(d);
            i = close + 1;
        } else if (c == STONE_ON_GOAL) {
            covered();
            cells.push_back(2);
            cells.push_back(2);
            ++i;
        } else {
            bool found = false;
            for (const CellChar& cc : CELL_CHARS)
                if (cc.ch == c) {
                    cells.push_back(cc.kind);
                    cells.push_back(cc.dir);
                    found = true;
                    break;
                }
            if (!found) {
                why = "an unknown cell '" + std::string(1, c) + "' at character " + std::to_string(i + 1);
                return false;
            }
            ++i;
        }
        ++count;
    }
    return true;
}

}  // namespace

std::string level_to_text(const LevelData& lv, const std::string& name) {
    std::ostringstream out;
    if (!name.empty()) out << "name " << name << '\n';
    out << "size " << int(lv.width) << ' ' << int(lv.height) << '\n';
    out << "camera " << int(lv.start_cam_x) << ' ' << int(lv.start_cam_y) << '\n';
    out << "hero " << int(lv.player_x) << ' ' << int(lv.player_y) << '\n';
    // This line is written only when a byte is not zero, so reading the text back leaves both
    // bytes zero when the line is absent.
    if (lv.reserved0 != 0 || lv.reserved3 != 0)
        out << "reserved " << int(lv.reserved0) << ' ' << int(lv.reserved3) << '\n';
    out << "map\n";
    for (int r = 1; r <= lv.height; ++r) {
        for (int c = 1; c <= lv.width; ++c) {
            const uint8_t k = lv.kind(r, c), d = lv.dir(r, c);
            // A goal under a non-floor cell needs a goal form: '*' only for kind 2, dir 2, and any
            // other object in brackets with '+'. Goals under floor are left to the table.
            if (k != 0 && starts_as_goal(lv, r, c)) {
                if (k == 2 && d == 2) out << STONE_ON_GOAL;
                else out << '[' << int(k) << ',' << int(d) << "+]";
                continue;
            }
            bool found = false;
            for (const CellChar& cc : CELL_CHARS)
                if (cc.kind == k && cc.dir == d) {
                    out << cc.ch;
                    found = true;
                    break;
                }
            // Any pair missing from the table is written as [K,D], which parse_row reads back to
            // the same two bytes.
            if (!found) out << '[' << int(k) << ',' << int(d) << ']';
        }
        out << '\n';
    }
    return out.str();
}

bool level_from_text(const std::string& text, LevelData& out, std::string& error, std::string* name_out) {
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) lines.push_back(trim_end(line));
    }
    LevelData lv;
    bool have_size = false, have_camera = false, have_hero = false, have_reserved = false, have_name = false;
    std::string name;
    size_t at = 0;
    auto fail = [&](size_t line_index, const std::string& why) {
        error = "line " + std::to_string(line_index + 1) + ": " + why;
        return false;
    };
    // Header lines up to "map".
    for (;; ++at) {
        if (at >= lines.size()) {
            error = "no \"map\" line";
            return false;
        }
        const std::string& line = lines[at];
        if (is_blank_or_comment(line)) continue;
        std::istringstream words(line);
        std::string key, a, b, extra;
        words >> key >> a >> b >> extra;
        // "map" must stand alone: a line such as "map 3" fails below as an unknown line.
        if (key == "map" && a.empty()) break;
        if (key == "name") {
            if (have_name) return fail(at, "\"name\" given twice");
            // The name is the rest of the line after the keyword, with inner spaces kept; trailing
            // spaces were already trimmed.
            const size_t from = line.find_first_not_of(" \t", line.find("name") + 4);
            if (from == std::string::npos) return fail(at, "\"name\" needs the level's name");
            name = line.substr(from);
            for (unsigned char ch : name)
                if (ch < 0x20 || ch == 0x7F) return fail(at, "the name holds a control character");
            have_name = true;
            continue;
        }
        bool* seen = key == "size" ? &have_size
                     : key == "camera" ? &have_camera
                     : key == "hero" ? &have_hero
                     : key == "reserved" ? &have_reserved
                                          : nullptr;
        if (!seen) return fail(at, "unknown line \"" + line + "\" (expected size, camera, hero, reserved or map)");
        if (*seen) return fail(at, "\"" + key + "\" given twice");
        uint8_t x, y;
        // Each of these lines takes exactly two numbers; a missing number or a third word fails.
        if (!extra.empty() || !parse_byte(a, x) || !parse_byte(b, y))
            return fail(at, "\"" + key + "\" needs two numbers 0..255");
        *seen = true;
        if (key == "size") lv.width = x, lv.height = y;
        if (key == "camera") lv.start_cam_x = x, lv.start_cam_y = y;
        if (key == "hero") lv.player_x = x, lv.player_y = y;
        if (key == "reserved") lv.reserved0 = x, lv.reserved3 = y;
    }
    // "name" and "reserved" may be absent, and the header lines may come in any order before
    // "map".
    if (!have_size || !have_camera || !have_hero) {
        error = "\"size\", \"camera\" and \"hero\" must come before \"map\"";
        return false;
    }
    // Exactly `height` rows of `width` cells.
    const size_t map_line = at;
    ++at;
    // Rows follow "map" directly with no comments among them: a blank or ';' line there is parsed
    // as a row and fails on its cell count or on its characters.
    for (int r = 0; r < lv.height; ++r, ++at) {
        if (at >= lines.size())
            return fail(map_line, "the map has " + std::to_string(r) + " rows, the size says " +
                                      std::to_string(lv.height));
        size_t count = 0;
        std::string why;
        if (!parse_row(lines[at], r + 1, lv, count, why)) return fail(at, why);
        if (count != lv.width)
            return fail(at, "the row has " + std::to_string(count) + " cells, the size says " +
                                std::to_string(lv.width));
    }
    // After the last row, only blank and comment lines are allowed.
    for (; at < lines.size(); ++at)
        if (!is_blank_or_comment(lines[at])) return fail(at, "more map rows than the size says");
    // `out` and the name are written only on success, so a failure leaves both as they were.
    out = std::move(lv);
    if (name_out) *name_out = name;
    return true;
}
