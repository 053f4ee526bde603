#include "world.h"

#include "util.h"

namespace content {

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

bool LoadWorld(const std::string& dir, CWorld& world, std::string* error) {
    auto load = [&](const char* file, CCsv& csv) {
        if (ReadCsv(dir + "/tables/" + file, csv)) return true;
        if (error) *error = dir + "/tables/" + file + " cannot be read";
        return false;
    };
    auto at = [](const std::vector<std::string>& r, size_t i, long d = 0) {
        return i < r.size() ? static_cast<int>(IntOr(r[i], d)) : static_cast<int>(d);
    };
    CCsv w, f, c, s, it;
    if (!load("warriors.csv", w) || !load("factions.csv", f) || !load("countries.csv", c) ||
        !load("soldiers.csv", s) || !load("items.csv", it))
        return false;
    world = {};
    for (const auto& r : w.rows) {
        if (r.size() < 23) continue;
        CWarriorInfo x;
        x.id = at(r, 0);
        x.name = r[1];
        x.ruler = at(r, 2) == 1;
        x.force = at(r, 3);
        x.intellect = at(r, 4);
        x.charm = at(r, 5);
        x.life = at(r, 7);
        x.ideology = at(r, 9);
        x.dialogue = at(r, 10);
        x.soldierType = at(r, 12);
        x.army = at(r, 16, 999);
        x.face = at(r, 21, 999);
        x.figure = at(r, 22, 999);
        if (r.size() > 29) x.profile = r[29];
        world.warriors.push_back(x);
    }
    for (const auto& r : f.rows) {
        if (r.size() < 15) continue;
        world.factions.push_back({at(r, 0), r[1], at(r, 14, 999)});
    }
    for (const auto& r : c.rows) {
        if (r.size() < 24) continue;
        CCountryInfo k;
        k.id = at(r, 0);
        k.name = r[1];
        for (int i = 0; i < 6; ++i) k.neighbours[i] = at(r, 9 + static_cast<size_t>(i), 999);
        k.terrain = at(r, 15);
        k.castle = at(r, 16);
        k.weather = at(r, 17);
        k.owner = at(r, 23, 999);
        world.countries.push_back(k);
    }
    for (const auto& r : s.rows)
        if (r.size() >= 2) world.soldiers.push_back({at(r, 0), r[1], 0});
    for (const auto& r : it.rows)
        if (r.size() >= 4) world.items.push_back({at(r, 0), r[1], at(r, 3)});
    return true;
}

const std::vector<int>& ReinforcementWarriors() {
    static const std::vector<int> ids = {1,  2,  3,  9,  22, 29,  41,  45,  51,  58,  61, 65,
                                         69, 72, 82, 86, 90, 100, 101, 116, 127, 128, 134};
    return ids;
}

}  // namespace content
