/*
 * Fills the soldier type list from its table by field position and looks types up by id.
 */
#include "data/soldier.h"

namespace valdane {

void CSoldierList::Load(const CDataContext& ctx) {
    auto table = ctx.Open(kTableSoldiers);
    if (!table) return;
    table->ForEachRecord([&](CFieldCursor& c) {
        CSoldier s;
        c.Int(s.m_Id);
        c.Text(s.m_Name);
        c.Int(s.m_AttackInit);
        c.Int(s.m_AttackMax);
        c.Int(s.m_DefenceInit);
        c.Int(s.m_DefenceMax);
        c.Int(s.m_UpperClass);
        // The array sizes set how many fields are read: 7 + 8 + 6 + 12 = 33, the table's column
        // count.
        for (auto& v : s.m_WeatherMod) c.Int(v);
        for (auto& v : s.m_TerrainMod) c.Int(v);
        for (auto& v : s.m_Resist) c.Int(v);
        m_Records.push_back(std::move(s));
    });
}

CSoldier* CSoldierList::Find(int id) {
    if (id == 999 || id < 0 || id >= static_cast<int>(m_Records.size())) return nullptr;
    return FindById(m_Records, id);
}

}  // namespace valdane
