// The window's sound player: the WAV reader, the mixer, and the sounds the
// program carries.
#include <gtest/gtest.h>

#include <QResource>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/sound.h"

namespace {

// A WAV file: "fmt " (format, channels, rate, bits), optionally another chunk
// before "data", then the samples.
std::string wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<int16_t>& samples,
                bool extra_chunk = false, uint32_t data_size_claimed = 0) {
    std::string body;
    auto put = [&](const void* p, size_t n) { body.append(static_cast<const char*>(p), n); };
    auto u32 = [&](uint32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    body += "WAVE";
    body += "fmt ";
    // The "fmt " chunk is always 16 bytes. Byte rate is rate × channels × bits / 8 and block align
    // is channels × bits / 8, so mono 16-bit gives 2 bytes a sample.
    u32(16), u16(format), u16(channels), u32(rate), u32(rate * channels * bits / 8), u16(channels * bits / 8), u16(bits);
    // The whole comma expression is the if's body. A 3-byte chunk gets one pad byte so that "data"
    // starts at an even offset, as RIFF requires.
    if (extra_chunk) body += "LIST", u32(3), body += "abc", body += '\0';  // odd size: padded
    body += "data";
    // A nonzero claim replaces the true byte count. Five samples are really 10 bytes, so a claim
    // of 1000 points far past the file's end.
    u32(data_size_claimed ? data_size_claimed : uint32_t(samples.size() * 2));
    put(samples.data(), samples.size() * 2);
    std::string file = "RIFF";
    // The RIFF size counts what follows the size field, from "WAVE" onward, which is exactly the
    // body.
    const uint32_t riff = uint32_t(body.size());
    file.append(reinterpret_cast<const char*>(&riff), 4);
    return file + body;
}

SoundSamples read(const std::string& file) { return samples_of_wav(file.data(), file.size()); }

int16_t sample(const SoundSamples& s, size_t i) {
    int16_t v;
    // memcpy reads the two bytes wherever they lie, without needing s.bytes to be aligned for
    // int16_t.
    std::memcpy(&v, s.bytes + 2 * i, 2);
    return v;
}

}  // namespace

TEST(SoundPlayer, ReadsOnlyOurOwnWavFormat) {
    // The values include both 16-bit extremes, so a reader that widens or clips them wrongly shows
    // up here.
    const std::vector<int16_t> pcm = {1, -2, 300, -32768, 32767};
    const std::string file = wav(1, 1, SOUND_RATE, 16, pcm);  // the samples are read where they lie in it
    const SoundSamples ok = read(file);
    ASSERT_EQ(ok.count, pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) EXPECT_EQ(sample(ok, i), pcm[i]);
    EXPECT_EQ(read(wav(1, 1, SOUND_RATE, 16, pcm, true)).count, pcm.size()) << "a chunk before the samples is skipped";

    // Each case breaks exactly one thing the reader checks. Thirty bytes, for instance, end inside
    // the fmt fields, which run from byte 20 to byte 36.
    struct Case {
        const char* what;
        std::string file;
    } refused[] = {
        {"two channels", wav(1, 2, SOUND_RATE, 16, pcm)},
        {"8 bits", wav(1, 1, SOUND_RATE, 8, pcm)},
        {"another rate", wav(1, 1, 44100, 16, pcm)},
        {"not PCM", wav(3, 1, SOUND_RATE, 16, pcm)},
        {"samples claimed beyond the file", wav(1, 1, SOUND_RATE, 16, pcm, false, 1000)},
        {"cut short in the header", wav(1, 1, SOUND_RATE, 16, pcm).substr(0, 30)},
        {"not a WAV", std::string("RIFX....WAVEfmt ")},
        {"empty", std::string()},
    };
    // The reader refuses a file with a count of 0, not with an error.
    for (const Case& c : refused) EXPECT_EQ(read(c.file).count, 0u) << c.what;
}

TEST(SoundPlayer, MixesVoicesWithinSixteenBitsAndDropsTheEndedOnes) {
    const std::string a = wav(1, 1, SOUND_RATE, 16, {1000, 1000, 30000, -30000});
    const std::string b = wav(1, 1, SOUND_RATE, 16, {500, 20000});
    SoundBank bank;
    bank[0] = read(a);
    bank[1] = read(b);
    std::vector<Voice> voices = {{0, 0}, {1, 0}};
    int16_t out[3];
    // The second field of a Voice is where it starts: {0,2} begins at 30000. Mixing three samples
    // gives a+b = 1000+500 and 1000+20000. By the third sample b's two samples are used up, so
    // only a's 30000 is left, and b is removed from the list.
    mix_voices(voices, bank, 1.0f, out, 3);
    EXPECT_EQ(out[0], 1500);
    EXPECT_EQ(out[1], 21000);
    EXPECT_EQ(out[2], 30000) << "the short voice has ended";
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].id, 0);

    voices = {{0, 2}, {0, 2}};  // the same loud sample twice: held at the top and bottom
    mix_voices(voices, bank, 1.0f, out, 3);
    // 30000+30000 is clamped to 32767 and −60000 to −32768. Voice a has 4 samples, so both voices
    // end after two, leaving silence.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(out[2], 0) << "silence once every voice has ended";
    EXPECT_TRUE(voices.empty());

    voices = {{0, 0}};
    mix_voices(voices, bank, 0.5f, out, 1);
    // At volume 0.5, a's first sample 1000 becomes 500.
    EXPECT_EQ(out[0], 500) << "the volume scales the mix";
}

TEST(SoundPlayer, AfterTheLastVoiceTheStreamGetsSilenceThenNothing) {
    const std::string a = wav(1, 1, SOUND_RATE, 16, std::vector<int16_t>(100, 7000));
    Mixer mixer;
    mixer.bank[0] = read(a);
    mixer.voices = {{0, 0}};
    // With Unbuffered, each read reaches the mixer directly, so the byte counts below are the
    // mixer's own.
    mixer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    std::vector<int16_t> buf(SOUND_RATE);
    // 400 bytes are 200 samples: the 100 samples of 7000, then silence, so index 150 is already
    // zero.
    qint64 got = mixer.read(reinterpret_cast<char*>(buf.data()), 400);
    EXPECT_EQ(got, 400);
    EXPECT_NE(buf[0], 0);
    EXPECT_EQ(buf[150], 0) << "past the sound's end";
    // The tail: silence, then 0 bytes, which lets the stream go idle.
    qint64 silence = 0;
    // The loop stops at the first read that returns 0 or after 100 reads. got keeps the last
    // result, so the check below shows whether the stream really went to 0.
    for (int i = 0; i < 100 && (got = mixer.read(reinterpret_cast<char*>(buf.data()), 4096)) > 0; ++i) {
        EXPECT_TRUE(std::all_of(buf.begin(), buf.begin() + got / 2, [](int16_t v) { return v == 0; }));
        silence += got;
    }
    EXPECT_EQ(got, 0);
    EXPECT_GT(silence, 0);
    // SOUND_RATE bytes are SOUND_RATE/2 mono 16-bit samples, which is half a second of silence at
    // most.
    EXPECT_LT(silence, SOUND_RATE) << "the silence after a sound is short";
}

TEST(SoundPlayer, TheProgramCarriesEverySoundReadableInPlace) {
    for (int id = 0; id < SOUND_COUNT; ++id) {
        const QResource file(QString(":/sounds/%1.wav").arg(sound_name(id)));
        ASSERT_TRUE(file.isValid()) << sound_name(id);
        // Uncompressed resources are needed because data() of a compressed resource gives the
        // compressed bytes, not the WAV.
        EXPECT_EQ(file.compressionAlgorithm(), QResource::NoCompression) << sound_name(id);
        const SoundSamples s = samples_of_wav(reinterpret_cast<const char*>(file.data()), size_t(file.size()));
        EXPECT_GT(s.count, 0u) << sound_name(id);
        // Each sound must be between one sample and a second and a half long.
        EXPECT_LT(s.count, size_t(SOUND_RATE) * 3 / 2) << sound_name(id);
    }
}
