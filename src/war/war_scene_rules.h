#pragma once
// The war screen's rules, without SDL: filling both front lines when the screen is entered,
// the allied neighbour's reinforcement, the direct siege of a castle whose side has no one
// left to fight, the castle's walls, the music and the advisor's greeting; then the enemy
// highlight, which faces may be clicked, the pair of fighters and its encounter script, and
// what the exit button does.
#include <span>
#include <string>

#include "battle/battle_result.h"
#include "data/war_lines.h"
#include "data/war_tables.h"
#include "war/war_scenes.h"

namespace valdane {

class CGameMain;
class CWarState;
class CWarrior;

// Both lists from the factions' members 0..4: warrior, troops (his m_Soldiers) and name; a
// place whose troops are below 1 (an empty place has none) becomes inactive, every other
// active flag stays as earlier engagements left it. Both force flags are cleared and
// m_EnemyLast / m_PlayerLast tell whether that list has at most one active entry left.
void FillWarLists(CGameMain& game, CWarState& war);

// The reinforcement index an allied neighbour sends, -1 for none (always none when the
// player defends). Every match of an entry's warrior among the members of a faction that is
// allied with the player's and whose id is one of the battle country's neighbours is a
// candidate; the first is taken and each later one replaces it when rand() % 100 < 50.
int ChooseReinforcement(const CGameMain& game, const CWarState& war,
                        std::span<const CReinforcementEntry> table);

// A field war whose defending side has nobody able to fight goes straight to that side's
// castle: the player's (m_PlayerBesieges 0) when he defends, the enemy's (1) when he
// invaded. Sets m_WarKind 1 and m_SiegeActions 4; true when it did.
bool StartDirectSiege(CWarState& war);

// The strengths of the three walls from a country's m_Barrier: 500 per point (500 below 1),
// at most 9999 in all, split in three with the remainder on the last wall.
void ComputeWalls(int barrier, int walls[3]);

// A castle war entering the war screen at the start of its siege (m_SiegeActions 4, or not
// yet set) gets fresh walls from the battle country and m_SiegeActions 4. A castle war that
// was prepared as such (m_SiegeActions 0) besieges the castle of whoever was invaded. True
// when the walls were computed.
bool BeginSiegeIfDue(CGameMain& game, CWarState& war);

// The war music's file number: "017" when the player's troops outnumber the enemy's by more
// than a fifth of both, "019" the other way round, "015" for an even field war; "009" for a
// siege or a dragon war.
const char* WarMusicNumber(const CWarState& war);
// Its file in the music folder (folder + number + ".dat").
std::string WarMusicPath(const std::string& musicFolder, const CWarState& war);

// The advisor's greeting on the war screen.
EWarLine GreetingLine(const CWarState& war);

// All of entering the war screen: the lists, the reinforcement, a direct siege, the walls.
void EnterWar(CGameMain& game, CWarState& war, std::span<const CReinforcementEntry> table);

// The enemy warrior at a slot can be highlighted: troops and active flag both non-zero, or
// during the player's siege of the enemy castle any present warrior.
bool EnemyCanBeHighlighted(const CWarState& war, int slot);
// The next slot after current (in slot order, wrapping; current itself comes last) whose
// warrior can be highlighted, -1 when none can.
int NextEnemyHighlight(const CWarState& war, int current);

// A click on the player's face at slot fixes a pair: a warrior with troops who may still
// fight, or during the siege of the player's castle any present warrior.
bool PlayerFaceClickable(const CWarState& war, int slot);

// The pair of the player's slot and the enemy's; in a dragon war the opponent is always the
// first enemy entry.
CFighterPair FixPair(const CWarState& war, int playerSlot, int enemySlot);

// The encounter script the pair plays: the first encounter number of the two warriors (in
// either order) whose m_ScriptSeen is 0, which is then marked as played; -1 when there is
// none, or when the first encounter of the pair was already played.
int TakeEncounter(CGameMain& game, std::span<const CEncounterPair> table, int a, int b);
// The encounter that plays the movie "move00" before its script.
inline constexpr int kMovieEncounter = 240;

// The first screen of a siege, handed to the result scene: side 0 the castle's warrior (the
// player's when he defends, else the highlighted enemy) with the walls' sum, side 1 the
// attacker with his troops.
CBattleResult SiegeStartResult(const CWarState& war, int playerSlot, int enemySlot);
// The castle warrior's morale at the start of a siege: 30 + rand() % 12.
void SetSiegeMorale(CWarrior& castleWarrior);

// A war screen on which no pair can be fixed any more would wait for ever: the enemy has
// nobody left to send against the player's own country, or a siege (which has no exit)
// lacks a warrior on one side. Such a war ends at once; the result is the m_WarWon it ends
// with (1 when the defended country's attackers are spent; for a siege m_PlayerBesieges,
// as when a siege runs out), -1 while a pair can still be fixed.
int StalledWarWon(const CWarState& war);

// What the exit button does.
enum class EWarExit {
    EndWar,          // the war is over: m_WarWon 0, m_CastleTaken 0, back to the map
    DefendOwnCastle  // the player's five places became inactive: the war screen again,
                     // which goes straight to the siege of his castle
};
// Decides the exit and, for a defended field war, marks the player's five places inactive.
EWarExit ExitWar(CWarState& war);

}  // namespace valdane
