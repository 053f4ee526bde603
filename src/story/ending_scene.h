#pragma once
// CEndingScene: the close of a campaign. A fresh scene for each phase of the ending
// (CCampaign::EndingStep, m_EndingKind): the player faction's ending script, the final battle
// the script asks for, the script of its outcome (a lost battle destroys the player's
// faction), and the ending movie; a destroyed faction gets the game-over movie at once. When
// the movie is over, or a right click skips it, the finished campaign is counted in the
// settings file ("Num"), the campaign's data are loaded afresh and the title returns.
#include <memory>

#include "present/scene.h"

namespace valdane {

class CEndingScene final : public CScene {
  public:
    using CScene::CScene;
    ~CEndingScene() override;

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    // While the movie plays: its end leads to the title.
    int OnTimer(unsigned timerId) override;
    // Skips the movie; the campaign still counts as finished.
    int OnRButtonDown(int x, int y) override;

    bool MoviePlaying() const { return m_MoviePlaying != 0; }

  private:
    void ToTitle();

    int m_MoviePlaying = 0;
    double m_MovieDuration = 0;
    bool m_Over = false;
};

std::unique_ptr<CScene> MakeEndingScene(CMainWnd* wnd);

}  // namespace valdane
