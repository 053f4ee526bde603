/*
 * Loads the techniques from their table and picks a random one of a given level.
 */
#include "data/mazic.h"

#include <algorithm>

#include "core/random.h"

namespace valdane {

void CMazicList::Load(const CDataContext& ctx) {
    auto table = ctx.Open(kTableTechniques);
    if (!table) return;
    table->ForEachRecord([&](CFieldCursor& c) {
        CMazic m;
        c.Int(m.m_Id);
        c.Text(m.m_Name);
        c.Int(m.m_Level);
        for (auto& v : m.m_Weather) c.Int(v);
        for (auto& v : m.m_Terrain) c.Int(v);
        // Columns are read in table order, which differs from the member order in the class, so
        // the reads must not be rearranged to match it.
        c.Int(m.m_Movie);
        c.Int(m.m_Attribute);
        for (auto& v : m.m_Voice) c.Int(v);
        for (auto& v : m.m_Effect) c.Int(v);
        c.Text(m.m_Text);  // the description is the last column
        m_Records.push_back(std::move(m));
    });
}

CMazic* CMazicList::RandomMazicOfLevel(int level) {
    bool exists = std::any_of(m_Records.begin(), m_Records.end(),
                              [&](const CMazic& m) { return m.m_Level == level; });
    if (!exists) return nullptr;
    // The number drawn is an id, not an index; a missing id or a wrong level means another draw.
    // The loop ends only if a draw can reach an id of that level.
    for (;;) {
        CMazic* m = Find(Random(static_cast<int>(m_Records.size())));
        if (m && m->m_Level == level) return m;
    }
}

}  // namespace valdane
