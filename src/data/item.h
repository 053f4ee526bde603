#pragma once
// Items: treasures found in a conquered castle or won in a story war, given to one warrior.
#include <string>
#include <vector>

#include "core/archive.h"
#include "data/data_context.h"

namespace valdane {

class CWarrior;

class CItem {
  public:
    enum : int { kAbility = 0, kTechnique = 1, kSoldierType = 2 };

    std::int32_t m_Id = 999;
    std::string m_Name;
    std::string m_Text;
    std::int32_t m_Kind = 0;
    std::int32_t m_Force = 0;
    std::int32_t m_Intellect = 0;
    std::int32_t m_Charm = 0;
    std::int32_t m_Diplomacy = 0;
    std::int32_t m_Loyalty = 0;
    std::int32_t m_WazaGrade = 999;  // level of the technique a technique item teaches

    // Name of the first non-zero amount (force, intellect, charm, diplomacy, loyalty,
    // technique level); empty when all are 0.
    std::string EffectName() const;
    // The first non-zero amount among the five abilities; -1 when all are 0.
    int EffectAmount() const;
    // The warrior's value of the ability EffectAmount refers to; -1 when none.
    int CurrentValue(const CWarrior* warrior) const;
    // Ability items: add every non-zero amount, capped at 10.
    void ApplyTo(CWarrior* warrior) const;
    // The soldier-type item: the troop becomes dragon knights with attack and defence >= 10.
    static void ApplySoldierItem(CWarrior* warrior);

    void Serialize(CArchive& ar);
};

class CItemList {
  public:
    void Load(const CDataContext& ctx);
    CItem* Find(int id) { return FindById(m_Records, id); }
    void Release() { m_Records.clear(); }

    std::vector<CItem>& Records() { return m_Records; }
    const std::vector<CItem>& Records() const { return m_Records; }

  private:
    std::vector<CItem> m_Records;
};

}  // namespace valdane
