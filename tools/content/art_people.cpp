// Portraits and figures of the warriors, built from a library of parts (head shapes, eyes,
// brows, noses, mouths, hair, beards, helmets, crowns, hoods, armour, robes) with light and
// shadow. A warrior's face and figure come from the same look, so they match.
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "picture.h"
#include "scene.h"

namespace content {
namespace {

struct CCulture {
    std::string name;
    C skin, cloth, metal, back;
    std::vector<C> hair;
};

struct CLook {
    std::string species = "human", sex = "male", age = "adult", culture = "knight",
                armour = "leather", head = "none";
    int ideology = 3;  // 1 calm .. 5 fierce
    std::uint64_t seed = 1;
    CCulture cult;
    C skin, hair, eyes, cloth, cloth2, metal, back;
    int hairStyle = 0, beard = 0, jaw = 0, eyeShape = 0, nose = 0, scar = 0;
    bool ruler = false;
    std::string Text() const {
        std::ostringstream o;
        o << species << ' ' << sex << ' ' << age << ' ' << culture << ' ' << armour << ' ' << head
          << " i" << ideology << " s" << seed << (ruler ? " ruler" : "");
        return o.str();
    }
};

const char* CultureOfFaction(int f) {
    if (f <= 6) return "knight";
    if (f <= 9) return "holy";
    if (f <= 15) return "steppe";
    if (f <= 18) return "forest";
    if (f <= 23) return "coast";
    if (f <= 26) return "marsh";
    if (f <= 30) return "desert";
    if (f <= 34) return "dark";
    if (f <= 39) return "east";
    return nullptr;
}

const char* CultureOfType(int t) {
    switch (t) {
        case 3:
            return "forest";
        case 6:
        case 23:
            return "desert";
        case 7:
        case 24:
        case 10:
        case 13:
        case 27:
        case 28:
            return "east";
        case 15:
            return "coast";
        case 17:
            return "holy";
        case 0:
        case 1:
        case 18:
        case 21:
        case 25:
        case 26:
            return "dark";
        case 5:
        case 16:
            return "steppe";
        case 11:
        case 20:
            return "marsh";
        default:
            return "knight";
    }
}

const char* ArmourOfType(int t) {
    switch (t) {
        case 12:
        case 14:
        case 19:
        case 21:
        case 29:
        case 30:
            return "plate";
        case 9:
        case 25:
        case 26:
        case 17:
        case 18:
            return "robe";
        case 7:
        case 24:
            return "monk";
        case 13:
        case 28:
            return "ninja";
        case 27:
            return "samurai";
        case 2:
            return "peasant";
        default:
            return "leather";
    }
}

CCulture ReadCulture(const CRecipeFile& r, const std::string& name) {
    CCulture c;
    c.name = name;
    auto f = SplitFields(r.Get("cultures", name, "#e0b890, #3a2a1a, #6a4a2a, #a0a0a0, #2a2a30"));
    for (auto& s : f) s = Trim(s);
    f.resize(5);
    c.skin = Hex(f[0].empty() ? "#e0b890" : f[0].c_str());
    for (const auto& h : SplitFields(f[1], '|'))
        c.hair.push_back(Hex(Trim(h).empty() ? "#3a2a1a" : Trim(h).c_str()));
    c.cloth = Hex(f[2].empty() ? "#6a4a2a" : f[2].c_str());
    c.metal = Hex(f[3].empty() ? "#a0a0a0" : f[3].c_str());
    c.back = Hex(f[4].empty() ? "#2a2a30" : f[4].c_str());
    return c;
}

CLook LookOf(const CArt& art, const CWarriorInfo& w) {
    const CRecipeFile& r = art.Recipe("faces");
    CLook k;
    k.seed = Hash64(w.name + "#" + std::to_string(w.id));
    CRng rng(k.seed);
    k.ideology = w.ideology >= 1 && w.ideology <= 5 ? w.ideology : 3;
    k.ruler = false;
    for (const auto& f : art.world.factions) k.ruler |= f.id <= 39 && f.ruler == w.id;
    const std::string& p = w.profile;
    auto has = [&](const char* s) {
        return p.find(s) != std::string::npos || w.name.find(s) != std::string::npos;
    };
    if (has("她") || has("女王") || has("公主") || has("少女") || has("魔女") || has("聖女"))
        k.sex = "female";
    if (has("老") || has("年邁") || has("長老") || has("白髮") || has("古龍"))
        k.age = "old";
    else if (has("年方") || has("少年") || has("少女") || has("年輕") || has("稚"))
        k.age = "young";
    if (w.life > 0 && w.life < 45 && k.age == "adult") k.age = "old";
    const char* cul = w.army <= 39 ? CultureOfFaction(w.army) : nullptr;
    k.culture = cul ? cul : CultureOfType(w.soldierType);
    k.armour = ArmourOfType(w.soldierType);
    // Species from what the warrior is.
    if (has("龍") && (has("古龍") || has("黑龍")))
        k.species = "dragon";
    else if (has("骷髏") || has("亡靈") || has("怨靈") || w.soldierType == 0 || w.soldierType == 21)
        k.species = "skeleton";
    else if (has("魔狼"))
        k.species = "wolf";
    else if (has("巨熊"))
        k.species = "bear";
    else if (has("沙蠍") || w.soldierType == 20)
        k.species = "scorpion";
    else if (w.soldierType == 1 || has("食人魔") || has("小鬼"))
        k.species = "goblin";
    else if (w.soldierType == 4)
        k.species = "golem";
    else if (w.soldierType == 8)
        k.species = "cat";
    else if (w.soldierType == 11 || has("沼妖"))
        k.species = "frog";
    else if (w.soldierType == 18)
        k.species = "demon";
    else if (w.soldierType == 17)
        k.species = "angel";
    // Headgear.
    if (k.ruler)
        k.head = k.culture == "steppe"   ? "fur"
                 : k.culture == "east"   ? "kabuto"
                 : k.culture == "desert" ? "turban"
                                         : "crown";
    else if (k.armour == "plate")
        k.head = rng.Chance(0.5) ? "openhelm" : rng.Chance(0.5) ? "helm" : "none";
    else if (k.armour == "robe")
        k.head = rng.Chance(0.6) ? "hood" : "circlet";
    else if (k.armour == "monk")
        k.head = "bald";
    else if (k.armour == "ninja")
        k.head = "hood";
    else if (k.armour == "samurai")
        k.head = rng.Chance(0.6) ? "kabuto" : "none";
    else if (k.culture == "steppe")
        k.head = rng.Chance(0.6) ? "fur" : "none";
    else if (k.culture == "desert")
        k.head = rng.Chance(0.7) ? "turban" : "none";
    else if (k.culture == "coast")
        k.head = rng.Chance(0.5) ? "bandana" : "none";
    else if (k.culture == "forest")
        k.head = rng.Chance(0.5) ? "leaves" : "none";
    else if (k.culture == "dark" && rng.Chance(0.4))
        k.head = "horns";
    if (k.sex == "female" && (k.head == "helm" || k.head == "kabuto")) k.head = "circlet";
    if (k.sex == "female" && k.head == "bald") k.head = "none";
    if (k.species == "demon") k.head = "horns";
    // Hand-set looks override any word.
    std::istringstream words(r.Get("looks", std::to_string(w.id)));
    static const std::set<std::string> kSpecies = {"human",  "skeleton", "goblin", "golem",
                                                   "cat",    "frog",     "demon",  "angel",
                                                   "dragon", "wolf",     "bear",   "scorpion"};
    static const std::set<std::string> kArmour = {"plate", "leather", "robe",   "monk",
                                                  "ninja", "samurai", "peasant"};
    static const std::set<std::string> kHead = {"none",  "crown",   "circlet", "helm", "openhelm",
                                                "fur",   "turban",  "kabuto",  "hood", "bald",
                                                "horns", "bandana", "leaves",  "veil"};
    for (std::string t; words >> t;) {
        if (kSpecies.count(t))
            k.species = t;
        else if (t == "male" || t == "female")
            k.sex = t;
        else if (t == "young" || t == "adult" || t == "old")
            k.age = t;
        else if (kArmour.count(t))
            k.armour = t;
        else if (kHead.count(t))
            k.head = t;
        else if (r.Get("cultures", t) != "")
            k.culture = t;
    }
    k.cult = ReadCulture(r, k.culture);
    k.skin =
        Mix(k.cult.skin, rng.Chance(0.5) ? Hex("#fff0e0") : Hex("#6a4028"), rng.Range(0, 0.18));
    k.hair = k.cult.hair[static_cast<size_t>(rng.Int(static_cast<int>(k.cult.hair.size())))];
    if (k.age == "old") k.hair = Mix(k.hair, Hex("#e8e8e8"), 0.75);
    static const C kEyes[] = {Hex("#3a2a1a"), Hex("#2a4a7a"), Hex("#3a6a3a"), Hex("#6a4a2a"),
                              Hex("#5a5a6a")};
    k.eyes = kEyes[rng.Int(5)];
    if (k.culture == "dark") k.eyes = rng.Chance(0.5) ? Hex("#a02020") : Hex("#6a3a8a");
    k.cloth = Mix(k.cult.cloth, Hex(rng.Chance(0.5) ? "#000000" : "#ffffff"), rng.Range(0, 0.25));
    k.cloth2 = k.ruler ? pal::kGold : Mix(k.cloth, pal::kGold, 0.35);
    k.metal = k.cult.metal;
    k.back = k.cult.back;
    k.hairStyle = rng.Int(k.sex == "female" ? 4 : 5);
    k.beard = k.sex == "male" && k.age != "young"
                  ? rng.Int(k.ideology >= 4 ? 4 : 3) + (k.age == "old" ? 1 : 0)
                  : 0;
    if (k.beard > 3) k.beard = 3;
    k.jaw = rng.Int(3);
    k.eyeShape = rng.Int(3);
    k.nose = rng.Int(3);
    k.scar = k.ideology == 5 && rng.Chance(0.45) ? 1 : 0;
    return k;
}

// ------------------------------------------------------------------------ the parts

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void ShadedFill(CCanvas& c, C base, double lx, double ly, double r) {
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 0, lx, ly, r);
    C hi = Shade(base, 1.25), lo = Shade(base, 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, base.a);
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    cairo_pattern_destroy(p);
}

void Outline(CCanvas& c, double w = 0.9, C col = {0.12, 0.07, 0.05, 0.85}) {
    cairo_set_line_width(c.cr(), w);
    c.Colour(col);
    cairo_stroke(c.cr());
}

// The head, in a 76 x 92 portrait frame of reference: centre (38, 40).
void HeadShape(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    double w = k.sex == "female" ? 14.5 : 15.5 + k.jaw, top = 20, cheek = 46,
           chin = 60 + (k.sex == "female" ? -2 : k.jaw);
    cairo_move_to(cr, 38, top);
    cairo_curve_to(cr, 38 + w * 1.25, top, 38 + w, cheek - 14, 38 + w, cheek - 6);
    cairo_curve_to(cr, 38 + w, cheek + 4, 38 + w * 0.55, chin - 1, 38, chin);
    cairo_curve_to(cr, 38 - w * 0.55, chin - 1, 38 - w, cheek + 4, 38 - w, cheek - 6);
    cairo_curve_to(cr, 38 - w, cheek - 14, 38 - w * 1.25, top, 38, top);
    cairo_close_path(cr);
}

void Eyes(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    double fierce = (k.ideology - 3) / 2.0;  // -1 calm .. 1 fierce
    for (int side = -1; side <= 1; side += 2) {
        double ex = 38 + side * 6.3, ey = 40;
        double ew = k.sex == "female" ? 3.6 : 3.2, eh = (k.sex == "female" ? 2.1 : 1.6) -
                                                        0.25 * k.eyeShape -
                                                        0.3 * std::max(0.0, fierce);
        // Socket shadow.
        Ellipse(cr, ex, ey - 0.5, ew + 1.6, eh + 1.8);
        c.Colour({0.35, 0.18, 0.1, 0.18});
        cairo_fill(cr);
        Ellipse(cr, ex, ey, ew, std::max(0.9, eh));
        c.Colour({0.96, 0.94, 0.9, 1});
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        Ellipse(cr, ex + side * 0.2, ey, 1.7, 1.9);
        c.Colour(k.eyes);
        cairo_fill(cr);
        Ellipse(cr, ex + side * 0.2, ey, 0.8, 0.9);
        c.Colour({0.03, 0.02, 0.02, 1});
        cairo_fill(cr);
        c.FillRect(ex + side * 0.2 - 0.9, ey - 1.2, 0.8, 0.8, {1, 1, 1, 0.9});
        cairo_restore(cr);
        // Upper lid, heavier for women (lashes) and the old.
        cairo_move_to(cr, ex - ew - 0.4, ey + 0.2);
        cairo_curve_to(cr, ex - ew * 0.5, ey - eh - 0.9, ex + ew * 0.5, ey - eh - 0.9,
                       ex + ew + 0.4, ey + 0.2 - side * 0.3 * fierce);
        Outline(c, k.sex == "female" ? 1.3 : 1.0, {0.1, 0.05, 0.03, 0.95});
        if (k.age == "old") {
            cairo_move_to(cr, ex - ew, ey + eh + 1.5);
            cairo_curve_to(cr, ex - 1, ey + eh + 2.6, ex + 1, ey + eh + 2.6, ex + ew,
                           ey + eh + 1.4);
            Outline(c, 0.6, {0.3, 0.15, 0.1, 0.5});
        }
        // Brow: lowered toward the nose for a fierce temper, raised and soft for a calm one.
        double inner = ey - 4.6 + 1.8 * fierce, outer = ey - 5.4 - 0.6 * fierce;
        cairo_move_to(cr, ex - side * 3.5 * -1 + 0 * side, 0);
        cairo_new_path(cr);
        double ix = 38 + side * 2.4, ox = 38 + side * 10.2;
        cairo_move_to(cr, ix, inner);
        cairo_curve_to(cr, ix + side * 2.5, inner - 1.6, ox - side * 2.5, outer - 1.2, ox,
                       outer + 0.8);
        C browC = Shade(k.hair, 0.7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Outline(c, k.sex == "female" ? 1.1 : 1.9 + 0.3 * fierce, browC);
    }
}

void NoseMouth(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    double fierce = (k.ideology - 3) / 2.0;
    // Nose: a shadow down its side and the nostrils.
    double nl = k.nose == 2 ? 9 : 7.5;
    cairo_move_to(cr, 39.2, 41.5);
    cairo_curve_to(cr, 40.5, 44, 41.2, 46 + nl * 0.2, 40.6, 41.5 + nl);
    Outline(c, 0.9, {0.35, 0.18, 0.1, 0.55});
    cairo_move_to(cr, 36, 41.5 + nl);
    cairo_curve_to(cr, 37, 42.6 + nl, 39.5, 42.6 + nl, 41, 41.5 + nl);
    Outline(c, 0.9, {0.3, 0.14, 0.08, 0.7});
    // Mouth: a smile for the calm, a hard line or a snarl for the fierce.
    double my = 54 + (k.sex == "female" ? -1.5 : 0), mw = k.sex == "female" ? 4.2 : 5.2,
           curve = -1.2 * fierce + 0.4;
    if (k.sex == "female") {
        cairo_move_to(cr, 38 - mw, my);
        cairo_curve_to(cr, 38 - mw / 2, my + 2.6, 38 + mw / 2, my + 2.6, 38 + mw, my);
        cairo_curve_to(cr, 38 + mw / 2, my - 0.8, 38 - mw / 2, my - 0.8, 38 - mw, my);
        c.Colour(Hex("#b8484a"));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 38 - mw, my - curve * 0.3);
    cairo_curve_to(cr, 38 - mw / 3, my + curve, 38 + mw / 3, my + curve, 38 + mw, my - curve * 0.3);
    Outline(c, 1.0, {0.28, 0.1, 0.06, 0.9});
    if (k.ideology == 5) {
        cairo_move_to(cr, 38 - mw + 1, my + 0.5);
        cairo_line_to(cr, 38 + mw - 1, my + 0.5);
        Outline(c, 0.7, {1, 1, 1, 0.5});
    }
    if (k.scar) {
        cairo_move_to(cr, 28, 33);
        cairo_line_to(cr, 33.5, 47);
        Outline(c, 1.1, {0.55, 0.2, 0.15, 0.8});
    }
    // Cheeks: a touch of warmth.
    Ellipse(cr, 29, 49, 3.5, 2.2);
    c.Colour({0.85, 0.35, 0.3, k.sex == "female" ? 0.22 : 0.1});
    cairo_fill(cr);
    Ellipse(cr, 47, 49, 3.5, 2.2);
    cairo_fill(cr);
}

void Beard(CCanvas& c, const CLook& k) {
    if (!k.beard) return;
    cairo_t* cr = c.cr();
    C col = Shade(k.hair, 0.9);
    if (k.beard >= 1) {  // moustache
        cairo_move_to(cr, 38, 51);
        cairo_curve_to(cr, 34, 50, 31, 52, 30, 55);
        cairo_curve_to(cr, 33, 53.5, 36, 53, 38, 53);
        cairo_curve_to(cr, 40, 53, 43, 53.5, 46, 55);
        cairo_curve_to(cr, 45, 52, 42, 50, 38, 51);
        c.Colour(col);
        cairo_fill(cr);
    }
    if (k.beard >= 2) {  // beard around the chin, long for the old
        double len = k.age == "old" ? 16 : 6 + 3 * k.beard;
        cairo_move_to(cr, 25, 46);
        cairo_curve_to(cr, 26, 56, 32, 60 + len * 0.4, 38, 60 + len);
        cairo_curve_to(cr, 44, 60 + len * 0.4, 50, 56, 51, 46);
        cairo_curve_to(cr, 48, 52, 44, 57, 38, 57);
        cairo_curve_to(cr, 32, 57, 28, 52, 25, 46);
        c.Colour(col);
        ShadedFill(c, col, 34, 52, 18);
        cairo_new_path(cr);
        for (int i = 0; i < 9; ++i) {
            double bx = 29 + i * 2.2;
            cairo_move_to(cr, bx, 56);
            cairo_line_to(cr, bx + 0.8, 58 + len * 0.7);
        }
        Outline(c, 0.5, Shade(col, 0.6));
    }
}

void HairBack(CCanvas& c, const CLook& k) {
    if (k.head == "helm" || k.head == "hood" || k.head == "bald" || k.head == "turban" ||
        k.head == "kabuto")
        return;
    cairo_t* cr = c.cr();
    double len = k.sex == "female" ? (k.hairStyle == 3 ? 64 : 80) : k.hairStyle == 4 ? 68 : 48;
    cairo_move_to(cr, 20, 36);
    cairo_curve_to(cr, 14, 6, 62, 6, 56, 36);
    cairo_curve_to(cr, 58, 50, 58, len - 8, 55, len);
    cairo_line_to(cr, 21, len);
    cairo_curve_to(cr, 18, len - 8, 18, 50, 20, 36);
    c.Colour(k.hair);
    ShadedFill(c, k.hair, 30, 24, 50);
    cairo_new_path(cr);
}

void HairFront(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    if (k.head == "bald") {
        Ellipse(cr, 33, 24, 5, 2);
        c.Colour({1, 1, 1, 0.25});
        cairo_fill(cr);
        return;
    }
    if (k.head == "helm" || k.head == "hood" || k.head == "turban" || k.head == "kabuto") return;
    // The hairline and the fringe, by style.
    cairo_move_to(cr, 21.5, 40);
    cairo_curve_to(cr, 17, 8, 59, 8, 54.5, 40);
    switch (k.hairStyle) {
        case 0:  // swept
            cairo_curve_to(cr, 52, 30, 44, 26, 33, 30);
            cairo_curve_to(cr, 28, 31, 24, 34, 21.5, 40);
            break;
        case 1:  // parted
            cairo_curve_to(cr, 52, 28, 42, 25, 40, 28);
            cairo_curve_to(cr, 36, 25, 26, 28, 21.5, 40);
            break;
        case 2:  // fringe
            for (int i = 0; i < 6; ++i) cairo_line_to(cr, 54 - i * 6.3, 31 + (i % 2) * 3);
            cairo_line_to(cr, 21.5, 40);
            break;
        default:  // high forehead
            cairo_curve_to(cr, 50, 27, 26, 27, 21.5, 40);
    }
    cairo_close_path(cr);
    c.Colour(k.hair);
    ShadedFill(c, k.hair, 32, 22, 26);
    cairo_new_path(cr);
    // Strands of light.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 28 + i * 4, 22 + (i % 2));
        cairo_curve_to(cr, 27 + i * 4, 26, 26 + i * 4, 29, 25 + i * 4.5, 32);
    }
    Outline(c, 0.6, {1, 1, 1, 0.18});
}

void Headgear(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    const std::string& h = k.head;
    C metal = k.metal;
    if (h == "crown" || h == "circlet") {
        bool crown = h == "crown";
        cairo_move_to(cr, 22, 27);
        cairo_curve_to(cr, 30, 29.5, 46, 29.5, 54, 27);
        cairo_line_to(cr, 54, crown ? 22 : 25);
        if (crown)
            for (int i = 0; i < 5; ++i) {
                double px = 54 - i * 8;
                cairo_line_to(cr, px - 2, 16 - (i == 2 ? 4 : 0));
                cairo_line_to(cr, px - 6, 22.5);
            }
        cairo_line_to(cr, 22, crown ? 22 : 25);
        cairo_close_path(cr);
        c.Colour(pal::kGold);
        ShadedFill(c, pal::kGold, 32, 18, 26);
        Outline(c, 0.7, {0.3, 0.2, 0.05, 1});
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 30 + i * 8, 25.5, 1.4, 0, 2 * M_PI);
            c.Colour(i == 1 ? Hex("#c02030") : Hex("#2a8a5a"));
            cairo_fill(cr);
        }
    } else if (h == "helm" || h == "openhelm" || h == "kabuto") {
        bool closed = h == "helm";
        cairo_move_to(cr, 18, 44);
        cairo_curve_to(cr, 14, 8, 62, 8, 58, 44);
        if (closed) {
            cairo_line_to(cr, 56, 60);
            cairo_line_to(cr, 50, 62);
            cairo_line_to(cr, 50, 36);
            cairo_line_to(cr, 26, 36);
            cairo_line_to(cr, 26, 62);
            cairo_line_to(cr, 20, 60);
        } else {
            cairo_line_to(cr, 54, 44);
            cairo_curve_to(cr, 54, 30, 22, 30, 22, 44);
        }
        cairo_close_path(cr);
        C m = h == "kabuto" ? Hex("#2a2a30") : metal;
        c.Colour(m);
        ShadedFill(c, m, 30, 16, 34);
        Outline(c, 0.8, {0.08, 0.06, 0.05, 1});
        // A ridge, and a crest or the horns of the kabuto.
        cairo_move_to(cr, 38, 12);
        cairo_line_to(cr, 38, 30);
        Outline(c, 1.4, Shade(m, 1.4));
        if (h == "kabuto") {
            cairo_move_to(cr, 38, 24);
            cairo_curve_to(cr, 30, 14, 22, 10, 18, 2);
            cairo_curve_to(cr, 26, 8, 32, 14, 38, 20);
            cairo_curve_to(cr, 44, 14, 50, 8, 58, 2);
            cairo_curve_to(cr, 54, 10, 46, 14, 38, 24);
            c.Colour(pal::kGold);
            cairo_fill(cr);
        } else if (k.ruler || k.ideology >= 4) {
            cairo_move_to(cr, 38, 11);
            cairo_curve_to(cr, 44, 2, 58, 2, 66, 12);
            cairo_curve_to(cr, 56, 8, 46, 9, 38, 14);
            c.Colour(pal::kCinnabar);
            cairo_fill(cr);
        }
        if (closed) c.FillRect(26, 40, 24, 2.2, {0.02, 0.02, 0.02, 0.9});
    } else if (h == "hood") {
        cairo_move_to(cr, 14, 70);
        cairo_curve_to(cr, 10, 12, 66, 12, 62, 70);
        cairo_line_to(cr, 54, 70);
        cairo_curve_to(cr, 56, 40, 52, 28, 38, 27);
        cairo_curve_to(cr, 24, 28, 20, 40, 22, 70);
        cairo_close_path(cr);
        C hc = k.armour == "ninja" ? Hex("#1a1a22") : Shade(k.cloth, 0.8);
        c.Colour(hc);
        ShadedFill(c, hc, 30, 18, 50);
        cairo_new_path(cr);
        if (k.armour == "ninja") {  // the mask over the mouth
            cairo_move_to(cr, 22, 47);
            cairo_curve_to(cr, 30, 45, 46, 45, 54, 47);
            cairo_line_to(cr, 52, 62);
            cairo_curve_to(cr, 44, 66, 32, 66, 24, 62);
            cairo_close_path(cr);
            c.Colour(Hex("#22222a"));
            cairo_fill(cr);
        }
    } else if (h == "fur") {
        cairo_move_to(cr, 19, 30);
        cairo_curve_to(cr, 16, 6, 60, 6, 57, 30);
        cairo_curve_to(cr, 50, 27, 26, 27, 19, 30);
        c.Colour(Hex("#5a3a22"));
        ShadedFill(c, Hex("#6a4a2a"), 32, 14, 30);
        cairo_new_path(cr);
        cairo_move_to(cr, 18, 30);
        cairo_curve_to(cr, 28, 34, 48, 34, 58, 30);
        cairo_line_to(cr, 58, 25);
        cairo_curve_to(cr, 48, 29, 28, 29, 18, 25);
        cairo_close_path(cr);
        c.Colour(Hex("#d8c8a8"));
        cairo_fill(cr);
        c.Grain(16, 4, 44, 32, 0.4, static_cast<std::uint32_t>(k.seed), 1.5, 1.5, 2);
    } else if (h == "turban") {
        cairo_move_to(cr, 18, 34);
        cairo_curve_to(cr, 12, 6, 64, 6, 58, 34);
        cairo_curve_to(cr, 48, 28, 28, 28, 18, 34);
        C tc = k.ruler ? Hex("#e8e0d0") : Mix(k.cloth, Hex("#f0e8d8"), 0.5);
        c.Colour(tc);
        ShadedFill(c, tc, 32, 12, 36);
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 20, 30 - i * 5);
            cairo_curve_to(cr, 30, 20 - i * 4, 46, 22 - i * 3, 56, 32 - i * 5);
        }
        Outline(c, 0.7, {0, 0, 0, 0.25});
        cairo_arc(cr, 38, 24, 2.2, 0, 2 * M_PI);
        c.Colour(k.ruler ? Hex("#c02030") : Hex("#2a6a8a"));
        cairo_fill(cr);
    } else if (h == "horns") {
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, 38 + s * 10, 24);
            cairo_curve_to(cr, 38 + s * 20, 18, 38 + s * 24, 8, 38 + s * 18, 0);
            cairo_curve_to(cr, 38 + s * 20, 10, 38 + s * 15, 16, 38 + s * 6, 22);
            c.Colour(Hex("#e8dcc0"));
            ShadedFill(c, Hex("#d8ccb0"), 38 + s * 14, 10, 14);
            Outline(c, 0.6);
        }
    } else if (h == "bandana") {
        cairo_move_to(cr, 20, 32);
        cairo_curve_to(cr, 18, 14, 58, 14, 56, 32);
        cairo_curve_to(cr, 46, 28, 30, 28, 20, 32);
        C bc = Hex("#a82a2a");
        c.Colour(bc);
        ShadedFill(c, bc, 32, 18, 26);
        cairo_new_path(cr);
        cairo_move_to(cr, 56, 28);
        cairo_line_to(cr, 66, 36);
        cairo_line_to(cr, 60, 40);
        cairo_close_path(cr);
        c.Colour(bc);
        cairo_fill(cr);
    } else if (h == "leaves") {
        for (int i = 0; i < 9; ++i) {
            double a = M_PI * (1.05 + i * 0.1), lx = 38 + std::cos(a) * 17,
                   ly = 32 + std::sin(a) * 10;
            Ellipse(cr, lx, ly, 3, 1.6);
            c.Colour(i % 2 ? Hex("#5a9a4a") : Hex("#3a7a3a"));
            cairo_fill(cr);
        }
    }
}

void Body(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    // Neck.
    c.Rect(32, 54, 12, 14);
    c.Colour(Shade(k.skin, 0.8));
    cairo_fill(cr);
    // Shoulders.
    cairo_move_to(cr, -2, 94);
    cairo_curve_to(cr, -2, 74, 14, 66, 30, 64);
    cairo_line_to(cr, 46, 64);
    cairo_curve_to(cr, 62, 66, 78, 74, 78, 94);
    cairo_close_path(cr);
    const std::string& a = k.armour;
    C base = a == "plate" || a == "samurai" ? k.metal
             : a == "ninja"                 ? Hex("#22222a")
             : a == "peasant"               ? Hex("#8a7a5a")
             : a == "leather"               ? Mix(Hex("#6a4a2a"), k.cloth, 0.35)
                                            : k.cloth;
    if (a == "samurai") base = Hex("#6a1a1a");
    c.Colour(base);
    ShadedFill(c, base, 24, 68, 60);
    cairo_new_path(cr);
    if (a == "plate" || a == "samurai") {
        for (int s = -1; s <= 1; s += 2) {  // pauldrons
            Ellipse(cr, 38 + s * 27, 76, 14, 9);
            c.Colour(Shade(base, 1.05));
            ShadedFill(c, base, 38 + s * 24, 70, 16);
            Outline(c, 0.8);
            if (a == "samurai")
                for (int l = 0; l < 3; ++l) {
                    cairo_move_to(cr, 38 + s * 16, 78 + l * 4);
                    cairo_line_to(cr, 38 + s * 38, 78 + l * 4);
                    Outline(c, 0.8, pal::kGold);
                }
        }
        cairo_move_to(cr, 30, 66);
        cairo_line_to(cr, 38, 80);
        cairo_line_to(cr, 46, 66);
        Outline(c, 1.2, Shade(base, 1.5));
    } else if (a == "robe" || a == "monk") {
        // The crossed collar with its trim.
        cairo_move_to(cr, 28, 64);
        cairo_line_to(cr, 42, 94);
        cairo_move_to(cr, 48, 64);
        cairo_line_to(cr, 36, 88);
        Outline(c, 3, k.cloth2);
        if (a == "monk")
            for (int i = 0; i < 8; ++i) {
                cairo_arc(cr, 24 + i * 4, 70 + std::sin(i * 0.4) * 3 + i * 1.5, 1.6, 0, 2 * M_PI);
                c.Colour(Hex("#5a2a1a"));
                cairo_fill(cr);
            }
    } else if (a == "leather") {
        cairo_move_to(cr, 20, 70);
        cairo_line_to(cr, 56, 94);
        Outline(c, 3, Hex("#3a2414"));
        c.FillRect(34, 76, 5, 5, pal::kGold);
    } else if (a == "peasant") {
        cairo_move_to(cr, 32, 64);
        cairo_curve_to(cr, 36, 70, 40, 70, 44, 64);
        Outline(c, 1.2, Shade(base, 0.6));
    }
    if (k.ruler) {  // the mantle of a ruler
        cairo_move_to(cr, -2, 94);
        cairo_curve_to(cr, -2, 76, 8, 70, 20, 67);
        cairo_line_to(cr, 14, 94);
        cairo_close_path(cr);
        cairo_move_to(cr, 78, 94);
        cairo_curve_to(cr, 78, 76, 68, 70, 56, 67);
        cairo_line_to(cr, 62, 94);
        cairo_close_path(cr);
        c.Colour(Hex("#8a1414"));
        ShadedFill(c, Hex("#8a1414"), 20, 70, 40);
        Outline(c, 1.2, pal::kGold);
    }
}

// ---- non-human heads

void Creature(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    const std::string& s = k.species;
    double fierce = (k.ideology - 3) / 2.0;
    auto glowEyes = [&](C col, double y, double gap, double r) {
        for (int side = -1; side <= 1; side += 2) {
            c.RadialGlow(38 + side * gap, y, r * 2.5, {col.r, col.g, col.b, 0.6},
                         {col.r, col.g, col.b, 0});
            Ellipse(cr, 38 + side * gap, y, r, r * 0.7);
            c.Colour(col);
            cairo_fill(cr);
        }
    };
    if (s == "skeleton") {
        HeadShape(c, k);
        c.Colour(Hex("#e8e0c8"));
        ShadedFill(c, Hex("#e0d8c0"), 32, 28, 34);
        Outline(c);
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, 38 + side * 6.5, 40, 4.2, 3.8);
            c.Colour({0.05, 0.03, 0.03, 1});
            cairo_fill(cr);
        }
        glowEyes(Hex("#ff4020"), 40.5, 6.5, 1.1);
        cairo_move_to(cr, 38, 44);
        cairo_line_to(cr, 36, 49);
        cairo_line_to(cr, 40, 49);
        cairo_close_path(cr);
        c.Colour({0.05, 0.03, 0.03, 1});
        cairo_fill(cr);
        for (int i = 0; i < 7; ++i)
            c.FillRect(31 + i * 2, 53, 1.4, 3.4, {0.95, 0.92, 0.8, 1}),
                c.FillRect(31 + i * 2 + 1.4, 53, 0.6, 3.4, {0.1, 0.05, 0.05, 1});
        return;
    }
    if (s == "goblin" || s == "demon" || s == "frog" || s == "cat" || s == "angel") {
        C skin = s == "goblin"  ? Hex("#6a8a3a")
                 : s == "demon" ? Hex("#8a2a3a")
                 : s == "frog"  ? Hex("#5a9a4a")
                 : s == "cat"   ? Hex("#c89048")
                                : k.skin;
        if (s == "cat" || s == "goblin") {  // ears
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, 38 + side * 10, 26);
                cairo_line_to(cr, 38 + side * (s == "cat" ? 16 : 26), s == "cat" ? 8 : 30);
                cairo_line_to(cr, 38 + side * 17, 36);
                cairo_close_path(cr);
                c.Colour(skin);
                ShadedFill(c, skin, 38 + side * 14, 20, 14);
                Outline(c);
            }
        }
        if (s == "frog")
            Ellipse(cr, 38, 44, 22, 15);
        else
            HeadShape(c, k);
        c.Colour(skin);
        ShadedFill(c, skin, 30, 28, 36);
        Outline(c);
        if (s == "frog") {
            for (int side = -1; side <= 1; side += 2) {
                cairo_arc(cr, 38 + side * 11, 31, 6, 0, 2 * M_PI);
                c.Colour(skin);
                ShadedFill(c, skin, 36 + side * 11, 28, 8);
                Outline(c);
                cairo_arc(cr, 38 + side * 11, 31, 3.6, 0, 2 * M_PI);
                c.Colour(Hex("#f0d040"));
                cairo_fill(cr);
                c.FillRect(38 + side * 11 - 0.8, 28, 1.6, 6, {0.05, 0.05, 0.05, 1});
            }
            cairo_move_to(cr, 22, 50);
            cairo_curve_to(cr, 30, 55 - fierce * 3, 46, 55 - fierce * 3, 54, 50);
            Outline(c, 1.2);
            return;
        }
        if (s == "angel") {
            Ellipse(cr, 38, 12, 14, 3.5);
            Outline(c, 2.2, pal::kGoldLight);
            CLook human = k;
            human.species = "human";
            Eyes(c, human);
            NoseMouth(c, human);
            HairFront(c, human);
            return;
        }
        // Eyes: slit pupils for cats and demons, beady for goblins.
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, 38 + side * 6.5, 40, 3.4, 2.2);
            c.Colour(s == "demon" ? Hex("#ffd040") : s == "cat" ? Hex("#a0d040") : Hex("#f0e060"));
            cairo_fill(cr);
            c.FillRect(38 + side * 6.5 - 0.6, 38, 1.2, 4, {0.05, 0.03, 0.02, 1});
            cairo_move_to(cr, 38 + side * 2.5, 35 + fierce * 1.5);
            cairo_line_to(cr, 38 + side * 10, 33.5 - fierce);
            Outline(c, 1.6, Shade(skin, 0.5));
        }
        if (s == "cat") {
            cairo_move_to(cr, 36, 46);
            cairo_line_to(cr, 40, 46);
            cairo_line_to(cr, 38, 48.5);
            cairo_close_path(cr);
            c.Colour(Hex("#5a2a2a"));
            cairo_fill(cr);
            for (int side = -1; side <= 1; side += 2)
                for (int i = 0; i < 3; ++i) {
                    cairo_move_to(cr, 38 + side * 5, 50 + i * 1.5);
                    cairo_line_to(cr, 38 + side * 18, 47 + i * 3);
                }
            Outline(c, 0.5, {1, 1, 1, 0.7});
            cairo_move_to(cr, 38, 48.5);
            cairo_curve_to(cr, 36, 52, 33, 52, 32, 50);
            cairo_move_to(cr, 38, 48.5);
            cairo_curve_to(cr, 40, 52, 43, 52, 44, 50);
            Outline(c, 0.8);
        } else {
            cairo_move_to(cr, 35, 42);
            cairo_curve_to(cr, 36, 50, 42, 50, 41, 42);
            Outline(c, 1.0, Shade(skin, 0.5));
            cairo_move_to(cr, 30, 54);
            cairo_curve_to(cr, 34, 57 - fierce * 2, 42, 57 - fierce * 2, 46, 54);
            Outline(c, 1.2);
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, 38 + side * 5, 55);
                cairo_line_to(cr, 38 + side * 6, 51.5);
                cairo_line_to(cr, 38 + side * 7, 55);
                c.Colour({1, 1, 0.9, 1});
                cairo_fill(cr);
            }
        }
        if (s == "demon") Headgear(c, k);
        return;
    }
    if (s == "golem") {
        cairo_move_to(cr, 20, 24);
        cairo_line_to(cr, 56, 22);
        cairo_line_to(cr, 58, 58);
        cairo_line_to(cr, 18, 60);
        cairo_close_path(cr);
        c.Colour(Hex("#8a8070"));
        ShadedFill(c, Hex("#8a8478"), 28, 28, 40);
        Outline(c, 1.2);
        c.Grain(16, 20, 44, 44, 0.35, static_cast<std::uint32_t>(k.seed), 4, 4, 3);
        cairo_move_to(cr, 22, 44);
        cairo_line_to(cr, 54, 42);
        Outline(c, 1, {0.2, 0.15, 0.1, 0.7});
        glowEyes(Hex("#40d0ff"), 37, 8, 2.2);
        return;
    }
    // Beasts and dragons in three-quarter view.
    C hide = s == "dragon" ? k.culture == "dark" ? Hex("#2a2a3a") : Hex("#3a6a3a")
             : s == "wolf" ? Hex("#6a6a70")
             : s == "bear" ? Hex("#5a3a22")
                           : Hex("#a87a3a");
    if (s == "dragon")
        hide = Mix(Hex("#8a2a1a"), Hex("#2a4a6a"), static_cast<double>(k.seed % 5) / 4.0);
    cairo_move_to(cr, 14, 30);
    cairo_curve_to(cr, 22, 14, 46, 14, 54, 26);
    cairo_curve_to(cr, 64, 32, 74, 40, 74, 52);
    cairo_curve_to(cr, 66, 60, 52, 62, 42, 66);
    cairo_curve_to(cr, 30, 72, 16, 66, 12, 52);
    cairo_close_path(cr);
    c.Colour(hide);
    ShadedFill(c, hide, 30, 26, 50);
    Outline(c, 1.1);
    if (s == "dragon") {
        for (int i = 0; i < 4; ++i) {  // horns and spines
            cairo_move_to(cr, 20 + i * 7, 20 - i);
            cairo_line_to(cr, 12 + i * 6, 2 + i * 2);
            cairo_line_to(cr, 26 + i * 7, 19 - i);
            c.Colour(Hex("#e8dcc0"));
            cairo_fill(cr);
        }
        c.Grain(12, 14, 64, 56, 0.35, static_cast<std::uint32_t>(k.seed), 2.5, 2.5, 2);
        for (int i = 0; i < 5; ++i) c.FillRect(58 + i * 3, 52, 1.4, 5, {1, 1, 0.9, 1});
    } else if (s == "wolf" || s == "bear") {
        for (int side = 0; side < 2; ++side) {
            cairo_move_to(cr, 18 + side * 16, 22);
            cairo_line_to(cr, 20 + side * 16, s == "wolf" ? 6 : 14);
            cairo_line_to(cr, 28 + side * 16, 20);
            c.Colour(hide);
            cairo_fill(cr);
        }
    }
    glowEyes(s == "dragon" ? Hex("#ffb020") : Hex("#ffd060"), 36, 0, 2.2);
    cairo_arc(cr, 70, 46, 2.2, 0, 2 * M_PI);
    c.Colour({0.05, 0.03, 0.02, 1});
    cairo_fill(cr);
    cairo_move_to(cr, 44, 60);
    cairo_curve_to(cr, 54, 56, 64, 56, 72, 54);
    Outline(c, 1.2);
}

void DrawPortrait(CCanvas& c, const CLook& k) {
    cairo_t* cr = c.cr();
    // Background: the culture's colour with a light behind the head.
    c.VGradient(0, 0, 76, 92, Shade(k.back, 1.4), Shade(k.back, 0.6));
    c.RadialGlow(40, 36, 46, {1, 0.9, 0.7, 0.22}, {1, 0.9, 0.7, 0});
    c.Grain(0, 0, 76, 92, 0.1, static_cast<std::uint32_t>(k.seed) + 1, 10, 10, 3);
    bool human = k.species == "human" || k.species == "angel";
    if (k.species == "angel") {
        for (int side = -1; side <= 1; side += 2) {  // wings behind
            cairo_move_to(cr, 38, 70);
            cairo_curve_to(cr, 38 + side * 30, 40, 38 + side * 40, 20, 38 + side * 38, 6);
            cairo_curve_to(cr, 38 + side * 34, 30, 38 + side * 30, 60, 38, 80);
            c.Colour({0.97, 0.96, 0.92, 0.9});
            cairo_fill(cr);
        }
    }
    if (human || k.species == "skeleton" || k.species == "goblin" || k.species == "demon" ||
        k.species == "cat") {
        if (human) HairBack(c, k);
        Body(c, k);
    } else if (k.species != "dragon" && k.species != "wolf" && k.species != "bear" &&
               k.species != "scorpion") {
        Body(c, k);
    }
    if (human && k.species != "angel") {
        // Ears, face, features, hair and headgear.
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, 38 + side * 16, 43, 2.6, 4.5);
            c.Colour(Shade(k.skin, 0.88));
            cairo_fill(cr);
            if (k.culture == "forest") {
                cairo_move_to(cr, 38 + side * 15, 40);
                cairo_line_to(cr, 38 + side * 23, 33);
                cairo_line_to(cr, 38 + side * 16, 46);
                c.Colour(Shade(k.skin, 0.88));
                cairo_fill(cr);
            }
        }
        HeadShape(c, k);
        c.Colour(k.skin);
        ShadedFill(c, k.skin, 32, 32, 30);
        Outline(c, 0.8, {0.3, 0.15, 0.08, 0.8});
        // The shadowed side of the face.
        HeadShape(c, k);
        cairo_save(cr);
        cairo_clip(cr);
        c.FillRect(44, 18, 20, 50, {0.25, 0.1, 0.05, 0.12});
        cairo_restore(cr);
        cairo_new_path(cr);
        Eyes(c, k);
        NoseMouth(c, k);
        Beard(c, k);
        HairFront(c, k);
        Headgear(c, k);
    } else if (k.species == "angel") {
        HairBack(c, k);
        Body(c, k);
        CLook h = k;
        h.species = "human";
        HeadShape(c, h);
        c.Colour(k.skin);
        ShadedFill(c, k.skin, 32, 32, 30);
        Outline(c, 0.8, {0.3, 0.15, 0.08, 0.8});
        Creature(c, k);
    } else {
        Creature(c, k);
    }
    // A light rim and the darkened edge of the frame.
    c.Vignette(0, 0, 76, 92, 0.45);
    cairo_set_line_width(cr, 1);
    c.Colour({0, 0, 0, 0.6});
    c.Rect(0.5, 0.5, 75, 91);
    cairo_stroke(cr);
}

// The full figure: the portrait's head on a body in the same dress, with the weapon of the
// soldier type. Drawn in a 160 x 240 frame, feet at the bottom.
void DrawFigure(CCanvas& c, const CLook& k, int soldierType, double ox, double oy, double scale,
                bool mirror) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, scale * (mirror ? -1 : 1), scale);
    cairo_translate(cr, -80, -240);
    bool beast = k.species == "dragon" || k.species == "wolf" || k.species == "bear" ||
                 k.species == "scorpion";
    C cloth = k.armour == "plate" || k.armour == "samurai" ? k.metal
              : k.armour == "ninja"                        ? Hex("#22222a")
                                                           : k.cloth;
    if (k.armour == "samurai") cloth = Hex("#6a1a1a");
    // Ground shadow.
    Ellipse(cr, 80, 234, 44, 6);
    c.Colour({0, 0, 0, 0.35});
    cairo_fill(cr);
    if (beast) {
        cairo_save(cr);
        cairo_translate(cr, 80 - 76 * 1.0, 60);
        cairo_scale(cr, 2.0, 2.0);
        Creature(c, k);
        cairo_restore(cr);
        // A body under the head.
        Ellipse(cr, 80, 200, 50, 32);
        C hide = k.species == "wolf"   ? Hex("#6a6a70")
                 : k.species == "bear" ? Hex("#5a3a22")
                                       : Hex("#3a5a3a");
        c.Colour(hide);
        ShadedFill(c, hide, 70, 180, 60);
        Outline(c, 1.4);
        cairo_restore(cr);
        return;
    }
    // Cape for rulers.
    if (k.ruler) {
        cairo_move_to(cr, 56, 96);
        cairo_curve_to(cr, 40, 150, 34, 200, 36, 230);
        cairo_line_to(cr, 124, 230);
        cairo_curve_to(cr, 126, 200, 120, 150, 104, 96);
        cairo_close_path(cr);
        c.Colour(Hex("#8a1414"));
        ShadedFill(c, Hex("#8a1414"), 70, 120, 140);
        Outline(c, 1.2, pal::kGold);
    }
    // Legs and boots.
    bool robe = k.armour == "robe" || (k.sex == "female" && k.armour != "plate");
    for (int side = -1; side <= 1; side += 2) {
        c.Rect(80 + side * 11 - 7, 170, 14, 56);
        c.Colour(Shade(cloth, 0.7));
        cairo_fill(cr);
        c.Rect(80 + side * 11 - 8, 214, 16, 16);
        c.Colour(Hex("#2a1a10"));
        cairo_fill(cr);
    }
    // Torso (or the robe down to the feet).
    cairo_move_to(cr, 56, 100);
    cairo_curve_to(cr, 60, 96, 100, 96, 104, 100);
    if (robe) {
        cairo_line_to(cr, 116, 226);
        cairo_line_to(cr, 44, 226);
    } else {
        cairo_line_to(cr, 102, 176);
        cairo_line_to(cr, 58, 176);
    }
    cairo_close_path(cr);
    c.Colour(cloth);
    ShadedFill(c, cloth, 70, 110, 110);
    Outline(c, 1.2);
    c.FillRect(58, 158, 44, 6, Hex("#3a2414"));  // belt
    c.FillRect(76, 157, 8, 8, pal::kGold);
    if (k.armour == "plate") {
        cairo_move_to(cr, 80, 102);
        cairo_line_to(cr, 80, 156);
        Outline(c, 2, Shade(cloth, 1.5));
    }
    // Arms.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 80 + side * 22, 102);
        cairo_line_to(cr, 80 + side * 34, 150);
        cairo_line_to(cr, 80 + side * 30, 160);
        cairo_line_to(cr, 80 + side * 18, 112);
        cairo_close_path(cr);
        c.Colour(Shade(cloth, 0.9));
        ShadedFill(c, cloth, 80 + side * 24, 110, 40);
        Outline(c, 1);
        cairo_arc(cr, 80 + side * 32, 158, 5, 0, 2 * M_PI);
        c.Colour(k.species == "skeleton" ? Hex("#e8e0c8") : k.skin);
        cairo_fill(cr);
        if (k.armour == "plate" || k.armour == "samurai") {
            Ellipse(cr, 80 + side * 24, 104, 12, 8);
            c.Colour(cloth);
            ShadedFill(c, cloth, 80 + side * 22, 100, 14);
            Outline(c, 1);
        }
    }
    // The weapon of the soldier type, in the right hand.
    double hx = 112, hy = 158;
    switch (soldierType) {
        case 3:
        case 8:  // bow
            cairo_arc(cr, hx + 4, hy - 10, 34, -1.2, 1.2);
            Outline(c, 2.2, Hex("#6a4020"));
            cairo_move_to(cr, hx + 16, hy - 42);
            cairo_line_to(cr, hx + 16, hy + 22);
            Outline(c, 0.6, {0.9, 0.9, 0.8, 1});
            break;
        case 9:
        case 25:
        case 26:
        case 17:
        case 18:  // staff
            c.FillRect(hx - 1.5, hy - 90, 3, 160, Hex("#5a3a1a"));
            c.RadialGlow(hx, hy - 92, 12, {0.5, 0.8, 1, 0.9}, {0.5, 0.8, 1, 0});
            break;
        case 7:
        case 24:  // fists, with wrapped hands
            c.FillRect(hx - 6, hy - 6, 12, 10, Hex("#e8e0d0"));
            break;
        case 27:
        case 13:
        case 28:  // katana
            cairo_move_to(cr, hx, hy);
            cairo_curve_to(cr, hx + 6, hy - 40, hx + 10, hy - 70, hx + 16, hy - 96);
            Outline(c, 2.6, Hex("#d8dce0"));
            c.FillRect(hx - 3, hy - 2, 6, 3, pal::kGold);
            break;
        case 10:
        case 2:
        case 5:
        case 19:
        case 12:  // spear
            c.FillRect(hx - 1.5, hy - 110, 3, 180, Hex("#6a4a2a"));
            cairo_move_to(cr, hx - 5, hy - 108);
            cairo_line_to(cr, hx, hy - 130);
            cairo_line_to(cr, hx + 5, hy - 108);
            c.Colour(Hex("#c8ccd0"));
            cairo_fill(cr);
            break;
        default:  // sword and, for the heavy, a shield
            cairo_move_to(cr, hx, hy);
            cairo_line_to(cr, hx + 4, hy - 80);
            Outline(c, 4, Hex("#d0d4d8"));
            c.FillRect(hx - 8, hy - 3, 18, 4, pal::kGold);
            if (k.armour == "plate" || soldierType == 22 || soldierType == 21) {
                cairo_move_to(cr, 34, 118);
                cairo_line_to(cr, 62, 118);
                cairo_line_to(cr, 62, 150);
                cairo_curve_to(cr, 60, 168, 48, 174, 48, 176);
                cairo_curve_to(cr, 48, 174, 36, 168, 34, 150);
                cairo_close_path(cr);
                c.Colour(k.cult.cloth);
                ShadedFill(c, k.cult.cloth, 44, 126, 40);
                Outline(c, 1.6, pal::kGold);
            }
    }
    // The head: the portrait's own, at the figure's scale.
    cairo_save(cr);
    cairo_translate(cr, 80 - 38 * 1.05, 100 - 64 * 1.05);
    cairo_scale(cr, 1.05, 1.05);
    c.Rect(0, 0, 76, 66);
    cairo_clip(cr);
    CLook h = k;
    if (k.species == "human") {
        HairBack(c, h);
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, 38 + side * 16, 43, 2.6, 4.5);
            c.Colour(Shade(k.skin, 0.88));
            cairo_fill(cr);
        }
        c.Rect(32, 54, 12, 14);
        c.Colour(Shade(k.skin, 0.8));
        cairo_fill(cr);
        HeadShape(c, h);
        c.Colour(k.skin);
        ShadedFill(c, k.skin, 32, 32, 30);
        Outline(c, 0.8, {0.3, 0.15, 0.08, 0.8});
        Eyes(c, h);
        NoseMouth(c, h);
        Beard(c, h);
        HairFront(c, h);
        Headgear(c, h);
    } else {
        Creature(c, h);
    }
    cairo_restore(cr);
    cairo_restore(cr);
}

struct CLooks {
    std::once_flag once;
    std::map<int, CLook> byWarrior;
    std::map<int, int> typeOf;
};
CLooks g_Looks;
const CArt* g_Art = nullptr;

const CLook* LookOfWarrior(int id) {
    if (!g_Art) return nullptr;
    std::call_once(g_Looks.once, [] {
        for (const auto& w : g_Art->world.warriors) {
            g_Looks.byWarrior[w.id] = LookOf(*g_Art, w);
            g_Looks.typeOf[w.id] = w.soldierType;
        }
    });
    auto it = g_Looks.byWarrior.find(id);
    return it == g_Looks.byWarrior.end() ? nullptr : &it->second;
}

}  // namespace

void PaintFigureOf(CCanvas& c, int warriorId, double x, double y, double height, bool facingLeft) {
    const CLook* k = LookOfWarrior(warriorId);
    if (!k) return;
    DrawFigure(c, *k, g_Looks.typeOf[warriorId], x, y, height / 240.0, facingLeft);
}

void AddPeoplePictures(const CArt& art, CPictures& out) {
    g_Art = &art;
    const std::string cultures = art.Recipe("faces").SectionText("cultures");
    char buf[32];
    std::set<int> faces, figures;
    for (const auto& w : art.world.warriors) {
        if (w.face != 999 && faces.insert(w.face).second) {
            CLook k = LookOf(art, w);
            std::snprintf(buf, sizeof buf, "Face\\%03d", w.face);
            CPicture p;
            p.entry = buf;
            p.pack = packs::kFaces;
            p.family = "faces";
            p.width = 76;
            p.height = 92;
            p.recipe = k.Text() + "|" + cultures;
            p.draw = [k](CCanvas& c) { DrawPortrait(c, k); };
            out.push_back(p);
        }
        if (w.figure != 999 && figures.insert(w.figure).second) {
            CLook k = LookOf(art, w);
            int type = w.soldierType;
            std::snprintf(buf, sizeof buf, "Figure\\%03d", w.figure);
            CPicture p;
            p.entry = buf;
            p.pack = packs::kFigures;
            p.family = "figures";
            p.width = 160;
            p.height = 240;
            p.key = EKey::Magenta;
            p.recipe = k.Text() + "|" + cultures + "|t" + std::to_string(type);
            p.draw = [k, type](CCanvas& c) {
                c.Clear({0, 0, 0, 0});
                DrawFigure(c, k, type, 80, 238, 0.98, false);
            };
            out.push_back(p);
        }
    }
}

}  // namespace content
