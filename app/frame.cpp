#include "app/frame.h"

#include "app/editor/editor.h"
#include "app/clock.h"
#include "app/form.h"
#include "app/key_codes.h"
#include "app/level_end.h"
#include "app/quick_play.h"
#include "app/screens.h"
#include "app/session.h"
#include "app/status_line.h"
#include "app/texts.h"
#include "render/play_field.h"
#include "rules/rules.h"

// The button's look is copied and shown only when it differs from what the button holds.
void draw_close_button(Form1& f) {
    if (close_button_current(f)) return;
    blit_copy(f.surf[S_BTN_CLOSE], f.surf[S_GFX_BTN_CLOSE], 0, 0, 40, 40, 40 * f.ui.close_hover, 0);
    present(f.surf[S_BTN_CLOSE]);
}

bool close_button_current(const Form1& f) {
    if (f.ui.close_hover < 0 || f.ui.close_hover > 2) return true;
    return holds_copy(f.surf[S_BTN_CLOSE], 0, 0, 40, 40, f.surf[S_GFX_BTN_CLOSE], 40 * f.ui.close_hover, 0);
}

void run_frame(Form1& f) {
    f.handled_before_frame = f.handled;
    f.last_frame_tick = tick_count(f);
    f.ui.next_frame_at = static_cast<int32_t>(f.last_frame_tick + f.ui.frame_gap);
    quick_keys_frame(f);
    draw_close_button(f);
    const int16_t mode = f.g.game_mode;
    if (f.g.game_mode == MODE_MENU) draw_menu_logo(f.surf);
    if (f.g.game_mode == MODE_PLAY) play_frame(f);
    if (f.g.game_mode == MODE_EDITOR) editor_frame(f);
    // A frame that reads no keys lets presses go all the same: none waits for play.
    if (mode == MODE_MENU) read_input(f.io.key_down, f.latch);
    f.ui.frames = f.ui.frames + 1;
    ++f.frame_count;
}

void play_frame(Form1& f) {
    GameState& g = f.g;
    f.view.changed = Part{};
    if (f.ui.lev_no >= 0 && f.ui.lev_no <= 4) g.lev_group = 0;
    else if (f.ui.lev_no >= 5 && f.ui.lev_no <= 9) g.lev_group = 1;
    else if (f.ui.lev_no >= 10 && f.ui.lev_no <= 14) g.lev_group = 2;
    else if (f.ui.lev_no >= 15 && f.ui.lev_no <= 19) g.lev_group = 3;
    // A designer's map plays on the first levels' floor, whatever level was played before.
    if (f.editor.test_run) g.lev_group = 0;
    // The keys are read once: everything this frame does sees the same input.
    FrameInput in = read_input(f.io.key_down, f.latch);
    quick_keys_input(f, in);
    // A line played for the designer takes the keyboard's place until a key goes down.
    if (f.demo_at < f.demo.size()) {
        if (in.down == 0 && g.level_over == 0) in = f.demo[f.demo_at++];
        else f.demo.clear();
    }
    try {
        if (session_frame_begin(f.session, g, f.keys, in, f.events) == KEY_HELD) {
            show_screen(f, SCREEN_PAUSED);
            g.clock_on = 0;
        }
        // Tab held: the whole level at once, to plan a big one by.
        if (f.io.key_down[VK_TAB]) draw_overview(f.surf, f.view, g);
        else draw_play_field(f.surf, f.view, g);
        session_frame_end(f.session, g, f.keys, f.events);
        show_rule_events(f, f.events);
        // Only what the rules did moves the steps or the goals covered (the
        // clock has its own tick): a still frame leaves the line alone.
        if (!f.events.empty()) update_status_line(f);
        const Part& drawn = f.view.changed;
        if (g.level_over == -1) {
            end_fade(f);
            present(f.surf[S_BACK]);
        } else if (drawn.w > 0) {
            present_part(f.surf[S_BACK], drawn.x, drawn.y, drawn.w, drawn.h);
        }
    } catch (const IndexError&) {
        // Damaged level data: the program tells so and ends.
        show_error(f, TEXT_DAMAGED_DATA, TITLE_ERROR, true);
    }
}
