/*
 * Finds the program's embedded tables by id and parses some of them on first use, keeping each
 * result for later calls.
 */
#include "data/builtin_tables.h"

#include "data/war_tables.h"

namespace valdane {

std::optional<std::string_view> CBuiltInTableSource::Open(int id) const {
    // If two blobs share an id, the first one wins.
    for (const auto& t : BuiltInTableBlobs())
        if (t.id == id) return t.bytes;
    return std::nullopt;
}

const ITableSource& BuiltInTables() {
    static const CBuiltInTableSource source;
    return source;
}

const CTechniqueArtTable& BuiltInTechniqueArt() {
    static const CTechniqueArtTable table = [] {
        CTechniqueArtTable t;
        t.Load(BuiltInTables());
        return t;
    }();
    return table;
}

std::span<const CReinforcementEntry> BuiltInReinforcements() {
    // Static because the returned span owns nothing and would dangle once a local table was
    // destroyed.
    static const CReinforcementTable table = LoadReinforcements(BuiltInTables());
    return table;
}

std::span<const CEncounterPair> BuiltInEncounters() {
    static const CEncounterTable table = LoadEncounters(BuiltInTables());
    return table;
}

}  // namespace valdane
