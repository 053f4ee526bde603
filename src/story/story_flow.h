#pragma once
// The story's invisible scenes. Each step of a story sequence is entered through a fresh
// scene that does its step in Enter and installs what the step shows at once: a story
// script, the story battle, the item scene with a reward, or the way back (the map, the
// title). The scene after the script, the battle or the reward is again a fresh scene of the
// same sequence, which then does the next step; the campaign (m_BranchStep, m_EndingKind)
// remembers where the sequence stands.
//
// CStoryFlowScene is the branch episode of a battle month (CCampaign::BranchStep): the
// branch's script, the dragon war the script asks for over one of the player's countries,
// the script for its outcome, the reward of a won war, and the map, on which the player's
// battle month goes on.
#include <functional>
#include <memory>

#include "campaign/campaign.h"
#include "present/scene.h"

namespace valdane {

class CStoryFlowScene final : public CScene {
  public:
    using CScene::CScene;
    // One step of the branch episode; always true (what the step installs reports its own
    // failure to enter).
    bool Enter(int mode, int param) override;
};

std::unique_ptr<CScene> MakeBranchScene(CMainWnd* wnd);

// The scene a story step shows; next makes the sequence's following scene. A script
// scene that cannot be made is passed over (the sequence goes on at once), and so is a
// battle that cannot be set up (m_WarWon stays -1: it has no outcome) or a reward that does
// not exist. Map: a new strategy map. Movie: null, the caller plays it.
std::unique_ptr<CScene> SceneOfStep(CMainWnd* wnd, const CStoryStep& step,
                                    const std::function<std::unique_ptr<CScene>()>& next);

// The branch episode and the ending as the map's hooks (branchScene, endingScene).
void InstallStoryScenes();

}  // namespace valdane
