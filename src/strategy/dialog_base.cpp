/*
 * Passes mouse input first to drawn buttons and then to virtual hooks that a concrete dialog
 * overrides. Begin has to come before AddButton, because it empties m_Buttons. Draw builds the
 * whole dialog in the back buffer and presents it once, while mouse events repaint only the
 * labels. Rectangles stay in dialog coordinates and are shifted by m_X and m_Y just before they
 * reach a surface. The list dialogs add a selection in m_Select that follows the pointer and
 * repaints only the two rows it leaves and enters.
 */
#include "strategy/dialog_base.h"

#include "campaign/game_main.h"
#include "core/format.h"
#include "data/resource_names.h"
#include "platform/font.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"

namespace valdane {

namespace {
constexpr Pixel16 kSelectedRow = Rgb565(0, 255, 255);
}

CRect RowOf(CRect area, int count, int row, bool lastToBottom) {
    // The division drops the remainder: 100 pixels in 3 rows gives 33 each, so row 2 ends at 99,
    // or at 100 with lastToBottom. A count of zero or less gives rows of no height instead of a
    // division by zero.
    int h = count > 0 ? area.Height() / count : 0;
    CRect r{area.left, area.top + h * row, area.right, area.top + h * (row + 1)};
    if (lastToBottom && row == count - 1) r.bottom = area.bottom;
    return r;
}

CRect Shrink(CRect r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

std::unique_ptr<CSurface> FacePicture(const CGameMain* game, int warriorId) {
    if (!game) return nullptr;
    const CWarrior* w = const_cast<CGameMain*>(game)->GetWarrior(warriorId);
    if (!w) return nullptr;
    return LoadSurface(res::NameOf(res::kWarriorFace, w->m_Face));
}

// ---- the shared dialog

CStrategyDlg::CStrategyDlg(CScene* owner, CMainWnd* wnd) : CPopupDialog(owner, wnd) {}

CStrategyDlg::~CStrategyDlg() = default;

bool CStrategyDlg::Begin(std::string_view picture) {
    // The buttons go before the picture is loaded, so a failed load leaves none behind. Pointers
    // from earlier AddButton calls dangle from here on.
    m_Buttons.clear();
    return LoadDialogImage(picture);
}

CDrawnButton* CStrategyDlg::AddButton(std::string_view stem, CRect rect, int id) {
    return AddButton(res::ButtonImage(stem, res::EButtonState::Normal),
                     res::ButtonImage(stem, res::EButtonState::Push),
                     res::ButtonImage(stem, res::EButtonState::Hilight), rect, id);
}

CDrawnButton* CStrategyDlg::AddButton(std::string_view normal, std::string_view push,
                                      std::string_view hilight, CRect rect, int id) {
    // The vector holds pointers, so the button returned below stays where it is when later
    // additions make the vector grow.
    m_Buttons.push_back(
        std::make_unique<CDrawnButton>(this, this, rect, normal, push, hilight, id));
    return m_Buttons.back().get();
}

CDrawnButton* CStrategyDlg::Button(int id) const {
    for (const auto& b : m_Buttons)
        if (b->m_Id == id) return b.get();
    return nullptr;
}

bool CStrategyDlg::Draw() {
    CSurface* back = GetBackSurface();
    // The base class draws first because the contents, buttons and labels below are layered over
    // its picture.
    if (!back || !CPopupDialog::Draw()) return false;
    DrawContent(*back);
    for (const auto& b : m_Buttons) b->Draw();
    DrawLabels(*back);
    PresentAll();
    return true;
}

void CStrategyDlg::RedrawLabels() {
    if (CSurface* back = GetBackSurface(); back && m_Background && m_Running) DrawLabels(*back);
}

int CStrategyDlg::OnMouseMove(int x, int y) {
    CPoint p{x, y};
    ToDialogCoords(&p);
    // Buttons the pointer is not over get the move too, so one it has just left can react.
    for (const auto& b : m_Buttons) b->OnMouseMove(p.x, p.y);
    RedrawLabels();
    OnMove(p.x, p.y);
    return 1;
}

int CStrategyDlg::OnLButtonDown(int x, int y) {
    CPoint p{x, y};
    ToDialogCoords(&p);
    for (const auto& b : m_Buttons)
        if (b->OnLButtonDown(p.x, p.y)) {
            RedrawLabels();
            // Returning straight after the handler keeps the loop from touching m_Buttons again,
            // which the handler may have changed.
            OnButtonDown(b->m_Id);
            return 1;
        }
    OnPress(p.x, p.y);
    return 1;
}

int CStrategyDlg::OnLButtonUp(int x, int y) {
    CPoint p{x, y};
    ToDialogCoords(&p);
    for (const auto& b : m_Buttons)
        if (b->m_Captured) {
            // A handler may end the dialog or open another one; the button is looked at first.
            int id = b->m_Id;
            bool clicked = b->OnLButtonUp(p.x, p.y);
            RedrawLabels();
            if (clicked) OnButton(id);
            return 1;
        }
    OnRelease(p.x, p.y);
    return 1;
}

void CStrategyDlg::OnButton(int id) {
    // By default ids 1 and 2 end the dialog with the id as its result; other ids do nothing.
    if (id == 1) EndDialog(1);
    if (id == 2) EndDialog(2);
}

bool CStrategyDlg::OnClose() {
    // A button still captured when the dialog ends (a right click while pressing) lets go.
    for (const auto& b : m_Buttons)
        if (b->m_Captured && m_MainWnd) {
            b->m_Captured = 0;
            m_MainWnd->ReleaseCapture();
        }
    return true;
}

CFontFace* CStrategyDlg::Font() const {
    if (m_MainWnd && m_MainWnd->Font()) return m_MainWnd->Font();
    return GameFont(12);
}

CFontFace* CStrategyDlg::FittingFont(std::string_view plain, int width) const {
    CFontFace* font = Font();
    // Steps down 11, 10, 9 and stops at the first size that fits. A size that cannot be had keeps
    // the previous font, and text still too wide at 9 pixels is returned with that font anyway.
    for (int px = 11; px >= 9 && font && GetTextExtent(font, plain).cx > width; --px)
        if (CFontFace* smaller = GameFont(px)) font = smaller;
    return font;
}

void CStrategyDlg::Tagged(CSurface& back, std::string_view big5, CRect rect, unsigned format,
                          CFontFace* font) const {
    CTextDC dc(&back, font ? font : Font(), kWhite);
    DrawTaggedText(dc, big5, OnScreen(rect), format);
}

void CStrategyDlg::Outlined(CSurface& back, std::string_view big5, CRect rect, unsigned format,
                            std::uint32_t colour) const {
    CTextDC dc(&back, Font(), colour);
    DrawOutlinedTextColor(dc, big5, OnScreen(rect), format, colour);
}

void CStrategyDlg::Picture(CSurface& back, const CSurface* picture, int x, int y,
                           bool keyed) const {
    if (!picture) return;
    FastCopy(back, x + m_X, y + m_Y, *picture, picture->Rect(), keyed);
}

void CStrategyDlg::Restore(CSurface& back, CRect rect) const {
    if (!m_Background) return;
    // Dialog coordinates are also the picture's own, so rect serves unshifted as the source and
    // shifted as the target.
    FastCopy(back, rect.left + m_X, rect.top + m_Y, *m_Background, rect, false);
}

void CStrategyDlg::PresentRect(CRect rect) {
    CRect shown = OnScreen(rect);
    Present(&shown);
}

void CStrategyDlg::PresentAll() { PresentRect({0, 0, m_DialogWidth, m_DialogHeight}); }

// ---- the list dialogs

int CListDlg::RowAt(int x, int y) const {
    for (int row = 0; row < RowCount(); ++row)
        if (RowRect(row).Contains(x, y)) return row;
    return -1;
}

void CListDlg::DrawContent(CSurface& back) {
    DrawFrame(back);
    for (int row = 0; row < RowCount(); ++row) {
        CRect r = RowRect(row);
        // FillRect needs screen coordinates, but DrawRow gets the dialog rectangle because the
        // text helpers shift it themselves.
        if (row == m_Select) back.FillRect(OnScreen(r), kSelectedRow);
        DrawRow(back, row, r);
    }
}

void CListDlg::RedrawRow(int row) {
    CSurface* back = GetBackSurface();
    // Rows out of range are ignored, so Select may pass an old or new selection of -1.
    if (!back || row < 0 || row >= RowCount()) return;
    CRect r = RowRect(row);
    // Without this a row that has just lost the selection would keep its cyan fill.
    Restore(*back, r);
    if (row == m_Select) back->FillRect(OnScreen(r), kSelectedRow);
    DrawRow(*back, row, r);
    PresentRect(r);
}

void CListDlg::Select(int row) {
    if (row == m_Select) return;
    int old = m_Select;
    // Set before the redraws, since RedrawRow compares against m_Select to choose plain or cyan.
    m_Select = row;
    RedrawRow(old);
    RedrawRow(row);
}

void CListDlg::OnMove(int x, int y) {
    int row = RowAt(x, y);
    // Outside the rows, or over one that is not selectable, the last selection stays.
    if (row >= 0 && Selectable(row)) Select(row);
}

}  // namespace valdane
