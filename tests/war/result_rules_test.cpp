// The result screen's rules: the advisor's line, the persuasion of a castle and what follows a
// result.
#include "war/result_rules.h"

#include <gtest/gtest.h>

#include "campaign/game_main.h"
#include "core/random.h"
#include "war/war_setup.h"
#include "war/war_state.h"

namespace valdane {
namespace {

// Expected value for a result that has nothing to report. It is typed as an optional so that it
// can stand in the same column as the real lines.
constexpr auto kNone = std::optional<EWarLine>{};

// One row of the table for field and dragon battles. In each pair, index 0 is the enemy and index
// 1 the player: r is what remains of the troop, c the change in morale, m the morale after the
// battle.
struct CFieldLineCase {
    const char* what;
    BattleKind kind;
    int r0, r1, c0, c1, m0, m1;
    bool enemyLast, playerLast, home;
    // Optional because a battle that changed nothing yields no line at all.
    std::optional<EWarLine> line;
};

// The rows fix the order of the rules as well as their results. A side counts as beaten when its
// troop or its morale is 0, and this is tested for the enemy first, then for the player. Only when
// both stand do small troops and falling morale matter, and there the player's state goes before
// the enemy's: with 9 left against 10 and both morales down, the line is about our low morale, not
// about the spent enemy.
TEST(ResultRules, FieldAndDragonLinesTakeTheFirstRuleThatApplies) {
    using K = BattleKind;
    using L = EWarLine;
    // Rows that differ in a single value mark a boundary: 9 of ours left is nearly wiped out, 10
    // is not. The last row sets all three flags and still expects no line, so the flags only
    // refine a defeat and never cause a line themselves.
    const CFieldLineCase cases[] = {
        {"enemy wiped out, more enemies left", K::FieldBattle, 0, 50, -5, 5, 40, 40, false, false,
         false, L::FieldEnemyRetreated},
        {"enemy's morale gone", K::FieldBattle, 80, 50, -5, 5, 0, 40, false, false, false,
         L::FieldEnemyRetreated},
        {"last enemy beaten abroad", K::FieldBattle, 0, 50, 0, 0, 40, 40, true, false, false,
         L::FieldEnemyFled},
        {"last enemy beaten at home", K::FieldBattle, 0, 50, 0, 0, 40, 40, true, false, true,
         L::FieldWon},
        {"last dragon beaten", K::DragonBattle, 0, 50, 0, 0, 40, 40, true, false, false,
         L::FieldEnemyRetreated},
        {"both beaten: the enemy's rule comes first", K::FieldBattle, 0, 0, 0, 0, 40, 40, false,
         true, false, L::FieldEnemyRetreated},
        {"our warrior beaten, others left", K::FieldBattle, 50, 0, 5, -5, 40, 40, false, false,
         false, L::FieldWeWithdraw},
        {"our morale gone", K::FieldBattle, 50, 70, 5, -5, 40, 0, false, false, false,
         L::FieldWeWithdraw},
        {"our last warrior beaten abroad", K::FieldBattle, 50, 0, 0, 0, 40, 40, false, true, false,
         L::FieldDefeat},
        {"our last warrior beaten at home", K::FieldBattle, 50, 0, 0, 0, 40, 40, false, true, true,
         L::FieldBlockaded},
        {"our last warrior beaten by a dragon at home", K::DragonBattle, 50, 0, 0, 0, 40, 40, false,
         true, true, L::FieldDefeat},
        {"nine of ours left", K::FieldBattle, 9, 9, -1, -1, 40, 40, false, false, false,
         L::FieldNearlyWipedOut},
        {"ten of ours left, morale lost", K::FieldBattle, 9, 10, -1, -1, 40, 40, false, false,
         false, L::FieldLowMorale},
        {"nine of theirs left", K::FieldBattle, 9, 10, -1, 0, 40, 40, false, false, false,
         L::FieldEnemySpent},
        {"their morale fell", K::FieldBattle, 10, 10, -1, 0, 40, 40, false, false, false,
         L::FieldBrokeThrough},
        {"nothing changed", K::FieldBattle, 10, 10, 0, 0, 40, 40, true, true, true, kNone},
    };
    // The facts are built afresh for each row, so nothing carries over from one case to the next.
    for (const auto& c : cases) {
        CResultFacts f;
        f.kind = c.kind;
        f.remaining[0] = c.r0;
        f.remaining[1] = c.r1;
        f.moraleChange[0] = c.c0;
        f.moraleChange[1] = c.c1;
        f.morale[0] = c.m0;
        f.morale[1] = c.m1;
        f.enemyLast = c.enemyLast;
        f.playerLast = c.playerLast;
        f.home = c.home;
        EXPECT_EQ(FieldResultLine(f), c.line) << c.what;
    }
}

// One row of the siege table: s is the siege action counter, b is 1 when the player besieges and 0
// when he defends.
struct CSiegeLineCase {
    const char* what;
    int s, b;
    int walls[3];
    bool enemyLast, playerLast;
    EWarLine line;
};

// The counter starts at 4 on the first screen and stands at 1 after the last assault. In between
// it selects the wall that is judged: 3 looks at the first wall, 2 at the second. Walls that are
// all down decide the siege at any of these later counts, and a last attacker ends it early only
// if he belongs to the besieging side.
TEST(ResultRules, SiegeLinesFollowTheCounterTheSideAndTheWalls) {
    using L = EWarLine;
    // Some rows set a flag that must be ignored: enemyLast while the player besieges, and
    // playerLast while he defends. In both rows the line follows from the first wall alone.
    const CSiegeLineCase cases[] = {
        {"first screen, defending", 4, 0, {166, 166, 168}, false, false, L::DefendSealedOff},
        {"first screen, besieging", 4, 1, {166, 166, 168}, false, false, L::AttackShutIn},
        {"last assault, walls fell", 1, 0, {0, 0, 0}, false, false, L::DefendWallsFell},
        {"last assault, castle held", 1, 0, {0, 0, 5}, false, false, L::DefendHeld},
        {"their last attacker, castle held", 3, 0, {0, 5, 5}, true, false, L::DefendHeld},
        {"our last attacker does not end a defence",
         3,
         0,
         {0, 5, 5},
         false,
         true,
         L::DefendBreached},
        {"last assault, castle taken", 1, 1, {0, 0, 0}, false, false, L::AttackTaken},
        {"last assault, castle stands", 1, 1, {0, 0, 1}, false, false, L::AttackFailed},
        {"our last attacker, castle stands", 3, 1, {0, 5, 5}, false, true, L::AttackFailed},
        {"first wall down after one assault", 3, 1, {0, 5, 5}, true, false, L::AttackUpperHand},
        {"first wall holds", 3, 1, {1, 5, 5}, false, false, L::AttackStrongDefence},
        {"second wall is the one that counts",
         2,
         1,
         {0, 3, 5},
         false,
         false,
         L::AttackStrongDefence},
        {"second wall down", 2, 1, {5, 0, 5}, false, false, L::AttackUpperHand},
        {"all walls down in the middle", 2, 1, {0, 0, 0}, false, false, L::AttackTaken},
        {"defence: first wall breached", 3, 0, {0, 5, 5}, false, false, L::DefendBreached},
        {"defence: holding", 2, 0, {0, 5, 5}, false, false, L::DefendHolding},
        {"defence: walls fell in the middle", 2, 0, {0, 0, 0}, false, false, L::DefendWallsFell},
    };
    for (const auto& c : cases) {
        CWarState war;
        war.m_WarKind = 1;
        war.m_SiegeActions = c.s;
        war.m_PlayerBesieges = c.b;
        // A built-in array cannot be assigned, so the three walls are copied one by one.
        std::copy(std::begin(c.walls), std::end(c.walls), war.m_Walls);
        war.m_EnemyLast = c.enemyLast;
        war.m_PlayerLast = c.playerLast;
        EXPECT_EQ(SiegeResultLine(war), c.line) << c.what;
    }
}

// The draws a persuasion makes, replayed on a copy of the generator.
struct CDraws {
    // v0 and v1 are the random shares of the castle's and the attacker's value, each 0 to 29. The
    // odds stay unreduced because the divisor, 100 or 50, depends on the attacker's charm.
    int v0, v1, odds;
};
// The order of the three calls is the contract: castle, attacker, odds. If Persuade drew in
// another order or once more in between, the values expected by the tests would no longer match.
CDraws NextDraws(std::uint32_t state) {
    CRandom r;
    r.SetState(state);
    CDraws d;
    d.v0 = r.Rand() % 30;
    d.v1 = r.Rand() % 30;
    d.odds = r.Rand();
    return d;
}

// The first generator state from start on whose persuasion draws satisfy want.
template <class F>
std::uint32_t FindState(F want) {
    // Searching for a state keeps the tests free of hard-coded seeds. Should none of the 99999
    // states fit, the failure is recorded without stopping the test, which then goes on with state
    // 1.
    for (std::uint32_t s = 1; s < 100000; ++s)
        if (want(NextDraws(s))) return s;
    ADD_FAILURE() << "no state found";
    return 1;
}

// The four rows sit on both sides of each limit. A charm of 5 or more succeeds when odds % 100 is
// below 80, a charm of 4 or less only when odds % 50 is below 8.
TEST(ResultRules, PersuasionDrawsBothValuesThenTheOdds) {
    struct CCase {
        const char* what;
        int charm;
        std::uint32_t state;
        bool succeeds;
    };
    const CCase cases[] = {
        {"charming: 79 of 100 succeeds", 5, FindState([](CDraws d) { return d.odds % 100 == 79; }),
         true},
        {"charming: 80 of 100 fails", 7, FindState([](CDraws d) { return d.odds % 100 == 80; }),
         false},
        {"plain: 7 of 50 succeeds", 4, FindState([](CDraws d) { return d.odds % 50 == 7; }), true},
        {"plain: 8 of 50 fails", 0, FindState([](CDraws d) { return d.odds % 50 == 8; }), false},
    };
    for (const auto& c : cases) {
        // Persuade has to start from the very state that NextDraws replays on its own generator.
        // Otherwise the expected values below would belong to other draws.
        CRandomScope scope(c.state);
        CDraws draws = NextDraws(c.state);
        CWarState war;
        war.m_WarKind = 1;
        war.m_PlayerBesieges = 1;
        war.m_SiegeActions = 4;
        war.m_Walls[0] = war.m_Walls[1] = war.m_Walls[2] = 100;
        CWarrior castle, attacker;
        castle.m_Morale = 200;  // too much to give up in one attempt
        castle.m_Charm = 3;
        attacker.m_Morale = 60;
        attacker.m_Charm = c.charm;
        CPersuasion p = Persuade(war, &castle, &attacker);
        // Morale plus ten times charm plus the draw: 200 + 10 * 3 + 0 to 29, so 230 to 259 for the
        // castle.
        EXPECT_EQ(p.value[0], 200 + 30 + draws.v0) << c.what;
        EXPECT_EQ(p.value[1], 60 + 10 * c.charm + draws.v1) << c.what;
        EXPECT_EQ(p.succeeded, c.succeeds) << c.what;
        // A success costs the castle a sixth of the attacker's value, rounded down. With charm 5
        // that value is 110 to 139, so the morale drops by 18 to 23. A refusal leaves it at 200.
        EXPECT_EQ(castle.m_Morale, c.succeeds ? 200 - p.value[1] / 6 : 200) << c.what;
        EXPECT_EQ(p.line, c.succeeds ? EWarLine::PersuadeSucceeded : EWarLine::PersuadeRefused)
            << c.what;
        // The attempt costs one action whether it succeeds or not. With 3 left the menu stays
        // open.
        EXPECT_EQ(war.m_SiegeActions, 3) << c.what;
        EXPECT_FALSE(p.menuClosed) << c.what;
        // Persuasion works on morale only; the walls stay as they were as long as the castle does
        // not surrender.
        EXPECT_EQ(war.WallSum(), 300) << c.what;
    }
}

// Three separate wars share one attacker. His charm of 9 puts him under the 80 in 100 rule, which
// is why both states are searched with % 100.
TEST(ResultRules, ACastleWhoseMoraleIsGoneSurrendersAndTheLastActionClosesTheMenu) {
    std::uint32_t success = FindState([](CDraws d) { return d.odds % 100 < 80; });
    std::uint32_t failure = FindState([](CDraws d) { return d.odds % 100 >= 80; });
    CWarrior attacker;
    attacker.m_Morale = 100;
    attacker.m_Charm = 9;
    {
        // The attacker's value is at least 190: a drop of 31, more than the castle has.
        CRandomScope scope(success);
        CWarState war;
        war.m_SiegeActions = 4;
        war.m_Walls[2] = 50;
        CWarrior castle;
        // The attacker's value is 100 + 90 + 0 to 29, and a sixth of 190 to 219 is 31 to 36. Even
        // the smallest drop uses up a morale of 31, and a larger one must stop at 0 instead of
        // going negative.
        castle.m_Morale = 31;
        CPersuasion p = Persuade(war, &castle, &attacker);
        EXPECT_TRUE(p.surrendered);
        EXPECT_EQ(castle.m_Morale, 0);
        // A surrender brings down the walls too, so the castle counts as taken by the same wall
        // sum that an assault is judged by.
        EXPECT_EQ(war.WallSum(), 0);
        EXPECT_TRUE(p.menuClosed);
        EXPECT_EQ(p.closingLine, EWarLine::AttackTaken);
        // Three actions are still left here, so it is the surrender and not the counter that
        // closes the menu.
        EXPECT_EQ(war.m_SiegeActions, 3);
    }
    {
        // A refusal with two actions left spends the last but one: the menu closes, the
        // castle stands.
        CRandomScope scope(failure);
        CWarState war;
        war.m_SiegeActions = 2;
        war.m_Walls[0] = 10;
        CWarrior castle;
        castle.m_Morale = 40;
        CPersuasion p = Persuade(war, &castle, &attacker);
        EXPECT_FALSE(p.succeeded);
        EXPECT_TRUE(p.menuClosed);
        EXPECT_EQ(p.closingLine, EWarLine::AttackFailed);
        EXPECT_EQ(war.m_SiegeActions, 1);
        EXPECT_FALSE(SiegeMenuOffered(war));
    }
    {
        // No warriors at all: values of the draws alone, nothing else touched.
        CRandomScope scope(failure);
        CWarState war;
        war.m_SiegeActions = 3;
        war.m_Walls[0] = 10;
        // Without warriors, morale and charm add nothing and each value is the bare draw of 0 to
        // 29. The action is spent all the same, taking the counter from 3 to 2.
        CPersuasion p = Persuade(war, nullptr, nullptr);
        EXPECT_LT(p.value[0], 30);
        EXPECT_LT(p.value[1], 30);
        EXPECT_EQ(war.m_SiegeActions, 2);
    }
}

// A campaign with a war between factions 0 and 1 over a country of faction 1.
class ResultFlow : public ::testing::Test {
  protected:
    // The campaign has to be set up before armies and countries are looked up, and the war
    // prepared before its lists are filled. An assertion that fails here keeps the test body from
    // running on null pointers.
    void SetUp() override {
        ASSERT_TRUE(game.InitCampaign());
        player = game.GetArmy(0);
        enemy = game.GetArmy(1);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
        country = FirstCountryOf(1);
        ASSERT_NE(country, nullptr);
        ASSERT_TRUE(PrepareWar(game, war, 0, 1, country->m_Id, false, BattleKind::FieldBattle));
        FillList(EWarList::Player, *player);
        FillList(EWarList::Enemy, *enemy);
        ASSERT_NE(war.m_PlayerList[0].warrior, 999);
        ASSERT_NE(war.m_EnemyList[0].warrior, 999);
    }
    // Returns null when the faction owns none of the countries 0 to 39; SetUp asserts on that.
    CCountry* FirstCountryOf(int faction) {
        for (int id = 0; id < 40; ++id)
            if (CCountry* c = game.GetCountry(id); c && c->m_Owner == faction) return c;
        return nullptr;
    }
    // Copies the army's members into the front line. A place without a warrior gets no troops and
    // is inactive, and so does one whose warrior has no soldiers. The troops are a copy: changing
    // a warrior's soldiers later does not change his list entry.
    void FillList(EWarList list, const CArmy& army) {
        for (int slot = 0; slot < CWarState::kListSize; ++slot) {
            auto& e = war.List(list)[static_cast<size_t>(slot)];
            e.warrior = army.m_Members[slot];
            const CWarrior* w = game.GetWarrior(e.warrior);
            e.troops = w ? w->m_Soldiers : 0;
            e.active = w && w->m_Soldiers > 0 ? 1 : 0;
            // A morale of 50 for everyone means that nobody is beaten by morale unless a test sets
            // it to 0.
            if (CWarrior* m = game.GetWarrior(e.warrior)) m->m_Morale = 50;
        }
    }
    // Every front-line place of a side but slot 0 out of the war.
    void OnlyFirstLeft(EWarList list) {
        for (int slot = 1; slot < CWarState::kListSize; ++slot) war.SetListActive(list, slot, 0);
    }
    // The result of a field battle between the two warriors in slot 0, with the enemy on side 0
    // and the player on side 1. It only reports numbers and leaves the warriors and the lists
    // alone.
    CBattleResult Fought(int enemyLeft, int playerLeft) {
        CBattleResult r;
        r.warriorId[0] = war.m_EnemyList[0].warrior;
        r.warriorId[1] = war.m_PlayerList[0].warrior;
        r.remaining[0] = enemyLeft;
        r.remaining[1] = playerLeft;
        return r;
    }

    CGameMain game;
    // The tests hand this war to the rules themselves, so they do not depend on the shared one
    // from TheWar().
    CWarState war;
    // These three point into the campaign above and are not owned here. Each test gets a new
    // fixture, so changes to them do not reach the next test.
    CArmy* player = nullptr;
    CArmy* enemy = nullptr;
    CCountry* country = nullptr;
};

// With troops and morale on both sides the same pair meets again. The new pair starts with what
// the battle left, 30 against 40, and the player's list entry is brought down to the same number.
TEST_F(ResultFlow, BothStandingFightAgainWithWhatTheyHaveLeft) {
    CResultDecision d = FieldBattleNext(game, war, Fought(30, 40));
    EXPECT_EQ(d.next, EResultNext::Rematch);
    EXPECT_EQ(d.pair.enemyWarrior, war.m_EnemyList[0].warrior);
    EXPECT_EQ(d.pair.playerWarrior, war.m_PlayerList[0].warrior);
    EXPECT_EQ(d.pair.enemyTroops, 30);
    EXPECT_EQ(d.pair.playerTroops, 40);
    EXPECT_TRUE(war.IsListActive(EWarList::Enemy, 0));
    EXPECT_EQ(war.m_PlayerList[0].troops, 40);
}

// Zero morale beats a warrior who still has 30 soldiers. The other enemy places are still active,
// so the field war continues with the next pair instead of turning into a siege.
TEST_F(ResultFlow, ABeatenWarriorLeavesHisLineAndTheWarGoesOn) {
    // Beaten by morale alone: his troop is still there.
    game.GetWarrior(war.m_EnemyList[0].warrior)->m_Morale = 0;
    CResultDecision d = FieldBattleNext(game, war, Fought(30, 40));
    EXPECT_EQ(d.next, EResultNext::WarScene);
    EXPECT_FALSE(war.IsListActive(EWarList::Enemy, 0));
    EXPECT_TRUE(war.IsListActive(EWarList::Player, 0));
    EXPECT_EQ(war.m_WarKind, 0);
}

// The country belongs to faction 1, so losing the last enemy sends him back into his castle: the
// war changes to kind 1 with the player besieging and a full counter of 4.
TEST_F(ResultFlow, TheLastEnemyBeatenAbroadLeadsToTheSiegeOfHisCastle) {
    OnlyFirstLeft(EWarList::Enemy);
    CResultDecision d = FieldBattleNext(game, war, Fought(0, 40));
    EXPECT_EQ(d.next, EResultNext::WarScene);
    EXPECT_EQ(war.m_WarKind, 1);
    EXPECT_EQ(war.m_PlayerBesieges, 1);
    EXPECT_EQ(war.m_SiegeActions, 4);
}

TEST_F(ResultFlow, TheLastEnemyBeatenAtHomeOrBySpecialOpponentsEndsTheWarWon) {
    OnlyFirstLeft(EWarList::Enemy);
    // Giving the country to the player makes this a war at home, where the beaten enemy has no
    // castle to besiege.
    country->m_Owner = 0;
    country->m_Weather = 8;
    CResultDecision d = FieldBattleNext(game, war, Fought(0, 40));
    EXPECT_EQ(d.next, EResultNext::EndWar);
    EXPECT_EQ(d.won, 1);
    EXPECT_EQ(d.castleTaken, 0);
    EXPECT_EQ(country->m_Weather, 0) << "magic space ends with the war";
    EXPECT_EQ(war.m_WarKind, 0);

    // A dragon war never leads to a siege either.
    country->m_Owner = 1;
    war.m_WarKind = 2;
    // The first call took the beaten enemy out of the list, so he is put back before the second
    // battle.
    war.SetListActive(EWarList::Enemy, 0, 1);
    d = FieldBattleNext(game, war, Fought(0, 40));
    EXPECT_EQ(d.next, EResultNext::EndWar);
    EXPECT_EQ(d.won, 1);
}

TEST_F(ResultFlow, ThePlayerIsTestedFirstAndLosesHisCastleOnlyAtHome) {
    // Both last warriors fall: the player's faction is tested first.
    OnlyFirstLeft(EWarList::Enemy);
    // With both lines down to their last man, the order of the tests decides. Testing the enemy
    // first would have opened the siege of his castle; testing the player first ends the war lost.
    OnlyFirstLeft(EWarList::Player);
    CResultDecision d = FieldBattleNext(game, war, Fought(0, 0));
    EXPECT_EQ(d.next, EResultNext::EndWar);
    EXPECT_EQ(d.won, 0);

    // At home the enemy besieges the player's castle...
    country->m_Owner = 0;
    war.m_WarKind = 0;
    // The previous call removed the player's warrior, and each later step restores him and sets
    // the war back to a field war.
    war.SetListActive(EWarList::Player, 0, 1);
    d = FieldBattleNext(game, war, Fought(20, 0));
    EXPECT_EQ(d.next, EResultNext::WarScene);
    EXPECT_EQ(war.m_WarKind, 1);
    EXPECT_EQ(war.m_PlayerBesieges, 0);
    EXPECT_EQ(war.m_SiegeActions, 4);

    // ...unless he is one of the story's own opponents.
    war.m_WarKind = 0;
    war.SetListActive(EWarList::Player, 0, 1);
    CBattleResult r = Fought(20, 0);
    // Only the warrior on side 0 differs from the step before, and that alone turns the siege into
    // a lost war.
    r.warriorId[0] = 230;
    d = FieldBattleNext(game, war, r);
    EXPECT_EQ(d.next, EResultNext::EndWar);
    EXPECT_EQ(d.won, 0);
}

TEST_F(ResultFlow, AMemberWithoutTroopsOrMoraleCannotCarryHisFactionOn) {
    // The only other active enemy place holds a warrior with no soldiers.
    OnlyFirstLeft(EWarList::Enemy);
    war.SetListActive(EWarList::Enemy, 1, 1);
    CWarrior* second = game.GetWarrior(war.m_EnemyList[1].warrior);
    ASSERT_NE(second, nullptr);
    // Only the warrior's own record changes, not the troops in his list entry. The outcome
    // therefore shows that the record decides who can go on.
    second->m_Soldiers = 0;
    CResultDecision d = FieldBattleNext(game, war, Fought(0, 40));
    EXPECT_EQ(war.m_WarKind, 1) << "no enemy can go on: siege";
    second->m_Soldiers = 50;
    war.m_WarKind = 0;
    war.SetListActive(EWarList::Enemy, 0, 1);
    d = FieldBattleNext(game, war, Fought(0, 40));
    EXPECT_EQ(d.next, EResultNext::WarScene);
    EXPECT_EQ(war.m_WarKind, 0) << "the next pair";
}

// Nothing brings all the walls down here, so the siege has to end by its counter. From 4, the
// first three calls order an assault and the fourth ends the war.
TEST_F(ResultFlow, ACastleThatNeverFallsHoldsOutForThreeAssaults) {
    war.m_WarKind = 1;
    war.m_PlayerBesieges = 0;
    war.m_SiegeActions = 4;
    war.m_Walls[0] = 3333;
    war.m_Walls[1] = 3333;
    war.m_Walls[2] = 1200;
    country->m_Barrier = 25;
    CBattleResult r = Fought(0, 40);
    r.kind = BattleKind::CastleAssault;
    // In a siege, side 0 is the castle's warrior and side 1 the attacker. Fought puts the enemy on
    // side 0, so the two are swapped while the player defends.
    r.warriorId[0] = war.m_PlayerList[0].warrior;  // the castle is ours
    r.warriorId[1] = war.m_EnemyList[0].warrior;
    int assaults = 0;
    CResultDecision d;
    for (;;) {
        d = SiegeNext(game, war, r);
        if (d.next != EResultNext::Assault) break;
        ++assaults;
        EXPECT_EQ(d.order.kind, BattleKind::CastleAssault);
        EXPECT_EQ(d.order.warrior[0], r.warriorId[0]);
        EXPECT_EQ(d.order.warrior[1], r.warriorId[1]);
        EXPECT_EQ(d.order.tactic[1], Tactic::None);
        // Each order takes the walls as they stand in the war, so damage from one assault carries
        // into the next.
        EXPECT_EQ(d.order.walls[2], war.m_Walls[2]);
        war.m_Walls[0] = 0;  // the assault breaks the first wall
        // Stops the loop if the counter should ever fail to run down.
        ASSERT_LT(assaults, 5);
    }
    EXPECT_EQ(assaults, 3);
    EXPECT_EQ(d.next, EResultNext::EndWar);
    EXPECT_EQ(d.won, 0);
    EXPECT_EQ(d.castleTaken, 0);
    // The walls that are left go back into the country, 500 points to one step of barrier and
    // rounded down: 4533 / 500 is 9, replacing the 25 from before.
    EXPECT_EQ(country->m_Barrier, (3333 + 1200) / 500);
}

TEST_F(ResultFlow, FallenWallsTakeTheCastleForWhoeverBesiegesIt) {
    // Both directions share one rule: the castle is taken either way, and won depends on whether
    // the player was the besieger. Everything is set again in each round because the end of a war
    // resets the barrier and the weather.
    for (int besieges = 0; besieges < 2; ++besieges) {
        war.m_WarKind = 1;
        war.m_PlayerBesieges = besieges;
        war.m_SiegeActions = 3;
        war.m_Walls[0] = war.m_Walls[1] = war.m_Walls[2] = 0;
        country->m_Barrier = 7;
        country->m_Weather = 8;
        CResultDecision d = SiegeNext(game, war, Fought(0, 40));
        EXPECT_EQ(d.next, EResultNext::EndWar);
        EXPECT_EQ(d.won, besieges);
        EXPECT_EQ(d.castleTaken, 1);
        EXPECT_EQ(country->m_Barrier, 0);
        EXPECT_EQ(country->m_Weather, 0);
    }
}

TEST_F(ResultFlow, ARetreatFromASiegeLosesTheWarAndKeepsTheWalls) {
    war.m_WarKind = 1;
    war.m_PlayerBesieges = 1;
    war.m_SiegeActions = 4;
    war.m_Walls[0] = 166;
    war.m_Walls[1] = 166;
    war.m_Walls[2] = 168;
    country->m_Barrier = 0;
    CResultDecision d = SiegeRetreat(game, war);
    EXPECT_EQ(d.next, EResultNext::EndWar);
    EXPECT_EQ(d.won, 0);
    EXPECT_EQ(d.castleTaken, 0);
    // The walls add up to exactly 500, the smallest sum that is still worth one step of barrier;
    // 499 would give 0.
    EXPECT_EQ(country->m_Barrier, 1);
    // The retreat leaves the counter and the side in place, so the menu would still be offered to
    // a besieger. Changing the side alone withdraws it.
    EXPECT_TRUE(SiegeMenuOffered(war));
    war.m_PlayerBesieges = 0;
    EXPECT_FALSE(SiegeMenuOffered(war)) << "a defender has no siege menu";
}

}  // namespace
}  // namespace valdane
