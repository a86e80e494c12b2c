// The ways into the game that many tests take, with their checks.
#include <gtest/gtest.h>

#include "tests/sim.h"

void to_main_menu(Sim& sim) {
    // run_to takes an absolute time, so this reaches the menu only from a Sim still near 0 ms.
    sim.run_to(6100);
    ASSERT_FALSE(sim.visible(S_NACITAM));
}

void new_game(Sim& sim) {
    to_main_menu(sim);
    sim.click(C_START_GAME);
    sim.click(C_NEW_GAME);
    // Enough time for the story to finish and play to begin.
    sim.run_for(15100);
    ASSERT_EQ(sim.g.game_mode, MODE_PLAY);
}

void into_level(Sim& sim, int n) {
    to_main_menu(sim);
    sim.click(C_START_GAME);
    sim.click(C_ENTER_PASSWORD);
    // at() throws when n has no password.
    on_text_edited(sim.f, C_PASSWORD, sim.f.ui.passwords.at(n));
    on_enter(sim.f, C_PASSWORD);
    ASSERT_EQ(sim.g.game_mode, MODE_PLAY);
    ASSERT_EQ(sim.f.ui.lev_no, n);
}
