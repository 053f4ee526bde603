/*
 * Has the player pick one row from a list: a system command, a good to trade, a post for a warrior
 * or the partner for a change of line. Each dialog gives the shared list code its row rectangles
 * and row drawing, and ends with 1 once a valid row is in m_Select. The first two choose on the
 * press. The last two only note in OnPress that the press fell on a row, and choose in OnRelease.
 */
#include "strategy/choice_dialogs.h"

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/resource_names.h"
#include "present/main_wnd.h"

namespace valdane {

namespace {

constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

// A face picture inside its frame, cut to the frame.
void DrawFace(CSurface& back, const CSurface* face, CRect screenRect) {
    // Without a picture the frame stays empty. A larger picture is cut at its right and bottom
    // edges, not scaled.
    if (!face) return;
    FastCopy(back, screenRect.left, screenRect.top, *face,
             {0, 0, std::min(face->Width(), screenRect.Width()),
              std::min(face->Height(), screenRect.Height())},
             false);
}

CArmy* ArmyOf(CGameMain* game, int id) { return game ? game->GetArmy(id) : nullptr; }

}  // namespace

// ---- the system menu

CSelectCommandDlg::CSelectCommandDlg(CScene* owner, int faction, CMainWnd* wnd)
    : CListDlg(owner, wnd), m_Faction(faction) {}

bool CSelectCommandDlg::Create() {
    if (!Begin(res::kSelectCommandDlg)) return false;
    AddButton("cancel", {40, 195, 109, 217}, 2);
    return true;
}

// The eight entries stand in three groups with gaps between them: rows 0 to 4, rows 5 and 6, and
// row 7 alone. Row 6, for example, is place 1 of the two in the second group.
CRect CSelectCommandDlg::RowRect(int row) const {
    if (row < 5) return RowOf({22, 39, 125, 126}, 5, row, true);
    if (row < 7) return RowOf({22, 131, 125, 165}, 2, row - 5, true);
    return {22, 170, 125, 193};
}

void CSelectCommandDlg::DrawFrame(CSurface& back) {
    Tagged(back, "<DEC680>輔助選項"_b5, {22, 14, 125, 33}, kCentred);
}

void CSelectCommandDlg::DrawRow(CSurface& back, int row, CRect rect) {
    static constexpr std::string_view kEntries[kRows] = {
        "勢力情報"_b5, "武將情報"_b5,     "各國情報"_b5,     "變更部隊陣容"_b5,
        "遊戲選項"_b5, "讀取遊戲進度"_b5, "儲存遊戲進度"_b5, "遊戲結束"_b5};
    if (row >= 0 && row < kRows) Outlined(back, kEntries[row], rect, kCentred);
}

void CSelectCommandDlg::OnMove(int x, int y) {
    // While the cancel button is held the selection stays.
    for (const auto& b : m_Buttons)
        if (b->m_Captured) return;
    CListDlg::OnMove(x, y);
}

void CSelectCommandDlg::OnPress(int x, int y) {
    // A press in the dialog runs the entry; one beside it, on the map, does nothing.
    if (m_Select >= 0 && CRect{0, 0, m_DialogWidth, m_DialogHeight}.Contains(x, y)) EndDialog(1);
}

void CSelectCommandDlg::OnButton(int id) {
    if (id != 2) return;
    // Hovering may have left a row selected, so it is cleared before the dialog closes; a
    // cancelled dialog then holds no entry.
    m_Select = -1;
    EndDialog(2);
}

int CSelectCommandDlg::OnRButtonDown(int x, int y) {
    // Cleared before the base class handles the click, for the same reason as with the cancel
    // button.
    m_Select = -1;
    return CListDlg::OnRButtonDown(x, y);
}

// ---- the good to trade

CSelectMoneyDlg::CSelectMoneyDlg(CScene* owner, int faction, CMainWnd* wnd)
    : CListDlg(owner, wnd), m_Faction(faction) {}

bool CSelectMoneyDlg::Create() {
    if (!Begin(res::kSelectMoneyDlg)) return false;
    AddButton("cancel", {52, 153, 121, 171}, 2);
    return true;
}

// The good the faction pays with, or -1 without an army. As no row has the number -1, every row
// then shows a price.
int CSelectMoneyDlg::Currency() const {
    const CArmy* army = ArmyOf(m_Game, m_Faction);
    return army ? army->m_Currency : -1;
}

CRect CSelectMoneyDlg::RowRect(int row) const { return RowOf({15, 38, 155, 122}, 4, row); }

void CSelectMoneyDlg::DrawFrame(CSurface& back) {
    Tagged(back, std::string("<DEC680>本國通用貨幣　"_b5) + GoodName(Currency()), {15, 15, 155, 33},
           kCentred);
    Tagged(back, "<DEC680> 物品  　市價"_b5, Shrink({15, 127, 155, 147}, 6, 0), kLine);
}

void CSelectMoneyDlg::DrawRow(CSurface& back, int row, CRect rect) {
    // The faction's own money has no price in itself, so its row shows dashes.
    std::string text = row == Currency() ? Format("%s        ---", GoodName(row))
                                         : Format("%s        %0.1f", GoodName(row),
                                                  m_Game ? m_Game->m_Market.Price(row) : 0.0);
    Outlined(back, text, Shrink(rect, 8, 0), kLine);
}

void CSelectMoneyDlg::OnPress(int x, int y) {
    // The faction's own money good is what it pays with, never what it trades; a press beside
    // the dialog chooses nothing.
    if (!CRect{0, 0, m_DialogWidth, m_DialogHeight}.Contains(x, y)) return;
    // A press on the own money leaves the dialog open: if that is good 2, only rows 0, 1 and 3 end
    // it.
    if (m_Select >= 0 && m_Select < 4 && m_Select != Currency()) EndDialog(1);
}

// ---- a warrior's post

CSelectPostDlg::CSelectPostDlg(CScene* owner, int faction, int warrior, CMainWnd* wnd)
    : CListDlg(owner, wnd), m_Faction(faction), m_Warrior(warrior) {}

bool CSelectPostDlg::Create() {
    if (!Begin(res::kSelectPostDlg)) return false;
    AddButton("ok", {98, 152, 167, 170}, 1);
    AddButton("cancel", {180, 152, 249, 170}, 2);
    // Fetched once here and kept, as DrawFrame needs it at each redraw.
    m_Face = FacePicture(m_Game, m_Warrior);
    m_DownOnRow = false;
    return true;
}

CRect CSelectPostDlg::RowRect(int row) const {
    return Shrink(RowOf({98, 41, 249, 144}, 5, row), 2, 1);
}

void CSelectPostDlg::DrawFrame(CSurface& back) {
    Tagged(back, "<DEC680>決定派任"_b5, {97, 10, 249, 35}, kCentred);
    DrawFace(back, m_Face.get(), OnScreen({15, 19, 90, 109}));
}

void CSelectPostDlg::DrawRow(CSurface& back, int row, CRect rect) {
    const CArmy* army = ArmyOf(m_Game, m_Faction);
    // Slots below kFrontSlots are the front line. The entry for changing lines names the opposite
    // line, where the partner comes from; without an army the warrior is taken to be in front.
    bool front = !army || army->SlotOf(m_Warrior) < CArmy::kFrontSlots;
    std::string_view text;
    switch (row) {
        case kStrategist:
            text = "軍師"_b5;
            break;
        case kDomestic:
            text = "內政官"_b5;
            break;
        case kDiplomat:
            text = "外交官"_b5;
            break;
        case kChangeLine:
            text = front ? "待機替換配置"_b5 : "先發替換配置"_b5;
            break;
        case kDismiss:
            text = "解僱"_b5;
            break;
        default:
            return;
    }
    Outlined(back, text, rect, kCentred);
}

// Remembers whether the press began on a row, so that a release after a press elsewhere chooses
// nothing.
void CSelectPostDlg::OnPress(int x, int y) { m_DownOnRow = RowAt(x, y) >= 0; }

void CSelectPostDlg::OnRelease(int x, int y) {
    int row = RowAt(x, y);
    if (!m_DownOnRow || row < 0) return;
    m_DownOnRow = false;
    // The row under the release counts, not the one pressed, so the player can still slide to
    // another row.
    m_Select = row;
    EndDialog(1);
}

// ---- the partner of a change of line

CChangePostDlg::CChangePostDlg(CScene* owner, int faction, int warrior, CMainWnd* wnd)
    : CListDlg(owner, wnd), m_Faction(faction), m_Warrior(warrior) {}

bool CChangePostDlg::Create() {
    if (!Begin(res::kChangePostDlg)) return false;
    AddButton("cancel", {168, 172, 237, 190}, 2);
    m_Face = FacePicture(m_Game, m_Warrior);
    m_DownOnRow = false;
    return true;
}

CRect CChangePostDlg::RowRect(int row) const { return RowOf({98, 41, 237, 165}, 5, row); }

// Rows list the line the warrior is not in. For a warrior in front, row 2 is slot kFrontSlots + 2;
// for one in reserve it is slot 2.
int CChangePostDlg::SlotOfRow(int row) const {
    const CArmy* army = ArmyOf(m_Game, m_Faction);
    bool front = !army || army->SlotOf(m_Warrior) < CArmy::kFrontSlots;
    return (front ? CArmy::kFrontSlots : 0) + row;
}

int CChangePostDlg::WarriorOfRow(int row) const {
    const CArmy* army = ArmyOf(m_Game, m_Faction);
    int slot = SlotOfRow(row);
    // The row is checked before m_Members is read, because a row outside 0 to 4 could give a slot
    // beyond the array. The result 999 stands for no warrior.
    if (!army || row < 0 || row >= 5 || !m_Game->GetWarrior(army->m_Members[slot])) return 999;
    return army->m_Members[slot];
}

void CChangePostDlg::DrawFrame(CSurface& back) {
    Tagged(back, "<DEC680>變更陣容"_b5, {17, 11, 237, 35}, kCentred);
    DrawFace(back, m_Face.get(), OnScreen({15, 39, 90, 129}));
}

void CChangePostDlg::DrawRow(CSurface& back, int row, CRect rect) {
    // An empty place finds no warrior and its row stays blank.
    const CWarrior* w = m_Game ? m_Game->GetWarrior(WarriorOfRow(row)) : nullptr;
    if (w) Outlined(back, w->m_Name, rect, kCentred);
}

void CChangePostDlg::OnPress(int x, int y) { m_DownOnRow = RowAt(x, y) >= 0; }

void CChangePostDlg::OnRelease(int x, int y) {
    int row = RowAt(x, y);
    if (!m_DownOnRow || row < 0) return;
    m_DownOnRow = false;
    m_Select = row;
    int chosen = WarriorOfRow(row);
    if (chosen == 999) return;  // an empty place is no partner
    // Both results are written only for a real partner. The slot is stored beside the warrior, so
    // the caller need not work it out from the row again.
    m_Chosen = chosen;
    m_ChosenSlot = SlotOfRow(row);
    EndDialog(1);
}

}  // namespace valdane
