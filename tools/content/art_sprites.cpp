// The soldier types' battle figures: 44 frames for each side of each type (standing, the march,
// the strike, the fall, blown away), each its type's figure warrior posed and set on the
// ground of a 120 x 90 frame keyed magenta. The battlefield is seen from above at an angle:
// side 0 marches toward the lower right and shows its faces, side 1 marches toward the upper
// left and shows its backs. The poses are the tables below; the sizes, the step, and each
// type's blow and gait come from content/art/sprites.txt.
#include "art_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "data/resource_names.h"
#include "vocabulary.h"

namespace content {

namespace res = valdane::res;

namespace {

constexpr int kFrameW = 120, kFrameH = 90;
// A figure stands this tall in its own pixels (the painter's 240-pixel frame, less the ground
// below the feet and the air above the head).
constexpr double kFigureHeight = 222;

struct CSpriteSetup {
    double feetX = 60, feetY = 80, height = 54;
    double stride = 16, lift = 12, bob = 4, swing = 8;
};

struct CTypeSprite {
    double size = 1;
    std::string strike = "slash", gait = "walk", species;
};

// A blow: the hands' offsets at the top of the wind-up and at the blow, the weapon's turn at
// both, the shoulders' lean and the whole figure's lunge (frame pixels) and forward tip
// (degrees) at the blow.
struct CStrike {
    const char* word;
    double windup[2][2], blow[2][2];
    double turnWindup, turnBlow, lean, lunge, tip;
};
const CStrike kStrikes[] = {
    {"slash", {{0, 0}, {-8, -34}}, {{4, 6}, {30, 30}}, -40, 64, 8, 2, 4},
    {"thrust", {{-12, -2}, {-12, -2}}, {{24, 0}, {26, 2}}, 0, 0, 10, 3, 3},
    {"punch", {{-4, 2}, {-10, 4}}, {{8, -4}, {36, -8}}, 0, 0, 10, 2, 3},
    {"cast", {{-6, -26}, {-4, -32}}, {{18, -32}, {22, -36}}, -12, 24, 4, 0, 0},
    {"shoot", {{0, 0}, {-14, 0}}, {{2, 0}, {6, -2}}, 0, 0, 3, 1, 1},
    {"lunge", {{0, 0}, {0, 0}}, {{12, 0}, {12, 0}}, 0, 0, 8, 10, 12},
};
// How far into the wind-up and into the blow each of the eight fighting frames is: the blow
// comes down in the fifth and the figure is back at rest for the next.
const double kWindup[8] = {0.25, 0.6, 1, 0.5, 0, 0, 0, 0};
const double kBlow[8] = {0, 0, 0, 0.6, 1, 0.75, 0.4, 0.12};
// The fall: the figure tips over backward about its feet, knees giving way, and lies still.
const double kFallTurn[10] = {6, 16, 32, 52, 72, 86, 94, 88, 90, 90};
const double kFallSag[10] = {2, 6, 12, 16, 18, 18, 18, 18, 18, 18};
const double kFallSlide[10] = {0, -1, -2, -4, -6, -7, -8, -8, -8, -8};
// Blown away: thrown up and back turning over, landing on the ninth frame.
const double kBlownTurn[10] = {10, 70, 140, 210, 280, 350, 410, 450, 450, 450};
const double kBlownRise[10] = {3, 9, 14, 16, 16, 14, 9, 3, 0, 0};
const double kBlownBack[10] = {-1, -4, -7, -10, -12, -14, -15, -16, -16, -16};

// The stances the figure painter draws aiming toward its own left (-x): an archer's bow arm.
// Their figures are turned round so that they too face the enemy.
const ERole kAimingLeft[] = {ERole::Archer};

bool AimsLeft(int type) {
    return std::find(std::begin(kAimingLeft), std::end(kAimingLeft), DressOf(type).role) !=
           std::end(kAimingLeft);
}

// The pose seen in a mirror: what went toward +x goes toward -x.
CSpritePose Mirrored(CSpritePose p) {
    for (int i = 0; i < 2; ++i) p.foot[i][0] = -p.foot[i][0], p.hand[i][0] = -p.hand[i][0];
    p.lean = -p.lean;
    p.bladeTurn = -p.bladeTurn;
    return p;
}

const CStrike& StrikeOf(const std::string& word) {
    for (const auto& s : kStrikes)
        if (word == s.word) return s;
    return kStrikes[0];
}

// One frame: the pose of the figure's limbs, then where the whole figure is set: its lift and
// slide (frame pixels), its turn backward (degrees) and the point it turns about (a share of
// its height above the feet). A beast on its legs runs by the gait's phase and swing and
// opens its jaws to bite.
struct CFrame {
    CSpritePose pose;
    double rise = 0, slide = 0, turn = 0, pivot = 0;
    double phase = 0, swing = 0, bite = 0;
    bool centred = false;  // the body kept over its spot while it tips over about its feet
};

// ---- the beasts, drawn side-on running toward +x, their feet on y = 0, in units of a
// hundredth of their height

void Path(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts, double u) {
    bool first = true;
    for (auto [x, y] : pts) {
        if (first)
            cairo_move_to(cr, x * u, y * u);
        else
            cairo_line_to(cr, x * u, y * u);
        first = false;
    }
    cairo_close_path(cr);
}

// Filled with the light from the upper left, then inked.
void Lit(CCanvas& c, C base, double x0, double y0, double x1, double y1, double ink = 1) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    C hi = Shade(base, 1.35), lo = Shade(base, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    c.Colour({0.1, 0.06, 0.05, 1});
    cairo_set_line_width(cr, ink);
    cairo_stroke(cr);
}

void Leg(CCanvas& c, double u, double hx, double hy, double angle, double len, double w, C col) {
    cairo_t* cr = c.cr();
    double a = angle * M_PI / 180, kx = hx + std::sin(a) * len * 0.5,
           ky = hy + std::cos(a) * len * 0.5;
    double fx = kx + std::sin(a * 0.4) * len * 0.5, fy = std::min(0.0, ky + len * 0.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, hx * u, hy * u);
        cairo_line_to(cr, kx * u, ky * u);
        cairo_line_to(cr, fx * u, fy * u);
        if (pass == 0) {
            c.Colour({0.1, 0.06, 0.05, 1});
            cairo_set_line_width(cr, (w + 2) * u);
        } else {
            c.Colour(col);
            cairo_set_line_width(cr, w * u);
        }
        cairo_stroke(cr);
    }
}

// A grey wolf at the run: far legs, tail, body, near legs, the head with its ears and jaws.
void PaintWolf(CCanvas& c, double u, const CFrame& f) {
    cairo_t* cr = c.cr();
    const C hide = Hex("#7a7470"), dark = Hex("#4a4440"), belly = Hex("#c8c0b0");
    const double s = f.swing, ph = f.phase;
    Leg(c, u, 26, -40, 28 * s * std::sin(ph + 0.6), 40, 7, dark);
    Leg(c, u, -28, -40, -28 * s * std::sin(ph + 0.6), 40, 8, dark);
    cairo_move_to(cr, -36 * u, -50 * u);  // the brush of the tail
    cairo_curve_to(cr, -56 * u, -58 * u, -70 * u, -50 * u, -76 * u, -36 * u);
    cairo_curve_to(cr, -64 * u, -42 * u, -52 * u, -40 * u, -36 * u, -40 * u);
    cairo_close_path(cr);
    Lit(c, hide, -76 * u, -60 * u, -40 * u, -36 * u);
    cairo_save(cr);
    cairo_translate(cr, 0, -46 * u);
    cairo_scale(cr, 40 * u, 16 * u);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    Lit(c, hide, -20 * u, -64 * u, 10 * u, -28 * u, 1.2);
    cairo_move_to(cr, -20 * u, -34 * u);  // the pale belly
    cairo_curve_to(cr, 0, -28 * u, 16 * u, -30 * u, 30 * u, -36 * u);
    c.Colour(belly);
    cairo_set_line_width(cr, 3 * u);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {  // the ruff's strokes
        cairo_move_to(cr, (4 + i * 6) * u, (-60 + i) * u);
        cairo_line_to(cr, (8 + i * 6) * u, (-52 + i) * u);
    }
    c.Colour({0.15, 0.12, 0.1, 1});
    cairo_set_line_width(cr, 1.2 * u);
    cairo_stroke(cr);
    Leg(c, u, 30, -40, -28 * s * std::sin(ph), 40, 8, hide);
    Leg(c, u, -24, -40, 28 * s * std::sin(ph), 40, 9, hide);
    // The head: neck, skull, ears, the muzzle and its jaws.
    const double open = f.bite * 8;
    Path(cr, {{28, -62}, {46, -76}, {54, -70}, {44, -50}, {30, -44}}, u);
    Lit(c, hide, 28 * u, -76 * u, 54 * u, -44 * u);
    Path(cr, {{44, -76}, {48, -90}, {53, -74}}, u);
    Lit(c, dark, 44 * u, -90 * u, 53 * u, -74 * u);
    Path(cr, {{50, -74}, {72, -66 - open * 0.2}, {73, -62}, {52, -60}}, u);
    Lit(c, hide, 50 * u, -74 * u, 73 * u, -60 * u);
    Path(cr, {{52, -60}, {70, -58 + open}, {69, -55 + open}, {50, -54}}, u);
    Lit(c, dark, 52 * u, -60 * u, 70 * u, -54 * u);
    if (open > 1) {
        cairo_move_to(cr, 60 * u, -61 * u);
        cairo_line_to(cr, 61 * u, -58 * u);
        cairo_move_to(cr, 66 * u, -61 * u);
        cairo_line_to(cr, 67 * u, -58 * u);
        c.Colour(Hex("#f0ece0"));
        cairo_set_line_width(cr, 1.4 * u);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 73 * u, -64 * u, 2 * u, 0, 2 * M_PI);  // nose
    c.Colour({0.08, 0.06, 0.05, 1});
    cairo_fill(cr);
    cairo_arc(cr, 54 * u, -70 * u, 1.8 * u, 0, 2 * M_PI);  // the yellow eye
    c.Colour(Hex("#f0c020"));
    cairo_fill(cr);
}

// A scuttling worm-scorpion: six legs, the claws held forward, the segmented tail arched over
// its back with the sting pointing ahead.
void PaintScorpion(CCanvas& c, double u, const CFrame& f) {
    cairo_t* cr = c.cr();
    const C shell = Hex("#b8862e"), dark = Hex("#7a5418");
    const double s = f.swing, ph = f.phase;
    for (int i = 0; i < 3; ++i)  // far legs
        Leg(c, u, -4 + i * 14, -20, -35 + i * 35 + 20 * s * std::sin(ph + i * 2.1), 30, 4, dark);
    // The tail over the back, segment by segment from the body to the sting.
    const double strike = f.bite;
    double tx = -30, ty = -22;
    for (int i = 0; i < 6; ++i) {
        double a = (-130 + i * 28 + strike * 8) * M_PI / 180;
        double nx = tx + std::cos(a) * 12, ny = ty + std::sin(a) * 12;
        cairo_arc(cr, nx * u, ny * u, (8 - i * 0.6) * u, 0, 2 * M_PI);
        Lit(c, shell, (nx - 8) * u, (ny - 8) * u, (nx + 8) * u, (ny + 8) * u);
        tx = nx;
        ty = ny;
    }
    Path(cr, {{tx + 4, ty - 2}, {tx + 18 + strike * 6, ty + 6 + strike * 6}, {tx + 2, ty + 6}}, u);
    Lit(c, Hex("#e8dcc0"), tx * u, ty * u, (tx + 16) * u, (ty + 8) * u);
    for (int i = 2; i >= 0; --i) {  // the body's plates, back to front
        cairo_save(cr);
        cairo_translate(cr, (-24 + i * 16) * u, -18 * u);
        cairo_scale(cr, 13 * u, 10 * u);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        Lit(c, shell, (-36 + i * 16) * u, -30 * u, (-12 + i * 16) * u, -8 * u);
    }
    for (int i = 0; i < 3; ++i)  // near legs
        Leg(c, u, i * 14, -14, -30 + i * 35 - 20 * s * std::sin(ph + i * 2.1), 30, 5, shell);
    // The claws, opening for the blow.
    for (int k = 0; k < 2; ++k) {
        double y = -22 + k * 10, reach = 16 + strike * 10;
        cairo_move_to(cr, 20 * u, y * u);
        cairo_line_to(cr, (30 + reach) * u, (y - 4) * u);
        c.Colour({0.1, 0.06, 0.05, 1});
        cairo_set_line_width(cr, 7 * u);
        cairo_stroke(cr);
        cairo_move_to(cr, 20 * u, y * u);
        cairo_line_to(cr, (30 + reach) * u, (y - 4) * u);
        c.Colour(shell);
        cairo_set_line_width(cr, 5 * u);
        cairo_stroke(cr);
        double cx = 36 + reach, cy = y - 6, gap = 2 + strike * 4;
        Path(cr,
             {{cx - 6, cy},
              {cx + 10, cy - 4 - gap},
              {cx + 4, cy},
              {cx + 10, cy + 4 + gap},
              {cx - 6, cy + 4}},
             u);
        Lit(c, shell, (cx - 6) * u, (cy - 8) * u, (cx + 10) * u, (cy + 8) * u);
    }
    for (int e = 0; e < 2; ++e) {
        cairo_arc(cr, (12 + e * 4) * u, -25 * u, 1.6 * u, 0, 2 * M_PI);
        c.Colour(Hex("#200808"));
        cairo_fill(cr);
    }
}

// The beasts the sprites draw side-on; every other creature is the figure painter's.
struct CBeastPainter {
    const char* species;
    void (*paint)(CCanvas&, double, const CFrame&);
    double length;  // how far the beast reaches from its middle, a share of its height
};
const CBeastPainter kBeasts[] = {{"wolf", PaintWolf, 0.76}, {"scorpion", PaintScorpion, 0.7}};

const CBeastPainter* BeastOf(const std::string& species) {
    for (const auto& b : kBeasts)
        if (species == b.species) return &b;
    return nullptr;
}

CFrame MarchFrame(const CSpriteSetup& s, const CTypeSprite& t, int step, double depth) {
    CFrame f;
    double phase = 2 * M_PI * step / 14.0, sn = std::sin(phase), cs = std::cos(phase);
    if (t.gait == "gallop") {  // riders and beasts: the whole body rocks and bounds
        f.rise = 3 * std::fabs(std::sin(2 * phase));
        f.turn = 3 * sn;
        f.phase = phase;
        f.swing = 1;
        f.pose.hand[1][1] = -3 * cs;
        return f;
    }
    for (int i = 0; i < 2; ++i) {
        double forward = (i == 0 ? 1 : -1) * sn * s.stride / 2;
        double moving = (i == 0 ? 1 : -1) * cs;  // > 0: this foot swings forward
        f.pose.foot[i][0] = forward;
        // A step forward is a step toward the viewer (side 0) or away (side 1).
        f.pose.foot[i][1] = forward * 0.45 * depth - s.lift * std::max(0.0, moving);
        f.pose.hand[i][0] = -forward * s.swing / s.stride * (i == 1 ? 0.5 : 1);
    }
    f.pose.bob = s.bob * (0.5 - std::fabs(cs));
    f.pose.lean = 3;
    return f;
}

CFrame FightFrame(const CTypeSprite& t, int i) {
    CFrame f;
    const CStrike& k = StrikeOf(t.strike);
    double w = kWindup[i], b = kBlow[i];
    for (int h = 0; h < 2; ++h)
        for (int a = 0; a < 2; ++a) f.pose.hand[h][a] = k.windup[h][a] * w + k.blow[h][a] * b;
    f.pose.bladeTurn = k.turnWindup * w + k.turnBlow * b;
    f.pose.lean = k.lean * b - 3 * w;
    f.slide = k.lunge * b;
    f.turn = -k.tip * b + 2 * w;
    f.bite = b;
    f.phase = i * M_PI / 4;
    f.swing = 0.3;
    // Feet apart for the blow.
    f.pose.foot[0][0] = 4 * b;
    f.pose.foot[1][0] = -3 * b;
    return f;
}

// A beast rolls over onto its back instead.
CFrame FallFrame(int i, bool beast) {
    CFrame f;
    f.turn = kFallTurn[i] * (beast ? 2 : 1);
    f.pivot = beast ? 0.5 : 0;
    f.centred = !beast;
    f.pose.bob = kFallSag[i];
    f.pose.foot[0][0] = f.pose.foot[1][0] = kFallSag[i] * 0.4;
    f.pose.hand[0][1] = f.pose.hand[1][1] = -kFallSag[i] * 0.8;
    f.slide = kFallSlide[i];
    return f;
}

// A beast lands on its back, as it falls.
CFrame BlownFrame(int i, bool beast) {
    CFrame f;
    f.turn = kBlownTurn[i] * (beast ? 1.2 : 1);
    f.rise = kBlownRise[i];
    f.slide = kBlownBack[i];
    f.pivot = 0.5;
    f.pose.hand[0][1] = f.pose.hand[1][1] = -20;  // arms flung up
    f.pose.foot[0][0] = -8;
    f.pose.foot[1][0] = 8;
    f.phase = i * 1.3;
    f.swing = 1;
    return f;
}

// One frame of a side's figure: the ground shadow, then the figure turned and lifted in the
// march's direction (mirrored for side 1).
void PaintFrame(CCanvas& c, const CLook& k, int type, const CSpriteSetup& s, const CTypeSprite& t,
                const CFrame& f, int side) {
    cairo_t* cr = c.cr();
    const double scale = s.height * t.size / kFigureHeight, h = kFigureHeight * scale;
    c.Clear({0, 0, 0, 0});
    cairo_save(cr);
    cairo_translate(cr, s.feetX, s.feetY);
    if (side == 1) cairo_scale(cr, -1, 1);
    const double turn = f.turn * M_PI / 180;
    // The point the figure turns about, above the ground: at the feet it stays put; at the
    // middle it is held up by the figure's length while it stands and by its thickness
    // while it lies, and thrown up by the rise.
    double lying = std::fabs(std::sin(turn)), upright = std::fabs(std::cos(turn));
    double pivotUp = f.pivot * h * upright + 0.18 * h * lying;
    double ground = pivotUp + f.rise;
    double slide = f.slide + (f.centred ? 0.5 * h * std::sin(turn) : 0);
    double shadowX = slide - (f.pivot > 0 ? 0 : 0.5 * h * std::sin(turn));
    double shadowW = (t.gait == "gallop" ? 0.42 : 0.26) * h + 0.3 * h * lying;
    PaintGroundShadow(c, shadowX + 2, 0, shadowW / (1 + f.rise / 20), 0.07 * h);
    cairo_translate(cr, slide, -ground);
    cairo_rotate(cr, -turn);
    if (const CBeastPainter* beast = BeastOf(k.species)) {
        cairo_translate(cr, 0, f.pivot * h);
        beast->paint(c, h / 100, f);
    } else if (AimsLeft(type)) {
        cairo_scale(cr, -1, 1);
        PaintPosedFigure(c, k, type, 0, f.pivot * h, scale, Mirrored(f.pose));
    } else {
        PaintPosedFigure(c, k, type, 0, f.pivot * h, scale, f.pose);
    }
    cairo_restore(cr);
}

CSpriteSetup ReadSetup(const CRecipeFile& r) {
    CSpriteSetup s;
    auto num = [&](const char* section, const char* key, size_t i, double& out) {
        auto v = r.Numbers(section, key);
        if (v.size() > i) out = v[i];
    };
    num("frame", "feet", 0, s.feetX);
    num("frame", "feet", 1, s.feetY);
    num("frame", "height", 0, s.height);
    num("march", "stride", 0, s.stride);
    num("march", "lift", 0, s.lift);
    num("march", "bob", 0, s.bob);
    num("march", "swing", 0, s.swing);
    return s;
}

CTypeSprite ReadType(const CRecipeFile& r, int type) {
    CTypeSprite t;
    auto f = SplitFields(r.Get("types", std::to_string(type)));
    if (f.size() >= 1 && !Trim(f[0]).empty()) t.size = std::atof(Trim(f[0]).c_str());
    if (f.size() >= 2) t.strike = Trim(f[1]);
    if (f.size() >= 3) t.gait = Trim(f[2]);
    if (f.size() >= 4) t.species = Trim(f[3]);
    return t;
}

}  // namespace

// The blows of the table and the two gaits: a figure walks, riders and beasts gallop.
const CVocabulary& SpriteWords() {
    static const CVocabulary v = [] {
        std::string words = "walk gallop";
        for (const auto& s : kStrikes) words += std::string(" ") + s.word;
        return CVocabulary(words);
    }();
    return v;
}

void AddSpritePictures(const CArt& art, CPictures& out) {
    const CRecipeFile& r = art.Recipe("sprites");
    const CSpriteSetup setup = ReadSetup(r);
    const std::string common = r.SectionText("frame") + "|" + r.SectionText("march") + "|" +
                               art.Recipe("faces").SectionText("cultures");
    // The empty frame a figure shows between two of its pictures.
    out.push_back(MakePicture(std::string(res::kSoldierEmptyFrame), packs::kSprites,
                              "soldier-sprites", kFrameW, kFrameH, EKey::Magenta, "empty",
                              [](CCanvas& c) {
                                  c.Clear({0, 0, 0, 0});
                              }));
    for (int type = 0; type < res::kSoldierSpriteTypes; ++type) {
        const CTypeSprite t = ReadType(r, type);
        const CLook look = SoldierLook(art, type, t.species);
        const std::string recipe = common + "|" + look.Text() + "|t" + std::to_string(type) + "|" +
                                   r.Get("types", std::to_string(type));
        for (int side = 0; side < 2; ++side) {
            const double depth = side == 0 ? 1 : -1;
            for (int sheet = 0; sheet < 4; ++sheet) {
                for (int i = 0; i < res::kSoldierSheetPictures[sheet]; ++i) {
                    CFrame f;
                    switch (static_cast<res::ESoldierSheet>(sheet)) {
                        case res::ESoldierSheet::Walk:
                            if (i > 0) f = MarchFrame(setup, t, i - 1, depth);
                            break;
                        case res::ESoldierSheet::Fight:
                            f = FightFrame(t, i);
                            break;
                        case res::ESoldierSheet::Fall:
                            f = FallFrame(i, BeastOf(look.species) != nullptr);
                            break;
                        case res::ESoldierSheet::Blown:
                            f = BlownFrame(i, BeastOf(look.species) != nullptr);
                            break;
                    }
                    f.pose.back = side == 1;
                    std::string entry =
                        res::SoldierEntry(side, type, static_cast<res::ESoldierSheet>(sheet), i);
                    out.push_back(MakePicture(entry, packs::kSprites, "soldier-sprites", kFrameW,
                                              kFrameH, EKey::Magenta, recipe + "|" + entry,
                                              [look, type, setup, t, f, side](CCanvas& c) {
                                                  PaintFrame(c, look, type, setup, t, f, side);
                                              }));
                }
            }
        }
    }
}

}  // namespace content
