/*
 * Checks a request to start on the strategy map, sets the campaign up for it and prints the
 * campaign's state as text. MapLaunchScene is the outer call: it asks MapLaunchProblem for a
 * reason to refuse, then lets StartOnMap choose the faction or load the save before the map scene
 * is made. The campaign lives in the CGameMain passed in, so a scene is returned only after that
 * object is ready. CampaignSummary only reads it, and InstallMapScreens registers the scenes and
 * commands separately.
 */
#include "app/map_launch.h"

#include <cstdio>

#include "campaign/calendar.h"
#include "campaign/game_main.h"
#include "campaign/save_file.h"
#include "core/format.h"
#include "script/script_scene_install.h"
#include "story/story_flow.h"
#include "strategy/commands_flows.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"

namespace valdane {

std::string MapLaunchProblem(CGameMain& game, const CMapLaunch& launch) {
    if (launch.newFaction >= 0 && launch.loadSlot >= 0)
        return "--new and --load exclude each other";
    if (launch.newFaction >= 0) {
        CArmy* f = game.GetArmy(launch.newFaction);
        // GetArmy can know factions beyond the competing ones, so the range is tested as well as
        // the pointer.
        if (launch.newFaction >= CArmy::kCompeting || !f) return "no such faction";
        if (f->IsDestroyed()) return "that faction is destroyed";
        if (!game.GetWarrior(f->m_Ruler)) return "that faction has no ruler";
        return {};
    }
    if (launch.loadSlot >= 0) {
        if (launch.loadSlot >= CSaveFile::kSlots) return "no such save slot";
        CFileInfo info;
        // Only the header is read here. A slot can pass this test and still fail in StartOnMap,
        // where the whole save is loaded.
        if (!CSaveFile::ReadHeader(game, launch.loadSlot, info) || !info.IsPlausible())
            return "no readable save in " + CSaveFile::SlotPath(game, launch.loadSlot);
        return {};
    }
    return "nothing to start";
}

std::unique_ptr<CScene> StartOnMap(CGameMain& game, CMainWnd* wnd, const CMapLaunch& launch) {
    // The launch is checked again, so a direct caller cannot get past the rules either, and
    // nothing in the campaign has been set when it is refused.
    if (!MapLaunchProblem(game, launch).empty()) return nullptr;
    if (launch.newFaction >= 0) {
        game.ChooseFaction(launch.newFaction);
        game.m_FromWar = game.m_FromScript = game.m_FromLoad = 0;
    } else {
        if (!CSaveFile::Load(game, launch.loadSlot)) return nullptr;
        // The flags are written after a successful load, and m_FromLoad is 1 in this branch alone.
        // A new campaign clears all three.
        game.m_FromWar = game.m_FromScript = 0;
        game.m_FromLoad = 1;
    }
    return std::make_unique<CMainMapScene>(wnd);
}

std::unique_ptr<CScene> MapLaunchScene(CGameMain& game, CMainWnd* wnd, const CMapLaunch& launch,
                                       bool& ok) {
    // A null scene has two meanings, and ok tells them apart: true when no launch was asked for,
    // false when one was asked for and failed.
    ok = true;
    if (!launch.Asked()) return nullptr;
    std::string problem = MapLaunchProblem(game, launch);
    std::unique_ptr<CScene> scene = problem.empty() ? StartOnMap(game, wnd, launch) : nullptr;
    if (!scene) {
        // The launch passed its check and yet gave no scene. Only a failed CSaveFile::Load leads
        // here, as the new campaign branch has no failing step of its own.
        if (problem.empty()) problem = "the save could not be loaded";
        if (launch.newFaction >= 0)
            std::fprintf(stderr, "valdane: --new %d: %s\n", launch.newFaction, problem.c_str());
        else
            std::fprintf(stderr, "valdane: --load %d: %s\n", launch.loadSlot, problem.c_str());
        ok = false;
    }
    return scene;
}

std::string CampaignSummary(CGameMain& game) {
    std::string out = "campaign date " + game.Date().Text() + " month " +
                      std::to_string(game.m_MonthCount) + "\n";
    out += "campaign finished " + std::to_string(game.m_ClearCount) + "\n";
    // The three options, last: the lines above keep their order for the scripts' checks.
    std::string options = "campaign options music " + std::to_string(game.m_MusicOn) +
                          " animation " + std::to_string(game.m_PlayMovies) + " speed " +
                          std::to_string(game.m_NewsWait) + "\n";
    // The player's faction may be null. The date and story lines are still printed then, with
    // fallen 0.
    CArmy* a = game.PlayerArmy();
    std::string seen;
    for (int done : game.m_BranchDone) seen += " " + std::to_string(done);
    std::string milestones;
    // Entries 3 to 9 give seven values, printed by position, so changing the bounds shifts what a
    // script reads.
    for (int entry = 3; entry <= 9; ++entry)
        milestones += " " + std::to_string(game.m_EventDone[entry]);
    out += "campaign story branch " + std::to_string(game.m_Branch) + " seen" + seen +
           " milestones" + milestones + " ending " + std::to_string(game.m_EndingKind) +
           " fallen " + std::to_string(a && a->IsDestroyed() ? 1 : 0) + "\n";
    // The early return still appends the options, which keeps them the last line in both cases.
    if (!a) return out + "campaign no faction\n" + options;
    out += "campaign faction " + std::to_string(a->m_Id) + " goods " +
           std::to_string(a->m_Stock[0]) + " " + std::to_string(a->m_Stock[1]) + " " +
           std::to_string(a->m_Stock[2]) + " " + std::to_string(a->m_Stock[3]) + " soldiers " +
           std::to_string(game.m_ArmyList.TotalSoldiers(a, game.m_WarriorList)) + " members " +
           std::to_string(game.m_ArmyList.MemberCount(a, game.m_WarriorList)) + "\n";
    out += "campaign posts strategist " + std::to_string(a->m_Strategist) + " domestic " +
           std::to_string(a->m_Domestic) + " diplomat " + std::to_string(a->m_Diplomat) + "\n";
    // The slot number is the index in m_Members, not a running count. With slots 0 and 2 filled,
    // the lines say 0 and 2.
    for (int slot = 0; slot < CArmy::kSlots; ++slot) {
        const CWarrior* w = game.GetWarrior(a->m_Members[slot]);
        if (!w) continue;
        out += "campaign member " + std::to_string(slot) + " " + std::to_string(w->m_Id) +
               " troops " + std::to_string(w->m_Soldiers) + " training " +
               std::to_string(w->m_Training) + " force " + std::to_string(w->m_Force) +
               " loyalty " + std::to_string(w->m_Loyalty) + "\n";
        out += "campaign techniques " + std::to_string(slot) + " " + std::to_string(w->m_Waza[0]) +
               " " + std::to_string(w->m_Waza[1]) + " " + std::to_string(w->m_Waza[2]) + "\n";
    }
    out += "campaign allies";
    // Only a relation of exactly 1 is listed. The label stands alone when there is none.
    for (int f = 0; f < CArmy::kCompeting; ++f)
        if (a->m_Relation[f] == 1) out += " " + std::to_string(f);
    out += "\n";
    // Counted while the country lines are written, so the total follows them and is 0 for a
    // faction without land.
    int owned = 0;
    for (const CCountry& c : game.m_CountryList.Records()) {
        if (c.m_Owner != a->m_Id) continue;
        ++owned;
        out += "campaign country " + std::to_string(c.m_Id) + " walls " +
               std::to_string(c.m_Barrier) + " power " + std::to_string(c.m_Power) + " will " +
               std::to_string(c.m_PopularWill) + " item " + std::to_string(c.m_Object) + "\n";
    }
    out += "campaign countries " + std::to_string(owned) + "\n";
    return out + options;
}

void InstallMapScreens() {
    InstallMapSceneFactory();
    InstallCommands();
    InstallScriptScenes();
    InstallStoryScenes();
}

}  // namespace valdane
