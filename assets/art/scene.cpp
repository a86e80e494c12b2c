// Little level scenes built from the play-field sprites, for the screens.
#include "assets/art/scene.h"

#include <cmath>
#include <map>

namespace {

// Object sprite of a scene character; false when the cell holds none.
bool object_of(char c, QString& base, int& frame) {
    // Maps scene characters to a sprite sheet and frame. 'G' is a plain stone; its goal shows only
    // in the floor drawn under it.
    static const std::map<char, std::pair<const char*, int>> OBJECTS = {
        {'#', {"wall", 0}},   {'o', {"stone", 0}},  {'O', {"stone", 1}},  {'b', {"bomb", 0}},  {'B', {"bomb", 7}},
        {'L', {"laser", 0}},  {'R', {"laser", 1}},  {'U', {"laser", 2}},  {'D', {"laser", 3}}, {'\\', {"mirror", 0}},
        {'/', {"mirror", 1}}, {'f', {"flag", 0}},   {'F', {"fire", 7}},   {'e', {"fire", 3}},
        {'G', {"stone", 0}}};
    auto it = OBJECTS.find(c);
    if (it == OBJECTS.end()) return false;
    base = it->second.first;
    frame = it->second.second;
    return true;
}

}  // namespace

QImage scene(const std::vector<std::string>& cells, const std::vector<std::string>& beams, int theme, Hero hero) {
    // The column count comes from the first row, so every row must be at least that long.
    int rows = int(cells.size()), cols = int(cells[0].size());
    // Cells are 64 x 52. The 38 extra rows hold the last row's floor, which is drawn 28 pixels
    // below its cell and ends at 52 * rows + 28.
    QImage img = new_argb(64 * cols, 52 * rows + 38);
    QPainter p;
    start(p, img);
    // All floors go first so that objects drawn later overlap the floors of neighbouring cells.
    // Walls and blank cells get no floor; 'g' and 'G' get the goal floor.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (cells[r][c] != '#' && cells[r][c] != ' ')
                p.drawImage(64 * c, 52 * r + 28, floor_tile(theme, cells[r][c] == 'g' || cells[r][c] == 'G'));
    // Rows are drawn from the top, so each row's sprites overlap the row above. Within a cell the
    // order is object, then hero, then beam.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            QString base;
            int frame = 0;
            if (object_of(cells[r][c], base, frame)) {
                // Flags take frame (c + r) % 4, so neighbouring flags show different frames.
                if (base == "flag") frame = (c + r) % 4;
                p.drawImage(64 * c, 52 * r, sprite_frame(base, frame));
            }
            if (hero.row == r && hero.col == c) p.drawImage(64 * c, 52 * r, sprite_frame("zor", hero.frame, hero.facing));
            if (r < int(beams.size()) && c < int(beams[r].size())) {
                static const std::string MARKS = "-|+456789";
                // The mark's position in MARKS is the laserL frame: '-' 0, '|' 1, '+' 2, and '4'
                // to '9' give 3 to 8. Beam rows may be shorter or missing; such cells get no beam.
                auto at = MARKS.find(beams[r][c]);
                if (at != std::string::npos) {
                    bool below_emitter = r > 0 && std::string("LRUD").find(cells[r - 1][c]) != std::string::npos;
                    QImage b = sprite_frame("laserL", int(at));
                    // Under an emitter only the lower 24 rows of the beam frame are drawn, so the
                    // beam does not paint over the emitter in the cell above.
                    if (below_emitter) p.drawImage(64 * c, 52 * r + 28, b.copy(0, 28, 64, 24));
                    else p.drawImage(64 * c, 52 * r, b.copy(0, 0, 64, 52));
                }
            }
        }
    }
    return img;
}

void glow_line(QPainter& p, QPointF a, QPointF b, const QColor& c, double width) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    // Four additive halos are drawn widest first; width 5 gives pens of 36, 27, 18 and 9 pixels at
    // alpha 28 each. The overlaps stack up, so the glow brightens towards the centre.
    for (int i = 4; i >= 1; --i) {
        QColor g = c;
        g.setAlpha(28);
        p.setPen(QPen(g, width * i * 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Then come the solid beam and a core 0.4 as wide, mixed 70 percent towards white.
    // save/restore gives back the caller's pen and composition mode.
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(mix(c, Qt::white, 0.7), width * 0.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.restore();
}

void glow_path(QPainter& p, const QPainterPath& path, const QColor& c, double spread) {
    p.save();
    // Six translucent strokes from spread * 2 down to spread / 3, at alpha 22 each. Only the
    // outline glows; the path is not filled.
    for (int i = 6; i >= 1; --i) {
        QColor g = c;
        g.setAlpha(22);
        p.setPen(QPen(g, spread * i / 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.restore();
}

void title_letters(QPainter& p, const QRectF& box, double outline) {
    QPainterPath z = zorkin_letters(box);
    // The order matters: glow first, then a dark stroke shifted right and down as a shadow, then
    // the gradient fill with a thin outline over both.
    glow_path(p, z, QColor(255, 90, 20), outline * 5);
    p.setPen(QPen(INK, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(z.translated(outline * 0.8, outline * 1.2));
    QLinearGradient g(0, box.top(), 0, box.bottom());
    g.setColorAt(0, QColor(255, 240, 150));
    g.setColorAt(0.45, QColor(255, 170, 30));
    g.setColorAt(0.55, QColor(240, 110, 10));
    g.setColorAt(1, QColor(200, 50, 10));
    p.setPen(QPen(QColor(60, 16, 6), outline, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setBrush(g);
    p.drawPath(z);
}

void perspective_grid(QPainter& p, const QRectF& area, double horizon, const QColor& c) {
    p.save();
    p.setClipRect(area);
    double cx = area.center().x();
    // 29 rays start 8 pixels apart on the horizon and fan out to 90 pixels apart 200 pixels below
    // the area. The clip trims them to the area.
    for (int i = -14; i <= 14; ++i) {
        QColor g = c;
        g.setAlpha(90);
        p.setPen(QPen(g, 1.2));
        p.drawLine(QPointF(cx + i * 8, horizon), QPointF(cx + i * 90, area.bottom() + 200));
    }
    for (int k = 0; k < 14; ++k) {
        // Horizontal lines sit 3 * 1.32^k below the horizon, so the spacing grows downwards: k = 0
        // is 3 pixels down, k = 5 about 12. Alpha rises by 12 per line up to 150.
        double y = horizon + std::pow(1.32, k) * 3;
        if (y > area.bottom()) break;
        QColor g = c;
        g.setAlpha(std::min(150, 40 + k * 12));
        p.setPen(QPen(g, 1.0 + k * 0.08));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    p.restore();
}

void stars(QPainter& p, const QRectF& area, int count, int seed) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Position and brightness come from noise of the star's index with second arguments 1, 2
        // and 3, so a seed always gives the same sky. Brightness b sets alpha from 60 to 220 and
        // radius from 0.5 to 1.5.
        double x = area.left() + noise(i, 1, seed) * area.width(), y = area.top() + noise(i, 2, seed) * area.height();
        double b = noise(i, 3, seed);
        p.setBrush(QColor(255, 255, 255, int(60 + 160 * b)));
        p.drawEllipse(QPointF(x, y), 0.5 + b, 0.5 + b);
    }
    p.restore();
}
