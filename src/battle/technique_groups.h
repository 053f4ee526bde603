#pragma once
// The technique groups: the 146 techniques share 71 animations ("groups"). A group is a pair
// of functions, Prepare and Step, registered by group number in a CTechniqueGroupTable. The
// effect engine (technique_engine.h) owns the particles and the per-side state, runs the
// common part of every frame and hands each group an ITechniqueContext; a group never touches
// the engine directly.
//
// Writing a group
// ---------------
// Prepare(ctx) runs once, when the battle's pictures are loaded (the particles are all
// cleared and the side's m_WazaFocus is the melee view). It sets ctx.Count() (at most 80),
// initialises those particles (position, loop bounds, start delay in counter, image, repeat,
// centred, visible) and sets ctx.Focus(), the camera point the phase starts at.
//
// Step(ctx) runs once per frame of the phase, ctx.Frame() = 0, 1, 2, ... It moves the
// particles, advances their frames, makes the strikes, plays sounds, sets the flash, calls
// ctx.Attrition(n) once per frame with the group's attrition n, and returns
// {finished, camera}: camera is this frame's pan (dx, dy), which the engine adds to the
// background tiles and to the side's focus (so a focus that follows a particle moving by
// (vx, vy) is a camera step of (vx, vy)); finished ends the animation (the engine then clears
// the flash, stops the sounds and starts the ending countdown).
//
// Effect space. Everything is authored from side 1's point of view, in screen pixels as they
// are with the camera at the field centre (so the field centre is at (320, 240)); the engine
// mirrors particles, strikes and focus for a side 0 caster. The focus is the effect-space point
// shown at the screen's centre: a particle at the focus is drawn at (320, 240), and the screen
// shows focus + (-320..320, -240..170). A figure's position is the top-left corner of its
// 120 x 90 picture. Before the melee the opponent's front rank (cell column 120) runs from
// about (80, -880) to (-710, 700), its troop lying up-left of it, 16, 8 further for every
// column back (a full troop's centre is about (-930, -380)); side 1's troop is its mirror
// image at the lower right (centre about (1570, 860)). "Towards the opponent" is (-32, -16)
// per frame along the field's diagonal; the usual start focus (640, 480) looks just in front
// of side 1, and a flight from there reaches the opponent's centre after about 50 frames and
// leaves its last rank behind at x -2000 after about 80.
//
// Strikes: ctx.Strike(centre, half) blows away the opponent's figures whose effect-space
// position is within half of centre (each with the technique's hit chance) and returns how many
// fell. A strike that kills nobody leaves the opponent's m_WasHit alone, so no attrition.
//
// Other effects: the engine applies the effects that the technique table ties to ids itself
// (morale drains, soldiers added, the bonuses and the formation failure at the end, the
// weather techniques 126..134): a group only animates. The one exception is group 58, whose
// morale rise follows its particle groups: it calls ctx.RaiseCasterMorale().
//
// Random numbers: ctx.Rand() only (the battle's one generator), so that a battle replays.
#include <array>
#include <cstdint>

#include "battle/battle_state.h"
#include "core/geometry.h"

namespace valdane {

inline constexpr int kTechniqueParticles = 80;  // per side
inline constexpr int kTechniqueGroups = 71;     // groups 0..70
inline constexpr int kTechniqueImages = 4;      // effect sheets per side
inline constexpr int kLastTechnique = 146;      // ids 1..146 have a group; 146 is never usable

// One drawn element of a technique's animation.
struct CParticle {
    int x = 0, y = 0;          // effect space
    int growX = 0, growY = 0;  // extra half-width / half-height: drawn width + 2 growX
    int active = 0;            // 1 = animated and drawn (the engine draws active && visible)
    int frame = 0;             // current frame of its sheet
    int firstFrame = 0, lastFrame = 0;
    int counter = 0;                             // start delay or lifetime, as the group uses it
    int aux1 = 0, aux2 = 0, aux3 = 0, aux4 = 0;  // velocities, angles, phases
    int image = 0;                               // which of the side's four effect sheets (0..3)
    int repeat = 0;  // > 0: blended with Blend50 this many times; <= 0: opaque with its key
    std::uint8_t centred = 1;  // 1: (x, y) is the frame's centre; 0: its top-left corner
    std::uint8_t visible = 1;

    void SetLoop(int first, int last, int start) {
        firstFrame = first;
        lastFrame = last;
        frame = start;
    }
    // Past lastFrame returns to firstFrame; true when it wrapped.
    bool Advance() {
        if (++frame > lastFrame) {
            frame = firstFrame;
            return true;
        }
        return false;
    }
    // Counts a start delay down; true once the particle runs (and makes it active).
    bool Started() {
        if (counter > 0) {
            --counter;
            return false;
        }
        active = 1;
        return true;
    }
};

// What the phase did, kept per side for the battle's report.
struct CTechniqueReport {
    int played = 0;           // the technique id played, 0 when none
    int struckDown = 0;       // figures blown away by its strikes (the dragon's health lost)
    int attritionLosses = 0;  // figures lost to attrition after a hit
    int soldiersAdded = 0;    // by the summoning and healing techniques
    int moraleDrained = 0;    // from the opponent's shown morale
    int moraleRaised = 0;     // of the caster's shown morale
};

// The per-side state of a technique: the particles in use and the report.
struct CTechniqueSideState {
    std::array<CParticle, kTechniqueParticles> particles{};
    int count = 0;
    CTechniqueReport report;
};

// What a group step may use. The engine implements it for the side now playing.
class ITechniqueContext {
  public:
    virtual ~ITechniqueContext() = default;

    virtual BattleState& State() = 0;
    virtual int Id() const = 0;        // the technique's id (groups differ by id)
    virtual int Side() const = 0;      // the caster
    virtual int Opponent() const = 0;  // 1 - Side()
    BattleSide& Caster() { return State().m_Side[static_cast<size_t>(Side())]; }
    BattleSide& Target() { return State().m_Side[static_cast<size_t>(Opponent())]; }

    // The side's particles; Count() of them are in use (set by Prepare, at most 80).
    virtual CParticle* Particles() = 0;
    virtual int& Count() = 0;
    CParticle& P(int i) { return Particles()[i]; }
    // The side's camera point (effect space, side 1's view).
    CPoint& Focus() { return Caster().m_WazaFocus; }

    // The middle of the opponent's standing figures in effect space (the pictures' centres;
    // the dragon's centre in a dragon battle), seen from the caster: where a technique aimed
    // at the troop as a whole lands. (-930, -380) when no figure stands.
    virtual CPoint TargetCentre() = 0;

    // Frames stepped so far in this phase: 0 on the first Step.
    virtual int Frame() const = 0;

    // A TechniqueStrike on the opponent, centre and half-size in effect space; the number of
    // figures it blew away.
    virtual int Strike(CPoint centre, CPoint half) = 0;
    // The opponent loses up to n random figures while its m_WasHit is set.
    virtual void Attrition(int n) = 0;
    // One new soldier on the caster's side (a free random cell; nothing when occupied).
    virtual void AddSoldier() = 0;
    // Group 58: the caster's shown morale and merit rise by 1.
    virtual void RaiseCasterMorale() = 0;

    // The technique's sound k (0..3); a missing sound is silently skipped.
    virtual void PlaySound(int k, bool loop = false) = 0;
    virtual void StopSound(int k) = 0;

    // The background flash, shared by both sides: mode 1 lighten, 2 darken, 3 tint, drawn
    // once every period + 1 frames; mode 0 is off.
    virtual BattleFlash& Flash() = 0;
    void StartFlash(int mode, int period) {
        BattleFlash& f = Flash();
        if (f.mode != mode || f.period != period) f = {mode, period, 0};
    }
    void StopFlash() { Flash().Clear(); }

    // The frame count of the side's effect sheet k (0..3), 1 when the sheet has no frame
    // table; and the size of one of its frames (the first frame when out of range), {0, 0}
    // when the technique has no such sheet.
    virtual int SheetFrames(int image) const = 0;
    virtual CPoint SheetFrameSize(int image, int frame = 0) const = 0;

    // The battle's one random generator.
    virtual int Rand() = 0;
    int Rand(int n) { return n > 0 ? Rand() % n : 0; }
};

struct CGroupStep {
    bool finished = true;
    CPoint camera;  // this frame's pan (dx, dy)
};

using TechniquePrepare = void (*)(ITechniqueContext& ctx);
using TechniqueStep = CGroupStep (*)(ITechniqueContext& ctx);

struct CTechniqueGroup {
    TechniquePrepare prepare = nullptr;
    TechniqueStep step = nullptr;
};

// The group steps by group number. A group without a step ends its phase on its first frame.
class CTechniqueGroupTable {
  public:
    // Every registered group (the three registration files below).
    CTechniqueGroupTable();
    // An empty table, for a test that registers its own steps.
    struct CEmpty {};
    explicit CTechniqueGroupTable(CEmpty) {}

    void Add(int group, TechniquePrepare prepare, TechniqueStep step) {
        if (group >= 0 && group < kTechniqueGroups)
            m_Groups[static_cast<size_t>(group)] = {prepare, step};
    }
    const CTechniqueGroup& Get(int group) const {
        static const CTechniqueGroup kNone;
        return group >= 0 && group < kTechniqueGroups ? m_Groups[static_cast<size_t>(group)]
                                                      : kNone;
    }

  private:
    std::array<CTechniqueGroup, kTechniqueGroups> m_Groups{};
};

// The group of a technique id 1..146, -1 for any other id.
int TechniqueGroup(int wazaId);

// Registration: groups 0..23, 24..47 and 48..70, one file each.
void AddTechniqueGroupsA(CTechniqueGroupTable& table);
void AddTechniqueGroupsB(CTechniqueGroupTable& table);
void AddTechniqueGroupsC(CTechniqueGroupTable& table);

}  // namespace valdane
