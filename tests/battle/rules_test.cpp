/*
 * Tests the rules of a battle step by step: Start loads the records and charges the techniques,
 * ComputeModifiers sets the bonuses, the Deploy calls place the figures, and the update and strike
 * calls then change them. Many tests call these directly on Rules, in that order, and read the
 * outcome from State; others play a battle to its end and check what Leave writes back. Where
 * exact draws matter, a second CRandom is set to the same state and repeats them, so the number
 * and order of draws are part of what is checked.
 */
#include <gtest/gtest.h>

#include <limits>

#include "battle_world.h"

namespace valdane {
namespace {

using testing::CBattleWorld;
using testing::RunToEnd;

// Gives access to the live figure in the engine's state, so a test can move or wound it directly.
// The caller keeps side at 0 or 1 and i within the unit array.
BattleUnit& Unit(CBattleEngine& e, int side, int i) {
    return e.State().m_Side[static_cast<size_t>(side)].m_Units[static_cast<size_t>(i)];
}

TEST(ModifierTest, FormationsTacticsAndTroopSize) {
    // The bonuses add up. A winning formation gives 20 attack and 10 defence, and the loser gets
    // -10 and -5, so a scattered side that starts at -20 and -10 and then wins ends at 0 and 0.
    // Formation 4 gives its own side 40 and 20 under Attack or 20 and 40 under Defence, and leaves
    // the other side unchanged.
    struct Case {
        Tactic t0;
        int f0, n0;
        Tactic t1;
        int f1, n1;
        int a0, d0, a1, d1;
    } cases[] = {
        {Tactic::Attack, 1, 200, Tactic::Attack, 1, 200, 0, 0, 0, 0},       // equal formations
        {Tactic::Attack, 3, 200, Tactic::Attack, 1, 200, 20, 10, -10, -5},  // 3 beats 1
        {Tactic::Defence, 1, 200, Tactic::Attack, 2, 200, 20, 10, -10,
         -5},  // 1 beats 2, whatever the tactic
        {Tactic::Attack, 4, 200, Tactic::Defence, 2, 200, 40, 20, 0, 0},  // special formation
        {Tactic::Defence, 4, 200, Tactic::Attack, 1, 200, 20, 40, 0, 0},
        {Tactic::Scattered, 1, 200, Tactic::Attack, 2, 200, 0, 0, -10,
         -5},  // -20/-10, then 1 beats 2
        {Tactic::SpecialWaza, 2, 200, Tactic::Attack, 3, 200, 20, 10, -10,
         -5},  // the slot counts as formation
        {Tactic::Attack, 1, 100, Tactic::Attack, 1, 101, -10, -5, 0, 0},  // a troop of 100 or fewer
    };
    for (const auto& c : cases) {
        CBattleWorld world;
        world.AddWarrior(1, c.n0);
        world.AddWarrior(2, c.n1);
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
        e->SetTactic(0, c.t0, c.f0);
        e->SetTactic(1, c.t1, c.f1);
        // Start has to come first, because it fills the sides from the warrior records. The
        // bonuses need no deployed figures.
        e->Rules().Start();
        e->Rules().ComputeModifiers();
        const auto& s = e->State().m_Side;
        EXPECT_EQ(s[0].attackBonus, c.a0)
            << static_cast<int>(c.t0) << "/" << c.f0 << " vs " << c.f1;
        EXPECT_EQ(s[0].defenceBonus, c.d0)
            << static_cast<int>(c.t0) << "/" << c.f0 << " vs " << c.f1;
        EXPECT_EQ(s[1].attackBonus, c.a1)
            << static_cast<int>(c.t0) << "/" << c.f0 << " vs " << c.f1;
        EXPECT_EQ(s[1].defenceBonus, c.d1)
            << static_cast<int>(c.t0) << "/" << c.f0 << " vs " << c.f1;
    }
}

TEST(StartTest, TechniqueCostAndOrder) {
    CBattleWorld world;
    world.AddWarrior(1, 200).m_WazaAwake = 160;
    world.AddWarrior(2, 200).m_WazaAwake = 100;
    world.AddWarrior(290, 400);
    // The world is shared by the seeds. Start charges the gauge in the battle state and leaves the
    // record alone, so each round begins with 160 and 100 again.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        CRandomScope scope(seed);
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
        e->SetTactic(0, Tactic::SpecialWaza, 3);
        e->SetWaza(0, 1, 3);
        e->SetTactic(1, Tactic::SpecialWaza, 1);
        e->SetWaza(1, 2, 1);
        // A second generator with the same seed foretells the order: a draw ending in 7, 8 or 9
        // lets side 0 go first, and the other seven digits let side 1 begin.
        CRandom expect;
        expect.SetState(seed);
        int first = expect.Rand() % 10 > 6 ? 0 : 1;
        e->Rules().Start();
        const BattleState& st = e->State();
        EXPECT_EQ(st.m_Side[0].wazaGauge, 0);  // 160 - 165, floored
        // Slot 1 costs 55, so 100 - 55 = 45. Slot 3 costs three times as much, the 165 of the line
        // above.
        EXPECT_EQ(st.m_Side[1].wazaGauge, 45);
        EXPECT_EQ(st.m_WazaPhase, 0);
        EXPECT_EQ(st.m_WazaOrder[0], first);
        EXPECT_EQ(st.m_WazaOrder[1], 1 - first);
        // Equal states show that Start made exactly one draw, the one for the order.
        EXPECT_EQ(GameRandom().State(), expect.State());
    }
    // One side alone: its phase is the second entry, so no unset entry is ever read.
    for (int side : {0, 1}) {
        CRandomScope scope(9);
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
        e->SetTactic(side, Tactic::SpecialWaza, 1);
        e->Rules().Start();
        EXPECT_EQ(e->State().m_WazaPhase, 1);
        EXPECT_EQ(e->State().m_WazaOrder[1], side);
        EXPECT_EQ(e->State().PhaseSide(), side);
        // With one technique there is no order to decide, so the seed is untouched.
        EXPECT_EQ(GameRandom().State(), 9u);
    }
    // In a dragon battle only the player's side pays.
    auto e = world.Engine(BattleKind::DragonBattle, 290, 1);
    world.warriors.Find(290)->m_WazaAwake = 160;
    for (int side : {0, 1}) {
        e->SetTactic(side, Tactic::SpecialWaza, 2);
        e->SetWaza(side, 1, 2);
    }
    e->Rules().Start();
    EXPECT_EQ(e->State().m_Side[0].wazaGauge, 160);
    // Warrior 1 is side 1 in this battle and pays 2 * 55 = 110 of his 160.
    EXPECT_EQ(e->State().m_Side[1].wazaGauge, 50);
    EXPECT_EQ(e->State().m_WazaPhase, 0);
    EXPECT_EQ(e->State().m_WazaOrder[1], 1);
    EXPECT_EQ(e->State().m_DragonKind, 1);
}

// A hopeless attack still deals 0 or 1 per blow.
TEST(MeleeTest, DamageFloor) {
    CRandomScope scope(1);
    CBattleWorld world;
    world.AddWarrior(1, 1, 0, 10);
    world.AddWarrior(2, 1, 0, 10);
    auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
    e->SetTactic(0, Tactic::Defence, 1);  // attack 0 (Attack would add 1)
    e->Enter();
    // Side 1's first figure is the one watched; its hit points are compared from tick to tick.
    int lastHp = Unit(*e, 1, 0).hp, blows = 0, lost = 0;
    // Until one of the two falls.
    for (int t = 0; t < 2000 && Unit(*e, 0, 0).hp > 0 && Unit(*e, 1, 0).hp > 0; ++t) {
        e->Tick();
        int hp = Unit(*e, 1, 0).hp;
        int drop = lastHp - hp;
        ASSERT_TRUE(drop == 0 || drop == 1) << drop;
        lost += drop;
        // Adds 1 on the tick where side 0's figure starts its fight loop again.
        blows += Unit(*e, 0, 0).frame == kFightFirst;  // the frame after each blow
        lastHp = hp;
    }
    // Enough blows must have fallen for the range check in the loop to mean something.
    EXPECT_GT(blows, 20);
    EXPECT_GT(lost, 0);
    // At most one point may be lost per blow. The + 1 leaves room for a blow that is not counted
    // yet.
    EXPECT_LT(lost, blows + 1);
}

TEST(MeleeTest, EngagementAndBlocking) {
    CRandomScope scope(1);
    CBattleWorld world;
    world.AddWarrior(1, 1);
    world.AddWarrior(2, 2);
    auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
    e->Rules().Start();
    e->Rules().DeploySoldiers(0);
    e->Rules().DeploySoldiers(1);
    BattleState& st = e->State();
    BattleGrid& g = st.m_Grid;
    // Side 0's figure meets side 1's first figure, whose comrade stands right behind it.
    auto place = [&](int side, int i, int x, int y) {
        BattleUnit& u = Unit(*e, side, i);
        // Figure and grid must agree. The old cell is cleared only if it still holds this figure,
        // so a figure standing there by now is not wiped out, and the new cell is set after the
        // move.
        g.ClearIf(u.x, u.y, UnitCell(side, i));
        u.x = x;
        u.y = y;
        g.Set(x, y, UnitCell(side, i));
    };
    place(0, 0, 150, 30);
    place(1, 0, 152, 30);
    place(1, 1, 154, 30);
    e->Rules().MeleeUpdate();
    // Side 0 moved to 151 and engaged the figure at 152; side 1's second figure stepped to
    // 153 and waits behind its comrade.
    EXPECT_EQ(Unit(*e, 0, 0).target, 0);
    // A target is the index of the opponent on the other side, and -1 means none. The two front
    // figures have engaged each other, both with index 0.
    EXPECT_EQ(Unit(*e, 1, 0).target, 0);
    // An engaged or blocked figure stands still, which shows as a dx of 0.
    EXPECT_EQ(Unit(*e, 0, 0).dx, 0);
    EXPECT_EQ(Unit(*e, 1, 0).frame, kFightFirst);
    EXPECT_EQ(Unit(*e, 1, 1).x, 153);
    EXPECT_EQ(Unit(*e, 1, 1).dx, 0);
    EXPECT_EQ(Unit(*e, 1, 1).target, -1);
    e->Rules().MeleeUpdate();
    // A second update leaves the blocked figure where it is, since its comrade still holds the
    // cell ahead.
    EXPECT_EQ(Unit(*e, 1, 1).x, 153);
}

TEST(MeleeTest, WalkingOffTheFieldIsNoLoss) {
    CRandomScope scope(1);
    CBattleWorld world;
    world.AddWarrior(1, 3);
    world.AddWarrior(2, 3);
    auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
    e->Rules().Start();
    e->Rules().DeploySoldiers(0);
    e->Rules().DeploySoldiers(1);
    BattleGrid& g = e->State().m_Grid;
    BattleUnit& a = Unit(*e, 0, 0);
    BattleUnit& b = Unit(*e, 1, 0);
    // The grid marks the first figure of side 0 as 1 and that of side 1 as -1.
    g.ClearIf(a.x, a.y, 1);
    g.ClearIf(b.x, b.y, -1);
    // Side 0 walks right and side 1 left on columns 0 to 319. Three updates take this figure to
    // 318, to 319 and off the field; the other goes from 2 to 1, to 0 and off.
    a.x = 317;
    b.x = 2;
    g.Set(a.x, a.y, 1);
    g.Set(b.x, b.y, -1);
    for (int t = 0; t < 3; ++t) e->Rules().MeleeUpdate();
    EXPECT_TRUE(a.gone);
    EXPECT_TRUE(b.gone);
    // A figure that has left keeps its last column, but its grid cell is emptied so that it blocks
    // nobody.
    EXPECT_EQ(a.x, 319);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(g.At(319, a.y), 0);
    // Leaving the field sets gone but does not lower the counter, so the troop still numbers 3.
    EXPECT_EQ(e->State().m_Side[0].m_Remaining, 3);
    EXPECT_EQ(e->State().m_Side[1].m_Remaining, 3);
}

TEST(MeleeTest, BothTroopsWipedOut) {
    CRandomScope scope(1);
    CBattleWorld world;
    world.AddWarrior(1, 40);
    world.AddWarrior(2, 30);
    auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
    e->Enter();
    // Hit points are set to 0 by hand in both troops, so the figures fall without a blow and the
    // counters have to follow.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < e->State().m_Side[static_cast<size_t>(s)].m_UnitCount; ++i)
            Unit(*e, s, i).hp = 0;
    ASSERT_GE(RunToEnd(*e), 0);
    EXPECT_EQ(e->State().m_Side[0].m_Remaining, 0);
    EXPECT_EQ(e->State().m_Side[1].m_Remaining, 0);
    CBattleResult r = e->Leave();
    // With 0 left on both sides and no merit gained, there is no winner and morale stays as it is.
    EXPECT_EQ(MoraleChange(r, 0), 0);
    // The empty troops are written back to the records by Leave.
    EXPECT_EQ(world.warriors.Find(1)->m_Soldiers, 0);
    EXPECT_EQ(world.warriors.Find(2)->m_Soldiers, 0);
}

TEST(ResultTest, MoraleAndGaugeChanges) {
    // The side with more men left gains 10 and the other loses 10. Merit shifts this by a single
    // point whatever its size: with no men left on either side, merits of 3 and -2 give 1 and -1.
    // In the fourth case merit 5 does not lift the gain above 10.
    struct Case {
        int r0, r1, m0, m1, c0, c1;
    } cases[] = {
        {30, 10, 0, 0, 10, -10}, {10, 30, 2, -1, -9, 9},  // -10 + 1 and 10 - 1
        {0, 0, 3, -2, 1, -1},    {100, 0, 5, 0, 10, -10}, {50, 50, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CBattleResult r;
        r.remaining[0] = c.r0;
        r.remaining[1] = c.r1;
        r.merit[0] = c.m0;
        r.merit[1] = c.m1;
        EXPECT_EQ(MoraleChange(r, 0), c.c0) << c.r0 << "/" << c.r1;
        EXPECT_EQ(MoraleChange(r, 1), c.c1) << c.r0 << "/" << c.r1;
    }

    CRandomScope scope(4);
    CWarrior a, b;
    // 118 + 10 would be 128 and is held at 120 below; the other morale, 5 - 10, is held at 0.
    a.m_Morale = 118;
    a.m_WazaAwake = 158;
    b.m_Morale = 5;
    b.m_WazaAwake = 0;
    CBattleResult r;
    r.remaining[0] = 300;
    r.remaining[1] = 100;
    r.tactic[1] = Tactic::Defence;
    CRandom expect;
    expect.SetState(4);
    // Each side gets a twentieth of the difference in men, 200 / 20 = 10, plus a draw of 0 to 4.
    // The Defence tactic brings side 1 another 4. Side 0 draws first, and the order of the two
    // declarators keeps to that.
    int g0 = 200 / 20 + expect.Rand() % 5, g1 = 200 / 20 + 4 + expect.Rand() % 5;
    CBattleOutcome out = ApplyBattleResult(r, &a, &b);
    EXPECT_EQ(out.moraleChange[0], 10);
    EXPECT_EQ(out.moraleChange[1], -10);
    EXPECT_EQ(a.m_Morale, 120);
    EXPECT_EQ(b.m_Morale, 0);
    // The outcome reports the change before it is limited: morale changes by a full 10 and the
    // gauge by g0, although the records stop at 120 and 160.
    EXPECT_EQ(out.gaugeChange[0], g0);
    EXPECT_EQ(out.gaugeChange[1], g1);
    // 158 plus at least 10 passes the upper limit of 160.
    EXPECT_EQ(a.m_WazaAwake, 160);
    EXPECT_EQ(b.m_WazaAwake, g1);

    // Castle assaults and dragon battles change neither, and draw nothing.
    for (BattleKind k : {BattleKind::CastleAssault, BattleKind::DragonBattle}) {
        // The rest of the result is kept, so the battle's kind alone must switch the changes off.
        r.kind = k;
        std::uint32_t s = GameRandom().State();
        out = ApplyBattleResult(r, &a, &b);
        // Joined with bitwise or, the four values give 0 only if each of them is 0.
        EXPECT_EQ(
            out.moraleChange[0] | out.moraleChange[1] | out.gaugeChange[0] | out.gaugeChange[1], 0);
        EXPECT_EQ(GameRandom().State(), s);
        EXPECT_EQ(a.m_Morale, 120);
    }
}

TEST(TechniqueStrikeTest, HitChanceFollowsTheResistance) {
    // A resistance of -1 lets each figure be hit and 2 protects them all, while 0 and 1 must give
    // a mixed result.
    struct Case {
        int resist;
        bool all, none;
    } cases[] = {{-1, true, false}, {2, false, true}, {1, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        CRandomScope scope(3);
        CBattleWorld world;
        world.AddWarrior(1, 200).m_WazaAwake = 160;
        world.AddWarrior(2, 200);
        world.AddMazic(5).m_Attribute = 4;
        // The technique's attribute, 4, selects which entry of m_Resist counts.
        world.soldiers.Find(14)->m_Resist[4] = c.resist;
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
        e->SetTactic(1, Tactic::SpecialWaza, 1);
        e->SetWaza(1, 5, 1);
        e->Rules().Start();
        e->Rules().DeploySoldiers(0);
        e->Rules().DeploySoldiers(1);
        std::uint32_t before = GameRandom().State();
        // An extent of 5000 covers the whole field, so that position plays no part and the
        // resistance alone decides.
        e->Rules().TechniqueStrike(0, {320, 240}, {5000, 5000});
        // The figures lost are the 200 deployed less those still counted.
        int hit = 200 - e->State().m_Side[0].m_Remaining;
        if (c.all) {
            EXPECT_EQ(hit, 200);
        }
        if (c.none) {
            EXPECT_EQ(hit, 0);
            // One draw for every figure considered, hit or not.
            CRandom r;
            r.SetState(before);
            for (int i = 0; i < 200; ++i) r.Rand();
            EXPECT_EQ(GameRandom().State(), r.State());
        }
        if (!c.all && !c.none) {
            EXPECT_GT(hit, 0);
            EXPECT_LT(hit, 200);
        }
        if (hit > 0) {
            EXPECT_EQ(e->State().m_Side[0].m_WasHit, 1);
        }
    }
}

TEST(TechniqueStrikeTest, EffectSpaceMirroringAndFallenFigures) {
    CRandomScope scope(3);
    CBattleWorld world;
    world.AddWarrior(1, 2);
    world.AddWarrior(2, 2);
    world.AddMazic(5);
    world.soldiers.Find(14)->m_Resist[0] = -1;  // always hit
    auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
    e->SetTactic(0, Tactic::SpecialWaza, 1);
    e->SetWaza(0, 5, 1);
    e->Rules().Start();
    e->Rules().DeploySoldiers(0);
    e->Rules().DeploySoldiers(1);
    BattleState& st = e->State();
    // A camera away from the usual melee view makes the conversion between field, screen and
    // effect coordinates matter.
    st.m_Camera = {200, 100};
    ASSERT_EQ(st.PhaseSide(), 0);
    // The strike is authored from side 1's view; side 0's technique is mirrored.
    BattleUnit& target = Unit(*e, 1, 0);
    // Finds where the target lies in effect space: Project gives its place on the screen, and
    // ScreenToEffect takes the camera into account.
    CPoint at = st.ScreenToEffect(st.Project(target.x, target.y));
    // The mirror image is passed in because the strike will mirror it again for side 0 and so land
    // on the target.
    CPoint authored{640 - at.x, 480 - at.y};
    Unit(*e, 1, 1).hp = 0;  // already falling: counted once
    // An extent of 2 is meant to reach the target alone.
    e->Rules().TechniqueStrike(1, authored, {2, 2});
    EXPECT_EQ(target.firstFrame, kBlownFirst);
    EXPECT_EQ(st.m_Side[1].m_Remaining, 1);
    // Now both figures are in reach, but one is already blown away and the other has no hit points
    // left, so the counter must not drop again.
    e->Rules().TechniqueStrike(1, authored, {2000, 2000});
    EXPECT_EQ(st.m_Side[1].m_Remaining, 1);
    EXPECT_GE(st.m_Side[0].merit, 0);
    // Merit is a transfer: what the striking side gains, the other loses.
    EXPECT_EQ(st.m_Side[0].merit, -st.m_Side[1].merit);
}

TEST(WriteBackTest, WhatEachKindWrites) {
    CRandomScope scope(2);
    CBattleWorld world;
    world.AddWarrior(1, 150, 5, 5).m_WazaAwake = 120;
    world.AddWarrior(2, 60, 2, 2).m_WazaAwake = 120;
    world.AddWarrior(290, 300);
    world.AddMazic(7);
    // A value different from the battle's weather of 1, so that the check after Leave proves it
    // was overwritten.
    world.country.m_Weather = 5;
    {
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
        e->SetWeather(1);
        e->SetTactic(1, Tactic::SpecialWaza, 1);
        e->SetWaza(1, 7, 1);
        e->Enter();
        ASSERT_GE(RunToEnd(*e), 0);
        CBattleResult r = e->Leave();
        const CWarrior& a = *world.warriors.Find(1);
        const CWarrior& b = *world.warriors.Find(2);
        EXPECT_EQ(a.m_Soldiers, r.remaining[0]);
        EXPECT_EQ(b.m_Soldiers, r.remaining[1]);
        EXPECT_EQ(b.m_WazaAwake, 120 - 55);
        // One warrior grows by 1 and the one with the smaller troop by 2, which makes 3 in total.
        EXPECT_EQ(a.m_GrowForce + b.m_GrowForce, 3);  // the smaller troop grows by 2
        EXPECT_EQ(world.country.m_Weather, 1);
        EXPECT_LE(std::abs(r.merit[0]), 10);
    }
    {
        // The field battle has written its losses into the record, so the troop is restored before
        // the next battle.
        world.warriors.Find(1)->m_Soldiers = 150;
        // Warrior 2 now holds the castle as side 0, and warrior 1 attacks as side 1.
        auto e = world.Engine(BattleKind::CastleAssault, 2, 1);
        e->SetWalls(10, 10, 10);
        world.warriors.Find(2)->m_Soldiers = 77;
        e->Enter();
        ASSERT_GE(RunToEnd(*e), 0);
        CBattleResult r = e->Leave();
        // Side 0's counter stands for the walls in an assault, so it must not be written over the
        // number of soldiers.
        EXPECT_EQ(world.warriors.Find(2)->m_Soldiers, 77);  // the castle's warrior keeps his troop
        EXPECT_EQ(world.warriors.Find(1)->m_Soldiers, r.remaining[1]);
    }
    {
        world.warriors.Find(1)->m_Soldiers = 150;
        world.warriors.Find(1)->m_WazaAwake = 99;
        auto e = world.Engine(BattleKind::DragonBattle, 290, 1);
        e->Enter();
        ASSERT_GE(RunToEnd(*e), 0);
        CBattleResult r = e->Leave();
        // The dragon's remaining hit points are stored as its warrior's soldiers.
        EXPECT_EQ(world.warriors.Find(290)->m_Soldiers, r.remaining[0]);
        EXPECT_EQ(world.warriors.Find(1)->m_Soldiers, r.remaining[1]);
        // No technique was chosen, so the gauge of 99 comes back unchanged.
        EXPECT_EQ(world.warriors.Find(1)->m_WazaAwake, 99);
    }
}

TEST(StartTest, RecordValuesAreKeptInRange) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // The first five values go into the record, and the other six are expected after Start. Attack
    // is limited to 0..10 before the attacker's point is added: 1000000 becomes 10 and then 11,
    // and -1 becomes 0 and then 1. In this order the largest int does not overflow either.
    struct Case {
        int troops, attack, defence, morale, gauge;
        int units, remaining, mAttack, mDefence, mMorale, mGauge;
    } cases[] = {
        {1000, 10, 10, 120, 160, 1000, 1000, 11, 10, 120, 160},  // the ends of the ranges stay
        {5000, 1000000, -5, 500, -3, 1000, 5000, 11, 0, 120,
         0},  // at most 1000 figures, the troop counted whole
        {-7, -1, 99, -20, 999, 0, -7, 1, 10, 0, 160},
        {kMax, kMax, kMin, kMax, kMax, 1000, kMax, 11, 0, 120, 160},
    };
    for (const auto& c : cases) {
        CBattleWorld world;
        CWarrior& w = world.AddWarrior(1, c.troops, c.attack, c.defence);
        w.m_Morale = c.morale;
        w.m_WazaAwake = c.gauge;
        world.AddWarrior(2, 10);
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);  // side 0 attacks: attack + 1
        e->Rules().Start();
        const BattleSide& s = e->State().m_Side[0];
        // The number of figures is kept within 0..1000, while the counter below takes the record's
        // value as it is, even -7.
        EXPECT_EQ(s.m_UnitCount, c.units) << c.troops;
        EXPECT_EQ(s.m_Remaining, c.remaining) << c.troops;
        EXPECT_EQ(s.m_Attack, c.mAttack) << c.attack;
        EXPECT_EQ(s.m_Defence, c.mDefence) << c.defence;
        EXPECT_EQ(s.m_Morale, c.mMorale) << c.morale;
        EXPECT_EQ(s.wazaGauge, c.mGauge) << c.gauge;
    }
}

TEST(StartTest, BadSetUpValues) {
    // A technique slot outside 0..3 costs nothing.
    struct Case {
        int slot, gauge;
    } cases[] = {{-1, 160},
                 {0, 160},
                 {3, 0},
                 {4, 160},
                 {std::numeric_limits<int>::min(), 160},
                 {std::numeric_limits<int>::max(), 160}};
    for (const auto& c : cases) {
        CBattleWorld world;
        world.AddWarrior(1, 10);
        world.AddWarrior(2, 10).m_WazaAwake = 160;
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
        e->SetTactic(1, Tactic::SpecialWaza, 1);
        e->SetWaza(1, 5, c.slot);
        e->Rules().Start();
        EXPECT_EQ(e->State().m_Side[1].wazaGauge, c.gauge) << c.slot;
    }

    // A side other than 0 and 1 is ignored.
    CBattleWorld world;
    world.AddWarrior(1, 10);
    world.AddWarrior(2, 10);
    auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
    for (int side : {-1, 2, std::numeric_limits<int>::max()}) {
        e->SetWarrior(side, 2);
        e->SetTactic(side, Tactic::SpecialWaza, 3);
        e->SetWaza(side, 5, 3);
    }
    // The calls above must have left both sides at their defaults.
    for (const BattleSide& s : e->State().m_Side) {
        EXPECT_EQ(s.m_Tactic, Tactic::Attack);
        EXPECT_EQ(s.m_WazaSlot, 0);
    }
    EXPECT_EQ(e->State().m_Side[0].m_WarriorId, 1);

    // Wall strengths are 0..9999.
    e->SetWalls(-5, 20000, 7);
    EXPECT_EQ(e->State().m_Walls, (std::array<int, 3>{0, 9999, 7}));
}

// The attacker of a castle storms it without a tactic and without a technique, whatever was
// set: no attack or defence point, no cost.
TEST(StartTest, CastleAttackerHasNoTactic) {
    for (Tactic t : {Tactic::Attack, Tactic::Defence, Tactic::SpecialWaza}) {
        CBattleWorld world;
        world.AddWarrior(1, 10);
        world.AddWarrior(2, 300, 4, 4).m_WazaAwake = 160;
        world.AddMazic(5);
        auto e = world.Engine(BattleKind::CastleAssault, 1, 2);
        e->SetTactic(1, t, 3);
        e->SetWaza(1, 5, 3);
        e->Rules().Start();
        const BattleSide& s = e->State().m_Side[1];
        EXPECT_EQ(s.m_Tactic, Tactic::None) << static_cast<int>(t);
        EXPECT_EQ(s.m_WazaId, 0);
        EXPECT_EQ(s.m_WazaSlot, 0);
        // Slot 3 would have cost 165 and emptied the gauge.
        EXPECT_EQ(s.wazaGauge, 160);
        // The Attack tactic would have made this 5, and Defence would have raised the value below.
        EXPECT_EQ(s.m_Attack, 4);
        EXPECT_EQ(s.m_Defence, 4);
        // Both phase entries count as done, so the assault starts without a technique.
        EXPECT_EQ(e->State().m_WazaPhase, 2);
    }
}

// A castle assault whose castle update is about to run, with only the given figures of side 1
// on the field and the stones in flight (a flying stone draws nothing).
struct CAssault {
    CBattleWorld world;
    std::unique_ptr<CBattleEngine> engine;

    CAssault(int w0, int w1, int w2) {
        world.AddWarrior(1, 10);
        // Troop 1000, attack 10 and defence 0: strong blows, with figures enough for the tests to
        // pick from.
        world.AddWarrior(2, 1000, 10, 0);
        engine = world.Engine(BattleKind::CastleAssault, 1, 2);
        engine->SetWalls(w0, w1, w2);
        CBattleRules& rules = engine->Rules();
        // Walls are set before Start. The bonuses and the castle's records then have to be in
        // place before the figures are altered below.
        rules.Start();
        rules.ComputeModifiers();
        rules.DeployCastle();
        rules.DeploySoldiers(1);
        BattleState& st = engine->State();
        // Side 0's unit records hold pieces of the castle and not soldiers: the walls come first,
        // by wall index, and the stones lie in this range.
        for (int i = kFirstMissile; i <= kLastStone; ++i) {
            BattleUnit& stone = st.m_Side[0].m_Units[static_cast<size_t>(i)];
            stone.visible = 1;
            stone.SetLoop(1, 3, 1);
            stone.dy = 0;
        }
        for (int i = 0; i < st.m_Side[1].m_UnitCount; ++i) {
            BattleUnit& u = Unit(*engine, 1, i);
            // The cell is emptied along with the figure; a leftover mark would block the figures
            // placed later.
            st.m_Grid.ClearIf(u.x, u.y, UnitCell(1, i));
            u.gone = 1;
        }
    }
    // A figure of side 1 at (x, y), fighting the wall (frame: the fight frame it shows) or
    // marching (frame below 15).
    BattleUnit& Place(int i, int x, int y, int frame) {
        BattleUnit& u = Unit(*engine, 1, i);
        // Starts from a fresh record, so that nothing from the deployment remains.
        u = BattleUnit{};
        u.gone = 0;
        u.hp = 50;
        u.x = x;
        u.y = y;
        // March frames end at 14, so a frame from 15 on makes the figure a fighter: it gets a
        // target and stands still, while a marching one has target -1 and moves left.
        bool fighting = frame > kMarchLast;
        u.target = fighting ? 1 : -1;
        u.dx = fighting ? 0 : -1;
        if (fighting)
            u.SetLoop(kFightFirst, kFightLast, frame);
        else
            u.SetLoop(kMarchFirst, kMarchLast, frame);
        // No old cell needs clearing here, since the constructor has emptied them.
        engine->State().m_Grid.Set(x, y, UnitCell(1, i));
        return u;
    }
};

// Every figure fighting the wall strikes it, even after an earlier blow of the same tick broke
// it: each blow draws for the damage, the return to marching and the merit, but the wall is
// credited once. The counter keeps the walls' sum from the start of the update.
TEST(CastleRulesTest, BlowsOnAWallBrokenInTheSameTick) {
    struct Case {
        int w0, w1, w2;
        int column;     // the wall's grid column
        int remaining;  // side 0's counter after the update
    } cases[] = {
        {1, 5, 5, 144, 11},  // the sum at the start, not the 10 left after the blows
        {0, 0, 1, 84, 0},    // the third wall broken: 0
    };
    for (const auto& c : cases) {
        CRandomScope scope(5);
        CAssault a(c.w0, c.w1, c.w2);
        BattleState& st = a.engine->State();
        // Walls broken from the start are skipped, so this is 0 in the first case and 2 in the
        // second.
        int wall = st.m_WallIndex;
        // The figures stand one column to the right of the wall, on rows 10, 12 and 14. One frame
        // before the last, each strikes in the coming update.
        for (int i = 0; i < 3; ++i) a.Place(i, c.column + 1, 10 + 2 * i, kFightLast - 1);
        CRandom expect;
        expect.SetState(GameRandom().State());
        int merit = 0;
        for (int i = 0; i < 3; ++i) {
            expect.Rand();              // the blow (7 or 8: no second draw)
            expect.Rand();              // back to marching
            int r = expect.Rand() % 3;  // the merit draw
            // The first blow already breaks a wall of strength 1, so its merit draw is the one
            // credited. The later draws are made and dropped.
            if (i == 0) merit = r;
        }
        EXPECT_EQ(a.engine->Rules().CastleUpdate(), 1);
        EXPECT_EQ(GameRandom().State(), expect.State()) << wall;
        EXPECT_EQ(st.m_Side[1].merit, merit) << wall;
        // In the first case the sum is 1 + 5 + 5 = 11, taken before the blows.
        EXPECT_EQ(st.m_Side[0].m_Remaining, c.remaining) << wall;
        EXPECT_EQ(st.m_Side[0].m_Units[static_cast<size_t>(wall)].hp, 0);
        EXPECT_EQ(st.m_Walls[static_cast<size_t>(wall)], 0);
        // Breaking the wall starts a collapse of 60, and the two later blows leave the timer at
        // that value.
        EXPECT_EQ(st.m_CollapseTimer, 60);
        EXPECT_EQ(st.m_WallIndex, wall);  // it changes when the collapse ends
        for (int i = 0; i < 3; ++i) {
            // All three have let go of the wall, including the two that struck it after it broke.
            EXPECT_LT(Unit(*a.engine, 1, i).target, 0) << i;
            EXPECT_EQ(Unit(*a.engine, 1, i).lastFrame, kMarchLast) << i;
        }
    }
}

// When the collapse ends, every figure still fighting goes back to marching from a random
// march frame, in index order.
TEST(CastleRulesTest, CollapseEndSendsTheFightersOn) {
    CRandomScope scope(6);
    CAssault a(5, 5, 5);
    BattleState& st = a.engine->State();
    // Figures 0 and 2 are fighting, figure 1 is marching on frame 3, and figure 3 fights but is
    // marked gone. Only the first two should draw.
    a.Place(0, 145, 10, 17);
    a.Place(1, 150, 12, 3);
    a.Place(2, 145, 14, 20);
    BattleUnit& gone = a.Place(3, 145, 16, 18);
    gone.gone = 1;
    // With 1 left on the timer, a single call brings the collapse to its end.
    st.m_CollapseTimer = 1;
    CRandom expect;
    expect.SetState(GameRandom().State());
    // One draw per fighter, the lower index first; the remainder by 15 gives a march frame from 0
    // to 14.
    int f0 = expect.Rand() % 15, f2 = expect.Rand() % 15;
    a.engine->Rules().WallCollapse();
    EXPECT_EQ(GameRandom().State(), expect.State());
    EXPECT_EQ(st.m_WallIndex, 1);
    for (auto [i, frame] : {std::pair{0, f0}, std::pair{2, f2}}) {
        const BattleUnit& u = Unit(*a.engine, 1, i);
        EXPECT_EQ(u.target, -1) << i;
        EXPECT_EQ(u.dx, -1) << i;
        EXPECT_EQ(u.frame, frame) << i;
        EXPECT_EQ(u.firstFrame, kMarchFirst) << i;
        EXPECT_EQ(u.lastFrame, kMarchLast) << i;
    }
    // A figure already marching keeps its frame and takes no draw.
    EXPECT_EQ(Unit(*a.engine, 1, 1).frame, 3);
    // A record marked gone is passed over, so its old target stays.
    EXPECT_EQ(gone.target, 1);
}

// The blow that kills the dragon is struck back like any other, with no march or merit draws;
// the fighter's next blow finds the dragon dead and lets go without a draw, and only then does
// it march on.
TEST(DragonRulesTest, KillingBlowIsStruckBack) {
    CRandomScope scope(8);
    CBattleWorld world;
    world.AddWarrior(290, 1, 10, 0);  // a dragon with 1 hp
    world.AddWarrior(2, 1000, 10, 0);
    auto e = world.Engine(BattleKind::DragonBattle, 290, 2);
    CBattleRules& rules = e->Rules();
    rules.Start();
    rules.ComputeModifiers();
    rules.DeployDragon();
    rules.DeploySoldiers(1);
    BattleState& st = e->State();
    st.Dragon().target = -50;  // no breath in these ticks
    // With the other figures out of play, the draws below belong to this one fighter and the
    // dragon.
    for (int i = 1; i < st.m_Side[1].m_UnitCount; ++i) Unit(*e, 1, i).gone = 1;
    BattleUnit& u = Unit(*e, 1, 0);
    st.m_Grid.ClearIf(u.x, u.y, -1);
    // Beside the dragon, standing still, with a target and one frame before its blow.
    u.x = 128;
    u.y = 50;
    u.dx = 0;
    u.hp = 500;
    u.target = 0;
    u.SetLoop(kFightFirst, kFightLast, kFightLast - 1);
    st.m_Grid.Set(u.x, u.y, -1);

    CRandom expect;
    expect.SetState(GameRandom().State());
    expect.Rand();  // the blow: about 30, one draw
    expect.Rand();  // the strike back
    expect.Rand();
    rules.MeleeUpdate();
    // Exactly three draws: a march or merit draw would move the state further.
    EXPECT_EQ(GameRandom().State(), expect.State());
    EXPECT_TRUE(st.Dragon().gone);
    EXPECT_EQ(st.Dragon().hp, 0);
    // The dragon's death starts a countdown of 30.
    EXPECT_EQ(st.m_DragonDying, 30);
    EXPECT_EQ(st.m_Side[0].m_Remaining, 0);
    // The fighter was struck back by the very dragon it killed.
    EXPECT_LT(u.hp, 500);
    EXPECT_EQ(st.m_Side[0].merit, 0);
    EXPECT_EQ(st.m_Side[1].merit, 0);

    // A value other than 30, so that a death started a second time would show.
    st.m_DragonDying = 5;
    // Moves the fighter forward to its next blow without playing the frames between.
    u.frame = kFightLast - 1;
    int hp = u.hp;
    rules.MeleeUpdate();
    EXPECT_EQ(GameRandom().State(), expect.State());
    // The fighter lets go of the dead dragon here but gets its march frames in the following
    // update.
    EXPECT_EQ(u.target, -1);
    EXPECT_EQ(u.hp, hp);
    EXPECT_EQ(st.m_DragonDying, 5);  // not started again

    int frame = expect.Rand() % 15;  // the march after a fight
    // The third update takes the single draw that chooses the march frame.
    rules.MeleeUpdate();
    EXPECT_EQ(GameRandom().State(), expect.State());
    EXPECT_EQ(u.frame, frame);
    EXPECT_EQ(u.lastFrame, kMarchLast);
}

// A strike draws for every record that is not blown away already, placed or not; only a
// standing figure is blown away and counted.
TEST(TechniqueStrikeTest, EveryRecordNotBlownAwayDraws) {
    CRandomScope scope(3);
    CBattleWorld world;
    world.AddWarrior(1, 6);
    world.AddWarrior(2, 6);
    world.AddMazic(5);
    world.soldiers.Find(14)->m_Resist[0] = -1;  // always hit
    auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
    // Side 1 is the striking side, so the strike falls on side 0 and the merit goes to side 1.
    e->SetTactic(1, Tactic::SpecialWaza, 1);
    e->SetWaza(1, 5, 1);
    e->Rules().Start();
    e->Rules().DeploySoldiers(0);
    e->Rules().DeploySoldiers(1);
    BattleState& st = e->State();
    // One row for each of side 0's six records, with the loop, frame, hit points and gone mark it
    // is given, and whether the strike must draw for it.
    struct Case {
        const char* what;
        int first, last, frame, hp, gone;
        bool draws;
    } cases[] = {
        {"standing", kMarchFirst, kMarchLast, 3, 50, 0, true},
        {"walked off the field", kEmptyFrame, kEmptyFrame, kEmptyFrame, 0, 0, true},
        {"falling", kFallFirst, kFallLast, 25, 0, 0, true},
        {"never placed", 0, 0, 0, 0, 1, true},
        {"blown away", kBlownFirst, kBlownLast, 36, 50, 0, false},
        {"fallen and gone", kFallFirst, kFallLast, kEmptyFrame, 0, 1, true},
    };
    for (int i = 0; i < 6; ++i) {
        BattleUnit& u = Unit(*e, 0, i);
        u.SetLoop(cases[i].first, cases[i].last, cases[i].frame);
        u.hp = cases[i].hp;
        u.gone = cases[i].gone;
    }
    CRandom expect;
    expect.SetState(GameRandom().State());
    int merit = 0;
    // Five records draw once for the hit. The standing one draws again for merit directly after
    // its hit, before the next record is looked at, which makes six draws in all.
    for (int i = 0; i < 6; ++i) {
        if (!cases[i].draws) continue;
        expect.Rand();
        if (i == 0) merit = expect.Rand() % 3;
    }
    e->Rules().TechniqueStrike(0, {320, 240}, {5000, 5000});
    EXPECT_EQ(GameRandom().State(), expect.State());
    // Of the six men only the standing one is counted off, although the strike hits without fail.
    EXPECT_EQ(st.m_Side[0].m_Remaining, 5);
    EXPECT_EQ(st.m_Side[1].merit, merit);
    EXPECT_EQ(Unit(*e, 0, 0).firstFrame, kBlownFirst);
    for (int i = 1; i < 6; ++i) {
        // The other five keep their loop and frame, so a figure that is falling or already blown
        // away is not started again.
        EXPECT_EQ(Unit(*e, 0, i).firstFrame, cases[i].first) << cases[i].what;
        EXPECT_EQ(Unit(*e, 0, i).frame, cases[i].frame) << cases[i].what;
    }
}

}  // namespace
}  // namespace valdane
