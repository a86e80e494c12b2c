// Undo, quick restart and quick next: a step taken back lands exactly where
// the play without that step lands; R, Enter and Space spare the player the
// menus and the waits; Escape, Enter and Space skip slideshow pictures.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/loop.h"
#include "app/slideshow.h"
#include "app/quick_play.h"
#include "app/recording.h"
#include "app/undo.h"
#include "rules/state_hash.h"
#include "tests/sim.h"
#include "tools/replay.h"

namespace {

// What two plays are compared by.
struct Seen {
    uint64_t state = 0, cells = 0;
    int steps = 0, x = 0, y = 0;
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << "state " << std::hex << s.state << " cells " << s.cells << std::dec << " steps " << s.steps << " hero "
             << s.x << "," << s.y;
}
Seen seen(const GameState& g) { return {state_hash(g), cells_hash(g), g.steps, g.player_x, g.player_y}; }

std::vector<Move> solution(int n) {
    std::vector<Move> moves;
    std::string error;
    EXPECT_TRUE(parse_moves(builtin_solution(n), moves, error)) << error;
    return moves;
}

bool real_step(const GameState& g, int16_t steps_before) { return g.steps != steps_before || g.move_dir != DIR_NONE; }

// From start-up straight into level 0: the intro and the story skipped.
void level0(Sim& sim) {
    sim.run_to(10);
    sim.tap(VK_ESCAPE);  // the second picture
    sim.tap(VK_ESCAPE);  // the main menu
    sim.click(C_START_GAME);
    sim.click(C_NEW_GAME);
    sim.run_for(10);
    sim.tap(VK_SPACE);
    ASSERT_EQ(sim.g.game_mode, MODE_PLAY);
}

}  // namespace

// For every built-in level, 200 random plays. Each is a line of moves that
// stands (built on the last one after some of its steps were taken back),
// up to 30 moves, then one to three Z: each must land exactly (state hash,
// cells, steps, hero) where the line without its last step landed. Every
// 25th line is also replayed fresh from the level's start and compared. A
// step into death and a Z after it are among them.
TEST(Undo, TakesBackExactlyTheLastStepOnEveryLevel) {
    const char ARROWS[] = {'L', 'R', 'U', 'D'};
    int losses = 0, fresh = 0;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        std::mt19937 rng(1000u + unsigned(n));
        Play p;
        std::string error;
        ASSERT_TRUE(start_play(p, nullptr, n, error)) << error;
        const GameState& g = p.form->g;
        Seen start = seen(g);
        std::vector<Move> line;
        struct Step {
            size_t at;    // its index in line
            Seen before;  // the game before its key went down
        };
        std::vector<Step> steps;
        for (int round = 0; round < 200; ++round) {
            const int more = 1 + int(rng() % 3);
            for (int i = 0; i < more && line.size() < 30 && play_outcome(p) == OUTCOME_NONE; ++i) {
                const Move m{ARROWS[rng() % 4], 0};
                const Seen before = seen(g);
                const int16_t steps_before = g.steps;
                play_move(p, m);
                line.push_back(m);
                if (real_step(g, steps_before)) steps.push_back({line.size() - 1, before});
            }
            if (play_outcome(p) == OUTCOME_WON) {
                play_move(p, {'X', 0});  // no step back after a win: the level again
                start = seen(g);
                line.clear();
                steps.clear();
                continue;
            }
            losses += play_outcome(p) == OUTCOME_LOST;
            for (int back = 1 + int(rng() % 3); back > 0; --back) {
                play_move(p, {'Z', 0});
                const Seen expected = steps.empty() ? start : steps.back().before;
                line.resize(steps.empty() ? 0 : steps.back().at);
                if (!steps.empty()) steps.pop_back();
                ASSERT_EQ(seen(g), expected) << "level " << n << " round " << round << " line " << moves_to_text(line);
                ASSERT_EQ(play_outcome(p), OUTCOME_NONE) << "level " << n << " round " << round;
            }
            if (round % 25 == 0 && !line.empty()) {
                ReplayResult r;
                ASSERT_TRUE(replay_level(nullptr, n, line, 0, r, error)) << error;
                EXPECT_EQ((Seen{r.state, r.cells, r.steps, r.hero_x, r.hero_y}), seen(g))
                    << "level " << n << " round " << round << " line " << moves_to_text(line);
                ++fresh;
            }
        }
    }
    EXPECT_GT(losses, 50);
    EXPECT_GT(fresh, 50);
}

// On every level where a step aside from the stored solution kills the hero:
// the first such step, then Z, and the rest of the solution still wins. Steps
// aside that do not kill are taken back too, and must leave the game exactly
// as it was.
TEST(Undo, AfterALossTheRestOfTheSolutionStillWins) {
    int levels_with_a_death = 0;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        const std::vector<Move> moves = solution(n);
        Play p;
        std::string error;
        ASSERT_TRUE(start_play(p, nullptr, n, error)) << error;
        const GameState& g = p.form->g;
        bool died = false;
        for (const Move& m : moves) {
            for (char aside : {'L', 'R', 'U', 'D'}) {
                if (died || m.key == 'w' || aside == m.key) continue;
                const Seen before = seen(g);
                const int16_t steps_before = g.steps;
                play_move(p, {aside, 0});
                if (!real_step(g, steps_before)) continue;  // refused: the hero only turned
                died = play_outcome(p) == OUTCOME_LOST;
                play_move(p, {'Z', 0});
                ASSERT_EQ(seen(g), before) << "level " << n << " aside " << aside;
            }
            play_move(p, m);
        }
        EXPECT_EQ(play_outcome(p), OUTCOME_WON) << "level " << n;
        levels_with_a_death += died;
    }
    EXPECT_GE(levels_with_a_death, 12);
}

// A restart leaves nothing of the play before it: MOVES X REST ends exactly
// as REST alone, with a death, burning bombs or a win before the X.
TEST(Restart, MovesThenXThenTheSolutionEndsAsTheSolutionAlone) {
    const struct {
        int level;
        std::string before;
    } cases[] = {
        {0, "LUURU"},                 // lost before the restart
        {3, "LLURRDD"},               // walking about among bombs
        {5, "UULRR w40"},             // fire and fuses under way
        {0, builtin_solution(0)},     // won before the restart
    };
    for (const auto& c : cases) {
        std::vector<Move> before, rest = solution(c.level), both;
        std::string error;
        ASSERT_TRUE(parse_moves(c.before + " X", before, error)) << error;
        both = before;
        both.insert(both.end(), rest.begin(), rest.end());
        ReplayResult alone, after;
        ASSERT_TRUE(replay_level(nullptr, c.level, rest, 0, alone, error)) << error;
        ASSERT_TRUE(replay_level(nullptr, c.level, both, 0, after, error)) << error;
        EXPECT_EQ(alone.outcome, OUTCOME_WON) << c.level;
        EXPECT_EQ(after.outcome, OUTCOME_WON) << c.level << " " << c.before;
        EXPECT_EQ(after.state, alone.state) << c.level << " " << c.before;
    }
}

// Z held: one step back at once, then one every 13 frames (about five a
// second) while steps are left, the window awake for each; a press of its own
// then goes back to the level's very start.
TEST(Undo, HeldTakesAboutFiveStepsASecondBackToTheStart) {
    Sim sim;
    level0(sim);
    const uint64_t start = state_hash(sim.g);
    ASSERT_TRUE(sim.run_frames(5));
    const int start_x = sim.g.player_x, start_y = sim.g.player_y;
    ASSERT_TRUE(sim.walk("LUUL"));
    ASSERT_EQ(sim.g.steps, 4);
    sim.key(VK_Z, true);
    sim.key(VK_Z, true);  // the window hands the game one press more than once
    EXPECT_EQ(sim.g.steps, 3);
    std::vector<int64_t> at{sim.f.frame_count};  // the frames in which a step went back
    while (sim.f.frame_count < at[0] + 100) {
        const int16_t steps = sim.g.steps;
        const size_t kept = sim.f.session.frames.size();
        const int64_t quiet = quiet_frames(sim.f), frame = sim.f.frame_count;
        ASSERT_TRUE(sim.run_frames(1));
        if (sim.f.session.frames.size() > kept) continue;  // a frame more, nothing taken back
        at.push_back(frame);
        EXPECT_EQ(quiet, 0) << "the window would sleep through a step back";
        EXPECT_EQ(sim.g.steps, steps - 1);
    }
    ASSERT_EQ(at.size(), 4u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], UNDO_REPEAT_FRAMES) << i;
    EXPECT_EQ(sim.g.steps, 0);
    EXPECT_EQ(sim.g.player_x, start_x);
    EXPECT_EQ(sim.g.player_y, start_y);
    sim.key(VK_Z, false);
    sim.tap(VK_Z);
    EXPECT_EQ(state_hash(sim.g), start);
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_TRUE(sim.walk("L"));
    EXPECT_EQ(sim.g.steps, 1);
}

// After a loss, from the fatal step's end until a pause menu entry is picked,
// Z brings the player back into play before the fatal step; the play clock
// runs on. Not while the level is paused with Escape.
TEST(Undo, AfterALossBackIntoPlayUntilAPauseEntryIsPicked) {
    Sim sim;
    level0(sim);
    ASSERT_TRUE(sim.walk("LUUR"));
    const Seen before = seen(sim.g);
    ASSERT_TRUE(sim.walk("U"));  // into the beam
    ASSERT_EQ(sim.g.player_dead, -1);
    sim.run_for(6000);  // the fade, the wait, the pause menu
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    const int32_t secs = sim.f.ui.play_secs;
    sim.tap(VK_Z);
    EXPECT_EQ(seen(sim.g), before);
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_EQ(sim.g.player_dead, 0);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    EXPECT_TRUE(sim.visible(S_BACK) && sim.visible(S_LISTA_D) && sim.visible(S_LISTA_H));
    EXPECT_TRUE(sim.f.timer1.enabled && sim.f.timer2.enabled);
    sim.run_for(2000);
    EXPECT_GE(sim.f.ui.play_secs, secs + 1);
    // Paused with Escape: nothing is taken back.
    sim.key(VK_ESCAPE, true);
    ASSERT_TRUE(sim.run_frames(2));
    sim.key(VK_ESCAPE, false);
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    sim.tap(VK_Z);
    EXPECT_EQ(sim.g.steps, 4);
    sim.click(C_RESUME);
    // Lost again, and "Vložit heslo" picked: the loss stands.
    ASSERT_TRUE(sim.walk("U"));
    ASSERT_EQ(sim.g.player_dead, -1);
    sim.run_for(6000);
    sim.click(C_PAUSE_PASSWORD);
    sim.click(C_PASSWORD_BACK);
    sim.tap(VK_Z);
    EXPECT_EQ(sim.g.player_dead, -1);
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
}

// R in play and in the end of a level starts it again at once; Enter and
// Space from the fade until the pause menu go on: after a win to the next
// level, after a loss to the same level again.
TEST(QuickKeys, RAndEnterAndSpaceGoOnAtOnce) {
    const struct {
        const char* moves;  // on level 0
        int key;
        int64_t wait_ms;    // after the end: 0 in the fade, 2000 in the wait
        int16_t level;      // played next
    } cases[] = {
        {"LUULUUUR", VK_RETURN, 0, 1},   {"LUULUUUR", VK_SPACE, 2000, 1}, {"LUURU", VK_RETURN, 2000, 0},
        {"LUURU", VK_SPACE, 0, 0},       {"LUURU", VK_R, 2000, 0},         {"LUU", VK_R, 0, 0},
        {"LUULUUUR", VK_R, 0, 0},
    };
    for (const auto& c : cases) {
        Sim sim;
        level0(sim);
        ASSERT_TRUE(sim.walk(c.moves));
        sim.run_for(c.wait_ms);
        EXPECT_FALSE(sim.visible(S_MENU_PAUSE)) << c.moves;
        sim.tap(c.key);
        EXPECT_EQ(sim.g.game_mode, MODE_PLAY) << c.moves << " " << c.key;
        EXPECT_EQ(sim.f.ui.lev_no, c.level) << c.moves << " " << c.key;
        EXPECT_EQ(sim.g.steps, 0) << c.moves << " " << c.key;
        EXPECT_EQ(sim.g.level_over, 0) << c.moves << " " << c.key;
        EXPECT_EQ(sim.g.player_dead, 0) << c.moves << " " << c.key;
        EXPECT_TRUE(sim.visible(S_BACK)) << c.moves << " " << c.key;
        // The level plays from its start: its first step is the solution's.
        ASSERT_TRUE(sim.walk(c.level == 0 ? "L" : ""));
        if (c.level == 0) {
            EXPECT_EQ(sim.g.steps, 1);
        }
    }
    // None of them does anything in the main menu or the pause menu (where
    // Enter is the menu's own: it chooses the highlighted entry).
    Sim sim;
    level0(sim);
    ASSERT_TRUE(sim.walk("L"));
    sim.key(VK_ESCAPE, true);
    ASSERT_TRUE(sim.run_frames(2));
    sim.key(VK_ESCAPE, false);
    for (int key : {VK_R, VK_SPACE}) sim.tap(key);
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
    EXPECT_EQ(sim.g.steps, 1);
    sim.click(C_LEAVE_PLAY);
    for (int key : {VK_R, VK_SPACE, VK_Z}) sim.tap(key);
    EXPECT_EQ(sim.g.game_mode, MODE_MENU);
    EXPECT_TRUE(sim.visible(S_MENU0));
}

// Escape, Enter and Space skip the intro, the story and the victory
// slideshow picture by picture. Escape that skips the story into play does
// not pause it while it is held.
TEST(Slideshows, EscapeEnterAndSpaceSkipPictureByPicture) {
    Sim sim;
    sim.run_to(10);
    ASSERT_EQ(sim.f.ui.show_step, 1);  // the logo
    sim.tap(VK_RETURN);
    EXPECT_EQ(sim.f.ui.show_step, 2);  // the second logo
    EXPECT_TRUE(sim.visible(S_NACITAM));
    sim.tap(VK_ESCAPE);
    EXPECT_FALSE(sim.visible(S_NACITAM));  // the main menu, 10 ms after start-up
    sim.click(C_START_GAME);
    sim.click(C_NEW_GAME);
    sim.run_for(10);
    ASSERT_EQ(sim.f.ui.show_step, 1);  // the story
    sim.key(VK_ESCAPE, true);
    EXPECT_EQ(sim.g.game_mode, MODE_PLAY);
    EXPECT_FALSE(sim.visible(S_NACITAM));
    ASSERT_TRUE(sim.run_frames(20));
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE)) << "the Escape that skipped the story paused the level";
    sim.key(VK_ESCAPE, false);
    ASSERT_TRUE(sim.run_frames(1));
    sim.key(VK_ESCAPE, true);
    ASSERT_TRUE(sim.run_frames(2));
    sim.key(VK_ESCAPE, false);
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE)) << "Escape let go and pressed again pauses";
    // The victory slideshow, as the last level's win starts it.
    sim.click(C_RESUME);
    sim.f.ui.lev_no = 18;
    finish_level(sim.f);
    sim.run_for(10);
    ASSERT_EQ(sim.f.ui.show_step, 1);  // the victory picture
    sim.tap(VK_SPACE);
    EXPECT_EQ(sim.f.ui.show_step, 2);  // the end picture
    EXPECT_TRUE(sim.visible(S_NACITAM));
    sim.tap(VK_RETURN);
    EXPECT_FALSE(sim.visible(S_NACITAM));
    EXPECT_EQ(sim.g.game_mode, MODE_MENU);
    EXPECT_TRUE(sim.visible(S_MENU0));
}
