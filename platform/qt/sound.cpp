#include "platform/qt/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QResource>
#include <QMediaDevices>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/form.h"

namespace {

constexpr float VOLUME = 0.7f;
// About 125 ms of sound asked of the server (it keeps about half of it
// queued): short enough that a sound starts with its frame, and more than two
// of the audio stream's 20 ms pulls, or the stream never starts playing.
constexpr size_t BUFFER_SAMPLES = SOUND_RATE / 8;

uint32_t le32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;  // the game's machines are little-endian, as WAV is
}
uint16_t le16(const char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// A sound is looked up the first time it plays: the program's pages that
// hold sounds never heard are never read in.
const SoundSamples& sound_of(Sounds& s, int id) {
    if (s.looked[id]) return s.mixer.bank[id];
    s.looked[id] = true;
    // The build stores them uncompressed (a test holds it to that): read in place.
    const QResource file(QString(":/sounds/%1.wav").arg(sound_name(id)));
    if (file.isValid() && file.compressionAlgorithm() == QResource::NoCompression)
        s.mixer.bank[id] = samples_of_wav(reinterpret_cast<const char*>(file.data()), size_t(file.size()));
    return s.mixer.bank[id];
}

void say_silent(Sounds& s, const char* why) {
    std::fprintf(stderr, "zorkin: %s, the game is silent\n", why);
    s.silent = true;
    // Deleted by the event loop: a sink's destructor runs pending events,
    // which must not happen inside the handler that found the failure.
    if (s.sink) s.sink.release()->deleteLater();
}

}  // namespace

SoundSamples samples_of_wav(const char* b, size_t n) {
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return {};
    bool format_ok = false;
    // Walk the chunks: "fmt " must say PCM, one channel, 16 bits, our rate.
    for (size_t at = 12; at + 8 <= n;) {
        const uint32_t size = le32(b + at + 4);
        const char* body = b + at + 8;
        if (size > n - at - 8) return {};
        if (std::memcmp(b + at, "fmt ", 4) == 0 && size >= 16)
            format_ok = le16(body) == 1 && le16(body + 2) == 1 && le32(body + 4) == uint32_t(SOUND_RATE) &&
                        le16(body + 14) == 16;
        if (std::memcmp(b + at, "data", 4) == 0) {
            if (!format_ok) return {};
            return {body, size / 2};
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

void mix_voices(std::vector<Voice>& voices, const SoundBank& bank, float volume, int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        int32_t sum = 0;
        for (Voice& v : voices)
            if (v.at < bank[v.id].count) {
                int16_t sample;
                std::memcpy(&sample, bank[v.id].bytes + 2 * v.at++, 2);
                sum += sample;
            }
        out[i] = int16_t(std::clamp(int32_t(float(sum) * volume), -32768, 32767));
    }
    std::erase_if(voices, [&](const Voice& v) { return v.at >= bank[v.id].count; });
}

qint64 Mixer::readData(char* data, qint64 max) {
    size_t count = size_t(max) / 2;
    if (voices.empty()) {
        count = std::min(count, tail);
        std::memset(data, 0, count * 2);
        tail -= count;
        return qint64(count * 2);  // 0 when the tail is out: the stream goes idle
    }
    mix_voices(voices, bank, VOLUME, reinterpret_cast<int16_t*>(data), count);
    if (voices.empty()) tail = BUFFER_SAMPLES * 2;
    return qint64(count * 2);
}

void open_sounds(Sounds& s) {
    if (s.tried) return;
    s.tried = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return say_silent(s, "no audio device");
    QAudioFormat format;
    format.setSampleRate(SOUND_RATE);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return say_silent(s, "the audio device cannot play the sounds");
    s.sink = std::make_unique<QAudioSink>(device, format);
    s.sink->setBufferSize(qsizetype(BUFFER_SAMPLES * 2));
    s.mixer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Once the last sound and its silence are out, the stream stops: an idle
    // game keeps no audio timer running. Stopped later, not inside the pull.
    QObject::connect(s.sink.get(), &QAudioSink::stateChanged, s.sink.get(), [&s](QAudio::State) {
        if (s.sink && s.sink->state() == QAudio::IdleState && s.mixer.voices.empty()) s.sink->stop();
    }, Qt::QueuedConnection);
}

void play_sounds(Sounds& s, const std::vector<uint8_t>& ids, bool sound_on) {
    if (!sound_on) s.mixer.voices.clear();  // M silences what still sounds, too
    if (ids.empty()) return;
    open_sounds(s);
    if (!s.silent && s.sink) {
        for (uint8_t id : ids) {
            if (id >= SOUND_COUNT || sound_of(s, id).count == 0) continue;
            // A sound still playing starts over: the newest event wins.
            std::erase_if(s.mixer.voices, [&](const Voice& v) { return v.id == id; });
            s.mixer.voices.push_back({id, 0});
        }
        if (!s.mixer.voices.empty() && s.sink->state() != QAudio::ActiveState) {
            s.sink->start(&s.mixer);
            if (s.sink->error() == QAudio::OpenError || s.sink->error() == QAudio::FatalError) {
                s.mixer.voices.clear();
                say_silent(s, "the audio device failed");
            }
        }
    }
}
