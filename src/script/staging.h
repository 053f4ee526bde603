#pragma once
// The script scene's staging: the layout of the text window and the face frames, read from a
// description of key = value lines kept in the script packs ("etc\enshutu"), and the drawing
// of its objects. The description names its images (pack entries), each cut into frames of
// one unit size, and its objects, each drawing one frame of one image at a position. Nothing
// here needs SDL: the images come from whoever loads the description.
//
// The keys are read in a fixed order, each searched forward from the line after the one
// before it; a key is the first word of a line (up to a space or "="), in any case, and its
// value is the rest of the line after the spaces and "=" that follow the key. A key that is
// not found makes the whole description fail.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "present/surface.h"

namespace valdane {

inline constexpr int kMaxStagingImages = 20;
inline constexpr int kMaxStagingObjects = 200;

// One image of the description and the frames it is cut into.
struct CStagingImage {
    std::unique_ptr<CSurface> surface;  // null: the image is missing and nothing of it is drawn
    int imageWidth = 0;
    int imageHeight = 0;
    int unitWidth = 0;  // one frame
    int unitHeight = 0;
    int framesPerImage = 1;
    int framesPerRow = 1;
    Pixel16 lastKey = 0;  // the colour key last set on the surface
};

// One object: a frame of an image drawn at (x, y).
struct CStagingObject {
    int state = 0;  // 0: not drawn
    int seeds[2] = {};
    int animation[2] = {};  // only moving objects use them, and the script scene has none
    int x = 0;
    int y = 0;
    int animated = 0;
    int pattern = 0;  // index into patterns
    int unitWidth = 0;
    int unitHeight = 0;
    int image = -1;
    int useKey = 0;
    int mode = 0;  // 0 copied (with the key when useKey is set), 2 drawn translucently
    std::uint32_t keyColour = 0;  // red + 256 green + 65536 blue
    int third = 0;
    int options[5] = {};  // [3] mirrors left-right, [4] top-bottom
    int statics[4] = {};
    int patternCount = 0;
    std::vector<int> patterns;  // frame numbers
    int position[4] = {};
    int speed[4] = {};
};

struct CStaging {
    // Read and kept; the script scene does not use them.
    int screenSize[2] = {};
    int options[3] = {};
    int crosshatch[4] = {};
    int background = 0;

    std::vector<CStagingImage> images;
    std::vector<CStagingObject> objects;
};

// An image named by the description: number 0 is an image pack entry of that name; another
// number names a picture built into the program (the game has none). Null when missing.
using StagingImageSource =
    std::function<std::unique_ptr<CSurface>(int number, const std::string& name)>;

// Parses the description's lines into staging (which is cleared first). False, with staging
// left empty, when a key is missing or the description names more images or objects than a
// stage holds. A missing image does not fail the load: that image is simply not drawn.
bool LoadStaging(const std::vector<std::string>& lines, const StagingImageSource& images,
                 CStaging& staging);

// Puts an object in a state: state 1 places it at position[0] + position[2],
// position[1] + position[3] on its first frame.
void PrepareObject(CStagingObject& object, int state);

// Draws one object onto target; false when nothing was drawn (the object off, its image
// missing, its frame negative or past the image's last row).
bool DrawObject(CSurface& target, CStaging& staging, const CStagingObject& object);

// Releases the images (the objects stay, drawing nothing).
void ReleaseStaging(CStaging& staging);

// Reads up to count integers written as "%d, %d, ...": each number may follow blanks and a
// sign, and each after the first needs a comma right behind the number before it. Returns
// how many were read; the rest of out is left as it was.
int ScanStagingInts(std::string_view text, int count, int* out);

}  // namespace valdane
