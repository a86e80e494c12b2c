// The 6 x 9 font strip (black ink on white) and the LED dot picture.
#include "assets/art/art.h"
#include "assets/art/font_glyphs.h"

namespace {

void draw_strip(QImage& img) {
    img.fill(Qt::white);
    for (int k = 0; k < 95; ++k)
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 5; ++x)
                if (GLYPHS[k][y][x] == '#') img.setPixel(6 * k + x, y, qRgb(0, 0, 0));
}

void draw_led(QImage& img) {
    img.fill(Qt::black);
    // the lit dot: a small blue lamp, brightest at its upper left
    img.setPixel(0, 0, qRgb(150, 210, 255));
    img.setPixel(1, 0, qRgb(70, 150, 255));
    img.setPixel(0, 1, qRgb(60, 135, 245));
    img.setPixel(1, 1, qRgb(30, 90, 210));
}

}  // namespace

bool draw_font_picture(const QString& name, QImage& img) {
    if (name == "iFont") draw_strip(img);
    else if (name == "iLed") draw_led(img);
    else return false;
    return true;
}
