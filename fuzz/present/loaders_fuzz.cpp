// Outside data the presentation layer reads: bitmaps (pack entries), pack directories
// (index.dat), WAV sounds and the catalogue table. The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "present/bmp.h"
#include "present/image_catalog.h"
#include "present/sound_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::span<const unsigned char> bytes(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {
            auto dib = valdane::ReadDib(bytes);
            if (dib) {
                valdane::CSurface s = valdane::DibToSurface(*dib);
                (void)s;
            }
            break;
        }
        case 1: {
            valdane::CPackDirectory d;
            d.Parse(bytes);
            d.FindPackEntry("Face\\000");
            break;
        }
        case 2:
            (void)valdane::ReadWav(bytes);
            break;
        case 3: {
            valdane::CImageCatalog c;
            c.LoadCatalogue(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            c.FindImage("construction");
            c.FindMovie("move17");
            break;
        }
    }
    return 0;
}
