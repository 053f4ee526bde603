#pragma once
// CFaceToFaceScene: before a field battle of a newly chosen pair the two warriors meet. The
// enemy's portrait frame slides in from the left, the player's from the right; the enemy
// speaks his challenge, the first click brings the player's answer and the second fades out
// into the tactic screen. It changes nothing in the war.
#include <memory>
#include <string>
#include <string_view>

#include "core/geometry.h"
#include "present/scene.h"
#include "war/war_scenes.h"

namespace valdane {

class CFaceToFaceScene final : public CScene {
  public:
    CFaceToFaceScene(CMainWnd* wnd, const CFighterPair& pair);

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    bool DrawBackground(const CRect* rect) override;
    int OnLButtonDown(int x, int y) override;

    const CFighterPair& Pair() const { return m_Pair; }
    int Step() const { return m_Step; }
    // The lines as they are drawn (Big5, line feeds for "#n").
    const std::string& EnemyLine() const { return m_EnemyLine; }
    const std::string& PlayerLine() const { return m_PlayerLine; }

    // The frames' text areas (in the frame), their final places on the screen, and where
    // the two lines are drawn.
    static constexpr CRect kLeftTextArea{107, 20, 504, 114};
    static constexpr CRect kRightTextArea{39, 20, 436, 114};
    static constexpr CRect kLeftPos{24, 100, 569, 226};
    static constexpr CRect kRightPos{73, 287, 618, 413};
    static constexpr CRect kEnemyLineRect{150, 135, 513, 203};
    static constexpr CRect kPlayerLineRect{126, 319, 496, 491};

  private:
    std::unique_ptr<CSurface> PrepareFrame(std::string_view name, CRect textArea, CPoint finalPos,
                                           int warriorId, CPoint faceAt) const;
    void Speak(const std::string& big5, CRect rect);

    CFighterPair m_Pair;
    int m_PlayerStyle = 0;
    int m_EnemyStyle = 0;
    int m_Step = 0;
    std::unique_ptr<CSurface> m_LeftFrame;
    std::unique_ptr<CSurface> m_RightFrame;
    std::string m_EnemyLine;
    std::string m_PlayerLine;
};

}  // namespace valdane
