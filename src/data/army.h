#pragma once
// Factions (armies): a ruler, up to ten members in a front line and a reserve, three
// officer posts, stocks of the four goods, alliances and the faction's story numbers.
#include <memory>
#include <string>
#include <vector>

#include "core/archive.h"
#include "core/geometry.h"
#include "data/data_context.h"

namespace valdane {

class CWarriorList;
class CCountryList;

class CArmy {
  public:
    static constexpr int kSlots = 10;
    static constexpr int kFrontSlots = 5;
    static constexpr int kActive = 0;
    static constexpr int kDestroyed = 2;
    static constexpr int kCompeting = 40;  // factions 0..39 compete for the map

    // Fields in their stored (and saved) order.
    std::int32_t m_Id = 999;
    std::string m_Name;
    std::string m_Profile;
    std::int32_t m_Members[kSlots] = {999, 999, 999, 999, 999, 999, 999, 999, 999, 999};
    std::int32_t m_State = 0;
    std::int32_t m_Ruler = 999;
    std::int32_t m_Strategist = 999;
    std::int32_t m_Domestic = 999;
    std::int32_t m_Diplomat = 999;
    std::int32_t m_Currency = 0;
    std::int32_t m_Stock[4] = {};
    std::int32_t m_Relation[40] = {};
    std::int32_t m_EventTable[13] = {999, 999, 999, 999, 999, 999, 999,
                                     999, 999, 999, 999, 999, 999};

    bool IsDestroyed() const { return m_State == kDestroyed; }
    int SlotCount() const;
    int SlotOf(int warriorId) const;
    std::string CurrencyName() const;
    int CurrencyAmount() const;
    std::string PostName(int warriorId) const;
    void CompactMembers();

    void Serialize(CArchive& ar);
};

// Display names of the four goods; empty for any other index.
std::string GoodName(int good);

class CArmyList {
  public:
    static constexpr int kFlagWidth = 23;
    static constexpr int kFlagHeight = 15;
    static constexpr int kFlagColumns = 5;
    static constexpr int kFlagRows = 9;

    // The flag sheet "flag" (when a picture loader is given), then table 143.
    void Load(const CDataContext& ctx);
    CArmy* Find(int id) { return FindById(m_Records, id); }
    const CArmy* Find(int id) const { return FindById(m_Records, id); }
    CArmy* FindByName(std::string_view name) { return FindByNameIn(m_Records, name); }
    void Release();

    int TotalSoldiers(const CArmy* army, CWarriorList& warriors) const;
    int MemberCount(const CArmy* army, CWarriorList& warriors) const;
    int AllyCount(const CArmy* army);
    CRect FlagCell(int id) const;
    CRect FlagRect(int countryId, CCountryList& countries) const;

    void Serialize(CArchive& ar);

    std::vector<CArmy>& Records() { return m_Records; }
    const std::vector<CArmy>& Records() const { return m_Records; }
    const IImage* FlagSheet() const { return m_Flag.get(); }

  private:
    std::unique_ptr<IImage> m_Flag;
    std::vector<CArmy> m_Records;
};

}  // namespace valdane
