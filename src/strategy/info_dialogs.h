#pragma once
// The information dialogs: a faction, a country, a warrior, his soldier type and one of his
// techniques. They only show the campaign; the faction dialog opens a member's warrior
// dialog, the country dialog its owner's faction dialog, the warrior dialog his soldier type
// and his techniques. Every one ends with 2 on its cancel button or the right mouse button.
#include <memory>
#include <string>

#include "strategy/dialog_base.h"

namespace valdane {

class CArmy;
class CWarrior;

// A faction: ruler, strength, goods, profile, its first three allies and its ten members on
// buttons with their faces and troops.
class CArmyInfoDlg : public CStrategyDlg {
  public:
    static constexpr int kMemberButton = 10;  // member slot i has the button 10 + i
    CArmyInfoDlg(CScene* owner, int faction, CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    // The member button of a slot, in dialog coordinates.
    static CRect MemberRect(int slot);

    int m_Faction;
    int m_Allies[3] = {999, 999, 999};  // filled when made
    int m_LastResult = 0;               // what the last warrior dialog opened from here ended with

  protected:
    void DrawContent(CSurface& back) override;
    void OnButton(int id) override;

  private:
    CArmy* Army() const;
    std::unique_ptr<CSurface> m_RulerFace;
    std::unique_ptr<CSurface> m_Faces[10];
};

// A country: its castle, owner, terrain, power, walls, popular will and production.
class CCountryInfoDlg : public CStrategyDlg {
  public:
    static constexpr int kInfo = 3;
    CCountryInfoDlg(CScene* owner, int faction, int country, CMainWnd* wnd = TheMainWnd());

    bool Create() override;

    int m_Faction;  // the owner, 999 for none
    int m_Country;
    int m_Opened = 0;  // faction dialogs opened from here

  protected:
    void DrawContent(CSurface& back) override;
    void OnButton(int id) override;

  private:
    std::unique_ptr<CSurface> m_Castle;
};

// A warrior: face, rank, abilities with their marks, state, techniques and profile.
class CWarriorInfoDlg : public CStrategyDlg {
  public:
    enum : int { kStatus = 1000, kWaza1 = 100, kWaza2 = 200, kWaza3 = 300 };
    CWarriorInfoDlg(CScene* owner, int faction, int warrior, CMainWnd* wnd = TheMainWnd());

    bool Create() override;

    // The texts the dialog shows for the warrior's rank, health and personality.
    std::string RankText() const;
    std::string HealthText() const;
    std::string IdeologyText() const;

    int m_Faction;
    int m_Warrior;
    int m_LastResult = 0;  // what the last dialog opened from here ended with

  protected:
    void DrawContent(CSurface& back) override;
    void OnButton(int id) override;

  private:
    const CWarrior* Warrior() const;
    std::unique_ptr<CSurface> m_Face;
    std::unique_ptr<CSurface> m_Marks;
};

// A warrior's soldier type: its picture, how it fares in each weather and terrain and against
// each attack attribute, and the troop's attack and defence.
class CSoldierInfoDlg : public CStrategyDlg {
  public:
    CSoldierInfoDlg(CScene* owner, int faction, int warrior, CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    // The marks for a modifier: "Ｘ" -1, "△" 0, "○" 1, "◎" 2; empty for anything else.
    static std::string Mark(int value);

    int m_Faction;
    int m_Warrior;

  protected:
    void DrawContent(CSurface& back) override;

  private:
    std::unique_ptr<CSurface> m_Picture;
    std::unique_ptr<CSurface> m_Marks;
};

// One of a warrior's techniques: where it can be used (weathers, terrains and the castle) and
// the soldier types it cannot strike.
class CMazicInfoDlg : public CStrategyDlg {
  public:
    CMazicInfoDlg(CScene* owner, int faction, int warrior, int slot, CMainWnd* wnd = TheMainWnd());

    bool Create() override;

    int m_Faction;
    int m_Warrior;
    int m_Slot;  // 1..3

  protected:
    void DrawContent(CSurface& back) override;
};

// The names of the twelve attack attributes (0..11).
std::string AttributeName(int attribute);

}  // namespace valdane
