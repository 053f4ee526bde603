// The war screen's rules on a campaign built from the game's tables: the front lines filled
// on entry, the reinforcement, direct sieges and walls, the music and greeting, the enemy
// highlight, the pair and its encounter, and the exit button.
#include "war/war_scene_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>

#include "campaign/game_main.h"
#include "core/random.h"
#include "war/war_setup.h"
#include "war/war_state.h"

namespace valdane {
namespace {

// A war between faction 0 (the player) and faction 1 over country 5, with members set by
// the test: ids 100.. for the player, 200.. for the enemy.
class WarSceneRules : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.InitCampaign());
        player = game.GetArmy(0);
        enemy = game.GetArmy(1);
        country = game.GetCountry(5);
        ASSERT_TRUE(player && enemy && country);
        // 999 marks an empty place. Both armies start with nobody, so a test meets only the
        // warriors it puts in with Member().
        for (int i = 0; i < CArmy::kSlots; ++i) {
            player->m_Members[i] = 999;
            enemy->m_Members[i] = 999;
        }
        // Relations from the campaign's tables would otherwise let an ally send help; tests set
        // the one relation they need to 1.
        std::memset(player->m_Relation, 0, sizeof player->m_Relation);
        // This war is the fixture's own object, not the shared one. The false means that the
        // player invades; tests of a defender prepare the war again with true.
        ASSERT_TRUE(PrepareWar(game, war, 0, 1, 5, false, BattleKind::FieldBattle));
    }
    // Puts warrior id at a member slot with the given soldiers.
    void Member(CArmy* army, int slot, int id, int soldiers) {
        // The soldiers are written to the warrior himself and reach the war's lists only at the
        // next FillWarLists or EnterWar. The assertion leaves just this helper, so the test goes
        // on after a failure.
        CWarrior* w = game.GetWarrior(id);
        ASSERT_NE(w, nullptr) << id;
        w->m_Soldiers = soldiers;
        army->m_Members[slot] = id;
    }

    CGameMain game;
    CWarState war;
    CArmy* player = nullptr;
    CArmy* enemy = nullptr;
    CCountry* country = nullptr;
};

TEST_F(WarSceneRules, FillingTheListsKeepsEarlierDefeatsAndClearsEmptyTroops) {
    Member(player, 0, 100, 300);
    Member(player, 1, 101, 0);
    Member(player, 3, 103, 50);
    Member(enemy, 0, 200, 400);
    // Switched off before filling, because filling must keep a slot that is already inactive.
    war.SetListActive(EWarList::Player, 3, 0);  // withdrew in an earlier engagement
    war.m_ForceScatterPlayer = 1;
    war.m_ForceScatterEnemy = 1;
    FillWarLists(game, war);

    EXPECT_EQ(war.m_PlayerList[0].warrior, 100);
    EXPECT_EQ(war.m_PlayerList[0].troops, 300);
    EXPECT_EQ(war.m_PlayerList[0].name, game.GetWarrior(100)->m_Name);
    EXPECT_TRUE(war.IsListActive(EWarList::Player, 0));
    EXPECT_FALSE(war.IsListActive(EWarList::Player, 1)) << "no troops, no fight";
    EXPECT_FALSE(war.IsListActive(EWarList::Player, 2)) << "an empty place";
    EXPECT_EQ(war.m_PlayerList[2].warrior, 999);
    EXPECT_FALSE(war.IsListActive(EWarList::Player, 3)) << "an earlier defeat stays";
    EXPECT_EQ(war.m_ForceScatterPlayer, 0);
    EXPECT_EQ(war.m_ForceScatterEnemy, 0);
    // Of the four places used or empty, slot 1 has no troops, slot 2 has no warrior and slot 3
    // withdrew, which leaves slot 0 alone.
    EXPECT_EQ(war.m_PlayerLast, 1) << "one active entry left";
    EXPECT_EQ(war.m_EnemyLast, 1);

    Member(enemy, 4, 204, 10);
    // The first filling switched this slot off while it was empty, and filling does not switch a
    // slot on again, so the test does it. With two enemies able to fight the flag falls back to 0.
    war.SetListActive(EWarList::Enemy, 4, 1);
    FillWarLists(game, war);
    EXPECT_EQ(war.m_EnemyLast, 0);
    // Troops come back with the warrior's soldiers, but not a lost fight.
    game.GetWarrior(101)->m_Soldiers = 80;
    FillWarLists(game, war);
    EXPECT_EQ(war.m_PlayerList[1].troops, 80);
    EXPECT_FALSE(war.IsListActive(EWarList::Player, 1));
}

TEST_F(WarSceneRules, ReinforcementComesFromAnAlliedNeighbourOnly) {
    const CReinforcementEntry table[] = {{7, 0, 300}, {8, 5, 301}};
    // A neighbour is a faction number: it fetches the army and also indexes the player's
    // relations, hence the range checks.
    int neighbour = country->m_Neighbours[0];
    ASSERT_GE(neighbour, 0);
    ASSERT_LT(neighbour, 40);
    CArmy* ally = game.GetArmy(neighbour);
    ASSERT_NE(ally, nullptr);
    // Emptied so that warrior 301 is the only helper to be found. The expected result is his index
    // in the table, 1, not his id or script.
    for (int& m : ally->m_Members) m = 999;
    ally->m_Members[6] = 301;  // a reserve member counts too

    EXPECT_EQ(ChooseReinforcement(game, war, table), -1) << "not allied";
    player->m_Relation[neighbour] = 1;
    EXPECT_EQ(ChooseReinforcement(game, war, table), 1);
    war.m_PlayerDefends = 1;
    EXPECT_EQ(ChooseReinforcement(game, war, table), -1) << "no help for a defender";
    war.m_PlayerDefends = 0;

    // An ally that is no neighbour sends nobody.
    int far = -1;
    for (int f = 0; f < 40 && far < 0; ++f) {
        bool near = false;
        for (int n : country->m_Neighbours) near = near || n == f;
        if (!near && f != 0 && game.GetArmy(f)) far = f;
    }
    ASSERT_GE(far, 0);
    player->m_Relation[neighbour] = 0;
    player->m_Relation[far] = 1;
    // Every place holds a helper from the table and the relation is allied, so only the missing
    // border can explain the -1.
    for (int& m : game.GetArmy(far)->m_Members) m = 300;
    EXPECT_EQ(ChooseReinforcement(game, war, table), -1);
}

TEST_F(WarSceneRules, LaterReinforcementCandidatesReplaceTheFirstOnAHalfDraw) {
    const CReinforcementEntry table[] = {{7, 0, 300}, {8, 5, 301}};
    int neighbour = country->m_Neighbours[0];
    CArmy* ally = game.GetArmy(neighbour);
    ASSERT_NE(ally, nullptr);
    for (int& m : ally->m_Members) m = 999;
    player->m_Relation[neighbour] = 1;
    ally->m_Members[0] = 300;
    // One candidate: taken without a draw.
    {
        CRandomScope scope(77);
        EXPECT_EQ(ChooseReinforcement(game, war, table), 0);
        // An unchanged state proves that nothing was drawn, which keeps later random results the
        // same when there is no choice to make.
        EXPECT_EQ(GameRandom().State(), 77u);
    }
    ally->m_Members[1] = 301;
    for (std::uint32_t state : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // A second generator at the same state foretells the draw: 0 to 49 replaces entry 0 with
        // entry 1, 50 to 99 keeps entry 0. Equal states afterwards show that exactly one number
        // was used.
        CRandom probe;
        probe.SetState(state);
        int expected = probe.Rand() % 100 < 50 ? 1 : 0;
        CRandomScope scope(state);
        EXPECT_EQ(ChooseReinforcement(game, war, table), expected) << state;
        EXPECT_EQ(GameRandom().State(), probe.State()) << "one draw for the second candidate";
    }
}

TEST(WarSceneWalls, BarrierGivesThreeWallsCappedAt9999) {
    // The total is 500 for each barrier point, with at least one point counted and 9999 as the
    // ceiling, and the last wall takes what the division leaves. Barrier 1 gives 500 as 166 + 166
    // + 168; barrier 19 gives 9500 as 3166 + 3166 + 3168; barrier 20 would give 10000 and is cut
    // to three times 3333. INT_MAX is there because multiplying it by 500 would overflow an int,
    // so the limit has to apply first.
    struct {
        int barrier, w0, w1, w2;
    } cases[] = {
        {0, 166, 166, 168},     {-3, 166, 166, 168},         {1, 166, 166, 168},
        {3, 500, 500, 500},     {19, 3166, 3166, 3168},      {20, 3333, 3333, 3333},
        {25, 3333, 3333, 3333}, {INT_MAX, 3333, 3333, 3333},
    };
    for (const auto& c : cases) {
        // Starting at -1, a value no case expects, makes a wall that was not written show up.
        int walls[3] = {-1, -1, -1};
        ComputeWalls(c.barrier, walls);
        EXPECT_EQ(walls[0], c.w0) << c.barrier;
        EXPECT_EQ(walls[1], c.w1) << c.barrier;
        EXPECT_EQ(walls[2], c.w2) << c.barrier;
    }
}

TEST_F(WarSceneRules, AnInvadedSideWithNobodyLeftIsBesiegedAtOnce) {
    Member(player, 0, 100, 300);
    Member(enemy, 0, 200, 0);
    country->m_Barrier = 4;
    // The empty table leaves reinforcements out of this test.
    EnterWar(game, war, {});
    EXPECT_EQ(war.m_WarKind, 1);
    EXPECT_EQ(war.m_PlayerBesieges, 1);
    EXPECT_EQ(war.m_SiegeActions, 4);
    // Barrier 4 gives 4 x 500 = 2000.
    EXPECT_EQ(war.WallSum(), 2000);
    EXPECT_EQ(GreetingLine(war), EWarLine::GreetSiegeAttack);
    EXPECT_STREQ(WarMusicNumber(war), "009");

    // A defender with nobody left: the enemy besieges the player's castle.
    ASSERT_TRUE(PrepareWar(game, war, 0, 1, 5, true, BattleKind::FieldBattle));
    Member(enemy, 0, 200, 300);
    // Must stand between PrepareWar and EnterWar: entering keeps an inactive slot, so the defender
    // has nobody although warrior 100 still has 300 soldiers.
    war.SetListActive(EWarList::Player, 0, 0);
    EnterWar(game, war, {});
    EXPECT_EQ(war.m_WarKind, 1);
    EXPECT_EQ(war.m_PlayerBesieges, 0);
    EXPECT_EQ(GreetingLine(war), EWarLine::GreetSiegeDefend);

    // The attacker with nobody left does not start a siege, nor does a dragon war.
    ASSERT_TRUE(PrepareWar(game, war, 0, 1, 5, true, BattleKind::FieldBattle));
    Member(enemy, 0, 200, 0);
    EnterWar(game, war, {});
    EXPECT_EQ(war.m_WarKind, 0);
    // The enemy still has nobody who can fight, the state that led to a siege in the first case,
    // but a dragon war keeps its kind.
    ASSERT_TRUE(PrepareWar(game, war, 0, 1, 5, false, BattleKind::DragonBattle));
    EnterWar(game, war, {});
    EXPECT_EQ(war.m_WarKind, 2);
    EXPECT_EQ(GreetingLine(war), EWarLine::GreetField);
}

TEST_F(WarSceneRules, SiegeWallsAreSetOnlyAtTheSiegesStart) {
    country->m_Barrier = 2;
    ASSERT_TRUE(PrepareWar(game, war, 0, 1, 5, true, BattleKind::CastleAssault));
    EXPECT_TRUE(BeginSiegeIfDue(game, war)) << "a war prepared as a siege starts one";
    EXPECT_EQ(war.m_SiegeActions, 4);
    EXPECT_EQ(war.m_PlayerBesieges, 0);
    EXPECT_EQ(war.WallSum(), 1000);
    // Stands for a siege under way: two actions are left and the first wall is down.
    war.m_SiegeActions = 2;
    war.m_Walls[0] = 0;
    EXPECT_FALSE(BeginSiegeIfDue(game, war));
    // The 1000 were split as 333 + 333 + 334, and losing the first wall leaves 667. A second
    // setting of the walls would bring back 1000.
    EXPECT_EQ(war.WallSum(), 667) << "walls of a running siege stay";
}

TEST(WarSceneMusic, TroopBalanceChoosesTheFieldTrack) {
    // The even track 015 holds up to one and a half times the other side: 600 against 400 is still
    // even, 601 against 400 is not. No troops on either side also counts as even, and outside a
    // field battle the balance does not matter.
    struct {
        int kind, p, e;
        const char* track;
    } cases[] = {
        {0, 700, 300, "017"}, {0, 300, 700, "019"}, {0, 600, 400, "015"}, {0, 601, 400, "017"},
        {0, 400, 601, "019"}, {0, 0, 0, "015"},     {1, 900, 0, "009"},   {2, 900, 0, "009"},
    };
    for (const auto& c : cases) {
        CWarState war;
        war.m_WarKind = c.kind;
        // The troops are split over two places, 601 as 300 and 301, so the track comes out right
        // only if the whole front line is added up.
        war.m_PlayerList[0].troops = c.p / 2;
        war.m_PlayerList[4].troops = c.p - c.p / 2;
        war.m_EnemyList[2].troops = c.e;
        EXPECT_STREQ(WarMusicNumber(war), c.track) << c.kind << " " << c.p << " " << c.e;
    }
    CWarState war;
    EXPECT_EQ(WarMusicPath("Data/03/", war), "Data/03/015.dat");
}

// Front lines of (warrior, troops, active) places; the rest stay empty.
using CPlace = std::array<int, 3>;
// The enemy's places come first, then the player's. A list has five places, so no more than five
// may be given; those left out keep the default entry, which counts as empty.
CWarState Lines(std::initializer_list<CPlace> enemy, std::initializer_list<CPlace> player) {
    CWarState war;
    auto fill = [](std::array<CWarEntry, 5>& list, std::initializer_list<CPlace> places) {
        size_t i = 0;
        for (const CPlace& p : places) {
            list[i].warrior = p[0];
            list[i].troops = p[1];
            list[i].active = p[2];
            ++i;
        }
    };
    fill(war.m_EnemyList, enemy);
    fill(war.m_PlayerList, player);
    return war;
}

TEST(WarSceneHighlight, RunsOverTheEnemiesWhoCanFightAndWraps) {
    CWarState war = Lines({{10, 100, 1}, {11, 0, 1}, {999, 0, 1}, {13, 50, 0}, {14, 20, 1}}, {});
    // The search begins after the given place, so -1 starts from the front. Places 1, 2 and 3 fail
    // for want of troops, a warrior and an active mark, which leaves 0 and 4.
    EXPECT_EQ(NextEnemyHighlight(war, -1), 0);
    EXPECT_EQ(NextEnemyHighlight(war, 0), 4);
    EXPECT_EQ(NextEnemyHighlight(war, 4), 0);
    EXPECT_EQ(NextEnemyHighlight(war, 2), 4);
    // During the player's siege every present warrior stands on the walls.
    war.m_WarKind = 1;
    war.m_PlayerBesieges = 1;
    // On the walls neither troops nor the active mark count, so places 1 and 3 join in and only
    // the empty place 2 is passed over.
    EXPECT_EQ(NextEnemyHighlight(war, 0), 1);
    EXPECT_EQ(NextEnemyHighlight(war, 1), 3);
    EXPECT_EQ(NextEnemyHighlight(war, 4), 0);
    // Defending his own castle the player faces attackers who can fight.
    war.m_PlayerBesieges = 0;
    EXPECT_EQ(NextEnemyHighlight(war, 0), 4);

    CWarState alone = Lines({{10, 100, 1}}, {});
    // A lone enemy is found again after a full round, while a line with nobody able to fight gives
    // -1.
    EXPECT_EQ(NextEnemyHighlight(alone, 0), 0);
    CWarState none = Lines({{10, 0, 1}, {11, 100, 0}}, {});
    EXPECT_EQ(NextEnemyHighlight(none, -1), -1);
}

TEST(WarSceneFaces, OnlyWarriorsWhoCanFightAreChosenExceptOnOwnWalls) {
    CWarState war = Lines({{10, 100, 1}}, {{20, 100, 1}, {21, 0, 1}, {22, 100, 0}, {999, 0, 1}});
    const bool field[] = {true, false, false, false, false};
    // The warrior without troops and the one who withdrew may both man the walls. Place 3 is empty
    // by its 999 and place 4 by default.
    const bool walls[] = {true, true, true, false, false};
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(PlayerFaceClickable(war, slot), field[slot]);
    war.m_WarKind = 1;
    war.m_PlayerBesieges = 0;
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(PlayerFaceClickable(war, slot), walls[slot]);
    war.m_PlayerBesieges = 1;
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(PlayerFaceClickable(war, slot), field[slot]);
    EXPECT_FALSE(PlayerFaceClickable(war, 5));
    EXPECT_FALSE(PlayerFaceClickable(war, -1));
}

TEST(WarScenePair, TheDragonIsAlwaysTheFirstEnemy) {
    CWarState war = Lines({{160, 900, 1}, {11, 50, 1}}, {{20, 120, 1}});
    // The player's place comes first and the enemy's second, so this asks for warrior 20 against
    // warrior 11. In a dragon war the enemy's place is ignored and place 0 is taken.
    CFighterPair pair = FixPair(war, 0, 1);
    EXPECT_EQ(pair.enemyWarrior, 11);
    EXPECT_EQ(pair.enemyTroops, 50);
    EXPECT_EQ(pair.playerWarrior, 20);
    EXPECT_EQ(pair.playerTroops, 120);
    war.m_WarKind = 2;
    pair = FixPair(war, 0, 1);
    EXPECT_EQ(pair.enemyWarrior, 160);
    EXPECT_EQ(pair.enemyTroops, 900);
}

TEST_F(WarSceneRules, AnEncounterPlaysOnceAndOnlyAsTheFirstMatch) {
    // Rows 1 and 2 hold the same pair in opposite order. A pair matches from either side, so row 1
    // always answers first and row 2 is never reached, even once row 1 has been played.
    const CEncounterPair table[] = {{1, 2}, {3, 4}, {4, 3}};
    EXPECT_EQ(TakeEncounter(game, table, 4, 3), 1);
    EXPECT_TRUE(game.ScriptSeen(1));
    EXPECT_FALSE(game.ScriptSeen(2));
    EXPECT_EQ(TakeEncounter(game, table, 3, 4), -1) << "played already";
    EXPECT_FALSE(game.ScriptSeen(2)) << "a later row of the same pair is not searched";
    EXPECT_EQ(TakeEncounter(game, table, 1, 3), -1);
    EXPECT_EQ(TakeEncounter(game, table, 2, 1), 0);
}

TEST(WarSceneStall, AScreenWithNoPairLeftEndsTheWar) {
    struct {
        int kind, defends, besieges;
        bool enemyFights, playerFights;
        // 1 is a war won, 0 a war lost and -1 a war that can still go on.
        int won;
    } cases[] = {
        {0, 1, 0, false, true, 1},                               // the invaders are spent
        {0, 1, 0, true, true, -1},  {0, 0, 0, false, true, -1},  // the exit is still there
        {0, 0, 0, true, false, -1}, {2, 1, 0, false, true, -1},
        {1, 0, 1, true, false, 1},  // a siege without a warrior ends as one that ran out
        {1, 1, 0, false, true, 0},  {1, 1, 0, true, true, -1},
        {1, 0, 1, true, true, -1},
    };
    for (const auto& c : cases) {
        CWarState war =
            Lines({{10, c.enemyFights ? 100 : 0, 1}}, {{20, c.playerFights ? 100 : 0, 1}});
        war.m_WarKind = c.kind;
        war.m_PlayerDefends = c.defends;
        war.m_PlayerBesieges = c.besieges;
        // The castle's side may man its walls without troops, so taking the soldiers away is not
        // enough: the place has to be empty before that side has nobody.
        if (c.kind == 1 && !c.besieges && !c.playerFights) war.m_PlayerList[0].warrior = 999;
        if (c.kind == 1 && c.besieges && !c.enemyFights) war.m_EnemyList[0].warrior = 999;
        EXPECT_EQ(StalledWarWon(war), c.won)
            << c.kind << c.defends << c.enemyFights << c.playerFights;
    }
}

TEST(WarSceneSiege, TheCastlesWarriorHoldsTheWalls) {
    CWarState war = Lines({{10, 100, 1}, {11, 70, 1}}, {{20, 300, 0}, {21, 250, 1}});
    war.m_WarKind = 1;
    war.m_Walls[0] = 100;
    war.m_Walls[1] = 200;
    war.m_Walls[2] = 300;
    war.m_PlayerBesieges = 0;
    CBattleResult r = SiegeStartResult(war, 0, 1);
    EXPECT_EQ(r.kind, BattleKind::CastleAssault);
    EXPECT_EQ(r.warriorId[0], 20);
    // The castle fights with its walls, 100 + 200 + 300 = 600, and not with the 300 soldiers of
    // warrior 20, who may stand there although he is inactive. Index 0 is the castle's side and
    // index 1 the besieger, so the two swap when the player besieges.
    EXPECT_EQ(r.remaining[0], 600);
    EXPECT_EQ(r.warriorId[1], 11);
    EXPECT_EQ(r.remaining[1], 70);
    war.m_PlayerBesieges = 1;
    r = SiegeStartResult(war, 1, 0);
    EXPECT_EQ(r.warriorId[0], 10);
    EXPECT_EQ(r.remaining[0], 600);
    EXPECT_EQ(r.warriorId[1], 21);
    EXPECT_EQ(r.remaining[1], 250);

    CWarrior castle;
    for (std::uint32_t state : {1u, 9u, 12345u}) {
        CRandom probe;
        probe.SetState(state);
        CRandomScope scope(state);
        SetSiegeMorale(castle);
        // The remainder runs from 0 to 11, so the morale lies between 30 and 41.
        EXPECT_EQ(castle.m_Morale, 30 + probe.Rand() % 12);
    }
}

TEST_F(WarSceneRules, TheExitEndsTheWarOrFallsBackOnTheCastle) {
    // Falling back needs a defending player, a field battle and an enemy faction below 40: 39
    // still leads to the castle, 40 ends the war.
    struct {
        int enemy;
        bool defends;
        BattleKind kind;
        EWarExit exit;
    } cases[] = {
        {1, false, BattleKind::FieldBattle, EWarExit::EndWar},
        {1, true, BattleKind::DragonBattle, EWarExit::EndWar},
        {40, true, BattleKind::FieldBattle, EWarExit::EndWar},
        {44, true, BattleKind::FieldBattle, EWarExit::EndWar},
        {39, true, BattleKind::FieldBattle, EWarExit::DefendOwnCastle},
        {1, true, BattleKind::FieldBattle, EWarExit::DefendOwnCastle},
    };
    for (const auto& c : cases) {
        CWarState w;
        w.m_EnemyFaction = c.enemy;
        w.m_PlayerDefends = c.defends ? 1 : 0;
        // The war kind uses the numbers of BattleKind: 0 for the field, 1 for the siege, 2 for the
        // dragon.
        w.m_WarKind = static_cast<int>(c.kind);
        for (int slot = 0; slot < 5; ++slot) w.SetListActive(EWarList::Player, slot, 1);
        EXPECT_EQ(ExitWar(w), c.exit) << c.enemy;
        // Falling back switches off all five of the player's places, while ending the war leaves
        // them as they were. That is what makes the next EnterWar find a defender with nobody left
        // and begin the siege.
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(w.IsListActive(EWarList::Player, slot), c.exit == EWarExit::EndWar);
    }

    // Falling back: the war screen entered again besieges the player's castle.
    ASSERT_TRUE(PrepareWar(game, war, 0, 1, 5, true, BattleKind::FieldBattle));
    Member(player, 0, 100, 300);
    Member(enemy, 0, 200, 300);
    // Entered once as a field battle, so that the siege after the second entry comes from the exit
    // and not from the way the war was prepared.
    EnterWar(game, war, {});
    ASSERT_EQ(war.m_WarKind, 0);
    ASSERT_EQ(ExitWar(war), EWarExit::DefendOwnCastle);
    EnterWar(game, war, {});
    EXPECT_EQ(war.m_WarKind, 1);
    EXPECT_EQ(war.m_PlayerBesieges, 0);
    EXPECT_EQ(war.m_SiegeActions, 4);
    EXPECT_TRUE(PlayerFaceClickable(war, 0)) << "he may still man the walls";
}

}  // namespace
}  // namespace valdane
