#pragma once
// What the strategy screens' drawn dialogs share: a list of drawn buttons that get every mouse
// move, the press of the first one hit and the release of the captured one; a back-buffer
// drawing pass (picture, contents, buttons, then the dialog's rectangle presented); text
// helpers that place dialog rectangles on the screen; and the rows of the list dialogs (the
// row under the pointer is the selection, filled cyan under its text).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "present/drawn_button.h"
#include "present/popup_dialog.h"
#include "present/text.h"

namespace valdane {

class CFontFace;
class CSurface;

class CStrategyDlg : public CPopupDialog {
  public:
    CStrategyDlg(CScene* owner, CMainWnd* wnd);
    ~CStrategyDlg() override;

    bool Draw() override;
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    bool OnClose() override;

    // The button with this id, null when there is none.
    CDrawnButton* Button(int id) const;
    // A point in dialog coordinates to the screen and back.
    CRect OnScreen(CRect r) const {
        return {r.left + m_X, r.top + m_Y, r.right + m_X, r.bottom + m_Y};
    }

    std::vector<std::unique_ptr<CDrawnButton>> m_Buttons;

  protected:
    // A button from a picture stem ("ok" gives ok_btn_normal, ok_btn_push, ok_btn_hilight).
    CDrawnButton* AddButton(std::string_view stem, CRect rect, int id);
    CDrawnButton* AddButton(std::string_view normal, std::string_view push,
                            std::string_view hilight, CRect rect, int id);
    // Loads the picture and drops the buttons of an earlier Create.
    bool Begin(std::string_view picture);

    // Everything between the picture and the buttons.
    virtual void DrawContent(CSurface&) {}
    // Labels drawn on top of buttons (the all-buttons carry the dialog's words); drawn again
    // after every mouse event, since a button draws its picture anew on each move.
    virtual void DrawLabels(CSurface&) {}
    // The pointer moved (dialog coordinates), after the buttons saw it.
    virtual void OnMove(int, int) {}
    // A press no button took, and its release.
    virtual void OnPress(int, int) {}
    virtual void OnRelease(int, int) {}
    // A button went down, and a button was clicked (pressed and released on it).
    virtual void OnButtonDown(int) {}
    virtual void OnButton(int id);

    // The main window's font (12 pixels).
    CFontFace* Font() const;
    // The window's font, or a smaller one (down to 9 pixels) when the text is wider than width.
    CFontFace* FittingFont(std::string_view plain, int width) const;
    // Colour-tagged text, outlined, in a dialog rectangle (in the given font, or the window's).
    void Tagged(CSurface& back, std::string_view big5, CRect rect, unsigned format,
                CFontFace* font = nullptr) const;
    // White (or colour) outlined text in a dialog rectangle.
    void Outlined(CSurface& back, std::string_view big5, CRect rect, unsigned format,
                  std::uint32_t colour = kWhite) const;
    // Copies a picture whole to a dialog point, keyed or not; nothing when it is missing.
    void Picture(CSurface& back, const CSurface* picture, int x, int y, bool keyed) const;
    // Copies the dialog picture's own area back over what was drawn there.
    void Restore(CSurface& back, CRect rect) const;
    void PresentRect(CRect rect);
    void PresentAll();

  private:
    void RedrawLabels();
};

// The list dialogs: rows, a selection, the selected row filled cyan before its text.
class CListDlg : public CStrategyDlg {
  public:
    CListDlg(CScene* owner, CMainWnd* wnd) : CStrategyDlg(owner, wnd) {}

    // On its own it has no rows.
    virtual int RowCount() const { return 0; }
    virtual CRect RowRect(int) const { return {}; }
    // The row at a dialog point, -1 outside the rows.
    int RowAt(int x, int y) const;

    int m_Select = 0;

  protected:
    void DrawContent(CSurface& back) override;
    void OnMove(int x, int y) override;
    // Only rows that may be selected take the pointer.
    virtual bool Selectable(int) const { return true; }
    // What is drawn around the rows, and one row's text.
    virtual void DrawFrame(CSurface&) {}
    virtual void DrawRow(CSurface&, int, CRect) {}
    // Redraws one row plain or selected and presents it.
    void RedrawRow(int row);
    void Select(int row);
};

// A rectangle cut into count equal rows (the height divided by the count); the last row ends
// at the bottom when lastToBottom is set.
CRect RowOf(CRect area, int count, int row, bool lastToBottom = false);
// A rectangle shrunk on each side.
CRect Shrink(CRect r, int dx, int dy);

// A warrior's face picture ("Face%03d"), null when there is no warrior or no picture.
std::unique_ptr<CSurface> FacePicture(const CGameMain* game, int warriorId);

}  // namespace valdane
