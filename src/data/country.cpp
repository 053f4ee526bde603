/*
 * Loads the map pictures and the country records, finds the country under a map position, gives
 * rectangles for drawing, and sums up what a faction holds. Ownership is stored in each country's
 * m_Owner, with 999 for nobody, so the faction queries scan the records and see a change of owner
 * at once. Load fills the list that the other methods read, and Release drops pictures and records
 * together.
 */
#include "data/country.h"

#include <algorithm>

#include "core/big5_literal.h"
#include "core/saturate.h"
#include "data/army.h"
#include "data/resource_names.h"

namespace valdane {

std::string TerrainName(int terrain) {
    static constexpr std::string_view kNames[] = {"平地"_b5, "沙漠"_b5, "草原"_b5,
                                                  "濕地"_b5, "森林"_b5, "山岳"_b5};
    return terrain >= 0 && terrain < 6 ? std::string(kNames[terrain]) : std::string();
}

std::string WeatherName(int weather) {
    static constexpr std::string_view kNames[] = {"通常"_b5, "大雨"_b5, "強風"_b5,
                                                  "濃霧"_b5, "熱風"_b5, "寒冷"_b5,
                                                  "晴朗"_b5, "漆黑"_b5, "魔法空間"_b5};
    return weather >= 0 && weather < 9 ? std::string(kNames[weather]) : std::string();
}

// The namespace must be spelled out: inside the class the plain name finds this member, which
// takes no argument.
std::string CCountry::TerrainName() const { return valdane::TerrainName(m_Terrain); }

// The key colour is saved as one packed number, although the table gives it as three columns.
void CCountry::Serialize(CArchive& ar) {
    ar.Int(m_Id);
    ar.String(m_Name);
    ar.Int(m_Barrier);
    ar.Int(m_Power);
    ar.Int(m_PopularWill);
    ar.Ints(m_Produce);
    ar.Ints(m_Neighbours);
    ar.Int(m_Terrain);
    ar.Int(m_Castle);
    ar.Int(m_Weather);
    ar.Ints(m_Move);
    ar.Int(m_Object);
    ar.Int(m_Owner);
    ar.Int(m_SelectTurns);
    ar.Int(m_Pos.x);
    ar.Int(m_Pos.y);
    ar.Int(m_FlagPos.x);
    ar.Int(m_FlagPos.y);
    ar.Int(m_KeyColor);
    ar.String(m_Command);
    ar.Byte(m_SdPlace);
}

// Sheets already loaded are kept, so only missing ones are fetched. If one fails, Release also
// drops the hit-test map and records from an earlier Load.
bool CCountryList::Load(const CDataContext& ctx) {
    if (ctx.images) {
        static constexpr std::string_view kSheets[] = {
            res::kCountrySheetBlue, res::kCountrySheetYellow, res::kCountrySheetRed};
        for (int i = 0; i < 3; ++i) {
            if (!m_Sheets[i]) m_Sheets[i] = ctx.Image(kSheets[i], EImageUse::Sprite);
            if (!m_Sheets[i]) {
                Release();
                return false;
            }
        }
        // A missing hit-test map is not reported: clicks then simply find no country.
        if (!m_CheckMap) m_CheckMap = ctx.Image(res::kCheckMap, EImageUse::Bitmap);
    }
    auto table = ctx.Open(kTableCountries);
    // A missing table still counts as success and adds no countries.
    if (!table) return true;
    table->ForEachRecord([&](CFieldCursor& c) {
        CCountry k;
        c.Int(k.m_Id);
        c.Text(k.m_Name);
        c.Int(k.m_Barrier);
        c.Int(k.m_Power);
        c.Int(k.m_PopularWill);
        for (auto& v : k.m_Produce) c.Int(v);
        for (auto& v : k.m_Neighbours) c.Int(v);
        c.Int(k.m_Terrain);
        c.Int(k.m_Castle);
        c.Int(k.m_Weather);
        for (auto& v : k.m_Move) c.Int(v);
        c.Int(k.m_Object);
        c.Int(k.m_Owner);
        c.Int(k.m_SelectTurns);
        c.Int(k.m_Pos.x);
        c.Int(k.m_Pos.y);
        c.Int(k.m_FlagPos.x);
        c.Int(k.m_FlagPos.y);
        std::int32_t rgb[3] = {0, 0, 0};
        for (auto& v : rgb) c.Int(v);
        // Packs the colour in the layout PixelColor returns, so CountryAt can compare whole
        // numbers. The masks stop an out-of-range part from spilling into its neighbour. Example:
        // 255, 128, 0 gives 255 + 128 * 256 = 33023.
        k.m_KeyColor = (rgb[0] & 0xFF) | ((rgb[1] & 0xFF) << 8) | ((rgb[2] & 0xFF) << 16);
        c.Text(k.m_Command);
        c.Byte(k.m_SdPlace);
        m_Records.push_back(std::move(k));
    });
    return true;
}

// The bound is the number of records, so ids are expected to run from 0 without gaps: with 40
// records, id 41 is refused even if a record carries it.
CCountry* CCountryList::Find(int id) {
    if (id == 999 || id < 0 || id >= static_cast<int>(m_Records.size())) return nullptr;
    return FindById(m_Records, id);
}

// color has no value until PixelColor succeeds, so the test must come before the search. If two
// countries share a key colour, the first record wins.
int CCountryList::CountryAt(int x, int y) const {
    std::uint32_t color;
    if (!m_CheckMap || !m_CheckMap->PixelColor(x, y, color)) return 999;
    for (const auto& k : m_Records)
        if (static_cast<std::uint32_t>(k.m_KeyColor) == color) return k.m_Id;
    return 999;
}

// Example: id 23 is column 3, row 2, so its cell starts at (330, 212).
CRect CCountryList::ShapeCell(int id) const {
    if (id < 0 || id >= kColumns * kRows) return {};
    return CRect::FromSize(id % kColumns * kCellWidth, id / kColumns * kCellHeight, kCellWidth,
                           kCellHeight);
}

CRect CCountryList::ShapeRect(int id) {
    const CCountry* k = Find(id);
    if (!k) return {};
    return CRect::FromSize(k->m_Pos.x, k->m_Pos.y, kCellWidth, kCellHeight);
}

int CCountryList::TotalPower(const CArmy* army) const {
    if (!army) return 0;
    int total = 0;
    for (const auto& k : m_Records)
        if (k.m_Owner == army->m_Id) total = std::min(AddSaturated(total, k.m_Power), 10000);
    return total;
}

int CCountryList::CountOwned(const CArmy* army) const {
    if (!army) return 0;
    return static_cast<int>(
        std::count_if(m_Records.begin(), m_Records.end(),
                      [&](const CCountry& k) { return k.m_Owner == army->m_Id; }));
}

void CCountryList::ReleaseOwned(const CArmy* army) {
    if (!army) return;
    for (auto& k : m_Records)
        if (k.m_Owner == army->m_Id) k.m_Owner = 999;
}

// Unowned and foreign neighbours both count as border. Example: a faction owns 3, with neighbours
// 4 and 8, and 4, with neighbours 3, 8 and 9; the result is 8, 9.
std::vector<int> CCountryList::BorderCountries(const CArmy* army) const {
    std::vector<int> result;
    if (!army || army->IsDestroyed()) return result;
    std::vector<const CCountry*> own;
    // Searching id by id makes the order independent of the order of the records; ids from 40 up
    // are not considered.
    for (int id = 0; id < 40; ++id)
        for (const auto& k : m_Records)
            if (k.m_Id == id && k.m_Owner == army->m_Id) own.push_back(&k);
    for (const CCountry* k : own) {
        for (int n : k->m_Neighbours) {
            if (n == 999) continue;
            auto owner = std::find_if(m_Records.begin(), m_Records.end(),
                                      [&](const CCountry& c) { return c.m_Id == n; });
            // A neighbour id without a record passes this test and is still reported.
            if (owner != m_Records.end() && owner->m_Owner == army->m_Id) continue;
            if (std::find(result.begin(), result.end(), n) == result.end()) result.push_back(n);
        }
    }
    return result;
}

void CCountryList::Release() {
    for (auto& s : m_Sheets) s.reset();
    m_CheckMap.reset();
    m_Records.clear();
}

// As no count is stored, the countries must be loaded before saved values are read into them.
void CCountryList::Serialize(CArchive& ar) {
    for (auto& k : m_Records) k.Serialize(ar);
}

}  // namespace valdane
