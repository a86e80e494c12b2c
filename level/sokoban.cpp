/*
 * Reads Sokoban collections as text and converts each map into the game's level. read_sokoban
 * checks the bytes, splits the lines, and takes each run of consecutive map rows as one level.
 * read_notes reads the lines around each map for the set's and the level's names, credits and
 * solution; convert then builds the LevelData, and set_solution parses the LURD. attach_solutions
 * adds solutions from a separate text, and sokoban_text writes a game level back as a Sokoban map.
 */
#include "level/sokoban.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "level/goal_marks.h"

namespace {

// ---- lines ----------------------------------------------------------------

bool map_char(char c) {
    switch (c) {
        // '-' and '_' stand for floor as a space does; convert reads them, like any character it
        // does not list, as plain floor.
        case '#': case '@': case '+': case '$': case '*': case '.': case ' ': case '-': case '_': return true;
        default: return false;
    }
}

std::string trim_end(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

std::string trim(const std::string& s) {
    const size_t from = s.find_first_not_of(" \t");
    return from == std::string::npos ? std::string() : trim_end(s.substr(from));
}

// A row of a map: map characters only, a wall among them.
bool is_map_row(const std::string& line) {
    // A line must hold a '#' to count, so a line of spaces or floor marks alone is not a map row.
    return line.find('#') != std::string::npos && std::all_of(line.begin(), line.end(), map_char);
}

struct Line {
    std::string text;  // without the line end and trailing spaces
    bool map = false;
    bool blank = false;
};

// Lines end with \n, \r\n or \r alike.
std::vector<Line> split_lines(const std::string& text) {
    std::vector<Line> out;
    std::string cur;
    auto flush = [&] {
        Line l;
        // Only trailing spaces go; leading spaces stay because they place the row's cells.
        l.text = trim_end(std::move(cur));
        l.map = is_map_row(l.text);
        l.blank = trim(l.text).empty();
        out.push_back(std::move(l));
        cur.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            flush();
            // "\r\n" ends one line, not two, and a lone '\r' also ends a line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // A last line without a line end is kept, and a text that ends in a line end adds no empty
    // line after it.
    if (!cur.empty()) flush();
    return out;
}

// "Key: value" with the key in any case; the value trimmed.
bool keyed(const std::string& line, const char* key, std::string& value) {
    const std::string t = trim(line);
    const size_t n = std::char_traits<char>::length(key);
    // The colon must follow the key directly: "Title: x" matches "title", but "Title : x" does
    // not.
    if (t.size() < n + 1 || t[n] != ':') return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(t[i])) != std::tolower(static_cast<unsigned char>(key[i]))) return false;
    value = trim(t.substr(n + 1));
    return true;
}

bool starts_with_word(const std::string& line, const char* word) {
    const std::string t = trim(line);
    const size_t n = std::char_traits<char>::length(word);
    if (t.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(t[i])) != word[i]) return false;
    // The word must end here: "Solution (moves):" matches, "Solutions" does not.
    return t.size() == n || !std::isalpha(static_cast<unsigned char>(t[n]));
}

// Any "Word:" line: a field of the level (Date:, Collection: ...), no name.
bool is_field(const std::string& line) {
    const std::string t = trim(line);
    const size_t colon = t.find(':');
    // A colon at positions 1 to 24, after only letters, digits, '-', '_' or spaces, makes a field:
    // "Collection: x" is one, "Note, see: x" is not.
    if (colon == std::string::npos || colon == 0 || colon > 24) return false;
    return std::all_of(t.begin(), t.begin() + long(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ' ';
    });
}

// A comment's text: without the leading ';' or "//" and spaces, UTF-8, no
// control characters, at most a line's worth.
std::string clean(const std::string& line) {
    std::string t = trim(line);
    while (!t.empty() && t[0] == ';') t = trim(t.substr(1));
    if (t.rfind("//", 0) == 0) t = trim(t.substr(2));
    t = as_utf8(t);
    std::string out;
    for (unsigned char c : t)
        if (c >= 0x20 && c != 0x7F) out += char(c);
    constexpr size_t MAX_NAME = 200;
    if (out.size() > MAX_NAME) {
        size_t cut = MAX_NAME;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

bool only_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the lines between two maps say.
struct Notes {
    std::string title, author;
    std::vector<std::string> plain;  // other lines with text, cleaned
    bool has_solution = false;
    std::string solution;            // its LURD lines, joined
};

void read_notes(const std::vector<Line>& lines, size_t from, size_t to, Notes& n) {
    for (size_t i = from; i < to; ++i) {
        const std::string& t = lines[i].text;
        std::string value;
        // Blank lines carry nothing, and the first Title and the first Author win over any later
        // ones.
        if (lines[i].blank) continue;
        if (keyed(t, "title", value)) {
            if (n.title.empty()) n.title = clean(value);
        } else if (keyed(t, "author", value)) {
            if (n.author.empty()) n.author = clean(value);
        } else if (keyed(t, "comment", value)) {
            // "Comment:" opens a block up to "Comment-End:" when one follows.
            for (size_t j = i + 1; j < to; ++j)
                if (keyed(lines[j].text, "comment-end", value)) {
                    i = j;
                    break;
                }
        } else if (starts_with_word(t, "solution")) {
            // The LURD after the heading's colon, and the LURD lines that follow.
            std::string sol;
            const size_t colon = t.find(':');
            if (colon != std::string::npos && looks_like_lurd(t.substr(colon + 1))) sol += t.substr(colon + 1);
            while (i + 1 < to && !lines[i + 1].blank && looks_like_lurd(lines[i + 1].text)) sol += lines[++i].text;
            // Only the first solution between two maps is kept.
            if (!n.has_solution) {
                n.has_solution = true;
                n.solution = sol;
            }
        } else if (!is_field(t)) {
            const std::string c = clean(t);
            if (!c.empty()) n.plain.push_back(c);
        }
    }
}

// The lines right after a map, up to the first blank line (a comment block
// held whole): what speaks of that map.
size_t end_of_after(const std::vector<Line>& lines, size_t from, size_t to) {
    std::string value;
    for (size_t i = from; i < to; ++i) {
        // A blank line inside a comment block does not end the lines after the map, because the
        // whole block is skipped.
        if (lines[i].blank) return i;
        if (keyed(lines[i].text, "comment", value))
            for (size_t j = i + 1; j < to; ++j)
                if (keyed(lines[j].text, "comment-end", value)) {
                    i = j;
                    break;
                }
    }
    return to;
}

// ---- a map into the game's level --------------------------------------

constexpr uint8_t FLOOR = 0, WALL = 1, STONE = 2;
constexpr uint8_t PLAIN = 1, GOAL = 2, STONE_PICTURE = 2;

void convert(const std::vector<std::string>& rows, SokobanLevel& out) {
    const int h = static_cast<int>(rows.size());
    int w = 0;
    // Rows may differ in length: the width is that of the longest row, and shorter rows read as
    // spaces (floor) past their end.
    for (const std::string& r : rows) w = std::max(w, static_cast<int>(r.size()));
    out.width = w;
    out.height = h;
    auto at = [&](int r, int c) { return c < static_cast<int>(rows[size_t(r)].size()) ? rows[size_t(r)][size_t(c)] : ' '; };
    int px = -1, py = -1, on_goal_boxes = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const char ch = at(r, c);
            if (ch == '@' || ch == '+') {
                ++out.players;
                px = c;
                py = r;
            }
            if (ch == '$' || ch == '*') ++out.boxes;
            if (ch == '.' || ch == '+' || ch == '*') ++out.goals;
            if (ch == '*') ++on_goal_boxes;
        }
    // A map that lets the player (or a box) reach its edge gets a wall round it:
    // the hero never steps onto the outer ring of a level.
    bool open = false;
    // The search runs only with exactly one player; with none or several, the level is unfit
    // anyway.
    if (out.players == 1) {
        std::vector<char> seen(size_t(w) * size_t(h), 0);
        std::vector<std::pair<int, int>> todo{{px, py}};
        seen[size_t(py) * size_t(w) + size_t(px)] = 1;
        while (!todo.empty()) {
            const auto [c, r] = todo.back();
            todo.pop_back();
            // Reaching any border cell means the map is open there; boxes and goals do not stop
            // the search, walls do.
            if (c == 0 || r == 0 || c == w - 1 || r == h - 1) open = true;
            const int dc[] = {-1, 1, 0, 0}, dr[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int nc = c + dc[k], nr = r + dr[k];
                if (nc < 0 || nr < 0 || nc >= w || nr >= h || at(nr, nc) == '#') continue;
                char& s = seen[size_t(nr) * size_t(w) + size_t(nc)];
                if (!s) {
                    s = 1;
                    todo.emplace_back(nc, nr);
                }
            }
        }
    }
    const int ring = open ? 1 : 0;
    const int inner_w = w + 2 * ring, inner_h = h + 2 * ring;
    // The played size never falls below SOKOBAN_MIN_WIDTH by SOKOBAN_MIN_HEIGHT; above that it is
    // the map's size with its ring.
    const int W = std::max(inner_w, SOKOBAN_MIN_WIDTH), H = std::max(inner_h, SOKOBAN_MIN_HEIGHT);
    out.played_width = W;
    out.played_height = H;
    // The first matching reason wins: a map with two players and no goals reports the players.
    if (out.players == 0) out.unfit = SOKOBAN_NO_PLAYER;
    else if (out.players > 1) out.unfit = SOKOBAN_PLAYERS;
    else if (out.goals == 0) out.unfit = SOKOBAN_NO_GOALS;
    else if (out.boxes != out.goals) out.unfit = SOKOBAN_COUNTS;
    else if (on_goal_boxes == out.boxes) out.unfit = SOKOBAN_SOLVED;
    else if (W > LEVEL_MAX_SIZE || H > LEVEL_MAX_SIZE) out.unfit = SOKOBAN_TOO_BIG;
    if (!out.fits()) return;

    // A map smaller than the play screen sits in its middle.
    const int left = (W - inner_w) / 2 + ring, top = (H - inner_h) / 2 + ring;
    LevelData& lv = out.level;
    lv = LevelData{};
    lv.width = static_cast<uint8_t>(W);
    lv.height = static_cast<uint8_t>(H);
    lv.cells.assign(2 * size_t(W) * size_t(H), 0);
    auto put = [&](int row, int col, uint8_t kind, uint8_t dir) {  // 1-based
        const size_t i = 2 * (size_t(row - 1) * size_t(W) + size_t(col - 1));
        lv.cells[i] = kind;
        lv.cells[i + 1] = dir;
    };
    // Every square starts as plain floor, so the squares outside the map and the spaces inside it
    // need no case of their own.
    for (int r = 1; r <= H; ++r)
        for (int c = 1; c <= W; ++c) put(r, c, FLOOR, PLAIN);
    if (ring)
        for (int r = top - 1; r <= top + h; ++r)
            for (int c = left - 1; c <= left + w; ++c)
                if (r == top - 1 || r == top + h || c == left - 1 || c == left + w) put(r + 1, c + 1, WALL, 1);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int row = top + r + 1, col = left + c + 1;
            switch (at(r, c)) {
                case '#': put(row, col, WALL, 1); break;
                // A '+' square is goal floor. '@' falls to the default and stays plain floor, and
                // the hero's place goes to player_x and player_y.
                case '.': case '+': put(row, col, FLOOR, GOAL); break;
                case '$': put(row, col, STONE, STONE_PICTURE); break;
                case '*':
                    put(row, col, STONE, STONE_PICTURE);
                    // A box on a goal hides the goal in the cells, so the goal is recorded as
                    // (column, row), both 1-based.
                    lv.covered_goals.emplace_back(uint8_t(col), uint8_t(row));
                    break;
                default: break;
            }
        }
    lv.player_x = static_cast<uint8_t>(left + px + 1);
    lv.player_y = static_cast<uint8_t>(top + py + 1);
    // The first screen shows the hero near its middle, inside the map.
    lv.start_cam_x = static_cast<uint8_t>(std::clamp(lv.player_x - 5, 0, W - SOKOBAN_MIN_WIDTH));
    lv.start_cam_y = static_cast<uint8_t>(std::clamp(lv.player_y - 4, 0, H - SOKOBAN_MIN_HEIGHT));
}

void set_solution(SokobanLevel& lv, const std::string& text) {
    lv.has_solution = true;
    lv.solution.clear();
    lv.solution_error.clear();
    // A solution that does not parse is dropped, and its message stays in solution_error.
    if (!parse_lurd(text, lv.solution, lv.solution_error)) {
        lv.has_solution = false;
        lv.solution.clear();
    }
}

bool valid_utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        // Lead bytes C0, C1 and F5 to FF, a stray continuation byte, and a sequence cut short by
        // the end of the text all fail.
        if (c < 0x80) n = 0;
        else if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if (c >= 0xE0 && c <= 0xEF) n = 2;
        else if (c >= 0xF0 && c <= 0xF4) n = 3;
        else return false;
        for (size_t k = 1; k <= n; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

std::string as_utf8(const std::string& text) {
    // Text that is not valid UTF-8 is read as one byte per character: 0xE9 becomes C3 A9, and
    // bytes below 0x80 stay as they are.
    if (valid_utf8(text)) return text;
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

size_t SokobanSet::fitting() const {
    return size_t(std::count_if(levels.begin(), levels.end(), [](const SokobanLevel& l) { return l.fits(); }));
}

SokobanRead read_sokoban(const std::string& input, const std::string& fallback_name, SokobanSet& out) {
    out = SokobanSet{};
    SokobanRead r;
    if (input.size() > SOKOBAN_MAX_BYTES) {
        r.error = SOKOBAN_TOO_LONG;
        return r;
    }
    // Either UTF-16 byte-order mark refuses the file before the control-byte check, which the zero
    // bytes of UTF-16 ASCII text would otherwise trip.
    if (input.size() >= 2 && ((uint8_t(input[0]) == 0xFF && uint8_t(input[1]) == 0xFE) ||
                              (uint8_t(input[0]) == 0xFE && uint8_t(input[1]) == 0xFF))) {
        r.error = SOKOBAN_UTF16;
        return r;
    }
    // A byte order mark says only that the text is UTF-8.
    const size_t skip = input.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (size_t i = skip; i < input.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(input[i]);
        // The reported offset counts from the start of the input, with the UTF-8 mark included.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F) {
            r.error = SOKOBAN_NOT_TEXT;
            r.offset = i;
            return r;
        }
    }
    const std::vector<Line> lines = split_lines(input.substr(skip));
    // An empty input splits into no lines, which all_of also treats as empty.
    if (std::all_of(lines.begin(), lines.end(), [](const Line& l) { return l.blank; })) {
        r.error = SOKOBAN_EMPTY;
        return r;
    }
    std::vector<std::pair<size_t, size_t>> maps;  // [first row, past the last)
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].map) continue;
        size_t j = i;
        while (j < lines.size() && lines[j].map) ++j;
        maps.emplace_back(i, j);
        // Jumps to the end of the run, so each run of adjacent map rows is one map, and a line of
        // another kind between rows splits it into two.
        i = j - 1;
    }
    if (maps.empty()) {
        r.error = SOKOBAN_NO_LEVEL;
        return r;
    }

    // The set: the file's first lines.
    Notes header;
    read_notes(lines, 0, maps[0].first, header);
    out.credit = header.author;
    std::string name;
    if (!header.plain.empty()) name = header.plain.front();
    else if (!header.title.empty()) name = header.title;
    // The first plain line names the set, or else the Title. A name made only of digits, such as
    // "1", gives way to the file's stem.
    out.name = name.empty() || only_digits(name) ? as_utf8(fallback_name) : name;
    // The paragraph of the first lines that touches the first map speaks of it,
    // when the first lines hold more than that one.
    size_t first_before = maps[0].first;
    {
        size_t p = maps[0].first;
        while (p > 0 && !lines[p - 1].blank) --p;
        const bool more = std::any_of(lines.begin(), lines.begin() + long(p), [](const Line& l) { return !l.blank; });
        // When that paragraph is the only text before the map, it names the set, and the first
        // level reads no notes before it.
        if (more) first_before = p;
    }

    for (size_t k = 0; k < maps.size(); ++k) {
        SokobanLevel lv;
        lv.number = static_cast<int>(k + 1);
        const size_t next = k + 1 < maps.size() ? maps[k + 1].first : lines.size();
        const size_t after_end = end_of_after(lines, maps[k].second, next);
        Notes before, after, between;
        // A level's earlier notes start after the previous map's own lines, so text that follows
        // one map does not name the next.
        size_t before_from = k == 0 ? first_before : end_of_after(lines, maps[k - 1].second, maps[k].first);
        read_notes(lines, before_from, maps[k].first, before);
        read_notes(lines, maps[k].second, after_end, after);
        // The solution is looked for in all lines up to the next map, past the first blank line.
        read_notes(lines, maps[k].second, next, between);
        // A Title right after the map wins, then a Title before it, then the last plain line
        // before it; the credit falls back to the set's Author.
        lv.name = !after.title.empty() ? after.title : !before.title.empty() ? before.title
                                                     : !before.plain.empty() ? before.plain.back() : std::string();
        lv.credit = !after.author.empty() ? after.author : !before.author.empty() ? before.author : out.credit;
        std::vector<std::string> rows;
        for (size_t i = maps[k].first; i < maps[k].second; ++i) rows.push_back(lines[i].text);
        convert(rows, lv);
        if (between.has_solution) set_solution(lv, between.solution);
        out.levels.push_back(std::move(lv));
    }
    return r;
}

bool attach_solutions(const std::string& text, SokobanSet& set, std::string& error) {
    const std::vector<Line> lines = split_lines(text);
    std::vector<std::string> found;  // one per paragraph of LURD lines
    bool in = false;
    for (const Line& l : lines) {
        const std::string t = trim(l.text);
        const bool lurd = !l.blank && looks_like_lurd(t);
        // Each paragraph of consecutive LURD lines is one solution, its lines trimmed and joined
        // without separators.
        if (lurd && !in) found.emplace_back();
        if (lurd) found.back() += t;
        in = lurd;
    }
    if (found.empty()) {
        error = "no solution in it";
        return false;
    }
    // With a single level, every paragraph is joined into one solution that was split by blank
    // lines.
    if (set.levels.size() == 1) {
        std::string all;
        for (const std::string& s : found) all += s;
        found = {all};
    }
    if (found.size() != set.levels.size()) {
        error = std::to_string(found.size()) + " solutions for " + std::to_string(set.levels.size()) + " levels";
        return false;
    }
    for (size_t i = 0; i < found.size(); ++i)
        if (!set.levels[i].has_solution) set_solution(set.levels[i], found[i]);
    return true;
}

std::string sokoban_file_error_en(const SokobanRead& r) {
    switch (r.error) {
        case SOKOBAN_FILE_OK: return "";
        case SOKOBAN_EMPTY: return "the file is empty";
        case SOKOBAN_NOT_TEXT: return "the file is not text (a control byte at offset " + std::to_string(r.offset) + ")";
        case SOKOBAN_UTF16: return "the file is UTF-16 text; levels are read from UTF-8 or plain ASCII";
        case SOKOBAN_TOO_LONG:
            return "the file is longer than " + std::to_string(SOKOBAN_MAX_BYTES >> 20) + " MB, more than any level set";
        case SOKOBAN_NO_LEVEL: return "no level in the file (rows of # walls with $ boxes, . goals and an @ player)";
    }
    return "";
}

std::string sokoban_unfit_en(const SokobanLevel& l) {
    switch (l.unfit) {
        case SOKOBAN_FITS: return "";
        case SOKOBAN_TOO_BIG:
            return std::to_string(l.played_width) + " x " + std::to_string(l.played_height) +
                   " squares: the game plays at most " + std::to_string(LEVEL_MAX_SIZE) + " x " +
                   std::to_string(LEVEL_MAX_SIZE);
        case SOKOBAN_NO_PLAYER: return "no player (@ or +)";
        case SOKOBAN_PLAYERS: return std::to_string(l.players) + " players: the game has one hero";
        case SOKOBAN_NO_GOALS: return "no goal squares";
        case SOKOBAN_COUNTS:
            return std::to_string(l.boxes) + " boxes for " + std::to_string(l.goals) + " goals: every goal takes a box";
        case SOKOBAN_SOLVED: return "every box starts on a goal";
    }
    return "";
}

SokobanExport sokoban_text(const LevelData& lv, const std::string& name, std::string& out) {
    const int w = lv.width, h = lv.height;
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), ' '));
    for (int r = 1; r <= h; ++r)
        for (int c = 1; c <= w; ++c) {
            const uint8_t k = lv.kind(r, c);
            const bool goal = starts_as_goal(lv, r, c);
            const bool hero = r == lv.player_y && c == lv.player_x;
            char ch = ' ';
            // A hero on a goal is '+' and on plain floor '@'; a hero on any other kind of cell is
            // not written.
            if (k == FLOOR) ch = hero ? (goal ? '+' : '@') : goal ? '.' : ' ';
            else if (k == WALL) ch = '#';
            else if (k == STONE) ch = goal ? '*' : '$';
            else return SOKOBAN_OBJECTS;
            // A goal under a wall has no character, so the export stops here.
            if (k != FLOOR && k != STONE && goal) return SOKOBAN_GOAL_UNDER;
            rows[size_t(r - 1)][size_t(c - 1)] = ch;
        }
    // Plain floor round the map says nothing: rows and columns of it go.
    auto blank_row = [&](int r) { return rows[size_t(r)].find_first_not_of(' ') == std::string::npos; };
    auto blank_col = [&](int c) {
        return std::all_of(rows.begin(), rows.end(), [&](const std::string& s) { return s[size_t(c)] == ' '; });
    };
    // Blank edge rows and columns are cut from every side; an all-floor level leaves top past
    // bottom and writes no rows.
    int top = 0, bottom = h - 1, left = 0, right = w - 1;
    while (top <= bottom && blank_row(top)) ++top;
    while (bottom >= top && blank_row(bottom)) --bottom;
    while (left <= right && blank_col(left)) ++left;
    while (right >= left && blank_col(right)) --right;
    out.clear();
    for (int r = top; r <= bottom; ++r) out += trim_end(rows[size_t(r)].substr(size_t(left), size_t(right - left + 1))) + "\n";
    // The name goes after the map as a Title line, which is where read_sokoban looks first for a
    // level's name.
    if (!name.empty()) out += "Title: " + name + "\n";
    return SOKOBAN_EXPORTED;
}
