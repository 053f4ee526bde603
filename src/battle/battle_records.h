#pragma once
// The records a battle reads at its start and writes back when it is left.
#include "data/country.h"
#include "data/mazic.h"
#include "data/soldier.h"
#include "data/warrior.h"

namespace valdane {

struct CBattleRecords {
    CWarriorList* warriors = nullptr;
    CSoldierList* soldiers = nullptr;
    CMazicList* mazics = nullptr;
    CCountry* country = nullptr;  // the battle country; null: the weather is not written back

    CWarrior* Warrior(int id) const { return warriors ? warriors->Find(id) : nullptr; }
    CSoldier* Soldier(int id) const { return soldiers ? soldiers->Find(id) : nullptr; }
    CMazic* Mazic(int id) const { return mazics ? mazics->Find(id) : nullptr; }
};

}  // namespace valdane
