// Where an installed game keeps level files: data/ in the program folder while
// that folder takes new files, otherwise the user's own data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "app/levels.h"
#include "tests/sim.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> listing(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

// A game at the editor's map with HOME and XDG_DATA_HOME under its own temp
// folder; the environment is put back afterwards.
struct DataFolder : ::testing::Test {
    Sim sim;
    Form1& f = sim.f;
    fs::path home = sim.folder / "home";
    fs::path xdg = sim.folder / "xdg";
    std::optional<std::string> old_home, old_xdg;

    static std::optional<std::string> get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void put(const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    }
    void SetUp() override {
        old_home = get("HOME");
        old_xdg = get("XDG_DATA_HOME");
        put("HOME", home.string());
        put("XDG_DATA_HOME", xdg.string());
        ASSERT_TRUE(load_level(f, "", 0));
        f.io.boxes.clear();
    }
    void TearDown() override {
        put("HOME", old_home);
        put("XDG_DATA_HOME", old_xdg);
    }
    // A program folder no file can be made in, without relying on rights
    // (the tests may run as root): a path that is a file, or lies below one.
    void read_only_program_folder(bool below_a_file) {
        const fs::path file = sim.folder / "program";
        std::ofstream(file) << "not a folder";
        f.io.program_folder = (below_a_file ? file / "lib" / "zorkin" : file).string();
    }
};

}  // namespace

TEST_F(DataFolder, AWritableProgramFolderKeepsItsOwnDataFolderAndNoTrace) {
    EXPECT_EQ(data_folder(f), (sim.folder / "data").string());
    const std::vector<std::string> before = listing(sim.folder);
    ASSERT_TRUE(save_level(f, "mine"));
    EXPECT_TRUE(fs::is_regular_file(sim.folder / "data" / "mine.txt"));
    EXPECT_FALSE(fs::exists(xdg));
    EXPECT_FALSE(fs::exists(home));
    // Only data/ and the level are new: the write trial leaves nothing behind.
    std::vector<std::string> after = listing(sim.folder);
    std::vector<std::string> expected = before;
    expected.push_back("data");
    expected.push_back("data/mine.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
}

TEST_F(DataFolder, AReadOnlyProgramFolderSendsLevelsToTheUsersDataFolder) {
    struct Case {
        const char* why;
        bool below_a_file;
        enum { SET, UNSET, EMPTY, RELATIVE } xdg;
        fs::path expected;               // relative to the test's temp folder
    };
    const Case cases[] = {
        {"program folder is a file, XDG_DATA_HOME set", false, Case::SET, "xdg/zorkin/data"},
        {"program folder lies below a file, XDG_DATA_HOME set", true, Case::SET, "xdg/zorkin/data"},
        {"XDG_DATA_HOME unset", true, Case::UNSET, "home/.local/share/zorkin/data"},
        {"XDG_DATA_HOME empty", true, Case::EMPTY, "home/.local/share/zorkin/data"},
        {"XDG_DATA_HOME relative", false, Case::RELATIVE, "home/.local/share/zorkin/data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        read_only_program_folder(c.below_a_file);
        fs::remove_all(xdg);
        fs::remove_all(home);
        switch (c.xdg) {
            case Case::SET: put("XDG_DATA_HOME", xdg.string()); break;
            case Case::UNSET: put("XDG_DATA_HOME", std::nullopt); break;
            case Case::EMPTY: put("XDG_DATA_HOME", ""); break;
            case Case::RELATIVE: put("XDG_DATA_HOME", "rel/share"); break;
        }
        const fs::path expected = sim.folder / c.expected;
        EXPECT_EQ(data_folder(f), expected.string());

        // A round trip through the user's folder, created by the save.
        f.g.map.at(3, 3).kind = KIND_BOMB;
        ASSERT_TRUE(save_level(f, "user map"));
        EXPECT_TRUE(fs::is_regular_file(expected / "user map.txt"));
        EXPECT_EQ(listing(expected), (std::vector<std::string>{"user map.txt"}));
        f.g.map.at(3, 3).kind = KIND_FLOOR;
        ASSERT_TRUE(load_level(f, "user map", -1));
        EXPECT_EQ(f.g.map.at(3, 3).kind, KIND_BOMB);
        EXPECT_TRUE(f.io.boxes.empty());
        f.g.map.at(3, 3).kind = KIND_FLOOR;
    }
    EXPECT_TRUE(fs::is_regular_file(sim.folder / "program"));
    EXPECT_FALSE(fs::exists(sim.folder / "data"));
    EXPECT_FALSE(fs::exists("rel"));
}

TEST_F(DataFolder, WithNowhereToWriteASaveFailsWithItsMessage) {
    read_only_program_folder(true);
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(data_folder(f), (sim.folder / "program" / "lib" / "zorkin" / "data").string());
    EXPECT_FALSE(save_level(f, "lost"));
    ASSERT_EQ(f.io.boxes.size(), 1u);
    EXPECT_EQ(f.io.boxes[0].text,
              level_save_failed_text((sim.folder / "program" / "lib" / "zorkin" / "data" / "lost.txt").string()));
    EXPECT_FALSE(f.io.ended);
    // Opening a level there is refused as a level that does not exist, not a crash.
    f.io.boxes.clear();
    EXPECT_FALSE(load_level(f, "lost", -1));
    ASSERT_EQ(f.io.boxes.size(), 1u);
    EXPECT_EQ(f.io.boxes[0].text, "Mapa s tímto názvem neexistuje. Zkontrolujte prosím název.");
}

TEST_F(DataFolder, AnExistingWritableDataFolderIsUsedAndAFileInItsPlaceIsNotBypassed) {
    // The editor's "a file where data/ goes" fault stays a failed save: the
    // program folder is writable, so the game does not wander off elsewhere.
    std::ofstream(sim.folder / "data") << "x";
    EXPECT_EQ(data_folder(f), (sim.folder / "data").string());
    EXPECT_FALSE(save_level(f, "blocked"));
    EXPECT_EQ(f.io.boxes.size(), 1u);
    EXPECT_FALSE(fs::exists(xdg));
}

namespace {

// Runs `fn` as a user without root's rights over `root` (which it is given),
// so that a folder's missing write bit counts; as anyone else, as they are.
template <typename Fn>
void without_root(const fs::path& root, Fn fn) {
    if (geteuid() != 0) {
        fn();
        return;
    }
    constexpr uid_t NOBODY = 65534;
    for (const auto& e : fs::recursive_directory_iterator(root)) ASSERT_EQ(lchown(e.path().c_str(), NOBODY, NOBODY), 0);
    ASSERT_EQ(chown(root.c_str(), NOBODY, NOBODY), 0);
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    ASSERT_EQ(setegid(NOBODY), 0);
    ASSERT_EQ(seteuid(NOBODY), 0);
    fn();
    ASSERT_EQ(seteuid(0), 0);
    ASSERT_EQ(setegid(0), 0);
}

fs::file_time_type an_hour_ago() { return fs::file_time_type::clock::now() - std::chrono::hours(1); }

}  // namespace

TEST_F(DataFolder, AReadOnlyDataFolderInAWritableProgramFolderSendsLevelsToTheUsersFolder) {
    fs::create_directories(sim.folder / "data");
    without_root(sim.folder, [&] {
        fs::permissions(sim.folder / "data", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const fs::path user = xdg / "zorkin" / "data";
        EXPECT_EQ(data_folder(f), user.string());
        f.g.map.at(3, 3).kind = KIND_BOMB;
        EXPECT_TRUE(save_level(f, "mine")) << (f.io.boxes.empty() ? "" : f.io.boxes[0].text);
        EXPECT_TRUE(fs::is_regular_file(user / "mine.txt"));
        f.g.map.at(3, 3).kind = KIND_FLOOR;
        EXPECT_TRUE(load_level(f, "mine", -1));
        EXPECT_EQ(f.g.map.at(3, 3).kind, KIND_BOMB);
        EXPECT_TRUE(f.io.boxes.empty());
    });
    EXPECT_TRUE(fs::is_empty(sim.folder / "data"));
}

TEST_F(DataFolder, OpeningAndSavingLeaveNoLitterAndASaveSweepsOldLeftovers) {
    const fs::path data = sim.folder / "data";
    fs::create_directories(data);
    // Choosing the folder makes no file: neither folder changes on an open.
    fs::last_write_time(data, an_hour_ago());
    fs::last_write_time(sim.folder, an_hour_ago());
    const auto data_time = fs::last_write_time(data), program_time = fs::last_write_time(sim.folder);
    EXPECT_FALSE(load_level(f, "none", -1));
    EXPECT_EQ(data_folder(f), data.string());
    EXPECT_EQ(fs::last_write_time(data), data_time) << "a file was made and removed in data/";
    EXPECT_EQ(fs::last_write_time(sim.folder), program_time) << "a file was made and removed in the program folder";

    // What a killed save or an older version's write trial left behind goes
    // with the next save; a save in progress elsewhere (a fresh file) and
    // files not of ours stay.
    for (const char* name : {"old.txt.tmp", ".zorkin-probe-12345", "fresh.txt.tmp", "notes.tmp", "keep.txt"})
        std::ofstream(data / name) << "x";
    for (const char* name : {"old.txt.tmp", ".zorkin-probe-12345", "notes.tmp", "keep.txt"})
        fs::last_write_time(data / name, an_hour_ago());
    ASSERT_TRUE(save_level(f, "mine"));
    EXPECT_EQ(listing(data),
              (std::vector<std::string>{"fresh.txt.tmp", "keep.txt", "mine.txt", "notes.tmp"}));
}
