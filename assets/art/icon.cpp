// The program's icon: a laser beam folded down by a mirror over the night
// floor of the intro, drawn anew at every size so that 16 px stays readable.
#include <QDir>

#include "assets/art/art.h"

namespace {

// Every shape lies on a 16-unit grid: at 16 px each edge falls on a pixel.
void paint_icon(QPainter& p, int size) {
    const double u = size / 16.0;
    auto r = [u](double x, double y, double w, double h) { return QRectF(x * u, y * u, w * u, h * u); };
    auto pt = [u](double x, double y) { return QPointF(x * u, y * u); };
    const bool small = size < 32;

    // The night sky and the red floor lines of the intro.
    QPainterPath body;
    body.addRoundedRect(r(0, 0, 16, 16), 3 * u, 3 * u);
    QLinearGradient sky(pt(0, 0), pt(0, 16));
    sky.setColorAt(0, QColor(20, 14, 44));
    sky.setColorAt(0.55, QColor(34, 16, 46));
    sky.setColorAt(1, QColor(58, 14, 40));
    p.fillPath(body, sky);
    p.save();
    p.setClipPath(body);
    p.fillRect(r(0, 10.5, 16, 5.5), QColor(66, 16, 42, 170));  // the floor below the horizon
    if (size >= 48) {
        p.setPen(QPen(QColor(210, 44, 44, 140), std::max(1.0, u * 0.16)));
        for (double y : {10.5, 12.2, 14.4}) p.drawLine(pt(0, y), pt(16, y));
        for (double x : {-10.0, -2.0, 6.0, 14.0, 22.0}) p.drawLine(pt(8 + (x - 8) * 0.3, 10.5), pt(x, 16));
    }

    // The beam: emitter on the left, along row 5..7, down column 10..12.
    // Nothing of the beam lies beyond the mirror's face (the line y = x - 5).
    QPainterPath front;
    front.addPolygon(QPolygonF({pt(0, -5), pt(0, 16), pt(21, 16)}));
    p.setClipPath(front, Qt::IntersectClip);
    auto beam = [&](double grow, const QColor& c) {
        p.fillRect(r(3, 5 - grow, 8 + grow, 2 + 2 * grow), c);
        p.fillRect(r(10 - grow, 5 - grow, 2 + 2 * grow, 12), c);
    };
    if (!small) beam(0.6, QColor(150, 16, 28, 120));
    beam(0, BEAM_GLOW);
    if (!small) {
        p.fillRect(r(3, 5.6, 7.8, 0.8), BEAM_CORE);
        p.fillRect(r(10.6, 5.6, 0.8, 11), BEAM_CORE);
    } else {
        p.fillRect(r(3, 5, 8, 1), QColor(255, 150, 140));
    }

    p.setClipPath(body);

    // The emitter: a grey block with a dark muzzle.
    p.setPen(small ? Qt::NoPen : QPen(INK, u * 0.35));
    p.setBrush(QColor(150, 156, 170));
    p.drawRoundedRect(r(1, 3.5, 3, 5), 0.6 * u, 0.6 * u);
    p.fillRect(r(3.2, 5, 0.8, 2), QColor(60, 62, 72));

    // The mirror, top-left to bottom-right, folds the beam downward.
    p.setPen(QPen(INK, (small ? 2.6 : 2.2) * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pt(8.6, 3.6), pt(13.4, 8.4));
    p.setPen(QPen(QColor(186, 224, 250), (small ? 1.3 : 1.1) * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pt(8.6, 3.6), pt(13.4, 8.4));
    if (!small) {
        p.setPen(QPen(Qt::white, 0.35 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pt(9.2, 3.9), pt(12.0, 6.7));
    }

    p.restore();
}

}  // namespace

QImage draw_icon(int size) {
    QImage img = new_argb(size, size);
    QPainter p;
    start(p, img);
    paint_icon(p, size);
    p.end();
    return img;
}

bool write_icons(const QString& out) {
    for (int size : ICON_SIZES) {
        const QString dir = QString("%1/icons/hicolor/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) || !draw_icon(size).save(dir + "/zorkin.png")) {
            std::fprintf(stderr, "zorkin-art: cannot write %s/zorkin.png\n", qPrintable(dir));
            return false;
        }
    }
    return true;
}
