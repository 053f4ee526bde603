#pragma once
// The rules of the result screen, without a window: which line the advisor says after a
// battle or on a siege screen, the persuasion of a besieged castle, and what follows a result
// (a rematch, the next pair, a siege, another assault or the end of the war). The rules change
// the war's state and the campaign's records and return a decision; the result scene carries
// the decision out (plays the line, changes the scene).
#include <optional>

#include "battle/battle_result.h"
#include "data/war_lines.h"
#include "war/war_scenes.h"

namespace valdane {

class CGameMain;
class CWarState;
class CWarrior;

// What the advisor's line after a field or dragon battle depends on. Side 0 is the enemy (or
// the dragon), side 1 the player's warrior.
struct CResultFacts {
    BattleKind kind = BattleKind::FieldBattle;
    int remaining[2] = {};
    int moraleChange[2] = {};  // as shown
    int morale[2] = {};        // the warriors' m_Morale after the change
    bool enemyLast = false;    // the war scene's m_EnemyLast / m_PlayerLast
    bool playerLast = false;
    bool home = false;  // see IsHomeWar
};

// The line after a field or dragon battle; none when the battle changed nothing worth a word.
std::optional<EWarLine> FieldResultLine(const CResultFacts& facts);

// The line of a castle assault or of the first screen of a siege, from the siege counter, the
// side the player is on and the walls left.
EWarLine SiegeResultLine(const CWarState& war);

// The battle country belongs to the player's faction, or the opponent is one of the story's
// own (faction id above 59): a lost last warrior means the city is blockaded rather than a
// defeat, and a beaten enemy cannot be followed into a siege.
bool IsHomeWar(const CGameMain& game, const CWarState& war);

// The siege menu ("攻城戰　作戰指示") is offered while the player besieges, a wall stands and
// at least two siege actions are left.
bool SiegeMenuOffered(const CWarState& war);

// The persuasion of a besieged castle ("說服"): side 0 the castle's warrior, side 1 the
// attacker.
struct CPersuasion {
    int value[2] = {};  // morale + 10 x charm + rand() % 30 of each side, side 0 drawn first
    bool succeeded = false;
    int moraleDrop = 0;        // the attacker's value / 6, when it succeeded
    bool surrendered = false;  // the castle's morale reached 0: the walls are given up
    bool menuClosed = false;   // no further siege action: surrendered, or the counter below 2
    EWarLine line = EWarLine::PersuadeRefused;  // the line of the attempt
    std::optional<EWarLine> closingLine;        // the castle-taken or -not-taken line after it
};
// Draws three numbers, lowers the castle warrior's m_Morale on success (to 0 at the least; at 0
// every wall is given up) and lowers m_SiegeActions by 1. A missing warrior counts as morale 0
// and charm 0.
CPersuasion Persuade(CWarState& war, CWarrior* castle, CWarrior* attacker);

// What the result scene does on the click that closes a result.
enum class EResultNext {
    Rematch,   // the tactic scene again, same pair (pair)
    WarScene,  // the war scene: the next pair, or the start of a siege
    Assault,   // another castle assault (order)
    EndWar,    // the war is over (won, castleTaken)
};
struct CResultDecision {
    EResultNext next = EResultNext::WarScene;
    CFighterPair pair;
    CBattleOrder order;
    int won = 0;
    int castleTaken = 0;
};

// After a field or dragon battle: the beaten warriors (troops or morale below 1) leave their
// front lines; then the pair fights again, or the war scene picks the next pair, or a siege of
// the player's or the enemy's castle begins (the war becomes a castle war with the counter at
// 4), or the war ends.
CResultDecision FieldBattleNext(CGameMain& game, CWarState& war, const CBattleResult& result);

// After a castle assault or the first siege screen: the counter falls by 1; with no wall left
// the castle is taken, with the counter run out the siege ends (the battle country keeps the
// remaining walls / 500 as its m_Barrier); otherwise the same two warriors assault again.
CResultDecision SiegeNext(CGameMain& game, CWarState& war, const CBattleResult& result);

// The retreat from a siege ("撤退"): the war ends lost, the castle not taken, and the battle
// country keeps what is left of its walls.
CResultDecision SiegeRetreat(CGameMain& game, CWarState& war);

// The castle assault of a siege: side 0 the castle's warrior, side 1 the attacker, no tactic
// and no technique, the war's walls, the battle country's terrain and weather.
CBattleOrder CastleAssaultOrder(const CGameMain& game, const CWarState& war, int castleWarrior,
                                int attacker);

// The end of a siege for the campaign: m_Barrier = remaining walls / 500, and a weather of 8
// (magic space) back to 0.
void CloseSiege(CGameMain& game, const CWarState& war);

}  // namespace valdane
