/*
 * Decodes a GIF file with giflib and turns its first image into a Picture of packed 0xFF-topped
 * RGB pixels; the canvas takes the file's screen size, and the image is painted at its own offset
 * over 0xFF000000.
 */
#include "platform/gif.h"

#include <gif_lib.h>

bool load_gif(const std::string& path, Picture& out) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return false;
    // The whole file is decoded before checking, and screens over 4096 pixels on a side are
    // refused, which bounds the pixel buffer.
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SWidth > 0 && gif->SHeight > 0 &&
              gif->SWidth <= 4096 && gif->SHeight <= 4096;
    if (ok) {
        const SavedImage& img = gif->SavedImages[0];
        // The image's own colour table wins; with neither table the load fails and `out` is left
        // untouched.
        const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        ok = map != nullptr;
        if (ok) {
            out.width = gif->SWidth;
            out.height = gif->SHeight;
            out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0xFF000000u);
            const GifImageDesc& d = img.ImageDesc;
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    int px = d.Left + x, py = d.Top + y;
                    // Pixels outside the screen, and indexes past the table, keep the fill colour.
                    if (px < 0 || py < 0 || px >= out.width || py >= out.height) continue;
                    int index = img.RasterBits[static_cast<size_t>(y) * d.Width + x];
                    if (index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    out.pixels[static_cast<size_t>(py) * out.width + px] =
                        0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
                }
            }
        }
    }
    // Reached on success and on every failure after open.
    DGifCloseFile(gif, &error);
    return ok;
}
