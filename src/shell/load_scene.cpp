#include "shell/load_scene.h"

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "data/resource_names.h"
#include "platform/font.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/screen.h"
#include "present/shell_scenes.h"
#include "present/text.h"
#include "strategy/main_map_scene.h"
#include "strategy/save_load_dlg.h"

namespace valdane {

namespace {

constexpr CRect kTitleRect{0, 30, 640, 80};
constexpr int kTitlePixels = 32;
constexpr std::uint32_t kGold = RGB(0xDE, 0xC6, 0x80);

}  // namespace

CLoadScene::CLoadScene(CMainWnd* wnd, std::unique_ptr<CScene> returnScene)
    : CScene(wnd), m_ReturnScene(std::move(returnScene)) {}

CLoadScene::~CLoadScene() = default;

bool CLoadScene::Enter(int, int) {
    if (!m_Game || !m_MainWnd) return false;
    m_MainWnd->SetTimerInterval(100);
    m_Background = LoadSurface(res::kLoadBg);
    if (!m_Background) return false;
    m_Background->SetColorKey(0);
    // The picture carries no title: the screen names itself.
    CFontFace* font = GameFont(kTitlePixels);
    CTextDC dc(m_Background.get(), font ? font : m_MainWnd->Font(), kGold);
    DrawOutlinedTextColor(dc, "讀取遊戲進度"_b5, kTitleRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                          kGold);
    DrawBackground(nullptr);
    FadeScreen(1, m_MainWnd);
    Present(nullptr);

    // The dialog loads the slot itself and keeps the campaign as it was when the file is
    // refused: the player chooses again or cancels.
    CSaveLoadDlg dlg(this, CSaveLoadDlg::kLoad, m_MainWnd);
    int result = dlg.DoModal();
    if (result == 1) {
        m_Loaded = true;
        ToMap();
    } else if (result == 2) {
        Back();
    }
    // 0: the window is closing, the program ends on this screen.
    return true;
}

void CLoadScene::ToMap() {
    CGameMain& g = *m_Game;
    // Nothing of a screen the campaign came from goes with it to the map.
    g.m_NewsQueue.Clear();
    g.m_CommandMenu.Clear();
    g.m_ReturnScene = nullptr;
    g.m_WarWon = 0;
    g.m_CastleTaken = 0;
    for (int& v : g.m_ScriptVars) v = -1;
    g.m_FromLoad = 1;
    g.m_FromWar = 0;
    g.m_FromScript = 0;
    CMainWnd* wnd = m_MainWnd;
    m_Left = true;
    Leave(0);
    wnd->SetScene(std::make_unique<CMainMapScene>(wnd), 4, 0);
}

void CLoadScene::Back() {
    FadeScreen(0, m_MainWnd);
    CMainWnd* wnd = m_MainWnd;
    std::unique_ptr<CScene> next = m_ReturnScene ? std::move(m_ReturnScene) : MakeTitleScene(wnd);
    m_Left = true;
    Leave(0);
    wnd->SetScene(std::move(next), 4, 0);
}

int CLoadScene::OnLButtonDown(int, int) {
    if (m_Left) return 0;
    if (m_Loaded) {
        FadeScreen(0, m_MainWnd);
        ToMap();
    } else {
        Back();
    }
    return 0;
}

}  // namespace valdane
