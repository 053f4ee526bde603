#pragma once
// The decisions of the tactic screen, without drawing: which technique slots each side may
// use, the enemy's order and formation guess, the player's menus, the formation outcome of
// both sides, the retreat, whether the allied reinforcement joins, and the battle order the
// screen hands to the battle. The random draws are made here, in the order the screen makes
// them, so that a battle replays exactly.
#include <array>
#include <string_view>
#include <vector>

#include "battle/battle_state.h"
#include "war/war_scenes.h"
#include "war/war_state.h"

namespace valdane {

class CMazic;
class CMazicList;
class CWarrior;

// Terrain outside 0..5 and weather outside 0..7 are fought as 0.
int TacticTerrain(int terrain);
int TacticWeather(int weather);

// A technique slot 1..3 needs more gauge than this.
inline constexpr int kSlotGauge[3] = {56, 108, 157};
inline constexpr int kMaxTechniqueId = 145;

// Whether a technique may be unleashed at this weather and terrain.
bool TechniqueFitsField(const CMazic& mazic, int terrain, int weather);

enum class ESlotState : int {
    Usable = 0,
    NoGauge,  // not enough gauge, or no technique in the slot
    NotHere,  // the technique cannot be used at this weather and terrain
};

// A warrior's three technique slots as the tactic screen sees them.
struct CTechniqueSlots {
    std::array<int, 3> waza{0, 0, 0};
    std::array<ESlotState, 3> state{ESlotState::NoGauge, ESlotState::NoGauge, ESlotState::NoGauge};
    // Slot 1..3; false outside.
    bool Usable(int slot) const {
        return slot >= 1 && slot <= 3 && state[static_cast<size_t>(slot - 1)] == ESlotState::Usable;
    }
    bool AnyUsable() const { return Usable(1) || Usable(2) || Usable(3); }
};

// checkField: the weather and terrain decide too (always for the enemy; the player's menu
// refuses such a slot with its own line).
CTechniqueSlots TechniqueSlots(const CWarrior& warrior, CMazicList& mazics, int terrain,
                               int weather, bool checkField);

// The order of one side. For SpecialWaza, formation is the technique slot 1..3 and waza its
// technique.
struct CSideOrder {
    Tactic tactic = Tactic::None;
    int formation = 1;
    int waza = 0;
    int slot = 0;
};

// The enemy's technique decision when the screen opens: only in a field battle, rand() % 2 = 0
// and a usable slot, then slot rand() % 3 + 1, taken when it is usable. Otherwise the tactic
// stays None and is drawn with the formation outcome.
CSideOrder DrawEnemyTechnique(BattleKind kind, const CTechniqueSlots& slots);
// The enemy's formation guess 0..2 (rand() % 3), drawn when a submenu opens.
int DrawEnemyPick();
// When the player invaded, the guess is drawn again on every tick of an open submenu.
inline bool EnemyPickFlickers(const CWarState& war) { return war.m_PlayerDefends == 0; }

// The player's menus.
enum class ETacticItem : int {
    Attack,
    Defence,
    Technique,
    Retreat,
    Formation1,
    Formation2,
    Formation3,
    Slot1,
    Slot2,
    Slot3,
    Back,
};
struct CTacticMenuItem {
    ETacticItem item;
    std::string_view label;  // Big5
};
std::string_view OrderMenuHeading();
std::string_view FormationMenuHeading();
std::string_view TechniqueMenuHeading();
// Attack, Defence (only for a troop above 100), the technique and the retreat.
std::vector<CTacticMenuItem> OrderMenu(int troops);
// The three formations of Attack or Defence for the troop, then back.
std::vector<CTacticMenuItem> FormationMenu(Tactic tactic, int troops);
// The item that closes a submenu.
std::string_view BackLabel();
// The formation labels a troop of 100 or fewer is offered in the menu.
std::string_view SmallTroopMenuLabel(int formation);

// The formation icon of an order (base name; the enemy's side adds "a"): empty for none.
std::string_view FormationIcon(const CSideOrder& order, int troops);

// What the formation outcome of one side showed and left.
struct CFormationOutcome {
    CSideOrder order;
    std::string_view heading;  // Big5; empty when only the formation's label is shown
    std::string_view banner;   // Big5
    std::string_view icon;     // "pon05" for a failure, the special formations' icons, ...
    bool failed = false;
};

// One side's outcome. forceFlag is the side's m_ForceScatter flag (cleared when used);
// enemyTechnique: the enemy chose SpecialWaza, which the random failure never hits.
CFormationOutcome DecideFormation(CSideOrder chosen, int troops, int morale, int& forceFlag,
                                  bool enemyTechnique);

// The enemy's order before its outcome: its technique, or Defence when rand() % 10 < 5 and
// Attack otherwise, with its guess + 1 as the formation.
CSideOrder EnemyFinalOrder(const CSideOrder& technique, int pick);

struct CSideFigures {
    int troops = 0;
    int morale = 0;
};
struct CTacticOutcome {
    CFormationOutcome player;
    CFormationOutcome enemy;
    bool enemyDecided = false;  // a dragon war decides only the player's side
};
// Both outcomes in the order the screen announces them: the player's first, then the enemy's
// tactic draw and outcome (not in a dragon war).
CTacticOutcome DecideOutcome(CWarState& war, const CSideOrder& player, CSideFigures playerSide,
                             const CSideOrder& enemyTechnique, int enemyPick,
                             CSideFigures enemySide);

// Retreat: with the player's last warrior in a dragon war, or in a field war against an enemy
// warrior 224..234, the war is lost; otherwise the player's warrior leaves the front line and
// the war scene chooses the next pair.
bool RetreatEndsWar(const CWarState& war, int enemyWarrior);
void WithdrawWarrior(CWarState& war, int playerWarrior);

// The reinforcement entry that joins, or -1: none when there is none, the player chose a
// technique, his troop is above 100 or it is a dragon war.
int JoiningReinforcement(const CWarState& war, Tactic playerTactic, int playerTroops);

// The order of the battle: side 0 the enemy (or the dragon), side 1 the player's warrior.
CBattleOrder MakeBattleOrder(const CWarState& war, const CFighterPair& pair, int terrain,
                             int weather, const CTacticOutcome& outcome, int reinforcement);

}  // namespace valdane
