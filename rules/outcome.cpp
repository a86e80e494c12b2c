// Bombs, fire and the end of a level: the cell animation pass, blasts, the end
// tests, the outcome screens and the fade that brings them in.
#include <string>

#include "app/form.h"
#include "app/frame_loop.h"
#include "app/menus.h"
#include "render/led_font.h"
#include "rules/rules.h"

namespace {

constexpr int LAST_LEVEL = 18;

void set_on_fire(Cell& s) {
    s.lit = -1;
    s.ticks = 0;
    s.frame = 0;
    s.kind = KIND_FIRE;
    s.dir = 0;
}

// One neighbour of a blast: it burns only inside its bound, but a bomb there
// has its fuse lit again whatever the bound says.
void blast_neighbour(Form1& f, int c, int r, bool in_bound) {
    Cell& s = f.g.map.at(r, c);
    if (in_bound && s.kind != KIND_BOMB && s.kind != KIND_WALL && s.kind != KIND_FLAG) set_on_fire(s);
    if (s.kind == KIND_BOMB) {
        s.lit = -1;
        s.ticks = 0;
        s.frame = 0;
        s.kind = KIND_BOMB;
        s.dir = 0;
    }
}

}  // namespace

void explode_bomb(Form1& f, int c, int r) {
    GameState& g = f.g;
    set_on_fire(g.map.at(r, c));
    blast_neighbour(f, c - 1, r, c > 1);
    blast_neighbour(f, c + 1, r, c + 1 < g.map_w);
    blast_neighbour(f, c, r - 1, r > 1);
    blast_neighbour(f, c, r + 1, r + 1 < g.map_h);
    g.map_changed = -1;
}

// The pass works in place: a square that a blast changes to the right of or
// below the bomb is visited again in the same pass.
void update_cells(Form1& f) {
    GameState& g = f.g;
    for (int r = 1; r <= g.map_h; ++r) {
        for (int c = 1; c <= g.map_w; ++c) {
            Cell& s = g.map.at(r, c);
            if (s.kind == KIND_FLAG) {
                s.ticks = static_cast<int16_t>(s.ticks + 1);
                if (s.ticks > 3) {
                    s.ticks = 0;
                    s.frame = s.frame > 2 ? 0 : static_cast<int16_t>(s.frame + 1);
                }
            }
            if (s.lit != -1) continue;
            s.ticks = static_cast<int16_t>(s.ticks + 1);
            if (s.kind == KIND_BOMB && s.ticks > 2) {
                s.ticks = 0;
                if (s.frame > 6) explode_bomb(f, c, r);
                else s.frame = static_cast<int16_t>(s.frame + 1);
            }
            if (s.kind == KIND_FIRE && s.ticks > 2) {
                s.ticks = 0;
                if (s.frame > 6) {
                    s.lit = 0;
                    s.ticks = 0;
                    s.frame = 0;
                    s.kind = KIND_FLOOR;
                    s.dir = 0;
                    g.map_changed = -1;
                } else {
                    s.frame = static_cast<int16_t>(s.frame + 1);
                }
            }
        }
    }
}

int16_t all_goals_covered(Form1& f) {
    GameState& g = f.g;
    bool any_goal = false;
    for (int r = 1; r <= g.map_h + 2; ++r) {
        for (int c = 1; c <= g.map_w + 2; ++c) {
            const Cell& s = g.map.at(r, c);
            if (s.goal != 1) continue;
            if (s.kind != KIND_STONE) return 0;
            any_goal = true;
        }
    }
    return any_goal ? -1 : 0;
}

namespace {

// The outcome screen the fade brings in, in sts; sts holds pixels only from
// here until the next level starts (set_game_mode).
void outcome_screen(Form1& f, int still) {
    resize(f.surf[S_STS], 640, 480);
    copy_still(f, f.surf[S_STS], 0, 0, still);
}

}  // namespace

void finish_level(Form1& f) {
    GameState& g = f.g;
    g.clock_on = 0;
    if (g.player_dead == -1) {
        outcome_screen(f, S_PDEAD);
        set_visible(f.ctl[C_NEXT_LEVEL], false);
        set_visible(f.ctl[C_RESUME], false);
        set_text(f.ctl[C_OUTCOME0], "Neúspěch");
        g.fade = 250;
        g.level_over = -1;
    } else if (g.lev_no == LAST_LEVEL && !f.editor.test_run) {
        // Won for good: the victory slideshow takes over at once, without a fade.
        // A designer's test run is no game won, whatever level was played before.
        start_slideshow(f, SHOW_FINAL);
        timer_enable(f, f.timer1, false);
        timer_enable(f, f.timer2, false);
    } else {
        outcome_screen(f, S_PWIN);
        set_visible(f.ctl[C_NEXT_LEVEL], true);
        set_text(f.ctl[C_OUTCOME0], "Úspěch");
        g.fade = 250;
        g.level_over = -1;
    }
}

// Every test is made, even after one has ended the level: a hero who dies
// on the flag still loses, since player_dead stays set.
void end_tests(Form1& f) {
    GameState& g = f.g;
    if (g.map.at(g.player_y, g.player_x).beam > 0) {
        g.player_dead = -1;
        finish_level(f);
    }
    if (g.map.at(g.player_y, g.player_x).kind == KIND_FIRE) {
        g.player_dead = -1;
        finish_level(f);
    }
    if (g.map.at(g.player_y, g.player_x).kind == KIND_FLAG) finish_level(f);
    if (all_goals_covered(f) == -1) finish_level(f);
}

// The outcome screen fades in over the play view, which goes on moving under it.
void end_fade(Form1& f) {
    GameState& g = f.g;
    g.fade = static_cast<int16_t>(g.fade - 5);
    if (g.fade < 1) {
        g.game_mode = MODE_MENU;
        g.end_wait = -1;
        g.level_over = 0;
    }
    Surface& sts = f.surf[S_STS];
    const Surface& font = f.surf[S_LLDFONT];
    if (g.player_dead != 0) {
        draw_led_text(sts, font, "PROHRAL JSI", 220, 320);
    } else {
        draw_led_text(sts, font, "HESLO: " + g.passwords.at(g.lev_no), 220, 300);
        draw_led_text(sts, font, "  CAS: " + std::to_string(g.play_secs) + " s", 220, 380);
        draw_led_text(sts, font, "KROKY: " + std::to_string(g.steps), 220, 340);
    }
    blend_constant(f.surf[S_BACK], sts, 0, 0, 640, 416, 255 - g.fade);
}
