#pragma once
// What the advisor and the fighters say on the war's screens, one line per dialogue style
// (a warrior's m_Dialogue, 0..12; set 12 is the demons' and the undead's). Lines are Big5;
// "#n" is a line break and parentheses are shown as spaces.
#include <string_view>

#include "data/table_shapes.h"

namespace valdane {

enum class EWarLine : int {
    // The war scene: the advisor's greeting, and his line over the exit button.
    GreetField,        // a field or dragon war
    GreetSiegeDefend,  // the enemy besieges our castle
    GreetSiegeAttack,  // we besiege the enemy's castle
    ExitHover,
    // The tactic scene: the closings after the terrain's and the weather's names, and the
    // refusals of an unusable technique slot.
    TerrainClosing,
    WeatherClosing,
    RefuseGauge,
    RefuseWeather,
    // The result of a field or dragon battle, by outcome category.
    FieldEnemyRetreated,  // the enemy retreated and we won
    FieldEnemyFled,       // the enemy fled; the siege comes next
    FieldWon,             // the battle is won
    FieldWeWithdraw,      // our warrior withdraws
    FieldDefeat,          // defeat
    FieldBlockaded,       // the city is blockaded
    FieldNearlyWipedOut,  // our troop is nearly wiped out
    FieldLowMorale,       // warning: our morale is low
    FieldEnemySpent,      // the enemy has no fighting strength left
    FieldBrokeThrough,    // we broke through; the enemy's morale suffers
    // Sieges, when we defend our castle.
    DefendSealedOff,  // our city is sealed off
    DefendWallsFell,  // the walls fell: defeat
    DefendHeld,       // the castle held; the enemy withdrew
    DefendBreached,   // the enemy breached a wall
    DefendHolding,    // our defence holds
    // Sieges, when we besiege theirs.
    AttackShutIn,         // the enemy has shut itself in
    AttackTaken,          // the castle is taken
    AttackFailed,         // the attack failed to take the castle
    AttackUpperHand,      // we have the upper hand
    AttackStrongDefence,  // their defence is strong
    // The siege menu's persuasion and retreat.
    PersuadeRefused,
    PersuadeSucceeded,
    SiegeRetreat,
    // The face-to-face scene: the enemy challenges, the player's warrior answers.
    Challenge,
    Answer,
    Count
};

inline constexpr int kDialogueStyles = 13;

// The dialogue table holds one line per style and value above, in this order.
static_assert(kLinesWar.indices[0].count == kDialogueStyles);
static_assert(kLinesWar.indices[1].count == static_cast<int>(EWarLine::Count));

// The line of a style; a style outside 0..12 reads style 0.
std::string_view WarLine(EWarLine line, int style);

}  // namespace valdane
