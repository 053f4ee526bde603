#pragma once
// Countries: the forty territories of the map, with their owner, economy, walls, terrain,
// castle, weather, neighbours and place on the map.
#include <memory>
#include <string>
#include <vector>

#include "core/archive.h"
#include "core/geometry.h"
#include "data/data_context.h"

namespace valdane {

class CArmy;

class CCountry {
  public:
    // Fields in their stored (and saved) order.
    std::int32_t m_Id = 999;
    std::string m_Name;
    std::int32_t m_Barrier = 0;
    std::int32_t m_Power = 0;
    std::int32_t m_PopularWill = 0;
    std::int32_t m_Produce[4] = {};
    std::int32_t m_Neighbours[6] = {999, 999, 999, 999, 999, 999};
    std::int32_t m_Terrain = 0;
    std::int32_t m_Castle = 0;
    std::int32_t m_Weather = 0;
    std::int32_t m_Move[4] = {999, 999, 999, 999};  // up, down, left, right
    std::int32_t m_Object = 999;                    // item in the treasury
    std::int32_t m_Owner = 999;
    std::int32_t m_SelectTurns = 0;
    CPoint m_Pos;
    CPoint m_FlagPos;
    std::int32_t m_KeyColor = 0;  // red + 256 green + 65536 blue in the hit-test map
    std::string m_Command;
    std::uint8_t m_SdPlace = 1;  // 1: the new-game screen slides the ruler in from the left

    std::string TerrainName() const;
    void Serialize(CArchive& ar);
};

// Display names of terrain 0..5 and weather 0..8; empty out of range.
std::string TerrainName(int terrain);
std::string WeatherName(int weather);

class CCountryList {
  public:
    static constexpr int kCellWidth = 110;
    static constexpr int kCellHeight = 106;
    static constexpr int kColumns = 10;
    static constexpr int kRows = 4;

    // The three coloured sheets and the hit-test map (when a picture loader is given), then
    // table 142. False, with nothing kept, when one of the sheets cannot be loaded.
    bool Load(const CDataContext& ctx);
    // Null for 999 and for an id not below the number of countries.
    CCountry* Find(int id);
    // The country whose key colour is the hit-test map's colour at (x, y); 999 for none.
    int CountryAt(int x, int y) const;
    CRect ShapeCell(int id) const;
    CRect ShapeRect(int id);
    int TotalPower(const CArmy* army) const;  // at most 10000
    int CountOwned(const CArmy* army) const;
    void ReleaseOwned(const CArmy* army);
    // The countries bordering the faction's own, in the order of its countries and their
    // neighbour slots, without repeats.
    std::vector<int> BorderCountries(const CArmy* army) const;
    void Release();

    void Serialize(CArchive& ar);

    std::vector<CCountry>& Records() { return m_Records; }
    const std::vector<CCountry>& Records() const { return m_Records; }
    const IImage* Sheet(int colour) const { return m_Sheets[colour].get(); }  // blue, yellow, red
    const IImage* CheckMap() const { return m_CheckMap.get(); }

  private:
    std::unique_ptr<IImage> m_Sheets[3];  // "kuni_blue", "kuni_yellow", "kuni_red"
    std::unique_ptr<IImage> m_CheckMap;   // "checkmap"
    std::vector<CCountry> m_Records;
};

}  // namespace valdane
