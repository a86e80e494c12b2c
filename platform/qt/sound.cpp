#include "platform/qt/sound.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QUrl>
#include <cstdio>

#include "app/form.h"

namespace {

}  // namespace

void open_sounds(Sounds& s) {
    if (s.tried) return;
    s.tried = true;
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        std::fprintf(stderr, "zorkin: no audio device, the game is silent\n");
        s.silent = true;
        return;
    }
    for (int id = 0; id < SOUND_COUNT; ++id) {
        const QString path = QString(":/sounds/%1.wav").arg(sound_name(id));
        if (!QFile::exists(path)) continue;  // a build without the sounds plays none
        s.effect[id] = std::make_unique<QSoundEffect>();
        s.effect[id]->setSource(QUrl("qrc" + path));
        s.effect[id]->setVolume(0.7f);
    }
}

void play_queued(Sounds& s, Form1& f) {
    if (f.sounds.empty()) return;
    open_sounds(s);
    if (!s.silent)
        for (uint8_t id : f.sounds)
            if (id < SOUND_COUNT && s.effect[id]) {
                // A sound still playing starts over: the newest event wins.
                s.effect[id]->stop();
                s.effect[id]->play();
            }
    f.sounds.clear();
}
