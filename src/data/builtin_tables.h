#pragma once
// The tables and dialogue the program carries inside itself, built from content/.
#include <span>
#include <string_view>

#include "data/param_table.h"
#include "data/technique_art.h"
#include "data/warrior.h"

namespace valdane {

struct CBuiltInTable {
    int id;
    std::string_view bytes;
};

// Generated from content/tables.
std::span<const CBuiltInTable> BuiltInTableBlobs();
// Generated from content/lines.
const CDialogueTables& BuiltInDialogue();

// The program's own tables as a table source.
class CBuiltInTableSource final : public ITableSource {
  public:
    std::optional<std::string_view> Open(int id) const override;
};

const ITableSource& BuiltInTables();

// The technique art of the program's own tables, loaded on first use.
const CTechniqueArtTable& BuiltInTechniqueArt();

}  // namespace valdane
