#pragma once
// The scenes of a war and how they hand over to each other. Each scene is made by its
// factory; the war's scenes change the screen through ChangeScene (the old scene is left,
// the new one entered with mode 4). A war ends through EndWar, which writes the outcome
// into the campaign and returns to the map.
#include <functional>
#include <memory>

#include "battle/battle_result.h"
#include "battle/battle_state.h"

namespace valdane {

class CGameMain;
class CMainWnd;
class CScene;
struct CBattleRecords;

// The pair of fighters the war scene fixed.
struct CFighterPair {
    int playerWarrior = 999;
    int enemyWarrior = 999;
    int playerTroops = 0;
    int enemyTroops = 0;
};

// The battle the tactic scene (or a siege action) orders. Side 0 is the enemy, the castle or
// the dragon; side 1 the player's warrior or the attacker.
struct CBattleOrder {
    BattleKind kind = BattleKind::FieldBattle;
    int warrior[2] = {999, 999};
    Tactic tactic[2] = {Tactic::None, Tactic::None};
    int formation[2] = {1, 1};
    int waza[2] = {0, 0};      // technique id of a SpecialWaza
    int wazaSlot[2] = {0, 0};  // its slot 1..3
    int terrain = 0;
    int weather = 0;
    int walls[3] = {0, 0, 0};
    int reinforcement = -1;  // index into the reinforcement table
};

// The scenes (mode 4).
std::unique_ptr<CScene> MakeWarScene(CMainWnd* wnd);
std::unique_ptr<CScene> MakeFaceToFaceScene(CMainWnd* wnd, const CFighterPair& pair);
std::unique_ptr<CScene> MakeTacticScene(CMainWnd* wnd, const CFighterPair& pair);
std::unique_ptr<CScene> MakeBattleScene(CMainWnd* wnd, const CBattleOrder& order);
// After a battle, and for the first screen of a siege (kind castle, no battle fought).
std::unique_ptr<CScene> MakeBattleResultScene(CMainWnd* wnd, const CBattleResult& result);

// Leaves from (Leave(0)) and enters next with mode 4; false when next refused to enter.
bool ChangeScene(CScene* from, std::unique_ptr<CScene> next);

// The war is over: m_WarWon and m_CastleTaken are written, a battle-country weather of 8
// (magic space) becomes 0, the war music stops, from is left and the campaign goes on with
// its return scene when one is waiting (a story battle), else with the map.
void EndWar(CScene* from, int won, int castleTaken);

// The scene a story battle or a story reward hands over to instead of a new map: the
// waiting step of the branch episode or of the ending. CGameMain::m_ReturnScene names it,
// and this slot owns it until it is taken. Whoever clears m_ReturnScene (a new war of the
// rulers, a story script being loaded, a new campaign) has cancelled it: the scene it named
// is dropped at the next Set or Take, so a scene that is never taken is never leaked and a
// stale one never entered. One scene waits at a time.
void SetReturnScene(CGameMain& game, std::unique_ptr<CScene> scene);
// The waiting scene, when m_ReturnScene still names it (m_ReturnScene becomes null); else
// null.
std::unique_ptr<CScene> TakeReturnScene(CGameMain& game);

// The records a battle of the campaign reads and writes.
CBattleRecords WarRecords(CGameMain& game);

// The scene the war returns to. Until the program installs its own, a new base scene.
using CMapSceneFactory = std::function<std::unique_ptr<CScene>(CMainWnd*)>;
void SetMapSceneFactory(CMapSceneFactory factory);
std::unique_ptr<CScene> MakeMapScene(CMainWnd* wnd);

// The scene that plays an encounter script (family 2) and then enters successor. Until the
// program installs one, there is none and an encounter goes on as if it had been seen.
using CEncounterSceneFactory = std::function<std::unique_ptr<CScene>(
    CMainWnd*, int number, std::unique_ptr<CScene> successor)>;
void SetEncounterSceneFactory(CEncounterSceneFactory factory);
std::unique_ptr<CScene> MakeEncounterScene(CMainWnd* wnd, int number,
                                           std::unique_ptr<CScene> successor);

// A message of the war's screens as it is shown: "#n" becomes a line break and parentheses
// become spaces.
std::string MessageText(std::string_view big5);

}  // namespace valdane
