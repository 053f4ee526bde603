#pragma once
// Saves a 5-6-5 surface as a 24-bit Windows bitmap, so a battle's frames can be looked at
// without a window.
#include <string>

#include "present/surface.h"

namespace valdane {

bool WriteBmp(const CSurface& surface, const std::string& path);

}  // namespace valdane
