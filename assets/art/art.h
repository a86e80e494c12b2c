// The art generator: draws every picture of the game with QPainter.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

// ---- the pictures, by name (main.cpp dispatches) ----

// Draws the stored picture `name` into `img` (already of its size, black).
void draw_picture(const QString& name, QImage& img);
// Draws the editor tile `file` into `img` (already of its size, white).
void draw_editor_tile(const QString& file, QImage& img);

// sprites.cpp: sprite sheets with their masks, the floor sheet, the beams.
bool draw_sprite_picture(const QString& name, QImage& img);
// The full-colour sheet of `base` ("zor", "stone", ...) with real alpha,
// before the transparency is resolved; screens and tiles borrow from it.
const QImage& sprite_argb(const QString& base);
// One frame of a sheet (x, y in frames) with real alpha.
QImage sprite_frame(const QString& base, int fx, int fy = 0);
// The 64x52 floor tile of theme `theme`, `goal` 0 or 1.
QImage floor_tile(int theme, int goal);

// screens.cpp: screens, bars, menu pictures, buttons, cursor, icons.
bool draw_screen_picture(const QString& name, QImage& img);
// font.cpp: the font strip and the LED dot.
bool draw_font_picture(const QString& name, QImage& img);
// tiles.cpp: the editor's tile pictures (white key; magenta for the beams).
void draw_tile(const QString& file, QImage& img);
// gif_out.cpp: writes `img` as a 256-colour GIF; `key` is kept exact.
bool write_gif(const QString& path, const QImage& img, QRgb key);

// icon.cpp: the program's icon at the sizes of the hicolor theme (the list
// is repeated as ZORKIN_ICON_SIZES in art.cmake).
inline constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};
QImage draw_icon(int size);  // with real alpha
// Writes OUTDIR/icons/hicolor/NxN/apps/zorkin.png for every size.
bool write_icons(const QString& out);

// ---- common helpers (common.cpp) ----

QImage new_argb(int w, int h);  // transparent
void start(QPainter& p, QImage& img);  // anti-aliased painter
QColor mix(const QColor& a, const QColor& b, double t);
QColor shade(const QColor& c, double f);  // f < 1 darker, f > 1 lighter
// Opaque where alpha >= 128 (the colour as painted), else transparent: the
// sprite black and the mask white there, as the masked draw needs.
void resolve_to_sprite(const QImage& argb, QImage& sprite);
void resolve_to_mask(const QImage& argb, QImage& mask);
// Alpha thresholded over a key colour; non-key pixels never equal the key.
QImage resolve_over_key(const QImage& argb, QRgb key);
// A system sans-serif at a pixel size; never depends on one font being there.
QFont sans(int pixel_size, bool bold = false);
// Deterministic noise in 0..1 for textures.
double noise(int x, int y, int seed);
// The word ZORKIN in our own vector letters, fitting `box`.
QPainterPath zorkin_letters(const QRectF& box);
// Draws text with a dark outline for readability.
void outlined_text(QPainter& p, const QRectF& r, int flags, const QString& text, const QColor& fill,
                   const QColor& outline, double width);

// Colours shared by the pictures.
inline const QColor INK(26, 20, 30);         // outlines
inline const QColor ORANGE(255, 128, 0);     // menu labels
inline const QColor BEAM_CORE(255, 236, 226);
inline const QColor BEAM_GLOW(232, 44, 40);
inline const QColor BEAM_HALO(150, 16, 28);
