// Bombs, fire and the end of a level: the cell animation pass, blasts and the
// end tests.
#include <stdexcept>

#include "rules/rules.h"

namespace {

void set_on_fire(Cell& s) {
    s.lit = -1;
    s.ticks = 0;
    s.frame = 0;
    s.kind = KIND_FIRE;
    s.dir = 0;
}

// One neighbour of a blast: it burns only inside its bound, but a bomb there
// has its fuse lit again whatever the bound says.
void blast_neighbour(GameState& g, int c, int r, bool in_bound) {
    Cell& s = g.map.at(r, c);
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

void explode_bomb(GameState& g, int c, int r, RuleEvents& ev) {
    ev.push_back({EV_BLAST, c, r});
    set_on_fire(g.map.at(r, c));
    blast_neighbour(g, c - 1, r, c > 1);
    blast_neighbour(g, c + 1, r, c + 1 < g.map_w);
    blast_neighbour(g, c, r - 1, r > 1);
    blast_neighbour(g, c, r + 1, r + 1 < g.map_h);
    g.map_changed = -1;
}

// The pass works in place: a square that a blast changes to the right of or
// below the bomb is visited again in the same pass.
void update_cells(GameState& g, RuleEvents& ev) {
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
                if (s.frame > 6) explode_bomb(g, c, r, ev);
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
                    ev.push_back({EV_FIRE_OUT, c, r});
                } else {
                    s.frame = static_cast<int16_t>(s.frame + 1);
                }
            }
        }
    }
}

int16_t all_goals_covered(const GameState& g) {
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

// The level is over: the clock stops and the window is told how it ended.
void finish_level(GameState& g, RuleEvents& ev) {
    g.clock_on = 0;
    ev.push_back({g.player_dead == -1 ? EV_LEVEL_LOST : EV_LEVEL_WON, g.player_x, g.player_y});
}

}  // namespace

// Every test is made, even after one has ended the level: a hero who dies
// on the flag still loses, since player_dead stays set.
void end_tests(GameState& g, RuleEvents& ev) {
#ifdef ZORKIN_FAULTY_RULE
    // Only in the fault test's copy of this file: a rule that fails as no rule
    // should, to show where such a failure surfaces.
    if (g.steps >= 2) throw std::logic_error("a rule failed on purpose");
#endif
    if (g.map.at(g.player_y, g.player_x).beam > 0) {
        g.player_dead = -1;
        finish_level(g, ev);
    }
    if (g.map.at(g.player_y, g.player_x).kind == KIND_FIRE) {
        g.player_dead = -1;
        finish_level(g, ev);
    }
    if (g.map.at(g.player_y, g.player_x).kind == KIND_FLAG) finish_level(g, ev);
    if (all_goals_covered(g) == -1) finish_level(g, ev);
}

void rules_before_drawing(GameState& g, Keyboard& k, RuleEvents& ev) {
    g.retrace = -1;
    if (g.level_over == 0) play_input(g, k);
    scroll_animate(g);
    camera_follow(g);
    walk_and_push(g, ev);
    push_animate(g, ev);
    hero_animate(g);
    update_cells(g, ev);
}

void rules_after_drawing(GameState& g, RuleEvents& ev) {
    if (g.map_changed == -1 && g.retrace == -1) {
        g.map_changed = 0;
        g.retrace = 0;
        trace_beams(g, &ev, true);
    }
    if (g.level_over == 0) end_tests(g, ev);
}

KeyEdge play_tick_begin(GameState& g, Keyboard& k, FrameInput in, RuleEvents& ev) {
    k.in = in;
    const KeyEdge pause = poll_key(k, VK_ESCAPE);
    ev.clear();
    rules_before_drawing(g, k, ev);
    return pause;
}

void play_tick_end(GameState& g, RuleEvents& ev) { rules_after_drawing(g, ev); }

void play_rules(GameState& g, Keyboard& k, RuleEvents& ev) {
    rules_before_drawing(g, k, ev);
    rules_after_drawing(g, ev);
}
