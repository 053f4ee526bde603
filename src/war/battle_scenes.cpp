/*
 * Runs a battle inside the game window. CBattleScene passes an order to the engine, moves it on by
 * the window's timer and, when it has ended, puts the result scene in its place. CWindowBattleHost
 * is the engine's way out to sounds, movies, pauses and the screen. Enter has to come before the
 * ticks, and the result is fetched from the engine just once, in WriteBack, whether the battle ran
 * to its end or the scene was left early. The three scene classes differ in the battle kind they
 * force on the order and in whether a click reaches the engine.
 */
#include "war/battle_scenes.h"

#include "core/random.h"
#include "data/builtin_tables.h"
#include "data/resource_names.h"
#include "data/technique_art.h"
#include "platform/font.h"
#include "present/main_wnd.h"
#include "present/movie_player.h"
#include "present/sound_player.h"
#include "present/text.h"
#include "war/war_music.h"
#include "war/war_state.h"

namespace valdane {

namespace {

// The pause after a technique's name is shown, before its effect begins.
constexpr std::uint32_t kAnnouncementWaitMs = 2000;
// The window's own timer period, which the battle's faster one replaced.
constexpr int kWindowTimerMs = 100;
// The battle font: the technique's name under the field.
constexpr int kBattleFontPixels = 16;

// Sides index arrays of two, so the host's methods check them first and ignore a wrong one.
bool ValidSide(int side) { return side == 0 || side == 1; }
bool ValidTechniqueSound(int k) { return k >= 0 && k < 4; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The window's services

CWindowBattleHost::CWindowBattleHost(CMainWnd* wnd, const CDataPaths& paths, BattleKind kind,
                                     CAudioMixer* mixer)
    : m_Wnd(wnd), m_Paths(paths), m_Kind(kind), m_Mixer(mixer) {}

// Release may already have run from the scene's Leave. A freed sound has no player and m_MovieOpen
// is false, so the second run finds nothing to do.
CWindowBattleHost::~CWindowBattleHost() { Release(); }

// Replaces whatever the sound held before. After a failure there is no player and no file name, so
// Play and Stop pass over it quietly, and a later comparison of file names leads to a new attempt.
bool CWindowBattleHost::Load(CSound& sound, const std::string& path, int rate) {
    Free(sound);
    sound.player =
        m_Mixer ? std::make_unique<CSoundPlayer>(m_Mixer) : std::make_unique<CSoundPlayer>();
    sound.slot = sound.player->LoadWav(path, 8, rate);
    if (!sound.player->Enabled()) {
        sound.player.reset();
        sound.slot = 0;
        return false;
    }
    sound.file = path;
    return true;
}

void CWindowBattleHost::Play(CSound& sound, bool loop) {
    if (sound.player) sound.player->Play(sound.slot, loop ? 1 : 0);
}

void CWindowBattleHost::Stop(CSound& sound) {
    if (sound.player) sound.player->Stop(sound.slot);
}

// The slot is stopped before it is freed, and both need the player, which therefore goes last.
// Calling this on an empty sound is harmless.
void CWindowBattleHost::Free(CSound& sound) {
    if (sound.player) {
        sound.player->Stop(sound.slot);
        sound.player->FreeSlot(sound.slot);
    }
    sound.player.reset();
    sound.slot = 0;
    sound.file.clear();
}

// Results of Load are not looked at: a sound that fails to load stays silent and the battle goes
// on without it.
void CWindowBattleHost::LoadSounds() {
    const std::string& folder = m_Paths.m_SoundPath;
    auto file = [&](const res::CSoundFamily& family, int number) {
        return folder + res::FileOf(family, number);
    };
    Load(m_Ambience, file(res::kAmbienceSound, 2), res::kAmbienceSound.rate);
    Load(m_WarCry, file(res::kWarCrySound, 3), res::kWarCrySound.rate);
    for (int s = 0; s < 2; ++s) {
        // One sound per side: numbers 4 and 5 for the death cries, 6 and 7 for the clashes.
        Load(m_DeathCry[s], file(res::kDeathCrySound, 4 + s), res::kDeathCrySound.rate);
        Load(m_Clash[s], file(res::kClashSound, 6 + s), res::kClashSound.rate);
    }
    // The dragon battle shares the siege music; only the field battle has its own.
    const res::CSoundFamily& music =
        m_Kind == BattleKind::FieldBattle ? res::kFieldBattleMusic : res::kSiegeMusic;
    m_MusicFile = m_Paths.m_BgmPath + res::FileOf(music, music.first);
    Load(m_Music, m_MusicFile, music.rate);
    if (m_Kind == BattleKind::DragonBattle)
        Load(m_Breath, file(res::kBreathSound, 1), res::kBreathSound.rate);
    // Holds for the castle and for the dragon battle. In a field battle these sounds have no
    // player, so a request for one plays nothing.
    if (m_Kind != BattleKind::FieldBattle)
        for (int k = 0; k < 4; ++k)
            Load(m_CastleSound[k], file(res::kTechniqueSound, res::kCastleSounds[k]),
                 res::kTechniqueSound.rate);
}

// Gives back the movie and every sound, and leaves the host in a state where LoadSounds could fill
// it again.
void CWindowBattleHost::Release() {
    if (m_MovieOpen) ReleaseMovie();
    m_MovieOpen = false;
    for (CSound* s : {&m_Ambience, &m_WarCry, &m_Breath, &m_Music}) Free(*s);
    for (int side = 0; side < 2; ++side) {
        Free(m_DeathCry[side]);
        Free(m_Clash[side]);
        Free(m_Shout[side]);
        for (CSound& t : m_TechniqueSound[side]) Free(t);
    }
    for (CSound& c : m_CastleSound) Free(c);
}

// What index means depends on the sound: a side for cries, clashes and shouts, 0..3 for a castle
// sound, and nothing for the breath. A value out of range plays nothing.
void CWindowBattleHost::PlaySound(EBattleSound sound, int index) {
    switch (sound) {
        case EBattleSound::DeathCry:
            if (ValidSide(index)) Play(m_DeathCry[index], false);
            break;
        case EBattleSound::Clash:
            if (ValidSide(index)) Play(m_Clash[index], false);
            break;
        case EBattleSound::Breath:
            Play(m_Breath, false);
            break;
        case EBattleSound::CastleSound:
            if (index >= 0 && index < 4) Play(m_CastleSound[index], false);
            break;
        case EBattleSound::TechniqueShout:
            // Repeats the shout that PlayTechniqueShout loaded last for this side; before that
            // there is none to play.
            if (ValidSide(index)) Play(m_Shout[index], false);
            break;
    }
}

void CWindowBattleHost::StartBattleSounds() {
    // The war's music gives way to the battle's own.
    valdane::StopWarMusic();
    // The cry and the ambience are played once; only the music loops.
    Play(m_WarCry, false);
    Play(m_Ambience, false);
    Play(m_Music, true);
}

// The qualified name is needed: a plain StopWarMusic() would find this member and call itself
// without end.
void CWindowBattleHost::StopWarMusic() { valdane::StopWarMusic(); }

bool CWindowBattleHost::MusicPlaying() const {
    return m_Music.player && m_Music.player->IsPlaying(m_Music.slot);
}

void CWindowBattleHost::StopTechniqueSounds(int side) {
    if (!ValidSide(side)) return;
    for (CSound& t : m_TechniqueSound[side]) Stop(t);
}

void CWindowBattleHost::PlayTechniqueShout(int side, int number) {
    if (!ValidSide(side) || number < res::kTechniqueShout.first ||
        number > res::kTechniqueShout.last)
        return;
    std::string path = m_Paths.m_SoundPath + res::FileOf(res::kTechniqueShout, number);
    // A side keeps its last shout, so the same number again plays without reading the file.
    // Another number replaces it.
    if (m_Shout[side].file != path) Load(m_Shout[side], path, res::kTechniqueShout.rate);
    Play(m_Shout[side], false);
}

// A rejected number returns before Load and leaves the sound already in that place alone. A valid
// number frees the old sound, even if the new one then fails to load.
bool CWindowBattleHost::LoadTechniqueSound(int side, int k, int number) {
    if (!ValidSide(side) || !ValidTechniqueSound(k) || number < res::kTechniqueSound.first ||
        number > res::kTechniqueSound.last)
        return false;
    return Load(m_TechniqueSound[side][k], TechniqueSoundFileName(m_Paths.m_SoundPath, number),
                res::kTechniqueSound.rate);
}

void CWindowBattleHost::PlayTechniqueSound(int side, int k, bool loop) {
    if (ValidSide(side) && ValidTechniqueSound(k)) Play(m_TechniqueSound[side][k], loop);
}

void CWindowBattleHost::StopTechniqueSound(int side, int k) {
    if (ValidSide(side) && ValidTechniqueSound(k)) Stop(m_TechniqueSound[side][k]);
}

// Returns true only when the movie is really running, and m_MovieOpen is set only then. Each
// failure after OpenMovie releases the movie itself, so the other methods never have a half-opened
// one to care for.
bool CWindowBattleHost::StartTechniqueMovie(int /*side*/, int movie) {
    if (!m_Wnd || m_MovieOpen) return false;
    OpenMovie(TechniqueMovieFileName(m_Paths.m_MovePath, movie));
    int w = 0, h = 0;
    if (!MovieOpened() || !GetMovieSize(&w, &h)) {
        ReleaseMovie();
        return false;
    }
    // The backdrop fills the screen around the movie, which plays at twice its size.
    CSurface& screen = m_Wnd->BackBuffer();
    if (m_Images && m_Images->m_MovieBackdrop) {
        const CSurface& b = *m_Images->m_MovieBackdrop;
        FastCopy(screen, (screen.Width() - b.Width()) / 2, (screen.Height() - b.Height()) / 2, b,
                 b.Rect(), false);
    }
    // The backdrop is put on the screen before the movie starts.
    m_Wnd->Present(nullptr);
    int cx = screen.Width() / 2, cy = screen.Height() / 2;
    // w and h are the movie's own size, taken as half extents around the centre: 160 x 120 on a
    // 640 x 480 screen fills 160, 120 to 480, 360.
    PlayMovie(m_Wnd, {cx - w, cy - h, cx + w, cy + h});
    ShowMovie(1);
    if (!MovieRunning()) {
        ReleaseMovie();
        return false;
    }
    m_MovieOpen = true;
    return true;
}

// Not a mere query: the call that finds the movie at its end also releases it. Without an open
// movie the answer is true, so a caller that waits for the end does not hang.
bool CWindowBattleHost::TechniqueMovieFinished() {
    if (!m_MovieOpen) return true;
    // Starting both at 0 means that if neither is filled in, position < duration is false and the
    // movie counts as finished.
    double position = 0, duration = 0;
    GetMoviePosition(&position);
    GetMovieDuration(&duration);
    if (MovieRunning() && position < duration) return false;
    ReleaseMovie();
    m_MovieOpen = false;
    return true;
}

// Only stops the movie. It stays open, and TechniqueMovieFinished or Release gives it back.
void CWindowBattleHost::StopTechniqueMovie() {
    if (m_MovieOpen) StopMovie();
}

void CWindowBattleHost::WaitAfterAnnouncement() {
    // Counted even without a window, where the pause itself is left out.
    ++m_Announcements;
    if (!m_Wnd) return;
    // The battle stands still while the name is read; what was clicked meanwhile is dropped.
    m_Wnd->Display().Wait(kAnnouncementWaitMs);
    // Taken after the wait: a time from before it would be older than the clicks made during the
    // pause, and they would count.
    m_Wnd->m_MinMouseTime = TickCount();
}

void CWindowBattleHost::Present(const CSurface& back) {
    if (!m_Wnd) return;
    FastCopy(m_Wnd->BackBuffer(), 0, 0, back, back.Rect(), false);
    m_Wnd->Present(nullptr);
}

void CWindowBattleHost::DrawCentredText(CSurface& back, CRect band, std::string_view big5,
                                        Pixel16 colour) {
    CFontFace* font = GameFont(kBattleFontPixels);
    if (!font || big5.empty()) return;
    int r = 0, g = 0, b = 0;
    // The text context takes an RGB colour, so the 16-bit pixel colour is split into its parts
    // first.
    Rgb565ToRgb(colour, r, g, b);
    CTextDC dc(&back, font, RGB(r, g, b));
    DrawText(dc, big5, band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------------------------
// The scenes

namespace {

// Without a game the paths are empty, and the scene can still be built.
CDataPaths PathsOf(const CGameMain* game) { return game ? game->Paths() : CDataPaths{}; }

// Works on a copy, so the caller's order keeps its own kind.
CBattleOrder OfKind(CBattleOrder order, BattleKind kind) {
    order.kind = kind;
    return order;
}

}  // namespace

CBattleScene::CBattleScene(CMainWnd* wnd, const CBattleOrder& order, CAudioMixer* mixer)
    : CScene(wnd),
      m_Order(order),
      m_Effects(std::make_unique<CTechniqueEffects>(BuiltInTechniqueArt())),
      m_Host(std::make_unique<CWindowBattleHost>(wnd, PathsOf(Game()), order.kind, mixer)) {
    m_Engine = std::make_unique<CBattleEngine>(Game() ? WarRecords(*Game()) : CBattleRecords{});
    CBattleEngine& e = *m_Engine;
    // The engine is given plain pointers to the host, the effects and the image loader. The scene
    // owns all three and must keep them alive for as long as the engine can use them.
    e.SetHost(m_Host.get());
    e.SetEffects(m_Effects.get());
    e.SetImageLoader(&m_Images);
    e.SetPlayMovies(Game() && Game()->m_PlayMovies != 0);
    // The host needs the engine's images for the backdrop around a technique movie.
    m_Host->SetBattleImages(&e.Images());

    e.SetKind(order.kind);
    e.SetTerrain(order.terrain);
    e.SetWeather(order.weather);
    e.SetWalls(order.walls[0], order.walls[1], order.walls[2]);
    e.SetReinforcement(order.reinforcement);
    for (int s = 0; s < 2; ++s) {
        e.SetWarrior(s, order.warrior[s]);
        e.SetTactic(s, order.tactic[s], order.formation[s]);
        e.SetWaza(s, order.waza[s], order.wazaSlot[s]);
    }
}

CBattleScene::~CBattleScene() = default;

bool CBattleScene::Enter(int, int) {
    m_Entered = true;
    // Sounds are loaded before the engine enters, so that one it asks for at the start already has
    // its player.
    m_Host->LoadSounds();
    m_Engine->Enter();
    if (MainWnd()) MainWnd()->SetTimerInterval(kBattleTickMs);
    return true;
}

// Asks the engine for the result once and returns the stored copy after that. Both the tick that
// ends the battle and Leave call this; without m_WrittenBack the engine's Leave would run twice.
CBattleResult CBattleScene::WriteBack() {
    if (!m_WrittenBack) {
        m_Result = m_Engine->Leave();
        m_WrittenBack = true;
        // The walls the assault broke stay broken for the rest of the siege.
        const BattleState& st = m_Engine->State();
        // This has to be done before the result scene opens, because that scene shows the sum of
        // these walls as the enemy's strength.
        if (st.m_Kind == BattleKind::CastleAssault)
            for (int w = 0; w < kWallCount; ++w)
                TheWar().m_Walls[w] = st.m_Walls[static_cast<size_t>(w)];
    }
    return m_Result;
}

// The order matters. The result is fetched while engine, host and effects are still whole, and the
// engine lets go of the effects before they are deleted, so it never holds a dangling pointer. A
// scene that was never entered writes nothing back and leaves the timer alone.
bool CBattleScene::Leave(int flag) {
    if (m_Entered) WriteBack();
    m_Host->Release();
    m_Engine->Images().Clear();
    m_Engine->SetEffects(nullptr);
    m_Effects.reset();
    if (m_Entered && MainWnd()) MainWnd()->SetTimerInterval(kWindowTimerMs);
    m_Entered = false;
    return CScene::Leave(flag);
}

// While a movie plays nothing is presented, since the battle's frame would be copied over it.
bool CBattleScene::DrawBackground(const CRect*) {
    // A repaint shows the last composed frame again; only the timer moves the battle on, so
    // that the frame which ends it is always seen by the tick that hands over the result.
    if (m_Entered && !m_Engine->MoviePlaying()) m_Host->Present(m_Engine->BackBuffer());
    return true;
}

int CBattleScene::OnTimer(unsigned) {
    // Once the result is written back the engine must not tick again, even if the timer still
    // reaches this scene.
    if (!m_Entered || m_WrittenBack) return 0;
    m_Engine->Tick();
    if (m_Engine->HasEnded()) {
        CBattleResult result = WriteBack();
        ChangeScene(this, MakeBattleResultScene(MainWnd(), result));
    }
    return 0;
}

int CBattleScene::OnMouseMove(int x, int y) {
    m_Engine->OnMouseMove(x, y);
    return 0;
}

int CBattleScene::OnLButtonDown(int, int) {
    if (m_Entered) m_Engine->OnLButtonDown();
    return 0;
}

CFieldBattleScene::CFieldBattleScene(CMainWnd* wnd, const CBattleOrder& order, CAudioMixer* mixer)
    : CBattleScene(wnd, OfKind(order, BattleKind::FieldBattle), mixer) {}

CCastleBattleScene::CCastleBattleScene(CMainWnd* wnd, const CBattleOrder& order, CAudioMixer* mixer)
    : CBattleScene(wnd, OfKind(order, BattleKind::CastleAssault), mixer) {}

// Clicks are swallowed in a castle assault; mouse movement still goes to the engine through the
// base class.
int CCastleBattleScene::OnLButtonDown(int, int) { return 0; }

CDragonBattleScene::CDragonBattleScene(CMainWnd* wnd, const CBattleOrder& order, CAudioMixer* mixer)
    : CBattleScene(wnd, OfKind(order, BattleKind::DragonBattle), mixer) {}

// The scene's class follows the order's kind, and a value outside the three cases ends up as a
// field battle.
std::unique_ptr<CBattleScene> MakeBattleSceneOf(CMainWnd* wnd, const CBattleOrder& order,
                                                CAudioMixer* mixer) {
    switch (order.kind) {
        case BattleKind::CastleAssault:
            return std::make_unique<CCastleBattleScene>(wnd, order, mixer);
        case BattleKind::DragonBattle:
            return std::make_unique<CDragonBattleScene>(wnd, order, mixer);
        case BattleKind::FieldBattle:
            break;
    }
    return std::make_unique<CFieldBattleScene>(wnd, order, mixer);
}

std::unique_ptr<CScene> MakeBattleScene(CMainWnd* wnd, const CBattleOrder& order) {
    return MakeBattleSceneOf(wnd, order);
}

}  // namespace valdane
