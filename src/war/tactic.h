#pragma once
// The tactic screen: both fighters face each other, the advisor tells the terrain and the
// weather, the player gives his order (attack or defence with a formation, a technique, or
// retreat) while the enemy's guess shows as an icon, both formation outcomes are announced,
// an allied reinforcement may appear, and the battle begins.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "present/scene.h"
#include "war/layer_screen.h"
#include "war/tactic_rules.h"
#include "war/war_scenes.h"

namespace valdane {

class CFontFace;
class CWarrior;

class CTacticScene : public CScene {
  public:
    enum class EPhase : int {
        Arriving,       // the figures slide in
        OrderMenu,      // "作戰指示"
        FormationMenu,  // "陣形指示" of Attack or Defence
        TechniqueMenu,  // "必殺技指示"
        Outcome,        // both formation outcomes shown; a click goes on
        Reinforcement,  // the ally's line slides in; a click starts the battle
        Over,           // the scene has handed over
    };
    static constexpr int kArriveSteps = 8;
    static constexpr int kReinforcementSteps = 16;
    static constexpr int kReinforcementStep = 40;
    static constexpr int kTimerMs = 30;

    CTacticScene(CMainWnd* wnd, const CFighterPair& pair);
    ~CTacticScene() override;

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    bool DrawBackground(const CRect* rect) override;
    int OnTimer(unsigned timerId) override;
    int OnIdle() override;
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonDblClk(int x, int y) override;
    int OnRButtonDown(int x, int y) override;

    // For the screen's tests: where things are and what was decided.
    EPhase Phase() const { return m_Phase; }
    const std::vector<CTacticMenuItem>& MenuItems() const { return m_Items; }
    // The rectangle of menu item i (empty outside the menu).
    CRect ItemRect(size_t i) const;
    int EnemyPick() const { return m_EnemyPick; }
    const CSideOrder& EnemyTechnique() const { return m_EnemyTechnique; }
    const CTechniqueSlots& PlayerSlots() const { return m_PlayerSlots; }
    const CTacticOutcome& Outcome() const { return m_Outcome; }
    const CLayerScreen& Layers() const { return m_Layers; }
    // The formation icons shown ("pon10a" ...), empty when none.
    const std::string& EnemyIcon() const { return m_EnemyIcon; }
    const std::string& PlayerIcon() const { return m_PlayerIcon; }
    // The advisor's current line in the message frame (Big5).
    const std::string& AdvisorText() const;

  private:
    void Redraw(const CRect* rect = nullptr);
    void ShowMenu(EPhase phase);
    void HideMenu();
    void Choose(size_t index);
    void Hover(int item);
    void ShowIcon(int layer, std::string_view icon, bool enemy);
    void ShowEnemyGuess();
    void ShowMessage(std::string_view big5);
    void Commit(const CSideOrder& player);
    void ShowOutcome();
    void AfterOutcome();
    void StartReinforcement();
    void StartBattle();
    void Retreat();
    void PlaceFigures(int step);
    int PlayerTroops() const { return m_Pair.playerTroops; }
    int EnemyTroops() const { return m_Pair.enemyTroops; }

    CFighterPair m_Pair;
    EPhase m_Phase = EPhase::Arriving;
    CLayerScreen m_Layers;
    CFontFace* m_Font = nullptr;
    std::array<std::unique_ptr<CSurface>, 10> m_Digits;  // "battle_font_0".."battle_font_9"
    CWarrior* m_Player = nullptr;
    CWarrior* m_Enemy = nullptr;
    int m_Terrain = 0;
    int m_Weather = 0;
    int m_Style = 0;
    CTechniqueSlots m_PlayerSlots;
    CTechniqueSlots m_EnemySlots;
    CSideOrder m_EnemyTechnique;
    int m_EnemyPick = 0;
    Tactic m_MenuTactic = Tactic::Attack;  // which formations the formation menu offers
    std::vector<CTacticMenuItem> m_Items;
    int m_Hover = -1;
    int m_Step = 0;
    int m_OutcomeTicks = 0;
    CTacticOutcome m_Outcome;
    int m_Reinforcement = -1;
    std::string m_ReinforcementText;
    std::string m_EnemyIcon;
    std::string m_PlayerIcon;
};

// The battle the last tactic screen ordered (for the war's records and tests).
const CBattleOrder& LastTacticOrder();

}  // namespace valdane
