// The tactic screen's decisions: technique slots, the enemy's order, the menus, the formation
// outcome, the retreat, the reinforcement and the battle order.
#include "war/tactic_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/big5_literal.h"
#include "core/random.h"
#include "data/mazic.h"
#include "data/warrior.h"

namespace valdane {
namespace {

// The first generator state from which the draws that follow satisfy want (given a copy of
// the generator to draw from).
std::uint32_t StateWhere(const std::function<bool(CRandom&)>& want) {
    // States are tried upwards from 1, so the same condition gives the same state on every run and
    // a test stays repeatable. The limit keeps a condition that cannot be met from looping
    // forever.
    for (std::uint32_t s = 1; s < 1000000; ++s) {
        // A new generator for each candidate, because want advances the one it is given. What is
        // returned is s, the state before those draws, so the code under test meets the same
        // numbers again.
        CRandom r;
        r.SetState(s);
        if (want(r)) return s;
    }
    // The function returns a value, so a fatal ASSERT cannot be used here. The failure is recorded
    // and state 1 lets the test run on.
    ADD_FAILURE() << "no generator state gives these draws";
    return 1;
}

// How many draws were made since the scope began at state.
int DrawsSince(std::uint32_t state) {
    // Replays the generator from the same state and counts the steps until it meets the game's
    // generator. 0 means that nothing was drawn, -1 that 99 draws did not reach it. Call it while
    // the CRandomScope is still alive, since it reads GameRandom.
    CRandom r;
    r.SetState(state);
    for (int n = 0; n < 100; ++n) {
        if (r.State() == GameRandom().State()) return n;
        r.Rand();
    }
    return -1;
}

// Gives each test a table of two techniques and a warrior who knows them: 10 is barred in weather
// 1 and on terrain 3, 20 fits everywhere. Slots 1 to 3 hold 10, 20 and 10. GoogleTest builds a new
// fixture for every test, so a test may change the warrior freely.
class TacticRules : public ::testing::Test {
  protected:
    void SetUp() override {
        CMazic fire;
        fire.m_Id = 10;
        fire.m_Name = "火"_b5;
        for (int& w : fire.m_Weather) w = 1;
        for (int& t : fire.m_Terrain) t = 1;
        fire.m_Weather[1] = 0;  // not in heavy rain
        fire.m_Terrain[3] = 0;  // nor on a marsh
        // The copy also takes over the two zeros set just above, so both tables must be filled
        // with 1 again below.
        CMazic any = fire;
        any.m_Id = 20;
        for (int& w : any.m_Weather) w = 1;
        for (int& t : any.m_Terrain) t = 1;
        mazics.Records() = {fire, any};
        warrior.m_Id = 5;
        warrior.m_Waza[0] = 10;
        warrior.m_Waza[1] = 20;
        warrior.m_Waza[2] = 10;
    }
    CMazicList mazics;
    CWarrior warrior;
};

TEST_F(TacticRules, SlotsNeedTheGaugeOfTheirLevelAndARealTechnique) {
    struct {
        int gauge;
        // Each limit is tested from both sides: slot 1 opens at 57, slot 2 at 109 and slot 3 at
        // 158. With 108, for example, only slot 1 is usable.
        bool slot1, slot2, slot3;
    } cases[] = {{56, false, false, false}, {57, true, false, false}, {108, true, false, false},
                 {109, true, true, false},  {157, true, true, false}, {158, true, true, true}};
    for (auto c : cases) {
        warrior.m_WazaAwake = c.gauge;
        // Terrain 0 and weather 0 suit both techniques, so the gauge alone decides these cases
        // even though the place is checked.
        CTechniqueSlots s = TechniqueSlots(warrior, mazics, 0, 0, true);
        EXPECT_EQ(s.Usable(1), c.slot1) << c.gauge;
        EXPECT_EQ(s.Usable(2), c.slot2) << c.gauge;
        EXPECT_EQ(s.Usable(3), c.slot3) << c.gauge;
        // Usable counts slots from 1 to 3, while the state array counts from 0, so state[0]
        // belongs to slot 1. Numbers outside 1 to 3 must answer false.
        EXPECT_FALSE(s.Usable(0));
        EXPECT_FALSE(s.Usable(4));
    }
    warrior.m_WazaAwake = 160;
    // The gauge of 160 is enough for every slot, so here NoGauge comes from the id alone. The
    // place is not checked in this call, so the refusal does not depend on it.
    for (int id : {0, 146, 999, -3}) {
        warrior.m_Waza[0] = id;
        EXPECT_EQ(TechniqueSlots(warrior, mazics, 0, 0, false).state[0], ESlotState::NoGauge) << id;
    }
}

TEST_F(TacticRules, WeatherAndTerrainDecideOnlyWhenAskedAndReadZeroOutOfRange) {
    warrior.m_WazaAwake = 160;
    struct {
        int terrain, weather;
        // An index outside the table counts as 0, but the other value can still bar the technique.
        // Terrain -1 with weather 9 is read as 0/0 and fits; terrain 3 with weather 8 is refused
        // because of the terrain, and terrain 9 with weather 1 because of the weather.
        bool fits;
    } cases[] = {{0, 0, true},  {3, 0, false}, {0, 1, false}, {9, 1, false},
                 {-1, 9, true}, {3, 8, false}, {6, 8, true}};
    for (auto c : cases) {
        CTechniqueSlots s = TechniqueSlots(warrior, mazics, c.terrain, c.weather, true);
        EXPECT_EQ(s.state[0], c.fits ? ESlotState::Usable : ESlotState::NotHere)
            << c.terrain << "/" << c.weather;
        EXPECT_TRUE(s.Usable(2)) << "the technique usable everywhere";
        // The same places with the check switched off: slot 1 is usable even where the call above
        // gave NotHere.
        EXPECT_TRUE(TechniqueSlots(warrior, mazics, c.terrain, c.weather, false).Usable(1));
    }
    warrior.m_Waza[1] = 77;  // an id the technique table does not hold
    // Unlike the ids in the test before, 77 passes the first test and only fails when it is looked
    // up, so the state is NotHere and not NoGauge.
    EXPECT_EQ(TechniqueSlots(warrior, mazics, 0, 0, true).state[1], ESlotState::NotHere);
}

TEST_F(TacticRules, TheEnemyDrawsHalfTheTimeThenASlotThatMustBeUsable) {
    warrior.m_WazaAwake = 120;  // slots 1 and 2
    CTechniqueSlots slots = TechniqueSlots(warrior, mazics, 0, 0, true);
    for (int wanted : {0, 1, 2, 3}) {
        // wanted 0: the coin says no; 1..3: the slot drawn.
        std::uint32_t s = StateWhere([&](CRandom& r) {
            // These draws must copy the order and the remainders used by DrawEnemyTechnique: first
            // the coin, then the slot. If that function draws differently, the states found here
            // no longer lead to the wanted slot.
            int coin = r.Rand() % 2;
            if (wanted == 0) return coin != 0;
            return coin == 0 && r.Rand() % 3 + 1 == wanted;
        });
        CRandomScope scope(s);
        CSideOrder o = DrawEnemyTechnique(BattleKind::FieldBattle, slots);
        // A refusing coin ends it after one draw. Slot 3 still costs two: it is drawn, found
        // unusable at gauge 120, and no other slot is drawn in its place.
        EXPECT_EQ(DrawsSince(s), wanted == 0 ? 1 : 2);
        if (wanted == 1 || wanted == 2) {
            EXPECT_EQ(o.tactic, Tactic::SpecialWaza);
            EXPECT_EQ(o.slot, wanted);
            // A technique order carries its slot number as its formation too, so slot 2 gives
            // formation 2.
            EXPECT_EQ(o.formation, wanted);
            EXPECT_EQ(o.waza, wanted == 1 ? 10 : 20);
        } else {
            EXPECT_EQ(o.tactic, Tactic::None) << "slot " << wanted << " is not usable";
        }
    }
    // No usable slot: only the coin is drawn; a dragon draws nothing.
    warrior.m_WazaAwake = 0;
    CTechniqueSlots none = TechniqueSlots(warrior, mazics, 0, 0, true);
    // The coin is 0 here, the side that would go on to draw a slot. A count of one draw therefore
    // shows that the missing slots stopped it, not the coin.
    std::uint32_t s = StateWhere([](CRandom& r) { return r.Rand() % 2 == 0; });
    {
        CRandomScope scope(s);
        EXPECT_EQ(DrawEnemyTechnique(BattleKind::FieldBattle, none).tactic, Tactic::None);
        EXPECT_EQ(DrawsSince(s), 1);
    }
    {
        CRandomScope scope(s);
        // The slots passed in are usable and the coin would be favourable, so only the battle kind
        // can be the reason for None.
        EXPECT_EQ(DrawEnemyTechnique(BattleKind::DragonBattle, slots).tactic, Tactic::None);
        EXPECT_EQ(DrawsSince(s), 0);
    }
}

TEST(TacticMenus, DefenceOnlyAboveAHundredAndTheLabelsOfTheTroop) {
    auto items = [](const std::vector<CTacticMenuItem>& menu) {
        std::vector<ETacticItem> v(menu.size());
        for (size_t i = 0; i < menu.size(); ++i) v[i] = menu[i].item;
        return v;
    };
    using E = ETacticItem;
    // The limit is strict: a troop of exactly 100 gets no defence entry, 101 does. Defence is put
    // in second place, which moves the technique and the retreat down by one.
    EXPECT_EQ(items(OrderMenu(100)), (std::vector<E>{E::Attack, E::Technique, E::Retreat}));
    EXPECT_EQ(items(OrderMenu(101)),
              (std::vector<E>{E::Attack, E::Defence, E::Technique, E::Retreat}));
    auto menu = OrderMenu(101);
    EXPECT_EQ(menu[0].label, "　　　攻　擊　　"_b5);
    EXPECT_EQ(menu[1].label, "　　　防　禦　　"_b5);
    EXPECT_EQ(menu[2].label, "　　必　殺　技　"_b5);
    EXPECT_EQ(menu[3].label, "　　　撤　退　　"_b5);

    // Up to 100 troops the formations have general labels; from 101 they have names of their own,
    // which differ between attack and defence. Entry i stands for formation i + 1, and the way
    // back comes last.
    auto small = FormationMenu(Tactic::Attack, 100);
    ASSERT_EQ(small.size(), 4u);
    EXPECT_EQ(small[0].label, "　　　專　攻　　"_b5);
    EXPECT_EQ(small[1].label, "　　　攻　守　　"_b5);
    EXPECT_EQ(small[2].label, "　　　專　守　　"_b5);
    EXPECT_EQ(small[3].item, E::Back);
    EXPECT_EQ(small[3].label, "　　　返　回　　"_b5);
    auto attack = FormationMenu(Tactic::Attack, 101);
    EXPECT_EQ(attack[0].label, "密集突破"_b5);
    EXPECT_EQ(attack[2].label, "中央突破"_b5);
    EXPECT_EQ(FormationMenu(Tactic::Defence, 500)[1].label, "包圍防禦"_b5);
}

TEST(TacticMenus, FormationIcons) {
    struct {
        Tactic tactic;
        int formation, troops;
        // Three things choose the picture: the tactic, the formation and whether the troop is
        // above 100. Formation 1 in attack changes from pon04 at 100 to pon10 at 101. Formation 4
        // is the special one, and a side without a tactic has no picture.
        std::string_view icon;
    } cases[] = {{Tactic::Attack, 1, 100, "pon04"},      {Tactic::Defence, 2, 100, "pon03"},
                 {Tactic::Attack, 3, 50, "pon02"},       {Tactic::Attack, 1, 101, "pon10"},
                 {Tactic::Defence, 2, 101, "pon11"},     {Tactic::Attack, 3, 900, "pon09"},
                 {Tactic::SpecialWaza, 2, 900, "pon08"}, {Tactic::Scattered, 1, 900, "pon05"},
                 {Tactic::Attack, 4, 20, "pon01"},       {Tactic::Attack, 4, 200, "pon07"},
                 {Tactic::Defence, 4, 200, "pon06"},     {Tactic::None, 1, 200, ""}};
    for (auto c : cases)
        EXPECT_EQ(FormationIcon({c.tactic, c.formation, 0, 0}, c.troops), c.icon)
            << static_cast<int>(c.tactic) << " " << c.formation << " " << c.troops;
}

TEST(FormationOutcome, AForcedFailureDrawsNothingAndClearsTheFlag) {
    std::uint32_t s = 77;
    CRandomScope scope(s);
    int flag = 1;
    // An enemy technique with morale 100 would not fail by itself, as the next test shows for
    // morale 5, so the flag alone causes this failure. The flag is passed by reference and
    // cleared, so it works for one decision only.
    CFormationOutcome o = DecideFormation({Tactic::SpecialWaza, 2, 10, 2}, 500, 100, flag, true);
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(o.order.tactic, Tactic::Scattered);
    EXPECT_EQ(o.order.formation, 1);
    EXPECT_EQ(o.order.waza, 0) << "the chosen technique is lost";
    EXPECT_EQ(o.heading, "陣形失敗"_b5);
    EXPECT_EQ(o.banner, "陣形分散"_b5);
    EXPECT_EQ(o.icon, "pon05");
    EXPECT_EQ(DrawsSince(s), 0);
}

TEST(FormationOutcome, LowMoraleFailsOnThirteenButNeverAnEnemyTechnique) {
    std::uint32_t thirteen = StateWhere([](CRandom& r) { return r.Rand() % 50 == 13; });
    int flag = 0;
    {
        CRandomScope scope(thirteen);
        // The failure test applies to morale below 20: with the same draw, 19 fails and 20 holds.
        EXPECT_TRUE(DecideFormation({Tactic::Attack, 2, 0, 0}, 500, 19, flag, false).failed);
    }
    {
        CRandomScope scope(thirteen);
        EXPECT_FALSE(DecideFormation({Tactic::Attack, 2, 0, 0}, 500, 20, flag, false).failed);
    }
    {
        CRandomScope scope(thirteen);
        CFormationOutcome o = DecideFormation({Tactic::SpecialWaza, 1, 10, 1}, 500, 5, flag, true);
        EXPECT_FALSE(o.failed);
        EXPECT_EQ(o.heading, "必殺技發動"_b5);
        EXPECT_EQ(o.banner, "圓形魔法陣"_b5);
        EXPECT_EQ(o.order.waza, 10);
        // The enemy's technique skips the failure draw altogether; the unlucky number is not drawn
        // and then ignored. This keeps later draws in step.
        EXPECT_EQ(DrawsSince(thirteen), 0);
    }
    {
        // The player's technique is not spared.
        CRandomScope scope(thirteen);
        EXPECT_TRUE(DecideFormation({Tactic::SpecialWaza, 1, 10, 1}, 500, 5, flag, false).failed);
    }
}

TEST(FormationOutcome, SpecialFormationsOnSevenForTheirTroopsAndMorale) {
    // The morale in every case below is at least 50, so no failure draw comes first and this is
    // the first number DecideFormation draws for the special formation.
    std::uint32_t seven = StateWhere([](CRandom& r) { return r.Rand() % 20 == 7; });
    struct {
        Tactic tactic;
        int troops, morale;
        bool special;
        std::string_view banner, icon;
    } cases[] = {
        {Tactic::Attack, 29, 51, true, "背水一戰"_b5, "pon01"},
        {Tactic::Defence, 29, 51, true, "背水一戰"_b5, "pon01"},
        {Tactic::Attack, 30, 51, false, "　攻守　"_b5, "pon03"},
        {Tactic::Attack, 29, 50, false, "　攻守　"_b5, "pon03"},
        {Tactic::Attack, 101, 81, true, "三方不敗"_b5, "pon07"},
        {Tactic::Defence, 101, 81, true, "波狀防壁"_b5, "pon06"},
        {Tactic::Defence, 101, 80, false, "包圍防禦"_b5, "pon11"},
        {Tactic::Attack, 100, 120, false, "　攻守　"_b5, "pon03"},
    };
    // Small troops need fewer than 30 men and morale above 50, large ones more than 100 men and
    // morale above 80. Between them there is no special formation, so 100 men with morale 120 keep
    // formation 2. Where it applies, the chosen formation 2 is replaced by 4.
    for (auto c : cases) {
        CRandomScope scope(seven);
        int flag = 0;
        CFormationOutcome o = DecideFormation({c.tactic, 2, 0, 0}, c.troops, c.morale, flag, false);
        EXPECT_EQ(o.order.formation, c.special ? 4 : 2) << c.troops << "/" << c.morale;
        EXPECT_EQ(o.heading, c.special ? "特殊陣形"_b5 : std::string_view{});
        EXPECT_EQ(o.banner, c.banner) << c.troops << "/" << c.morale;
        EXPECT_EQ(o.icon, c.icon);
    }
}

TEST(FormationOutcome, PlayerFirstThenTheEnemysTacticDrawAndNoEnemyAgainstADragon) {
    CWarState war;
    war.m_WarKind = 0;
    // The player's morale 10 draws the failure test, the enemy's tactic draw follows, then
    // its failure test (morale 10) and nothing else (troop 500, morale 10).
    std::uint32_t s = StateWhere(
        [](CRandom& r) { return r.Rand() % 50 != 13 && r.Rand() % 10 < 5 && r.Rand() % 50 != 13; });
    {
        CRandomScope scope(s);
        CTacticOutcome o =
            DecideOutcome(war, {Tactic::Attack, 3, 0, 0}, {500, 10}, {}, 1, {500, 10});
        EXPECT_EQ(DrawsSince(s), 3);
        ASSERT_TRUE(o.enemyDecided);
        EXPECT_EQ(o.player.order.tactic, Tactic::Attack);
        // The state was picked so that the second draw, taken modulo 10, is below 5, which makes
        // the enemy defend.
        EXPECT_EQ(o.enemy.order.tactic, Tactic::Defence);
        EXPECT_EQ(o.enemy.order.formation, 2) << "the guess 1 is formation 2";
        EXPECT_EQ(o.enemy.banner, "包圍防禦"_b5);
    }
    war.m_WarKind = 2;
    war.m_ForceScatterEnemy = 1;
    {
        CRandomScope scope(s);
        CTacticOutcome o =
            DecideOutcome(war, {Tactic::Attack, 3, 0, 0}, {500, 10}, {}, 1, {500, 10});
        // Only the player's failure test is drawn. The enemy's part is skipped as a whole, so its
        // force flag stays set for the call further down.
        EXPECT_EQ(DrawsSince(s), 1);
        EXPECT_FALSE(o.enemyDecided);
        EXPECT_EQ(war.m_ForceScatterEnemy, 1) << "a dragon's side is not decided";
    }
    // An enemy technique is kept; its force flag still scatters it.
    war.m_WarKind = 0;
    CRandomScope scope(s);
    CTacticOutcome o = DecideOutcome(war, {Tactic::Attack, 3, 0, 0}, {500, 90},
                                     {Tactic::SpecialWaza, 2, 20, 2}, 0, {500, 10});
    // The flag is still 1 from the dragon battle above. It is used up here, and it scatters the
    // side although an enemy technique is spared the morale test.
    EXPECT_TRUE(o.enemy.failed);
    EXPECT_EQ(war.m_ForceScatterEnemy, 0);
}

TEST(TacticRetreat, EndsTheWarOnlyWithTheLastWarriorAgainstADragonOrAGuardian) {
    struct {
        int kind, playerLast, enemy;
        // The guardians are the ids 224 to 234, both ends included, with 223 and 235 tested just
        // outside. Against a dragon the enemy's id does not matter, and in each kind that can end
        // the war the player must be down to the last warrior.
        bool ends;
    } cases[] = {{2, 1, 999, true},  {2, 0, 999, false}, {0, 1, 224, true},  {0, 1, 234, true},
                 {0, 1, 223, false}, {0, 1, 235, false}, {0, 0, 230, false}, {1, 1, 230, false}};
    for (auto c : cases) {
        CWarState war;
        war.m_WarKind = c.kind;
        war.m_PlayerLast = c.playerLast;
        EXPECT_EQ(RetreatEndsWar(war, c.enemy), c.ends) << c.kind << " " << c.enemy;
    }
    CWarState war;
    war.m_PlayerList[3].warrior = 17;
    war.SetListActive(EWarList::Player, 3, 1);
    // A second active place shows that only the place holding the withdrawn warrior is cleared.
    // The warrior is found by id, not by place: 17 stands in place 3.
    war.SetListActive(EWarList::Player, 1, 1);
    WithdrawWarrior(war, 17);
    EXPECT_FALSE(war.IsListActive(EWarList::Player, 3));
    EXPECT_TRUE(war.IsListActive(EWarList::Player, 1));
    WithdrawWarrior(war, 55);  // not in the list: nothing changes
    EXPECT_TRUE(war.IsListActive(EWarList::Player, 1));
}

TEST(TacticReinforcement, CancelledByTechniqueLargeTroopDragonOrNone) {
    struct {
        int reinforcement, kind;
        Tactic tactic;
        int troops, joins;
    } cases[] = {{4, 0, Tactic::Attack, 100, 4},      {4, 0, Tactic::Defence, 10, 4},
                 {4, 0, Tactic::SpecialWaza, 10, -1}, {4, 0, Tactic::Attack, 101, -1},
                 {4, 2, Tactic::Attack, 10, -1},      {-1, 0, Tactic::Attack, 10, -1},
                 {23, 0, Tactic::Attack, 10, -1},     {22, 0, Tactic::Attack, 10, 22}};
    // The result is the reinforcement number itself, or -1 when nobody joins. 22 is the highest
    // number accepted and 23 is refused; a troop of 100 still gets help, 101 does not.
    for (auto c : cases) {
        CWarState war;
        war.m_WarKind = c.kind;
        war.m_Reinforcement = c.reinforcement;
        EXPECT_EQ(JoiningReinforcement(war, c.tactic, c.troops), c.joins)
            << c.reinforcement << " " << c.troops;
    }
}

TEST(TacticBattleOrder, EnemyIsSideZeroAndTechniquesKeepTheirSlot) {
    CWarState war;
    war.m_WarKind = 0;
    war.m_Walls[0] = 7;
    CFighterPair pair{12, 230, 80, 300};
    CTacticOutcome out;
    out.player.order = {Tactic::SpecialWaza, 3, 44, 3};
    out.enemy.order = {Tactic::Defence, 2, 0, 0};
    out.enemyDecided = true;
    // Terrain 9 and weather 8 have no battlefield of their own and become 0, while the second
    // order below passes 2 and 3 through unchanged.
    CBattleOrder o = MakeBattleOrder(war, pair, 9, 8, out, 5);
    EXPECT_EQ(o.kind, BattleKind::FieldBattle);
    // The sides change places here: the pair names the player first, but in the battle order the
    // enemy is index 0 and the player index 1. This holds for the tactic, formation and technique
    // arrays too.
    EXPECT_EQ(o.warrior[0], 230);
    EXPECT_EQ(o.warrior[1], 12);
    EXPECT_EQ(o.tactic[1], Tactic::SpecialWaza);
    EXPECT_EQ(o.formation[1], 3);
    EXPECT_EQ(o.waza[1], 44);
    EXPECT_EQ(o.wazaSlot[1], 3);
    EXPECT_EQ(o.tactic[0], Tactic::Defence);
    EXPECT_EQ(o.formation[0], 2);
    EXPECT_EQ(o.waza[0], 0);
    EXPECT_EQ(o.terrain, 0) << "terrain 9 is fought as plain";
    EXPECT_EQ(o.weather, 0) << "the magic space is fought as normal weather";
    EXPECT_EQ(o.walls[0], 7);
    EXPECT_EQ(o.reinforcement, 5);
    war.m_WarKind = 2;
    // The enemy's order still holds Defence from above. The None expected below shows that this
    // flag, not the contents of the order, decides whether it is copied.
    out.enemyDecided = false;
    CBattleOrder d = MakeBattleOrder(war, pair, 2, 3, out, -1);
    EXPECT_EQ(d.kind, BattleKind::DragonBattle);
    EXPECT_EQ(d.tactic[0], Tactic::None);
    EXPECT_EQ(d.terrain, 2);
    EXPECT_EQ(d.weather, 3);
}

}  // namespace
}  // namespace valdane
