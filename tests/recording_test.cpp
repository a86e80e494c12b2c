// Recordings: a level's start and the input of every frame, replayed through
// the real frames to exactly the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "rules/state_hash.h"
#include "tests/sim.h"
#include "tools/replay.h"

namespace fs = std::filesystem;

namespace {

// Holds an arrow until the hero's step ends or the level does; stops right
// after the frame that ended the level.
void step(Sim& sim, int vk) {
    const int16_t steps = sim.g.steps;
    sim.key(vk, true);
    for (int i = 0; i < 40 && sim.g.steps == steps && sim.g.level_over == 0; ++i) ASSERT_TRUE(sim.run_frames(1));
    sim.key(vk, false);
    if (sim.g.level_over == 0) {
        ASSERT_TRUE(sim.run_frames(1));
    }
}

// Escape held until the pause menu opens, then "Pokračovat".
void pause_and_resume(Sim& sim) {
    sim.key(VK_ESCAPE, true);
    for (int i = 0; i < 5 && !sim.visible(S_MENU_PAUSE); ++i) ASSERT_TRUE(sim.run_frames(1));
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    sim.key(VK_ESCAPE, false);
    sim.run_for(700);  // the paused game runs no frames meanwhile
    sim.click(C_RESUME);
}

}  // namespace

// Every stored solution, played with the recorder on, gives a recording that
// replays to the same state; a long level stays a few kilobytes.
TEST(Recording, EveryBuiltinSolutionReplaysToTheSameState) {
    for (int n = 0; n < 19; ++n) {
        std::vector<Move> moves;
        std::string error;
        ASSERT_TRUE(parse_moves(builtin_solution(n), moves, error)) << error;
        ReplayResult played, replayed;
        Recording rec, parsed;
        ASSERT_TRUE(replay_level(nullptr, n, moves, 200, played, error, &rec)) << n << ": " << error;
        ASSERT_EQ(played.outcome, OUTCOME_WON) << n;
        const std::string text = recording_text(rec);
        ASSERT_TRUE(parse_recording(text, parsed, error)) << n << ": " << error;
        EXPECT_EQ(recording_text(parsed), text) << n;
        ASSERT_TRUE(replay_recording(parsed, replayed, error)) << n << ": " << error;
        EXPECT_EQ(replayed.outcome, OUTCOME_WON) << n;
        EXPECT_EQ(replayed.state, played.state) << n;
        EXPECT_EQ(replayed.cells, played.cells) << n;
        EXPECT_EQ(replayed.steps, played.steps) << n;
        EXPECT_EQ(replayed.frames, played.frames) << n;
        EXPECT_EQ(rec.outcome, "won") << n;
        EXPECT_EQ(rec.steps, played.steps) << n;
        EXPECT_EQ(replay_mismatch(parsed, replayed), "") << n;
        EXPECT_LT(text.size(), 16u * size_t(played.steps) + 200) << n;
    }
}

// A game played on the headless window, with a pause in it, a push and a
// death: the recording replays to the state the game was in when it ended.
TEST(Recording, PlayWithAPauseReplaysToTheLiveState) {
    Sim sim;
    record_levels(sim.f, "");
    new_game(sim);
    // Level 0: one step left and up, a pause, then into the beam.
    step(sim, VK_LEFT);
    pause_and_resume(sim);
    step(sim, VK_UP);
    for (int i = 0; i < 6 && sim.g.level_over == 0; ++i) step(sim, VK_UP);
    ASSERT_EQ(sim.g.player_dead, -1);
    const uint64_t live = state_hash(sim.g);
    ASSERT_TRUE(sim.f.recorder.have_last);
    const Recording& rec = sim.f.recorder.last;
    EXPECT_EQ(rec.outcome, "lost");
    EXPECT_EQ(rec.builtin, 0);
    ASSERT_EQ(rec.resumes.size(), 1u);
    ReplayResult out;
    std::string error;
    ASSERT_TRUE(replay_recording(rec, out, error)) << error;
    EXPECT_EQ(out.outcome, OUTCOME_LOST);
    EXPECT_EQ(out.steps, rec.steps);
    EXPECT_EQ(out.hero_x, rec.hero_x);
    EXPECT_EQ(out.hero_y, rec.hero_y);
    EXPECT_EQ(out.frames, long(rec.frames.size()));
    EXPECT_EQ(out.state, live);
    // Without the resume the replay cannot go on past the pause.
    Recording no_resume = rec;
    no_resume.resumes.clear();
    EXPECT_FALSE(replay_recording(no_resume, out, error));
}

// A level opened from bytes (as a test run plays a designed map) records its
// bytes and the number it was played as.
TEST(Recording, LevelBytesAndResumesSurviveTheText) {
    Recording r;
    r.bytes = {1, 3, 3, 0, 0, 0, 2, 2, 1, 0, 0, 0, 7, 0};
    r.number = 7;
    r.start_keys[2] = KEY_HELD;
    r.frames = {{0}, {0}, {4}, {4}, {4}, {0x21}};
    r.resumes = {2, 2, 6};
    r.outcome = "none";
    r.steps = 3;
    r.hero_x = 2;
    r.hero_y = 5;
    const std::string text = recording_text(r);
    Recording back;
    std::string error;
    ASSERT_TRUE(parse_recording(text, back, error)) << error;
    EXPECT_EQ(back.builtin, -1);
    EXPECT_EQ(back.bytes, r.bytes);
    EXPECT_EQ(back.number, 7);
    EXPECT_EQ(back.start_keys[2], KEY_HELD);
    EXPECT_EQ(back.frames, r.frames);
    EXPECT_EQ(back.resumes, r.resumes);
    EXPECT_EQ(back.outcome, "none");
    EXPECT_EQ(back.hero_y, 5);
}

TEST(Recording, DamagedTextIsRefusedWithItsLine) {
    const std::string head = "zorkin recording 1\nlevel 3\n";
    const struct {
        const char* name;
        std::string text;
        const char* line;
    } cases[] = {
        {"no header", "level 3\n", "line 1"},
        {"no level", "zorkin recording 1\nkeys 0 0 0 0 0 0\n", "line 2"},
        {"unknown key", head + "5 X\n", "line 3"},
        {"a key twice", head + "5 RR\n", "line 3"},
        {"no frames in a run", head + "0 R\n", "line 3"},
        {"a run far too long", head + "99999999999 R\n", "line 3"},
        {"odd hex", "zorkin recording 1\nbytes 0a0\n", "line 2"},
        {"key state out of range", head + "keys 0 0 4 0 0 0\n", "line 3"},
        {"too few key states", head + "keys 0 0\n", "line 3"},
        {"a word too many", head + "5 R L\n", "line 3"},
        {"lines after the end", head + "end won 1 2 3\n5 R\n", "line 4"},
        {"unknown line", head + "jump\n", "line 3"},
        // Numbers are whole words of digits: a damaged one is not read by its front.
        {"a damaged frame count", head + "1\x85 D\nend none 0 1 1\n", "line 3"},
        {"a count with a sign", head + "+5 D\nend none 0 1 1\n", "line 3"},
        {"a level number with a tail", "zorkin recording 1\nlevel 3x\nend none 0 1 1\n", "line 2"},
        {"a level number with a sign", "zorkin recording 1\nlevel +3\nend none 0 1 1\n", "line 2"},
        {"a played-as number with a sign", head + "number -0\nend none 0 1 1\n", "line 3"},
        {"a key state with a sign", head + "keys 0 0 +1 0 0 0\nend none 0 1 1\n", "line 3"},
        {"an end with a damaged number", head + "end won 1\x85 2 3\n", "line 3"},
        {"an end with an unknown outcome", head + "end wno 1 2 3\n", "line 3"},
        {"an end with a number too few", head + "end won 1 2\n", "line 3"},
        {"steps beyond what the game counts", head + "end won 40000 2 3\n", "line 3"},
        // An hour of play at most, so a tiny file cannot ask for days of replay.
        {"a run of an hour and a frame", head + "230401 .\nend none 0 1 1\n", "line 3"},
        {"runs that add up past an hour", head + "230000 .\n401 R\nend none 0 1 1\n", "line 4"},
        // Cut short: the end line is how a whole recording is told from a part.
        {"no end line", head + "5 R\n", "line 3"},
    };
    for (const auto& c : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(parse_recording(c.text, r, error)) << c.name;
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.name << ": " << error;
    }
}

// A play started from a copy of a game made once (as the fuzzer starts its
// many) replays exactly as one started from a game made anew.
TEST(Recording, AReplayFromACopiedGameIsTheSame) {
    const std::unique_ptr<Form1> menu = new_replay_menu();
    for (int n : {0, 5, 12}) {
        std::vector<Move> moves;
        std::string error;
        ASSERT_TRUE(parse_moves(builtin_solution(n), moves, error));
        ReplayResult played;
        Recording rec;
        ASSERT_TRUE(replay_level(nullptr, n, moves, 0, played, error, &rec)) << error;
        ReplayResult fresh, copied;
        ASSERT_TRUE(replay_recording(rec, fresh, error)) << error;
        ASSERT_TRUE(replay_recording(rec, copied, error, nullptr, menu.get())) << error;
        EXPECT_EQ(copied.state, fresh.state) << n;
        EXPECT_EQ(copied.frames, fresh.frames) << n;
        EXPECT_EQ(copied.outcome, OUTCOME_WON) << n;
    }
}

// A recording of exactly an hour's frames still reads.
TEST(Recording, AnHourOfFramesIsTheMost) {
    Recording r;
    std::string error;
    EXPECT_TRUE(parse_recording("zorkin recording 1\nlevel 0\n230000 .\n400 R\nend none 0 6 8\n", r, error)) << error;
    EXPECT_EQ(r.frames.size(), size_t(RECORDING_MAX_FRAMES));
}

// With a folder, every level played is a new file there; a file already there
// is never written over.
TEST(Recorder, OneFilePerLevelPlayedNothingOverwritten) {
    Sim sim;
    const fs::path dir = sim.folder / "recordings";
    fs::create_directories(dir);
    std::ofstream(dir / "level0-001.rec") << "someone's own";
    record_levels(sim.f, dir.string());
    new_game(sim);
    for (int i = 0; i < 4 && sim.g.level_over == 0; ++i) step(sim, VK_UP);  // into the beam
    ASSERT_EQ(sim.g.player_dead, -1);
    sim.run_for(6000);  // the fade and the wait, then the pause menu
    ASSERT_TRUE(sim.visible(S_MENU_PAUSE));
    sim.click(C_PLAY_AGAIN);
    step(sim, VK_LEFT);
    sim.key(VK_ESCAPE, true);
    sim.run_frames(3);
    sim.key(VK_ESCAPE, false);
    sim.click(C_LEAVE_PLAY);  // left before the level ended
    EXPECT_EQ(read_text(dir / "level0-001.rec"), "someone's own");
    Recording lost, left;
    std::string error;
    ASSERT_TRUE(parse_recording(read_text(dir / "level0-002.rec"), lost, error)) << error;
    ASSERT_TRUE(parse_recording(read_text(dir / "level0-003.rec"), left, error)) << error;
    EXPECT_EQ(lost.outcome, "lost");
    EXPECT_EQ(left.outcome, "none");
    EXPECT_EQ(left.steps, 1);
    EXPECT_FALSE(fs::exists(dir / "level0-004.rec"));
    // Each replays to the end its end line tells; the one left from the pause
    // menu is no win (its clock stopped, but the rules ended nothing).
    for (const Recording* r : {&lost, &left}) {
        ReplayResult out;
        ASSERT_TRUE(replay_recording(*r, out, error)) << error;
        EXPECT_EQ(replay_mismatch(*r, out), "");
    }
}

// The outcome of a replay is what the rules said: a level left paused is not
// won, a loss taken back is not lost; and an end line that the replay does
// not reach is told, with what each says.
TEST(Recording, TheReplaysEndIsTheRulesAndIsComparedWithTheEndLine) {
    Sim sim;
    record_levels(sim.f, "");
    new_game(sim);
    step(sim, VK_LEFT);
    sim.key(VK_ESCAPE, true);
    for (int i = 0; i < 5 && !sim.visible(S_MENU_PAUSE); ++i) ASSERT_TRUE(sim.run_frames(1));
    sim.key(VK_ESCAPE, false);
    sim.click(C_LEAVE_PLAY);
    const Recording paused = sim.f.recorder.last;
    ASSERT_EQ(paused.outcome, "none");

    std::vector<Move> moves;
    std::string error;
    ASSERT_TRUE(parse_moves(builtin_solution(0), moves, error));
    ReplayResult won_play;
    Recording won;
    ASSERT_TRUE(replay_level(nullptr, 0, moves, 0, won_play, error, &won));
    ASSERT_EQ(won.outcome, "won");
    // Into the beam and a step back: the loss is taken back, the level goes on.
    ReplayResult back_play;
    Recording back;
    ASSERT_TRUE(replay_level(nullptr, 0, {{'U', 0}, {'U', 0}, {'U', 0}, {'U', 0}, {'Z', 0}, {'w', 5}}, 0, back_play, error, &back));
    ASSERT_TRUE(back.undos.empty()) << "the step taken back is left out of the recording";
    ASSERT_EQ(back.steps, back_play.steps);

    auto with_end = [](Recording r, const char* outcome, int steps, int x, int y) {
        r.outcome = outcome;
        r.steps = steps;
        r.hero_x = x;
        r.hero_y = y;
        return r;
    };
    const struct {
        const char* name;
        Recording r;
        Outcome outcome;
        bool agrees;
    } cases[] = {
        {"left from the pause menu", paused, OUTCOME_NONE, true},
        {"won", won, OUTCOME_WON, true},
        {"a loss taken back", back, OUTCOME_NONE, true},
        {"an end line that says lost", with_end(won, "lost", won.steps, won.hero_x, won.hero_y), OUTCOME_WON, false},
        {"an end line with other steps", with_end(won, "won", won.steps + 1, won.hero_x, won.hero_y), OUTCOME_WON, false},
        {"an end line with the hero elsewhere", with_end(won, "won", won.steps, won.hero_x, won.hero_y + 1), OUTCOME_WON, false},
        {"a pause that says won", with_end(paused, "won", paused.steps, paused.hero_x, paused.hero_y), OUTCOME_NONE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayResult out;
        ASSERT_TRUE(replay_recording(c.r, out, error)) << error;
        EXPECT_EQ(out.outcome, c.outcome);
        const std::string differs = replay_mismatch(c.r, out);
        EXPECT_EQ(differs.empty(), c.agrees) << differs;
        if (!c.agrees) {
            EXPECT_NE(differs.find(std::string("says \"") + c.r.outcome + " " + std::to_string(c.r.steps)), std::string::npos) << differs;
            EXPECT_NE(differs.find(std::string("ends \"") + outcome_name(c.outcome)), std::string::npos) << differs;
        }
    }
}
