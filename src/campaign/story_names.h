#pragma once
// The warriors and factions that the second-year story step moves, by the names they bear
// in the tables (the step finds them with GetWarriorByName and GetArmyByName).
#include <string_view>

#include "core/big5_literal.h"

namespace valdane {

// W1..W5 of the six moves.
inline constexpr std::string_view kSecondYearWarriors[5] = {
    "莎茵"_b5, "薇兒妲"_b5, "赫托"_b5, "凡德爾"_b5, "希爾薇"_b5,
};
// F1..F6 of the six moves.
inline constexpr std::string_view kSecondYearFactions[6] = {
    "赤砂王國"_b5, "輝京鐵衛"_b5, "冥契教國"_b5, "蒼狼部"_b5, "聖堂騎士團"_b5, "白瀾公國"_b5,
};

}  // namespace valdane
