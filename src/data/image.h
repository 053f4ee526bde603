#pragma once
// Pictures as the game data sees them. The records name pictures by catalogue name (the map
// sheets, the flag sheet, faces and figures); the presentation layer supplies the loader
// that turns a name into a surface. Without a loader the lists load and work, and every
// picture is simply absent.
#include <cstdint>
#include <memory>
#include <string_view>

namespace valdane {

class IImage {
  public:
    virtual ~IImage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The colour at (x, y) as red + 256 * green + 65536 * blue; false outside the picture.
    virtual bool PixelColor(int x, int y, std::uint32_t& color) const = 0;
};

enum class EImageUse {
    Sprite,          // drawn, with magenta (255, 0, 255) as its transparent colour
    SpriteWhiteKey,  // drawn, with white as its transparent colour (the month pictures)
    Plain,           // drawn, no transparent colour
    Bitmap,          // read pixel by pixel (the hit-test map), never drawn
};

class IImageLoader {
  public:
    virtual ~IImageLoader() = default;
    // Null when the picture is missing or cannot be read.
    virtual std::unique_ptr<IImage> LoadImage(std::string_view name, EImageUse use) = 0;
};

}  // namespace valdane
