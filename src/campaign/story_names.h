#pragma once
// The warriors and factions that the second-year story step moves, by the names they bear
// in the tables (the step finds them with GetWarriorByName and GetArmyByName).
#include <string_view>

#include "core/big5_literal.h"

namespace valdane {

// W1..W5 of the six moves.
inline constexpr std::string_view kSecondYearWarriors[5] = {
    "TODO"_b5, "TODO"_b5, "TODO"_b5, "TODO"_b5, "TODO"_b5,
};
// F1..F6 of the six moves.
inline constexpr std::string_view kSecondYearFactions[6] = {
    "TODO"_b5, "TODO"_b5, "TODO"_b5, "TODO"_b5, "TODO"_b5, "TODO"_b5,
};

}  // namespace valdane
