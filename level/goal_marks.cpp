/*
 * Reads, checks and writes the goal marks kept after a level's cells, and tells whether a square
 * starts as a goal. goal_marks_valid gates both reading and appending, so invalid marks are
 * dropped on read and never written. starts_as_goal relies on the row order that check enforces
 * for its binary search.
 */
#include "level/goal_marks.h"

#include <algorithm>
#include <iterator>

namespace {

// Row-major index of a 1-based (column, row) pair; width 5, column 2, row 3 gives 2 x 5 + 1 = 11.
size_t order(const LevelData& lv, std::pair<uint8_t, uint8_t> at) {
    return (size_t(at.second) - 1) * lv.width + (size_t(at.first) - 1);
}

}  // namespace

bool goal_marks_valid(const LevelData& lv) {
    if (lv.covered_goals.size() > size_t(lv.width) * lv.height || lv.covered_goals.size() > 0xFFFF) return false;
    for (size_t i = 0; i < lv.covered_goals.size(); ++i) {
        const auto [c, r] = lv.covered_goals[i];
        if (c < 1 || c > lv.width || r < 1 || r > lv.height) return false;
        // Strictly rising order excludes repeats and keeps the binary search in starts_as_goal
        // correct.
        if (i > 0 && order(lv, lv.covered_goals[i - 1]) >= order(lv, lv.covered_goals[i])) return false;
        // The cells hold two entries per square, so the size is checked before kind() reads this
        // one.
        if (lv.cells.size() < 2 * (order(lv, {c, r}) + 1) || lv.kind(r, c) == 0) return false;
    }
    return true;
}

void read_goal_marks(const std::vector<uint8_t>& data, LevelData& lv) {
    lv.covered_goals.clear();
    size_t at = level_byte_count(lv.width, lv.height);
    if (data.size() < at + 6 || !std::equal(std::begin(GOAL_MARKS_TAG), std::end(GOAL_MARKS_TAG), data.begin() + long(at)))
        return;
    at += 4;
    const size_t count = data[at] | size_t(data[at + 1]) << 8;
    at += 2;
    if (count == 0 || data.size() - at < 2 * count) return;
    // Marks go into a copy, so the level keeps none unless the whole list is valid.
    LevelData marked = lv;
    for (size_t i = 0; i < count; ++i) marked.covered_goals.emplace_back(data[at + 2 * i], data[at + 2 * i + 1]);
    if (goal_marks_valid(marked)) lv.covered_goals = std::move(marked.covered_goals);
}

void append_goal_marks(const LevelData& lv, std::vector<uint8_t>& bytes) {
    if (lv.covered_goals.empty() || !goal_marks_valid(lv)) return;
    bytes.insert(bytes.end(), std::begin(GOAL_MARKS_TAG), std::end(GOAL_MARKS_TAG));
    bytes.push_back(uint8_t(lv.covered_goals.size() & 0xFF));
    bytes.push_back(uint8_t(lv.covered_goals.size() >> 8));
    for (const auto& [c, r] : lv.covered_goals) {
        bytes.push_back(c);
        bytes.push_back(r);
    }
}

// A floor square is a goal only through dir 2; any other square only through a mark.
bool starts_as_goal(const LevelData& lv, int row, int col) {
    if (lv.kind(row, col) == 0) return lv.dir(row, col) == 2;
    const std::pair<uint8_t, uint8_t> at{uint8_t(col), uint8_t(row)};
    return std::binary_search(lv.covered_goals.begin(), lv.covered_goals.end(), at,
                              [&](auto a, auto b) { return order(lv, a) < order(lv, b); });
}
