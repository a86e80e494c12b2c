// The full-size pictures: intro, story, victory, end, credits, the outcome
// screens and the window's menu backdrop with its panel and logo.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "assets/art/scene.h"

namespace {

// The gradient's ends lie on r's own top and bottom, whatever part of the picture r covers.
void vertical(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Leaves the painter's font set to this size. The outline is always the same near-black.
void text(QPainter& p, const QRectF& r, int flags, const QString& s, int px, bool bold, const QColor& c,
          double outline = 1.2) {
    p.setFont(sans(px, bold));
    outlined_text(p, r, flags, s, c, QColor(10, 6, 16), outline);
}

// Draws img scaled by s with its top left at `at`; the smooth scaling comes from the hint set by
// start().
void draw_scaled(QPainter& p, const QImage& img, QPointF at, double s) {
    p.drawImage(QRectF(at, QSizeF(img.width() * s, img.height() * s)), img);
}

// ---- the intro ----

void draw_logo(QPainter& p) {
    QRadialGradient g(QPointF(320, 190), 420);
    g.setColorAt(0, QColor(30, 36, 70));
    g.setColorAt(1, QColor(4, 4, 12));
    p.fillRect(QRectF(0, 0, 640, 416), g);
    stars(p, QRectF(0, 0, 640, 416), 90, 3);
    // the emblem: a beam folded into a Z by two mirrors
    QPointF a(230, 110), b(410, 110), c(230, 250), d(410, 250);
    // The three glow_line calls form one beam: in from the left to b, diagonally down to c, then
    // out to the right. A mirror mark sits just beyond each bend, both turned -60 degrees.
    glow_line(p, QPointF(150, 110), b, QColor(255, 50, 40), 5);
    glow_line(p, b, c, QColor(255, 50, 40), 5);
    glow_line(p, c, QPointF(490, 250), QColor(255, 50, 40), 5);
    auto mirror_mark = [&](QPointF m, double angle) {
        p.save();
        p.translate(m);
        p.rotate(angle);
        QLinearGradient mg(-22, 0, 22, 0);
        mg.setColorAt(0, QColor(230, 246, 255));
        mg.setColorAt(1, QColor(110, 150, 200));
        p.setPen(QPen(INK, 2));
        p.setBrush(mg);
        p.drawRoundedRect(QRectF(-26, -5, 52, 10), 3, 3);
        p.restore();
    };
    mirror_mark(b + QPointF(8, -8), -60);
    mirror_mark(c + QPointF(-8, 8), -60);
    (void)a;
    (void)d;
    // Frame 1 of the laser sheet, the same frame scene() uses for 'R', placed at the beam's left
    // end.
    p.drawImage(QPointF(96, 52), sprite_frame("laser", 1));
    text(p, QRectF(0, 290, 640, 50), Qt::AlignCenter, QStringLiteral("TÝM ZORKIN"), 40, true, QColor(255, 150, 40), 2);
    text(p, QRectF(0, 340, 640, 30), Qt::AlignCenter, QStringLiteral("uvádí"), 20, false, QColor(220, 220, 235));
}

void draw_title_screen(QPainter& p) {
    vertical(p, QRectF(0, 0, 640, 416), QColor(12, 10, 34), QColor(60, 20, 60));
    stars(p, QRectF(0, 0, 640, 200), 70, 9);
    perspective_grid(p, QRectF(0, 200, 640, 216), 200, QColor(255, 80, 60));
    title_letters(p, QRectF(90, 34, 460, 110), 2.5);
    text(p, QRectF(0, 150, 640, 30), Qt::AlignCenter, QStringLiteral("labyrint laserů a zrcadel"), 20, true,
         QColor(240, 230, 255), 1.5);
    // A 7 x 3 scene is 448 x 194. At scale 0.8 half its width is 0.4 * 448, so x = 140.8 centres
    // it on 320. The beam rows bend at '6' and '4' where the mirrors stand.
    QImage s = scene({"#######", "R..\\.f#", "#.o/..#"}, {"", " --6", "   4"}, 0, Hero{2, 1, 3, 0});
    draw_scaled(p, s, QPointF(320 - s.width() * 0.4, 196), 0.8);
}

// ---- the story ----

const char* const STORY_TEXT =
    "Daleko za horami leží Zářivé údolí. Jeho obyvatelé odedávna střežili devatenáct vlajek, "
    "dokud je zlý vynálezce Mrakomor neukradl a neschoval v labyrintu, který hlídají rudé paprsky laserů.\n"
    "Vlajky se vydává zachránit malý, ale odvážný Zorkin. Cestou musí posouvat kameny, zrcadla i samotné "
    "lasery. Kámen paprsek zastaví, zrcadlo ho stočí o 90°. A pozor na bomby: paprsek je rozžhaví "
    "a za chvíli vybuchnou!\n"
    "Jediný dotek laseru znamená konec. Dojdi v každém patře labyrintu k vlajce, a kde vlajka není, "
    "zakryj kameny všechna označená pole.\n"
    "Hodně štěstí, Zorkine!";

void draw_story(QPainter& p) {
    vertical(p, QRectF(0, 0, 640, 416), QColor(22, 18, 40), QColor(8, 6, 16));
    QRectF panel(24, 22, 410, 372);
    p.setPen(QPen(QColor(150, 90, 30), 2));
    QLinearGradient pg(0, panel.top(), 0, panel.bottom());
    pg.setColorAt(0, QColor(250, 236, 200));
    pg.setColorAt(1, QColor(226, 200, 150));
    p.setBrush(pg);
    p.drawRoundedRect(panel, 10, 10);
    p.setPen(QPen(QColor(190, 140, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel.adjusted(6, 6, -6, -6), 6, 6);
    p.setFont(sans(26, true));
    p.setPen(QColor(150, 50, 10));
    p.drawText(QRectF(panel.left(), panel.top() + 12, panel.width(), 34), Qt::AlignCenter, QStringLiteral("Příběh"));
    p.setFont(sans(15));
    p.setPen(QColor(50, 32, 20));
    QRectF body = panel.adjusted(22, 56, -20, -14);
    // Each paragraph is wrapped into body, and the next starts 9 pixels below the rectangle the
    // previous one actually used, so the spacing follows the real text height.
    for (const QString& para : QString::fromUtf8(STORY_TEXT).split('\n')) {
        QRectF used;
        p.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, para, &used);
        body.setTop(used.bottom() + 9);
    }
    // beside the text: the hero on his way, a beam guarding the flag
    QImage s = scene({"#f#", "./L", "...", "..."}, {"", " 7", " |", " |"}, 1, Hero{3, 0, 2, 1});
    draw_scaled(p, s, QPointF(452, 70), 0.85);
    text(p, QRectF(440, 330, 190, 30), Qt::AlignCenter, QStringLiteral("Cesta k vlajce"), 16, true,
         QColor(255, 170, 60));
}

// ---- victory and the end ----

void firework(QPainter& p, QPointF c, double r, const QColor& col) {
    // Sixteen rays 22.5 degrees apart, each running from 0.3 r to r, so the burst's centre stays
    // empty.
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        glow_line(p, c + QPointF(std::cos(a) * r * 0.3, std::sin(a) * r * 0.3),
                  c + QPointF(std::cos(a) * r, std::sin(a) * r), col, 2);
    }
}

void draw_victory(QPainter& p) {
    vertical(p, QRectF(0, 0, 640, 416), QColor(20, 20, 70), QColor(240, 150, 60));
    stars(p, QRectF(0, 0, 640, 160), 60, 21);
    firework(p, QPointF(110, 90), 50, QColor(255, 90, 60));
    firework(p, QPointF(530, 80), 60, QColor(90, 200, 255));
    firework(p, QPointF(420, 150), 36, QColor(255, 220, 80));
    text(p, QRectF(0, 24, 640, 70), Qt::AlignCenter, QStringLiteral("VÍTĚZSTVÍ!"), 56, true, QColor(255, 226, 90), 2.5);
    // the hero on a hill of floor tiles with all the flags behind him
    QImage s = scene({"f.f.f", ".....", " ... "}, {}, 0, Hero{1, 2, 3, 0});
    draw_scaled(p, s, QPointF(320 - s.width() * 0.75, 130), 1.5);
    text(p, QRectF(0, 366, 640, 30), Qt::AlignCenter,
         QStringLiteral("Všech devatenáct vlajek se vrátilo do Zářivého údolí!"), 18, true, QColor(255, 255, 255), 1.5);
}

void draw_end(QPainter& p) {
    vertical(p, QRectF(0, 0, 640, 416), QColor(16, 12, 40), QColor(200, 90, 70));
    stars(p, QRectF(0, 0, 640, 200), 110, 33);
    QRadialGradient sun(QPointF(320, 300), 120);
    sun.setColorAt(0, QColor(255, 220, 140));
    sun.setColorAt(0.35, QColor(255, 160, 80, 200));
    sun.setColorAt(1, QColor(255, 120, 60, 0));
    // The pen stays off for both the sun and the hills.
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(320, 300), 120, 120);
    QPainterPath hills;
    hills.moveTo(0, 416);
    hills.lineTo(0, 320);
    hills.cubicTo(120, 270, 200, 330, 320, 300);
    hills.cubicTo(440, 270, 540, 330, 640, 290);
    hills.lineTo(640, 416);
    p.setBrush(QColor(24, 16, 34));
    p.drawPath(hills);
    // the hero and his flag on the hilltop, small against the evening
    p.drawImage(QPointF(300, 226), sprite_frame("flag", 1));
    p.drawImage(QPointF(262, 218), sprite_frame("zor", 0, 1));
    title_letters(p, QRectF(170, 40, 300, 70), 2);
    text(p, QRectF(0, 120, 640, 60), Qt::AlignCenter, QStringLiteral("KONEC"), 44, true, QColor(255, 236, 200), 2);
    text(p, QRectF(0, 360, 640, 30), Qt::AlignCenter, QStringLiteral("Děkujeme za hraní!"), 18, true,
         QColor(255, 220, 190), 1.5);
}

void draw_credits(QPainter& p) {
    vertical(p, QRectF(0, 0, 640, 416), QColor(14, 14, 30), QColor(4, 4, 10));
    perspective_grid(p, QRectF(0, 300, 640, 116), 300, QColor(80, 120, 255));
    title_letters(p, QRectF(200, 16, 240, 60), 1.8);
    text(p, QRectF(0, 80, 640, 26), Qt::AlignCenter, QStringLiteral("Tvůrci hry"), 20, true, QColor(255, 150, 40));
    struct Line {
        const char* role;
        const char* who;
    };
    // Each line pairs a right-aligned role ending at x 310 with a left-aligned name starting at x
    // 330. At 32 pixels per line, the five lines run from y 120 to 248.
    const Line lines[] = {{"Námět a pravidla", "tým Zorkin"},
                          {"Programování", "tým Zorkin"},
                          {"Grafika", "tým Zorkin, kreslená kódem"},
                          {"Návrh úrovní", "tým Zorkin"},
                          {"Testování", "celý tým Zorkin"}};
    double y = 120;
    for (const Line& l : lines) {
        text(p, QRectF(60, y, 250, 24), Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(l.role), 16, false,
             QColor(180, 190, 220));
        text(p, QRectF(330, y, 280, 24), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(l.who), 16, true,
             QColor(255, 255, 255));
        y += 32;
    }
    p.drawImage(QPointF(40, 250), sprite_frame("zor", 1, 1));
    p.drawImage(QPointF(536, 262), sprite_frame("flag", 2));
    text(p, QRectF(0, 372, 640, 24), Qt::AlignCenter, QStringLiteral("Klikni kamkoli pro návrat do menu"), 14, false,
         QColor(150, 150, 170));
}

// ---- the outcome screens: their lower right stays dark for the LED texts ----

void led_panel(QPainter& p) {
    // Spans x 204 to 624 and y 286 to 408, right of and below the scenes drawn at x 24.
    QRectF r(204, 286, 420, 122);
    p.setPen(QPen(QColor(60, 70, 110), 1.5));
    p.setBrush(QColor(6, 8, 16));
    p.drawRoundedRect(r, 8, 8);
}

// The win's headline, what was done, and a scene of it.
void draw_won(QPainter& p, const QString& deed, const QImage& s) {
    vertical(p, QRectF(0, 0, 640, 416), QColor(12, 40, 60), QColor(6, 10, 22));
    QRadialGradient halo(QPointF(110, 250), 150);
    halo.setColorAt(0, QColor(255, 230, 120, 120));
    halo.setColorAt(1, QColor(255, 230, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(110, 250), 150, 150);
    text(p, QRectF(0, 40, 640, 60), Qt::AlignCenter, QStringLiteral("ÚROVEŇ SPLNĚNA!"), 44, true,
         QColor(130, 240, 120), 2.5);
    text(p, QRectF(0, 100, 640, 30), Qt::AlignCenter, deed, 18, false, QColor(220, 240, 255), 1.2);
    // goal_ticks must use this same point and scale to land on the scene's cells. A 2 x 2 scene is
    // 128 x 142, about 166 x 185 scaled, so it ends at x 190, left of the LED panel.
    draw_scaled(p, s, QPointF(24, 190), 1.3);
    led_panel(p);
}

// Stones standing on goals at cells (row, col) of a scene drawn at `at` and
// scale `s`: a green tick on each says the goal is covered.
void goal_ticks(QPainter& p, QPointF at, double s, const std::vector<QPoint>& cells) {
    for (const QPoint& cell : cells) {
        // Here a QPoint carries the row in x and the column in y. The tick is centred in the cell,
        // 30 pixels below its top: cell (0, 1) at (24, 190) and scale 1.3 gives (148.8, 229). The
        // tick's own size is not scaled.
        const QPointF c = at + QPointF(s * (64 * cell.y() + 32), s * (52 * cell.x() + 30));
        QPainterPath tick;
        tick.moveTo(c + QPointF(-12, 0));
        tick.lineTo(c + QPointF(-3, 9));
        tick.lineTo(c + QPointF(13, -10));
        p.setBrush(Qt::NoBrush);
        // A wide dark stroke under a narrower green one gives the tick its outline.
        p.setPen(QPen(QColor(10, 30, 10), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.setPen(QPen(QColor(120, 240, 110), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
}

void draw_won_goals(QPainter& p) {
    // The three 'G' cells of this scene are exactly the three points ticked below.
    draw_won(p, QStringLiteral("Zorkin zakryl kameny všechny cíle."), scene({"GG", ".G"}, {}, 2, Hero{1, 0, 2, 0}));
    goal_ticks(p, QPointF(24, 190), 1.3, {QPoint(0, 0), QPoint(0, 1), QPoint(1, 1)});
}

void draw_dead(QPainter& p) {
    vertical(p, QRectF(0, 0, 640, 416), QColor(70, 8, 12), QColor(8, 2, 4));
    // a beam cutting across the top of the screen
    glow_line(p, QPointF(0, 170), QPointF(640, 150), QColor(255, 40, 30), 4);
    text(p, QRectF(0, 40, 640, 60), Qt::AlignCenter, QStringLiteral("ZASAŽEN!"), 48, true, QColor(255, 90, 60), 2.5);
    text(p, QRectF(0, 100, 640, 30), Qt::AlignCenter, QStringLiteral("Laser nebo oheň byl rychlejší."), 18, false,
         QColor(255, 210, 200), 1.2);
    // Hero{} has row and column -1, so no hero appears: an emitter above fire, with one beam cell
    // to its right.
    QImage s = scene({"R.", "e."}, {" -"}, 3, Hero{});
    draw_scaled(p, s, QPointF(24, 196), 1.3);
    led_panel(p);
}

// ---- the window and the menus ----

void draw_form_background(QPainter& p) {
    // Shared by Form1 and pVorn. The stars and grid use fixed seeds and positions, so every call
    // paints the same pixels.
    vertical(p, QRectF(0, 0, 640, 480), QColor(10, 10, 28), QColor(36, 14, 40));
    stars(p, QRectF(0, 0, 640, 240), 80, 41);
    perspective_grid(p, QRectF(0, 250, 640, 230), 250, QColor(255, 90, 40));
}

void draw_form(QPainter& p) {
    draw_form_background(p);
    // play pieces at both sides of the menu panel
    QImage left = scene({"R.\\", "#..", "..."}, {" -6", "  |", "  |"}, 2, Hero{});
    draw_scaled(p, left, QPointF(-8, 250), 0.85);
    QImage right = scene({".f.", "...", ".O."}, {}, 1, Hero{1, 0, 0, 1});
    draw_scaled(p, right, QPointF(480, 250), 0.85);
    p.setFont(sans(11));
    p.setPen(QColor(140, 120, 150));
    p.drawText(QRectF(0, 452, 632, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("© tým Zorkin"));
}

void draw_vorn(QPainter& p) {
    // The whole form backdrop is painted off-screen and only the 120 x 42 region at (260, 85) is
    // copied, so pVorn's ground is exactly those backdrop pixels. The letters go on top.
    QImage bg(640, 480, QImage::Format_RGB32);
    QPainter q;
    start(q, bg);
    draw_form_background(q);
    q.end();
    p.drawImage(0, 0, bg, 260, 85, 120, 42);
    title_letters(p, QRectF(6, 5, 108, 32), 1.2);
}

void draw_menu_panel(QPainter& p) {
    vertical(p, QRectF(0, 0, 250, 200), QColor(40, 38, 44), QColor(24, 22, 28));
    p.setPen(Qt::NoPen);
    // Stripes are 14 pixels apart and 6 wide, each slanting 200 pixels left over the panel's
    // height. Starting at i = -10 covers the lower left, and running to 29 covers the upper right.
    for (int i = -10; i < 30; ++i) {  // faint diagonal brushing
        p.setBrush(QColor(255, 255, 255, 6));
        p.drawPolygon(QPolygonF({QPointF(i * 14, 0), QPointF(i * 14 + 6, 0), QPointF(i * 14 - 194, 200),
                                 QPointF(i * 14 - 200, 200)}));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(10, 8, 12), 2));
    p.drawRect(QRectF(1, 1, 248, 198));
    p.setPen(QPen(QColor(170, 84, 10), 1.4));
    p.drawRoundedRect(QRectF(5, 5, 240, 190), 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawLine(QPointF(8, 2.5), QPointF(242, 2.5));
    // Four rivets inset 11 pixels from the corners, lit from the upper left by the offset gradient
    // centre.
    for (QPointF c : {QPointF(11, 11), QPointF(239, 11), QPointF(11, 189), QPointF(239, 189)}) {
        QRadialGradient g(c + QPointF(-1, -1), 3);
        g.setColorAt(0, QColor(200, 190, 180));
        g.setColorAt(1, QColor(70, 60, 56));
        p.setPen(QPen(QColor(10, 8, 12), 0.8));
        p.setBrush(g);
        p.drawEllipse(c, 2.6, 2.6);
    }
}

void draw_loading(QPainter& p) {
    p.fillRect(QRectF(0, 0, 90, 20), Qt::black);
    p.setPen(Qt::NoPen);
    QRadialGradient g(QPointF(7, 10), 5);
    g.setColorAt(0, QColor(255, 200, 190));
    g.setColorAt(0.5, QColor(255, 50, 40));
    g.setColorAt(1, QColor(255, 50, 40, 0));
    p.setBrush(g);
    p.drawEllipse(QPointF(7, 10), 5, 5);
    p.setFont(sans(12));
    p.setPen(QColor(200, 200, 210));
    p.drawText(QRectF(15, 0, 75, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Načítám..."));
}

void draw_bar(QPainter& p, bool top) {
    vertical(p, QRectF(0, 0, 640, 32), QColor(46, 46, 58), QColor(18, 18, 24));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(0, 0.5), QPointF(640, 0.5));
    QLinearGradient line(0, 0, 640, 0);
    line.setColorAt(0, QColor(120, 40, 10));
    line.setColorAt(0.5, QColor(255, 120, 20));
    line.setColorAt(1, QColor(120, 40, 10));
    p.setPen(QPen(QBrush(line), 2));
    // The orange line runs along the bottom edge of the top bar and the top edge of the bottom
    // bar; only the top bar carries the title.
    double y = top ? 31 : 1;
    p.drawLine(QPointF(0, y), QPointF(640, y));
    for (double x : {80.0, 560.0, 628.0}) {
        QRadialGradient g(QPointF(x - 1, 15), 4);
        g.setColorAt(0, QColor(170, 170, 180));
        g.setColorAt(1, QColor(50, 50, 60));
        p.setPen(QPen(QColor(8, 8, 12), 0.8));
        p.setBrush(g);
        p.drawEllipse(QPointF(x, 16), 3, 3);
    }
    if (top) title_letters(p, QRectF(270, 6, 100, 20), 1);
}

void draw_close_button(QPainter& p) {
    p.fillRect(QRectF(0, 0, 120, 40), QColor(16, 14, 26));
    // Three 40-pixel looks side by side. Look 0 is plain; look 1 is brighter with an orange halo;
    // look 2 is darker, with a weaker highlight, and one pixel lower.
    for (int look = 0; look < 3; ++look) {
        QPointF c(40 * look + 20, 20 + (look == 2 ? 1 : 0));
        if (look == 1) {
            QRadialGradient h(c, 19);
            h.setColorAt(0.6, QColor(255, 120, 60, 160));
            h.setColorAt(1, QColor(255, 120, 60, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(h);
            p.drawEllipse(c, 19, 19);
        }
        QColor base = look == 0 ? QColor(190, 40, 30) : look == 1 ? QColor(240, 70, 40) : QColor(130, 24, 20);
        QRadialGradient g(c + QPointF(-4, -5), 18);
        // shade 1.5 lifts the highlight halfway to white, 1.1 gives the third look a flatter face,
        // and 0.6 darkens the rim.
        g.setColorAt(0, shade(base, look == 2 ? 1.1 : 1.5));
        g.setColorAt(1, shade(base, 0.6));
        p.setPen(QPen(INK, 1.6));
        p.setBrush(g);
        p.drawEllipse(c, 14, 14);
        double k = 6;
        p.setPen(QPen(QColor(255, 245, 235), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
        p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
    }
}

// The pointer: an orange arrow with its tip on the top-left pixel. Pure black
// is its transparent colour, so the arrow itself never uses pure black.
void draw_cursor(QImage& img) {
    // Drawn with real alpha first and flattened below: transparent pixels become the black key,
    // and any opaque pure black would be nudged to (1, 1, 1).
    QImage art = new_argb(32, 32);
    QPainter p;
    start(p, art);
    QPolygonF arrow({QPointF(1, 1), QPointF(1, 23), QPointF(6.5, 18), QPointF(11, 27.5), QPointF(15, 25.5),
                     QPointF(10.5, 16.5), QPointF(17.5, 16.5)});
    QLinearGradient g(0, 0, 14, 26);
    g.setColorAt(0, QColor(255, 220, 120));
    g.setColorAt(1, QColor(240, 110, 10));
    p.setPen(QPen(QColor(36, 24, 20), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setBrush(g);
    p.drawPolygon(arrow);
    p.end();
    // img is replaced by a new 32 x 32 RGB32 image, whatever size it came in with.
    img = resolve_over_key(art, qRgb(0, 0, 0));
}

// Eight 25 x 25 tool icons: hero, floor, wall, stone, bomb, laser, mirror, flag.
void draw_tool_icons(QPainter& p) {
    struct Icon {
        const char* base;
        int frame, row;
    };
    // The second icon has an empty base, so it shows only its goal floor tile.
    const Icon icons[8] = {{"zor", 0, 3},   {"", 0, 0},    {"wall", 0, 0},  {"stone", 0, 0},
                           {"bomb", 0, 0},  {"laser", 1, 0}, {"mirror", 0, 0}, {"flag", 0, 0}};
    for (int i = 0; i < 8; ++i) {
        QRectF cell(25 * i, 0, 25, 25);
        // The 64 x 52 floor tile is squeezed into the 25 x 25 cell.
        p.drawImage(cell, floor_tile(0, i == 1 ? 1 : 0));
        if (!*icons[i].base) continue;
        QImage f = sprite_frame(icons[i].base, icons[i].frame, icons[i].row);
        QRect box;
        // The box is the union of the pixels that are at least half opaque, the same threshold the
        // resolvers use. The wall instead keeps its whole frame.
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                if (qAlpha(f.pixel(x, y)) >= 128) box |= QRect(x, y, 1, 1);
        if (QString(icons[i].base) == "wall") box = f.rect();
        // The box is fitted into 23 x 23 keeping its proportions, centred horizontally and
        // standing on y = 24: a 40 x 50 box scales by 0.46 to 18.4 x 23.
        double s = std::min(23.0 / box.width(), 23.0 / box.height());
        QSizeF sz(box.width() * s, box.height() * s);
        p.drawImage(QRectF(cell.center().x() - sz.width() / 2, 24 - sz.height(), sz.width(), sz.height()), f.copy(box));
    }
}

}  // namespace

bool draw_screen_picture(const QString& name, QImage& img) {
    // The cursor replaces img outright, so it is handled before any painter is begun on img.
    if (name == "cursor") {
        draw_cursor(img);
        return true;
    }
    QPainter p;
    start(p, img);
    bool known = true;
    if (name == "logo") draw_logo(p);
    else if (name == "LOGO2") draw_title_screen(p);
    else if (name == "STORY") draw_story(p);
    else if (name == "VICTORY") draw_victory(p);
    else if (name == "ENDk") draw_end(p);
    else if (name == "credits") draw_credits(p);
    else if (name == "pWin")
        draw_won(p, QStringLiteral("Zorkin došel až k vlajce."), scene({".f", ".."}, {}, 2, Hero{1, 0, 2, 0}));
    else if (name == "pWinGoals") draw_won_goals(p);
    else if (name == "pDead") draw_dead(p);
    else if (name == "Form1") draw_form(p);
    else if (name == "pVorn") draw_vorn(p);
    else if (name == "back_menu_sh") draw_menu_panel(p);
    else if (name == "loading") draw_loading(p);
    else if (name == "ListaH") draw_bar(p, true);
    else if (name == "listaD") draw_bar(p, false);
    else if (name == "gfx_btn_close") draw_close_button(p);
    else if (name == "tool_icons") draw_tool_icons(p);
    else known = false;
    // For an unknown name nothing is drawn and false lets draw_picture ask the font and sprite
    // drawers. The painter ends when p goes out of scope.
    return known;
}
