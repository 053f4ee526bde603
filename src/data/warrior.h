#pragma once
// Warriors: the named generals (and, in the last rows, the generic units) that make up the
// factions, carry out commands and lead troops into battle.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive.h"
#include "data/data_context.h"

namespace valdane {

class CSoldierList;

class CWarrior {
  public:
    // Fields in their stored (and saved) order.
    std::int32_t m_Id = 999;
    std::int32_t m_IsRuler = 0;
    std::string m_Name;
    std::int32_t m_Force = 0;
    std::int32_t m_Intellect = 0;
    std::int32_t m_Charm = 0;
    std::int32_t m_Diplomacy = 0;
    std::int32_t m_Health = 0;
    std::int32_t m_Loyalty = 0;
    std::int32_t m_Ideology = 0;
    std::int32_t m_Dialogue = 0;
    std::int32_t m_Soldiers = 99;
    std::int32_t m_SoldierType = 0;
    std::int32_t m_TroopAttack = 0;
    std::int32_t m_TroopDefence = 0;
    std::int32_t m_Morale = 0;
    std::int32_t m_Army = 0;                // faction served; 40 free, 999 gone
    std::int32_t m_Waza[3] = {99, 99, 99};  // technique ids; 0 or above 150 is an empty slot
    std::int32_t m_WazaAwake = 0;           // technique gauge
    std::int32_t m_Face = 999;
    std::int32_t m_Figure = 999;
    std::int32_t m_Extra = 0;
    std::int32_t m_Attribute = 0;
    std::int32_t m_Experience = 0;
    std::int32_t m_Training = 0;
    std::int32_t m_Wounds = 0;
    std::int32_t m_WazaVoice = 99;
    std::string m_Profile;
    std::int32_t m_GrowForce = 0;
    std::int32_t m_GrowIntellect = 0;
    std::int32_t m_GrowCharm = 0;
    std::int32_t m_GrowDiplomacy = 0;
    std::int32_t m_GrowLoyalty = 0;

    static constexpr int kFree = 40;
    static constexpr int kGone = 999;
    static constexpr int kMerchant = 235;
    static constexpr int kFirstSoldierTypeFigure = 250;

    static bool IsEmptyWazaSlot(int id) { return id == 0 || id > 150; }

    // Converts progress counters into ability steps (one step per ability at most).
    void ApplyGrowth();
    // The monthly drift of troop morale towards 30..50.
    void MoraleDrift();
    // After an automatic battle: the gauge rises to morale / 20, at most 3 by this rule.
    void RaiseGaugeFromMorale();

    void Serialize(CArchive& ar);
};

// Training points for a troop; a completed training raises attack and defence and may
// promote the troop. The player's and the computer's promotion tests differ.
void TrainTroop(CWarrior* warrior, int points, bool byPlayer, CSoldierList& soldiers);

class CWarriorList {
  public:
    void Load(const CDataContext& ctx);
    CWarrior* Find(int id) { return FindById(m_Records, id); }
    const CWarrior* Find(int id) const { return FindById(m_Records, id); }
    CWarrior* FindByName(std::string_view name) { return FindByNameIn(m_Records, name); }
    void Release() { m_Records.clear(); }

    void ApplyGrowth();
    void MoraleDrift();
    // The yearly ageing: from id 0 upwards until the first id not present, 1 health less.
    void Ageing();
    // The warrior that shows a soldier type on screen (id type + 250).
    CWarrior* SoldierTypeFigure(int soldierType);

    void Serialize(CArchive& ar);

    std::vector<CWarrior>& Records() { return m_Records; }
    const std::vector<CWarrior>& Records() const { return m_Records; }

  private:
    std::vector<CWarrior> m_Records;
};

// The warriors' lines: 13 dialogue sets chosen by m_Dialogue.
struct CDialogueTables {
    std::span<const std::string_view> phrases;     // [13 sets][26 entries]
    std::span<const std::string_view> situations;  // [6 situations][13 sets][25 entries]
    std::span<const std::string_view> months;      // [13 sets][12 months][2 variants]
    std::span<const std::string_view> war;         // [13 sets][33 war lines]
};

class CLineTables {
  public:
    static constexpr int kSets = kLinesPhrases.indices[0].count;
    static constexpr int kPhrases = kLinesPhrases.indices[1].count;
    static constexpr int kSituations = kLinesSituations.indices[0].count;
    static constexpr int kSituationEntries = kLinesSituations.indices[2].count;
    static constexpr int kMonthVariants = kLinesMonths.indices[2].count;

    explicit CLineTables(const CDialogueTables* tables = nullptr) : m_Tables(tables) {}
    void SetTables(const CDialogueTables* tables) { m_Tables = tables; }

    // Each is empty for a null warrior, a dialogue set of 13 or more, or an index out of range.
    std::string Phrase(const CWarrior* warrior, int entry) const;
    std::string SituationLine(const CWarrior* warrior, int situation, int entry) const;
    // The line spoken at the start of the player's turn; the variant is Random(2).
    std::string MonthLine(const CWarrior* warrior, int month) const;

  private:
    static std::string At(std::span<const std::string_view> table, size_t index);
    const CDialogueTables* m_Tables;
};

}  // namespace valdane
