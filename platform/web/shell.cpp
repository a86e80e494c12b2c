// Zorkin in the browser: the web twin of the Qt shell. The page's script
// (zorkin_ui.js) builds one canvas per surface and one HTML element per
// control; this file mirrors the window record into them after every event
// and frame, forwards the page's events into the game's handlers, and drives
// time: the page wakes the game only when the game asks to be woken. It makes
// no game decision.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/loop.h"
#include "app/events.h"
#include "app/form.h"
#include "app/host.h"
#include "app/key_codes.h"
#include "app/frame.h"
#include "app/level_end.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/level_records.h"
#include "app/progress.h"
#include "app/recording.h"
#include "app/session.h"
#include "app/sound.h"
#include "app/startup.h"
#include "app/texts.h"
#include "app/editor/editor.h"
#include "level/level_files.h"
#include "tools/replay.h"

namespace {

// The program folder: its data/ (the editor's levels) and the user's folders
// below are kept in the browser's IndexedDB (mounted by the page).
constexpr const char* PROGRAM_FOLDER = "/zorkin";

Form1 form;

struct Canvas {
    int32_t width = -1, height = -1;  // as last sized
};

struct Web {
    bool started = false;
    bool held = false;      // the page's tests stop the clock to look at a frame
    bool box_open = false;  // a message box is on the page: the game waits for it
    MessageBox box;         // the one open
    double start = 0;
    Mirror mirror;          // what has been passed on to the page
    Canvas canvas[SURFACE_COUNT];
    std::vector<std::string> shown;  // each control as last passed on
    std::vector<uint32_t> rgba;  // one painted part, as the canvas takes it
    std::string answer;          // the text last handed to the page
} web;

int64_t now_ms() { return static_cast<int64_t>(emscripten_get_now() - web.start); }

// ---- a control as the page reads it: a line of JSON ------------------------

void json_string(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char ch : s) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += char(ch);
        } else if (ch < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", ch);
            out += esc;
        } else {
            out += char(ch);
        }
    }
    out += '"';
}

void json_field(std::string& out, const char* name, int64_t v) {
    out += out.size() > 1 ? ",\"" : "\"";
    out += name;
    out += "\":";
    out += std::to_string(v);
}

void json_field(std::string& out, const char* name, const std::string& v) {
    out += out.size() > 1 ? ",\"" : "\"";
    out += name;
    out += "\":";
    json_string(out, v);
}

// 0x00BBGGRR as a CSS colour.
std::string css_colour(uint32_t c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return s;
}

// What never changes: kind, parent, look.
std::string control_look(int id) {
    const Control& c = form.ctl[id];
    std::string out = "{";
    json_field(out, "id", id);
    json_field(out, "kind", c.kind);
    json_field(out, "parent", c.parent);
    json_field(out, "fore", css_colour(c.fore_colour));
    json_field(out, "fore_set", c.fore_colour != 0);
    json_field(out, "back", c.back_transparent ? std::string() : css_colour(c.back_colour));
    json_field(out, "border", c.border);
    json_field(out, "centred", c.centred);
    json_field(out, "bold", c.bold);
    json_field(out, "pt", static_cast<int64_t>(c.font_pt * 100));
    json_field(out, "shrink", c.shrink_to_fit);
    json_field(out, "placeholder", c.placeholder);
    json_field(out, "max_length", c.max_length);
    json_field(out, "icon", c.icon);
    return out + "}";
}

// What the game changes.
std::string control_state(int id) {
    const Control& c = form.ctl[id];
    std::string out = "{";
    json_field(out, "left", c.left);
    json_field(out, "top", c.top);
    json_field(out, "width", c.width);
    json_field(out, "height", c.height);
    json_field(out, "visible", c.visible);
    json_field(out, "enabled", c.enabled);
    json_field(out, "text", c.text);
    json_field(out, "highlighted", c.highlighted);
    json_field(out, "checked", c.checked);
    json_field(out, "value", c.value);
    json_field(out, "minimum", c.minimum);
    json_field(out, "maximum", c.maximum);
    if (c.kind == CK_LIST_BOX) {
        out += ",\"items\":[";
        for (size_t i = 0; i < c.items.size(); ++i) {
            if (i) out += ',';
            json_string(out, c.items[i]);
        }
        out += ']';
    }
    return out + "}";
}

// ---- pictures ------------------------------------------------------------------

// The pixels of a rectangle of `s` (0xffRRGGBB) as the canvas takes them
// (bytes R, G, B, A); outside the image the background colour.
void to_rgba(const Surface& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    web.rgba.resize(size_t(w) * h);
    const uint32_t back = to_pixel(s.back_colour);
    auto rgba = [](uint32_t p) { return 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); };
    for (int32_t r = 0; r < h; ++r) {
        uint32_t* to = web.rgba.data() + size_t(r) * w;
        const int32_t sy = y + r;
        for (int32_t c = 0; c < w; ++c) {
            const int32_t sx = x + c;
            const bool inside = sy < s.height && sx < s.width && !s.pixels.empty();
            to[c] = rgba(inside ? s.row(sy)[sx] : back);
        }
    }
}

// The window is 640 x 480 whatever its own image holds (none, while play
// covers it); every other surface is shown at its own size.
constexpr int32_t WINDOW_W = 640, WINDOW_H = 480;
int32_t shown_width(int id) { return id == S_FORM ? WINDOW_W : form.surf[id].width; }
int32_t shown_height(int id) { return id == S_FORM ? WINDOW_H : form.surf[id].height; }

void paint(int id, int32_t x, int32_t y, int32_t w, int32_t h) {
    const Surface& own = form.surf[id];
    const Surface& s = own.shows >= 0 ? form.surf[own.shows] : own;
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    w = std::min(w, shown_width(id) - x);
    h = std::min(h, shown_height(id) - y);
    if (w <= 0 || h <= 0) return;
    to_rgba(s, x, y, w, h);
    EM_ASM({ ZorkinUI.paint($0, $1, $2, $3, $4, $5); }, id, web.rgba.data(), x, y, w, h);
}

// Places a surface's canvas; true when its size changed, which clears it.
bool place_surface(int id) {
    const Surface& s = form.surf[id];
    Canvas& c = web.canvas[id];
    const int32_t w = shown_width(id), h = shown_height(id);
    const bool resized = c.width != w || c.height != h;
    c.width = w;
    c.height = h;
    EM_ASM({ ZorkinUI.place($0, $1, $2, $3, $4, $5, $6); }, id, s.left, s.top, w, h, id == S_FORM || s.visible, s.cursor);
    return resized;
}

// ---- mirroring ------------------------------------------------------------------

void build() {
    web.shown.assign(CONTROL_COUNT, std::string());
    // Surfaces in stacking order: an element made later lies above.
    for (int id = 0; id < SURFACE_COUNT; ++id) {
        const Surface& s = form.surf[id];
        if (id != S_FORM && s.parent < 0) continue;
        EM_ASM({ ZorkinUI.surface($0, $1); }, id, id == S_FORM ? -1 : s.parent);
    }
    // The tool buttons' icons and the pointer over the play view, before the controls that show them.
    const int pictures[] = {S_TOOL_ICONS, S_CURSOR};
    for (int kind = 0; kind < 2; ++kind) {
        const Surface& s = form.surf[pictures[kind]];
        if (s.width <= 0 || s.pixels.empty()) continue;
        to_rgba(s, 0, 0, s.width, s.height);
        EM_ASM({ ZorkinUI.picture($0, $1, $2, $3); }, kind, web.rgba.data(), s.width, s.height);
    }
    for (int id = 0; id < SOUND_COUNT; ++id) EM_ASM({ ZorkinUI.sound_file(UTF8ToString($0)); }, sound_name(id));
    for (int id = 0; id < CONTROL_COUNT; ++id) {
        const std::string look = control_look(id);
        EM_ASM({ ZorkinUI.control(UTF8ToString($0)); }, look.c_str());
    }
}

// Passes on to the page what changed since the last look: everything after
// an event handler, after frames alone only what the change counts say moved.
void sync() {
    Changes c;
    host_changes(form, web.mirror, c);
    for (uint8_t id : c.sounds) EM_ASM({ ZorkinUI.sound(UTF8ToString($0)); }, sound_name(id));
    bool whole[SURFACE_COUNT] = {};
    for (int id : c.placed) whole[id] = place_surface(id);
    for (const auto& [id, part] : c.painted) {
        if (part.w < 0 || whole[id]) paint(id, 0, 0, shown_width(id), shown_height(id));
        else paint(id, part.x, part.y, part.w, part.h);
        whole[id] = false;
    }
    for (int id = 0; id < SURFACE_COUNT; ++id)
        if (whole[id]) paint(id, 0, 0, shown_width(id), shown_height(id));  // a canvas sized anew is blank
    for (int id : c.controls) {
        std::string state = control_state(id);
        // A text box is compared with what it shows by the page: typing changes that without the game.
        if (state == web.shown[id] && !(c.all && form.ctl[id].kind == CK_TEXT_BOX)) continue;
        web.shown[id] = std::move(state);
        EM_ASM({ ZorkinUI.update($0, UTF8ToString($1)); }, id, web.shown[id].c_str());
    }
    // The game asked for the keyboard to go to a control (the password box as its panel opens).
    if (c.focus >= 0) EM_ASM({ ZorkinUI.focus($0); }, c.focus);
    EM_ASM({ ZorkinUI.after_sync(); });
}

void show_boxes() {
    if (web.box_open || !host_next_box(form, web.mirror, web.box)) return;
    web.box_open = true;
    on_all_keys_up(form);  // the box takes the keyboard: no key stays down under it
    EM_ASM({ ZorkinUI.box(UTF8ToString($0), UTF8ToString($1)); }, web.box.title.c_str(), web.box.text.c_str());
}

bool ready() { return web.started && !web.box_open && !web.held && !form.io.ended; }

// The page is asked to wake the game when its next timer tick or frame that
// can change the picture falls due, and not before: while nothing can change
// the page sleeps (no timer, no animation frame), as the desktop's window does.
void schedule_wake() {
    const int64_t at = ready() ? host_wake_at(form) : INT64_MAX;
    const double delay = at == INT64_MAX ? -1.0 : std::max<double>(0, double(at - now_ms()));
    EM_ASM({ ZorkinUI.wake($0); }, delay);
}

void after_event() {
    sync();
    show_boxes();
    if (form.io.ended && !web.box_open) EM_ASM({ ZorkinUI.ended(); });
    schedule_wake();
}

// Brings the game up to now, runs one handler, mirrors the result.
template <typename Fn>
void deliver(Fn handler) {
    if (!ready()) return;
    host_event(form, now_ms(), handler);
    after_event();
}

}  // namespace

// ---- what the page calls -------------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE void zorkin_start() {
    if (web.started) return;
    // The player's settings, progress and best solutions: in the page's stored folder.
    setenv("XDG_CONFIG_HOME", "/persist/config", 1);
    setenv("XDG_DATA_HOME", "/persist/share", 1);
    form_create(form, PROGRAM_FOLDER);
    load_sound_setting(form);
    keep_progress(form);  // which also keeps the level in play as a recording (a test replays it on the desktop)
    keep_records(form);
    build();
    web.start = emscripten_get_now();
    web.started = true;
    deliver([] { on_load(form); });
}

// The wake the page was asked for: the quiet frames before it run now, one by
// one at their own moments, as on the desktop.
EMSCRIPTEN_KEEPALIVE void zorkin_wake() {
    if (ready() && now_ms() >= host_wake_at(form)) deliver([] {});
    else schedule_wake();
}

// The page's key (KeyboardEvent.key and .code) as the game names it; -1 for keys it never reads.
EMSCRIPTEN_KEEPALIVE int zorkin_key_code(const char* key, const char* code) { return key_by_name(key, code); }
EMSCRIPTEN_KEEPALIVE void zorkin_key(int vk, int down) { deliver([&] { on_key(form, vk, down != 0); }); }
EMSCRIPTEN_KEEPALIVE void zorkin_all_keys_up() { deliver([] { on_all_keys_up(form); }); }
EMSCRIPTEN_KEEPALIVE void zorkin_click(int id) { deliver([&] { on_click(form, id); }); }
EMSCRIPTEN_KEEPALIVE void zorkin_hover(int id) { deliver([&] { on_hover(form, id); }); }
EMSCRIPTEN_KEEPALIVE void zorkin_enter(int id) { deliver([&] { on_enter(form, id); }); }
EMSCRIPTEN_KEEPALIVE void zorkin_escape(int id) { deliver([&] { on_escape(form, id); }); }
EMSCRIPTEN_KEEPALIVE void zorkin_lost_focus(int id) { deliver([&] { on_lost_focus(form, id); }); }
EMSCRIPTEN_KEEPALIVE void zorkin_scroll(int id, int value) { deliver([&] { on_scroll(form, id, value); }); }
EMSCRIPTEN_KEEPALIVE void zorkin_list_pick(int id, int row, int open) {
    deliver([&] { on_list_pick(form, id, row, open != 0); });
}
EMSCRIPTEN_KEEPALIVE void zorkin_text(int id, const char* text) { deliver([&] { on_text_edited(form, id, text); }); }

// what: 0 the mouse moved (`buttons` held), 1 a button went down, 2 a click
// (the left button released over the surface), 3 a button released.
EMSCRIPTEN_KEEPALIVE void zorkin_mouse(int what, int id, int x, int y, int buttons) {
    deliver([&] {
        if (what == 0) on_mouse_move(form, id, x, y, buttons);
        else if (what == 1) on_mouse_down(form, id, x, y, buttons);
        else if (what == 3) on_mouse_up(form, id, x, y, buttons);
        else on_surface_click(form, id, x, y);
    });
}

// The page may be left (the tab closed, another address, or only a link that
// turns out a download): 1 when the editor holds unsaved work, and then the
// game asks "Uložit změny?" for when the player stays. Nothing ends here: the
// page may well stay.
EMSCRIPTEN_KEEPALIVE int zorkin_leaving() {
    if (!web.started || form.io.ended || !editor_has_unsaved_work(form)) return 0;
    deliver([] { on_close(form); });  // under a message box, or hidden, only the browser asks
    return 1;
}

// The page is really going (pagehide): the game ends as the window's would.
EMSCRIPTEN_KEEPALIVE void zorkin_page_gone() {
    if (!web.started || form.io.ended) return;
    stop_recording(form);
    form.io.ended = true;
}

// A file brought in as a level, checked as the editor's open checks it: ""
// when it is one, otherwise the reason, in the open's own words.
EMSCRIPTEN_KEEPALIVE const char* zorkin_check_level(const uint8_t* bytes, int size) {
    web.answer = level_error_text(check_level_file(std::vector<uint8_t>(bytes, bytes + size)));
    return web.answer.c_str();
}

// Two versions of a kept file that only ever grows better (the progress, the
// records), written by two tabs: the one holding both. Other files: "".
EMSCRIPTEN_KEEPALIVE const char* zorkin_merge(const char* file, const char* a, const char* b) {
    const std::string name = file;
    web.answer.clear();
    if (name == "progress.txt") {
        Progress p;
        merge_progress_text(a, p);
        merge_progress_text(b, p);
        web.answer = progress_text(p);
    } else if (name == "records.txt") {
        LevelRecords r;
        merge_records_text(a, r);
        merge_records_text(b, r);
        web.answer = records_text(r);
    }
    return web.answer.c_str();
}

// The message box on the page was closed.
EMSCRIPTEN_KEEPALIVE void zorkin_box_closed() {
    if (!web.box_open) return;
    web.box_open = false;
    host_box_closed(form, web.box, now_ms());
    after_event();
}

// The clock stops (1) while the page is hidden, or for a test to look at a
// frame, and goes on (0) from where it stopped.
EMSCRIPTEN_KEEPALIVE void zorkin_hold(int on) {
    if (web.held && !on) skip_to(form, now_ms());
    web.held = on != 0;
    schedule_wake();
}

// The game asked for a file to bring in as a level set: 1 once, and the page
// opens its file picker (within the player's click or key, as browsers ask).
EMSCRIPTEN_KEEPALIVE int zorkin_file_asked() {
    if (!form.io.file_asked) return 0;
    form.io.file_asked = false;
    return 1;
}

// The file the player picked, written by the page into its own folder.
EMSCRIPTEN_KEEPALIVE void zorkin_open_set_file(const char* path) {
    const std::string file = path;
    deliver([&] { on_file_chosen(form, file); });
}

// The page's uploads keep to the editor's rules for level names: the file's
// name made plain (trimmed, its ".txt" taken off), "" when a designer may not
// use it (blank, tmp_map, a name reaching outside the folder).
EMSCRIPTEN_KEEPALIVE const char* zorkin_design_name(const char* typed) {
    const std::string name = plain_level_name(typed);
    web.answer = check_design_name(name) == LEVEL_OK ? name : std::string();
    return web.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int zorkin_frames() { return static_cast<int>(form.frame_count); }

// The level in play (or the one played last) as a recording's text.
EMSCRIPTEN_KEEPALIVE const char* zorkin_recording() {
    const Recorder& r = form.recorder;
    web.answer = r.active ? recording_text(session_recording(form.session, form.g, "none"))
                 : r.have_last ? recording_text(r.last) : std::string();
    return web.answer.c_str();
}

// Built-in level n's stored solution replayed as the level tool replays it:
// "level N outcome OUTCOME steps S frames F state HASH".
EMSCRIPTEN_KEEPALIVE const char* zorkin_replay(int n) {
    std::vector<Move> moves;
    std::string error;
    ReplayResult r;
    if (!parse_moves(builtin_solution(n), moves, error) || !replay_level(nullptr, n, moves, 0, r, error)) {
        web.answer = "level " + std::to_string(n) + " error " + error;
        return web.answer.c_str();
    }
    char line[160];
    std::snprintf(line, sizeof line, "level %d outcome %s steps %d frames %ld state %016llx", n, outcome_name(r.outcome),
                  r.steps, r.frames, static_cast<unsigned long long>(r.state));
    web.answer = line;
    return web.answer.c_str();
}

}  // extern "C"

int main() {
    // The page starts the game (zorkin_start) once the stored files are read back.
    EM_ASM({ ZorkinUI.runtime_ready(); });
    return 0;
}
