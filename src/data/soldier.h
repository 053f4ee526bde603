#pragma once
// Soldier types: what every troop is made of.
#include <string>
#include <vector>

#include "data/data_context.h"

namespace valdane {

class CSoldier {
  public:
    std::int32_t m_Id = 999;
    std::string m_Name;
    std::int32_t m_AttackInit = 0;
    std::int32_t m_AttackMax = 0;
    std::int32_t m_DefenceInit = 0;
    std::int32_t m_DefenceMax = 0;
    std::int32_t m_UpperClass = 999;  // type a trained troop is promoted to; 999 = final type
    std::int32_t m_WeatherMod[8] = {};
    std::int32_t m_TerrainMod[6] = {};
    std::int32_t m_Resist[12] = {};  // per attack attribute: -1 weak, 0, 1 resistant, 2 immune

    bool IsFinal() const { return m_UpperClass == 999; }
};

class CSoldierList {
  public:
    static constexpr int kDragonKnights = 19;  // the type the soldier-type item gives

    void Load(const CDataContext& ctx);
    // Null for 999 and for an id not below the number of types.
    CSoldier* Find(int id);
    CSoldier* FindByName(std::string_view name) { return FindByNameIn(m_Records, name); }
    void Release() { m_Records.clear(); }

    std::vector<CSoldier>& Records() { return m_Records; }
    const std::vector<CSoldier>& Records() const { return m_Records; }

  private:
    std::vector<CSoldier> m_Records;
};

}  // namespace valdane
