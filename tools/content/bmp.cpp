/*
 * Turns RGB images into 24-bit bitmap bytes, and several kinds of bitmap bytes back into RGB
 * images. Encoding is handed to the core writer. Decoding works out from the header where the
 * colour table and the pixel rows begin, checks that the bytes reach that far, and only then fills
 * the pixels, top row first. Each refusal goes through Fail, which stores the reason if the caller
 * wants one, and gives back nothing rather than a partial image.
 */
#include "bmp.h"

#include "core/bmp_writer.h"
#include "core/byte_order.h"

namespace content {
namespace {
std::uint32_t Get32(std::string_view b, size_t at) {
    return valdane::GetLe32(reinterpret_cast<const unsigned char*>(b.data() + at));
}
unsigned Get16(std::string_view b, size_t at) {
    return valdane::GetLe16(reinterpret_cast<const unsigned char*>(b.data() + at));
}
bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}
}  // namespace

std::string EncodeBmp(const CRgbImage& img) {
    auto bytes = valdane::EncodeBmp24(img.width, img.height, img.pixels);
    return std::string(bytes.begin(), bytes.end());
}

std::optional<CRgbImage> DecodeBmp(std::string_view b, std::string* why) {
    size_t at = 0;
    // Without the 14-byte file header the information header starts at byte 0. The file header's
    // own fields are not read: the bits are taken to follow the colour table directly.
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') at = 14;
    if (b.size() < at + 12) return Fail(why, "too short for a bitmap header"), std::nullopt;
    std::uint32_t hsize = Get32(b, at);
    long width, height;
    unsigned bpp, planes;
    std::uint32_t compression = 0, used = 0;
    size_t entry;
    if (hsize == 40) {
        if (b.size() < at + 40) return Fail(why, "truncated information header"), std::nullopt;
        width = static_cast<std::int32_t>(Get32(b, at + 4));
        height = static_cast<std::int32_t>(Get32(b, at + 8));
        planes = Get16(b, at + 12);
        bpp = Get16(b, at + 14);
        compression = Get32(b, at + 16);
        used = Get32(b, at + 32);
        entry = 4;
    } else if (hsize == 12) {
        width = Get16(b, at + 4);
        height = Get16(b, at + 6);
        planes = Get16(b, at + 8);
        bpp = Get16(b, at + 10);
        entry = 3;
    } else {
        return Fail(why, "unknown bitmap header size"), std::nullopt;
    }
    (void)planes;
    if (compression != 0) return Fail(why, "compressed bitmap"), std::nullopt;
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return Fail(why, "implausible bitmap size"), std::nullopt;
    // A count stated in the header wins, and a table stated for 24 or 32 bits is still skipped. An
    // 8-bit bitmap with a 40-byte header at 0 and no count has its bits at 40 + 256 * 4 = 1064.
    size_t colours = used ? used : (bpp == 1 ? 2 : bpp == 4 ? 16 : bpp == 8 ? 256 : 0);
    size_t table = at + hsize;
    size_t bitsAt = table + colours * entry;
    // Rows are padded to whole 4-byte words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    if (bpp != 8 && bpp != 24 && bpp != 32) return Fail(why, "unsupported bit depth"), std::nullopt;
    if (b.size() < bitsAt + stride * static_cast<size_t>(height))
        return Fail(why, "bitmap bits are truncated"), std::nullopt;
    CRgbImage img;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.pixels.resize(static_cast<size_t>(width * height));
    for (long y = 0; y < height; ++y) {
        size_t row = bitsAt + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
        for (long x = 0; x < width; ++x) {
            std::uint32_t p;
            if (bpp == 8) {
                size_t idx = static_cast<unsigned char>(b[row + x]);
                // The table may hold fewer than 256 colours; an index past its end would take
                // pixel bytes for a colour.
                if (idx >= colours)
                    return Fail(why, "colour index outside the table"), std::nullopt;
                size_t e = table + idx * entry;
                p = static_cast<std::uint32_t>(static_cast<unsigned char>(b[e])) |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(b[e + 1])) << 8 |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(b[e + 2])) << 16;
            } else {
                size_t e = row + static_cast<size_t>(x) * (bpp / 8);
                p = static_cast<std::uint32_t>(static_cast<unsigned char>(b[e])) |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(b[e + 1])) << 8 |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(b[e + 2])) << 16;
            }
            img.pixels[static_cast<size_t>(y * width + x)] = p;
        }
    }
    return img;
}

}  // namespace content
