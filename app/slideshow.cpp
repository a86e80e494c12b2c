/*
 * Runs the timed slideshows on the loading surface and copies the full-screen stills into other
 * surfaces. start_slideshow resets the shared step counter, records the kind and arms timer3 with
 * an interval of 1, so the first tick follows quickly. Each timer3_tick acts on the current step,
 * advances it and presents the surface. A still is unpacked from the program only for the copy and
 * is emptied again after it.
 */
#include "app/slideshow.h"

#include <utility>

#include "app/form.h"
#include "app/clock.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/texts.h"
#include "assets/resources.h"

void start_slideshow(Form1& f, int32_t kind) {
    f.ui.show_step = 0;
    f.ui.show_kind = kind;
    timer_set_interval(f, f.timer3, 1);
    show_screen(f, kind == SHOW_FINAL ? SCREEN_VICTORY : kind == SHOW_STORY ? SCREEN_STORY_STARTS : SCREEN_SLIDESHOW);
}

// Stills are the ids from S_PWIN to S_ENDK, taken as one contiguous range.
bool is_still(int id) { return id >= S_PWIN && id <= S_ENDK; }

void copy_still(Form1& f, Surface& dst, int32_t x, int32_t y, int id) {
    Surface& still = f.surf[id];
    constexpr int32_t W = 640, H = 416;
    // Into a screen as wide as the still, unclipped, it is unpacked in place:
    // no second megabyte while the screen shows.
    const bool in_place = still.pixels.empty() && !dst.one_byte && dst.shows < 0 && x == 0 && y >= 0 &&
                          dst.width == W && int64_t(y) + H <= dst.height && dst.pixels.size() == size_t(W) * dst.height &&
                          dst.clip_x0 <= 0 && dst.clip_y0 <= y && dst.clip_x1 >= W && dst.clip_y1 >= y + H;
    // If the rows cannot be unpacked in place, it falls through to a full unpack into the still
    // itself.
    if (in_place && stored_picture_rows(still.name, W, H, dst.row(y))) {
        ++dst.writes;
        return;
    }
    const bool unpack = still.pixels.empty();
    Picture p;
    if (unpack) {
        // A picture that does not unpack means a damaged program.
        if (!stored_picture(still.name, p) || p.width != W || p.height != H)
            show_error(f, TEXT_DAMAGED_DATA, TITLE_ERROR, true);
        give_picture(still, std::move(p));
    }
    op_copy(dst, x, y, W, H, still, 0, 0);
    // Only a still unpacked here is emptied again; one that already held pixels keeps them.
    if (unpack) resize(still, 0, 0);
}

bool close_credits(Form1& f) {
    // A credits_open of -1 with the loading surface visible means the credits are showing; 0 marks
    // them closed.
    if (f.ui.credits_open != -1 || !f.surf[S_NACITAM].visible) return false;
    f.ui.credits_open = 0;
    show_screen(f, SCREEN_PICTURE_CLOSED);
    return true;
}

static void show_picture(Form1& f, int picture) { copy_still(f, f.surf[S_NACITAM], 0, 32, picture); }

void timer3_tick(Form1& f) {
    Surface& screen = f.surf[S_NACITAM];
    // Intro: steps 0 and 1 show the two logos and step 2 closes the picture. Every tick rearms the
    // timer at 3000, and later steps only present.
    if (f.ui.show_kind == SHOW_INTRO) {
        if (f.ui.show_step == 0) show_picture(f, S_LOGO);
        if (f.ui.show_step == 1) show_picture(f, S_LOGO2);
        if (f.ui.show_step == 2) show_screen(f, SCREEN_PICTURE_CLOSED);
        f.ui.show_step = f.ui.show_step + 1;
        present(screen);
        timer_set_interval(f, f.timer3, 3000);
    } else if (f.ui.show_kind == SHOW_STORY) {
        // Story: step 0 shows the story for 15000, and step 1 closes it and enters play.
        if (f.ui.show_step == 0) {
            show_picture(f, S_STORY);
            timer_set_interval(f, f.timer3, 15000);
        }
        if (f.ui.show_step == 1) {
            show_screen(f, SCREEN_PICTURE_CLOSED);
            set_game_mode(f, MODE_PLAY);
        }
        f.ui.show_step = f.ui.show_step + 1;
        present(screen);
    } else if (f.ui.show_kind == SHOW_FINAL) {
        // Victory: the victory picture shows for 5000, the end picture for 10000, and then the
        // game returns to the menu.
        if (f.ui.show_step == 0) {
            show_picture(f, S_VICTORY);
            timer_set_interval(f, f.timer3, 5000);
        }
        if (f.ui.show_step == 1) {
            show_picture(f, S_ENDK);
            timer_set_interval(f, f.timer3, 10000);
        }
        if (f.ui.show_step == 2) {
            show_screen(f, SCREEN_PICTURE_CLOSED);
            set_game_mode(f, MODE_MENU);
        }
        f.ui.show_step = f.ui.show_step + 1;
        present(screen);
    }
}
