#pragma once
// The war's two compiled-in tables: the reinforcements an allied neighbour can send (23
// entries) and the encounters of two warriors who know each other (323 pairs, numbered in
// table order; the number is also the encounter script's).
#include <array>
#include <span>

#include "data/param_table.h"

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

using CReinforcementTable = std::array<CReinforcementEntry, kReinforcementEntries>;
using CEncounterTable = std::array<CEncounterPair, kEncounterPairs>;

// Read from a table source by the rows' keys: an entry whose row is missing (or a key out of
// range) keeps its default, so a damaged table loses that entry only. An entry without a row
// sends warrior 999, whom no faction holds; a pair without a row is 999-999, which no two
// fighters match.
CReinforcementTable LoadReinforcements(const ITableSource& tables);
CEncounterTable LoadEncounters(const ITableSource& tables);

// The program's own tables, read once.
std::span<const CReinforcementEntry> BuiltInReinforcements();
std::span<const CEncounterPair> BuiltInEncounters();

// The first encounter number whose pair is these two warriors in either order, -1 when none.
int FindEncounter(std::span<const CEncounterPair> table, int a, int b);

}  // namespace valdane
