/*
 * Loads the factions from their table, passes them through the save archive, and answers questions
 * about members, posts, goods, alliances and flag rectangles. A faction holds members and officers
 * as warrior ids, with 999 for nobody, so soldier totals and the count of real members also need
 * the warrior list. Load must come before the searches and before Serialize, which visits just the
 * records already present.
 */
#include "data/army.h"

#include <algorithm>

#include "core/big5_literal.h"
#include "core/saturate.h"
#include "data/country.h"
#include "data/resource_names.h"
#include "data/warrior.h"

namespace valdane {

std::string GoodName(int good) {
    static constexpr std::string_view kNames[] = {"黃金"_b5, "寶玉"_b5, "家畜"_b5, "劣鬼"_b5};
    return good >= 0 && good < 4 ? std::string(kNames[good]) : std::string();
}

// Counts filled slots whether or not the id has a warrior record; MemberCount does check that.
int CArmy::SlotCount() const {
    return static_cast<int>(std::count_if(std::begin(m_Members), std::end(m_Members),
                                          [](int id) { return id != 999; }));
}

// Searching for 999 gives the first empty slot, or -1 when the army is full.
int CArmy::SlotOf(int warriorId) const {
    for (int i = 0; i < kSlots; ++i)
        if (m_Members[i] == warriorId) return i;
    return -1;
}

std::string CArmy::CurrencyName() const { return GoodName(m_Currency); }

int CArmy::CurrencyAmount() const {
    return m_Currency >= 0 && m_Currency < 4 ? m_Stock[m_Currency] : 0;
}

// The order decides when one warrior holds two posts: a ruler who is also strategist is shown as
// ruler. Pass a real id, since 999 equals the first vacant post.
std::string CArmy::PostName(int warriorId) const {
    if (warriorId == m_Ruler) return std::string("君主"_b5);
    if (warriorId == m_Strategist) return std::string("軍師"_b5);
    if (warriorId == m_Domestic) return std::string("內政官"_b5);
    if (warriorId == m_Diplomat) return std::string("外交官"_b5);
    return std::string("武將"_b5);
}

// Closes gaps in the front line and the reserve separately, keeping the order. Example: a front
// line of 999 7 999 4 999 becomes 7 4 999 999 999.
void CArmy::CompactMembers() {
    // out never passes i, so packing in place cannot overwrite an id not yet read.
    auto pack = [this](int from, int to) {
        int out = from;
        for (int i = from; i < to; ++i)
            if (m_Members[i] != 999) m_Members[out++] = m_Members[i];
        for (; out < to; ++out) m_Members[out] = 999;
    };
    // An empty front line takes the first reserve member.
    if (std::all_of(m_Members, m_Members + kFrontSlots, [](int id) { return id == 999; })) {
        for (int i = kFrontSlots; i < kSlots; ++i) {
            if (m_Members[i] != 999) {
                m_Members[0] = m_Members[i];
                m_Members[i] = 999;
                break;
            }
        }
    }
    pack(0, kFrontSlots);
    pack(kFrontSlots, kSlots);
}

void CArmy::Serialize(CArchive& ar) {
    ar.Int(m_Id);
    ar.String(m_Name);
    ar.String(m_Profile);
    ar.Ints(m_Members);
    ar.Int(m_State);
    ar.Int(m_Ruler);
    ar.Int(m_Strategist);
    ar.Int(m_Domestic);
    ar.Int(m_Diplomat);
    ar.Int(m_Currency);
    ar.Ints(m_Stock);
    ar.Ints(m_Relation);
    ar.Ints(m_EventTable);
}

// A flag sheet already loaded is kept, but records are appended, so a second Load without Release
// would double them.
void CArmyList::Load(const CDataContext& ctx) {
    if (ctx.images && !m_Flag) m_Flag = ctx.Image(res::kFlagSheet, EImageUse::Sprite);
    auto table = ctx.Open(kTableFactions);
    if (!table) return;
    table->ForEachRecord([&](CFieldCursor& c) {
        CArmy a;
        c.Int(a.m_Id);
        c.Text(a.m_Name);
        c.Text(a.m_Profile);
        // The profile's "#n" markers are line breaks.
        for (size_t p; (p = a.m_Profile.find("#n")) != std::string::npos;)
            a.m_Profile.replace(p, 2, " \n");
        for (auto& v : a.m_Members) c.Int(v);
        for (std::int32_t* v :
             {&a.m_State, &a.m_Ruler, &a.m_Strategist, &a.m_Domestic, &a.m_Diplomat, &a.m_Currency})
            c.Int(*v);
        for (auto& v : a.m_Stock) c.Int(v);
        for (auto& v : a.m_Relation) c.Int(v);
        for (auto& v : a.m_EventTable) c.Int(v);
        m_Records.push_back(std::move(a));
    });
}

void CArmyList::Release() {
    m_Flag.reset();
    m_Records.clear();
}

int CArmyList::TotalSoldiers(const CArmy* army, CWarriorList& warriors) const {
    if (!army) return 0;
    int total = 0;
    for (int id : army->m_Members)
        if (const CWarrior* w = warriors.Find(id)) total = AddSaturated(total, w->m_Soldiers);
    return total;
}

int CArmyList::MemberCount(const CArmy* army, CWarriorList& warriors) const {
    if (!army) return 0;
    return static_cast<int>(std::count_if(std::begin(army->m_Members), std::end(army->m_Members),
                                          [&](int id) { return warriors.Find(id) != nullptr; }));
}

// Reads this faction's own relations, where 1 counts as allied; an ally that is destroyed or has
// no record is left out.
int CArmyList::AllyCount(const CArmy* army) {
    if (!army) return 0;
    int count = 0;
    for (int id = 0; id < CArmy::kCompeting; ++id) {
        if (id == army->m_Id || army->m_Relation[id] != 1) continue;
        const CArmy* other = Find(id);
        if (other && !other->IsDestroyed()) ++count;
    }
    return count;
}

// Ids 0..39 fill eight rows of five, and 999 takes the first cell of the ninth. Example: id 7 is
// column 2, row 1, so its cell starts at (46, 15).
CRect CArmyList::FlagCell(int id) const {
    if (id == 999)
        return CRect::FromSize(0, (kFlagRows - 1) * kFlagHeight, kFlagWidth, kFlagHeight);
    if (id < 0 || id >= CArmy::kCompeting) return {};
    return CRect::FromSize(id % kFlagColumns * kFlagWidth, id / kFlagColumns * kFlagHeight,
                           kFlagWidth, kFlagHeight);
}

CRect CArmyList::FlagRect(int countryId, CCountryList& countries) const {
    const CCountry* k = countries.Find(countryId);
    if (!k) return {};
    return CRect::FromSize(k->m_FlagPos.x, k->m_FlagPos.y, kFlagWidth, kFlagHeight);
}

// No record count goes through the archive, so reading back needs the same factions loaded in the
// same order.
void CArmyList::Serialize(CArchive& ar) {
    for (auto& a : m_Records) a.Serialize(ar);
}

}  // namespace valdane
