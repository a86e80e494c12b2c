/*
 * Converts levels between their byte form and LevelData, and judges whether the game can play one.
 * parse_level reads the header, the cells and then any goal marks after them; serialise_level
 * writes the same layout back, so its output parses again. level_fit checks a parsed level in a
 * fixed order and reports only the first fault.
 */
#include "level/level_format.h"

#include "level/goal_marks.h"

#include <utility>

bool parse_level(const std::vector<uint8_t>& data, LevelData& out) {
    if (data.size() < LEVEL_HEADER_BYTES) return false;
    LevelData lv;
    lv.reserved0 = data[0];
    lv.width = data[1];
    lv.height = data[2];
    lv.reserved3 = data[3];
    lv.start_cam_x = data[4];
    lv.start_cam_y = data[5];
    lv.player_x = data[6];
    lv.player_y = data[7];
    // A 3 x 2 map needs 8 + 2·6 = 20 bytes; fewer fails without touching `out`.
    const size_t need = level_byte_count(lv.width, lv.height);
    if (data.size() < need) return false;
    lv.cells.assign(data.begin() + LEVEL_HEADER_BYTES, data.begin() + static_cast<std::ptrdiff_t>(need));
    read_goal_marks(data, lv);
    // `out` changes only here, after every read succeeded.
    out = std::move(lv);
    return true;
}

std::vector<uint8_t> serialise_level(const LevelData& lv) {
    std::vector<uint8_t> out = {lv.reserved0,   lv.width,       lv.height,   lv.reserved3,
                                lv.start_cam_x, lv.start_cam_y, lv.player_x, lv.player_y};
    const size_t cell_bytes = level_byte_count(lv.width, lv.height) - LEVEL_HEADER_BYTES;
    out.resize(LEVEL_HEADER_BYTES + cell_bytes, 0);
    // Extra cells beyond width x height are dropped; missing ones stay zero from the resize.
    for (size_t i = 0; i < cell_bytes && i < lv.cells.size(); ++i) out[LEVEL_HEADER_BYTES + i] = lv.cells[i];
    append_goal_marks(lv, out);
    return out;
}

void pad_to_four(std::vector<uint8_t>& bytes) {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
}

LevelFit level_fit(const LevelData& lv) {
    if (lv.width > LEVEL_MAX_SIZE || lv.height > LEVEL_MAX_SIZE) return LEVEL_TOO_BIG;
    if (lv.player_x < 1 || lv.player_x > lv.width || lv.player_y < 1 || lv.player_y > lv.height)
        return LEVEL_HERO_OUTSIDE;
    // A width of 12 allows a start camera column of at most 2; a width of 10 or less allows only
    // 0.
    if (lv.start_cam_x > max_start_cam_x(lv.width) || lv.start_cam_y > max_start_cam_y(lv.height))
        return LEVEL_CAMERA_OUTSIDE;
    return LEVEL_FITS;
}
