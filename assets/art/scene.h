// Pieces the screens are built from: level scenes made of the play-field
// sprites, glowing beams, the title lettering, backdrops.
#pragma once
#include <string>
#include <vector>

#include "assets/art/art.h"

struct Hero {
    int row = -1, col = -1;  // cell, or -1 for none
    int facing = 3, frame = 0;
};

// A scene of cells, one character each: '.' floor, 'g' goal, '#' wall,
// 'o' 'O' stones, 'G' a stone on a goal, 'b' 'B' cold and hot bomb, 'L' 'R' 'U' 'D' lasers, '\' '/'
// mirrors, 'f' flag, 'F' 'e' fire, ' ' nothing. Beams: '-' '|' '+' and the
// bend marks '4'..'9'. The picture has real alpha.
QImage scene(const std::vector<std::string>& cells, const std::vector<std::string>& beams, int theme, Hero hero);

void glow_line(QPainter& p, QPointF a, QPointF b, const QColor& c, double width);
void glow_path(QPainter& p, const QPainterPath& path, const QColor& c, double spread);
// The ZORKIN title with its gradient, outline and glow.
void title_letters(QPainter& p, const QRectF& box, double outline);
void perspective_grid(QPainter& p, const QRectF& area, double horizon, const QColor& c);
void stars(QPainter& p, const QRectF& area, int count, int seed);
