/*
 * Plays the three kinds of battle on the shared BattleState. The setters store the choices, Start
 * resets the state and reads the records, and the Deploy methods then place figures, walls or the
 * dragon on the grid. MeleeUpdate or CastleUpdate advances the fight by one tick and returns 0
 * when it is over; WallCollapse and FinalDestruction handle the falling castle, and WriteBack and
 * Result carry the outcome out. A figure's grid cell holds its index plus one, positive for side 0
 * and negative for side 1. Random draws share one sequence, so moving a draw changes what follows.
 */
#include "battle/battle_rules.h"

#include <algorithm>
#include <cstdlib>

#include "battle/formation_layout.h"
#include "battle/technique_effects.h"
#include "core/random.h"

namespace valdane {

// An entry whose waza is 0 names no fixed technique: Start then draws one of the first three
// techniques of the entry's warrior.
const CReinforcement kReinforcements[kReinforcementCount] = {
    {1, 0, 1},      {2, 79, 2},      {3, 72, 3},    {4, 70, 9},    {22, 0, 22},     {29, 60, 29},
    {41, 67, 41},   {45, 0, 45},     {51, 86, 51},  {58, 3, 58},   {61, 0, 61},     {65, 73, 65},
    {69, 84, 69},   {72, 0, 72},     {82, 22, 82},  {86, 6, 86},   {90, 3, 90},     {100, 80, 100},
    {101, 65, 101}, {116, 144, 116}, {127, 0, 127}, {128, 0, 128}, {143, 143, 134},
};

namespace {

constexpr int kExplosionFrames = 13;  // the "bomber" sheet
// The grid cells the dragon fills, both ends included. DeployDragon sets them and DragonDies
// clears the same block, so the two must keep using these limits.
constexpr int kDragonBlockLeft = 112, kDragonBlockRight = 127;
constexpr int kDragonBlockTop = 47, kDragonBlockBottom = 60;

// Side 0 marches towards higher columns, side 1 towards lower ones.
int Direction(int side) { return side == 0 ? 1 : -1; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void CBattleRules::SetWarrior(int side, int warriorId) {
    if (side != 0 && side != 1) return;
    BattleSide& s = m_State.m_Side[static_cast<size_t>(side)];
    s.m_WarriorId = warriorId;
    const CWarrior* w = m_Records.Warrior(warriorId);
    s.m_Face = w ? w->m_Face : 999;
}

void CBattleRules::SetTactic(int side, Tactic tactic, int formation) {
    if (side != 0 && side != 1) return;
    BattleSide& s = m_State.m_Side[static_cast<size_t>(side)];
    s.m_Tactic = tactic;
    s.m_Formation = formation;
}

void CBattleRules::SetWaza(int side, int wazaId, int slot) {
    if (side != 0 && side != 1) return;
    BattleSide& s = m_State.m_Side[static_cast<size_t>(side)];
    s.m_WazaId = wazaId;
    // The slot decides what the technique costs in Start; one outside 0..3 is charged as slot 0.
    s.m_WazaSlot = slot >= 0 && slot <= 3 ? slot : 0;
}

void CBattleRules::SetTerrain(int terrain) {
    m_State.m_Terrain = terrain >= 0 && terrain <= kMaxTerrain ? terrain : 0;
}

void CBattleRules::SetWeather(int weather) {
    m_State.m_Weather = weather >= 0 && weather <= kMaxWeather ? weather : 0;
    // The weather the battle began with is kept apart, because m_Weather can change during the
    // battle: WallCollapse sets it to 0 when the last wall is down.
    m_State.m_StartWeather = m_State.m_Weather;
}

void CBattleRules::SetWalls(int wall0, int wall1, int wall2) {
    auto strength = [](int v) { return std::clamp(v, 0, kMaxWallStrength); };
    m_State.m_Walls = {strength(wall0), strength(wall1), strength(wall2)};
}

void CBattleRules::SetReinforcement(int index) {
    // -1 stands for no reinforcement; Start indexes kReinforcements with any other value, so it
    // has to be in range here.
    m_State.m_Reinforcement = index >= 0 && index < kReinforcementCount ? index : -1;
}

// ---------------------------------------------------------------------------------------------
// Start of a battle

void CBattleRules::Start() {
    BattleState& st = m_State;
    st.m_Grid.Clear();
    st.m_WeatherLevel = -1;
    st.m_Flash.Clear();
    // This has to come before the loop below, which turns the tactic into a point of attack or
    // defence, and before the technique phases are chosen.
    if (st.m_Kind == BattleKind::CastleAssault) {
        // The attacker of a castle storms it without a tactic and without a technique.
        BattleSide& attacker = st.m_Side[1];
        attacker.m_Tactic = Tactic::None;
        attacker.m_Formation = 0;
        attacker.m_WazaId = 0;
        attacker.m_WazaSlot = 0;
    }
    for (size_t side = 0; side < 2; ++side) {
        BattleSide& s = st.m_Side[side];
        const CWarrior* w = m_Records.Warrior(s.m_WarriorId);
        int troops = w ? w->m_Soldiers : 0;
        s.m_Face = w ? w->m_Face : 999;
        // A record's values are kept inside their ranges, so that no formula can overflow.
        s.m_UnitCount = std::clamp(troops, 0, kMaxUnits);
        s.m_Remaining = troops;
        s.m_SoldierType = w ? w->m_SoldierType : 0;
        s.m_Morale = w ? std::clamp(w->m_Morale, 0, kMaxMorale) : 0;
        s.wazaGauge = w ? std::clamp(w->m_WazaAwake, 0, kMaxWazaGauge) : 0;
        s.m_WazaVoice = w ? w->m_WazaVoice : 99;
        s.merit = 0;
        s.m_Attack = (w ? std::clamp(w->m_TroopAttack, 0, kMaxTroopAbility) : 0) +
                     (s.m_Tactic == Tactic::Attack ? 1 : 0);
        s.m_Defence = (w ? std::clamp(w->m_TroopDefence, 0, kMaxTroopAbility) : 0) +
                      (s.m_Tactic == Tactic::Defence ? 1 : 0);
        s.attackBonus = s.defenceBonus = 0;
        s.m_WasHit = 0;
        s.m_HitBonus = 0;
        s.m_DrainCount = 0;
        s.m_ForceScatter = 0;
        s.m_WazaFocus = st.MeleeView();
        for (auto& u : s.m_Units) u = BattleUnit{};
    }

    // Takes the price of the chosen slot off the gauge, stopping at 0. It must run after the loop
    // above, which loads the gauge from the record.
    auto payCost = [](BattleSide& s) {
        if (s.m_Tactic == Tactic::SpecialWaza)
            s.wazaGauge = std::max(0, s.wazaGauge - TechniqueCost(s.m_WazaSlot));
    };
    bool waza0 = st.m_Side[0].m_Tactic == Tactic::SpecialWaza;
    bool waza1 = st.m_Side[1].m_Tactic == Tactic::SpecialWaza;
    // 0 and 1 pick an entry of m_WazaOrder; 2 stays when no technique is played. The default order
    // names side 1 twice, which the dragon battle and a reinforcement without a technique of side
    // 0 rely on.
    st.m_WazaPhase = 2;
    st.m_WazaOrder[0] = st.m_WazaOrder[1] = 1;

    switch (st.m_Kind) {
        case BattleKind::CastleAssault:
            // The castle is three walls and no figures; an assault plays no technique.
            st.m_Side[0].m_UnitCount = 0;
            st.m_Reinforcement = -1;
            return;
        case BattleKind::DragonBattle: {
            // Warriors 290 to 295 are the dragon kinds 1 to 6, so 292 gives kind 3; another id
            // falls back to kind 1.
            int kind = st.m_Side[0].m_WarriorId - 289;
            st.m_DragonKind = kind >= 1 && kind <= 6 ? kind : 1;
            const CWarrior* dragon = m_Records.Warrior(st.m_Side[0].m_WarriorId);
            // The dragon is not a soldier figure, so the count is 0 and the soldier loops pass
            // over side 0. Its record's soldier number serves as its health, which DeployDragon
            // copies from m_Remaining.
            st.m_Side[0].m_UnitCount = 0;
            st.m_Side[0].m_Remaining = std::max(0, dragon ? dragon->m_Soldiers : 0);
            st.m_Reinforcement = -1;
            payCost(st.m_Side[1]);
            // The single phase is the second entry; it starts after the intro's wait.
            if (waza1) st.m_WazaPhase = 0;
            return;
        }
        case BattleKind::FieldBattle:
            break;
    }

    payCost(st.m_Side[0]);
    payCost(st.m_Side[1]);
    // A reinforcement's technique replaces side 1's own. Side 0 goes first if it has a technique
    // too, without the draw that otherwise settles the order.
    if (st.m_Reinforcement >= 0) {
        const CReinforcement& r = kReinforcements[st.m_Reinforcement];
        int waza = r.waza;
        if (waza == 0) {
            // Drawn before the ally is looked up, so a missing record uses up the same number of
            // draws. The technique is then 0, which IsUsable refuses.
            int slot = Rand() % 3;
            const CWarrior* ally = m_Records.Warrior(r.warrior);
            waza = ally ? ally->m_Waza[slot] : 0;
        }
        st.m_Side[1].m_WazaId = waza;
        if (waza0) {
            st.m_WazaOrder[0] = 0;
            st.m_WazaOrder[1] = 1;
            st.m_WazaPhase = 0;
        } else {
            st.m_WazaPhase = 1;
        }
        return;
    }
    if (waza0 && waza1) {
        // Rolls of 7, 8 and 9 put side 0 first, three chances in ten.
        bool side0First = Rand() % 10 > 6;
        st.m_WazaOrder[0] = side0First ? 0 : 1;
        st.m_WazaOrder[1] = side0First ? 1 : 0;
        st.m_WazaPhase = 0;
    } else if (waza0 || waza1) {
        // A lone phase is the second entry, so that the pan after it goes to the melee view.
        st.m_WazaOrder[0] = st.m_WazaOrder[1] = waza0 ? 0 : 1;
        st.m_WazaPhase = 1;
    }
}

// Works out the points that the blows add for the attacker and subtract for the defender. Both
// sides are judged by the unit counts Start set, so figures lost later do not change the result.
void CBattleRules::ComputeModifiers() {
    for (size_t side = 0; side < 2; ++side) {
        BattleSide& s = m_State.m_Side[side];
        const BattleSide& o = m_State.m_Side[1 - side];
        int attack = 0, defence = 0;
        if (s.m_Tactic == Tactic::Scattered) {
            attack = -20;
            defence = -10;
        }
        // Formation 4 assigns its values instead of adding them, so they replace the scattered
        // ones set above. The triangle and the small army below are added on top.
        if (s.m_Formation == 4) {
            if (static_cast<int>(s.m_Tactic) < 2) {
                attack = 40;
                defence = 20;
            } else {
                defence = 40;
                attack = 20;
            }
        }
        // The formation triangle: 1 beats 2, 2 beats 3, 3 beats 1.
        int f = s.m_Formation, g = o.m_Formation;
        auto beats = [](int a, int b) {
            return (a == 1 && b == 2) || (a == 2 && b == 3) || (a == 3 && b == 1);
        };
        // Formation 1 against 2 gives the first side +20 and +10 and the other -10 and -5. Equal
        // formations, or one outside 1..3, change nothing here.
        if (beats(f, g)) {
            attack += 20;
            defence += 10;
        } else if (beats(g, f)) {
            attack -= 10;
            defence -= 5;
        }
        // Side 0 has a count of 0 in a castle or dragon battle and so takes this deduction as
        // well.
        if (s.m_UnitCount <= 100) {
            attack -= 10;
            defence -= 5;
        }
        s.attackBonus = attack;
        s.defenceBonus = defence;
    }
}

void CBattleRules::DeploySoldiers(int side) {
    BattleSide& s = m_State.m_Side[static_cast<size_t>(side)];
    int n = s.m_UnitCount;
    std::vector<CPoint> positions = FormationLayout(s.m_Tactic, s.m_Formation, n);
    ThinLayout(positions, n);
    for (int i = 0; i < n; ++i) {
        BattleUnit& u = s.m_Units[static_cast<size_t>(i)];
        u = BattleUnit{};
        if (static_cast<size_t>(i) >= positions.size()) continue;  // no place: never on the field
        CPoint p = positions[static_cast<size_t>(i)];
        // Layouts are written for side 0; side 1 is mirrored, so a place in column 10 becomes
        // kFieldColumns - 11.
        u.x = side == 0 ? p.x : kFieldColumns - 1 - p.x;
        u.y = p.y;
        u.dx = Direction(side);
        u.dy = 0;
        u.hp = kSoldierHp;
        // The random start frame spreads the figures over the marching loop.
        u.SetLoop(kMarchFirst, kMarchLast, Rand() % 15);
        u.visible = 1;
        u.gone = 0;
        // A negative target means marching, whatever its size; 0 or more means fighting. Side 0
        // starts between -20 and -11, at the price of one more draw per figure than side 1.
        u.target = side == 1 ? -1 : Rand() % 10 - 20;
        m_State.m_Grid.Set(u.x, u.y, UnitCell(side, i));
    }
}

void CBattleRules::DeployCastle() {
    BattleState& st = m_State;
    BattleSide& castle = st.m_Side[0];
    st.m_WallIndex = kWallCount;
    for (int i = 0; i < kWallCount; ++i) {
        BattleUnit& w = Wall(i);
        w = BattleUnit{};
        w.hp = st.m_Walls[static_cast<size_t>(i)];
        // The walls stand in picture coordinates, each 240 further left and 120 higher than the
        // one before, while their grid lines are at columns 144, 114 and 84.
        w.x = -240 * i;
        w.y = -120 * i;
        w.gone = 0;
        w.visible = i == 0 && w.hp > 0 ? 1 : 0;
        if (w.hp > 0) {
            // The first wall with strength left is the one attacked; kWallCount means that none
            // stands. Its line carries the wall's number plus one, from which LookAhead gets the
            // wall index back.
            if (st.m_WallIndex == kWallCount) st.m_WallIndex = i;
            for (int y = 0; y < kFieldRows; ++y) st.m_Grid.Set(144 - 30 * i, y, i + 1);
        }
    }
    // Stones and explosions share side 0's unit array. A slot is free while it is not visible, and
    // since side 0's unit count is 0 the soldier loops leave them alone.
    for (int i = kFirstMissile; i <= kLastMissile; ++i) {
        BattleUnit& m = castle.m_Units[static_cast<size_t>(i)];
        m = BattleUnit{};
        m.gone = 0;
        m.visible = 0;
    }
    castle.m_Remaining = WallSum();
    st.m_TimeLeft = kCastleTime;
    st.m_CollapseTimer = 0;
    // The pan grows with the distance to the first standing wall: 40 for wall 0, 70 for wall 1,
    // 100 for wall 2.
    st.m_IntroPan = 30 * st.m_WallIndex + 40;
}

void CBattleRules::DeployDragon() {
    BattleState& st = m_State;
    BattleUnit& d = st.Dragon();
    d = BattleUnit{};
    d.x = 0;
    d.y = 80;
    d.hp = st.m_Side[0].m_Remaining;
    d.SetLoop(0, kDragonFrames - 1, Rand() % 10);
    d.visible = 1;
    d.gone = 0;
    // For the dragon target is a clock, not an opponent. UpdateDragon counts it up and the breath
    // starts at 0, so the first one comes after 10 to 19 updates.
    d.target = -10 - Rand() % 10;
    // The value 1 reads as side 0's first unit in LookAhead, so a fighter of side 1 meets the
    // dragon as it would meet a soldier.
    for (int x = kDragonBlockLeft; x <= kDragonBlockRight; ++x)
        for (int y = kDragonBlockTop; y <= kDragonBlockBottom; ++y) st.m_Grid.Set(x, y, 1);
}

int CBattleRules::WallSum() const {
    int sum = 0;
    for (int i = 0; i < kWallCount; ++i)
        sum += m_State.m_Side[0].m_Units[static_cast<size_t>(i)].hp;
    return sum;
}

// ---------------------------------------------------------------------------------------------
// The melee

void CBattleRules::ReturnToMarch(int side, BattleUnit& u) {
    u.dx = Direction(side);
    u.dy = 0;
    u.SetLoop(kMarchFirst, kMarchLast, Rand() % 15);
    u.target = -1;
}

// The caller must advance the frame at once: the loop starts one short of kFallFirst, and
// UpdateSoldier calls this while the frame is below kFallFirst. Without that step the loss would
// be counted again on the next tick.
void CBattleRules::StartDying(int side, BattleUnit& u) {
    u.dx = u.dy = 0;
    u.SetLoop(kFallFirst, kFallLast, kFallFirst - 1);
    u.target = -1;
    m_Host->PlaySound(EBattleSound::DeathCry, side);
    m_State.m_Side[static_cast<size_t>(side)].m_Remaining -= 1;
}

// Side 0 is updated first, so figures it strikes down, or the dragon's breath kills, start to fall
// in the same tick when side 1's turn comes.
int CBattleRules::MeleeUpdate() {
    bool running = false;
    int alive[2] = {0, 0};
    BattleState& st = m_State;
    if (st.IsDragon()) {
        UpdateDragon(alive[0]);
    } else {
        for (int i = 0; i < st.m_Side[0].m_UnitCount; ++i) UpdateSoldier(0, i, alive[0], running);
    }
    for (int i = 0; i < st.m_Side[1].m_UnitCount; ++i) UpdateSoldier(1, i, alive[1], running);
    if (st.IsDragon()) st.m_Side[0].m_Remaining = std::max(0, st.Dragon().hp);

    // Figures still falling count as alive, so this is reached after the last of them has left the
    // field.
    if ((alive[0] == 0 && alive[1] == 0) || (st.IsDragon() && alive[1] == 0)) {
        for (size_t s = 0; s < 2; ++s)
            if (alive[s] == 0) st.m_Side[s].m_Remaining = 0;
        return 0;
    }
    // Also 0 while figures are left, if they are just marching on beyond the point where they
    // could still meet an enemy.
    return running ? 1 : 0;
}

// Takes one figure through its stages: left the field, end of its pictures, falling, and otherwise
// one step followed by looking ahead or fighting. Each of the first three returns early. Counting
// a figure in alive and setting running is how it keeps the battle from ending.
void CBattleRules::UpdateSoldier(int side, int index, int& alive, bool& running) {
    BattleState& st = m_State;
    BattleUnit& u = st.m_Side[static_cast<size_t>(side)].m_Units[static_cast<size_t>(index)];
    if (u.gone) {
        u.visible = 0;
        return;
    }
    const int cell = UnitCell(side, index);
    ++alive;
    // Must be tested before hp: a figure that broke through has hp 0 and the empty frame, and
    // would otherwise go to the branch below. The cell is given up here, so a falling figure holds
    // its place until its pictures end.
    if (u.frame >= kEmptyFrame) {
        u.gone = 1;
        st.m_Grid.ClearIf(u.x, u.y, cell);
        return;
    }
    if (u.hp < 1) {
        if (u.frame < kFallFirst) StartDying(side, u);
        u.AdvanceFrame();
        running = true;
        return;
    }
    // The old cell is given up before the step and the new one claimed after it. A cell held by
    // somebody else is left as it is, so a figure can stand there without being entered in the
    // grid.
    st.m_Grid.ClearIf(u.x, u.y, cell);
    u.x += u.dx;
    u.y += u.dy;
    int here = st.m_Grid.At(u.x, u.y);
    if (here == 0 || here == cell) st.m_Grid.Set(u.x, u.y, cell);

    u.visible = BattleState::IsOnScreen(st.Project(u.x, u.y)) ? 1 : 0;
    if (u.visible) u.AdvanceFrame();

    if (u.target < 0) {
        // A fighter that StrikeDragon let go still has a fighting frame; here it gets its marching
        // loop back.
        if (u.frame > kMarchLast) {
            u.dx = Direction(side);
            u.SetLoop(kMarchFirst, kMarchLast, Rand() % 15);
        }
        int homeEdge = st.IsDragon() ? 80 : 100;
        // A marcher of side 1 at column 90 no longer keeps a field battle going, but still does
        // against the dragon, where the limit is 80.
        if ((side == 0 && u.x < 220) || (side == 1 && u.x > homeEdge)) running = true;
        if ((side == 0 && u.x < kFieldColumns - 1) || (side == 1 && u.x >= 1)) {
            LookAhead(side, index, running);
        } else {
            // Broke through at the far edge: leaves the field without being a loss.
            u.dx = u.dy = 0;
            u.SetLoop(kEmptyFrame, kEmptyFrame, kEmptyFrame);
            u.hp = 0;
        }
    } else {
        running = true;
        // Blows are timed by the frame, so a fighter off the screen must advance as well or it
        // would never strike. A marcher out of view may stand still in its loop.
        if (!u.visible) u.AdvanceFrame();
        // The blow falls on the last fighting frame, once per pass through the loop.
        if (u.frame > kFightLast - 1) Strike(side, index);
    }
}

// Looks one cell ahead and decides whether a marching figure waits behind a comrade, starts a
// fight or walks on. The sign of the cell tells comrade from enemy, and its size less one is the
// index.
void CBattleRules::LookAhead(int side, int index, bool& running) {
    BattleState& st = m_State;
    BattleSide& own = st.m_Side[static_cast<size_t>(side)];
    BattleSide& enemy = st.m_Side[static_cast<size_t>(1 - side)];
    BattleUnit& u = own.m_Units[static_cast<size_t>(index)];
    int cell = st.m_Grid.At(u.x + Direction(side), u.y);
    bool comrade = side == 0 ? cell > 0 : cell < 0;
    if (comrade) {
        int c = std::abs(cell) - 1;
        // A comrade still falling is not gone and blocks the way; a cell left by one who is gone
        // does not.
        if (c < kMaxUnits && !own.m_Units[static_cast<size_t>(c)].gone) {
            u.dx = u.dy = 0;
            running = true;
            return;
        }
    }
    u.dx = Direction(side);
    if (cell == 0 || comrade) return;

    int e = std::abs(cell) - 1;
    if (st.IsCastle()) {
        // A wall line holds the wall's number; only the wall now attacked is fought.
        if (side == 1 && st.m_WallIndex < kWallCount && e == st.m_WallIndex && Wall(e).hp > 0) {
            u.dx = u.dy = 0;
            u.SetLoop(kFightFirst, kFightLast, kFightFirst - 1);
            // The value just marks the figure as fighting. StrikeWall takes the wall from
            // m_WallIndex, not from here.
            u.target = 1;
            m_Host->PlaySound(EBattleSound::Clash, side);
        }
        return;
    }
    if (e >= kMaxUnits) return;
    BattleUnit& foe = enemy.m_Units[static_cast<size_t>(e)];
    // Fights are one against one: a foe already fighting or falling is walked past. The dragon's
    // target is its breath clock, so nobody can engage it while that clock is at 0 or more.
    if (foe.target >= 0 || foe.hp <= 0) return;
    u.dx = u.dy = 0;
    u.SetLoop(kFightFirst, kFightLast, kFightFirst - 1);
    u.target = e;
    if (!st.IsDragon()) {
        // The dragon stands its ground and keeps breathing.
        foe.dx = foe.dy = 0;
        foe.SetLoop(kFightFirst, kFightLast, kFightFirst - 1);
        foe.target = index;
    }
    m_Host->PlaySound(EBattleSound::Clash, side);
}

void CBattleRules::Strike(int side, int index) {
    BattleState& st = m_State;
    if (st.IsCastle()) {
        StrikeWall(index);
        return;
    }
    if (st.IsDragon()) {
        StrikeDragon(index);
        return;
    }
    BattleSide& a = st.m_Side[static_cast<size_t>(side)];
    BattleSide& d = st.m_Side[static_cast<size_t>(1 - side)];
    BattleUnit& u = a.m_Units[static_cast<size_t>(index)];
    // Guards the array access below against a target that is no unit index.
    if (u.target >= kMaxUnits) return;
    BattleUnit& foe = d.m_Units[static_cast<size_t>(u.target)];
    // Attack 5 with bonus 20 against defence 3 with bonus 10: 50..69, less 6..9, plus 10, so 51 to
    // 73 points of damage.
    int damage = 10 * a.m_Attack + Rand() % 20;
    damage -= Rand() % 4 + 2 * d.m_Defence;
    damage += a.attackBonus - d.defenceBonus;
    // A blow too weak to count does 0 or 1, so that even a hopeless fight can come to an end.
    if (damage < 0) damage = Rand() % 2;
    foe.hp -= damage;
    // The loser is only marked by its hp; its own update starts the fall and counts the loss. The
    // winner marches on, and 0 to 2 points of merit pass from one side to the other.
    if (foe.hp < 1) {
        ReturnToMarch(side, u);
        int r = Rand() % 3;
        a.merit += r;
        d.merit -= r;
    }
}

void CBattleRules::StrikeWall(int index) {
    BattleState& st = m_State;
    BattleSide& a = st.m_Side[1];
    BattleUnit& u = a.m_Units[static_cast<size_t>(index)];
    int w = st.m_WallIndex;
    if (w >= kWallCount) return;
    BattleUnit& wall = Wall(w);
    // A wall broken earlier in this tick is struck all the same (it falls when its collapse
    // ends): the blow draws as every blow does and sends the fighter on, but the wall is
    // credited to side 1 only once, to the blow that broke it.
    bool standing = wall.hp > 0;
    // Attack 5, 400 figures and a roll of 6: (6 + 20) / 8 + 1 = 4, times 400 / 800 gives 2. The
    // count is that of the start, so losses do not weaken the blows. Results below 1 become 0 or
    // 1, those above 10 become 8 or 9.
    int d = ((Rand() % 10 + 4 * a.m_Attack) / 8 + 1) * a.m_UnitCount / 800;
    if (d < 1)
        d = Rand() % 2;
    else if (d > 10)
        d = 8 + Rand() % 2;
    wall.hp -= d;
    // m_Walls mirrors the wall unit's hp; both must change together, here and where they are set
    // to 0.
    st.m_Walls[static_cast<size_t>(w)] -= d;
    if (wall.hp < 1) {
        ReturnToMarch(1, u);
        int r = Rand() % 3;
        if (standing) a.merit += r;
        wall.hp = 0;
        st.m_Walls[static_cast<size_t>(w)] = 0;
        // Starts the collapse that WallCollapse plays. The other fighters at this wall keep their
        // target until it ends and releases them.
        st.m_CollapseTimer = 60;
        if (w == kWallCount - 1) st.m_Side[0].m_Remaining = 0;
    }
}

void CBattleRules::StrikeDragon(int index) {
    BattleState& st = m_State;
    BattleSide& a = st.m_Side[1];
    BattleSide& dragonSide = st.m_Side[0];
    BattleUnit& u = a.m_Units[static_cast<size_t>(index)];
    BattleUnit& dragon = st.Dragon();
    if (dragon.gone) {
        // The dragon is dead: the fighter lets go of it without a blow (striking a dead
        // dragon would start its death again on every blow and the fight would never end);
        // the next update sends it marching on.
        u.target = -1;
        u.dx = -1;
        return;
    }
    // Attack 5, 600 figures, equal bonuses and a roll of 5: (5 + 40) * 600 / 3000 = 9. A result
    // above 80 becomes 60 to 79, a negative one 0 or 1.
    int d = (Rand() % 10 + 8 * a.m_Attack + a.attackBonus - dragonSide.defenceBonus) *
            a.m_UnitCount / 3000;
    if (d > 80)
        d = 60 + Rand() % 20;
    else if (d < 0)
        d = Rand() % 2;
    dragon.hp -= d;
    dragonSide.m_Remaining = std::max(0, dragon.hp);
    st.m_DragonHitFlash = 1;
    // The dragon strikes back at once, even with its dying breath.
    int back = 6 * dragonSide.m_Attack + Rand() % 10;
    back -= Rand() % 10 + 4 * a.m_Defence;
    back += dragonSide.attackBonus - a.defenceBonus;
    u.hp -= std::max(0, back);
    if (dragon.hp < 1) DragonDies();
}

// ---------------------------------------------------------------------------------------------
// The dragon

void CBattleRules::UpdateDragon(int& alive) {
    BattleState& st = m_State;
    BattleUnit& d = st.Dragon();
    // The dragon counts as alive by its health at the start of the update, before side 1 has
    // struck.
    if (d.hp > 0) alive = 1;
    if (d.gone) return;
    d.target += 1;
    if (d.target == 0) m_Host->PlaySound(EBattleSound::Breath, 0);
    // Counts 6 to 9 select the four boxes of Breath in turn.
    if (d.target >= 6 && d.target <= 9) Breath(d.target - 6);
    // After count 12 the clock goes back below 0, and stronger kinds wait less: kind 1 restarts at
    // -58 to -87, kind 6 at -48 to -77.
    if (d.target > 12) d.target = -(Rand() % 30) - 60 + 2 * st.m_DragonKind;
    if (d.hp < 1) DragonDies();
}

void CBattleRules::Breath(int step) {
    struct Box {
        int ox, oy, w, h;
    };
    static constexpr Box kBoxes[4] = {
        {32, 16, 104, 64}, {64, 32, 98, 60}, {96, 32, 80, 52}, {128, 24, 64, 56}};
    BattleState& st = m_State;
    const Box& b = kBoxes[step];
    CPoint corner = st.BreathTopLeft();
    int k = st.m_DragonKind;
    // The centre lies w and h beyond the box's offset, so these are half sizes. The reach grows
    // with the kind around a fixed centre: w = 104 gives 121 for kind 1 and 208 for kind 6.
    int cx = corner.x + b.ox + b.w, cy = corner.y + b.oy + b.h;
    int hw = b.w * (k + 6) / 6, hh = b.h * (k + 6) / 6;
    BattleSide& s = st.m_Side[1];
    for (int i = 0; i < s.m_UnitCount; ++i) {
        BattleUnit& u = s.m_Units[static_cast<size_t>(i)];
        if (u.gone || u.hp <= 0) continue;
        CPoint p = st.Project(u.x, u.y);
        // Setting hp to 0 is enough: side 1's update follows in the same tick, starts the fall and
        // counts the loss.
        if (std::abs(p.x - cx) < hw && std::abs(p.y - cy) < hh) u.hp = 0;
    }
}

// The three callers check that the dragon is not gone before they get here, so the dying countdown
// is started once. Freeing its block on the grid lets side 1 march through.
void CBattleRules::DragonDies() {
    BattleState& st = m_State;
    BattleUnit& d = st.Dragon();
    d.hp = 0;
    d.gone = 1;
    d.visible = 0;
    st.m_Side[0].m_Remaining = 0;
    for (int x = kDragonBlockLeft; x <= kDragonBlockRight; ++x)
        for (int y = kDragonBlockTop; y <= kDragonBlockBottom; ++y) st.m_Grid.ClearIf(x, y, 1);
    st.m_DragonDying = 30;
}

// ---------------------------------------------------------------------------------------------
// The castle assault

int CBattleRules::CastleUpdate() {
    BattleState& st = m_State;
    // Taken before the attackers strike, so the tick in which the last wall breaks still returns 1
    // and the end is reported by the next call.
    int sumAtStart = WallSum();
    st.m_Side[0].m_Remaining = sumAtStart;
    UpdateStones();
    int alive = 0;
    bool running = false;
    // UpdateSoldier needs the running flag, but the result ignores it: an assault goes on while
    // attackers and walls are left.
    for (int i = 0; i < st.m_Side[1].m_UnitCount; ++i) UpdateSoldier(1, i, alive, running);
    return sumAtStart < 1 || alive == 0 ? 0 : 1;
}

void CBattleRules::UpdateStones() {
    BattleState& st = m_State;
    for (int i = kFirstMissile; i <= kLastStone; ++i) {
        BattleUnit& s = st.m_Side[0].m_Units[static_cast<size_t>(i)];
        if (!s.visible) {
            // A free slot throws a stone with one chance in 50 per tick.
            if (Rand() % 50 != 7) continue;
            s.x = st.m_Camera.x - 320 - Rand() % 160;
            s.y = st.m_Camera.y - 700 + Rand() % 1080;
            s.dx = 10;
            s.dy = -16;
            s.SetLoop(1, 3, 1);
            s.visible = 1;
        } else if (s.frame < 4) {
            s.x += s.dx;
            // dy climbs from -16 to 32 in steps of 2, so a stone flies for 24 ticks: it rises
            // first, then drops, and ends 240 to the right and 84 lower. Then the impact frames
            // begin.
            s.y += s.dy / 2;
            if (s.dy < 32) s.dy += 2;
            if (s.dy >= 32)
                s.SetLoop(4, 9, 4);
            else
                s.AdvanceFrame();
        } else {
            // Strikes on each of the frames 4 to 9, six times per stone, with side 0 as the
            // attacker. The slot is free again after the last one.
            TechniqueStrike(1, {s.x + 40, s.y + 40}, {40, 40});
            if (s.frame >= 9)
                s.visible = 0;
            else
                s.frame += 1;
        }
    }
}

void CBattleRules::StartExplosion(BattleUnit& m, int index, CPoint at) {
    m.x = at.x;
    m.y = at.y;
    m.dx = Rand() % 10 < 4 ? 1 : 0;  // drawn at double size
    m.dy = 0;
    m.SetLoop(0, kExplosionFrames - 1, 0);
    m.visible = 1;
    if (Rand() % 10 == 0) m_Host->PlaySound(EBattleSound::CastleSound, index % 4);
}

void CBattleRules::StopMissiles() {
    for (int i = kFirstMissile; i <= kLastMissile; ++i)
        m_State.m_Side[0].m_Units[static_cast<size_t>(i)].visible = 0;
}

// Runs for the ticks of a wall's collapse: explosions while the countdown lasts, and on its last
// tick the change to the next wall. m_WallIndex must still name the broken wall when this is
// called.
void CBattleRules::WallCollapse() {
    BattleState& st = m_State;
    st.m_CollapseTimer -= 1;
    int w = st.m_WallIndex;
    if (st.m_CollapseTimer > 0) {
        const BattleUnit& wall = Wall(w);
        for (int i = kFirstMissile; i <= kLastMissile; ++i) {
            BattleUnit& m = st.m_Side[0].m_Units[static_cast<size_t>(i)];
            if (m.visible) {
                if (++m.frame > kExplosionFrames - 1) m.visible = 0;
                continue;
            }
            if (Rand() % 10 >= 4) continue;
            int r = Rand() % 420;
            // The explosions follow the wall's slant: going down by r moves them left by half of
            // r, with a spread of 120.
            int x = wall.x - r / 2 + 190 + Rand() % 120;
            StartExplosion(m, i, {x, wall.y + r});
        }
        AdvanceEndingFigures();
        return;
    }
    StopMissiles();
    st.m_CollapseTimer = 0;
    int column = 144 - 30 * w;
    // Removes the fallen wall's line from the grid before the attackers are sent on.
    for (int y = 0; y < kFieldRows; ++y) st.m_Grid.ClearIf(column, y, w + 1);
    BattleSide& attackers = st.m_Side[1];
    for (int i = 0; i < attackers.m_UnitCount; ++i) {
        BattleUnit& u = attackers.m_Units[static_cast<size_t>(i)];
        if (!u.gone && u.target >= 0) ReturnToMarch(1, u);
    }
    // The next wall still standing (a wall broken before the assault is passed over).
    int next = w + 1;
    while (next < kWallCount && Wall(next).hp < 1) ++next;
    st.m_WallIndex = next;
    if (next < kWallCount) {
        // 30 per wall, so going from wall 0 straight to wall 2 gives a pan of 60.
        st.m_IntroPan = 30 * (next - w);
        return;
    }
    // No wall is left: the same countdown is set again, now for FinalDestruction, and the
    // attackers are taken out of the picture.
    st.m_CollapseTimer = 100;
    st.m_IntroPan = 0;
    st.m_Side[0].m_Remaining = 0;
    for (int i = 0; i < attackers.m_UnitCount; ++i)
        attackers.m_Units[static_cast<size_t>(i)].visible = 0;
    st.m_Weather = 0;
}

// Scatters explosions over the 640 x 480 view around the camera. From a countdown of 100 it
// returns 1 for 99 calls and 0 on the hundredth.
int CBattleRules::FinalDestruction() {
    BattleState& st = m_State;
    st.m_CollapseTimer -= 1;
    if (st.m_CollapseTimer > 0) {
        for (int i = kFirstMissile; i <= kLastMissile; ++i) {
            BattleUnit& m = st.m_Side[0].m_Units[static_cast<size_t>(i)];
            if (m.visible) {
                if (++m.frame > kExplosionFrames - 1) m.visible = 0;
                continue;
            }
            if (Rand() % 10 >= 4) continue;
            int x = st.m_Camera.x - 320 + Rand() % 640;
            int y = st.m_Camera.y - 240 + Rand() % 480;
            StartExplosion(m, i, {x, y});
        }
        return 1;
    }
    st.m_CollapseTimer = 0;
    st.m_Side[0].m_Remaining = 0;
    StopMissiles();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Techniques

bool CBattleRules::IsUsable(int wazaId) const {
    if (wazaId < 1 || wazaId > 145) return false;
    const CMazic* m = m_Records.Mazic(wazaId);
    if (!m) return false;
    int weather = m_State.m_Weather, terrain = m_State.m_Terrain;
    if (weather < 0 || weather > 8 || terrain < 0 || terrain > 6) return false;
    return m->m_Weather[weather] != 0 && m->m_Terrain[terrain] != 0;
}

// Hits whatever stands in a box around the centre, half being its half width and height. The
// chance comes from the battle kind or the target's resistance plus the attacker's bonus; a hit
// blows a soldier away or wounds the dragon.
void CBattleRules::TechniqueStrike(int targetSide, CPoint centre, CPoint half) {
    BattleState& st = m_State;
    int attackerSide = 1 - targetSide;
    BattleSide& attacker = st.m_Side[static_cast<size_t>(attackerSide)];
    BattleSide& target = st.m_Side[static_cast<size_t>(targetSide)];
    // While side 0 has the phase, the point is turned half round the picture: (200, 100) becomes
    // (440, 380).
    if (st.IsField() && st.PhaseSide() == 0) centre = {640 - centre.x, 480 - centre.y};

    bool dragonTarget = st.IsDragon() && targetSide == 0;
    int p = 80;
    if (st.IsField()) {
        const CMazic* m = m_Records.Mazic(attacker.m_WazaId);
        const CSoldier* type = m_Records.Soldier(target.m_SoldierType);
        if (m && type && m->m_Attribute >= 0 && m->m_Attribute < 12) {
            // The table gives the target's resistance to the technique's attribute: -1 is a
            // weakness, 1 halves the usual sureness to 50, and 2 leaves just the attacker's bonus.
            switch (type->m_Resist[m->m_Attribute]) {
                case -1:
                    p = 100;
                    break;
                case 1:
                    p = 50;
                    break;
                case 2:
                    p = 0;
                    break;
                default:
                    p = 80;
                    break;
            }
        }
    } else if (st.IsCastle() || dragonTarget) {
        p = 100;
    }
    p += attacker.m_HitBonus;

    if (dragonTarget) {
        BattleUnit& dragon = st.Dragon();
        int roll = Rand() % 100;
        // The dragon is one large target, so 80 is added to the reach in both directions, and a
        // hit costs it 4 to 11 health instead of killing it.
        if (roll < p && !dragon.gone && std::abs(dragon.x - centre.x) < half.x + 80 &&
            std::abs(dragon.y - centre.y) < half.y + 80) {
            int loss = 4 + Rand() % 8;
            dragon.hp -= loss;
            target.m_Remaining = std::max(0, dragon.hp);
            st.m_DragonHitFlash = 1;
            m_Host->PlaySound(EBattleSound::DeathCry, 0);
            int r = Rand() % 3;
            attacker.merit += r;
            target.merit -= r;
            if (dragon.hp < 1) DragonDies();
        }
        return;
    }

    for (int i = 0; i < target.m_UnitCount; ++i) {
        BattleUnit& u = target.m_Units[static_cast<size_t>(i)];
        if (u.firstFrame >= kBlownFirst) continue;
        // Every record not yet blown away draws; but a figure that has left the field, is
        // falling or was never placed is not blown away: it is no loss, or was counted as
        // one already.
        bool standing = !u.gone && u.hp > 0;
        CPoint rel = st.ScreenToEffect(st.Project(u.x, u.y));
        int roll = Rand() % 100;
        if (standing && roll < p && std::abs(rel.x - centre.x) < half.x &&
            std::abs(rel.y - centre.y) < half.y) {
            // The loss is counted here while hp stays above 0, which keeps the figure visible in
            // AdvanceEndingFigures. UpdateSoldier sees a frame beyond kEmptyFrame and removes it
            // without calling StartDying, so it is not counted twice.
            u.SetLoop(kBlownFirst, kBlownLast, kBlownFirst);
            target.m_Remaining -= 1;
            m_Host->PlaySound(EBattleSound::DeathCry, targetSide);
            int r = Rand() % 3;
            attacker.merit += r;
            target.merit -= r;
            target.m_WasHit = 1;
        }
    }
}

// Moves the figures blown away on to their end without running the fight. Marchers and fighters
// keep their frame, and those with no hp left are hidden.
void CBattleRules::AdvanceEndingFigures() {
    BattleState& st = m_State;
    for (int side = 0; side < 2; ++side) {
        BattleSide& s = st.m_Side[static_cast<size_t>(side)];
        for (int i = 0; i < s.m_UnitCount; ++i) {
            BattleUnit& u = s.m_Units[static_cast<size_t>(i)];
            if (u.gone) {
                u.visible = 0;
                continue;
            }
            // The last picture has been reached: the figure leaves and frees its cell.
            if (u.frame > kBlownLast - 1) {
                u.hp = 0;
                u.gone = 1;
                st.m_Grid.ClearIf(u.x, u.y, UnitCell(side, i));
            }
            u.visible =
                !u.gone && u.hp > 0 && BattleState::IsOnScreen(st.Project(u.x, u.y)) ? 1 : 0;
            // Frames above kEmptyFrame belong to figures blown away, so nobody else moves.
            if (!u.gone && u.frame > kEmptyFrame) u.AdvanceFrame();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// End of a battle

void CBattleRules::WriteBack() {
    BattleState& st = m_State;
    for (auto& s : st.m_Side) s.merit = std::clamp(s.merit, -10, 10);
    CWarrior* w[2] = {m_Records.Warrior(st.m_Side[0].m_WarriorId),
                      m_Records.Warrior(st.m_Side[1].m_WarriorId)};
    switch (st.m_Kind) {
        case BattleKind::FieldBattle:
            for (size_t s = 0; s < 2; ++s) {
                if (!w[s]) continue;
                w[s]->m_Soldiers = st.m_Side[s].m_Remaining;
                w[s]->m_WazaAwake = st.m_Side[s].wazaGauge;
            }
            for (size_t s = 0; s < 2; ++s) {
                if (!w[s]) continue;
                int other = st.m_Side[1 - s].m_Remaining;
                // The side left with fewer troops grows by 2, the other by 1; with equal numbers
                // both grow by 1.
                w[s]->m_GrowForce += w[s]->m_Soldiers < other ? 2 : 1;
            }
            if (m_Records.country) m_Records.country->m_Weather = st.m_Weather;
            break;
        case BattleKind::CastleAssault:
            // Side 0's record stays untouched, since its m_Remaining counts wall strength here and
            // not soldiers.
            if (w[1]) {
                w[1]->m_Soldiers = st.m_Side[1].m_Remaining;
                w[1]->m_WazaAwake = st.m_Side[1].wazaGauge;
            }
            break;
        case BattleKind::DragonBattle:
            for (size_t s = 0; s < 2; ++s)
                if (w[s]) w[s]->m_Soldiers = st.m_Side[s].m_Remaining;
            break;
    }
}

CBattleResult CBattleRules::Result() const {
    CBattleResult r;
    r.kind = m_State.m_Kind;
    for (size_t s = 0; s < 2; ++s) {
        const BattleSide& side = m_State.m_Side[s];
        r.remaining[s] = side.m_Remaining;
        // Clamped here too, so the result does not depend on WriteBack having run before.
        r.merit[s] = std::clamp(side.merit, -10, 10);
        r.warriorId[s] = side.m_WarriorId;
        r.tactic[s] = side.m_Tactic;
        r.forceScatter[s] = side.m_ForceScatter != 0;
    }
    return r;
}

}  // namespace valdane
