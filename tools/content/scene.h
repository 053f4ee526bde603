#pragma once
// Layered illustrations: sky by time of day, sun or moon, clouds, ridges fading into mist,
// water, forests, castles, towns, camps and interiors, from a list of words such as
// "dusk mountains castle river". Shared by the screens, the event and script pictures.
#include <cstdint>
#include <string>

#include "paint.h"

namespace content {

void PaintScene(CCanvas& c, const std::string& words, std::uint64_t seed, double x, double y,
                double w, double h);
// A standing figure drawn from a warrior's portrait recipe (art_people.cpp), feet at (x, y).
void PaintFigureOf(CCanvas& c, int warriorId, double x, double y, double height, bool facingLeft);

}  // namespace content
