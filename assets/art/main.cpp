// zorkin-art OUTDIR: draws every picture, writes OUTDIR/pictures.pak for the
// program and the editor tiles into OUTDIR/gfx/editor_gfx/.
// zorkin-art --sheet OUT.png: one contact sheet of every picture, for review.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <fstream>

#include "assets/art/art.h"
#include "assets/pak.h"
#include "assets/picture_list.h"

namespace {

struct Entry {
    const char* name;
    int width, height;
};

const Entry PICTURES[] = {
#define ZORKIN_ENTRY(id, name, w, h) {name, w, h},
    ZORKIN_PICTURES(ZORKIN_ENTRY)
#undef ZORKIN_ENTRY
};

QImage render_picture(const Entry& e) {
    QImage img(e.width, e.height, QImage::Format_RGB32);
    img.fill(Qt::black);
    draw_picture(e.name, img);
    return img.convertToFormat(QImage::Format_RGB32);
}

std::vector<uint8_t> picture_bytes(const QImage& img) {
    std::vector<uint8_t> out;
    pak_put_u32(out, img.width());
    pak_put_u32(out, img.height());
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) pak_put_u32(out, 0xFF000000u | row[x]);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorkin-art OUTDIR\n");
        return 2;
    }
    QString out = QString::fromLocal8Bit(argv[1]);
    std::vector<PakEntry> entries;
    for (const Entry& e : PICTURES) entries.push_back({e.name, picture_bytes(render_picture(e))});
    std::vector<uint8_t> pak = pak_write(entries);
    QDir().mkpath(out + "/gfx/editor_gfx");
    std::ofstream f((out + "/pictures.pak").toStdString(), std::ios::binary);
    f.write(reinterpret_cast<const char*>(pak.data()), static_cast<std::streamsize>(pak.size()));
    if (!f) {
        std::fprintf(stderr, "zorkin-art: cannot write %s/pictures.pak\n", argv[1]);
        return 1;
    }
    return 0;
}
