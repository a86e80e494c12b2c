// The play-field sheets. Every object stands on its 64x52 floor tile, which
// lies on rows 28..79 of its frame; light comes from the upper left.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <map>

#include "assets/art/art.h"

namespace {

// The three colours a floor theme uses: base for the slab, grout for the gaps and dark strokes,
// mark for the goal ring and diamond.
struct Theme {
    QColor base, grout, mark;
};
// Indexed by the theme argument of make_floor with no range check, so theme must be 0..3.
const Theme THEMES[4] = {
    {QColor(204, 176, 126), QColor(112, 88, 58), QColor(236, 196, 70)},   // sandstone
    {QColor(108, 142, 96), QColor(50, 70, 46), QColor(240, 214, 90)},     // mossy slabs
    {QColor(116, 132, 160), QColor(52, 60, 82), QColor(250, 206, 80)},    // steel plates
    {QColor(112, 90, 120), QColor(44, 32, 52), QColor(255, 190, 90)},     // dark basalt
};

// A block: top face `top`, front face `front_h` below it, rounded corners.
void block(QPainter& p, const QRectF& top, double front_h, const QColor& c, double r) {
    // The whole block (top plus front) is drawn first as one rounded rect with a darker vertical
    // gradient, then the top face is drawn over it, so only the strip below `top` shows as the
    // front face. For example, top (5,6,54,40) with front_h 30 gives all = (5,6,54,70).
    QRectF all(top.left(), top.top(), top.width(), top.height() + front_h);
    p.setPen(QPen(INK, 1.6));
    QLinearGradient fg(0, top.bottom(), 0, all.bottom());
    fg.setColorAt(0, shade(c, 0.72));
    fg.setColorAt(1, shade(c, 0.5));
    p.setBrush(fg);
    p.drawRoundedRect(all, r, r);
    // The top gradient runs corner to corner, lighter at the upper left to match the light
    // direction.
    QLinearGradient tg(top.topLeft(), top.bottomRight());
    tg.setColorAt(0, shade(c, 1.25));
    tg.setColorAt(1, shade(c, 0.95));
    p.setBrush(tg);
    p.drawRoundedRect(top, r, r);
    // A highlight 2 px below the top edge, inset by the corner radius so it stays on the straight
    // part of the edge.
    p.setPen(QPen(shade(c, 1.45), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(top.left() + r, top.top() + 2), QPointF(top.right() - r, top.top() + 2));
}

// Speckles over the opaque part of a frame region, for stone-like surfaces.
void speckle(QImage& img, const QRect& area, int seed, double amount) {
    // Walks the inclusive rectangle pixel by pixel. The caller must keep area inside img, and img
    // must hold 32-bit pixels because each scanline is read as QRgb.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            QRgb* px = reinterpret_cast<QRgb*>(img.scanLine(y)) + x;
            // Only fully opaque pixels change, so antialiased edges and transparent gaps keep
            // their alpha and no speckle appears outside a shape.
            if (qAlpha(*px) < 255) continue;
            // The factor is centred on 1. With amount 0.14, a noise value of 0 gives 0.93 and a
            // value of 1 gives 1.07. Each channel is clamped to 0..255 so that bright pixels
            // cannot wrap around.
            double f = 1 + amount * (noise(x, y, seed) - 0.5);
            *px = qRgb(std::clamp(int(qRed(*px) * f), 0, 255), std::clamp(int(qGreen(*px) * f), 0, 255),
                       std::clamp(int(qBlue(*px) * f), 0, 255));
        }
}

// ---- floor ----

QImage make_floor(int theme, int goal) {
    // theme is used as an index into THEMES without a check.
    const Theme& t = THEMES[theme];
    QImage img = new_argb(64, 52);
    QPainter p;
    start(p, img);
    // Grout fills the whole 64x52 tile. The slab drawn 1.5 px inside it leaves a grout border that
    // shows between neighbouring tiles.
    p.fillRect(img.rect(), t.grout);
    QLinearGradient g(0, 0, 64, 52);
    g.setColorAt(0, shade(t.base, 1.08));
    g.setColorAt(1, shade(t.base, 0.9));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, 61, 49), 3, 3);
    // The top and left bevel edges are light and the bottom and right edges are dark, following
    // the upper-left light.
    p.setPen(QPen(shade(t.base, 1.3), 1));
    p.drawLine(QPointF(3, 2.5), QPointF(61, 2.5));
    p.drawLine(QPointF(2.5, 3), QPointF(2.5, 48));
    p.setPen(QPen(shade(t.base, 0.7), 1));
    p.drawLine(QPointF(3, 49.5), QPointF(61, 49.5));
    p.drawLine(QPointF(61.5, 3), QPointF(61.5, 48));
    // The painter must be ended before speckle, because speckle writes pixels directly through
    // scanLine.
    p.end();
    // The seed depends on the theme, so each theme gets its own speckle pattern. The area stays
    // inside the bevel lines.
    speckle(img, QRect(3, 3, 58, 46), 11 + theme, 0.14);
    // The goal marks are painted after speckling, so the ring and diamond stay free of speckle.
    if (goal) {
        start(p, img);
        QRectF r(13, 9, 38, 34);
        p.setBrush(shade(t.base, 0.82));
        // The ring is stroked twice on the same rect: a wide dark stroke, then a narrower
        // mark-coloured stroke over it. This leaves a dark outline on both sides of the coloured
        // ring.
        p.setPen(QPen(shade(t.grout, 0.8), 4.5));
        p.drawRoundedRect(r, 5, 5);
        p.setPen(QPen(t.mark, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 5, 5);
        // a diamond in the middle marks the square a stone must cover
        QPolygonF d({QPointF(32, 17), QPointF(42, 26), QPointF(32, 35), QPointF(22, 26)});
        p.setPen(QPen(shade(t.grout, 0.8), 1.2));
        p.setBrush(t.mark);
        p.drawPolygon(d);
        p.setPen(Qt::NoPen);
        p.setBrush(shade(t.mark, 1.35));
        // A lighter triangle over the upper half of the diamond: its lower points lie on the
        // diamond's midline at y 26.
        p.drawPolygon(QPolygonF({QPointF(32, 19.5), QPointF(38.5, 26), QPointF(32, 26), QPointF(25.5, 26)}));
        p.end();
    }
    return img;
}

// ---- wall ----

void paint_wall(QPainter& p) {
    // The wall frame is 64x90. The capstone covers rows 0..52 and the brick front covers rows
    // 50..90 below it.
    const QColor c(132, 120, 112);
    // front face: courses of bricks
    p.setPen(Qt::NoPen);
    // Dark mortar backing that shows between the bricks.
    p.setBrush(QColor(58, 50, 48));
    p.drawRect(QRectF(0, 50, 64, 40));
    for (int row = 0; row < 3; ++row) {
        // Three courses, 12.7 px apart, starting at y 52. Each brick is 10.5 px tall.
        double y = 52 + row * 12.7;
        // Odd rows start 10 px further left to stagger the joints.
        double off = (row % 2) ? -10 : 0;
        for (double x = off; x < 64; x += 21.5) {
            // The brick runs from max(0,x) to min(x+20.5,64), so bricks at either edge are cut to
            // the frame. Row 1, x=-10 gives left 1 and width 9; x=54.5 gives left 55.5 and width
            // 8.
            QRectF b(std::max(0.0, x) + 1, y + 1, std::min(x + 20.5, 64.0) - std::max(0.0, x) - 1.5, 10.5);
            QLinearGradient g(0, b.top(), 0, b.bottom());
            g.setColorAt(0, shade(c, 0.86));
            g.setColorAt(1, shade(c, 0.62));
            p.setBrush(g);
            p.drawRoundedRect(b, 1.5, 1.5);
        }
    }
    // top face: a heavy capstone with a carved border
    QLinearGradient tg(0, 0, 64, 52);
    tg.setColorAt(0, shade(c, 1.22));
    tg.setColorAt(1, shade(c, 0.96));
    p.setBrush(tg);
    p.setPen(QPen(INK, 1.4));
    // The capstone ends at about 51.7, overlapping the top of the mortar backing so no gap shows
    // between the faces.
    p.drawRect(QRectF(0.7, 0.7, 62.6, 51));
    p.setPen(QPen(shade(c, 0.75), 1.6));
    p.setBrush(shade(c, 1.06));
    // An inner carved panel with a dark edge. The light lines that follow, on its bottom and right
    // sides, make it read as recessed under upper-left light.
    p.drawRect(QRectF(7, 6.5, 50, 38));
    p.setPen(QPen(shade(c, 1.4), 1));
    p.drawLine(QPointF(8, 44), QPointF(56, 44));
    p.drawLine(QPointF(56, 8), QPointF(56, 44));
    p.setPen(QPen(INK, 1.4));
    p.setBrush(Qt::NoBrush);
    // The side outlines of the front face are drawn last, so they lie over the brick ends.
    p.drawLine(QPointF(0.7, 52), QPointF(0.7, 89.3));
    p.drawLine(QPointF(63.3, 52), QPointF(63.3, 89.3));
}

// ---- stones ----

void paint_stone(QPainter& p, int kind) {
    // Kind 0 is a grey rounded block; any other kind value draws the boulder.
    if (kind == 0) {
        const QColor c(150, 152, 164);
        // Top (5,6,54,40) plus a 30 px front puts the block's bottom at y 76.
        block(p, QRectF(5, 6, 54, 40), 30, c, 7);
        p.setPen(QPen(shade(c, 0.55), 1.3));
        p.drawPolyline(QPolygonF({QPointF(15, 52), QPointF(20, 60), QPointF(18, 66), QPointF(24, 72)}));
        p.drawPolyline(QPolygonF({QPointF(40, 14), QPointF(46, 20), QPointF(44, 27)}));
        p.setPen(QPen(shade(c, 1.35), 1.1));
        p.drawPolyline(QPolygonF({QPointF(41, 15), QPointF(47, 21)}));
        return;
    }
    // the second kind: a rough reddish boulder
    const QColor c(168, 112, 78);
    QPainterPath path;
    QPolygonF pts({QPointF(12, 20), QPointF(22, 8), QPointF(40, 6), QPointF(54, 16), QPointF(59, 36),
                   QPointF(57, 62), QPointF(46, 76), QPointF(20, 77), QPointF(7, 64), QPointF(5, 38)});
    // Smooths the polygon into a closed curve. Each quad uses a corner as its control point and
    // ends at the next edge's midpoint, so the outline passes through edge midpoints and rounds
    // every corner.
    path.moveTo((pts[0] + pts[1]) / 2);
    // i runs 1..10 for the ten points. The last step uses pts[0] as control and ends at
    // (pts[0]+pts[1])/2, the start point, which closes the outline.
    for (int i = 1; i <= pts.size(); ++i) {
        QPointF a = pts[i % pts.size()], b = pts[(i + 1) % pts.size()];
        path.quadTo(a, (a + b) / 2);
    }
    // The radial highlight is centred up and to the left of the boulder, toward the light.
    QRadialGradient g(QPointF(24, 24), 58);
    g.setColorAt(0, shade(c, 1.4));
    g.setColorAt(0.45, c);
    g.setColorAt(1, shade(c, 0.45));
    p.setPen(QPen(INK, 1.6));
    p.setBrush(g);
    p.drawPath(path);
    p.setPen(QPen(shade(c, 0.55), 1.3));
    p.setBrush(Qt::NoBrush);
    // An immediately invoked lambda builds the crack path in place.
    p.drawPath([] {
        QPainterPath f;
        f.moveTo(9, 44);
        f.quadTo(30, 52, 57, 44);
        f.moveTo(30, 50);
        f.lineTo(26, 62);
        f.moveTo(44, 22);
        f.lineTo(50, 30);
        return f;
    }());
    p.setPen(QPen(shade(c, 1.6), 1.3));
    // Qt arc angles are in sixteenths of a degree: this draws a 70° highlight arc starting at
    // 100°.
    p.drawArc(QRectF(16, 12, 22, 16), 100 * 16, 70 * 16);
}

// ---- bomb ----

void paint_bomb(QPainter& p, int frame) {
    // Frames 0..7 map t onto 0..1. The body blends cold to warm over the first 60% of t, then warm
    // to hot. Frame 3: t≈0.43, so mix(cold, warm, 0.71).
    double t = frame / 7.0;
    QColor cold(54, 58, 76), warm(196, 44, 30), hot(255, 150, 40);
    QColor body = t < 0.6 ? mix(cold, warm, t / 0.6) : mix(warm, hot, (t - 0.6) / 0.4);
    QPointF c(32, 53);
    double r = 16;
    // heat shimmer: short rays around a hot bomb
    if (frame >= 4) {
        p.setPen(QPen(mix(QColor(255, 120, 30), QColor(255, 230, 120), t), 1.8, Qt::SolidLine, Qt::RoundCap));
        int rays = 8;
        for (int i = 0; i < rays; ++i) {
            // On odd frames every angle shifts half a step (22.5°), so the rays flicker between
            // two sets.
            double a = (i + 0.5 * (frame % 2)) * 2 * M_PI / rays;
            // Rays start 3 px out and lengthen with the frame: frame 4 ends at 20.8 px from the
            // centre, frame 7 at 23.5 px.
            double r0 = r + 3, r1 = r + 3 + (frame - 2) * 0.9;
            // y grows downward, so a sine below -0.6 means a ray pointing up toward the cap. On
            // even frames this drops the rays at 225°, 270° and 315°.
            if (std::sin(a) < -0.6) continue;  // not through the fuse
            p.drawLine(c + QPointF(std::cos(a) * r0, std::sin(a) * r0), c + QPointF(std::cos(a) * r1, std::sin(a) * r1));
        }
    }
    // The gradient centre is offset up-left, and its centre colour is brighter from frame 5 on.
    QRadialGradient g(c + QPointF(-6, -6), r * 1.5);
    g.setColorAt(0, shade(body, frame >= 5 ? 1.7 : 1.5));
    g.setColorAt(0.35, body);
    g.setColorAt(1, shade(body, 0.45));
    p.setPen(QPen(INK, 1.6));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    if (frame >= 5) {  // white-hot core
        QRadialGradient core(c, r * 0.8);
        core.setColorAt(0, QColor(255, 250, 200, 230));
        // The core fades to full transparency at its rim, so it brightens the middle without a
        // visible edge.
        core.setColorAt(1, QColor(255, 200, 80, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(core);
        p.drawEllipse(c, r * 0.8, r * 0.8);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    // A fixed specular spot at the upper left of the body.
    p.drawEllipse(QPointF(26, 47), 3.2, 2.2);
    // cap and fuse
    p.setPen(QPen(INK, 1.3));
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(QRectF(27, 34, 10, 5));
    QPainterPath fuse;
    fuse.moveTo(32, 34);
    fuse.cubicTo(32, 26, 40, 30, 43, 22);
    p.setBrush(Qt::NoBrush);
    // The fuse is drawn twice, a thick ink stroke and then a thinner brown stroke, giving it an
    // outline.
    p.setPen(QPen(INK, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(fuse);
    p.setPen(QPen(QColor(160, 120, 70), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(fuse);
    // Frame 0 is the unlit bomb with no spark.
    if (frame > 0) {  // the spark of a burning fuse
        // The spark grows from 3.5 px at frame 1 to 6.5 px at frame 7, and its six rays turn 0.4
        // rad per frame.
        double s = 3 + frame * 0.5;
        // The same point as the end of the fuse curve.
        QPointF tip(43, 22);
        p.setPen(QPen(QColor(255, 170, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3 + frame * 0.4;
            p.drawLine(tip, tip + QPointF(std::cos(a) * s, std::sin(a) * s));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 210));
        p.drawEllipse(tip, 2.2, 2.2);
    }
}

// ---- fire ----

QPainterPath flame(double cx, double base, double w, double h, double lean) {
    // Builds one tongue: two cubics rise from the left base corner to the tip at (cx+lean, base-h)
    // and come back down to the right corner. A quad then closes it through a point w*0.28 below
    // the base, rounding the bottom.
    QPainterPath f;
    f.moveTo(cx - w / 2, base);
    f.cubicTo(cx - w / 2 - 3, base - h * 0.45, cx + lean - w * 0.25, base - h * 0.7, cx + lean, base - h);
    f.cubicTo(cx + lean + w * 0.2, base - h * 0.65, cx + w / 2 + 3, base - h * 0.45, cx + w / 2, base);
    f.quadTo(cx, base + w * 0.28, cx - w / 2, base);
    return f;
}

void paint_fire(QPainter& p, int frame) {
    // s runs from 0.125 at frame 0 to 1 at frame 7, so the fire grows across the sheet.
    double s = (frame + 1) / 8.0;
    double base = 70;
    // glowing embers on the floor
    p.setPen(QPen(QColor(110, 20, 8), 1.2));
    p.setBrush(QColor(200, 60, 20));
    // The ember ellipse widens from 12 to 26 px radius as s grows.
    p.drawEllipse(QPointF(32, base + 1), 10 + 16 * s, 4 + 3 * s);
    struct Tongue {
        double dx, h, w, lean;
    };
    // flick changes sign every frame, so the leaning tongues sway back and forth.
    double flick = (frame % 2) ? 1 : -1;
    const Tongue tongues[] = {{-13, 0.55, 0.36, -3 * flick}, {13, 0.6, 0.36, 3 * flick}, {-5, 0.8, 0.44, -2},
                              {6, 0.7, 0.42, 3 * flick}, {0, 1.0, 0.5, 2 * flick}};
    const QColor layers[3][2] = {{QColor(214, 46, 18), QColor(120, 20, 6)},
                                 {QColor(255, 140, 26), QColor(0, 0, 0, 0)},
                                 {QColor(255, 236, 120), QColor(0, 0, 0, 0)}};
    const double scale[3] = {1.0, 0.7, 0.42};
    // Frame 0 gives H=19 and W≈26.3; frame 7 gives H=68 and W=56.
    double H = 12 + 56 * s, W = 22 + 34 * s;
    // Layers go from outer to inner, and each layer draws all its tongues before the next. Every
    // inner layer therefore lies over all outer shapes.
    for (int l = 0; l < 3; ++l)
        for (const Tongue& t : tongues) {
            // While s<0.3 (frames 0 and 1), the two outer tongues at dx ±13 are skipped, so the
            // small fire has three tongues.
            if (s < 0.3 && std::abs(t.dx) > 10) continue;
            // Per layer, the width factor is 1.0, 0.865 and 0.739, so inner layers narrow less
            // than they shorten.
            double h = H * t.h * scale[l], w = W * t.w * (0.55 + 0.45 * scale[l]);
            p.setPen(layers[l][1].alpha() ? QPen(layers[l][1], 1.4) : Qt::NoPen);
            p.setBrush(layers[l][0]);
            // Tongues spread apart as the fire grows. At frame 7 the dx 13 tongue stands at
            // x≈46.3.
            p.drawPath(flame(32 + t.dx * s * 1.1, base, w, h, t.lean));
        }
}

// ---- flag ----

void paint_flag(QPainter& p, int frame) {
    // A quarter turn of phase per frame, so the four frames make one full wave cycle.
    double ph = frame * M_PI / 2;
    // The wave is zero at the pole (x=23) and its amplitude grows linearly, reaching 3.2 at x=56.
    // This keeps the cloth fixed to the pole.
    auto wave = [&](double x) { return 3.2 * std::sin((x - 23) / 11.0 - ph) * (x - 23) / 33.0; };
    QPainterPath cloth;
    cloth.moveTo(23, 7);
    // The top edge is drawn left to right and the bottom edge back, in 2 px steps with the same
    // wave. The cloth therefore keeps a height of 24 at every x.
    for (double x = 23; x <= 57; x += 2) cloth.lineTo(x, 7 + wave(x));
    for (double x = 57; x >= 23; x -= 2) cloth.lineTo(x, 31 + wave(x));
    cloth.closeSubpath();
    QLinearGradient g(23, 0, 57, 0);
    // Nine stops sample the cosine of the wave's phase, so light follows the slope of the folds
    // and moves with them.
    for (int i = 0; i <= 8; ++i) {
        double x = 23 + i * 34 / 8.0;
        double light = std::cos((x - 23) / 11.0 - ph);
        g.setColorAt(i / 8.0, shade(QColor(36, 184, 92), 1 + 0.22 * light));
    }
    p.setPen(QPen(INK, 1.5));
    p.setBrush(g);
    p.drawPath(cloth);
    // a gold star on the cloth
    QPointF sc(39, 19 + wave(39));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36° apart, alternate between outer radius 6.5 and inner radius 2.8, starting
        // straight up: a five-pointed star.
        double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2) ? 2.8 : 6.5;
        star << sc + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    }
    p.setPen(QPen(QColor(120, 80, 10), 1));
    p.setBrush(QColor(255, 214, 60));
    p.drawPolygon(star);
    // the pole
    p.setPen(QPen(INK, 1.4));
    // The pole is drawn after the cloth, so it covers the cloth's left edge. The base ellipse and
    // gold knob follow.
    QLinearGradient pg(19, 0, 24, 0);
    pg.setColorAt(0, QColor(230, 226, 210));
    pg.setColorAt(1, QColor(120, 110, 100));
    p.setBrush(pg);
    p.drawRect(QRectF(19.5, 5, 4, 53));
    p.setBrush(QColor(70, 60, 56));
    p.drawEllipse(QPointF(21.5, 58.5), 7, 3);
    QRadialGradient kg(QPointF(20.5, 3), 4);
    kg.setColorAt(0, QColor(255, 246, 180));
    kg.setColorAt(1, QColor(210, 150, 20));
    p.setBrush(kg);
    p.drawEllipse(QPointF(21.5, 4.5), 3.6, 3.6);
}

// ---- laser emitters ----

void paint_laser(QPainter& p, int dir) {
    // dir 1 points left, 2 right, 3 up, and any other value down. The sheet passes 1..4.
    const QColor steel(92, 100, 122);
    // The gradient runs across the barrel's short side to make it look round. Two band lines split
    // the long side into thirds.
    auto barrel = [&](const QRectF& r, bool horizontal) {
        QLinearGradient g = horizontal ? QLinearGradient(0, r.top(), 0, r.bottom())
                                       : QLinearGradient(r.left(), 0, r.right(), 0);
        g.setColorAt(0, shade(steel, 1.5));
        g.setColorAt(0.5, steel);
        g.setColorAt(1, shade(steel, 0.55));
        p.setPen(QPen(INK, 1.3));
        p.setBrush(g);
        p.drawRect(r);
        p.setPen(QPen(shade(steel, 0.5), 1.2));
        for (int i = 1; i <= 2; ++i) {
            if (horizontal) {
                double x = r.left() + r.width() * i / 3.0;
                p.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
            } else {
                double y = r.top() + r.height() * i / 3.0;
                p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
            }
        }
    };
    auto lens = [&](const QRectF& r) {
        p.setPen(QPen(QColor(110, 0, 10), 1));
        p.setBrush(QColor(255, 60, 50));
        p.drawRect(r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 210));
        p.drawEllipse(r.center(), r.width() / 4, r.height() / 4);
    };
    // One barrel rectangle per direction; all four meet at the head centred on (32,38).
    const QRectF up(26.5, 0.5, 11, 32), down(26.5, 40, 11, 39.5), left(0.5, 33, 26, 11), right(37.5, 33, 26, 11);
    // The up barrel is drawn before the housing, so the housing hides its lower part and it reads
    // as behind the head.
    if (dir == 3) barrel(up, false);
    // Housing top (8,20,48,30) plus a 27 px front puts its bottom at y 77.
    block(p, QRectF(8, 20, 48, 30), 27, steel, 5);
    // vents and a status light on the housing
    p.setPen(QPen(shade(steel, 0.5), 1.4));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(14 + i * 4, 66), QPointF(14 + i * 4, 72));
    p.setPen(QPen(INK, 1));
    p.setBrush(QColor(255, 70, 40));
    p.drawEllipse(QPointF(48, 68), 2.6, 2.6);
    // the rotating head
    QRadialGradient dg(QPointF(28, 33), 16);
    dg.setColorAt(0, shade(steel, 1.55));
    dg.setColorAt(1, shade(steel, 0.6));
    p.setPen(QPen(INK, 1.5));
    p.setBrush(dg);
    p.drawEllipse(QPointF(32, 38), 13, 11);
    p.setPen(QPen(shade(steel, 0.5), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 38), 7.5, 6);
    // The left, right and down barrels are drawn after the head, so they lie in front of it. The
    // up case only adds the lens at the far end of its barrel.
    switch (dir) {
        case 1: barrel(left, true); lens(QRectF(0.5, 35, 4, 7)); break;
        case 2: barrel(right, true); lens(QRectF(59.5, 35, 4, 7)); break;
        case 3: lens(QRectF(28.5, 0.5, 7, 4)); break;
        default: barrel(down, false); lens(QRectF(28.5, 75.5, 7, 4)); break;
    }
    if (dir == 3) {  // the barrel goes back: show its mouth on the head
        p.setPen(QPen(INK, 1.2));
        p.setBrush(QColor(60, 20, 24));
        p.drawEllipse(QPointF(32, 31), 4, 2.5);
    }
}

// ---- mirrors ----

void paint_mirror(QPainter& p, int dir) {
    // the plate stands on the cell's diagonal; its middle is where beams turn
    QPointF b0, b1, t0, t1;  // bottom and top corners, left then right
    // In both cases the plate is a parallelogram 32 px tall. For dir 1 its bottom edge falls from
    // (8,36) to (56,76); otherwise it rises from (8,76) to (56,36).
    if (dir == 1) {
        b0 = {8, 36}, b1 = {56, 76}, t0 = {8, 4}, t1 = {56, 44};
    } else {
        b0 = {8, 76}, b1 = {56, 36}, t0 = {8, 44}, t1 = {56, 4};
    }
    const QColor frame(78, 86, 108);
    // the foot: a low rail along the bottom edge
    QPolygonF rail({b0 + QPointF(-3, -2), b1 + QPointF(3, -2), b1 + QPointF(3, 5), b0 + QPointF(-3, 5)});
    p.setPen(QPen(INK, 1.4));
    p.setBrush(shade(frame, 0.8));
    p.drawPolygon(rail);
    QPolygonF plate({b0, b1, t1, t0});
    p.setBrush(frame);
    p.drawPolygon(plate);
    // inset moves a toward c by fraction k. With 0.14 toward the plate centre, it leaves a frame
    // margin around the glass.
    auto inset = [](QPointF a, QPointF c, double k) { return a + (c - a) * k; };
    QPointF mid = (b0 + b1 + t0 + t1) / 4;
    QPolygonF glass({inset(b0, mid, 0.14), inset(b1, mid, 0.14), inset(t1, mid, 0.14), inset(t0, mid, 0.14)});
    QLinearGradient g(t0, b1);
    g.setColorAt(0, QColor(236, 248, 255));
    g.setColorAt(0.45, QColor(130, 180, 220));
    g.setColorAt(0.55, QColor(170, 210, 240));
    g.setColorAt(1, QColor(90, 130, 180));
    p.setPen(QPen(shade(frame, 0.6), 1));
    p.setBrush(g);
    p.drawPolygon(glass);
    // shine streaks across the glass
    p.setPen(QPen(QColor(255, 255, 255, 220), 2, Qt::SolidLine, Qt::RoundCap));
    // up is 62% of the plate's vertical edge: (0,-32) becomes (0,-19.84). Both streaks start 25%
    // and 42% of the way along the glass's bottom edge, raised by 15% of up.
    QPointF up = (t0 - b0) * 0.62;
    QPointF a = inset(glass[0], glass[1], 0.25) + up * 0.15, c = inset(glass[0], glass[1], 0.42) + up * 0.15;
    p.drawLine(a, a + up * 0.9);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + up * 0.7);
}

// ---- the hero ----

const QColor SKIN(244, 202, 162), HAIR(96, 56, 34), TUNIC(46, 110, 200), BELT(112, 72, 36), PANTS(60, 62, 90),
    BOOT(86, 52, 30), SCARF(244, 134, 32), PACK(146, 100, 58), RIM(232, 182, 52), LENS(130, 226, 244);

// The ink line is 2.4 px wider than the coloured line under it, leaving a 1.2 px outline on each
// side with round ends.
void limb(QPainter& p, QPointF a, QPointF b, double w, const QColor& c) {
    p.setPen(QPen(INK, w + 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// Rim 1 px larger than r, lens 0.6 px smaller, and a white glint up-left.
void goggle(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(INK, 1));
    p.setBrush(RIM);
    p.drawEllipse(c, r + 1, r + 1);
    p.setBrush(LENS);
    p.drawEllipse(c, r - 0.6, r - 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c + QPointF(-1, -1), 0.9, 0.9);
}

// facing: 1 right (left is its mirror), 2 up (from behind), 3 down (from the front)
void paint_hero(QPainter& p, int facing, int col) {
    // col indexes SWING with no check, so it must be 0..4. Columns 2 and 4 also lift the body 1
    // px.
    static const int SWING[5] = {0, 1, 0, -1, 0};
    double s = SWING[col];
    double bob = (col == 2 || col == 4) ? -1 : 0;
    // The whole figure moves by bob. Foot positions subtract bob so the feet stay on the ground
    // while the body lifts.
    p.translate(0, bob);
    p.setPen(QPen(INK, 1.2));
    if (facing == 1) {
        // The legs swing up to 0.45 rad. The back foot uses the mirrored angle, so the two feet
        // always part symmetrically about the hip.
        double a = s * 0.45;
        QPointF hip(32, 50);
        QPointF back_foot = hip + QPointF(std::sin(-a) * 12, std::cos(a) * 12 - bob);
        QPointF front_foot = hip + QPointF(std::sin(a) * 12, std::cos(a) * 12 - bob);
        QPointF shoulder(32, 37);
        // Parts go back to front: far arm (darker), far leg, near leg, pack, tunic, then the near
        // arm on top.
        limb(p, shoulder, shoulder + QPointF(std::sin(a) * 11, std::cos(a) * 11), 4.5, shade(TUNIC, 0.7));
        limb(p, hip, back_foot, 5.5, shade(PANTS, 0.75));
        p.setPen(QPen(INK, 1.1));
        p.setBrush(shade(BOOT, 0.8));
        p.drawRoundedRect(QRectF(back_foot.x() - 3.5, back_foot.y() - 2, 9, 5), 2, 2);
        limb(p, hip, front_foot, 5.5, PANTS);
        p.setPen(QPen(INK, 1.1));
        p.setBrush(BOOT);
        p.drawRoundedRect(QRectF(front_foot.x() - 3.5, front_foot.y() - 2, 9, 5), 2, 2);
        p.setBrush(PACK);
        p.drawRoundedRect(QRectF(18.5, 34, 9, 15), 3, 3);
        QLinearGradient tg(25, 0, 40, 0);
        tg.setColorAt(0, shade(TUNIC, 0.8));
        tg.setColorAt(1, shade(TUNIC, 1.2));
        p.setBrush(tg);
        p.drawRoundedRect(QRectF(25, 32.5, 15, 19), 5, 5);
        p.setBrush(BELT);
        p.drawRect(QRectF(25, 46, 15, 3));
        limb(p, shoulder, shoulder + QPointF(std::sin(-a) * 11, std::cos(a) * 11), 4.5, TUNIC);
        p.setPen(QPen(INK, 1));
        p.setBrush(SKIN);
        p.drawEllipse(shoulder + QPointF(std::sin(-a) * 11, std::cos(a) * 11), 2.6, 2.6);
        // scarf with its tail flying back
        p.setBrush(SCARF);
        p.drawRoundedRect(QRectF(26, 30, 14, 5), 2.5, 2.5);
        // The scarf tail shifts with the swing, pulling back and dipping or rising with s.
        p.drawPolygon(QPolygonF({QPointF(27, 31), QPointF(17 - std::abs(s) * 2, 33 + s), QPointF(19, 37), QPointF(27, 34)}));
        // head: face to the right, hair at the back
        p.setBrush(SKIN);
        // The head, then a small nose ellipse on the right side of the face.
        p.drawEllipse(QPointF(33, 21), 11, 11);
        p.drawEllipse(QPointF(43.5, 23.5), 2.2, 2);
        QPainterPath hair;
        hair.moveTo(40, 12);
        hair.cubicTo(34, 7, 22, 9, 22, 20);
        hair.cubicTo(22, 26, 24, 29, 28, 31);
        hair.cubicTo(28, 24, 30, 18, 40, 14);
        hair.closeSubpath();
        p.setBrush(HAIR);
        p.drawPath(hair);
        p.setPen(QPen(INK, 1.6));
        // The goggle strap runs across the head, and the goggle sits on top of it.
        p.drawLine(QPointF(25, 16), QPointF(41, 15));
        goggle(p, QPointF(38, 15), 3.2);
        p.setPen(Qt::NoPen);
        p.setBrush(INK);
        p.drawEllipse(QPointF(39, 22.5), 1.5, 2.1);
        p.setPen(QPen(shade(SKIN, 0.6), 1));
        p.drawArc(QRectF(37, 25, 6, 4), 200 * 16, 120 * 16);
        return;
    }
    // front and back views share the legs, the body and the arms
    double lf = (facing == 3 ? 2.2 : -2.2) * s;
    QPointF lhip(28, 49), rhip(36, 49);
    auto leg = [&](QPointF hip, double off, bool near_side) {
        // Each foot sits 12 px below its hip, shifted by the swing offset.
        QPointF foot = hip + QPointF(0, 12 + off - (off < 0 ? 0 : 0));
        limb(p, hip, foot, 5.5, near_side ? PANTS : shade(PANTS, 0.85));
        p.setPen(QPen(INK, 1.1));
        p.setBrush(BOOT);
        p.drawRoundedRect(QRectF(foot.x() - 4, foot.y() - 1.5, 8, 5), 2.2, 2.2);
    };
    // Both offsets subtract bob, so the feet stay grounded while the body bobs.
    leg(lhip, lf - bob, true);
    leg(rhip, -lf - bob, true);
    auto arm = [&](double x, double off) {
        QPointF sh(x, 36);
        QPointF hand(x + (x < 32 ? -2 : 2), 48 + off);
        limb(p, sh, hand, 4.5, shade(TUNIC, 0.85));
        p.setPen(QPen(INK, 1));
        p.setBrush(SKIN);
        p.drawEllipse(hand, 2.6, 2.6);
    };
    // The arms take the opposite offset of the leg on their side, so they swing against the legs.
    arm(20.5, -lf);
    arm(43.5, lf);
    QLinearGradient tg(21, 0, 43, 0);
    tg.setColorAt(0, shade(TUNIC, 1.2));
    tg.setColorAt(1, shade(TUNIC, 0.8));
    p.setPen(QPen(INK, 1.2));
    p.setBrush(tg);
    p.drawRoundedRect(QRectF(21.5, 32.5, 21, 19), 6, 6);
    p.setBrush(BELT);
    p.drawRect(QRectF(21.8, 46, 20.4, 3));
    // The front view shows a belt buckle; the back view shows the backpack instead.
    if (facing == 3) {
        p.setBrush(RIM);
        p.drawRect(QRectF(30, 45.5, 4, 4));
    } else {  // the backpack
        p.setBrush(PACK);
        p.drawRoundedRect(QRectF(24, 34, 16, 14), 3.5, 3.5);
        p.setBrush(shade(PACK, 0.8));
        p.drawRoundedRect(QRectF(24, 34, 16, 6), 3, 3);
    }
    p.setBrush(SCARF);
    p.drawRoundedRect(QRectF(24, 30, 16, 5), 2.5, 2.5);
    p.setBrush(SKIN);
    p.drawEllipse(QPointF(32, 21), 11.5, 11);
    // The front shows a fringe, strap, two goggles, eyes, cheeks and a mouth. The back covers the
    // head with hair and adds a strap and a sheen.
    if (facing == 3) {
        QPainterPath hair;
        hair.moveTo(20.6, 22);
        hair.cubicTo(19, 8, 45, 8, 43.4, 22);
        hair.cubicTo(40, 16, 33, 13, 20.6, 22);
        p.setBrush(HAIR);
        p.drawPath(hair);
        p.setPen(QPen(INK, 1.6));
        p.drawLine(QPointF(21, 15), QPointF(43, 15));
        goggle(p, QPointF(27.5, 14.5), 3.3);
        goggle(p, QPointF(36.5, 14.5), 3.3);
        p.setPen(Qt::NoPen);
        p.setBrush(INK);
        p.drawEllipse(QPointF(28, 22.5), 1.5, 2.1);
        p.drawEllipse(QPointF(36, 22.5), 1.5, 2.1);
        p.setBrush(QColor(236, 150, 130));
        p.drawEllipse(QPointF(25, 26), 2, 1.2);
        p.drawEllipse(QPointF(39, 26), 2, 1.2);
        p.setPen(QPen(shade(SKIN, 0.5), 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(29, 24.5, 6, 4), 200 * 16, 140 * 16);
    } else {
        p.setBrush(HAIR);
        p.drawEllipse(QPointF(32, 20.5), 11.5, 10.5);
        p.setPen(QPen(INK, 2));
        p.drawLine(QPointF(21, 16), QPointF(43, 16));
        p.setPen(QPen(shade(HAIR, 1.3), 1));
        p.drawArc(QRectF(25, 12, 10, 8), 60 * 16, 80 * 16);
    }
}

// ---- beams ----

void paint_beams(QImage& img) {
    // One straight run of beam: a span of columns for a horizontal run or rows for a vertical one,
    // on a fixed band through the centre.
    struct Arm {
        bool horizontal;
        int from, to;  // columns (horizontal) or rows (vertical) of the core
    };
    // H and V cross the whole cell. L, R, T and B are half arms that stop short of the centre band
    // at columns 31..32 and rows 38..39.
    const Arm H{true, 0, 63}, V{false, 0, 51}, L{true, 0, 26}, R{true, 37, 63}, T{false, 0, 33}, B{false, 44, 51};
    // Frame 0 is horizontal, 1 vertical, 2 a cross. Frames 3..6 are the four corner turns, each
    // one horizontal and one vertical half arm. Frames 7 and 8 both hold all four half arms,
    // listed in different orders.
    const std::vector<Arm> frames[9] = {{H}, {V}, {H, V}, {L, T}, {R, T}, {L, B}, {R, B}, {L, T, R, B}, {R, T, L, B}};
    for (int f = 0; f < 9; ++f) {
        // Frame f occupies columns 64f..64f+63 of the 576-wide strip.
        int x0 = 64 * f;
        auto fill = [&](const Arm& a, int spread, const QColor& c) {
            int lo = a.from, hi = a.to;
            // glow rounds off the inner end of a short arm
            if (spread > 0 && lo > 0) lo = std::max(0, lo - 1);
            if (spread > 0 && hi < (a.horizontal ? 63 : 51)) hi = hi + 1;
            for (int i = lo; i <= hi; ++i)
                for (int k = -spread; k <= 1 + spread; ++k) {
                    int x = a.horizontal ? i : 31 + k, y = a.horizontal ? 38 + k : i;
                    // Keeps pixels within rows 0..51, the floor-tile height.
                    if (y > 51 || y < 0) continue;
                    img.setPixel(x0 + x, y, c.rgba());
                }
        };
        // Three passes from widest to narrowest, so the core ends on top. setPixel replaces pixels
        // outright instead of blending them.
        for (const Arm& a : frames[f]) fill(a, 2, BEAM_HALO);
        for (const Arm& a : frames[f]) fill(a, 1, BEAM_GLOW);
        for (const Arm& a : frames[f]) fill(a, 0, BEAM_CORE);
    }
}

// ---- the sheets ----

// The stones as they stand on a goal square: lit green all over and wearing
// the goal's gold diamond on top, so a covered goal reads at a glance on
// every floor theme, where a plain stone is grey or red-brown.
QImage stones_on_goal(QImage img) {
    // img is the two-frame stone sheet, 128 px wide.
    QPainter p;
    start(p, img);
    // SourceAtop lands the green tint only where the stone is already drawn and keeps each pixel's
    // alpha, so transparent areas stay clear.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(img.rect(), QColor(70, 235, 110, 120));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor gold(250, 206, 70);
    for (int i = 0; i < 2; ++i) {
        // Each diamond is centred on its stone's top: y 26 for the block (the middle of its 6..46
        // top) and y 30 for the boulder.
        const QPointF c(64 * i + 32, i == 0 ? 26 : 30);
        QPolygonF d({c + QPointF(0, -10), c + QPointF(12, 0), c + QPointF(0, 10), c + QPointF(-12, 0)});
        p.setPen(QPen(INK, 1.8));
        p.setBrush(gold);
        p.drawPolygon(d);
        p.setPen(Qt::NoPen);
        p.setBrush(shade(gold, 1.3));
        p.drawPolygon(QPolygonF({c + QPointF(0, -7), c + QPointF(8, 0), c, c + QPointF(-8, 0)}));
    }
    p.end();
    return img;
}

// Returns the whole sheet for a base name, frames laid side by side. An unknown name gives a null
// QImage.
QImage build_sheet(const QString& base) {
    // Paints n frames of w×h side by side. Each paint call gets a clip and a translation, so it
    // draws in local 0..w coordinates and cannot spill into a neighbour. save/restore undo both
    // before the next frame.
    auto frames = [&](int w, int h, int n, auto paint) {
        QImage img = new_argb(w * n, h);
        QPainter p;
        start(p, img);
        for (int i = 0; i < n; ++i) {
            p.save();
            p.setClipRect(w * i, 0, w, h);
            p.translate(w * i, 0);
            paint(p, i);
            p.restore();
        }
        p.end();
        return img;
    };
    if (base == "wall") {
        QImage img = frames(64, 90, 1, [](QPainter& p, int) { paint_wall(p); });
        // Speckle runs after painting, over the whole sheet.
        speckle(img, img.rect(), 5, 0.12);
        return img;
    }
    if (base == "stone") {
        QImage img = frames(64, 85, 2, [](QPainter& p, int i) { paint_stone(p, i); });
        speckle(img, img.rect(), 7, 0.16);
        return img;
    }
    // Built from the cached stone sheet. The by-value parameter gets its own copy when painted, so
    // the cached stone sheet stays unchanged.
    if (base == "stone_goal") return stones_on_goal(sprite_argb("stone"));
    if (base == "bomb") return frames(64, 85, 8, [](QPainter& p, int i) { paint_bomb(p, i); });
    if (base == "fire") return frames(64, 85, 8, [](QPainter& p, int i) { paint_fire(p, i); });
    if (base == "flag") return frames(64, 64, 4, [](QPainter& p, int i) { paint_flag(p, i); });
    // Laser and mirror pass i+1, so frame 0 draws direction 1.
    if (base == "laser") return frames(64, 90, 4, [](QPainter& p, int i) { paint_laser(p, i + 1); });
    if (base == "mirror") return frames(64, 85, 2, [](QPainter& p, int i) { paint_mirror(p, i + 1); });
    if (base == "laserL") {
        // Nine 64-wide beam frames, so 576 px.
        QImage img = new_argb(576, 64);
        paint_beams(img);
        return img;
    }
    // Four rows of five 64×90 walk frames. Row 0 is the mirrored right-facing view; rows 1..3 pass
    // facing 1, 2 and 3.
    if (base == "zor") {
        QImage img = new_argb(320, 360);
        QPainter p;
        start(p, img);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col) {
                p.save();
                p.setClipRect(64 * col, 90 * row, 64, 90);
                p.translate(64 * col, 90 * row);
                // Translating by 64 and then scaling x by -1 maps a local x to 64-x, flipping the
                // frame within its cell.
                if (row == 0) {  // facing left: the right-facing frame mirrored
                    p.translate(64, 0);
                    p.scale(-1, 1);
                }
                paint_hero(p, row == 0 ? 1 : row, col);
                p.restore();
            }
        return img;
    }
    return {};
}

}  // namespace

// A public entry that returns a freshly painted floor tile on each call.
QImage floor_tile(int theme, int goal) { return make_floor(theme, goal); }

// Each sheet is built on its first request and kept for the program's life. std::map does not move
// existing nodes on insert, so returned references stay valid. Unknown names cache a null image.
const QImage& sprite_argb(const QString& base) {
    static std::map<QString, QImage> cache;
    auto it = cache.find(base);
    if (it == cache.end()) it = cache.emplace(base, build_sheet(base)).first;
    return it->second;
}

// fx and fy pick the cell in frame units. SIZES.at throws std::out_of_range for a name not in the
// table.
QImage sprite_frame(const QString& base, int fx, int fy) {
    static const std::map<QString, QSize> SIZES = {{"wall", {64, 90}},  {"stone", {64, 85}}, {"stone_goal", {64, 85}}, {"bomb", {64, 85}},
                                                   {"fire", {64, 85}},  {"flag", {64, 64}},  {"laser", {64, 90}},
                                                   {"mirror", {64, 85}}, {"laserL", {64, 64}}, {"zor", {64, 90}}};
    QSize s = SIZES.at(base);
    return sprite_argb(base).copy(s.width() * fx, s.height() * fy, s.width(), s.height());
}

// gfx_back lays out two columns (plain, goal) by four theme rows of 64×52 tiles, so img needs at
// least 128×208.
bool draw_sprite_picture(const QString& name, QImage& img) {
    if (name == "gfx_back") {
        QPainter p(&img);
        for (int theme = 0; theme < 4; ++theme)
            for (int goal = 0; goal < 2; ++goal) p.drawImage(64 * goal, 52 * theme, make_floor(theme, goal));
        return true;
    }
    // The gfx_ prefix yields the sprite and mask_ yields the mask, each with its 4- or 5-character
    // prefix stripped. Other names, and names whose sheet is null, return false.
    bool sprite = name.startsWith("gfx_"), mask = name.startsWith("mask_");
    if (!sprite && !mask) return false;
    const QImage& argb = sprite_argb(name.mid(sprite ? 4 : 5));
    if (argb.isNull()) return false;
    if (sprite) resolve_to_sprite(argb, img);
    else resolve_to_mask(argb, img);
    return true;
}
