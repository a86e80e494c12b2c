// The pictures the program carries: a damaged pack ends the program with the
// damaged-data box (as a damaged built-in level does), never a black game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/pak.h"
#include "assets/resources.h"
#include "tests/sim.h"

namespace {

// Where a stored picture's bytes begin in the pack, and how many there are.
size_t entry_at(const std::vector<uint8_t>& pack, const char* name, size_t& length) {
    const uint8_t* bytes = nullptr;
    EXPECT_TRUE(pak_find(pack.data(), pack.size(), name, &bytes, &length)) << name;
    return size_t(bytes - pack.data());
}

// The program reads `pack` in place of its own for the life of the object.
struct PackInPlace {
    explicit PackInPlace(const std::vector<uint8_t>& pack) { use_picture_pack_for_tests(pack.data(), pack.size()); }
    ~PackInPlace() { use_picture_pack_for_tests(nullptr, 0); }
};

void expect_damaged_data_box(const Form1& f, const std::string& why) {
    ASSERT_EQ(f.io.boxes.size(), 1u) << why;
    EXPECT_TRUE(f.io.boxes[0].fatal) << why;
    EXPECT_EQ(f.io.boxes[0].text, TEXT_DAMAGED_DATA) << why;
    EXPECT_TRUE(f.io.ended) << why;
}

}  // namespace

TEST(Pictures, ADamagedPackEndsTheProgramAtStartWithTheDamagedDataBox) {
    const std::vector<uint8_t> whole = picture_pack_bytes();
    size_t wall_len = 0, story_len = 0, form_len = 0;
    const size_t wall = entry_at(whole, "gfx_wall", wall_len);
    const size_t story = entry_at(whole, "STORY", story_len);
    const size_t form = entry_at(whole, "Form1", form_len);
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> p = whole;
        p[at] = value;
        return p;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> pack;
    } cases[] = {
        {"cut in half", std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2))},
        {"not a pack", std::vector<uint8_t>{'X', 'P', 'A', 'K', 0, 0, 0, 0}},
        {"a picture's packed pixels damaged", with(wall + 8 + wall_len / 2, uint8_t(whole[wall + 8 + wall_len / 2] ^ 0x5a))},
        {"a picture of another size", with(wall, uint8_t(whole[wall] + 1))},
        {"a still of another size", with(story + 4, uint8_t(whole[story + 4] + 1))},
        {"the window's picture of another size", with(form, uint8_t(whole[form] + 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PackInPlace damaged(c.pack);
        Sim sim;
        expect_damaged_data_box(sim.f, c.name);
        EXPECT_FALSE(sim.run_frames(1)) << "nothing runs after it";
    }
    // The program's own pack starts the game.
    Sim sim;
    EXPECT_TRUE(sim.f.io.boxes.empty());
    EXPECT_FALSE(sim.f.io.ended);
}

// A still's pixels unpack only when it shows: then a damaged one ends the
// program as well, and so does the window's own picture when it comes back.
TEST(Pictures, ADamagedStillEndsTheProgramWhenItShows) {
    const std::vector<uint8_t> whole = picture_pack_bytes();
    const struct {
        const char* name;
        const char* picture;
        void (*show)(Sim&);
    } cases[] = {
        {"the credits", "credits",
         [](Sim& sim) {
             to_main_menu(sim);
             sim.click(C_CREDITS);
         }},
        {"the intro's first picture", "logo", [](Sim& sim) { sim.run_for(100); }},
        {"the window's own picture after the intro", "Form1", [](Sim& sim) { sim.run_for(7000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t len = 0;
        std::vector<uint8_t> pack = whole;
        const size_t at = entry_at(pack, c.picture, len);
        for (size_t i = at + 8 + len / 3; i < at + 8 + len / 3 + 64; ++i) pack[i] ^= 0xff;
        const PackInPlace damaged(pack);
        Sim sim;
        ASSERT_TRUE(sim.f.io.boxes.empty()) << "its size is whole: the game starts";
        c.show(sim);
        expect_damaged_data_box(sim.f, c.name);
    }
}
