// The least a window of the game's kind holds in memory: Qt's window with a
// 640 x 480 picture, the three kinds of controls the menus show (a label, a
// button, a text box) and the sound device opened as the game opens it, with
// the game's settings for Qt. Nothing of the game is in it:
//   scripts/measure build/bench/zorkin_qt_floor
// reports what the toolkit alone takes, beside the game's own figures.
#include <QApplication>
#include <QAudioFormat>
#include <QAudioSink>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <malloc.h>
#include <memory>

namespace {

struct Picture : QWidget {
    QImage image{640, 480, QImage::Format_RGB32};
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image); }
};

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    for (const char* name : {"QT_NO_GLIB", "QT_XCB_NO_MITSHM"})
        if (!qEnvironmentVariableIsSet(name)) qputenv(name, "1");
    QApplication app(argc, argv);
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const auto sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    Picture window;
    window.image.fill(Qt::black);
    window.setWindowTitle("Zorkin");
    window.setFixedSize(640, 480);
    (new QLabel("Nová hra", &window))->move(56, 32);
    (new QPushButton("Potvrdit heslo", &window))->move(56, 80);
    (new QLineEdit(&window))->move(56, 128);
    window.show();
    return app.exec();
}
