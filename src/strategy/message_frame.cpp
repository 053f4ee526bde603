/*
 * Paints the map screen's bottom panel and answers which menu row lies under a point. The setters
 * store the new text, face or menu before they try to draw, so whatever could not be shown at once
 * appears with the next DrawAll. The text and menu areas are repainted by restoring the
 * background, tinting it and drawing on top; the setters then present just that rectangle, while
 * DrawAll leaves presenting to its caller. Drawing and hit testing take their rows from HitRects,
 * which keeps the visible entries and the clickable ones the same.
 */
#include "strategy/message_frame.h"

#include <algorithm>

#include "data/resource_names.h"
#include "data/warrior.h"
#include "platform/font.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/scene.h"
#include "present/text.h"

namespace valdane {

namespace {

CRect Offset(CRect r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

CMessageFrame::CMessageFrame(CScene* owner) : m_Owner(owner) {}

CMessageFrame::~CMessageFrame() = default;

bool CMessageFrame::Create(CSurface* target, const CSurface* source) {
    m_Target = target;
    m_Source = source;
    m_Frame = LoadSurface(res::kMainDownFrame);
    // An empty picture counts as a failed load. Dropping it makes CanDraw false, and every drawing
    // method relies on that test before it dereferences the target or the frame.
    if (!m_Frame || m_Frame->IsEmpty()) {
        m_Frame.reset();
        return false;
    }
    m_Frame->SetColorKey(kMagentaKey);
    m_FrameRect = m_Frame->Rect();
    return true;
}

void CMessageFrame::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
}

void CMessageFrame::Release() {
    m_Frame.reset();
    m_Target = nullptr;
    m_Source = nullptr;
}

CRect CMessageFrame::OnScreen(CRect panelRect) const { return Offset(panelRect, m_X, m_Y); }

CMainWnd* CMessageFrame::Window() const {
    if (m_Owner && m_Owner->MainWnd()) return m_Owner->MainWnd();
    return TheMainWnd();
}

CFontFace* CMessageFrame::TextFont() const {
    CMainWnd* wnd = Window();
    if (wnd && wnd->Font()) return wnd->Font();
    return GameFont(12);
}

void CMessageFrame::PresentPart(CRect panelRect) {
    CRect r = OnScreen(panelRect);
    if (m_Owner)
        m_Owner->Present(&r);
    else if (CMainWnd* wnd = TheMainWnd())
        wnd->Present(&r);
}

// The screen rectangle serves as both destination and source area, so the source picture must be
// laid out in screen coordinates like the target. Restoring first keeps the tint from building up
// over repeated redraws. Callers check CanDraw beforehand, since the target is dereferenced here.
void CMessageFrame::EraseTinted(CRect panelRect) {
    CRect r = OnScreen(panelRect);
    if (m_Source) FastCopy(*m_Target, r.left, r.top, *m_Source, r, false);
    Tint50(*m_Target, r);
}

bool CMessageFrame::DrawAll(const CRect* clip) {
    if (!CanDraw()) return true;
    CRect panel = OnScreen(m_FrameRect);
    // The clip only decides whether to draw at all; a panel it touches is redrawn whole.
    if (clip && Intersect(*clip, panel).IsEmpty()) return true;
    if (m_Source) FastCopy(*m_Target, panel.left, panel.top, *m_Source, panel, false);
    FastCopy(*m_Target, panel.left, panel.top, *m_Frame, m_Frame->Rect(), true);
    Tint50(*m_Target, OnScreen(kTextRect));
    Tint50(*m_Target, OnScreen(kMenuRect));
    DrawTextArea();
    DrawMenuArea();
    DrawFace();
    return true;
}

void CMessageFrame::DrawTextArea() {
    if (!CanDraw()) return;
    EraseTinted(kTextRect);
    CTextDC dc(m_Target, TextFont(), kWhite);
    DrawOutlinedText(dc, m_Text, OnScreen(kTextDrawRect), DT_LEFT | DT_TOP);
}

// Record number 999 stands for no face. A picture of exactly 76 by 92 pixels (90 - 14 by 105 - 13)
// is copied as it is, and one of another size is stretched to fit. On false the pixels of the face
// area stay untouched.
bool CMessageFrame::DrawFace() {
    if (!CanDraw() || !m_Face || m_Face->m_Face == 999) return false;
    std::unique_ptr<CSurface> picture = LoadSurface(res::NameOf(res::kWarriorFace, m_Face->m_Face));
    if (!picture || picture->IsEmpty()) return false;
    CRect r = OnScreen(kFaceRect);
    if (picture->Width() == r.Width() && picture->Height() == r.Height())
        FastCopy(*m_Target, r.left, r.top, *picture, picture->Rect(), false);
    else
        StretchCopy(*m_Target, r, *picture, picture->Rect(), false);
    return true;
}

const CRect* CMessageFrame::HitRects() const {
    return m_Menu.count == 4 ? kRows4.data() : kRows3.data();
}

// One step of the highlight's swing between 0 and 100. The turn happens on the step that
// overshoots, so each end is held for two steps: 90, 100, 100 (clamped from 110), 90.
void CMessageFrame::AdvancePulse() {
    if (m_PulseRising) {
        m_Pulse += 10;
        if (m_Pulse > 100) {
            m_Pulse = 100;
            m_PulseRising = 0;
        }
    } else {
        m_Pulse -= 10;
        if (m_Pulse < 0) {
            m_Pulse = 0;
            m_PulseRising = 1;
        }
    }
}

void CMessageFrame::DrawMenuArea() {
    if (!CanDraw()) return;
    EraseTinted(kMenuRect);
    CTextDC dc(m_Target, TextFont(), kWhite);
    const CRect* rows = HitRects();
    int count = std::min(m_Menu.count, CFrameMessage::kMaxItems);
    for (int i = 0; i < count; ++i) {
        CRect r = OnScreen(rows[i]);
        if (i == m_Menu.hover) {
            // Green and blue run from 255 at pulse 0 down to 155 at pulse 100. The pulse moves on
            // only when a hovered row is drawn, so its speed depends on how often the menu is
            // redrawn.
            m_Target->FillRect(r, ColorTo565(RGB(0, 255 - m_Pulse, 255 - m_Pulse)));
            AdvancePulse();
        }
        DrawOutlinedCentered(dc, m_Menu.items[static_cast<size_t>(i)].label, r);
    }
}

bool CMessageFrame::SetText(std::string_view text) {
    m_Text = std::string(text);
    if (!CanDraw()) return false;
    DrawTextArea();
    PresentPart(kTextRect);
    return true;
}

bool CMessageFrame::SetSpeaker(CWarrior* warrior) {
    if (!warrior) return false;
    // The panel keeps the bare pointer and reads it again on later redraws, so the warrior must
    // outlive its use here.
    m_Face = warrior;
    if (!DrawFace()) return false;
    PresentPart(kFaceRect);
    return true;
}

bool CMessageFrame::SetMessage(const CFrameMessage* menu) {
    if (!menu) return false;
    // A menu may be handed its own copy (the panel redrawing what it shows).
    if (menu != &m_Menu) m_Menu = *menu;
    if (m_Menu.count <= 0) return false;
    if (!CanDraw()) return false;
    DrawMenuArea();
    PresentPart(kMenuRect);
    return true;
}

void CMessageFrame::ClearChoices() {
    m_Menu.Clear();
    if (!CanDraw()) return;
    EraseTinted(kMenuRect);
    PresentPart(kMenuRect);
}

int CMessageFrame::HitChoice(int x, int y) const {
    // The rows are in panel coordinates, so the panel's position comes off first. With the panel
    // at (5, 360) and three items, the screen point (535, 420) becomes (530, 60) and hits row 1.
    int px = x - m_X, py = y - m_Y;
    const CRect* rows = HitRects();
    int count = std::min(m_Menu.count, CFrameMessage::kMaxItems);
    for (int i = 0; i < count; ++i)
        if (rows[i].Contains(px, py)) return i;
    return -1;
}

}  // namespace valdane
