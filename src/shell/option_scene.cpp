/*
 * Runs the whole visit inside Enter: the dialog is modal, so its result is handled and the title
 * is already set as the next scene when Enter returns.
 */
#include "shell/option_scene.h"

#include <memory>

#include "campaign/game_main.h"
#include "data/resource_names.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/screen.h"
#include "present/shell_scenes.h"
#include "shell/option_defaults.h"
#include "strategy/commands_options.h"

namespace valdane {

COptionScene::COptionScene(CMainWnd* wnd) : CScene(wnd) {}

bool COptionScene::Enter(int, int) {
    if (!m_Game || !m_MainWnd) return false;
    m_MainWnd->SetTimerInterval(100);
    m_Background = LoadSurface(res::kOptionBg);
    if (!m_Background) return false;
    m_Background->SetColorKey(0);
    // The dialog's picture is on the screen already while it fades in.
    if (std::unique_ptr<CSurface> dlg = LoadSurface(res::kOptionDlg)) {
        // Painted centred into m_Background; if the picture is missing, only the fade goes without
        // it.
        dlg->SetColorKey(kMagentaKey);
        FastCopy(*m_Background, (m_Width - dlg->Width()) / 2, (m_Height - dlg->Height()) / 2, *dlg,
                 dlg->Rect(), true);
    }
    DrawBackground(nullptr);
    FadeScreen(1, m_MainWnd);
    Present(nullptr);

    CGameMain& g = *m_Game;
    // The dialog holds the speed as a flag: 1 for m_NewsWait 1, 0 for anything else, turned back
    // into 1 or 5 below.
    COptionDialog dlg(this, g.m_MusicOn, g.m_PlayMovies, g.m_NewsWait == 1 ? 1 : 0, m_MainWnd);
    int result = dlg.DoModal();
    // The window is closing: the program ends here.
    if (result == 0) return true;
    // Any other result leaves the options untouched and still returns to the title.
    if (result == 1) {
        g.m_MusicOn = dlg.m_Music;
        g.m_PlayMovies = dlg.m_Animation;
        g.m_NewsWait = dlg.m_SpeedFast ? 1 : 5;
        WriteOptionDefaults(g);
    }
    FadeScreen(0, m_MainWnd);
    CMainWnd* wnd = m_MainWnd;
    Leave(0);
    wnd->SetScene(MakeTitleScene(wnd), 4, 0);
    return true;
}

}  // namespace valdane
