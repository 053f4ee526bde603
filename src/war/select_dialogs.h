#pragma once
// The drawn selection dialogs of the war and the strategy screens: a member of a faction by
// name (front line and reserve), a member with his post, troops and morale, and one of a
// warrior's three techniques. Each is a list of rows on its picture with a cancel button; the
// row under the mouse is highlighted and a click chooses it (result 1), the cancel button or
// the right mouse button cancels (result 2). The caller reads the choice after DoModal.
#include <memory>
#include <string>
#include <string_view>

#include "present/drawn_button.h"
#include "present/popup_dialog.h"
#include "present/text.h"

namespace valdane {

class CArmy;
class CFontFace;

// What the three dialogs share: the picture, the rows, the highlighted row and the cancel
// button. On its own it has no picture and no rows.
class CSelectListDlg : public CPopupDialog {
  public:
    CSelectListDlg(CScene* owner, CMainWnd* wnd);
    ~CSelectListDlg() override;

    bool Create() override;
    bool Draw() override;
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;

    // The highlighted row (-1: none); after a result of 1 it is the choice.
    int Highlighted() const { return m_Hilight; }
    // The row at a point in dialog coordinates, -1 when none.
    int RowAt(int x, int y) const;

    // The rows and the cancel button, in dialog coordinates.
    virtual int RowCount() const { return 0; }
    virtual CRect RowRect(int) const { return {}; }
    virtual CRect CancelRect() const { return {}; }
    // A row with something in it can be highlighted; an enabled one can also be chosen.
    virtual bool RowFilled(int) const { return false; }
    virtual bool RowEnabled(int row) const { return RowFilled(row); }

    std::unique_ptr<CDrawnButton> m_Cancel;

  protected:
    virtual std::string_view PictureName() const { return {}; }
    // Draws the headings and the rows onto the back buffer (the picture is already there).
    virtual void DrawContent(CSurface&) {}
    // A click outside the cancel button chooses, or only a click inside the list.
    virtual bool ChoosesAnywhere() const { return true; }
    // Called once the picture is loaded: the row highlighted at first.
    virtual int FirstHighlight() const { return -1; }

    CFontFace* TextFont() const;
    // Text in a row's rectangle moved to the screen, left-aligned with a margin, centred
    // vertically.
    void RowText(CSurface& back, std::string_view big5, CRect rect, std::uint32_t colour,
                 unsigned align = DT_LEFT) const;
    CRect OnScreen(CRect r) const {
        return {r.left + m_X, r.top + m_Y, r.right + m_X, r.bottom + m_Y};
    }

    int m_Hilight = -1;

  private:
    void Redraw();
    bool m_DownInside = false;  // the left button went down in this dialog, not on cancel
};

// A faction's ten members by name: the front line (members 0..4) and the reserve (5..9). With
// the mode flag set, members who have already acted this month (their m_MonthFlags slot is 0)
// are greyed and cannot be chosen. The choice is a member slot and his warrior id.
class CSelectWarriorDlg : public CSelectListDlg {
  public:
    CSelectWarriorDlg(CScene* owner, int faction, int mode, CMainWnd* wnd = TheMainWnd());

    int SelectedSlot() const { return m_Hilight; }
    int SelectedWarrior() const;  // 999 when nothing is chosen

    int m_Faction;
    int m_Mode;

    int RowCount() const override { return 10; }
    CRect RowRect(int row) const override;
    CRect CancelRect() const override;
    bool RowFilled(int row) const override;
    bool RowEnabled(int row) const override;

  protected:
    std::string_view PictureName() const override;
    void DrawContent(CSurface& back) override;
    int FirstHighlight() const override { return RowFilled(0) ? 0 : -1; }

  private:
    const CArmy* Army() const;
};

// A faction's ten members, one row each, with post, troops and morale.
class CSelectWarriorInfoDlg : public CSelectListDlg {
  public:
    CSelectWarriorInfoDlg(CScene* owner, int faction, CMainWnd* wnd = TheMainWnd());

    int SelectedSlot() const { return m_Hilight; }
    int SelectedWarrior() const;

    int m_Faction;

    int RowCount() const override { return 10; }
    CRect RowRect(int row) const override;
    CRect CancelRect() const override;
    bool RowFilled(int row) const override;

  protected:
    std::string_view PictureName() const override;
    void DrawContent(CSurface& back) override;
    bool ChoosesAnywhere() const override { return false; }

  private:
    const CArmy* Army() const;
};

// A warrior's three technique slots by name. The technique level is the caller's (the item
// or event that teaches a technique), kept with the dialog.
class CSelectWazaDlg : public CSelectListDlg {
  public:
    CSelectWazaDlg(CScene* owner, int warrior, int level, CMainWnd* wnd = TheMainWnd());

    int SelectedSlot() const { return m_Hilight; }  // 0..2, -1 when nothing is chosen
    int SelectedWaza() const;                       // the technique id there, 0 for none

    int m_Warrior;
    int m_Level;

    int RowCount() const override { return 3; }
    CRect RowRect(int row) const override;
    CRect CancelRect() const override;
    bool RowFilled(int row) const override;

  protected:
    std::string_view PictureName() const override;
    void DrawContent(CSurface& back) override;
    int FirstHighlight() const override { return RowFilled(0) ? 0 : -1; }

  private:
    std::string WazaName(int row) const;
};

}  // namespace valdane
