/*
 * Runs the dialog in which a save slot is previewed and chosen. Create reads the header of each
 * slot into the arrays, and pointer moves only redraw from them without touching the files again.
 * A released slot button leads to Choose, which saves, loads or hands the slot back to the caller.
 * A failure becomes a message that takes the place of the header until the pointer reaches another
 * slot.
 */
#include "strategy/save_load_dlg.h"

#include <cerrno>
#include <cstring>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/resource_names.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"

namespace valdane {

namespace {

constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr int kCancel = 2;
// The slot buttons have the ids 0..4, the cancel button 2 as well: the cancel button is told
// apart by being the first button.
constexpr CRect kCancelRect{221, 17, 290, 35};
constexpr CRect kTitleRect{17, 13, 214, 37};  // the title plaque, left of the cancel button
constexpr CRect kFaceRect{16, 45, 88, 135};
constexpr CRect kInfoRect{96, 45, 297, 136};
constexpr std::string_view kSlotLabels[] = {"１號記錄資料"_b5, "２號記錄資料"_b5, "３號記錄資料"_b5,
                                            "４號記錄資料"_b5, "５號記錄資料"_b5};

// The reason arrives as text, not as an error number, so it is compared with the system's own
// wording for that error. A reason worded otherwise matches nothing and ends in the general
// message of SaveFailureText.
bool Is(const std::string& why, int error) { return why == std::strerror(error); }

}  // namespace

std::string SaveFailureText(const std::string& why) {
    if (Is(why, ENOSPC) || Is(why, EFBIG) || Is(why, EDQUOT)) return std::string("磁碟空間不足"_b5);
    if (Is(why, EROFS) || Is(why, EACCES) || Is(why, EPERM))
        return std::string("記錄資料夾無法寫入"_b5);
    if (Is(why, ENOENT) || Is(why, ENOTDIR)) return std::string("找不到記錄資料夾"_b5);
    return std::string("寫入時發生錯誤"_b5);
}

CSaveLoadDlg::CSaveLoadDlg(CScene* owner, int mode, CMainWnd* wnd)
    : CStrategyDlg(owner, wnd), m_Mode(mode) {}

CRect CSaveLoadDlg::SlotRect(int slot) {
    static constexpr CRect kRects[kSlots] = {{19, 147, 295, 174},
                                             {19, 175, 295, 202},
                                             {19, 203, 295, 230},
                                             {19, 231, 295, 258},
                                             {19, 258, 295, 285}};
    // A slot out of range yields a default rectangle instead of reading past the table.
    return slot >= 0 && slot < kSlots ? kRects[slot] : CRect{};
}

void CSaveLoadDlg::ReadSlot(int slot) {
    // The slot is marked empty first, so each early return below leaves it unfilled and without a
    // face. DrawHeader and Choose trust m_Filled to tell whether m_Infos holds a usable header.
    m_Filled[slot] = 0;
    m_Faces[slot].reset();
    CFileInfo info;
    if (!m_Game || !CSaveFile::ReadHeader(*m_Game, slot, info)) return;
    // A header of another version or kind is treated like an empty slot: it is not shown and
    // cannot be chosen for loading.
    if (info.m_Version != CFileInfo::kVersion || info.m_Kind != CFileInfo::kKind) return;
    m_Infos[slot] = info;
    m_Filled[slot] = 1;
    // The face is that of the faction's ruler in the campaign held now, which may differ
    // from the ruler named in the file.
    if (const CArmy* army = m_Game->GetArmy(info.m_PlayerArmy))
        m_Faces[slot] = FacePicture(m_Game, army->m_Ruler);
}

bool CSaveLoadDlg::Create() {
    if (!Begin(res::kSaveLoadDlg)) return false;
    // The cancel button has to be added first and the slots after it in order, because OnLButtonUp
    // works out the slot from the button's position in the list.
    AddButton("cancel", kCancelRect, kCancel);
    for (int i = 0; i < kSlots; ++i) AddButton("data", SlotRect(i), i);
    for (int i = 0; i < kSlots; ++i) ReadSlot(i);
    m_Message.clear();
    return true;
}

// Only the pictures are given up; m_Current stays readable for the caller once the dialog has
// ended.
bool CSaveLoadDlg::OnClose() {
    CStrategyDlg::OnClose();
    for (auto& face : m_Faces) face.reset();
    return true;
}

void CSaveLoadDlg::DrawHeader(CSurface& back, int slot, bool moved) {
    // Six lines of the window font need 78 of the area's 91 pixels.
    CRect text = Shrink(kInfoRect, 10, 5);
    // A pending message replaces the whole header, so neither the face nor the slot's data is
    // drawn beside it.
    if (!m_Message.empty()) {
        Outlined(back, m_Message, text, DT_CENTER);
        return;
    }
    if (slot < 0 || slot >= kSlots || !m_Filled[slot]) return;
    // The face is copied without scaling and cut to the area of 72 by 90 pixels (88 - 16 by 135 -
    // 45) if it is larger.
    if (m_Faces[slot])
        FastCopy(back, kFaceRect.left + m_X, kFaceRect.top + m_Y, *m_Faces[slot],
                 {0, 0, std::min(m_Faces[slot]->Width(), kFaceRect.Width()),
                  std::min(m_Faces[slot]->Height(), kFaceRect.Height())},
                 false);
    const CFileInfo& i = m_Infos[slot];
    // The fourth line is spaced differently once the pointer has moved.
    std::string_view pattern =
        moved ? "%d年%d月\n國名　%s\n君主　%s\n總國力 %d　總國數 %d\n武將數　%d\n士兵數　%d"_b5
              : "%d年%d月\n國名　%s\n君主　%s\n總國力　%d  總國數　%d\n武將數　%d\n士兵數　%d"_b5;
    Outlined(back,
             Format(pattern, i.m_Year, i.m_Month, i.m_ArmyName, i.m_RulerName, i.m_Power,
                    i.m_Countries, i.m_Members, i.m_Soldiers),
             text, DT_CENTER);
}

void CSaveLoadDlg::DrawContent(CSurface& back) {
    DrawHeader(back, m_Current, false);
    Tagged(back, IsSave() ? "<DEC680>儲存遊戲進度"_b5 : "<DEC680>讀取遊戲進度"_b5, kTitleRect,
           kCentred);
    for (int i = 0; i < kSlots; ++i) Outlined(back, kSlotLabels[i], SlotRect(i), kCentred);
}

void CSaveLoadDlg::RedrawInfo(int slot, bool moved) {
    CSurface* back = GetBackSurface();
    if (!back || !m_Background) return;
    // Both areas are restored even if only one will be filled, since an empty slot or a message
    // draws no face and the previous one would remain. The rectangle presented below spans both
    // areas and the gap between them.
    Restore(*back, kInfoRect);
    Restore(*back, kFaceRect);
    DrawHeader(*back, slot, moved);
    PresentRect({kFaceRect.left, kFaceRect.top, kInfoRect.right, kInfoRect.bottom});
}

void CSaveLoadDlg::OnMove(int x, int y) {
    for (int i = 0; i < kSlots; ++i) {
        // The slot already shown is skipped, which saves redraws and keeps a failure message
        // readable while the pointer stays on it. Leaving the slots altogether changes nothing, so
        // the last one remains displayed.
        if (!SlotRect(i).Contains(x, y) || i == m_Current) continue;
        m_Message.clear();
        RedrawInfo(i, true);
        m_Current = i;
        return;
    }
}

void CSaveLoadDlg::Choose(int slot) {
    if (!IsSave() && !m_Filled[slot]) return;  // an empty slot has nothing to load
    // Set before any result is returned, as the caller reads the chosen slot from here.
    m_Current = slot;
    // When the dialog is not to do the work itself, or has no campaign to work on, result 1 only
    // means that a slot was chosen.
    if (!m_Perform || !m_Game) {
        EndDialog(1);
        return;
    }
    if (IsSave()) {
        std::string why;
        if (CSaveFile::Save(*m_Game, slot, &why)) {
            // Reads the file just written back in, so the stored header and face match the slot's
            // new content.
            ReadSlot(slot);
            EndDialog(1);
            return;
        }
        m_Message = Format("%s無法儲存\n%s\n原有的記錄資料未被更動"_b5,
                           std::string(kSlotLabels[slot]), SaveFailureText(why));
    } else {
        if (CSaveFile::Load(*m_Game, slot)) {
            EndDialog(1);
            return;
        }
        m_Message =
            Format("%s已損壞\n無法讀取\n目前的遊戲繼續進行"_b5, std::string(kSlotLabels[slot]));
    }
    // Reached only after a failure: the dialog stays open, shows the message, and the player may
    // try again or pick another slot.
    RedrawInfo(slot, true);
}

int CSaveLoadDlg::OnLButtonUp(int x, int y) {
    CPoint p{x, y};
    ToDialogCoords(&p);
    // The first button is the cancel button, then the slots 0..4 (the ids alone do not tell
    // the cancel button from slot 2).
    for (size_t b = 0; b < m_Buttons.size(); ++b) {
        CDrawnButton& button = *m_Buttons[b];
        // The release belongs to the button that holds the capture. If that button does not accept
        // it, nothing is chosen and the dialog stays open.
        if (!button.m_Captured) continue;
        if (!button.OnLButtonUp(p.x, p.y)) return 1;
        // Position 0 is cancel, and any other position is one more than its slot: position 3
        // chooses slot 2.
        if (b == 0)
            EndDialog(2);
        else
            Choose(static_cast<int>(b) - 1);
        return 1;
    }
    return 1;
}

}  // namespace valdane
