#pragma once
// COptionScene: the options screen of the title. The options dialog over the screen's own
// picture; confirmed, its three values become the campaign's and the settings file's (the
// defaults of the next run and of new campaigns). Then back to the title.
#include "present/scene.h"

namespace valdane {

class COptionScene : public CScene {
  public:
    explicit COptionScene(CMainWnd* wnd = TheMainWnd());
    bool Enter(int mode, int param) override;
};

}  // namespace valdane
