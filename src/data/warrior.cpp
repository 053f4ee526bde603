/*
 * Holds the rules that change warriors over time, reads their records from the warrior table and
 * picks the lines they speak. CWarriorList::Load fills the list, and the list then hands growth,
 * morale drift and saving on to its warriors in stored order. TrainTroop works on one warrior and
 * consults the soldier types for promotion. CLineTables keeps just a pointer to dialogue tables
 * owned elsewhere, which must outlive its use, and turns a warrior's dialogue set into an index
 * into flat arrays.
 */
#include "data/warrior.h"

#include <algorithm>

#include "core/random.h"
#include "core/saturate.h"
#include "data/soldier.h"

namespace valdane {

namespace {

// Pointers to members let one loop treat the five abilities alike; the threshold is used with both
// signs.
struct CGrowthRule {
    std::int32_t CWarrior::*ability;
    std::int32_t CWarrior::*counter;
    int threshold;
};

// In the order the check applies them.
constexpr CGrowthRule kGrowth[] = {
    {&CWarrior::m_Force, &CWarrior::m_GrowForce, 10},
    {&CWarrior::m_Intellect, &CWarrior::m_GrowIntellect, 8},
    {&CWarrior::m_Charm, &CWarrior::m_GrowCharm, 8},
    {&CWarrior::m_Diplomacy, &CWarrior::m_GrowDiplomacy, 5},
    {&CWarrior::m_Loyalty, &CWarrior::m_GrowLoyalty, 8},
};

}  // namespace

void CWarrior::ApplyGrowth() {
    for (const auto& rule : kGrowth) {
        // References into this warrior, so the assignments below change its own fields.
        std::int32_t& ability = this->*rule.ability;
        std::int32_t& counter = this->*rule.counter;
        if (counter >= rule.threshold) {
            ability = AddSaturated(ability, 1);
            counter = -rule.threshold;  // the next rise needs twice the progress
        } else if (counter <= -rule.threshold) {
            ability = AddSaturated(ability, -1);
            // Progress beyond the threshold is kept: a force counter of -12 becomes -2.
            counter = AddSaturated(counter, rule.threshold);
        }
        // Runs even when no step was taken, so an ability that was already outside 0..10 is
        // brought back too.
        ability = std::clamp(ability, 0, 10);
    }
}

// The max and min stop a step at the edge of the band: 53 goes to 50, not 48, and 27 goes to 30,
// not 32. Morale from 30 to 50 stays as it is.
void CWarrior::MoraleDrift() {
    if (m_Morale >= 51)
        m_Morale = std::max(m_Morale - 5, 50);
    else if (m_Morale < 30)
        m_Morale = std::min(m_Morale + 5, 30);
}

// Whole division: morale 59 gives 2, and 60 or more gives 3.
void CWarrior::RaiseGaugeFromMorale() {
    int gauge = std::min(m_Morale / 20, 3);  // this rule never lowers a fuller gauge
    if (gauge > m_WazaAwake) m_WazaAwake = gauge;
}

// The order of these calls is the layout of the saved data, so moving or inserting a field breaks
// existing saves. It differs from the table order in CWarriorList::Load and includes the growth
// counters, which the table does not supply.
void CWarrior::Serialize(CArchive& ar) {
    ar.Int(m_Id);
    ar.Int(m_IsRuler);
    ar.String(m_Name);
    for (std::int32_t* v : {&m_Force, &m_Intellect, &m_Charm, &m_Diplomacy, &m_Health, &m_Loyalty,
                            &m_Ideology, &m_Dialogue, &m_Soldiers, &m_SoldierType, &m_TroopAttack,
                            &m_TroopDefence, &m_Morale, &m_Army})
        ar.Int(*v);
    ar.Ints(m_Waza);
    for (std::int32_t* v : {&m_WazaAwake, &m_Face, &m_Figure, &m_Extra, &m_Attribute, &m_Experience,
                            &m_Training, &m_Wounds, &m_WazaVoice})
        ar.Int(*v);
    ar.String(m_Profile);
    for (std::int32_t* v :
         {&m_GrowForce, &m_GrowIntellect, &m_GrowCharm, &m_GrowDiplomacy, &m_GrowLoyalty})
        ar.Int(*v);
}

// Points add up over calls until they reach 10. One call completes at most one training, and
// surplus is dropped: 8 plus 5 makes 13, raises both values by 1 and leaves 0. With an unknown
// soldier type the raise still happens, without promotion.
void TrainTroop(CWarrior* w, int points, bool byPlayer, CSoldierList& soldiers) {
    if (!w) return;
    w->m_Training = AddSaturated(w->m_Training, points);
    if (w->m_Training < 10) return;
    w->m_TroopAttack = AddSaturated(w->m_TroopAttack, 1);
    w->m_TroopDefence = AddSaturated(w->m_TroopDefence, 1);
    if (CSoldier* type = soldiers.Find(w->m_SoldierType)) {
        if (type->IsFinal()) {
            // A troop of a final type is lifted to its type's maxima by its first training.
            w->m_TroopAttack = std::max(w->m_TroopAttack, type->m_AttackMax);
            w->m_TroopDefence = std::max(w->m_TroopDefence, type->m_DefenceMax);
        } else {
            // Compares the values already raised above, and strictly: for the player, maxima of 6
            // and 5 need at least 7 and 6 after the raise.
            bool promote = byPlayer ? (w->m_TroopAttack > type->m_AttackMax &&
                                       w->m_TroopDefence > type->m_DefenceMax)
                                    : (w->m_TroopAttack < type->m_AttackMax &&
                                       w->m_TroopDefence < type->m_DefenceMax);
            if (promote) w->m_SoldierType = type->m_UpperClass;
        }
    }
    // The cap must follow the promotion test: a troop at 10 stands at 11 there and can still
    // exceed a maximum of 10.
    w->m_TroopAttack = std::min(w->m_TroopAttack, 10);
    w->m_TroopDefence = std::min(w->m_TroopDefence, 10);
    w->m_Training = 0;
}

// Appends to the list, so call Release() before loading again or the old records stay in front.
// The reads below must follow the column order of the table. Without the table the list is left
// unchanged.
void CWarriorList::Load(const CDataContext& ctx) {
    auto table = ctx.Open(kTableWarriors);
    if (!table) return;
    table->ForEachRecord([&](CFieldCursor& c) {
        CWarrior w;
        c.Int(w.m_Id);
        c.Text(w.m_Name);
        for (std::int32_t* v :
             {&w.m_IsRuler,      &w.m_Force,    &w.m_Intellect,   &w.m_Charm,
              &w.m_Diplomacy,    &w.m_Health,   &w.m_Loyalty,     &w.m_Ideology,
              &w.m_Dialogue,     &w.m_Soldiers, &w.m_SoldierType, &w.m_TroopAttack,
              &w.m_TroopDefence, &w.m_Morale,   &w.m_Army,        &w.m_Waza[0],
              &w.m_Waza[1],      &w.m_Waza[2],  &w.m_WazaAwake,   &w.m_Face,
              &w.m_Figure,       &w.m_Extra,    &w.m_Attribute,   &w.m_Experience,
              &w.m_Training,     &w.m_Wounds,   &w.m_WazaVoice})
            c.Int(*v);
        c.Text(w.m_Profile);
        m_Records.push_back(std::move(w));
    });
}

void CWarriorList::ApplyGrowth() {
    for (auto& w : m_Records) w.ApplyGrowth();
}

void CWarriorList::MoraleDrift() {
    for (auto& w : m_Records) w.MoraleDrift();
}

// The loop has no limit of its own and relies on Find giving null. With ids 0, 1 and 3 present, 3
// does not age. Health is not held at 0 here.
void CWarriorList::Ageing() {
    for (int id = 0;; ++id) {
        CWarrior* w = Find(id);
        if (!w) break;
        w->m_Health = AddSaturated(w->m_Health, -1);
    }
}

// Type 3 looks up id 253. The result can be null, as with Find.
CWarrior* CWarriorList::SoldierTypeFigure(int soldierType) {
    return Find(AddSaturated(soldierType, CWarrior::kFirstSoldierTypeFigure));
}

// No record count is written, so reading back needs a list that already holds the same number of
// warriors in the same order.
void CWarriorList::Serialize(CArchive& ar) {
    for (auto& w : m_Records) w.Serialize(ar);
}

// The dialogue sets are one numbering across the three dialogue tables.
static_assert(kLinesSituations.indices[1].count == CLineTables::kSets &&
              kLinesMonths.indices[0].count == CLineTables::kSets);
// MonthLine relies on this with its fixed 12 and its month - 1.
static_assert(kLinesMonths.indices[1].first == 1 && kLinesMonths.indices[1].count == 12);

// Checks against the real length of the table, so one shorter than the constants promise gives an
// empty line instead of a read past its end.
std::string CLineTables::At(std::span<const std::string_view> table, size_t index) {
    return index < table.size() ? std::string(table[index]) : std::string();
}

// The range checks come before the cast, where a negative set would turn into a huge index. With
// 26 phrases per set, set 2, entry 5 is index 2 * 26 + 5 = 57.
std::string CLineTables::Phrase(const CWarrior* w, int entry) const {
    if (!w || !m_Tables || w->m_Dialogue < 0 || w->m_Dialogue >= kSets || entry < 0 ||
        entry >= kPhrases)
        return {};
    return At(m_Tables->phrases, static_cast<size_t>(w->m_Dialogue * kPhrases + entry));
}

std::string CLineTables::SituationLine(const CWarrior* w, int situation, int entry) const {
    if (!w || !m_Tables || w->m_Dialogue < 0 || w->m_Dialogue >= kSets || situation < 0 ||
        situation >= kSituations || entry < 0 || entry >= kSituationEntries)
        return {};
    // Situation is the outermost dimension, then set, then entry: situation 1, set 2, entry 3
    // gives (1 * 13 + 2) * 25 + 3 = 378.
    size_t index = (static_cast<size_t>(situation) * kSets + static_cast<size_t>(w->m_Dialogue)) *
                       kSituationEntries +
                   static_cast<size_t>(entry);
    return At(m_Tables->situations, index);
}

std::string CLineTables::MonthLine(const CWarrior* w, int month) const {
    if (!w || !m_Tables || w->m_Dialogue < 0 || w->m_Dialogue >= kSets || month < 1 || month > 12)
        return {};
    // Drawn after the checks, so a rejected call uses up no random number.
    int variant = Random(kMonthVariants);
    // Set 1, month 3, variant 1 gives (1 * 12 + 2) * 2 + 1 = 29.
    return At(m_Tables->months,
              static_cast<size_t>((w->m_Dialogue * 12 + (month - 1)) * kMonthVariants + variant));
}

}  // namespace valdane
