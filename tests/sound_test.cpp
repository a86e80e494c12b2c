// Sounds: what the game queues for what happened, the sound files the build
// makes, and the player's choice to turn them off.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/sound.h"
#include "tests/grid_fixture.h"
#include "tools/replay.h"

namespace fs = std::filesystem;

namespace {

// The sounds of a stored solution, in order, without the walking ones (with
// `pushes`, a push that starts a run of them is kept).
std::vector<std::string> events_of_solution(int level, std::vector<long>* frames = nullptr, long* last = nullptr,
                                            bool pushes = false) {
    std::vector<Move> moves;
    std::string error;
    EXPECT_TRUE(parse_moves(builtin_solution(level), moves, error)) << error;
    ReplayResult r;
    EXPECT_TRUE(replay_level(nullptr, level, moves, 0, r, error)) << error;
    std::vector<std::string> out;
    for (const auto& [id, frame] : r.sounds) {
        if (id == SND_STEP || id == SND_LAND) continue;
        if (id == SND_PUSH && (!pushes || (!out.empty() && out.back() == "push"))) continue;
        out.push_back(sound_name(id));
        if (frames) frames->push_back(frame);
    }
    if (last) *last = r.frames;
    return out;
}

// Holds a key for `frames` frames, then lets it go for two.
void hold(Sim& sim, int vk, int frames) {
    sim.key(vk, true);
    ASSERT_TRUE(sim.run_frames(frames));
    sim.key(vk, false);
    ASSERT_TRUE(sim.run_frames(2));
}

int count(const std::vector<uint8_t>& sounds, int id) {
    int n = 0;
    for (uint8_t s : sounds) n += s == id;
    return n;
}

}  // namespace

// Each cause sounds once, in the frame it happens. Level 3: the mirrors
// pushed about, the fence's beam turned down onto the stone in the doorway,
// the mirror pushed one square on so that the beam lights the bomb beside it,
// the blast, the win.
TEST(Sounds, StoredSolutionsSoundEachCauseOnce) {
    std::vector<long> frames;
    long last = 0;
    EXPECT_EQ(events_of_solution(3, &frames, &last, true),
              (std::vector<std::string>{"push", "beam_hit", "push", "fuse", "blast", "win"}));
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_LT(frames[3], frames[4]) << "the fuse burns before the blast";
    EXPECT_EQ(frames[5], last) << "the win sounds in the frame that ends the level";
    // Level 5: the bomb beside the guard lit by the guard's own beam, folded
    // back by two mirrors: one fuse, one blast that burns the guard, the win.
    // No stone meets a beam, so nothing sizzles.
    EXPECT_EQ(events_of_solution(5), (std::vector<std::string>{"fuse", "blast", "win"}));
    // A chain of six bombs: one fuse lit by the beam, six blasts (those lit by
    // a blast have no fuse sound of their own).
    EXPECT_EQ(events_of_solution(6),
              (std::vector<std::string>{"fuse", "blast", "blast", "blast", "blast", "blast", "blast", "win"}));
    // The stone stays in the beam through every later re-trace: one sizzle.
    EXPECT_EQ(events_of_solution(0), (std::vector<std::string>{"beam_hit", "win"}));
}

TEST(Sounds, RefusedPushKnocksOnceWhileHeldAndDeathSoundsOnce) {
    Sim sim;
    lay_out(sim, {"#######", "#@SS..#", "#.....#", "#######"});
    sim.f.sounds.clear();
    hold(sim, VK_RIGHT, 30);  // two stones in a row: neither moves
    EXPECT_EQ(count(sim.f.sounds, SND_REFUSED), 1);
    hold(sim, VK_RIGHT, 30);  // a second try knocks again
    EXPECT_EQ(count(sim.f.sounds, SND_REFUSED), 2);
    EXPECT_EQ(count(sim.f.sounds, SND_STEP), 0);

    // A stone pushed along a beam towards its emitter lands in the beam at
    // every push: each landing sizzles once, and standing there never again.
    Sim shield;
    lay_out(shield, {"#######", "#@S..<#", "#.....#", "#######"});
    shield.f.sounds.clear();
    hold(shield, VK_RIGHT, 20);
    EXPECT_EQ(count(shield.f.sounds, SND_BEAM_HIT), 1);
    hold(shield, VK_RIGHT, 20);
    ASSERT_TRUE(shield.run_frames(60));
    EXPECT_EQ(count(shield.f.sounds, SND_BEAM_HIT), 2);
    EXPECT_EQ(shield.g.player_dead, 0);

    Sim beam;
    lay_out(beam, {"#####", "#@.<#", "#...#", "#####"});
    beam.f.sounds.clear();
    hold(beam, VK_RIGHT, 20);  // into the beam
    ASSERT_EQ(beam.g.player_dead, -1);
    EXPECT_EQ(count(beam.f.sounds, SND_HIT), 1);
    EXPECT_EQ(count(beam.f.sounds, SND_WIN), 0);
}

TEST(Sounds, MenusAndPasswordsAndTheEditorSound) {
    Sim sim;
    sim.run_to(6100);
    sim.f.sounds.clear();
    sim.click(C_START_GAME);
    EXPECT_EQ(sim.f.sounds, (std::vector<uint8_t>{SND_CLICK}));
    sim.click(C_ENTER_PASSWORD);
    on_text_edited(sim.f, C_PASSWORD, "XXXXX");
    sim.f.sounds.clear();
    sim.click(C_PASSWORD_OK);
    EXPECT_EQ(sim.f.sounds, (std::vector<uint8_t>{SND_CLICK, SND_WRONG}));
    on_text_edited(sim.f, C_PASSWORD, "KAMEN");
    sim.f.sounds.clear();
    sim.click(C_PASSWORD_OK);
    EXPECT_EQ(sim.f.sounds, (std::vector<uint8_t>{SND_CLICK})) << "a known password is no mistake";

    Sim editor;
    editor.run_to(6100);
    editor.click(C_EDITOR);
    ASSERT_EQ(editor.g.game_mode, MODE_EDITOR);
    editor.f.sounds.clear();
    on_mouse_move(editor.f, S_BACK, 100, 100);
    on_mouse_down(editor.f, S_BACK, 100, 100);
    EXPECT_EQ(count(editor.f.sounds, SND_PLACE), 1);
}

// M turns sound off and on in any mode and the choice outlives the program;
// while off, nothing is queued.
TEST(Sounds, MTurnsSoundOffAndTheSettingIsKept) {
    Sim sim;
    const fs::path config = sim.folder / "config";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    lay_out(sim, room(7, 5, 2, 2));
    sim.key(VK_M, true);
    sim.key(VK_M, false);
    EXPECT_FALSE(sim.f.sound_on);
    std::ifstream in(config / "zorkin" / "settings");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "sound off");
    sim.f.sounds.clear();
    hold(sim, VK_RIGHT, 20);
    EXPECT_TRUE(sim.f.sounds.empty()) << "a step was queued with sound off";

    // With the password panel open, M is a letter of a password ("MLHA8").
    sim.click(C_PAUSE_PASSWORD);
    ASSERT_TRUE(sim.visible(S_MENU_HESLO));
    sim.key(VK_M, true);
    sim.key(VK_M, false);
    EXPECT_FALSE(sim.f.sound_on);

    Sim next;  // the next run of the program reads it
    load_sound_setting(next.f);
    EXPECT_FALSE(next.f.sound_on);
    next.key(VK_M, true);
    EXPECT_TRUE(next.f.sound_on);
    Sim third;
    load_sound_setting(third.f);
    EXPECT_TRUE(third.f.sound_on);
    // A damaged settings file is no reason to stay silent.
    std::ofstream(config / "zorkin" / "settings") << std::string(100000, '\x01');
    Sim fourth;
    load_sound_setting(fourth.f);
    EXPECT_TRUE(fourth.f.sound_on);
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

// The settings file is read as the progress is: only a plain file of ours,
// never through a symlink (whatever it points at), never waiting on a FIFO.
TEST(Sounds, TheSettingIsReadOnlyFromAPlainFile) {
    Sim sim;
    const fs::path config = sim.folder / "config", file = config / "zorkin" / "settings";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const struct {
        const char* name;
        void (*make)(const fs::path& file);
        bool sound_on;
    } cases[] = {
        {"a plain file", [](const fs::path& p) { std::ofstream(p) << "sound off\n"; }, false},
        {"a plain file without a line end", [](const fs::path& p) { std::ofstream(p) << "sound off"; }, false},
        {"a symlink to a file that says off",
         [](const fs::path& p) {
             std::ofstream(p.parent_path() / "elsewhere") << "sound off\n";
             fs::create_symlink(p.parent_path() / "elsewhere", p);
         },
         true},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, true},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, true},
        {"a longer first line", [](const fs::path& p) { std::ofstream(p) << "sound offish\n"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        fs::create_directories(file.parent_path());
        c.make(file);
        Sim next;
        load_sound_setting(next.f);
        EXPECT_EQ(next.f.sound_on, c.sound_on);
    }
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

#ifdef ZORKIN_BUILD_DIR
// Every sound the game can queue is in the build: 16-bit PCM, one channel,
// under 1.5 s, audible and not clipped.
TEST(Sounds, EverySoundIsMadeCleanAndShort) {
    for (int id = 0; id < SOUND_COUNT; ++id) {
        const fs::path path = fs::path(ZORKIN_BUILD_DIR) / "sounds" / (std::string(sound_name(id)) + ".wav");
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(b.size(), 44u) << path;
        auto u16 = [&](size_t at) { return unsigned(b[at] | b[at + 1] << 8); };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << path;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << path;
        EXPECT_EQ(u16(20), 1u) << path << ": PCM";
        EXPECT_EQ(u16(22), 1u) << path << ": one channel";
        EXPECT_EQ(u16(34), 16u) << path << ": 16-bit";
        const unsigned rate = u32(24), data = u32(40);
        ASSERT_EQ(data + 44, b.size()) << path;
        EXPECT_LT(data / 2, rate * 3 / 2) << path << ": longer than 1.5 s";
        int peak = 0;
        for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(int(int16_t(u16(i)))));
        EXPECT_LT(peak, 32767) << path << ": clipped";
        EXPECT_GT(peak, 3000) << path << ": too quiet to hear";
    }
}
#endif
