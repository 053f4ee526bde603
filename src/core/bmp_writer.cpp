/*
 * Builds a bitmap in memory as an optional file header, the information header and then the pixel
 * rows from last to first. Pixels missing from rgb come out black, and a negative size counts as
 * zero.
 */
#include "core/bmp_writer.h"

#include "core/byte_order.h"

namespace valdane {

std::vector<std::uint8_t> EncodeBmp24(int width, int height, std::span<const std::uint32_t> rgb,
                                      bool fileHeader) {
    const auto w = static_cast<std::uint32_t>(width < 0 ? 0 : width);
    const auto h = static_cast<std::uint32_t>(height < 0 ? 0 : height);
    // Rounds a row up to whole 32-bit units: 3 pixels are 72 bits, (72 + 31) / 32 gives 3 units,
    // so 12 bytes with 3 of padding.
    const std::uint32_t stride = ((w * 24 + 31) / 32) * 4;
    const std::uint32_t bits = stride * h;
    constexpr std::uint32_t kHeaders = 14 + 40;
    std::vector<std::uint8_t> out;
    out.reserve(kHeaders + bits);
    if (fileHeader) {
        out.push_back('B');
        out.push_back('M');
        PutLe32(out, kHeaders + bits);
        PutLe32(out, 0);
        PutLe32(out, kHeaders);
    }
    PutLe32(out, 40);
    PutLe32(out, w);
    PutLe32(out, h);
    PutLe16(out, 1);
    PutLe16(out, 24);
    PutLe32(out, 0);  // no compression
    PutLe32(out, bits);
    PutLe32(out, 2835);  // 72 dots per inch
    PutLe32(out, 2835);
    PutLe32(out, 0);
    PutLe32(out, 0);
    // Testing before the decrement lets the unsigned y reach 0 without wrapping.
    for (std::uint32_t y = h; y-- > 0;) {
        size_t row = out.size();
        for (std::uint32_t x = 0; x < w; ++x) {
            size_t at = static_cast<size_t>(y) * w + x;
            std::uint32_t p = at < rgb.size() ? rgb[at] : 0;
            // The file wants blue, green, red, so the low byte goes first.
            out.push_back(static_cast<std::uint8_t>(p & 0xFF));
            out.push_back(static_cast<std::uint8_t>((p >> 8) & 0xFF));
            out.push_back(static_cast<std::uint8_t>((p >> 16) & 0xFF));
        }
        out.resize(row + stride, 0);
    }
    return out;
}

}  // namespace valdane
