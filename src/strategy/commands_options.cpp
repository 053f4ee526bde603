/*
 * Shows three two-way settings and lets a click choose between their values. ChoiceRect supplies
 * the choice boxes for both drawing and hit testing, so what is seen and what is clicked stay in
 * step. OnPress changes one field, then redraws and presents only that row. The choices live in
 * the dialog's fields, and the owner reads them from there after the dialog ends.
 */
#include "strategy/commands_options.h"

#include <string>

#include "core/big5_literal.h"
#include "present/image_catalog.h"
#include "present/surface.h"

namespace valdane {

namespace {

constexpr CRect kTitle{20, 12, 260, 34};
// The picture's three rows of boxes: the label's box, then the two choices' boxes.
constexpr int kRowTop = 47;
// Row tops are 47, 85 and 123; with boxes 30 high this leaves 8 pixels between rows.
constexpr int kRowPitch = 38;
constexpr int kRowHeight = 30;
constexpr int kLabelLeft = 20;
constexpr int kLabelRight = 123;

}  // namespace

// Nonzero arguments become 1 because OnPress compares the current value with exactly 0 or 1.
COptionDialog::COptionDialog(CScene* owner, int music, int animation, int speedFast, CMainWnd* wnd)
    : CStrategyDlg(owner, wnd),
      m_Music(music ? 1 : 0),
      m_Animation(animation ? 1 : 0),
      m_SpeedFast(speedFast ? 1 : 0) {}

bool COptionDialog::Create() {
    if (!Begin("option_dlg")) return false;
    m_CheckOn = LoadSurface("check_button_on");
    m_CheckOff = LoadSurface("check_button_off");
    if (m_CheckOn) m_CheckOn->SetColorKey(kMagentaKey);
    if (m_CheckOff) m_CheckOff->SetColorKey(kMagentaKey);
    AddButton("ok", {58, 186, 127, 204}, 1);
    AddButton("cancel", {168, 186, 237, 204}, 2);
    return true;
}

CRect COptionDialog::ChoiceRect(int row, int choice) {
    int top = kRowTop + kRowPitch * row;
    return choice == 0 ? CRect{130, top, 200, top + kRowHeight}
                       : CRect{206, top, 278, top + kRowHeight};
}

int COptionDialog::Value(int row) const {
    return row == 0 ? m_Music : row == 1 ? m_Animation : m_SpeedFast;
}

void COptionDialog::DrawContent(CSurface& back) {
    Tagged(back, "<DEC680>遊戲選項"_b5, kTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    for (int row = 0; row < kRows; ++row) DrawRow(back, row);
}

// The row's background is restored first, so the old check marks are gone before the new ones are
// drawn.
void COptionDialog::DrawRow(CSurface& back, int row) {
    static constexpr std::string_view kLabels[kRows] = {"背景音樂"_b5, "戰鬥動畫"_b5,
                                                        "訊息速度"_b5};
    static constexpr std::string_view kChoices[kRows][2] = {
        {"開"_b5, "關"_b5}, {"開"_b5, "關"_b5}, {"快"_b5, "慢"_b5}};
    int top = kRowTop + kRowPitch * row;
    CRect line{kLabelLeft, top, ChoiceRect(row, 1).right, top + kRowHeight};
    Restore(back, line);
    Tagged(back, std::string("<DEC680>") + std::string(kLabels[row]),
           {kLabelLeft, top, kLabelRight, top + kRowHeight},
           DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    for (int choice = 0; choice < 2; ++choice) {
        CRect r = ChoiceRect(row, choice);
        // Choice 0 stands for a nonzero value. With value 0, choice 0 compares false with true and
        // is unselected, while choice 1 compares false with false and is selected.
        bool selected = (Value(row) != 0) == (choice == 0);
        const CSurface* check = selected ? m_CheckOn.get() : m_CheckOff.get();
        int checkWidth = check ? check->Width() : 0;
        // Centres the mark in the box: one 16 high in the row 47 to 77 starts at 47 + 7 = 54.
        // Without a picture the width counts as 0 and the text moves left.
        int checkTop = check ? r.top + (r.bottom - r.top - check->Height()) / 2 : r.top;
        Picture(back, check, r.left + 12, checkTop, true);
        Tagged(back, std::string("<DEC680>") + std::string(kChoices[row][choice]),
               {r.left + 12 + checkWidth + 6, r.top, r.right, r.bottom},
               DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

void COptionDialog::OnPress(int x, int y) {
    for (int row = 0; row < kRows; ++row) {
        for (int choice = 0; choice < 2; ++choice) {
            if (!ChoiceRect(row, choice).Contains(x, y)) continue;
            int value = choice == 0 ? 1 : 0;
            // A click on the choice already selected changes nothing and needs no redraw.
            if (Value(row) == value) return;
            (row == 0 ? m_Music : row == 1 ? m_Animation : m_SpeedFast) = value;
            // The value is already stored here, so it counts even when there is no back surface to
            // draw on.
            if (CSurface* back = GetBackSurface()) {
                DrawRow(*back, row);
                int top = kRowTop + kRowPitch * row;
                PresentRect({kLabelLeft, top, ChoiceRect(row, 1).right, top + kRowHeight});
            }
            return;
        }
    }
}

}  // namespace valdane
