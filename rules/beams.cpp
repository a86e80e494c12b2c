// Laser beams: every emitter sends a straight beam, mirrors turn it, and the
// squares it crosses get beam marks. In play mode it lights bombs and sets
// other emitters on fire.
#include <array>

#include "rules/rules.h"

namespace {

// The step of a direction code; none for a code outside 1..4.
void step(int16_t d, int32_t& x, int32_t& y) {
    if (d == DIR_LEFT) --x;
    else if (d == DIR_RIGHT) ++x;
    else if (d == DIR_UP) --y;
    else if (d == DIR_DOWN) ++y;
}

// A beam's visits, as (square, direction) states stamped with the beam's
// number: a beam that comes to a state again would only go round the same
// ring for ever (a menu-mode mirror ring through its own emitter, or an
// emitter whose dir does not move it), so it ends there.
struct Visits {
    std::array<uint16_t, GRID_SIZE * GRID_SIZE * 5> stamp{};
    uint16_t beam = 0;

    // True the first time this beam comes to (x, y) moving in d.
    bool first(int32_t x, int32_t y, int16_t d) {
        if (d < DIR_NONE || d > DIR_DOWN) d = DIR_NONE;  // such a beam never moves on
        uint16_t& s = stamp[(size_t(y) * GRID_SIZE + size_t(x)) * 5 + size_t(d)];
        if (s == beam) return false;
        s = beam;
        return true;
    }
};

// The mirror table: the direction after the turn and the face lit, for a
// mirror with dir 1 or 2; false when the beam goes straight through.
bool mirror_turn(int16_t mirror_dir, int16_t& d, int16_t& face) {
    struct Turn {
        int16_t mirror, in, out, face;
    };
    static constexpr Turn TURNS[] = {
        {1, DIR_LEFT, DIR_UP, BEAM_BACK_UPPER},     {1, DIR_RIGHT, DIR_DOWN, BEAM_BACK_LOWER},
        {1, DIR_UP, DIR_LEFT, BEAM_BACK_LOWER},     {1, DIR_DOWN, DIR_RIGHT, BEAM_BACK_UPPER},
        {2, DIR_LEFT, DIR_DOWN, BEAM_SLASH_LOWER},  {2, DIR_RIGHT, DIR_UP, BEAM_SLASH_UPPER},
        {2, DIR_UP, DIR_RIGHT, BEAM_SLASH_LOWER},   {2, DIR_DOWN, DIR_LEFT, BEAM_SLASH_UPPER},
    };
    for (const Turn& t : TURNS)
        if (t.mirror == mirror_dir && t.in == d) {
            d = t.out;
            face = t.face;
            return true;
        }
    return false;
}

// One beam from the emitter at (ex, ey).
void send_beam(GameState& g, int32_t ex, int32_t ey, Visits& visits, RuleEvents* events, bool stops) {
    int16_t d = g.map.at(ey, ex).dir;
    int32_t x = ex, y = ey;
    step(d, x, y);
    ++visits.beam;
    for (;;) {
        Cell& c = g.map.at(y, x);  // damaged sizes raise IndexError here
        if (!visits.first(x, y, d)) return;

        // Mark floor and flag.
        if (c.kind == KIND_FLOOR || c.kind == KIND_FLAG) {
            const bool horizontal = d == DIR_LEFT || d == DIR_RIGHT;
            const bool vertical = d == DIR_UP || d == DIR_DOWN;
            if (c.beam == BEAM_NONE) c.beam = horizontal ? BEAM_HORZ : vertical ? BEAM_VERT : BEAM_NONE;
            if ((horizontal && c.beam == BEAM_VERT) || (vertical && c.beam == BEAM_HORZ)) c.beam = BEAM_CROSS;
        }

        // Does the beam end here?
        const bool outside = x <= 0 || x >= g.map_w + 1 || y <= 0 || y >= g.map_h + 1;
        bool ends = false;
        if (g.game_mode == MODE_PLAY) {
            if (c.kind == KIND_BOMB) {
                if (c.lit == 0 && events) events->push_back({EV_BOMB_LIT, x, y});
                c.lit = TRUE16;
                ends = true;
            } else {
                ends = outside || c.kind == KIND_WALL || c.kind == KIND_STONE;
                if (c.kind == KIND_STONE && events && stops) events->push_back({EV_BEAM_STOPPED, x, y});
                if (c.kind == KIND_LASER) {
                    c.lit = TRUE16;
                    c.kind = KIND_FIRE;
                    if (events) events->push_back({EV_FIRE_SET, x, y});
                    ends = true;
                }
            }
        } else if (g.game_mode == MODE_EDITOR) {
            ends = outside || (c.kind >= KIND_WALL && c.kind <= KIND_LASER);
        } else {
            ends = outside;
        }

        // A mirror turns the beam and lights a face, ending here or not.
        int16_t face = BEAM_NONE;
        if (c.kind == KIND_MIRROR && mirror_turn(c.dir, d, face)) {
            if (c.beam == BEAM_NONE || c.beam == face) c.beam = face;
            else c.beam = c.dir == 1 ? BEAM_BACK_BOTH : BEAM_SLASH_BOTH;
        }

        if (ends) return;
        step(d, x, y);
    }
}

}  // namespace

void trace_beams(GameState& g, RuleEvents* events, bool stops) {
    for (int32_t y = 1; y <= g.map_h + 2; ++y)
        for (int32_t x = 1; x <= g.map_w + 2; ++x) g.map.at(y, x).beam = BEAM_NONE;
    Visits visits;
    for (int32_t y = 1; y <= g.map_h + 2; ++y)
        for (int32_t x = 1; x <= g.map_w + 2; ++x)
            if (g.map.at(y, x).kind == KIND_LASER) send_beam(g, x, y, visits, events, stops);
}

