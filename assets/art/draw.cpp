// Placeholder artwork: every sheet transparent, every screen plain.
#include "assets/art/art.h"

// Fills each picture plainly: mask_ pictures and the font strip white, iLed a 2 x 2 blue dot on
// black, back_menu_sh dark grey, and everything else black.
void draw_picture(const QString& name, QImage& img) {
    if (name.startsWith("mask_")) img.fill(Qt::white);
    else if (name == "iFont") img.fill(Qt::white);
    else if (name == "iLed") {
        img.fill(Qt::black);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) img.setPixel(x, y, qRgb(80, 160, 255));
    } else if (name == "back_menu_sh") img.fill(QColor(32, 32, 32));
    else img.fill(Qt::black);
}

void draw_editor_tile(const QString&, QImage& img) { img.fill(Qt::white); }
