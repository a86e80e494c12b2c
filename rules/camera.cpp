// The camera: hand scrolling with Shift and the arrows, its return when Shift
// is let go, and following the hero towards an edge of the view.
#include "rules/camera.h"

#include "rules/rules.h"

void scroll_return(GameState& g) {
    // A hand-scroll step still under way finishes first, so the view comes to
    // rest on whole cells and cam_x, cam_y always match the pixel offsets.
    if (g.scroll_dir != DIR_NONE) return;
    // Later tests override earlier ones: a vertical offset goes back first.
    if (g.scroll_off_x > 0) g.scroll_dir = DIR_RIGHT;
    if (g.scroll_off_x < 0) g.scroll_dir = DIR_LEFT;
    if (g.scroll_off_y > 0) g.scroll_dir = DIR_DOWN;
    if (g.scroll_off_y < 0) g.scroll_dir = DIR_UP;
}

void scroll_keys(GameState& g, Keyboard& kb) {
    struct ScrollKey {
        int key;
        int32_t dir;
    };
    static constexpr ScrollKey keys[] = {
        {VK_LEFT, DIR_LEFT}, {VK_RIGHT, DIR_RIGHT}, {VK_UP, DIR_UP}, {VK_DOWN, DIR_DOWN}};
    for (const ScrollKey& k : keys) {
        // Both polls are made for every key, whatever the tests below decide.
        const KeyEdge arrow = poll_key(kb, k.key);
        const KeyEdge shift = poll_key(kb, VK_SHIFT);
        if ((arrow & shift) == 0) continue;
        if (g.scroll_dir != DIR_NONE || g.move_dir != DIR_NONE) continue;
        // The edge of the level area must lie beyond that edge of the view.
        bool room = false;
        switch (k.dir) {
            case DIR_LEFT: room = g.cam_px < -64; break;
            case DIR_RIGHT: room = 576 - g.cam_px < 64 * g.map_w; break;
            case DIR_UP: room = g.cam_py < -52; break;
            case DIR_DOWN: room = 364 - g.cam_py < 52 * g.map_h; break;
        }
        if (room) g.scroll_dir = k.dir;
    }
}

void scroll_animate(GameState& g) {
    switch (g.scroll_dir) {
        case DIR_LEFT:
        case DIR_RIGHT: {
            const int32_t d = g.scroll_dir == DIR_LEFT ? 16 : -16;
            g.scroll_off_x += d;
            g.scroll_step_x += 16;
            g.cam_px += d;
            if (g.scroll_step_x == 64) {
                g.cam_x += d > 0 ? 1 : -1;
                g.scroll_step_x = 0;
                g.scroll_dir = DIR_NONE;
            }
            break;
        }
        case DIR_UP:
        case DIR_DOWN: {
            const int32_t d = g.scroll_dir == DIR_UP ? 13 : -13;
            g.scroll_off_y += d;
            g.scroll_step_y += 13;
            g.cam_py += d;
            if (g.scroll_step_y == 52) {
                g.cam_y += d > 0 ? 1 : -1;
                g.scroll_step_y = 0;
                g.scroll_dir = DIR_NONE;
            }
            break;
        }
        default: break;
    }
}

void camera_follow(GameState& g) {
    // Screen row 0..7 and column 0..9 of the hero; the camera follows a step
    // that starts in the half of the view it heads for, while map lies beyond.
    const int32_t row = g.player_y + g.cam_y;
    const int32_t col = g.player_x + g.cam_x;
    if (g.move_dir == DIR_DOWN && g.map_h > 6 && row >= 4 && -g.cam_y < g.map_h - 7) g.cam_follow = DIR_DOWN;
    if (g.move_dir == DIR_UP && g.map_h > 6 && row < 4 && -g.cam_y > 1) g.cam_follow = DIR_UP;
    if (g.move_dir == DIR_RIGHT && g.map_w >= 10 && col >= 5 && -g.cam_x < g.map_w - 9) g.cam_follow = DIR_RIGHT;
    if (g.move_dir == DIR_LEFT && g.map_w >= 10 && col < 5 && -g.cam_x > 1) g.cam_follow = DIR_LEFT;
}

void follow_move(GameState& g, int32_t dir) {
    if (g.cam_follow != dir) return;
    switch (dir) {
        case DIR_LEFT: g.cam_px += 4; break;
        case DIR_RIGHT: g.cam_px -= 4; break;
        case DIR_UP: g.cam_py += 4; break;
        case DIR_DOWN: g.cam_py -= 4; break;
    }
}

void follow_end(GameState& g, int32_t dir) {
    if (g.cam_follow != dir) return;
    switch (dir) {
        case DIR_LEFT: g.cam_x += 1; break;
        case DIR_RIGHT: g.cam_x -= 1; break;
        case DIR_UP: g.cam_y += 1; break;
        case DIR_DOWN: g.cam_y -= 1; break;
    }
}
