// Event pictures, script pictures, reinforcement pictures and castle pictures, painted as
// layered scenes from content/art/scenes.txt; and the script scene's window parts.
#include <cmath>
#include <set>
#include <sstream>

#include "picture.h"
#include "scene.h"

namespace content {
namespace {

struct CWords {
    std::set<std::string> w;
    bool Has(const char* k) const { return w.count(k) > 0; }
};

CWords Parse(const std::string& s) {
    CWords r;
    std::istringstream in(s);
    for (std::string t; in >> t;) r.w.insert(t);
    return r;
}

struct CSky {
    C top, horizon, glow;
    bool night, dusk;
};

CSky SkyFor(const CWords& w) {
    if (w.Has("night")) return {Hex("#0b1026"), Hex("#2a3358"), Hex("#6a78a8"), true, false};
    if (w.Has("dusk")) return {Hex("#2a2450"), Hex("#e0784a"), Hex("#ffc070"), false, true};
    if (w.Has("dawn")) return {Hex("#4a6a9a"), Hex("#f0b8a0"), Hex("#ffe0b0"), false, true};
    if (w.Has("storm")) return {Hex("#2a2e34"), Hex("#6a7078"), Hex("#9aa0a8"), false, false};
    return {Hex("#4a7ab8"), Hex("#cfe0e8"), Hex("#fff8e0"), false, false};
}

// A ridge line across the picture from fractal noise.
void Ridge(CCanvas& c, double x, double y, double w, double h, double base, double amp,
           double scale, std::uint32_t seed, C colour, bool jagged) {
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

void Castle(CCanvas& c, double cx, double ground, double s, C body, C roof, bool lit,
            std::uint32_t seed) {
    cairo_t* cr = c.cr();
    CRng rng(seed);
    // Curtain wall, keep and towers, with the shade on their right.
    double wallW = s * 2.4, wallH = s * 0.55;
    c.VGradient(cx - wallW / 2, ground - wallH, wallW, wallH, Shade(body, 1.1), Shade(body, 0.75));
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
    tower(cx - wallW / 2, s * 0.4, s * 0.95);
    tower(cx + wallW / 2, s * 0.4, s * 0.95);
    tower(cx, s * 0.62, s * 1.5 + rng.Range(0, s * 0.2));
    tower(cx - s * 0.55, s * 0.34, s * 1.1);
    tower(cx + s * 0.6, s * 0.34, s * 1.15);
}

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

void Interior(CCanvas& c, const CWords& w, double x, double y, double W, double H,
              std::uint32_t seed) {
    cairo_t* cr = c.cr();
    bool temple = w.Has("temple"), tent = w.Has("tent");
    C wall = tent ? Hex("#7a5a38") : temple ? Hex("#d8ccb0") : Hex("#5a2018");
    c.VGradient(x, y, W, H * 0.72, Shade(wall, 0.7), wall);
    c.Grain(x, y, W, H * 0.72, 0.12, seed, 50, 4);
    // Floor in perspective.
    c.VGradient(x, y + H * 0.72, W, H * 0.28, Hex("#3a2a20"), Hex("#1a120c"));
    for (int i = -8; i <= 8; ++i) {
        cairo_move_to(cr, x + W / 2 + i * W * 0.04, y + H * 0.72);
        cairo_line_to(cr, x + W / 2 + i * W * 0.16, y + H);
    }
    c.Colour({0.8, 0.6, 0.3, 0.12});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Pillars with gold bands.
    for (int i = 0; i < 4; ++i) {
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

void PaintScene(CCanvas& c, const std::string& words, std::uint64_t seed64, double x, double y,
                double W, double H) {
    const CWords w = Parse(words);
    const auto seed = static_cast<std::uint32_t>(seed64);
    cairo_t* cr = c.cr();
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
        if (w.Has("storm")) cc = {0.2, 0.22, 0.25, 0.6};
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
    C nearC = desert      ? Hex("#b88a4a")
              : snow      ? Hex("#c8d0d8")
              : sky.night ? Hex("#141a24")
                          : Hex("#2e4a34");
    int layers = 4;
    for (int i = 0; i < layers; ++i) {
        double t = i / (layers - 1.0);
        double amp = (mountains ? H * 0.55 : H * 0.14) * (1 - t * 0.6);
        C col = Mix(far, nearC, t);
        if (sky.dusk) col = Mix(col, Hex("#4a2a3a"), 0.25 * (1 - t));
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
        C g1 = desert           ? Hex("#d8a860")
               : snow           ? Hex("#e8ecf0")
               : w.Has("marsh") ? Hex("#4a5a3a")
                                : Hex("#4a6a30");
        if (sky.night)
            g1 = Shade(g1, 0.35);
        else if (sky.dusk)
            g1 = Mix(g1, Hex("#6a3a2a"), 0.3);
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
    bool lit = sky.night || sky.dusk;
    if (w.Has("castle")) {
        double s = H * (w.Has("big") ? 0.2 : 0.12);
        if (c.W() >= 400) s = std::min(s, H * 0.14);
        double cx = x + W * (w.Has("left") ? 0.3 : w.Has("right") ? 0.72 : 0.5);
        C body = sky.night ? Hex("#3a3a48") : Hex("#a89a88");
        // The castle stands on its own hill.
        {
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
                double ry = ground + H * (0.1 + row * 0.05), sc = H * (0.012 + row * 0.006);
                C sil = Mix(sky.horizon, {0.1, 0.08, 0.07, 1}, 0.55 + row * 0.2);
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
    if (sky.night) c.FillRect(x, y, W, H, {0.1, 0.15, 0.35, 0.18});
    c.Vignette(x, y, W, H, 0.45);
    cairo_restore(cr);
}

namespace {

// A picture framed as a painted scroll: gold rim, rolled wooden ends, transparent outside.
void ScrollFrame(CCanvas& c, const std::string& words, std::uint64_t seed) {
    double W = c.W(), H = c.H();
    c.Clear({0, 0, 0, 0});
    c.SoftShadow(14, 10, W - 28, H - 20, 4, 6, 0.5);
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
    const CRecipeFile& r = art.Recipe("scenes");
    auto add = [&](const std::string& entry, const std::string& pack, const std::string& family,
                   int w, int h, EKey key, const std::string& words,
                   std::function<void(CCanvas&)> draw) {
        CPicture p;
        p.entry = entry;
        p.pack = pack;
        p.family = family;
        p.width = w;
        p.height = h;
        p.key = key;
        p.recipe = words;
        p.draw = std::move(draw);
        out.push_back(std::move(p));
    };
    char buf[64];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(buf, sizeof buf, "%03d", i);
        std::string words = r.Get("events", buf, "day hills village");
        std::uint64_t seed = Hash64("event" + std::string(buf));
        add(std::string("cg\\event\\") + buf, packs::kEvents, "events", 360, 240, EKey::Magenta,
            words, [words, seed](CCanvas& c) { ScrollFrame(c, words, seed); });
    }
    for (int i = 0; i < 120; ++i) {
        std::snprintf(buf, sizeof buf, "%03d", i);
        std::string words = r.Get("script", buf, "");
        if (words.empty()) {
            static const char* kTimes[] = {"day", "dusk", "night", "dawn"};
            static const char* kPlaces[] = {
                "mountains castle",  "hills town river", "interior throne",
                "mountains forest",  "hills camp",       "sea castle left",
                "desert castle",     "snow mountains",   "marsh forest",
                "hills battle army", "interior temple",  "lake forest castle right"};
            words = std::string(kTimes[i % 4]) + " " + kPlaces[(i / 4 + i) % 12];
        }
        bool tall = words.find("tall") != std::string::npos;
        std::uint64_t seed = Hash64("script" + std::string(buf));
        add(std::string("cg\\script\\") + buf, packs::kScriptCg, "script-cg", 640, tall ? 960 : 480,
            EKey::None, words,
            [words, seed](CCanvas& c) { PaintScene(c, words, seed, 0, 0, c.W(), c.H()); });
    }
    for (int w : ReinforcementWarriors()) {
        std::snprintf(buf, sizeof buf, "%03d", w);
        std::string words = r.Get("engun", buf, "dawn hills army");
        std::uint64_t seed = Hash64("engun" + std::string(buf));
        add(std::string("cg\\engun\\") + buf, packs::kEvents, "engun", 640, 480, EKey::None,
            words + "|" + art.Recipe("faces").text, [words, seed, w](CCanvas& c) {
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
    for (int i = 0; i < 5; ++i) {
        std::snprintf(buf, sizeof buf, "%02d", i);
        std::string words = r.Get("sieges", buf, "day castle big low");
        std::uint64_t seed = Hash64("cas" + std::string(buf));
        add(std::string("castle\\cas") + buf, packs::kThings, "castles", 96, 72, EKey::Magenta,
            words, [words, seed](CCanvas& c) {
                c.Clear({0, 0, 0, 0});
                c.RoundRect(1, 1, c.W() - 2, c.H() - 2, 10);
                cairo_clip(c.cr());
                PaintScene(c, words, seed, 0, 0, c.W(), c.H());
                cairo_reset_clip(c.cr());
                cairo_set_line_width(c.cr(), 2);
                c.RoundRect(2, 2, c.W() - 4, c.H() - 4, 9);
                c.Colour(pal::kGold);
                cairo_stroke(c.cr());
            });
    }
}

}  // namespace content
