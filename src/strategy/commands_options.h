#pragma once
// The options dialog: background music on or off, the battle animations on or off and the
// speed of the messages, fast or slow. A click on a choice selects it; OK ends with 1 and the
// three values in the fields, cancel (or the right mouse button) with 2.
#include <memory>

#include "strategy/dialog_base.h"

namespace valdane {

class COptionDialog : public CStrategyDlg {
  public:
    static constexpr int kRows = 3;
    COptionDialog(CScene* owner, int music, int animation, int speedFast,
                  CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    // The choice rectangle of a row (0 music, 1 animation, 2 speed): choice 0 is "on" or
    // "fast", choice 1 "off" or "slow". In dialog coordinates.
    static CRect ChoiceRect(int row, int choice);
    // The current value of a row (1 on / fast).
    int Value(int row) const;

    int m_Music;
    int m_Animation;
    int m_SpeedFast;

  protected:
    void DrawContent(CSurface& back) override;
    void OnPress(int x, int y) override;

  private:
    void DrawRow(CSurface& back, int row);
    std::unique_ptr<CSurface> m_CheckOn;
    std::unique_ptr<CSurface> m_CheckOff;
};

}  // namespace valdane
