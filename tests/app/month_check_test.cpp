// The month check of --check-months: it speaks only when the month changed, names the first
// broken promise, and holds the stocks to the year turn's bounds only on the month that
// follows the one before it and opens a year.
#include "app/month_check.h"

#include <gtest/gtest.h>

#include "campaign/game_main.h"

namespace valdane {
namespace {

class MonthCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.InitCampaign());
        game.ChooseFaction(0);
    }
    CGameMain game;
};

TEST_F(MonthCheckTest, SpeaksOnlyWhenTheMonthChanged) {
    CMonthCheck check(game);
    EXPECT_FALSE(check.Look().changed);
    // A broken promise in the middle of a month is not looked at: the month is not over.
    game.GetWarrior(0)->m_Force = 11;
    EXPECT_FALSE(check.Look().changed);
    game.m_MonthCount = 1;
    CMonthCheck::CResult r = check.Look();
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.date, "997-02");
    EXPECT_NE(r.broken.find("warrior 0"), std::string::npos) << r.broken;
    EXPECT_NE(r.broken.find("ability of 11"), std::string::npos) << r.broken;
    // The same month again: nothing new to say.
    EXPECT_FALSE(check.Look().changed);
    game.GetWarrior(0)->m_Force = 7;
    game.m_MonthCount = 2;
    r = check.Look();
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.broken, "");
}

TEST_F(MonthCheckTest, TheYearTurnsBoundsOnlyRightAfterTheYearTurn) {
    struct {
        int from, to;
        bool broken;
    } cases[] = {
        {11, 12, true},   // the year turn just paid the production
        {23, 24, true},   // and the next one
        {12, 13, false},  // a month in the year: trade may have taken the stock past 999
        {5, 12, false},   // a save of the year's first month loaded in the middle of a year
        {13, 12, false},  // a save of the month before loaded
    };
    for (const auto& c : cases) {
        game.m_MonthCount = c.from;
        CMonthCheck check(game);
        game.PlayerArmy()->m_Stock[0] = 1200;
        game.m_MonthCount = c.to;
        CMonthCheck::CResult r = check.Look();
        EXPECT_TRUE(r.changed);
        EXPECT_EQ(!r.broken.empty(), c.broken) << c.from << " -> " << c.to << ": " << r.broken;
        game.PlayerArmy()->m_Stock[0] = 100;
    }
}

}  // namespace
}  // namespace valdane
