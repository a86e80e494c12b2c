// Helpers shared by every picture: painters, colour mixing, the resolution of
// anti-aliased art into the opaque/transparent pixels the masked draw needs.
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>

#include "assets/art/art.h"

// Premultiplied ARGB. The resolve functions below read these pixels raw and undo the
// premultiplication themselves, so any image passed to them must keep this format.
QImage new_argb(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Begins painting on img. The caller must end the painter, or let it go out of scope, before the
// image is used or reassigned.
void start(QPainter& p, QImage& img) {
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // t is clamped, so 0 gives a, 1 gives b, and anything beyond stays at the ends. Alpha is
    // interpolated along with the colour.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor shade(const QColor& c, double f) {
    // Below 1 the colour is pulled towards black of the same alpha, so f = 0.6 keeps 60 percent of
    // each channel. Above 1 it moves towards white by f - 1, so 1.5 is halfway to white and 2 or
    // more is pure white.
    if (f < 1) return mix(QColor(0, 0, 0, c.alpha()), c, f);
    return mix(c, QColor(255, 255, 255, c.alpha()), f - 1);
}

namespace {
// The colour of an opaque-enough pixel as it was painted (alpha undone).
QRgb opaque_colour(QRgb px) {
    int a = qAlpha(px);
    if (a >= 255) return px | 0xFF000000u;
    // Each premultiplied channel is divided by alpha and clamped to 255 against rounding: red 64
    // at alpha 128 gives 64 * 255 / 128 = 127. Callers pass only alpha >= 128, so a is never zero
    // here.
    return qRgb(std::min(255, qRed(px) * 255 / a), std::min(255, qGreen(px) * 255 / a),
                std::min(255, qBlue(px) * 255 / a));
}
}  // namespace

void resolve_to_sprite(const QImage& argb, QImage& sprite) {
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            QRgb raw = reinterpret_cast<const QRgb*>(argb.constScanLine(y))[x];  // premultiplied
            // The 128 threshold makes every pixel either fully drawn or fully transparent.
            // Transparent pixels become black, and the mask is white at the same spots.
            sprite.setPixel(x, y, qAlpha(raw) >= 128 ? opaque_colour(raw) : qRgb(0, 0, 0));
        }
}

void resolve_to_mask(const QImage& argb, QImage& mask) {
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            QRgb raw = reinterpret_cast<const QRgb*>(argb.constScanLine(y))[x];
            // Black where the sprite shows and white where it is transparent, using the same
            // threshold as resolve_to_sprite.
            mask.setPixel(x, y, qAlpha(raw) >= 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
}

QImage resolve_over_key(const QImage& argb, QRgb key) {
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            QRgb raw = reinterpret_cast<const QRgb*>(argb.constScanLine(y))[x];
            // Every pixel starts as the opaque key and is overwritten only where the art covers at
            // least half alpha.
            QRgb c = qRgb(qRed(key), qGreen(key), qBlue(key));
            if (qAlpha(raw) >= 128) {
                // Flipping the lowest bit of each channel moves a clashing opaque pixel one step
                // off the key: white art over a white key becomes (254, 254, 254).
                c = opaque_colour(raw);
                // an opaque pixel must never read as the transparent colour
                if ((c & 0xFFFFFF) == (key & 0xFFFFFF)) c = qRgb(qRed(c) ^ 1, qGreen(c) ^ 1, qBlue(c) ^ 1);
            }
            out.setPixel(x, y, c);
        }
    return out;
}

QFont sans(int pixel_size, bool bold) {
    // The families are tried in order, and the SansSerif hint lets Qt substitute another sans face
    // when none of them is installed.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Sans")});
    f.setPixelSize(pixel_size);
    f.setBold(bold);
    return f;
}

double noise(int x, int y, int seed) {
    // A multiply-and-xorshift hash of the three inputs, wrapping in 32 bits, so equal inputs give
    // equal output on every run.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Only the low 16 bits are kept and divided by 65535, so both 0 and 1 can occur.
    return (h & 0xFFFF) / 65535.0;
}

QPainterPath zorkin_letters(const QRectF& box) {
    // Letters on a 5 x 7 grid, strokes 1.5 wide, 1.2 apart.
    QPainterPath lines;
    // Adds an open polyline shifted right by dx. Only centre lines are built here; they become
    // solid strokes below.
    auto poly = [&](std::initializer_list<QPointF> pts, double dx) {
        auto it = pts.begin();
        lines.moveTo(it->x() + dx, it->y());
        for (++it; it != pts.end(); ++it) lines.lineTo(it->x() + dx, it->y());
    };
    double x = 0;
    poly({{0, 0}, {5, 0}, {0, 7}, {5, 7}}, x);  // Z
    // Each letter advances 6.7 units, except I, which is a single stroke and advances only 2.2.
    x += 6.7;
    lines.addRoundedRect(QRectF(x, 0, 5, 7), 2.0, 2.0);  // O
    x += 6.7;
    poly({{0, 7}, {0, 0}, {3.2, 0}}, x);  // R
    lines.moveTo(x + 3.2, 0);
    // The R's bowl runs from the top of a 3.6-unit circle round its right side to the bottom, then
    // returns to the stem at y = 3.6.
    lines.arcTo(QRectF(x + 1.4, 0, 3.6, 3.6), 90, -180);
    lines.lineTo(x, 3.6);
    poly({{2.6, 3.6}, {5, 7}}, x);
    x += 6.7;
    poly({{0, 0}, {0, 7}}, x);  // K
    poly({{5, 0}, {0.6, 4.2}}, x);
    poly({{1.9, 3.0}, {5, 7}}, x);
    x += 6.7;
    poly({{0, 0}, {0, 7}}, x);  // I
    x += 2.2;
    poly({{0, 7}, {0, 0}, {5, 7}, {5, 0}}, x);  // N
    x += 5;
    QPainterPathStroker st;
    st.setWidth(1.5);
    st.setCapStyle(Qt::SquareCap);
    st.setJoinStyle(Qt::MiterJoin);
    // The stroker turns the centre lines into filled outlines 1.5 wide with square ends.
    // simplified() merges the overlapping strokes of letters such as R and K into a single
    // outline.
    QPainterPath letters = st.createStroke(lines).simplified();
    QTransform shear;
    // Shearing x by -0.18 y leaves the top row in place and moves the bottom (y = 7) 1.26 units
    // left, so the letters lean to the right.
    shear.shear(-0.18, 0);
    letters = shear.map(letters);
    QRectF b = letters.boundingRect();
    // A uniform scale by the tighter ratio keeps the letter shapes. The sheared bounds are then
    // centred on box, leaving equal margins in the looser dimension.
    double s = std::min(box.width() / b.width(), box.height() / b.height());
    QTransform fit;
    fit.translate(box.center().x(), box.center().y());
    fit.scale(s, s);
    fit.translate(-b.center().x(), -b.center().y());
    return fit.map(letters);
}

void outlined_text(QPainter& p, const QRectF& r, int flags, const QString& text, const QColor& fill,
                   const QColor& outline, double width) {
    p.setPen(outline);
    // Eight copies offset by width around a 3 x 3 ring form the outline, and the fill goes on top
    // last. The pen stays set to the fill colour afterwards.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) p.drawText(r.translated(dx * width, dy * width), flags, text);
    p.setPen(fill);
    p.drawText(r, flags, text);
}
