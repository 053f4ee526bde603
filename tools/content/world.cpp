/*
 * Loads the CSV tables into plain records and finds warriors and factions among them. LoadWorld
 * reads the six main tables first, then clears the world and fills it row by row, and finally
 * reads the effect sheets and the frames that refer to them. Cells are fetched through one helper
 * that supplies a default, and rows too short for their table are skipped. The lookups return
 * pointers into the world's own vectors.
 */
#include "world.h"

#include <algorithm>

#include "data/table_shapes.h"
#include "util.h"

namespace content {

namespace {

using valdane::ColumnOf;
using valdane::kShapeCountries;
using valdane::kShapeFactions;
using valdane::kShapeItems;
using valdane::kShapeTechniques;
using valdane::kShapeWarriors;

// The columns the pictures depend on, by title.
constexpr size_t kWarriorRuler = ColumnOf(kShapeWarriors, "君主");
// These positions are worked out at compile time from the table shapes, so the loader indexes rows
// by them and does not look at the header of the file.
constexpr size_t kWarriorForce = ColumnOf(kShapeWarriors, "武力");
constexpr size_t kWarriorIntellect = ColumnOf(kShapeWarriors, "智力");
constexpr size_t kWarriorCharm = ColumnOf(kShapeWarriors, "魅力");
constexpr size_t kWarriorLife = ColumnOf(kShapeWarriors, "壽命");
constexpr size_t kWarriorIdeology = ColumnOf(kShapeWarriors, "性格");
constexpr size_t kWarriorDialogue = ColumnOf(kShapeWarriors, "台詞");
constexpr size_t kWarriorSoldierType = ColumnOf(kShapeWarriors, "兵種");
constexpr size_t kWarriorArmy = ColumnOf(kShapeWarriors, "所屬");
constexpr size_t kWarriorFace = ColumnOf(kShapeWarriors, "臉譜");
constexpr size_t kWarriorFigure = ColumnOf(kShapeWarriors, "人物圖");
constexpr size_t kWarriorProfile = ColumnOf(kShapeWarriors, "簡介");
constexpr size_t kFactionRuler = ColumnOf(kShapeFactions, "君主");
// The first of six neighbour columns, which LoadWorld reads as consecutive.
constexpr size_t kCountryNeighbour = ColumnOf(kShapeCountries, "鄰國1");
constexpr size_t kCountryTerrain = ColumnOf(kShapeCountries, "地形");
constexpr size_t kCountryCastle = ColumnOf(kShapeCountries, "城池");
constexpr size_t kCountryWeather = ColumnOf(kShapeCountries, "天候");
constexpr size_t kCountryOwner = ColumnOf(kShapeCountries, "領主");
constexpr size_t kItemKind = ColumnOf(kShapeItems, "種類");
constexpr size_t kWarriorVoice = ColumnOf(kShapeWarriors, "技能語音");
// The first of five consecutive voice columns.
constexpr size_t kTechniqueVoice = ColumnOf(kShapeTechniques, "聲音高音男");

}  // namespace

// A plain search in table order, null when nothing matches. The pointer is valid only until
// warriors is changed or the world is loaded again.
const CWarriorInfo* CWorld::Warrior(int id) const {
    for (const auto& w : warriors)
        if (w.id == id) return &w;
    return nullptr;
}
const CFactionInfo* CWorld::Faction(int id) const {
    for (const auto& f : factions)
        if (f.id == id) return &f;
    return nullptr;
}
// If several warriors share a face, the one earliest in the table is returned; ByFigure works the
// same way.
const CWarriorInfo* CWorld::ByFace(int face) const {
    for (const auto& w : warriors)
        if (w.face == face) return &w;
    return nullptr;
}
const CWarriorInfo* CWorld::ByFigure(int figure) const {
    for (const auto& w : warriors)
        if (w.figure == figure) return &w;
    return nullptr;
}

// The world may be relied on only after true. A failure in the first six tables leaves it
// untouched, while a failure in the effect tables comes after it has been refilled.
bool LoadWorld(const std::string& dir, CWorld& world, std::string* error) {
    auto load = [&](const char* file, CCsv& csv) {
        if (ReadCsv(dir + "/tables/" + file, csv)) return true;
        if (error) *error = dir + "/tables/" + file + " cannot be read";
        return false;
    };
    // A missing cell and one that is not a whole number both give the default, so a bad cell does
    // not stop the load.
    auto at = [](const std::vector<std::string>& r, size_t i, long d = 0) {
        return i < r.size() ? static_cast<int>(IntOr(r[i], d)) : static_cast<int>(d);
    };
    CCsv w, f, c, s, it, t;
    if (!load("warriors.csv", w) || !load("factions.csv", f) || !load("countries.csv", c) ||
        !load("soldiers.csv", s) || !load("items.csv", it) || !load("techniques.csv", t))
        return false;
    world = {};
    for (const auto& r : w.rows) {
        // Columns up to the figure must be present. Profile and voice are filled separately, with
        // an empty text and 99 when the row lacks them.
        if (r.size() <= kWarriorFigure) continue;
        CWarriorInfo x;
        x.id = at(r, 0);
        x.name = r[1];
        x.ruler = at(r, kWarriorRuler) == 1;
        x.force = at(r, kWarriorForce);
        x.intellect = at(r, kWarriorIntellect);
        x.charm = at(r, kWarriorCharm);
        x.life = at(r, kWarriorLife);
        x.ideology = at(r, kWarriorIdeology);
        x.dialogue = at(r, kWarriorDialogue);
        x.soldierType = at(r, kWarriorSoldierType);
        // The default 999 keeps a missing reference apart from the number 0, which the plain
        // attributes use as their default.
        x.army = at(r, kWarriorArmy, 999);
        x.face = at(r, kWarriorFace, 999);
        x.figure = at(r, kWarriorFigure, 999);
        if (r.size() > kWarriorProfile) x.profile = r[kWarriorProfile];
        x.voice = at(r, kWarriorVoice, 99);
        world.warriors.push_back(x);
    }
    for (const auto& r : f.rows) {
        if (r.size() <= kFactionRuler) continue;
        world.factions.push_back({at(r, 0), r[1], at(r, kFactionRuler, 999)});
    }
    for (const auto& r : c.rows) {
        if (r.size() <= kCountryOwner) continue;
        CCountryInfo k;
        k.id = at(r, 0);
        k.name = r[1];
        for (int i = 0; i < 6; ++i)
            k.neighbours[i] = at(r, kCountryNeighbour + static_cast<size_t>(i), 999);
        k.terrain = at(r, kCountryTerrain);
        k.castle = at(r, kCountryCastle);
        k.weather = at(r, kCountryWeather);
        k.owner = at(r, kCountryOwner, 999);
        world.countries.push_back(k);
    }
    // The third value is fixed at 0 here, while the items below take theirs from the kind column.
    for (const auto& r : s.rows)
        if (r.size() >= 2) world.soldiers.push_back({at(r, 0), r[1], 0});
    for (const auto& r : it.rows)
        if (r.size() > kItemKind) world.items.push_back({at(r, 0), r[1], at(r, kItemKind)});
    for (const auto& r : t.rows) {
        // All five voices must be present, or the technique is left out.
        if (r.size() < kTechniqueVoice + 5) continue;
        CTechniqueInfo x;
        x.id = at(r, 0);
        x.name = r[1];
        for (int v = 0; v < 5; ++v) x.voices[v] = at(r, kTechniqueVoice + static_cast<size_t>(v));
        world.techniques.push_back(x);
    }
    // The effect sheets: sizes, then the frames' rectangles, numbered as the battle reads them.
    CCsv sh, fr;
    // Sheets are built before frames, because a frame row is placed by indexing into the sheets
    // already accepted.
    if (!load("effect_sheets.csv", sh) || !load("effect_frames.csv", fr)) return false;
    for (const auto& r : sh.rows) {
        if (r.size() < 5) continue;
        CEffectSheetInfo x;
        x.number = at(r, 0, -1);
        x.name = r[1];
        x.width = at(r, 2);
        x.height = at(r, 3);
        // The frame count is held to 0..32, so 40 gives 32 frames. Each starts with default values
        // until a frame row fills it.
        x.frames.resize(static_cast<size_t>(std::clamp(at(r, 4), 0, 32)));
        // A sheet is taken only if its number equals its position, so that the number can serve as
        // the index. With rows 0, 2, 1 the second is dropped and sheet 1 follows sheet 0.
        if (x.number == static_cast<int>(world.sheets.size()) && !x.name.empty())
            world.sheets.push_back(x);
    }
    for (const auto& r : fr.rows) {
        if (r.size() < 6) continue;
        int sheet = at(r, 0, -1), frame = at(r, 1, -1);
        if (sheet < 0 || sheet >= static_cast<int>(world.sheets.size())) continue;
        // Inside this loop s is the sheet and f the frame, hiding the tables of the same names
        // above.
        auto& s = world.sheets[static_cast<size_t>(sheet)];
        if (frame < 0 || frame >= static_cast<int>(s.frames.size())) continue;
        CEffectSheetInfo::CFrame f{at(r, 2), at(r, 3), at(r, 4), at(r, 5)};
        // A rectangle must have an area and lie within its sheet, edges included: on a sheet 64
        // wide, x 48 with width 16 fits and width 17 does not. A refused one leaves the frame at
        // its default.
        if (f.w > 0 && f.h > 0 && f.x >= 0 && f.y >= 0 && f.x + f.w <= s.width &&
            f.y + f.h <= s.height)
            s.frames[static_cast<size_t>(frame)] = f;
    }
    return true;
}

// The list is built on the first call and shared afterwards, so the reference stays valid for the
// rest of the program.
const std::vector<int>& ReinforcementWarriors() {
    static const std::vector<int> ids = {1,  2,  3,  9,  22, 29,  41,  45,  51,  58,  61, 65,
                                         69, 72, 82, 86, 90, 100, 101, 116, 127, 128, 134};
    return ids;
}

}  // namespace content
