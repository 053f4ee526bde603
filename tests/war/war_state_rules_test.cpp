/*
 * Checks how a war is set up, without a window. A CWarState holds the two warrior lists with their
 * active marks, PrepareWar brings it to a fresh start from the game's armies, and FindEncounter
 * looks up a pair of warriors in a table. The two look-ups report a miss differently: FindInList
 * gives kNotInList, FindEncounter gives -1.
 */
#include <gtest/gtest.h>

#include "campaign/game_main.h"
#include "data/war_tables.h"
#include "war/war_setup.h"
#include "war/war_state.h"

namespace valdane {
namespace {

TEST(WarState, SetUpCallsAndListLookUp) {
    CWarState war;
    // Set to 2 first so that the fall back to 0 is visible.
    war.SetWarKind(2);
    war.SetPlayerFaction(3);
    EXPECT_EQ(war.m_WarKind, 0) << "choosing the player's faction starts a field war";
    war.m_EnemyList[2].warrior = 42;
    EXPECT_EQ(war.FindInList(EWarList::Enemy, 42), 2);
    EXPECT_EQ(war.FindInList(EWarList::Player, 42), CWarState::kNotInList);
    war.SetListActive(EWarList::Enemy, 2, 1);
    EXPECT_TRUE(war.IsListActive(EWarList::Enemy, 2));
    // An absent warrior's slot 5 marks nothing.
    war.SetListActive(EWarList::Enemy, war.FindInList(EWarList::Enemy, 7), 1);
    for (int slot = 0; slot < CWarState::kListSize; ++slot)
        EXPECT_EQ(war.IsListActive(EWarList::Enemy, slot), slot == 2);
    EXPECT_FALSE(war.IsListActive(EWarList::Enemy, 5));
}

TEST(WarTables, EncountersMatchEitherOrderAndTakeTheFirstNumber) {
    // The last two entries match the same pair, so index 1 shows that the lower one wins in either
    // order.
    const CEncounterPair table[] = {{5, 6}, {0, 29}, {29, 0}};
    EXPECT_EQ(FindEncounter(table, 29, 0), 1);
    EXPECT_EQ(FindEncounter(table, 0, 29), 1);
    EXPECT_EQ(FindEncounter(table, 6, 5), 0);
    EXPECT_EQ(FindEncounter(table, 6, 7), -1);
    EXPECT_EQ(BuiltInEncounters().size(), static_cast<size_t>(kEncounterPairs));
    EXPECT_EQ(FindEncounter(BuiltInEncounters(), 0, 181), 240);
    ASSERT_EQ(BuiltInReinforcements().size(), static_cast<size_t>(kReinforcementEntries));
    EXPECT_EQ(BuiltInReinforcements()[22].warrior, 134);
}

TEST(WarState, PreparingAWarStartsFreshAndNamesTheAdvisor) {
    CGameMain game;
    ASSERT_TRUE(game.InitCampaign());
    CWarState war;
    // Leftovers of an earlier war, which PrepareWar must replace with 0, -1 and an active slot.
    war.m_SiegeActions = 3;
    war.m_Reinforcement = 4;
    war.SetListActive(EWarList::Player, 1, 0);
    CArmy* player = game.GetArmy(0);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(PrepareWar(game, war, 0, 1, 5, true, BattleKind::DragonBattle));
    EXPECT_EQ(war.m_WarKind, 2);
    EXPECT_EQ(war.m_PlayerDefends, 1);
    EXPECT_EQ(war.m_SiegeActions, 0);
    EXPECT_EQ(war.m_Reinforcement, -1);
    EXPECT_TRUE(war.IsListActive(EWarList::Player, 1));
    EXPECT_EQ(war.m_Advisor, player->m_Strategist != 999 ? player->m_Strategist : player->m_Ruler);
    EXPECT_EQ(game.m_TargetCountry, game.GetCountry(5));
    EXPECT_EQ(game.m_TargetArmy, game.GetArmy(1));
    // There is no faction 77, so the call is refused before it touches the war.
    EXPECT_FALSE(PrepareWar(game, war, 0, 77, 5, false, BattleKind::FieldBattle));
    EXPECT_EQ(war.m_WarKind, 2) << "a refused war changes nothing";
}

}  // namespace
}  // namespace valdane
