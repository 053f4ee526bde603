#pragma once
// Where a troop stands when a battle begins: the positions of each tactic and formation on
// the left half of the field (side 1 stands mirrored), and the thinning of a 1000-position
// layout to the troop's size. Every random layout and the thinning draw from rand() in the
// order the layouts are written.
#include <string_view>
#include <vector>

#include "battle/battle_state.h"
#include "core/geometry.h"

namespace valdane {

// The magic circle of a SpecialWaza troop of 40 or more: 30 x 25 cells, '#' set. The large
// circle (troops above 100) has 250 set cells, the small one 25; every set cell gives four
// positions.
inline constexpr int kCircleColumns = 30;
inline constexpr int kCircleRows = 25;
extern const std::string_view kLargeCircle[kCircleRows];
extern const std::string_view kSmallCircle[kCircleRows];

// The positions of a layout in layout order, cells of the left half (x 0..159, y 0..99)
// only, at most 1000. Draws rand() for the random layouts.
std::vector<CPoint> FormationLayout(Tactic tactic, int formation, int troop);

// Removes positions at random until troop remain (the rest in layout order when the random
// removals fail); draws rand().
void ThinLayout(std::vector<CPoint>& positions, int troop);

}  // namespace valdane
