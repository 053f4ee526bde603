#pragma once
// The script scene put to work: the campaign's story scripts and the war's encounter scripts
// are told by it, and the command line can play one script on its own.
#include <memory>
#include <string>

namespace valdane {

class CGameMain;
class CMainWnd;
class CScene;

// The map's story scripts (MapHooks().scriptScene) and the war's encounters (family 2).
void InstallScriptScenes();

// One script to play from the command line: a family 1..6, a number 0..999, the player's
// faction.
struct CScriptLaunch {
    int family = 1;
    int number = 0;
    int faction = 0;
};

// What is wrong with the launch, empty when it is good.
std::string ScriptLaunchProblem(CGameMain& game, const CScriptLaunch& launch);

// A new campaign as the faction, straight into the script. When the script is over its
// outcome is printed on standard output and the program quits (exit code 0; 1 when the script
// could not be loaded):
//   script end family 3 number 0 pc 17 records 16 out 4 0 0 0 battle -1 255 255
// (where the script stopped, its OUT_C values and the campaign's story-battle request), or
//   script missing ST\012
std::unique_ptr<CScene> MakeScriptLaunch(CMainWnd* wnd, CGameMain& game,
                                         const CScriptLaunch& launch);

}  // namespace valdane
