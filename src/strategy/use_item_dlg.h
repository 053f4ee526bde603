#pragma once
// The choice of the member who receives an item: the faction's members in a list beside the
// item's picture, with what the item does to the selected member (his marks of the ability it
// raises) or the technique it teaches. A click gives the item to the selected member (result
// 1); a technique item first asks which of his three technique slots takes the technique.
// Applying the item is the caller's work.
#include <memory>

#include "strategy/dialog_base.h"

namespace valdane {

class CArmy;
class CItem;
class CMazic;

class CUseItemDlg : public CStrategyDlg {
  public:
    CUseItemDlg(CScene* owner, int faction, int item, CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    // Row i is member slot i, in dialog coordinates.
    static CRect RowRect(int slot);
    // The member slot under a dialog point, -1 when none.
    static int RowAt(int x, int y);
    // The warrior chosen, 999 when the selected slot is empty.
    int SelectedWarrior() const;
    // The technique a technique item teaches (drawn when the dialog is made), 0 for none.
    int TeachWaza() const;

    int m_Faction;
    int m_Item;
    int m_Select = 0;    // the member slot (the result)
    int m_WazaSlot = 0;  // for a technique item: the technique slot 0..2 chosen
    int m_Teach = 0;     // the technique to teach

  protected:
    void DrawContent(CSurface& back) override;
    void OnMove(int x, int y) override;
    void OnPress(int x, int y) override;
    void OnRelease(int x, int y) override;

  private:
    const CArmy* Army() const;
    const CItem* Item() const;
    void DrawRow(CSurface& back, int slot);
    void DrawDetail(CSurface& back);
    std::unique_ptr<CSurface> m_Picture;
    bool m_Down = false;
};

}  // namespace valdane
