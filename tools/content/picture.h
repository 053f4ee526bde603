#pragma once
// A picture of the image packs: where it goes, its size and transparent colour, what it is
// drawn from (its recipe text, hashed to decide whether it must be drawn again) and how.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "geometry.h"
#include "paint.h"
#include "util.h"
#include "world.h"

namespace content {

struct CPicture {
    std::string entry;   // pack entry name, e.g. "Face\\000"
    std::string pack;    // four digits
    std::string family;  // for the contact sheets and the checks
    int width = 0, height = 0;
    EKey key = EKey::None;
    bool dither = true;
    std::string recipe;
    std::function<void(CCanvas&)> draw;
    std::function<CRgbImage()> raw;  // instead of draw: pictures made pixel by pixel
};

// What the families draw from.
struct CArt {
    std::string contentDir;
    CWorld world;
    CMapGeometry map;
    std::map<std::string, CRecipeFile> recipes;  // content/art/<name>.txt by name
    const CRecipeFile& Recipe(const std::string& name) const;
};

using CPictures = std::vector<CPicture>;

// A picture drawn by `draw` from its recipe words.
inline CPicture MakePicture(const std::string& entry, const std::string& pack,
                            const std::string& family, int w, int h, EKey key,
                            const std::string& recipe, std::function<void(CCanvas&)> draw) {
    CPicture p;
    p.entry = entry;
    p.pack = pack;
    p.family = family;
    p.width = w;
    p.height = h;
    p.key = key;
    p.recipe = recipe;
    p.draw = std::move(draw);
    return p;
}
void AddMapPictures(const CArt& art, CPictures& out);
void AddScreenPictures(const CArt& art, CPictures& out);
void AddDialogPictures(const CArt& art, CPictures& out);
void AddPeoplePictures(const CArt& art, CPictures& out);
void AddScenePictures(const CArt& art, CPictures& out);
void AddThingPictures(const CArt& art, CPictures& out);

// The pack of each family of pictures.
namespace packs {
inline const char* kScreens = "0001";
inline const char* kDialogs = "0002";
inline const char* kMap = "0003";
inline const char* kFaces = "0004";
inline const char* kFigures = "0005";
inline const char* kEvents = "0006";
inline const char* kThings = "0007";
inline const char* kScriptCg = "0008";
inline const char* kScriptUi = "0009";
inline const char* kSprites = "0012";
}  // namespace packs

}  // namespace content
