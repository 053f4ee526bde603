/*
 * Steps through the close of a campaign by replacing itself: Enter asks the campaign for the next
 * step, and for any step but the movie it installs another scene and is done. Only the movie keeps
 * this scene alive, watched by a timer of 100 ms. The movie's end and a right click both lead to
 * ToTitle, which counts the campaign before reloading its data.
 */
#include "story/ending_scene.h"

#include "campaign/campaign.h"
#include "campaign/game_main.h"
#include "data/resource_names.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/movie_player.h"
#include "present/shell_scenes.h"
#include "story/story_flow.h"

namespace valdane {

CEndingScene::~CEndingScene() = default;

bool CEndingScene::Enter(int, int) {
    if (!m_Game || !m_MainWnd) return true;
    CMainWnd* wnd = m_MainWnd;
    CCampaign campaign(*m_Game);
    CStoryStep step = campaign.EndingStep();
    if (step.kind != CStoryStep::EKind::Movie) {
        std::unique_ptr<CScene> next =
            SceneOfStep(wnd, step, [wnd] { return std::make_unique<CEndingScene>(wnd); });
        // Nothing to show after all: a fresh phase right away.
        if (!next) next = std::make_unique<CEndingScene>(wnd);
        // The factory above captures wnd and not this, so the next phase can still be made after
        // this scene has left.
        Leave(0);
        wnd->SetScene(std::move(next), 4, 0);
        return true;
    }
    // The movie over a black screen; without its file it counts as over at the first tick.
    m_Background = std::make_unique<CSurface>(m_Width, m_Height);
    DrawBackground(nullptr);
    Present(nullptr);
    const CImageCatalog* catalog = GameCatalog();
    std::string_view name = step.gameOver ? res::kMovieGameOver : res::kMovieEnding;
    OpenMovie(catalog ? catalog->FindMovie(name) : std::string());
    if (MovieOpened()) {
        GetMovieDuration(&m_MovieDuration);
        PlayMovie(wnd, {0, 0, m_Width, m_Height});
    }
    m_MoviePlaying = 1;
    wnd->SetTimerInterval(100);
    return true;
}

bool CEndingScene::Leave(int flag) {
    if (m_MoviePlaying) {
        if (MovieActive()) StopMovie();
        ReleaseMovie();
        m_MoviePlaying = 0;
    }
    return CScene::Leave(flag);
}

int CEndingScene::OnTimer(unsigned) {
    if (!m_MoviePlaying || m_Over) return 0;
    double position = 0;
    GetMoviePosition(&position);
    // If no movie was opened the duration is still 0, so a position of 0 already ends the scene.
    if (!MovieRunning() || position >= m_MovieDuration) ToTitle();
    return 0;
}

int CEndingScene::OnRButtonDown(int, int) {
    if (!m_Over) ToTitle();
    return 0;
}

void CEndingScene::ToTitle() {
    // Set first, so that a later tick or click cannot count the same campaign twice.
    m_Over = true;
    if (MovieActive()) StopMovie();
    ReleaseMovie();
    m_MoviePlaying = 0;
    CMainWnd* wnd = m_MainWnd;
    if (!m_Game || !wnd) return;
    CCampaign(*m_Game).CountFinishedCampaign();
    std::unique_ptr<CScene> title = MakeTitleScene(wnd);
    // The next campaign starts from the tables, as the program's start does.
    m_Game->ReleaseCampaign();
    m_Game->ReadPaths();
    m_Game->InitCampaign();
    // m_MoviePlaying is already 0 here, so Leave does not stop or release the movie a second time.
    Leave(0);
    wnd->SetScene(std::move(title), 4, 0);
}

std::unique_ptr<CScene> MakeEndingScene(CMainWnd* wnd) {
    return std::make_unique<CEndingScene>(wnd);
}

}  // namespace valdane
