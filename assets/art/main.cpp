// zorkin-art OUTDIR: draws every picture, writes OUTDIR/pictures.pak for the
// program, the editor tiles into OUTDIR/gfx/editor_gfx/ and the icons into
// OUTDIR/icons/.
// zorkin-art --sheet OUT.png: one contact sheet of every picture, for review.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <zlib.h>

#include "assets/art/art.h"
#include "assets/pak.h"
#include "assets/picture_list.h"

namespace {

struct Entry {
    const char* name;
    int width, height;
};

// One entry per picture from the list macro, in list order. The pak is built in this order.
const Entry PICTURES[] = {
#define ZORKIN_ENTRY(id, name, w, h) {name, w, h},
    ZORKIN_PICTURES(ZORKIN_ENTRY)
#undef ZORKIN_ENTRY
};

const Entry TILES[] = {
#define ZORKIN_ENTRY(id, file, w, h) {file, w, h},
    ZORKIN_EDITOR_TILES(ZORKIN_ENTRY)
#undef ZORKIN_ENTRY
};

QImage render_picture(const Entry& e) {
    // Each picture starts black at its listed size. A drawer may paint over it or replace it, and
    // the conversion makes the result RGB32 either way.
    QImage img(e.width, e.height, QImage::Format_RGB32);
    img.fill(Qt::black);
    draw_picture(e.name, img);
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage render_tile(const Entry& e) {
    // Editor tiles start white, which is the key colour of every tile except laserL.gif.
    QImage img(e.width, e.height, QImage::Format_RGB32);
    img.fill(Qt::white);
    draw_editor_tile(e.name, img);
    return img.convertToFormat(QImage::Format_RGB32);
}

// Width, height, then the 0xffRRGGBB pixels deflated: the drawn pictures
// shrink to a tenth, and the program keeps only the packed form in memory.
std::vector<uint8_t> picture_bytes(const QImage& img) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // Alpha is forced to 0xFF, so only the colour decides the stored bytes.
        for (int x = 0; x < img.width(); ++x) pak_put_u32(pixels, 0xFF000000u | row[x]);
    }
    std::vector<uint8_t> out;
    pak_put_u32(out, img.width());
    pak_put_u32(out, img.height());
    // compressBound is the worst-case deflated size. The buffer is cut back to the real size that
    // compress2 reports, after the 8 header bytes.
    uLongf packed = compressBound(pixels.size());
    out.resize(8 + packed);
    if (compress2(out.data() + 8, &packed, pixels.data(), pixels.size(), Z_BEST_COMPRESSION) != Z_OK) {
        std::fprintf(stderr, "zorkin-art: cannot deflate a picture\n");
        // A deflate failure ends the whole program instead of producing an incomplete pak.
        std::exit(1);
    }
    out.resize(8 + packed);
    return out;
}

int write_outputs(const QString& out) {
    std::vector<PakEntry> entries;
    for (const Entry& e : PICTURES) entries.push_back({e.name, picture_bytes(render_picture(e))});
    std::vector<uint8_t> pak = pak_write(entries);
    // The editor folder is created up front, before any tile is written into it.
    QDir().mkpath(out + "/gfx/editor_gfx");
    std::ofstream f((out + "/pictures.pak").toStdString(), std::ios::binary);
    f.write(reinterpret_cast<const char*>(pak.data()), static_cast<std::streamsize>(pak.size()));
    // Checked after the write, so both a file that could not be opened and a failed write end up
    // here.
    if (!f) {
        std::fprintf(stderr, "zorkin-art: cannot write %s/pictures.pak\n", qPrintable(out));
        return 1;
    }
    for (const Entry& e : TILES) {
        // laserL.gif is keyed on magenta and every other tile on white, matching the backgrounds
        // the tile pictures use.
        QRgb key = QString(e.name) == "laserL.gif" ? qRgb(255, 0, 255) : qRgb(255, 255, 255);
        QString path = out + "/gfx/editor_gfx/" + e.name;
        if (!write_gif(path, render_tile(e), key)) {
            std::fprintf(stderr, "zorkin-art: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return write_icons(out) ? 0 : 1;
}

// Every picture at 1:1 with its name, flowed into rows on a grey ground.
int write_sheet(const QString& path) {
    std::vector<std::pair<QString, QImage>> items;
    for (const Entry& e : PICTURES) items.emplace_back(e.name, render_picture(e));
    for (const Entry& e : TILES) items.emplace_back(QString("editor_gfx/") + e.name, render_tile(e));
    for (int size : ICON_SIZES) items.emplace_back(QString("icon"), draw_icon(size));
    const int width = 1320, gap = 12, label = 16;
    // A tall canvas is filled and then cropped to the height actually used.
    QImage sheet(width, 6000, QImage::Format_RGB32);
    sheet.fill(QColor(96, 98, 110));
    QPainter p(&sheet);
    p.setFont(sans(12, true));
    int x = gap, y = gap, row_h = 0;
    for (auto& [name, img] : items) {
        QString caption = QString("%1  %2x%3").arg(name).arg(img.width()).arg(img.height());
        int w = std::max(img.width(), p.fontMetrics().horizontalAdvance(caption));
        // An item that would cross the right margin starts a new row below the tallest item of the
        // current one. Each item takes the width of its picture or its caption, whichever is
        // larger.
        if (x + w > width - gap) x = gap, y += row_h + gap, row_h = 0;
        p.setPen(Qt::white);
        p.drawText(QRect(x, y, w, label), Qt::AlignLeft | Qt::AlignVCenter, caption);
        p.drawImage(x, y + label, img);
        x += w + gap;
        row_h = std::max(row_h, img.height() + label);
    }
    p.end();
    return sheet.copy(0, 0, width, y + row_h + gap).save(path) ? 0 : 1;
}

}  // namespace

void draw_picture(const QString& name, QImage& img) {
    // The drawers are asked in turn and the first that knows the name wins. An unknown name keeps
    // the black it was given, and only a warning is printed.
    if (draw_screen_picture(name, img) || draw_font_picture(name, img) || draw_sprite_picture(name, img)) return;
    std::fprintf(stderr, "zorkin-art: no artwork for %s\n", qPrintable(name));
}

void draw_editor_tile(const QString& file, QImage& img) { draw_tile(file, img); }

int main(int argc, char** argv) {
    // The offscreen platform is set before QGuiApplication exists, so painting and fonts work
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit codes: 0 on success, 1 when writing fails, 2 for a wrong command line.
    if (argc == 3 && QString(argv[1]) == "--sheet") return write_sheet(QString::fromLocal8Bit(argv[2]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorkin-art OUTDIR | zorkin-art --sheet OUT.png\n");
        return 2;
    }
    return write_outputs(QString::fromLocal8Bit(argv[1]));
}
