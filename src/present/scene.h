#pragma once
// CScene: every screen of the game (title, map, battle, script ...) and every drawn dialog.
// The main window forwards every timer tick, idle call, mouse event and key to the current
// scene. A scene loads what it needs in Enter and releases it in Leave, which whoever
// replaces the scene calls before CMainWnd::SetScene; the window then destroys it.
#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "present/surface.h"

namespace valdane {

class CMainWnd;
class CGameMain;
class IDisplay;

CMainWnd* TheMainWnd();

class CScene {
  public:
    // The window (and through it the campaign) of the running program unless given.
    explicit CScene(CMainWnd* wnd = TheMainWnd());
    // Virtual, so that the window destroys a scene whole (see CMainWnd::SetScene).
    virtual ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // The virtual operations in their order. The base Enter shows the "construction"
    // picture: the scene of a screen that does not exist yet.
    virtual bool Enter(int mode, int param);
    virtual bool Leave(int flag);
    virtual bool Present(const CRect* rect);
    virtual bool DrawBackground(const CRect* rect);
    virtual CSurface* GetBackSurface();
    virtual IDisplay* GetPrimarySurface();
    virtual int OnTimer(unsigned timerId);
    virtual int OnIdle();
    virtual int OnMouseMove(int x, int y);
    virtual int OnLButtonDown(int x, int y);
    virtual int OnLButtonUp(int x, int y);
    virtual int OnLButtonDblClk(int x, int y);
    virtual int OnRButtonDown(int x, int y);
    virtual int OnRButtonUp(int x, int y);
    virtual int OnKeyDown(unsigned virtualKey);

    CMainWnd* MainWnd() const { return m_MainWnd; }
    CGameMain* Game() const { return m_Game; }

    // Fields, in order.
    CScene* m_Previous = nullptr;  // for a dialog: the scene it was opened over
    CMainWnd* m_MainWnd = nullptr;
    CGameMain* m_Game = nullptr;
    int m_Width = 640;
    int m_Height = 480;
    std::unique_ptr<CSurface> m_Background;
};

}  // namespace valdane
