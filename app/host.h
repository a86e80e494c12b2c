// What both windows, the desktop's and the web page's, do around every event:
// the game brought up to the event's moment, the handler run, and then what
// the window must pass on: the sounds to start, what changed on screen, the
// message boxes, when to wake. Anything the game throws that it does not
// expect is caught here, at the window's edge, and nowhere else: it is written
// to standard error and shown to the player, and the game goes on. (Headless,
// in the tests, nothing catches it: a test fails on it.)
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/form.h"
#include "app/loop.h"
#include "app/screens.h"

// A fault that reached the window: logged and shown.
void host_fault(Form1& f, const std::string& what);

template <typename Fn>
void host_guard(Form1& f, Fn&& fn) {
    try {
        fn();
    } catch (const ProgramEnd&) {
        f.io.ended = true;
    } catch (const std::exception& e) {
        host_fault(f, e.what());
    }
}

// One event of the window at `now_ms`: everything that fell due before it,
// then its handler, then the window's own image fitted to what shows.
template <typename Fn>
void host_event(Form1& f, int64_t now_ms, Fn&& handler) {
    if (f.io.ended) return;
    host_guard(f, [&] { advance(f, now_ms); });
    if (!f.io.ended) host_guard(f, handler);
    host_guard(f, [&] { fit_window_image(f); });
}

// What a window has passed on of the record, so that after an event only
// what changed is passed on again.
struct Mirror {
    uint32_t painted[SURFACE_COUNT] = {};  // the `presented` serial last painted, once known
    bool painted_known[SURFACE_COUNT] = {};
    uint32_t placed[SURFACE_COUNT] = {};   // the `placed` serial last passed on, once known
    bool placed_known[SURFACE_COUNT] = {};
    uint32_t control_serial[CONTROL_COUNT] = {};
    bool control_known[CONTROL_COUNT] = {};
    uint32_t focus_serial = 0;
    uint32_t handled = 0;     // the record's `handled` at the last look
    bool all = true;          // compare everything at the next look
    size_t boxes_shown = 0;   // message boxes handed to the window
};

struct Changes {
    // After a handler everything is compared: handlers write the controls'
    // fields directly, so a control may differ though its serial stood.
    bool all = false;
    std::vector<int> placed;                    // surfaces whose place, size, visibility or pointer to pass on
    std::vector<std::pair<int, Part>> painted;  // parts to paint again; w < 0: the whole surface
    std::vector<int> controls;                  // controls to bring in line
    int focus = -1;                             // the control that asks for the keyboard, else -1
    std::vector<uint8_t> sounds;                // sounds to start, in order
};

// What changed since the mirror last looked (the sounds taken from the
// record's queue); the mirror then holds it as passed on. A surface counts
// when the window has it: the window's own image, or one laid on a surface.
void host_changes(Form1& f, Mirror& m, Changes& out);
// The next message box to show, copied (the handlers a box lets run may add
// more); false when none waits. It counts as shown.
bool host_next_box(const Form1& f, Mirror& m, MessageBox& out);
// A message box was closed: a fatal one ends the program; after any other the
// ticks that fell due while it held the window run once, now.
void host_box_closed(Form1& f, const MessageBox& box, int64_t now_ms);
// When the window must wake next; INT64_MAX: only for an event.
int64_t host_wake_at(const Form1& f);
