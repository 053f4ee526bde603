/*
 * Works out which names the program will ask for, with the size, family and playing rate that go
 * with them. NeededNames gathers numbers from the world's tables into sets, turns them into names
 * through the patterns in `res`, and appends catalogue names first and directly opened entries
 * after them. Its steps share those sets, so the order in which they are filled and read matters.
 * ExpectedSize goes the other way, from a name to the fixed name or pattern that yields it.
 */
#include "needed.h"

#include <cstdlib>
#include <set>

#include "art_sheets.h"
#include "data/resource_names.h"

namespace content {

namespace res = valdane::res;

namespace {

// Whether `name` is a number of the family's pattern, as the program would write it.
bool InFamily(const res::CNameFamily& f, std::string_view name) {
    // Splits the pattern around its number: in "A%03d.x" the prefix is "A" and the suffix ".x".
    // The search for 'd' starts at '%', so letters before it do not count.
    std::string_view pattern = f.pattern;
    size_t pct = pattern.find('%');
    size_t conv = pattern.find('d', pct);
    std::string_view prefix = pattern.substr(0, pct), suffix = pattern.substr(conv + 1);
    // The length must exceed prefix and suffix together, which leaves at least one digit and keeps
    // the two from overlapping in a short name.
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return false;
    std::string digits(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    // Six digits at most keep atoi within an int; a sign or a space is refused as well.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Writing the number back catches wrong padding: under "%03d" the name "7" parses to 7 but is
    // written "007", so it does not match.
    return res::NameOf(f, std::atoi(digits.c_str())) == name;
}

}  // namespace

// Fixed names are tried before the patterns and the first match wins. The comparison minds case,
// and a name that is not an image gets {0, 0}.
std::pair<int, int> ExpectedSize(std::string_view name) {
    for (const auto& n : res::kFixedNames)
        if (n.kind == res::EKind::Image && n.name == name) return {n.width, n.height};
    for (const auto* f : res::kNameFamilies)
        if (f->kind == res::EKind::Image && InFamily(*f, name)) return {f->width, f->height};
    return {0, 0};
}

std::vector<CNeededName> NeededNames(const CWorld& world) {
    std::vector<CNeededName> out;
    auto add = [&](res::EKind kind, std::string name, int w = 0, int h = 0) {
        out.push_back({static_cast<int>(kind), std::move(name), false, "", w, h});
    };
    auto addEntry = [&](std::string name, const char* family, int w = 0, int h = 0) {
        out.push_back({1, std::move(name), true, family, w, h});
    };
    for (const auto& n : res::kFixedNames) add(n.kind, std::string(n.name), n.width, n.height);
    for (const auto& b : res::kButtons)
        for (auto s :
             {res::EButtonState::Normal, res::EButtonState::Push, res::EButtonState::Hilight})
            if (b.Has(s)) add(res::EKind::Image, res::ButtonImage(b.stem, s));

    // The numbers the tables use, for the families that take theirs from the tables.
    std::set<int> faces, figures, castles, items, soldiers;
    for (const auto& w : world.warriors) {
        // 999 stays out of both sets, so a warrior with that number asks for no picture.
        if (w.face != 999) faces.insert(w.face);
        if (w.figure != 999) figures.insert(w.figure);
    }
    for (const auto& c : world.countries) castles.insert(c.castle);
    for (const auto& i : world.items) items.insert(i.id);
    for (const auto& s : world.soldiers) soldiers.insert(s.id);
    const std::vector<int>& reinforcements = ReinforcementWarriors();
    // Families are told apart by address, not by pattern. One that takes its numbers from the
    // tables but has no line here gets an empty list and adds no names.
    auto numbersOf = [&](const res::CNameFamily* f) -> std::vector<int> {
        if (f == &res::kWarriorFace) return {faces.begin(), faces.end()};
        if (f == &res::kWarriorFigure) return {figures.begin(), figures.end()};
        if (f == &res::kCastlePicture) return {castles.begin(), castles.end()};
        if (f == &res::kItemPicture) return {items.begin(), items.end()};
        if (f == &res::kSoldierPicture) return {soldiers.begin(), soldiers.end()};
        if (f == &res::kReinforcementPicture) return reinforcements;
        return {};
    };
    for (const auto* f : res::kNameFamilies) {
        std::vector<int> numbers;
        if (f->numbers == res::ENumbers::Range)
            for (int n = f->first; n <= f->last; ++n) numbers.push_back(n);
        else
            numbers = numbersOf(f);
        for (int n : numbers) add(f->kind, res::NameOf(*f, n), f->width, f->height);
    }

    // The battle's own entries. Its faces are the warriors' portraits (and the dragons').
    for (int kind = 1; kind <= 6; ++kind) faces.insert(res::DragonFace(kind));
    // The dragons join `faces` after the catalogue families have read it, so they become battle
    // entries without being asked for as catalogue portraits.
    for (int f : faces) addEntry(res::EntryOf(res::kBattleFace, f), "faces");
    for (auto e : {res::kBattleTopPanel, res::kBattleBottomPanel, res::kBattleMovieBackdrop,
                   res::kBattleCastleShadow})
        addEntry(std::string(e), "battle");
    // The technique effect sheets (the explosions of a siege are the first); two numbers may
    // share a picture.
    std::set<std::string> sheets;
    // Sheets are compared by their entry name, and the first one with a given entry supplies the
    // width and height.
    for (const auto& s : world.sheets)
        if (sheets.insert(EffectSheetEntry(s.name)).second)
            addEntry(EffectSheetEntry(s.name), "technique-sheets", s.width, s.height);
    for (const auto* f : res::kBattleEntryFamilies)
        for (int n = f->first; n <= f->last; ++n) addEntry(res::EntryOf(*f, n), "battle");
    for (int t = 0; t < 6; ++t)
        addEntry(res::TerrainEntry(t), "battle", res::kTerrainPictureWidth,
                 res::kTerrainPictureHeight);
    for (int kind = 1; kind <= 6; ++kind)
        for (int f = 0; f < res::kDragonEntryFrames; ++f)
            addEntry(res::DragonEntry(kind, f), "battle", res::kDragonPictureWidth,
                     res::kDragonPictureHeight);
    addEntry(std::string(res::kSoldierEmptyFrame), "soldier-sprites");
    for (int type = 0; type < res::kSoldierSpriteTypes; ++type)
        for (int side = 0; side < 2; ++side)
            for (int sheet = 0; sheet < 4; ++sheet)
                for (int i = 0; i < res::kSoldierSheetPictures[sheet]; ++i)
                    addEntry(
                        res::SoldierEntry(side, type, static_cast<res::ESoldierSheet>(sheet), i),
                        "soldier-sprites");
    // Sounds and music: the catalogue's names play at their kind's rate, the files opened by
    // path at the rate of their family.
    for (auto& n : out)
        if (!n.entry && n.kind == static_cast<int>(res::EKind::Sound))
            n.family = "sounds", n.rate = res::kScriptEffectRate;
        else if (!n.entry && n.kind == static_cast<int>(res::EKind::Music))
            n.family = "music", n.rate = res::kMusicRate;
        else if (!n.entry && n.kind == static_cast<int>(res::EKind::Movie))
            n.family = "movies";
    // These follow the pass above because they bring their own family and rate. The rate table is
    // indexed from the first number of the bank, so it needs one value for each number in the
    // range.
    for (int n = res::kSoundBank.first; n <= res::kSoundBank.last; ++n)
        out.push_back({static_cast<int>(res::EKind::Sound), res::EntryOf(res::kSoundBank, n), true,
                       "sounds", 0, 0, res::kSoundBankRates[n - res::kSoundBank.first]});
    std::set<int> shouts = {res::kFallbackShout}, countries;
    for (const auto& t : world.techniques)
        for (int v : t.voices)
            if (v > 0) shouts.insert(v);
    for (const auto& c : world.countries) countries.insert(c.id);
    for (const auto* f : res::kSoundFamilies) {
        std::set<int> numbers;
        if (f == &res::kTechniqueShout)
            numbers = shouts;
        else if (f == &res::kCountryVoice)
            numbers = countries;
        else
            for (int n = f->first; n <= f->last; ++n) numbers.insert(n);
        const bool music = f->kind == res::EKind::Music;
        // Numbers from the tables may lie outside the family's range; those are passed over and
        // not listed as needed.
        for (int n : numbers)
            if (n >= f->first && n <= f->last)
                out.push_back({static_cast<int>(f->kind), res::FileOf(*f, n), true,
                               music ? "music" : "sounds", 0, 0, f->rate});
    }
    return out;
}

}  // namespace content
