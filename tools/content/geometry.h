#pragma once
// The campaign map's countries grown from their sites (content/art/map.txt), and the country
// table's geometry columns derived from them: the picture position of each country's cell
// (110 x 106), the flag position, the key colour of the hit-test map, the six neighbours from
// real adjacency and the four direction-key moves.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "util.h"

namespace content {

inline constexpr int kMapW = 640, kMapH = 480, kCellW = 110, kCellH = 106;
inline constexpr int kSea = -1;

struct CCountryGeo {
    int id = 0;
    int siteX = 0, siteY = 0;
    int posX = 0, posY = 0;    // top-left of the cell on the map
    int flagX = 0, flagY = 0;  // top-left of the 23 x 15 flag
    int centreX = 0, centreY = 0;
    std::uint32_t key = 0;  // red + 256 green + 65536 blue
    std::array<int, 6> neighbours{999, 999, 999, 999, 999, 999};
    std::array<int, 4> moves{999, 999, 999, 999};  // up, down, left, right
    int area = 0;
};

struct CMapGeometry {
    std::vector<int> cell;              // per pixel: country id or kSea
    std::vector<unsigned char> border;  // 1 on the pixels of the line between two countries
    std::vector<float> coast;  // distance to the nearest land (on sea) or sea (on land), pixels
    std::vector<CCountryGeo> countries;
    std::array<int, 4> area{0, 0, 0, 0};
    int At(int x, int y) const {
        return x < 0 || y < 0 || x >= kMapW || y >= kMapH
                   ? kSea
                   : cell[static_cast<size_t>(y * kMapW + x)];
    }
    bool Border(int x, int y) const {
        return x >= 0 && y >= 0 && x < kMapW && y < kMapH &&
               border[static_cast<size_t>(y * kMapW + x)];
    }
};

std::uint32_t CountryKeyColour(int id);
bool DeriveMap(const CRecipeFile& recipe, int countryCount, CMapGeometry& geo, std::string* error);

// The geometry columns of content/tables/countries.csv compared with the map: one line per
// difference, empty when they agree.
std::vector<std::string> CompareGeometry(const std::string& countriesCsv, const CMapGeometry& geo);
// Rewrites those columns (and nothing else) of the table.
bool WriteGeometry(const std::string& countriesCsv, const CMapGeometry& geo, std::string* error);

}  // namespace content
