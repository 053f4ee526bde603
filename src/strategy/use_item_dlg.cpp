/*
 * Hovering does the selecting here: OnMove sets m_Select and repaints just the rows concerned and
 * the ability marks, while a press and its release confirm the slot that is selected. The full
 * draw and the partial one share DrawRow and DrawDetail, so both give the same picture. The
 * technique of a technique item is fixed once in the constructor, and the detail text and the
 * release both rely on it. Nothing is changed in the item or the warrior; after result 1 the
 * choice is left in m_Select and m_WazaSlot.
 */
#include "strategy/use_item_dlg.h"

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "data/resource_names.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "war/select_dialogs.h"

namespace valdane {

namespace {

constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr CRect kTitle{16, 10, 226, 33};  // the title plaque, left of the cancel button
constexpr CRect kText{17, 40, 304, 58};
constexpr CRect kMembers{18, 65, 168, 278};
constexpr CRect kPicture{176, 86, 304, 214};
constexpr CRect kDetail{178, 219, 304, 278};
constexpr std::uint32_t kGold = RGB(222, 198, 128);
constexpr Pixel16 kSelectedRow = Rgb565(0, 255, 255);

// The slot dialog of a technique item: every one of the three slots can take the new
// technique, an empty one as well as one whose technique is replaced.
class CTeachWazaDlg : public CSelectWazaDlg {
  public:
    using CSelectWazaDlg::CSelectWazaDlg;
    bool RowFilled(int row) const override { return row >= 0 && row < 3; }
};

}  // namespace

CUseItemDlg::CUseItemDlg(CScene* owner, int faction, int item, CMainWnd* wnd)
    : CStrategyDlg(owner, wnd), m_Faction(faction), m_Item(item) {
    // The draw is random, so it happens once: repeated at every repaint, the name shown could
    // differ from the technique handed over. m_Teach stays 0 when the grade lies outside 1..3 or
    // the list yields nothing for it.
    const CItem* it = Item();
    if (it && it->m_Kind == CItem::kTechnique && it->m_WazaGrade >= 1 && it->m_WazaGrade <= 3)
        if (const CMazic* m = m_Game->m_MazicList.RandomMazicOfLevel(it->m_WazaGrade))
            m_Teach = m->m_Id;
}

const CArmy* CUseItemDlg::Army() const { return m_Game ? m_Game->GetArmy(m_Faction) : nullptr; }

const CItem* CUseItemDlg::Item() const { return m_Game ? m_Game->GetItem(m_Item) : nullptr; }

int CUseItemDlg::TeachWaza() const { return m_Teach; }

// Slots are bands 21 pixels high from the top of kMembers: slot 2 starts at 65 + 21 * 2 = 107,
// before shrinking. Drawing, restoring and hit testing share this rectangle, so they stay in step.
// kMembers is 213 pixels high, room for ten rows.
CRect CUseItemDlg::RowRect(int slot) {
    return Shrink(CRect::FromSize(kMembers.left, kMembers.top + 21 * slot, kMembers.Width(), 21), 2,
                  1);
}

int CUseItemDlg::RowAt(int x, int y) {
    for (int slot = 0; slot < CArmy::kSlots; ++slot)
        if (RowRect(slot).Contains(x, y)) return slot;
    return -1;
}

// Slot 0 is selected from the start, even when it is empty, so callers must be ready for 999
// before the mouse has moved.
int CUseItemDlg::SelectedWarrior() const {
    const CArmy* army = Army();
    if (!army || m_Select < 0 || m_Select >= CArmy::kSlots) return 999;
    return m_Game->GetWarrior(army->m_Members[m_Select]) ? army->m_Members[m_Select] : 999;
}

bool CUseItemDlg::Create() {
    if (!Begin(res::kUsedItem)) return false;
    AddButton("cancel", {233, 13, 302, 31}, 2);
    m_Picture = Item() ? LoadSurface(res::NameOf(res::kItemPicture, Item()->m_Id)) : nullptr;
    // A release that belongs to a press made before the dialog opened must not confirm anything.
    m_Down = false;
    return true;
}

void CUseItemDlg::DrawRow(CSurface& back, int slot) {
    const CArmy* army = Army();
    const CWarrior* w = army ? m_Game->GetWarrior(army->m_Members[slot]) : nullptr;
    if (!w) return;
    CRect r = RowRect(slot);
    // The highlight goes first, because it would cover the name.
    if (slot == m_Select) back.FillRect(OnScreen(r), kSelectedRow);
    Outlined(back, w->m_Name, r, kCentred);
}

void CUseItemDlg::DrawDetail(CSurface& back) {
    const CItem* it = Item();
    if (!it) return;
    if (it->m_Kind == CItem::kAbility) {
        const CWarrior* w = m_Game->GetWarrior(SelectedWarrior());
        if (!w) return;
        int value = it->CurrentValue(w);
        std::string text = it->EffectName() + "\n\n";
        // Always ten marks: a value of 7 gives seven filled and three hollow ones, and a value
        // above 10 still fills just ten.
        for (int i = 1; i <= 10; ++i) text += i <= value ? "■"_b5 : "□"_b5;
        CRect r = kDetail;
        r.top += 20;
        r.bottom += 20;
        Outlined(back, text, r, DT_CENTER, kGold);
    } else if (it->m_Kind == CItem::kTechnique) {
        const CMazic* m = m_Game->GetMazic(m_Teach);
        if (m) Tagged(back, "<DEC680>" + m->m_Name, kDetail, kCentred);
    }
}

void CUseItemDlg::DrawContent(CSurface& back) {
    const CItem* it = Item();
    if (!it) return;
    if (m_Picture) Picture(back, m_Picture.get(), kPicture.left, kPicture.top, false);
    Tagged(back, "<DEC680>" + it->m_Name, kTitle, kCentred);
    // A long description is drawn smaller so that it stays inside its line.
    Tagged(back, "<DEC680>" + it->m_Text, kText, kCentred,
           FittingFont(it->m_Text, kText.Width() - 4));
    for (int slot = 0; slot < CArmy::kSlots; ++slot) DrawRow(back, slot);
    DrawDetail(back);
}

void CUseItemDlg::OnMove(int x, int y) {
    if (CDrawnButton* cancel = Button(2); cancel && cancel->Hit(x, y)) return;
    int slot = RowAt(x, y);
    const CArmy* army = Army();
    // Empty slots cannot be selected, and moving within the selected row costs no repaint.
    if (slot < 0 || slot == m_Select || !army || !m_Game->GetWarrior(army->m_Members[slot])) return;
    CSurface* back = GetBackSurface();
    if (!back) return;
    int old = m_Select;
    // Set before the loop, because DrawRow compares with m_Select: the old row loses its highlight
    // and the new one gains it.
    m_Select = slot;
    for (int row : {old, slot}) {
        if (row < 0 || row >= CArmy::kSlots) continue;
        Restore(*back, RowRect(row));
        DrawRow(*back, row);
        PresentRect(RowRect(row));
    }
    const CItem* it = Item();
    if (it && it->m_Kind == CItem::kAbility) {
        // The detail area is drawn 20 pixels lower than its frame; both are cleared.
        CRect area{kDetail.left, kDetail.top, kDetail.right, kDetail.bottom + 20};
        // The lowered area would reach y = 278 + 20 = 298; it is cut so that the lowest four pixel
        // rows of the dialog are not touched.
        area.bottom = std::min(area.bottom, m_DialogHeight - 4);
        Restore(*back, area);
        DrawDetail(*back);
        PresentRect(area);
    }
}

void CUseItemDlg::OnPress(int, int) { m_Down = true; }

void CUseItemDlg::OnRelease(int, int) {
    if (!m_Down) return;
    m_Down = false;
    const CItem* it = Item();
    int warrior = SelectedWarrior();
    if (!it || warrior == 999) return;  // nobody to give it to
    if (it->m_Kind != CItem::kTechnique) {
        EndDialog(1);
        return;
    }
    // With no technique drawn the click does nothing and the dialog stays open.
    if (!m_Teach) return;
    CTeachWazaDlg slots(this, warrior, it->m_WazaGrade, m_MainWnd);
    // Result 1 with a slot completes the choice and 0 closes this dialog as well; any other
    // outcome returns here, so that another member can be picked.
    int result = slots.DoModal();
    if (result == 1 && slots.SelectedSlot() >= 0) {
        m_WazaSlot = slots.SelectedSlot();
        EndDialog(1);
    } else if (result == 0) {
        EndDialog(0);
    }
}

}  // namespace valdane
