// The technique effect sheets: explosions, beams, qi balls, orbs, lightning, flames, ground
// bursts, ghosts, sword waves, ice, tornadoes, waves, rings and the summoned figures, each a
// row of frames glowing on black. A sheet's kind, variant and colour come from its name
// ("force02r": a qi ball, second kind, red); a plain sheet faces left, the way side 1 fights,
// and its "_" twin is each frame flipped.
#include "art_sheets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace content {

namespace {

// Passed to MakePicture as the pack of each picture that AddSheetPictures makes.
const char* kPack = "0011";
constexpr double kPi = 3.14159265358979323846;

// What a sheet's name says: the kind (letters), the variant (digits) and the colour letter.
struct CSheetName {
    std::string kind;
    // Stays 1 when the name has no digits, so "bird" and "bird01" parse to the same variant.
    int variant = 1;
    // Zero means the name gave no colour letter; Colour then returns its fallback.
    char colour = 0;
};

// Reads the name front to back: a run of letters, a run of digits, then one letter. "force02r"
// gives kind "force", variant 2 and colour 'r'. Letters are taken greedily, so a colour letter
// counts only after digits: "ringr" would be all kind. Anything after the colour letter is
// ignored.
CSheetName ParseName(const std::string& name) {
    CSheetName n;
    // The casts in both scans matter because isalpha and isdigit are undefined for negative
    // values, which a plain char can hold for bytes above 127.
    size_t i = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) ++i;
    n.kind = name.substr(0, i);
    size_t j = i;
    while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
    // atoi drops the leading zero, so "02" becomes 2.
    if (j > i) n.variant = std::atoi(name.substr(i, j - i).c_str());
    if (j < name.size() && std::isalpha(static_cast<unsigned char>(name[j]))) n.colour = name[j];
    return n;
}

// Any letter not listed, including the 0 that ParseName leaves, gives the fallback. Callers that
// pass a fixed listed letter can therefore give an empty fallback, as it is not reached.
C Colour(char letter, C fallback) {
    switch (letter) {
        case 'r':
            return {1.0, 0.32, 0.12};
        case 'g':
            return {0.35, 1.0, 0.45};
        case 'b':
            return {0.30, 0.62, 1.0};
        case 'p':
            return {0.78, 0.38, 1.0};
        case 'y':
            return {1.0, 0.86, 0.30};
        case 'm':
            return {1.0, 0.30, 0.80};
        case 'w':
            return {0.92, 0.96, 1.0};
        case 'x':
            return {0.55, 0.95, 1.0};
        default:
            return fallback;
    }
}

const C kWhite{1, 1, 1};

// The colour's own alpha is multiplied by a, so a translucent colour fades further rather than
// being overridden.
void Set(cairo_t* cr, C c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * a); }

// A soft ball of light: white-hot centre, the colour around it, fading to nothing.
void Glow(cairo_t* cr, double x, double y, double r, C col, double a = 1) {
    // Painters shrink radii with time or frame size, so tiny, zero and negative radii end here
    // before a pattern is made.
    if (r <= 0.5 || a <= 0) return;
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    C core = Mix(col, kWhite, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, core.r, core.g, core.b, a);
    cairo_pattern_add_color_stop_rgba(g, 0.3, col.r, col.g, col.b, a * 0.9);
    // The rim keeps the same colour at zero alpha, so the ball fades out without darkening and the
    // edge of the filled circle does not show.
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
    cairo_set_source(cr, g);
    // The arc is added to whatever path is current and the fill then uses all of it, so callers
    // must have filled, stroked or cleared their own path first.
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The current path stroked as a glowing line: a wide faint halo, the colour, a white core.
void GlowStroke(cairo_t* cr, C col, double width, double a = 1) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Set(cr, col, 0.35 * a);
    cairo_set_line_width(cr, width * 3);
    cairo_stroke_preserve(cr);
    Set(cr, col, 0.9 * a);
    cairo_set_line_width(cr, width * 1.5);
    cairo_stroke_preserve(cr);
    Set(cr, Mix(col, kWhite, 0.8), a);
    // The core keeps at least one unit so thin lines stay bright: width 1 gives a halo of 3, a
    // colour band of 1.5 and a core of 1. This last stroke also clears the path for the next
    // shape.
    cairo_set_line_width(cr, std::max(1.0, width * 0.5));
    cairo_stroke(cr);
}

// The current path filled with the colour and rimmed in gold light.
void GlowFill(cairo_t* cr, C col, double rim) {
    Set(cr, col, 1);
    cairo_fill_preserve(cr);
    Set(cr, Mix(col, pal::kGoldLight, 0.6), 1);
    cairo_set_line_width(cr, rim);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A jagged bolt from (x0, y0) to (x1, y1) with a few forks.
void Bolt(cairo_t* cr, CRng& rng, double x0, double y0, double x1, double y1, double width, C col,
          int forks) {
    const int steps = 10;
    double px = x0, py = y0;
    cairo_move_to(cr, x0, y0);
    double len = std::hypot(x1 - x0, y1 - y0);
    for (int s = 1; s <= steps; ++s) {
        double t = static_cast<double>(s) / steps;
        // The sideways jitter scales with the bolt's length, up to 9% either way when Uniform runs
        // from 0 to 1. The last step gets none, so the bolt ends exactly on its target.
        double jx = s == steps ? 0 : (rng.Uniform() - 0.5) * len * 0.18;
        double x = x0 + (x1 - x0) * t + jx, y = y0 + (y1 - y0) * t;
        cairo_line_to(cr, x, y);
        // Forks can start at steps 3 to 8, away from both ends, and each one uses up the allowance
        // in forks.
        if (forks > 0 && s > 2 && s < steps - 1 && rng.Uniform() < 0.3) {
            --forks;
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            double d = rng.Uniform() < 0.5 ? -1 : 1;
            cairo_line_to(cr, x + d * len * 0.12, y + len * 0.08);
            cairo_line_to(cr, x + d * len * 0.18, y + len * 0.18);
            GlowStroke(cr, col, width * 0.5);
            cairo_restore(cr);
        }
        px = x, py = y;
    }
    (void)px, (void)py;
    GlowStroke(cr, col, width);
}

// A crescent opening to the right, its outer edge towards the left (a sword wave in flight).
void Crescent(cairo_t* cr, double cx, double cy, double r, double thick, double spread, C col,
              double a) {
    cairo_new_path(cr);
    // The outer arc is centred on the angle pi, which points left, and reaches spread radians to
    // either side.
    cairo_arc(cr, cx, cy, r, kPi - spread, kPi + spread);
    // The inner arc runs backwards so the two join into one closed outline. Its centre is shifted
    // right by thick and its radius is 92%, so the middle is thick + 0.08r across: SwordWave's
    // first crescent, with thick 0.3R, is 0.38R there.
    cairo_arc_negative(cr, cx + thick, cy, r * 0.92, kPi + spread * 0.9, kPi - spread * 0.9);
    cairo_close_path(cr);
    Set(cr, col, 0.55 * a);
    cairo_fill_preserve(cr);
    GlowStroke(cr, col, 2, a);
}

// Glowing characters of the spell, one per frame.
const char* const kMoji[3][4] = {{"封", "魔", "滅", "陣"}, {"炎", "爆"}, {"斬", "風", "雷", "破"}};

// What a painter needs for one frame. DrawEffectSheet moves the origin to the frame's top left
// corner before painting, so painters work from (0, 0) to (w, h) and don't know where the frame
// sits on the sheet. It is filled by position, so the order of the fields matters.
struct CFrameArgs {
    double w, h;
    // The frame's index, from 0 to n - 1, and the number of frames in the sheet.
    int i, n;
    double u;  // 0 at the first frame, 1 at the last
    C col;
    // The same for all frames of a sheet. A painter that seeds with it alone repeats its random
    // layout in each frame, so shapes move smoothly; one that adds i gets a new layout per frame,
    // which flickers.
    std::uint32_t seed;
};

void Explosion(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    double cx = f.w / 2, cy = f.h / 2, R = std::min(f.w, f.h) / 2;
    double u = f.u;
    // The same seed in each frame gives each spark the same angle and speed, so it travels
    // outwards instead of jumping about.
    CRng rng(f.seed);
    // Debris and sparks flung outwards.
    for (int k = 0; k < 14; ++k) {
        double ang = rng.Uniform() * 2 * kPi, sp = 0.5 + rng.Uniform() * 0.5;
        // The square root makes the sparks burst out fast and then slow down: a quarter of the way
        // through time they have covered half of their extra distance.
        double d = R * (0.2 + 0.75 * sp * std::sqrt(u));
        if (u > 0.85) continue;
        Glow(cr, cx + std::cos(ang) * d, cy + std::sin(ang) * d * 0.8, R * 0.09 * (1 - u),
             {1, 0.7, 0.2});
    }
    // The burst grows from 0.25R to 0.95R on the same fast-then-slow curve.
    double r = R * (0.25 + 0.7 * std::sqrt(u));
    if (u > 0.45) {  // the smoke ring the fire leaves
        double s = (u - 0.45) / 0.55;
        // The gradient starts at 0.4r with zero alpha, and cairo carries that first stop inwards,
        // so the middle stays clear and the smoke reads as a ring around the fire.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.4, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.35, 0.15, 0.08, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 0.78, 0.52, 0.32, 0.95 * (1 - 0.45 * s));
        cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.2, 0.15, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // The fire burns out from white-gold to a deep red glow that stays bright on the field.
    double heat = std::max(0.0, 1 - u * 1.3);
    // Heat reaches 0 at u = 1 / 1.3, about 0.77, and the fire stays deep red from there on. At u =
    // 0.5 heat is 0.35, so the glow below has about 71% of r and an alpha of about 0.81.
    C fire = Mix({0.95, 0.22, 0.06}, {1, 0.7, 0.2}, heat);
    Glow(cr, cx, cy, r * (0.55 + 0.45 * heat), fire, 0.55 + 0.45 * heat);
    for (int k = 0; k < 5; ++k) {
        // The seed turns the five lobes by a fixed amount per sheet, so they keep their places
        // from frame to frame while sheets can differ.
        double ang = k * 1.3 + f.seed % 7;
        Glow(cr, cx + std::cos(ang) * r * 0.4, cy + std::sin(ang) * r * 0.35, r * 0.45,
             {1, 0.5, 0.12}, 0.3 + 0.6 * heat);
    }
}

void Beam(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    // The thickness pulses by a quarter either way: a frame 40 high has a base of 6.4 and ranges
    // from 4.8 to 8.
    double cy = f.h / 2, thick = f.h * 0.16 * (1 + 0.25 * std::sin(f.i * 1.7));
    cairo_move_to(cr, 0, cy);
    for (int x = 0; x <= static_cast<int>(f.w); x += 4)
        cairo_line_to(cr, x, cy + std::sin(x * 0.09 + f.i * 0.9) * f.h * 0.06);
    GlowStroke(cr, f.col, thick);
    for (int k = 0; k < 4; ++k) {
        // Four bright beads sit a quarter of the width apart and move right by a twelfth per
        // frame, with fmod bringing them back in at the left. At width 120 they stand at 0, 30,
        // 60, 90, then 10, 40, 70, 100; after three frames each has taken the next one's place.
        double x = std::fmod(k * f.w / 4 + f.i * f.w / 12, f.w);
        Glow(cr, x, cy, f.h * 0.35, f.col, 0.8);
    }
}

// A ball of qi rushing left, its tail streaming right.
void QiBall(CCanvas& c, const CFrameArgs& f, double tail) {
    cairo_t* cr = c.cr();
    // Sized so that the glow fades out before the frame's edges.
    double R = std::min(f.w, f.h) * 0.2 * (1 + 0.1 * std::sin(f.i * 2.1));
    double cx = f.w * 0.4, cy = f.h / 2;
    // The space for the tail between the ball's centre and the right edge, less a margin of 1.1R.
    // In the first frame of a 100 by 100 sheet R is 20 and the centre is at 40, leaving 38. A tail
    // above 1 counts as 1, so the trail's centres stay within this room.
    double room = std::max(0.0, f.w - R * 1.1 - cx);
    // The trail is drawn from its far end inwards, with radii growing from 0.45R to 0.93R, so the
    // larger glows and finally the ball itself lie on top.
    for (int k = 5; k >= 1; --k)
        Glow(cr, cx + room * k / 5 * std::min(1.0, tail), cy + std::sin(f.i + k) * R * 0.12,
             R * (1.05 - k * 0.12), f.col, 0.4);
    Glow(cr, cx, cy, R * 1.5, f.col);
    cairo_new_path(cr);
    double a0 = f.i * 0.9;
    // An arc of 2.2 radians that turns by 0.9 per frame, which makes the ball seem to spin.
    cairo_arc(cr, cx, cy, R * 0.8, a0, a0 + 2.2);
    GlowStroke(cr, Mix(f.col, kWhite, 0.4), 1.2, 0.8);
}

void Orb(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    double cx = f.w / 2, cy = f.h / 2, R = std::min(f.w, f.h) * 0.42;
    // One full sine cycle over n frames, so the pulse joins up when the sheet loops. It ranges
    // from 0.7 to 1 times R.
    double pulse = 0.85 + 0.15 * std::sin(f.i * 2 * kPi / f.n);
    Glow(cr, cx, cy, R * pulse, f.col);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The rune ring turns by 120 degrees divided by n in each frame; with 8 frames that is 15
    // degrees.
    cairo_rotate(cr, f.i * 2 * kPi / (f.n * 3));
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, R * 0.72, 0, 2 * kPi);
    GlowStroke(cr, f.col, 1.2, 0.8);
    // Each spoke is its own subpath crossing the ring at 0.72R, from 0.6R to 0.84R, so one stroke
    // after the loop lights all eight.
    for (int k = 0; k < 8; ++k) {
        double a = k * kPi / 4;
        cairo_move_to(cr, std::cos(a) * R * 0.6, std::sin(a) * R * 0.6);
        cairo_line_to(cr, std::cos(a) * R * 0.84, std::sin(a) * R * 0.84);
    }
    GlowStroke(cr, pal::kGoldLight, 1, 0.8);
    cairo_restore(cr);
}

void Thunder(CCanvas& c, const CFrameArgs& f) {
    // Mixing the frame index into the seed gives each frame its own bolts, while drawing the same
    // sheet again repeats them exactly.
    CRng rng(f.seed + static_cast<std::uint32_t>(f.i) * 977u);
    int bolts = f.w > 100 ? 2 : 1;
    for (int b = 0; b < bolts; ++b) {
        double x0 = f.w * (0.3 + 0.4 * rng.Uniform()), x1 = f.w * (0.3 + 0.4 * rng.Uniform());
        // The bolt falls from the top edge to 95% of the height, where the glow below marks the
        // strike. Its width is 5% of the frame's, but at least 2 so that narrow frames still show
        // it.
        Bolt(c.cr(), rng, x0, 0, x1, f.h * 0.95, std::max(2.0, f.w * 0.05), f.col, 3);
    }
    Glow(c.cr(), f.w / 2, f.h * 0.93, f.w * 0.45, f.col, 0.7);
}

// A flame: tongues rising from the bottom, flickering.
void Flame(CCanvas& c, const CFrameArgs& f, double life) {
    cairo_t* cr = c.cr();
    CRng rng(f.seed + static_cast<std::uint32_t>(f.i) * 131u);
    double base = f.h * 0.9, H = f.h * 0.85 * life;
    for (int k = 0; k < 9; ++k) {
        double t = k / 8.0;
        double x = f.w / 2 + (rng.Uniform() - 0.5) * f.w * 0.35 * (1 - t);
        double y = base - H * t * (0.85 + 0.3 * rng.Uniform());
        // The tip has 30% of the base radius: at full life 0.36 of the width at the bottom and
        // 0.108 at the top. The floor of 0.2 keeps a dying flame from vanishing.
        double r = f.w * 0.36 * (1 - t * 0.7) * std::max(0.2, life);
        Glow(cr, x, y, r, Mix(f.col, {0.85, 0.15, 0.05}, t), 0.85);
    }
}

void GroundBurst(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    // With one seed for all frames each clod keeps its launch speed and size, so its flight can be
    // followed from frame to frame.
    CRng rng(f.seed);
    double u = f.u, ground = f.h * 0.85;
    for (int k = 0; k < 12; ++k) {
        double vx = (rng.Uniform() - 0.5) * f.w * 0.9, vy = f.h * (0.6 + 0.5 * rng.Uniform());
        double t = u * 1.4;
        // A thrown path, with y growing downwards. A clod is back at ground level when t = vy /
        // (1.2h): the slowest, at 0.6h, when u is about 0.36, and the fastest, at 1.1h, when u is
        // about 0.65.
        double x = f.w / 2 + vx * t, y = ground - vy * t + f.h * 1.2 * t * t;
        y = std::min(y, ground);  // the clods that came down lie where they fell
        double s = 2.5 + rng.Uniform() * 4;
        cairo_new_path(cr);
        cairo_rectangle(cr, x - s / 2, y - s / 2, s, s);
        Set(cr, {0.75, 0.55, 0.32}, 1);
        cairo_fill(cr);
    }
    // The dust is thickest at u of about 0.42 and settles back to 0.35 by u of about 0.83, where
    // the min holds it.
    double d = 0.35 + 0.65 * std::sin(kPi * std::min(1.0, u * 1.2));
    cairo_pattern_t* g = cairo_pattern_create_radial(f.w / 2, ground, 0, f.w / 2, ground, f.w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.7, 0.45, 0.9 * d);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.45, 0.3, 0);
    // Cairo ties a pattern to the user space in force when it is set. Setting it before the
    // scaling below means that the outline is flattened while the gradient itself stays circular.
    cairo_set_source(cr, g);
    cairo_save(cr);
    // Moving to the ground line, scaling and moving back leaves that line in place, so the dust
    // flattens around it instead of sliding up the frame.
    cairo_translate(cr, 0, ground);
    cairo_scale(cr, 1, 0.5 + 0.3 * u);
    cairo_translate(cr, 0, -ground);
    cairo_arc(cr, f.w / 2, ground, f.w / 2, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
}

// A bird of flame flying left: body, swept wings and a streaming tail.
void Bird(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    double cx = f.w * 0.4, cy = f.h * 0.5;
    // Six tail strands leave the same point and fan out at the right edge, ending from 20 above
    // the middle line to 25 below it. Offsets along x are partly in pixels, so they do not scale
    // with the frame.
    for (int k = 0; k < 6; ++k) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 10, cy);
        cairo_curve_to(cr, cx + 50, cy + 5 + k * 4, cx + 80, cy - 10 + k * 8, f.w * 0.97,
                       cy - 20 + k * 9);
        GlowStroke(cr, f.col, 2, 0.7);
    }
    // s mirrors the wing about the middle line. Each wing is a curve out to the tip and another
    // back, closed so that it can be filled.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + 10, cy + s * f.h * 0.2, cx + 40, cy + s * f.h * 0.4, cx + 70,
                       cy + s * f.h * 0.45);
        cairo_curve_to(cr, cx + 45, cy + s * f.h * 0.2, cx + 30, cy + s * 6, cx + 12, cy);
        cairo_close_path(cr);
        GlowFill(cr, Mix(f.col, {0.1, 0, 0}, 0.3), 2);
    }
    // Drawn after the wings so that the body's light covers the place where they meet.
    Glow(cr, cx, cy, f.h * 0.25, f.col);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - f.h * 0.18, cy - 4);
    cairo_line_to(cr, cx - f.h * 0.32, cy - 2);
    cairo_line_to(cr, cx - f.h * 0.18, cy + 3);
    GlowFill(cr, pal::kGold, 1);
}

void Sparkle(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    double cx = f.w / 2, cy = f.h / 2, R = std::min(f.w, f.h) * 0.45;
    // The half step keeps the first and last frames visible: four frames give about 0.38, 0.92,
    // 0.92 and 0.38, where whole steps would start from nothing.
    double s = std::sin(kPi * (f.i + 0.5) / f.n);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, f.i * 0.35);
    for (int k = 0; k < 4; ++k) {
        double a = k * kPi / 2;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a) * R * s, std::sin(a) * R * s);
    }
    GlowStroke(cr, f.col, 1.5);
    cairo_restore(cr);
    // The added 2 keeps a small core of light when the arms are at their shortest.
    Glow(cr, cx, cy, R * 0.5 * s + 2, f.col);
}

void Moji(CCanvas& c, const CFrameArgs& f, int variant) {
    // Variants count from 1 and rows from 0. Variants below 1 use the first row and those above 3
    // use the last.
    int set = std::clamp(variant - 1, 0, 2);
    // The second row holds two characters and the rest of it is null, so its frames must wrap at 2
    // and not at 4.
    const char* ch = kMoji[set][f.i % (set == 1 ? 2 : 4)];
    Glow(c.cr(), f.w / 2, f.h / 2, std::min(f.w, f.h) * 0.5, f.col, 0.6);
    c.Text(ch, EFont::Kai, std::min(f.w, f.h) * 0.72, 0, 0, f.w, f.h, EAlign::Centre,
           Mix(f.col, kWhite, 0.5), 3, Shade(f.col, 0.6));
}

// A ring of light on the ground, seen at the field's angle (half as tall as wide).
void GroundRing(CCanvas& c, const CFrameArgs& f, double scale, bool runes) {
    cairo_t* cr = c.cr();
    double cx = f.w / 2, cy = f.h / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A circle under this scale becomes an ellipse with the frame's own proportions: 0.45w by
    // 0.45h at scale 1.
    cairo_scale(cr, 1, f.h / f.w);
    double R = f.w * 0.45 * scale;
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, R, 0, 2 * kPi);
    // The path survives the restore with its flattened shape, while the stroke below gets an even
    // width instead of one squashed along with the ring.
    cairo_restore(cr);
    GlowStroke(c.cr(), f.col, std::max(1.5, f.h * 0.04));
    if (!runes) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, f.h / f.w);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, R * 0.75, 0, 2 * kPi);
    // Each chord joins a point to the one 120 degrees on. The even ones close one triangle and the
    // odd ones another, making a six-pointed star inside the inner circle; it turns by 0.3 radians
    // per frame.
    for (int k = 0; k < 6; ++k) {
        double a = k * kPi / 3 + f.i * 0.3;
        cairo_move_to(cr, std::cos(a) * R * 0.75, std::sin(a) * R * 0.75);
        cairo_line_to(cr, std::cos(a + 2 * kPi / 3) * R * 0.75,
                      std::sin(a + 2 * kPi / 3) * R * 0.75);
    }
    cairo_restore(cr);
    GlowStroke(c.cr(), pal::kGoldLight, 1, 0.8);
}

void Ghost(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    // One full swing over the sheet. The outline below adds sway to the head but puts the tail's
    // tip on the other side of the middle, so the body bends as it drifts.
    double sway = std::sin(f.i * 2 * kPi / std::max(2, f.n)) * f.w * 0.08;
    double cx = f.w / 2 + sway, top = f.h * 0.12, R = f.w * 0.3;
    cairo_new_path(cr);
    // With y growing downwards, the angles from pi to 2 pi trace the top of the head from left to
    // right. The two curves then run down to the tail and back up to where the arc began.
    cairo_arc(cr, cx, top + R, R, kPi, 2 * kPi);
    cairo_curve_to(cr, cx + R, top + R * 2.2, cx + R * 0.3 - sway, f.h * 0.8,
                   cx - sway * 2 + R * 0.1, f.h * 0.95);
    cairo_curve_to(cr, cx - R * 0.3 - sway, f.h * 0.8, cx - R, top + R * 2.2, cx - R, top + R);
    cairo_close_path(cr);
    Set(cr, Mix(f.col, kWhite, 0.3), 0.8);
    cairo_fill_preserve(cr);
    GlowStroke(cr, f.col, 1.2, 0.8);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * R * 0.38, top + R * 0.95, R * 0.17, 0, 2 * kPi);
        Set(cr, {0.05, 0.1, 0.12}, 1);
        cairo_fill(cr);
    }
}

void Drill(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    double cx = f.w / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - f.w * 0.4, f.h * 0.05);
    cairo_line_to(cr, cx + f.w * 0.4, f.h * 0.05);
    cairo_line_to(cr, cx, f.h * 0.97);
    cairo_close_path(cr);
    GlowFill(cr, {0.55, 0.45, 0.3}, 2);
    for (int k = 0; k < 7; ++k) {
        // The grooves slide down by a 28th of the height per frame, so four frames carry one a
        // full spacing of h / 7. fmod brings those that pass the end back in at the top.
        double y = std::fmod(k * f.h / 7 + f.i * f.h / 28, f.h * 0.9) + f.h * 0.05;
        // Half the cone's width at this height: 0.4w at the top edge and 0 at the tip, at 0.97h.
        // It must match the triangle above, or the grooves would stick out of the cone.
        double half = f.w * 0.4 * (1 - (y - f.h * 0.05) / (f.h * 0.92));
        cairo_move_to(cr, cx - half, y);
        cairo_line_to(cr, cx + half, y + f.h * 0.05);
    }
    GlowStroke(cr, pal::kGold, 1, 0.9);
}

void Smoke(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    CRng rng(f.seed);
    // Runs from 1 / n to 1 rather than from 0, so the first frame already shows some spread.
    double u = (f.i + 1.0) / f.n;
    for (int k = 0; k < 6; ++k) {
        double x = f.w * (0.35 + 0.1 * k * u) + (rng.Uniform() - 0.5) * 8,
               y = f.h * 0.5 + (rng.Uniform() - 0.5) * f.h * 0.4 * u;
        double r = f.w * (0.16 + 0.22 * u) * (1 - k * 0.08);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        // The puffs thin out as they grow. In the first of 8 frames this alpha comes to about
        // 1.02, which cairo clamps to 1; in the last it is about 0.52.
        cairo_pattern_add_color_stop_rgba(g, 0, 0.9, 0.88, 0.84, 0.95 * (1.15 - 0.6 * u));
        cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.58, 0.55, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void Rabbit(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    double s = std::min(f.w, f.h);
    // The absolute sine gives one hop every four frames: 0, 0.71, 1 and 0.71 of the full height.
    // Every part hangs from cy, so the whole animal rises together.
    double hop = std::fabs(std::sin(f.i * kPi / 4)) * s * 0.18;
    double cx = f.w * 0.55, cy = f.h * 0.68 - hop;
    C fur = {0.98, 0.96, 0.92};
    cairo_new_path(cr);
    cairo_save(cr);
    // A unit circle under a scale makes the oval body. The transform is restored before GlowFill
    // so that the rim keeps an even width.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s * 0.3, s * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    GlowFill(cr, fur, 1);
    cairo_new_path(cr);
    cairo_arc(cr, cx - s * 0.28, cy - s * 0.12, s * 0.13, 0, 2 * kPi);
    GlowFill(cr, fur, 1);
    for (int e = 0; e < 2; ++e) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx - s * (0.24 + 0.06 * e), cy - s * 0.32);
        cairo_rotate(cr, 0.3 - e * 0.2);
        cairo_scale(cr, s * 0.05, s * 0.16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        GlowFill(cr, fur, 1);
    }
    cairo_new_path(cr);
    // The added 0.6 keeps the eye visible in small frames, where 2.5% of the size would be less
    // than a pixel.
    cairo_arc(cr, cx - s * 0.33, cy - s * 0.14, s * 0.025 + 0.6, 0, 2 * kPi);
    Set(cr, {0.8, 0.1, 0.1}, 1);
    cairo_fill(cr);
}

void Meteor(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    double cx = f.w * 0.34, cy = f.h * 0.66, R = f.w * 0.13;
    // The fire trail runs up and to the right from the rock. Its far, small puffs are drawn first
    // so that the larger ones near the rock cover them.
    for (int k = 7; k >= 1; --k)
        Glow(cr, cx + k * R * 0.42, cy - k * R * 0.42 + std::sin(f.i * 1.9 + k) * 2,
             R * (1.4 - k * 0.14), {1, 0.55 + 0.08 * (f.i % 2), 0.15}, 0.6);
    Glow(cr, cx, cy, R * 1.8, {1, 0.6, 0.2});
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
    // The bright point is shifted towards the lower left, the side that leads the fall. It lies
    // 0.5R from the centre, inside the outer circle, so the gradient covers the whole rock.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - R * 0.4, cy + R * 0.3, 0, cx, cy, R);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.85, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.2, 0.1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Whirlwind(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    for (int k = 0; k < 9; ++k) {
        double t = k / 8.0;
        double y = f.h * (0.92 - 0.82 * t), rx = f.w * (0.08 + 0.38 * t);
        double x = f.w / 2 + std::sin(t * 4 + f.i * 2.1) * f.w * 0.08;
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, rx * 0.3);
        // Each hoop is an open arc of 4.5 radians, and its gap turns by 0.8 per frame and by 1
        // from hoop to hoop. The turning gap is what shows the spin.
        cairo_arc(cr, 0, 0, 1, f.i * 0.8 + k, f.i * 0.8 + k + 4.5);
        cairo_restore(cr);
        GlowStroke(cr, {0.75, 0.95, 0.9}, 1.6, 0.85);
    }
}

// A giant open hand striking leftwards, fingers first.
void Hand(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    // The hand grows from 0.7 to 0.8 of the frame's smaller side over the sheet. The max avoids
    // dividing by zero for a single frame.
    double s = std::min(f.w, f.h) * (0.7 + 0.1 * f.i / std::max(1, f.n - 1));
    cairo_save(cr);
    cairo_translate(cr, f.w * 0.55, f.h * 0.55);
    // The outline below is written in units of a hundredth of s, so its coordinates stay the same
    // for any frame size.
    cairo_scale(cr, s / 100, s / 100);
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 30);
    cairo_line_to(cr, 40, -25);
    // The fingers are 10 thick and 13 apart, giving gaps of 3, and the two outer ones are shorter.
    // The path goes out along the top of each, round the tip and back to the palm, so the whole
    // hand is one outline.
    for (int k = 0; k < 4; ++k) {
        double y = -22 + k * 13;
        double len = k == 0 || k == 3 ? 52 : 60;
        cairo_line_to(cr, 0, y);
        cairo_line_to(cr, -len + 5, y);
        // Going from 1.5 pi down to 0.5 pi passes through pi, so the fingertip bulges to the left;
        // cairo_arc would take the other way round and cut into the finger.
        cairo_arc_negative(cr, -len + 5, y + 5, 5, 1.5 * kPi, 0.5 * kPi);
        cairo_line_to(cr, 0, y + 10);
    }
    // The last points draw the thumb below the palm before the outline closes.
    cairo_line_to(cr, 5, 30);
    cairo_line_to(cr, -15, 42);
    cairo_line_to(cr, -8, 48);
    cairo_line_to(cr, 22, 40);
    cairo_close_path(cr);
    cairo_restore(cr);
    GlowFill(cr, {0.85, 0.62, 0.25}, 2.5);
    for (int k = 0; k < 3; ++k) {
        // The near end of each streak is fixed and the other moves left by 4% of the width per
        // frame.
        cairo_move_to(cr, f.w * (0.95 - 0.05 * k), f.h * (0.3 + 0.2 * k));
        cairo_line_to(cr, f.w * (0.98 - 0.04 * f.i), f.h * (0.3 + 0.2 * k));
    }
    GlowStroke(cr, pal::kGoldLight, 1, 0.6);
}

void SwordWave(CCanvas& c, const CFrameArgs& f) {
    double R = f.h * 0.45, cx = f.w * 0.55 + R * 0.2;
    double a = 0.8 + 0.2 * std::sin(f.i * 2 * kPi / f.n);
    Crescent(c.cr(), cx, f.h / 2, R, R * 0.3, 1.1, f.col, a);
    // A smaller, half as bright echo behind the first: its outer edge is at cx - 0.45R, against cx
    // - R for the main crescent.
    Crescent(c.cr(), cx + R * 0.35, f.h / 2, R * 0.8, R * 0.22, 1.0, f.col, a * 0.5);
}

void Ice(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    CRng rng(f.seed);
    // With 4 frames the shards stand at 25, 50, 75 and 100% of their height. The seed is the same
    // in each frame, so the same shards keep rising.
    double grow = (f.i + 1.0) / f.n, base = f.h * 0.85;
    C ice = {0.6, 0.85, 1};
    for (int k = 0; k < 9; ++k) {
        double x = f.w * (0.15 + 0.7 * rng.Uniform()), lean = (rng.Uniform() - 0.5) * 0.6;
        double hgt = f.h * (0.3 + 0.5 * rng.Uniform()) * grow, wid = f.w * 0.06;
        cairo_new_path(cr);
        cairo_move_to(cr, x - wid, base);
        // The lean is multiplied by the height, so a shard keeps its angle as it grows instead of
        // tipping over.
        cairo_line_to(cr, x + lean * hgt - wid * 0.4, base - hgt * 0.8);
        cairo_line_to(cr, x + lean * hgt, base - hgt);
        cairo_line_to(cr, x + lean * hgt + wid * 0.4, base - hgt * 0.8);
        cairo_line_to(cr, x + wid, base);
        cairo_close_path(cr);
        Set(cr, Mix(ice, kWhite, 0.2), 0.85);
        cairo_fill_preserve(cr);
        GlowStroke(cr, ice, 1, 0.9);
    }
}

// A figure of light: head, body, arms; `wings` for an angel.
void Figure(CCanvas& c, const CFrameArgs& f, bool wings, bool spear) {
    cairo_t* cr = c.cr();
    double H = f.h * 0.8, cx = f.w / 2, top = f.h * 0.12;
    // One sine over the sheet drives the legs, the arm, the spear and the wings together, so they
    // stay in step and the cycle joins up at the end.
    double step = std::sin(f.i * 2 * kPi / std::max(2, f.n));
    if (wings)
        for (int s = -1; s <= 1; s += 2) {
            // The wings are painted first so that the head and body cover their roots.
            cairo_new_path(cr);
            cairo_move_to(cr, cx, top + H * 0.3);
            cairo_curve_to(cr, cx + s * f.w * 0.3, top + H * (0.05 - 0.1 * step),
                           cx + s * f.w * 0.5, top + H * 0.1, cx + s * f.w * 0.45,
                           top + H * (0.45 + 0.1 * step));
            cairo_close_path(cr);
            GlowFill(cr, {0.95, 0.95, 0.88}, 1.5);
        }
    cairo_new_path(cr);
    cairo_arc(cr, cx, top + H * 0.1, H * 0.08, 0, 2 * kPi);
    GlowFill(cr, Mix(f.col, kWhite, 0.4), 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - H * 0.1, top + H * 0.2);
    cairo_line_to(cr, cx + H * 0.1, top + H * 0.2);
    cairo_line_to(cr, cx + H * 0.16, top + H * 0.6);
    cairo_line_to(cr, cx - H * 0.16, top + H * 0.6);
    cairo_close_path(cr);
    GlowFill(cr, f.col, 1.5);
    // Two legs and an arm are separate subpaths lit by a single stroke. The step has opposite
    // signs for the legs, so they part and close as in walking.
    cairo_move_to(cr, cx - H * 0.06, top + H * 0.6);
    cairo_line_to(cr, cx - H * 0.06 - step * H * 0.15, top + H);
    cairo_move_to(cr, cx + H * 0.06, top + H * 0.6);
    cairo_line_to(cr, cx + H * 0.06 + step * H * 0.15, top + H);
    cairo_move_to(cr, cx, top + H * 0.25);
    cairo_line_to(cr, cx - H * 0.25, top + H * (0.4 - 0.1 * step));
    GlowStroke(cr, f.col, std::max(1.5, H * 0.04));
    if (spear) {
        // Both ends carry the same step term as the hand, so the spear rises and falls with the
        // arm.
        cairo_move_to(cr, cx - H * 0.45, top + H * (0.35 - 0.1 * step));
        cairo_line_to(cr, cx + H * 0.3, top + H * (0.45 - 0.1 * step));
        GlowStroke(cr, pal::kGoldLight, 1.2);
    }
    if (wings) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, top + H * 0.0);
        // The halo is a flattened unit circle above the head; restoring before the stroke keeps
        // its line even.
        cairo_scale(cr, H * 0.1, H * 0.03);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        GlowStroke(cr, pal::kGold, 1.2);
    }
}

void Sword(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    double cx = f.w / 2, wd = f.w * 0.18;
    // Falling streaks that lengthen by a tenth of the height per frame. A single-frame sheet skips
    // them, and the stroke below then has an empty path and draws nothing.
    for (int k = 1; k <= 3 && f.n > 1; ++k) {
        cairo_move_to(cr, cx - wd * 1.5 + k * wd, 0);
        cairo_line_to(cr, cx - wd * 1.5 + k * wd, f.h * (0.2 + 0.1 * f.i));
    }
    GlowStroke(cr, f.col, 1, 0.5);
    double hilt = f.h * 0.18;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - wd / 2, hilt);
    cairo_line_to(cr, cx + wd / 2, hilt);
    cairo_line_to(cr, cx + wd / 2, f.h * 0.85);
    cairo_line_to(cr, cx, f.h * 0.98);
    cairo_line_to(cr, cx - wd / 2, f.h * 0.85);
    cairo_close_path(cr);
    GlowFill(cr, {0.78, 0.85, 0.95}, 1.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - wd * 1.6, hilt - f.h * 0.03, wd * 3.2, f.h * 0.03);
    // The grip ends where the guard begins. At height 100 the grip runs from 2 to 15, the guard
    // from 15 to 18 and the blade from 18 down to its point at 98.
    cairo_rectangle(cr, cx - wd * 0.25, f.h * 0.02, wd * 0.5, hilt - f.h * 0.05);
    GlowFill(cr, pal::kGold, 1);
}

void Pillar(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    // Half the width of the light, swinging between 0.22 and 0.38 of the frame, so the pillar
    // stays inside it.
    double wd = f.w * (0.3 + 0.08 * std::sin(f.i * 2.3));
    cairo_pattern_t* g = cairo_pattern_create_linear(f.w / 2 - wd, 0, f.w / 2 + wd, 0);
    C core = Mix(f.col, kWhite, 0.7);
    // The gradient runs across the pillar and has zero alpha at both sides, so the rectangle that
    // carries it shows no edges.
    cairo_pattern_add_color_stop_rgba(g, 0, f.col.r, f.col.g, f.col.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, core.r, core.g, core.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, f.col.r, f.col.g, f.col.b, 0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, f.w / 2 - wd, 0, wd * 2, f.h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The frame index in the seed scatters the sparks afresh in each frame.
    CRng rng(f.seed + static_cast<std::uint32_t>(f.i));
    for (int k = 0; k < 8; ++k)
        Glow(cr, f.w * (0.2 + 0.6 * rng.Uniform()), f.h * rng.Uniform(), 4, f.col);
}

void Wave(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    // The phase makes one full turn over n frames, so both the crest's bobbing and the ripples on
    // its back join up in a loop.
    double ph = f.i * 2 * kPi / f.n, crest = f.w * 0.25, top = f.h * (0.15 + 0.05 * std::sin(ph));
    cairo_new_path(cr);
    cairo_move_to(cr, f.w, f.h * 0.95);
    cairo_line_to(cr, crest * 0.8, f.h * 0.95);
    // The outline climbs the front of the wave to the crest, curls over, and then follows the
    // rippled back, which slopes down to the right, until it closes at the lower right corner.
    cairo_curve_to(cr, crest * 0.2, f.h * 0.7, crest * 0.4, top, crest, top);
    cairo_curve_to(cr, crest + f.w * 0.1, top, crest + f.w * 0.05, top + f.h * 0.2, crest * 0.8,
                   top + f.h * 0.22);
    for (int x = static_cast<int>(crest * 1.2); x <= static_cast<int>(f.w); x += 8)
        cairo_line_to(cr, x, top + f.h * 0.2 + (x - crest) * 0.25 + std::sin(x * 0.08 + ph) * 5);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, f.h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.75, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.1, 0.3, 0.7);
    cairo_set_source(cr, g);
    // The fill keeps the path so that the same outline can be stroked as foam.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    GlowStroke(cr, {0.85, 0.95, 1}, 1.5, 0.8);
    CRng rng(f.seed + static_cast<std::uint32_t>(f.i));
    for (int k = 0; k < 10; ++k)
        Glow(cr, crest * (0.4 + rng.Uniform()), top + rng.Uniform() * f.h * 0.3, 5, kWhite, 0.9);
}

void Worm(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    // The half step keeps the worm above ground in the first and last frames: with 4 frames it
    // rises to about 0.38, 0.92, 0.92 and 0.38 of its full arch.
    double rise = std::sin(kPi * (f.i + 0.5) / f.n), ground = f.h * 0.95;
    for (int k = 0; k < 8; ++k) {
        // The angle goes from pi to 0, so the segments run from the left end over the arch to the
        // right end. rise scales their height alone; the ends stay where they are.
        double t = k / 7.0, a = kPi * (1 - t);
        double x = f.w / 2 + std::cos(a) * f.w * 0.35;
        double y = ground - std::sin(a) * f.h * 0.8 * rise;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, f.h * 0.13, 0, 2 * kPi);
        // k % 2 is 0 or 1, so the mix gives one pure colour or the other and the segments form
        // bands.
        GlowFill(cr, Mix({0.6, 0.42, 0.25}, {0.85, 0.6, 0.35}, k % 2), 1);
    }
    // The angle of segment 0, whose sine is zero. That segment stays at ground level in each
    // frame, so the eye can use ground without the arch formula.
    double a = kPi, x = f.w / 2 + std::cos(a) * f.w * 0.35;
    Glow(cr, x - 2, ground - 2, 4, {1, 0.3, 0.1});
}

void Tree(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    // Growth runs from 1 / n to 1 and scales the trunk, the crown's spread and the size of the
    // leaves together.
    double g = (f.i + 1.0) / f.n, base = f.h * 0.97, H = f.h * 0.9 * g;
    cairo_new_path(cr);
    cairo_move_to(cr, f.w * 0.44, base);
    cairo_line_to(cr, f.w * 0.47, base - H * 0.6);
    cairo_line_to(cr, f.w * 0.53, base - H * 0.6);
    cairo_line_to(cr, f.w * 0.56, base);
    cairo_close_path(cr);
    GlowFill(cr, {0.45, 0.3, 0.15}, 1);
    // Reseeded alike in each frame, so every clump of leaves keeps its relative place and its
    // shade as the tree grows.
    CRng rng(f.seed);
    for (int k = 0; k < 7; ++k) {
        double x = f.w / 2 + (rng.Uniform() - 0.5) * f.w * 0.6 * g,
               y = base - H * (0.55 + 0.35 * rng.Uniform());
        cairo_new_path(cr);
        cairo_arc(cr, x, y, f.w * 0.2 * g + 2, 0, 2 * kPi);
        GlowFill(cr, Mix({0.15, 0.5, 0.2}, {0.3, 0.75, 0.3}, rng.Uniform()), 1);
    }
}

void Missile(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    double cy = f.h / 2;
    // Flame is borrowed with a frame half as wide, which centres it at a quarter of the real
    // width, and with life at 0.6. The values go in by position and must follow the order of
    // CFrameArgs. The body is painted later, so it covers the flame.
    Flame(c, {f.w * 0.5, f.h, f.i, f.n, f.u, {1, 0.6, 0.2}, f.seed}, 0.6);
    Glow(cr, f.w * 0.75, cy, f.h * 0.4, f.col, 0.7);
    cairo_new_path(cr);
    cairo_move_to(cr, f.w * 0.05, cy);
    cairo_line_to(cr, f.w * 0.25, cy - f.h * 0.2);
    cairo_line_to(cr, f.w * 0.65, cy - f.h * 0.15);
    cairo_line_to(cr, f.w * 0.65, cy + f.h * 0.15);
    cairo_line_to(cr, f.w * 0.25, cy + f.h * 0.2);
    cairo_close_path(cr);
    GlowFill(cr, Mix(f.col, kWhite, 0.3), 1);
}

void Flash(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    // The rays lengthen in even steps: with 4 frames R is 0.12, 0.24, 0.36 and 0.48 of the smaller
    // side.
    double cx = f.w / 2, cy = f.h / 2, R = std::min(f.w, f.h) * 0.48 * (f.i + 1.0) / f.n;
    CRng rng(f.seed);
    for (int k = 0; k < 16; ++k) {
        double a = k * kPi / 8 + rng.Uniform() * 0.2;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * R * (0.6 + 0.4 * rng.Uniform()),
                      cy + std::sin(a) * R * (0.6 + 0.4 * rng.Uniform()));
    }
    GlowStroke(cr, Colour('y', {}), 2);
    Glow(cr, cx, cy, R * 0.6, kWhite);
}

void Dragon(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    C body = {0.85, 0.68, 0.25};
    cairo_new_path(cr);
    // The body is 41 joined points along a sine that makes 1.2 waves from left to right.
    for (int k = 0; k <= 40; ++k) {
        double t = k / 40.0, x = f.w * (0.18 + 0.75 * t),
               y = f.h * (0.45 + 0.22 * std::sin(t * 2.4 * kPi));
        if (k == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Set(cr, pal::kGoldLight, 1);
    // The same path is stroked three times, each narrower than the last: a gold edge, the body,
    // and a dashed dark line that reads as scales. The first two must preserve the path for the
    // next.
    cairo_set_line_width(cr, f.h * 0.12);
    cairo_stroke_preserve(cr);
    Set(cr, body, 1);
    cairo_set_line_width(cr, f.h * 0.1);
    cairo_stroke_preserve(cr);
    Set(cr, Shade(body, 0.6), 1);
    double dashes[] = {4, 6};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, f.h * 0.04);
    cairo_stroke(cr);
    // Dashes belong to the drawing state and GlowStroke does not reset them, so without this the
    // head, whiskers and legs would come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    double hx = f.w * 0.14, hy = f.h * 0.45;
    cairo_new_path(cr);
    cairo_move_to(cr, hx + 30, hy - 18);
    cairo_line_to(cr, hx - 25, hy - 6);
    cairo_line_to(cr, hx - 30, hy + 6);
    cairo_line_to(cr, hx - 5, hy + 8);
    cairo_line_to(cr, hx + 30, hy + 18);
    cairo_close_path(cr);
    GlowFill(cr, body, 2);
    cairo_move_to(cr, hx + 20, hy - 14);
    cairo_line_to(cr, hx + 45, hy - 38);
    cairo_move_to(cr, hx - 20, hy + 6);
    cairo_curve_to(cr, hx - 30, hy + 30, hx - 10, hy + 40, hx - 35, hy + 55);
    GlowStroke(cr, pal::kGoldLight, 1.5);
    Glow(cr, hx - 5, hy - 6, 4, {1, 0.2, 0.1});
    for (int k = 0; k < 4; ++k) {
        // The legs use the same curve as the body, at t of 0.2, 0.4, 0.6 and 0.8, so they start on
        // it. Change one formula and the other must follow.
        double t = 0.2 + k * 0.2, x = f.w * (0.18 + 0.75 * t),
               y = f.h * (0.45 + 0.22 * std::sin(t * 2.4 * kPi));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 8, y + f.h * 0.12);
        cairo_line_to(cr, x - 16, y + f.h * 0.13);
    }
    GlowStroke(cr, body, 1.5);
}

void Tornado(CCanvas& c, const CFrameArgs& f) {
    cairo_t* cr = c.cr();
    for (int k = 0; k < 12; ++k) {
        double t = k / 11.0, y = f.h * (0.95 - 0.9 * t);
        // Each streak runs one radian round the column. The term in i makes a full turn over n
        // frames, so the spin loops, and the term in t twists the higher streaks ahead of the
        // lower ones.
        double ph = f.i * 2 * kPi / f.n + t * 6;
        cairo_move_to(cr, f.w / 2 + std::cos(ph) * f.w * 0.4, y);
        cairo_line_to(cr, f.w / 2 + std::cos(ph + 1) * f.w * 0.4, y - f.h * 0.05);
    }
    GlowStroke(cr, f.col, 2);
    Glow(cr, f.w / 2, f.h / 2, f.w * 0.3, f.col, 0.5);
}

// Picks the painter by an exact match on the kind, after setting the colour it will use. A kind
// that has fixed colours in its painter goes there without setting one, and an unknown kind ends
// up as an orb.
void PaintFrame(CCanvas& c, const CSheetName& n, const CFrameArgs& a) {
    // A copy, so that the branches can change the colour or the progress without touching the
    // caller's values.
    CFrameArgs f = a;
    const std::string& k = n.kind;
    if (k == "bomber") return Explosion(c, f);
    // The comma runs the assignment first and then the painter, and the void result of the painter
    // is returned.
    if (k == "beam") return f.col = Colour(n.colour, {0.8, 0.4, 1}), Beam(c, f);
    if (k == "force") {
        f.col = Colour(n.colour, n.variant == 3 ? C{1, 0.75, 0.3} : C{0.45, 0.85, 1});
        return QiBall(c, f, 1);
    }
    if (k == "hidama") return f.col = Colour('r', {}), QiBall(c, f, 1.3);
    if (k == "doom") return f.col = Colour(n.colour, {0.5, 0.9, 1}), Orb(c, f);
    if (k == "thunder") return f.col = Colour('y', {}), Thunder(c, f);
    if (k == "fire") {
        f.col = n.colour == 'b' ? Colour('b', {}) : C{1, 0.85, 0.3};
        // Variant 1 swells once and dies down: with 4 frames life is about 0.63, 0.95, 0.95 and
        // 0.63. The other variants burn on, flickering between 0.5 and 1.
        double life = n.variant == 1 ? std::sin(kPi * (f.i + 0.5) / f.n) * 0.6 + 0.4
                                     : 0.75 + 0.25 * std::sin(f.i * 1.9);
        // Variant 4 is drawn as an explosion, which uses its own colours. Progress is shifted off
        // both ends: 4 frames give 0.2, 0.4, 0.6 and 0.8, leaving out the smallest and the most
        // burnt-out state.
        if (n.variant == 4) return f.u = (f.i + 1.0) / (f.n + 1), Explosion(c, f);
        return Flame(c, f, life);
    }
    if (k == "gro") return GroundBurst(c, f);
    if (k == "bird") return f.col = Colour(n.colour, {1, 0.4, 0.1}), Bird(c, f);
    if (k == "effect") return f.col = Colour('y', {}), Sparkle(c, f);
    if (k == "moji") return f.col = Colour('y', {}), Moji(c, f, n.variant);
    if (k == "enn") return f.col = {0.7, 0.4, 1}, GroundRing(c, f, 1, true);
    if (k == "ring") {
        f.col = Colour(n.colour, {1, 0.8, 0.3});
        // With several frames the ring spreads, 3 of them giving 0.5, 0.75 and 1 of full size. A
        // single frame is a standing circle at full size with the star inside.
        return GroundRing(c, f, f.n > 1 ? 0.25 + 0.75 * (f.i + 1.0) / f.n : 1, f.n == 1);
    }
    if (k == "ghost") return f.col = {0.55, 1, 0.8}, Ghost(c, f);
    if (k == "drill") return Drill(c, f);
    if (k == "smoke") return Smoke(c, f);
    if (k == "rabbit") return Rabbit(c, f);
    if (k == "meteo") return Meteor(c, f);
    if (k == "wind") return Whirlwind(c, f);
    if (k == "hand") return Hand(c, f);
    if (k == "sw") return f.col = Colour(n.colour, {0.6, 0.9, 1}), SwordWave(c, f);
    if (k == "ice") return Ice(c, f);
    if (k == "angel") return f.col = {1, 0.95, 0.75}, Figure(c, f, true, false);
    if (k == "giant") return f.col = {0.85, 0.55, 0.3}, Figure(c, f, false, false);
    if (k == "warrior") {
        f.col = n.variant == 2 ? C{1, 0.5, 0.3} : C{0.55, 0.8, 1};
        return Figure(c, f, false, true);
    }
    if (k == "sword") return f.col = {0.8, 0.9, 1}, Sword(c, f);
    if (k == "tube") return f.col = Colour(n.colour, {1, 1, 1}), Pillar(c, f);
    if (k == "wave") return Wave(c, f);
    if (k == "worm") return Worm(c, f);
    if (k == "wood") return Tree(c, f);
    if (k == "missile") return f.col = {0.8, 0.85, 0.9}, Missile(c, f);
    if (k == "flash") return Flash(c, f);
    if (k == "dragon") return Dragon(c, f);
    if (k == "tutu") return f.col = {0.6, 0.8, 1}, Tornado(c, f);
    f.col = Colour(n.colour, pal::kGold);
    Orb(c, f);
}

// Dim fringes would show as muddy seams on the field (the battle blends many of these frames
// half through): what is nearly black becomes the key.
void KeyDarkPixels(CRgbImage& img) {
    for (auto& p : img.pixels) {
        int r = static_cast<int>(p >> 16 & 255), g = static_cast<int>(p >> 8 & 255),
            b = static_cast<int>(p & 255);
        if (std::max({r, g, b}) < 64) p = 0;
    }
}

}  // namespace

std::string EffectSheetEntry(const std::string& name) { return "battle\\_waza\\" + name; }

// Paints each frame inside its own clip, turns the canvas into pixels, keys the dark ones, blanks
// what lies outside the frames and flips the frames of a "_" sheet last. The frame rectangles must
// lie within the sheet and not overlap, since the pixel loops index by them directly and an
// overlap would be flipped twice.
CRgbImage DrawEffectSheet(const CEffectSheetInfo& sheet) {
    const bool mirrored = !sheet.name.empty() && sheet.name.back() == '_';
    // The name without its "_" is used for both parsing and seeding, so the twin gets exactly the
    // same drawing before it is flipped.
    const std::string plain = mirrored ? sheet.name.substr(0, sheet.name.size() - 1) : sheet.name;
    const CSheetName n = ParseName(plain);
    CCanvas c(std::max(1, sheet.width), std::max(1, sheet.height));
    c.Clear({0, 0, 0, 1});
    const int count = static_cast<int>(sheet.frames.size());
    for (int i = 0; i < count; ++i) {
        const auto& r = sheet.frames[static_cast<size_t>(i)];
        // An empty frame is skipped but still counts in i and count, so the timing of the others
        // does not shift.
        if (r.w <= 0 || r.h <= 0) continue;
        cairo_t* cr = c.cr();
        cairo_save(cr);
        // The clip stops glows from spilling into the neighbouring frames. It is set before the
        // origin moves, because the rectangle is in sheet coordinates.
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        cairo_translate(cr, r.x, r.y);
        // A single frame gets a progress of 0.5, the middle of the effect, which also avoids
        // dividing by zero.
        CFrameArgs f{static_cast<double>(r.w),
                     static_cast<double>(r.h),
                     i,
                     count,
                     count > 1 ? static_cast<double>(i) / (count - 1) : 0.5,
                     pal::kGold,
                     static_cast<std::uint32_t>(Hash64(plain))};
        PaintFrame(c, n, f);
        // This undoes the clip, the origin and any line settings, but cairo does not save the
        // path, so a painter must not leave one behind for the next frame.
        cairo_restore(cr);
    }
    CRgbImage img = c.Finish(EKey::None, true);
    KeyDarkPixels(img);
    // Nothing but the frames: the battle cuts only the rectangles.
    std::vector<bool> inside(img.pixels.size(), false);
    for (const auto& r : sheet.frames)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                inside[static_cast<size_t>(y * img.width + x)] = true;
    for (size_t p = 0; p < img.pixels.size(); ++p)
        if (!inside[p]) img.pixels[p] = 0;
    // The flip is done within each rectangle, so the twin can use the same frame layout. Half the
    // width is enough for the swaps: with a width of 5, columns 0 and 4 and columns 1 and 3 change
    // places and column 2 stays.
    if (mirrored)
        for (const auto& r : sheet.frames)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = 0; x < r.w / 2; ++x)
                    std::swap(img.pixels[static_cast<size_t>(y * img.width + r.x + x)],
                              img.pixels[static_cast<size_t>(y * img.width + r.x + r.w - 1 - x)]);
    return img;
}

// Adds one picture per sheet name. The drawing itself is put off until raw is called.
void AddSheetPictures(const CArt& art, CPictures& out) {
    std::map<std::string, bool> seen;
    for (const auto& s : art.world.sheets) {
        // The first usable sheet of a name wins. One with no size is passed over without being
        // marked as seen, so a later sheet of that name can still be taken.
        if (seen[s.name] || s.width <= 0 || s.height <= 0) continue;
        seen[s.name] = true;
        // The recipe lists the size and all frame rectangles, which together with the name are
        // everything that DrawEffectSheet reads. A change to the painters leaves this text as it
        // is unless the version in it is changed too.
        std::string recipe =
            "effect sheet v1 " + std::to_string(s.width) + "x" + std::to_string(s.height);
        for (const auto& r : s.frames)
            recipe += " " + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                      std::to_string(r.w) + "," + std::to_string(r.h);
        CPicture p = MakePicture(EffectSheetEntry(s.name), kPack, "technique-sheets", s.width,
                                 s.height, EKey::Black, recipe, nullptr);
        // The sheet is captured by copy, because the call comes later and must not depend on art
        // still being there.
        p.raw = [s] { return DrawEffectSheet(s); };
        out.push_back(std::move(p));
    }
}

}  // namespace content
