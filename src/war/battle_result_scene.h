#pragma once
// The result screen after a battle, and the screen of a siege: both warriors' columns (troops
// left, the morale and technique changes the battle earned), the advisor's word on the
// outcome, both morale bars and technique gauges as the battle showed them, and while the
// player besieges a castle the siege menu (attack, persuade, retreat). A click goes on as the
// result rules decide: the same pair fights again, the war screen picks the next pair or
// starts a siege, the castle is assaulted again, or the war ends.
#include <optional>

#include "battle/battle_result.h"
#include "data/war_lines.h"
#include "present/scene.h"
#include "war/layer_screen.h"
#include "war/result_rules.h"

namespace valdane {

class CWarrior;

// The battle's morale bars and technique gauges on a screen: morale in hatched red from the
// faces inwards (at most 114 pixels), each gauge in three segments that blink white and
// yellow while full (on odd ticks white). The slots are first filled black so that the bars
// read on any picture.
void DrawMoraleAndGauges(CSurface& back, const int morale[2], const int gauge[2], int tick);

class CBattleResultScene : public CScene {
  public:
    // The siege menu's items.
    enum EMenuItem { kMenuAttack = 0, kMenuPersuade = 1, kMenuRetreat = 2, kMenuItems = 3 };
    // How long the chosen item blinks before its action runs.
    static constexpr int kBlinkRepaints = 20;
    // The scene's repaint pace, and the war screens' pace it leaves behind (the tactic screen
    // of a rematch runs at the pace the war screen set).
    static constexpr int kTimerMs = 50;
    static constexpr int kWarTimerMs = 10;

    CBattleResultScene(CMainWnd* wnd, const CBattleResult& result);
    ~CBattleResultScene() override;

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    bool DrawBackground(const CRect* rect) override;
    int OnTimer(unsigned timerId) override;
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;

    // Composes the screen and presents it; every repaint counts (the gauges blink by it).
    void Repaint();

    // What the screen shows.
    const CBattleResult& Result() const { return m_Result; }
    const CBattleOutcome& Outcome() const { return m_Outcome; }
    std::optional<EWarLine> Line() const { return m_Line; }
    std::optional<EWarLine> ClosingLine() const { return m_ClosingLine; }
    bool SiegeMenuShown() const { return m_MenuShown; }
    bool Blinking() const { return m_BlinkLeft > 0; }
    int RepaintCount() const { return m_Repaints; }
    int LastSoundBank() const { return m_LastBank; }
    // The screen rectangle of a siege menu item.
    static CRect MenuItemRect(int item);
    const CLayerScreen& Layers() const { return m_Layers; }

  private:
    enum class EPhase {
        Reading,    // the result is shown; a click goes on
        Menu,       // the siege menu waits for a choice
        Blinking,   // the chosen item blinks, then its action runs
        Retreated,  // the retreat line is shown; a click ends the war
        Gone,       // the scene has handed over
    };
    bool SiegeMode() const { return m_Result.kind == BattleKind::CastleAssault; }
    CWarrior* Warrior(int side) const;
    void ShowColumns();
    void ShowLine();
    void ShowMenu(bool shown);
    void Choose(int item);
    void RunChoice();
    void GoOn();
    void Carry(const CResultDecision& d);
    int ShownRemaining(int side) const;

    CBattleResult m_Result;
    CBattleOutcome m_Outcome;
    CLayerScreen m_Layers;
    EPhase m_Phase = EPhase::Reading;
    std::optional<EWarLine> m_Line;
    std::optional<EWarLine> m_ClosingLine;  // said after the line (a siege action's end)
    bool m_MenuShown = false;
    int m_Hover = -1;   // the siege menu item under the mouse
    int m_Chosen = -1;  // the item blinking
    int m_BlinkLeft = 0;
    int m_Repaints = 0;
    int m_LastBank = -1;
    std::optional<CPersuasion> m_Persuasion;  // decided when chosen, shown after the blink
};

}  // namespace valdane
