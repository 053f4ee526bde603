#pragma once
// CLoadScene: the load screen. The save-and-load dialog in load mode over the screen's own
// picture. A slot that loads leads to the map with that campaign; a slot the file refuses
// is told in the dialog, which stays open, and the campaign in memory stays as it was.
// Cancelled, the screen goes back to where it came from (the title when nothing is given).
#include <memory>

#include "present/scene.h"

namespace valdane {

class CLoadScene : public CScene {
  public:
    // returnScene: where a cancel leads; null: the title.
    explicit CLoadScene(CMainWnd* wnd = TheMainWnd(), std::unique_ptr<CScene> returnScene = {});
    ~CLoadScene() override;

    bool Enter(int mode, int param) override;
    int OnLButtonDown(int x, int y) override;

    bool Loaded() const { return m_Loaded; }

  private:
    void ToMap();
    void Back();

    std::unique_ptr<CScene> m_ReturnScene;
    bool m_Loaded = false;
    bool m_Left = false;
};

}  // namespace valdane
