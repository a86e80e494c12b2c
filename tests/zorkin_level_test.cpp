// The level text of assets/levels/ and the binary format it is packed into.
#include <gtest/gtest.h>

#include <random>

#include "assets/resources.h"
#include "level/level_format.h"
#include "level/level_text.h"

namespace {

// Parses level text and serialises it; a failed parse is reported with its message, but the test
// goes on with whatever the parse left in `lv`.
std::vector<uint8_t> pack(const std::string& text) {
    LevelData lv;
    std::string error;
    EXPECT_TRUE(level_from_text(text, lv, error)) << error;
    return serialise_level(lv);
}

}  // namespace

TEST(LevelText, LevelZeroUnpacksToReadableTextAndPacksBack) {
    std::vector<uint8_t> stored;
    // Built-in level 0 is resource 101.
    ASSERT_TRUE(custom_resource(101, stored));
    LevelData lv;
    ASSERT_TRUE(parse_level(stored, lv));
    const std::string text = level_to_text(lv);
    EXPECT_EQ(text,
              "size 10 10\ncamera 0 2\nhero 6 8\nmap\n"
              "##########\n#........#\n#...F....#\n#.......o#\n#.......<#\n"
              "#...o....#\n#........#\n#........#\n#........#\n##########\n");
    // Packing the printed text must give back the stored bytes exactly, so text and binary
    // round-trip both ways.
    EXPECT_EQ(pack(text), stored);
}

TEST(LevelText, EveryCellCharacterAndEscapeMeansItsKindAndDir) {
    // Lines starting with ';' and the blank line at the end are skipped; `reserved 5 6` fills
    // header bytes 0 and 3.
    const std::string text =
        "; every cell\nsize 15 2\ncamera 1 2\nhero 3 4\nreserved 5 6\nmap\n"
        ".+#oOb<>^v\\/~F[0,0]\n"
        "[255,255][8,1][0,3][5,0][4,0]..........\n"
        "; trailing comment\n\n";
    const std::vector<uint8_t> bytes = pack(text);
    // The 8 header bytes (reserved 5, width 15, height 2, reserved 6, camera 1 2, hero 3 4), then
    // a kind and a dir byte per cell: the 15 cells of row one and the five bracketed cells of row
    // two, whose numbers pass through unchanged.
    const std::vector<uint8_t> expect_head = {5, 15, 2, 6, 1, 2, 3, 4,  0, 1, 0, 2, 1, 1, 2, 1, 2, 2, 3, 1, 4, 1,
                                              4, 2,  4, 3, 4, 4, 5, 1, 5, 2, 6, 0, 7, 1, 0, 0, 255, 255, 8, 1, 0, 3, 5, 0, 4, 0};
    // The trailing dots of row two are checked only through the total size.
    ASSERT_EQ(bytes.size(), level_byte_count(15, 2));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(expect_head.size())), expect_head);
}

TEST(LevelText, RandomLevelsGoToTextAndBackUnchanged) {
    // A fixed seed makes any failing round repeat.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        LevelData lv;
        lv.reserved0 = uint8_t(round % 3 == 0 ? rng() : 0);
        lv.reserved3 = uint8_t(round % 5 == 0 ? rng() : 0);
        // Widths and heights run from 0 to 39, so empty maps are included.
        lv.width = uint8_t(rng() % 40);
        lv.height = uint8_t(rng() % 40);
        lv.start_cam_x = uint8_t(rng());
        lv.start_cam_y = uint8_t(rng());
        lv.player_x = uint8_t(rng());
        lv.player_y = uint8_t(rng());
        for (int i = 0; i < lv.width * lv.height; ++i) {
            // One cell in ten gets two arbitrary bytes instead of a kind below 8 and a dir below
            // 5.
            const bool odd = rng() % 10 == 0;
            lv.cells.push_back(uint8_t(odd ? rng() : rng() % 8));
            lv.cells.push_back(uint8_t(odd ? rng() : rng() % 5));
        }
        const std::vector<uint8_t> bytes = serialise_level(lv);
        const std::string text = level_to_text(lv);
        LevelData back;
        std::string error;
        ASSERT_TRUE(level_from_text(text, back, error)) << error << "\n" << text;
        EXPECT_EQ(serialise_level(back), bytes) << text;
        // Text printed from the re-parsed level must equal the first text, so printing is stable
        // as well.
        EXPECT_EQ(level_to_text(back), text);
    }
}

// Messages are compared whole; line numbers count every line from 1, and a fault found only at the
// end of the text carries no line.
TEST(LevelText, BadTextsAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"size 2 1\ncamera 0 0\nhero 1 1\n", "no \"map\" line"},
        {"size 2 1\ncamera 0 0\nmap\n..\n", "\"size\", \"camera\" and \"hero\" must come before \"map\""},
        {"size 2 1\nsize 2 1\n", "line 2: \"size\" given twice"},
        {"size 2 256\n", "line 1: \"size\" needs two numbers 0..255"},
        {"size 2\n", "line 1: \"size\" needs two numbers 0..255"},
        {"size 2 1 3\n", "line 1: \"size\" needs two numbers 0..255"},
        {"size -2 1\n", "line 1: \"size\" needs two numbers 0..255"},
        {"width 2\n", "line 1: unknown line \"width 2\" (expected size, camera, hero, reserved or map)"},
        {"size 2 2\ncamera 0 0\nhero 1 1\nmap\n..\n", "line 4: the map has 1 rows, the size says 2"},
        {"size 2 1\ncamera 0 0\nhero 1 1\nmap\n...\n", "line 5: the row has 3 cells, the size says 2"},
        {"size 2 1\ncamera 0 0\nhero 1 1\nmap\n.\n", "line 5: the row has 1 cells, the size says 2"},
        {"size 2 1\ncamera 0 0\nhero 1 1\nmap\n..\n..\n", "line 6: more map rows than the size says"},
        {"size 2 1\ncamera 0 0\nhero 1 1\nmap\n.x\n", "line 5: an unknown cell 'x' at character 2"},
        {"size 2 1\ncamera 0 0\nhero 1 1\nmap\n.[1,\n",
         "line 5: a bad cell at character 2 (expected [KIND,DIR], 0..255)"},
        {"size 2 1\ncamera 0 0\nhero 1 1\nmap\n.[1,300]\n",
         "line 5: a bad cell at character 2 (expected [KIND,DIR], 0..255)"},
        {"size 2 1\ncamera 0 0\nhero 1 1\nmap\n.[1]\n",
         "line 5: a bad cell at character 2 (expected [KIND,DIR], 0..255)"},
    };
    for (const Case& c : cases) {
        LevelData lv;
        std::string error;
        EXPECT_FALSE(level_from_text(c.text, lv, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(LevelText, WindowsLineEndsAndTrailingSpacesAreAccepted) {
    // The carriage returns and the space after the row are not counted as cells: the row still has
    // width 2.
    EXPECT_EQ(pack("size 2 1\r\ncamera 0 0\r\nhero 1 1\r\nmap\r\n.# \r\n"),
              (std::vector<uint8_t>{0, 2, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1}));
}

TEST(LevelFormat, ParseNeedsEveryByteOfHeaderAndCellsAndIgnoresTheRest) {
    // Width 2, height 1: 8 header bytes and two cells of kind then dir, 12 bytes in all.
    std::vector<uint8_t> b = {9, 2, 1, 9, 0, 0, 1, 1, 4, 2, 5, 1};
    LevelData lv;
    EXPECT_TRUE(parse_level(b, lv));
    // The accessors take a 1-based row, then a column: (1,2) is the second cell, kind 5; (1,1) is
    // the first, dir 2.
    EXPECT_EQ(lv.kind(1, 2), 5);
    EXPECT_EQ(lv.dir(1, 1), 2);
    // A byte past the cells is ignored.
    b.push_back(77);
    EXPECT_TRUE(parse_level(b, lv));
    EXPECT_EQ(lv.cells.size(), 4u);
    // Lengths 0, 7 (one short of the header) and 11 (one short of the cells) are all refused.
    for (size_t n : {size_t(0), size_t(7), size_t(11)}) {
        std::vector<uint8_t> cut(b.begin(), b.begin() + long(n));
        LevelData untouched;
        untouched.width = 3;
        EXPECT_FALSE(parse_level(cut, untouched)) << n;
        EXPECT_EQ(untouched.width, 3) << "a refused parse leaves its output alone";
    }
    std::vector<uint8_t> padded = serialise_level(lv);
    // Padding appends zero bytes up to a multiple of four: 12 stays 12 whatever the last byte, and
    // 13 becomes 16.
    pad_to_four(padded);
    EXPECT_EQ(padded.size(), 12u);
    padded.pop_back();
    padded.push_back(1);
    pad_to_four(padded);
    EXPECT_EQ(padded.size(), 12u);
    std::vector<uint8_t> odd(13, 1);
    pad_to_four(odd);
    EXPECT_EQ(odd, (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
}
