#pragma once
// The save and load dialog over the five save slots: each slot's header (date, faction, ruler
// and strength) and the face of that faction's ruler are shown while the pointer is over the
// slot. Choosing a slot saves the campaign into it or loads it from it; a failed save or a
// refused load is told in the dialog, which stays open, and neither costs anything: the slot's
// old file and the campaign in memory stay as they were. Result 1: the slot in m_Current was
// saved or loaded; 2: cancelled by the cancel button or the right mouse button; 0: the window
// closed.
#include <memory>
#include <string>

#include "campaign/save_file.h"
#include "strategy/dialog_base.h"

namespace valdane {

class CSaveLoadDlg : public CStrategyDlg {
  public:
    static constexpr int kSlots = CSaveFile::kSlots;
    enum EMode : int { kSave = 0, kLoad = 1 };

    CSaveLoadDlg(CScene* owner, int mode, CMainWnd* wnd = TheMainWnd());

    bool Create() override;
    bool OnClose() override;
    int OnLButtonUp(int x, int y) override;

    static CRect SlotRect(int slot);
    bool IsSave() const { return m_Mode == kSave; }

    // The fields the slots are shown from, read by Create.
    int m_Mode;
    int m_Current = 0;
    std::unique_ptr<CSurface> m_Faces[kSlots];
    CFileInfo m_Infos[kSlots];
    std::uint8_t m_Filled[kSlots] = {};
    // With this set (the default) a chosen slot is saved or loaded here; without it the
    // dialog only returns the slot and the caller runs the save or the load.
    bool m_Perform = true;
    // What the last attempt told the player (Big5), empty when nothing failed.
    std::string m_Message;

  protected:
    void DrawContent(CSurface& back) override;
    void OnMove(int x, int y) override;

  private:
    void ReadSlot(int slot);
    void DrawHeader(CSurface& back, int slot, bool moved);
    void RedrawInfo(int slot, bool moved);
    void Choose(int slot);
};

// The player's words for why a save could not be written (the reason CSaveFile gives).
std::string SaveFailureText(const std::string& why);

}  // namespace valdane
