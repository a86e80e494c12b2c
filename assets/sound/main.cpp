// The sound generator: every sound of the game made from envelopes, noise,
// oscillators and simple filters, written as 16-bit PCM WAV files.
//   zorkin-sound OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/sound/sound_list.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RATE = SOUND_RATE;

using Wave = std::vector<double>;

// A fixed noise source, so every build makes the same bytes.
struct Noise {
    uint32_t s = 0x2545F491u;
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xFFFFFF) / double(0x800000) - 1.0;
    }
};

Wave silence(double secs) { return Wave(size_t(secs * RATE), 0.0); }

double t_of(size_t i) { return double(i) / RATE; }

// Attack in `a` seconds, then an exponential fall with time constant `d`.
double env(double t, double a, double d) { return t < a ? t / a : std::exp(-(t - a) / d); }

// One-pole low-pass and high-pass over a whole wave.
void low_pass(Wave& w, double hz) {
    const double k = 1.0 - std::exp(-2 * PI * hz / RATE);
    double y = 0;
    for (double& x : w) x = y += k * (x - y);
}
void high_pass(Wave& w, double hz) {
    const double k = 1.0 - std::exp(-2 * PI * hz / RATE);
    double y = 0;
    for (double& x : w) {
        y += k * (x - y);
        x -= y;
    }
}

// A sine whose pitch glides from f0 to f1, under an envelope.
void add_tone(Wave& w, double start, double len, double f0, double f1, double gain, double a, double d) {
    double phase = 0;
    const size_t from = size_t(start * RATE), n = size_t(len * RATE);
    for (size_t i = 0; i < n && from + i < w.size(); ++i) {
        const double t = t_of(i), f = f0 + (f1 - f0) * (t / len);
        phase += 2 * PI * f / RATE;
        w[from + i] += gain * env(t, a, d) * std::sin(phase);
    }
}

void add_noise(Wave& w, double start, double len, double gain, double a, double d, Noise& n) {
    const size_t from = size_t(start * RATE), count = size_t(len * RATE);
    for (size_t i = 0; i < count && from + i < w.size(); ++i) w[from + i] += gain * env(t_of(i), a, d) * n.next();
}

// Scaled so its loudest sample sits at `peak` of full scale, and faded out
// over its last 5 ms so it never ends in a click.
void finish(Wave& w, double peak) {
    double top = 0;
    for (double x : w) top = std::max(top, std::abs(x));
    if (top > 0)
        for (double& x : w) x *= peak / top;
    const size_t fade = std::min(w.size(), size_t(0.005 * RATE));
    for (size_t i = 0; i < fade; ++i) w[w.size() - 1 - i] *= double(i) / fade;
}

Wave make(int id) {
    Noise n;
    Wave w;
    switch (id) {
        case SND_STEP:  // a soft foot on stone
            w = silence(0.09);
            add_noise(w, 0, 0.09, 1.0, 0.002, 0.018, n);
            low_pass(w, 900);
            add_tone(w, 0, 0.06, 140, 90, 0.5, 0.002, 0.02);
            finish(w, 0.35);
            break;
        case SND_PUSH:  // a heavy stone starting to scrape
            w = silence(0.28);
            add_noise(w, 0, 0.28, 1.0, 0.03, 0.12, n);
            low_pass(w, 700);
            high_pass(w, 120);
            add_tone(w, 0, 0.25, 70, 55, 0.6, 0.02, 0.1);
            finish(w, 0.55);
            break;
        case SND_LAND:  // the stone comes to rest: a thump
            w = silence(0.2);
            add_tone(w, 0, 0.2, 110, 45, 1.0, 0.001, 0.05);
            add_noise(w, 0, 0.05, 0.4, 0.001, 0.01, n);
            low_pass(w, 1200);
            finish(w, 0.6);
            break;
        case SND_REFUSED:  // it will not move: a dull knock
            w = silence(0.1);
            add_tone(w, 0, 0.1, 180, 120, 1.0, 0.001, 0.025);
            add_noise(w, 0, 0.02, 0.3, 0.001, 0.005, n);
            low_pass(w, 1500);
            finish(w, 0.4);
            break;
        case SND_BEAM_HIT:  // the beam meets a stone: a short sizzle
            w = silence(0.22);
            add_tone(w, 0, 0.22, 1800, 1300, 0.6, 0.003, 0.06);
            add_noise(w, 0, 0.22, 0.5, 0.003, 0.05, n);
            high_pass(w, 900);
            finish(w, 0.4);
            break;
        case SND_FUSE: {  // a burning fuse: hiss and crackle
            w = silence(0.42);
            add_noise(w, 0, 0.42, 0.4, 0.02, 1.0, n);
            high_pass(w, 2500);
            Noise pick;
            for (size_t i = 0; i < w.size(); ++i)
                if (pick.next() > 0.996) add_noise(w, t_of(i), 0.004, 1.2, 0.0005, 0.001, n);
            finish(w, 0.45);
            break;
        }
        case SND_BLAST:  // a deep blast
            w = silence(1.1);
            add_noise(w, 0, 1.1, 1.0, 0.004, 0.22, n);
            low_pass(w, 500);
            add_tone(w, 0, 0.8, 70, 30, 1.2, 0.002, 0.2);
            finish(w, 0.9);
            break;
        case SND_FIRE:  // an emitter catches fire: a rising whoosh
            w = silence(0.4);
            add_noise(w, 0, 0.4, 1.0, 0.12, 0.15, n);
            low_pass(w, 1800);
            high_pass(w, 300);
            finish(w, 0.5);
            break;
        case SND_HIT:  // the hero is hit: a falling zap
            w = silence(0.5);
            for (int h = 1; h <= 4; ++h) add_tone(w, 0, 0.5, 700.0 * h, 160.0 * h, 1.0 / h, 0.002, 0.15);
            low_pass(w, 3000);
            finish(w, 0.6);
            break;
        case SND_WIN: {  // a bright chime: C E G C
            w = silence(1.0);
            const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
            for (int k = 0; k < 4; ++k) {
                add_tone(w, 0.09 * k, 1.0 - 0.09 * k, notes[k], notes[k], 1.0, 0.004, 0.25);
                add_tone(w, 0.09 * k, 1.0 - 0.09 * k, 2 * notes[k], 2 * notes[k], 0.2, 0.004, 0.12);
            }
            finish(w, 0.6);
            break;
        }
        case SND_VICTORY: {  // the game won: a longer fanfare up and back
            w = silence(1.45);
            const double notes[] = {523.3, 659.3, 784.0, 1046.5, 784.0, 1046.5};
            for (int k = 0; k < 6; ++k) {
                const double at = 0.14 * k;
                add_tone(w, at, 1.45 - at, notes[k], notes[k], 1.0, 0.005, k == 5 ? 0.4 : 0.14);
                add_tone(w, at, 1.45 - at, 1.5 * notes[k], 1.5 * notes[k], 0.25, 0.005, 0.1);
            }
            finish(w, 0.6);
            break;
        }
        case SND_CLICK:  // a menu entry chosen
            w = silence(0.03);
            add_tone(w, 0, 0.03, 2200, 1800, 1.0, 0.0005, 0.006);
            finish(w, 0.3);
            break;
        case SND_WRONG:  // a password refused: two low notes
            w = silence(0.32);
            add_tone(w, 0, 0.14, 220, 220, 1.0, 0.004, 0.06);
            add_tone(w, 0.16, 0.16, 165, 165, 1.0, 0.004, 0.07);
            low_pass(w, 2000);
            finish(w, 0.45);
            break;
        case SND_PLACE:  // the editor places a tile: a soft pop
            w = silence(0.05);
            add_tone(w, 0, 0.05, 900, 500, 1.0, 0.001, 0.012);
            finish(w, 0.3);
            break;
    }
    return w;
}

void put16(std::FILE* f, uint16_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}
void put32(std::FILE* f, uint32_t v) {
    put16(f, v & 0xFFFF);
    put16(f, v >> 16);
}

bool write_wav(const std::string& path, const Wave& w) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t data = uint32_t(w.size() * 2);
    std::fputs("RIFF", f);
    put32(f, 36 + data);
    std::fputs("WAVEfmt ", f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // one channel
    put32(f, SOUND_RATE);
    put32(f, SOUND_RATE * 2);
    put16(f, 2);
    put16(f, 16);
    std::fputs("data", f);
    put32(f, data);
    for (double x : w) put16(f, uint16_t(int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767))));
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorkin-sound OUTDIR\n");
        return 2;
    }
    for (int id = 0; id < SOUND_COUNT; ++id) {
        const std::string path = std::string(argv[1]) + "/" + sound_name(id) + ".wav";
        if (!write_wav(path, make(id))) {
            std::fprintf(stderr, "zorkin-sound: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
