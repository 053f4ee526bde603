/*
 * Keeps a button's pressed, captured and hover flags in step with the mouse and draws the matching
 * picture at once. A press on the button starts the capture, moves then follow the pointer on and
 * off it, and the release ends the capture and reports through its result whether a click was
 * made. Hit tests use dialog coordinates; only drawing adds the dialog's corner.
 */
#include "present/drawn_button.h"

#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/popup_dialog.h"

namespace valdane {

CDrawnButton::CDrawnButton(CPopupDialog* dialog, CScene* target)
    : m_Dialog(dialog), m_Target(target) {}

CDrawnButton::CDrawnButton(CPopupDialog* dialog, CScene* target, CRect rect,
                           std::string_view normalName, std::string_view pushName,
                           std::string_view hilightName, int id)
    : m_Dialog(dialog), m_Target(target), m_Rect(rect), m_Id(id) {
    LoadImages(normalName, pushName, hilightName);
}

CDrawnButton::~CDrawnButton() = default;

void CDrawnButton::LoadImages(std::string_view normalName, std::string_view pushName,
                              std::string_view hilightName) {
    auto load = [](std::string_view name) {
        // An empty name or a failed load leaves the picture null; drawing that state then does
        // nothing, and what was drawn before remains.
        auto s = name.empty() ? nullptr : LoadSurface(name);
        if (s) s->SetColorKey(kMagentaKey);
        return s;
    };
    m_Normal = load(normalName);
    m_Push = load(pushName);
    m_Hilight = load(hilightName);
}

void CDrawnButton::DrawPicture(const CSurface* picture) {
    if (!picture || !m_Target) return;
    CSurface* back = m_Target->GetBackSurface();
    if (!back) return;
    int dx = m_Dialog ? m_Dialog->m_X : 0, dy = m_Dialog ? m_Dialog->m_Y : 0;
    // The whole picture is copied at the rectangle's corner, but only the rectangle is presented.
    FastCopy(*back, m_Rect.left + dx, m_Rect.top + dy, *picture, picture->Rect(), true);
    CRect shown{m_Rect.left + dx, m_Rect.top + dy, m_Rect.right + dx, m_Rect.bottom + dy};
    m_Target->Present(&shown);
}

void CDrawnButton::Draw() {
    DrawPicture(m_Pressed ? m_Push.get() : m_Hover ? m_Hilight.get() : m_Normal.get());
}

bool CDrawnButton::OnMouseMove(int x, int y) {
    bool hit = Hit(x, y);
    // Without a capture each move redraws, even when the state is unchanged; during one, only
    // crossing the edge does, and the hover flag keeps its value.
    if (!m_Captured) {
        m_Hover = hit ? 1 : 0;
        DrawPicture(hit ? m_Hilight.get() : m_Normal.get());
        return hit;
    }
    if (hit && !m_Pressed) {
        m_Pressed = 1;
        DrawPicture(m_Push.get());
    } else if (!hit && m_Pressed) {
        m_Pressed = 0;
        DrawPicture(m_Normal.get());
    }
    return hit;
}

bool CDrawnButton::OnLButtonDown(int x, int y) {
    if (!Hit(x, y)) return false;
    m_Pressed = 1;
    m_Captured = 1;
    DrawPicture(m_Push.get());
    if (m_Target && m_Target->MainWnd()) m_Target->MainWnd()->SetCapture();
    return true;
}

bool CDrawnButton::OnLButtonUp(int x, int y) {
    // A release that does not end a press begun on this button is ignored.
    if (!m_Captured) return false;
    m_Captured = 0;
    if (m_Target && m_Target->MainWnd()) m_Target->MainWnd()->ReleaseCapture();
    m_Pressed = 0;
    DrawPicture(m_Normal.get());
    return Hit(x, y);
}

}  // namespace valdane
