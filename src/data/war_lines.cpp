// What is said on the war's screens, from the program's own dialogue tables.
#include "data/war_lines.h"

#include "data/builtin_tables.h"

namespace valdane {

std::string_view WarLine(EWarLine line, int style) {
    auto index = static_cast<size_t>(line);
    if (index >= static_cast<size_t>(EWarLine::Count)) return {};
    if (style < 0 || style >= kDialogueStyles) style = 0;
    std::span<const std::string_view> table = BuiltInDialogue().war;
    size_t at = static_cast<size_t>(style) * static_cast<size_t>(EWarLine::Count) + index;
    return at < table.size() ? table[at] : std::string_view{};
}

}  // namespace valdane
