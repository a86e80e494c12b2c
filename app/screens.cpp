#include "app/screens.h"

#include <cstdint>
#include <utility>

#include "app/clock.h"
#include "app/form.h"
#include "app/texts.h"
#include "assets/resources.h"
#include "render/play_field.h"

namespace {

constexpr uint32_t bit(int surface) { return 1u << surface; }

constexpr uint32_t MENUS = bit(S_MENU0) | bit(S_MENU1) | bit(S_MENU2) | bit(S_MENU3);
constexpr uint32_t BARS = bit(S_LISTA_H) | bit(S_LISTA_D);
constexpr uint32_t PLAY_VIEW = bit(S_BACK) | BARS;
constexpr uint32_t OVER_PLAY = bit(S_MENU_PAUSE) | bit(S_MENU_HESLO);

enum Run : uint8_t { KEEP, ON, OFF };

struct ScreenRow {
    Screen screen;
    uint32_t show, hide;
    Run frames, clock, slideshow;  // Timer1, Timer2, Timer3
};

// What each screen shows and hides, and which timers it starts or stops.
constexpr ScreenRow SCREENS[] = {
    // The mode switches leave a pause menu, the password panel and a picture
    // over everything as they are: who leaves play takes them away first.
    {SCREEN_MAIN_MENU, bit(S_MENU0), PLAY_VIEW | bit(S_EDIT_TOOL) | bit(S_STS) | bit(S_SETS) | (MENUS & ~bit(S_MENU0)), OFF, OFF, KEEP},
    {SCREEN_MENU_PANEL_CLOSED, bit(S_MENU0), MENUS & ~bit(S_MENU0), KEEP, KEEP, KEEP},
    {SCREEN_START_MENU, bit(S_MENU2), bit(S_MENU0), KEEP, KEEP, KEEP},
    {SCREEN_HELP, bit(S_MENU3), bit(S_MENU0), KEEP, KEEP, KEEP},
    {SCREEN_QUIT, bit(S_MENU1), bit(S_MENU0), KEEP, KEEP, KEEP},
    {SCREEN_STORY_STARTS, bit(S_NACITAM), bit(S_MENU2), KEEP, KEEP, ON},
    {SCREEN_PLAY, PLAY_VIEW, bit(S_EDIT_TOOL) | bit(S_STS) | bit(S_SETS) | MENUS, ON, ON, KEEP},
    {SCREEN_PAUSED, bit(S_MENU_PAUSE), PLAY_VIEW, OFF, OFF, KEEP},
    {SCREEN_BACK_IN_PLAY, PLAY_VIEW, OVER_PLAY, ON, ON, KEEP},
    // The frames and the clock run on under it, as they did through the wait.
    {SCREEN_AFTER_LEVEL, bit(S_MENU_PAUSE), PLAY_VIEW | bit(S_MENU0), KEEP, KEEP, KEEP},
    {SCREEN_PASSWORD, bit(S_MENU_HESLO), 0, KEEP, KEEP, KEEP},
    {SCREEN_PASSWORD_CLOSED, 0, bit(S_MENU_HESLO), KEEP, KEEP, KEEP},
    {SCREEN_EDITOR, bit(S_EDIT_TOOL) | bit(S_BACK), BARS | bit(S_STS) | bit(S_SETS) | MENUS, ON, ON, KEEP},
    {SCREEN_EDITOR_SAVE, bit(S_SAVEMP), 0, KEEP, KEEP, KEEP},
    {SCREEN_EDITOR_OPEN, bit(S_OPENMAP), 0, KEEP, KEEP, KEEP},
    {SCREEN_EDITOR_ASK, bit(S_ASKSAVE), 0, KEEP, KEEP, KEEP},
    {SCREEN_EDITOR_SAVE_CLOSED, 0, bit(S_SAVEMP), KEEP, KEEP, KEEP},
    {SCREEN_EDITOR_OPEN_CLOSED, 0, bit(S_OPENMAP), KEEP, KEEP, KEEP},
    {SCREEN_EDITOR_ASK_CLOSED, 0, bit(S_ASKSAVE), KEEP, KEEP, KEEP},
    {SCREEN_SLIDESHOW, bit(S_NACITAM), 0, KEEP, KEEP, ON},
    {SCREEN_VICTORY, bit(S_NACITAM), 0, OFF, OFF, ON},
    {SCREEN_CREDITS, bit(S_NACITAM), 0, KEEP, KEEP, KEEP},
    {SCREEN_PICTURE_CLOSED, 0, bit(S_NACITAM), KEEP, KEEP, OFF},
    {SCREEN_LOADED, bit(S_MENU0), bit(S_LOADING) | bit(S_STS), KEEP, KEEP, ON},
    {SCREEN_NOTICE, bit(S_NOTICE), 0, KEEP, KEEP, KEEP},
    {SCREEN_NOTICE_GONE, 0, bit(S_NOTICE), KEEP, KEEP, KEEP},
    {SCREEN_PLAY_STOPPED, 0, OVER_PLAY | bit(S_NACITAM), KEEP, KEEP, OFF},
    {SCREEN_SETS, bit(S_SETS), MENUS, KEEP, KEEP, KEEP},
    {SCREEN_SETS_CLOSED, bit(S_MENU2), bit(S_SETS), KEEP, KEEP, KEEP},
    {SCREEN_SETS_GONE, 0, bit(S_SETS), KEEP, KEEP, KEEP},
};
static_assert(sizeof(SCREENS) / sizeof(SCREENS[0]) == SCREEN_COUNT, "a row for every screen");
constexpr bool rows_in_order() {
    for (int i = 0; i < SCREEN_COUNT; ++i)
        if (SCREENS[i].screen != i) return false;
    return true;
}
static_assert(rows_in_order(), "the rows in the order of the screens");

void run(Form1& f, Timer& t, Run r) {
    if (r != KEEP) timer_enable(f, t, r == ON);
}

}  // namespace

void show_screen(Form1& f, Screen s) {
    const ScreenRow& row = SCREENS[s];
    for (int id = 0; id < 32 && id < SURFACE_COUNT; ++id) {
        Surface& surface = f.surf[id];
        // The picture over everything and the level lists hold 1.2 MB each: only while shown.
        const bool held_while_shown = id == S_NACITAM || id == S_SETS;
        if (row.hide & bit(id)) {
            if (held_while_shown && surface.visible) resize(surface, 0, 0);
            hide(surface);
        }
        if (row.show & bit(id)) {
            if (held_while_shown) resize(surface, 640, 480);
            show(surface);
        }
    }
    run(f, f.timer1, row.frames);
    run(f, f.timer2, row.clock);
    run(f, f.timer3, row.slideshow);
}

void report_progress(Form1&, int16_t) {}

namespace {

constexpr int32_t WINDOW_W = 640, WINDOW_H = 480;

// Shown surfaces on the window, each as wide as it, cover it from top to bottom.
bool window_covered(const Form1& f) {
    int64_t y = 0;
    for (bool grew = true; grew && y < WINDOW_H;) {
        grew = false;
        for (const Surface& s : f.surf)
            if (s.parent == S_FORM && s.visible && s.left <= 0 && int64_t(s.left) + s.width >= WINDOW_W &&
                s.top <= y && int64_t(s.top) + s.height > y) {
                y = int64_t(s.top) + s.height;
                grew = true;
            }
    }
    return y >= WINDOW_H;
}

}  // namespace

void fit_window_image(Form1& f) {
    Surface& form = f.surf[S_FORM];
    const bool covered = window_covered(f);
    if (covered && !f.window_image_released) {
        f.window_logo_released = menu_logo_current(f.surf);
        resize(form, 0, 0);
        f.window_image_released = true;
    } else if (!covered && f.window_image_released) {
        Picture p;
        // Pixels that do not unpack mean a damaged program (its size was checked at start-up).
        if (stored_picture(form.name, p)) give_picture(form, std::move(p));
        else report_damaged_data(f);
        resize(form, WINDOW_W, WINDOW_H);
        if (f.window_logo_released) draw_menu_logo(f.surf);
        present(form);
        f.window_image_released = false;
    }
}
