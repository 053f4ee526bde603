/*
 * Serves the tables embedded in the program through the table source interface, and keeps one
 * shared source and one shared technique art table, filled from that source.
 */
#include "data/builtin_tables.h"

namespace valdane {

std::optional<std::string_view> CBuiltInTableSource::Open(int id) const {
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

}  // namespace valdane
