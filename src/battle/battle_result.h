#pragma once
// What a battle hands to the result scene, and the result scene's own rules: the morale and
// technique gauge changes of both warriors.
#include "battle/battle_state.h"

namespace valdane {

class CWarrior;

struct CBattleResult {
    BattleKind kind = BattleKind::FieldBattle;
    int remaining[2] = {};
    int merit[2] = {};  // clamped to -10..10
    int warriorId[2] = {999, 999};
    Tactic tactic[2] = {Tactic::None, Tactic::None};
    // A technique of the opponent makes this side's next formation fail (the war's force
    // flag, kept until the side's next formation is decided or the war scene is entered).
    bool forceScatter[2] = {false, false};
};

struct CBattleOutcome {
    int moraleChange[2] = {};  // as shown ("士氣修正"): 0 outside field battles
    int gaugeChange[2] = {};   // as shown ("技能修正")
};

// The morale change c_s of side s before it is shown: the troop balance and the sign of the
// merit, clamped to -10..10.
int MoraleChange(const CBattleResult& result, int side);

// Applies the result scene's rules to the two warriors (either may be null) and returns the
// shown changes. Draws rand() once per side, side 0 first, in a field battle.
CBattleOutcome ApplyBattleResult(const CBattleResult& result, CWarrior* side0, CWarrior* side1);

}  // namespace valdane
