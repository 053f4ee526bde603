#include "bmp_writer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/bmp_writer.h"

namespace valdane {

bool WriteBmp(const CSurface& surface, const std::string& path) {
    int w = surface.Width(), h = surface.Height();
    std::vector<std::uint32_t> rgb;
    rgb.reserve(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const Pixel16* row = surface.Row(y);
        for (int x = 0; x < w; ++x) {
            int r, g, b;
            Rgb565ToRgb(row[x], r, g, b);
            rgb.push_back(static_cast<std::uint32_t>((r << 16) | (g << 8) | b));
        }
    }
    // Frames are many and can be written again: no temporary file and no sync to the disk.
    std::vector<std::uint8_t> bytes = EncodeBmp24(w, h, rgb);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace valdane
