// "Ověřit": a search for a winning line of the map being edited, run beside
// the editor's frames a slice at a time (the window stays alive, "Zrušit"
// stops it at once), with a slow player's pace: 12 idle frames after every
// move. A line found can be played on the map; a saved map proven winnable
// is marked so in the open dialog's list.
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <fstream>
#include <sstream>

#include "app/editor/commands.h"
#include "app/editor/editor.h"
#include "app/form.h"
#include "app/levels.h"
#include "app/play_state.h"
#include "app/screens.h"
#include "app/solver.h"
#include "app/texts.h"
#include "level/level_files.h"
#include "level/level_format.h"

namespace {

// States expanded in each frame: a few milliseconds of the frame's 15.
constexpr long NODES_PER_FRAME = 120;

SolveLimits check_limits() {
    SolveLimits l;
    l.max_steps = CHECK_MAX_STEPS;
    l.max_states = 100000;
    l.max_bytes = size_t(48) << 20;  // a check takes no more than the game itself, a few times over
    l.wait_frames = 60;
    l.margin = CHECK_MARGIN;
    l.floor_trails = false;
    return l;
}

// FNV-1a over a level file's bytes: a mark holds for exactly the file it was made for.
uint64_t content_hash(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

std::string mark_path(const Form1& f, const std::string& name) { return data_folder(f) + "/" + name + ".won"; }

std::string hash_text(uint64_t h) {
    char s[20];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(h));
    return s;
}

void show_check(Form1& f, const std::string& text, bool running, bool found) {
    f.editor.question = QUESTION_CHECK;
    set_text(f.ctl[C_LABEL_ASK], text);
    set_text(f.ctl[C_ASK_SAVE], TEXT_PLAY_LINE);
    set_visible(f.ctl[C_ASK_SAVE], found);
    set_visible(f.ctl[C_ASK_DISCARD], false);
    set_text(f.ctl[C_ASK_CANCEL], running ? control_caption(C_ASK_CANCEL) : TEXT_CLOSE);
    show_screen(f, SCREEN_EDITOR_ASK);
}

// The map as play begins it: what the test run would play.
bool map_as_played(Form1& f, GameState& out) {
    LevelData lv, fit;
    if (designed_level(f, lv) != LEVEL_OK || level_from_bytes(serialise_level(lv), fit) != LEVEL_OK) return false;
    out = GameState{};
    out.game_mode = MODE_PLAY;
    fresh_play_state(out, fit);
    return true;
}

}  // namespace

void start_check(Form1& f) {
    EditorState& e = f.editor;
    GameState start;
    if (!map_as_played(f, start)) {
        show_error(f, level_error_text(ERR_OUT_OF_RANGE), TITLE_ERROR, false);
        return;
    }
    e.check = Search{};
    search_start(e.check, start, check_limits());
    e.checking = true;
    e.check_key = design_key(take_design(f));
    show_check(f, check_progress_text(0), true, false);
}

void stop_check(Form1& f) {
    f.editor.checking = false;
    f.editor.check = Search{};  // its states let go at once
#ifdef __GLIBC__
    malloc_trim(0);  // and their memory back to the system, not kept for a search that may never come
#endif
}

void check_frame(Form1& f) {
    EditorState& e = f.editor;
    if (!e.checking) return;
    if (search_run(e.check, NODES_PER_FRAME)) {
        set_text(f.ctl[C_LABEL_ASK], check_progress_text(search_states(e.check)));
        return;
    }
    const SolveState result = e.check.state;
    e.check_line = result == SOLVE_FOUND ? e.check.line : std::vector<Move>();
    e.check_found = result == SOLVE_FOUND;
    const long states = search_states(e.check);
    stop_check(f);
    show_check(f, check_result_text(result == SOLVE_FOUND, result == SOLVE_GAVE_UP, e.check_line.size(), states, CHECK_MAX_STEPS),
               false, result == SOLVE_FOUND);
    if (result == SOLVE_FOUND) mark_winnable(f);
}

bool check_shown_line(const Form1& f) {
    const EditorState& e = f.editor;
    return e.check_found && design_key(take_design(f)) == e.check_key;
}

void play_check_line(Form1& f) {
    EditorState& e = f.editor;
    if (!check_shown_line(f)) return;
    GameState start;
    if (!map_as_played(f, start)) return;
    // The frames the line takes, at a slow player's pace, as the search played them.
    Search s;
    search_start(s, start, check_limits());
    std::vector<FrameInput> frames;
    search_line_frames(s, e.check_line, frames);
    if (!test_run(f)) return;
    f.demo = std::move(frames);
    f.demo_at = 0;
}

void mark_winnable(Form1& f) {
    const EditorState& e = f.editor;
    if (!check_shown_line(f) || e.name.empty() || design_changed(f)) return;
    std::vector<uint8_t> bytes;
    if (read_level_file(data_folder(f), e.name, bytes) != LEVEL_OK) return;
    std::string moves;
    for (const Move& m : e.check_line) moves += m.key == 'w' ? "w" + std::to_string(m.frames) + " " : std::string(1, m.key);
    const std::string text = "zorkin won 1\nlevel " + hash_text(content_hash(bytes)) + "\nmargin " +
                             std::to_string(CHECK_MARGIN) + "\nmoves " + moves + "\n";
    write_file_atomically(data_folder(f), e.name + ".won", std::vector<uint8_t>(text.begin(), text.end()));
}

bool proven_winnable(const Form1& f, const std::string& name) {
    std::ifstream in(mark_path(f, name));
    std::string header, word, hash;
    if (!std::getline(in, header) || header != "zorkin won 1" || !(in >> word >> hash) || word != "level") return false;
    std::vector<uint8_t> bytes;
    return read_level_file(data_folder(f), name, bytes) == LEVEL_OK && hash == hash_text(content_hash(bytes));
}
