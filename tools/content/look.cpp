// A warrior's look and the tables the figures are made of.
#include "look.h"

#include <algorithm>

#include "vocabulary.h"

namespace content {
namespace {

// The words of a hand-set look.
const CVocabulary kSpecies(
    "human skeleton goblin golem cat frog demon angel dragon wolf bear scorpion");
// These word lists must not share a word: LookOf tries them in a fixed order and stops at the
// first that has it, so a word in two lists would set only the earlier field.
const CVocabulary kSexes("male female");
const CVocabulary kAges("young adult old");
const CVocabulary kArmours("plate leather robe monk ninja samurai peasant");
const CVocabulary kHeadgear(
    "none crown circlet helm openhelm fur turban kabuto hood bald horns bandana leaves veil");

// The realms' cultures by faction: factions up to `last` belong to `culture`.
struct CRealm {
    int last;
    const char* culture;
};
// Rows must stay in ascending order of last, because the first row that reaches the faction wins.
// Faction 16 passes 6, 9 and 15 and stops at 18, so it is "forest".
const CRealm kRealms[] = {{6, "knight"},  {9, "holy"},   {15, "steppe"},
                          {18, "forest"}, {23, "coast"}, {26, "marsh"},
                          {30, "desert"}, {34, "dark"},  {39, "east"}};

// Null for a faction above 39; the caller then falls back on the soldier type's culture.
const char* CultureOfFaction(int f) {
    for (const auto& r : kRealms)
        if (f <= r.last) return r.culture;
    return nullptr;
}

using R = ERole;
// The row's position is the soldier type, so a row inserted in the middle renumbers the types
// after it. A field left out keeps its default from CSoldierDress: type 22 is a leather-clad
// knight with a greatsword.
const CSoldierDress kSoldierDress[] = {
    /*  0 */ {.culture = "dark", .species = "skeleton"},
    /*  1 */ {.culture = "dark", .role = R::Goblin, .species = "goblin"},
    /*  2 */ {.armour = "peasant", .role = R::Spear, .spearHead = 1},
    /*  3 */ {.culture = "forest", .role = R::Archer},
    /*  4 */ {.role = R::Brute, .species = "golem"},
    /*  5 */ {.culture = "steppe", .role = R::Barbarian, .steppeFur = true},
    /*  6 */ {.culture = "desert", .role = R::Cavalry, .mount = EMount::DesertHorse},
    /*  7 */ {.culture = "east", .armour = "monk", .role = R::Monk},
    /*  8 */ {.role = R::Archer, .species = "cat"},
    /*  9 */ {.armour = "robe", .role = R::Mage},
    /* 10 */ {.culture = "east", .role = R::Spear, .tassel = true},
    /* 11 */ {.culture = "marsh", .role = R::Spear, .species = "frog", .spearHead = 2},
    /* 12 */ {.armour = "plate", .role = R::Cavalry, .mount = EMount::Pegasus},
    /* 13 */ {.culture = "east", .armour = "ninja", .role = R::Ninja},
    /* 14 */ {.armour = "plate", .tabard = true},
    /* 15 */ {.culture = "coast", .role = R::Duelist},
    /* 16 */ {.culture = "steppe", .role = R::Barbarian},
    /* 17 */ {.culture = "holy", .armour = "robe", .role = R::Angel, .species = "angel"},
    /* 18 */ {.culture = "dark", .armour = "robe", .role = R::Demon, .species = "demon"},
    /* 19 */ {.armour = "plate", .role = R::Cavalry, .mount = EMount::Dragon},
    /* 20 */ {.culture = "marsh", .species = "scorpion"},
    /* 21 */ {.culture = "dark", .armour = "plate", .species = "skeleton"},
    /* 22 */ {.role = R::Greatsword},
    /* 23 */ {.culture = "desert", .mount = EMount::DesertHorse},
    /* 24 */ {.culture = "east", .armour = "monk", .role = R::Monk},
    /* 25 */ {.culture = "dark", .armour = "robe", .role = R::Mage},
    /* 26 */ {.culture = "dark", .armour = "robe", .role = R::Mage, .violetGlow = true},
    /* 27 */ {.culture = "east", .armour = "samurai", .role = R::Samurai},
    /* 28 */ {.culture = "east", .armour = "ninja", .role = R::Ninja},
    /* 29 */ {.armour = "plate", .tabard = true, .whiteCape = true},
    /* 30 */ {.armour = "plate", .tabard = true, .holy = true},
};

// What a warrior is, first match wins: the words of his name or profile, or his soldier
// type's creature. A dragon is one by name: the dragon clan's and the dragon keepers' profiles
// speak of the dragons they face or serve.
struct CSpeciesRule {
    const char* species;
    std::vector<const char*> words;
    // Set when the words may be looked for in the name alone, not in the profile.
    bool byNameOnly = false;
};
// A rule also matches when the soldier type's creature is its species, which is the only way in
// for a rule without words. Order matters: a warrior of type 20, a scorpion, whose profile has a
// skeleton word becomes a skeleton, since that rule comes earlier.
const CSpeciesRule kSpeciesRules[] = {
    {"dragon", {"古龍", "黑龍"}, true},
    {"skeleton", {"骷髏", "亡靈", "怨靈"}},
    {"wolf", {"魔狼"}},
    {"bear", {"巨熊"}},
    {"scorpion", {"沙蠍"}},
    {"goblin", {"食人魔", "小鬼"}},
    {"golem", {}},
    {"cat", {}},
    {"frog", {"沼妖"}},
    {"demon", {}},
    {"angel", {}},
};

// Words of a warrior's name or profile that tell a woman, an old or a young warrior.
const std::vector<const char*> kFemaleWords = {"她", "女王", "公主", "少女", "魔女", "聖女"};
// Matching is by substring, so a short word here catches the longer ones that contain it. The old
// dragon's word also stands in the species rules, so a warrior with it in his name is both a
// dragon and old.
const std::vector<const char*> kOldWords = {"老", "年邁", "長老", "白髮", "古龍"};
const std::vector<const char*> kYoungWords = {"年方", "少年", "少女", "年輕", "稚"};

// A ruler wears his culture's crown.
const std::pair<const char*, const char*> kRulersHeadgear[] = {
    {"steppe", "fur"}, {"east", "kabuto"}, {"desert", "turban"}};

// Everyone else's headgear: the first rule for his armour or, failing that, his culture; each
// choice is taken with its chance in turn, else the rule's last word.
struct CHeadgearRule {
    const char* armour;  // or null: a rule for a culture
    const char* culture;
    std::vector<std::pair<double, const char*>> chances;
    const char* otherwise;
};
// Armour rules stand before culture rules, so a plate wearer of the steppe follows the plate rule.
// Chances are tried one after another, not as shares of one draw: plate gives openhelm 50%, helm
// half of the remaining 50%, so 25%, and none 25%.
const CHeadgearRule kHeadgearRules[] = {
    {"plate", nullptr, {{0.5, "openhelm"}, {0.5, "helm"}}, "none"},
    {"robe", nullptr, {{0.6, "hood"}}, "circlet"},
    {"monk", nullptr, {}, "bald"},
    {"ninja", nullptr, {}, "hood"},
    {"samurai", nullptr, {{0.6, "kabuto"}}, "none"},
    {nullptr, "steppe", {{0.6, "fur"}}, "none"},
    {nullptr, "desert", {{0.7, "turban"}}, "none"},
    {nullptr, "coast", {{0.5, "bandana"}}, "none"},
    {nullptr, "forest", {{0.5, "leaves"}}, "none"},
    {nullptr, "dark", {{0.4, "horns"}}, "none"},
};

// Builds a culture from its comma-separated row of skin, hair, cloth, metal and back. A missing
// row takes the whole default text, and a blank field takes its own default colour.
CCulture ReadCulture(const CRecipeFile& r, const std::string& name) {
    CCulture c;
    c.name = name;
    auto f = SplitFields(r.Get("cultures", name, "#e0b890, #3a2a1a, #6a4a2a, #a0a0a0, #2a2a30"));
    for (auto& s : f) s = Trim(s);
    // A short row is padded with empty fields so that f[1] to f[4] can be read; a row with only a
    // skin colour gets the defaults for the other four.
    f.resize(5);
    c.skin = Hex(f[0].empty() ? "#e0b890" : f[0].c_str());
    // Hair may hold several colours separated by "|", from which LookOf draws one for each
    // warrior.
    for (const auto& h : SplitFields(f[1], '|'))
        c.hair.push_back(Hex(Trim(h).empty() ? "#3a2a1a" : Trim(h).c_str()));
    c.cloth = Hex(f[2].empty() ? "#6a4a2a" : f[2].c_str());
    c.metal = Hex(f[3].empty() ? "#a0a0a0" : f[3].c_str());
    c.back = Hex(f[4].empty() ? "#2a2a30" : f[4].c_str());
    return c;
}

// Indexed by ERole, so the rows must follow the enum's order.
const CStance kStances[] = {
    /* Guard      */ {15, 19, 0.012, -2, 2, 80},
    /* Archer     */ {22, 14, 0.01, 3, -2, 86},
    /* Mage       */ {12, 12, 0.005, -1, 1, 84},
    /* Spear      */ {17, 18, 0.012, 0, -1, 80},
    /* Monk       */ {31, 29, 0.07, -3, 2, 80},
    /* Ninja      */ {30, 24, 0.1, -7, 3, 80},
    /* Samurai    */ {19, 22, 0.03, -2, 1, 80},
    /* Barbarian  */ {24, 23, 0.025, 1, -3, 80},
    /* Cavalry    */ {14, 17, 0.005, 2, -1, 92},
    /* Duelist    */ {20, 13, 0.008, 3, 3, 80},
    /* Greatsword */ {22, 22, 0.01, 0, 0, 80},
    /* Brute      */ {22, 22, 0.02, 0, 0, 80},
    /* Demon      */ {27, 27, 0.04, 0, 2, 80},
    /* Goblin     */ {22, 20, 0.09, -4, 3, 80},
    /* Angel      */ {10, 13, 0.0, 1, -1, 80},
};
// Catches a role added without a stance, as long as Angel stays the last role. It compares counts
// only; two swapped rows would still compile.
static_assert(std::size(kStances) == static_cast<size_t>(ERole::Angel) + 1);

// The numbers are height, bulk, bulkChange and head. The cat has bulk 0 and bulkChange -0.05, so
// it keeps the person's bulk, slightly reduced.
const CCreature kCreatures[] = {
    {"skeleton", 0, 0, 0, 0, "#e6dcc2"},      {"goblin", 0.74, 0.9, 0, 1.0, "#6a8a3a"},
    {"golem", 1.02, 1.55, 0, 0.9, "#8a8478"}, {"demon", 1.06, 1.2, 0, 0, "#8a2a3a"},
    {"frog", 0.86, 1.15, 0, 0.98, "#5a9a4a"}, {"cat", 0.95, 0, -0.05, 0, "#c89048"},
};

}  // namespace

// Negative types and types past the table share one default dress. Both it and the table are
// static, so the reference stays valid.
const CSoldierDress& DressOf(int type) {
    static const CSoldierDress kUnknown;
    return type >= 0 && type < static_cast<int>(std::size(kSoldierDress))
               ? kSoldierDress[static_cast<size_t>(type)]
               : kUnknown;
}

const CStance& StanceOf(ERole role) { return kStances[static_cast<size_t>(role)]; }

// Null also for species without a row here, such as angel, dragon or wolf, so callers must test
// the result.
const CCreature* CreatureOf(const std::string& species) {
    for (const auto& c : kCreatures)
        if (species == c.species) return &c;
    return nullptr;
}

// The creature outranks the soldier type's role: a goblin leading archers stands as a goblin,
// while a skeleton leading them keeps the archer's stance. The species comes from the finished
// look, so a hand-set one changes the stance too.
ERole RoleOf(const CLook& k, int t) {
    const ERole role = DressOf(t).role;
    if (k.species == "demon" || role == ERole::Demon) return ERole::Demon;
    if (k.species == "goblin") return ERole::Goblin;
    if (k.species == "golem") return ERole::Brute;
    if (k.species == "angel" || role == ERole::Angel) return ERole::Angel;
    return role;
}

// Works from the general to the particular: words and soldier type first, then headgear, then the
// hand-set words, and last the colours and features that depend on all of these.
CLook LookOf(const CArt& art, const CWarriorInfo& w) {
    const CRecipeFile& r = art.Recipe("faces");
    CLook k;
    // The id is part of the seed so that two warriors of the same name still differ.
    k.seed = Hash64(w.name + "#" + std::to_string(w.id));
    // The random choices below all draw from this one generator, so adding, removing or moving a
    // draw changes the later features of existing warriors.
    CRng rng(k.seed);
    // An ideology outside 1 to 5 counts as the middle value, 3.
    k.ideology = w.ideology >= 1 && w.ideology <= 5 ? w.ideology : 3;
    k.ruler = false;
    for (const auto& f : art.world.factions) k.ruler |= f.id <= 39 && f.ruler == w.id;
    const std::string& p = w.profile;
    auto has = [&](const char* s) {
        return p.find(s) != std::string::npos || w.name.find(s) != std::string::npos;
    };
    auto hasAny = [&](const std::vector<const char*>& words) {
        return std::any_of(words.begin(), words.end(), has);
    };
    if (hasAny(kFemaleWords)) k.sex = "female";
    if (hasAny(kOldWords))
        k.age = "old";
    else if (hasAny(kYoungWords))
        k.age = "young";
    // Applies only when no word has settled the age: a warrior called young with a life of 30
    // stays young. A life of zero or less changes nothing.
    if (w.life > 0 && w.life < 45 && k.age == "adult") k.age = "old";
    const CSoldierDress& dress = DressOf(w.soldierType);
    const char* cul = w.army <= 39 ? CultureOfFaction(w.army) : nullptr;
    k.culture = cul ? cul : dress.culture;
    k.armour = dress.armour;
    for (const auto& rule : kSpeciesRules) {
        // A soldier type without a creature has an empty species, which equals no rule, so only
        // words can match.
        bool named = std::string_view(dress.species) == rule.species;
        for (const char* word : rule.words)
            named = named || (rule.byNameOnly ? w.name.find(word) != std::string::npos : has(word));
        if (named) {
            k.species = rule.species;
            break;
        }
    }
    // Headgear.
    if (k.ruler) {
        // Rulers make no headgear draw; cultures without a crown of their own keep this one.
        k.head = "crown";
        for (const auto& [culture, crown] : kRulersHeadgear)
            if (k.culture == culture) k.head = crown;
    } else {
        for (const auto& rule : kHeadgearRules) {
            // A rule with an armour is compared by armour alone, any other by culture. If none
            // fits, as for leather in the knight culture, the head stays "none".
            if (rule.armour ? k.armour != rule.armour : k.culture != rule.culture) continue;
            k.head = rule.otherwise;
            for (const auto& [chance, head] : rule.chances)
                if (rng.Chance(chance)) {
                    k.head = head;
                    break;
                }
            break;
        }
    }
    // These corrections come before the hand-set words, so a hand-set helm on a woman stays. They
    // also apply to rulers: a female ruler of the east gets a circlet instead of the kabuto.
    if (k.sex == "female" && (k.head == "helm" || k.head == "kabuto")) k.head = "circlet";
    if (k.sex == "female" && k.head == "bald") k.head = "none";
    if (k.species == "demon") k.head = "horns";
    // Hand-set looks override any word.
    std::istringstream words(r.Get("looks", std::to_string(w.id)));
    // Words may come in any order, and the later of two of one kind wins. A word counts as a
    // culture only if the recipe has a row for it; others are passed over. The headgear is not
    // chosen again, so setting only the armour keeps the one already drawn.
    for (std::string t; words >> t;) {
        if (kSpecies.Has(t))
            k.species = t;
        else if (kSexes.Has(t))
            k.sex = t;
        else if (kAges.Has(t))
            k.age = t;
        else if (kArmours.Has(t))
            k.armour = t;
        else if (kHeadgear.Has(t))
            k.head = t;
        else if (r.Get("cultures", t) != "")
            k.culture = t;
    }
    // Read only now because a hand-set word may have changed the culture.
    k.cult = ReadCulture(r, k.culture);
    k.skin =
        Mix(k.cult.skin, rng.Chance(0.5) ? Hex("#fff0e0") : Hex("#6a4028"), rng.Range(0, 0.18));
    k.hair = k.cult.hair[static_cast<size_t>(rng.Int(static_cast<int>(k.cult.hair.size())))];
    if (k.age == "old") k.hair = Mix(k.hair, Hex("#e8e8e8"), 0.75);
    static const C kEyes[] = {Hex("#3a2a1a"), Hex("#2a4a7a"), Hex("#3a6a3a"), Hex("#6a4a2a"),
                              Hex("#5a5a6a")};
    // The bound must equal the number of colours in kEyes.
    k.eyes = kEyes[rng.Int(5)];
    // The dark culture replaces the eye colour just drawn, at the cost of one more draw.
    if (k.culture == "dark") k.eyes = rng.Chance(0.5) ? Hex("#a02020") : Hex("#6a3a8a");
    k.cloth = Mix(k.cult.cloth, Hex(rng.Chance(0.5) ? "#000000" : "#ffffff"), rng.Range(0, 0.25));
    k.cloth2 = k.ruler ? pal::kGold : Mix(k.cloth, pal::kGold, 0.35);
    k.metal = k.cult.metal;
    k.back = k.cult.back;
    k.hairStyle = rng.Int(k.sex == "female" ? 4 : 5);
    // An old man has at least 1. With ideology 4 or 5 the draw is 0 to 3, plus 1 for age, so it
    // can reach 4 and is capped at 3 below; women and the young get 0 without a draw.
    k.beard = k.sex == "male" && k.age != "young"
                  ? rng.Int(k.ideology >= 4 ? 4 : 3) + (k.age == "old" ? 1 : 0)
                  : 0;
    if (k.beard > 3) k.beard = 3;
    k.jaw = rng.Int(3);
    k.eyeShape = rng.Int(3);
    k.nose = rng.Int(3);
    // Only ideology 5 makes this draw. It is the last one, so the condition shifts no other
    // feature.
    k.scar = k.ideology == 5 && rng.Chance(0.45) ? 1 : 0;
    return k;
}

// The fixed words of a hand-set look, joined once on first use. Cultures are not among them, since
// those are rows of the recipe file.
const CVocabulary& LookWords() {
    static const CVocabulary kWords = [] {
        CVocabulary v;
        for (const auto* part : {&kSpecies, &kSexes, &kAges, &kArmours, &kHeadgear})
            v.words.insert(v.words.end(), part->words.begin(), part->words.end());
        return v;
    }();
    return kWords;
}

}  // namespace content
