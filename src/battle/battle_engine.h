#pragma once
// The battle engine: what the three battle scenes do on Enter and on every timer tick, and
// Frame(), one battle frame (the update, then the composition into the back buffer). It runs
// without a window: the scenes only forward the timer, the mouse and the left button, show
// the back buffer and provide the services of IBattleHost.
#include "battle/battle_draw.h"
#include "battle/battle_host.h"
#include "battle/battle_images.h"
#include "battle/battle_records.h"
#include "battle/battle_result.h"
#include "battle/battle_rules.h"
#include "battle/battle_state.h"
#include "battle/technique_effects.h"
#include "data/image.h"
#include "present/surface.h"

namespace valdane {

// The battle's timer period: the scenes tick every 16 ms (62.5 ticks a second). The rules
// count ticks only; nothing depends on the period.
inline constexpr int kBattleTickMs = 16;

class CBattleEngine {
  public:
    explicit CBattleEngine(const CBattleRecords& records);
    CBattleEngine(const CBattleEngine&) = delete;
    CBattleEngine& operator=(const CBattleEngine&) = delete;

    // Services; none of them is owned. Without a host the battle is silent and draws no text;
    // without effects a usable technique's phase ends at once; without a loader no picture
    // exists.
    void SetHost(IBattleHost* host) {
        m_Host = host ? host : &m_QuietHost;
        m_Rules.SetHost(m_Host);
    }
    void SetEffects(ITechniqueEffects* effects) { m_Effects = effects ? effects : &m_NoEffects; }
    void SetImageLoader(IImageLoader* loader) { m_Loader = loader; }
    void SetPlayMovies(bool on) { m_PlayMovies = on; }

    // Set-up, before Enter (the tactic scene's calls).
    void SetKind(BattleKind kind) { m_Rules.SetKind(kind); }
    void SetWarrior(int side, int warriorId) { m_Rules.SetWarrior(side, warriorId); }
    void SetTactic(int side, Tactic tactic, int formation) {
        m_Rules.SetTactic(side, tactic, formation);
    }
    void SetWaza(int side, int wazaId, int slot) { m_Rules.SetWaza(side, wazaId, slot); }
    void SetTerrain(int terrain) { m_Rules.SetTerrain(terrain); }
    void SetWeather(int weather) { m_Rules.SetWeather(weather); }
    void SetWalls(int wall0, int wall1, int wall2) { m_Rules.SetWalls(wall0, wall1, wall2); }
    void SetReinforcement(int index) { m_Rules.SetReinforcement(index); }

    // The scene's Enter: starts the battle of the set kind and draws its first frame(s).
    void Enter();
    // One timer tick of the scene.
    void Tick();
    // One battle frame: the update (when allowed), then the drawing. 0 when the battle ended.
    int Frame();
    void OnMouseMove(int x, int y) {
        m_State.m_MouseX = x;
        m_State.m_MouseY = y;
    }
    void OnLButtonDown();

    // Running from Enter's first frame until the frame that ended the battle.
    bool IsRunning() const { return m_Running; }
    bool HasEnded() const { return m_Ended; }
    // Frame() calls since Enter began.
    int FrameCount() const { return m_FrameCount; }

    // The scene's Leave: writes the battle back into the records; what the result scene gets.
    CBattleResult Leave();

    BattleState& State() { return m_State; }
    const BattleState& State() const { return m_State; }
    CBattleRules& Rules() { return m_Rules; }
    CBattleImages& Images() { return m_Images; }
    CSurface& BackBuffer() { return m_Back; }
    const CSurface& BackBuffer() const { return m_Back; }
    bool EffectsEnabled() const { return m_EffectsEnabled; }
    bool MoviePlaying() const { return m_MoviePlaying; }

  private:
    void EnterField();
    void EnterCastle();
    void EnterDragon();
    void TickField();
    void TickCastle();
    void TickDragon();
    void ResetFields();
    void LoadImages();
    void PrepareTechnique(int side);
    // The movie, or else the announcement, of a side's phase; then the effects run.
    void PresentPhase(int side, bool allowMovie);
    void Announce(int side);
    bool PollMovie();
    // The ending countdown, the pan and the next phase while a technique phase is active.
    void TechniquePhaseTick();
    void PhaseArrived();
    void TechniqueStep();
    CPoint FocusCamera(int side) const;
    CPoint NextFocus() const;
    bool Pan(CPoint target);
    void MouseScroll();
    BattleSide& Side(int s) { return m_State.m_Side[static_cast<size_t>(s)]; }

    BattleState m_State;
    CBattleRecords m_Records;
    IBattleHost m_QuietHost;
    CNoTechniqueEffects m_NoEffects;
    IBattleHost* m_Host = &m_QuietHost;
    ITechniqueEffects* m_Effects = &m_NoEffects;
    IImageLoader* m_Loader = nullptr;
    CBattleRules m_Rules;
    CBattleImages m_Images;
    CBattleDrawer m_Drawer;
    CSurface m_Back{kBackBufferWidth, kBackBufferHeight};

    bool m_PlayMovies = true;
    bool m_Running = false;
    bool m_Ended = false;
    bool m_EffectsEnabled = false;
    bool m_MoviePlaying = false;
    int m_AnnouncingSide = -1;
    int m_FrameCount = 0;
};

}  // namespace valdane
