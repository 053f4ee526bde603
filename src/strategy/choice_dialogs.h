#pragma once
// The list dialogs the commands ask with: the system menu, the good to trade, a warrior's new
// post and the partner of a change between the front line and the reserve. The row under the
// pointer is the selection (filled cyan); a click chooses it (result 1), the cancel button or
// the right mouse button cancels (result 2). The caller reads the choice after DoModal.
#include <memory>

#include "strategy/dialog_base.h"

namespace valdane {

class CArmy;

// The system menu: faction, warrior and country information, the change of the line-up, the
// options, loading, saving and the end of the game (rows 0..7). A press anywhere but on the
// cancel button runs the selected row.
class CSelectCommandDlg : public CListDlg {
  public:
    static constexpr int kRows = 8;
    CSelectCommandDlg(CScene* owner, int faction, CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    int OnRButtonDown(int x, int y) override;
    int RowCount() const override { return kRows; }
    CRect RowRect(int row) const override;
    // The chosen row 0..7, -1 when cancelled.
    int Selection() const { return m_Select; }

    int m_Faction;

  protected:
    void DrawFrame(CSurface& back) override;
    void DrawRow(CSurface& back, int row, CRect rect) override;
    void OnMove(int x, int y) override;
    void OnPress(int x, int y) override;
    void OnButton(int id) override;
};

// The good to trade: the four goods with their market prices; the faction's own money good
// is shown without a price and cannot be chosen.
class CSelectMoneyDlg : public CListDlg {
  public:
    CSelectMoneyDlg(CScene* owner, int faction, CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    int RowCount() const override { return 4; }
    CRect RowRect(int row) const override;
    int SelectedGood() const { return m_Select; }

    int m_Faction;

  protected:
    void DrawFrame(CSurface& back) override;
    void DrawRow(CSurface& back, int row, CRect rect) override;
    void OnPress(int x, int y) override;

  private:
    int Currency() const;
};

// A warrior's post: strategist, domestic officer, diplomat, a change of line, dismissal
// (rows 0..4), beside his face.
class CSelectPostDlg : public CListDlg {
  public:
    enum : int { kStrategist, kDomestic, kDiplomat, kChangeLine, kDismiss };
    CSelectPostDlg(CScene* owner, int faction, int warrior, CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    int RowCount() const override { return 5; }
    CRect RowRect(int row) const override;
    int SelectedPost() const { return m_Select; }

    int m_Faction;
    int m_Warrior;

  protected:
    void DrawFrame(CSurface& back) override;
    void DrawRow(CSurface& back, int row, CRect rect) override;
    void OnRelease(int x, int y) override;
    void OnPress(int x, int y) override;

  private:
    std::unique_ptr<CSurface> m_Face;
    bool m_DownOnRow = false;
};

// The partner of a change of line: the members of the other line (the reserve for a front-line
// warrior, the front line for a reserve warrior), beside the warrior's face.
class CChangePostDlg : public CListDlg {
  public:
    CChangePostDlg(CScene* owner, int faction, int warrior, CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    int RowCount() const override { return 5; }
    CRect RowRect(int row) const override;
    // The member slot (0..9) a row shows.
    int SlotOfRow(int row) const;
    // The warrior in a row, 999 for an empty one.
    int WarriorOfRow(int row) const;

    int m_Faction;
    int m_Warrior;
    int m_Chosen = 999;  // after a result of 1: the partner
    int m_ChosenSlot = -1;

  protected:
    void DrawFrame(CSurface& back) override;
    void DrawRow(CSurface& back, int row, CRect rect) override;
    void OnPress(int x, int y) override;
    void OnRelease(int x, int y) override;

  private:
    std::unique_ptr<CSurface> m_Face;
    bool m_DownOnRow = false;
};

}  // namespace valdane
