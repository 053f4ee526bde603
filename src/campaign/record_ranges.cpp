/*
 * Judges the records read from a save against the live campaign's tables and the limits of the
 * rules, changing neither. CheckRecordValues first compares the list sizes and bounds the month
 * count, because the later checks pair records by position and widen some limits with the months
 * played. Countries, Armies and Warriors then share one CRangeCheck: fixed fields must equal the
 * table, changing ones must lie in a range, and references must resolve. The first problem found
 * becomes the result, and an empty string means the records passed.
 */
#include "campaign/record_ranges.h"

#include <climits>

#include "core/format.h"

namespace valdane {

namespace {

// What the tables start from and the rules hold to.
constexpr int kAbilityMax = 10;     // force, intellect, charm, diplomacy, loyalty; troop attack
                                    // and defence
constexpr int kTroopMax = 1000;     // soldiers of one troop
constexpr int kMoraleMax = 120;     // battles raise morale up to 120
constexpr int kGaugeMax = 160;      // technique gauge
constexpr int kTableLifeMax = 255;  // the longest life a table row may give
constexpr int kDoctorMax = 14;      // a doctor's visit, once a month at most: 5 + Random(10)
constexpr int kTrainingMax = 9;     // a completed training starts again from 0
constexpr int kGrowthMax = 1000;    // progress counters swing around their thresholds
constexpr int kTableWallMax = 255;  // the highest wall a table row may give
constexpr int kWallsPerMonth = 90;  // ten walls of at most 9 a month, built by the player
constexpr int kPowerMax = 200;
constexpr int kWillMax = 100;
constexpr int kProduceMax = 10;
constexpr int kWeatherMax = 8;
constexpr int kEmptyTechniqueMax = 999;  // 0 and anything above 150 are empty technique slots

// Once a problem is set, Range, Same and Fail do nothing, so checks can be written one after
// another without testing between them.
class CRangeCheck {
  public:
    explicit CRangeCheck(CGameMain& live) : m_Live(live) {}

    std::string m_Problem;

    bool Failed() const { return !m_Problem.empty(); }

    void Range(const char* kind, int id, const char* field, long long v, long long low,
               long long high) {
        if (Failed() || (v >= low && v <= high)) return;
        m_Problem = Format("%s %d: %s is %d, outside %d..%d", kind, id, field, v, low, high);
    }
    template <typename T>
    void Same(const char* kind, int id, const char* field, const T& read, const T& table) {
        if (Failed() || read == table) return;
        m_Problem = Format("%s %d: %s differs from the tables", kind, id, field);
    }
    void Fail(std::string problem) {
        if (!Failed()) m_Problem = std::move(problem);
    }

    CGameMain& m_Live;
};

// Messages use the table's id, since the one read may itself be the damaged value. Who owns the
// country is not examined here.
void Countries(CRangeCheck& c, const CCountryList& read, int monthCount) {
    const auto& table = c.m_Live.m_CountryList.Records();
    for (size_t i = 0; i < read.Records().size() && !c.Failed(); ++i) {
        const CCountry& k = read.Records()[i];
        const CCountry& t = table[i];
        const int id = t.m_Id;
        const char* kind = "country";
        c.Same(kind, id, "id", k.m_Id, t.m_Id);
        c.Same(kind, id, "name", k.m_Name, t.m_Name);
        for (int n = 0; n < 6; ++n)
            c.Same(kind, id, "neighbour", k.m_Neighbours[n], t.m_Neighbours[n]);
        c.Same(kind, id, "terrain", k.m_Terrain, t.m_Terrain);
        c.Same(kind, id, "castle", k.m_Castle, t.m_Castle);
        for (int n = 0; n < 4; ++n) c.Same(kind, id, "move", k.m_Move[n], t.m_Move[n]);
        c.Same(kind, id, "selection turns", k.m_SelectTurns, t.m_SelectTurns);
        c.Same(kind, id, "place", k.m_Pos, t.m_Pos);
        c.Same(kind, id, "flag place", k.m_FlagPos, t.m_FlagPos);
        c.Same(kind, id, "key colour", k.m_KeyColor, t.m_KeyColor);
        c.Same(kind, id, "command", k.m_Command, t.m_Command);
        c.Same(kind, id, "slide", k.m_SdPlace, t.m_SdPlace);

        // The limit grows by 90 for each month, the current one included: 345 at month count 0,
        // and 255 + 90 * 13 = 1425 at 12.
        c.Range(kind, id, "wall", k.m_Barrier, 0,
                kTableWallMax + static_cast<long long>(kWallsPerMonth) * (monthCount + 1));
        c.Range(kind, id, "power", k.m_Power, 0, kPowerMax);
        c.Range(kind, id, "popular will", k.m_PopularWill, 0, kWillMax);
        for (int produce : k.m_Produce) c.Range(kind, id, "production", produce, 0, kProduceMax);
        c.Range(kind, id, "weather", k.m_Weather, 0, kWeatherMax);
        // 999 stands for an empty treasury; any other number must name an item of the live
        // campaign.
        if (k.m_Object != 999 && !c.m_Live.GetItem(k.m_Object))
            c.Fail(Format("country %d: the treasury holds item %d, which does not exist", id,
                          k.m_Object));
    }
}

// Slots and posts are looked up in the warriors that were read, not the live ones, so the lists
// are judged together as the file holds them.
void Armies(CRangeCheck& c, const CArmyList& read, const CWarriorList& warriors) {
    const auto& table = c.m_Live.m_ArmyList.Records();
    for (size_t i = 0; i < read.Records().size() && !c.Failed(); ++i) {
        const CArmy& a = read.Records()[i];
        const CArmy& t = table[i];
        const int id = t.m_Id;
        const char* kind = "faction";
        c.Same(kind, id, "id", a.m_Id, t.m_Id);
        c.Same(kind, id, "name", a.m_Name, t.m_Name);
        c.Same(kind, id, "profile", a.m_Profile, t.m_Profile);
        c.Same(kind, id, "ruler", a.m_Ruler, t.m_Ruler);
        c.Same(kind, id, "currency", a.m_Currency, t.m_Currency);
        for (int n = 0; n < 13; ++n)
            c.Same(kind, id, "story number", a.m_EventTable[n], t.m_EventTable[n]);
        // A faction stands as the tables set it up until it is destroyed (the campaign the
        // file is read into may have seen it destroyed already).
        if (a.m_State != CArmy::kActive && a.m_State != CArmy::kDestroyed && a.m_State != t.m_State)
            c.Fail(Format("faction %d: state %d", id, a.m_State));
        // Compares each slot with those after it, so a warrior in slots 3 and 7 is caught at 3.
        // Empty slots all hold 999 and may repeat.
        for (int s = 0; s < CArmy::kSlots; ++s) {
            int m = a.m_Members[s];
            if (m != 999 && !warriors.Find(m))
                c.Fail(
                    Format("faction %d: slot %d holds warrior %d, who does not exist", id, s, m));
            for (int later = s + 1; later < CArmy::kSlots; ++later)
                if (m != 999 && a.m_Members[later] == m)
                    c.Fail(Format("faction %d: warrior %d holds two slots", id, m));
        }
        // A post holder only has to exist; whether he belongs to this faction is not tested here.
        for (int post : {a.m_Strategist, a.m_Domestic, a.m_Diplomat})
            if (post != 999 && !warriors.Find(post))
                c.Fail(Format("faction %d: a post is held by warrior %d, who does not exist", id,
                              post));
        // With INT_MAX as the top this only rules out negative stock. Amounts above 999 are
        // accepted, though YearlyIncome trims them for a faction that owns a country.
        for (int stock : a.m_Stock) c.Range(kind, id, "stock", stock, 0, INT_MAX);
        for (int relation : a.m_Relation) c.Range(kind, id, "relation", relation, 0, 1);
    }
}

// The faction a warrior serves is looked up in the armies that were read, the counterpart of the
// slot check in Armies.
void Warriors(CRangeCheck& c, const CWarriorList& read, const CArmyList& armies, int monthCount) {
    const auto& table = c.m_Live.m_WarriorList.Records();
    // Whole years only. At month count 30 this is 2, so health may run from -2 to 255 + 14 * 31 =
    // 689.
    const long long years = monthCount / 12;
    for (size_t i = 0; i < read.Records().size() && !c.Failed(); ++i) {
        const CWarrior& w = read.Records()[i];
        const CWarrior& t = table[i];
        const int id = t.m_Id;
        const char* kind = "warrior";
        c.Same(kind, id, "id", w.m_Id, t.m_Id);
        c.Same(kind, id, "ruler mark", w.m_IsRuler, t.m_IsRuler);
        c.Same(kind, id, "name", w.m_Name, t.m_Name);
        c.Same(kind, id, "temperament", w.m_Ideology, t.m_Ideology);
        c.Same(kind, id, "dialogue set", w.m_Dialogue, t.m_Dialogue);
        c.Same(kind, id, "face", w.m_Face, t.m_Face);
        c.Same(kind, id, "figure", w.m_Figure, t.m_Figure);
        c.Same(kind, id, "extra", w.m_Extra, t.m_Extra);
        c.Same(kind, id, "attribute", w.m_Attribute, t.m_Attribute);
        c.Same(kind, id, "experience", w.m_Experience, t.m_Experience);
        c.Same(kind, id, "wounds", w.m_Wounds, t.m_Wounds);
        c.Same(kind, id, "technique voice", w.m_WazaVoice, t.m_WazaVoice);
        c.Same(kind, id, "profile", w.m_Profile, t.m_Profile);

        for (int v : {w.m_Force, w.m_Intellect, w.m_Charm, w.m_Diplomacy, w.m_Loyalty})
            c.Range(kind, id, "ability", v, 0, kAbilityMax);
        // Every warrior ages a year at each turn of the year, those out of the campaign too;
        // doctors' visits have no ceiling.
        c.Range(kind, id, "health", w.m_Health, -years,
                kTableLifeMax + static_cast<long long>(kDoctorMax) * (monthCount + 1));
        c.Range(kind, id, "soldiers", w.m_Soldiers, 0, kTroopMax);
        // The table's own type is accepted without a lookup; only a changed type has to exist in
        // the live campaign.
        if (w.m_SoldierType != t.m_SoldierType && !c.m_Live.GetSoldier(w.m_SoldierType))
            c.Fail(Format("warrior %d: soldier type %d does not exist", id, w.m_SoldierType));
        c.Range(kind, id, "troop attack", w.m_TroopAttack, 0, kAbilityMax);
        c.Range(kind, id, "troop defence", w.m_TroopDefence, 0, kAbilityMax);
        c.Range(kind, id, "morale", w.m_Morale, 0, kMoraleMax);
        // kFree and kGone mark warriors outside every faction, so they are let through before the
        // lookup.
        if (w.m_Army != CWarrior::kFree && w.m_Army != CWarrior::kGone && !armies.Find(w.m_Army))
            c.Fail(Format("warrior %d serves faction %d, which does not exist", id, w.m_Army));
        // An unfilled slot is 0 or a number from 151 to 999. An unknown 150 therefore fails, while
        // an unknown 151 passes.
        for (int waza : w.m_Waza)
            if (waza != 0 && !c.m_Live.GetMazic(waza))
                c.Range(kind, id, "technique", waza, 151, kEmptyTechniqueMax);
        c.Range(kind, id, "technique gauge", w.m_WazaAwake, 0, kGaugeMax);
        // An attack adds a training point without completing it: once in each faction's turn
        // at most, for a warrior taken over by one conqueror after another.
        c.Range(kind, id, "training", w.m_Training, 0,
                kTrainingMax + static_cast<long long>(CGameMain::kTurns) * (monthCount + 1));
        // Progress may fall below zero, so the limits lie evenly on both sides of it.
        for (int v :
             {w.m_GrowForce, w.m_GrowIntellect, w.m_GrowCharm, w.m_GrowDiplomacy, w.m_GrowLoyalty})
            c.Range(kind, id, "progress", v, -kGrowthMax, kGrowthMax);
    }
}

}  // namespace

std::string CheckRecordValues(CGameMain& live, const CCountryList& countries,
                              const CArmyList& armies, const CWarriorList& warriors,
                              int monthCount) {
    CRangeCheck c(live);
    // The helpers index the tables with positions from the lists read, so unequal sizes have to
    // stop here.
    if (countries.Records().size() != live.m_CountryList.Records().size() ||
        armies.Records().size() != live.m_ArmyList.Records().size() ||
        warriors.Records().size() != live.m_WarriorList.Records().size())
        return "the number of records differs from the tables";
    // Has to come before the helpers, which multiply the month count into their limits: a huge
    // count would stretch them until they excluded almost nothing.
    if (monthCount < 0 || monthCount > kMaxMonthCount)
        return Format("the month count %d is outside 0..%d", monthCount, kMaxMonthCount);
    // Later calls add nothing once an earlier one has failed, so the message names the first
    // problem in the order countries, factions, warriors.
    Countries(c, countries, monthCount);
    Armies(c, armies, warriors);
    Warriors(c, warriors, armies, monthCount);
    return c.m_Problem;
}

}  // namespace valdane
