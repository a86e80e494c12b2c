// The hero: walking keys, steps from cell to cell at 4 pixels a frame, pushing
// an object one cell on, and the walk cycle of its picture.
#include "rules/camera.h"
#include "rules/rules.h"

namespace {

struct Way {
    int32_t dir;
    int dx, dy;
    int16_t facing;  // row of the hero's sprite sheet
};

// Left, right, up, down: the order in which keys and directions are tried.
constexpr Way WAYS[] = {
    {DIR_LEFT, -1, 0, 0}, {DIR_RIGHT, 1, 0, 1}, {DIR_UP, 0, -1, 2}, {DIR_DOWN, 0, 1, 3}};

const Way* way_of(int32_t dir) {
    for (const Way& w : WAYS)
        if (w.dir == dir) return &w;
    return nullptr;
}

int32_t step_length(int32_t dir) { return dir == DIR_LEFT || dir == DIR_RIGHT ? 64 : 52; }

bool pushable(int16_t kind) {
    return kind == KIND_STONE || kind == KIND_BOMB || kind == KIND_LASER || kind == KIND_MIRROR;
}

int16_t i16(int32_t v) { return static_cast<int16_t>(v); }

// The walking keys: a key held since the last frame starts a step, the first
// of left, right, up, down winning. Each key is polled whatever happens.
void walking_keys(GameState& g, Keyboard& k) {
    const int keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    for (int i = 0; i < 4; ++i) {
        const Way& w = WAYS[i];
        const KeyEdge e = poll_key(k, keys[i]);
        if (g.move_dir != DIR_NONE || e != KEY_HELD) continue;
        // The hero never steps into the outer ring of the level area.
        bool room = false;
        switch (w.dir) {
            case DIR_LEFT: room = g.player_x > 2; break;
            case DIR_RIGHT: room = g.player_x < g.map_w - 1; break;
            case DIR_UP: room = g.player_y > 2; break;
            case DIR_DOWN: room = g.player_y < g.map_h - 1; break;
        }
        if (!room) continue;
        g.move_dir = w.dir;
        g.player_facing = w.facing;
    }
}

// Push start and walk for one direction; runs while move_dir names it.
void step(GameState& g, const Way& w, RuleEvents& ev) {
    const int tx = g.player_x + w.dx, ty = g.player_y + w.dy;
    Cell& t = g.map.at(ty, tx);
    if (pushable(t.kind)) {
        const Cell& b = g.map.at(ty + w.dy, tx + w.dx);
        if (b.kind != KIND_FLOOR) {
            g.move_dir = DIR_NONE;
            g.move_px = 0;
            ev.push_back({EV_PUSH_REFUSED, tx, ty});
            return;
        }
        // Lift the object into the game state; the square keeps goal and beam.
        g.push_dir = i16(w.dir);
        g.push_px = i16(64 * tx);
        g.push_py = i16(52 * ty);
        g.push_kind = t.kind;
        g.push_cell_dir = t.dir;
        g.push_frame = t.frame;
        g.push_ticks = t.ticks;
        g.push_lit = t.lit;
        g.push_aux = t.aux;
        t.frame = t.ticks = t.lit = t.aux = t.dir = 0;
        t.kind = KIND_FLOOR;
        ev.push_back({EV_PUSH, tx, ty});
    }
    if (g.move_dir != w.dir) return;
    if (t.kind == KIND_WALL) {
        g.move_dir = DIR_NONE;
        g.move_px = 0;
        if (w.dir != DIR_LEFT) g.cam_follow = DIR_NONE;
    } else if (g.move_px < step_length(w.dir)) {
        g.retrace = FALSE16;
        g.move_px += 4;
        g.player_px += 4 * w.dx;
        g.player_py += 4 * w.dy;
        follow_move(g, w.dir);
        g.walking = TRUE16;
    } else {
        g.move_dir = DIR_NONE;
        g.move_px = 0;
        g.player_x += w.dx;
        g.player_y += w.dy;
        g.steps = i16(g.steps + 1);
        follow_end(g, w.dir);
        g.cam_follow = DIR_NONE;
        ev.push_back({EV_STEP, g.player_x, g.player_y});
    }
}

}  // namespace

void play_input(GameState& g, Keyboard& k) {
    g.walking = FALSE16;
    g.idle_ticks = i16(g.idle_ticks + 1);
    if (poll_key(k, VK_SHIFT) == KEY_IDLE) {
        if (g.scroll_off_x == 0 && g.scroll_off_y == 0) walking_keys(g, k);
        else scroll_return(g);
    }
    scroll_keys(g, k);
}

void walk_and_push(GameState& g, RuleEvents& ev) {
    for (const Way& w : WAYS)
        if (g.move_dir == w.dir) step(g, w, ev);
}

void push_animate(GameState& g, RuleEvents& ev) {
    if (const Way* w = way_of(g.push_dir)) {
        if (g.push_moved < step_length(w->dir)) {
            g.push_moved = i16(g.push_moved + 4);
            g.push_px = i16(g.push_px + 4 * w->dx);
            g.push_py = i16(g.push_py + 4 * w->dy);
        } else {
            // The hero's step has ended this frame: the object lands next to
            // its new cell, two cells from where the hero started.
            Cell& c = g.map.at(g.player_y + w->dy, g.player_x + w->dx);
            c.kind = g.push_kind;
            c.dir = g.push_cell_dir;
            c.frame = g.push_frame;
            c.ticks = g.push_ticks;
            c.lit = g.push_lit;
            c.aux = g.push_aux;
            g.push_moved = 0;
            g.push_dir = DIR_NONE;
            g.map_changed = TRUE16;
            ev.push_back({EV_LANDED, g.player_x + w->dx, g.player_y + w->dy});
        }
    }
    if (g.push_dir == DIR_NONE) {
        g.push_py = 0;
        g.push_px = 0;
        g.push_moved = 0;
        g.push_kind = 0;
    }
}

void hero_animate(GameState& g) {
    if (g.walking == TRUE16) {
        g.idle_ticks = 0;
        g.walk_ticks = i16(g.walk_ticks + 1);
        if (g.walk_ticks > 4) {
            g.walk_ticks = 0;
            g.player_frame = i16(g.player_frame + 1);
            if (g.player_frame > 4) g.player_frame = 1;
        }
    }
    if (g.walking == FALSE16 && g.idle_ticks > 3) {
        g.idle_ticks = 0;
        g.player_frame = 0;
        g.walk_ticks = 0;
    }
}
