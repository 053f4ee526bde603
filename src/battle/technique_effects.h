#pragma once
// The animated effects of the techniques: particles, strikes, flashes and the special
// effects of the support and weather techniques. The battle engine schedules the technique
// phases, tests whether a technique is usable, ends an unusable one at once and runs the
// common part of every frame; what a usable technique does frame by frame comes through this
// interface.
#include "battle/battle_state.h"
#include "core/geometry.h"
#include "present/surface.h"

namespace valdane {

class CBattleRules;

struct CTechniqueStep {
    bool finished = true;
    CPoint camera;  // the camera step of this frame (moves the tiles and the side's focus)
};

class ITechniqueEffects {
  public:
    virtual ~ITechniqueEffects() = default;
    // When the battle's pictures are loaded, for each side that has a technique phase: sets
    // up the particles and the side's m_WazaFocus (which starts at the melee view), and the
    // weather level for the weather techniques.
    virtual void Prepare(BattleState& state, int side) = 0;
    // One frame of a usable technique of the side now playing: animates the particles and
    // makes the technique's strikes through rules.TechniqueStrike.
    virtual CTechniqueStep Step(BattleState& state, int side, CBattleRules& rules) = 0;
    // Draws the particles of the side whose phase runs.
    virtual void Draw(const BattleState& state, int side, CSurface& back) = 0;
    // The number of the technique's movie, 99 for none.
    virtual int MovieNumber(int wazaId) const = 0;
};

// The techniques' effects are not part of the battle yet: a usable technique's phase ends
// on its first frame without strikes, nothing is drawn and no technique has a movie.
class CNoTechniqueEffects final : public ITechniqueEffects {
  public:
    void Prepare(BattleState&, int) override {}
    CTechniqueStep Step(BattleState&, int, CBattleRules&) override { return {}; }
    void Draw(const BattleState&, int, CSurface&) override {}
    int MovieNumber(int) const override { return 99; }
};

}  // namespace valdane
