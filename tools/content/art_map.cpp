// The campaign map as an old hand-drawn chart, its three overlay sheets, the hit-test map and
// the flag sheet, all from content/art/map.txt and flags.txt and the country table's terrain.
#include <cmath>
#include <memory>
#include <mutex>

#include "picture.h"
#include "vocabulary.h"

namespace content {

// Paints the campaign map once and derives the other map pictures from it or from the same
// geometry. AddMapPictures records entries with closures; the first chart or overlay closure to
// run makes BaseMap call DrawChart, and the later ones reuse that canvas. DrawSheet cuts the
// countries out of the chart and tints them, while the hit-test map is written straight from the
// geometry and the flag sheet from its own recipe. Country ids tie it together, as they index the
// country table and set the cell in each sheet. Closures hold references to the art, which must
// outlive them.
const CVocabulary& FlagDivisions() {
    static const CVocabulary kWords("plain pale fess bend cross saltire chevron wavy");
    return kWords;
}

// Charges with a shape of their own (star, sun, coin, gem, moon, cross, tower, skull) and those
// drawn as a lozenge marked by the charge's name; "none" leaves the field bare.
const CVocabulary& FlagCharges() {
    static const CVocabulary kWords(
        "star coin bird sheaf bridge leaf sword sun tower cross wolf horse horn fang flagx flame "
        "eye anchor shell fish skull lamp frog imp reed palm whirl gem moon hammer cloud dragon "
        "none");
    return kWords;
}

namespace {

// The order of the colours must match the terrain switch in DrawChart, where 5 draws mountains, 4
// trees, 3 reeds, 2 tufts and 1 dunes. A number outside 0 to 5 takes the first colour, just as the
// switch falls to its default.
C TerrainWash(int terrain) {
    static const C k[6] = {Hex("#d3cf98"), Hex("#e9c47c"), Hex("#bcd08c"),
                           Hex("#a3c2aa"), Hex("#96b47e"), Hex("#c6ae8e")};
    return k[terrain >= 0 && terrain < 6 ? terrain : 0];
}

const C kSeaDeep = Hex("#9fb8b2"), kSeaShallow = Hex("#c9d6c4"), kInk = Hex("#3a2a1c");

// True when every pixel within r of (x, y) lies in the same country.
bool Inside(const CMapGeometry& g, int x, int y, int id, int r) {
    // Twelve points on the circle, 30 degrees apart, and finally the centre are tested in place of
    // the whole disc. At r = 6 neighbouring points lie about 3 pixels apart, so a narrower
    // intrusion between them passes.
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        if (g.At(x + static_cast<int>(r * std::cos(a)), y + static_cast<int>(r * std::sin(a))) !=
            id)
            return false;
    }
    return g.At(x, y) == id;
}

// x, y is the middle of the foot, and the peak rises from there. Width and height are each drawn
// from rng, so the caller's later random choices depend on these two draws.
void Mountain(CCanvas& c, double x, double y, double s, CRng& rng) {
    cairo_t* cr = c.cr();
    double w = s * rng.Range(0.9, 1.3), h = s * rng.Range(0.8, 1.1);
    // Shaded east face, then the outline in ink.
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x + w * 0.55, y);
    cairo_line_to(cr, x + w * 0.05, y);
    cairo_close_path(cr);
    c.Colour({0.35, 0.25, 0.15, 0.35});
    cairo_fill(cr);
    // Three short hatch lines are gathered in one path and stroked together over the shaded face.
    for (int i = 1; i < 4; ++i) {
        double t = i / 4.0;
        cairo_move_to(cr, x + w * 0.05 * t + 1, y - h * (1 - t) + 1);
        cairo_line_to(cr, x + w * 0.18 + w * 0.1 * t, y - 1);
    }
    c.Colour({0.23, 0.16, 0.1, 0.5});
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_move_to(cr, x - w * 0.55, y);
    cairo_curve_to(cr, x - w * 0.3, y - h * 0.4, x - w * 0.1, y - h * 0.9, x, y - h);
    cairo_curve_to(cr, x + w * 0.1, y - h * 0.8, x + w * 0.3, y - h * 0.4, x + w * 0.55, y);
    c.Colour(kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // A snow cap on the tall ones.
    if (s > 9) {
        cairo_move_to(cr, x - w * 0.12, y - h * 0.72);
        cairo_line_to(cr, x, y - h);
        cairo_line_to(cr, x + w * 0.13, y - h * 0.7);
        cairo_line_to(cr, x, y - h * 0.78);
        cairo_close_path(cr);
        c.Colour({0.98, 0.97, 0.93, 0.9});
        cairo_fill(cr);
    }
}

// x, y is the foot of the trunk and s the full height. The crown is a triangle for a conifer and a
// circle otherwise, and both reach down to about 0.15 s, where the trunk begins.
void Tree(CCanvas& c, double x, double y, double s, bool conifer) {
    cairo_t* cr = c.cr();
    if (conifer) {
        cairo_move_to(cr, x, y - s);
        cairo_line_to(cr, x + s * 0.42, y - s * 0.15);
        cairo_line_to(cr, x - s * 0.42, y - s * 0.15);
        cairo_close_path(cr);
    } else {
        cairo_arc(cr, x, y - s * 0.55, s * 0.42, 0, 2 * M_PI);
    }
    c.Colour({0.24, 0.36, 0.18, 0.75});
    cairo_fill_preserve(cr);
    c.Colour(kInk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y - s * 0.15);
    cairo_line_to(cr, x, y);
    cairo_stroke(cr);
}

// Three blades lean apart: their feet stand at 0.25 s from the middle and their tips at 0.45 s.
void Tuft(CCanvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, x + i * s * 0.25, y);
        cairo_line_to(cr, x + i * s * 0.45, y - s * 0.6);
    }
    c.Colour({0.25, 0.3, 0.15, 0.8});
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void Dune(CCanvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.4, y - s * 0.55, x + s * 0.2, y - s * 0.5, x + s, y);
    c.Colour({0.45, 0.3, 0.12, 0.75});
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i)
        c.FillRect(x - s * 0.3 + i * s * 0.35, y + 2, 0.8, 0.8, {0.45, 0.3, 0.12, 0.6});
}

// Two water lines are stroked in blue first. The stems then need a new colour, but keep the line
// width set for the water.
void Reeds(CCanvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - s * 0.8, y);
    cairo_line_to(cr, x + s * 0.8, y);
    cairo_move_to(cr, x - s * 0.5, y + 2.5);
    cairo_line_to(cr, x + s * 0.4, y + 2.5);
    c.Colour({0.2, 0.35, 0.4, 0.7});
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, x + i * s * 0.3, y);
        cairo_line_to(cr, x + i * s * 0.35, y - s * 0.9);
    }
    c.Colour({0.25, 0.32, 0.15, 0.85});
    cairo_stroke(cr);
}

// Draws around a local origin so that the plot can be turned by up to 0.4 radians, about 23
// degrees, either way. The save and restore keep that turn from reaching later marks.
void Field(CCanvas& c, double x, double y, double s, CRng& rng) {
    cairo_t* cr = c.cr();
    double a = rng.Range(-0.4, 0.4);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    c.Rect(-s * 0.6, -s * 0.35, s * 1.2, s * 0.7);
    c.Colour({0.55, 0.45, 0.2, 0.2});
    cairo_fill_preserve(cr);
    c.Colour({0.35, 0.25, 0.1, 0.55});
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // Lines at -0.3 s, 0 and 0.3 s cut the plot into four equal strips.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, -s * 0.6 + i * s * 0.3, -s * 0.35);
        cairo_line_to(cr, -s * 0.6 + i * s * 0.3, s * 0.35);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Compass(CCanvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    c.Colour({0.3, 0.2, 0.1, 0.7});
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // Taking off a quarter turn makes point 0 look up, as y grows downwards. Even points have
        // the full length and odd ones 0.6 of it.
        double a = i * M_PI / 4 - M_PI / 2, len = i % 2 ? r * 0.6 : r;
        double px = std::cos(a + M_PI / 2) * r * 0.14, py = std::sin(a + M_PI / 2) * r * 0.14;
        cairo_move_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        cairo_line_to(cr, cx + px, cy + py);
        cairo_line_to(cr, cx - px, cy - py);
        cairo_close_path(cr);
        c.Colour(i == 0 ? Hex("#9a2a1a") : i % 2 ? C{0.45, 0.35, 0.2, 0.8} : kInk);
        cairo_fill(cr);
    }
    // The character's box ends 1.05 r above the centre, just clear of the north point. The rose
    // therefore needs 1.55 r of room above its centre.
    c.Text("北", EFont::Kai, r * 0.5, cx - r, cy - r * 1.55, 2 * r, r * 0.5, EAlign::Centre,
           Hex("#9a2a1a"));
}

// x, y is the middle of the deck and s half the hull's length. Mast and sail are drawn after the
// hull and rise to 1.2 s above the deck.
void Ship(CCanvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.6, y + s * 0.45, x + s * 0.6, y + s * 0.45, x + s, y);
    cairo_close_path(cr);
    c.Colour({0.35, 0.22, 0.12, 0.85});
    cairo_fill(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - s * 1.2);
    c.Colour(kInk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 0.5, y - s * 1.1);
    cairo_curve_to(cr, x + s * 0.8, y - s * 0.9, x + s * 0.8, y - s * 0.4, x + 0.5, y - s * 0.25);
    cairo_close_path(cr);
    c.Colour({0.93, 0.9, 0.8, 0.95});
    cairo_fill_preserve(cr);
    c.Colour(kInk);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

// The chart itself, drawn once and shared by the background and the overlay sheets.
struct CBaseMap {
    // The canvas stays null until the call guarded by this flag has run, so it is to be reached
    // through BaseMap.
    std::once_flag once;
    std::unique_ptr<CCanvas> canvas;
};

// Works from the bottom up: paper, washes and coast pixel by pixel, then terrain marks, names,
// compass and ships. Each layer is painted over the one before, so the names stay readable above
// the marks.
void DrawChart(const CArt& art, CCanvas& c) {
    const CMapGeometry& g = art.map;
    // The small offsets added to this seed give paper, wash and waves noise of their own. A recipe
    // without a seed uses 1, and text that is not a number becomes 0.
    const auto seed =
        static_cast<std::uint32_t>(std::atol(art.Recipe("map").Get("chart", "seed", "1").c_str()));
    // Paper and sea.
    c.Parchment(0, 0, kMapW, kMapH, seed + 3, Hex("#e2d4ae"));
    // Cairo must finish its pending drawing before the pixels are touched directly, and must be
    // told of the changes afterwards with cairo_surface_mark_dirty.
    cairo_surface_flush(c.surface());
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(c.surface()));
    // The stride is in bytes and may be more than the row's width, so rows are stepped by it, in
    // units of 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(c.surface()) / 4;
    // Reads a pixel, mixes col into it and writes it back fully opaque. Adding 0.5 rounds to the
    // nearest step. A weight from 0 to 1 keeps each channel within its own byte.
    auto blend = [&](int x, int y, C col, double t) {
        std::uint32_t& p = px[y * stride + x];
        C o{((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0, 1};
        C m = Mix(o, col, t);
        p = 0xFF000000u | static_cast<std::uint32_t>(m.r * 255 + 0.5) << 16 |
            static_cast<std::uint32_t>(m.g * 255 + 0.5) << 8 |
            static_cast<std::uint32_t>(m.b * 255 + 0.5);
    };
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            int id = g.At(x, y);
            // Distance to the coast in pixels, which steers the sea's depth, the ripples, the
            // shore tint and the ink line.
            float d = g.coast[static_cast<size_t>(y * kMapW + x)];
            double n = FractalNoise(x / 30.0, y / 30.0, seed + 5, 4);
            if (id == kSea) {
                // Depth grows evenly up to 40 pixels from the coast and stays level beyond: 20
                // pixels out gives 0.5.
                double t = std::min(1.0, d / 40.0);
                blend(x, y, Mix(kSeaShallow, kSeaDeep, t), 0.55 + 0.15 * n);
                // Ripple lines following the coast, fading out to sea.
                for (double r : {3.0, 6.5, 11.0}) {
                    // A ripple is strongest at its exact distance and gone 0.8 pixels to either
                    // side. The peak weakens outwards, from 0.375 at 3 pixels to 0.175 at 11.
                    double k = 1 - std::abs(d - r) / 0.8;
                    if (k > 0) blend(x, y, kInk, k * (0.45 - r * 0.025));
                }
                // Hatching along the coast.
                if (d < 9 && ((x + y) % 4 == 0)) blend(x, y, kInk, 0.18 * (1 - d / 9));
                // Wave marks far out.
                if (d > 16 && ValueNoise(x / 3.0, y / 1.5, seed + 9) > 0.93 && (y % 5 == 0))
                    blend(x, y, kInk, 0.25);
            } else {
                // Whatever is not sea is used directly as an index, so each land id needs its row
                // in the country table.
                const auto& country = art.world.countries[static_cast<size_t>(id)];
                C wash = TerrainWash(country.terrain);
                // Noise between 0 and 1 varies the strength of the wash from 0.39 to 0.61, which
                // gives it a hand-painted unevenness.
                blend(x, y, wash, 0.50 + 0.22 * (n - 0.5));
                if (d < 5)
                    blend(x, y, {0.45, 0.35, 0.18, 1}, 0.12 * (1 - d / 5));  // sun-browned shores
            }
        }
    // Coast in ink (a heavier line) and the dashed borders.
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            int id = g.At(x, y);
            if (id == kSea) continue;
            float d = g.coast[static_cast<size_t>(y * kMapW + x)];
            // The extra hundredth lets distances of 1 and 2 pass in spite of float rounding. The
            // first pixel gets nearly full ink and the second a faint edge.
            if (d <= 1.01f)
                blend(x, y, kInk, 0.85);
            else if (d <= 2.01f)
                blend(x, y, kInk, 0.25);
            if (g.Border(x, y)) {
                // Along a row this gives 6 pixels of dash and 3 of gap; down a column, where each
                // step counts three, it gives 2 and 1.
                bool dash = ((x + y * 3) / 3) % 3 != 0;
                blend(x, y, Hex("#6a2a18"), dash ? 0.8 : 0.15);
            }
        }
    // From here on cairo draws again, so it has to learn of the direct writes first.
    cairo_surface_mark_dirty(c.surface());
    // Terrain marks in ink, kept clear of the flag and the name.
    for (const auto& k : g.countries) {
        const auto& country = art.world.countries[static_cast<size_t>(k.id)];
        // Each country has a generator of its own, seeded by its id, so more or fewer marks in one
        // country leave the others where they were.
        CRng rng(Hash64("marks" + std::to_string(k.id), seed));
        std::vector<std::pair<double, double>> placed;
        // An area of 2300 pixels asks for 12 marks, and the least is 2. The limit of 400 tries
        // ends the search in narrow countries, which may then get fewer.
        int want = k.area / 230 + 2;
        for (int tries = 0; tries < 400 && static_cast<int>(placed.size()) < want; ++tries) {
            int x = k.posX + rng.Int(kCellW), y = k.posY + rng.Int(kCellH);
            if (!Inside(g, x, y, k.id, 6)) continue;
            // Keeps free a box around the 23 x 15 flag and the name below it, with 14 pixels on
            // either side. It runs from 6 above the flag's top to 34 below, past the name's end at
            // 29.
            if (x > k.flagX - 14 && x < k.flagX + 37 && y > k.flagY - 6 && y < k.flagY + 34)
                continue;
            bool near = false;
            // Marks stay at least 11 pixels apart, and only accepted places are remembered.
            for (auto [px2, py2] : placed) near |= std::hypot(px2 - x, py2 - y) < 11;
            if (near) continue;
            placed.push_back({x, y});
            switch (country.terrain) {
                case 5:
                    Mountain(c, x, y + 4, rng.Range(8, 12), rng);
                    break;
                case 4:
                    // The second tree stands 2 pixels lower and is drawn later, so it appears in
                    // front of the first.
                    Tree(c, x - 3, y + 3, rng.Range(6, 8), rng.Chance(0.5));
                    Tree(c, x + 3, y + 5, rng.Range(5, 7), rng.Chance(0.5));
                    break;
                case 2:
                    Tuft(c, x, y, 6);
                    break;
                case 1:
                    Dune(c, x, y, 6);
                    break;
                case 3:
                    Reeds(c, x, y, 6);
                    break;
                default:
                    // Six times in ten a ploughed field, otherwise a single round tree. Terrain
                    // numbers without a case of their own also end here.
                    if (rng.Chance(0.6))
                        Field(c, x, y, 8, rng);
                    else
                        Tree(c, x, y + 3, 6, false);
            }
        }
    }
    // Names in brush script, under each flag.
    for (const auto& k : g.countries) {
        const auto& country = art.world.countries[static_cast<size_t>(k.id)];
        // 11.5 is half the flag's width, so the name is centred under it, and 16 leaves one pixel
        // below the flag's 15. The flag itself is not painted on the chart.
        double cx = k.flagX + 11.5, ty = k.flagY + 16;
        c.Text(country.name, EFont::Kai, 11, cx - 30, ty, 60, 13, EAlign::Centre, Hex("#2a1a10"),
               1.6, {0.93, 0.88, 0.72, 0.85});
    }
    // A compass rose and a few ships in the open sea.
    // The compass rose goes where the open sea is widest.
    {
        // Starting below zero lets the first sea pixel win. As only a greater distance replaces
        // it, equal places go to the topmost and then the leftmost. Every second pixel is tried,
        // away from the map's edges.
        float best = -1;
        int bx = 40, by = 340;
        for (int y = g.area[1] + 24; y < g.area[1] + g.area[3] - 24; y += 2)
            for (int x = 26; x < kMapW - 26; x += 2)
                if (g.At(x, y) == kSea && g.coast[static_cast<size_t>(y * kMapW + x)] > best)
                    best = g.coast[static_cast<size_t>(y * kMapW + x)], bx = x, by = y;
        // The radius is capped at 18 and otherwise stays 4 pixels short of the distance to the
        // coast: 15 pixels of open water give 11.
        Compass(c, bx, by + 4, std::min(18.0f, best - 4));
    }
    // These places are constants and, unlike the compass, are not looked up in the geometry. They
    // go with the present coastline.
    Ship(c, 30, 330, 6);
    Ship(c, 560, 340, 5);
    Ship(c, 24, 128, 5);
}

// There is one chart for the whole run: the first art passed to BaseMap decides what it shows.
std::shared_ptr<CBaseMap> g_Base = std::make_shared<CBaseMap>();

const CCanvas& BaseMap(const CArt& art) {
    // Threads that arrive together wait here until one of them has finished the chart. Should the
    // drawing throw, the flag stays unset and the next call starts again with a new canvas.
    std::call_once(g_Base->once, [&] {
        g_Base->canvas = std::make_unique<CCanvas>(kMapW, kMapH);
        g_Base->canvas->Clear({0, 0, 0, 1});
        DrawChart(art, *g_Base->canvas);
    });
    return *g_Base->canvas;
}

// The cast is needed because surface() is called on a const canvas. The chart is only read as a
// source here.
void PasteBase(const CArt& art, CCanvas& c, double x, double y) {
    const CCanvas& base = BaseMap(art);
    cairo_set_source_surface(c.cr(), const_cast<CCanvas&>(base).surface(), x, y);
    cairo_paint(c.cr());
}

// An overlay sheet: every country's own piece of the chart, washed in one colour.
void DrawSheet(const CArt& art, CCanvas& c, C tint, double strength) {
    const CCanvas& base = BaseMap(art);
    // Both surfaces are flushed before their pixels are used directly: the chart before it is
    // read, and the sheet after its clear, so that the clear cannot land on top of the copied
    // pixels.
    cairo_surface_flush(const_cast<CCanvas&>(base).surface());
    const auto* src = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(const_cast<CCanvas&>(base).surface()));
    const int sstride = cairo_image_surface_get_stride(const_cast<CCanvas&>(base).surface()) / 4;
    c.Clear({0, 0, 0, 0});
    cairo_surface_flush(c.surface());
    auto* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(c.surface()));
    const int dstride = cairo_image_surface_get_stride(c.surface()) / 4;
    const CMapGeometry& g = art.map;
    for (const auto& k : g.countries) {
        // Ten cells to a row: country 23 goes to column 3, row 2. The sheet's size of 10 by 4
        // cells holds ids 0 to 39.
        int ox = (k.id % 10) * kCellW, oy = (k.id / 10) * kCellH;
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x) {
                int mx = k.posX + x, my = k.posY + y;
                // Neighbours and sea inside the cell are passed over and keep the transparent
                // clear.
                if (g.At(mx, my) != k.id) continue;
                std::uint32_t p = src[my * sstride + mx];
                // Stronger at the edge of the country, like a brushed outline.
                bool edge = g.At(mx - 2, my) != k.id || g.At(mx + 2, my) != k.id ||
                            g.At(mx, my - 2) != k.id || g.At(mx, my + 2) != k.id;
                // Pixels within 2 of a foreign one count as edge and get 1.8 times the tint, at
                // most 1: a strength of 0.58 becomes 1, and 0.55 becomes 0.99.
                double t = edge ? std::min(1.0, strength * 1.8) : strength;
                // Works on one channel, with shift picking its byte. At t = 0.58 a paper value of
                // 0.5 becomes 0.616 under a full tint channel and 0.21 under an empty one.
                auto ch = [&](int shift, double tc) {
                    double v = ((p >> shift) & 255) / 255.0;
                    // Multiply, then lift toward the tint: keeps the ink marks readable.
                    double m = v * (1 - t) + (v * tc * 0.6 + tc * 0.4) * t;
                    return static_cast<std::uint32_t>(std::clamp(m, 0.0, 1.0) * 255 + 0.5);
                };
                dst[(oy + y) * dstride + ox + x] =
                    0xFF000000u | ch(16, tint.r) << 16 | ch(8, tint.g) << 8 | ch(0, tint.b);
            }
    }
    cairo_surface_mark_dirty(c.surface());
}

// Draws inside a radius of roughly s around the centre. Names without a branch of their own end in
// the lozenge, so a bare field has to be asked for with none.
void Charge(CCanvas& c, const std::string& kind, double cx, double cy, double s, C col) {
    cairo_t* cr = c.cr();
    c.Colour(col);
    if (kind == "star") {
        // Ten corners alternate between s and 0.4 s, starting straight up. The fill closes the
        // outline by itself.
        for (int i = 0; i < 10; ++i) {
            double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? s * 0.4 : s;
            (i ? cairo_line_to : cairo_move_to)(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        }
        cairo_fill(cr);
    } else if (kind == "sun" || kind == "coin" || kind == "gem") {
        cairo_arc(cr, cx, cy, s * (kind == "sun" ? 0.55 : 0.6), 0, 2 * M_PI);
        cairo_fill(cr);
        if (kind == "sun")
            for (int i = 0; i < 8; ++i) {
                double a = i * M_PI / 4;
                cairo_move_to(cr, cx + std::cos(a) * s * 0.7, cy + std::sin(a) * s * 0.7);
                cairo_line_to(cr, cx + std::cos(a) * s * 1.05, cy + std::sin(a) * s * 1.05);
            }
        // This stroke is for the sun's rays. For coin and gem the fill has already used up the
        // path, so nothing is stroked and both are plain discs.
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else if (kind == "moon") {
        cairo_arc(cr, cx, cy, s * 0.75, 0, 2 * M_PI);
        // The second circle runs the opposite way, so where the two overlap the windings cancel
        // and nothing is filled. That cuts the crescent.
        cairo_arc_negative(cr, cx + s * 0.35, cy - s * 0.15, s * 0.6, 2 * M_PI, 0);
        cairo_fill(cr);
    } else if (kind == "cross") {
        c.Rect(cx - s * 0.2, cy - s * 0.9, s * 0.4, s * 1.8);
        c.Rect(cx - s * 0.65, cy - s * 0.45, s * 1.3, s * 0.4);
        cairo_fill(cr);
    } else if (kind == "tower") {
        c.Rect(cx - s * 0.45, cy - s * 0.5, s * 0.9, s * 1.3);
        for (int i = 0; i < 3; ++i)
            c.Rect(cx - s * 0.55 + i * s * 0.42, cy - s * 0.85, s * 0.26, s * 0.4);
        cairo_fill(cr);
    } else if (kind == "skull") {
        cairo_arc(cr, cx, cy - s * 0.15, s * 0.55, 0, 2 * M_PI);
        cairo_fill(cr);
        c.Rect(cx - s * 0.3, cy + s * 0.2, s * 0.6, s * 0.45);
        cairo_fill(cr);
    } else if (kind == "none") {
    } else {
        // A bold lozenge with the charge's initial stroke: small enough to read at 23 x 15.
        cairo_move_to(cr, cx, cy - s * 0.85);
        cairo_line_to(cr, cx + s * 0.7, cy);
        cairo_line_to(cr, cx, cy + s * 0.85);
        cairo_line_to(cr, cx - s * 0.7, cy);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Two bits of the name's hash pick the mark, so a charge looks the same on every flag. 0
        // is an upright bar, 1 a dot, 2 a level bar, and 3 leaves the lozenge unmarked.
        unsigned h = static_cast<unsigned>(Hash64(kind) & 3);
        c.Colour({0, 0, 0, 0.45});
        if (h == 0)
            c.Rect(cx - s * 0.15, cy - s * 0.5, s * 0.3, s), cairo_fill(cr);
        else if (h == 1)
            cairo_arc(cr, cx, cy, s * 0.28, 0, 2 * M_PI), cairo_fill(cr);
        else if (h == 2)
            c.Rect(cx - s * 0.45, cy - s * 0.12, s * 0.9, s * 0.24), cairo_fill(cr);
    }
}

void DrawFlag(CCanvas& c, double x, double y, const std::string& design) {
    auto f = SplitFields(design);
    for (auto& s : f) s = Trim(s);
    // Order of the fields is ground colour, second colour, division and charge. Filling up to four
    // makes missing ones empty strings, so the indexing below holds, and empty colours become grey
    // and white.
    if (f.size() < 4) f.resize(4);
    C field = f[0].empty() ? Hex("#808080") : Hex(f[0].c_str()),
      second = f[1].empty() ? Hex("#ffffff") : Hex(f[1].c_str());
    const std::string& div = f[2];
    cairo_t* cr = c.cr();
    // The clip cuts diagonals and charges to the flag's own 23 x 15 cell. Without the restore at
    // the end, the next flag on the sheet would be cut away.
    cairo_save(cr);
    c.Rect(x, y, 23, 15);
    cairo_clip(cr);
    c.VGradient(x, y, 23, 15, Shade(field, 1.15), Shade(field, 0.8));
    c.Colour(second);
    if (div == "pale")
        c.Rect(x + 8, y, 7, 15), cairo_fill(cr);
    else if (div == "fess")
        c.Rect(x, y + 5, 23, 5), cairo_fill(cr);
    else if (div == "bend") {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 6, y);
        cairo_line_to(cr, x + 23, y + 11);
        cairo_line_to(cr, x + 23, y + 15);
        cairo_line_to(cr, x + 17, y + 15);
        cairo_line_to(cr, x, y + 4);
        cairo_fill(cr);
    } else if (div == "cross") {
        c.Rect(x + 7, y, 3, 15);
        c.Rect(x, y + 6, 23, 3);
        cairo_fill(cr);
    } else if (div == "saltire") {
        // The strokes run from corner to corner, and the clip trims their ends square to the
        // cloth.
        cairo_set_line_width(cr, 2.6);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 23, y + 15);
        cairo_move_to(cr, x + 23, y);
        cairo_line_to(cr, x, y + 15);
        cairo_stroke(cr);
    } else if (div == "chevron") {
        cairo_move_to(cr, x, y + 15);
        cairo_line_to(cr, x + 11.5, y + 5);
        cairo_line_to(cr, x + 23, y + 15);
        cairo_line_to(cr, x + 23, y + 10);
        cairo_line_to(cr, x + 11.5, y);
        cairo_line_to(cr, x, y + 10);
        cairo_fill(cr);
    } else if (div == "wavy") {
        cairo_move_to(cr, x, y + 9);
        // One point per pixel traces the wave, which repeats about every 7.9 pixels, so nearly
        // three waves cross the flag. The outline then runs down to fill everything below.
        for (int i = 0; i <= 23; ++i) cairo_line_to(cr, x + i, y + 9 + 1.6 * std::sin(i * 0.8));
        cairo_line_to(cr, x + 23, y + 15);
        cairo_line_to(cr, x, y + 15);
        cairo_fill(cr);
    }
    // The charge sits on the hoist side, in the second colour or the field's when they clash.
    C chargeCol = div == "plain" ? second : Mix(second, field, 0.0);
    // With these divisions the charge lies on a band that already has the second colour, so a
    // darkened ground colour sets it off.
    if (div == "pale" || div == "cross" || div == "saltire") chargeCol = Shade(field, 0.45);
    // The charge is centred on plain and pale flags and otherwise stands at 8, nearer the pole.
    // With a radius of 4.6 around 7.5 it stays within the 15-pixel height.
    Charge(c, f[3], x + (div == "plain" || div == "pale" ? 11.5 : 8), y + 7.5, 4.6, chargeCol);
    // Cloth shading and a dark edge.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 23, 0);
    // Dark and light stops alternate across the cloth, which looks like folds. They are laid over
    // division and charge alike.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 1, 1, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, 0.1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.08);
    cairo_set_source(cr, p);
    c.Rect(x, y, 23, 15);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1);
    c.Colour({0.1, 0.06, 0.03, 1});
    c.Rect(x + 0.5, y + 0.5, 22, 14);
    cairo_stroke(cr);
    // The pole along the hoist.
    c.FillRect(x + 1, y + 1, 1, 13, Hex("#c8a860"));
    cairo_restore(cr);
}

}  // namespace

// Appends the two backgrounds, three tinted sheets, the hit-test map and the flag sheet. Only
// sizes and recipe texts are worked out here; the chart waits for the first closure that needs it.
void AddMapPictures(const CArt& art, CPictures& out) {
    const std::string mapRecipe = art.Recipe("map").text;
    std::string terrains;
    // Names and terrains are put into the recipe text because the chart depends on them as well as
    // on the map recipe. A country with terrain 5 adds its name followed by ":5;".
    for (const auto& k : art.world.countries)
        terrains += k.name + ":" + std::to_string(k.terrain) + ";";
    const std::string chart = mapRecipe + terrains;
    // The background of the map screens: the chart over the whole screen.
    for (const char* name : {"new_game_bg", "main_bg"}) {
        CPicture p;
        p.entry = std::string("map\\") + name;
        p.pack = packs::kMap;
        p.family = "map";
        p.width = kMapW;
        p.height = kMapH;
        p.key = EKey::Black;
        p.recipe = chart;
        p.draw = [&art](CCanvas& c) { PasteBase(art, c, 0, 0); };
        out.push_back(p);
    }
    struct CTint {
        const char* name;
        C colour;
        double strength;
    };
    for (CTint t :
         {CTint{"kuni_red", Hex("#e0301c"), 0.58}, CTint{"kuni_blue", Hex("#2a6ae0"), 0.58},
          CTint{"kuni_yellow", Hex("#ffd020"), 0.55}}) {
        CPicture p;
        p.entry = std::string("map\\") + t.name;
        p.pack = packs::kMap;
        p.family = "map";
        p.width = kCellW * 10;
        p.height = kCellH * 4;
        p.key = EKey::Magenta;
        // The name keeps the three sheets apart, as they share the chart's text.
        p.recipe = chart + t.name;
        p.draw = [&art, t](CCanvas& c) { DrawSheet(art, c, t.colour, t.strength); };
        out.push_back(p);
    }
    {
        CPicture p;
        p.entry = "map\\checkmap";
        p.pack = packs::kMap;
        p.family = "map";
        p.width = kMapW;
        p.height = kMapH;
        p.recipe = chart;
        // Gives exact pixels instead of drawing with cairo, because a blended or smoothed colour
        // would no longer equal a country's key.
        p.raw = [&art]() {
            CRgbImage img;
            img.width = kMapW;
            img.height = kMapH;
            img.pixels.assign(static_cast<size_t>(kMapW * kMapH), 0);
            for (int y = 0; y < kMapH; ++y)
                for (int x = 0; x < kMapW; ++x) {
                    int id = art.map.At(x, y);
                    // Sea and border pixels keep the 0 they were assigned, so they carry no
                    // country's key.
                    if (id == kSea || art.map.Border(x, y)) continue;
                    std::uint32_t k =
                        art.map.countries[static_cast<size_t>(id)].key;  // r + 256 g + 65536 b
                    // The key has red in its lowest byte, while the image wants it in bits 16 to
                    // 23, so the outer bytes change places: 0x0A141E becomes 0x1E140A.
                    img.pixels[static_cast<size_t>(y * kMapW + x)] =
                        (k & 255) << 16 | (k & 0xFF00) | (k >> 16);
                }
            return img;
        };
        out.push_back(p);
    }
    {
        const CRecipeFile& flags = art.Recipe("flags");
        CPicture p;
        p.entry = "map\\flag";
        p.pack = packs::kMap;
        p.family = "map";
        // Nine rows of five: eight hold the 40 countries, and the last has the ownerless flag in
        // its first cell, at 8 * 15 = 120.
        p.width = 23 * 5;
        p.height = 15 * 9;
        p.dither = false;
        p.recipe = flags.text;
        p.draw = [&flags](CCanvas& c) {
            c.Clear({0.1, 0.08, 0.06, 1});
            // Country 17 lands in column 2, row 3, at 46, 45. The sheet's order is the id, so a
            // flag is looked up by its number in the recipe.
            for (int id = 0; id < 40; ++id)
                DrawFlag(c, (id % 5) * 23, (id / 5) * 15, flags.Get("flags", std::to_string(id)));
            DrawFlag(c, 0, 120, flags.Get("ownerless", "flag"));
        };
        out.push_back(p);
    }
}

}  // namespace content
