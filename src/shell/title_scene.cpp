/*
 * Alternates between the opening movie and the title picture, and leads on to one of three scenes.
 * Enter loads everything and tries the movie; EndMovie then shows the picture and starts the
 * music, whether the movie ran out, was clicked away or never began. The next click slides the
 * menu in, and after that a click on the lit entry chooses it. m_MoviePlaying tells the handlers
 * which half is showing, and m_LastActivity tells OnTimer when to play the movie again.
 */
#include "shell/title_scene.h"

#include <string>
#include <string_view>

#include "campaign/game_main.h"
#include "core/random.h"
#include "data/resource_names.h"
#include "platform/messages.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/movie_player.h"
#include "present/screen.h"
#include "present/sound_player.h"
#include "shell/load_scene.h"
#include "shell/new_game_scene.h"
#include "shell/option_scene.h"

namespace valdane {

namespace {

// The order is shared with the picture tables in LoadPictures and the scenes in Choose: new game,
// load, options. A change to one needs the same change in the others.
constexpr CPoint kEntryCorners[CTitleScene::kEntries] = {{238, 383}, {238, 402}, {238, 421}};

// The title's timer runs as fast as it can: the end of the movie is seen at once.
constexpr int kTitleTimerMs = 1;

bool SoundOn(const CGameMain* g) { return !g || g->m_MusicOn != 0; }

}  // namespace

CTitleScene::CTitleScene(CMainWnd* wnd) : CScene(wnd) {}

CTitleScene::~CTitleScene() = default;

// A number outside the menu gives an empty rectangle.
CRect CTitleScene::EntryRect(int entry, int width, int height) {
    if (entry < 0 || entry >= kEntries) return {};
    return CRect::FromSize(kEntryCorners[entry].x, kEntryCorners[entry].y, width, height);
}

bool CTitleScene::MusicPlaying() const {
    return m_Music && m_Music->Enabled() && m_Music->IsPlaying(m_MusicSlot);
}

// On failure some pictures may already be loaded; Enter then calls Leave to free them.
bool CTitleScene::LoadPictures() {
    static constexpr std::string_view kHi[kEntries] = {res::kNewGameHiBtn, res::kLoadGameHiBtn,
                                                       res::kOptionGameHiBtn};
    static constexpr std::string_view kDark[kEntries] = {res::kNewGameDkBtn, res::kLoadGameDkBtn,
                                                         res::kOptionGameDkBtn};
    // The title is copied into a surface of the screen's own, because ShowMenu later paints the
    // menu frame into it.
    m_Background = CreateSurface(m_Width, m_Height);
    m_Title = LoadSurface(res::kTitleBg);
    if (!m_Background || !m_Title) return false;
    m_Background->SetColorKey(kMagentaKey);
    m_Title->SetColorKey(kMagentaKey);
    FastCopy(*m_Background, 0, 0, *m_Title, m_Title->Rect(), true);
    for (int i = 0; i < kEntries; ++i) {
        m_Hi[i] = LoadSurface(kHi[i]);
        m_Dark[i] = LoadSurface(kDark[i]);
        if (!m_Hi[i] || !m_Dark[i]) return false;
        m_Hi[i]->SetColorKey(0);
        m_Dark[i]->SetColorKey(0);
    }
    // The first lit picture sets the size for all entries.
    m_EntryWidth = m_Hi[0]->Width();
    m_EntryHeight = m_Hi[0]->Height();
    m_Frame = LoadSurface(res::kTitleFrame);
    if (!m_Frame) return false;
    m_Frame->SetColorKey(kMagentaKey);
    return true;
}

// The music is only loaded here. It starts in EndMovie, so it does not sound under the movie.
bool CTitleScene::Enter(int, int) {
    m_Left = false;
    const CImageCatalog* catalog = GameCatalog();
    std::string music = catalog ? catalog->FindMusic(res::kBgmTitle) : std::string();
    if (!music.empty() && SoundOn(m_Game)) {
        m_Music = std::make_unique<CSoundPlayer>(m_MainWnd);
        m_MusicSlot = m_Music->LoadWav(music, 8, 44100);
    }
    if (!LoadPictures()) {
        Leave(0);
        return false;
    }
    if (m_MainWnd) m_MainWnd->SetTimerInterval(kTitleTimerMs);
    m_LastActivity = TickCount();
    StartMovie();
    // A movie that cannot be played counts as one that ended at once.
    if (!m_MoviePlaying) EndMovie(true);
    return true;
}

// Also serves a failed Enter, so each part may be missing. The movie is stopped before it is
// released, and the music before its player is destroyed.
bool CTitleScene::Leave(int flag) {
    m_Left = true;
    if (m_MoviePlaying) {
        if (MovieActive()) StopMovie();
        ReleaseMovie();
        m_MoviePlaying = 0;
    }
    StopMusic();
    m_Music.reset();
    m_Title.reset();
    for (int i = 0; i < kEntries; ++i) {
        m_Hi[i].reset();
        m_Dark[i].reset();
    }
    m_Frame.reset();
    return CScene::Leave(flag);
}

// Reports through m_MoviePlaying alone: it is 1 afterwards only if the movie is really running.
void CTitleScene::StartMovie() {
    const CImageCatalog* catalog = GameCatalog();
    std::string path = catalog ? catalog->FindMovie(res::kMovieOpening) : std::string();
    if (path.empty() || !m_MainWnd) return;
    OpenMovie(path);
    if (!MovieOpened()) return;
    int w = 0, h = 0;
    GetMovieDuration(&m_MovieDuration);
    // Only a test that the movie has a picture: the size itself is not used, and the movie gets
    // the whole screen.
    if (!GetMovieSize(&w, &h)) {
        ReleaseMovie();
        return;
    }
    m_MoviePlaying = 1;
    StopMusic();
    PlayMovie(m_MainWnd, {0, 0, m_Width, m_Height});
    ShowMovie(-1);
    if (!MovieRunning()) {
        ReleaseMovie();
        m_MoviePlaying = 0;
    }
}

// Does nothing if the music is already playing, so it is not started over.
void CTitleScene::StartMusic() {
    if (!m_Music || !m_Music->Enabled() || !SoundOn(m_Game) || MusicPlaying()) return;
    m_Music->Play(m_MusicSlot, 1);
}

void CTitleScene::StopMusic() {
    if (m_Music && m_Music->Enabled()) m_Music->Stop(m_MusicSlot);
}

// Can be called when no movie was started, as Enter does. With fadeIn false, after a click, the
// picture appears at once.
void CTitleScene::EndMovie(bool fadeIn) {
    if (MovieActive()) StopMovie();
    ReleaseMovie();
    m_MoviePlaying = 0;
    // The wait for the next movie counts from the moment the picture returns.
    m_LastActivity = TickCount();
    StartMusic();
    DrawBackground(nullptr);
    if (fadeIn) FadeScreen(1, m_MainWnd);
    Present(nullptr);
}

// Adds the lit entry on top of the base picture, so every redraw carries the selection. Until the
// menu is shown there is nothing to add.
bool CTitleScene::DrawBackground(const CRect* rect) {
    CScene::DrawBackground(rect);
    CSurface* back = GetBackSurface();
    if (!back || !m_MenuShown) return true;
    const CSurface* hi = m_Hi[m_Selected].get();
    if (hi) {
        CRect r = EntryRect(m_Selected);
        FastCopy(*back, r.left, r.top, *hi, hi->Rect(), false);
    }
    return true;
}

int CTitleScene::OnTimer(unsigned) {
    if (m_Left) return 0;
    if (m_MoviePlaying) {
        double position = 0.0;
        GetMoviePosition(&position);
        // Either sign ends the movie: it has stopped running, or its position has reached the
        // duration.
        if (!MovieRunning() || position >= m_MovieDuration) EndMovie(true);
        return 0;
    }
    if (TickCount() - m_LastActivity > kAttractMs) {
        StartMovie();
        // Restarts the wait after a failed start; otherwise the movie would be tried again at
        // every tick of a 1 ms timer.
        if (!m_MoviePlaying) m_LastActivity = TickCount();
    }
    return 0;
}

void CTitleScene::ShowMenu() {
    PlayBank(0, 0);
    if (m_Frame) {
        SlideImage(*m_Frame, kFrameStart.x, kFrameStart.y, kFramePos.x, kFramePos.y, m_MainWnd);
        // The frame becomes part of m_Background, so later redraws need not draw it separately.
        FastCopy(*m_Background, kFramePos.x, kFramePos.y, *m_Frame, m_Frame->Rect(), true);
    }
    // Set after the slide: DrawBackground lights an entry only once the frame is in place.
    m_MenuShown = 1;
    DrawBackground(nullptr);
    Present(nullptr);
}

// Redraws and presents just the frame's area, which is enough when only the selection changes.
void CTitleScene::RedrawFrame() {
    if (!m_Frame) return;
    CRect r = CRect::FromSize(kFramePos.x, kFramePos.y, m_Frame->Width(), m_Frame->Height());
    DrawBackground(&r);
    Present(&r);
}

void CTitleScene::Select(int entry) {
    // The mouse handler calls this at every move over an entry, so an unchanged choice must cost
    // nothing.
    if (entry == m_Selected) return;
    m_Selected = entry;
    RedrawFrame();
}

// Shows the entries not chosen in their dark pictures, then fades out and hands over.
void CTitleScene::Choose() {
    PlayBank(0, 0);
    CSurface* back = GetBackSurface();
    DrawBackground(nullptr);
    for (int i = 0; i < kEntries && back; ++i) {
        if (i == m_Selected || !m_Dark[i]) continue;
        CRect r = EntryRect(i);
        FastCopy(*back, r.left, r.top, *m_Dark[i], m_Dark[i]->Rect(), false);
    }
    Present(nullptr);
    FadeScreen(0, m_MainWnd);
    // The window and the entry are copied out first, so nothing of this scene is needed after
    // Leave.
    CMainWnd* wnd = m_MainWnd;
    int entry = m_Selected;
    Leave(0);
    if (!wnd) return;
    std::unique_ptr<CScene> next;
    if (entry == 0)
        next = std::make_unique<CNewGameScene>(wnd);
    else if (entry == 1)
        next = std::make_unique<CLoadScene>(wnd);
    else
        next = std::make_unique<COptionScene>(wnd);
    wnd->SetScene(std::move(next), 4, 0);
}

// One click does one step: it ends the movie, brings in the menu or chooses. Only the lit entry
// can be clicked; OnMouseMove is what lights it.
int CTitleScene::OnLButtonDown(int x, int y) {
    if (m_Left) return 0;
    m_LastActivity = TickCount();
    if (m_MoviePlaying) {
        EndMovie(false);
        return 0;
    }
    if (!m_MenuShown) {
        ShowMenu();
        return 0;
    }
    if (EntryRect(m_Selected).Contains(x, y)) Choose();
    return 0;
}

int CTitleScene::OnMouseMove(int x, int y) {
    if (m_Left || m_MoviePlaying) return 0;
    m_LastActivity = TickCount();
    if (!m_MenuShown) return 0;
    // Off the entries nothing changes, so the last one stays lit and there is always a selection.
    for (int i = 0; i < kEntries; ++i)
        if (EntryRect(i).Contains(x, y)) Select(i);
    return 0;
}

int CTitleScene::OnKeyDown(unsigned key) {
    if (m_Left || m_EntryCount != kEntries) return 0;
    m_LastActivity = TickCount();
    if (key == VK_ESCAPE) {
        // Escape works during the movie too, which has to be gone before the screen fades.
        if (m_MoviePlaying) {
            if (MovieActive()) StopMovie();
            ReleaseMovie();
            m_MoviePlaying = 0;
        }
        FadeScreen(0, m_MainWnd);
        if (m_MainWnd) m_MainWnd->PostQuitMessage(0);
        return 1;
    }
    if (!m_MenuShown || m_MoviePlaying) return 0;
    if (key == VK_UP) {
        // Adding kEntries - 1 steps back without going negative: with three entries, 0 becomes 2 %
        // 3 = 2. Down wraps the other way, from 2 to 3 % 3 = 0.
        Select((m_Selected + kEntries - 1) % kEntries);
        return 1;
    }
    if (key == VK_DOWN) {
        Select((m_Selected + 1) % kEntries);
        return 1;
    }
    return 0;
}

}  // namespace valdane
