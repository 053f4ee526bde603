/*
 * Builds the whole meeting in Enter and then waits for clicks. The stage picture goes into
 * m_Background, both portrait frames are prepared off screen against it, and each frame is copied
 * into it once its slide is over. DrawBackground can therefore restore any part of the screen from
 * that one picture. The spoken lines are drawn on the back surface only, so a repaint from
 * m_Background does not bring them back. m_Step counts the clicks: 0 while the answer is still
 * due, 1 when the next click leaves for the tactic screen.
 */
#include "war/face_to_face.h"

#include "campaign/game_main.h"
#include "core/format.h"
#include "data/resource_names.h"
#include "data/war_lines.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/screen.h"
#include "present/text.h"
#include "war/war_scenes.h"

namespace valdane {

namespace {

constexpr CPoint kEnemyFaceAt{23, 23};
constexpr CPoint kPlayerFaceAt{451, 23};

CRect Offset(CRect r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

CFaceToFaceScene::CFaceToFaceScene(CMainWnd* wnd, const CFighterPair& pair)
    : CScene(wnd), m_Pair(pair) {}

// Needs m_Background to be loaded, since the text box is cut from it. Returns null only when the
// frame picture itself cannot be loaded; a missing warrior or portrait still gives a usable frame.
std::unique_ptr<CSurface> CFaceToFaceScene::PrepareFrame(std::string_view name, CRect textArea,
                                                         CPoint finalPos, int warriorId,
                                                         CPoint faceAt) const {
    std::unique_ptr<CSurface> frame = LoadSurface(name);
    if (!frame) return nullptr;
    frame->SetColorKey(kMagentaKey);
    // The text box shows the stage behind it, darkened and tinted.
    CRect behind = Offset(textArea, finalPos.x, finalPos.y);
    // The stage is taken from where the box will finally stand, so it fits once the slide ends.
    // For the left frame, {107, 20, 504, 114} moved by (24, 100) reads {131, 120, 528, 214}.
    FastCopy(*frame, textArea.left, textArea.top, *m_Background, behind, false);
    Tint50(*frame, textArea);
    // A warrior without a portrait simply shows an empty place.
    const CWarrior* w = m_Game ? m_Game->GetWarrior(warriorId) : nullptr;
    // Face number 999 stands for no portrait.
    if (w && w->m_Face != 999) {
        if (auto face = LoadSurface(Format(res::kWarriorFace.pattern, w->m_Face)))
            FastCopy(*frame, faceAt.x, faceAt.y, *face, face->Rect(), false);
    }
    return frame;
}

bool CFaceToFaceScene::Enter(int, int) {
    if (!m_Game || !m_MainWnd) return false;
    const CWarrior* player = m_Game->GetWarrior(m_Pair.playerWarrior);
    const CWarrior* enemy = m_Game->GetWarrior(m_Pair.enemyWarrior);
    // The styles choose the wording of the challenge and the answer; a warrior who is not found
    // speaks in style 0.
    m_PlayerStyle = player ? player->m_Dialogue : 0;
    m_EnemyStyle = enemy ? enemy->m_Dialogue : 0;
    m_Step = 0;

    m_Background = LoadSurface(res::kFaceToFaceStageBg);
    if (m_Background) m_Background->ClearColorKey();
    if (m_Background) {
        m_LeftFrame =
            PrepareFrame(res::kFaceToFaceLeftFrame, kLeftTextArea, {kLeftPos.left, kLeftPos.top},
                         m_Pair.enemyWarrior, kEnemyFaceAt);
        m_RightFrame =
            PrepareFrame(res::kFaceToFaceRightFrame, kRightTextArea,
                         {kRightPos.left, kRightPos.top}, m_Pair.playerWarrior, kPlayerFaceAt);
    }
    // Leave drops whichever frame did load before the failure is reported.
    if (!m_Background || !m_LeftFrame || !m_RightFrame) {
        Leave(0);
        return false;
    }

    DrawBackground(nullptr);
    Present(nullptr);

    // The slide starts at x = -545, the frame's own width, so the frame begins just outside the
    // left edge and stops at 24.
    SlideImage(*m_LeftFrame, -kLeftPos.Width(), kLeftPos.top, kLeftPos.left, kLeftPos.top,
               m_MainWnd);
    // The keyed copy leaves the stage visible around the frame. Without this step the next
    // DrawBackground would wipe the frame off the screen again.
    FastCopy(*m_Background, kLeftPos.left, kLeftPos.top, *m_LeftFrame, m_LeftFrame->Rect(), true);
    DrawBackground(&kLeftPos);
    Present(&kLeftPos);
    SlideImage(*m_RightFrame, m_Width, kRightPos.top, kRightPos.left, kRightPos.top, m_MainWnd);
    FastCopy(*m_Background, kRightPos.left, kRightPos.top, *m_RightFrame, m_RightFrame->Rect(),
             true);
    DrawBackground(&kRightPos);
    Present(&kRightPos);

    m_EnemyLine = MessageText(WarLine(EWarLine::Challenge, m_EnemyStyle));
    m_PlayerLine.clear();
    Speak(m_EnemyLine, kEnemyLineRect);
    return true;
}

bool CFaceToFaceScene::Leave(int flag) {
    m_LeftFrame.reset();
    m_RightFrame.reset();
    return CScene::Leave(flag);
}

bool CFaceToFaceScene::DrawBackground(const CRect* rect) {
    CSurface* back = GetBackSurface();
    if (!back || !m_Background) return true;
    CRect r = rect ? *rect : CRect{0, 0, m_Width, m_Height};
    // Source and target use the same coordinates, so m_Background has to be laid out as the screen
    // is.
    FastCopy(*back, r.left, r.top, *m_Background, r, false);
    return true;
}

void CFaceToFaceScene::Speak(const std::string& big5, CRect rect) {
    CSurface* back = GetBackSurface();
    if (!back || !m_MainWnd) return;
    rect = Intersect(rect, {0, 0, m_Width, m_Height});
    CTextDC dc(back, m_MainWnd->Font(), kWhite);
    DrawTaggedText(dc, big5, rect, DT_LEFT | DT_WORDBREAK);
    Present(&rect);
}

int CFaceToFaceScene::OnLButtonDown(int, int) {
    if (m_Step == 0) {
        m_Step = 1;
        m_PlayerLine = MessageText(WarLine(EWarLine::Answer, m_PlayerStyle));
        // The answer's area reaches below the screen; the text stays inside the player's box.
        CRect box = Offset(kRightTextArea, kRightPos.left, kRightPos.top);
        // The box is {112, 307, 509, 401} on the screen, which cuts the line's bottom edge from
        // 491 to 401.
        Speak(m_PlayerLine, Intersect(kPlayerLineRect, box));
        return 0;
    }
    m_Step = 0;
    FadeScreen(0, m_MainWnd);
    CMainWnd* wnd = m_MainWnd;
    // No member is touched after this call, because this scene is the one being replaced.
    ChangeScene(this, MakeTacticScene(wnd, m_Pair));
    return 0;
}

std::unique_ptr<CScene> MakeFaceToFaceScene(CMainWnd* wnd, const CFighterPair& pair) {
    return std::make_unique<CFaceToFaceScene>(wnd, pair);
}

}  // namespace valdane
