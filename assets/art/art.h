// The art generator: draws every picture of the game with QPainter.
#pragma once
#include <QImage>
#include <QString>

// Draws the stored picture `name` into `img` (already of its size, black).
void draw_picture(const QString& name, QImage& img);
// Draws the editor tile `file` into `img` (already of its size, white).
void draw_editor_tile(const QString& file, QImage& img);
