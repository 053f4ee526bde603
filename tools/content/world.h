#pragma once
// The game world as the pictures need it, read from content/tables (UTF-8 CSV).
#include <string>
#include <vector>

namespace content {

struct CWarriorInfo {
    int id = 0;
    std::string name;
    bool ruler = false;
    int force = 0, intellect = 0, charm = 0, life = 0, ideology = 0, dialogue = 0;
    int soldierType = 0, army = 999, face = 999, figure = 999;
    int voice = 99;  // the voice type of his technique shouts (0..4)
    std::string profile;
};

struct CFactionInfo {
    int id = 0;
    std::string name;
    int ruler = 999;
};

struct CCountryInfo {
    int id = 0;
    std::string name;
    int terrain = 0, castle = 0, weather = 0, owner = 999;
    int neighbours[6] = {999, 999, 999, 999, 999, 999};
};

// A technique's name and the shout it plays for each voice type.
struct CTechniqueInfo {
    int id = 0;
    std::string name;
    int voices[5] = {0, 0, 0, 0, 0};
};

// A technique effect sheet: its picture's size and where each frame lies in it.
struct CEffectSheetInfo {
    struct CFrame {
        int x = 0, y = 0, w = 0, h = 0;
    };
    int number = 0;
    std::string name;
    int width = 0, height = 0;
    std::vector<CFrame> frames;  // by frame number; a frame without a rectangle is empty
};

struct CNamed {
    int id = 0;
    std::string name;
    int kind = 0;
};

struct CWorld {
    std::vector<CWarriorInfo> warriors;
    std::vector<CFactionInfo> factions;
    std::vector<CCountryInfo> countries;
    std::vector<CNamed> soldiers, items;
    std::vector<CTechniqueInfo> techniques;
    std::vector<CEffectSheetInfo> sheets;  // by sheet number
    const CWarriorInfo* Warrior(int id) const;
    const CFactionInfo* Faction(int id) const;
    // The first warrior with this face number (the one the portrait is drawn for).
    const CWarriorInfo* ByFace(int face) const;
    const CWarriorInfo* ByFigure(int figure) const;
};

// False with *error naming the file when a table is missing or damaged.
bool LoadWorld(const std::string& contentDir, CWorld& world, std::string* error);

// The reinforcement table's warriors (their pictures "engun%03d").
const std::vector<int>& ReinforcementWarriors();

}  // namespace content
