/*
 * Turns one step of a story sequence into the scene that shows it, for the branch episode here and
 * for the ending. The caller passes a factory for the following scene; scripts receive that scene
 * directly, while battles and rewards leave it as the game's return scene. A step that cannot be
 * shown falls through to the following scene at once, so the sequence does not stall.
 */
#include "story/story_flow.h"

#include "campaign/game_main.h"
#include "present/main_wnd.h"
#include "present/screen.h"
#include "story/ending_scene.h"
#include "strategy/commands_items.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"
#include "war/war_scenes.h"
#include "war/war_setup.h"
#include "war/war_state.h"

namespace valdane {

namespace {

// The following scene is built before the hook is called, since it is passed as an argument. If
// the hook returns null, next runs a second time, so the factory must only make a scene and not
// advance the campaign.
std::unique_ptr<CScene> StoryScript(CMainWnd* wnd, int family, int number,
                                    const std::function<std::unique_ptr<CScene>()>& next) {
    const CMapHooks& hooks = MapHooks();
    if (hooks.scriptScene)
        if (auto script = hooks.scriptScene(wnd, family, number, next())) return script;
    return next();
}

// The story battle: the player's faction defends the country the rules chose against the
// faction the script named, a dragon war with every place of both front lines active; it
// returns to the sequence's next scene instead of the map.
std::unique_ptr<CScene> StoryBattle(CMainWnd* wnd, const CStoryStep& step,
                                    const std::function<std::unique_ptr<CScene>()>& next) {
    CGameMain& g = *wnd->Game();
    // Without a target country the id 999 is passed on, and PrepareWar decides whether a war can
    // be set up.
    int country = g.m_TargetCountry ? g.m_TargetCountry->m_Id : 999;
    if (!PrepareWar(g, TheWar(), g.m_PlayerArmy, step.enemyArmy, country, true,
                    BattleKind::DragonBattle)) {
        g.m_WarWon = -1;
        return next();
    }
    // Clears the outcome of an earlier war, so that it cannot be taken for the result of this one.
    g.m_WarWon = -1;
    SetReturnScene(g, next());
    return MakeWarScene(wnd);
}

}  // namespace

std::unique_ptr<CScene> SceneOfStep(CMainWnd* wnd, const CStoryStep& step,
                                    const std::function<std::unique_ptr<CScene>()>& next) {
    if (!wnd || !wnd->Game()) return nullptr;
    switch (step.kind) {
        case CStoryStep::EKind::Script:
            return StoryScript(wnd, step.family, step.number, next);
        case CStoryStep::EKind::War:
            return StoryBattle(wnd, step, next);
        case CStoryStep::EKind::Reward: {
            // The reward scene is made first, so a missing reward leaves the game's return scene
            // untouched.
            std::unique_ptr<CScene> reward = MakeRewardScene(wnd, step.item);
            if (!reward) return next();
            SetReturnScene(*wnd->Game(), next());
            return reward;
        }
        case CStoryStep::EKind::Map:
            return std::make_unique<CMainMapScene>(wnd);
        case CStoryStep::EKind::Movie:
            return nullptr;
    }
    return nullptr;
}

bool CStoryFlowScene::Enter(int, int) {
    if (!m_Game || !m_MainWnd) return true;
    CMainWnd* wnd = m_MainWnd;
    // Read before BranchStep is called, because that call may move m_BranchStep on.
    bool opening = m_Game->m_BranchStep == 0;
    CCampaign campaign(*m_Game);
    CStoryStep step = campaign.BranchStep();
    // The episode opens out of the map's darkness.
    if (opening && step.kind == CStoryStep::EKind::Script) FadeScreen(1, wnd);
    std::unique_ptr<CScene> scene =
        SceneOfStep(wnd, step, [wnd] { return std::make_unique<CStoryFlowScene>(wnd); });
    // A null scene, whether from a movie step or from a missing follower, ends the episode on the
    // map with m_FromScript set.
    if (!scene) {
        m_Game->m_FromScript = 1;
        scene = std::make_unique<CMainMapScene>(wnd);
    }
    Leave(0);
    wnd->SetScene(std::move(scene), 4, 0);
    return true;
}

std::unique_ptr<CScene> MakeBranchScene(CMainWnd* wnd) {
    return std::make_unique<CStoryFlowScene>(wnd);
}

void InstallStoryScenes() {
    CMapHooks& hooks = MapHooks();
    hooks.branchScene = MakeBranchScene;
    hooks.endingScene = MakeEndingScene;
}

}  // namespace valdane
