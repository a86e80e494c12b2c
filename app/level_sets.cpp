/*
 * Drives the set browser, which lists level sets (the built-in levels, the player's own level
 * files and set files imported into the sets folder) and, for one open set, its levels with their
 * records and map pictures. All its state lives in f.sets: open is the open set's index, or -1
 * while the set list shows, and playing is the set level in play, or -1. highlight, first and note
 * say what the list shows. Levels are read afresh whenever a list opens, and the rows are drawn
 * onto the S_SETS surface with one row control each. Keys, clicks and hover move the highlight or
 * choose a row, which either opens a level list or starts a level.
 */
#include "app/level_sets.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/form.h"
#include "app/level_records.h"
#include "app/levels.h"
#include "app/modes.h"
#include "app/progress.h"
#include "app/screens.h"
#include "app/sound.h"
#include "app/status_line.h"
#include "app/texts.h"
#include "assets/resources.h"
#include "level/level_key.h"
#include "level/level_names.h"
#include "level/set_files.h"
#include "render/map_picture.h"

namespace fs = std::filesystem;

namespace {

// Where the lists lie on their surface (the whole window).
constexpr int32_t ROW_TOP = 44, ROW_H = 54;
// A level row's map picture, 96 by 50 at x 8, fits inside the 54-pixel row just below the row's
// top; the row's text starts at TEXT_X.
constexpr int32_t PICTURE_X = 8, PICTURE_W = 96, PICTURE_H = 50;
constexpr int32_t TEXT_X = 112;
// Packs red into the low byte, then green, then blue; fill_rect hands the result to to_pixel.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
constexpr uint32_t LIST_BACK = rgb(32, 32, 32);
constexpr uint32_t ROW_LINE = rgb(56, 56, 56);
constexpr uint32_t PICTURE_BACK = rgb(16, 16, 16);

// I in the set list: "Importovat…".
constexpr int VK_IMPORT = VK_A + ('I' - 'A');

// The test run's own save is no level of the player's.
const char* const TEST_RUN_MAP = "tmp_map";
// The player's level list is cut to this many files after sorting, so names beyond that point do
// not show.
constexpr size_t MAX_MY_LEVELS = 500;

// open is -1 while the set list shows, and the index of a set while that set's level list shows.
bool listing_levels(const Form1& f) { return f.sets.open >= 0; }

int row_count(const Form1& f) {
    return int(listing_levels(f) ? f.sets.levels.levels.size() : f.sets.sets.size());
}

// The highest built-in level open to the player: those reached, as the
// passwords and "Pokračovat" allow them.
int builtin_open_to(const Form1& f) { return std::max(f.progress.kept ? f.progress.reached : 0, 0); }

// The best of a level: its record, or for a built-in level the progress kept
// before the records were.
LevelRecord best_of(const Form1& f, const SetEntry& set, int index, const SetLevel& l) {
    // Only a level that fits has a content key to look up.
    LevelRecord r = l.fits ? level_record(f, l.key) : LevelRecord{};
    // A built-in level with no record falls back to the older per-index progress; pushes -1 marks
    // that no push count was kept.
    if (set.source == SOURCE_BUILTIN && r.steps == 0 && index < LEVEL_COUNT && f.progress.best[index].steps > 0) {
        r.steps = f.progress.best[index].steps;
        r.secs = f.progress.best[index].secs;
        r.pushes = -1;  // not kept then
    }
    return r;
}

bool solved(const Form1& f, const SetEntry& set, int index, const SetLevel& l) {
    return best_of(f, set, index, l).steps > 0;
}

// Built-in levels play only up to the highest level reached: with reached 3, indices 0 to 3 play
// and later ones are locked. Every fitting level of any other set plays.
bool playable(const Form1& f, const SetEntry& set, int index, const SetLevel& l) {
    if (!l.fits) return false;
    return set.source != SOURCE_BUILTIN || index <= builtin_open_to(f);
}

// ---- the sets' levels ----------------------------------------------------------

LevelSet builtin_set() {
    LevelSet set;
    set.format = SET_LEVEL_FILE;
    set.name = TEXT_BUILTIN_SET;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        SetLevel l;
        l.name = builtin_level_name(n);
        std::vector<uint8_t> bytes;
        LevelData lv;
        // Built-in level n is resource 101 + n. A level that fails to load keeps its row with fits
        // false, so indices still match level numbers.
        if (custom_resource(101 + n, bytes) && parse_level(bytes, lv)) {
            l.width = lv.width;
            l.height = lv.height;
            l.fits = true;
            l.level = lv;
            l.key = level_key(lv);
        } else {
            l.error = ERR_NOT_A_LEVEL;
        }
        set.levels.push_back(std::move(l));
    }
    return set;
}

// The player's levels: the level files of the editor's data folder, by name.
LevelSet my_set(const Form1& f, std::vector<std::string>& files) {
    LevelSet set;
    set.format = SET_LEVEL_FILE;
    set.name = TEXT_MY_LEVELS;
    files.clear();
    const std::string folder = data_folder(f);
    std::error_code ec;
    // The error_code forms stop the walk at the first error instead of throwing, so a folder that
    // cannot be read gives an empty set.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code e;
        if (p.extension() != ".txt" || !it->is_regular_file(e)) continue;
        const std::string name = p.stem().string();
        // The test run's own map, names that check_level_name rejects, and names starting with a
        // dot are left out.
        if (name == TEST_RUN_MAP || check_level_name(name) != LEVEL_OK || name[0] == '.') continue;
        files.push_back(name);
    }
    // Names are sorted before the cut, so the same first 500 files show each time.
    std::sort(files.begin(), files.end());
    if (files.size() > MAX_MY_LEVELS) files.resize(MAX_MY_LEVELS);
    for (const std::string& name : files) {
        SetLevel l;
        l.name = as_utf8(name);
        std::vector<uint8_t> bytes;
        // A file that fails to read or parse still gets its row, carrying its error and fits
        // false.
        l.error = read_level_file(folder, name, bytes);
        LevelData lv;
        if (l.error == LEVEL_OK) l.error = level_from_bytes(bytes, lv);
        if (l.error == LEVEL_OK) {
            l.fits = true;
            l.width = lv.width;
            l.height = lv.height;
            l.level = lv;
            // The level is kept as bytes, so play_set_level loads it from memory rather than
            // reading the file again.
            l.bytes = serialise_level(lv);
            l.key = level_key(lv);
        }
        set.levels.push_back(std::move(l));
    }
    return set;
}

SetRead file_set(const std::string& path, LevelSet& set) {
    std::vector<uint8_t> bytes;
    SetRead r;
    r.error = read_set_file(path, bytes);
    if (r.error != SET_OK) return r;
    return read_level_set(bytes, file_stem(path), set);
}

// The levels of a set of the list, afresh.
SetRead levels_of(Form1& f, const SetEntry& e, LevelSet& set) {
    // The set is cleared first, so a set that fails to read keeps no levels from the set read
    // before it.
    set = LevelSet{};
    switch (e.source) {
        case SOURCE_BUILTIN: set = builtin_set(); return {};
        // my_set also refills f.sets.files with the file names that the rows stand for.
        case SOURCE_MINE: set = my_set(f, f.sets.files); return {};
        // Set files are named relative to the sets folder, and only this case can report a read
        // error.
        case SOURCE_FILE: return file_set((fs::path(sets_folder()) / e.file).string(), set);
    }
    return {};
}

// playable counts the fitting levels regardless of the built-in lock; solved counts the levels
// best_of gives steps for.
void count(const Form1& f, SetEntry& e, const LevelSet& set) {
    e.levels = int(set.levels.size());
    e.playable = e.solved = 0;
    for (size_t i = 0; i < set.levels.size(); ++i) {
        e.playable += set.levels[i].fits;
        e.solved += solved(f, e, int(i), set.levels[i]);
    }
}

void gather_sets(Form1& f) {
    SetsUi& s = f.sets;
    s.sets.clear();
    // The built-in set and the player's levels always come first, at indices 0 and 1, even when
    // they are empty.
    for (SetSource source : {SOURCE_BUILTIN, SOURCE_MINE}) {
        SetEntry e;
        e.source = source;
        e.name = source == SOURCE_BUILTIN ? TEXT_BUILTIN_SET : TEXT_MY_LEVELS;
        LevelSet set;
        levels_of(f, e, set);
        count(f, e, set);
        s.sets.push_back(std::move(e));
    }
    const std::string folder = sets_folder();
    // Without a sets folder, only those two sets are listed.
    if (folder.empty()) return;
    for (const std::string& file : set_files(folder)) {
        SetEntry e;
        e.source = SOURCE_FILE;
        e.file = file;
        LevelSet set;
        e.read = levels_of(f, e, set);
        // A set that read, or read with no level fitting, shows its own name; any other set shows
        // its file's name.
        e.name = e.read.error == SET_OK || e.read.error == SET_NONE_FITS ? set.name : as_utf8(file);
        count(f, e, set);
        s.sets.push_back(std::move(e));
    }
}

// ---- drawing -------------------------------------------------------------------

void fill_rect(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    // The fill is clipped to the surface on every side, and writes is bumped even when nothing
    // fell inside.
    const uint32_t p = to_pixel(colour);
    for (int32_t r = std::max(y, 0); r < std::min(y + h, s.height); ++r)
        std::fill(s.row(r) + std::max(x, 0), s.row(r) + std::min(x + w, s.width), p);
    ++s.writes;
}

// The rows on screen: their texts, the highlight, and in a level list the
// pictures of the maps in sight (made now, as they come into view).
void show_rows(Form1& f) {
    SetsUi& s = f.sets;
    Surface& surface = f.surf[S_SETS];
    const int n = row_count(f);
    // The highlight is clamped to the rows that exist. first is then pulled into [highlight -
    // SET_ROWS + 1, highlight], so the highlight stays in sight, and after that down to n -
    // SET_ROWS but never below 0, so a page past the end shows no empty rows when there are enough
    // rows to fill it.
    s.highlight = n == 0 ? 0 : std::clamp(s.highlight, 0, n - 1);
    s.first = std::clamp(s.first, std::max(0, s.highlight - SET_ROWS + 1), s.highlight);
    s.first = std::max(0, std::min(s.first, n - SET_ROWS));
    fill_rect(surface, 0, 0, surface.width, surface.height, LIST_BACK);
    const bool levels = listing_levels(f);
    const SetEntry* set = open_set(f);
    for (int i = 0; i < SET_ROWS; ++i) {
        Control& row = f.ctl[C_SETS_ROW0 + i];
        const int index = s.first + i;
        // Row i's band starts at y = 44 + 54i, and its separator line lies on the band's last
        // pixel row.
        const int32_t y = ROW_TOP + i * ROW_H;
        fill_rect(surface, 8, y + ROW_H - 1, surface.width - 16, 1, ROW_LINE);
        // Level rows leave room on the left for the map picture.
        row.left = levels ? TEXT_X : 8;
        row.width = levels ? 640 - TEXT_X - 8 : 624;
        // left and width are written directly, so every row's serial is bumped to make the window
        // pass them on.
        ++row.serial;
        if (index >= n) {
            set_visible(row, false);
            continue;
        }
        set_visible(row, true);
        if (row.highlighted != (index == s.highlight)) ++row.serial;
        row.highlighted = index == s.highlight;
        if (!levels) {
            set_text(row, set_row_text(s.sets[size_t(index)]));
            continue;
        }
        const SetLevel& l = s.levels.levels[size_t(index)];
        // Built-in levels past the highest one reached show as locked, without their picture.
        const bool locked = set->source == SOURCE_BUILTIN && index > builtin_open_to(f);
        const LevelRecord best = best_of(f, *set, index, l);
        set_text(row, level_row_text(index + 1, l, best.steps, best.pushes, locked));
        fill_rect(surface, PICTURE_X, y + 1, PICTURE_W, PICTURE_H, PICTURE_BACK);
        if (l.fits && !locked) draw_map_picture(surface, PICTURE_X, y + 1, PICTURE_W, PICTURE_H, l.level);
    }
    set_text(f.ctl[C_SETS_TITLE], levels ? level_list_title(*set) : std::string(TEXT_SETS_TITLE));
    // A note, such as the one an import or a read error leaves, replaces the position text until
    // something clears it.
    set_text(f.ctl[C_SETS_NOTE], s.note.empty() ? list_position_text(n == 0 ? 0 : s.highlight + 1, n) : s.note);
    set_visible(f.ctl[C_SETS_IMPORT], !levels);
    // The paging buttons show only when there is a page before or after the one shown.
    set_visible(f.ctl[C_SETS_PREV], s.first > 0);
    set_visible(f.ctl[C_SETS_NEXT], s.first + SET_ROWS < n);
    present(surface);
}

void show_list(Form1& f) {
    show_screen(f, SCREEN_SETS);
    show_rows(f);
}

// A level list opens on the first level not yet solved.
int first_unsolved(const Form1& f) {
    const SetsUi& s = f.sets;
    const SetEntry* set = open_set(f);
    for (size_t i = 0; i < s.levels.levels.size(); ++i)
        if (playable(f, *set, int(i), s.levels.levels[i]) && !solved(f, *set, int(i), s.levels.levels[i])) return int(i);
    // When every playable level is solved, or none plays, the list opens on the first row.
    return 0;
}

void choose(Form1& f, int index) {
    SetsUi& s = f.sets;
    // An index past the last row is ignored, so clicking an empty row does nothing.
    if (index < 0 || index >= row_count(f)) return;
    s.note.clear();
    if (listing_levels(f)) play_set_level(f, index);
    else open_level_list(f, index);
}

void go_back(Form1& f) {
    SetsUi& s = f.sets;
    s.note.clear();
    if (listing_levels(f)) {
        // Back to the set list, on the set just left.
        const int was = s.open;
        // open_set_list resets the highlight to 0, so the set just left is highlighted again
        // afterwards and the rows are drawn once more.
        open_set_list(f);
        s.highlight = was;
        show_rows(f);
        return;
    }
    // From the set list, going back closes the screen.
    show_screen(f, SCREEN_SETS_CLOSED);
}

void page(Form1& f, int rows) {
    SetsUi& s = f.sets;
    s.note.clear();
    // The highlight and first move by the same number of rows, with the highlight clamped to the
    // list; show_rows then clamps first, so paging down from the last page leaves it where it is.
    s.highlight = std::clamp(s.highlight + rows, 0, std::max(0, row_count(f) - 1));
    s.first += rows;
    show_rows(f);
}

}  // namespace

void open_set_list(Form1& f) {
    SetsUi& s = f.sets;
    gather_sets(f);
    // The set list shows with no set level in play, and its sets are gathered afresh each time it
    // opens.
    s.open = -1;
    s.playing = -1;
    s.levels = LevelSet{};
    s.highlight = s.first = 0;
    show_list(f);
}

void open_level_list(Form1& f, int index) {
    SetsUi& s = f.sets;
    if (index < 0 || index >= int(s.sets.size())) return;
    s.open = index;
    s.playing = -1;
    // The set's levels are read again here, not taken from the time the list was gathered.
    const SetRead r = levels_of(f, s.sets[size_t(index)], s.levels);
    // A set with no fitting level still opens, showing its rows with their errors.
    if (r.error != SET_OK && r.error != SET_NONE_FITS) {
        // The file went or changed since the list was made.
        queue_sound(f, SND_WRONG);
        s.open = -1;
        s.note = set_file_error_text(r);
        show_list(f);
        return;
    }
    // The set's counts are refreshed from the levels just read.
    count(f, s.sets[size_t(index)], s.levels);
    s.highlight = first_unsolved(f);
    // Puts the first unsolved level in the middle of the screen; show_rows clamps first into
    // range.
    s.first = s.highlight - SET_ROWS / 2;
    show_list(f);
}

void open_set_file(Form1& f, const std::string& path) {
    SetsUi& s = f.sets;
    std::vector<uint8_t> bytes;
    SetRead r;
    r.error = read_set_file(path, bytes);
    LevelSet set;
    if (r.error == SET_OK) r = read_level_set(bytes, file_stem(path), set);
    // Nothing of a file that is no set is kept.
    if (r.error != SET_OK) {
        // A file that is not a set is neither stored nor shown.
        show_error(f, set_file_error_text(r), TITLE_ERROR, false);
        return;
    }
    const std::string folder = sets_folder();
    std::string stored;
    // The set is stored as a copy in the sets folder, and stored receives the name it got there.
    if (folder.empty() || !store_set_file(folder, path, bytes, stored)) {
        show_error(f, set_store_error_text(folder), TITLE_ERROR, false);
        return;
    }
    // Its solutions come along, when it has them.
    std::vector<uint8_t> sol;
    // A solution file beside the set is copied too when it can be read; a missing one is not an
    // error.
    if (read_set_file(solution_path(path), sol) == SET_OK)
        write_file_atomically(folder, fs::path(solution_path(stored)).filename().string(), sol);
    // Whatever showed (the intro, a menu) gives way to the set's levels.
    show_screen(f, SCREEN_PICTURE_CLOSED);
    // A game in progress is stopped and put into menu mode before the list shows.
    if (f.g.game_mode != MODE_MENU) {
        show_screen(f, SCREEN_PLAY_STOPPED);
        set_game_mode(f, MODE_MENU);
    }
    gather_sets(f);
    // The stored file is looked up among the freshly gathered sets by its stored name; if it is
    // not found, the set list opens instead.
    const auto at = std::find_if(s.sets.begin(), s.sets.end(),
                                 [&](const SetEntry& e) { return e.source == SOURCE_FILE && e.file == stored; });
    if (at == s.sets.end()) {
        open_set_list(f);
        return;
    }
    open_level_list(f, int(at - s.sets.begin()));
    // The note is set after open_level_list and the rows are drawn again, so the import summary
    // shows until a key clears it.
    s.note = import_note_text(set.name, set.fitting(), set.levels.size());
    show_rows(f);
}

bool is_sets_control(int control) {
    // The sets controls run without a gap from C_SETS_TITLE to C_SETS_BACK, plus the button that
    // opens the screen.
    return control == C_SETS_OPEN || (control >= C_SETS_TITLE && control <= C_SETS_BACK);
}

void sets_click(Form1& f, int control) {
    SetsUi& s = f.sets;
    // The opening button works whatever is showing; the other controls work only while the sets
    // surface is visible.
    if (control == C_SETS_OPEN) {
        queue_sound(f, SND_CLICK);
        open_set_list(f);
        return;
    }
    if (!f.surf[S_SETS].visible) return;
    queue_sound(f, SND_CLICK);
    // Each row control stands for the row at its position counted from first.
    if (control >= C_SETS_ROW0 && control <= C_SETS_ROW_LAST) choose(f, s.first + (control - C_SETS_ROW0));
    else if (control == C_SETS_BACK) go_back(f);
    else if (control == C_SETS_PREV) page(f, -SET_ROWS);
    else if (control == C_SETS_NEXT) page(f, SET_ROWS);
    else if (control == C_SETS_IMPORT && !listing_levels(f)) f.io.file_asked = true;
}

void sets_hover(Form1& f, int control) {
    if (!f.surf[S_SETS].visible || control < C_SETS_ROW0 || control > C_SETS_ROW_LAST) return;
    const int index = f.sets.first + (control - C_SETS_ROW0);
    // Hovering past the last row, or over the row already highlighted, changes nothing and skips a
    // redraw.
    if (index == f.sets.highlight || index >= row_count(f)) return;
    f.sets.highlight = index;
    show_rows(f);
}

void sets_surface_click(Form1& f, int, int y) {
    // A click on the surface picks the row band under y: y 150 gives (150 - 44) / 54 = 1, the
    // second row shown.
    if (!f.surf[S_SETS].visible || y < ROW_TOP || y >= ROW_TOP + SET_ROWS * ROW_H) return;
    queue_sound(f, SND_CLICK);
    choose(f, f.sets.first + (y - ROW_TOP) / ROW_H);
}

void sets_key(Form1& f, int vk, bool down) {
    SetsUi& s = f.sets;
    // While the list is hidden or the loading surface shows, keys do nothing, but a release still
    // disarms the armed key so it cannot fire later.
    if (!f.surf[S_SETS].visible || f.surf[S_NACITAM].visible) {
        if (!down) s.armed_key = 0;
        return;
    }
    if (!down) {
        // Enter and Escape act when let go, as in the menus: the key's release
        // is then no business of the screen that comes.
        if (vk != s.armed_key) return;
        s.armed_key = 0;
        if (vk == VK_RETURN) choose(f, s.highlight);
        else if (vk == VK_IMPORT) sets_click(f, C_SETS_IMPORT);
        else go_back(f);
        return;
    }
    const int n = row_count(f);
    s.note.clear();  // what an import said stays until the player moves on
    switch (vk) {
        case VK_UP: s.highlight = std::max(0, s.highlight - 1); break;
        // Down stops at the last row, and with no rows the highlight stays at 0.
        case VK_DOWN: s.highlight = std::min(std::max(0, n - 1), s.highlight + 1); break;
        case VK_PRIOR:
        case VK_LEFT: page(f, -SET_ROWS); return;
        case VK_NEXT:
        case VK_RIGHT: page(f, SET_ROWS); return;
        case VK_HOME: s.highlight = 0; break;
        case VK_END: s.highlight = std::max(0, n - 1); break;
        case VK_RETURN:
        // Enter and Escape only arm on their press; their action waits for the release.
        case VK_ESCAPE: s.armed_key = vk; return;
        case VK_IMPORT:
            // The import key arms only while the set list shows.
            if (!listing_levels(f)) s.armed_key = vk;
            return;
        default: return;
    }
    show_rows(f);
}

void play_set_level(Form1& f, int index) {
    SetsUi& s = f.sets;
    const SetEntry* set = open_set(f);
    // Nothing happens without an open set, or for an index out of range.
    if (!set || index < 0 || index >= int(s.levels.levels.size())) return;
    const SetLevel& l = s.levels.levels[size_t(index)];
    // A locked or broken level only plays the wrong sound.
    if (!playable(f, *set, index, l)) {
        queue_sound(f, SND_WRONG);
        return;
    }
    s.highlight = index;
    show_screen(f, SCREEN_SETS_GONE);
    if (set->source == SOURCE_BUILTIN) {
        // The built-in game as a password starts it: its order, its passwords.
        s.playing = -1;
        f.ui.lev_no = static_cast<int16_t>(index);
        load_level(f, "", static_cast<int16_t>(index));
        set_game_mode(f, MODE_PLAY);
        return;
    }
    // The floors of the game's four parts, in turn.
    f.ui.lev_no = static_cast<int16_t>(5 * (index % 4));
    s.playing = index;
    // A level that fails to load leaves nothing in play and shows the list again.
    if (!load_level_bytes(f, l.bytes, false)) {
        s.playing = -1;
        show_list(f);
        return;
    }
    set_game_mode(f, MODE_PLAY);
}

void play_next_in_set(Form1& f) {
    SetsUi& s = f.sets;
    const SetEntry* set = open_set(f);
    const int n = int(s.levels.levels.size());
    const int from = s.playing;
    // Searches from the level after the one in play, wrapping round. With 5 levels and playing 3
    // it tries 4, 0, 1, 2 and then 3; with playing -1 it starts at 0; an empty set skips the loop,
    // so no modulo by zero happens.
    for (int k = 1; set && k <= n; ++k) {
        const int i = (from + k) % n;
        const SetLevel& l = s.levels.levels[size_t(i)];
        if (playable(f, *set, i, l) && !solved(f, *set, i, l)) {
            play_set_level(f, i);
            return;
        }
    }
    // When no playable, unsolved level remains, the player goes back to the level list.
    back_to_level_list(f);
}

void back_to_level_list(Form1& f) {
    SetsUi& s = f.sets;
    // Taken before playing is reset, so the level just played can be highlighted.
    const int was = s.playing;
    show_screen(f, SCREEN_PLAY_STOPPED);
    set_game_mode(f, MODE_MENU);
    s.playing = -1;
    // Without an open set, the set list shows instead.
    if (!open_set(f)) {
        open_set_list(f);
        return;
    }
    // The list as it stands now, a level just solved marked so.
    count(f, f.sets.sets[size_t(s.open)], s.levels);
    if (was >= 0) s.highlight = was;
    show_list(f);
}
