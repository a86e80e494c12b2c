// The editor's tiles: small 40 x 40 versions of the play-field sprites on a
// white key (the beam marks on magenta), one cell per direction or mark.
#include "assets/art/art.h"

namespace {

const QRgb WHITE = qRgb(255, 255, 255), MAGENTA = qRgb(255, 0, 255);

// The box around every opaque pixel of all frames of a sheet, so that each
// direction of one object comes out at the same size.
QRect opaque_box(const QString& base, int frames, int fy) {
    QRect box;
    for (int f = 0; f < frames; ++f) {
        QImage img = sprite_frame(base, f, fy);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) >= 128) box |= QRect(x, y, 1, 1);
    }
    return box;
}

// Frame `f` of a sheet scaled into the 40 x 40 cell at x = 40 * cell.
void shrink_into(QPainter& p, const QString& base, int frames, int f, int cell, int fy = 0, bool stretch = false) {
    QRect box = opaque_box(base, frames, fy);
    QImage src = sprite_frame(base, f, fy).copy(box);
    QRectF target(40 * cell + 1, 1, 38, 38);
    if (stretch) {
        target = QRectF(40 * cell, 0, 40, 40);
    } else {
        double s = std::min(38.0 / box.width(), 38.0 / box.height());
        QSizeF sz(box.width() * s, box.height() * s);
        target = QRectF(40 * cell + 20 - sz.width() / 2, 39 - sz.height(), sz.width(), sz.height());
    }
    p.drawImage(target, src);
}

void beam_marks(QImage& img) {
    struct Arm {
        bool horizontal;
        int from, to;
    };
    const Arm H{true, 0, 39}, V{false, 0, 39}, L{true, 0, 15}, R{true, 24, 39}, T{false, 0, 15}, B{false, 24, 39};
    const std::vector<Arm> marks[9] = {{H}, {V}, {H, V}, {L, T}, {R, T}, {L, B}, {R, B}, {L, T, R, B}, {R, T, L, B}};
    const QColor colours[3] = {BEAM_HALO, BEAM_GLOW, BEAM_CORE};
    for (int m = 0; m < 9; ++m)
        for (int layer = 0; layer < 3; ++layer)
            for (const Arm& a : marks[m]) {
                int spread = 2 - layer;
                for (int i = a.from; i <= a.to; ++i)
                    for (int k = -spread; k <= 1 + spread; ++k) {
                        int x = a.horizontal ? i : 19 + k, y = a.horizontal ? 19 + k : i;
                        img.setPixel(40 * m + x, y, colours[layer].rgb());
                    }
            }
}

}  // namespace

void draw_tile(const QString& file, QImage& img) {
    if (file == "laserL.gif") {
        img.fill(MAGENTA);
        beam_marks(img);
        return;
    }
    if (file == "mask.gif") {  // a 50 % dither
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) img.setPixel(x, y, (x + y) % 2 ? WHITE : qRgb(0, 0, 0));
        return;
    }
    QImage art = new_argb(img.width(), img.height());
    QPainter p;
    start(p, art);
    if (file == "back.gif") {
        p.drawImage(QRectF(0, 0, 40, 40), floor_tile(0, 0));
        p.drawImage(QRectF(40, 0, 40, 40), floor_tile(0, 1));
    } else if (file == "chlop.gif") {
        shrink_into(p, "zor", 1, 0, 0, 3);
    } else if (file == "wall.gif") {
        shrink_into(p, "wall", 1, 0, 0, 0, true);
    } else if (file == "stone.gif") {
        for (int i = 0; i < 2; ++i) shrink_into(p, "stone", 2, i, i);
    } else if (file == "bomb.gif") {
        shrink_into(p, "bomb", 1, 0, 0);
    } else if (file == "laser.gif") {
        for (int i = 0; i < 4; ++i) shrink_into(p, "laser", 4, i, i);
    } else if (file == "mirror.gif") {
        for (int i = 0; i < 2; ++i) shrink_into(p, "mirror", 2, i, i);
    } else if (file == "flag.gif") {
        shrink_into(p, "flag", 1, 0, 0);
    }
    p.end();
    img = resolve_over_key(art, WHITE);
}
