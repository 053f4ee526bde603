#pragma once
// CWarScene: the war screen. Both front lines of five faces (the enemy's on the left, the
// player's on the right), a read-out frame for each side, the advisor in the message frame
// and the exit button. The enemy highlight runs over the enemy warriors who can fight on
// every timer tick and idle call; a click on one of the player's faces pits that warrior
// against the enemy highlighted at that instant.
#include <memory>
#include <string>

#include "present/scene.h"
#include "war/layer_screen.h"
#include "war/war_scenes.h"

namespace valdane {

class CWarState;

class CWarScene final : public CScene {
  public:
    explicit CWarScene(CMainWnd* wnd);

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    bool DrawBackground(const CRect* rect) override;
    int OnTimer(unsigned timerId) override;
    int OnIdle() override;
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;

    // What the screen shows, for whoever looks at it.
    int EnemyHighlight() const { return m_EnemyHighlight; }
    int PlayerHover() const { return m_PlayerHover; }
    bool ExitShown() const;
    const std::string& MessageShown() const;
    const std::string& EnemyReadout() const;
    const std::string& PlayerReadout() const;
    bool MoviePlaying() const { return m_MovieEncounter >= 0; }

    // Screen positions of the faces and the exit button.
    static CPoint EnemyFacePos(int slot);
    static CPoint PlayerFacePos(int slot);
    static constexpr CPoint kExitPos{272, 318};
    static constexpr CPoint kMessagePos{5, 364};

  private:
    void BuildLayers();
    bool EndIfStalled();
    void AdvanceHighlight();
    void ShowEnemyReadout();
    void ShowPlayerReadout();
    void ShowMessage(const std::string& big5);
    void Redraw(const CRect& rect);
    void RedrawAll();
    void FixPair(int playerSlot);
    void StartFight(const CFighterPair& pair);
    void StartEncounter(int number, const CFighterPair& pair);
    void FinishMovie();
    void StartSiege(int playerSlot);
    void Exit();

    CWarState& m_War;
    CLayerScreen m_Layers;
    int m_EnemyHighlight = -1;
    int m_PlayerHover = -1;
    bool m_ExitHover = false;
    bool m_Done = false;  // a successor was chosen: no more input
    // The encounter whose movie is playing, and the pair it is for.
    int m_MovieEncounter = -1;
    CFighterPair m_MoviePair;
    std::string m_Greeting;
};

}  // namespace valdane
