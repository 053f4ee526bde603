#pragma once
// Starting the program on the strategy map: --new FACTION (a new campaign as that faction,
// opening its first month) or --load SLOT (the campaign of a save slot, resumed where it was
// saved). Both go straight to the map screen instead of the title.
#include <memory>
#include <string>

namespace valdane {

class CGameMain;
class CMainWnd;
class CScene;

struct CMapLaunch {
    int newFaction = -1;  // 0..39: a new campaign as this faction
    int loadSlot = -1;    // 0..4: the campaign of this save slot
    bool Asked() const { return newFaction >= 0 || loadSlot >= 0; }
};

// What is wrong with the launch for this campaign's data, empty when it is good: the faction
// must be one of the forty, alive, and have a ruler; the slot must hold a readable save.
std::string MapLaunchProblem(CGameMain& game, const CMapLaunch& launch);

// Sets the campaign up (the faction chosen, or the save loaded) and makes the map screen
// that opens it; null when the launch is not good.
std::unique_ptr<CScene> StartOnMap(CGameMain& game, CMainWnd* wnd, const CMapLaunch& launch);

// The first scene for a launch that asks for the map: the map screen, or null with the
// problem written on standard error (ok false). No launch asked for: null and ok true.
std::unique_ptr<CScene> MapLaunchScene(CGameMain& game, CMainWnd* wnd, const CMapLaunch& launch,
                                       bool& ok);

// What the campaign stands at, for a script's checks: the date, the finished campaigns,
// the story (the last branch, the branches seen, the milestones fired, the ending's phase,
// whether the player's faction has fallen), the player's faction with its four goods, its
// members (troops, training, force, loyalty, posts), its allies, the countries it owns with
// their walls and investment, and the three options. One "campaign ..." line each.
std::string CampaignSummary(CGameMain& game);

// The map screens return from a war to a new map screen (the war's default is a blank
// scene).
void InstallMapScreens();

}  // namespace valdane
