/*
 * Plays techniques through the battle engine with the real effects and checks the losses, bonuses,
 * weather and soldiers they leave behind. CTechniqueBattle puts warrior 1 on side 0 and warrior 2
 * on side 1; Cast chooses a technique before RunPhases enters the battle and ticks through the
 * technique phases. The tests then compare the sides in the battle state with the caster's report
 * kept by the effects. The tests of AddSoldier and Attrition skip the engine and work on a bare
 * BattleState. Where draws decide the outcome, a random scope is opened before the battle is
 * built.
 */
#include <gtest/gtest.h>

#include "battle/technique_effects.h"
#include "battle_world.h"
#include "data/builtin_tables.h"

namespace valdane {
namespace {

using testing::CBattleWorld;
using testing::RunToEnd;

// A field battle in which the listed sides unleash techniques, with the real effect engine.
struct CTechniqueBattle {
    // The engine keeps a pointer to the effects and is made from the world, so it is declared last
    // and destroyed first.
    CBattleWorld world;
    CTechniqueEffects effects{BuiltInTechniqueArt()};
    std::unique_ptr<CBattleEngine> engine;

    CTechniqueBattle(int troops0, int troops1) {
        world.AddWarrior(1, troops0);
        world.AddWarrior(2, troops1);
        engine = world.Engine(BattleKind::FieldBattle, 1, 2);
        engine->SetEffects(&effects);
    }
    // Finds the warrior by side + 1, the ids the constructor gives out. A technique record already
    // in the world is returned as it stands, otherwise one is added; the reference lets a test
    // change it before the battle is entered.
    CMazic& Cast(int side, int id) {
        world.warriors.Find(side + 1)->m_WazaAwake = 160;
        engine->SetTactic(side, Tactic::SpecialWaza, 1);
        engine->SetWaza(side, id, 1);
        CMazic* m = world.mazics.Find(id);
        return m ? *m : world.AddMazic(id);
    }
    BattleSide& Side(int s) { return engine->State().m_Side[static_cast<size_t>(s)]; }
    // Enters and ticks until the technique phases are over; false when they never end.
    bool RunPhases(int limit = 3000) {
        engine->Enter();
        for (int t = 0; t < limit; ++t) {
            // Tested before the tick, so a battle with no technique to play can return without
            // ticking. The phase number alone is not enough: a technique may still be active when
            // it reaches 2.
            if (engine->State().m_WazaPhase >= 2 && engine->State().m_WazaActive == 0) return true;
            engine->Tick();
        }
        return false;
    }
};

TEST(TechniqueTest, AStrikeThatKillsNobodyStartsNoAttrition) {
    CRandomScope scope(7);
    CTechniqueBattle b(300, 300);
    CMazic& qi = b.Cast(1, 4);
    // Side 0's soldiers are immune to the qi blast's attribute: every strike misses.
    qi.m_Attribute = 3;
    // The resistance is looked up by the technique's attribute, so the index must equal the 3 set
    // above. The value 2 makes each strike miss, while the 1 used in the hit chance test still
    // lets half of them through.
    b.world.soldiers.Find(14)->m_Resist[3] = 2;
    ASSERT_TRUE(b.RunPhases());
    const CTechniqueReport& r = b.effects.SideState(1).report;
    // Shows that the technique did play, so the zeros below come from strikes that missed and not
    // from a phase that was skipped.
    EXPECT_EQ(r.played, 4);
    EXPECT_EQ(r.struckDown, 0);
    EXPECT_EQ(r.attritionLosses, 0);
    EXPECT_EQ(b.Side(0).m_WasHit, 0);
    EXPECT_EQ(b.Side(0).m_Remaining, 300);
}

TEST(TechniqueTest, AStrikeThatKillsStartsAttrition) {
    CRandomScope scope(7);
    CTechniqueBattle b(300, 300);
    b.Cast(1, 4);
    ASSERT_TRUE(b.RunPhases());
    const CTechniqueReport& r = b.effects.SideState(1).report;
    EXPECT_GT(r.struckDown, 0);
    EXPECT_GT(r.attritionLosses, 0);
    // The two kinds of loss are counted apart and must add up: with 40 struck down and 25 lost to
    // attrition, 235 of the 300 remain. A soldier counted under both would break the sum.
    EXPECT_EQ(b.Side(0).m_Remaining, 300 - r.struckDown - r.attritionLosses);
}

// A defence technique of 111..113 played first takes 30 points off the opponent's hit chance:
// against soldiers that resist (50) its strikes then hit one figure in five.
TEST(TechniqueTest, DefenceTechniqueLowersTheOpponentsHitChanceBy30) {
    // The 0 is the control case: no defence technique is cast and the hit chance stays at 50.
    for (int defence : {0, 111, 112, 113}) {
        CRandomScope scope(11);
        CTechniqueBattle b(100, 1000);
        if (defence) b.Cast(1, defence);
        CMazic& qi = b.world.AddMazic(4);
        qi.m_Attribute = 5;
        b.world.soldiers.Find(14)->m_Resist[5] = 1;
        ASSERT_TRUE(b.RunPhases());
        EXPECT_EQ(b.Side(0).m_HitBonus, defence ? -30 : 0);
        // Side 0 now strikes the whole of side 1 with the qi blast.
        b.Side(0).m_WazaId = 4;
        int before = b.Side(1).m_Remaining;
        // The half size of 100000 covers the whole field, so each figure of side 1 gets one hit
        // roll whatever the centre. Of 1000 figures about 500 fall at a chance of 50 and about 200
        // at 20; the tolerance of 60 is nearly four standard deviations of the wider case.
        b.engine->Rules().TechniqueStrike(1, {0, 0}, {100000, 100000});
        int hit = before - b.Side(1).m_Remaining;
        int expected = defence ? 200 : 500;
        EXPECT_NEAR(hit, expected, 60) << "technique " << defence;
    }
}

TEST(TechniqueTest, ACreatedWeatherIsStillThereAtTheNextBattleOfTheWar) {
    CRandomScope scope(3);
    CTechniqueBattle first(100, 100);
    first.world.country.m_Weather = 0;
    first.engine->SetWeather(first.world.country.m_Weather);
    first.Cast(1, 127);  // heavy rain
    first.engine->Enter();
    ASSERT_GE(RunToEnd(*first.engine), 0);
    EXPECT_EQ(first.engine->State().m_Weather, 1);
    first.engine->Leave();
    EXPECT_EQ(first.world.country.m_Weather, 1);

    // The next battle over the same country starts in the rain, and a technique that needs
    // rain can be played in it.
    CTechniqueEffects effects(BuiltInTechniqueArt());
    auto next = first.world.Engine(BattleKind::FieldBattle, 1, 2);
    next->SetEffects(&effects);
    next->SetWeather(first.world.country.m_Weather);
    // Cleared for all weathers and then allowed in weather 1 alone, so IsUsable(4) can hold only
    // if the second battle really took over the rain.
    CMazic& rainOnly = first.world.AddMazic(4);
    for (int& w : rainOnly.m_Weather) w = 0;
    rainOnly.m_Weather[1] = 1;
    first.world.warriors.Find(2)->m_WazaAwake = 160;
    next->SetTactic(1, Tactic::SpecialWaza, 1);
    next->SetWaza(1, 4, 1);
    next->Enter();
    EXPECT_EQ(next->State().m_Weather, 1);
    EXPECT_TRUE(next->Rules().IsUsable(4));
}

TEST(TechniqueTest, TechniquesOutsideOneTo145AreNeverUsableAndWeather8FightsAs0) {
    CBattleWorld world;
    world.AddWarrior(1, 10);
    world.AddWarrior(2, 10);
    // These records exist in the world, so the refusals below come from the range of ids and not
    // from a failed lookup; -1 is the one id tried without a record.
    for (int id : {0, 146, 147, 500}) world.AddMazic(id);
    CMazic& normalOnly = world.AddMazic(9);
    for (int& w : normalOnly.m_Weather) w = 0;
    normalOnly.m_Weather[0] = 1;
    auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
    e->SetWeather(8);
    e->Enter();
    EXPECT_EQ(e->State().m_Weather, 0);
    EXPECT_TRUE(e->Rules().IsUsable(9));
    for (int id : {-1, 0, 146, 147, 500}) EXPECT_FALSE(e->Rules().IsUsable(id)) << id;
}

TEST(TechniqueTest, AddSoldierStopsAtAFullFieldAndAnOccupiedCell) {
    CRandomScope scope(5);
    BattleState st;
    BattleSide& s = st.m_Side[1];
    s.m_UnitCount = 0;
    s.m_Remaining = 0;
    ASSERT_TRUE(CTechniqueEffects::AddSoldier(st, 1));
    const BattleUnit& u = s.m_Units[0];
    EXPECT_EQ(s.m_UnitCount, 1);
    EXPECT_EQ(s.m_Remaining, 1);
    EXPECT_EQ(u.hp, kSoldierHp);
    EXPECT_EQ(u.target, -1);
    EXPECT_EQ(u.visible, 1);
    EXPECT_EQ(u.gone, 0);
    EXPECT_EQ(u.dx, -1);
    EXPECT_GE(u.x, kFieldColumns - 160);  // side 1's own end of the field
    EXPECT_LE(u.frame, kMarchLast);
    // The grid and the unit must agree: the cell at the unit's position holds side 1, unit 0. A
    // unit missing from the grid would leave its cell free for another.
    EXPECT_EQ(st.m_Grid.At(u.x, u.y), UnitCell(1, 0));

    // Every cell taken: nothing is added.
    for (int y = 0; y < kFieldRows; ++y)
        for (int x = 0; x < kFieldColumns; ++x) st.m_Grid.Set(x, y, 5);
    // A refusal must leave both counters alone, or the side would own a unit that stands nowhere.
    EXPECT_FALSE(CTechniqueEffects::AddSoldier(st, 1));
    EXPECT_EQ(s.m_UnitCount, 1);
    EXPECT_EQ(s.m_Remaining, 1);

    // A side of 1000 units takes no more.
    st.m_Grid.Clear();
    s.m_UnitCount = kMaxUnits;
    // The limit goes by units ever placed, not by those standing: 600 of the 1000 have fallen
    // here, and still no slot is used again.
    s.m_Remaining = 400;
    EXPECT_FALSE(CTechniqueEffects::AddSoldier(st, 1));
    EXPECT_EQ(s.m_UnitCount, kMaxUnits);
    EXPECT_EQ(s.m_Remaining, 400);
}

TEST(TechniqueTest, AttritionGivesUpAfter120TriesAndFindsTheLastStandingFigure) {
    CRandomScope scope(9);
    BattleState st;
    BattleSide& s = st.m_Side[0];
    s.m_UnitCount = kMaxUnits;
    s.m_Remaining = 5;  // the counter says five stand, but every figure is already gone
    s.m_WasHit = 1;
    for (auto& u : s.m_Units) u.gone = 1;
    EXPECT_EQ(CTechniqueEffects::Attrition(st, 0, 3), 0);
    EXPECT_EQ(s.m_Remaining, 5);

    // One standing figure among a thousand is found.
    BattleUnit& last = s.m_Units[777];
    last.gone = 0;
    last.hp = kSoldierHp;
    // Three are asked for and one is standing, so the result is 1 and the counter goes from 5 to
    // 4. The figure enters the blown-away frames and is not removed at once.
    EXPECT_EQ(CTechniqueEffects::Attrition(st, 0, 3), 1);
    EXPECT_EQ(last.firstFrame, kBlownFirst);
    EXPECT_EQ(s.m_Remaining, 4);

    // Without a hit nothing is lost.
    last.SetLoop(0, 14, 0);
    s.m_WasHit = 0;
    EXPECT_EQ(CTechniqueEffects::Attrition(st, 0, 3), 0);
}

TEST(TechniqueTest, DrainOrbsTakeTenTwentyOrFortyPercentOfTheOpponentsMorale) {
    struct {
        int id, drained;
    } cases[] = {{47, 10}, {48, 20}, {49, 40}};
    for (const auto& c : cases) {
        CRandomScope scope(4);
        CTechniqueBattle b(200, 200);
        // A morale of 100 makes the percentage equal to the points lost. It has to be set before
        // RunPhases, which enters the battle.
        b.world.warriors.Find(1)->m_Morale = 100;
        b.Cast(1, c.id);
        ASSERT_TRUE(b.RunPhases());
        EXPECT_EQ(b.Side(0).m_Morale, 100 - c.drained) << c.id;
        EXPECT_EQ(b.effects.SideState(1).report.moraleDrained, c.drained) << c.id;
    }
}

TEST(TechniqueTest, BonusesAndTheFailedFormationFollowThePhase) {
    struct {
        int id;
        int attack, defenceLow, defenceHigh;
        bool scatter;
    } cases[] = {
        {123, 10, 0, 0, false}, {125, 30, 0, 0, false}, {110, 0, 8, 15, false},
        {29, 0, 0, 0, true},    {73, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        CRandomScope scope(2);
        CTechniqueBattle b(200, 200);
        b.Cast(1, c.id);
        b.engine->Enter();
        // Read after Enter and before the first tick, so the differences below hold the
        // technique's share alone. RunPhases cannot be used here because it gives no chance to
        // read between the two.
        int attack = b.Side(1).attackBonus, defence = b.Side(1).defenceBonus;
        for (int t = 0; t < 3000 && b.engine->State().m_WazaPhase < 2; ++t) b.engine->Tick();
        EXPECT_EQ(b.Side(1).attackBonus - attack, c.attack) << c.id;
        EXPECT_GE(b.Side(1).defenceBonus - defence, c.defenceLow) << c.id;
        EXPECT_LE(b.Side(1).defenceBonus - defence, c.defenceHigh) << c.id;
        // Index 0 is the opponent: the caster's technique breaks the other side's formation and
        // must leave its own, index 1, as it was.
        EXPECT_EQ(b.engine->Rules().Result().forceScatter[0], c.scatter) << c.id;
        EXPECT_FALSE(b.engine->Rules().Result().forceScatter[1]) << c.id;
    }
}

TEST(TechniqueTest, SummoningAddsSoldiersToTheCaster) {
    CRandomScope scope(6);
    CTechniqueBattle b(100, 100);
    b.Cast(1, 121);  // two a frame
    ASSERT_TRUE(b.RunPhases());
    int added = b.effects.SideState(1).report.soldiersAdded;
    EXPECT_GT(added, 0);
    // Ties the report to the state: each soldier reported as added takes a new unit after the
    // first 100.
    EXPECT_EQ(b.Side(1).m_UnitCount, 100 + added);
}

// Every technique, for either side, in every weather (and a terrain that changes with it)
// plays its phase to its end.
TEST(TechniqueTest, EveryTechniqueRunsToItsEndInEveryWeather) {
    for (int id = 1; id <= 145; ++id) {
        for (int weather = 0; weather <= kMaxWeather; ++weather) {
            // Gives each pair its own seed while the weather stays below 8: technique 3 in weather
            // 2 gets 26. That pair is cast by side 1, since 3 + 2 is odd, so both sides take turns
            // over the weathers.
            CRandomScope scope(static_cast<std::uint32_t>(id * 8 + weather));
            CTechniqueBattle b(60, 60);
            int side = (id + weather) % 2;
            b.Cast(side, id);
            b.engine->SetWeather(weather);
            b.engine->SetTerrain(weather % 6);
            ASSERT_TRUE(b.RunPhases()) << "technique " << id << " weather " << weather;
            EXPECT_EQ(b.effects.SideState(side).report.played, id);
            EXPECT_GE(b.Side(0).m_Remaining, 0);
            EXPECT_LE(b.Side(side).m_UnitCount, kMaxUnits);
        }
    }
}

}  // namespace
}  // namespace valdane
