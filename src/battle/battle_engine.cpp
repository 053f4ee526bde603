/*
 * Runs a battle as a state machine that is stepped once per Tick. Enter resets the fields, starts
 * the rules, loads pictures, deploys both sides and shows a first frame; Tick then advances until
 * a frame reports 0, and Leave writes the outcome back. Field and dragon battles may first pass
 * through technique phases, where m_WazaPhase 0 and 1 select the acting side and 2 means ordinary
 * fighting. Within a phase m_WazaActive is non-zero, and m_WazaEnding counts down before the
 * camera pans on. Every path draws through Frame, which updates the rules or the technique before
 * composing the picture.
 */
#include "battle/battle_engine.h"

#include <cstdlib>

#include "data/technique_art.h"

namespace valdane {

CBattleEngine::CBattleEngine(const CBattleRecords& records)
    : m_Records(records), m_Rules(m_State, records, &m_QuietHost) {}

// Clears what belongs to a single run. The battle's kind, m_WazaPhase, m_WazaOrder and
// m_Reinforcement are left alone, since the Enter methods choose their course from them.
void CBattleEngine::ResetFields() {
    BattleState& st = m_State;
    st.m_TileOffset = {};
    st.m_WazaActive = 0;
    st.m_WazaEnding = 0;
    st.m_Tick = 0;
    st.m_Flash.Clear();
    st.m_WallIndex = 0;
    st.m_CollapseTimer = 0;
    st.m_IntroPan = 0;
    st.m_TimeLeft = kCastleTime;
    st.m_DragonKind = 1;
    st.m_DragonIntro = 0;
    st.m_DragonWait = 0;
    st.m_DragonDying = 0;
    st.m_DragonHitFlash = 0;
    m_Running = false;
    m_Ended = false;
    m_EffectsEnabled = false;
    m_MoviePlaying = false;
    m_AnnouncingSide = -1;
    m_FrameCount = 0;
}

void CBattleEngine::LoadImages() {
    // Without a loader the battle still runs, as the drawer skips pictures it does not have.
    if (m_Loader) m_Images.Load(*m_Loader, m_State);
}

void CBattleEngine::Enter() {
    ResetFields();
    switch (m_State.m_Kind) {
        case BattleKind::FieldBattle:
            EnterField();
            break;
        case BattleKind::CastleAssault:
            EnterCastle();
            break;
        case BattleKind::DragonBattle:
            EnterDragon();
            break;
    }
}

void CBattleEngine::Tick() {
    switch (m_State.m_Kind) {
        case BattleKind::FieldBattle:
            TickField();
            break;
        case BattleKind::CastleAssault:
            TickCastle();
            break;
        case BattleKind::DragonBattle:
            TickDragon();
            break;
    }
}

void CBattleEngine::OnLButtonDown() {
    // Only asks the host to stop; m_MoviePlaying stays set until PollMovie sees the movie
    // finished, so the phase resumes by the same path as after a full showing.
    if (m_MoviePlaying && !m_State.IsCastle()) m_Host->StopTechniqueMovie();
}

CBattleResult CBattleEngine::Leave() {
    m_Rules.WriteBack();
    return m_Rules.Result();
}

// ---------------------------------------------------------------------------------------------
// Field battle

void CBattleEngine::EnterField() {
    BattleState& st = m_State;
    st.m_Scale = 8;
    st.m_Camera = {320, 240};
    m_Rules.Start();
    LoadImages();
    m_Rules.ComputeModifiers();
    m_Rules.DeploySoldiers(0);
    m_Rules.DeploySoldiers(1);
    // Phase 0 has both techniques to come, phase 1 only the second. A non-zero m_WazaActive then
    // holds the melee rules back; this class uses the 60 as a flag and does not count it down.
    if (st.m_WazaPhase < 2) {
        if (st.m_WazaPhase == 0) PrepareTechnique(st.m_WazaOrder[0]);
        PrepareTechnique(st.m_WazaOrder[1]);
        st.m_WazaActive = 60;
    }
    // With a technique pending this frame only draws, because effects are still off; in phase 2 it
    // already makes the first melee update.
    Frame();
    m_Running = true;
    if (st.m_WazaPhase < 2)
        PresentPhase(st.PhaseSide(), st.m_Reinforcement < 0);
    else
        m_Host->StartBattleSounds();
}

void CBattleEngine::TickField() {
    if (!m_Running) return;
    // A movie halts the battle entirely: no frame is drawn and m_Tick does not advance.
    if (m_MoviePlaying) {
        PollMovie();
        return;
    }
    if (m_State.m_WazaActive == 0) {
        if (Frame() == 0) {
            m_Running = false;
            m_Ended = true;
            m_State.m_Reinforcement = -1;
        }
    } else {
        TechniquePhaseTick();
    }
    m_State.m_Tick += 1;
}

// ---------------------------------------------------------------------------------------------
// Castle assault

void CBattleEngine::EnterCastle() {
    BattleState& st = m_State;
    st.m_Scale = 4;
    // The intro pan takes 40 ticks of (-8, -4), bringing the camera from (640, 400) to (320, 240).
    // Start, step and count belong together.
    st.m_Camera = {640, 400};
    st.m_IntroPan = 40;
    st.m_Reinforcement = -1;
    m_Rules.Start();
    LoadImages();
    m_Rules.ComputeModifiers();
    m_Rules.DeployCastle();
    m_Rules.DeploySoldiers(1);
    m_Rules.CastleUpdate();
    Frame();
    m_Running = true;
    m_Host->StartBattleSounds();
}

void CBattleEngine::TickCastle() {
    if (!m_Running) return;
    BattleState& st = m_State;
    if (Frame() == 0) {
        m_Running = false;
        m_Ended = true;
    }
    // The view moves after the frame, so the first tick still shows the starting position. The
    // tiles get the same step as the camera, or the ground would slide under the figures.
    if (st.m_IntroPan > 0) {
        st.m_Camera.x -= 8;
        st.m_Camera.y -= 4;
        st.MoveTiles(-8, -4);
        st.m_IntroPan -= 1;
    }
    st.m_Tick += 1;
}

// ---------------------------------------------------------------------------------------------
// Dragon battle

void CBattleEngine::EnterDragon() {
    BattleState& st = m_State;
    st.m_Scale = 4;
    st.m_Camera = {120, 80};
    // A positive intro keeps Frame from running the melee rules, so the frames drawn below do not
    // start the fight.
    st.m_DragonIntro = 1;
    m_Rules.Start();
    LoadImages();
    m_Rules.ComputeModifiers();
    m_Rules.DeployDragon();
    m_Rules.DeploySoldiers(1);
    // Only side 1 can have a technique here; side 0 is the dragon.
    if (st.m_WazaPhase < 2) PrepareTechnique(1);
    Frame();
    Frame();
    m_Running = true;
}

void CBattleEngine::TickDragon() {
    if (!m_Running) return;
    if (m_MoviePlaying) {
        PollMovie();
        return;
    }
    BattleState& st = m_State;
    // The stages follow one another: intro, then a wait with a pan, then side 1's technique, then
    // melee. With no technique pending the intro leads straight to melee.
    if (st.m_DragonIntro > 0) {
        Frame();
        st.m_DragonIntro -= 1;
        if (st.m_DragonIntro == 0) {
            if (st.m_WazaPhase < 2) {
                st.m_DragonWait = 1;
                st.m_Camera = {120, 80};
                // Here the ending counter is only a short delay: 4 falls to 1 in three ticks, and
                // then the pan begins.
                st.m_WazaEnding = 4;
            } else {
                m_Host->StartBattleSounds();
            }
        }
    } else if (st.m_DragonWait) {
        if (st.m_WazaEnding < 2) {
            if (Pan(NextFocus())) {
                // The wait is over: side 1's phase begins.
                st.m_DragonWait = 0;
                // Zero lets the technique step run, and phase 1 makes this the last phase, so
                // PhaseArrived goes on to melee afterwards.
                st.m_WazaEnding = 0;
                st.m_WazaPhase = 1;
                st.m_WazaActive = 60;
                PresentPhase(1, true);
            }
        } else {
            st.m_WazaEnding -= 1;
        }
        Frame();
    } else if (st.m_WazaActive) {
        TechniquePhaseTick();
    } else if (Frame() == 0) {
        m_Running = false;
        m_Ended = true;
    }
    st.m_Tick += 1;
}

// ---------------------------------------------------------------------------------------------
// Technique phases

void CBattleEngine::PrepareTechnique(int side) {
    BattleState& st = m_State;
    // The opponent's hit mark and the flash are cleared and the focus is put on the melee view
    // before Prepare receives the state, so nothing is left from the previous technique.
    Side(1 - side).m_WasHit = 0;
    st.m_Flash.Clear();
    Side(side).m_WazaFocus = st.MeleeView();
    m_Effects->Prepare({st, m_Rules, *m_Host, m_Loader}, side);
}

void CBattleEngine::PresentPhase(int side, bool allowMovie) {
    // Effects stay off while a movie plays or the name is announced. Announce draws a frame of its
    // own, which would otherwise already advance the technique.
    m_EffectsEnabled = false;
    const BattleSide& s = Side(side);
    if (allowMovie && s.m_Tactic == Tactic::SpecialWaza && m_PlayMovies && s.m_WarriorId < 250) {
        int movie = m_Effects->MovieNumber(s.m_WazaId);
        // Number 99 means that the technique has no movie. If the host cannot start one, the phase
        // falls back to the spoken announcement.
        if (movie != 99 && m_Host->StartTechniqueMovie(side, movie)) {
            m_MoviePlaying = true;
            return;
        }
    }
    Announce(side);
    m_EffectsEnabled = true;
}

void CBattleEngine::Announce(int side) {
    m_State.m_Tick = 0;
    m_State.m_Camera = FocusCamera(side);
    // Set for exactly one frame, which shows the name; the shout and the wait then follow while
    // that picture stands.
    m_AnnouncingSide = side;
    Frame();
    m_AnnouncingSide = -1;
    const BattleSide& s = Side(side);
    const CMazic* technique = m_Records.Mazic(s.m_WazaId);
    m_Host->PlayTechniqueShout(side,
                               technique ? ShoutNumber(*technique, s.m_WazaVoice) : kNoVoiceShout);
    m_Host->WaitAfterAnnouncement();
}

bool CBattleEngine::PollMovie() {
    if (!m_MoviePlaying) return false;
    // The tick that sees the end only switches the effects on; the technique's first step comes
    // with the next tick.
    if (m_Host->TechniqueMovieFinished()) {
        m_MoviePlaying = false;
        m_EffectsEnabled = true;
        m_State.m_Tick = 0;
    }
    return true;
}

void CBattleEngine::TechniquePhaseTick() {
    BattleState& st = m_State;
    // An ending of 20 falls to 1 in 19 ticks while the figures finish moving. After that each tick
    // pans until the target is reached, and PhaseArrived picks what comes next before the frame is
    // drawn.
    if (st.m_WazaEnding > 0) {
        if (st.m_WazaEnding < 2) {
            if (Pan(NextFocus())) PhaseArrived();
        } else {
            st.m_WazaEnding -= 1;
            m_Rules.AdvanceEndingFigures();
        }
    }
    Frame();
}

void CBattleEngine::PhaseArrived() {
    BattleState& st = m_State;
    st.m_WazaActive = 0;
    st.m_WazaEnding = 0;
    st.m_WazaPhase += 1;
    m_Host->StopWarMusic();
    m_EffectsEnabled = false;
    // The phase test comes first because m_WazaOrder has no entry for phase 2. A side with nobody
    // left loses its turn, and the battle goes straight to melee.
    if (st.m_WazaPhase < 2 && Side(st.m_WazaOrder[st.m_WazaPhase]).m_Remaining > 0) {
        st.m_WazaActive = 60;
        PresentPhase(st.m_WazaOrder[st.m_WazaPhase], true);
    } else {
        st.m_WazaPhase = 2;
        m_Host->StartBattleSounds();
    }
}

void CBattleEngine::TechniqueStep() {
    BattleState& st = m_State;
    int side = st.PhaseSide();
    BattleSide& s = Side(side);
    int id = s.m_WazaId;
    // Techniques 126 to 133 may go on after they stop being usable, until the weather level has
    // reached 0.
    bool weatherFading = id >= 126 && id <= 133 && st.m_WeatherLevel != 0;
    if (!m_Rules.IsUsable(id) && !weatherFading) {
        st.m_Flash.Clear();
        st.m_WazaEnding = 20;
        // A negative level makes the drawer show the weather at full strength.
        st.m_WeatherLevel = -1;
        m_Host->StopTechniqueSounds(side);
    } else {
        CTechniqueStep step = m_Effects->Step({st, m_Rules, *m_Host, m_Loader}, side);
        st.MoveTiles(step.camera.x, step.camera.y);
        // The focus must take the step too: the camera is recomputed from it below, so a shift
        // given to the tiles alone would be lost to the camera.
        s.m_WazaFocus.x += step.camera.x;
        s.m_WazaFocus.y += step.camera.y;
        m_Rules.AdvanceEndingFigures();
        if (step.finished) {
            st.m_Flash.Clear();
            st.m_WazaEnding = 20;
            m_Host->StopTechniqueSounds(side);
        }
    }
    st.m_Camera = FocusCamera(side);
}

CPoint CBattleEngine::FocusCamera(int side) const {
    CPoint f = m_State.m_Side[static_cast<size_t>(side)].m_WazaFocus;
    // Side 0's focus is mirrored through the screen's centre in a field battle: (200, 300) becomes
    // (440, 180), and (320, 240) stays put.
    if (side == 0 && m_State.IsField()) return {640 - f.x, 480 - f.y};
    return f;
}

CPoint CBattleEngine::NextFocus() const {
    // Asked before PhaseArrived raises m_WazaPhase, so phase 0 still means that the second side is
    // next.
    if (m_State.m_WazaPhase == 0) return FocusCamera(m_State.m_WazaOrder[1]);
    return m_State.MeleeView();
}

bool CBattleEngine::Pan(CPoint target) {
    BattleState& st = m_State;
    int d[2] = {target.x - st.m_Camera.x, target.y - st.m_Camera.y};
    if (d[0] == 0 && d[1] == 0) return true;
    int step[2] = {0, 0};
    for (int a = 0; a < 2; ++a) {
        if (d[a] == 0) continue;
        int dist = std::abs(d[a]);
        // Moves half the distance plus one, at most 49 pixels, and so slows down near the target
        // without passing it: 100 goes in steps of 49, 49 and 2. Arrival is reported by the
        // following call, which finds nothing left to move.
        int k = dist < 49 ? dist / 2 : 48;
        step[a] = (d[a] > 0 ? 1 : -1) * (k + 1);
    }
    st.m_Camera.x += step[0];
    st.m_Camera.y += step[1];
    st.MoveTiles(step[0], step[1]);
    m_Rules.AdvanceEndingFigures();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Frame

void CBattleEngine::MouseScroll() {
    BattleState& st = m_State;
    int mx = st.m_MouseX, my = st.m_MouseY;
    int dx = 0, dy = 0;
    // Sideways speed is a sixth of the depth into the band: column 100 scrolls 16 pixels, column 0
    // scrolls 33, and 195 to 199 none. A step that would cross the camera's limit is dropped
    // whole, not shortened, so the view can stop a little before it.
    if (mx < 200) {
        dx = -((200 - mx) / 6);
        if (st.m_Camera.x + dx < -640) dx = 0;
    } else if (mx > 440) {
        dx = (mx - 440) / 6;
        if (st.m_Camera.x + dx > 1280) dx = 0;
    }
    // One pixel a tick on entering a band, one more for every 4 pixels towards the edge.
    if (my < 80) {
        dy = -((84 - my) / 4);
        if (st.m_Camera.y + dy < -480) dy = 0;
    } else if (my > 320) {
        dy = (my - 316) / 4;
        if (st.m_Camera.y + dy > 960) dy = 0;
    }
    st.m_Camera.x += dx;
    st.m_Camera.y += dy;
    st.MoveTiles(dx, dy);
}

int CBattleEngine::Frame() {
    BattleState& st = m_State;
    ++m_FrameCount;
    // Frames in which no rules run keep this 1, so intros and techniques do not end the battle by
    // themselves.
    int result = 1;
    if (st.m_WazaActive == 0 && st.m_DragonIntro <= 0 && !st.m_DragonWait) {
        switch (st.m_Kind) {
            case BattleKind::CastleAssault:
                // The castle goes through its stages here: fighting at a wall, that wall's
                // collapse, and the final destruction once no wall is left. Running out of time
                // ends the battle only in the fighting stage.
                if (st.m_CollapseTimer < 1) {
                    result = m_Rules.CastleUpdate();
                    if (st.m_TimeLeft < 0) result = 0;
                } else if (st.m_WallIndex < kWallCount) {
                    m_Rules.WallCollapse();
                } else {
                    result = m_Rules.FinalDestruction();
                }
                break;
            case BattleKind::FieldBattle:
                MouseScroll();
                result = m_Rules.MeleeUpdate();
                break;
            case BattleKind::DragonBattle:
                result = m_Rules.MeleeUpdate();
                break;
        }
    }
    // Checked after whichever stage ran, so losing the last of side 1 ends the assault even during
    // a collapse.
    if (st.IsCastle() && Side(1).m_Remaining < 1) result = 0;
    // Stepping before Compose lets the picture show the new camera and effects in the same frame.
    if (m_EffectsEnabled && st.m_WazaActive > 0 && st.m_WazaEnding < 1 && st.m_WazaPhase < 2)
        TechniqueStep();
    m_Drawer.Compose(m_Back, st, m_Images, *m_Effects, *m_Host, m_Records,
                     {m_EffectsEnabled, m_AnnouncingSide, m_MoviePlaying});
    m_Host->Present(m_Back);
    return result;
}

}  // namespace valdane
