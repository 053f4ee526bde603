// The battle's own pictures: the six grounds (seamless at the 64-pixel step the battle scrolls
// them by), the top and bottom panels of the head-up display with their troop digits and
// mini-map marks, the movie backdrop, a castle's walls, keep, missiles and smoke, and the six
// dragons with their breath.
#include "art_battle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

#include "data/resource_names.h"

namespace content {

namespace res = valdane::res;

// GroundTile tests for each of these words with Has and gives it a drawing step, so a new ground
// word needs a branch there as well as a place in this list. The list is built on the first call
// and lasts until the program ends, so a caller may keep the reference.
const CVocabulary& BattleGroundWords() {
    static const CVocabulary kWords(
        "pebbles tufts flowers ripples puddles reeds leaves roots cracks boulders moss");
    return kWords;
}

// Masonry tests brick, basalt and plaster, and CastleWall tests roofed, towers, gate and banners.
// A word without a test of its own leaves the default look: merlons, for instance, are drawn
// whenever roofed is absent, whether or not crenels is given.
const CVocabulary& BattleWallWords() {
    // The adjacent literals join into one string, so each line but the last must end in a space.
    // Without it, plaster and crenels would fuse into one word.
    static const CVocabulary kWords(
        // masonry (stone is the default)
        "stone brick sandstone basalt plaster "
        // what the wall carries
        "crenels roofed towers gate banners");
    return kWords;
}

// CastleKeep tests pagoda first, then domes, and falls back to the towered keep. The word spires
// only makes that last form's roofs taller, so it has no effect beside pagoda or domes.
const CVocabulary& BattleCastleWords() {
    static const CVocabulary kWords("towers pagoda domes spires");
    return kWords;
}

const CVocabulary& BattleDragonWords() {
    static const CVocabulary kWords("horns spikes mane frost bones crown");
    return kWords;
}

// The count must cover the highest index the drawing code asks Colour for: Dragon reads colours 0,
// 1 and 2, so dragons gives 3. A section not named here gives -1, and ParseLine would then read
// its fields as words from the first one on.
int BattleSectionColours(const std::string& section) {
    if (section == "dragons") return 3;
    if (section == "terrain" || section == "walls" || section == "castles") return 2;
    return -1;
}

namespace {

const char* kPack = "0010";

// Puts the shared pack and group names on a picture and appends it, so pictures stand in `out` in
// the order of the calls. The two kinds that need dithering switched off call MakePicture
// themselves, since they change the picture before it is appended.
void Add(CPictures& out, const std::string& entry, int w, int h, EKey key,
         const std::string& recipe, std::function<void(CCanvas&)> draw) {
    out.push_back(MakePicture(entry, kPack, "battle", w, h, key, recipe, std::move(draw)));
}

// A recipe line: its colours, then its words.
struct CLine {
    std::vector<C> colours;
    // The transparent comparison lets Has look up a string_view without first building a
    // std::string.
    std::set<std::string, std::less<>> words;
    bool Has(std::string_view w) const { return words.count(w) > 0; }
    // A line with too few colours gets an opaque mid-grey for the missing ones instead of reading
    // past the end of the vector.
    C Colour(size_t i) const { return i < colours.size() ? colours[i] : C{0.5, 0.5, 0.5, 1}; }
};

// The first `colours` fields are colours, and the fields after them are split at white space into
// words, so words may share one field or be spread over several. With 2 colours, a third field
// "roofed gate" adds two words. Repeated words collapse in the set.
CLine ParseLine(const std::string& value, int colours) {
    CLine l;
    auto fields = SplitFields(value);
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string f = Trim(fields[i]);
        if (static_cast<int>(i) < colours) {
            l.colours.push_back(Hex(f.c_str()));
            continue;
        }
        std::istringstream in(f);
        for (std::string w; in >> w;) l.words.insert(w);
    }
    return l;
}

// Only adds to the path; the caller fills or strokes. The new sub-path keeps the arc from being
// joined by a line to the point the path last reached, which lets several circles be gathered and
// painted in one fill.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// ---- the ground

// Value noise on a lattice that wraps every `period` cells.
double Lattice(int i, int j, int period, std::uint32_t seed) {
    // C++'s remainder keeps the sign of the dividend, hence the second step: with period 3, i = -1
    // gives -1, then 2. Likewise i = 3 gives 0, so the far edge reads the same lattice points as
    // the near one.
    i = ((i % period) + period) % period;
    j = ((j % period) + period) % period;
    // Unsigned arithmetic wraps by definition, so the hash gives the same ground on each run. The
    // low 16 bits divided by 65535 give a value from 0 to 1, both ends included.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^
                      static_cast<std::uint32_t>(j) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65535.0;
}

// Blends the four lattice values around the point. The period has to be a whole number, or u = 0
// and u = 1 would not fall on matching lattice points and the tile would show a seam.
double WrappedNoise(double u, double v, int period, std::uint32_t seed) {
    double x = u * period, y = v * period;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // Smoothstep: 0, 0.5 and 1 stay where they are, but the slope falls to zero at the cell
    // borders, so the lattice doesn't show as creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed),
           c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Fractal noise over one tile (u, v in 0..1), the same at opposite edges.
double TileNoise(double u, double v, std::uint32_t seed) {
    double sum = 0, amp = 0.5, total = 0;
    // Four octaves, with 3, 6, 12 and 24 cells to the tile, each 0.55 times as strong as the one
    // before. Adding the period to the seed gives each its own lattice values.
    for (int period = 3; period <= 24; period *= 2) {
        sum += amp * WrappedNoise(u, v, period, seed + static_cast<std::uint32_t>(period));
        total += amp;
        amp *= 0.55;
    }
    // The weights add up to about 1.009, so dividing by their sum keeps the result within 0 to 1.
    return sum / total;
}

constexpr int kTile = 64;

// Runs `stamp` at the nine places a thing near a tile edge shows in, so it wraps.
template <class F>
void Wrapped(F&& stamp) {
    // A pebble at x = 63 with radius 1.8 sticks out past column 64; its copy at x = -1 paints the
    // missing sliver on the left edge. Copies that fall wholly outside the tile leave no mark.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) stamp(dx * kTile, dy * kTile);
}

// Paints one tile in two stages: the base colours pixel by pixel, then the marks the words ask
// for. The order of the branches is the order of painting, so plants lie over stones and stones
// over puddles. The branches also share one generator, so adding a word moves the marks of the
// branches after it.
void GroundTile(CCanvas& t, const CLine& l, std::uint32_t seed) {
    cairo_surface_t* s = t.surface();
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
    // otherwise drawing still pending, or a cached copy, could clash with what is written here.
    cairo_surface_flush(s);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes, and a row may be padded beyond its width. Dividing by 4
    // turns it into steps of 32-bit pixels, so rows must be addressed by stride and not by kTile.
    int stride = cairo_image_surface_get_stride(s) / 4;
    C a = l.Colour(0), b = l.Colour(1);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            double u = x / double(kTile), v = y / double(kTile);
            double n = TileNoise(u, v, seed);
            // 32 cells over 64 pixels make a grain two pixels wide. Centred on zero and scaled by
            // 0.22 below, it varies the brightness by at most 11 per cent either way.
            double fine = WrappedNoise(u, v, 32, seed + 99) - 0.5;
            // Stretches the middle of the noise into full contrast: values up to 0.35 give pure
            // colour a, and values from about 0.80 give pure colour b.
            double m = std::clamp((n - 0.35) * 2.2, 0.0, 1.0);
            // Three waves across and two down are whole numbers, so the sine meets itself at the
            // tile's edges. The noise that bends the waves repeats over the tile too.
            if (l.Has("ripples")) m = 0.5 + 0.5 * std::sin(2 * M_PI * (3 * u + 2 * v) + n * 4);
            C c = Mix(a, b, m);
            double f = 1 + fine * 0.22;
            // The clamp comes before the scaling to 255, so a bright colour lifted by the grain
            // can't overflow into the bits of the channel beside it.
            auto ch = [&](double v0) {
                return static_cast<std::uint32_t>(std::clamp(v0 * f, 0.0, 1.0) * 255);
            };
            px[y * stride + x] = 0xFF000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
        }
    cairo_surface_mark_dirty(s);
    cairo_t* cr = t.cr();
    CRng rng(seed);
    // Places `count` things and hands each one's nine copies a fresh generator started from the
    // same k. Every copy thus makes the same random choices; if they shared one running generator,
    // the two halves of a thing cut by an edge would not match. Position and k come from the outer
    // generator, so a stamp may draw as many numbers as it likes without moving the next thing.
    auto scatter = [&](int count, auto&& one) {
        for (int i = 0; i < count; ++i) {
            double x = rng.Range(0, kTile), y = rng.Range(0, kTile);
            std::uint64_t k = rng.Next();
            Wrapped([&](int ox, int oy) {
                CRng r(k);
                one(x + ox, y + oy, r);
            });
        }
    };
    C dark = Shade(b, 0.55), light = Shade(a, 1.25);
    if (l.Has("puddles"))
        scatter(3, [&](double x, double y, CRng& r) {
            double w = r.Range(4, 7), h = w * 0.45;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, w, h);
            Circle(cr, 0, 0, 1);
            // The path keeps its shape when the matrix is restored, so the unit circle is already
            // an ellipse of w by h here, while later drawing is back in plain tile units.
            cairo_restore(cr);
            t.Colour(Mix(Hex("#4a6070"), a, 0.45));
            cairo_fill(cr);
            t.FillRect(x - w * 0.5, y - h * 0.3, w * 0.6, 1, {0.75, 0.85, 0.9, 0.25});
        });
    if (l.Has("moss"))
        scatter(5, [&](double x, double y, CRng& r) {
            // The outer colour is the same green with no opacity, so the patch fades into the
            // ground without a visible rim.
            t.RadialGlow(x, y, r.Range(4, 8), Shade(Hex("#4a7a30"), 1.0), {0.29, 0.48, 0.19, 0});
        });
    if (l.Has("cracks"))
        scatter(3, [&](double x, double y, CRng& r) {
            cairo_move_to(cr, x, y);
            double a0 = r.Range(0, 2 * M_PI);
            for (int k = 0; k < 4; ++k) {
                a0 += r.Range(-0.8, 0.8);
                // x and y are this copy's own values, so the crack can walk on from them: four
                // steps of 5 pixels, each turning by at most 0.8 radians from the last.
                x += std::cos(a0) * 5;
                y += std::sin(a0) * 5;
                cairo_line_to(cr, x, y);
            }
            t.Colour({dark.r, dark.g, dark.b, 0.4});
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
        });
    if (l.Has("boulders"))
        scatter(3, [&](double x, double y, CRng& r) {
            double rr = r.Range(2.5, 4);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1.3, 0.85);
            // The shadow is filled first, shifted right and down, and the stone then covers most
            // of it. The squashed scale stays on through both fills so that the gradient is
            // flattened along with the outline.
            Circle(cr, 1.5, 2, rr);
            t.Colour({0, 0, 0, 0.18});
            cairo_fill(cr);
            Circle(cr, 0, 0, rr);
            cairo_pattern_t* p = cairo_pattern_create_radial(-2, -3, 0, 0, 0, rr);
            C hi = Shade(a, 1.2), lo = Shade(b, 0.85);
            cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
            cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_restore(cr);
        });
    if (l.Has("pebbles"))
        scatter(7, [&](double x, double y, CRng& r) {
            double rr = r.Range(0.8, 1.8);
            Circle(cr, x + 0.6, y + 0.6, rr);
            t.Colour({0, 0, 0, 0.35});
            cairo_fill(cr);
            Circle(cr, x, y, rr);
            t.Colour(Mix(light, dark, r.Range(0, 0.6)));
            cairo_fill(cr);
        });
    if (l.Has("leaves"))
        scatter(7, [&](double x, double y, CRng& r) {
            static const C kLeaf[] = {Hex("#8a5a20"), Hex("#a0702a"), Hex("#6a4a1a"),
                                      Hex("#5a6a2a")};
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, r.Range(0, M_PI));
            cairo_scale(cr, 2.6, 1.2);
            Circle(cr, 0, 0, 1);
            cairo_restore(cr);
            t.Colour(kLeaf[r.Int(4)]);
            cairo_fill(cr);
        });
    if (l.Has("roots"))
        scatter(1, [&](double x, double y, CRng& r) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 8, y + r.Range(-4, 4), x + 14, y + r.Range(-4, 4), x + 22,
                           y + r.Range(-3, 3));
            t.Colour(Hex("#2a1a0e", 0.8));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        });
    // Draws `count` strokes from nearly one point, shared by tufts and reeds. Since y grows
    // downwards, -M_PI / 2 points up, and each blade leans up to 0.6 radians to either side. The
    // strokes are gathered in one path and painted together.
    auto blades = [&](double x, double y, CRng& r, C col, int count, double len) {
        for (int k = 0; k < count; ++k) {
            double a = -M_PI / 2 + r.Range(-0.6, 0.6);
            cairo_move_to(cr, x + r.Range(-1.5, 1.5), y);
            cairo_line_to(cr, x + std::cos(a) * len, y + std::sin(a) * len);
        }
        t.Colour(col);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    };
    if (l.Has("tufts"))
        scatter(5, [&](double x, double y, CRng& r) {
            blades(x, y, r, Shade(Mix(a, Hex("#6a8a2a"), 0.45), r.Range(0.8, 1.1)), 3, 3);
        });
    if (l.Has("reeds"))
        scatter(3, [&](double x, double y, CRng& r) {
            blades(x, y, r, Hex("#6a7a3a"), 5, 7);
            t.FillRect(x - 0.5, y - 8, 1.2, 2.5, Hex("#5a3a1a"));
        });
    if (l.Has("flowers"))
        scatter(4, [&](double x, double y, CRng& r) {
            static const C kBloom[] = {Hex("#f0e070"), Hex("#f0f0f0"), Hex("#e070a0"),
                                       Hex("#a080e0")};
            C col = kBloom[r.Int(4)];
            for (int k = 0; k < 4; ++k) {
                Circle(cr, x + std::cos(k * M_PI / 2) * 0.9, y + std::sin(k * M_PI / 2) * 0.9, 0.8);
            }
            t.Colour(col);
            cairo_fill(cr);
        });
}

// Draws one tile and repeats it over the whole picture. The picture's size need not be a multiple
// of 64 for the steps inside it to match.
void Ground(CCanvas& c, const CLine& l, std::uint32_t seed) {
    CCanvas tile(kTile, kTile);
    GroundTile(tile, l, seed);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile.surface());
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    // Nearest filtering copies the tile's pixels exactly, with no blending between neighbours
    // where the tiles meet.
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_set_source(c.cr(), p);
    cairo_paint(c.cr());
    // The context took its own reference in cairo_set_source, so the one created here can be given
    // up at once.
    cairo_pattern_destroy(p);
}

// ---- the head-up display

void Window(CCanvas& c, double x, double y, double w, double h) {
    cairo_save(c.cr());
    // The save and restore confine this operator to the one fill. If it stayed set, the gold frame
    // below would erase pixels instead of painting them.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.Rect(x, y, w, h);
    cairo_fill(c.cr());
    cairo_restore(c.cr());
    c.Colour(pal::kGold);
    cairo_set_line_width(c.cr(), 1);
    // With whole-number corners, the half pixel puts the 1-pixel line squarely on one row or
    // column, so it stays crisp, two pixels clear of the hole.
    c.Rect(x - 2.5, y - 2.5, w + 5, h + 5);
    cairo_stroke(c.cr());
}

// The glyph and its box scale with r, while the inner ring stays 3.5 pixels inside the outer one,
// so r must be well above 3.5. The gold set for the outer ring is still the source when the inner
// one is stroked.
void Medallion(CCanvas& c, double cx, double cy, double r, const std::string& glyph) {
    c.RadialGlow(cx, cy, r, Hex("#a02418"), Hex("#3a0604"));
    Circle(c.cr(), cx, cy, r);
    cairo_set_line_width(c.cr(), 2);
    c.Colour(pal::kGold);
    cairo_stroke(c.cr());
    Circle(c.cr(), cx, cy, r - 3.5);
    cairo_set_line_width(c.cr(), 0.8);
    cairo_stroke(c.cr());
    c.Title(glyph, r * 1.15, cx - r, cy - r, 2 * r, 2 * r);
}

// A cinnabar plaque ruled in gold with a row of gilt lozenges.
void Plaque(CCanvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    c.VGradient(x, y, w, h, Hex("#6a120c"), Hex("#300604"));
    c.GoldLine(x, y, x + w, y, 1);
    c.GoldLine(x, y + h, x + w, y + h, 1);
    // A lozenge reaches 4 pixels to each side, so stopping short of x + w - 4 keeps the last one
    // inside the plaque. At a width of 168 they stand at 10, 24 and so on to 150, which makes 11;
    // at 84 there are 5.
    for (double lx = x + 10; lx < x + w - 4; lx += 14) {
        double cy = y + h / 2;
        cairo_move_to(cr, lx, cy - 4);
        cairo_line_to(cr, lx + 4, cy);
        cairo_line_to(cr, lx, cy + 4);
        cairo_line_to(cr, lx - 4, cy);
        cairo_close_path(cr);
        c.Colour(pal::kGold);
        cairo_fill_preserve(cr);
        c.Colour(Shade(pal::kGoldDark, 0.6));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
}

// The top panel: a lacquer band with the two faces' frames hanging below it, the technique
// gauges' three wells a side (rows 7..13) and the morale wells (rows 69..75).
void TopPanel(CCanvas& c) {
    c.Clear({0, 0, 0, 0});
    cairo_t* cr = c.cr();
    const double band = 82;
    for (double fx : {13.0, 542.0}) {
        c.SoftShadow(fx, 20, 92, 108, 4, 4, 0.5);
        c.Lacquer(fx, 20, 92, 108, pal::kLacquer, static_cast<std::uint32_t>(fx));
        c.GoldFrame(fx, 20, 92, 108, 2.5);
    }
    c.RoundRect(0, 0, 640, band, 5);
    // The clip rounds off the lacquer's corners, and it must be reset before the scallops, which
    // hang below the band and would otherwise be cut away.
    cairo_clip(cr);
    c.Lacquer(0, 0, 640, band, pal::kLacquer, 1777);
    c.GoldFrame(0, 0, 640, band, 2.5);
    cairo_reset_clip(cr);
    // Scallops along the band's lower edge, between the face frames.
    for (double sx = 106; sx < 528; sx += 24) {
        // Angles run clockwise on screen because y points down, so 0 to M_PI is the lower half of
        // the circle and the scallop hangs from the band's edge.
        cairo_arc(cr, sx + 12, band - 1, 6, 0, M_PI);
        c.Colour(Hex("#1a0e0a"));
        cairo_fill_preserve(cr);
        c.Colour(pal::kGold);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    for (double fx : {13.0, 542.0}) {
        c.Lacquer(fx + 2, 18, 88, 12, pal::kLacquer, 5);
        c.GoldLine(fx + 3, 22, fx + 89, 22, 0.8);
    }
    // The gauges.
    const double gauge0[3][2] = {{31, 57}, {95, 52}, {159, 49}};
    for (int side = 0; side < 2; ++side)
        for (const auto& g : gauge0) {
            // The right side mirrors the left: a gauge at 31 with width 57 lands at 640 - 31 - 57
            // = 552. The well is then drawn one pixel larger all round, rows 6 to 14, so that rows
            // 7 to 13 are left for the bar.
            double x = side == 0 ? g[0] : 640 - g[0] - g[1];
            c.Well(x - 1, 6, g[1] + 2, 9, {0.05, 0.03, 0.02, 1});
        }
    c.Text("技", EFont::Kai, 12, 212, 2, 16, 16, EAlign::Centre, pal::kGold, 0.8,
           {0.1, 0.03, 0.01, 1});
    c.Text("技", EFont::Kai, 12, 412, 2, 16, 16, EAlign::Centre, pal::kGold, 0.8,
           {0.1, 0.03, 0.01, 1});
    // The morale bars.
    c.Well(146, 68, 116, 9, {0.08, 0.02, 0.02, 1});
    c.Well(377, 68, 116, 9, {0.08, 0.02, 0.02, 1});
    c.Text("士氣", EFont::Kai, 12, 108, 64, 36, 16, EAlign::Centre, pal::kGold, 0.8,
           {0.1, 0.03, 0.01, 1});
    c.Text("士氣", EFont::Kai, 12, 496, 64, 36, 16, EAlign::Centre, pal::kGold, 0.8,
           {0.1, 0.03, 0.01, 1});
    // Between the two sides: rules and clouds, and the medallion of war.
    for (double x0 : {112.0, 360.0}) Plaque(c, x0, 26, 168, 28);
    Medallion(c, 320, 40, 30, "戰");
    // The windows come last and cut through the frame's lacquer, the band and the strip laid
    // across the frame's top alike.
    for (double fx : {17.0, 546.0}) Window(c, fx + 4, 28, 76, 92);
}

// The bottom panel: the two troop counters and the mini-map between them.
void BottomPanel(CCanvas& c) {
    c.Lacquer(0, 0, 640, 70, pal::kLacquer, 2888);
    c.GoldFrame(0, 0, 640, 70, 2.5);
    for (double x : {46.0, 499.0}) {
        c.Well(x, 12, 93, 34, {0.05, 0.03, 0.03, 1});
        c.Text("兵　數", EFont::Kai, 11, x, 49, 93, 14, EAlign::Centre, Shade(pal::kGold, 0.9));
    }
    Medallion(c, 24, 35, 15, "兵");
    Medallion(c, 616, 35, 15, "兵");
    // The mini-map: a dark field seen from above.
    c.Well(237, 12, 166, 52, {0.05, 0.09, 0.06, 1});
    // The map field is 160 by 50 pixels with its corner at (240, 13). The faint lines below divide
    // it into four columns of 40 and two rows of 25.
    c.FillRect(240, 13, 160, 50, {0.07, 0.12, 0.08, 1});
    for (int i = 1; i < 4; ++i) c.FillRect(240 + i * 40, 13, 1, 50, {0.3, 0.4, 0.3, 0.25});
    c.FillRect(240, 38, 160, 1, {0.3, 0.4, 0.3, 0.25});
    c.GoldFrame(233, 8, 174, 60, 1.5);
    Plaque(c, 146, 22, 84, 26);
    Plaque(c, 410, 22, 84, 26);
}

// d must be 0 to 9, since the character is found by counting up from '0'.
void TroopDigit(CCanvas& c, int d) {
    c.Clear({0, 0, 0, 0});
    std::string s(1, static_cast<char>('0' + d));
    c.Text(s, EFont::Ming, 25, 0, 1, 20, 26, EAlign::Centre, Hex("#f8e8b0"), 2,
           {0.12, 0.04, 0.02, 1});
    // A darker lower half gives the numerals a gilded relief.
    cairo_save(c.cr());
    // This operator paints only where the picture already has ink, so the gradient tints the digit
    // and its outline and leaves the background transparent. The tint starts at nothing in the
    // middle row and deepens to 0.7 at the foot.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
    c.VGradient(0, 13, 20, 13, {0.85, 0.6, 0.2, 0.0}, {0.7, 0.45, 0.12, 0.7});
    cairo_restore(c.cr());
}

// A mini-map mark: four 2-pixel cells, one per bit of the mask.
void MiniMark(CCanvas& c, int mask, int side) {
    c.Clear({0, 0, 0, 0});
    C col = side == 0 ? Hex("#ff4828") : Hex("#58c8ff");
    for (int bit = 0; bit < 4; ++bit)
        if (mask & (1 << bit)) c.FillRect(bit * 2, 0, 2, 2, col);
}

void MovieBackdrop(CCanvas& c) {
    c.Lacquer(0, 0, 640, 480, pal::kLacquer, 3999);
    c.GoldFrame(6, 6, 628, 468, 3);
    c.Corners(14, 14, 612, 452, 18);
    c.Well(150, 110, 340, 260, {0.02, 0.01, 0.01, 1});
    // The frame lies 6 pixels outside the well on every side, so moving or resizing one means
    // changing the other with it.
    c.GoldFrame(144, 104, 352, 272, 2.5);
    c.Title("奧　義", 30, 0, 44, 640, 50);
    c.Cloud(220, 68, 18, 0);
    c.Cloud(420, 68, 18, M_PI);
    c.GoldLine(200, 410, 440, 410, 1);
    c.Cloud(320, 420, 14, 0);
}

// ---- the castle

// The wall's outer face runs along the line the attackers stand at (x = 370 - y / 2 in the
// picture), its top `kWallHeight` above; the castle lies on the upper left.
constexpr double kWallHeight = 160;
// Moves one pixel left for every two rows down: 370 at y = 0 and 130 at y = 480. The wall, its top
// edge, the towers, the gate, the banners and the shadow take their place from this one line, so
// they shift together if it changes.
double WallX(double y) { return 370 - y / 2; }

// Fills the face with a shaded colour, then draws joints or plaster inside it, then adds grain.
// The first end must be the lower one on screen (y0 >= y1), because the grain's box takes its top
// from y1 and its height from y0 - y1. The two ends must also differ, since the joints divide by
// the length between them.
void Masonry(CCanvas& c, const CLine& l, double x0, double y0, double x1, double y1, double h,
             std::uint32_t seed) {
    // The face between the base line (x0, y0)-(x1, y1) and the same line h higher.
    cairo_t* cr = c.cr();
    C stone = l.Colour(0);
    // Filling and clipping both use up the path, so the outline is laid twice, once for each.
    auto face = [&] {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x1, y1 - h);
        cairo_line_to(cr, x0, y0 - h);
        cairo_close_path(cr);
    };
    face();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0 - h, 0, y0);
    C top = Shade(stone, 1.12), bottom = Shade(stone, 0.72);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Courses of stone, their joints offset row by row.
    bool plaster = l.Has("plaster");
    // The height of one course in pixels: low for brick, high for basalt, and 12 for the rest.
    double course = l.Has("brick") ? 7 : l.Has("basalt") ? 16 : 12;
    cairo_save(cr);
    face();
    // The courses are laid without regard to the top edge. At height 160 the last 12-pixel row
    // starts at 156 and reaches 168, and the clip cuts off the excess.
    cairo_clip(cr);
    C joint = Shade(stone, 0.5);
    double len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    if (plaster) {
        // A white plastered wall over a stone footing, with a dark timber band.
        Masonry(c, CLine{{Hex("#7a7670")}, {"stone"}}, x0, y0, x1, y1, h * 0.3, seed + 1);
        for (double f : {0.3, 0.86}) {
            cairo_move_to(cr, x0, y0 - h * f);
            cairo_line_to(cr, x1, y1 - h * f);
            c.Colour(Hex("#2a2220"));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    } else {
        int row = 0;
        for (double up = 0; up < h; up += course, ++row) {
            cairo_move_to(cr, x0, y0 - up);
            cairo_line_to(cr, x1, y1 - up);
            double brick = course * (l.Has("brick") ? 2.2 : 1.8);
            // Odd rows start half a block along, so the joints don't line up. With 12-pixel
            // courses a block is 21.6 long and odd rows begin at 10.8.
            for (double s = (row % 2) * brick / 2; s < len; s += brick) {
                cairo_move_to(cr, x0 + ux * s, y0 + uy * s - up);
                cairo_line_to(cr, x0 + ux * s, y0 + uy * s - up - course);
            }
        }
        c.Colour({joint.r, joint.g, joint.b, 0.8});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Drops the clip along with the rest of the state; without this, later drawing on the same
    // canvas would stay confined to the wall's face.
    cairo_restore(cr);
    c.Grain(std::min(x0, x1), y1 - h, std::fabs(x1 - x0) + 1, y0 - y1 + h + 1, 0.14, seed, 6, 4);
}

// A wall picture: the stretch of rampart the attackers stand against.
void CastleWall(CCanvas& c, const CLine& l, int style) {
    c.Clear({0, 0, 0, 0});
    cairo_t* cr = c.cr();
    C stone = l.Colour(0), trim = l.Colour(1);
    const double yTop = -60, yBottom = 540;
    const double depth = 26;  // the walkway's depth, towards the upper left
    // The walkway on top, seen from above.
    cairo_move_to(cr, WallX(yTop), yTop - kWallHeight);
    cairo_line_to(cr, WallX(yBottom), yBottom - kWallHeight);
    // Depth runs two pixels left for each one up, here 52 and 26. The merlon tops use the same
    // slant, 12 and 6, so the wall reads as one solid.
    cairo_line_to(cr, WallX(yBottom) - depth * 2, yBottom - kWallHeight - depth);
    cairo_line_to(cr, WallX(yTop) - depth * 2, yTop - kWallHeight - depth);
    cairo_close_path(cr);
    c.Colour(Shade(stone, 0.85));
    cairo_fill(cr);
    // The inner parapet along the walkway's far side, in the wall's own shadow.
    cairo_move_to(cr, WallX(yTop) - depth * 2, yTop - kWallHeight - depth);
    cairo_line_to(cr, WallX(yBottom) - depth * 2, yBottom - kWallHeight - depth);
    cairo_line_to(cr, WallX(yBottom) - depth * 2 - 12, yBottom - kWallHeight - depth - 6);
    cairo_line_to(cr, WallX(yTop) - depth * 2 - 12, yTop - kWallHeight - depth - 6);
    cairo_close_path(cr);
    c.Colour(Shade(stone, 0.4));
    cairo_fill(cr);
    Masonry(c, l, WallX(yBottom), yBottom, WallX(yTop), yTop, kWallHeight,
            static_cast<std::uint32_t>(style * 11));
    // Merlons along the top, or a tiled roof.
    if (l.Has("roofed")) {
        // The eave hangs 10 pixels out from the face and 6 below its top edge, which hides the
        // join. The tile lines below run between the same two edges, so their offsets must change
        // with these.
        cairo_move_to(cr, WallX(yTop) + 10, yTop - kWallHeight + 6);
        cairo_line_to(cr, WallX(yBottom) + 10, yBottom - kWallHeight + 6);
        cairo_line_to(cr, WallX(yBottom) - depth * 2, yBottom - kWallHeight - depth - 16);
        cairo_line_to(cr, WallX(yTop) - depth * 2, yTop - kWallHeight - depth - 16);
        cairo_close_path(cr);
        c.Colour(trim);
        cairo_fill(cr);
        for (double y = yTop; y < yBottom; y += 7) {
            cairo_move_to(cr, WallX(y) + 10, y - kWallHeight + 6);
            cairo_line_to(cr, WallX(y) - depth * 2, y - kWallHeight - depth - 16);
        }
        c.Colour(Shade(trim, 0.6));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_move_to(cr, WallX(yTop) + 10, yTop - kWallHeight + 6);
        cairo_line_to(cr, WallX(yBottom) + 10, yBottom - kWallHeight + 6);
        c.Colour(pal::kGold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        // A merlon takes 14 of every 26 rows and leaves a gap of 12. Each is a slanted front 14
        // high with a lighter top drawn behind it.
        for (double y = yTop; y < yBottom; y += 26) {
            double yb = y - kWallHeight;
            cairo_move_to(cr, WallX(y), yb);
            cairo_line_to(cr, WallX(y + 14), yb + 14);
            cairo_line_to(cr, WallX(y + 14), yb + 14 - 14);
            cairo_line_to(cr, WallX(y), yb - 14);
            cairo_close_path(cr);
            c.Colour(Shade(stone, 1.05));
            cairo_fill_preserve(cr);
            c.Colour(Shade(stone, 0.5));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // The merlon's top.
            cairo_move_to(cr, WallX(y), yb - 14);
            cairo_line_to(cr, WallX(y + 14), yb);
            cairo_line_to(cr, WallX(y + 14) - 12, yb - 6);
            cairo_line_to(cr, WallX(y) - 12, yb - 20);
            cairo_close_path(cr);
            c.Colour(Shade(stone, 1.25));
            cairo_fill(cr);
        }
        cairo_move_to(cr, WallX(yTop), yTop - kWallHeight + 3);
        cairo_line_to(cr, WallX(yBottom), yBottom - kWallHeight + 3);
        c.Colour(Shade(trim, 1.1));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // Towers standing out of the wall.
    if (l.Has("towers"))
        for (double ty : {40.0, 330.0}) {
            double bx = WallX(ty) + 18, r = 34;
            // A tower rises 40 pixels above the wall's top edge and stands forward of the base
            // line: at ty = 330 it is centred on x = 223 and its top is at y = 130.
            double top = ty - kWallHeight - 40;
            c.VGradient(bx - r, top, 2 * r, ty - top + 8, Shade(stone, 1.1), Shade(stone, 0.6));
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
            cairo_restore(cr);
            c.Grain(bx - r, top, 2 * r, ty - top + 8, 0.12, static_cast<std::uint32_t>(ty), 5, 3);
            for (double yy = top + 14; yy < ty; yy += 12)
                c.FillRect(bx - r, yy, 2 * r, 1, Shade(stone, 0.5));
            c.FillRect(bx - 4, top + 30, 8, 16, {0.05, 0.03, 0.02, 1});
            c.FillRect(bx - r - 3, top - 4, 2 * r + 6, 8, Shade(trim, 1.0));
            c.GoldLine(bx - r - 3, top + 4, bx + r + 3, top + 4, 1.2);
            if (l.Has("roofed") || l.Has("banners")) {
                cairo_move_to(cr, bx - r - 6, top - 2);
                cairo_line_to(cr, bx, top - 50);
                cairo_line_to(cr, bx + r + 6, top - 2);
                cairo_close_path(cr);
                c.Colour(trim);
                cairo_fill_preserve(cr);
                c.Colour(pal::kGold);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
                Circle(cr, bx, top - 52, 3);
                c.Colour(pal::kGold);
                cairo_fill(cr);
            }
        }
    // The gate: studded doors under a gilded lintel.
    if (l.Has("gate")) {
        double gy = 200, gw = 36, gh = 70;
        // The doors follow the slanted base line, from (288, 164) to (252, 236). Two equal control
        // points above the middle pull the lintel into an arch.
        double xa = WallX(gy - gw), xb = WallX(gy + gw);
        cairo_move_to(cr, xa, gy - gw);
        cairo_line_to(cr, xb, gy + gw);
        cairo_line_to(cr, xb, gy + gw - gh);
        cairo_curve_to(cr, (xa + xb) / 2, gy - gh - 24, (xa + xb) / 2, gy - gh - 24, xa,
                       gy - gw - gh);
        cairo_close_path(cr);
        c.Colour(Hex("#3a1a0c"));
        cairo_fill_preserve(cr);
        c.Colour(pal::kGold);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Five columns of four studs. x is worked out from y along the base line, so the rows
        // slant with the doors. The circles gather in one path, which the single fill after the
        // loops paints.
        for (int i = 1; i < 6; ++i)
            for (int k = 1; k < 5; ++k) {
                double t = i / 6.0, y = gy - gw + 2 * gw * t, x = WallX(y);
                Circle(cr, x, y - gh * k / 5.0 - 2, 1.4);
            }
        c.Colour(pal::kGoldLight);
        cairo_fill(cr);
    }
    if (l.Has("banners"))
        for (double by : {110.0, 280.0}) {
            double x = WallX(by) - 6, top = by - kWallHeight - 70;
            c.FillRect(x - 1, top, 2.5, 70, Hex("#2a1a0e"));
            cairo_move_to(cr, x + 1, top + 4);
            cairo_line_to(cr, x + 34, top + 10);
            cairo_line_to(cr, x + 28, top + 22);
            cairo_line_to(cr, x + 34, top + 34);
            cairo_line_to(cr, x + 1, top + 30);
            cairo_close_path(cr);
            c.Colour(trim);
            cairo_fill_preserve(cr);
            c.Colour(pal::kGold);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
}

// The wall's shadow on the ground before it, every other pixel, so the ground shows through.
void WallShadow(CCanvas& c) {
    c.Clear({0, 0, 0, 0});
    cairo_surface_t* s = c.surface();
    cairo_surface_flush(s);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x) {
            // The distance to the right of the wall's base line on this row. At y = 100 that line
            // is at 320, so the shadow covers columns 318 to 366.
            double d = x - WallX(y);
            if (d < -2 || d > 46 || ((x + y) & 1)) continue;
            // The outer part also drops every other 2 by 2 block, so beyond 30 pixels a quarter of
            // the ground is darkened instead of half, and the shadow thins towards its edge.
            if (d > 30 && ((x / 2 + y / 2) & 1)) continue;
            px[y * stride + x] = 0xFF141008u;
        }
    cairo_surface_mark_dirty(s);
}

// y is the level of the eaves and the roof rises h above it. A flared roof ends in a flat ridge
// two fifths of w wide, with tips 14 pixels out and 8 up; a plain one comes to a point. The
// gradient runs from light on the left to dark on the right, matching the shaded right side of the
// keep's blocks.
void Roof(CCanvas& c, double cx, double y, double w, double h, C roof, bool flared) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, cx - w / 2 - (flared ? 14 : 0), y - (flared ? 8 : 0));
    if (flared) {
        cairo_curve_to(cr, cx - w / 2, y, cx - w / 3, y - h * 0.5, cx - w / 5, y - h);
        cairo_line_to(cr, cx + w / 5, y - h);
        cairo_curve_to(cr, cx + w / 3, y - h * 0.5, cx + w / 2, y, cx + w / 2 + 14, y - 8);
    } else {
        cairo_line_to(cr, cx, y - h);
        cairo_line_to(cr, cx + w / 2, y);
    }
    cairo_line_to(cr, cx + w / 2 - 6, y + 4);
    cairo_line_to(cr, cx - w / 2 + 6, y + 4);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    C hi = Shade(roof, 1.35), lo = Shade(roof, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    c.Colour(pal::kGold);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The keep that stands once the last wall has fallen.
void CastleKeep(CCanvas& c, const CLine& l, int style) {
    c.Clear({0, 0, 0, 0});
    cairo_t* cr = c.cr();
    C wall = l.Colour(0), roof = l.Colour(1);
    const double cx = 300, base = 380;
    // The stone platform, battered.
    cairo_move_to(cr, cx - 230, base);
    cairo_line_to(cr, cx + 230, base);
    cairo_line_to(cr, cx + 190, base - 90);
    cairo_line_to(cr, cx - 190, base - 90);
    cairo_close_path(cr);
    c.Colour(Hex("#6a6660"));
    cairo_fill(cr);
    for (double y = base - 84; y < base; y += 12) {
        double f = (base - y) / 90;
        // Follows the platform's sloping sides: 230 at the foot, 190 at the top. The highest
        // course, 84 up, has a half width of about 193.
        double half = 230 - 40 * f;
        c.FillRect(cx - half, y, 2 * half, 1, {0.2, 0.18, 0.16, 0.8});
    }
    c.Grain(cx - 230, base - 90, 460, 90, 0.15, static_cast<std::uint32_t>(style), 6, 4);
    // A wall with its right 30 per cent darkened and a row of slits. The slits are 7 wide and stop
    // 8 short of the right edge, so none runs over it.
    auto block = [&](double x, double y, double w, double h) {
        c.VGradient(x, y, w, h, Shade(wall, 1.1), Shade(wall, 0.75));
        c.FillRect(x + w * 0.7, y, w * 0.3, h, {0, 0, 0, 0.2});
        for (double wx = x + 10; wx < x + w - 8; wx += 22)
            c.FillRect(wx, y + h * 0.35, 7, h * 0.35, {0.06, 0.04, 0.03, 1});
    };
    if (l.Has("pagoda")) {
        double w = 300, y = base - 90;
        for (int tier = 0; tier < 4; ++tier) {
            double h = tier ? 42 : 56;
            block(cx - w / 2 + 20, y - h, w - 40, h);
            Roof(c, cx, y - h + 6, w + 10, 26, roof, true);
            // The roof's ridge lies 20 above the storey's top, and the next storey starts 18 above
            // it, so its foot overlaps the ridge by 2 pixels and no gap shows. Widths shrink by a
            // quarter each time: 300, 225, about 169, about 127.
            y -= h + 18;
            w *= 0.75;
        }
        Roof(c, cx, y + 20, w + 20, 40, roof, true);
        for (double s : {-1.0, 1.0}) {  // gilded fish on the ridge
            cairo_move_to(cr, cx + s * w * 0.25, y - 16);
            cairo_curve_to(cr, cx + s * (w * 0.25 + 10), y - 34, cx + s * (w * 0.25 + 2), y - 40,
                           cx + s * (w * 0.25 - 4), y - 44);
            c.Colour(pal::kGold);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    } else if (l.Has("domes")) {
        block(cx - 150, base - 230, 300, 140);
        // The commas make the block, the cap and its fill one statement, so the whole of it
        // repeats for each tower. A semicolon in its place would leave the rest to run outside the
        // loop.
        for (double tx : {cx - 170, cx + 130})
            block(tx, base - 280, 40, 190), Circle(cr, tx + 20, base - 282, 22), c.Colour(roof),
                cairo_fill(cr);
        cairo_arc(cr, cx, base - 230, 90, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        cairo_pattern_t* p =
            cairo_pattern_create_radial(cx - 30, base - 290, 5, cx, base - 240, 100);
        C hi = Shade(roof, 1.5), lo = Shade(roof, 0.6);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        c.FillRect(cx - 2, base - 350, 4, 30, pal::kGold);
        Circle(cr, cx, base - 352, 6);
        c.Colour(pal::kGold);
        cairo_fill(cr);
    } else {
        bool spires = l.Has("spires");
        block(cx - 120, base - 250, 240, 160);
        for (double tx : {cx - 190, cx + 130, cx - 40}) {
            // Comparing doubles for equality works here because both sides come from the same
            // expression and small whole numbers. The middle tower comes last in the list, so it
            // stands in front of the others.
            double tall = tx == cx - 40 ? 300 : 230;
            block(tx, base - 90 - tall, tx == cx - 40 ? 80 : 60, tall);
            double w = tx == cx - 40 ? 96 : 76;
            // w is the tower's width plus 16, so (w - 16) / 2 finds its centre and the roof
            // overhangs by 8 on each side.
            Roof(c, tx + (w - 16) / 2, base - 90 - tall + 2, w, spires ? 110 : 60, roof, false);
        }
        for (double x = cx - 120; x < cx + 120; x += 20)
            c.FillRect(x, base - 262, 12, 12, Shade(wall, 1.05));
    }
    c.GoldLine(cx - 228, base - 90, cx + 228, base - 90, 1.5);
}

// A stone thrown from the castle, turning as it flies.
void Stone(CCanvas& c, int frame) {
    c.Clear({0, 0, 0, 0});
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 20, 20);
    // About 120 degrees a frame, so neighbouring frames differ by roughly a third of a turn.
    cairo_rotate(cr, frame * 2.1);
    // The fixed seed gives each frame the same nine corners, so the stone turns and doesn't change
    // shape. The corners lie at most 15 from the centre, which keeps them inside the 40-pixel
    // picture at any angle.
    CRng rng(77);
    for (int i = 0; i < 9; ++i) {
        double a = i * 2 * M_PI / 9, r = rng.Range(11, 15);
        if (i == 0)
            cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
        else
            cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(-4, -5, 1, 0, 0, 16);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.72, 0.66);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.28, 0.25, 0.22);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    c.Colour({0.1, 0.08, 0.06, 1});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, -6, -2);
    cairo_line_to(cr, 2, 1);
    cairo_line_to(cr, 5, 7);
    c.Colour({0.15, 0.12, 0.1, 0.8});
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Fire, a blast or smoke in an 80 x 80 picture, centred where the stone strikes (40, 40).
void Burst(CCanvas& c, int kind, int frame, int frames) {
    c.Clear({0, 0, 0, 0});
    cairo_t* cr = c.cr();
    double t = (frame + 1.0) / frames;
    CRng rng(static_cast<std::uint64_t>(kind * 100 + frame));
    if (kind == 2) {  // smoke rising and thinning
        // As t grows, the puffs spread sideways, climb by up to 18 pixels, swell from a radius of
        // about 8 to 20 and lose opacity at both centre and rim.
        for (int i = 0; i < 9; ++i) {
            double x = 40 + rng.Range(-14, 14) * (0.6 + t), y = 48 - t * 18 + rng.Range(-10, 10);
            double r = 8 + t * 12 + rng.Range(-3, 3);
            C col = Mix(Hex("#5a5450"), Hex("#9a948c"), rng.Uniform());
            c.RadialGlow(x, y, r, {col.r, col.g, col.b, 1.0 - t * 0.35},
                         {col.r, col.g, col.b, 0.55 - t * 0.3});
        }
        return;
    }
    // Fire grows a little, from 18 towards 28, while a blast starts smaller and opens much wider,
    // from 12 towards 38.
    double reach = kind == 0 ? 18 + 10 * t : 12 + 26 * t;
    for (int i = 0; i < 14; ++i) {
        double a = rng.Range(0, 2 * M_PI), d = rng.Range(0, reach * 0.7);
        double x = 40 + std::cos(a) * d, y = 44 + std::sin(a) * d * 0.8;
        double r = reach * rng.Range(0.3, 0.55);
        c.RadialGlow(x, y, r, Hex("#ffe070"), Hex("#c02808", 0.7));
    }
    c.RadialGlow(40, 44, reach * 0.45, Hex("#fffbe0"), Hex("#ffd040", 0.6));
    if (kind == 1)
        for (int i = 0; i < 10; ++i) {
            // The fragments lie near or just beyond the edge of the fireball, so they stand out
            // against the ground around it.
            double a = rng.Range(0, 2 * M_PI), d = reach * rng.Range(0.8, 1.1);
            Circle(cr, 40 + std::cos(a) * d, 44 + std::sin(a) * d * 0.8, 1.8);
            c.Colour(Hex("#3a2a1a"));
            cairo_fill(cr);
        }
}

// ---- the dragons

struct CDragonPose {
    double mouthX, mouthY;  // where the breath leaves the jaws
};

// The point of a quadratic curve.
struct CP {
    double x, y;
};
// Starts at a for t = 0 and ends at c for t = 1. b pulls the curve without lying on it: the
// midpoint is a quarter of a, half of b and a quarter of c.
CP Quad(CP a, CP b, CP c, double t) {
    double u = 1 - t;
    return {u * u * a.x + 2 * u * t * b.x + t * t * c.x,
            u * u * a.y + 2 * u * t * b.y + t * t * c.y};
}

// Draws a tapering limb as 25 overlapping discs along the curve. The steps between discs must stay
// small beside the radius, or a long thin limb would break up into beads.
void Tube(CCanvas& c, CP a, CP b, CP e, double r0, double r1, C body, C outline) {
    cairo_t* cr = c.cr();
    // The first pass lays down all the dark discs, 1.8 larger, and the second all the coloured
    // ones. In a single pass each dark disc would cut across the limb already painted, leaving
    // rings.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= 24; ++i) {
            double t = i / 24.0;
            CP p = Quad(a, b, e, t);
            double r = r0 + (r1 - r0) * t;
            Circle(cr, p.x, p.y, pass ? r : r + 1.8);
            c.Colour(pass ? Mix(body, Shade(body, 1.25), 0.3) : outline);
            cairo_fill(cr);
        }
}

// Builds the dragon from back to front around two fixed places: the mouth, set by kind, and the
// ground under the body. The parts drawn between growBody and its restore are enlarged, while neck
// and head are in plain picture units. kind runs from 1 to 6 and frame from 0.
void Dragon(CCanvas& c, const CLine& l, int kind, int frame) {
    c.Clear({0, 0, 0, 0});
    cairo_t* cr = c.cr();
    C body = l.Colour(0), belly = l.Colour(1), wing = l.Colour(2);
    C outline{0.07, 0.03, 0.03, 1};
    static const double kMouth[6][2] = {{166, 48}, {148, 100}, {170, 50},
                                        {228, 50}, {134, 44},  {206, 78}};
    // Breath starts its fire at (kBreathMouthX, kBreathMouthY) in its own picture, so a breath
    // picture laid with its corner on the kMouth point has its source exactly on these jaws.
    const CP mouth{kMouth[kind - 1][0] + kBreathMouthX, kMouth[kind - 1][1] + kBreathMouthY};
    // One full turn over the frames, so the last leads smoothly back into the first. Wings,
    // breathing, tail and mane are all driven from this angle, which keeps them in step.
    const double phase = 2 * M_PI * frame / res::kDragonEntryFrames;
    const double flap = std::sin(phase), breathe = std::sin(phase) * 1.5;
    // The head faces down and to the right, the way the breath goes.
    const double hx = 0.86, hy = 0.5;
    const CP headBack{mouth.x - hx * 46, mouth.y - hy * 46 - 6};
    // The body sits 100 pixels left of the mouth but is held between 84 and 125: a mouth at x =
    // 230 would ask for 130 and gets 125, and the neck stretches to make up the rest.
    const CP bodyC{std::clamp(mouth.x - 100, 84.0, 125.0), 164 + breathe};
    const CP shoulder{bodyC.x + 34, bodyC.y - 24};

    // lift runs from -1 to 1 and raises the tip most: 54 above the root at -1 and 110 at 1, before
    // scaling. The lower edge always ends on the back near bodyC, so the wing stays attached while
    // it beats.
    auto wingShape = [&](CP root, double lift, double scale, C col) {
        CP tip{root.x - 60 * scale, root.y - (82 + 28 * lift) * scale};
        CP f1{root.x - 100 * scale, root.y - (52 + 20 * lift) * scale};
        CP f2{root.x - 110 * scale, root.y - (12 + 8 * lift) * scale};
        cairo_move_to(cr, root.x, root.y);
        cairo_line_to(cr, tip.x, tip.y);
        cairo_curve_to(cr, tip.x - 20 * scale, tip.y + 30 * scale, f1.x + 10, f1.y - 10, f1.x,
                       f1.y);
        cairo_curve_to(cr, f1.x + 4, f1.y + 24 * scale, f2.x + 10, f2.y - 14, f2.x, f2.y);
        cairo_curve_to(cr, f2.x + 10, f2.y + 20, bodyC.x - 50, bodyC.y - 20, bodyC.x - 34,
                       bodyC.y - 30);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(root.x, root.y, tip.x, tip.y);
        C hi = Shade(col, 1.3), lo = Shade(col, 0.7);
        cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
        cairo_pattern_add_color_stop_rgb(p, 1, hi.r, hi.g, hi.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        c.Colour(outline);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The finger bones.
        for (CP f : {tip, f1, f2}) {
            cairo_move_to(cr, root.x, root.y);
            cairo_line_to(cr, f.x, f.y);
        }
        c.Colour(l.Has("bones") ? Hex("#e8dcc0") : Shade(col, 0.45));
        cairo_set_line_width(cr, l.Has("bones") ? 2.4 : 1.6);
        cairo_stroke(cr);
        Circle(cr, root.x, root.y, 3);
        c.Colour(pal::kGold);
        cairo_fill(cr);
    };
    // The body, wings and legs are drawn larger about the ground under the body, and the neck
    // joins them to the head, which stays where the breath leaves it.
    const double grow = 1.3;
    const CP anchor{bodyC.x, 226};
    // Does for a single point what growBody does for the drawing matrix. It is needed where
    // enlarged parts meet those drawn in plain units, such as the root of the neck.
    auto grown = [&](CP p) {
        return CP{anchor.x + (p.x - anchor.x) * grow, anchor.y + (p.y - anchor.y) * grow};
    };
    // Saves the state but doesn't restore it, so each call must be matched by a cairo_restore
    // after the enlarged parts. The anchor stays in place, so feet at y = 226 are still on the
    // ground after scaling.
    auto growBody = [&] {
        cairo_save(cr);
        cairo_translate(cr, anchor.x, anchor.y);
        cairo_scale(cr, grow, grow);
        cairo_translate(cr, -anchor.x, -anchor.y);
    };
    growBody();
    // The far wing, behind everything.
    wingShape({shoulder.x + 14, shoulder.y - 6}, -flap, 0.7, Shade(wing, 0.7));
    // Tail, curling to the lower left.
    const CP tailEnd{bodyC.x - (bodyC.x - 10) / grow + std::sin(phase + 1) * 4, 222};
    Tube(c, {bodyC.x - 40, bodyC.y + 12}, {bodyC.x - 60, bodyC.y + 56}, tailEnd, 20, 4, body,
         outline);
    if (l.Has("spikes"))
        for (int i = 2; i < 20; i += 3) {
            CP p =
                Quad({bodyC.x - 40, bodyC.y + 12}, {bodyC.x - 60, bodyC.y + 56}, tailEnd, i / 24.0);
            // Repeats the radius Tube used for the tail, 20 at the root down to 4, so each spike
            // sits on its upper edge. Curve and radii must change in both places together.
            double r = 20 - 16 * i / 24.0;
            cairo_move_to(cr, p.x - 4, p.y - r + 2);
            cairo_line_to(cr, p.x - 9, p.y - r - 9);
            cairo_line_to(cr, p.x + 3, p.y - r + 1);
            c.Colour(pal::kGold);
            cairo_fill(cr);
        }
    // Hind leg and body.
    Tube(c, {bodyC.x - 24, bodyC.y + 20}, {bodyC.x - 34, bodyC.y + 48}, {bodyC.x - 14, 228}, 18, 8,
         Shade(body, 0.85), outline);
    cairo_save(cr);
    cairo_translate(cr, bodyC.x, bodyC.y);
    cairo_scale(cr, 62, 40 + breathe * 0.6);
    Circle(cr, 0, 0, 1);
    // Undoing the scale before the stroke keeps the outline equally thick all round; under the
    // stretched matrix it would be far too wide and uneven.
    cairo_restore(cr);
    c.Colour(outline);
    cairo_set_line_width(cr, 4);
    // Stroked before the fill, which then hides the inner half of the line and leaves a 2-pixel
    // rim before enlargement.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* bp =
        cairo_pattern_create_radial(bodyC.x - 10, bodyC.y - 24, 6, bodyC.x, bodyC.y, 70);
    C bhi = Shade(body, 1.45), blo = Shade(body, 0.6);
    cairo_pattern_add_color_stop_rgb(bp, 0, bhi.r, bhi.g, bhi.b);
    cairo_pattern_add_color_stop_rgb(bp, 1, blo.r, blo.g, blo.b);
    cairo_set_source(cr, bp);
    cairo_fill(cr);
    cairo_pattern_destroy(bp);
    // Belly plates.
    for (int i = 0; i < 6; ++i) {
        double x = bodyC.x - 30 + i * 12, y = bodyC.y + 22 + std::sin(i * 0.6) * 3;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 6, 10);
        Circle(cr, 0, 0, 1);
        cairo_restore(cr);
        c.Colour(Shade(belly, 1 - i * 0.03));
        cairo_fill_preserve(cr);
        c.Colour(Shade(belly, 0.6));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Front leg with gilded claws.
    CP foot{bodyC.x + 44, 226};
    Tube(c, {bodyC.x + 30, bodyC.y + 16}, {bodyC.x + 50, bodyC.y + 40}, foot, 14, 7,
         Shade(body, 0.95), outline);
    for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, foot.x + k * 6, foot.y + 2);
        cairo_line_to(cr, foot.x + k * 6 + 6, foot.y + 9);
        cairo_line_to(cr, foot.x + k * 6 + 1, foot.y + 4);
        c.Colour(pal::kGoldLight);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The enlarged drawing ended with the restore above, so the box for the grain has to be
    // enlarged by hand, in both corner and size.
    CP bodyTop = grown({bodyC.x - 64, bodyC.y - 42});
    c.Grain(bodyTop.x, bodyTop.y, 128 * grow, 84 * grow, 0.12, static_cast<std::uint32_t>(kind * 7),
            3, 3, 2);
    // The neck up to the head.
    const CP neckRoot = grown(shoulder);
    CP neckMid{neckRoot.x + 10, headBack.y + 30};
    // Starts at the enlarged shoulder and ends behind the skull. The head is painted later and
    // hides the neck's round end.
    Tube(c, neckRoot, neckMid, headBack, 24 * grow, 14, body, outline);
    for (int i = 4; i < 22; i += 3) {  // the neck's throat plates
        CP p = Quad(neckRoot, neckMid, headBack, i / 24.0);
        double r = 24 - 10 * i / 24.0;
        Circle(cr, p.x + r * 0.45, p.y + r * 0.5, r * 0.42);
        c.Colour(belly);
        cairo_fill(cr);
    }
    if (l.Has("spikes") || l.Has("mane"))
        for (int i = 0; i < 24; i += 3) {
            CP p = Quad(neckRoot, neckMid, headBack, i / 24.0);
            double r = 24 - 10 * i / 24.0;
            // The mane takes the place of the neck spikes when a line has both words. Adding i to
            // the phase makes its strands sway one after another along the neck.
            if (l.Has("mane")) {
                cairo_move_to(cr, p.x - r * 0.6, p.y - r * 0.6);
                cairo_curve_to(cr, p.x - r - 8, p.y - r - 4, p.x - r - 16, p.y - r + 6,
                               p.x - r - 22 + std::sin(phase + i) * 3, p.y - r + 14);
                c.Colour(Shade(wing, 1.3));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            } else {
                cairo_move_to(cr, p.x - r * 0.8, p.y - r * 0.5);
                cairo_line_to(cr, p.x - r - 10, p.y - r - 8);
                cairo_line_to(cr, p.x - r * 0.3, p.y - r * 0.9);
                c.Colour(pal::kGold);
                cairo_fill(cr);
            }
        }
    // The near wing, raised over the back.
    growBody();
    wingShape({shoulder.x - 6, shoulder.y + 2}, flap, 0.8, wing);
    cairo_restore(cr);
    // The head: skull, upper jaw to the mouth, open lower jaw.
    cairo_save(cr);
    // Puts the origin on the mouth and turns the x axis about 30 degrees down to the right, so the
    // head can be drawn lying flat. The stretch that follows also widens the lines stroked in head
    // space.
    cairo_translate(cr, mouth.x, mouth.y);
    cairo_rotate(cr, std::atan2(hy, hx));
    cairo_scale(cr, 1.1, 1.3);
    // In head space the snout points along +x and ends at the origin.
    cairo_move_to(cr, 0, -2);
    cairo_curve_to(cr, -10, -12, -30, -18, -48, -20);
    cairo_curve_to(cr, -62, -20, -66, -6, -62, 4);
    cairo_curve_to(cr, -50, 8, -20, 2, 0, -2);
    cairo_close_path(cr);
    C hhi = Shade(body, 1.35);
    c.Colour(hhi);
    cairo_fill_preserve(cr);
    c.Colour(outline);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The lower jaw, open.
    cairo_move_to(cr, -4, 6);
    cairo_curve_to(cr, -20, 10, -40, 12, -56, 8);
    cairo_line_to(cr, -56, 14);
    cairo_curve_to(cr, -40, 22, -20, 20, -4, 10);
    cairo_close_path(cr);
    c.Colour(Shade(body, 0.9));
    cairo_fill_preserve(cr);
    c.Colour(outline);
    cairo_stroke(cr);
    // The maw between the jaws glows.
    cairo_move_to(cr, -2, 1);
    cairo_curve_to(cr, -20, 4, -40, 6, -54, 6);
    cairo_curve_to(cr, -40, 9, -20, 8, -3, 6);
    cairo_close_path(cr);
    c.Colour(Hex("#ff7020"));
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {  // teeth
        cairo_move_to(cr, -8 - k * 9, 0);
        cairo_line_to(cr, -5 - k * 9, 4);
        cairo_line_to(cr, -2 - k * 9, 0);
        c.Colour({0.98, 0.95, 0.85, 1});
        cairo_fill(cr);
    }
    // Eye and brow.
    Circle(cr, -40, -12, 3.6);
    c.Colour(l.Has("frost") ? Hex("#a0e8ff") : Hex("#ffd040"));
    cairo_fill(cr);
    c.FillRect(-41, -15, 1.6, 6, outline);
    cairo_move_to(cr, -50, -17);
    cairo_line_to(cr, -32, -15);
    c.Colour(pal::kGold);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Horns sweep back from the skull.
    if (l.Has("horns") || l.Has("crown")) {
        // A crown counts as three horns and overrides the single one. Each further horn starts 7
        // units farther back and lies over the one before.
        int count = l.Has("crown") ? 3 : 1;
        for (int k = 0; k < count; ++k) {
            double o = k * 7;
            cairo_move_to(cr, -50 - o, -18 + o * 0.3);
            cairo_curve_to(cr, -66 - o, -30, -80 - o, -34 + o, -92 - o, -28 + o * 1.4);
            cairo_curve_to(cr, -78 - o, -26 + o, -66 - o, -20 + o, -58 - o, -10 + o * 0.3);
            cairo_close_path(cr);
            c.Colour(pal::kGoldLight);
            cairo_fill_preserve(cr);
            c.Colour(Shade(pal::kGoldDark, 0.7));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    }
    if (l.Has("frost"))
        for (int k = 0; k < 5; ++k) {
            Circle(cr, -20 - k * 9, -16 + (k % 2) * 3, 1.5);
            c.Colour({0.9, 0.97, 1, 1});
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// The breath, numbered 1..12: fire pours from the picture's top-left corner (the dragon's
// jaws) down to the right, grows for five frames, sweeps out for four and burns away.
void Breath(CCanvas& c, int n) {
    c.Clear({0, 0, 0, 0});
    // The unit vector along the fire's path, about (0.86, 0.51), which agrees with the slant of
    // the dragon's head. (-dy, dx) is then the direction across it.
    const double dx = 136 / std::hypot(136.0, 80.0), dy = 80 / std::hypot(136.0, 80.0);
    // Indexed directly by n, so the entry at 0 only fills the place before picture 1.
    static const double kLength[] = {0, 30, 64, 104, 146, 190, 230, 250, 270, 290, 290, 280, 260};
    double length = kLength[n];
    // In the last three pictures the near end moves off by 60 pixels at a time: picture 12 has
    // fire only from 180 to 260 along the path.
    double start = n >= 10 ? (n - 9) * 60.0 : 0;  // the fire leaves the jaws as it dies
    double fade = n >= 10 ? (n - 9) / 4.0 : 0;
    CRng rng(static_cast<std::uint64_t>(n) * 31 + 7);
    static const C kLayers[3][2] = {{Hex("#c02810"), Hex("#701008")},
                                    {Hex("#ff8020"), Hex("#d04010")},
                                    {Hex("#fff4b0"), Hex("#ffc040")}};
    if (n <= 9)  // the jet at the jaws
        c.RadialGlow(kBreathMouthX + dx * 3, kBreathMouthY + dy * 3, 7, Hex("#fff4b0"),
                     Hex("#ff8020", 0.7));
    // From back to front: a wide dark red layer, a narrower orange one and a pale core, with 60,
    // 48 and 36 puffs. 200 pixels out they reach 64, 48 and 32 to either side.
    for (int layer = 0; layer < 3; ++layer) {
        int count = 60 - layer * 12;
        for (int i = 0; i < count; ++i) {
            // The exponent below 1 moves puffs towards the far end, where the cone is wider and
            // needs more to fill it: a draw of 0.5 lands at about 0.57 of the way.
            double t = start + (length - start) * std::pow(rng.Uniform(), 0.8);
            double spread = 4 + t * (0.3 - layer * 0.08);
            double s = rng.Range(-1, 1) * spread;
            double x = kBreathMouthX + dx * t - dy * s, y = kBreathMouthY + dy * t + dx * s;
            double r = (3 + t * 0.12) * (1.3 - layer * 0.3) * (1 - fade * 0.4);
            if (r < 1) continue;
            C in = kLayers[layer][0], out = kLayers[layer][1];
            if (fade > 0) in = Mix(in, Hex("#5a2a1a"), fade * 0.6);
            c.RadialGlow(x, y, r, in, {out.r, out.g, out.b, 0.6});
        }
    }
}

}  // namespace

// Appends the battle's pictures group by group. The sizes given here must suit the coordinates
// written into the drawing functions. Where a recipe line shapes a picture, its text is joined to
// the recipe string, so editing the line changes that string too.
void AddBattlePictures(const CArt& art, CPictures& out) {
    const CRecipeFile& r = art.Recipe("battle");
    // Takes the number of colours from the section's name, so reading a line and
    // BattleSectionColours can't disagree.
    auto line = [&](const char* section, const std::string& key) {
        return ParseLine(r.Get(section, key), BattleSectionColours(section));
    };
    for (int t = 0; t < 6; ++t) {
        std::string key(res::kTerrainNames[t]);
        CLine l = line("terrain", key);
        // The seed comes from the terrain's name, not its recipe, so changing only the colours
        // leaves the marks where they were.
        auto seed = static_cast<std::uint32_t>(Hash64(key));
        Add(out, res::TerrainEntry(t), res::kTerrainPictureWidth, res::kTerrainPictureHeight,
            EKey::None, "ground v1 " + r.Get("terrain", key),
            [l, seed](CCanvas& c) { Ground(c, l, seed); });
    }
    Add(out, std::string(res::kBattleTopPanel), 640, 130, EKey::Magenta, "top panel v1",
        [](CCanvas& c) { TopPanel(c); });
    Add(out, std::string(res::kBattleBottomPanel), 640, 70, EKey::None, "bottom panel v1",
        [](CCanvas& c) { BottomPanel(c); });
    Add(out, std::string(res::kBattleMovieBackdrop), 640, 480, EKey::None, "movie backdrop v1",
        [](CCanvas& c) { MovieBackdrop(c); });
    for (int d = 0; d <= 9; ++d)
        Add(out, res::EntryOf(res::kTroopDigit, d), 20, 26, EKey::Magenta, "troop digit v1",
            [d](CCanvas& c) { TroopDigit(c, d); });
    for (int side = 0; side < 2; ++side) {
        const auto& family = side == 0 ? res::kMiniMapMarkSide0 : res::kMiniMapMarkSide1;
        // The entry's number within its family is the mask itself, so the families' ranges must
        // stay within the four bits MiniMark reads.
        for (int mask = family.first; mask <= family.last; ++mask) {
            CPicture p = MakePicture(res::EntryOf(family, mask), kPack, "battle", 8, 2,
                                     EKey::Magenta, "mini-map mark v1",
                                     [mask, side](CCanvas& c) { MiniMark(c, mask, side); });
            // The mark is a flat colour in cells of two pixels, so dithering could only disturb
            // it.
            p.dither = false;
            out.push_back(std::move(p));
        }
    }
    // The castle.
    for (int s = res::kCastleWall.first; s <= res::kCastleWall.last; ++s) {
        char key[8];
        std::snprintf(key, sizeof key, "%02d", s);
        CLine l = line("walls", key);
        Add(out, res::EntryOf(res::kCastleWall, s), 640, 480, EKey::Magenta,
            "wall v1 " + r.Get("walls", key), [l, s](CCanvas& c) { CastleWall(c, l, s); });
        CLine k = line("castles", key);
        Add(out, res::EntryOf(res::kCastleWhole, s), 640, 410, EKey::Magenta,
            "keep v1 " + r.Get("castles", key), [k, s](CCanvas& c) { CastleKeep(c, k, s); });
    }
    CPicture shadow =
        MakePicture(std::string(res::kBattleCastleShadow), kPack, "battle", 640, 480, EKey::Magenta,
                    "wall shadow v1", [](CCanvas& c) { WallShadow(c); });
    // The shadow already is a pattern of single pixels, and a second pattern laid over it would
    // spoil the even spacing.
    shadow.dither = false;
    out.push_back(std::move(shadow));
    for (int i = res::kCastleStone.first; i <= res::kCastleStone.last; ++i)
        Add(out, res::EntryOf(res::kCastleStone, i), 40, 40, EKey::Magenta, "stone v1",
            [i](CCanvas& c) { Stone(c, i); });
    // The position in this array is the kind that Burst tests for, so the order matters.
    const res::CEntryFamily* bursts[] = {&res::kCastleImpactFire, &res::kCastleImpactBlast,
                                         &res::kCastleSmoke};
    for (int kind = 0; kind < 3; ++kind) {
        const auto& f = *bursts[kind];
        for (int i = f.first; i <= f.last; ++i)
            Add(out, res::EntryOf(f, i), 80, 80, EKey::Magenta, "burst v1",
                [kind, i, f](CCanvas& c) { Burst(c, kind, i - f.first, f.last - f.first + 1); });
    }
    // The dragons and their breath.
    for (int kind = 1; kind <= 6; ++kind) {
        std::string key(res::kDragonNames[kind - 1]);
        CLine l = line("dragons", key);
        // Each frame is drawn from the same parsed line and differs only in the angle Dragon works
        // out from f.
        for (int f = 0; f < res::kDragonEntryFrames; ++f)
            Add(out, res::DragonEntry(kind, f), res::kDragonPictureWidth, res::kDragonPictureHeight,
                EKey::Magenta, "dragon v1 " + r.Get("dragons", key),
                [l, kind, f](CCanvas& c) { Dragon(c, l, kind, f); });
    }
    for (int n = res::kDragonBreath.first; n <= res::kDragonBreath.last; ++n)
        Add(out, res::EntryOf(res::kDragonBreath, n), 320, 200, EKey::Magenta, "breath v1",
            [n](CCanvas& c) { Breath(c, n); });
}

}  // namespace content
