#include <gtest/gtest.h>

#include "battle_world.h"

namespace valdane {
namespace {

using testing::CBattleWorld;
using testing::RunToEnd;

BattleUnit& Unit(CBattleEngine& e, int side, int i) {
    return e.State().m_Side[static_cast<size_t>(side)].m_Units[static_cast<size_t>(i)];
}

TEST(ModifierTest, FormationsTacticsAndTroopSize) {
    struct Case {
        Tactic t0;
        int f0, n0;
        Tactic t1;
        int f1, n1;
        int a0, d0, a1, d1;
    } cases[] = {
        {Tactic::Attack, 1, 200, Tactic::Attack, 1, 200, 0, 0, 0, 0},          // equal formations
        {Tactic::Attack, 3, 200, Tactic::Attack, 1, 200, 20, 10, -10, -5},     // 3 beats 1
        {Tactic::Defence, 1, 200, Tactic::Attack, 2, 200, 20, 10, -10, -5},    // 1 beats 2, whatever the tactic
        {Tactic::Attack, 4, 200, Tactic::Defence, 2, 200, 40, 20, 0, 0},       // special formation
        {Tactic::Defence, 4, 200, Tactic::Attack, 1, 200, 20, 40, 0, 0},
        {Tactic::Scattered, 1, 200, Tactic::Attack, 2, 200, 0, 0, -10, -5},    // -20/-10, then 1 beats 2
        {Tactic::SpecialWaza, 2, 200, Tactic::Attack, 3, 200, 20, 10, -10, -5},  // the slot counts as formation
        {Tactic::Attack, 1, 100, Tactic::Attack, 1, 101, -10, -5, 0, 0},       // a troop of 100 or fewer
    };
    for (const auto& c : cases) {
        CBattleWorld world;
        world.AddWarrior(1, c.n0);
        world.AddWarrior(2, c.n1);
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
        e->SetTactic(0, c.t0, c.f0);
        e->SetTactic(1, c.t1, c.f1);
        e->Rules().Start();
        e->Rules().ComputeModifiers();
        const auto& s = e->State().m_Side;
        EXPECT_EQ(s[0].attackBonus, c.a0) << static_cast<int>(c.t0) << "/" << c.f0 << " vs " << c.f1;
        EXPECT_EQ(s[0].defenceBonus, c.d0) << static_cast<int>(c.t0) << "/" << c.f0 << " vs " << c.f1;
        EXPECT_EQ(s[1].attackBonus, c.a1) << static_cast<int>(c.t0) << "/" << c.f0 << " vs " << c.f1;
        EXPECT_EQ(s[1].defenceBonus, c.d1) << static_cast<int>(c.t0) << "/" << c.f0 << " vs " << c.f1;
    }
}

TEST(StartTest, TechniqueCostAndOrder) {
    CBattleWorld world;
    world.AddWarrior(1, 200).m_WazaAwake = 160;
    world.AddWarrior(2, 200).m_WazaAwake = 100;
    world.AddWarrior(290, 400);
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        CRandomScope scope(seed);
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
        e->SetTactic(0, Tactic::SpecialWaza, 3);
        e->SetWaza(0, 1, 3);
        e->SetTactic(1, Tactic::SpecialWaza, 1);
        e->SetWaza(1, 2, 1);
        CRandom expect;
        expect.SetState(seed);
        int first = expect.Rand() % 10 > 6 ? 0 : 1;
        e->Rules().Start();
        const BattleState& st = e->State();
        EXPECT_EQ(st.m_Side[0].wazaGauge, 0);  // 160 - 165, floored
        EXPECT_EQ(st.m_Side[1].wazaGauge, 45);
        EXPECT_EQ(st.m_WazaPhase, 0);
        EXPECT_EQ(st.m_WazaOrder[0], first);
        EXPECT_EQ(st.m_WazaOrder[1], 1 - first);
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
    int lastHp = Unit(*e, 1, 0).hp, blows = 0, lost = 0;
    // Until one of the two falls.
    for (int t = 0; t < 2000 && Unit(*e, 0, 0).hp > 0 && Unit(*e, 1, 0).hp > 0; ++t) {
        e->Tick();
        int hp = Unit(*e, 1, 0).hp;
        int drop = lastHp - hp;
        ASSERT_TRUE(drop == 0 || drop == 1) << drop;
        lost += drop;
        blows += Unit(*e, 0, 0).frame == kFightFirst;  // the frame after each blow
        lastHp = hp;
    }
    EXPECT_GT(blows, 20);
    EXPECT_GT(lost, 0);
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
    EXPECT_EQ(Unit(*e, 1, 0).target, 0);
    EXPECT_EQ(Unit(*e, 0, 0).dx, 0);
    EXPECT_EQ(Unit(*e, 1, 0).frame, kFightFirst);
    EXPECT_EQ(Unit(*e, 1, 1).x, 153);
    EXPECT_EQ(Unit(*e, 1, 1).dx, 0);
    EXPECT_EQ(Unit(*e, 1, 1).target, -1);
    e->Rules().MeleeUpdate();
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
    g.ClearIf(a.x, a.y, 1);
    g.ClearIf(b.x, b.y, -1);
    a.x = 317;
    b.x = 2;
    g.Set(a.x, a.y, 1);
    g.Set(b.x, b.y, -1);
    for (int t = 0; t < 3; ++t) e->Rules().MeleeUpdate();
    EXPECT_TRUE(a.gone);
    EXPECT_TRUE(b.gone);
    EXPECT_EQ(a.x, 319);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(g.At(319, a.y), 0);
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
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < e->State().m_Side[static_cast<size_t>(s)].m_UnitCount; ++i) Unit(*e, s, i).hp = 0;
    ASSERT_GE(RunToEnd(*e), 0);
    EXPECT_EQ(e->State().m_Side[0].m_Remaining, 0);
    EXPECT_EQ(e->State().m_Side[1].m_Remaining, 0);
    CBattleResult r = e->Leave();
    EXPECT_EQ(MoraleChange(r, 0), 0);
    EXPECT_EQ(world.warriors.Find(1)->m_Soldiers, 0);
    EXPECT_EQ(world.warriors.Find(2)->m_Soldiers, 0);
}

TEST(ResultTest, MoraleAndGaugeChanges) {
    struct Case {
        int r0, r1, m0, m1, c0, c1;
    } cases[] = {
        {30, 10, 0, 0, 10, -10},
        {10, 30, 2, -1, -9, 9},  // -10 + 1 and 10 - 1
        {0, 0, 3, -2, 1, -1},
        {100, 0, 5, 0, 10, -10},
        {50, 50, 0, 0, 0, 0},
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
    int g0 = 200 / 20 + expect.Rand() % 5, g1 = 200 / 20 + 4 + expect.Rand() % 5;
    CBattleOutcome out = ApplyBattleResult(r, &a, &b);
    EXPECT_EQ(out.moraleChange[0], 10);
    EXPECT_EQ(out.moraleChange[1], -10);
    EXPECT_EQ(a.m_Morale, 120);
    EXPECT_EQ(b.m_Morale, 0);
    EXPECT_EQ(out.gaugeChange[0], g0);
    EXPECT_EQ(out.gaugeChange[1], g1);
    EXPECT_EQ(a.m_WazaAwake, 160);
    EXPECT_EQ(b.m_WazaAwake, g1);

    // Castle assaults and dragon battles change neither, and draw nothing.
    for (BattleKind k : {BattleKind::CastleAssault, BattleKind::DragonBattle}) {
        r.kind = k;
        std::uint32_t s = GameRandom().State();
        out = ApplyBattleResult(r, &a, &b);
        EXPECT_EQ(out.moraleChange[0] | out.moraleChange[1] | out.gaugeChange[0] | out.gaugeChange[1], 0);
        EXPECT_EQ(GameRandom().State(), s);
        EXPECT_EQ(a.m_Morale, 120);
    }
}

TEST(TechniqueStrikeTest, HitChanceFollowsTheResistance) {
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
        world.soldiers.Find(14)->m_Resist[4] = c.resist;
        auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
        e->SetTactic(1, Tactic::SpecialWaza, 1);
        e->SetWaza(1, 5, 1);
        e->Rules().Start();
        e->Rules().DeploySoldiers(0);
        e->Rules().DeploySoldiers(1);
        std::uint32_t before = GameRandom().State();
        e->Rules().TechniqueStrike(0, {320, 240}, {5000, 5000});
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
    st.m_Camera = {200, 100};
    ASSERT_EQ(st.PhaseSide(), 0);
    // The strike is authored from side 1's view; side 0's technique is mirrored.
    BattleUnit& target = Unit(*e, 1, 0);
    CPoint at = st.ScreenToEffect(st.Project(target.x, target.y));
    CPoint authored{640 - at.x, 480 - at.y};
    Unit(*e, 1, 1).hp = 0;  // already falling: counted once
    e->Rules().TechniqueStrike(1, authored, {2, 2});
    EXPECT_EQ(target.firstFrame, kBlownFirst);
    EXPECT_EQ(st.m_Side[1].m_Remaining, 1);
    e->Rules().TechniqueStrike(1, authored, {2000, 2000});
    EXPECT_EQ(st.m_Side[1].m_Remaining, 1);
    EXPECT_GE(st.m_Side[0].merit, 0);
    EXPECT_EQ(st.m_Side[0].merit, -st.m_Side[1].merit);
}

TEST(WriteBackTest, WhatEachKindWrites) {
    CRandomScope scope(2);
    CBattleWorld world;
    world.AddWarrior(1, 150, 5, 5).m_WazaAwake = 120;
    world.AddWarrior(2, 60, 2, 2).m_WazaAwake = 120;
    world.AddWarrior(290, 300);
    world.AddMazic(7);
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
        EXPECT_EQ(a.m_GrowForce + b.m_GrowForce, 3);  // the smaller troop grows by 2
        EXPECT_EQ(world.country.m_Weather, 1);
        EXPECT_LE(std::abs(r.merit[0]), 10);
    }
    {
        world.warriors.Find(1)->m_Soldiers = 150;
        auto e = world.Engine(BattleKind::CastleAssault, 2, 1);
        e->SetWalls(10, 10, 10);
        world.warriors.Find(2)->m_Soldiers = 77;
        e->Enter();
        ASSERT_GE(RunToEnd(*e), 0);
        CBattleResult r = e->Leave();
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
        EXPECT_EQ(world.warriors.Find(290)->m_Soldiers, r.remaining[0]);
        EXPECT_EQ(world.warriors.Find(1)->m_Soldiers, r.remaining[1]);
        EXPECT_EQ(world.warriors.Find(1)->m_WazaAwake, 99);
    }
}

}  // namespace
}  // namespace valdane
