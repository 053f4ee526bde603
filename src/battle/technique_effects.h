#pragma once
// The animated effects of the techniques: particles, strikes, flashes and the special
// effects of the support and weather techniques. The battle engine schedules the technique
// phases, tests whether a technique is usable, ends an unusable one at once and runs the
// common part of every frame; what a usable technique does frame by frame comes through this
// interface.
#include <memory>
#include <vector>

#include "battle/battle_host.h"
#include "battle/battle_state.h"
#include "battle/technique_groups.h"
#include "core/geometry.h"
#include "data/image.h"
#include "present/surface.h"

namespace valdane {

class CBattleRules;
class CTechniqueArtTable;

// What a technique slot costs from the gauge when the battle starts, and the gauge a slot
// needs before it may be chosen (above 56, 108, 157 for slots 1..3).
constexpr int TechniqueCost(int slot) { return 55 * slot; }
constexpr bool TechniqueSlotOpen(int slot, int gauge) {
    constexpr int kNeeds[4] = {0, 56, 108, 157};
    return slot >= 1 && slot <= 3 && gauge > kNeeds[slot];
}

struct CTechniqueStep {
    bool finished = true;
    CPoint camera;  // the camera step of this frame (moves the tiles and the side's focus)
};

// The services a technique effect works with while a battle runs.
struct CTechniqueServices {
    BattleState& state;
    CBattleRules& rules;
    IBattleHost& host;
    IImageLoader* loader;  // null: no effect picture exists
};

class ITechniqueEffects {
  public:
    virtual ~ITechniqueEffects() = default;
    // When the battle's pictures are loaded, for each side that has a technique phase: loads
    // the technique's sheets and sounds, sets up the particles and the side's m_WazaFocus
    // (which starts at the melee view), and the weather level for the weather techniques.
    virtual void Prepare(const CTechniqueServices& services, int side) = 0;
    // One frame of a usable technique of the side now playing: animates the particles and
    // makes the technique's strikes through rules.TechniqueStrike.
    virtual CTechniqueStep Step(const CTechniqueServices& services, int side) = 0;
    // Draws the particles of the side whose phase runs.
    virtual void Draw(const BattleState& state, int side, CSurface& back) = 0;
    // The number of the technique's movie, 99 for none.
    virtual int MovieNumber(int wazaId) const = 0;
};

// Without effects a usable technique's phase ends on its first frame without strikes,
// nothing is drawn and no technique has a movie.
class CNoTechniqueEffects final : public ITechniqueEffects {
  public:
    void Prepare(const CTechniqueServices&, int) override {}
    CTechniqueStep Step(const CTechniqueServices&, int) override { return {}; }
    void Draw(const BattleState&, int, CSurface&) override {}
    int MovieNumber(int) const override { return 99; }
};

// The technique effect engine: the particles of both sides driven by the group steps, the
// sheets and sounds of each side's technique, the weather techniques and the effects the
// techniques have beyond their strikes (drains, rises, soldiers added, bonuses, the
// opponent's failed formation).
class CTechniqueEffects final : public ITechniqueEffects {
  public:
    // Neither table is owned; the default group table registers every group.
    explicit CTechniqueEffects(const CTechniqueArtTable& art,
                               const CTechniqueGroupTable* groups = nullptr);
    ~CTechniqueEffects() override;
    CTechniqueEffects(const CTechniqueEffects&) = delete;
    CTechniqueEffects& operator=(const CTechniqueEffects&) = delete;

    void Prepare(const CTechniqueServices& services, int side) override;
    CTechniqueStep Step(const CTechniqueServices& services, int side) override;
    void Draw(const BattleState& state, int side, CSurface& back) override;
    int MovieNumber(int wazaId) const override;

    // The side's particles and what its phase did (struck down, attrition, added, drained).
    const CTechniqueSideState& SideState(int side) const {
        return m_Sides[static_cast<size_t>(side & 1)].state;
    }

    // The opponent loses up to n random figures while its m_WasHit is set: for each, a unit
    // is drawn at random and, while it is gone or blown away, the units are scanned for
    // another, for at most 120 tries. The number lost.
    static int Attrition(BattleState& state, int targetSide, int n);
    // A new soldier on a free random cell of the side's own end of the field; false when the
    // side has 1000 units or the drawn cell is occupied.
    static bool AddSoldier(BattleState& state, int side);

  private:
    class CContext;
    struct CSheet {
        int number = -1;  // sheet number, -1: none
        std::unique_ptr<CSurface> surface;
    };
    struct CSide {
        CTechniqueSideState state;
        CSheet sheets[kTechniqueImages];
        bool sounds[4] = {};  // loaded
        int frame = 0;        // steps made in the phase
        int id = 0;
    };
    void LoadArt(const CTechniqueServices& services, int side);
    bool WeatherStep(const CTechniqueServices& services, CSide& s, int side);
    void OtherEffects(const CTechniqueServices& services, CSide& s, int side);
    void EndEffects(const CTechniqueServices& services, CSide& s, int side);
    void DrawParticle(const BattleState& state, const CSide& s, int side, const CParticle& p,
                      CSurface& back);

    const CTechniqueArtTable& m_Art;
    std::unique_ptr<CTechniqueGroupTable> m_OwnGroups;
    const CTechniqueGroupTable* m_Groups;
    CSide m_Sides[2];
    std::vector<int> m_Columns;  // the source column of every drawn column of a stretch
};

}  // namespace valdane
