#pragma once
// The war's two compiled-in tables: the reinforcements an allied neighbour can send (23
// entries) and the encounters of two warriors who know each other (323 pairs, numbered in
// table order; the number is also the encounter script's).
#include <span>

namespace valdane {

struct CReinforcementEntry {
    int script = 0;   // the line "ENGUN\%03d"
    int waza = 0;     // technique id; 0: one of the warrior's three at random
    int warrior = 0;  // the reinforcing warrior, his picture "engun%03d" and his face
};

struct CEncounterPair {
    int first = 999;
    int second = 999;
};

inline constexpr int kReinforcementEntries = 23;
inline constexpr int kEncounterPairs = 323;

std::span<const CReinforcementEntry> BuiltInReinforcements();
std::span<const CEncounterPair> BuiltInEncounters();

// The first encounter number whose pair is these two warriors in either order, -1 when none.
int FindEncounter(std::span<const CEncounterPair> table, int a, int b);

}  // namespace valdane
