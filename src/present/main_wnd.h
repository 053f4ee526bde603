#pragma once
// CMainWnd: the game's one window. It owns the 640 x 480 back buffer that every screen
// composes into, presents rectangles of it on the display, holds the current scene and
// forwards the window's messages to it, and runs the message loops.
//
// Scene changes: SetScene(successor, mode, param) after the caller has called Leave(0) on
// the old scene. The window owns the full-screen scene; the old one is destroyed once the
// handler (or Enter) that replaced it has returned, so a scene may replace itself from its
// own code. Dialogs (owned by whoever opens them) are pushed on top of the current scene for
// the length of their own message loop.
//
// Input filtering: mouse buttons and keys whose message time is earlier than
// m_MinMouseTime are dropped (every blocking transition sets it when it ends, so clicks
// given during a fade are discarded); mouse moves are never dropped. It starts at the tick
// count of the window's construction: the comparison wraps, so a start of 0 would drop all
// input on a machine that has run for more than about 25 days.
//
// While m_CloseBlocked is 1 the window's close command is not even queued (the local loops
// of the screens would end on it); a forced close still is, and still closes.
//
// Nested loops are written against PeekMessage / DispatchMessage. A WM_QUIT stays queued
// until the outer loop takes it; every nested loop must leave when it sees WM_QUIT, and
// when it sees WM_CLOSE or WM_DESTROY it should end without removing that message.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/message_queue.h"
#include "present/scene.h"
#include "present/surface.h"

namespace valdane {

class CFontFace;

// Told of every scene the window installs and of every drawn dialog's end: a run's trace
// (the program prints them when it replays input).
class ISceneObserver {
  public:
    virtual ~ISceneObserver() = default;
    // scene becomes the window's scene; called before its Enter, so a scene that installs
    // its successor from Enter is told first.
    virtual void OnSceneSet(const CScene& scene, int mode) = 0;
    // scene's Enter failed.
    virtual void OnSceneRefused(const CScene& scene) = 0;
    // A dialog's DoModal returns result.
    virtual void OnDialogEnded(const CScene& dialog, int result) = 0;
};

// The class name of a scene or dialog as written in the source ("CWarScene"), without its
// namespaces.
std::string SceneClassName(const CScene& scene);

class CMainWnd {
  public:
    CMainWnd(IDisplay& display, CMessageQueue& queue, CGameMain* game = nullptr);
    ~CMainWnd();
    CMainWnd(const CMainWnd&) = delete;
    CMainWnd& operator=(const CMainWnd&) = delete;

    // Window creation: the back buffer cleared to black, timer 1 at 100 ms, the window's
    // 12-pixel font; the window becomes TheMainWnd().
    bool Create();

    // Scenes.
    bool SetScene(std::unique_ptr<CScene> scene, int mode, int param);
    bool PushModal(CScene* dialog);
    bool PopModal(CScene* dialog);
    CScene* CurrentScene() const { return m_CurrentScene; }
    int CurrentSceneMode() const { return m_CurrentSceneMode; }

    // Presentation: the back buffer's rectangle (all when null) to the screen.
    void Present(const CRect* rect = nullptr);
    void SetTimerInterval(int ms);

    // Messages.
    bool PeekMessage(CMessage& msg, bool remove);  // an empty look yields the processor a moment
    void DispatchMessage(const CMessage& msg);
    void PostQuitMessage(int exitCode) { m_Queue.PostQuit(exitCode); }
    // The outer loop: dispatches until WM_QUIT, calling idle() once after every burst of
    // messages. Returns the quit's exit code.
    int Run(const std::function<void()>& idle);
    // The idle call of the current scene (the application's idle hook).
    void OnIdle();
    // Window destruction: timer killed, the current scene left and destroyed, quit posted.
    void Destroy();
    bool IsWindow() const { return m_Created && !m_Destroyed; }

    // The observer (not owned; null: none).
    void SetObserver(ISceneObserver* observer) { m_Observer = observer; }
    ISceneObserver* Observer() const { return m_Observer; }

    void SetCapture();
    void ReleaseCapture();
    CPoint GetCursorPos() const { return m_Display.CursorPos(); }

    CSurface& BackBuffer() { return m_BackBuffer; }
    IDisplay& Display() { return m_Display; }
    CMessageQueue& Queue() { return m_Queue; }
    CGameMain* Game() const { return m_Game; }
    void SetGame(CGameMain* game) { m_Game = game; }
    CFontFace* Font() const { return m_Font; }

    int m_Height = 480;
    int m_Width = 640;
    std::uint32_t m_MinMouseTime;
    std::uint8_t m_CloseBlocked = 0;

  private:
    bool Older(std::uint32_t time) const {
        return static_cast<std::int32_t>(time - m_MinMouseTime) < 0;
    }
    void Retire(std::unique_ptr<CScene> scene);
    void FreeRetired();

    IDisplay& m_Display;
    CMessageQueue& m_Queue;
    CGameMain* m_Game;
    CSurface m_BackBuffer;
    std::unique_ptr<CScene> m_Scene;  // the full-screen scene, at the bottom of the stack
    CScene* m_CurrentScene = nullptr;
    int m_CurrentSceneMode = 0;
    std::vector<std::unique_ptr<CScene>> m_Retired;
    int m_Depth = 0;  // handlers of scenes on the stack
    bool m_Created = false;
    bool m_Destroyed = false;
    CFontFace* m_Font = nullptr;
    ISceneObserver* m_Observer = nullptr;
};

// The window of the running program (null before Create and after destruction): drawing
// code without a scene reaches the back buffer and the screen through it.
CMainWnd* TheMainWnd();

}  // namespace valdane
