/*
 * Grows a map of countries from the site points in a recipe and derives what the country table
 * needs from it: picture positions, flag places, key colours, neighbours and direction moves.
 * DeriveMap does the work in stages that build on each other, from pixel ownership through borders
 * and distances to adjacency, and stops at the first failure with a message. CompareGeometry and
 * WriteGeometry then take the finished geometry to the table, the one listing differences and the
 * other storing the values. Both go through GeometryColumns, so checking and writing agree on
 * which column holds what.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <set>

#include "data/table_shapes.h"

namespace content {
namespace {

// Channels the display's 16-bit colours keep exactly, so the hit test reads back the same
// value whether the picture is read as 24 bits or through a 5-6-5 surface.
int Expand5(int v) { return (v << 3) | (v >> 2); }
// The top bits are repeated in the low ones, so the full level 63 becomes 255. Level 18 becomes 72
// | 1 = 73, and dropping the two low bits gives 18 back.
int Expand6(int v) { return (v << 2) | (v >> 4); }

// Turns a grid holding 0 at the sources and a large value elsewhere into approximate distances to
// the nearest source, in place. A straight step costs 1 and a diagonal one 1.4142. This first scan
// carries distances rightwards and downwards, reading only pixels it has already settled.
void Chamfer(std::vector<float>& d) {
    const float a = 1.0f, b = 1.4142f;
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            float& v = d[static_cast<size_t>(y * kMapW + x)];
            if (x > 0) v = std::min(v, d[static_cast<size_t>(y * kMapW + x - 1)] + a);
            if (y > 0) {
                v = std::min(v, d[static_cast<size_t>((y - 1) * kMapW + x)] + a);
                if (x > 0) v = std::min(v, d[static_cast<size_t>((y - 1) * kMapW + x - 1)] + b);
                if (x + 1 < kMapW)
                    v = std::min(v, d[static_cast<size_t>((y - 1) * kMapW + x + 1)] + b);
            }
        }
    // The second scan must run backwards, so that distances from sources to the right or below
    // travel the whole way in one pass.
    for (int y = kMapH - 1; y >= 0; --y)
        for (int x = kMapW - 1; x >= 0; --x) {
            float& v = d[static_cast<size_t>(y * kMapW + x)];
            if (x + 1 < kMapW) v = std::min(v, d[static_cast<size_t>(y * kMapW + x + 1)] + a);
            if (y + 1 < kMapH) {
                v = std::min(v, d[static_cast<size_t>((y + 1) * kMapW + x)] + a);
                if (x + 1 < kMapW)
                    v = std::min(v, d[static_cast<size_t>((y + 1) * kMapW + x + 1)] + b);
                if (x > 0) v = std::min(v, d[static_cast<size_t>((y + 1) * kMapW + x - 1)] + b);
            }
        }
}

}  // namespace

// Packs red in the low byte, then green, then blue. Id 10 gives levels 10, 18 and 16, hence 82, 73
// and 132. Red follows id % 8 and green id / 8, so ids 0 to 47 all differ; from 48 on the green
// level would pass the 63 that six bits can hold.
std::uint32_t CountryKeyColour(int id) {
    int r = Expand5(4 + (id % 8) * 3), g = Expand6(8 + (id / 8) * 10),
        b = Expand5(6 + (id * 7) % 20);
    return static_cast<std::uint32_t>(r | g << 8 | b << 16);
}

// Needs a count of at least 1, since the final walk starts at country 0. On failure geo is left
// partly filled and must not be used.
bool DeriveMap(const CRecipeFile& recipe, int count, CMapGeometry& geo, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = recipe.path + ": " + what;
        return false;
    };
    auto area = recipe.Numbers("chart", "area");
    if (area.size() != 4) return fail("[chart] area needs x, y, width, height");
    double reach = std::atof(recipe.Get("chart", "reach", "48").c_str());
    double warp = std::atof(recipe.Get("chart", "warp", "9").c_str());
    auto seed = static_cast<std::uint32_t>(std::atol(recipe.Get("chart", "seed", "1").c_str()));
    int contact = std::atoi(recipe.Get("chart", "contact", "5").c_str());
    geo = {};
    for (int i = 0; i < 4; ++i)
        geo.area[static_cast<size_t>(i)] = static_cast<int>(area[static_cast<size_t>(i)]);
    geo.countries.resize(static_cast<size_t>(count));
    std::vector<bool> seen(static_cast<size_t>(count), false);
    if (auto* s = recipe.Section("sites")) {
        for (const auto& [k, v] : *s) {
            long id;
            auto xy = ParseNumbers(v);
            if (!ParseInt(k, id) || id < 0 || id >= count || xy.size() != 2)
                return fail("[sites] line '" + k + " = " + v +
                            "' is not 'id = x, y' with an id below " + std::to_string(count));
            auto& c = geo.countries[static_cast<size_t>(id)];
            c.id = static_cast<int>(id);
            c.siteX = static_cast<int>(xy[0]);
            c.siteY = static_cast<int>(xy[1]);
            // Each country has a fixed window of kCellW by kCellH around its site, pushed inwards
            // where it would cross the map's edge. All its land must lie inside this window.
            c.posX = std::clamp(c.siteX - kCellW / 2, 0, kMapW - kCellW);
            c.posY = std::clamp(c.siteY - kCellH / 2, 0, kMapH - kCellH);
            c.key = CountryKeyColour(c.id);
            seen[static_cast<size_t>(id)] = true;
        }
    }
    // Later stages use the id as an index into the countries, so the ids from 0 to count - 1 must
    // be filled without gaps.
    for (int i = 0; i < count; ++i)
        if (!seen[static_cast<size_t>(i)])
            return fail("[sites] has no site for country " + std::to_string(i));

    const size_t n = static_cast<size_t>(kMapW * kMapH);
    geo.cell.assign(n, kSea);
    geo.border.assign(n, 0);
    const int ax = geo.area[0], ay = geo.area[1], aw = geo.area[2], ah = geo.area[3];
    for (int y = ay; y < ay + ah; ++y)
        for (int x = ax; x < ax + aw; ++x) {
            // The pixel's position is bent before distances are measured, which makes the borders
            // wavy instead of straight. With warp 9, a noise value of 0.75 shifts the point by
            // 4.5. The other axis uses another seed so that the two shifts differ.
            double wx = x + warp * 2 * (FractalNoise(x / 26.0, y / 26.0, seed, 3) - 0.5);
            double wy = y + warp * 2 * (FractalNoise(x / 26.0, y / 26.0, seed + 17, 3) - 0.5);
            double best = 1e9;
            int who = kSea;
            for (const auto& c : geo.countries) {
                // The test uses the unbent position, so no country outgrows its window. It also
                // keeps the write below inside the map, because a pixel beyond the edge lies in no
                // window and stays sea.
                if (x < c.posX || y < c.posY || x >= c.posX + kCellW || y >= c.posY + kCellH)
                    continue;
                // Vertical distance weighs more, so countries come out wider than tall: 20 rows
                // away counts as 27. Squares are enough for comparing, and the root is taken only
                // for the coast test.
                double dx = wx - c.siteX, dy = (wy - c.siteY) * 1.35;
                double d = dx * dx + dy * dy;
                if (d < best) best = d, who = c.id;
            }
            // The coast lies at a varying distance from the nearest site. With reach 48, noise 0
            // gives 26.4 and noise 1 gives 62.4.
            double coastReach =
                reach * (0.55 + 0.75 * FractalNoise(x / 34.0, y / 30.0, seed + 91, 5));
            if (who != kSea && std::sqrt(best) <= coastReach)
                geo.cell[static_cast<size_t>(y * kMapW + x)] = who;
        }
    // Every country keeps only its largest piece; stray fragments become sea.
    {
        std::vector<int> comp(n, -1);
        std::vector<int> sizes;
        std::vector<int> owner;
        // Flood fill over the four direct neighbours, so pieces that touch only at a corner count
        // as separate. Each piece gets a number that indexes both sizes and owner.
        for (size_t i = 0; i < n; ++i) {
            if (geo.cell[i] == kSea || comp[i] >= 0) continue;
            int id = geo.cell[i], c = static_cast<int>(sizes.size()), size = 0;
            std::queue<size_t> q;
            q.push(i);
            comp[i] = c;
            while (!q.empty()) {
                size_t p = q.front();
                q.pop();
                ++size;
                int px = static_cast<int>(p % kMapW), py = static_cast<int>(p / kMapW);
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (auto& o : d) {
                    int qx = px + o[0], qy = py + o[1];
                    if (qx < 0 || qy < 0 || qx >= kMapW || qy >= kMapH) continue;
                    size_t k = static_cast<size_t>(qy * kMapW + qx);
                    // The pixel is marked when queued, not when taken out, so it cannot enter the
                    // queue twice and be counted twice.
                    if (comp[k] < 0 && geo.cell[k] == id) comp[k] = c, q.push(k);
                }
            }
            sizes.push_back(size);
            owner.push_back(id);
        }
        std::vector<int> largest(static_cast<size_t>(count), -1);
        for (size_t c = 0; c < sizes.size(); ++c) {
            int& l = largest[static_cast<size_t>(owner[c])];
            // On equal sizes the piece met first in the scan stays.
            if (l < 0 || sizes[c] > sizes[static_cast<size_t>(l)]) l = static_cast<int>(c);
        }
        for (size_t i = 0; i < n; ++i)
            if (geo.cell[i] != kSea && comp[i] != largest[static_cast<size_t>(geo.cell[i])])
                geo.cell[i] = kSea;
    }
    // Border line and contact lengths.
    std::map<std::pair<int, int>, int> contacts;
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            int a = geo.At(x, y);
            if (a == kSea) continue;
            // Looking only right and down counts each touching pair of pixels once and keeps the
            // border line on one side, on the left or upper pixel. At is also asked for
            // coordinates one step outside the map.
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                int b = geo.At(x + dx, y + dy);
                if (b != kSea && b != a) {
                    geo.border[static_cast<size_t>(y * kMapW + x)] = 1;
                    // The smaller id comes first, so contacts met from either side add up under
                    // one key.
                    ++contacts[{std::min(a, b), std::max(a, b)}];
                }
            }
        }
    // Distances: to the coast (both ways) and, for the flags, to the edge of one's own country.
    geo.coast.assign(n, 1e6f);
    // The starting value is larger than any distance on the map; the loop below sets the sources
    // to 0 before Chamfer spreads them.
    std::vector<float> toSea(n, 1e6f), toLand(n, 1e6f), inner(n, 1e6f);
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            size_t i = static_cast<size_t>(y * kMapW + x);
            int c = geo.cell[i];
            if (c == kSea)
                toSea[i] = 0;
            else
                toLand[i] = 0;
            bool edge = c == kSea || geo.border[i] || geo.At(x - 1, y) != c ||
                        geo.At(x, y - 1) != c || geo.At(x + 1, y) != c || geo.At(x, y + 1) != c;
            if (edge) inner[i] = 0;
        }
    Chamfer(toSea);
    Chamfer(toLand);
    Chamfer(inner);
    // The coast distance is positive on both sides: sea pixels measure to land, land pixels to
    // sea.
    for (size_t i = 0; i < n; ++i) geo.coast[i] = geo.cell[i] == kSea ? toLand[i] : toSea[i];

    for (auto& c : geo.countries) {
        long sx = 0, sy = 0;
        c.area = 0;
        for (int y = c.posY; y < c.posY + kCellH; ++y)
            for (int x = c.posX; x < c.posX + kCellW; ++x)
                if (geo.At(x, y) == c.id) sx += x, sy += y, ++c.area;
        // This check must come before the centre is computed, as it also rules out a division by
        // zero.
        if (c.area < 200)
            return fail("country " + std::to_string(c.id) + " has only " + std::to_string(c.area) +
                        " pixels of land: move its site or its neighbours'");
        c.centreX = static_cast<int>(sx / c.area);
        c.centreY = static_cast<int>(sy / c.area);
        double best = -1e9;
        // The centre of a bent country may lie outside its land. It serves only as a start, since
        // the first land pixel beats the initial score.
        int bx = c.centreX, by = c.centreY;
        for (int y = c.posY; y < c.posY + kCellH; ++y)
            for (int x = c.posX; x < c.posX + kCellW; ++x) {
                if (geo.At(x, y) != c.id) continue;
                // Room for the flag above and the name below: favour the widest calm middle.
                double room = std::min(
                    {inner[static_cast<size_t>(y * kMapW + x)],
                     y + 8 < kMapH ? inner[static_cast<size_t>((y + 8) * kMapW + x)] : 0.0f,
                     y - 8 >= 0 ? inner[static_cast<size_t>((y - 8) * kMapW + x)] : 0.0f});
                // Room beyond 16 earns nothing more, and 25 pixels away from the centre cost as
                // much as one pixel of room. A spot with room 12 at the centre scores 12 and beats
                // one with room 14 at 60 pixels, which scores 11.6.
                double score =
                    std::min(room, 16.0) - 0.04 * std::hypot(x - c.centreX, y - c.centreY);
                if (score > best) best = score, bx = x, by = y;
            }
        c.flagX = bx - 11;
        c.flagY = by - 11;
    }
    // Neighbours: real adjacency, at most six, symmetric; the shortest contacts go first.
    std::vector<std::map<int, int>> adj(static_cast<size_t>(count));
    // Shorter contacts make no neighbours, though their border line remains. With the default of
    // 5, a pair touching along 4 pixel edges is left out.
    for (const auto& [pair, len] : contacts)
        if (len >= contact) {
            adj[static_cast<size_t>(pair.first)][pair.second] = len;
            adj[static_cast<size_t>(pair.second)][pair.first] = len;
        }
    // Each pass removes the single shortest contact held by a country with more than six, and
    // removes it from both sides to keep the relation symmetric. The sizes are looked at afresh
    // each time, because one removal may also bring the other country down to six. Every pass
    // drops one link, so the loop ends.
    for (;;) {
        int worst = -1, wa = -1, wb = -1;
        for (int a = 0; a < count; ++a) {
            if (adj[static_cast<size_t>(a)].size() <= 6) continue;
            for (auto [b, len] : adj[static_cast<size_t>(a)])
                if (worst < 0 || len < worst) worst = len, wa = a, wb = b;
        }
        if (wa < 0) break;
        adj[static_cast<size_t>(wa)].erase(wb);
        adj[static_cast<size_t>(wb)].erase(wa);
    }
    for (auto& c : geo.countries) {
        std::vector<std::pair<int, int>> v;
        // The negated length makes an ascending sort put the longest contact first; equal lengths
        // are ordered by id.
        for (auto [b, len] : adj[static_cast<size_t>(c.id)]) v.push_back({-len, b});
        std::sort(v.begin(), v.end());
        // 999 marks an empty slot, here and in the moves, and every reader of these arrays has to
        // skip it.
        c.neighbours.fill(999);
        for (size_t i = 0; i < v.size() && i < 6; ++i) c.neighbours[i] = v[i].second;
        // Direction keys: the neighbour lying most nearly that way, if any lies within 65 degrees.
        const double dirs[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        // The directions are picked independently in the order up, down, left, right, so one
        // neighbour may serve two keys. One lying 30 right and 20 down has its height stretched to
        // 32, giving cosines of about 0.68 for right and 0.73 for down, both above the limit of
        // about 0.42.
        for (int d = 0; d < 4; ++d) {
            double bestCos = std::cos(65 * M_PI / 180);
            int pick = 999;
            for (int b : c.neighbours) {
                if (b == 999) continue;
                const auto& o = geo.countries[static_cast<size_t>(b)];
                double vx = o.centreX - c.centreX, vy = (o.centreY - c.centreY) * 1.6;
                double len = std::hypot(vx, vy);
                // Centres that coincide have no direction, and dividing by their distance would
                // fail.
                if (len < 1) continue;
                double cs = (vx * dirs[d][0] + vy * dirs[d][1]) / len;
                if (cs > bestCos) bestCos = cs, pick = b;
            }
            c.moves[static_cast<size_t>(d)] = pick;
        }
    }
    // The whole continent must be one realm of neighbours.
    std::vector<bool> reached(static_cast<size_t>(count), false);
    // The walk follows the final neighbour lists, not the raw contacts, so it also catches a
    // country cut off by the contact threshold or by the limit of six.
    std::vector<int> stack{0};
    reached[0] = true;
    while (!stack.empty()) {
        int a = stack.back();
        stack.pop_back();
        for (int b : geo.countries[static_cast<size_t>(a)].neighbours)
            if (b != 999 && !reached[static_cast<size_t>(b)])
                reached[static_cast<size_t>(b)] = true, stack.push_back(b);
    }
    for (int i = 0; i < count; ++i)
        if (!reached[static_cast<size_t>(i)])
            return fail("country " + std::to_string(i) +
                        " cannot be reached over land from country 0");
    return true;
}

namespace {
// The geometry's first columns of each run, by title.
using valdane::ColumnOf;
using valdane::kShapeCountries;
// Only the first title of a run is looked up; the remaining columns are reached by adding an
// offset, so the columns of a run must stay side by side and in order.
constexpr int kNeighbourCol = ColumnOf(kShapeCountries, "鄰國1");
constexpr int kMoveCol = ColumnOf(kShapeCountries, "上");
constexpr int kPosCol = ColumnOf(kShapeCountries, "位置X");
constexpr int kFlagCol = ColumnOf(kShapeCountries, "旗位X");
constexpr int kColourCol = ColumnOf(kShapeCountries, "色紅");

// Pairs each table column with the value the map gives for it. A new geometry column added here is
// both compared and written.
std::vector<std::pair<int, long>> GeometryColumns(const CCountryGeo& c) {
    std::vector<std::pair<int, long>> v;
    for (int i = 0; i < 6; ++i)
        v.push_back({kNeighbourCol + i, c.neighbours[static_cast<size_t>(i)]});
    for (int i = 0; i < 4; ++i) v.push_back({kMoveCol + i, c.moves[static_cast<size_t>(i)]});
    v.push_back({kPosCol, c.posX});
    v.push_back({kPosCol + 1, c.posY});
    v.push_back({kFlagCol, c.flagX});
    v.push_back({kFlagCol + 1, c.flagY});
    // The key is taken apart in the order CountryKeyColour packs it, red from the low byte first.
    v.push_back({kColourCol, c.key & 255});
    v.push_back({kColourCol + 1, (c.key >> 8) & 255});
    v.push_back({kColourCol + 2, (c.key >> 16) & 255});
    return v;
}
}  // namespace

// Returns one message per differing field, and an empty list when all compared fields agree. Rows
// whose first field is not the id of a known country are passed over.
std::vector<std::string> CompareGeometry(const std::string& path, const CMapGeometry& geo) {
    std::vector<std::string> out;
    CCsv csv;
    if (!ReadCsv(path, csv)) return {path + " cannot be read"};
    for (size_t r = 0; r < csv.rows.size(); ++r) {
        long id;
        if (!ParseInt(csv.rows[r][0], id) || id < 0 ||
            id >= static_cast<long>(geo.countries.size()))
            continue;
        for (auto [col, want] : GeometryColumns(geo.countries[static_cast<size_t>(id)])) {
            // A field absent from a short row gets a number that no derived value takes, so it is
            // reported as a difference.
            long have = static_cast<size_t>(col) < csv.rows[r].size()
                            ? IntOr(csv.rows[r][static_cast<size_t>(col)], -99999)
                            : -99999;
            if (have != want)
                out.push_back(path + ":" + std::to_string(csv.lineOf[r]) + ": country " +
                              std::to_string(id) + " column '" +
                              (static_cast<size_t>(col) < csv.header.size()
                                   ? csv.header[static_cast<size_t>(col)]
                                   : "?") +
                              "' is " + std::to_string(have) + ", the map says " +
                              std::to_string(want));
        }
    }
    return out;
}

// Replaces only the geometry columns in the rows of known countries; the other lines go back with
// their text as it was split.
bool WriteGeometry(const std::string& path, const CMapGeometry& geo, std::string* error) {
    std::string text;
    if (!ReadFile(path, text)) {
        if (error) *error = path + " cannot be read";
        return false;
    }
    // A single CRLF anywhere in the file makes every line end that way on output.
    bool crlf = text.find("\r\n") != std::string::npos;
    auto lines = SplitLines(text);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto f = SplitFields(lines[i]);
        long id;
        // The first line is the header and is never treated as a country.
        if (i > 0 && ParseInt(f[0], id) && id >= 0 &&
            id < static_cast<long>(geo.countries.size())) {
            // Columns beyond the end of a short row are skipped, so writing never lengthens a row.
            for (auto [col, v] : GeometryColumns(geo.countries[static_cast<size_t>(id)]))
                if (static_cast<size_t>(col) < f.size())
                    f[static_cast<size_t>(col)] = std::to_string(v);
            std::string l;
            for (size_t k = 0; k < f.size(); ++k) l += (k ? "," : "") + f[k];
            lines[i] = l;
        }
        out += lines[i] + (crlf ? "\r\n" : "\n");
    }
    if (!WriteFileIfChanged(path, out)) {
        if (error) *error = path + " cannot be written";
        return false;
    }
    return true;
}

}  // namespace content
