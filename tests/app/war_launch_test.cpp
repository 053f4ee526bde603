// Starting in a war from the command line: which ids make a war, and what the outcome says.
#include "app/war_launch.h"

#include <gtest/gtest.h>

#include "campaign/game_main.h"
#include "core/random.h"
#include "war/war_state.h"

namespace valdane {
namespace {

// Checks which player, enemy, country, side and kind WarLaunchProblem accepts, and what text
// WarSummary makes of a war begun by StartWar. The second test does not play the war: it writes
// the results into the campaign and the shared state from TheWar, then reads the summary. The
// random scope is declared before the game, so it is in place while the game is built and until it
// is destroyed.
class WarLaunch : public ::testing::Test {
  protected:
    void SetUp() override { game.InitCampaign(); }
    CRandomScope scope{1};
    CGameMain game;
};

TEST_F(WarLaunch, TheIdsMustMakeAWar) {
    // The launch reads player, enemy, country, whether the player defends, and kind. The country
    // must belong to whoever is attacked: country 1 is faction 1's, so player 0 may attack it and
    // player 1 may defend it, but player 0 cannot defend it.
    struct CCase {
        CWarLaunch war;
        const char* said;  // empty: a good war
    } cases[] = {
        {{0, 1, 1, false, BattleKind::FieldBattle}, ""},
        {{1, 0, 1, true, BattleKind::CastleAssault}, ""},
        {{0, 1, 1, true, BattleKind::FieldBattle},
         "belongs to faction 1, not to the attacked faction 0"},
        {{0, 1, 0, false, BattleKind::FieldBattle}, "not to the attacked faction 1"},
        {{40, 1, 1, false, BattleKind::FieldBattle}, "no faction 40 for the player"},
        {{0, 0, 1, false, BattleKind::FieldBattle}, "cannot fight his own faction"},
        {{0, 1, 999, false, BattleKind::FieldBattle}, "there is no country 999"},
        {{0, 500, 1, false, BattleKind::FieldBattle}, "there is no faction 500"},
    };
    for (const auto& c : cases) {
        std::string problem = WarLaunchProblem(game, c.war);
        // Searching for an empty string succeeds in any text, so a good war needs its own exact
        // comparison.
        if (*c.said == 0)
            EXPECT_EQ(problem, "") << c.war.player << " " << c.war.enemy << " " << c.war.country;
        else
            EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    }
    // A special opponent owns no land: any country will do.
    for (int special = 40; special <= 44; ++special) {
        if (!game.GetArmy(special)) continue;
        EXPECT_EQ(WarLaunchProblem(game, {0, special, 0, false, BattleKind::DragonBattle}), "")
            << special;
    }
}

TEST_F(WarLaunch, TheOutcomeNamesTheFrontLinesAndTheCountry) {
    ASSERT_TRUE(StartWar(game, {0, 1, 1, false, BattleKind::CastleAssault}));
    EXPECT_EQ(game.m_PlayerArmy, 0);
    EXPECT_EQ(game.m_TargetCountry, game.GetCountry(1));
    CWarState& war = TheWar();
    int first = game.GetArmy(0)->m_Ruler;
    CWarrior* ruler = game.GetWarrior(first);
    ASSERT_NE(ruler, nullptr);
    // This differs from the 5 troops set below on purpose: the summary must show 321, the
    // warrior's own record, and not the count in the war's list.
    ruler->m_Soldiers = 321;  // what the war wrote back
    war.m_PlayerList[0].warrior = first;
    war.m_PlayerList[0].troops = 5;
    // The same warrior fills two places, once active and once not, so the expected line differs
    // only by ":out". The places left empty print as "-".
    war.m_PlayerList[1].warrior = first;
    war.m_PlayerList[1].active = 0;
    war.m_Walls[1] = 7;
    game.m_WarWon = 1;
    game.m_CastleTaken = 1;
    std::string over = WarSummary(game, war, true);
    std::string id = std::to_string(first);
    EXPECT_EQ(over.rfind("war won 1 castle 1\nwar player 0 enemy 1 kind castle defends 0\n", 0), 0u)
        << over;
    EXPECT_NE(over.find("war front player " + id + ":321 " + id + ":321:out - - -\n"),
              std::string::npos)
        << over;
    EXPECT_NE(over.find("war front enemy - - - - -\n"), std::string::npos) << over;
    // The check stops before the weather's value, which this test does not set.
    EXPECT_NE(over.find("war country 1 owner 1 walls 0 7 0 weather "), std::string::npos) << over;
    // With the last argument false, the won and castle line gives way to "war unfinished", and the
    // player line follows as before.
    EXPECT_EQ(WarSummary(game, war, false).rfind("war unfinished\nwar player 0", 0), 0u);
}

}  // namespace
}  // namespace valdane
