// The interface's own fields: the menus, the slideshows, the clock, the end
// of a level's screens and the frame loop's counts. Nothing of them is play:
// undo and recordings leave them alone.
#pragma once
#include <cstdint>
#include <string>

#include "level/grid.h"
#include "rules/game_state.h"

constexpr int PASSWORD_SLOTS = 33;  // slots 0..32; 0..18 hold the levels' passwords

// The password table, every index checked like the grid's.
struct PasswordTable {
    std::string entries[PASSWORD_SLOTS];
    std::string& at(int i) {
        if (i < 0 || i >= PASSWORD_SLOTS) throw IndexError();
        return entries[i];
    }
};

struct UiState {
    int16_t end_wait = 0;       // -1 from the end of the fade until the pause menu
    int16_t end_wait_secs = 0;
    int16_t fade = 0;           // 250 at start-up
    int16_t credits_open = 0;
    int32_t next_frame_at = 0;
    int32_t frame_gap = 0;
    int32_t frames = 0;         // frames in the clock's running second
    int32_t fps = 0;
    int16_t lev_no = 0;         // the level played (its number, its password)
    int32_t show_step = 0;
    int32_t show_kind = 0;
    PasswordTable passwords;
    int32_t close_hover = 0;
    int32_t play_secs = 0;      // the play clock
};
