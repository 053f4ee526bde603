#pragma once
// Techniques (waza): what a warrior may unleash in battle. What each one does is built into
// the battle rules by its id; the table gives name, level, where it may be used, its attack
// attribute and the shouts.
#include <string>
#include <vector>

#include "data/data_context.h"

namespace valdane {

class CMazic {
  public:
    std::int32_t m_Id = 999;
    std::string m_Name;
    std::int32_t m_Level = 0;
    std::string m_Text;
    std::int32_t m_Weather[9] = {};  // usable in weather 0..8
    std::int32_t m_Terrain[7] = {};  // usable on terrain 0..5, [6] in a castle battle
    std::int32_t m_Effect[7] = {};
    std::int32_t m_Movie = 99;
    std::int32_t m_Attribute = 0;
    std::int32_t m_Voice[5] = {};  // shout per voice type 0..4
};

class CMazicList {
  public:
    void Load(const CDataContext& ctx);
    CMazic* Find(int id) { return FindById(m_Records, id); }
    void Release() { m_Records.clear(); }

    // The technique a technique item teaches: draw Random(number of records) as an id until
    // one exists with the wanted level. Null when the table holds no technique of that level
    // (the draw would never end).
    CMazic* RandomMazicOfLevel(int level);

    std::vector<CMazic>& Records() { return m_Records; }
    const std::vector<CMazic>& Records() const { return m_Records; }

  private:
    std::vector<CMazic> m_Records;
};

}  // namespace valdane
