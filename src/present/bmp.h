#pragma once
// The reader of the Windows bitmaps that image pack entries hold. An entry starts with the
// 14-byte file header ("BM") or directly with the bitmap header; a 40-byte information
// header is read as it is and a 12-byte core header is widened to it; any other header size
// is unreadable. The colour table (the header's used-colour count, or 2, 16, 256 entries for
// 1, 4, 8 bits per pixel, 4 bytes each or 3 after a core header) and then the bits follow.
// Uncompressed images of 1, 4, 8, 16, 24 and 32 bits and bit-field images of 16 and 32 bits
// are read; every size is checked against the bytes there are.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "present/surface.h"

namespace valdane {

struct CDibHeader {
    std::uint32_t size = 0;  // 40 (a core header is converted)
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows stored bottom-up
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;  // filled in when the header gave 0
    std::uint32_t clrUsed = 0;
};

// A decoded bitmap: top-down rows of colours red + 256 green + 65536 blue.
struct CDib {
    CDibHeader header;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Nothing when the bytes are not a readable bitmap.
std::optional<CDib> ReadDib(std::span<const unsigned char> bytes);

// The bitmap in the display's format.
CSurface DibToSurface(const CDib& dib);

}  // namespace valdane
