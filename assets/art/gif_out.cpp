// Writing the editor's tiles as GIF: 256 colours by a median cut, with the
// transparent key colour kept as an exact palette entry of its own.
#include <gif_lib.h>

#include <algorithm>
#include <map>
#include <vector>

#include "assets/art/art.h"

namespace {

struct Box {
    // The colours of one median-cut box, each distinct colour listed once with the number of
    // pixels that have it.
    std::vector<std::pair<QRgb, int>> colours;  // colour, pixel count
};

int channel(QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); }

// The widest channel of a box and its range.
std::pair<int, int> widest(const Box& b) {
    // Channels are tried red, green, blue. Only a strictly wider range replaces the current best,
    // so a tie keeps the earlier channel.
    int best = 0, range = -1;
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (auto& [c, n] : b.colours) lo = std::min(lo, channel(c, ch)), hi = std::max(hi, channel(c, ch));
        if (hi - lo > range) range = hi - lo, best = ch;
    }
    return {best, range};
}

std::vector<QRgb> median_cut(const std::map<QRgb, int>& histogram, int max_colours) {
    std::vector<Box> boxes(1);
    for (auto& e : histogram) boxes[0].colours.push_back(e);
    // Splits one box per round until there are max_colours boxes or no box can be split.
    while (int(boxes.size()) < max_colours) {
        int pick = -1, best = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            // Only boxes with two or more distinct colours can split. Such a box always has a
            // range above zero, so it can beat the starting best of 0.
            if (boxes[i].colours.size() < 2) continue;
            int r = widest(boxes[i]).second;
            if (r > best) best = r, pick = i;
        }
        if (pick < 0) break;
        int ch = widest(boxes[pick]).first;
        auto& cs = boxes[pick].colours;
        std::sort(cs.begin(), cs.end(), [&](auto& a, auto& b) { return channel(a.first, ch) < channel(b.first, ch); });
        long total = 0, half = 0;
        for (auto& e : cs) total += e.second;
        // The cut falls after the first colour where the running count reaches half the box's
        // pixels, but never after the last colour, so both halves stay non-empty: counts 5, 1, 1,
        // 1 split into {5} and {1, 1, 1}.
        size_t cut = 1;
        for (size_t i = 0; i + 1 < cs.size(); ++i) {
            half += cs[i].second;
            cut = i + 1;
            if (half * 2 >= total) break;
        }
        Box other;
        other.colours.assign(cs.begin() + long(cut), cs.end());
        cs.resize(cut);
        boxes.push_back(std::move(other));
    }
    std::vector<QRgb> palette;
    for (auto& b : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (auto& [c, k] : b.colours) r += qRed(c) * k, g += qGreen(c) * k, bl += qBlue(c) * k, n += k;
        // Each palette colour is the pixel-weighted mean of its box, rounded.
        palette.push_back(qRgb(int(r / n + 0.5), int(g / n + 0.5), int(bl / n + 0.5)));
    }
    return palette;
}

}  // namespace

bool write_gif(const QString& path, const QImage& img, QRgb key) {
    // The key is compared as an opaque colour and kept out of the histogram, so it never takes one
    // of the 255 quantised slots.
    key |= 0xFF000000u;
    std::map<QRgb, int> histogram;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QRgb c = img.pixel(x, y) | 0xFF000000u;
            if (c != key) ++histogram[c];
        }
    std::vector<QRgb> palette = {key};
    for (QRgb c : median_cut(histogram, 255)) {
        // Index 0 holds the key. A quantised colour that lands exactly on it is shifted one step
        // in every channel.
        if (c == key) c ^= 0x010101;  // only key pixels may carry the key colour
        palette.push_back(c);
    }
    std::map<QRgb, int> nearest;
    auto index_of = [&](QRgb c) {
        if (c == key) return 0;
        auto it = nearest.find(c);
        if (it != nearest.end()) return it->second;
        // The nearest entry is found by squared distance weighted 3, 4 and 2 for red, green and
        // blue, and each result is memoised per colour. The search starts at 1, so only key pixels
        // map to index 0.
        int best = 1;
        long best_d = -1;
        for (int i = 1; i < int(palette.size()); ++i) {
            long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                 db = qBlue(c) - qBlue(palette[i]);
            long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
            if (best_d < 0 || d < best_d) best_d = d, best = i;
        }
        nearest[c] = best;
        return best;
    };
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i) {
        // Slots beyond the palette repeat its last colour, filling all 256 entries of the map.
        QRgb c = i < int(palette.size()) ? palette[i] : palette.back();
        map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    bool ok = EGifPutScreenDesc(gif, img.width(), img.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(img.width());
    for (int y = 0; ok && y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) line[x] = GifPixelType(index_of(img.pixel(x, y) | 0xFF000000u));
        ok = EGifPutLine(gif, line.data(), img.width()) == GIF_OK;
    }
    // The close call comes first in the expression, so it runs even after a failed write.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}
