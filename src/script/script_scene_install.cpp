/*
 * Hands the campaign's hooks and the war's encounters a maker of script scenes, and builds the
 * chain for one script started from the command line. That chain is the script scene followed by a
 * closing scene that posts the quit message. The two share one integer as exit code: the end
 * observer may change it when the script is over, and the closing scene, entered afterwards, reads
 * it.
 */
#include "script/script_scene_install.h"

#include <cstdio>
#include <memory>

#include "campaign/game_main.h"
#include "present/main_wnd.h"
#include "script/script_scene.h"
#include "strategy/map_hooks.h"
#include "war/war_scenes.h"

namespace valdane {

namespace {

// Where a script played from the command line ends: the program quits.
class CScriptOverScene final : public CScene {
  public:
    CScriptOverScene(CMainWnd* wnd, std::shared_ptr<int> exitCode)
        : CScene(wnd), m_ExitCode(std::move(exitCode)) {}
    bool Enter(int, int) override {
        if (m_MainWnd) m_MainWnd->PostQuitMessage(*m_ExitCode);
        return true;
    }

  private:
    std::shared_ptr<int> m_ExitCode;
};

}  // namespace

void InstallScriptScenes() {
    MapHooks().scriptScene = [](CMainWnd* wnd, int family, int number,
                                std::unique_ptr<CScene> successor) -> std::unique_ptr<CScene> {
        return std::make_unique<CScriptScene>(wnd, family, number, std::move(successor));
    };
    // This factory is given a number but no family, so the family is fixed at 2 here.
    SetEncounterSceneFactory([](CMainWnd* wnd, int number,
                                std::unique_ptr<CScene> successor) -> std::unique_ptr<CScene> {
        return std::make_unique<CScriptScene>(wnd, 2, number, std::move(successor));
    });
}

std::string ScriptLaunchProblem(CGameMain& game, const CScriptLaunch& launch) {
    if (launch.family < 1 || launch.family > 6) return "the family is 1 to 6";
    if (launch.number < 0 || launch.number > 999) return "the number is 0 to 999";
    // The range test must come first: GetArmy is then asked only for an index from 0 up to
    // kCompeting - 1.
    if (launch.faction < 0 || launch.faction >= CArmy::kCompeting || !game.GetArmy(launch.faction))
        return "no such faction";
    return {};
}

std::unique_ptr<CScene> MakeScriptLaunch(CMainWnd* wnd, CGameMain& game,
                                         const CScriptLaunch& launch) {
    // A refused launch returns null before ChooseFaction is called, so no campaign is begun for
    // it.
    if (!ScriptLaunchProblem(game, launch).empty()) return nullptr;
    game.ChooseFaction(launch.faction);
    // Both the observer and the closing scene own this integer, so neither depends on the other's
    // lifetime. It stays 0 unless the script was missing.
    auto exitCode = std::make_shared<int>(0);
    auto scene = std::make_unique<CScriptScene>(wnd, launch.family, launch.number,
                                                std::make_unique<CScriptOverScene>(wnd, exitCode));
    // The game is captured by reference and must outlive the scene.
    scene->SetEndObserver([exitCode, &game](const CScriptScene& s) {
        if (!s.Loaded()) {
            *exitCode = 1;
            std::printf("script missing %s\n",
                        ScriptEntryName(s.Family(), s.ScriptNumber()).c_str());
        } else {
            auto out = s.OutValues();
            std::printf(
                "script end family %d number %d pc %d records %d out %d %d %d %d battle %d "
                "%d %d\n",
                s.Family(), s.ScriptNumber(), s.Pc(), s.RecordCount(), out[0], out[1], out[2],
                out[3], game.m_ScriptVars[0], game.m_ScriptVars[1], game.m_ScriptVars[2]);
        }
        std::fflush(stdout);
    });
    return scene;
}

}  // namespace valdane
