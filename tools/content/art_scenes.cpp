// Event pictures, script pictures, reinforcement pictures and castle pictures, painted as
// layered scenes from content/art/scenes.txt; and the script scene's window parts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

#include "data/resource_names.h"
#include "picture.h"
#include "scene.h"
#include "vocabulary.h"

namespace content {

// The list is built once, on the first call, and stays alive for the whole run, which matters
// because CWords keeps a pointer to it. The quoted pieces join into one string, so the space that
// ends a piece is what keeps "storm" and "hills" two words. A word that PaintScene or Interior
// asks for must stand here even if no picture uses it, since the check in Has runs on the question
// and not only on the answer.
const CVocabulary& SceneWords() {
    static const CVocabulary kWords(
        // time of day (day is the default)
        "day dawn dusk night storm "
        // land (hills is the default; low lowers the horizon)
        "hills mountains snow desert marsh sea lake river forest low "
        // things, and where the castle stands
        "castle big left right town village camp army battle fire dragon rain gold harvest horses "
        // indoors
        "interior throne temple tent");
    return kWords;
}

const CVocabulary& IllustrationWords() {
    static const CVocabulary kWords(
        // time of day and weather (day is the default)
        "day dawn dusk night storm rain fog "
        // land (hills is the default; low and high move the horizon)
        "hills mountains snow desert marsh sea lake river forest low high abyss harbour oasis "
        "pyramid open "
        // things, and where the castle stands
        "castle big left right siege ruins town village bridge camp army battle fire travellers "
        "dragon gate shrine burning lair aftermath pyre grave ship burnt mine sandstorm "
        // indoors (a hall is the default)
        "interior hall throne temple tent dungeon court wedding "
        // a 640 x 960 picture that the script scene scrolls
        "tall");
    return kWords;
}

namespace {

// The words of one picture. A painter asking for a word outside its vocabulary, or a word
// written in the tool outside it, is a fault of the tool: it stops the build at once.
struct CWords {
    // Has follows this pointer without a null test, so a CWords must come from Parse, which sets
    // it. The object does not own the vocabulary; both lists used here are function statics and
    // outlive every picture.
    const CVocabulary* vocabulary = nullptr;
    // The transparent comparator lets count take a string_view directly, without building a
    // temporary string for each question.
    std::set<std::string, std::less<>> w;
    // The vocabulary is tested before the picture's own words, so a misspelt question in a painter
    // stops the build on the first picture that reaches it. Without that test it would quietly
    // answer false and the layer would never appear.
    bool Has(std::string_view k) const {
        if (!vocabulary->Has(k)) Fault("a painter asks for the word", k);
        return w.count(k) > 0;
    }
    // A string_view need not end in a zero byte, so the length is passed along with the pointer
    // through the "%.*s" form. The function never returns, and Has relies on that: there is no
    // fallback answer after the call.
    [[noreturn]] static void Fault(const char* what, std::string_view k) {
        std::fprintf(stderr, "valdane-content: %s '%.*s', which its vocabulary lacks\n", what,
                     static_cast<int>(k.size()), k.data());
        std::abort();
    }
};

// Words are split at white space and kept in a set, so repeats collapse and the order in the
// recipe has no effect. Where two words compete, the painters decide by the order of their own
// tests. An empty string is valid and yields no words, which gives a plain day over hills.
CWords Parse(const std::string& s, const CVocabulary& vocabulary) {
    CWords r;
    r.vocabulary = &vocabulary;
    std::istringstream in(s);
    for (std::string t; in >> t;) {
        if (!vocabulary.Has(t)) CWords::Fault("a scene is given the word", t);
        r.w.insert(t);
    }
    return r;
}

struct CSky {
    C top, horizon, glow;
    // These two are not exact names of the hour: the dawn entry sets dusk as well, so whatever
    // tests dusk (the larger low sun, lit windows, the warm veil) applies to both ends of the day.
    // Day and storm leave both false.
    bool night, dusk;
};

// The skies of the scenes by time of day: the first whose word the picture has, else the
// last (day).
struct CSkyPalette {
    std::string_view word;
    CSky sky;
};
// The order of the entries is the order of precedence. A picture with both "night" and "storm"
// takes the night sky and its moon, while the later tests for the word "storm" still darken its
// clouds and add rain. The day entry must stay last, because SkyFor falls back to the last one.
const std::vector<CSkyPalette>& Skies() {
    static const std::vector<CSkyPalette> kSkies = {
        {"night", {Hex("#0b1026"), Hex("#2a3358"), Hex("#6a78a8"), true, false}},
        {"dusk", {Hex("#2a2450"), Hex("#e0784a"), Hex("#ffc070"), false, true}},
        {"dawn", {Hex("#4a6a9a"), Hex("#f0b8a0"), Hex("#ffe0b0"), false, true}},
        {"storm", {Hex("#2a2e34"), Hex("#6a7078"), Hex("#9aa0a8"), false, false}},
        {"day", {Hex("#4a7ab8"), Hex("#cfe0e8"), Hex("#fff8e0"), false, false}},
    };
    return kSkies;
}

// The loop stops one short of the end, so of the five entries it asks about the first four and
// never about "day". The table must not be empty, since the fallback reads its last entry.
CSky SkyFor(const CWords& w) {
    const auto& skies = Skies();
    for (size_t i = 0; i + 1 < skies.size(); ++i)
        if (w.Has(skies[i].word)) return skies[i].sky;
    return skies.back().sky;
}

// A ridge line across the picture from fractal noise.
void Ridge(CCanvas& c, double x, double y, double w, double h, double base, double amp,
           double scale, std::uint32_t seed, C colour, bool jagged) {
    // The outline starts at the lower left corner, follows the noise in steps of two pixels and
    // returns through the lower right corner, so the fill covers everything under the ridge. Each
    // later layer can therefore paint over the earlier ones without leaving gaps. For jagged
    // ridges the power of 1.25 presses middle heights down more than high ones: 0.5 becomes about
    // 0.42 while 1 stays 1, which sharpens the peaks.
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x, y + h);
    for (double px = 0; px <= w; px += 2) {
        double n = FractalNoise(px / scale, 0.5, seed, jagged ? 5 : 3);
        if (jagged) n = std::pow(n, 1.25);
        cairo_line_to(cr, x + px, y + base - amp * n);
    }
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    c.Colour(colour);
    cairo_fill(cr);
}

// Every measure is a multiple of s, with cx the middle and ground the foot of the wall. With s =
// 30 the wall is 72 wide and 16.5 high, and the middle tower rises 45 to 51 before its roof.
// Callers must leave room above, because a roof adds 1.1 and the pennant's pole 1.6 tower widths
// over the tower's top.
void Castle(CCanvas& c, double cx, double ground, double s, C body, C roof, bool lit,
            std::uint32_t seed) {
    cairo_t* cr = c.cr();
    // The castle draws from its own generator, so it takes nothing from the caller's random stream
    // and adding a castle does not move what is painted after it. The height of the middle tower
    // is the one thing the seed changes.
    CRng rng(seed);
    // Curtain wall, keep and towers, with the shade on their right.
    double wallW = s * 2.4, wallH = s * 0.55;
    c.VGradient(cx - wallW / 2, ground - wallH, wallW, wallH, Shade(body, 1.1), Shade(body, 0.75));
    // Battlements stand 0.16 s apart and are 0.09 s wide, which leaves gaps of 0.07 s. The end of
    // the loop is pulled in by one pixel so that rounding cannot start one more block at the right
    // edge of the wall.
    for (double bx = cx - wallW / 2; bx < cx + wallW / 2 - 1; bx += s * 0.16)
        c.FillRect(bx, ground - wallH - s * 0.08, s * 0.09, s * 0.08, body);
    c.FillRect(cx - s * 0.16, ground - s * 0.32, s * 0.32, s * 0.32, {0.08, 0.05, 0.04, 1});
    auto tower = [&](double tx, double tw, double th) {
        c.VGradient(tx - tw / 2, ground - th, tw, th, Shade(body, 1.15), Shade(body, 0.8));
        c.FillRect(tx + tw * 0.15, ground - th, tw * 0.35, th, {0, 0, 0, 0.18});
        cairo_move_to(cr, tx - tw * 0.62, ground - th);
        cairo_line_to(cr, tx, ground - th - tw * 1.1);
        cairo_line_to(cr, tx + tw * 0.62, ground - th);
        cairo_close_path(cr);
        c.Colour(roof);
        cairo_fill(cr);
        // A pennant.
        cairo_move_to(cr, tx, ground - th - tw * 1.1);
        cairo_line_to(cr, tx, ground - th - tw * 1.6);
        c.Colour({0.1, 0.08, 0.06, 1});
        // The pole never gets thinner than 0.8. With s = 30 the formula alone would give 0.6,
        // which would fade in the antialiasing.
        cairo_set_line_width(cr, std::max(0.8, s * 0.02));
        cairo_stroke(cr);
        cairo_move_to(cr, tx, ground - th - tw * 1.6);
        cairo_line_to(cr, tx + tw * 0.6, ground - th - tw * 1.45);
        cairo_line_to(cr, tx, ground - th - tw * 1.32);
        c.Colour(pal::kCinnabar);
        cairo_fill(cr);
        for (int i = 0; i < 2; ++i) {
            double wy = ground - th * (0.45 + 0.25 * i);
            c.FillRect(tx - tw * 0.1, wy, tw * 0.2, tw * 0.3,
                       lit ? Hex("#ffd070") : C{0.06, 0.04, 0.04, 1});
        }
    };
    // The order decides the overlap: the two end towers come first, then the tall middle one, then
    // the two slimmer towers that stand partly in front of it. Their offsets, 0.55 s to the left
    // and 0.6 s to the right, differ a little so that the outline is not symmetrical.
    tower(cx - wallW / 2, s * 0.4, s * 0.95);
    tower(cx + wallW / 2, s * 0.4, s * 0.95);
    tower(cx, s * 0.62, s * 1.5 + rng.Range(0, s * 0.2));
    tower(cx - s * 0.55, s * 0.34, s * 1.1);
    tower(cx + s * 0.6, s * 0.34, s * 1.15);
}

// The three triangles form one path with one fill. All run in the same direction, so under cairo's
// default winding rule the overlapping parts stay solid. The tip stands 1.4 s above the ground, so
// s is less than the full height of the tree.
void Tree(CCanvas& c, double x, double ground, double s, C col) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        double t = i / 3.0;
        cairo_move_to(cr, x, ground - s * (1 - t * 0.55) - s * 0.4);
        cairo_line_to(cr, x + s * (0.25 + t * 0.18), ground - s * (0.45 - t * 0.35) - s * 0.1);
        cairo_line_to(cr, x - s * (0.25 + t * 0.18), ground - s * (0.45 - t * 0.35) - s * 0.1);
        cairo_close_path(cr);
    }
    c.Colour(col);
    cairo_fill(cr);
    c.FillRect(x - s * 0.04, ground - s * 0.12, s * 0.08, s * 0.12, Shade(col, 0.6));
}

// The arguments give the top of the pole and its length, not its foot. A caller that wants the
// pole to stand on a line ty passes ty - h as top, as PaintScene does with h = 2.4 ts. The cloth
// ends in a notch, since its middle point reaches out only 0.2 h against 0.35 h at the corners.
void Banner(CCanvas& c, double x, double top, double h, C cloth) {
    cairo_t* cr = c.cr();
    c.FillRect(x - 1, top, 2, h, Hex("#3a2a1a"));
    cairo_move_to(cr, x + 1, top + 2);
    cairo_line_to(cr, x + h * 0.35, top + 2);
    cairo_line_to(cr, x + h * 0.35, top + h * 0.5);
    cairo_line_to(cr, x + h * 0.2, top + h * 0.42);
    cairo_line_to(cr, x + 1, top + h * 0.5);
    cairo_close_path(cr);
    c.Colour(cloth);
    cairo_fill(cr);
}

// The room fills the given rectangle but sets no clip of its own; some floor lines run past the
// edges, so the caller must have clipped first. If several words are given, a tent wins over a
// temple for the walls. The throne is tested separately and can stand in either.
void Interior(CCanvas& c, const CWords& w, double x, double y, double W, double H,
              std::uint32_t seed) {
    cairo_t* cr = c.cr();
    bool temple = w.Has("temple"), tent = w.Has("tent");
    C wall = tent ? Hex("#7a5a38") : temple ? Hex("#d8ccb0") : Hex("#5a2018");
    c.VGradient(x, y, W, H * 0.72, Shade(wall, 0.7), wall);
    c.Grain(x, y, W, H * 0.72, 0.12, seed, 50, 4);
    // Floor in perspective.
    c.VGradient(x, y + H * 0.72, W, H * 0.28, Hex("#3a2a20"), Hex("#1a120c"));
    // Seventeen lines fan out from the middle. At the back wall they are 0.04 W apart and at the
    // lower edge 0.16 W, four times as wide, which gives the perspective. The outermost, i = 8,
    // ends 1.28 W from the middle and is cut by the clip.
    for (int i = -8; i <= 8; ++i) {
        cairo_move_to(cr, x + W / 2 + i * W * 0.04, y + H * 0.72);
        cairo_line_to(cr, x + W / 2 + i * W * 0.16, y + H);
    }
    c.Colour({0.8, 0.6, 0.3, 0.12});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Pillars with gold bands.
    for (int i = 0; i < 4; ++i) {
        // The left edges of the pillars fall at 8, 36, 64 and 92 percent of the width. The banners
        // below begin at 24, 52 and 80 percent and are 8 percent wide, so each hangs in a gap
        // between two pillars. Changing one spacing means changing the other.
        double px = x + W * (0.08 + 0.28 * i), pw = W * 0.07;
        c.VGradient(px, y, pw, H * 0.75, Shade(pal::kLacquerRed, 1.3),
                    Shade(pal::kLacquerRed, 0.7));
        c.FillRect(px + pw * 0.6, y, pw * 0.4, H * 0.75, {0, 0, 0, 0.25});
        for (double by : {0.12, 0.62}) c.FillRect(px - 2, y + H * by, pw + 4, H * 0.03, pal::kGold);
    }
    // Hanging banners and the seat of the ruler.
    for (int i = 0; i < 3; ++i) {
        double bx = x + W * (0.24 + 0.28 * i), bw = W * 0.08;
        c.VGradient(bx, y + H * 0.05, bw, H * 0.38, Hex("#8a1a14"), Hex("#4a0c08"));
        c.FillRect(bx, y + H * 0.05, bw, 3, pal::kGold);
        c.Cloud(bx + bw / 2, y + H * 0.22, bw * 0.6, 0);
    }
    if (w.Has("throne")) {
        // The point is the middle of the line where wall meets floor, and the dais, the back and
        // the seat are measured upward from it. The back ends 0.04 H above the floor and the dais
        // begins at 0.05 H, so they overlap slightly and no wall shows between them.
        double tx = x + W * 0.5, ty = y + H * 0.72;
        c.FillRect(tx - W * 0.12, ty - H * 0.05, W * 0.24, H * 0.05, Hex("#2a1a10"));
        c.VGradient(tx - W * 0.07, ty - H * 0.34, W * 0.14, H * 0.3, Hex("#c89a40"),
                    Hex("#6a4a18"));
        c.FillRect(tx - W * 0.05, ty - H * 0.2, W * 0.1, H * 0.15, Hex("#7a1010"));
    }
    // Warm light from braziers.
    for (double fx : {0.2, 0.8})
        c.RadialGlow(x + W * fx, y + H * 0.68, H * 0.3, {1, 0.7, 0.3, 0.35}, {1, 0.5, 0.2, 0});
}

}  // namespace

// The scene is painted from far to near, each layer over the last, and the same words, seed and
// size give the same picture. One random stream serves the outdoor layers in turn, so adding,
// removing or reordering a draw shifts everything that is drawn after it, even in layers whose
// code is untouched.
void PaintScene(CCanvas& c, const std::string& words, std::uint64_t seed64, double x, double y,
                double W, double H) {
    const CWords w = Parse(words, SceneWords());
    // Noise takes a 32-bit seed, so it gets the low half of the number, while the generator below
    // gets all 64 bits.
    const auto seed = static_cast<std::uint32_t>(seed64);
    cairo_t* cr = c.cr();
    // The clip lets layers draw past the edges freely, for example trees and floor lines that
    // start outside. It is lifted by the matching restore, so both ways out of the function, after
    // an interior and at the end, have to call it.
    cairo_save(cr);
    c.Rect(x, y, W, H);
    cairo_clip(cr);
    CRng rng(seed64);
    if (w.Has("interior")) {
        Interior(c, w, x, y, W, H, seed);
        cairo_restore(cr);
        return;
    }
    const CSky sky = SkyFor(w);
    // "low" moves the horizon down and leaves more sky. In a picture 480 high it lies at 345.6
    // instead of 278.4. The ridges, the ground and all that stands on it are placed from this
    // line, so they move with it.
    const double horizon = y + H * (w.Has("low") ? 0.72 : 0.58);
    c.VGradient(x, y, W, horizon - y, sky.top, sky.horizon);
    // Sun or moon with its halo.
    double sx = x + W * rng.Range(0.2, 0.8), sy = y + (horizon - y) * rng.Range(0.25, 0.6);
    if (sky.night) {
        for (int i = 0; i < 90; ++i)
            c.FillRect(x + rng.Range(0, W), y + rng.Range(0, horizon - y), 1, 1,
                       {1, 1, 0.9, rng.Range(0.3, 0.9)});
        c.RadialGlow(sx, sy, H * 0.16, {0.8, 0.85, 1, 0.35}, {0.6, 0.7, 1, 0});
        cairo_arc(cr, sx, sy, H * 0.045, 0, 2 * M_PI);
        c.Colour(Hex("#f4f0dc"));
        cairo_fill(cr);
    } else if (!w.Has("storm")) {
        c.RadialGlow(sx, sy, H * 0.3, {sky.glow.r, sky.glow.g, sky.glow.b, 0.55},
                     {sky.glow.r, sky.glow.g, sky.glow.b, 0});
        cairo_arc(cr, sx, sy, H * (sky.dusk ? 0.07 : 0.05), 0, 2 * M_PI);
        c.Colour(sky.dusk ? Hex("#ffb060") : Hex("#fffbe8"));
        cairo_fill(cr);
    }
    // Clouds: soft bands from noise.
    for (int i = 0; i < 5; ++i) {
        double cy = y + (horizon - y) * rng.Range(0.1, 0.8), cw = W * rng.Range(0.2, 0.45),
               cx = x + rng.Range(-0.1, 1) * W;
        C cc = sky.night  ? C{0.3, 0.35, 0.5, 0.25}
               : sky.dusk ? C{1, 0.7, 0.55, 0.35}
                          : C{1, 1, 1, 0.45};
        // This follows the choice by hour, so the dark storm cloud replaces the night and dusk
        // colours too.
        if (w.Has("storm")) cc = {0.2, 0.22, 0.25, 0.6};
        // The ellipse is a unit circle drawn under a scaled matrix. Restoring before the fill
        // brings back the normal matrix but keeps the path, because cairo does not save the path
        // with the state. The same steps make the castle's hill and the bodies of the horses.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, cw, H * 0.05);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        c.Colour(cc);
        cairo_fill(cr);
    }
    // Ridges into mist: far ones pale, near ones dark.
    const bool mountains = w.Has("mountains"), snow = w.Has("snow"), desert = w.Has("desert");
    C far = Mix(sky.horizon, Hex(desert ? "#c8a070" : "#5a6a7a"), 0.35);
    // The first match decides: desert and snow keep their own pale ground colour even at night,
    // where the veil at the end darkens them instead.
    C nearC = desert      ? Hex("#b88a4a")
              : snow      ? Hex("#c8d0d8")
              : sky.night ? Hex("#141a24")
                          : Hex("#2e4a34");
    int layers = 4;
    for (int i = 0; i < layers; ++i) {
        double t = i / (layers - 1.0);
        // With four layers t runs 0, 1/3, 2/3, 1. The height falls to 40 percent from the first to
        // the last, for mountains from 0.55 H to 0.22 H, so that near ranges do not hide the far
        // ones.
        double amp = (mountains ? H * 0.55 : H * 0.14) * (1 - t * 0.6);
        C col = Mix(far, nearC, t);
        if (sky.dusk) col = Mix(col, Hex("#4a2a3a"), 0.25 * (1 - t));
        // Each layer gets its own seed, 31 apart, or all would repeat the same outline. The
        // baseline sinks by 0.06 H in all and the noise scale narrows from 0.25 W to 0.17 W. Even
        // among mountains the nearest layer stays smooth and acts as foothills.
        Ridge(c, x, y, W, H, horizon - H * 0.02 + t * H * 0.06, amp, W * (0.25 - t * 0.08),
              seed + static_cast<std::uint32_t>(i) * 31u, col, mountains && i < 3);
        // Mist between the layers.
        c.VGradient(x, horizon - H * 0.12 + t * H * 0.06, W, H * 0.12, {1, 1, 1, 0},
                    {sky.horizon.r, sky.horizon.g, sky.horizon.b, 0.35});
    }
    double ground = horizon + H * 0.05;
    // Water.
    if (w.Has("sea") || w.Has("lake") || w.Has("river")) {
        double top = w.Has("river") ? ground + H * 0.12 : horizon;
        C water = sky.night ? Hex("#1a2a44") : sky.dusk ? Hex("#6a4a5a") : Hex("#3a6a8a");
        // A river takes precedence over a sea or a lake if the words name both, and then only the
        // river's shape is painted.
        if (w.Has("river")) {
            cairo_move_to(cr, x + W * 0.35, ground);
            cairo_curve_to(cr, x + W * 0.2, y + H * 0.85, x + W * 0.6, y + H * 0.9, x + W * 0.45,
                           y + H);
            cairo_line_to(cr, x + W * 0.8, y + H);
            cairo_curve_to(cr, x + W * 0.75, y + H * 0.85, x + W * 0.45, y + H * 0.8, x + W * 0.42,
                           ground);
            cairo_close_path(cr);
            c.Colour(water);
            cairo_fill(cr);
        } else {
            c.VGradient(x, top, W, y + H - top, Shade(water, 1.2), Shade(water, 0.7));
            for (int i = 0; i < 60; ++i) {
                double ly = top + rng.Range(0, y + H - top), lx = x + rng.Range(0, W);
                c.FillRect(lx, ly, rng.Range(6, 24), 1, {1, 1, 1, 0.18});
            }
            c.RadialGlow(sx, top + 6, W * 0.2, {sky.glow.r, sky.glow.g, sky.glow.b, 0.3},
                         {1, 1, 1, 0});
        }
    }
    // Foreground ground band.
    if (!w.Has("sea")) {
        // The band is painted after the water. A lake therefore keeps a near shore over its lower
        // part, while a sea, for which this block is skipped, reaches the bottom edge. The colour
        // follows desert, then snow, then marsh, then grass, and is darkened or warmed by the hour
        // afterwards.
        C g1 = desert           ? Hex("#d8a860")
               : snow           ? Hex("#e8ecf0")
               : w.Has("marsh") ? Hex("#4a5a3a")
                                : Hex("#4a6a30");
        if (sky.night)
            g1 = Shade(g1, 0.35);
        else if (sky.dusk)
            g1 = Mix(g1, Hex("#6a3a2a"), 0.3);
        // The seeds 400 and 401 keep the ground and its grain clear of the seeds used by the four
        // ranges, 0 to 93, so the ground does not repeat a range's outline.
        Ridge(c, x, y, W, H, ground + H * 0.16, H * 0.08, W * 0.5, seed + 400, g1, false);
        c.Grain(x, ground, W, y + H - ground, 0.15, seed + 401, 20, 6);
    }
    if (w.Has("forest")) {
        C tc = sky.night ? Hex("#0c140e") : Hex("#1c3a22");
        for (int i = 0; i < 40; ++i) {
            double tx = x + rng.Range(0, W), s = H * rng.Range(0.08, 0.16);
            Tree(c, tx, ground + H * rng.Range(0.02, 0.16), s, Mix(tc, far, rng.Range(0, 0.3)));
        }
    }
    // This also holds at dawn, because that sky sets dusk. It decides whether the windows of the
    // castle, the town and the village glow.
    bool lit = sky.night || sky.dusk;
    if (w.Has("castle")) {
        double s = H * (w.Has("big") ? 0.2 : 0.12);
        // The test is on the canvas, not on the scene's own width. On a canvas 640 wide and 480
        // high a big castle shrinks from 96 to 67.2, which leaves its towers room under the upper
        // edge. A normal one, 57.6, is below the cap, and the small castle and event pictures are
        // not affected.
        if (c.W() >= 400) s = std::min(s, H * 0.14);
        double cx = x + W * (w.Has("left") ? 0.3 : w.Has("right") ? 0.72 : 0.5);
        C body = sky.night ? Hex("#3a3a48") : Hex("#a89a88");
        // The castle stands on its own hill.
        {
            // An arc from pi to two pi is the upper half of the circle, as y grows downward. The
            // hill's base lies 0.06 H under the ground line and the castle's foot 0.04 H. With H =
            // 150 and s = 30 the hill is still 2.3 above the line at the ends of the wall while
            // the foot is 6 below it, so no gap shows under the wall.
            cairo_save(cr);
            cairo_translate(cr, cx, ground + H * 0.06);
            cairo_scale(cr, s * 2.2, s * 0.45);
            cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
            cairo_restore(cr);
            C hill = desert      ? Hex("#b88a4a")
                     : snow      ? Hex("#d8dce0")
                     : sky.night ? Hex("#1a2418")
                                 : Hex("#4a5a30");
            if (sky.dusk) hill = Mix(hill, Hex("#4a2a2a"), 0.35);
            c.Colour(hill);
            cairo_fill(cr);
        }
        Castle(c, cx, ground + H * 0.04, s, body, sky.night ? Hex("#1a1a2a") : Hex("#4a3a5a"), lit,
               seed + 7);
    }
    if (w.Has("town") || w.Has("village")) {
        // A town has fourteen houses and a village six; with both words the town decides. The
        // houses are placed at random and in no order of depth, so any of them may overlap any
        // other.
        for (int i = 0; i < (w.Has("town") ? 14 : 6); ++i) {
            double hx = x + W * rng.Range(0.05, 0.95), hy = ground + H * rng.Range(0.06, 0.18),
                   hs = H * rng.Range(0.04, 0.07);
            c.FillRect(hx - hs, hy - hs, hs * 2, hs, sky.night ? Hex("#3a3028") : Hex("#c8b090"));
            cairo_move_to(cr, hx - hs * 1.2, hy - hs);
            cairo_line_to(cr, hx, hy - hs * 1.8);
            cairo_line_to(cr, hx + hs * 1.2, hy - hs);
            c.Colour(Hex("#7a3a24"));
            cairo_fill(cr);
            if (lit) c.FillRect(hx - hs * 0.3, hy - hs * 0.7, hs * 0.4, hs * 0.4, Hex("#ffc860"));
        }
    }
    if (w.Has("camp") || w.Has("army") || w.Has("battle")) {
        // The three words share these eight places. Each gets a banner, but a tent only for
        // "camp", and the size is drawn either way, so a camp and an army with the same seed have
        // their banners in the same spots.
        for (int i = 0; i < 8; ++i) {
            double tx = x + W * rng.Range(0.05, 0.95), ty = ground + H * rng.Range(0.1, 0.22),
                   ts = H * rng.Range(0.05, 0.08);
            if (w.Has("camp")) {
                cairo_move_to(cr, tx - ts, ty);
                cairo_line_to(cr, tx, ty - ts * 1.2);
                cairo_line_to(cr, tx + ts, ty);
                c.Colour(Hex("#d8cca8"));
                cairo_fill(cr);
            }
            Banner(c, tx + ts * 1.3, ty - ts * 2.4, ts * 2.4,
                   rng.Chance(0.5) ? pal::kCinnabar : Hex("#2a4a8a"));
        }
        if (w.Has("army") || w.Has("battle")) {
            // Ranks of spears along the ground.
            // Ranks of soldiers in silhouette, smaller toward the back.
            for (int row = 0; row < 3; ++row) {
                // Row 0 is the farthest. At a height of 480 the unit sc grows from 5.76 to 8.64
                // and 11.52 while the rows step down the picture. The colour goes from 55 to 95
                // percent of the dark tone, so the back rank sinks into the haze.
                double ry = ground + H * (0.1 + row * 0.05), sc = H * (0.012 + row * 0.006);
                C sil = Mix(sky.horizon, {0.1, 0.08, 0.07, 1}, 0.55 + row * 0.2);
                // The step is at least 2.2 sc, so the loop ends for any positive height. A place
                // skipped below still advances, because the step sits in the loop's header; about
                // a quarter of the places stay empty and the ranks look uneven.
                for (double sxp = x + rng.Range(0, 8); sxp < x + W;
                     sxp += sc * rng.Range(2.2, 4.5)) {
                    if (rng.Chance(0.25)) continue;
                    c.FillRect(sxp - sc * 0.5, ry - sc * 2, sc, sc * 2, sil);
                    cairo_arc(cr, sxp, ry - sc * 2.4, sc * 0.5, 0, 2 * M_PI);
                    c.Colour(sil);
                    cairo_fill(cr);
                    if (rng.Chance(0.5))
                        c.FillRect(sxp + sc * 0.4, ry - sc * 5, std::max(0.6, sc * 0.12), sc * 4.5,
                                   sil);
                }
            }
        }
    }
    if (w.Has("fire") || w.Has("battle")) {
        for (int i = 0; i < 4; ++i) {
            double fx = x + W * rng.Range(0.1, 0.9), fy = ground + H * rng.Range(0.05, 0.15);
            c.RadialGlow(fx, fy, H * 0.12, {1, 0.55, 0.15, 0.6}, {1, 0.3, 0.1, 0});
            c.RadialGlow(fx, fy - H * 0.1, H * 0.18, {0.2, 0.18, 0.18, 0.35}, {0.2, 0.2, 0.2, 0});
        }
    }
    if (w.Has("dragon")) {
        // The outline is one closed shape: two curves along the top from the left wing tip through
        // the neck to the right tip, then two back along the lower edge. Its place is fixed, so
        // all pictures with a dragon have it at 68 percent of the width.
        double dx = x + W * 0.68, dy = y + H * 0.28, s = H * 0.18;
        cairo_move_to(cr, dx - s * 1.6, dy + s * 0.2);
        cairo_curve_to(cr, dx - s * 0.8, dy - s * 0.9, dx - s * 0.2, dy - s * 0.2, dx, dy);
        cairo_curve_to(cr, dx + s * 0.2, dy - s * 0.2, dx + s * 0.8, dy - s * 0.9, dx + s * 1.6,
                       dy + s * 0.2);
        cairo_curve_to(cr, dx + s * 0.6, dy - s * 0.1, dx + s * 0.2, dy + s * 0.3, dx,
                       dy + s * 0.4);
        cairo_curve_to(cr, dx - s * 0.2, dy + s * 0.3, dx - s * 0.6, dy - s * 0.1, dx - s * 1.6,
                       dy + s * 0.2);
        c.Colour({0.1, 0.06, 0.08, 0.9});
        cairo_fill(cr);
    }
    if (w.Has("rain") || w.Has("storm")) {
        // All the streaks are gathered into one path and stroked once. Where two cross they are
        // not blended twice, so the rain keeps one even opacity, and one stroke is also much
        // cheaper than 260.
        for (int i = 0; i < 260; ++i) {
            double rx = x + rng.Range(0, W), ry = y + rng.Range(0, H);
            cairo_move_to(cr, rx, ry);
            cairo_line_to(cr, rx - 3, ry + 9);
        }
        c.Colour({0.8, 0.85, 0.9, 0.35});
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    if (w.Has("gold"))
        c.RadialGlow(x + W * 0.5, ground + H * 0.12, H * 0.25, {1, 0.85, 0.3, 0.7},
                     {1, 0.8, 0.2, 0});
    if (w.Has("harvest"))
        for (int i = 0; i < 300; ++i) {
            double hx = x + rng.Range(0, W), hy = ground + H * rng.Range(0.08, 0.42);
            c.FillRect(hx, hy - 5, 1, 5, Hex("#e8c050"));
        }
    if (w.Has("horses"))
        for (int i = 0; i < 7; ++i) {
            double hx = x + W * rng.Range(0.1, 0.9), hy = ground + H * rng.Range(0.12, 0.3),
                   hs = H * 0.035;
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            cairo_scale(cr, hs * 1.6, hs);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            c.Colour(Hex("#5a3a22"));
            cairo_fill(cr);
            c.FillRect(hx + hs * 1.1, hy - hs * 1.6, hs * 0.6, hs * 1.4, Hex("#5a3a22"));
            for (int l = 0; l < 4; ++l)
                c.FillRect(hx - hs * 1.2 + l * hs * 0.75, hy, hs * 0.22, hs * 1.3, Hex("#4a2a18"));
        }
    // Atmosphere: a warm or cool veil, vignette.
    if (sky.dusk) c.FillRect(x, y, W, H, {1, 0.5, 0.2, 0.08});
    // The veils cover the finished scene, so the castle, the tents and the people take the tone of
    // the hour without each painter having to mix it in. The vignette comes last and darkens the
    // veil as well.
    if (sky.night) c.FillRect(x, y, W, H, {0.1, 0.15, 0.35, 0.18});
    c.Vignette(x, y, W, H, 0.45);
    cairo_restore(cr);
}

namespace {

// ------------------------------------------------------------------ illustrated script scenes
//
// The script pictures are full illustrations: a sky painted pixel by pixel (gradient, clouds lit
// from the sun, the sun's or moon's glow), ranges of ridges fading into haze, the place itself,
// small figures, smoke, birds, reflections on water and a framing foreground.

double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// The result is 0 below a and 1 above b, with a level start and end between them: a quarter of the
// way gives about 0.16 and the middle exactly 0.5. The two limits must differ, since their
// distance is the divisor.
double SmoothStep(double a, double b, double v) {
    double t = Clamp01((v - a) / (b - a));
    return t * t * (3 - 2 * t);
}

struct CLight {
    // LightFor fills these nine by position from CLightPalette::colours. Their order here and in
    // the table must stay the same, since a swap would compile and only show as wrong colours.
    C top, mid, horizon, sun, cloudLit, cloudDark, haze, ground, water;
    double sunX = 0.5, sunY = 0.3;  // fractions of the picture
    bool night = false, dusk = false, storm = false, abyss = false;
    // A higher value lowers the noise threshold in PaintSky and so gives more cloud. It may pass
    // 1: a storm has 0.95 and can be scaled up to about 1.19.
    double clouds = 0.5;
};

// The light of the script pictures by time of day (and the abyss): the first whose word the
// picture has, else the last (day). Colours: sky top, middle and horizon, sun, lit and dark
// cloud, haze, ground, water; the share of the sky under cloud.
struct CLightPalette {
    std::string_view word;
    C colours[9];
    double clouds;
    bool night = false, dusk = false, storm = false, abyss = false;
};
// The order is the precedence and each entry sets at most one flag. A picture with "night" and
// "storm" therefore has the night light and storm stays false, and "abyss" overrides any hour.
// Flags that an entry does not name are false. The day entry has to remain the last, as it is the
// fallback.
const std::vector<CLightPalette>& Lights() {
    static const std::vector<CLightPalette> kLights = {
        {.word = "abyss",
         .colours = {Hex("#12060e"), Hex("#3a0c1a"), Hex("#8a2a1a"), Hex("#ff7030"), Hex("#c04a30"),
                     Hex("#2a0a14"), Hex("#6a2420"), Hex("#1a0c10"), Hex("#3a1010")},
         .clouds = 0.7,
         .abyss = true},
        {.word = "night",
         .colours = {Hex("#050a1c"), Hex("#111a3a"), Hex("#2e3a62"), Hex("#f4f0dc"), Hex("#6a7498"),
                     Hex("#10142a"), Hex("#2a3458"), Hex("#141c20"), Hex("#1a2a44")},
         .clouds = 0.35,
         .night = true},
        {.word = "dusk",
         .colours = {Hex("#221c48"), Hex("#7a3a5a"), Hex("#f08a4a"), Hex("#ffc070"), Hex("#ffb080"),
                     Hex("#4a2a48"), Hex("#c07060"), Hex("#4a3a2a"), Hex("#6a4a5a")},
         .clouds = 0.55,
         .dusk = true},
        {.word = "dawn",
         .colours = {Hex("#3a5a8a"), Hex("#a0a0c0"), Hex("#f4c0a0"), Hex("#fff0c8"), Hex("#ffe0d0"),
                     Hex("#7a7090"), Hex("#d8c0c0"), Hex("#4a5a3a"), Hex("#7a8aa8")},
         .clouds = 0.45,
         .dusk = true},
        {.word = "storm",
         .colours = {Hex("#1e2228"), Hex("#3a4048"), Hex("#6a7078"), Hex("#c0c8d0"), Hex("#8a9098"),
                     Hex("#22262c"), Hex("#70767e"), Hex("#2e3a2a"), Hex("#3a4a58")},
         .clouds = 0.95,
         .storm = true},
        {.word = "day",
         .colours = {Hex("#2e5a9a"), Hex("#6a9ad0"), Hex("#d8e8f0"), Hex("#fffbe8"), Hex("#ffffff"),
                     Hex("#9aaac0"), Hex("#c8d8e4"), Hex("#4a6a30"), Hex("#3a6a8a")},
         .clouds = 0.4},
    };
    return kLights;
}

// This makes exactly three draws whatever the words are, so what follows in the caller's stream
// does not depend on the light chosen.
CLight LightFor(const CWords& w, CRng& rng) {
    const auto& lights = Lights();
    const CLightPalette* p = &lights.back();
    for (size_t i = 0; i + 1 < lights.size(); ++i)
        if (w.Has(lights[i].word)) {
            p = &lights[i];
            break;
        }
    const C* k = p->colours;
    CLight l{k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8]};
    l.night = p->night;
    l.dusk = p->dusk;
    l.storm = p->storm;
    l.abyss = p->abyss;
    l.clouds = p->clouds;
    l.sunX = rng.Range(0.18, 0.82);
    // At dusk and dawn the sun is lowered by 0.14, which gives 0.26 to 0.46 instead of 0.12 to
    // 0.32. The fraction is measured on the sky, from the upper edge down to the horizon, as
    // PaintSky applies it.
    l.sunY = rng.Range(0.12, 0.32) + (l.dusk ? 0.14 : 0);
    l.clouds *= rng.Range(0.75, 1.25);
    // The haze is what far ridges, trees and houses fade into, so tinting it here carries snow
    // light or desert dust through all the layers. At night the table's dark haze is kept. With
    // both words the desert tint goes on top of the snow tint.
    if (w.Has("snow") && !l.night) l.haze = Mix(l.haze, Hex("#e8eef4"), 0.5);
    if (w.Has("desert") && !l.night) l.haze = Mix(l.haze, Hex("#e8c890"), 0.45);
    return l;
}

// Direct access to the canvas's pixels (premultiplied ARGB; the script pictures are opaque).
template <class F>
void EachPixel(CCanvas& c, int x0, int y0, int x1, int y1, F f) {
    // Cairo must finish its pending drawing before the memory is touched, and must be told
    // afterwards that it changed, hence the flush here and the mark at the end. Direct writing
    // ignores cairo's clip, so the limits passed in are the only bounds.
    cairo_surface_flush(c.surface());
    unsigned char* d = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    // Limits outside the canvas are cut back, and a range that ends up empty or reversed simply
    // runs no loop.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, c.W()), y1 = std::min(y1, c.H());
    for (int py = y0; py < y1; ++py) {
        // The stride counts bytes and may be larger than four times the width, so the row is found
        // on the byte pointer first and only then read as 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(d + py * stride);
        for (int px = x0; px < x1; ++px) {
            std::uint32_t p = row[px];
            double r = ((p >> 16) & 255) / 255.0, g = ((p >> 8) & 255) / 255.0,
                   b = (p & 255) / 255.0;
            f(px, py, r, g, b);
            // Values are limited to 0 to 1 before scaling, so a painter may add light beyond 1
            // without spilling into the neighbouring channel. Adding a half rounds to the nearest
            // step: 0.5 becomes 128.
            auto q = [](double v) { return static_cast<std::uint32_t>(Clamp01(v) * 255 + 0.5); };
            // The alpha is forced to full, so this must not be used on a picture that has to keep
            // transparent parts. With full alpha the premultiplied and the plain colour are the
            // same, which is why no division is needed on reading.
            row[px] = 0xff000000u | q(r) << 16 | q(g) << 8 | q(b);
        }
    }
    cairo_surface_mark_dirty(c.surface());
}

void PaintSky(CCanvas& c, const CLight& l, double x, double y, double W, double horizon,
              std::uint32_t seed) {
    const double sx = x + W * l.sunX, sy = y + (horizon - y) * l.sunY, h = horizon - y;
    const double sunR = h * (l.dusk ? 0.55 : 0.4);
    // One row beyond the truncated horizon is included so that a fraction cannot leave a bare
    // line. The caller also passes a horizon two pixels lower than the real one, and the ranges
    // cover the overlap.
    EachPixel(c, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + W),
              static_cast<int>(horizon) + 1, [&](int px, int py, double& r, double& g, double& b) {
                  double t = Clamp01((py - y) / h);
                  // The gradient has two parts and its middle colour sits at 55 percent of the way
                  // down, so the band near the horizon is a little narrower than the upper sky.
                  C base = t < 0.55 ? Mix(l.top, l.mid, t / 0.55)
                                    : Mix(l.mid, l.horizon, (t - 0.55) / 0.45);
                  // Vertical distance counts 1.3 times, which flattens the glow into a wide oval.
                  // At the centre it replaces 75 percent of the sky colour by day, and at one sunR
                  // to the side about 8 percent; at night it is less than half as strong.
                  double dx = px - sx, dy = (py - sy) * 1.3,
                         d2 = (dx * dx + dy * dy) / (sunR * sunR);
                  double glow = std::exp(-d2 * 2.2) * (l.night ? 0.35 : 0.75);
                  base = Mix(base, l.sun, Clamp01(glow));
                  // Clouds: stretched fractal noise, lit on the side facing the sun.
                  double nx = px / (W * 0.22), ny = py / (h * 0.16);
                  double n = FractalNoise(nx, ny, seed, 5);
                  // More cloud means a lower threshold. With a share of 0.4 cloud begins at 0.54
                  // near the horizon and at 0.50 at the top, and it is full 0.16 above that. The
                  // factor on the next line then thins it from full strength at the top to 61
                  // percent at the horizon.
                  double thr = 0.62 - l.clouds * 0.2 - (1 - t) * 0.04;
                  double dens = SmoothStep(thr, thr + 0.16, n) * (0.35 + 0.65 * (1 - t * 0.6));
                  // Clear sky skips the second noise lookup, the costly part of the shading, and
                  // leaves the colour as it is.
                  if (dens > 0.002) {
                      // The direction to the sun is divided by its length; the tiny addition
                      // prevents a division by zero on the pixel where the sun stands.
                      double ux = (sx - px), uy = (sy - py), ul = std::hypot(ux, uy) + 1e-6;
                      // A second sample is taken a short step toward the sun. If the cloud is
                      // thinner there, this spot faces the light: a difference of 0.05 gives full
                      // light, and one of -0.05 drops it to 0.1. The seed and the five octaves
                      // must match the first sample, or the two would not be comparable.
                      double n2 = FractalNoise(nx + ux / ul * 0.06, ny + uy / ul * 0.25, seed, 5);
                      double lit = Clamp01(0.55 + (n - n2) * 9);
                      C cc = Mix(l.cloudDark, l.cloudLit, lit);
                      cc = Mix(cc, l.sun, Clamp01(glow * 0.8));
                      base = Mix(base, cc, Clamp01(dens * (l.storm ? 1 : 0.92)));
                  }
                  r = base.r, g = base.g, b = base.b;
              });
    cairo_t* cr = c.cr();
    // Stars, moon marks and rays have a generator of their own, so the sky takes nothing from the
    // illustration's stream and can change without moving the layers below.
    CRng rng(seed * 7u + 3u);
    if (l.night || l.abyss) {
        for (int i = 0; i < 220; ++i) {
            // The height is multiplied by a second random number, which crowds the stars toward
            // the top. Their brightness also falls off with depth, so few show near the horizon.
            double px = x + rng.Range(0, W), py = y + rng.Range(0, h * 0.85) * rng.Uniform();
            double a = rng.Range(0.2, 1) * (1 - (py - y) / h);
            double s = rng.Chance(0.08) ? 2 : 1;
            c.FillRect(px, py, s, s, {1, 1, 0.92, a * (l.abyss ? 0.4 : 1)});
        }
    }
    if (l.abyss) {
        // A red eye of a moon behind the haze.
        c.RadialGlow(sx, sy, h * 0.3, {1, 0.3, 0.1, 0.35}, {1, 0.2, 0.1, 0});
        cairo_arc(cr, sx, sy, h * 0.07, 0, 2 * M_PI);
        c.Colour(Hex("#e84a20"));
        cairo_fill(cr);
        return;
    }
    // A storm has no disc and no rays; what is left of the sun is the glow already mixed into the
    // pixels.
    if (l.storm) return;
    if (l.night) {
        double mr = h * 0.07;
        c.RadialGlow(sx, sy, mr * 4, {0.8, 0.85, 1, 0.25}, {0.6, 0.7, 1, 0});
        cairo_arc(cr, sx, sy, mr, 0, 2 * M_PI);
        c.Colour(Hex("#f2eed8"));
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i) {  // the moon's seas
            cairo_arc(cr, sx + rng.Range(-0.5, 0.5) * mr, sy + rng.Range(-0.5, 0.5) * mr,
                      mr * rng.Range(0.12, 0.3), 0, 2 * M_PI);
            c.Colour({0.6, 0.6, 0.62, 0.35});
            cairo_fill(cr);
        }
        if (rng.Chance(0.5)) {  // a crescent: the dark of the moon within its disc
            // The dark disc is clipped to the moon, widened by half a pixel so that no bright rim
            // is left at the antialiased edge. The restore removes the clip again; without it the
            // rest of the picture would be drawn only inside the moon.
            cairo_save(cr);
            cairo_arc(cr, sx, sy, mr + 0.5, 0, 2 * M_PI);
            cairo_clip(cr);
            cairo_arc(cr, sx + mr * 0.5, sy - mr * 0.2, mr * 0.95, 0, 2 * M_PI);
            c.Colour({0.1, 0.12, 0.22, 0.88});
            cairo_fill(cr);
            cairo_restore(cr);
        }
        return;
    }
    double r = h * (l.dusk ? 0.09 : 0.06);
    c.RadialGlow(sx, sy, r * 2.2, {l.sun.r, l.sun.g, l.sun.b, 0.7}, {l.sun.r, l.sun.g, l.sun.b, 0});
    cairo_arc(cr, sx, sy, r, 0, 2 * M_PI);
    c.Colour(l.dusk ? Hex("#ffd090") : Hex("#fffdf0"));
    cairo_fill(cr);
    // Rays through the clouds.
    cairo_save(cr);
    for (int i = 0; i < 9; ++i) {
        // Since y grows downward, angles between 0.15 and 0.85 pi point down, so all rays fall
        // from the sun toward the land. They may reach below the horizon, where the ranges painted
        // afterwards cover them.
        double a = M_PI * (0.15 + 0.7 * rng.Uniform()), len = h * rng.Range(0.6, 1.4);
        double spread = rng.Range(0.015, 0.035);
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + std::cos(a - spread) * len, sy + std::sin(a - spread) * len);
        cairo_line_to(cr, sx + std::cos(a + spread) * len, sy + std::sin(a + spread) * len);
        cairo_close_path(cr);
    }
    // The nine wedges are filled together, so where they overlap near the sun the light does not
    // add up to a bright patch.
    c.Colour({l.sun.r, l.sun.g, l.sun.b, 0.07});
    cairo_fill(cr);
    cairo_restore(cr);
}

// A range of ridges with its height per column, lit facets and snow caps; returns the heights.
std::vector<double> MountainRange(CCanvas& c, double x, double W, double bottom, double base,
                                  double amp, double scale, std::uint32_t seed, C col, C lit,
                                  bool jagged, double snowLine, C snow) {
    cairo_t* cr = c.cr();
    // Heights are kept for every second pixel, with two more so that the last point passes the
    // right edge: a width of 640 gives 322 points, the last at 642.
    int n = static_cast<int>(W / 2) + 2;
    std::vector<double> top(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double v = FractalNoise(i * 2 / scale, 0.37, seed, jagged ? 6 : 4);
        // Noise from 0.25 to 0.85 is stretched to 0 to 1, and what lies outside is cut. The power
        // then lowers the middle: 0.55 becomes 0.5 and then about 0.33. The result is broad low
        // valleys with narrow peaks. The cut also keeps the power from seeing a negative number.
        if (jagged) v = std::pow(Clamp01((v - 0.25) / 0.6), 1.6);
        top[static_cast<size_t>(i)] = base - amp * v;
    }
    cairo_move_to(cr, x, bottom);
    for (int i = 0; i < n; ++i) cairo_line_to(cr, x + i * 2, top[static_cast<size_t>(i)]);
    cairo_line_to(cr, x + W, bottom);
    cairo_close_path(cr);
    // The gradient starts at the highest crest the range could reach, not at the one it has, so
    // ranges with the same settings shade alike. The source keeps its own reference to the
    // pattern, and the destroy after the fill releases ours.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, base - amp, 0, bottom);
    C hi = Mix(col, lit, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, col.r, col.g, col.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Faces turned to the upper left catch the light; the others fall into shade.
    for (int i = 0; i + 1 < n; ++i) {
        double s = top[static_cast<size_t>(i + 1)] - top[static_cast<size_t>(i)];
        double ty = top[static_cast<size_t>(i)];
        // The tint runs down from the crest by a length tied to the height of the range and is cut
        // off at its lower edge. Slopes of less than 0.15 per step get none, and its opacity has a
        // ceiling, so steep cliffs do not turn into hard stripes.
        double len = std::min(bottom - ty, amp * 0.18 + 5);
        if (s > 0.15) {
            double a = std::min(0.14, s * 0.05);
            c.VGradient(x + i * 2, ty, 2, len, {lit.r, lit.g, lit.b, a}, {lit.r, lit.g, lit.b, 0});
        } else if (s < -0.15) {
            double a = std::min(0.12, -s * 0.04);
            c.VGradient(x + i * 2, ty, 2, len, {0, 0, 0.05, a}, {0, 0, 0.05, 0});
        }
    }
    // Callers that want no snow pass 1e9, which lies below any picture and skips the whole block.
    if (snowLine < bottom) {
        cairo_new_path(cr);
        bool any = false;
        for (int i = 0; i < n; ++i) {
            double t = top[static_cast<size_t>(i)];
            // The edge of the snow wavers by noise of up to about ten pixels. The way back below
            // computes the same value with the same arguments; if one of the two is changed, the
            // other has to follow, or the cap will not fit its edge.
            double sl = snowLine + 10 * FractalNoise(i * 0.15, 3.1, seed + 9, 3);
            if (i == 0)
                cairo_move_to(cr, x, t);
            else
                cairo_line_to(cr, x + i * 2, t);
            any |= t < sl;
        }
        for (int i = n - 1; i >= 0; --i) {
            double t = top[static_cast<size_t>(i)];
            double sl = snowLine + 10 * FractalNoise(i * 0.15, 3.1, seed + 9, 3);
            // The path goes out along the crest and returns along the snow line, but never above
            // the crest. Where the mountain stays below the snow line both ways run on the same
            // points and enclose nothing, so the snow appears only on the peaks.
            cairo_line_to(cr, x + i * 2, std::max(t, sl));
        }
        cairo_close_path(cr);
        if (any) {
            c.Colour(snow);
            cairo_fill(cr);
        } else {
            // With no peak in the snow the path is thrown away, since it would otherwise still be
            // there and join the next shape that is filled.
            cairo_new_path(cr);
        }
    }
    return top;
}

void Mist(CCanvas& c, double x, double W, double y, double h, C col, double a) {
    // The given y is where the mist is thickest. It builds up over the height h above that line
    // and fades out over half of h below, and both parts meet at the same opacity, so no seam
    // shows.
    c.VGradient(x, y - h, W, h, {col.r, col.g, col.b, 0}, {col.r, col.g, col.b, a});
    c.VGradient(x, y, W, h * 0.5, {col.r, col.g, col.b, a}, {col.r, col.g, col.b, 0});
}

// A round-crowned tree, lit from the upper left.
void LeafTree(CCanvas& c, double x, double ground, double s, C col, CRng& rng) {
    cairo_t* cr = c.cr();
    c.FillRect(x - s * 0.05, ground - s * 0.5, s * 0.1, s * 0.5, Shade(col, 0.45));
    // The crown is six balls, each followed at once by its smaller lit spot. A later ball may
    // cover the light of an earlier one, and that gives the crown depth. The balls use the
    // caller's generator, so one tree more moves everything drawn after it.
    for (int i = 0; i < 6; ++i) {
        double bx = x + rng.Range(-0.3, 0.3) * s, by = ground - s * rng.Range(0.55, 0.95);
        double r = s * rng.Range(0.18, 0.3);
        cairo_arc(cr, bx, by, r, 0, 2 * M_PI);
        c.Colour(Shade(col, 0.8));
        cairo_fill(cr);
        cairo_arc(cr, bx - r * 0.25, by - r * 0.25, r * 0.7, 0, 2 * M_PI);
        c.Colour(Shade(col, 1.15));
        cairo_fill(cr);
    }
}

void Palm(CCanvas& c, double x, double ground, double s, C col) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x, ground);
    cairo_curve_to(cr, x + s * 0.1, ground - s * 0.5, x + s * 0.2, ground - s * 0.8, x + s * 0.12,
                   ground - s);
    c.Colour(Shade(col, 0.6));
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    // The fronds start where the curved trunk ends, so these offsets must match the end point of
    // the curve above.
    const double tx = x + s * 0.12, ty = ground - s;
    for (int i = 0; i < 7; ++i) {
        // The seven fronds spread from right to left. Each first rises to a control point 0.2 s
        // above the crown and then hangs down, so that its end lies 0.17 to 0.3 s under the crown,
        // deepest for the middle one.
        double a = -M_PI * (0.05 + i * 0.15);
        double ex = tx + std::cos(a) * s * 0.5, ey = ty - std::sin(a) * s * 0.15 + s * 0.15;
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + std::cos(a) * s * 0.3, ty - s * 0.2, ex, ey - s * 0.1, ex, ey);
    }
    c.Colour(col);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
}

// A small person in silhouette (or lit when near), walking, standing guard or riding.
void Person(CCanvas& c, double x, double ground, double h, C col, int kind, CRng& rng) {
    cairo_t* cr = c.cr();
    // The kind is 0 for standing, 1 for walking, 2 for holding a spear and 3 for riding. On foot h
    // is close to the full height, as the head ends at about 0.97 h; a spear reaches 1.35 h and a
    // rider's lance 1.6 h, so tall ones need room above them.
    double w = h * 0.22;
    if (kind == 3) {  // a rider
        cairo_save(cr);
        cairo_translate(cr, x, ground - h * 0.55);
        cairo_scale(cr, h * 0.42, h * 0.2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        c.Colour(col);
        cairo_fill(cr);
        for (int l = 0; l < 4; ++l)
            c.FillRect(x - h * 0.34 + l * h * 0.2 + (l % 2) * h * 0.04, ground - h * 0.5, h * 0.05,
                       h * 0.5, col);
        cairo_move_to(cr, x + h * 0.3, ground - h * 0.6);
        cairo_line_to(cr, x + h * 0.52, ground - h * 0.88);
        cairo_line_to(cr, x + h * 0.58, ground - h * 0.78);
        cairo_line_to(cr, x + h * 0.4, ground - h * 0.5);
        cairo_close_path(cr);
        cairo_fill(cr);
        c.FillRect(x - w * 0.5, ground - h * 1.05, w, h * 0.45, col);
        cairo_arc(cr, x, ground - h * 1.12, w * 0.45, 0, 2 * M_PI);
        cairo_fill(cr);
        c.FillRect(x + w * 0.4, ground - h * 1.6, std::max(0.7, h * 0.03), h * 1.1, col);
        return;
    }
    // Only a walker draws a number here, so changing a person's kind also shifts the random values
    // used after the call.
    double step = kind == 1 ? rng.Range(-0.12, 0.12) * h : 0;
    cairo_move_to(cr, x - w * 0.15, ground - h * 0.45);
    cairo_line_to(cr, x - w * 0.3 - step, ground);
    cairo_move_to(cr, x + w * 0.15, ground - h * 0.45);
    cairo_line_to(cr, x + w * 0.3 + step, ground);
    // The colour is set once and serves the legs, the body and the head that follow. The widths
    // below have a lower limit so that the legs and the spear of a tiny figure in a far rank do
    // not vanish.
    c.Colour(col);
    cairo_set_line_width(cr, std::max(0.8, w * 0.35));
    cairo_stroke(cr);
    cairo_move_to(cr, x - w * 0.5, ground - h * 0.78);
    cairo_line_to(cr, x + w * 0.5, ground - h * 0.78);
    cairo_line_to(cr, x + w * 0.6, ground - h * 0.42);
    cairo_line_to(cr, x - w * 0.6, ground - h * 0.42);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, x, ground - h * 0.88, w * 0.42, 0, 2 * M_PI);
    cairo_fill(cr);
    if (kind == 2)  // a spear
        c.FillRect(x + w * 0.55, ground - h * 1.35, std::max(0.7, h * 0.035), h * 1.3, col);
}

void Smoke(CCanvas& c, double x, double y, double h, double wind, C col, CRng& rng) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 16; ++i) {
        double t = i / 15.0;
        double px = x + wind * t * t * h + rng.Range(-3, 3) * t, py = y - h * t;
        double r = h * (0.04 + 0.12 * t);
        cairo_arc(cr, px, py, r, 0, 2 * M_PI);
        c.Colour({col.r, col.g, col.b, 0.22 * (1 - t * 0.8)});
        cairo_fill(cr);
    }
}

void Birds(CCanvas& c, double x, double y, double W, double H, C col, CRng& rng) {
    cairo_t* cr = c.cr();
    int n = 3 + rng.Int(6);
    // The flock has one centre and its birds lie within 60 pixels across and 25 down of it. These
    // are fixed pixels, so the birds do not grow with the picture.
    double bx = x + W * rng.Range(0.2, 0.8), by = y + H * rng.Range(0.1, 0.3);
    for (int i = 0; i < n; ++i) {
        double px = bx + rng.Range(-60, 60), py = by + rng.Range(-25, 25), s = rng.Range(3, 6);
        cairo_move_to(cr, px - s, py - s * 0.3);
        cairo_curve_to(cr, px - s * 0.5, py - s * 0.6, px - s * 0.2, py - s * 0.4, px, py);
        cairo_curve_to(cr, px + s * 0.2, py - s * 0.4, px + s * 0.5, py - s * 0.6, px + s,
                       py - s * 0.3);
    }
    c.Colour(col);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Ship(CCanvas& c, double x, double water, double s, C hull, C sail, bool lit) {
    cairo_t* cr = c.cr();
    // The given line is the water's surface and s about half the length of the hull, which dips
    // 0.05 s below the line. The first mast is 1.3 s high and the second 1.1 s, both standing on
    // the deck.
    cairo_move_to(cr, x - s, water - s * 0.25);
    cairo_line_to(cr, x + s * 1.1, water - s * 0.3);
    cairo_curve_to(cr, x + s * 0.8, water, x + s * 0.6, water + s * 0.05, x, water + s * 0.05);
    cairo_curve_to(cr, x - s * 0.6, water + s * 0.05, x - s * 0.85, water, x - s, water - s * 0.25);
    c.Colour(hull);
    cairo_fill(cr);
    for (int m = 0; m < 2; ++m) {
        double mx = x - s * 0.3 + m * s * 0.6, mh = s * (1.3 - m * 0.2);
        c.FillRect(mx - 0.8, water - s * 0.3 - mh, 1.6, mh, Shade(hull, 0.8));
        cairo_move_to(cr, mx + 1, water - s * 0.3 - mh * 0.95);
        cairo_curve_to(cr, mx + s * 0.45, water - s * 0.3 - mh * 0.7, mx + s * 0.45,
                       water - s * 0.3 - mh * 0.3, mx + 1, water - s * 0.4);
        cairo_close_path(cr);
        c.Colour(sail);
        cairo_fill(cr);
    }
    if (lit) c.FillRect(x + s * 0.6, water - s * 0.25, 2, 2, Hex("#ffd070"));
}

// Water below the line mirrors what stands above it, broken by ripples, tinted by the water.
void Reflect(CCanvas& c, double x, double W, double line, double bottom, C water,
             std::uint32_t seed) {
    int x0 = static_cast<int>(x), x1 = static_cast<int>(x + W), y0 = static_cast<int>(line) + 1,
        y1 = static_cast<int>(bottom);
    // If the line is at or below the lower limit there is no water to paint, and the canvas is
    // left alone.
    if (y1 <= y0) return;
    cairo_surface_flush(c.surface());
    const unsigned char* d = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    int ww = c.W(), hh = c.H();
    // The mirror reads from a copy of the whole canvas, taken before the first pixel is changed.
    // The rows are packed without the padding of the stride, which is why a pixel is later found
    // at sy * ww + sx.
    std::vector<std::uint32_t> src(static_cast<size_t>(ww * hh));
    for (int py = 0; py < hh; ++py)
        std::memcpy(&src[static_cast<size_t>(py * ww)], d + py * stride,
                    static_cast<size_t>(ww) * 4);
    EachPixel(c, x0, y0, x1, y1, [&](int px, int py, double& r, double& g, double& b) {
        double depth = (py - line) / std::max(1.0, bottom - line);
        // The sideways shift grows with depth. Noise between 0 and 1 moves a pixel by up to 2 at
        // the line and by up to 11 at the bottom. The noise changes much faster downward than
        // across, so the image breaks into flat ripples.
        double ripple = (FractalNoise(px * 0.01, py * 0.35, seed, 2) - 0.5) * (4 + depth * 18);
        // A row a hundred below the line shows the one 105 above it, so the mirror image is
        // slightly squeezed. With a high horizon this can pass the upper edge: in a picture of 480
        // with the line at 225.6 the last row would ask for a row above the canvas, and the limit
        // below then repeats the top one.
        int sy = static_cast<int>(line - (py - line) * 1.05);
        int sx = std::clamp(px + static_cast<int>(ripple), 0, ww - 1);
        sy = std::clamp(sy, 0, hh - 1);
        std::uint32_t p = src[static_cast<size_t>(sy * ww + sx)];
        double rr = ((p >> 16) & 255) / 255.0, rg = ((p >> 8) & 255) / 255.0,
               rb = (p & 255) / 255.0;
        double keep = 0.62 - depth * 0.25;
        double band = FractalNoise(px * 0.004, py * 0.6, seed + 5, 2);
        double sparkle = band > 0.72 ? (band - 0.72) * 0.7 : 0;
        r = rr * keep + water.r * (1 - keep) + sparkle;
        g = rg * keep + water.g * (1 - keep) + sparkle;
        b = rb * keep + water.b * (1 - keep) + sparkle;
    });
}

void Tent(CCanvas& c, double x, double ground, double s, C canvas, C stripe) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - s, ground);
    cairo_line_to(cr, x, ground - s * 1.1);
    cairo_line_to(cr, x + s, ground);
    cairo_close_path(cr);
    c.Colour(canvas);
    cairo_fill(cr);
    cairo_move_to(cr, x, ground - s * 1.1);
    cairo_line_to(cr, x + s, ground);
    cairo_line_to(cr, x + s * 0.2, ground);
    cairo_close_path(cr);
    c.Colour({0, 0, 0, 0.25});
    cairo_fill(cr);
    cairo_move_to(cr, x - s * 0.18, ground);
    cairo_line_to(cr, x, ground - s * 0.55);
    cairo_line_to(cr, x + s * 0.18, ground);
    cairo_close_path(cr);
    c.Colour({0.08, 0.05, 0.03, 0.85});
    cairo_fill(cr);
    // The pole begins at 1.45 s and ends at 1.05 s, just under the peak at 1.1 s, so it looks
    // planted in the canvas.
    c.FillRect(x - 0.7, ground - s * 1.45, 1.4, s * 0.4, Hex("#3a2a1a"));
    cairo_move_to(cr, x + 0.7, ground - s * 1.45);
    cairo_line_to(cr, x + s * 0.35, ground - s * 1.35);
    cairo_line_to(cr, x + 0.7, ground - s * 1.25);
    c.Colour(stripe);
    cairo_fill(cr);
}

void Fire(CCanvas& c, double x, double ground, double s) {
    cairo_t* cr = c.cr();
    // The glow is laid first and reaches four times s, far beyond the flames, so anything already
    // painted nearby is lit. The three flames then lie inside one another from dark orange to pale
    // yellow, with heights of 1.3, 1.0 and 0.7 s.
    c.RadialGlow(x, ground - s * 0.3, s * 4, {1, 0.6, 0.2, 0.35}, {1, 0.4, 0.1, 0});
    for (int i = 0; i < 3; ++i) {
        double w = s * (0.5 - i * 0.13), h = s * (1.3 - i * 0.3);
        cairo_move_to(cr, x - w, ground);
        cairo_curve_to(cr, x - w, ground - h * 0.5, x - w * 0.2, ground - h * 0.6, x, ground - h);
        cairo_curve_to(cr, x + w * 0.3, ground - h * 0.6, x + w, ground - h * 0.5, x + w, ground);
        cairo_close_path(cr);
        c.Colour(i == 0 ? Hex("#d84a10") : i == 1 ? Hex("#ffa020") : Hex("#fff0a0"));
        cairo_fill(cr);
    }
}

// Interiors: halls of pillars in perspective, banners, windows with shafts of light, braziers.
void Hall(CCanvas& c, const CWords& w, const CLight& l, double x, double y, double W, double H,
          std::uint32_t seed) {
    cairo_t* cr = c.cr();
    // The hall uses its own generator, so its furniture depends on the seed alone and not on how
    // many numbers the light has drawn.
    CRng rng(seed);
    bool temple = w.Has("temple"), tent = w.Has("tent"), dungeon = w.Has("dungeon");
    C wall = tent      ? Hex("#8a6a40")
             : temple  ? Hex("#cfc2a4")
             : dungeon ? Hex("#3a3834")
                       : Hex("#6a2a1c");
    if (l.night) wall = Shade(wall, 0.55);
    double vx = x + W * rng.Range(0.42, 0.58);  // the vanishing point's column
    // These four lines are the far wall: 18 to 62 percent of the height and 30 to 70 percent of
    // the width. The floor, windows, pillars and people are placed from them, so the room can be
    // reshaped here.
    double backT = y + H * 0.18, backB = y + H * 0.62, backL = x + W * 0.3, backR = x + W * 0.7;
    // Back wall, side walls, ceiling and floor.
    c.VGradient(x, y, W, H, Shade(wall, 0.6), Shade(wall, 0.9));
    c.Grain(x, y, W, H * 0.7, 0.12, seed, tent ? 6 : 60, tent ? 40 : 5);
    cairo_move_to(cr, x, y + H);
    cairo_line_to(cr, backL, backB);
    cairo_line_to(cr, backR, backB);
    cairo_line_to(cr, x + W, y + H);
    cairo_close_path(cr);
    C floor = temple ? Hex("#8a8070") : tent ? Hex("#5a4a30") : Hex("#3a2a22");
    if (l.night) floor = Shade(floor, 0.6);
    c.Colour(floor);
    cairo_fill(cr);
    // Floor tiles in perspective.
    for (int i = -10; i <= 10; ++i) {
        cairo_move_to(cr, vx + (backR - backL) * i / 20.0, backB);
        cairo_line_to(cr, vx + W * i / 8.0, y + H);
    }
    for (int j = 1; j < 9; ++j) {
        // The power of 1.8 crowds the cross lines at the back: the first lies about 2 percent of
        // the way to the viewer and the eighth about 81 percent.
        double t = std::pow(j / 9.0, 1.8), fy = backB + (y + H - backB) * t;
        cairo_move_to(cr, x, fy);
        cairo_line_to(cr, x + W, fy);
    }
    c.Colour({0, 0, 0, 0.18});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The carpet runner to the seat.
    if (!tent) {
        cairo_move_to(cr, vx - W * 0.03, backB);
        cairo_line_to(cr, vx + W * 0.03, backB);
        cairo_line_to(cr, vx + W * 0.14, y + H);
        cairo_line_to(cr, vx - W * 0.14, y + H);
        cairo_close_path(cr);
        c.Colour(temple ? Hex("#2a4a6a") : Hex("#8a1410"));
        // The path is kept after the fill so that the gold edge follows exactly the same outline.
        cairo_fill_preserve(cr);
        c.Colour(pal::kGold);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Back wall: a tall window (or the flap of a tent) with light through it.
    double winW = W * 0.08, winH = H * 0.26;
    for (int i = 0; i < (tent ? 1 : 3); ++i) {
        // A tent has one opening on the vanishing column. A hall has three windows at 20, 50 and
        // 80 percent of the far wall, which at a width of 640 means 243, 320 and 397.
        double wx = tent ? vx : backL + (backR - backL) * (0.2 + 0.3 * i), wy = backT + H * 0.04;
        C sky = l.night ? Hex("#1a2450") : l.dusk ? Hex("#f0a060") : Hex("#d8e8f8");
        cairo_move_to(cr, wx - winW / 2, wy + winH);
        cairo_line_to(cr, wx - winW / 2, wy + winW * 0.5);
        cairo_arc(cr, wx, wy + winW * 0.5, winW / 2, M_PI, 2 * M_PI);
        cairo_line_to(cr, wx + winW / 2, wy + winH);
        cairo_close_path(cr);
        c.Colour(sky);
        cairo_fill(cr);
        c.FillRect(wx - 1, wy, 2, winH, Shade(wall, 0.4));
        c.FillRect(wx - winW / 2, wy + winH * 0.5, winW, 2, Shade(wall, 0.4));
        // A shaft of light to the floor.
        cairo_move_to(cr, wx - winW / 2, wy + winH * 0.2);
        cairo_line_to(cr, wx + winW / 2, wy + winH * 0.2);
        cairo_line_to(cr, wx + winW * 2.5 + W * 0.06, y + H * 0.95);
        cairo_line_to(cr, wx + winW * 0.5 + W * 0.02, y + H * 0.95);
        cairo_close_path(cr);
        c.Colour({sky.r, sky.g, sky.b, l.night ? 0.06 : 0.12});
        cairo_fill(cr);
    }
    // Pillars in two rows, nearer ones taller and darker.
    int rows = tent ? 1 : 4;
    for (int i = rows - 1; i >= 0; --i) {
        // A tent has a single row, and the lower limit of 1 keeps that from dividing zero by zero:
        // its t becomes 0 and the row stands at the far wall.
        double t = static_cast<double>(i) / std::max(1, rows - 1);  // 0 far .. 1 near
        double pw = W * (0.025 + 0.05 * t), ph = (backB - backT) + (y + H - backB) * t + H * 0.1;
        double top = y + (backT - y) * (1 - t) - H * 0.05 * t;
        for (int s = -1; s <= 1; s += 2) {
            double px = vx + s * ((backR - backL) * 0.45 + (W * 0.5) * t);
            C pc = tent ? Hex("#5a3a1a") : temple ? Hex("#e0d6bc") : pal::kLacquerRed;
            if (l.night) pc = Shade(pc, 0.6);
            // Far pillars are mixed up to 40 percent into the wall colour, while the nearest keep
            // their own, which separates the rows in depth.
            pc = Mix(pc, Shade(wall, 0.7), 0.4 * (1 - t));
            c.VGradient(px - pw / 2, top, pw, ph, Shade(pc, 1.25), Shade(pc, 0.7));
            c.FillRect(px + pw * 0.1, top, pw * 0.4, ph, {0, 0, 0, 0.22});
            c.FillRect(px - pw / 2, top, pw * 0.18, ph, {1, 1, 1, 0.12});
            if (!tent)
                for (double by : {0.1, 0.72})
                    c.FillRect(px - pw * 0.6, top + ph * by, pw * 1.2, std::max(2.0, ph * 0.025),
                               pal::kGold);
            // Banners hang between them.
            if (!tent && i > 0 && rng.Chance(0.8)) {
                double bx = px - s * pw * 1.6, bw = pw * 1.2, bt = top + ph * 0.14;
                C bc = rng.Chance(0.5) ? Hex("#8a1a14") : Hex("#1a3a6a");
                if (temple) bc = Hex("#e8dcc0");
                c.VGradient(bx - bw / 2, bt, bw, ph * 0.36, Shade(bc, 1.2), Shade(bc, 0.7));
                cairo_move_to(cr, bx - bw / 2, bt + ph * 0.36);
                cairo_line_to(cr, bx, bt + ph * 0.42);
                cairo_line_to(cr, bx + bw / 2, bt + ph * 0.36);
                cairo_close_path(cr);
                c.Colour(Shade(bc, 0.7));
                cairo_fill(cr);
                c.FillRect(bx - bw / 2, bt, bw, 2, pal::kGold);
                c.Cloud(bx, bt + ph * 0.16, bw * 0.35, 0);
            }
        }
    }
    double fy = backB;
    // Only one of the four furnishings is painted, and the throne comes first: a temple with a
    // throne has temple walls but no statue or candles. The table is what remains if no word asks
    // for anything else.
    if (w.Has("throne")) {  // the seat on a dais
        c.FillRect(vx - W * 0.1, fy - H * 0.03, W * 0.2, H * 0.035, Hex("#2a1a10"));
        c.FillRect(vx - W * 0.08, fy - H * 0.05, W * 0.16, H * 0.025, Hex("#3a2618"));
        c.VGradient(vx - W * 0.045, fy - H * 0.25, W * 0.09, H * 0.2, Hex("#e8c060"),
                    Hex("#6a4a18"));
        c.FillRect(vx - W * 0.03, fy - H * 0.16, W * 0.06, H * 0.1, Hex("#7a1010"));
    } else if (temple) {  // a statue and candles
        c.VGradient(vx - W * 0.03, fy - H * 0.3, W * 0.06, H * 0.26, Hex("#d8c890"),
                    Hex("#6a5a30"));
        cairo_arc(cr, vx, fy - H * 0.32, W * 0.02, 0, 2 * M_PI);
        c.Colour(Hex("#d8c890"));
        cairo_fill(cr);
        c.RadialGlow(vx, fy - H * 0.32, W * 0.08, {1, 0.9, 0.5, 0.4}, {1, 0.9, 0.5, 0});
        for (int i = 0; i < 12; ++i) {
            // Subtracting 5.5 centres the twelve candles on the vanishing column, as the indices 0
            // to 11 then run from -5.5 to 5.5.
            double cx = vx + (i - 5.5) * W * 0.018;
            c.FillRect(cx - 1, fy - 8, 2, 7, Hex("#f0e8d0"));
            c.RadialGlow(cx, fy - 10, 5, {1, 0.8, 0.4, 0.8}, {1, 0.6, 0.2, 0});
        }
    } else if (tent) {  // a map table and a lantern
        c.FillRect(vx - W * 0.16, y + H * 0.68, W * 0.32, H * 0.03, Hex("#4a2a14"));
        c.FillRect(vx - W * 0.14, y + H * 0.66, W * 0.28, H * 0.02, Hex("#d8c8a0"));
        for (double lx : {-0.14, 0.13})
            c.FillRect(vx + W * lx, y + H * 0.71, 4, H * 0.12, Hex("#3a2010"));
        c.RadialGlow(vx + W * 0.2, y + H * 0.32, H * 0.25, {1, 0.75, 0.35, 0.45}, {1, 0.6, 0.2, 0});
        c.FillRect(vx + W * 0.2 - 3, y + H * 0.3, 6, 9, Hex("#ffd070"));
    } else {  // a long table for a council or a feast
        c.FillRect(vx - W * 0.12, fy + H * 0.06, W * 0.24, H * 0.03, Hex("#4a2a14"));
    }
    // Guards or courtiers in the hall.
    C sil = Mix(Shade(wall, 0.3), Hex("#000000"), 0.3);
    int people = 2 + rng.Int(5);
    for (int i = 0; i < people; ++i) {
        double t = rng.Range(0.15, 0.75);
        // The place of the feet and the height both come from the same t, so size and distance
        // always agree. In a picture of 480 a person at t = 0.15 is 60 high and one at 0.75 about
        // 146. At least 0.1 W is kept from the middle, so the way to the seat stays free.
        double py = backB + (y + H - backB) * t, ph = H * (0.08 + 0.3 * t);
        double px = vx + (rng.Chance(0.5) ? -1 : 1) * (W * 0.1 + W * 0.3 * t);
        Person(c, px, py, ph, Mix(sil, wall, 0.3 * (1 - t)), rng.Chance(0.6) ? 2 : 0, rng);
    }
    // Braziers and warm light.
    for (double fx : {0.16, 0.84}) {
        double bx = x + W * fx, by = y + H * 0.86;
        c.FillRect(bx - 8, by - 20, 16, 20, Hex("#2a1a10"));
        c.FillRect(bx - 12, by - 24, 24, 5, Hex("#5a3a1a"));
        Fire(c, bx, by - 24, 12);
        Smoke(c, bx, by - 40, H * 0.25, 10, {0.2, 0.18, 0.17}, rng);
    }
    if (l.night) c.FillRect(x, y, W, H, {0.05, 0.08, 0.25, 0.2});
}

// A blaze: tongues of flame in four layers from deep red to white-hot, leaning with the wind.
void Flames(CCanvas& c, double x, double base, double w, double h, double lean, CRng& rng) {
    cairo_t* cr = c.cr();
    c.RadialGlow(x, base - h * 0.4, std::max(w, h) * 1.5, {1, 0.5, 0.15, 0.45}, {1, 0.3, 0.1, 0});
    static const char* const kLayers[] = {"#a82808", "#e0601a", "#ffa830", "#fff0b0"};
    for (int layer = 0; layer < 4; ++layer) {
        double lw = w * (1 - layer * 0.2), lh = h * (1 - layer * 0.24);
        int tongues = 2 + rng.Int(3);
        double left = x - lw / 2, step = lw / tongues;
        cairo_move_to(cr, left, base);
        for (int t = 0; t < tongues; ++t) {
            double a = left + step * t, b = a + step;
            double tip = lh * rng.Range(0.55, 1.0), tx = (a + b) / 2 + lean * tip * 0.4;
            cairo_curve_to(cr, a, base - tip * 0.45, tx - step * 0.25, base - tip * 0.75, tx,
                           base - tip);
            cairo_curve_to(cr, tx + step * 0.1, base - tip * 0.7, b, base - tip * 0.4, b,
                           base - lh * 0.12);
        }
        cairo_line_to(cr, x + lw / 2, base);
        cairo_close_path(cr);
        c.Colour(Hex(kLayers[layer]));
        cairo_fill(cr);
    }
}

// One of the fallen, lying on the ground, with the spear or sword dropped beside him.
void Fallen(CCanvas& c, double x, double ground, double h, C col, CRng& rng) {
    cairo_t* cr = c.cr();
    double dir = rng.Chance(0.5) ? 1 : -1;
    cairo_save(cr);
    cairo_translate(cr, x, ground - h * 0.07);
    cairo_rotate(cr, rng.Range(-0.12, 0.12));
    cairo_scale(cr, h * 0.42, h * 0.085);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    c.Colour(col);
    cairo_fill(cr);
    cairo_arc(cr, x + dir * h * 0.46, ground - h * 0.09, h * 0.085, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, x + dir * h * 0.2, ground - h * 0.1);  // an arm flung out
    cairo_line_to(cr, x + dir * h * rng.Range(0.3, 0.6), ground - h * rng.Range(0.12, 0.3));
    cairo_move_to(cr, x - h * rng.Range(0.5, 0.8), ground - h * rng.Range(0.0, 0.05));
    cairo_line_to(cr, x + h * rng.Range(0.2, 0.7), ground - h * rng.Range(0.02, 0.12));
    cairo_set_line_width(cr, std::max(0.8, h * 0.035));
    cairo_stroke(cr);
}

// A thick column of smoke: many soft puffs, swelling and drifting with the wind as it rises.
void Billow(CCanvas& c, double x, double y, double h, double wind, C col, CRng& rng) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 44; ++i) {
        double t = i / 43.0, r = h * (0.035 + 0.11 * t);
        double px = x + wind * t * t * h / 60 + rng.Range(-0.6, 0.6) * r,
               py = y - h * t + rng.Range(-0.3, 0.3) * r;
        cairo_arc(cr, px, py, r, 0, 2 * M_PI);
        C k = Mix(col, Shade(col, 1.6), rng.Range(0, 0.35));
        c.Colour({k.r, k.g, k.b, 0.3 * (1 - t * 0.75)});
        cairo_fill(cr);
    }
}

// The grit of a rock face: small light and dark flecks, painted through the current clip.
void Speckle(CCanvas& c, double x, double y, double W, double H, int n, CRng& rng) {
    for (int i = 0; i < n; ++i) {
        double s = rng.Range(1, 3.5);
        c.FillRect(
            x + W * rng.Uniform(), y + H * rng.Uniform(), s, s * rng.Range(0.5, 1),
            rng.Chance(0.5) ? C{1, 1, 1, rng.Range(0.04, 0.12)} : C{0, 0, 0, rng.Range(0.08, 0.2)});
    }
}

// A white mourning streamer on a tall pole, hanging and stirring a little.
void Streamer(CCanvas& c, double x, double ground, double h, C cloth, CRng& rng) {
    cairo_t* cr = c.cr();
    c.FillRect(x - 0.8, ground - h, 1.6, h, Hex("#2a1e14"));
    c.FillRect(x - h * 0.08, ground - h, h * 0.16, std::max(1.0, h * 0.012), Hex("#2a1e14"));
    double sway = rng.Range(-0.08, 0.08) * h, w = h * 0.12;
    cairo_move_to(cr, x - w / 2, ground - h);
    cairo_curve_to(cr, x - w / 2 + sway, ground - h * 0.8, x - w / 2 - sway, ground - h * 0.6,
                   x - w / 2 + sway * 1.5, ground - h * 0.42);
    cairo_line_to(cr, x + sway * 1.5, ground - h * 0.36);
    cairo_line_to(cr, x + w / 2 + sway * 1.5, ground - h * 0.42);
    cairo_curve_to(cr, x + w / 2 - sway, ground - h * 0.6, x + w / 2 + sway, ground - h * 0.8,
                   x + w / 2, ground - h);
    cairo_close_path(cr);
    c.Colour(cloth);
    cairo_fill(cr);
    cairo_move_to(cr, x, ground - h);  // a fold down its middle
    cairo_curve_to(cr, x + sway, ground - h * 0.8, x - sway, ground - h * 0.6, x + sway * 1.5,
                   ground - h * 0.38);
    c.Colour({0, 0, 0, 0.15});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A hanging paper lantern: a red globe with gold caps and a tassel, glowing.
void Lantern(CCanvas& c, double x, double y, double s, bool lit) {
    cairo_t* cr = c.cr();
    if (lit) c.RadialGlow(x, y, s * 3.2, {1, 0.55, 0.25, 0.35}, {1, 0.4, 0.2, 0});
    c.FillRect(x - 0.6, y - s * 2.2, 1.2, s * 1.4, Hex("#2a1a10"));
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s * 0.8, s);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - s * 0.2, y - s * 0.2, 0, x, y, s);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, lit ? 0.75 : 0.45, lit ? 0.45 : 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.06, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double ry : {-0.45, 0.0, 0.45})  // the ribs
        c.FillRect(x - s * 0.8 * std::sqrt(1 - ry * ry), y + ry * s,
                   s * 1.6 * std::sqrt(1 - ry * ry), std::max(0.6, s * 0.05),
                   {0.4, 0.05, 0.03, 0.5});
    c.FillRect(x - s * 0.45, y - s * 1.08, s * 0.9, s * 0.2, pal::kGold);
    c.FillRect(x - s * 0.45, y + s * 0.9, s * 0.9, s * 0.2, pal::kGold);
    c.FillRect(x - s * 0.08, y + s * 1.1, s * 0.16, s * 0.7, Hex("#c01810"));
}

// The throne room of a court: a stepped dais, a high seat under a canopy, the realm's great
// banner behind it and the guard lining the carpet, over the hall.
void Court(CCanvas& c, const CLight& l, double x, double y, double W, double H,
           std::uint32_t seed) {
    cairo_t* cr = c.cr();
    CRng rng(seed);
    const double vx = x + W * rng.Range(0.42, 0.58);  // the hall's own vanishing column
    const double backT = y + H * 0.18, backB = y + H * 0.62;
    const double dim = l.night ? 0.6 : 1;
    rng = CRng(seed ^ 0xc0a7u);
    // The great banner behind the seat, and two lesser ones beside it.
    for (int i = -1; i <= 1; ++i) {
        double bw = W * (i == 0 ? 0.12 : 0.06), bx = vx + i * W * 0.13;
        double bt = backT - H * (i == 0 ? 0.1 : 0.02), bh = (backB - bt) * (i == 0 ? 0.78 : 0.7);
        C bc = Shade(i == 0 ? Hex("#9a1a12") : Hex("#1a3a6a"), dim);
        c.VGradient(bx - bw / 2, bt, bw, bh, Shade(bc, 1.2), Shade(bc, 0.7));
        cairo_move_to(cr, bx - bw / 2, bt + bh);
        cairo_line_to(cr, bx, bt + bh + bw * 0.35);
        cairo_line_to(cr, bx + bw / 2, bt + bh);
        cairo_close_path(cr);
        c.Colour(Shade(bc, 0.7));
        cairo_fill(cr);
        c.FillRect(bx - bw / 2 - 3, bt - 3, bw + 6, 4, pal::kGoldDark);
        c.FillRect(bx - bw / 2, bt + bh - 3, bw, 3, pal::kGold);
        c.Cloud(bx, bt + bh * 0.35, bw * 0.3, 0);
        if (i == 0) c.Cloud(bx, bt + bh * 0.62, bw * 0.22, M_PI);
    }
    // The dais: three steps, each wider and nearer.
    for (int s = 0; s < 3; ++s) {
        double sw = W * (0.2 + s * 0.06), sy = backB - H * 0.03 + s * H * 0.028;
        c.VGradient(vx - sw / 2, sy, sw, H * 0.03, Shade(Hex("#5a3a24"), dim * 1.15),
                    Shade(Hex("#2a1a10"), dim));
        c.FillRect(vx - sw / 2, sy, sw, 1.5, Shade(pal::kGold, dim));
    }
    // The canopy over the seat, with its fringe.
    double cw = W * 0.17, ct = backT + H * 0.04;
    cairo_move_to(cr, vx - cw / 2, ct + H * 0.05);
    cairo_curve_to(cr, vx - cw / 4, ct - H * 0.02, vx + cw / 4, ct - H * 0.02, vx + cw / 2,
                   ct + H * 0.05);
    cairo_line_to(cr, vx + cw / 2, ct + H * 0.08);
    for (int i = 6; i >= 0; --i) {
        double fx = vx - cw / 2 + cw * i / 6.0;
        cairo_line_to(cr, fx + cw / 12, ct + H * 0.1);
        cairo_line_to(cr, fx, ct + H * 0.08);
    }
    cairo_close_path(cr);
    c.Colour(Shade(Hex("#b02418"), dim));
    cairo_fill_preserve(cr);
    c.Colour(Shade(pal::kGold, dim));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double s : {-1.0, 1.0}) {  // curtains drawn aside
        cairo_move_to(cr, vx + s * cw / 2, ct + H * 0.08);
        cairo_curve_to(cr, vx + s * cw * 0.42, ct + H * 0.2, vx + s * cw * 0.6, ct + H * 0.3,
                       vx + s * cw * 0.55, backB - H * 0.03);
        cairo_line_to(cr, vx + s * cw * 0.66, backB - H * 0.03);
        cairo_line_to(cr, vx + s * cw * 0.6, ct + H * 0.06);
        cairo_close_path(cr);
        c.Colour(Shade(Hex("#8a140e"), dim));
        cairo_fill(cr);
    }
    // The seat: a high back of gold, its arms and a red cushion.
    double sw = W * 0.075, sb = backB - H * 0.03, st = sb - H * 0.2;
    cairo_move_to(cr, vx - sw / 2, sb);
    cairo_line_to(cr, vx - sw / 2, st + sw * 0.3);
    cairo_curve_to(cr, vx - sw / 2, st - sw * 0.1, vx - sw * 0.15, st - sw * 0.2, vx,
                   st - sw * 0.45);
    cairo_curve_to(cr, vx + sw * 0.15, st - sw * 0.2, vx + sw / 2, st - sw * 0.1, vx + sw / 2,
                   st + sw * 0.3);
    cairo_line_to(cr, vx + sw / 2, sb);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(vx - sw / 2, 0, vx + sw / 2, 0);
    C g1 = Shade(Hex("#f4d070"), dim), g2 = Shade(Hex("#7a5418"), dim);
    cairo_pattern_add_color_stop_rgb(p, 0, g1.r, g1.g, g1.b);
    cairo_pattern_add_color_stop_rgb(p, 1, g2.r, g2.g, g2.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    c.FillRect(vx - sw * 0.32, st + sw * 0.2, sw * 0.64, sb - st - sw * 0.5,
               Shade(Hex("#8a1010"), dim));
    c.FillRect(vx - sw * 0.8, sb - H * 0.07, sw * 0.3, H * 0.07, g2);
    c.FillRect(vx + sw * 0.5, sb - H * 0.07, sw * 0.3, H * 0.07, g2);
    c.FillRect(vx - sw * 0.85, sb - H * 0.075, sw * 1.7, 3, g1);
    c.RadialGlow(vx, st + sw * 0.1, sw * 0.9, {1, 0.9, 0.5, l.night ? 0.2 : 0.3}, {1, 0.9, 0.5, 0});
    // The guard lines the carpet, spears upright, nearer men taller.
    C guard = l.night ? Hex("#0a0810") : Hex("#1a1014");
    for (int i = 0; i < 4; ++i) {
        double t = 0.1 + i * 0.17;
        double gy = backB + (y + H - backB) * t, gh = H * (0.1 + 0.22 * t);
        for (double s : {-1.0, 1.0})
            Person(c, vx + s * (W * 0.07 + W * 0.22 * t), gy, gh, guard, 2, rng);
    }
    // One who kneels before the seat.
    double ky = backB + H * 0.1, kh = H * 0.12;
    cairo_arc(cr, vx, ky - kh * 0.62, kh * 0.1, 0, 2 * M_PI);
    c.Colour(guard);
    cairo_fill(cr);
    cairo_move_to(cr, vx - kh * 0.16, ky - kh * 0.52);
    cairo_line_to(cr, vx + kh * 0.16, ky - kh * 0.52);
    cairo_line_to(cr, vx + kh * 0.3, ky);
    cairo_line_to(cr, vx - kh * 0.3, ky);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A wedding in the hall: red cloth swagged from the beams, rows of lanterns, the tall red
// candles of the altar, the couple in red on the carpet and the guests on either side.
void Wedding(CCanvas& c, const CLight& l, double x, double y, double W, double H,
             std::uint32_t seed) {
    cairo_t* cr = c.cr();
    CRng rng(seed);
    const double vx = x + W * rng.Range(0.42, 0.58);
    const double backB = y + H * 0.62;
    rng = CRng(seed ^ 0x3ed1u);
    c.FillRect(x, y, W, H, {1, 0.45, 0.3, 0.08});  // the warm light of a feast
    // Swags of red cloth, two rows, the nearer deeper.
    for (int row = 0; row < 2; ++row) {
        double top = y + H * (0.02 + row * 0.07), sag = H * (0.05 + row * 0.04);
        int n = row == 0 ? 6 : 4;
        for (int i = 0; i < n; ++i) {
            double a = x + W * i / n, b = x + W * (i + 1) / n;
            cairo_move_to(cr, a, top);
            cairo_curve_to(cr, a + (b - a) * 0.3, top + sag * 1.4, b - (b - a) * 0.3,
                           top + sag * 1.4, b, top);
            cairo_curve_to(cr, b - (b - a) * 0.3, top + sag * 0.8, a + (b - a) * 0.3,
                           top + sag * 0.8, a, top);
            cairo_close_path(cr);
            c.Colour(row == 0 ? Hex("#a81810") : Hex("#c82a18"));
            cairo_fill_preserve(cr);
            c.Colour(pal::kGold);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // A gold knot where two swags meet, and a ribbon falling from it.
            cairo_arc(cr, b, top + 2, H * 0.012 * (row + 1), 0, 2 * M_PI);
            c.Colour(pal::kGold);
            cairo_fill(cr);
            c.FillRect(b - 1.5, top, 3, sag * 1.6, Hex("#d83020"));
        }
    }
    // Lanterns in two rows, the nearer larger.
    for (int row = 0; row < 2; ++row) {
        int n = row == 0 ? 7 : 4;
        double ly = y + H * (0.24 + row * 0.05), s = H * (0.022 + row * 0.02);
        for (int i = 0; i < n; ++i) {
            double lx = x + W * (i + 0.5) / n + rng.Range(-4, 4);
            if (row == 1 && std::fabs(lx - vx) < W * 0.15) continue;
            Lantern(c, lx, ly + rng.Range(-4, 4), s, true);
        }
    }
    // The altar at the back: a table in red cloth, two tall candles and their flames.
    double ay = backB - H * 0.01;
    c.FillRect(vx - W * 0.09, ay - H * 0.05, W * 0.18, H * 0.05, Hex("#a01810"));
    c.FillRect(vx - W * 0.09, ay - H * 0.05, W * 0.18, 2, pal::kGold);
    for (double s : {-1.0, 1.0}) {
        double cx = vx + s * W * 0.065;
        c.VGradient(cx - 3, ay - H * 0.13, 6, H * 0.08, Hex("#e83020"), Hex("#901008"));
        Fire(c, cx, ay - H * 0.13, 4);
    }
    cairo_arc(cr, vx, ay - H * 0.075, H * 0.018, 0, 2 * M_PI);  // a dish of fruit
    c.Colour(Hex("#e8a030"));
    cairo_fill(cr);
    // The couple, hand in hand, bowing to the altar: the groom in a dark red robe and hat,
    // the bride in scarlet under her veil.
    double cy = backB + H * 0.2, ch = H * 0.22;
    Person(c, vx - ch * 0.16, cy, ch, Hex("#7a1410"), 0, rng);
    c.FillRect(vx - ch * 0.16 - ch * 0.1, cy - ch * 0.99, ch * 0.2, ch * 0.05, Hex("#1a0a08"));
    Person(c, vx + ch * 0.16, cy, ch * 0.94, Hex("#d82418"), 0, rng);
    cairo_move_to(cr, vx + ch * 0.16 - ch * 0.1, cy - ch * 0.94);  // the veil
    cairo_curve_to(cr, vx + ch * 0.16, cy - ch * 1.02, vx + ch * 0.2, cy - ch * 0.96,
                   vx + ch * 0.28, cy - ch * 0.5);
    cairo_line_to(cr, vx + ch * 0.06, cy - ch * 0.6);
    cairo_close_path(cr);
    c.Colour(Hex("#ff4a30", 0.85));
    cairo_fill(cr);
    cairo_arc(cr, vx + ch * 0.16, cy - ch * 0.93, ch * 0.05, 0, 2 * M_PI);  // her gold crown
    c.Colour(pal::kGold);
    cairo_fill(cr);
    cairo_move_to(cr, vx - ch * 0.06, cy - ch * 0.6);  // the red silk that joins their hands
    cairo_curve_to(cr, vx - ch * 0.02, cy - ch * 0.48, vx + ch * 0.02, cy - ch * 0.48,
                   vx + ch * 0.06, cy - ch * 0.6);
    c.Colour(Hex("#ff3020"));
    cairo_set_line_width(cr, std::max(1.5, ch * 0.025));
    cairo_stroke(cr);
    // Guests on both sides, and petals in the air.
    C guest = Hex("#24100c");
    for (int i = 0; i < 10; ++i) {
        double t = rng.Range(0.2, 0.9), s = i % 2 ? 1 : -1;
        double gy = backB + (y + H - backB) * t, gh = H * (0.1 + 0.3 * t);
        Person(c, vx + s * (W * 0.16 + W * 0.28 * t), gy, gh, Mix(guest, Hex("#6a2018"), 1 - t), 0,
               rng);
    }
    for (int i = 0; i < 90; ++i) {
        double px = x + W * rng.Uniform(), py = y + H * rng.Range(0.1, 0.95), r = rng.Range(1, 2.4);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, rng.Range(0, M_PI));
        cairo_scale(cr, r * 1.6, r);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        c.Colour(rng.Chance(0.5) ? Hex("#ff6a6a", 0.8) : Hex("#ffc0c8", 0.8));
        cairo_fill(cr);
    }
    if (l.night) c.FillRect(x, y, W, H, {0.05, 0.02, 0.1, 0.12});
}

// One script picture being painted: its words and light, where it lies on the canvas, the
// lines its layers stand on and the one random stream they all draw from in turn. The layers
// are painted far to near, one member each.
struct CIllustration {
    CCanvas& c;
    cairo_t* cr;
    // The words, the light, the canvas and the random stream are held by reference. The object
    // must not outlive the call that made it; PaintIllustration keeps all of them as locals or
    // parameters until the last layer is done.
    const CWords& w;
    const CLight& l;
    // The layers are const members but still advance this stream, because const does not reach
    // through a reference. Calling a layer twice, or in another place, therefore changes the
    // layout of those after it.
    CRng& rng;
    std::uint32_t seed;
    double x, y, W, H;
    // Here water means a sea, a harbour or a lake and not a river, which is painted on land and
    // tested by its word. With water set, Land lays no ground and the bridge, the river and chance
    // travellers are left out.
    bool mountains, snow, desert, sea, lake, abyss, marsh, water, lit;
    // Each line lies below the one before. In a picture of 480 with the usual horizon they are
    // 278.4, 288 and 307.2.
    double horizon, waterLine, ground;
    C nearC;  // the nearest ranges' colour

    void Ranges() const;        // the ranges from far to near, each hazier the farther it is
    void Chasm() const;         // the abyss: spires of black rock and a chasm glowing from below
    void Land() const;          // the water, or the near ground: dunes or grassland
    void Castles() const;       // a castle on the skyline, burning under siege
    void Ruins() const;         // broken towers
    void Settlements() const;   // a town, a village or a harbour town
    void Ships() const;         // ships on the water and a pier
    void Bridge() const;        // a bridge on its arches
    void River() const;         // a river winding toward the viewer
    void Forest() const;        // rows of trees and shafts of light
    void Marsh() const;         // pools with the sky in them, and reeds
    void DesertSights() const;  // an oasis, a pyramid
    void Camp() const;          // tents around a fire
    void Army() const;          // ranks of soldiers with banners
    void Battle() const;        // fires, smoke and spears in the field
    void Travellers() const;    // a few people on the road
    void Dragon() const;        // a dragon in the sky
    void Gate() const;          // the sealed gate of the abyss
    void Shrine() const;        // a seal's altar with its dragon scale
    void Burning() const;       // houses or trees on fire, smoke, people fleeing
    void Lair() const;          // a cave in the rock, its hoard and its dragon
    void Aftermath() const;     // the field after the battle: the fallen, broken spears, crows
    void Pyre() const;          // a funeral pyre and its mourners
    void Grave() const;         // a fresh grave, its stone and its mourners
    void Burnt() const;         // a forest after the fire, and one green shoot
    void Mine() const;          // a mine's mouth, its cart of ore and the glowing black stones
    void Sandstorm() const;     // a wall of sand driving over travellers
    void Reflection() const;    // the water mirrors all of the above
    void Voyage() const;        // a great ship near, under full sail
    void Foreground() const;    // dark rocks, grass or tree trunks framing the edges
    void Weather() const;       // rain and lightning, snow, fog
    void Atmosphere() const;    // haze at the horizon, the veil of the hour, vignette
};

void CIllustration::Ranges() const {
    int layers = mountains ? 5 : 4;
    for (int i = 0; i < layers; ++i) {
        double t = i / (layers - 1.0);
        if (water && i >= layers - 1) break;  // the nearest range would stand in the water
        // The word order matters, as mountains beat the abyss and the desert. In a picture of 480
        // mountains start at about 202 and the nearest range has 45 percent of that, about 91.
        double amp = (mountains ? H * 0.42
                      : abyss   ? H * 0.36
                      : desert  ? H * 0.08
                                : H * 0.13) *
                     (1 - t * 0.55);
        // Squaring t holds the middle ranges back in the haze: halfway to the viewer a range has
        // gone only a quarter of the way to its full colour.
        C col = Mix(Mix(l.haze, nearC, 0.25), nearC, t * t);
        col = Mix(col, l.horizon, 0.35 * (1 - t));
        double base = horizon + t * H * 0.04;
        // Snow starts at 55 percent of the range's possible height. The word "snow" gives it to
        // all the ranges, otherwise just to the three farthest; without mountains there is none.
        // The value 1e9 tells MountainRange to leave it out.
        double snowLine = (mountains && (snow || i < 3) && !abyss) ? base - amp * 0.55 : 1e9;
        C snowC = Mix(Hex("#f4f6fa"), l.haze, 0.3 + 0.4 * (1 - t));
        if (l.dusk) snowC = Mix(snowC, l.sun, 0.3);
        if (l.night) snowC = Shade(snowC, 0.5);
        MountainRange(c, x, W, y + H, base, amp, W * (mountains ? 0.28 - t * 0.1 : 0.35),
                      seed + i * 31u, col, l.sun, mountains || abyss, snowLine, snowC);
        // The mist goes on after each range and before the next, so it veils the foot of the one
        // behind and the nearer crest stands clear in front of it.
        Mist(c, x, W, base, H * 0.06, l.haze, 0.45 * (1 - t * 0.5));
    }
}

void CIllustration::Chasm() const {
    if (abyss) {
        // Spires of black rock and a chasm glowing from below.
        for (int i = 0; i < 7; ++i) {
            double sx = x + W * rng.Range(0, 1), sw = W * rng.Range(0.02, 0.06),
                   sh = H * rng.Range(0.2, 0.5);
            cairo_move_to(cr, sx - sw, ground + H * 0.1);
            cairo_line_to(cr, sx - sw * 0.2, ground - sh);
            cairo_line_to(cr, sx + sw * 0.1, ground - sh * 0.9);
            cairo_line_to(cr, sx + sw, ground + H * 0.1);
            cairo_close_path(cr);
            c.Colour(Mix(Hex("#0a0408"), l.haze, 0.3 * rng.Uniform()));
            cairo_fill(cr);
        }
        // This black mass is the ground of an abyss, for which Land lays none. It must come after
        // the spires, so that it covers their feet, and before the glow and the embers, which
        // would otherwise be hidden.
        cairo_move_to(cr, x, y + H);
        cairo_curve_to(cr, x + W * 0.2, ground + H * 0.1, x + W * 0.3, ground + H * 0.08,
                       x + W * 0.45, ground + H * 0.09);
        cairo_curve_to(cr, x + W * 0.6, ground + H * 0.08, x + W * 0.8, ground + H * 0.12, x + W,
                       y + H);
        cairo_close_path(cr);
        c.Colour(Hex("#08030a"));
        cairo_fill(cr);
        c.RadialGlow(x + W * 0.45, ground + H * 0.14, W * 0.3, {1, 0.35, 0.08, 0.8},
                     {0.6, 0.1, 0.05, 0});
        for (int i = 0; i < 40; ++i)  // embers
            c.FillRect(x + W * rng.Range(0.2, 0.7), ground + H * rng.Range(-0.3, 0.12), 2, 2,
                       {1, rng.Range(0.4, 0.8), 0.2, rng.Range(0.4, 0.9)});
        for (int i = 0; i < 3; ++i)
            Smoke(c, x + W * rng.Range(0.3, 0.6), ground + H * 0.1, H * 0.5, 30, {0.15, 0.05, 0.05},
                  rng);
    }
}

void CIllustration::Land() const {
    if (water) {
        C wc = l.water;
        c.FillRect(x, waterLine, W, y + H - waterLine, wc);
    }
    if (!water && !abyss) {
        C g1 = desert  ? Hex("#d8a860")
               : snow  ? Hex("#e8ecf2")
               : marsh ? Hex("#4a5a3a")
                       : Hex("#567a34");
        if (l.night)
            g1 = Shade(Mix(g1, Hex("#203050"), 0.4), 0.45);
        else if (l.dusk)
            g1 = Mix(g1, Hex("#7a4a3a"), 0.3);
        if (desert) {
            // Dunes with a lit face and a shaded one.
            for (int i = 0; i < 4; ++i) {
                // The four dunes start 0.02, 0.11, 0.20 and 0.29 H below the ground line and grow
                // from 0.05 to 0.11 H in height. The farthest is half haze and the nearest has
                // none, so the sand seems to come toward the viewer.
                double dy = ground + H * (0.02 + i * 0.09), amp = H * (0.05 + i * 0.02);
                C dc = Mix(Mix(g1, l.haze, 0.5 * (1 - i / 3.0)), l.sun, 0.1);
                MountainRange(c, x, W, y + H, dy, amp, W * (0.4 + i * 0.1), seed + 700 + i, dc,
                              Mix(l.sun, {1, 1, 1, 1}, 0.3), false, 1e9, dc);
            }
        } else {
            MountainRange(c, x, W, y + H, ground + H * 0.1, H * 0.07, W * 0.5, seed + 400, g1,
                          l.sun, false, 1e9, g1);
            c.Grain(x, ground, W, y + H - ground, 0.14, seed + 401, 24, 5);
        }
    }
}

void CIllustration::Castles() const {
    if (w.Has("castle")) {
        double s = H * (w.Has("big") ? 0.16 : 0.11);
        // A number is drawn only if neither side is named, so adding "left" or "right" to a
        // picture also changes the random layers that follow. If both are given, left wins.
        double cx = x + W * (w.Has("left") ? 0.28 : w.Has("right") ? 0.72 : rng.Range(0.4, 0.6));
        C body = Mix(l.night ? Hex("#3a3a4a") : Hex("#b0a290"), l.haze, 0.2);
        if (l.dusk) body = Mix(body, l.sun, 0.15);
        // By the water the castle stands on the shore line instead of on the ground, which lies
        // lower and would put it in the water. It then gets a flat shelf of rock in place of a
        // hill and is raised by 0.18 s, just below the shelf's top at 0.2 s.
        double cg = water ? waterLine : ground + H * 0.05;
        if (!water) {
            cairo_save(cr);
            cairo_translate(cr, cx, cg + 2);
            cairo_scale(cr, s * 2.4, s * 0.5);
            cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
            cairo_restore(cr);
            c.Colour(Mix(nearC, l.haze, 0.2));
            cairo_fill(cr);
        } else {
            c.FillRect(cx - s * 1.5, cg - s * 0.2, s * 3, s * 0.22, Mix(nearC, l.haze, 0.2));
        }
        Castle(c, cx, cg - (water ? s * 0.18 : 0), s, body,
               l.night ? Hex("#1a1a2a") : Hex("#4a3a5a"), lit, seed + 7);
        if (w.Has("siege") || w.Has("fire")) {
            Smoke(c, cx - s * 0.4, cg - s, H * 0.45, 40, {0.15, 0.13, 0.12}, rng);
            Smoke(c, cx + s * 0.5, cg - s * 0.8, H * 0.35, 50, {0.18, 0.16, 0.14}, rng);
            c.RadialGlow(cx, cg - s * 0.6, s * 1.4, {1, 0.5, 0.15, 0.5}, {1, 0.3, 0.1, 0});
        }
    }
}

void CIllustration::Ruins() const {
    if (w.Has("ruins")) {
        C rc = Mix(Hex("#8a8478"), l.haze, 0.25);
        if (l.night) rc = Shade(rc, 0.45);
        for (int i = 0; i < 6; ++i) {
            // The six towers are spread evenly from 15 to 80 percent of the width and shifted by
            // up to ten pixels, so they cannot bunch up as freely drawn ones might. Every second
            // one has a cap and the others end bare.
            double rx = x + W * (0.15 + i * 0.13) + rng.Range(-10, 10),
                   rh = H * rng.Range(0.08, 0.22);
            c.VGradient(rx, ground + H * 0.06 - rh, W * 0.03, rh, Shade(rc, 1.2), Shade(rc, 0.7));
            if (i % 2 == 0) c.FillRect(rx - 4, ground + H * 0.06 - rh - 5, W * 0.03 + 8, 5, rc);
        }
    }
}

void CIllustration::Settlements() const {
    if (w.Has("town") || w.Has("village") || w.Has("harbour")) {
        // The village is asked first, so a harbour with the word "village" has seven houses and
        // not sixteen.
        int n = w.Has("village") ? 7 : 16;
        // Harbour houses stand in one line on the shore and only in the left half, which leaves
        // the right side to the sea. Inland the same t sets how far down a house stands, its size
        // and how much haze it takes, so the three always fit together.
        double band = w.Has("harbour") ? waterLine - H * 0.005 : ground + H * 0.06;
        for (int i = 0; i < n; ++i) {
            double t = rng.Uniform();
            double hx = x + W * (w.Has("harbour") ? rng.Range(0.02, 0.5) : rng.Range(0.04, 0.96)),
                   hy = band + (w.Has("harbour") ? 0 : H * 0.1 * t), hs = H * (0.025 + 0.03 * t);
            C wallC = Mix(l.night ? Hex("#3a3028") : Hex("#d8c0a0"), l.haze, 0.3 * (1 - t));
            c.FillRect(hx - hs, hy - hs, hs * 2, hs, wallC);
            c.FillRect(hx + hs * 0.2, hy - hs, hs * 0.8, hs, {0, 0, 0, 0.18});
            cairo_move_to(cr, hx - hs * 1.25, hy - hs);
            cairo_line_to(cr, hx - hs * 0.1, hy - hs * 1.8);
            cairo_line_to(cr, hx + hs * 1.25, hy - hs);
            c.Colour(Mix(Hex("#8a3a24"), l.haze, 0.25 * (1 - t)));
            cairo_fill(cr);
            if (lit) c.FillRect(hx - hs * 0.5, hy - hs * 0.7, hs * 0.35, hs * 0.35, Hex("#ffc860"));
            if (rng.Chance(0.3))
                Smoke(c, hx + hs * 0.6, hy - hs * 1.6, H * 0.12, 14,
                      Mix(l.haze, {0.4, 0.4, 0.4}, 0.5), rng);
        }
    }
}

void CIllustration::Ships() const {
    if (w.Has("harbour") || sea) {
        int ships = w.Has("harbour") ? 4 : 2 + rng.Int(3);
        for (int i = 0; i < ships; ++i) {
            double t = rng.Uniform(), sxp = x + W * rng.Range(0.1, 0.95);
            // Depth, size and haze come from one t, so a ship farther down is larger and clearer.
            // In a picture of 480 its s runs from 12 to about 46.
            double sy = waterLine + H * (0.02 + 0.2 * t), ss = H * (0.025 + 0.07 * t);
            Ship(c, sxp, sy, ss, Mix(Hex("#3a2414"), l.haze, 0.4 * (1 - t)),
                 Mix(l.night ? Hex("#8a8a98") : Hex("#f0e8d8"), l.haze, 0.3 * (1 - t)), lit);
        }
        if (w.Has("harbour")) {  // a pier
            c.FillRect(x + W * 0.05, waterLine + H * 0.12, W * 0.4, H * 0.02, Hex("#4a3020"));
            for (int i = 0; i < 8; ++i)
                c.FillRect(x + W * (0.06 + i * 0.05), waterLine + H * 0.12, 3, H * 0.06,
                           Hex("#3a2418"));
        }
    }
}

void CIllustration::Bridge() const {
    if (w.Has("bridge") && !water) {
        double by = ground + H * 0.12;
        c.FillRect(x + W * 0.3, by - 6, W * 0.4, 7, Hex("#6a5a48"));
        for (int i = 0; i < 4; ++i) {
            cairo_arc(cr, x + W * (0.35 + i * 0.1), by + 10, W * 0.04, M_PI, 2 * M_PI);
            c.Colour(Hex("#1a1410"));
            cairo_fill(cr);
        }
    }
}

void CIllustration::River() const {
    if (w.Has("river") && !water) {
        C wc = l.water;
        cairo_move_to(cr, x + W * 0.46, ground + H * 0.04);
        cairo_curve_to(cr, x + W * 0.3, y + H * 0.8, x + W * 0.62, y + H * 0.86, x + W * 0.42,
                       y + H);
        cairo_line_to(cr, x + W * 0.82, y + H);
        cairo_curve_to(cr, x + W * 0.76, y + H * 0.82, x + W * 0.5, y + H * 0.78, x + W * 0.5,
                       ground + H * 0.04);
        cairo_close_path(cr);
        c.Colour(wc);
        // The path is kept so that it can become the clip. The gradient and the glints, spread
        // over a whole rectangle, then stay inside the banks, and the restore lifts that clip
        // again.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        c.VGradient(x, ground, W, y + H - ground, Mix(l.horizon, wc, 0.65), Shade(wc, 0.7));
        for (int i = 0; i < 40; ++i)
            c.FillRect(x + W * rng.Range(0.3, 0.8), y + H * rng.Range(0.6, 1), rng.Range(6, 18), 1,
                       {1, 1, 1, 0.25});
        cairo_restore(cr);
    }
}

void CIllustration::Forest() const {
    if (w.Has("forest") || marsh) {
        C tc = Mix(l.night ? Hex("#0c140e") : snow ? Hex("#2a3a34") : Hex("#1e3a22"), nearC, 0.2);
        // The rows go from far to near, and each is followed by a strip of mist at its foot before
        // the next covers it. The number of trees falls from 26 to 14 while their size more than
        // doubles.
        for (int row = 0; row < 4; ++row) {
            double t = row / 3.0;
            C col = Mix(Mix(tc, l.haze, 0.55), tc, t);
            double gy = ground + H * (0.02 + 0.06 * t);
            int n = 26 - row * 4;
            for (int i = 0; i < n; ++i) {
                double tx = x + W * rng.Range(-0.02, 1.02),
                       s = H * (0.07 + 0.1 * t) * rng.Range(0.7, 1.3);
                // In the two nearest rows the middle is left free so that a river stays in sight.
                // The place and the size are already drawn by then, but the choice of the kind of
                // tree is not.
                if (w.Has("river") && tx > x + W * 0.36 && tx < x + W * 0.62 && row > 1) continue;
                if (marsh || rng.Chance(0.35))
                    LeafTree(c, tx, gy + rng.Range(0, H * 0.03), s, col, rng);
                else
                    Tree(c, tx, gy + rng.Range(0, H * 0.03), s * 1.2, col);
            }
            Mist(c, x, W, gy, H * 0.03, l.haze, 0.25 * (1 - t));
        }
        // Shafts of light through the trees.
        if (!l.night)
            for (int i = 0; i < 4; ++i) {
                double lx = x + W * rng.Range(0.1, 0.9);
                cairo_move_to(cr, lx, y + H * 0.3);
                cairo_line_to(cr, lx + W * 0.03, y + H * 0.3);
                cairo_line_to(cr, lx + W * 0.12, y + H);
                cairo_line_to(cr, lx + W * 0.06, y + H);
                cairo_close_path(cr);
                c.Colour({l.sun.r, l.sun.g, l.sun.b, 0.06});
                cairo_fill(cr);
            }
    }
}

void CIllustration::Marsh() const {
    if (marsh) {
        for (int i = 0; i < 10; ++i) {  // pools with the sky in them
            double px = x + W * rng.Range(0, 1), py = ground + H * rng.Range(0.16, 0.38);
            cairo_save(cr);
            // The matrix is scaled for the ellipse and restored before the fill. The height is
            // fixed while the width varies, so all the pools look equally flat.
            cairo_translate(cr, px, py);
            cairo_scale(cr, W * rng.Range(0.05, 0.12), H * 0.012);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            c.Colour(Mix(l.horizon, l.water, 0.5));
            cairo_fill(cr);
        }
        for (int i = 0; i < 120; ++i) {  // reeds
            double rx = x + W * rng.Range(0, 1), ry = ground + H * rng.Range(0.14, 0.42),
                   rh = H * rng.Range(0.02, 0.06);
            c.FillRect(rx, ry - rh, 1, rh, Shade(nearC, 0.8));
        }
    }
}

void CIllustration::DesertSights() const {
    // An oasis and a pyramid need the desert. Without it the words are accepted but nothing is
    // painted.
    if (desert && w.Has("oasis")) {
        double ox = x + W * rng.Range(0.3, 0.7), oy = ground + H * 0.16;
        cairo_save(cr);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, W * 0.12, H * 0.025);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        c.Colour(Mix(l.horizon, l.water, 0.4));
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i)
            Palm(c, ox + W * rng.Range(-0.13, 0.13), oy - H * 0.005, H * rng.Range(0.1, 0.16),
                 l.night ? Hex("#102018") : Hex("#2a5a2a"));
    }
    if (desert && w.Has("pyramid")) {
        double px = x + W * rng.Range(0.55, 0.8), py = ground + H * 0.04, ps = H * 0.16;
        cairo_move_to(cr, px - ps, py);
        cairo_line_to(cr, px, py - ps * 0.9);
        cairo_line_to(cr, px + ps, py);
        cairo_close_path(cr);
        c.Colour(Mix(Hex("#c89858"), l.haze, 0.4));
        cairo_fill(cr);
        cairo_move_to(cr, px, py - ps * 0.9);
        cairo_line_to(cr, px + ps, py);
        cairo_line_to(cr, px + ps * 0.2, py);
        cairo_close_path(cr);
        c.Colour({0, 0, 0, 0.22});
        cairo_fill(cr);
    }
}

void CIllustration::Camp() const {
    if (w.Has("camp")) {
        for (int i = 0; i < 9; ++i) {
            double t = rng.Uniform();
            double tx = x + W * rng.Range(0.05, 0.95), ty = ground + H * (0.06 + 0.16 * t),
                   ts = H * (0.03 + 0.05 * t);
            Tent(c, tx, ty, ts, Mix(Hex("#e0d4b0"), l.haze, 0.4 * (1 - t)),
                 rng.Chance(0.5) ? pal::kCinnabar : Hex("#2a4a8a"));
        }
        double fx = x + W * rng.Range(0.35, 0.65), fy = ground + H * 0.3;
        Fire(c, fx, fy, H * 0.03);
        Smoke(c, fx, fy - H * 0.04, H * 0.35, 30, {0.3, 0.3, 0.32}, rng);
        for (int i = 0; i < 5; ++i)
            Person(c, fx + (i - 2) * W * 0.035 + (i == 2 ? W * 0.05 : 0), fy + H * 0.02, H * 0.06,
                   {0.08, 0.06, 0.05, 1}, 0, rng);
    }
}

void CIllustration::Army() const {
    if (w.Has("army") || w.Has("battle") || w.Has("siege")) {
        for (int row = 0; row < 4; ++row) {
            double t = row / 3.0;
            // The rows run from far to near. In a picture of 480 a soldier grows from 9.6 to 26.4
            // while the colour goes from half haze to nearly black.
            double ry = ground + H * (0.08 + 0.07 * row), ph = H * (0.02 + 0.035 * t);
            C sil = Mix(Mix(l.haze, Hex("#100c0a"), 0.5), Hex("#100c0a"), t);
            for (double px = x + rng.Range(0, 10); px < x + W; px += ph * rng.Range(0.5, 1.4)) {
                if (rng.Chance(0.2)) continue;
                // The two chances are taken one after the other: 12 percent ride, 70 percent of
                // the rest, about 62 in a hundred, carry spears, and about 26 in a hundred walk.
                // The second number is drawn only if the first fails.
                Person(c, px, ry + rng.Range(-2, 2), ph * rng.Range(0.9, 1.1), sil,
                       rng.Chance(0.12)  ? 3
                       : rng.Chance(0.7) ? 2
                                         : 1,
                       rng);
            }
            for (int b = 0; b < 3; ++b)
                Banner(c, x + W * rng.Range(0.05, 0.95), ry - ph * 2.6, ph * 2.4,
                       rng.Chance(0.5) ? pal::kCinnabar : Hex("#2a4a8a"));
        }
    }
}

void CIllustration::Battle() const {
    if (w.Has("battle") || w.Has("fire")) {
        for (int i = 0; i < 5; ++i) {
            double fx = x + W * rng.Range(0.05, 0.95), fy = ground + H * rng.Range(0.06, 0.2);
            c.RadialGlow(fx, fy, H * 0.1, {1, 0.55, 0.15, 0.55}, {1, 0.3, 0.1, 0});
            Fire(c, fx, fy, H * 0.02);
            Smoke(c, fx, fy - H * 0.02, H * rng.Range(0.3, 0.6), rng.Range(20, 60),
                  {0.16, 0.14, 0.13}, rng);
        }
        // The shafts are collected into one path and stroked together after the loop, so the
        // colour and the width are set only once. They lean by up to 14 pixels to either side.
        for (int i = 0; i < 12; ++i) {  // spears and arrows stuck in the field
            double sx = x + W * rng.Range(0, 1), sy = y + H * rng.Range(0.85, 0.98);
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx + rng.Range(-14, 14), sy - H * rng.Range(0.05, 0.1));
        }
        c.Colour({0.08, 0.06, 0.05, 1});
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

void CIllustration::Travellers() const {
    // Without the word there is still a 40 percent chance of travellers, unless an army or a
    // battle fills the field. The chance is drawn before the water is tested, so a picture by the
    // sea spends a number here as well.
    if (w.Has("travellers") || (!w.Has("army") && !w.Has("battle") && rng.Chance(0.4) && !water)) {
        int n = 1 + rng.Int(3);
        double px = x + W * rng.Range(0.2, 0.8), py = ground + H * rng.Range(0.2, 0.3);
        for (int i = 0; i < n; ++i)
            Person(c, px + i * H * 0.03, py, H * 0.06, {0.08, 0.06, 0.05, 1},
                   i == 0 && rng.Chance(0.4) ? 3 : 1, rng);
    }
}

void CIllustration::Dragon() const {
    if (w.Has("dragon")) {
        // The outline is the same as in PaintScene, but smaller and at a column drawn at random.
        // The two are separate copies, so a change to the shape has to be made in both.
        double dx = x + W * rng.Range(0.55, 0.8), dy = y + H * 0.25, s = H * 0.14;
        cairo_move_to(cr, dx - s * 1.6, dy + s * 0.2);
        cairo_curve_to(cr, dx - s * 0.8, dy - s * 0.9, dx - s * 0.2, dy - s * 0.2, dx, dy);
        cairo_curve_to(cr, dx + s * 0.2, dy - s * 0.2, dx + s * 0.8, dy - s * 0.9, dx + s * 1.6,
                       dy + s * 0.2);
        cairo_curve_to(cr, dx + s * 0.6, dy - s * 0.1, dx + s * 0.2, dy + s * 0.3, dx,
                       dy + s * 0.4);
        cairo_curve_to(cr, dx - s * 0.2, dy + s * 0.3, dx - s * 0.6, dy - s * 0.1, dx - s * 1.6,
                       dy + s * 0.2);
        c.Colour({0.08, 0.05, 0.06, 0.92});
        cairo_fill(cr);
    }
}

void CIllustration::Gate() const {
    if (w.Has("gate")) {
        // Two pillars of black stone at the chasm's lip, a lintel and doors ajar on red light.
        const double gx = x + W * 0.5, gb = ground + H * 0.08, gw = W * 0.3, gh = H * 0.5;
        C stone = abyss ? Hex("#1c1418") : Mix(nearC, Hex("#101014"), 0.5);
        if (l.night) stone = Shade(stone, 0.7);
        const C face = Mix(stone, Hex("#6a5a60"), 0.3);  // the stone where the red light falls
        c.RadialGlow(gx, gb - gh * 0.4, gw * 1.2, {1, 0.25, 0.1, 0.35}, {0.8, 0.1, 0.05, 0});
        cairo_move_to(cr, gx - gw * 0.34, gb);  // the opening, blazing from within
        cairo_line_to(cr, gx - gw * 0.34, gb - gh * 0.62);
        cairo_arc(cr, gx, gb - gh * 0.62, gw * 0.34, M_PI, 2 * M_PI);
        cairo_line_to(cr, gx + gw * 0.34, gb);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, gb - gh, 0, gb);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.05, 0.05);
        cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.55, 0.2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (double s : {-1.0, 1.0}) {  // the doors, each pushed a little open
            double inner = gx + s * gw * 0.04, outer = gx + s * gw * 0.34;
            cairo_move_to(cr, inner, gb);
            cairo_line_to(cr, inner, gb - gh * 0.66);
            cairo_line_to(cr, outer, gb - gh * 0.62 - gw * 0.34 * 0.7);
            cairo_line_to(cr, outer, gb);
            cairo_close_path(cr);
            c.Colour(Mix(stone, Hex("#4a1a14"), 0.4));
            cairo_fill(cr);
            for (int k = 1; k < 5; ++k) {  // iron bands
                double by = gb - gh * 0.62 * k / 5.0;
                c.FillRect(std::min(inner, outer), by, std::fabs(outer - inner), 3, Hex("#3a2a2a"));
            }
        }
        for (double s : {-1.0, 1.0}) {  // the pillars, lit red on their inner faces
            double px = gx + s * gw * 0.45, pw = gw * 0.2;
            c.VGradient(px - pw / 2, gb - gh, pw, gh, face, stone);
            c.FillRect(s < 0 ? px + pw * 0.25 : px - pw / 2, gb - gh, pw * 0.25, gh,
                       {1, 0.3, 0.1, 0.25});
            for (int k = 0; k < 6; ++k)  // carved marks up the pillar
                c.FillRect(px - pw * 0.15, gb - gh * (0.15 + k * 0.13), pw * 0.3, 2,
                           {1, 0.35, 0.15, 0.6});
        }
        c.VGradient(gx - gw * 0.62, gb - gh - H * 0.05, gw * 1.24, H * 0.06, face, stone);
        for (int k = 0; k < 2; ++k)  // chains hanging from the lintel
            for (int j = 0; j < 9; ++j) {
                double cx0 = gx + (k ? 1 : -1) * gw * 0.55, cy0 = gb - gh + j * H * 0.018;
                cairo_arc(cr, cx0, cy0, H * 0.007, 0, 2 * M_PI);
                c.Colour(Hex("#4a3a38"));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
        // The seal: a ring of light across the doors, cracked through.
        double sy = gb - gh * 0.5, sr = gw * 0.24;
        c.RadialGlow(gx, sy, sr * 1.8, {1, 0.8, 0.4, 0.35}, {1, 0.5, 0.2, 0});
        cairo_arc(cr, gx, sy, sr, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, gx, sy, sr * 0.72, 0, 2 * M_PI);
        c.Colour(Hex("#ffd080", 0.85));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {  // the six scales' marks about the ring
            double a = k * M_PI / 3 - M_PI / 2;
            cairo_arc(cr, gx + std::cos(a) * sr * 0.86, sy + std::sin(a) * sr * 0.86, sr * 0.1, 0,
                      2 * M_PI);
            c.Colour(k < 2 ? Hex("#5a2a20") : Hex("#ffe0a0"));  // two already fallen dark
            cairo_fill(cr);
        }
        double kx = gx + sr * 0.2, ky = sy - sr * 1.1;
        cairo_move_to(cr, kx, ky);
        for (int k = 0; k < 7; ++k) cairo_line_to(cr, kx += rng.Range(-8, 8), ky += sr * 0.33);
        c.Colour({0.05, 0.01, 0.01, 0.9});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i)  // figures at its foot, for its size
            Person(c, gx + W * rng.Range(-0.25, 0.25), gb + H * rng.Range(0.04, 0.1), H * 0.04,
                   {0.05, 0.02, 0.03, 1}, rng.Chance(0.5) ? 2 : 0, rng);
    }
}

void CIllustration::Shrine() const {
    if (w.Has("shrine")) {
        // A stepped altar in a ring of standing stones, and above it one of the six dragons'
        // scales, afloat in its own light.
        static const char* const kScales[] = {"#e84a28", "#3a8ad8", "#3aa85a",
                                              "#9a5ad8", "#e8f0f8", "#4a3a5a"};
        C scale = Hex(kScales[rng.Int(6)]);
        const double ax = x + W * rng.Range(0.42, 0.58), ab = ground + H * 0.2;
        C stone = Mix(l.night ? Hex("#4a4a58") : Hex("#a8a090"), l.haze, 0.15);
        for (int i = 0; i < 7; ++i) {  // the ring, the farther stones smaller
            double a = M_PI * (1.1 + i * 0.8 / 6), r = W * 0.3;
            double sx = ax + std::cos(a) * r, sy = ab - H * 0.06 + std::sin(a) * H * 0.05;
            double sh = H * 0.12, sw = W * 0.025;
            c.VGradient(sx - sw / 2, sy - sh, sw, sh, Shade(stone, 1.1), Shade(stone, 0.6));
        }
        c.RadialGlow(ax, ab - H * 0.25, W * 0.3, {scale.r, scale.g, scale.b, 0.35},
                     {scale.r, scale.g, scale.b, 0});
        cairo_move_to(cr, ax - W * 0.02, ab - H * 0.12);  // a beam to the sky
        cairo_line_to(cr, ax + W * 0.02, ab - H * 0.12);
        cairo_line_to(cr, ax + W * 0.05, y);
        cairo_line_to(cr, ax - W * 0.05, y);
        cairo_close_path(cr);
        c.Colour({scale.r, scale.g, scale.b, 0.16});
        cairo_fill(cr);
        for (int s = 0; s < 3; ++s) {
            double sw = W * (0.12 + s * 0.06), sy = ab - H * 0.09 + s * H * 0.03;
            c.VGradient(ax - sw / 2, sy, sw, H * 0.03, Shade(stone, 1.2), Shade(stone, 0.7));
        }
        // The scale: a rounded shield shape with its ridges.
        double sy = ab - H * 0.25, ss = H * 0.06;
        cairo_move_to(cr, ax, sy - ss);
        cairo_curve_to(cr, ax + ss * 0.9, sy - ss * 0.9, ax + ss * 0.8, sy + ss * 0.3, ax, sy + ss);
        cairo_curve_to(cr, ax - ss * 0.8, sy + ss * 0.3, ax - ss * 0.9, sy - ss * 0.9, ax, sy - ss);
        c.Colour(scale);
        cairo_fill_preserve(cr);
        c.Colour({1, 1, 1, 0.7});
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        for (double k : {-0.35, 0.0, 0.35}) {
            cairo_move_to(cr, ax + k * ss, sy - ss * 0.7);
            cairo_line_to(cr, ax + k * ss * 0.5, sy + ss * 0.6);
        }
        c.Colour({1, 1, 1, 0.35});
        cairo_stroke(cr);
        for (int i = 0; i < 30; ++i)  // motes of light rising
            c.FillRect(ax + W * rng.Range(-0.08, 0.08), sy + H * rng.Range(-0.3, 0.15), 1.5, 1.5,
                       {Mix(scale, {1, 1, 1, 1}, 0.5).r, Mix(scale, {1, 1, 1, 1}, 0.5).g,
                        Mix(scale, {1, 1, 1, 1}, 0.5).b, rng.Range(0.3, 0.9)});
        // A keeper kneels at the foot of the steps.
        Person(c, ax - W * 0.1, ab + H * 0.02, H * 0.09, {0.06, 0.05, 0.06, 1}, 2, rng);
    }
}

void CIllustration::Burning() const {
    if (w.Has("burning")) {
        // The sky over the fire glows, the houses burn under columns of smoke, people flee.
        c.VGradient(x, horizon - H * 0.35, W, H * 0.4, {1, 0.35, 0.1, 0}, {1, 0.4, 0.12, 0.4});
        const bool houses = w.Has("village") || w.Has("town");
        int n = houses ? 7 : 9;
        for (int i = 0; i < n; ++i) {
            double t = (i % 3) / 2.0;
            double hx = x + W * (0.08 + 0.84 * (i + rng.Range(-0.3, 0.3)) / (n - 1)),
                   hy = ground + H * (0.1 + 0.08 * t), hs = H * (0.05 + 0.035 * t);
            double flame = hs * rng.Range(1.4, 2.6);
            if (houses) {
                C wallC = l.night ? Hex("#2a1c16") : Hex("#4a3428");
                c.FillRect(hx - hs, hy - hs, hs * 2, hs, wallC);
                c.FillRect(hx - hs * 0.6, hy - hs * 0.6, hs * 0.35, hs * 0.35, Hex("#ffb040"));
                c.FillRect(hx + hs * 0.2, hy - hs * 0.7, hs * 0.3, hs * 0.7, Hex("#ff8a20"));
                if (rng.Chance(0.35)) {  // a roof fallen in: bare beams
                    cairo_move_to(cr, hx - hs * 1.1, hy - hs);
                    cairo_line_to(cr, hx - hs * 0.2, hy - hs * 1.7);
                    cairo_move_to(cr, hx + hs * 1.1, hy - hs);
                    cairo_line_to(cr, hx + hs * 0.4, hy - hs * 1.5);
                    c.Colour(Hex("#120806"));
                    cairo_set_line_width(cr, std::max(1.5, hs * 0.12));
                    cairo_stroke(cr);
                } else {
                    cairo_move_to(cr, hx - hs * 1.25, hy - hs);
                    cairo_line_to(cr, hx - hs * 0.1, hy - hs * 1.8);
                    cairo_line_to(cr, hx + hs * 1.25, hy - hs);
                    c.Colour(Hex("#1a0e0a"));
                    cairo_fill(cr);
                }
                Flames(c, hx, hy - hs * 1.1, hs * 2.2, flame, 0.4, rng);
            } else {  // trees ablaze
                Tree(c, hx, hy, hs * 2.4, Hex("#140a08"));
                Flames(c, hx, hy - hs * 0.3, hs * 1.3, flame * 1.2, 0.3, rng);
            }
            if (i % 2 == 0)
                Billow(c, hx, hy - hs - flame * 0.7, H * rng.Range(0.4, 0.6), rng.Range(40, 90),
                       {0.12, 0.09, 0.09}, rng);
        }
        for (int i = 0; i < 120; ++i)  // embers
            c.FillRect(x + W * rng.Uniform(), y + H * rng.Range(0.15, 0.85), 1.6, 1.6,
                       {1, rng.Range(0.4, 0.85), 0.2, rng.Range(0.4, 1)});
        // The ground lit red, and those who run from it.
        c.VGradient(x, ground + H * 0.05, W, H * 0.2, {1, 0.4, 0.1, 0.3}, {1, 0.3, 0.1, 0});
        for (int i = 0; i < 6; ++i)
            Person(c, x + W * rng.Range(0.1, 0.9),
                   std::min(y + H * 0.97, ground + H * rng.Range(0.22, 0.3)),
                   H * rng.Range(0.08, 0.12), {0.05, 0.03, 0.03, 1}, 1, rng);
    }
}

void CIllustration::Lair() const {
    if (w.Has("lair")) {
        // A wall of rock with a cave in it; the hoard glitters within, and the dragon lies
        // across its gold with its head out in the light, one eye open.
        static const char* const kHides[] = {"#5a1a14", "#1a3a4a", "#2a3a1a", "#3a2050"};
        C hide = snow ? Hex("#c8d4e0") : Hex(kHides[rng.Int(4)]);
        if (l.night) hide = Shade(hide, 0.6);
        C rock = Mix(Shade(nearC, 0.9), Hex("#2a2420"), 0.5);
        const double cx = x + W * rng.Range(0.42, 0.58), cb = y + H * 0.82;
        const double cw = W * 0.46, ch = H * 0.44;
        cairo_move_to(cr, x, y + H);  // the rock face
        cairo_line_to(cr, x, cb - ch * 1.25);
        for (double px = 0; px <= W; px += 8)
            cairo_line_to(cr, x + px,
                          cb - ch * (1.25 + 0.35 * FractalNoise(px / 90, 2.1, seed + 77, 4) -
                                     0.25 * std::sin(px / W * M_PI)));
        cairo_line_to(cr, x + W, y + H);
        cairo_close_path(cr);
        c.Colour(rock);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        c.VGradient(x, cb - ch * 1.7, W, ch * 0.5, {l.sun.r, l.sun.g, l.sun.b, 0.18},
                    {l.sun.r, l.sun.g, l.sun.b, 0});
        Speckle(c, x, y, W, H, 2500, rng);
        cairo_restore(cr);
        auto mouth = [&]() {
            cairo_move_to(cr, cx - cw / 2, cb);
            cairo_curve_to(cr, cx - cw / 2, cb - ch * 0.9, cx - cw * 0.2, cb - ch, cx, cb - ch);
            cairo_curve_to(cr, cx + cw * 0.25, cb - ch, cx + cw / 2, cb - ch * 0.85, cx + cw / 2,
                           cb);
            cairo_close_path(cr);
        };
        mouth();
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cb, 0, cx, cb, cw * 0.6);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.22, 0.08);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.02, 0.02);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_save(cr);
        mouth();
        cairo_clip(cr);
        // The hoard: a mound of gold, cups and coins catching the light.
        cairo_move_to(cr, cx - cw * 0.5, cb);
        cairo_curve_to(cr, cx - cw * 0.3, cb - ch * 0.3, cx + cw * 0.2, cb - ch * 0.35,
                       cx + cw * 0.5, cb - ch * 0.05);
        cairo_line_to(cr, cx + cw * 0.5, cb);
        cairo_close_path(cr);
        c.Colour(Hex("#a87a20"));
        cairo_fill(cr);
        for (int i = 0; i < 160; ++i) {
            double gx = cx + cw * rng.Range(-0.45, 0.45), gy = cb - ch * rng.Range(0, 0.26);
            c.FillRect(gx, gy, 2, 1.5, rng.Chance(0.3) ? Hex("#fff0a0") : Hex("#e0b040"));
        }
        // The coiled body lying over the gold, and a folded wing above it.
        for (int i = 0; i < 26; ++i) {
            double t = i / 25.0, bx = cx + cw * (0.3 - 0.65 * t),
                   by = cb - ch * (0.22 + 0.12 * std::sin(t * M_PI * 1.5)),
                   r = ch * (0.16 - 0.1 * t);
            cairo_arc(cr, bx, by, r, 0, 2 * M_PI);
            c.Colour(Shade(hide, 0.75));
            cairo_fill(cr);
            cairo_arc(cr, bx - r * 0.2, by - r * 0.35, r * 0.55, 0, 2 * M_PI);
            c.Colour({1, 1, 1, 0.06});
            cairo_fill(cr);
        }
        // The folded wing: a membrane hung between its finger bones, its edge scalloped.
        const double wx = cx + cw * 0.02, wy = cb - ch * 0.36, tipX = cx + cw * 0.24,
                     tipY = cb - ch * 0.74;
        cairo_move_to(cr, wx, wy);
        cairo_line_to(cr, tipX, tipY);
        for (int k = 0; k < 4; ++k) {
            double ex = tipX + cw * (0.05 + 0.035 * k), ey = tipY + ch * (0.18 + 0.14 * k);
            double px = (tipX + ex) / 2 - cw * 0.03, py = (tipY + ey) / 2;
            cairo_line_to(cr, ex, ey);
            if (k < 3)
                cairo_curve_to(cr, px, py + ch * 0.08, ex - cw * 0.04, ey, ex - cw * 0.02,
                               ey + ch * 0.02);
        }
        cairo_line_to(cr, wx + cw * 0.14, wy + ch * 0.04);
        cairo_close_path(cr);
        c.Colour(Shade(hide, 0.6));
        cairo_fill(cr);
        for (int k = 0; k < 4; ++k) {  // the bones
            cairo_move_to(cr, tipX, tipY);
            cairo_line_to(cr, tipX + cw * (0.05 + 0.035 * k), tipY + ch * (0.18 + 0.14 * k));
        }
        cairo_move_to(cr, wx, wy);
        cairo_line_to(cr, tipX, tipY);
        c.Colour(Shade(hide, 0.4));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
        // The neck reaches out of the cave; the head rests on the threshold.
        double hx = cx - cw * 0.42, hy = cb - ch * 0.08, hs = ch * 0.22;
        for (int i = 0; i < 18; ++i) {
            double t = i / 17.0;
            double nx = cx - cw * (0.15 + 0.22 * t), ny = cb - ch * (0.3 - 0.22 * t * t);
            cairo_arc(cr, nx, ny, hs * (0.42 - 0.12 * t), 0, 2 * M_PI);
            c.Colour(hide);
            cairo_fill(cr);
        }
        cairo_move_to(cr, hx + hs * 0.5, hy - hs * 0.45);
        cairo_curve_to(cr, hx, hy - hs * 0.6, hx - hs * 0.7, hy - hs * 0.35, hx - hs * 1.2,
                       hy - hs * 0.1);
        cairo_line_to(cr, hx - hs * 1.25, hy + hs * 0.12);
        cairo_curve_to(cr, hx - hs * 0.6, hy + hs * 0.25, hx, hy + hs * 0.3, hx + hs * 0.5,
                       hy + hs * 0.2);
        cairo_close_path(cr);
        c.Colour(hide);
        cairo_fill(cr);
        for (double k : {0.0, 0.25}) {  // horns swept back
            cairo_move_to(cr, hx + hs * (0.1 + k), hy - hs * 0.45);
            cairo_curve_to(cr, hx + hs * (0.4 + k), hy - hs * 0.8, hx + hs * (0.7 + k),
                           hy - hs * 0.85, hx + hs * (0.95 + k), hy - hs * 0.8);
            cairo_line_to(cr, hx + hs * (0.3 + k), hy - hs * 0.35);
            cairo_close_path(cr);
            c.Colour(Hex("#d8ccb0"));
            cairo_fill(cr);
        }
        c.RadialGlow(hx - hs * 0.2, hy - hs * 0.22, hs * 0.5, {1, 0.8, 0.2, 0.8}, {1, 0.5, 0.1, 0});
        cairo_arc(cr, hx - hs * 0.2, hy - hs * 0.22, hs * 0.08, 0, 2 * M_PI);  // the open eye
        c.Colour(Hex("#fff060"));
        cairo_fill(cr);
        c.FillRect(hx - hs * 0.21, hy - hs * 0.3, hs * 0.025, hs * 0.16, Hex("#201000"));
        Smoke(c, hx - hs * 1.2, hy - hs * 0.05, H * 0.18, -30, {0.5, 0.48, 0.45}, rng);
        // Bones of those who came for the gold.
        for (int i = 0; i < 9; ++i) {
            double bx = x + W * rng.Range(0.1, 0.9), by = y + H * rng.Range(0.86, 0.97);
            if (rng.Chance(0.3)) {
                cairo_arc(cr, bx, by - 3, 4, 0, 2 * M_PI);  // a skull
            } else {
                double a = rng.Range(0, M_PI), len = rng.Range(8, 18);
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + std::cos(a) * len, by - std::sin(a) * len * 0.3);
                c.Colour(Hex("#cfc4a8"));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
                continue;
            }
            c.Colour(Hex("#cfc4a8"));
            cairo_fill(cr);
        }
    }
}

void CIllustration::Aftermath() const {
    if (w.Has("aftermath")) {
        // The field when the fighting is done: the fallen where they fell, spears and arrows
        // standing in the earth, a torn banner, the smoke of the last fires and the crows.
        C body = l.night ? Hex("#06070c") : Hex("#1a120e");
        C earth = Mix(Hex("#4a3424"), l.haze, l.night ? 0.5 : 0.2);
        c.VGradient(x, ground, W, y + H - ground, {earth.r, earth.g, earth.b, 0.25},
                    {earth.r, earth.g, earth.b, 0.45});
        for (int i = 0; i < 26; ++i) {  // the ground churned to mud
            double t = rng.Uniform(), ex = x + W * rng.Uniform(),
                   ey = ground + H * (0.05 + 0.35 * t);
            cairo_save(cr);
            cairo_translate(cr, ex, ey);
            cairo_scale(cr, W * (0.06 + 0.12 * t), H * (0.01 + 0.03 * t));
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            c.Colour({earth.r, earth.g, earth.b, 0.5});
            cairo_fill(cr);
        }
        for (int i = 0; i < 30; ++i) {
            double t = rng.Uniform();
            double fy = ground + H * (0.08 + 0.32 * t), fh = H * (0.06 + 0.18 * t);
            Fallen(c, x + W * rng.Uniform(), fy, fh, Mix(Mix(l.haze, body, 0.6), body, t), rng);
        }
        for (int i = 0; i < 40; ++i) {
            double t = rng.Uniform();
            double sx = x + W * rng.Uniform(), sy = ground + H * (0.08 + 0.32 * t);
            double len = H * (0.03 + 0.1 * t);
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx + rng.Range(-0.5, 0.5) * len, sy - len);
            c.Colour(Mix(Mix(l.haze, body, 0.5), body, t));
            cairo_set_line_width(cr, 0.8 + t * 1.2);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 3; ++i) {  // banners leaning, their cloth torn
            double bx = x + W * rng.Range(0.15, 0.85), by = ground + H * rng.Range(0.12, 0.3);
            double bh = H * rng.Range(0.14, 0.24), lean = rng.Range(-0.35, 0.35);
            double tx = bx + lean * bh, ty = by - bh;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, tx, ty);
            c.Colour(body);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_move_to(cr, tx, ty);
            cairo_line_to(cr, tx + bh * 0.3, ty + bh * 0.05);
            cairo_line_to(cr, tx + bh * 0.22, ty + bh * 0.14);
            cairo_line_to(cr, tx + bh * 0.28, ty + bh * 0.22);
            cairo_line_to(cr, tx + lean * bh * -0.3, ty + bh * 0.3);
            cairo_close_path(cr);
            c.Colour(Shade(i % 2 ? pal::kCinnabar : Hex("#2a4a8a"), 0.7));
            cairo_fill(cr);
        }
        for (int i = 0; i < 3; ++i)
            Billow(c, x + W * rng.Range(0.1, 0.9), ground + H * rng.Range(0.05, 0.12),
                   H * rng.Range(0.25, 0.4), rng.Range(20, 50), {0.3, 0.28, 0.26}, rng);
        Birds(c, x, y, W, H * 0.8, {0.05, 0.04, 0.04, 1}, rng);
        Birds(c, x, y, W, H * 0.8, {0.05, 0.04, 0.04, 1}, rng);
        // One still standing, looking over it.
        Person(c, x + W * rng.Range(0.6, 0.8), y + H * 0.93, H * 0.2, {0.04, 0.03, 0.03, 1}, 2,
               rng);
    }
}

void CIllustration::Pyre() const {
    if (w.Has("pyre")) {
        // The pyre of logs with the shrouded dead on it, burning; the mourners stand about it
        // under white streamers.
        const double px = x + W * rng.Range(0.42, 0.58), pb = ground + H * 0.2, pw = W * 0.2;
        for (double s : {-1.0, 1.0})
            for (int i = 0; i < 3; ++i)
                Streamer(c, px + s * W * (0.2 + i * 0.11), pb - H * 0.02 * i, H * (0.32 - i * 0.04),
                         Mix(Hex("#f0ece0"), l.haze, 0.2), rng);
        for (int row = 0; row < 5; ++row) {  // the logs, crossed
            double ry = pb - row * H * 0.022, rw = pw * (1 - row * 0.1);
            c.VGradient(px - rw / 2, ry - H * 0.02, rw, H * 0.02, Hex("#6a4a2a"), Hex("#2a1a0c"));
            for (int k = 0; k < 8; ++k)
                cairo_arc(cr, px - rw / 2 + rw * (k + 0.5) / 8, ry - H * 0.01, H * 0.007, 0,
                          2 * M_PI);
            c.Colour(Hex("#8a6a40"));
            cairo_fill(cr);
        }
        double by = pb - H * 0.12;
        cairo_save(cr);  // the shrouded dead
        cairo_translate(cr, px, by);
        cairo_scale(cr, pw * 0.34, H * 0.016);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        c.Colour(Hex("#ece4d0"));
        cairo_fill(cr);
        Flames(c, px - pw * 0.3, pb - H * 0.04, pw * 0.4, H * 0.26, 0.2, rng);
        Flames(c, px + pw * 0.32, pb - H * 0.03, pw * 0.35, H * 0.2, 0.2, rng);
        Flames(c, px, pb - H * 0.1, pw * 0.3, H * 0.12, 0.1, rng);
        Billow(c, px, by - H * 0.2, H * 0.5, 30, {0.3, 0.28, 0.3}, rng);
        for (int i = 0; i < 50; ++i)
            c.FillRect(px + W * rng.Range(-0.12, 0.2), y + H * rng.Range(0.15, 0.6), 1.5, 1.5,
                       {1, rng.Range(0.5, 0.9), 0.3, rng.Range(0.4, 1)});
        // The mourners, heads bowed, in an arc before the fire.
        C dark = Hex("#0a0808");
        for (int i = 0; i < 14; ++i) {
            double a = M_PI * (0.12 + 0.76 * i / 13.0);
            double mx = px - std::cos(a) * W * 0.34, my = pb + std::sin(a) * H * 0.2;
            double t = (my - pb) / (H * 0.2);
            Person(c, mx, my, H * (0.08 + 0.08 * t), Mix(Shade(nearC, 0.6), dark, t),
                   i % 4 == 1 ? 2 : 0, rng);
        }
    }
}

void CIllustration::Grave() const {
    if (w.Has("grave")) {
        // A fresh mound with its stone, a sword planted before it and flowers laid down; the
        // mourners stand apart, and incense rises.
        const double gx = x + W * rng.Range(0.4, 0.6), gb = ground + H * 0.22;
        C earth = Mix(Hex("#4a3a2a"), nearC, 0.3);
        if (l.night) earth = Shade(earth, 0.5);
        cairo_save(cr);
        cairo_translate(cr, gx, gb);
        cairo_scale(cr, W * 0.14, H * 0.06);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        c.Colour(earth);
        cairo_fill(cr);
        C stone = Mix(l.night ? Hex("#5a5a66") : Hex("#b0aaa0"), l.sun, l.dusk ? 0.2 : 0);
        double sw = W * 0.06, sh = H * 0.17, sx = gx, st = gb - H * 0.05 - sh;
        cairo_move_to(cr, sx - sw / 2, st + sh);
        cairo_line_to(cr, sx - sw / 2, st + sw * 0.3);
        cairo_curve_to(cr, sx - sw / 2, st, sx + sw / 2, st, sx + sw / 2, st + sw * 0.3);
        cairo_line_to(cr, sx + sw / 2, st + sh);
        cairo_close_path(cr);
        c.Colour(stone);
        cairo_fill(cr);
        c.FillRect(sx + sw * 0.15, st + sw * 0.2, sw * 0.35, sh - sw * 0.2, {0, 0, 0, 0.22});
        for (int k = 0; k < 5; ++k)  // the carved name, too far to read
            c.FillRect(sx - sw * 0.08, st + sh * (0.25 + k * 0.12), sw * 0.16, sh * 0.06,
                       Shade(stone, 0.55));
        c.FillRect(gx + W * 0.07, gb - H * 0.17, 2.5, H * 0.14, Hex("#c8c8d0"));  // the sword
        c.FillRect(gx + W * 0.07 - 6, gb - H * 0.14, 14.5, 2.5, pal::kGoldDark);
        for (int i = 0; i < 40; ++i) {  // flowers
            cairo_arc(cr, gx + W * rng.Range(-0.12, 0.12), gb - H * rng.Range(0.0, 0.04),
                      rng.Range(1.2, 2.6), 0, 2 * M_PI);
            c.Colour(rng.Chance(0.6) ? Hex("#f4f0e8") : Hex("#e8d050"));
            cairo_fill(cr);
        }
        for (double s : {-0.04, 0.04}) {  // incense sticks and their smoke
            c.FillRect(gx + W * s, gb - H * 0.06, 1.2, H * 0.03, Hex("#8a2a1a"));
            c.FillRect(gx + W * s - 0.5, gb - H * 0.062, 2, 2, Hex("#ff8030"));
            Smoke(c, gx + W * s, gb - H * 0.065, H * 0.3, 18, {0.75, 0.75, 0.78}, rng);
        }
        for (double s : {-1.0, 1.0})
            Streamer(c, gx + s * W * 0.2, gb - H * 0.02, H * 0.3, Mix(Hex("#f0ece0"), l.haze, 0.2),
                     rng);
        C dark = Hex("#0c0a0a");
        for (int i = 0; i < 9; ++i) {
            double s = i % 2 ? 1 : -1, t = rng.Range(0.2, 1);
            Person(c, gx + s * W * (0.24 + 0.12 * t + 0.05 * std::floor(i / 2.0)),
                   gb + H * 0.08 * t, H * (0.12 + 0.08 * t), Mix(Shade(nearC, 0.6), dark, t),
                   i == 4 ? 2 : 0, rng);
        }
        if (!l.night) {  // a lone tree keeps watch over the grave
            LeafTree(c, gx - W * 0.32, gb - H * 0.08, H * 0.3, Mix(Hex("#1a2a18"), l.haze, 0.2),
                     rng);
        }
    }
}

void CIllustration::Voyage() const {
    if (w.Has("ship")) {
        // A great ship close by, under full sail, cutting a wave; gulls over it.
        const double sx = x + W * rng.Range(0.4, 0.6), wl = waterLine + H * 0.2, s = H * 0.16;
        C hull = l.night ? Hex("#1a120c") : Hex("#4a2e1a");
        C sail = l.night ? Hex("#8a8a9a") : l.dusk ? Hex("#f0c8a0") : Hex("#f4ece0");
        if (l.storm) sail = Hex("#b8b4a8");
        double roll = l.storm ? 0.08 : 0.02;
        cairo_save(cr);
        cairo_translate(cr, sx, wl);
        cairo_rotate(cr, roll);
        // Masts and sails, the middle one tallest, each sail bellied by the wind.
        for (int m = 0; m < 3; ++m) {
            double mx = (m - 1) * s * 1.05, mh = s * (m == 1 ? 2.5 : 2.0);
            c.FillRect(mx - 1.5, -s * 0.45 - mh, 3, mh, Shade(hull, 0.8));
            for (int k = 0; k < 3; ++k) {
                double top = -s * 0.45 - mh * (0.95 - k * 0.3), hgt = mh * 0.26;
                double sw = s * (0.5 - k * 0.0 + (m == 1 ? 0.12 : 0));
                cairo_move_to(cr, mx - sw, top);
                cairo_line_to(cr, mx + sw, top);
                cairo_curve_to(cr, mx + sw * 1.15, top + hgt * 0.5, mx + sw * 1.1, top + hgt * 0.8,
                               mx + sw, top + hgt);
                cairo_line_to(cr, mx - sw, top + hgt);
                cairo_curve_to(cr, mx - sw * 0.8, top + hgt * 0.7, mx - sw * 0.85, top + hgt * 0.3,
                               mx - sw, top);
                cairo_close_path(cr);
                cairo_pattern_t* p = cairo_pattern_create_linear(mx - sw, 0, mx + sw, 0);
                cairo_pattern_add_color_stop_rgb(p, 0, sail.r, sail.g, sail.b);
                C sh = Shade(sail, 0.72);
                cairo_pattern_add_color_stop_rgb(p, 1, sh.r, sh.g, sh.b);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                c.FillRect(mx - sw - 2, top - 1.5, sw * 2 + 4, 3, Shade(hull, 0.7));
            }
            cairo_move_to(cr, mx, -s * 0.45 - mh);  // the pennant
            cairo_line_to(cr, mx - s * 0.5, -s * 0.4 - mh);
            cairo_line_to(cr, mx, -s * 0.35 - mh);
            c.Colour(pal::kCinnabar);
            cairo_fill(cr);
        }
        cairo_move_to(cr, -s * 1.7, -s * 0.7);  // rigging from bow to stern
        cairo_line_to(cr, 0, -s * 2.95);
        cairo_line_to(cr, s * 2.0, -s * 0.55);
        c.Colour({0.1, 0.08, 0.06, 0.7});
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        // The hull: a high stern, a long bow and a row of ports.
        cairo_move_to(cr, -s * 1.9, -s * 0.75);
        cairo_line_to(cr, -s * 1.3, -s * 0.5);
        cairo_line_to(cr, s * 1.6, -s * 0.45);
        cairo_line_to(cr, s * 2.3, -s * 0.7);
        cairo_curve_to(cr, s * 2.0, -s * 0.1, s * 1.5, s * 0.12, s * 0.9, s * 0.15);
        cairo_line_to(cr, -s * 1.2, s * 0.15);
        cairo_curve_to(cr, -s * 1.6, s * 0.05, -s * 1.8, -s * 0.3, -s * 1.9, -s * 0.75);
        cairo_close_path(cr);
        c.Colour(hull);
        cairo_fill(cr);
        c.FillRect(-s * 1.3, -s * 0.42, s * 2.9, s * 0.05, pal::kGoldDark);
        for (int k = 0; k < 9; ++k)
            c.FillRect(-s * 1.1 + k * s * 0.3, -s * 0.28, s * 0.08, s * 0.07,
                       l.night ? Hex("#ffc060") : Hex("#140c08"));
        cairo_restore(cr);
        // The bow wave and the foam along the side.
        for (int i = 0; i < 60; ++i) {
            double fx = sx + s * rng.Range(-1.6, 2.4), fy = wl + s * rng.Range(0.05, 0.3);
            cairo_save(cr);
            cairo_translate(cr, fx, fy);
            cairo_scale(cr, rng.Range(4, 12), rng.Range(1, 2.5));
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            c.Colour({1, 1, 1, rng.Range(0.2, 0.6)});
            cairo_fill(cr);
        }
        for (int i = 0; i < 30; ++i) {  // swell in the foreground
            double fx = x + W * rng.Uniform(), fy = wl + H * rng.Range(0.06, 0.25);
            cairo_move_to(cr, fx, fy);
            cairo_curve_to(cr, fx + 10, fy - 5, fx + 24, fy - 5, fx + 34, fy);
            c.Colour({1, 1, 1, 0.25});
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        if (l.storm) {  // heavy seas: dark swells breaking white in front of her
            for (int row = 0; row < 3; ++row) {
                double t = row / 2.0, by = wl + H * (0.06 + 0.09 * row),
                       amp = H * (0.02 + 0.03 * t);
                cairo_move_to(cr, x, y + H);
                for (double px = 0; px <= W; px += 4)
                    cairo_line_to(
                        cr, x + px,
                        by - amp * std::fabs(std::sin(px / (W * (0.12 + 0.05 * t)) + row * 1.7)));
                cairo_line_to(cr, x + W, y + H);
                cairo_close_path(cr);
                c.Colour(Mix(Shade(l.water, 0.8), Hex("#101820"), 0.3 + 0.3 * t));
                cairo_fill(cr);
                for (int k = 0; k < 40; ++k) {
                    double fx = x + W * rng.Uniform();
                    double fy =
                        by -
                        amp * std::fabs(std::sin((fx - x) / (W * (0.12 + 0.05 * t)) + row * 1.7));
                    c.FillRect(fx, fy, rng.Range(3, 10), 1.5, {1, 1, 1, 0.45});
                }
            }
        }
        if (!l.night && !l.storm) Birds(c, x, y, W, H * 0.6, {0.95, 0.95, 0.95, 1}, rng);
    }
}

void CIllustration::Burnt() const {
    if (w.Has("burnt")) {
        // A forest after the fire: ash for ground, rows of black trunks broken off, the last
        // smoke, ash falling; and near at hand one green shoot.
        C ash = Mix(Hex("#5a5452"), l.haze, 0.2);
        if (l.night) ash = Shade(ash, 0.5);
        c.VGradient(x, ground, W, y + H - ground, {ash.r, ash.g, ash.b, 0.75},
                    {ash.r * 0.6, ash.g * 0.6, ash.b * 0.6, 0.85});
        for (int row = 0; row < 4; ++row) {
            double t = row / 3.0, gy = ground + H * (0.02 + 0.1 * t * t);
            C col = Mix(Mix(Hex("#0c0a0a"), l.haze, 0.55), Hex("#0c0a0a"), t);
            for (int i = 0; i < 22 - row * 4; ++i) {
                double tx = x + W * rng.Range(-0.02, 1.02),
                       th = H * (0.08 + 0.3 * t) * rng.Range(0.6, 1.2);
                double tw = th * 0.05;
                cairo_move_to(cr, tx - tw, gy);
                cairo_line_to(cr, tx - tw * 0.4, gy - th);
                cairo_line_to(cr, tx + tw * 0.1, gy - th * 0.92);  // snapped off
                cairo_line_to(cr, tx + tw * 0.5, gy - th * 0.97);
                cairo_line_to(cr, tx + tw, gy);
                cairo_close_path(cr);
                c.Colour(col);
                cairo_fill(cr);
                for (int b = 0; b < 3; ++b) {  // stubs of branches
                    double by = gy - th * rng.Range(0.4, 0.85), dir = rng.Chance(0.5) ? 1 : -1;
                    cairo_move_to(cr, tx, by);
                    cairo_line_to(cr, tx + dir * th * rng.Range(0.1, 0.22), by - th * 0.08);
                }
                cairo_set_line_width(cr, std::max(0.8, tw * 0.5));
                cairo_stroke(cr);
                if (row == 3 && rng.Chance(0.3))  // embers still in the wood
                    c.FillRect(tx - 1, gy - th * rng.Range(0.1, 0.5), 2, 3, Hex("#ff6020"));
            }
            Mist(c, x, W, gy, H * 0.03, l.haze, 0.2 * (1 - t));
        }
        for (int i = 0; i < 3; ++i)
            Billow(c, x + W * rng.Range(0.1, 0.9), ground + H * 0.1, H * 0.35, 20,
                   {0.35, 0.33, 0.32}, rng);
        for (int i = 0; i < 160; ++i)  // falling ash
            c.FillRect(x + W * rng.Uniform(), y + H * rng.Uniform(), 1.5, 1.5,
                       {0.85, 0.83, 0.8, rng.Range(0.3, 0.7)});
        // The green shoot, in a little light of its own.
        double sx = x + W * rng.Range(0.4, 0.6), sy = y + H * 0.9;
        c.RadialGlow(sx, sy - H * 0.03, H * 0.09, {0.8, 1, 0.6, 0.3}, {0.8, 1, 0.6, 0});
        cairo_move_to(cr, sx, sy);
        cairo_curve_to(cr, sx - 2, sy - H * 0.02, sx + 2, sy - H * 0.04, sx, sy - H * 0.055);
        c.Colour(Hex("#4aa83a"));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (double dir : {-1.0, 1.0}) {
            cairo_save(cr);
            cairo_translate(cr, sx + dir * H * 0.014, sy - H * 0.05);
            cairo_rotate(cr, dir * 0.5);
            cairo_scale(cr, H * 0.016, H * 0.007);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            c.Colour(Hex("#6ad04a"));
            cairo_fill(cr);
        }
    }
}

void CIllustration::Mine() const {
    if (w.Has("mine")) {
        // A mine's mouth in the mountainside: timbers, a lamp, rails and a cart of ore; heaps
        // of spoil, and among the ore the black stones that glow.
        const double mx = x + W * rng.Range(0.38, 0.55), mb = ground + H * 0.16;
        C rock = Mix(Shade(nearC, 0.8), Hex("#3a302a"), 0.5);
        cairo_move_to(cr, mx - W * 0.4, mb + H * 0.02);  // the spur of rock it is cut into
        cairo_curve_to(cr, mx - W * 0.3, mb - H * 0.3, mx - W * 0.1, mb - H * 0.36, mx + W * 0.05,
                       mb - H * 0.34);
        cairo_curve_to(cr, mx + W * 0.2, mb - H * 0.3, mx + W * 0.35, mb - H * 0.15, mx + W * 0.45,
                       mb + H * 0.02);
        cairo_close_path(cr);
        c.Colour(rock);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        Speckle(c, x, y, W, H, 2000, rng);
        c.VGradient(x, mb - H * 0.36, W, H * 0.12, {l.sun.r, l.sun.g, l.sun.b, 0.2},
                    {l.sun.r, l.sun.g, l.sun.b, 0});
        cairo_restore(cr);
        const double ow = W * 0.1, oh = H * 0.15;
        c.FillRect(mx - ow / 2, mb - oh, ow, oh, Hex("#060404"));
        c.RadialGlow(mx, mb - oh * 0.3, ow * 0.8, {1, 0.6, 0.25, 0.35}, {1, 0.5, 0.2, 0});
        C timber = Hex("#5a3a1c");
        c.FillRect(mx - ow / 2 - 5, mb - oh, 6, oh, timber);
        c.FillRect(mx + ow / 2 - 1, mb - oh, 6, oh, timber);
        c.FillRect(mx - ow / 2 - 10, mb - oh - 6, ow + 20, 7, Shade(timber, 0.8));
        Lantern(c, mx + ow / 2 + 10, mb - oh * 0.7, H * 0.012, true);
        // Rails out of the dark to the viewer.
        for (double s : {-1.0, 1.0}) {
            cairo_move_to(cr, mx + s * ow * 0.2, mb);
            cairo_line_to(cr, mx + s * W * 0.09 + W * 0.1, y + H);
        }
        c.Colour(Hex("#2a2624"));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int k = 0; k < 9; ++k) {
            double t = std::pow(k / 8.0, 1.6), ty = mb + (y + H - mb) * t;
            double half = ow * 0.25 + W * 0.1 * t, cxr = mx + W * 0.1 * t;
            c.FillRect(cxr - half, ty, half * 2, 1.5 + 3 * t, Shade(timber, 0.7));
        }
        // The cart on the rails, heaped with ore.
        double cx = mx + W * 0.05, cy = mb + (y + H - mb) * 0.45, cw = W * 0.09;
        c.FillRect(cx - cw / 2, cy - cw * 0.4, cw, cw * 0.4, Hex("#3a2a1a"));
        for (double s : {-0.3, 0.3}) {
            cairo_arc(cr, cx + s * cw, cy, cw * 0.1, 0, 2 * M_PI);
            c.Colour(Hex("#1a1410"));
            cairo_fill(cr);
        }
        for (int i = 0; i < 8; ++i) {
            cairo_arc(cr, cx + cw * rng.Range(-0.4, 0.4), cy - cw * 0.42,
                      cw * rng.Range(0.06, 0.12), M_PI, 2 * M_PI);
            c.Colour(i % 3 == 0 ? Hex("#1a1020") : Hex("#6a6058"));
            cairo_fill(cr);
        }
        // Heaps of spoil, and the black stones glowing violet among them.
        for (double s : {-1.0, 1.0}) {
            double hx = mx + s * W * 0.24, hy = mb + H * 0.1;
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            cairo_scale(cr, W * 0.1, H * 0.06);
            cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
            cairo_restore(cr);
            c.Colour(Mix(rock, Hex("#6a5a4a"), 0.4));
            cairo_fill(cr);
            for (int k = 0; k < 3; ++k) {
                double sx = hx + W * rng.Range(-0.06, 0.06), sy = hy - H * rng.Range(0.005, 0.03);
                c.RadialGlow(sx, sy, H * 0.025, {0.7, 0.3, 1, 0.5}, {0.5, 0.2, 0.8, 0});
                cairo_arc(cr, sx, sy, H * 0.007, 0, 2 * M_PI);
                c.Colour(Hex("#140a1c"));
                cairo_fill(cr);
            }
        }
        for (int i = 0; i < 4; ++i)  // miners with their picks
            Person(c, mx + W * rng.Range(-0.3, 0.3), mb + H * rng.Range(0.06, 0.2),
                   H * rng.Range(0.08, 0.12), {0.06, 0.05, 0.04, 1}, 2, rng);
    }
}

void CIllustration::Sandstorm() const {
    if (w.Has("sandstorm")) {
        // A wall of sand coming on: a veil of ochre thickest low down, streaks driven by the
        // wind, and travellers leaning into it.
        C sand = l.night ? Hex("#5a4a3a") : Hex("#c8964a");
        c.VGradient(x, y, W, H, {sand.r, sand.g, sand.b, 0.35}, {sand.r, sand.g, sand.b, 0.7});
        c.VGradient(x, horizon - H * 0.25, W, H * 0.3, {sand.r, sand.g, sand.b, 0},
                    {sand.r, sand.g, sand.b, 0.55});  // the wall of sand on the horizon
        for (int i = 0; i < 500; ++i) {
            double sx = x + W * rng.Uniform(), sy = y + H * rng.Uniform(), len = rng.Range(8, 30);
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx - len, sy + len * 0.15);
        }
        C streak = Shade(sand, 1.3);
        c.Colour({streak.r, streak.g, streak.b, 0.35});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            double px = x + W * (0.3 + i * 0.08), py = y + H * 0.9;
            Person(c, px, py, H * 0.14, {0.15, 0.1, 0.06, 1}, i == 0 ? 3 : 1, rng);
            cairo_move_to(cr, px, py - H * 0.115);  // a scarf streaming in the wind
            cairo_curve_to(cr, px + H * 0.03, py - H * 0.125, px + H * 0.05, py - H * 0.1,
                           px + H * 0.08, py - H * 0.11);
            c.Colour(Hex("#6a3a1a"));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
}

void CIllustration::Reflection() const {
    if (water) {
        // The mirror takes the canvas as it is now, so whatever should appear in the water must be
        // painted before this. Foreground, rain and vignette come later and are not mirrored.
        Reflect(c, x, W, waterLine, y + H, l.water, seed + 33);
        // The sun's (or moon's) path on the water.
        if (!l.storm) {
            double sx = x + W * l.sunX;
            for (int i = 0; i < 70; ++i) {
                // Squaring t gathers the glints near the line: half of them lie in the first
                // quarter of the water. They also spread from 8 to 48 pixels to either side and
                // grow longer downward, so the path of light widens toward the viewer.
                double t = rng.Uniform(), ly = waterLine + 2 + (y + H - waterLine) * t * t;
                double lw = rng.Range(4, 16) * (0.4 + t);
                c.FillRect(sx + rng.Range(-1, 1) * (8 + 40 * t) - lw / 2, ly, lw, 1,
                           {l.sun.r, l.sun.g, l.sun.b, 0.45 * (1 - t * 0.6)});
            }
        }
    }
}

void CIllustration::Foreground() const {
    // The word "open" keeps the view free of a frame. The draws below are then skipped too, which
    // changes the rain and the snow that follow.
    if (!w.Has("open")) {
        C fg = Mix(nearC, Hex("#050403"), 0.6);
        int side = rng.Int(3);  // 0 left, 1 right, 2 both
        for (int s = 0; s < 2; ++s) {
            if ((side == 0 && s == 1) || (side == 1 && s == 0)) continue;
            // The value dir points from the edge into the picture, 1 on the left and -1 on the
            // right. All the shapes are written once with it and come out mirrored on the other
            // side.
            double ex = s == 0 ? x : x + W, dir = s == 0 ? 1 : -1;
            if (w.Has("forest") || marsh) {
                double tx = ex + dir * W * 0.04;
                cairo_move_to(cr, tx - W * 0.022, y + H);
                cairo_curve_to(cr, tx - W * 0.012, y + H * 0.6, tx - W * 0.016, y + H * 0.3,
                               tx - W * 0.01, y);
                cairo_line_to(cr, tx + W * 0.012, y);
                cairo_curve_to(cr, tx + W * 0.01, y + H * 0.3, tx + W * 0.012, y + H * 0.6,
                               tx + W * 0.026, y + H);
                cairo_close_path(cr);
                c.Colour(fg);
                cairo_fill(cr);
                // The branch is stroked in the colour set for the trunk, which is still the
                // current source, and so must follow directly after that fill.
                cairo_move_to(cr, tx, y + H * 0.3);  // a branch
                cairo_curve_to(cr, tx + dir * W * 0.05, y + H * 0.25, tx + dir * W * 0.1,
                               y + H * 0.2, tx + dir * W * 0.16, y + H * 0.12);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                for (int i = 0; i < 26; ++i) {  // leaves, a little lit at their upper left
                    double lx = ex + dir * W * rng.Range(-0.02, 0.2),
                           ly = y + H * rng.Range(-0.05, 0.2);
                    double lr = H * rng.Range(0.02, 0.045);
                    cairo_arc(cr, lx, ly, lr, 0, 2 * M_PI);
                    c.Colour(fg);
                    cairo_fill(cr);
                    cairo_arc(cr, lx - lr * 0.3, ly - lr * 0.3, lr * 0.5, 0, 2 * M_PI);
                    c.Colour({l.sun.r, l.sun.g, l.sun.b, 0.07});
                    cairo_fill(cr);
                }
            } else {
                cairo_move_to(cr, ex, y + H);
                cairo_line_to(cr, ex, y + H * rng.Range(0.72, 0.85));
                cairo_curve_to(cr, ex + dir * W * 0.08, y + H * 0.78, ex + dir * W * 0.14,
                               y + H * 0.86, ex + dir * W * rng.Range(0.2, 0.3), y + H);
                cairo_close_path(cr);
                c.Colour(fg);
                cairo_fill(cr);
                for (int i = 0; i < 30; ++i) {  // grass blades
                    double gx = ex + dir * W * rng.Range(0, 0.22), gy = y + H * rng.Range(0.88, 1);
                    cairo_move_to(cr, gx, gy);
                    cairo_line_to(cr, gx + rng.Range(-4, 6), gy - H * rng.Range(0.02, 0.06));
                }
                c.Colour(fg);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
        }
    }
}

void CIllustration::Weather() const {
    if (w.Has("rain") || l.storm) {
        for (int i = 0; i < 420; ++i) {
            double rx = x + rng.Range(0, W), ry = y + rng.Range(0, H);
            cairo_move_to(cr, rx, ry);
            cairo_line_to(cr, rx - 3, ry + 10);
        }
        c.Colour({0.8, 0.85, 0.9, 0.3});
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        if (l.storm && rng.Chance(0.6)) {  // lightning
            double lx = x + W * rng.Range(0.2, 0.8), ly = y;
            cairo_move_to(cr, lx, ly);
            // Each step goes down by at least 10, so the loop always ends. From the top of a
            // picture of 480 to the usual horizon the bolt has between 12 and 28 pieces. It may
            // end a little below the horizon, since the test comes before the step.
            while (ly < horizon) {
                lx += rng.Range(-14, 14);
                ly += rng.Range(10, 24);
                cairo_line_to(cr, lx, ly);
            }
            c.Colour({0.95, 0.95, 1, 0.9});
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
    }
    // Snow falls on every snowy night and in about three of five other snowy pictures. At night
    // the chance is not drawn at all. Each flake is filled by itself because each has its own
    // opacity.
    if (snow && (l.night || rng.Chance(0.6)))
        for (int i = 0; i < 300; ++i) {
            double r = rng.Range(0.6, 1.8);
            cairo_arc(cr, x + rng.Range(0, W), y + rng.Range(0, H), r, 0, 2 * M_PI);
            c.Colour({1, 1, 1, rng.Range(0.4, 0.85)});
            cairo_fill(cr);
        }
    if (w.Has("fog"))
        c.VGradient(x, y + H * 0.3, W, H * 0.7, {1, 1, 1, 0}, {l.haze.r, l.haze.g, l.haze.b, 0.55});
}

void CIllustration::Atmosphere() const {
    if (!w.Has("lair") && !w.Has("mine"))  // the rock a cave is cut in stands before it
        c.VGradient(x, horizon - H * 0.1, W, H * 0.14, {l.haze.r, l.haze.g, l.haze.b, 0},
                    {l.haze.r, l.haze.g, l.haze.b, 0.12});
    if (l.dusk) c.FillRect(x, y, W, H, {1, 0.5, 0.25, 0.07});
    if (l.night) c.FillRect(x, y, W, H, {0.08, 0.12, 0.32, 0.16});
    c.Vignette(x, y, W, H, 0.5);
}

// The script pictures' painter: one illustration from its words.
void PaintIllustration(CCanvas& c, const std::string& words, std::uint64_t seed64, double x,
                       double y, double W, double H) {
    const CWords w = Parse(words, IllustrationWords());
    const auto seed = static_cast<std::uint32_t>(seed64);
    cairo_t* cr = c.cr();
    CRng rng(seed64 ^ 0x51ed270bull);
    CLight l = LightFor(w, rng);
    cairo_save(cr);
    c.Rect(x, y, W, H);
    cairo_clip(cr);
    if (w.Has("interior")) {
        Hall(c, w, l, x, y, W, H, seed);
        if (w.Has("court")) Court(c, l, x, y, W, H, seed);
        if (w.Has("wedding")) Wedding(c, l, x, y, W, H, seed);
        c.Vignette(x, y, W, H, 0.55);
        cairo_restore(cr);
        return;
    }
    const bool mountains = w.Has("mountains"), snow = w.Has("snow"), desert = w.Has("desert"),
               sea = w.Has("sea") || w.Has("harbour"), lake = w.Has("lake"), abyss = l.abyss,
               marsh = w.Has("marsh");
    const double horizon = y + H * (w.Has("low") ? 0.7 : w.Has("high") ? 0.45 : 0.58);
    PaintSky(c, l, x, y, W, horizon + 2, seed);
    if (!abyss && !l.night && rng.Chance(0.6)) Birds(c, x, y, W, H, Shade(l.cloudDark, 0.5), rng);
    // The nearest ranges' colour, darker at night and warmer at dusk and dawn.
    C nearC = desert  ? Hex("#a87a40")
              : snow  ? Hex("#a8b4c4")
              : abyss ? Hex("#1a0a10")
                      : Hex("#2a3a30");
    if (l.night)
        nearC = Shade(nearC, 0.4);
    else if (l.dusk)
        nearC = Mix(nearC, Hex("#3a2030"), 0.35);
    CIllustration s{.c = c,
                    .cr = cr,
                    .w = w,
                    .l = l,
                    .rng = rng,
                    .seed = seed,
                    .x = x,
                    .y = y,
                    .W = W,
                    .H = H,
                    .mountains = mountains,
                    .snow = snow,
                    .desert = desert,
                    .sea = sea,
                    .lake = lake,
                    .abyss = abyss,
                    .marsh = marsh,
                    .water = sea || lake,
                    .lit = l.night || l.dusk,
                    .horizon = horizon,
                    .waterLine = horizon + H * 0.02,
                    .ground = horizon + H * 0.06,
                    .nearC = nearC};
    s.Ranges();
    s.Chasm();
    s.Land();
    s.Castles();
    s.Ruins();
    s.Settlements();
    s.Ships();
    s.Bridge();
    s.River();
    s.Forest();
    s.Marsh();
    s.DesertSights();
    s.Camp();
    s.Army();
    s.Battle();
    s.Travellers();
    s.Dragon();
    s.Gate();
    s.Shrine();
    s.Burning();
    s.Lair();
    s.Aftermath();
    s.Pyre();
    s.Grave();
    s.Burnt();
    s.Mine();
    s.Reflection();
    s.Voyage();
    s.Sandstorm();
    s.Foreground();
    s.Weather();
    s.Atmosphere();
    cairo_restore(cr);
}

// A picture framed as a painted scroll: gold rim, rolled wooden ends, transparent outside.
void ScrollFrame(CCanvas& c, const std::string& words, std::uint64_t seed) {
    double W = c.W(), H = c.H();
    // The canvas starts fully transparent, and the margin around the scroll stays so except for
    // the soft shadow, which has to lie under the picture.
    c.Clear({0, 0, 0, 0});
    c.SoftShadow(14, 10, W - 28, H - 20, 4, 6, 0.5);
    // On the canvas of 360 by 240 the scene gets 332 by 220, set in by 14 and 10. The gold frame
    // starts two pixels outside it, and the rolled ends, 12 wide, are painted last so that they
    // cover the frame's two upright sides.
    PaintScene(c, words, seed, 14, 10, W - 28, H - 20);
    c.GoldFrame(12, 8, W - 24, H - 16, 2.5);
    for (double rx : {4.0, W - 16}) {
        c.VGradient(rx, 2, 12, H - 4, Hex("#6a3a1a"), Hex("#2a140a"));
        c.Grain(rx, 2, 12, H - 4, 0.3, static_cast<std::uint32_t>(seed) + 3, 2, 30);
        c.FillRect(rx + 2, 2, 2, H - 4, {1, 0.8, 0.5, 0.25});
        c.FillRect(rx - 1, 0, 14, 5, pal::kGold);
        c.FillRect(rx - 1, H - 5, 14, 5, pal::kGold);
    }
}

}  // namespace

void AddScenePictures(const CArt& art, CPictures& out) {
    namespace res = valdane::res;
    const CRecipeFile& r = art.Recipe("scenes");
    // All the groups below go through this one function. The painter is handed over as a function
    // object and may run after the loop has moved on, so every painter captures its words and its
    // seed by value.
    auto add = [&](const std::string& entry, const std::string& pack, const std::string& family,
                   int w, int h, EKey key, const std::string& words,
                   std::function<void(CCanvas&)> draw) {
        out.push_back(MakePicture(entry, pack, family, w, h, key, words, std::move(draw)));
    };
    char buf[64];
    for (int i = res::kEventPicture.first; i <= res::kEventPicture.last; ++i) {
        // The padded number, such as 007, serves as the key in the recipe, as the end of the
        // entry's name and as part of the seed, so its width must not change. The range includes
        // its last number.
        std::snprintf(buf, sizeof buf, "%03d", i);
        std::string words = r.Get("events", buf, "day hills village");
        // The seed comes from the picture's own name and not from a counter, so adding or removing
        // other pictures leaves this one as it was. The prefix keeps pictures of different groups
        // with the same number apart.
        std::uint64_t seed = Hash64("event" + std::string(buf));
        add(std::string("cg\\event\\") + buf, packs::kEvents, "events", 360, 240, EKey::Magenta,
            words, [words, seed](CCanvas& c) { ScrollFrame(c, words, seed); });
    }
    for (int i = res::kScriptPicture.first; i <= res::kScriptPicture.last; ++i) {
        std::snprintf(buf, sizeof buf, "%03d", i);
        // The empty default is a signal and not a picture: if the recipe has no words for a
        // number, a scene is composed from the lists below.
        std::string words = r.Get("script", buf, "");
        if (words.empty()) {
            // Neighbouring numbers step far apart through the places and the hours.
            static const char* kTimes[] = {"day", "dusk", "night", "dawn"};
            static const char* kPlaces[] = {"mountains castle",
                                            "hills town river",
                                            "interior throne",
                                            "forest river travellers",
                                            "hills camp",
                                            "sea castle left",
                                            "desert oasis",
                                            "snow mountains travellers",
                                            "marsh forest",
                                            "hills battle army",
                                            "interior temple",
                                            "lake forest castle right",
                                            "harbour sea town",
                                            "abyss",
                                            "desert pyramid army",
                                            "mountains lake",
                                            "interior hall",
                                            "hills ruins travellers",
                                            "snow forest camp",
                                            "interior tent",
                                            "sea open",
                                            "hills village bridge river",
                                            "mountains army",
                                            "desert castle",
                                            "castle siege army fire",
                                            "lake village",
                                            "mountains forest dragon",
                                            "interior dungeon",
                                            "high hills castle big",
                                            "snow castle"};
            constexpr int kCount = sizeof kPlaces / sizeof kPlaces[0];
            // There are thirty places, and 7 shares no factor with 30, so thirty numbers in a row
            // within one block visit each place once; the term i / kCount then shifts the next
            // round by one. For i = 14 the hour is (14 + 2) % 4 = 0, day, and the place is 98 % 30
            // = 8, "marsh forest".
            words =
                std::string(kTimes[(i + i / 5) % 4]) + " " + kPlaces[(i * 7 + i / kCount) % kCount];
            // At most one kind of weather is added, and storm is tested first. Number 14 leaves 3
            // on division by 11 and becomes "day marsh forest storm", which takes the storm light,
            // as day is only the fallback.
            if (i % 11 == 3)
                words += " storm";
            else if (i % 9 == 4)
                words += " fog";
            else if (i % 13 == 6)
                words += " rain";
        }
        // The words are searched as plain text, which is enough because no other word of the
        // vocabulary contains "tall". The painter gets its size from the canvas, so a double
        // height stretches the layers' places along with it.
        bool tall = words.find("tall") != std::string::npos;
        std::uint64_t seed = Hash64("script" + std::string(buf));
        add(std::string("cg\\script\\") + buf, packs::kScriptCg, "script-cg", 640, tall ? 960 : 480,
            EKey::None, words,
            [words, seed](CCanvas& c) { PaintIllustration(c, words, seed, 0, 0, c.W(), c.H()); });
    }
    for (int w : ReinforcementWarriors()) {
        std::snprintf(buf, sizeof buf, "%03d", w);
        std::string words = r.Get("engun", buf, "dawn hills army");
        std::uint64_t seed = Hash64("engun" + std::string(buf));
        add(std::string("cg\\engun\\") + buf, packs::kEvents, "engun", 640, 480, EKey::None,
            words + "|" + art.Recipe("faces").text, [words, seed, w](CCanvas& c) {
                // The scene is laid first and fills the whole canvas; the warrior's figure is
                // painted over it and so always stands in front of the army and the hills.
                PaintScene(c, words, seed, 0, 0, c.W(), c.H());
                PaintFigureOf(c, w, c.W() * 0.5, c.H() * 0.97, c.H() * 0.82, false);
            });
    }
    for (int i = 0; i < 13; ++i) {
        std::snprintf(buf, sizeof buf, "%02d", i);
        std::string words = r.Get("castles", buf, "day hills castle big");
        std::uint64_t seed = Hash64("castle" + std::string(buf));
        add(std::string("castle\\castle") + buf, packs::kThings, "castles", 200, 150, EKey::None,
            words, [words, seed](CCanvas& c) {
                PaintScene(c, words, seed, 0, 0, c.W(), c.H());
                c.GoldFrame(0, 0, c.W(), c.H(), 2);
            });
    }
    for (int i = res::kSiegePicture.first; i <= res::kSiegePicture.last; ++i) {
        std::snprintf(buf, sizeof buf, "%02d", i);
        std::string words = r.Get("sieges", buf, "day castle big low");
        std::uint64_t seed = Hash64("cas" + std::string(buf));
        add(std::string("castle\\cas") + buf, packs::kThings, "castles", 96, 72, EKey::Magenta,
            words, [words, seed](CCanvas& c) {
                // The corners outside the rounded shape are never painted, so they have to be
                // cleared to transparent first. PaintScene saves and restores around its own clip,
                // which narrows this rounded one and then gives it back.
                c.Clear({0, 0, 0, 0});
                c.RoundRect(1, 1, c.W() - 2, c.H() - 2, 10);
                cairo_clip(c.cr());
                PaintScene(c, words, seed, 0, 0, c.W(), c.H());
                // The rounded clip is dropped before the rim is drawn, or it could shave the outer
                // side of the gold line.
                cairo_reset_clip(c.cr());
                cairo_set_line_width(c.cr(), 2);
                c.RoundRect(2, 2, c.W() - 4, c.H() - 4, 9);
                c.Colour(pal::kGold);
                cairo_stroke(c.cr());
            });
    }
}

}  // namespace content
