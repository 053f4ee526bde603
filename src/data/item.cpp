/*
 * Loads items, describes their effect and applies it to a warrior. Three parallel arrays tie an
 * item's amount, the warrior's ability and the display name together by index. The describing
 * methods stop at the first non-zero amount, while ApplyTo goes through all five, so an item with
 * several effects shows one and grants each.
 */
#include "data/item.h"

#include <algorithm>

#include "core/big5_literal.h"
#include "data/soldier.h"
#include "data/warrior.h"

namespace valdane {

namespace {

// The five abilities an item may raise, in the order its effect is looked up.
constexpr std::int32_t CItem::*kAmounts[] = {&CItem::m_Force, &CItem::m_Intellect, &CItem::m_Charm,
                                             &CItem::m_Diplomacy, &CItem::m_Loyalty};
// Must keep the order of kAmounts, or an item would raise the wrong ability.
constexpr std::int32_t CWarrior::*kAbilities[] = {&CWarrior::m_Force, &CWarrior::m_Intellect,
                                                  &CWarrior::m_Charm, &CWarrior::m_Diplomacy,
                                                  &CWarrior::m_Loyalty};
constexpr std::string_view kEffectNames[] = {"武力"_b5, "智力"_b5, "魅力"_b5,
                                             "外交"_b5, "忠誠"_b5, "技能等級"_b5};

}  // namespace

std::string CItem::EffectName() const {
    for (int i = 0; i < 5; ++i)
        if (this->*kAmounts[i] != 0) return std::string(kEffectNames[i]);
    if (m_WazaGrade != 0) return std::string(kEffectNames[5]);
    return {};
}

// An item with just a technique level gives -1 here, although EffectName has a name for it.
int CItem::EffectAmount() const {
    for (auto amount : kAmounts)
        if (this->*amount != 0) return this->*amount;
    return -1;
}

int CItem::CurrentValue(const CWarrior* warrior) const {
    if (!warrior) return -1;
    for (int i = 0; i < 5; ++i)
        if (this->*kAmounts[i] != 0) return warrior->*kAbilities[i];
    return -1;
}

void CItem::ApplyTo(CWarrior* warrior) const {
    if (!warrior || m_Kind != kAbility) return;
    for (int i = 0; i < 5; ++i) {
        // Skipping zero amounts leaves an ability already above 10 untouched; a non-zero amount
        // would bring it down to the cap. Example: 8 with an amount of 3 becomes 10.
        if (this->*kAmounts[i] == 0) continue;
        std::int32_t& ability = warrior->*kAbilities[i];
        ability = std::min(ability + this->*kAmounts[i], 10);
    }
}

// Does not look at any item, so the caller must have checked the kind. Higher values survive:
// attack 6 becomes 10, attack 14 stays 14.
void CItem::ApplySoldierItem(CWarrior* warrior) {
    if (!warrior) return;
    warrior->m_SoldierType = CSoldierList::kDragonKnights;
    warrior->m_TroopAttack = std::max(warrior->m_TroopAttack, 10);
    warrior->m_TroopDefence = std::max(warrior->m_TroopDefence, 10);
}

void CItem::Serialize(CArchive& ar) {
    ar.Int(m_Id);
    ar.String(m_Name);
    ar.String(m_Text);
    for (std::int32_t* v :
         {&m_Kind, &m_Force, &m_Intellect, &m_Charm, &m_Diplomacy, &m_Loyalty, &m_WazaGrade})
        ar.Int(*v);
}

void CItemList::Load(const CDataContext& ctx) {
    auto table = ctx.Open(kTableItems);
    if (!table) return;
    table->ForEachRecord([&](CFieldCursor& c) {
        CItem it;
        c.Int(it.m_Id);
        c.Text(it.m_Name);
        c.Text(it.m_Text);
        for (std::int32_t* v : {&it.m_Kind, &it.m_Force, &it.m_Intellect, &it.m_Charm,
                                &it.m_Diplomacy, &it.m_Loyalty, &it.m_WazaGrade})
            c.Int(*v);
        m_Records.push_back(std::move(it));
    });
}

}  // namespace valdane
