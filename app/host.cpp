/*
 * Tells the host what to show. host_changes compares the game with the host's Mirror and reports
 * only the surfaces, controls, focus and sounds that changed since the last call. host_next_box
 * hands out queued boxes one at a time, in order. host_box_closed ends the program after a fatal
 * box, or skips the missed ticks.
 */
#include "app/host.h"

#include <cstdio>

#include "app/texts.h"

void host_fault(Form1& f, const std::string& what) {
    // A fault that comes back every frame is told once.
    for (const std::string& told : f.io.faults)
        if (told == what) return;
    f.io.faults.push_back(what);
    std::fprintf(stderr, "zorkin: internal error: %s\n", what.c_str());
    f.io.boxes.push_back({internal_error_text(what), TITLE_ERROR, false});
}

namespace {

// The form itself is on the window, and so is any surface with a parent.
bool window_has(const Form1& f, int id) { return id == S_FORM || f.surf[id].parent >= 0; }

}  // namespace

void host_changes(Form1& f, Mirror& m, Changes& out) {
    out = Changes{};
    // A handler that ran since the last call, seen as a new handled count, makes every control and
    // every placement be reported again.
    out.all = m.all || f.handled != m.handled;
    m.all = false;
    m.handled = f.handled;
    for (int id = 0; id < SURFACE_COUNT; ++id) {
        if (!window_has(f, id)) continue;
        const Surface& s = f.surf[id];
        if (out.all || !m.placed_known[id] || m.placed[id] != s.placed) out.placed.push_back(id);
        m.placed[id] = s.placed;
        m.placed_known[id] = true;
        if (m.painted_known[id] && m.painted[id] == s.presented) continue;
        Part part;
        // With no earlier paint to compare against, or no part that presented_since can give, the
        // fixed part is sent instead of a computed one.
        if (!m.painted_known[id] || !presented_since(s, m.painted[id], part)) out.painted.push_back({id, Part{0, 0, 0, -1, -1}});
        else if (part.w > 0) out.painted.push_back({id, part});
        m.painted[id] = s.presented;
        m.painted_known[id] = true;
    }
    for (int id = 0; id < CONTROL_COUNT; ++id) {
        if (!out.all && m.control_known[id] && m.control_serial[id] == f.ctl[id].serial) continue;
        out.controls.push_back(id);
        m.control_serial[id] = f.ctl[id].serial;
        m.control_known[id] = true;
    }
    if (m.focus_serial != f.focus_serial) {
        m.focus_serial = f.focus_serial;
        out.focus = f.focus_control;
    }
    // Sounds are handed over once; out was reset above, so f.sounds is left empty.
    out.sounds.swap(f.sounds);
}

bool host_next_box(const Form1& f, Mirror& m, MessageBox& out) {
    // boxes_shown only grows, so each box is given out once, in the order it was queued.
    if (m.boxes_shown >= f.io.boxes.size()) return false;
    out = f.io.boxes[m.boxes_shown++];
    return true;
}

void host_box_closed(Form1& f, const MessageBox& box, int64_t now_ms) {
    if (box.fatal) f.io.ended = true;
    else skip_to(f, now_ms);  // the box held the window: no burst of missed ticks
}

int64_t host_wake_at(const Form1& f) { return next_wake(f); }
