#pragma once
// CPopupDialog: the game's drawn modal dialog, a picture (a catalogue image ending in
// "_dlg") laid over the current screen with drawn buttons. It is itself a scene: DoModal
// pushes it as the window's current scene, so the window's forwarding delivers mouse, keys
// and ticks to it, and runs its own message loop until EndDialog. Results: 1 confirmed
// (also the initial value), 2 cancelled (a cancel button or the right mouse button), 0 the
// main window is closing; derived dialogs may end with other values.
//
// A derived dialog loads its picture and buttons in Create (LoadDialogImage), draws them in
// Draw, converts mouse points with ToDialogCoords and passes them to its buttons.
#include <memory>
#include <string_view>

#include "present/scene.h"

namespace valdane {

class CPopupDialog : public CScene {
  public:
    explicit CPopupDialog(CScene* owner, CMainWnd* wnd = TheMainWnd());
    ~CPopupDialog() override;

    // The scene operations with the dialogs' defaults.
    int OnTimer(unsigned timerId) override;
    int OnIdle() override;
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnLButtonDblClk(int x, int y) override;
    int OnRButtonDown(int x, int y) override;  // cancels with 2
    int OnRButtonUp(int x, int y) override;
    int OnKeyDown(unsigned virtualKey) override;

    // The dialogs' own operations, in their order.
    virtual bool OnClose();
    virtual bool Draw();
    virtual int DoModal();
    virtual void EndDialog(int result);
    virtual int GetResult();
    virtual bool Create();
    virtual int Reserved1() { return 1; }
    virtual int Reserved2() { return 1; }
    virtual int Reserved3(int, int) { return 0; }

    // The dialog picture (keyed magenta), centred on the screen.
    bool LoadDialogImage(std::string_view name);
    // Screen point to dialog point.
    void ToDialogCoords(CPoint* point) const;

    CScene* Owner() const { return m_Owner; }
    bool Running() const { return m_Running != 0; }

    CScene* m_Owner;
    int m_X = 0;
    int m_Y = 0;
    int m_DialogWidth = 0;
    int m_DialogHeight = 0;
    int m_Reserved[2] = {0, 0};
    std::unique_ptr<CSurface> m_SaveUnder;
    int m_Result = 1;
    int m_Running = 1;
};

}  // namespace valdane
