#pragma once
// The item scene: a treasure found in a conquered castle, or the reward of a won branch war,
// is given to one of the player's warriors. Its picture lies on the loading screen's
// background; the first click brings the messenger's report, then the player is asked whom
// to give it, chooses the warrior in the item dialog and confirms; the effect is announced.
// The item is used at most once: a treasury is empty afterwards whether the item was used or
// not. Then the campaign goes on with the scene waiting for it (the branch episode's next
// step, see TakeReturnScene), else on a new map screen entered as after the war.
#include <memory>

#include "strategy/framed_scene.h"

namespace valdane {

class CCountry;

class CEventPictureScene : public CFramedScene {
  public:
    CEventPictureScene(CMainWnd* wnd, int item, CCountry* country);

    bool Enter(int mode, int param) override;
    int OnLButtonDown(int x, int y) override;
    int OnRButtonDown(int, int) override { return 1; }
    int OnKeyDown(unsigned) override { return 1; }

    // The whole exchange with the player, in the scene's own loops; false when the window
    // closed on the way.
    bool RunSteps();

    int m_Item;
    CCountry* m_Country;

  private:
    // "是" (true) or "否" with the question shown; the answer's sound is played. Only a click
    // on a choice answers: the right button does nothing here.
    bool Ask(std::string_view question, bool* closed);
    void Finish();
    bool m_Running = false;
    bool m_Done = false;
};

// The map's item hook: the scene above for the country's treasure.
std::unique_ptr<CScene> MakeItemScene(CMainWnd* wnd, CCountry* country);
// The scene above for a reward that lies in no treasury; null for an item that does not
// exist.
std::unique_ptr<CScene> MakeRewardScene(CMainWnd* wnd, int item);

}  // namespace valdane
