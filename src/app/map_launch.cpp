#include "app/map_launch.h"

#include <cstdio>

#include "campaign/game_main.h"
#include "campaign/save_file.h"
#include "core/format.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"

namespace valdane {

std::string MapLaunchProblem(CGameMain& game, const CMapLaunch& launch) {
    if (launch.newFaction >= 0 && launch.loadSlot >= 0)
        return "--new and --load exclude each other";
    if (launch.newFaction >= 0) {
        CArmy* f = game.GetArmy(launch.newFaction);
        if (launch.newFaction >= CArmy::kCompeting || !f) return "no such faction";
        if (f->IsDestroyed()) return "that faction is destroyed";
        if (!game.GetWarrior(f->m_Ruler)) return "that faction has no ruler";
        return {};
    }
    if (launch.loadSlot >= 0) {
        if (launch.loadSlot >= CSaveFile::kSlots) return "no such save slot";
        CFileInfo info;
        if (!CSaveFile::ReadHeader(game, launch.loadSlot, info) || !info.IsPlausible())
            return "no readable save in " + CSaveFile::SlotPath(game, launch.loadSlot);
        return {};
    }
    return "nothing to start";
}

std::unique_ptr<CScene> StartOnMap(CGameMain& game, CMainWnd* wnd, const CMapLaunch& launch) {
    if (!MapLaunchProblem(game, launch).empty()) return nullptr;
    if (launch.newFaction >= 0) {
        game.ChooseFaction(launch.newFaction);
        game.m_FromWar = game.m_FromScript = game.m_FromLoad = 0;
    } else {
        if (!CSaveFile::Load(game, launch.loadSlot)) return nullptr;
        game.m_FromWar = game.m_FromScript = 0;
        game.m_FromLoad = 1;
    }
    return std::make_unique<CMainMapScene>(wnd);
}

std::unique_ptr<CScene> MapLaunchScene(CGameMain& game, CMainWnd* wnd, const CMapLaunch& launch,
                                       bool& ok) {
    ok = true;
    if (!launch.Asked()) return nullptr;
    std::string problem = MapLaunchProblem(game, launch);
    std::unique_ptr<CScene> scene = problem.empty() ? StartOnMap(game, wnd, launch) : nullptr;
    if (!scene) {
        if (problem.empty()) problem = "the save could not be loaded";
        if (launch.newFaction >= 0)
            std::fprintf(stderr, "valdane: --new %d: %s\n", launch.newFaction, problem.c_str());
        else
            std::fprintf(stderr, "valdane: --load %d: %s\n", launch.loadSlot, problem.c_str());
        ok = false;
    }
    return scene;
}

void InstallMapScreens() { InstallMapSceneFactory(); }

}  // namespace valdane
