// Zorkin: the window and its event loop around the game.
#include <QApplication>

#include "app/form.h"
#include "app/events.h"
#include "app/startup.h"
#include "platform/qt/shell.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    static Form1 form;  // the window record lives for the whole run
    form_create(form, QCoreApplication::applicationDirPath().toStdString());
    Shell window(form);
    window.show();
    window.activateWindow();  // take the keyboard also where no window manager hands it over
    window.deliver([] { on_load(form); });
    if (form.io.ended) return 0;
    return app.exec();
}
