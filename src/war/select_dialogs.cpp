/*
 * Turns mouse moves and clicks over a pictured list into one highlighted row, m_Hilight, which is
 * also the choice read back after the dialog ends. The base class does the loading, drawing and
 * mouse handling and asks the derived lists through virtual calls where a row lies, whether it is
 * filled and whether it may be chosen. Create comes first, as it loads the picture and builds the
 * cancel button. The lists keep no copy of names or figures: they look them up through m_Game at
 * each draw and query, so a missing army or warrior simply gives empty rows.
 */
#include "war/select_dialogs.h"

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/resource_names.h"
#include "platform/font.h"
#include "present/main_wnd.h"

namespace valdane {

namespace {

constexpr std::uint32_t kYellow = RGB(255, 255, 0);
constexpr std::uint32_t kGrey = RGB(128, 128, 128);
// Added by RowText on the aligned side only, so text does not touch the edge of its column.
constexpr int kRowMargin = 8;

std::unique_ptr<CDrawnButton> CancelButton(CPopupDialog* dialog, CRect rect) {
    return std::make_unique<CDrawnButton>(
        dialog, dialog, rect, res::ButtonImage("cancel", res::EButtonState::Normal),
        res::ButtonImage("cancel", res::EButtonState::Push),
        res::ButtonImage("cancel", res::EButtonState::Hilight), 2);
}

// A technique slot holds nothing when its id is 0 or above the last technique.
bool WazaSlotEmpty(int id) { return id <= 0 || id > 150; }

}  // namespace

// ---- the shared list

CSelectListDlg::CSelectListDlg(CScene* owner, CMainWnd* wnd) : CPopupDialog(owner, wnd) {}

CSelectListDlg::~CSelectListDlg() = default;

// PictureName is virtual, so the derived list decides the picture. Without the picture the call
// fails before the button is made and the highlight is set.
bool CSelectListDlg::Create() {
    if (!LoadDialogImage(PictureName())) return false;
    m_Cancel = CancelButton(this, CancelRect());
    // Sets the starting row afresh, replacing whatever a derived constructor put there.
    m_Hilight = FirstHighlight();
    return true;
}

// The 16 point size is preferred; the main window's font stands in when it is not available, and
// without a window the result is null.
CFontFace* CSelectListDlg::TextFont() const {
    if (CFontFace* f = GameFont(16)) return f;
    return m_MainWnd ? m_MainWnd->Font() : nullptr;
}

void CSelectListDlg::RowText(CSurface& back, std::string_view big5, CRect rect,
                             std::uint32_t colour, unsigned align) const {
    CTextDC dc(&back, TextFont(), colour);
    // Rows are laid out relative to the dialog's picture, while the back buffer is addressed in
    // screen coordinates.
    CRect r = OnScreen(rect);
    if (align == DT_LEFT) r.left += kRowMargin;
    if (align == DT_RIGHT) r.right -= kRowMargin;
    DrawOutlinedTextColor(dc, big5, r, align | DT_VCENTER | DT_SINGLELINE, colour);
}

// The order matters: the picture first, then the tint over the highlighted row, then the text, so
// that the tint does not dim the letters.
bool CSelectListDlg::Draw() {
    CSurface* back = GetBackSurface();
    if (!back || !CPopupDialog::Draw()) return false;
    if (m_Hilight >= 0 && m_Hilight < RowCount()) Tint50(*back, OnScreen(RowRect(m_Hilight)));
    DrawContent(*back);
    if (m_Cancel) m_Cancel->Draw();
    // Only the dialog's own area is presented; the screen around it is left alone.
    CRect area = CRect::FromSize(m_X, m_Y, m_DialogWidth, m_DialogHeight);
    Present(&area);
    return true;
}

void CSelectListDlg::Redraw() {
    // Until the picture is loaded there is nothing to draw on, so a highlight change before Create
    // stays silent.
    if (m_Background) Draw();
}

int CSelectListDlg::RowAt(int x, int y) const {
    for (int row = 0; row < RowCount(); ++row)
        if (RowRect(row).Contains(x, y)) return row;
    return -1;
}

int CSelectListDlg::OnMouseMove(int x, int y) {
    CPoint p{x, y};
    ToDialogCoords(&p);
    if (m_Cancel) m_Cancel->OnMouseMove(p.x, p.y);
    int row = RowAt(p.x, p.y);
    // Moving off the rows or onto an empty one keeps the last highlight. The test is RowFilled,
    // not RowEnabled, so a greyed member can be highlighted though not chosen.
    if (row >= 0 && row != m_Hilight && RowFilled(row)) {
        m_Hilight = row;
        Redraw();
    }
    return 1;
}

int CSelectListDlg::OnLButtonDown(int x, int y) {
    CPoint p{x, y};
    ToDialogCoords(&p);
    // A press the cancel button takes does not set m_DownInside, so its release cannot choose a
    // row.
    if (m_Cancel && m_Cancel->OnLButtonDown(p.x, p.y)) return 1;
    m_DownInside = true;
    return 1;
}

int CSelectListDlg::OnLButtonUp(int x, int y) {
    CPoint p{x, y};
    ToDialogCoords(&p);
    if (m_Cancel && m_Cancel->m_Captured) {
        // While the button holds the mouse, the release belongs to it alone: if the button does
        // not accept it, the dialog stays open and nothing is chosen.
        if (m_Cancel->OnLButtonUp(p.x, p.y)) EndDialog(2);
        return 1;
    }
    // Only a press that began in this dialog chooses: a release left over from the screen
    // below does not.
    if (!m_DownInside) return 1;
    // Cleared before the checks below, so a refused click needs a new press.
    m_DownInside = false;
    int row = RowAt(p.x, p.y);
    // The row under the release wins over the highlight. A list that chooses anywhere takes the
    // highlighted row when the release falls beside the rows: with row 3 lit, a click on the
    // heading chooses row 3.
    if (row >= 0 && RowFilled(row)) m_Hilight = row;
    if (!ChoosesAnywhere() && (row < 0 || !RowFilled(row))) return 1;
    if (m_Hilight < 0 || !RowFilled(m_Hilight) || !RowEnabled(m_Hilight)) return 1;
    EndDialog(1);
    return 1;
}

// ---- a member by name

CSelectWarriorDlg::CSelectWarriorDlg(CScene* owner, int faction, int mode, CMainWnd* wnd)
    : CSelectListDlg(owner, wnd), m_Faction(faction), m_Mode(mode) {
    // The base constructor cannot do this, as a virtual call there would reach the base version
    // and give -1. The faction is already set, which RowFilled needs.
    m_Hilight = FirstHighlight();
}

std::string_view CSelectWarriorDlg::PictureName() const { return res::kSelectWarriorDlg; }

const CArmy* CSelectWarriorDlg::Army() const {
    return m_Game ? m_Game->GetArmy(m_Faction) : nullptr;
}

CRect CSelectWarriorDlg::RowRect(int row) const {
    int column = row / 5, line = row % 5;
    int left = column ? 175 : 20;
    return {left, 40 + 25 * line, left + 145, 65 + 25 * line};
}

CRect CSelectWarriorDlg::CancelRect() const { return CRect::FromSize(251, 180, 69, 18); }

bool CSelectWarriorDlg::RowFilled(int row) const {
    const CArmy* army = Army();
    if (!army || row < 0 || row >= CArmy::kSlots) return false;
    return m_Game->GetWarrior(army->m_Members[row]) != nullptr;
}

bool CSelectWarriorDlg::RowEnabled(int row) const {
    if (!RowFilled(row)) return false;
    // With m_Mode 0 each filled row is enabled. The flags are indexed by the member's slot, not by
    // his warrior id.
    return !m_Mode || m_Game->m_MonthFlags[row] != 0;
}

int CSelectWarriorDlg::SelectedWarrior() const {
    const CArmy* army = Army();
    // The slot is checked for range only; 999 also comes back when the faction has no army.
    if (!army || m_Hilight < 0 || m_Hilight >= CArmy::kSlots) return 999;
    return army->m_Members[m_Hilight];
}

void CSelectWarriorDlg::DrawContent(CSurface& back) {
    CTextDC dc(&back, TextFont(), kWhite);
    unsigned centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    DrawTaggedText(dc, "<DEC680>先發成員"_b5, OnScreen({20, 14, 165, 36}), centred);
    DrawTaggedText(dc, "<DEC680>待機成員"_b5, OnScreen({175, 14, 320, 36}), centred);
    const CArmy* army = Army();
    if (!army) return;
    // m_Members is indexed without a check here, so RowCount must not exceed CArmy::kSlots.
    for (int row = 0; row < RowCount(); ++row) {
        const CWarrior* w = m_Game->GetWarrior(army->m_Members[row]);
        if (!w) continue;
        // Grey is tested before yellow, so a member who cannot be chosen stays grey even when
        // highlighted.
        std::uint32_t colour = !RowEnabled(row) ? kGrey : row == m_Hilight ? kYellow : kWhite;
        RowText(back, w->m_Name, RowRect(row), colour);
    }
}

// ---- a member with his post, troops and morale

CSelectWarriorInfoDlg::CSelectWarriorInfoDlg(CScene* owner, int faction, CMainWnd* wnd)
    : CSelectListDlg(owner, wnd), m_Faction(faction) {}

std::string_view CSelectWarriorInfoDlg::PictureName() const { return res::kSelectWarriorInfoDlg; }

const CArmy* CSelectWarriorInfoDlg::Army() const {
    return m_Game ? m_Game->GetArmy(m_Faction) : nullptr;
}

CRect CSelectWarriorInfoDlg::RowRect(int row) const {
    // The last row, 9, spans 265 to 290 and so ends above the cancel button at 298.
    return {16, 40 + 25 * row, 404, 65 + 25 * row};
}

CRect CSelectWarriorInfoDlg::CancelRect() const { return CRect::FromSize(335, 298, 69, 18); }

bool CSelectWarriorInfoDlg::RowFilled(int row) const {
    const CArmy* army = Army();
    if (!army || row < 0 || row >= CArmy::kSlots) return false;
    return m_Game->GetWarrior(army->m_Members[row]) != nullptr;
}

int CSelectWarriorInfoDlg::SelectedWarrior() const {
    const CArmy* army = Army();
    if (!army || m_Hilight < 0 || m_Hilight >= CArmy::kSlots) return 999;
    return army->m_Members[m_Hilight];
}

void CSelectWarriorInfoDlg::DrawContent(CSurface& back) {
    // Columns of a row: name, post, troops, morale.
    constexpr int kName = 16, kPost = 170, kSoldiers = 250, kMorale = 330, kEnd = 404;
    const CArmy* army = Army();
    CTextDC dc(&back, TextFont(), kWhite);
    unsigned line = DT_VCENTER | DT_SINGLELINE;
    if (army)
        DrawTaggedText(dc, std::string("<DEC680>") + army->m_Name,
                       OnScreen({kName + kRowMargin, 12, kPost, 36}), line);
    DrawTaggedText(dc, "<DEC680>職位"_b5, OnScreen({kPost, 12, kSoldiers, 36}), line | DT_CENTER);
    DrawTaggedText(dc, "<DEC680>兵力"_b5, OnScreen({kSoldiers, 12, kMorale, 36}), line | DT_RIGHT);
    // This rectangle is shortened by the margin by hand because the heading does not go through
    // RowText: it ends at 396, where the right-aligned morale figures end too.
    DrawTaggedText(dc, "<DEC680>士氣"_b5, OnScreen({kMorale, 12, kEnd - kRowMargin, 36}),
                   line | DT_RIGHT);
    if (!army) return;
    for (int row = 0; row < RowCount(); ++row) {
        const CWarrior* w = m_Game->GetWarrior(army->m_Members[row]);
        if (!w) continue;
        std::uint32_t colour = row == m_Hilight ? kYellow : kWhite;
        // Only the top and bottom of the row are used; the column constants give the sides.
        CRect r = RowRect(row);
        RowText(back, w->m_Name, {kName, r.top, kPost, r.bottom}, colour);
        RowText(back, army->PostName(w->m_Id), {kPost, r.top, kSoldiers, r.bottom}, colour,
                DT_CENTER);
        RowText(back, Format("%d", w->m_Soldiers), {kSoldiers, r.top, kMorale, r.bottom}, colour,
                DT_RIGHT);
        RowText(back, Format("%d", w->m_Morale), {kMorale, r.top, kEnd, r.bottom}, colour,
                DT_RIGHT);
    }
}

// ---- a technique slot

CSelectWazaDlg::CSelectWazaDlg(CScene* owner, int warrior, int level, CMainWnd* wnd)
    : CSelectListDlg(owner, wnd), m_Warrior(warrior), m_Level(level) {
    m_Hilight = FirstHighlight();
}

std::string_view CSelectWazaDlg::PictureName() const { return res::kSelectWazaDlg; }

// Row 2 spans 94 to 120, which keeps it clear of the cancel button at 134.
CRect CSelectWazaDlg::RowRect(int row) const { return {16, 42 + 26 * row, 264, 68 + 26 * row}; }

CRect CSelectWazaDlg::CancelRect() const { return CRect::FromSize(195, 134, 69, 18); }

// An empty string means no technique: bad row, missing warrior, empty slot or an id without a
// record. RowFilled relies on this, so such a row can be neither highlighted nor chosen.
std::string CSelectWazaDlg::WazaName(int row) const {
    if (!m_Game || row < 0 || row >= 3) return {};
    const CWarrior* w = m_Game->GetWarrior(m_Warrior);
    if (!w || WazaSlotEmpty(w->m_Waza[row])) return {};
    const CMazic* m = m_Game->GetMazic(w->m_Waza[row]);
    return m ? m->m_Name : std::string{};
}

bool CSelectWazaDlg::RowFilled(int row) const { return !WazaName(row).empty(); }

int CSelectWazaDlg::SelectedWaza() const {
    const CWarrior* w = m_Game ? m_Game->GetWarrior(m_Warrior) : nullptr;
    // 0 can stand for no choice because WazaSlotEmpty counts it as an empty slot.
    if (!w || m_Hilight < 0 || m_Hilight >= 3 || WazaSlotEmpty(w->m_Waza[m_Hilight])) return 0;
    return w->m_Waza[m_Hilight];
}

void CSelectWazaDlg::DrawContent(CSurface& back) {
    CTextDC dc(&back, TextFont(), kWhite);
    DrawTaggedText(dc, "<DEC680>取得場所"_b5, OnScreen({16, 12, 264, 36}),
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    for (int row = 0; row < RowCount(); ++row) {
        std::string name = WazaName(row);
        if (!name.empty()) RowText(back, name, RowRect(row), row == m_Hilight ? kYellow : kWhite);
    }
}

}  // namespace valdane
