/*
 * Supplies the default behaviour of a scene, which draws its background into the window's back
 * buffer and presents it, and chooses the title scene. Without a window, drawing and presenting do
 * nothing, yet still report success.
 */
#include "present/scene.h"

#include "data/resource_names.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/shell_scenes.h"

namespace valdane {

// A null window leaves the game null and the size at 640 x 480.
CScene::CScene(CMainWnd* wnd) : m_MainWnd(wnd) {
    if (wnd) {
        m_Game = wnd->Game();
        m_Width = wnd->m_Width;
        m_Height = wnd->m_Height;
    }
}

CScene::~CScene() = default;

bool CScene::Enter(int, int) {
    m_Background = LoadSurface(res::kConstruction);
    DrawBackground(nullptr);
    Present(nullptr);
    // The result tells whether the picture was loaded; the back buffer is presented either way.
    return m_Background != nullptr;
}

bool CScene::Leave(int) {
    m_Background.reset();
    return true;
}

bool CScene::Present(const CRect* rect) {
    if (m_MainWnd) m_MainWnd->Present(rect);
    return true;
}

bool CScene::DrawBackground(const CRect* rect) {
    CSurface* back = GetBackSurface();
    if (!back || !m_Background) return true;
    // One rectangle serves as source and target, so a partial redraw keeps the picture aligned
    // with the screen.
    CRect r = rect ? *rect : CRect{0, 0, m_Width, m_Height};
    FastCopy(*back, r.left, r.top, *m_Background, r, false);
    return true;
}

CSurface* CScene::GetBackSurface() { return m_MainWnd ? &m_MainWnd->BackBuffer() : nullptr; }
IDisplay* CScene::GetPrimarySurface() { return m_MainWnd ? &m_MainWnd->Display() : nullptr; }
int CScene::OnTimer(unsigned) { return 0; }
int CScene::OnIdle() { return 0; }
int CScene::OnMouseMove(int, int) { return 0; }
int CScene::OnLButtonDown(int, int) { return 0; }
int CScene::OnLButtonUp(int, int) { return 0; }
int CScene::OnLButtonDblClk(int, int) { return 0; }
int CScene::OnRButtonDown(int, int) { return 0; }
int CScene::OnRButtonUp(int, int) { return 0; }
int CScene::OnKeyDown(unsigned) { return 1; }

}  // namespace valdane

namespace valdane {

namespace {
CTitleSceneFactory& TitleFactory() {
    // A local static exists from its first use, whichever source file sets the factory first.
    static CTitleSceneFactory factory;
    return factory;
}
}  // namespace

void SetTitleSceneFactory(CTitleSceneFactory factory) { TitleFactory() = std::move(factory); }

// With no factory set, or one that returns null, the base scene stands in, so the result is never
// null.
std::unique_ptr<CScene> MakeTitleScene(CMainWnd* wnd) {
    if (TitleFactory())
        if (auto s = TitleFactory()(wnd)) return s;
    return std::make_unique<CScene>(wnd);
}

}  // namespace valdane
