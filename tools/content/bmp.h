#pragma once
// Windows BMP entries of the image packs: written as 24-bit bottom-up bitmaps with the
// 14-byte file header and the 40-byte information header; read back (with or without the file
// header, 40- or 12-byte headers, 8, 24 and 32 bits) to verify and to show them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Pixels as 0xRRGGBB, rows top to bottom.
struct CRgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::string EncodeBmp(const CRgbImage& image);
// Nothing when the bytes are not a bitmap the game can read; *why tells what is wrong.
std::optional<CRgbImage> DecodeBmp(std::string_view bytes, std::string* why = nullptr);

}  // namespace content
