// Zorkin: the window and its event loop around the game.
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <malloc.h>

#include "app/events.h"
#include "app/form.h"
#include "app/level_records.h"
#include "app/progress.h"
#include "app/recording.h"
#include "app/sound.h"
#include "app/startup.h"
#include "level/level_files.h"
#include "platform/qt/shell.h"

namespace {

// The window's whole factor: ZORKIN_SCALE=N (1..8) asks for one; anything
// else is 1. A high-density screen is covered by Qt's own whole device pixel
// ratio on top of it.
int window_scale() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZORKIN_SCALE", &ok);
    return ok && n >= 1 && n <= 8 ? n : 1;
}

// The window's own icon, in every size built into the program (the small
// ones a title bar and a task switcher ask for; the launcher takes the big
// ones from the installed icon theme). The reader is told the format, so Qt
// does not load every picture plugin (and libjpeg) to guess it.
QIcon program_icon() {
    QIcon icon;
    QDirIterator files(":/icons", QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QImageReader reader(files.next(), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures live in buffers of a quarter to one megabyte, some only while
    // shown: give each its own mapping, so a freed one goes back to the system
    // at once instead of leaving a hole in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // A device pixel ratio of 1.5 would smear the pixel art: only whole ratios.
    // The window wakes only for its timers and input, mostly to paint a small
    // part: Qt's own event dispatcher does less per wake than GLib's, and a
    // plain image put costs less than a shared-memory one, whose completion
    // event from the X server wakes the program a second time.
    for (const char* name : {"QT_NO_GLIB", "QT_XCB_NO_MITSHM"})
        if (!qEnvironmentVariableIsSet(name)) qputenv(name, "1");
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    QApplication app(argc, argv);
    QApplication::setWindowIcon(program_icon());
    QApplication::setDesktopFileName("cz.zorkin.Zorkin");  // the desktop entry, for the icon on Wayland
    static Form1 form;  // the window record lives for the whole run
    form_create(form, QCoreApplication::applicationDirPath().toStdString());
    load_sound_setting(form);  // sound on unless the player turned it off
    keep_progress(form);  // the player's progress, in the user's folders
    keep_records(form);   // and every level's best, by its content
    // --record DIR: every level played is written there as a recording.
    // Any other argument is a file to open as a level set.
    const QStringList args = QCoreApplication::arguments();
    std::string open_file;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] != "--record") {
            if (!open_file.empty() || args[i].startsWith("--")) {
                std::fprintf(stderr, "usage: zorkin [--record DIR] [FILE]   (FILE: a Sokoban file or a level to open as a set)\n");
                return 2;
            }
            open_file = QFile::encodeName(args[i]).toStdString();
            continue;
        }
        std::error_code ec;
        const std::string dir = i + 1 < args.size() ? args[i + 1].toStdString() : std::string();
        if (dir.empty() || (std::filesystem::create_directories(dir, ec), !std::filesystem::is_directory(dir, ec))) {
            std::fprintf(stderr, "zorkin: --record needs a folder it can make or write to\n");
            return 2;
        }
        // Told now, not after a whole game of recordings lost.
        if (!folder_takes_new_files(dir)) {
            std::fprintf(stderr, "zorkin: --record: no file can be written into %s\n", dir.c_str());
            return 2;
        }
        record_levels(form, dir);
        ++i;
    }
    Shell window(form, window_scale());
    window.exit_after_first_frame = qEnvironmentVariableIsSet("ZORKIN_EXIT_AFTER_FIRST_FRAME");
    window.show_window();
    window.deliver([] { on_load(form); });
    if (!open_file.empty()) window.deliver([&] { on_file_chosen(form, open_file); });
    const int status = window.run();
    if (!form.recorder.error.empty()) std::fprintf(stderr, "zorkin: %s\n", form.recorder.error.c_str());
    // A start-up check passes only when the first picture was painted without an error box.
    if (window.exit_after_first_frame) return window.first_frame_painted && form.io.boxes.empty() ? 0 : 1;
    // A recording lost is a failure of a run asked to record.
    return status == 0 && !form.recorder.error.empty() ? 1 : status;
}
