// The soldier types' battle figures: 44 frames for each side of each type (standing, the march,
// the strike, the fall, blown away), each its type's figure warrior posed and set on the
// ground of a 120 x 90 frame keyed magenta. The battlefield is seen from above at an angle:
// side 0 marches toward the lower right and shows its faces, side 1 marches toward the upper
// left and shows its backs. The poses are the tables below; the sizes, the step, and each
// type's blow and gait come from content/art/sprites.txt.
#include "art_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "data/resource_names.h"
#include "vocabulary.h"

namespace content {

namespace res = valdane::res;

const CVocabulary& SpriteWords() {
    static const CVocabulary v("slash thrust punch cast shoot lunge walk gallop");
    return v;
}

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
    {"shoot", {{0, 0}, {-12, 0}}, {{2, 0}, {6, -2}}, 0, 0, -3, -1, -2},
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
const double kBlownRise[10] = {4, 14, 22, 26, 26, 22, 14, 4, 0, 0};
const double kBlownBack[10] = {-2, -8, -14, -20, -25, -29, -32, -34, -35, -35};

const CStrike& StrikeOf(const std::string& word) {
    for (const auto& s : kStrikes)
        if (word == s.word) return s;
    return kStrikes[0];
}

// One frame: the pose of the figure's limbs, then where the whole figure is set: its lift and
// slide (frame pixels), its turn backward (degrees) and the point it turns about (a share of
// its height above the feet).
struct CFrame {
    CSpritePose pose;
    double rise = 0, slide = 0, turn = 0, pivot = 0;
};

CFrame MarchFrame(const CSpriteSetup& s, const CTypeSprite& t, int step, double depth) {
    CFrame f;
    double phase = 2 * M_PI * step / 14.0, sn = std::sin(phase), cs = std::cos(phase);
    if (t.gait == "gallop") {  // riders and beasts: the whole body rocks and bounds
        f.rise = 3 * std::fabs(std::sin(2 * phase));
        f.turn = 3 * sn;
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
    // Feet apart for the blow.
    f.pose.foot[0][0] = 4 * b;
    f.pose.foot[1][0] = -3 * b;
    return f;
}

CFrame FallFrame(int i) {
    CFrame f;
    f.turn = kFallTurn[i];
    f.pose.bob = kFallSag[i];
    f.pose.foot[0][0] = f.pose.foot[1][0] = kFallSag[i] * 0.4;
    f.pose.hand[0][1] = f.pose.hand[1][1] = -kFallSag[i] * 0.8;
    f.slide = kFallSlide[i];
    return f;
}

CFrame BlownFrame(int i) {
    CFrame f;
    f.turn = kBlownTurn[i];
    f.rise = kBlownRise[i];
    f.slide = kBlownBack[i];
    f.pivot = 0.5;
    f.pose.hand[0][1] = f.pose.hand[1][1] = -20;  // arms flung up
    f.pose.foot[0][0] = -8;
    f.pose.foot[1][0] = 8;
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
    double pivotUp = f.pivot * h * upright + (f.pivot > 0 ? 0.16 * h * lying : 0.1 * h * lying);
    double ground = pivotUp + f.rise;
    double shadowX = f.slide - (f.pivot > 0 ? 0 : 0.5 * h * std::sin(turn));
    double shadowW = (t.gait == "gallop" ? 0.42 : 0.26) * h + 0.3 * h * lying;
    PaintGroundShadow(c, shadowX + 2, 0, shadowW / (1 + f.rise / 20), 0.07 * h);
    cairo_translate(cr, f.slide, -ground);
    cairo_rotate(cr, -turn);
    PaintPosedFigure(c, k, type, 0, f.pivot * h, scale, f.pose);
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
                            f = FallFrame(i);
                            break;
                        case res::ESoldierSheet::Blown:
                            f = BlownFrame(i);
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
