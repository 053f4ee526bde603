#pragma once
// Writes Windows bitmaps as the game's packs hold them: 24 bits per pixel, bottom-up rows
// padded to four bytes, the 40-byte information header, with or without the 14-byte file
// header. The content program, the battle viewer and the tests all write through it.
#include <cstdint>
#include <span>
#include <vector>

namespace valdane {

// The bitmap of width x height pixels 0xRRGGBB, given top row first (rgb holds
// width * height of them).
std::vector<std::uint8_t> EncodeBmp24(int width, int height, std::span<const std::uint32_t> rgb,
                                      bool fileHeader = true);

}  // namespace valdane
