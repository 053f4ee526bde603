#pragma once
// The rules of a battle: filling the sides from the warriors, the technique cost and order,
// the formation modifiers, the deployment, one tick of the melee, of the castle assault and
// of the dragon, the technique strikes, and what a battle writes back into the warriors.
// The engine (battle_engine.h) calls these in the order of the battle scenes' ticks.
#include "battle/battle_host.h"
#include "battle/battle_records.h"
#include "battle/battle_result.h"
#include "battle/battle_state.h"

namespace valdane {

// The allies that may join a battle: the line's script number, the technique (0: one of the
// warrior's own three, drawn at random) and the reinforcing warrior.
struct CReinforcement {
    int script;
    int waza;
    int warrior;
};
inline constexpr int kReinforcementCount = 23;
extern const CReinforcement kReinforcements[kReinforcementCount];

class CBattleRules {
  public:
    CBattleRules(BattleState& state, const CBattleRecords& records, IBattleHost* host)
        : m_State(state), m_Records(records), m_Host(host ? host : &m_QuietHost) {}
    void SetHost(IBattleHost* host) { m_Host = host ? host : &m_QuietHost; }

    // Set-up, before Start.
    void SetKind(BattleKind kind) { m_State.m_Kind = kind; }
    // A side other than 0 or 1 is ignored. A castle assault's attacker is always started
    // with tactic 0 and no technique, whatever was set.
    void SetWarrior(int side, int warriorId);
    void SetTactic(int side, Tactic tactic, int formation);
    void SetWaza(int side, int wazaId, int slot);    // a slot outside 0..3: 0 (no cost)
    void SetTerrain(int terrain);                    // outside 0..5: 0
    void SetWeather(int weather);                    // outside 0..7: 0
    void SetWalls(int wall0, int wall1, int wall2);  // each forced into 0..9999
    void SetReinforcement(int index);                // -1: no ally joins

    // Fills both sides from their warriors, pays the technique cost and orders the technique
    // phases (rand() when both sides unleash one, or for a reinforcement's technique). At most
    // 1000 figures are placed; troop attack and defence are taken as 0..10, morale as 0..120
    // and the gauge as 0..160.
    void Start();
    void ComputeModifiers();
    // Lays the side's troop out on the field (rand() for the random layouts, the thinning and
    // every figure's first frame).
    void DeploySoldiers(int side);
    void DeployCastle();
    void DeployDragon();

    // One tick of the figures of a field or dragon battle; 0 when the battle has ended.
    int MeleeUpdate();
    // One tick of the wall fight; 0 when the assault has ended.
    int CastleUpdate();
    // One tick of a wall's collapse, and of the castle's destruction after the last wall
    // (0 when it is over).
    void WallCollapse();
    int FinalDestruction();

    // A technique's (or a castle stone's) strike on a side: centre and half-size in effect
    // space.
    void TechniqueStrike(int targetSide, CPoint centre, CPoint half);
    // Blown-away figures finish their animation and vanish.
    void AdvanceEndingFigures();
    bool IsUsable(int wazaId) const;

    // Write-back when the battle scene is left, and what the result scene receives.
    void WriteBack();
    CBattleResult Result() const;

    BattleState& State() { return m_State; }
    const CBattleRecords& Records() const { return m_Records; }
    IBattleHost& Host() { return *m_Host; }

  private:
    void UpdateSoldier(int side, int index, int& alive, bool& running);
    void LookAhead(int side, int index, bool& running);
    void Strike(int side, int index);
    void StrikeWall(int index);
    void StrikeDragon(int index);
    void ReturnToMarch(int side, BattleUnit& u);
    void StartDying(int side, BattleUnit& u);
    void UpdateDragon(int& alive);
    void Breath(int step);
    void DragonDies();
    void UpdateStones();
    void StartExplosion(BattleUnit& m, int index, CPoint at);
    void AdvanceExplosions();
    void StopMissiles();
    BattleUnit& Wall(int i) { return m_State.m_Side[0].m_Units[static_cast<size_t>(i)]; }
    int WallSum() const;

    BattleState& m_State;
    CBattleRecords m_Records;
    IBattleHost m_QuietHost;
    IBattleHost* m_Host;
};

}  // namespace valdane
