// The war's tables, read from the reinforcement and encounter tables by their rows' keys.
#include "data/war_tables.h"

namespace valdane {

namespace {

// Calls fill(entry, cursor) for every row whose key is an index of the table.
template <typename Table, typename Fill>
void LoadByKey(const ITableSource& tables, int id, Table& out, Fill fill) {
    auto bytes = tables.Open(id);
    if (!bytes) return;
    ParamTable(*bytes).ForEachRecord([&](CFieldCursor& c) {
        std::int32_t key = -1;
        c.Int(key);
        if (key >= 0 && static_cast<size_t>(key) < out.size())
            fill(out[static_cast<size_t>(key)], c);
    });
}

}  // namespace

CReinforcementTable LoadReinforcements(const ITableSource& tables) {
    CReinforcementTable t{};
    for (auto& e : t) e.warrior = 999;
    LoadByKey(tables, kTableReinforcements, t, [](CReinforcementEntry& e, CFieldCursor& c) {
        c.Int(e.script);
        c.Int(e.waza);
        c.Int(e.warrior);
    });
    return t;
}

CEncounterTable LoadEncounters(const ITableSource& tables) {
    CEncounterTable t{};
    LoadByKey(tables, kTableEncounters, t, [](CEncounterPair& p, CFieldCursor& c) {
        c.Int(p.first);
        c.Int(p.second);
    });
    return t;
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
