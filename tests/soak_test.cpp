// The whole game played for a long time by a random player with a fixed seed:
// clicks on what is shown, keys, typing into the boxes, across the menus,
// play, the pause menu, passwords and the editor. Nothing may crash, the only
// message boxes are the refusals a player can bring about, and memory stays
// level. ZORKIN_SOAK_FRAMES sets the length (the suite runs a short one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <iterator>
#include <vector>

#include <unistd.h>

#include "rules/input.h"
#include "app/loop.h"
#include "app/levels.h"
#include "tests/sim.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZORKIN_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORKIN_SOAK_ASAN 1
#endif
#endif

namespace {

constexpr int KEYS[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_SHIFT, VK_ESCAPE, VK_E};

// The refusals a player can bring about. The long name (over the 255 bytes a
// file name may have) is refused by the file system, on saving and opening.
const char* const TEXT_NAME_EMPTY = "Zadejte prosím název mapy.";
const char* const TEXT_NAME_SLASH = "Název mapy nesmí obsahovat znaky / a \\.";
const char* const TEXT_NAME_CONTROL = "Název mapy nesmí obsahovat řídicí znaky.";
const char* const TEXT_NAME_DOTS = "Název mapy nesmí být \".\" ani \"..\".";
const char* const TEXT_NAME_RESERVED = "Název tmp_map patří zkušebnímu spuštění mapy. Zvolte prosím jiný.";
const char* const TEXT_NO_SUCH_MAP = "Mapa s tímto názvem neexistuje. Zkontrolujte prosím název.";
const char* const TEXT_NAME_LONG = "Název mapy je příliš dlouhý. Zkraťte ho prosím.";

const std::string LONG_NAME(300, 'x');

// Names the designer types: good ones, every kind of bad one, and a few
// characters in all combinations up to three (a bounded set of files).
const std::vector<std::string> NAME_POOL = {
    "",        "level000", "tmp_map", "mapa1", "a",         ".",       "..", "x/y", "a\\b", "tab\tname",
    "nový",    "žluťoučký kůň", " ",   "-",     "\x7f",     LONG_NAME, "..a", "a..",
};
const std::string NAME_ALPHABET[] = {"a", "b", "ž", ".", " "};

struct Counts {
    int64_t frames = 0, steps = 0, clicks = 0, surface_clicks = 0, keys = 0, typed = 0;
    int64_t levels_entered = 0, editor_entered = 0, files_saved = 0, files_opened = 0, restarts = 0;
    std::map<std::string, int64_t> boxes;
};

// Window position of a surface, and whether it and every surface it sits in are shown.
bool placed(const Form1& f, int id, int32_t& x, int32_t& y) {
    x = y = 0;
    for (int s = id; s >= 0; s = f.surf[s].parent) {
        if (s >= SURFACE_COUNT || !f.surf[s].visible) return false;
        x += f.surf[s].left;
        y += f.surf[s].top;
    }
    return true;
}

// The surface under the pointer at window point (x, y): the last one shown
// in stacking order that holds the point.
int surface_at(const Form1& f, int32_t x, int32_t y, int32_t& lx, int32_t& ly) {
    int found = S_FORM;
    lx = x;
    ly = y;
    for (int id = S_FORM + 1; id <= S_LOADING; ++id) {
        int32_t sx, sy;
        const Surface& s = f.surf[id];
        if (!placed(f, id, sx, sy)) continue;
        if (x >= sx && x < sx + s.width && y >= sy && y < sy + s.height) {
            found = id;
            lx = x - sx;
            ly = y - sy;
        }
    }
    return found;
}

// Controls a player can click now: shown and enabled on a shown surface, and
// not covered by another surface at their middle.
std::vector<int> clickable(const Form1& f) {
    std::vector<int> out;
    for (int id = 0; id < CONTROL_COUNT; ++id) {
        const Control& c = f.ctl[id];
        int32_t px, py, lx, ly;
        if (!c.visible || !c.enabled || !placed(f, c.parent, px, py)) continue;
        if (surface_at(f, px + c.left + c.width / 2, py + c.top + c.height / 2, lx, ly) != c.parent) continue;
        out.push_back(id);
    }
    return out;
}

long resident_pages() {
    long size = 0, resident = 0;
    if (std::FILE* in = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(in, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(in);
    }
    return resident;
}

// Bytes the record holds in pictures: these never grow while the game runs.
size_t picture_bytes(const Form1& f) {
    size_t n = 0;
    for (const Surface& s : f.surf) n += s.pixels.capacity() * sizeof(uint32_t);
    return n;
}

class Player {
public:
    Player(Sim& sim, uint32_t seed) : sim_(sim), f_(sim.f), rng_(seed) {}

    // One thing the player does, then some time passes.
    void step() {
        ++n.steps;
        const int64_t frames_before = f_.frame_count;
        const int16_t mode_before = f_.g.game_mode;
        const int what = pick(100);
        if (what < 30) click_control();
        else if (what < 50) press_key();
        else if (what < 60) type_text();
        else if (what < 70) click_surface();
        else if (what < 72) on_all_keys_up(f_), held_.assign(256, false);
        check_boxes();
        if (!f_.io.ended) advance(f_, f_.io.now_ms + 5 + pick(300));
        check_boxes();
        if (f_.g.game_mode == MODE_PLAY && mode_before != MODE_PLAY) ++n.levels_entered;
        if (f_.g.game_mode == MODE_EDITOR && mode_before != MODE_EDITOR) ++n.editor_entered;
        n.frames += f_.frame_count - frames_before;
        if (f_.io.ended) restart();
    }

    Counts n;

private:
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }

    // A control or a picture taking the focus takes it from the box that had it.
    void focus(int control) {
        if (focused_ >= 0 && focused_ != control) on_lost_focus(f_, focused_);
        focused_ = control;
    }

    void click_control() {
        const std::vector<int> ids = clickable(f_);
        if (ids.empty()) return;
        // A player mostly goes on into the game: the ways out ("Ano", the
        // editor's "Konec") come up less often, the dialogs and boxes more.
        std::vector<int> weights;
        for (int id : ids) {
            const Control& c = f_.ctl[id];
            // "Ověřit" searches for seconds: now and then, and its panel's answers soon.
            weights.push_back(id == C_QUIT_YES || id == C_EDITOR_QUIT || id == C_MAP_CHECK ? 1
                              : c.parent == S_SAVEMP || c.parent == S_OPENMAP || c.parent == S_ASKSAVE ? 12
                              : c.kind == CK_TEXT_BOX                         ? 8
                                                                              : 4);
        }
        std::discrete_distribution<size_t> choose(weights.begin(), weights.end());
        const int id = ids[choose(rng_)];
        const Control& c = f_.ctl[id];
        if (c.kind != CK_LABEL) focus(id);
        if (c.kind == CK_TEXT_BOX) {  // the caret goes in, and mostly the player types
            if (pick(5) != 0) type_text();
            return;
        }
        ++n.clicks;
        if (c.kind == CK_SCROLL_BAR) {
            on_scroll(f_, id, c.minimum + pick(c.maximum - c.minimum + 1));
            return;
        }
        if (c.kind == CK_LIST_BOX) {  // a row of the open dialog's list, or a double click that opens it
            if (c.items.empty()) return;
            const bool open = pick(2) == 0;
            const size_t boxes = f_.io.boxes.size();
            on_list_pick(f_, id, pick(static_cast<int>(c.items.size())), open);
            n.files_opened += open && f_.io.boxes.size() == boxes && !f_.surf[S_OPENMAP].visible;
            return;
        }
        const size_t boxes = f_.io.boxes.size();
        const bool saving = id == C_SAVE_OK || id == C_MAP_RUN;
        const bool opening = id == C_OPEN_OK;
        on_click(f_, id);
        if (f_.io.boxes.size() != boxes) return;
        n.files_saved += saving;
        n.files_opened += opening;
        // The test run's tmp_map is no name to open again.
        if (id == C_SAVE_OK && !f_.surf[S_SAVEMP].visible && !f_.surf[S_ASKSAVE].visible) {
            saved_.push_back(f_.ctl[C_SAVE_NAME].text);
            // A designer often opens again what was just saved, from the open dialog's list.
            open_from_list(f_.ctl[C_SAVE_NAME].text);
        }
    }

    void open_from_list(const std::string& name) {
        on_click(f_, C_MAP_OPEN);
        if (!f_.surf[S_OPENMAP].visible) return;
        const std::vector<std::string>& listed = f_.editor.listed;
        const auto at = std::find(listed.begin(), listed.end(), name);
        if (at == listed.end()) return;
        const size_t boxes = f_.io.boxes.size();
        on_list_pick(f_, C_LIST_MAPS, static_cast<int>(at - listed.begin()), true);
        n.files_opened += f_.io.boxes.size() == boxes && !f_.surf[S_OPENMAP].visible;
    }

    void press_key() {
        int vk = KEYS[pick(static_cast<int>(std::size(KEYS)))];
        // At the main menu the designer often goes to the editor.
        if (f_.g.game_mode == MODE_MENU && f_.surf[S_MENU0].visible && !held_[VK_E] && pick(3) == 0) vk = VK_E;
        held_[vk] = !held_[vk];
        on_key(f_, vk, held_[vk]);
        ++n.keys;
    }

    std::string some_text(int box) {
        if (box == C_LEV_WI || box == C_LEV_HE) {
            const int k = pick(4);
            if (k == 0) return "";
            if (k == 1) return "x" + std::to_string(pick(50));
            return std::to_string(pick(k == 2 ? 100 : 40));
        }
        if (box == C_PASSWORD) {
            // Mostly a level's password (any case), else something else.
            if (pick(3) == 0) return pick(2) ? "heslo" : "ABCDEFG";
            std::string p = f_.ui.passwords.at(pick(LEVEL_COUNT));
            if (pick(2)) for (char& ch : p) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return p;
        }
        // Mostly the designer opens a map saved before.
        if (box == C_OPEN_NAME && !saved_.empty() && pick(3) != 0) return saved_[pick(static_cast<int>(saved_.size()))];
        if (pick(3) == 0) {
            std::string s;
            for (int i = 0, len = 1 + pick(3); i < len; ++i) s += NAME_ALPHABET[pick(5)];
            return s;
        }
        return NAME_POOL[pick(static_cast<int>(NAME_POOL.size()))];
    }

    void type_text() {
        if (focused_ < 0 || f_.ctl[focused_].kind != CK_TEXT_BOX) return;
        const std::vector<int> ids = clickable(f_);
        if (std::find(ids.begin(), ids.end(), focused_) == ids.end()) return;  // its box went away
        on_text_edited(f_, focused_, some_text(focused_));
        ++n.typed;
    }

    // A press and release somewhere in the window, on what is on top there.
    void click_surface() {
        const int32_t x = pick(640), y = pick(480);
        int32_t lx, ly;
        const int s = surface_at(f_, x, y, lx, ly);
        if (s == S_BACK || s == S_EDIT_TOOL) focus(-1);
        on_mouse_move(f_, s, lx, ly);
        on_mouse_down(f_, s, lx, ly);
        on_surface_click(f_, s, lx, ly);
        ++n.surface_clicks;
    }

    void check_boxes() {
        for (; seen_ < f_.io.boxes.size(); ++seen_) {
            const MessageBox& b = f_.io.boxes[seen_];
            ++n.boxes[b.text];
            const bool name_refusal = b.text == TEXT_NAME_EMPTY || b.text == TEXT_NAME_SLASH ||
                                      b.text == TEXT_NAME_CONTROL || b.text == TEXT_NAME_DOTS ||
                                      b.text == TEXT_NAME_RESERVED;
            const bool never_saved = b.text == TEXT_NO_SUCH_MAP;  // opening a name no save wrote
            const bool too_long = b.text == TEXT_NAME_LONG &&
                                  (f_.ctl[C_SAVE_NAME].text == LONG_NAME || f_.ctl[C_OPEN_NAME].text == LONG_NAME);
            EXPECT_TRUE(name_refusal || never_saved || too_long) << "step " << n.steps << ": " << b.text;
            EXPECT_FALSE(b.fatal) << "step " << n.steps << ": " << b.text;
            EXPECT_EQ(b.title, "chyba");
        }
    }

    // "Konec", "Ano": the program ends; the player starts it again.
    void restart() {
        ++n.restarts;
        form_create(f_, sim_.folder.string());
        on_load(f_);
        seen_ = 0;
        focused_ = -1;
        held_.assign(256, false);
    }

    Sim& sim_;
    Form1& f_;
    std::mt19937 rng_;
    size_t seen_ = 0;
    int focused_ = -1;
    std::vector<std::string> saved_;  // names saved, once per save
    std::vector<bool> held_ = std::vector<bool>(256, false);
};

int64_t soak_frames() {
    if (const char* env = std::getenv("ZORKIN_SOAK_FRAMES")) return std::max<int64_t>(1000, std::atoll(env));
    return 20000;
}

}  // namespace

TEST(Soak, RandomPlayerCrashesNothingShowsOnlyRefusalsAndKeepsMemoryLevel) {
    Sim sim;
    Player player(sim, 20240614u);
    const int64_t target = soak_frames();
    long middle_pages = 0;
    size_t middle_pictures = 0;
    // Frames run only in play, the editor and the main menu; a cap on the
    // steps catches a game that stops running frames for good.
    while (player.n.frames < target && player.n.steps < 40 * target) {
        player.step();
        if (::testing::Test::HasFailure()) break;
        // The pictures held are compared like with like: both moments in the editor.
        if (middle_pages == 0 && player.n.frames >= target / 2 && sim.g.game_mode == MODE_EDITOR) {
            middle_pages = resident_pages();
            middle_pictures = picture_bytes(sim.f);
        }
    }
    for (int i = 0; i < 100000 && sim.g.game_mode != MODE_EDITOR && !::testing::Test::HasFailure(); ++i) player.step();
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_EQ(sim.g.game_mode, MODE_EDITOR);
    ASSERT_GT(middle_pages, 0);
    EXPECT_GE(player.n.frames, target);
    const Counts& n = player.n;
    // The player got everywhere.
    EXPECT_GT(n.levels_entered, 0);
    EXPECT_GT(n.editor_entered, 0);
    EXPECT_GT(n.files_saved, 0);
    EXPECT_GT(n.files_opened, 0);
    EXPECT_EQ(n.boxes.count(TEXT_DAMAGED_DATA), 0u);

    EXPECT_EQ(picture_bytes(sim.f), middle_pictures);
    const long end_pages = resident_pages();
#ifndef ZORKIN_SOAK_ASAN
    // Generous: a leak of a few hundred bytes a frame over the second half of
    // a long run shows; the sanitizer's quarantine makes RSS meaningless there.
    const long page = sysconf(_SC_PAGESIZE);
    EXPECT_LT((end_pages - middle_pages) * page, 32L << 20) << middle_pages << " -> " << end_pages << " pages";
#endif

    int64_t box_total = 0;
    for (const auto& [text, count] : n.boxes) box_total += count;
    std::printf("soak: %lld frames, %lld steps, %lld clicks on controls, %lld clicks on surfaces, %lld key events, "
                "%lld texts typed, %lld levels entered, %lld editor visits, %lld files saved, %lld opened, "
                "%lld restarts, %lld message boxes, RSS %ld -> %ld KiB\n",
                (long long)n.frames, (long long)n.steps, (long long)n.clicks, (long long)n.surface_clicks,
                (long long)n.keys, (long long)n.typed, (long long)n.levels_entered, (long long)n.editor_entered,
                (long long)n.files_saved, (long long)n.files_opened, (long long)n.restarts, (long long)box_total,
                middle_pages * 4, end_pages * 4);
    for (const auto& [text, count] : n.boxes) std::printf("  %6lld x %s\n", (long long)count, text.c_str());
    RecordProperty("frames", std::to_string(n.frames));
    RecordProperty("clicks", std::to_string(n.clicks + n.surface_clicks));
    RecordProperty("keys", std::to_string(n.keys));
    RecordProperty("levels_entered", std::to_string(n.levels_entered));
    RecordProperty("files_saved", std::to_string(n.files_saved));
}
