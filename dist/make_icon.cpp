// valdane-icon: the program's icon for the desktop, cut from the title picture of the built
// data (the castle on its island under the evening sky), in the sizes desktops ask for, with
// rounded corners.
//
//   valdane-icon PICTURE_FOLDER OUT_FOLDER    writes OUT_FOLDER/<size>.png for each size
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "present/image_catalog.h"

namespace {

// The square of the title picture the icon shows: the castle with its flags.
constexpr int kLeft = 212, kTop = 157, kSide = 208;
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

// The colour of a picture point: red + 256 green + 65536 blue.
struct CRgb {
    double r = 0, g = 0, b = 0;
};

bool WriteIcon(const valdane::CDib& dib, int size, const std::string& path) {
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
    const double scale = static_cast<double>(kSide) / size;
    const double radius = size / 7.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The average of the picture points under this icon point.
            CRgb sum;
            int count = 0;
            int x0 = kLeft + static_cast<int>(x * scale),
                x1 = kLeft + static_cast<int>((x + 1) * scale);
            int y0 = kTop + static_cast<int>(y * scale),
                y1 = kTop + static_cast<int>((y + 1) * scale);
            for (int sy = y0; sy < std::max(y1, y0 + 1); ++sy)
                for (int sx = x0; sx < std::max(x1, x0 + 1); ++sx) {
                    std::uint32_t c = dib.At(sx, sy);
                    sum.r += c & 0xFF;
                    sum.g += (c >> 8) & 0xFF;
                    sum.b += (c >> 16) & 0xFF;
                    ++count;
                }
            // Rounded corners, their edge smoothed over one point.
            double cx = std::clamp(x + 0.5, radius, size - radius);
            double cy = std::clamp(y + 0.5, radius, size - radius);
            double outside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
            double alpha = std::clamp(0.5 - outside, 0.0, 1.0);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<unsigned char>(sum.r / count + 0.5);
            p[1] = static_cast<unsigned char>(sum.g / count + 0.5);
            p[2] = static_cast<unsigned char>(sum.b / count + 0.5);
            p[3] = static_cast<unsigned char>(alpha * 255 + 0.5);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: valdane-icon PICTURE_FOLDER OUT_FOLDER\n");
        return 2;
    }
    valdane::CImageCatalog catalog;
    catalog.m_BitmapPath = valdane::WithTrailingSlash(argv[1]);
    if (!catalog.ImageDirectory().Load(catalog.m_BitmapPath + "index.dat")) {
        std::fprintf(stderr, "valdane-icon: no picture directory in %s\n", argv[1]);
        return 1;
    }
    auto dib = catalog.ReadImageEntry("ui\\title_bg");
    if (!dib || dib->width < kLeft + kSide || dib->height < kTop + kSide) {
        std::fprintf(stderr, "valdane-icon: the title picture in %s cannot be read\n", argv[1]);
        return 1;
    }
    std::string out = valdane::WithTrailingSlash(argv[2]);
    valdane::MakeDirectories(out);
    for (int size : kSizes)
        if (!WriteIcon(*dib, size, out + std::to_string(size) + ".png")) {
            std::fprintf(stderr, "valdane-icon: cannot write %s%d.png\n", out.c_str(), size);
            return 1;
        }
    return 0;
}
