/*
 * Reads LURD text into moves and writes moves back as letters. parse_lurd keeps a stack of open
 * groups whose bottom entry gathers the result. A number waits for the step or '(' that follows
 * it. A closing ')' copies its group's moves into the group below as many times as the group's
 * count says, through repeat_into, which keeps every list within LURD_MAX_MOVES.
 */
#include "level/lurd.h"

#include <cctype>

#include "level/grid.h"

namespace {

bool step_letter(char c) {
    switch (c) {
        case 'l': case 'u': case 'r': case 'd':
        case 'L': case 'U': case 'R': case 'D': return true;
        default: return false;
    }
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A group being read: its moves, and how often it is repeated when it closes.
struct Group {
    std::vector<LurdMove> moves;
    // The count read before the '('; it is applied when the group closes.
    size_t repeat = 1;
    // The offset of the '(' for errors about this group.
    size_t opened_at = 0;
};

bool repeat_into(std::vector<LurdMove>& into, const std::vector<LurdMove>& what, size_t times) {
    // The check runs before anything is copied and compares against the room left; an empty group
    // passes whatever its count.
    if (!what.empty() && (times > LURD_MAX_MOVES || what.size() * times > LURD_MAX_MOVES - into.size())) return false;
    for (size_t i = 0; i < times; ++i) into.insert(into.end(), what.begin(), what.end());
    return true;
}

}  // namespace

bool parse_lurd(const std::string& text, std::vector<LurdMove>& out, std::string& error) {
    std::vector<Group> open(1);
    size_t count = 0;         // a number read and not yet used; 0: none
    size_t count_at = 0;
    auto fail = [&](size_t at, const std::string& why) {
        error = why + " at offset " + std::to_string(at);
        return false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (space(c)) continue;
        if (c >= '0' && c <= '9') {
            // A leading zero is refused, so "0r" and "05r" fail, while "10r" reads as ten steps.
            if (count == 0 && c == '0') return fail(i, "a count starts with 0");
            if (count == 0) count_at = i;
            count = count * 10 + size_t(c - '0');
            // The count is checked as each digit arrives, so a long number never grows past the
            // bound.
            if (count > LURD_MAX_MOVES) return fail(count_at, "a count above " + std::to_string(LURD_MAX_MOVES));
            continue;
        }
        const bool counted = count != 0;
        const size_t times = counted ? count : 1;
        count = 0;
        if (step_letter(c)) {
            const LurdMove m{char(std::tolower(static_cast<unsigned char>(c))), std::isupper(static_cast<unsigned char>(c)) != 0};
            // "3r" gives three plain steps right, and "2L" gives two pushes left.
            if (!repeat_into(open.back().moves, {m}, times)) return fail(i, "more than " + std::to_string(LURD_MAX_MOVES) + " moves");
        } else if (c == '(') {
            // The bottom entry is on the stack too, so at most LURD_MAX_DEPTH groups can nest.
            if (open.size() > LURD_MAX_DEPTH) return fail(i, "groups nested too deep");
            open.push_back(Group{{}, times, i});
        } else if (c == ')') {
            // A count cannot apply to ')': "2(lu3)" fails at the 3.
            if (counted) return fail(count_at, "a count with no step or group after it");
            if (open.size() < 2) return fail(i, "a ')' without its '('");
            Group g = std::move(open.back());
            open.pop_back();
            // "2(dull)" closes with four moves, repeated twice into the group below: dulldull.
            if (!repeat_into(open.back().moves, g.moves, g.repeat))
                return fail(g.opened_at, "more than " + std::to_string(LURD_MAX_MOVES) + " moves");
        } else {
            return fail(i, std::string("an unknown character '") + c + "'");
        }
    }
    if (count != 0) return fail(count_at, "a count with no step or group after it");
    if (open.size() > 1) return fail(open.back().opened_at, "a '(' without its ')'");
    out = std::move(open.back().moves);
    return true;
}

std::string lurd_text(const std::vector<LurdMove>& moves) {
    std::string s;
    s.reserve(moves.size());
    // Numbers and groups are not rebuilt, so the moves of "2(dull)" come back as "dulldull".
    for (const LurdMove& m : moves) s += m.push ? char(std::toupper(static_cast<unsigned char>(m.dir))) : m.dir;
    return s;
}

bool looks_like_lurd(const std::string& line) {
    bool step = false;
    for (char c : line) {
        // Digits, brackets and spaces alone do not make a LURD line; a line holding only "12"
        // gives false.
        if (step_letter(c)) step = true;
        else if (!space(c) && !(c >= '0' && c <= '9') && c != '(' && c != ')') return false;
    }
    return step;
}

LurdMove lurd_of_dir(int dir, bool push) {
    switch (dir) {
        case DIR_LEFT: return {'l', push};
        case DIR_UP: return {'u', push};
        case DIR_RIGHT: return {'r', push};
        // Any code other than left, up and right gives a step down, DIR_NONE included.
        default: return {'d', push};
    }
}

int dir_of_lurd(const LurdMove& m) {
    switch (m.dir) {
        case 'l': return DIR_LEFT;
        case 'u': return DIR_UP;
        case 'r': return DIR_RIGHT;
        case 'd': return DIR_DOWN;
        default: return DIR_NONE;
    }
}
