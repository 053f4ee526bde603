#pragma once
// CFramedScene: a screen with the message panel at its bottom and the local loops that ask
// the player through it. The main map screen derives from it: the command menu of the
// player's turn (CGameMain::m_CommandMenu) is shown, hovered and animated here, and the
// commands ask their questions with RunMenu, AskYesNo, AskConfirm and WaitForClick.
//
// The loops run inside whatever handler called them. They take the window's messages
// themselves: the panel's own clicks (and, in RunMenu, the hover moves and ticks) are read
// there, every other message is dispatched as usual to the current scene, which is this
// one with m_MapPhase at -1 (menu) or 1 (waiting for a click), so its click handlers stay
// out of the way. While a loop runs the window's close command is blocked; a quit, a close
// that gets through, or the window's destruction ends the loop at once (the message stays
// queued for the loops outside); so does a message passed on that replaced the screen.
// The loops are run from the screen's own handlers, as the commands are.
#include <string_view>

#include "campaign/frame_message.h"
#include "present/scene.h"
#include "strategy/message_frame.h"

namespace valdane {

class CWarrior;

class CFramedScene : public CScene {
  public:
    // Menu ids of the two questions.
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;
    static constexpr int kExecute = 1;
    static constexpr int kCancel = 2;

    explicit CFramedScene(CMainWnd* wnd = TheMainWnd());
    ~CFramedScene() override;

    // Lets the panel go with the screen's pictures.
    bool Leave(int flag) override;
    // The background over the rectangle (all when null), then the panel when the rectangle
    // touches it. No present.
    bool DrawBackground(const CRect* rect) override;
    // While the command menu is up (phase 2): the hover pulse on every tick, and the item
    // under the pointer becomes the hovered one (its help text shown when it has one).
    int OnTimer(unsigned timerId) override;
    int OnMouseMove(int x, int y) override;

    // The panel on the back buffer and this scene's background, bottom centre (2 pixels
    // above the bottom edge). False when its picture is missing: the screen goes on
    // without it. Called once the background is loaded (and again if it is replaced).
    bool CreateMessageFrame();
    void ReleaseMessageFrame();
    CMessageFrame& MessageFrame() { return m_MessageFrame; }

    // The menu into the panel: its items, the hovered item's help (when it has one) and its
    // speaker's face.
    void DrawMenu(const CFrameMessage& menu);
    // The player's turn: a menu with items becomes the visible command menu (phase 2) on a
    // freshly drawn screen, with the timer at 100 ms for the highlight's pulse.
    void ShowCommandMenu(CFrameMessage& menu);
    // The command menu off the panel while announcements are shown (phase 2 stays; the
    // next idle call or click shows the menu again).
    void HideCommandMenu();
    // The player's turn is over: the command menu is emptied (its old rows hit nothing) and
    // the rulers' turns go on (phase 0).
    void EndCommandPhase();

    // Shows the menu and waits until one of its items is clicked: its id. -1 when the
    // window is closing or, with rightCancels, the right button was pressed. The hovered
    // item follows the pointer in menu.hover.
    int RunMenu(CFrameMessage& menu, bool rightCancels = true);
    int RunMenu(CFrameMessage&& menu, bool rightCancels = true) {
        return RunMenu(menu, rightCancels);
    }
    // "是" (kYes) or "否" (kNo) with the question shown; -1 as RunMenu.
    int AskYesNo(std::string_view question);
    // "執行" (kExecute) or "取消" (kCancel) with the speaker's face and the question; -1 as
    // RunMenu.
    int AskConfirm(CWarrior* speaker, std::string_view question);
    // Shows the text and waits for a left click (or the window closing). Returns 1.
    int WaitForClick(std::string_view text);

    // What a click on the screen means now (CGameMain::m_MapPhase; a scene without a
    // campaign keeps its own).
    int MapPhase() const;
    void SetMapPhase(int phase);

  protected:
    CMessageFrame m_MessageFrame;

  private:
    CFrameMessage* CommandMenu() const;
    int m_OwnPhase = 0;
};

}  // namespace valdane
