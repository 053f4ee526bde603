/*
 * Runs a drawn dialog as a scene on top of the current one. DoModal pushes the dialog, lets Create
 * prepare the picture, saves the back buffer beneath it and pumps messages until EndDialog clears
 * m_Running or the window is closing. It then restores the saved area, pops the dialog and returns
 * m_Result.
 */
#include "present/popup_dialog.h"

#include "present/image_catalog.h"
#include "present/main_wnd.h"

namespace valdane {

CPopupDialog::CPopupDialog(CScene* owner, CMainWnd* wnd) : CScene(wnd), m_Owner(owner) {}

CPopupDialog::~CPopupDialog() = default;

int CPopupDialog::OnTimer(unsigned) { return 0; }
int CPopupDialog::OnIdle() { return 1; }
int CPopupDialog::OnMouseMove(int, int) { return 1; }
int CPopupDialog::OnLButtonDown(int, int) { return 1; }
int CPopupDialog::OnLButtonUp(int, int) { return 1; }
int CPopupDialog::OnLButtonDblClk(int, int) { return 0; }
int CPopupDialog::OnRButtonDown(int, int) {
    EndDialog(2);
    return 1;
}
int CPopupDialog::OnRButtonUp(int, int) { return 0; }
int CPopupDialog::OnKeyDown(unsigned) { return 1; }

bool CPopupDialog::OnClose() { return true; }

// Composes into the back buffer only; nothing is presented here.
bool CPopupDialog::Draw() {
    CSurface* back = GetBackSurface();
    if (!back || !m_Background) return false;
    FastCopy(*back, m_X, m_Y, *m_Background, m_Background->Rect(), true);
    return true;
}

// Only marks the end: the loop in DoModal still finishes the current message and one OnIdle call
// before it leaves.
void CPopupDialog::EndDialog(int result) {
    m_Result = result;
    m_Running = 0;
}

int CPopupDialog::GetResult() { return m_Result; }
bool CPopupDialog::Create() { return true; }

bool CPopupDialog::LoadDialogImage(std::string_view name) {
    m_Background = LoadSurface(name);
    if (!m_Background) return false;
    m_Background->SetColorKey(kMagentaKey);
    m_DialogWidth = m_Background->Width();
    m_DialogHeight = m_Background->Height();
    int clientWidth = m_MainWnd ? m_MainWnd->m_Width : 640,
        clientHeight = m_MainWnd ? m_MainWnd->m_Height : 480;
    // A 300 x 200 picture on the 640 x 480 window lies at (170, 140); ToDialogCoords then turns
    // the screen point (180, 150) into (10, 10).
    m_X = (clientWidth - m_DialogWidth) / 2;
    m_Y = (clientHeight - m_DialogHeight) / 2;
    m_Width = m_DialogWidth;
    m_Height = m_DialogHeight;
    return true;
}

void CPopupDialog::ToDialogCoords(CPoint* point) const {
    point->x -= m_X;
    point->y -= m_Y;
}

int CPopupDialog::DoModal() {
    CMainWnd* wnd = m_MainWnd;
    if (!wnd || !wnd->PushModal(this)) return 0;
    if (Create() != true) {
        wnd->PopModal(this);
        if (wnd->Observer()) wnd->Observer()->OnDialogEnded(*this, 0);
        return 0;
    }
    // Set after Create, so an EndDialog called from Create does not keep the loop from starting.
    m_Running = 1;
    CSurface& back = wnd->BackBuffer();
    CRect area = CRect::FromSize(m_X, m_Y, m_DialogWidth, m_DialogHeight);
    // Create has set the position and size by now, and Draw has not yet covered the area.
    m_SaveUnder = std::make_unique<CSurface>(m_DialogWidth, m_DialogHeight);
    FastCopy(*m_SaveUnder, 0, 0, back, area, false);
    Draw();
    while (m_Running) {
        CMessage msg;
        // Looks without removing, so that a close, destroy or quit message stays queued for the
        // loops outside this one.
        if (wnd->PeekMessage(msg, false)) {
            if (msg.message == WM_DESTROY || msg.message == WM_CLOSE) {
                EndDialog(0);
                break;
            }
            if (msg.message == WM_QUIT) {
                // The quit stays queued for the outer loop; the window is going away.
                m_Result = 0;
                break;
            }
            wnd->PeekMessage(msg, true);
            wnd->DispatchMessage(msg);
        }
        OnIdle();
    }
    // The back buffer is restored before it is presented, which takes the dialog off the screen as
    // well.
    FastCopy(back, m_X, m_Y, *m_SaveUnder, m_SaveUnder->Rect(), false);
    wnd->Present(&area);
    OnClose();
    wnd->PopModal(this);
    if (wnd->Observer()) wnd->Observer()->OnDialogEnded(*this, m_Result);
    return m_Result;
}

}  // namespace valdane
