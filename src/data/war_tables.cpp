// The war's tables. Provisional: the reinforcements as listed, and the encounters the war
// screens rely on; the content's own tables replace this file.
#include "data/war_tables.h"

#include <array>

namespace valdane {

namespace {

constexpr std::array<CReinforcementEntry, kReinforcementEntries> kReinforcements{{
    {1, 0, 1},      {2, 79, 2},      {3, 72, 3},    {4, 70, 9},    {22, 0, 22},     {29, 60, 29},
    {41, 67, 41},   {45, 0, 45},     {51, 86, 51},  {58, 3, 58},   {61, 0, 61},     {65, 73, 65},
    {69, 84, 69},   {72, 0, 72},     {82, 22, 82},  {86, 6, 86},   {90, 3, 90},     {100, 80, 100},
    {101, 65, 101}, {116, 144, 116}, {127, 0, 127}, {128, 0, 128}, {143, 143, 134},
}};

std::array<CEncounterPair, kEncounterPairs> MakeEncounters() {
    std::array<CEncounterPair, kEncounterPairs> t{};
    t[0] = {0, 29};
    t[1] = {0, 116};
    t[35] = {29, 25};
    t[44] = {58, 61};
    t[174] = {96, 0};
    t[240] = {181, 0};
    for (int k = 0; k < 6; ++k) t[static_cast<size_t>(299 + k)] = {128, 290 + k};
    t[322] = {75, 211};
    return t;
}

}  // namespace

std::span<const CReinforcementEntry> BuiltInReinforcements() { return kReinforcements; }

std::span<const CEncounterPair> BuiltInEncounters() {
    static const std::array<CEncounterPair, kEncounterPairs> table = MakeEncounters();
    return table;
}

int FindEncounter(std::span<const CEncounterPair> table, int a, int b) {
    for (size_t k = 0; k < table.size(); ++k) {
        const CEncounterPair& p = table[k];
        if ((p.first == a && p.second == b) || (p.first == b && p.second == a))
            return static_cast<int>(k);
    }
    return -1;
}

}  // namespace valdane
