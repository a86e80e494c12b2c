// The game in its real window, where one play frame meets damaged level data
// (the hero's start beyond the grid, which only a damaged built-in level can
// give): the game's fatal message box must stay until it is closed, and the
// program must then end with a failure status.
#include <QApplication>
#include <QTimer>

#include "app/events.h"
#include "app/form.h"
#include "app/clock.h"
#include "app/modes.h"
#include "app/texts.h"
#include "app/startup.h"
#include "app/levels.h"
#include "platform/qt/shell.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    static Form1 form;
    form_create(form, ZORKIN_BUILD_DIR);
    Shell window(form, 1);
    window.show_window();
    window.deliver([] { on_load(form); });
    QTimer::singleShot(1000, &app, [&window] {
        window.deliver([] {
            load_level(form, "", 0);
            form.g.player_x = 45;
            set_game_mode(form, MODE_PLAY);
        });
    });
    return window.run();
}
