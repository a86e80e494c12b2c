// A level put into the game state: the loader's part (the grid and
// everything a level starts from) and play's part (the clock, the outcome,
// the beams traced in play). fresh_play_state does both; the game runs the
// two parts at the moments a player brings them about (a story shows
// between them), the level tool, the solver and the tests run them at once.
#pragma once
#include "level/level_format.h"
#include "app/ui_state.h"
#include "rules/game_state.h"

// The level on a cleared grid, with the walk, the push, the scroll and the
// camera back at the level's start.
void apply_level(GameState& g, const LevelData& lv);
// The grid and the walking, pushing and scrolling state cleared, as a load
// that finds no level leaves them.
void clear_for_load(GameState& g);
// Play goes on: in play mode with no outcome, the clock running (play begins
// with it, and an undo after a loss goes back to it).
void play_goes_on(GameState& g);
// ... and the window's share: no fade, no end wait. Every way into play (the
// menus, a password, the story, the test run, undo) comes here: an end fade
// cut short by Escape must not end the new level or open the pause menu of
// the old one.
void outcome_gone(UiState& ui);
// Play begins: no outcome, no steps, the beams traced in play mode (lighting
// what they reach).
void enter_play(GameState& g);
// Both: the state a level is played from.
void fresh_play_state(GameState& g, const LevelData& lv);
