/*
 * Decodes a bitmap held in memory into 8-bit-per-channel colours and, as a separate step, reduces
 * those to the display's 16-bit pixels. ReadDib moves one cursor through the bytes in stored
 * order: headers, channel masks, colour table, rows. The cursor does not check bounds when it
 * reads, so each group of reads follows a Has test for its whole length. The pixel array is
 * allocated only once all the rows are known to lie within the input.
 */
#include "present/bmp.h"

#include <bit>

#include "core/byte_order.h"

namespace valdane {

namespace {

constexpr std::uint32_t kRgb = 0, kBitFields = 3;
// At this limit a 32-bit image has rows of 65536 bytes and 2^30 bytes in all, which still fits the
// 32-bit sizeImage.
constexpr std::int32_t kMaxSide = 16384;

struct CReader {
    std::span<const unsigned char> b;
    size_t pos = 0;
    // The position is compared first because the unsigned subtraction would wrap to a huge count
    // if it were past the end.
    bool Has(size_t n) const { return pos <= b.size() && b.size() - pos >= n; }
    std::uint16_t U16() {
        std::uint16_t v = GetLe16(b.data() + pos);
        pos += 2;
        return v;
    }
    std::uint32_t U32() {
        std::uint32_t v = GetLe32(b.data() + pos);
        pos += 4;
        return v;
    }
};

// A channel of a bit-field pixel scaled to 8 bits: the lowest run of set bits of the mask is
// the channel (a mask may cover all 32 bits).
int Channel(std::uint32_t p, std::uint32_t mask) {
    // A zero mask must leave here: it would give a shift by 32, which is undefined, and a run of 0
    // bits, with which the widening loop would never end.
    if (!mask) return 0;
    int shift = std::countr_zero(mask);
    int bits = std::countr_one(mask >> shift);
    // Done in 64 bits so that a run of 32 bits can still form its mask.
    std::uint64_t v = (static_cast<std::uint64_t>(p) >> shift) & ((std::uint64_t{1} << bits) - 1);
    if (bits >= 8) return static_cast<int>(v >> (bits - 8));
    // Widen by repeating the high bits.
    std::uint64_t out = 0;
    int filled = 0;
    // The 5-bit value 22 becomes 22 * 32 + 22 = 726 with 10 bits filled, and the final shift by 2
    // gives 181. Full intensity, 31, gives 1023 and then 255, so white stays white.
    while (filled < 8) {
        out = (out << bits) | v;
        filled += bits;
    }
    return static_cast<int>(out >> (filled - 8));
}

std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

}  // namespace

std::optional<CDib> ReadDib(std::span<const unsigned char> bytes) {
    CReader r{bytes};
    // The file header is only stepped over; the bits are located by what precedes them, not by an
    // offset stored in it.
    if (r.Has(2) && bytes[0] == 'B' && bytes[1] == 'M') {
        if (!r.Has(14)) return std::nullopt;
        r.pos = 14;
    }
    if (!r.Has(4)) return std::nullopt;
    CDibHeader h;
    std::uint32_t headerSize = r.U32();
    bool core = false;
    if (headerSize == 40) {
        // 36 is the 40-byte header less the size field already read; the core header below needs 8
        // of its 12 for the same reason.
        if (!r.Has(36)) return std::nullopt;
        h.width = static_cast<std::int32_t>(r.U32());
        h.height = static_cast<std::int32_t>(r.U32());
        h.planes = r.U16();
        h.bitCount = r.U16();
        h.compression = r.U32();
        h.sizeImage = r.U32();
        r.U32();  // pixels per metre
        r.U32();
        h.clrUsed = r.U32();
        r.U32();  // important colours
    } else if (headerSize == 12) {
        if (!r.Has(8)) return std::nullopt;
        core = true;
        // Core sizes are unsigned 16-bit values, so such an image is never top-down. Its
        // compression keeps the default 0 and passes as uncompressed below.
        h.width = r.U16();
        h.height = r.U16();
        h.planes = r.U16();
        h.bitCount = r.U16();
    } else {
        return std::nullopt;
    }
    h.size = 40;
    int bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return std::nullopt;
    if (h.compression != kRgb && !(h.compression == kBitFields && (bpp == 16 || bpp == 32)))
        return std::nullopt;
    // The lower bound on the height also keeps the negation below from overflowing.
    if (h.width <= 0 || h.width > kMaxSide || h.height == 0 || h.height < -kMaxSide ||
        h.height > kMaxSide)
        return std::nullopt;
    int width = h.width;
    int height = h.height < 0 ? -h.height : h.height;
    // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, so 32 bytes.
    size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    if (h.sizeImage == 0) h.sizeImage = static_cast<std::uint32_t>(stride * height);

    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (h.compression == kBitFields) {
        // The masks sit between the header and the colour table, so they must be taken before the
        // table is located.
        if (!r.Has(12)) return std::nullopt;
        for (auto& m : masks) m = r.U32();
    }
    size_t colours = h.clrUsed ? h.clrUsed : (bpp <= 8 ? (1u << bpp) : 0u);
    size_t entrySize = core ? 3 : 4;
    // The division bounds the count before it is multiplied, so a huge stored count cannot wrap
    // the product.
    if (colours > bytes.size() / entrySize || !r.Has(colours * entrySize)) return std::nullopt;
    // Sized by the bit depth, not by the stored count, so every index a pixel can hold is in
    // range; entries the file does not give stay black.
    std::vector<std::uint32_t> palette(bpp <= 8 ? (1u << bpp) : 0u, 0);
    for (size_t i = 0; i < colours; ++i) {
        size_t at = r.pos + i * entrySize;
        // Entries are stored blue, green, red. Those beyond the palette are dropped, but the
        // cursor still has to pass them to reach the bits.
        if (i < palette.size()) palette[i] = Rgb(bytes[at + 2], bytes[at + 1], bytes[at]);
    }
    r.pos += colours * entrySize;
    if (!r.Has(stride * static_cast<size_t>(height))) return std::nullopt;

    CDib dib;
    dib.header = h;
    dib.width = width;
    dib.height = height;
    dib.pixels.resize(static_cast<size_t>(width) * height);
    const unsigned char* bits = bytes.data() + r.pos;
    for (int y = 0; y < height; ++y) {
        // Bottom-up storage is turned over here: with height 3, output row 0 comes from stored row
        // 2.
        const unsigned char* row =
            bits + stride * static_cast<size_t>(h.height > 0 ? height - 1 - y : y);
        std::uint32_t* out = dib.pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = 0;
            switch (bpp) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by
                    // 5.
                    c = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    // An even x takes the high half of the byte, an odd x the low half.
                    c = palette[(row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF];
                    break;
                case 8:
                    c = palette[row[x]];
                    break;
                case 16: {
                    std::uint32_t p = row[2 * x] | (row[2 * x + 1] << 8);
                    c = Rgb(Channel(p, masks[0]), Channel(p, masks[1]), Channel(p, masks[2]));
                    break;
                }
                case 24:
                    c = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                    break;
                case 32: {
                    std::uint32_t p = row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) |
                                      (static_cast<std::uint32_t>(row[4 * x + 3]) << 24);
                    c = Rgb(Channel(p, masks[0]), Channel(p, masks[1]), Channel(p, masks[2]));
                    break;
                }
            }
            out[x] = c;
        }
    }
    return dib;
}

CSurface DibToSurface(const CDib& dib) {
    CSurface s(dib.width, dib.height);
    for (int y = 0; y < dib.height; ++y) {
        Pixel16* row = s.Row(y);
        const std::uint32_t* in = dib.pixels.data() + static_cast<size_t>(y) * dib.width;
        for (int x = 0; x < dib.width; ++x) row[x] = ColorTo565(in[x]);
    }
    return s;
}

}  // namespace valdane
