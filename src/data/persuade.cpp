/*
 * Reads the persuasion pairs into a vector and answers lookups by scanning it in table order, so
 * an earlier row hides a later duplicate.
 */
#include "data/persuade.h"

namespace valdane {

void CPersuadeList::Load(const CDataContext& ctx) {
    auto table = ctx.Open(kTablePersuade);
    if (!table) return;
    table->ForEachRecord([&](CFieldCursor& c) {
        CPersuade p;
        c.Int(p.m_Persuader);
        c.Int(p.m_Persuaded);
        c.Int(p.m_Script);
        // Appends without clearing, so a second Load keeps the earlier rows.
        m_Records.push_back(p);
    });
}

int CPersuadeList::ScriptFor(int persuader, int persuaded) const {
    for (const auto& p : m_Records)
        if (p.m_Persuader == persuader && p.m_Persuaded == persuaded) return p.m_Script;
    return -1;
}

}  // namespace valdane
