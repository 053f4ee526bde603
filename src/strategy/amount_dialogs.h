#pragma once
// The amount dialogs: how much of a good to buy or sell, and how large a warrior's troop is
// to be at conscription. Both step their value with up and down buttons that repeat while
// held (on the window's timer), set it to the most allowed with the all-button, and end with
// 1 on OK and 2 on cancel or the right mouse button.
#include <cstdint>

#include "strategy/dialog_base.h"

namespace valdane {

// The quantity of a good to trade: 1 up to what the faction holds (selling) or can pay for and
// store (buying, at most 999 in stock).
class CSelectQuantityDlg : public CStrategyDlg {
  public:
    enum EMode : int { kBuy = 0, kSell = 1 };
    enum : int { kUp = 100, kDown = 200, kAll = 300 };
    static constexpr std::uint32_t kRepeatDelay = 700;

    CSelectQuantityDlg(CScene* owner, int faction, int mode, int good,
                       CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    int OnTimer(unsigned timerId) override;
    int OnLButtonUp(int x, int y) override;

    // The range, from the campaign as it is now.
    int Minimum() const { return 1; }
    int Maximum() const;
    int Value() const { return m_Value; }

    int m_Faction;
    int m_Mode;
    int m_Good;
    int m_Value = 1;

  protected:
    void DrawContent(CSurface& back) override;
    void DrawLabels(CSurface& back) override;
    void OnButtonDown(int id) override;
    void OnButton(int id) override;

  private:
    void Step(int delta);
    void DrawValue(CSurface& back);
    void RedrawValue();
    int m_Repeat = 0;  // the up or down button being held
    std::uint32_t m_PressTime = 0;
};

// The troop size at conscription, as four decimal digits (thousands first) that each wrap
// around without carrying; the troop takes from the pool and gives back to it, at most 1000.
class CSelectSoldierNumDlg : public CStrategyDlg {
  public:
    static constexpr int kMaxTroop = 1000;
    static constexpr int kAll = 999;
    static constexpr std::uint32_t kRepeatDelay = 500;
    // The up button of digit d (0 thousands .. 3 ones); its down button is one more.
    static constexpr int UpId(int digit) {
        return digit == 0 ? 10001 : digit == 1 ? 1001 : digit == 2 ? 101 : 11;
    }
    static constexpr int DownId(int digit) { return UpId(digit) + 1; }

    CSelectSoldierNumDlg(CScene* owner, int warrior, int pool, CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    int OnTimer(unsigned timerId) override;
    int OnLButtonUp(int x, int y) override;

    int m_Warrior;
    int m_Total = 0;      // the pool and the warrior's troop together
    int m_Troop = 0;      // after a result of 1: the warrior's new m_Soldiers
    int m_Remaining = 0;  // and the new pool
    int m_Digits[4] = {};

  protected:
    void DrawContent(CSurface& back) override;
    void DrawLabels(CSurface& back) override;
    void OnButtonDown(int id) override;
    void OnButton(int id) override;

  private:
    void Press(int id);
    // The digits' value, limited to 1000 and to the total; the digits follow a limited value.
    void Check();
    void SetDigits(int value);
    void DrawNumbers(CSurface& back);
    void RedrawNumbers();
    int m_Repeat = 0;
    std::uint32_t m_PressTime = 0;
};

}  // namespace valdane
