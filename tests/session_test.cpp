// The play session: every way of reaching a point of play (straight play,
// steps taken back and played again, steps taken back and the rest replayed,
// a recording replayed) ends in the same state; taps shorter than a frame
// count; what the game played before stays as it was played.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "app/session.h"
#include "app/undo.h"
#include "rules/state_hash.h"
#include "tests/sim.h"
#include "tools/golden.h"
#include "tools/replay.h"

namespace {

const std::string GOLDEN = std::string(ZORKIN_SOURCE_DIR) + "/tests/golden/";

// One thing a player does between frames, and the frames after it.
struct Action {
    enum Kind { HOLD, TAP, LOOK, WAIT } kind;
    int vk = 0;
    int frames = 0;
};

// Steps of all kinds: held until they end, tapped for less than a frame,
// looked about with Shift, and waits that let fuses burn.
std::vector<Action> random_script(std::mt19937& rng, int length) {
    const int arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    std::vector<Action> out;
    for (int i = 0; i < length; ++i) {
        const int pick = int(rng() % 100), vk = arrows[rng() % 4];
        if (pick < 55) out.push_back({Action::HOLD, vk, 18 + int(rng() % 4)});
        else if (pick < 75) out.push_back({Action::TAP, vk, 20});
        else if (pick < 85) out.push_back({Action::LOOK, vk, 1 + int(rng() % 12)});
        else out.push_back({Action::WAIT, 0, 1 + int(rng() % 30)});
    }
    return out;
}

bool level_runs(const Sim& sim) { return sim.g.game_mode == MODE_PLAY && sim.g.level_over == 0 && sim.f.timer1.enabled; }

void perform(Sim& sim, const Action& a) {
    switch (a.kind) {
        case Action::HOLD:
            sim.key(a.vk, true);
            sim.run_frames(a.frames);
            sim.key(a.vk, false);
            sim.run_frames(1);
            break;
        case Action::TAP:
            sim.tap(a.vk);
            sim.run_frames(a.frames);
            break;
        case Action::LOOK:
            sim.key(VK_SHIFT, true);
            sim.key(a.vk, true);
            sim.run_frames(a.frames);
            sim.key(a.vk, false);
            sim.key(VK_SHIFT, false);
            sim.run_frames(8);
            break;
        case Action::WAIT: sim.run_frames(a.frames); break;
    }
}

struct Seen {
    uint64_t state = 0, cells = 0;
    int steps = 0;
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << "state " << std::hex << s.state << " cells " << s.cells << std::dec << " steps " << s.steps;
}
Seen seen(const GameState& g) { return {state_hash(g), cells_hash(g), g.steps}; }

// The recording of the play in the session, replayed from the level's start.
Seen replayed(const Sim& sim) {
    Recording r = session_recording(sim.f.session, sim.g, "none");
    Recording parsed;
    std::string error;
    EXPECT_TRUE(parse_recording(recording_text(r), parsed, error)) << error;
    ReplayResult out;
    EXPECT_TRUE(replay_recording(parsed, out, error)) << error;
    return {out.state, out.cells, out.steps};
}

}  // namespace

// On every level, a random script played straight, and the same script with
// steps taken back and played again at once along the way, end in the same
// state; at points along the way the session's recording, replayed from the
// level's start, lands where play stands, also right after steps were taken
// back. Sub-frame taps and looks with Shift are among the actions.
TEST(Session, UndoRedoAndReplayLandWhereStraightPlayDoes) {
    int undos = 0, redos = 0, replays = 0, tap_steps = 0;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        std::mt19937 rng(500u + unsigned(n));
        const std::vector<Action> script = random_script(rng, 24);
        Sim straight, wandering;
        into_level(straight, n);
        into_level(wandering, n);
        for (size_t i = 0; i < script.size() && level_runs(straight); ++i) {
            const int16_t steps = straight.g.steps;
            perform(straight, script[i]);
            if (script[i].kind == Action::TAP && straight.g.steps > steps) ++tap_steps;
            perform(wandering, script[i]);
            ASSERT_EQ(seen(wandering.g), seen(straight.g)) << "level " << n << " action " << i;
            if (!level_runs(wandering)) break;
            const int back = int(rng() % 4);
            for (int k = 0; k < back && can_undo(wandering.f); ++k, ++undos) wandering.tap(VK_Z);
            if (i % 5 == 0) {
                EXPECT_EQ(replayed(wandering), seen(wandering.g)) << "level " << n << " action " << i;
                ++replays;
            }
            for (int k = 0; k < back; ++k) redos += redo_step(wandering.f);
            ASSERT_EQ(seen(wandering.g), seen(straight.g)) << "level " << n << " action " << i << " after " << back;
        }
        // A level that ended went on moving in its fade, which no recording holds.
        if (level_runs(straight)) {
            EXPECT_EQ(replayed(straight), seen(straight.g)) << "level " << n;
            ++replays;
        }
    }
    EXPECT_GT(undos, 100);
    EXPECT_GT(redos, 100);
    EXPECT_GT(replays, 50);
    EXPECT_GT(tap_steps, 30) << "taps shorter than a frame must step";
}

// A tap of an arrow or of Escape that comes and goes between two frames
// counts once: a step, or the pause; the editor's view moves for it too.
TEST(Session, TapsShorterThanAFrameCountOnce) {
    Sim sim;
    new_game(sim);
    for (int i = 0; i < 3; ++i) {
        sim.tap(VK_LEFT);
        ASSERT_TRUE(sim.run_frames(30));
    }
    EXPECT_EQ(sim.g.steps, 3);
    sim.tap(VK_ESCAPE);
    sim.run_for(100);  // the frames stop as the pause menu opens
    EXPECT_TRUE(sim.visible(S_MENU_PAUSE));
    // The Escape that the pause menu takes to resume is the menu's, not play's.
    sim.tap(VK_ESCAPE);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    sim.run_frames(10);
    EXPECT_FALSE(sim.visible(S_MENU_PAUSE));
    // A tap in a menu is no press waiting for play.
    sim.key(VK_ESCAPE, true);
    sim.run_frames(2);
    sim.key(VK_ESCAPE, false);
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    sim.tap(VK_DOWN);  // the menu's highlight
    sim.click(C_RESUME);
    const int16_t steps = sim.g.steps;
    sim.run_frames(30);
    EXPECT_EQ(sim.g.steps, steps) << "the Down pressed in the pause menu walked";
}

// Y plays again the steps Z took back, one a press, in order; a new step
// drops what is left to play again.
TEST(Session, RedoPlaysStepsAgainUntilANewStep) {
    Sim sim;
    new_game(sim);
    ASSERT_TRUE(sim.walk("LUU"));
    const uint64_t three = cells_hash(sim.g);
    const int x = sim.g.player_x, y = sim.g.player_y;
    sim.tap(VK_Z);
    sim.tap(VK_Z);
    EXPECT_EQ(sim.g.steps, 1);
    sim.run_frames(20);  // standing a while: play again all the same
    sim.tap(VK_Y);
    EXPECT_EQ(sim.g.steps, 2);
    sim.tap(VK_Y);
    EXPECT_EQ(sim.g.steps, 3);
    EXPECT_EQ(cells_hash(sim.g), three);
    EXPECT_EQ(sim.g.player_x, x);
    EXPECT_EQ(sim.g.player_y, y);
    sim.tap(VK_Y);  // nothing left
    EXPECT_EQ(sim.g.steps, 3);
    sim.tap(VK_Z);
    ASSERT_TRUE(sim.walk("D"));
    sim.tap(VK_Y);
    EXPECT_EQ(sim.g.steps, 3) << "a new step drops what was taken back";
    EXPECT_TRUE(sim.f.session.taken_back.empty());
}

// A recording holds the play as it stands: steps taken back are left out,
// also after a loss, and it replays to the state the game was in.
TEST(Session, RecordingHoldsThePlayThatStands) {
    Sim sim;
    record_levels(sim.f, "");
    new_game(sim);
    ASSERT_TRUE(sim.walk("LUUL"));
    sim.tap(VK_Z);
    ASSERT_TRUE(sim.walk("RU"));  // into the beam
    ASSERT_EQ(sim.g.player_dead, -1);
    sim.run_for(2500);  // the fade and part of the wait
    sim.tap(VK_BACK);
    ASSERT_TRUE(sim.walk("LLU"));  // back onto the solution
    ASSERT_EQ(sim.g.player_dead, 0);
    const uint64_t live = state_hash(sim.g);
    const int16_t steps = sim.g.steps;
    sim.tap(VK_R);  // the recording ends as play starts again
    ASSERT_TRUE(sim.f.recorder.have_last);
    const Recording& rec = sim.f.recorder.last;
    EXPECT_TRUE(rec.undos.empty());
    EXPECT_EQ(rec.steps, steps) << "the end line is the play's own, not the level started next";
    const std::string text = recording_text(rec);
    Recording parsed;
    std::string error;
    ASSERT_TRUE(parse_recording(text, parsed, error)) << error;
    ReplayResult out;
    ASSERT_TRUE(replay_recording(parsed, out, error)) << error;
    EXPECT_EQ(out.state, live) << text;
    EXPECT_EQ(out.steps, steps);
}

// Recordings written by earlier versions of the game, which logged every
// frame played and marked the steps taken back, replay as they did then.
TEST(Golden, OldRecordingsReplayAsTheyDidWhenWritten) {
    std::ifstream table(GOLDEN + "old_recordings/expected.txt");
    ASSERT_TRUE(table) << "tests/golden/old_recordings/expected.txt";
    int checked = 0, with_undos = 0;
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        Recording r;
        std::string error;
        ASSERT_TRUE(parse_recording(read_text(GOLDEN + "old_recordings/" + name), r, error)) << name << ": " << error;
        ReplayResult out;
        ASSERT_TRUE(replay_recording(r, out, error)) << name << ": " << error;
        char got[200];
        std::snprintf(got, sizeof got, "%s outcome %s steps %d hero %d %d frames %ld cells %016llx state %016llx",
                      name.c_str(), outcome_name(out.outcome), out.steps, out.hero_x, out.hero_y, out.frames,
                      static_cast<unsigned long long>(out.cells), static_cast<unsigned long long>(out.state));
        EXPECT_EQ(got, line);
        with_undos += !r.undos.empty();
        ++checked;
    }
    EXPECT_EQ(checked, 38);
    EXPECT_GT(with_undos, 30);
}

// Every stored solution plays frame for frame, hash for hash and sound for
// sound as tests/golden/solutions.txt says (`zorkin-level golden` writes it
// when a level or its solution is changed on purpose).
TEST(Golden, StoredSolutionsPlayAsRecorded) {
    std::ifstream file(GOLDEN + "solutions.txt");
    ASSERT_TRUE(file) << "tests/golden/solutions.txt";
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), size_t(LEVEL_COUNT));
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        std::string line, error;
        ASSERT_TRUE(golden_solution_line(n, line, error)) << n << ": " << error;
        EXPECT_EQ(line, lines[size_t(n)]) << "level " << n;
    }
}
