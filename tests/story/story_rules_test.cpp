#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "campaign/campaign.h"

namespace valdane {
namespace {

using EKind = CStoryStep::EKind;

class CRecordingScreen final : public ICampaignScreen {
  public:
    std::vector<CSceneRequest> scenes;
    std::vector<int> menus;
    void ChangeScene(const CSceneRequest& r) override { scenes.push_back(r); }
    void OpenCommandMenu(int kind) override { menus.push_back(kind); }
};

class CMemoryProfile final : public IProfile {
  public:
    std::map<std::string, int> values;
    int GetInt(std::string_view key, int fallback) override {
        auto it = values.find(std::string(key));
        return it == values.end() ? fallback : it->second;
    }
    void SetInt(std::string_view key, int value) override { values[std::string(key)] = value; }
};

class StoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.InitCampaign();
        g.ChooseFaction(kPlayer);
    }
    void Own(std::initializer_list<int> countries) {
        for (int id : countries) g.GetCountry(id)->m_Owner = kPlayer;
    }
    void Request(int enemy, int winScript, int loseScript) {
        g.m_ScriptVars[0] = enemy;
        g.m_ScriptVars[1] = winScript;
        g.m_ScriptVars[2] = loseScript;
    }
    CStoryStep Branch() { return CCampaign(g).BranchStep(); }
    CStoryStep Ending() { return CCampaign(g).EndingStep(); }

    static constexpr int kPlayer = 0;
    static constexpr int kDragon = 50;
    CGameMain g;
};

TEST_F(StoryTest, BranchEpisodeWonRunsScriptWarFollowUpRewardAndMap) {
    Own({3, 17, 22});
    g.m_Branch = 2;
    g.m_BranchStep = 0;
    Request(kDragon, 31, 32);

    CStoryStep s = Branch();
    EXPECT_EQ(s.kind, EKind::Script);
    EXPECT_EQ(s.family, 5);
    EXPECT_EQ(s.number, 22);
    EXPECT_EQ(g.m_BranchDone[2], 1);
    EXPECT_EQ(g.m_WarWon, -1);

    s = Branch();
    ASSERT_EQ(s.kind, EKind::War);
    EXPECT_EQ(s.enemyArmy, kDragon);
    ASSERT_NE(g.m_TargetCountry, nullptr);
    EXPECT_EQ(g.m_TargetCountry->m_Owner, kPlayer);
    EXPECT_EQ(g.m_TargetArmy, g.GetArmy(kDragon));

    g.m_WarWon = 1;
    s = Branch();
    EXPECT_EQ(s.kind, EKind::Script);
    EXPECT_EQ(s.family, 4);
    EXPECT_EQ(s.number, 31);

    s = Branch();
    EXPECT_EQ(s.kind, EKind::Reward);
    EXPECT_EQ(s.item, 7);
    EXPECT_EQ(g.m_FromScript, 0);

    s = Branch();
    EXPECT_EQ(s.kind, EKind::Map);
    EXPECT_EQ(g.m_FromScript, 1);
    EXPECT_EQ(g.m_BranchStep, -1);
}

// After the war: which script follows and whether the reward comes, by outcome and by the
// scripts the request names.
TEST_F(StoryTest, BranchAftermathByOutcome) {
    struct Case {
        int won, winScript, loseScript;
        int script;  // -1 none
        bool reward;
    } cases[] = {
        {1, 31, 32, 31, true},   {0, 31, 32, 32, false},  {1, 255, 32, -1, true},
        {0, 31, 255, -1, false}, {-1, 31, 32, -1, false},  // the war never ended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("won " + std::to_string(c.won) + " scripts " + std::to_string(c.winScript) +
                     "/" + std::to_string(c.loseScript));
        Own({5});
        g.m_Branch = 0;
        g.m_BranchStep = 2;
        g.m_FromScript = 0;
        g.m_WarWon = c.won;
        Request(kDragon, c.winScript, c.loseScript);
        CStoryStep s = Branch();
        if (c.script >= 0) {
            EXPECT_EQ(s.kind, EKind::Script);
            EXPECT_EQ(s.number, c.script);
            s = Branch();
        }
        if (c.reward) {
            EXPECT_EQ(s.kind, EKind::Reward);
            EXPECT_EQ(s.item, 0);
            s = Branch();
        }
        EXPECT_EQ(s.kind, EKind::Map);
        EXPECT_EQ(g.m_FromScript, 1);
    }
}

TEST_F(StoryTest, BranchWithoutItsBattleGoesBackToTheMap) {
    // A branch already seen: nothing is played, the flag stays.
    g.m_Branch = 1;
    g.m_BranchDone[1] = 1;
    g.m_BranchStep = 0;
    EXPECT_EQ(Branch().kind, EKind::Map);
    EXPECT_EQ(g.m_FromScript, 1);

    // The script asked for no battle, for a faction that does not exist, or for the
    // player's own.
    for (int enemy : {-1, 999, 45, kPlayer}) {
        SCOPED_TRACE(enemy);
        g.m_BranchStep = 1;
        g.m_FromScript = 0;
        Request(enemy, 31, 32);
        EXPECT_EQ(Branch().kind, EKind::Map);
        EXPECT_EQ(g.m_FromScript, 1);
        EXPECT_EQ(g.m_BranchStep, -1);
    }
}

TEST_F(StoryTest, RewardItemsOfTheBranches) {
    const std::pair<int, int> rewards[] = {{0, 0}, {1, 6}, {2, 7},    {3, 8},
                                           {4, 1}, {5, 5}, {-1, 999}, {6, 999}};
    for (auto [branch, item] : rewards) EXPECT_EQ(CCampaign::BranchRewardItem(branch), item);
}

TEST_F(StoryTest, StoryBattleCountryIsAlwaysOneOfThePlayers) {
    for (CCountry& c : g.m_CountryList.Records())
        if (c.m_Owner == kPlayer) c.m_Owner = 1;
    EXPECT_EQ(CCampaign(g).StoryBattleCountry(), nullptr);

    Own({3, 17, 39});
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        CCountry* c = CCampaign(g).StoryBattleCountry();
        ASSERT_NE(c, nullptr);
        seen.insert(c->m_Id);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 17, 39}));
}

// With twelve countries, the battle month's turn of the player starts the branch episode
// once; the turn counts, so when the episode brings him back to his battle menu and he ends
// it the next faction's turn follows; the branch seen, the next battle month has the menu.
TEST_F(StoryTest, BranchTakesTheTurnOnceAndTheTurnAdvances) {
    for (int id = 0; id < 12; ++id) g.GetCountry(id)->m_Owner = kPlayer;
    g.m_MonthCount = 5;  // June of 997, a battle month
    ASSERT_EQ(g.MonthKind(), kBattleMonth);
    g.m_TurnOrder[0] = kPlayer;
    for (int i = 1; i < CGameMain::kTurns; ++i) g.m_TurnOrder[i] = i;
    g.m_TurnIndex = 0;
    CRecordingScreen screen;
    CCampaign campaign(g, &screen);

    campaign.FactionTurn();
    ASSERT_EQ(screen.scenes.size(), 1u);
    EXPECT_EQ(screen.scenes[0].kind, CSceneRequest::EKind::BranchScene);
    EXPECT_EQ(g.m_Branch, 0);
    EXPECT_TRUE(screen.menus.empty());
    EXPECT_EQ(g.m_TurnIndex, 1);
    EXPECT_EQ(g.CurrentTurnArmy(), 1);

    // The episode's first step marks the branch seen.
    EXPECT_EQ(CCampaign(g).BranchStep().kind, EKind::Script);
    g.m_TurnIndex = 0;
    campaign.FactionTurn();
    EXPECT_EQ(screen.scenes.size(), 1u);
    EXPECT_EQ(screen.menus, std::vector<int>{4000});
    EXPECT_EQ(g.m_TurnIndex, 1);
}

TEST_F(StoryTest, EndingWonRunsScriptFinalBattleOutcomeScriptAndMovie) {
    CArmy* player = g.PlayerArmy();
    player->m_EventTable[10] = 12;
    g.m_EndingKind = 0;
    CStoryStep s = Ending();
    EXPECT_EQ(s.kind, EKind::Script);
    EXPECT_EQ(s.family, 4);
    EXPECT_EQ(s.number, 12);
    EXPECT_EQ(g.m_EventDone[10], 1);

    Request(kDragon, 41, 42);
    s = Ending();
    ASSERT_EQ(s.kind, EKind::War);
    EXPECT_EQ(s.enemyArmy, kDragon);
    EXPECT_NE(g.m_TargetCountry, nullptr);
    EXPECT_EQ(g.m_TargetArmy, g.GetArmy(kDragon));

    g.m_WarWon = 1;
    s = Ending();
    EXPECT_EQ(s.kind, EKind::Script);
    EXPECT_EQ(s.number, 41);
    EXPECT_FALSE(player->IsDestroyed());

    s = Ending();
    EXPECT_EQ(s.kind, EKind::Movie);
    EXPECT_FALSE(s.gameOver);
    EXPECT_EQ(g.m_EndingKind, 3);
}

TEST_F(StoryTest, EndingLostDestroysThePlayerAndEndsInGameOver) {
    g.m_EndingKind = 2;
    g.m_WarWon = 0;
    Request(kDragon, 41, 42);
    CStoryStep s = Ending();
    EXPECT_EQ(s.kind, EKind::Script);
    EXPECT_EQ(s.number, 42);
    EXPECT_TRUE(g.PlayerArmy()->IsDestroyed());
    s = Ending();
    EXPECT_EQ(s.kind, EKind::Movie);
    EXPECT_TRUE(s.gameOver);

    // Without a script for the loss, the game-over movie comes at once.
    g.PlayerArmy()->m_State = 0;
    g.m_EndingKind = 2;
    Request(kDragon, 41, 255);
    s = Ending();
    EXPECT_EQ(s.kind, EKind::Movie);
    EXPECT_TRUE(s.gameOver);
}

TEST_F(StoryTest, EndingShortCuts) {
    // A destroyed faction gets the game-over movie whatever the phase.
    g.PlayerArmy()->m_State = CArmy::kDestroyed;
    for (int kind : {0, 1, 2, 3}) {
        g.m_EndingKind = kind;
        CStoryStep s = Ending();
        EXPECT_EQ(s.kind, EKind::Movie);
        EXPECT_TRUE(s.gameOver);
        EXPECT_EQ(g.m_EndingKind, kind);
    }
    g.PlayerArmy()->m_State = 0;

    // No final battle asked for: the ending movie follows the ending script.
    g.m_EndingKind = 1;
    Request(-1, 255, 255);
    CStoryStep s = Ending();
    EXPECT_EQ(s.kind, EKind::Movie);
    EXPECT_FALSE(s.gameOver);

    // A faction without an ending script goes straight to the final battle.
    g.PlayerArmy()->m_EventTable[10] = 999;
    g.m_EndingKind = 0;
    Request(kDragon, 255, 255);
    EXPECT_EQ(Ending().kind, EKind::War);
    EXPECT_EQ(g.m_EventDone[10], 1);
    EXPECT_EQ(g.m_EndingKind, 2);
}

// The count of finished campaigns starts at 1 without a setting, grows by one with each
// finished campaign (a game over too) and survives the reload of the campaign's data, which
// leaves nothing of the old campaign behind.
TEST_F(StoryTest, FinishedCampaignsAreCountedAndTheDataStartAfresh) {
    CMemoryProfile profile;
    g.SetProfile(&profile);
    g.InitCampaign();
    EXPECT_EQ(g.m_ClearCount, 1);

    g.ChooseFaction(kPlayer);
    g.m_TargetCountry = g.GetCountry(4);
    g.m_TargetArmy = g.GetArmy(kDragon);
    g.m_EndingKind = 3;
    g.m_BranchStep = 4;
    g.m_BranchDone[0] = 1;
    g.m_EventDone[10] = 1;
    g.m_MonthCount = 30;
    g.PlayerArmy()->m_State = CArmy::kDestroyed;
    CCampaign(g).CountFinishedCampaign();
    EXPECT_EQ(profile.values["Num"], 2);

    g.ReleaseCampaign();
    g.InitCampaign();
    EXPECT_EQ(g.m_ClearCount, 2);
    EXPECT_EQ(g.m_PlayerArmy, 999);
    EXPECT_EQ(g.m_MonthCount, 0);
    EXPECT_EQ(g.m_TargetCountry, nullptr);
    EXPECT_EQ(g.m_TargetArmy, nullptr);
    EXPECT_EQ(g.m_EndingKind, 0);
    EXPECT_EQ(g.m_BranchStep, 0);
    EXPECT_EQ(g.m_BranchDone[0], 0);
    EXPECT_EQ(g.m_EventDone[10], 0);
    EXPECT_FALSE(g.GetArmy(kPlayer)->IsDestroyed());

    CCampaign(g).CountFinishedCampaign();
    EXPECT_EQ(profile.values["Num"], 3);
}

}  // namespace
}  // namespace valdane
