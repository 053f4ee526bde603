#pragma once
// CNewGameScene: the choice of the country to play. The map shows every country; the one
// under the pointer is lit. A click on it brings its ruler in, with his face and his
// faction's account in the lower frame, and asks for the decision: "決定" starts the new
// campaign (the ruler's voice, the faction's opening script, then the map), "取消" goes back to
// the choice. A country whose campaign needs more finished campaigns than the player has
// (m_SelectTurns above m_ClearCount) is refused, unless Shift was pressed for that click.
#include <cstdint>
#include <memory>
#include <string>

#include "core/geometry.h"
#include "present/scene.h"

namespace valdane {

class CArmy;
class CCountry;
class CSoundPlayer;

class CNewGameScene : public CScene {
  public:
    enum EState : int { kChoosing = 0, kConfirming = 1, kRefused = 2 };
    static constexpr int kNone = 999;
    static constexpr CRect kOkRect{512, 389, 601, 419};
    static constexpr CRect kCancelRect{512, 419, 601, 449};
    static constexpr CPoint kDownFramePos{0, 362};
    // The map between the two frames: countries are chosen only there.
    static constexpr CRect kMapRect{0, 64, 640, 362};
    static constexpr CRect kFaceRect{14, 375, 90, 467};
    static constexpr CRect kTextRect{110, 381, 494, 462};
    // In the lower frame: the instruction and the name under the pointer while choosing; the
    // faction's name and its account while confirming.
    static constexpr CRect kInstructionRect{110, 381, 494, 401};
    static constexpr CRect kHoverRect{110, 405, 494, 425};
    static constexpr CRect kNameRect{110, 381, 494, 397};
    static constexpr CRect kAccountRect{110, 400, 494, 462};
    // The ruler's figure stands above the lower frame, on the side it came in from.
    static constexpr int kFigureMargin = 16;
    // A Shift pressed this long before a click still counts for it.
    static constexpr std::uint32_t kShiftHoldMs = 1500;

    explicit CNewGameScene(CMainWnd* wnd = TheMainWnd());
    ~CNewGameScene() override;

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;
    int OnRButtonDown(int x, int y) override;
    int OnKeyDown(unsigned virtualKey) override;

    // The country a player may pick at a screen point, kNone for none.
    int CandidateAt(int x, int y);
    // Whether the country may be chosen with the player's finished campaigns.
    bool Unlocked(const CCountry& c) const;
    // The line under the instruction while the pointer is on a country.
    static std::string HoverText(const CCountry& c, const CArmy& a);

    int State() const { return m_State; }
    int Hovered() const { return m_Hovered; }
    const std::string& Instruction() const { return m_Instruction; }

  private:
    void DrawFrames();
    void DrawLowerText();
    void Highlight(int country);
    void Refuse();
    void Confirm(int country);
    void BackToChoice();
    void Start();
    void PlayVoice(int country);
    bool ShiftHeld() const;

    int m_Hovered = kNone;
    int m_Chosen = kNone;
    int m_State = kChoosing;
    std::unique_ptr<CSurface> m_CleanMap;
    std::unique_ptr<CSurface> m_UpFrame;
    std::unique_ptr<CSurface> m_DownFrame;
    std::string m_Instruction;
    std::unique_ptr<CSoundPlayer> m_Music;
    int m_MusicSlot = 0;
    bool m_ShiftSeen = false;
    std::uint32_t m_ShiftSeenAt = 0;
    bool m_Left = false;
};

}  // namespace valdane
