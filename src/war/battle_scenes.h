#pragma once
// The three battle scenes: a field battle, a castle assault and a dragon battle. Each owns a
// battle engine on the campaign's records and puts it on the window: the timer drives the
// engine's tick, the mouse steers the field battle's camera, and CWindowBattleHost gives
// the engine the battle's sounds and music, the technique movies, the pause after a
// technique's name and the 16-pixel battle font. When the battle has ended the scene writes
// it back into the records and hands its result to the result scene.
#include <memory>
#include <string>

#include "battle/battle_engine.h"
#include "battle/battle_host.h"
#include "battle/technique_effects.h"
#include "campaign/game_main.h"
#include "present/pack_entry_images.h"
#include "present/scene.h"
#include "war/war_scenes.h"

namespace valdane {

class CAudioMixer;
class CSoundPlayer;

// The battle's services on the game's window. Sounds are files of the sound folder, the music
// of the music folder, the technique movies of the movie folder (the campaign's data
// folders); each sound has a player of its own, so one missing file silences only itself.
class CWindowBattleHost final : public IBattleHost {
  public:
    // A null mixer plays on the sound device (none: silent).
    CWindowBattleHost(CMainWnd* wnd, const CDataPaths& paths, BattleKind kind,
                      CAudioMixer* mixer = nullptr);
    ~CWindowBattleHost() override;
    CWindowBattleHost(const CWindowBattleHost&) = delete;
    CWindowBattleHost& operator=(const CWindowBattleHost&) = delete;

    // The battle's fixed sounds (the technique sounds come through LoadTechniqueSound).
    void LoadSounds();
    // Stops and frees every sound and music, and closes a movie that still plays.
    void Release();
    // The battle's pictures (not owned): the backdrop behind a technique movie is theirs.
    void SetBattleImages(const CBattleImages* images) { m_Images = images; }

    void PlaySound(EBattleSound sound, int index) override;
    void StartBattleSounds() override;
    void StopWarMusic() override;
    void StopTechniqueSounds(int side) override;
    void PlayTechniqueShout(int side, int number) override;
    bool LoadTechniqueSound(int side, int k, int number) override;
    void PlayTechniqueSound(int side, int k, bool loop) override;
    void StopTechniqueSound(int side, int k) override;
    bool StartTechniqueMovie(int side, int movie) override;
    bool TechniqueMovieFinished() override;
    void StopTechniqueMovie() override;
    void WaitAfterAnnouncement() override;
    void Present(const CSurface& back) override;
    void DrawCentredText(CSurface& back, CRect band, std::string_view big5,
                         Pixel16 colour) override;

    // What the battle plays, as a listener would tell it.
    const std::string& MusicFile() const { return m_MusicFile; }
    bool MusicPlaying() const;
    bool MoviePlaying() const { return m_MovieOpen; }
    int AnnouncementsWaited() const { return m_Announcements; }

  private:
    // One sound file on a player of its own.
    struct CSound {
        std::unique_ptr<CSoundPlayer> player;
        int slot = 0;
        std::string file;
    };
    bool Load(CSound& sound, const std::string& path, int rate);
    void Play(CSound& sound, bool loop);
    static void Stop(CSound& sound);
    static void Free(CSound& sound);

    CMainWnd* m_Wnd;
    CDataPaths m_Paths;
    BattleKind m_Kind;
    CAudioMixer* m_Mixer;
    const CBattleImages* m_Images = nullptr;

    CSound m_Ambience, m_WarCry, m_Breath, m_Music;
    CSound m_DeathCry[2], m_Clash[2], m_Shout[2];
    CSound m_CastleSound[4];
    CSound m_TechniqueSound[2][4];
    std::string m_MusicFile;
    bool m_MovieOpen = false;
    int m_Announcements = 0;
};

// What the three scenes share: the engine, its services and the hand-over at the end.
class CBattleScene : public CScene {
  public:
    // The order's set-up is applied to the engine at once; Enter starts the battle.
    CBattleScene(CMainWnd* wnd, const CBattleOrder& order, CAudioMixer* mixer = nullptr);
    ~CBattleScene() override;

    bool Enter(int mode, int param) override;
    bool Leave(int flag) override;
    bool DrawBackground(const CRect* rect) override;
    int OnTimer(unsigned timerId) override;
    int OnIdle() override { return 0; }
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;

    CBattleEngine& Engine() { return *m_Engine; }
    CWindowBattleHost& Host() { return *m_Host; }
    const CBattleOrder& Order() const { return m_Order; }
    // From the first frame of Enter until the battle has ended.
    bool Running() const { return m_Engine->IsRunning(); }

  protected:
    // The battle's end: written back into the records (once), the weather into the battle
    // country; the result for the result scene.
    CBattleResult WriteBack();

  private:
    CBattleOrder m_Order;
    std::unique_ptr<CTechniqueEffects> m_Effects;
    CPackEntryImages m_Images;
    std::unique_ptr<CWindowBattleHost> m_Host;
    std::unique_ptr<CBattleEngine> m_Engine;
    bool m_Entered = false;
    bool m_WrittenBack = false;
    CBattleResult m_Result;
};

class CFieldBattleScene final : public CBattleScene {
  public:
    CFieldBattleScene(CMainWnd* wnd, const CBattleOrder& order, CAudioMixer* mixer = nullptr);
};

// The castle's defender never shows a technique, so a click has nothing to stop.
class CCastleBattleScene final : public CBattleScene {
  public:
    CCastleBattleScene(CMainWnd* wnd, const CBattleOrder& order, CAudioMixer* mixer = nullptr);
    int OnLButtonDown(int x, int y) override;
};

class CDragonBattleScene final : public CBattleScene {
  public:
    CDragonBattleScene(CMainWnd* wnd, const CBattleOrder& order, CAudioMixer* mixer = nullptr);
};

// The scene of an order's kind, for a window whose campaign the battle reads and writes.
std::unique_ptr<CBattleScene> MakeBattleSceneOf(CMainWnd* wnd, const CBattleOrder& order,
                                                CAudioMixer* mixer = nullptr);

}  // namespace valdane
