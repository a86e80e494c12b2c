/*
 * Turns the window's down flag for a key into an edge state by comparing it with the state that
 * the previous poll of the same key stored in the form.
 */
#include "app/keys.h"

#include "app/form.h"

KeyEdge poll_key(Form1& f, int key) {
    key &= 0xFF;
    const bool down = f.io.key_down[key];
    const KeyEdge prev = f.key_states[key];
    KeyEdge result = !down ? KEY_IDLE : (prev != 0 ? KEY_HELD : KEY_PRESSED);
    if (prev == KEY_RELEASED) f.key_states[key] = 0;
    if (f.key_states[key] != 0 && result == KEY_IDLE) result = KEY_RELEASED;
    f.key_states[key] = result;
    return result;
}
