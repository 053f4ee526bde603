#pragma once
// The technique effect sheets: every sheet of the effect sheet table drawn at its size, each
// frame inside its rectangle, on black (the battle's colour key for them).
#include <string>

#include "picture.h"

namespace content {

// "battle\\_waza\\<name>": the pack entry of the sheet named `name`.
std::string EffectSheetEntry(const std::string& name);

// The sheet drawn as the battle cuts it; a name ending in "_" is the plain sheet's frames each
// flipped left to right within its rectangle.
CRgbImage DrawEffectSheet(const CEffectSheetInfo& sheet);

void AddSheetPictures(const CArt& art, CPictures& out);

}  // namespace content
