#pragma once
// Starting the program in a war (--war PLAYER ENEMY COUNTRY [--defend] [--kind K]): a new
// campaign with the player's faction chosen, the war prepared, and the war scene as the
// first scene. When the war returns to the map the program prints the outcome and ends.
//
// Exit codes of such a run: 0 the player won the war's field part (m_WarWon), 3 he lost it,
// 4 the program ended before the war was over (the script ran out, the window was closed);
// 1 an error, 2 a mistake on the command line (an unknown faction or country among them).
#include <string>

#include "battle/battle_state.h"

namespace valdane {

class CGameMain;
class CWarState;

inline constexpr int kExitWarWon = 0;
inline constexpr int kExitWarLost = 3;
inline constexpr int kExitWarUnfinished = 4;

struct CWarLaunch {
    int player = 0;
    int enemy = 0;
    int country = 0;
    bool defend = false;
    BattleKind kind = BattleKind::FieldBattle;
};

// What is wrong with the war's ids in a new campaign's data, empty when they are good: the
// player's faction must be one of the competing factions, the enemy another faction, and the
// country must exist and (but against the special opponents, who own no land) belong to the
// side that is attacked.
std::string WarLaunchProblem(CGameMain& game, const CWarLaunch& war);

// Chooses the player's faction and prepares the war in game and TheWar(); false when the
// ids are not good.
bool StartWar(CGameMain& game, const CWarLaunch& war);

// The outcome as printed: "war won 1 castle 0" and further "war ..." lines with the front
// lines, the battle country and the factions' strength.
std::string WarSummary(CGameMain& game, const CWarState& war, bool finished);

}  // namespace valdane
