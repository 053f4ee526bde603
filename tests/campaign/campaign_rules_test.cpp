/*
 * Runs the campaign rules on a newly started game and checks the records they change, the scenes
 * they ask for and the news they tell. Faction 0 is the player's; CRecordingScreen receives what
 * the rules send to the screens and never takes over a war. Tests shape the game through the
 * fixture's helpers, call one rule and read the result from the same CGameMain. The random scope
 * uses a fixed clock, which tests set to other values to try a rule under different draws. The
 * number 999 marks an empty slot, post, owner or script. Tests that move warriors between factions
 * finish with CheckCampaignInvariants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "campaign/campaign.h"
#include "campaign/invariants.h"
#include "campaign/story_names.h"
#include "core/big5.h"
#include "core/big5_literal.h"
#include "core/random.h"

namespace valdane {
namespace {

// Remembers what the rules asked of the screens.
class CRecordingScreen final : public ICampaignScreen {
  public:
    std::vector<CSceneRequest> scenes;
    std::vector<std::string> news;
    std::vector<int> menus;
    int wars = 0;
    bool takeWars = false;
    void OnNews(const CNews& n) override { news.push_back(n.m_Text); }
    void ChangeScene(const CSceneRequest& r) override { scenes.push_back(r); }
    void OpenCommandMenu(int kind) override { menus.push_back(kind); }
    bool StartWar(const CWarSetup&) override {
        ++wars;
        return takeWars;
    }
};

class CampaignTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.InitCampaign();
        g.ChooseFaction(0);
    }
    // Gives country `id` to faction `owner`.
    void Give(int id, int owner) { g.GetCountry(id)->m_Owner = owner; }
    // Hands over countries 0 to count - 1 and leaves the owners of the rest alone, so a faction
    // that already holds others ends up with more than count.
    void GiveCountries(int owner, int count) {
        for (int id = 0; id < count; ++id) Give(id, owner);
    }
    CArmy* A(int id) { return g.GetArmy(id); }
    CWarrior* W(int id) { return g.GetWarrior(id); }
    // Empties a faction and seats the given warriors in its slots from slot 0, taking them
    // out of the slots and posts they held elsewhere.
    void Seat(CArmy* a, std::vector<int> ids) {
        // The first id becomes the ruler and the three posts are left empty, so a test that needs
        // a strategist sets one afterwards. The list must fit the ten member slots, as nothing
        // here checks its length.
        for (int& m : a->m_Members) m = 999;
        auto moved = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        for (CArmy& other : g.m_ArmyList.Records()) {
            for (int& m : other.m_Members)
                if (moved(m)) m = 999;
            // A warrior may hold a post besides his seat. If the post stayed behind, his old
            // faction would still name a man who now serves another.
            for (int* post : {&other.m_Strategist, &other.m_Domestic, &other.m_Diplomat})
                if (moved(*post)) *post = 999;
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            a->m_Members[i] = ids[i];
            W(ids[i])->m_Army = a->m_Id;
        }
        a->m_Ruler = ids.empty() ? 999 : ids[0];
        a->m_Strategist = a->m_Domestic = a->m_Diplomat = 999;
    }

    // The order of these members matters: the scope takes the clock's address and the rules refer
    // to the game and the screen, so each must be built after what it uses.
    CFixedClock clock{0};
    CRandomScope scope{1, &clock};
    CGameMain g;
    CRecordingScreen screen;
    CCampaign rules{g, &screen};
};

TEST_F(CampaignTest, YearlyIncomeFactorsAndCaps) {
    // The factor is a tenth of the popular will, kept within 1 to 5: 45 gives 4, 5 and 0 give 1,
    // 80 gives 5. It comes from the will before the yearly rise, since 45 rises to 50 in the same
    // call and would otherwise give 5.
    struct Case {
        int will, factor;
    } cases[] = {{45, 4}, {5, 1}, {0, 1}, {50, 5}, {80, 5}};
    for (const auto& c : cases) {
        // With one owned country left, the income can be traced to it alone.
        for (auto& k : g.m_CountryList.Records()) k.m_Owner = 999;
        CCountry* k = g.GetCountry(3);
        k->m_Owner = 1;
        k->m_PopularWill = c.will;
        std::fill(std::begin(k->m_Produce), std::end(k->m_Produce), 3);
        CArmy* a = A(1);
        a->m_Currency = 2;
        std::fill(std::begin(a->m_Stock), std::end(a->m_Stock), 100);
        g.m_MonthCount = 12;
        ASSERT_TRUE(rules.YearlyIncome());
        // The faction's own currency, good 2 here, gets production times factor, and another good
        // a third of that. At a will of 45 they come to 112 and 104.
        EXPECT_EQ(a->m_Stock[2], 100 + 3 * c.factor) << c.will;
        EXPECT_EQ(a->m_Stock[0], 100 + 3 * c.factor / 3) << c.will;
        EXPECT_EQ(k->m_PopularWill, c.will < 50 ? c.will + 5 : c.will);
    }
    // The last case left a will of 80, so 15 units are due; 998 + 15 is cut to the cap of 999.
    A(1)->m_Stock[2] = 998;
    g.m_MonthCount = 24;
    rules.YearlyIncome();
    EXPECT_EQ(A(1)->m_Stock[2], 999);
    g.m_MonthCount = 25;
    EXPECT_FALSE(rules.YearlyIncome());
}

TEST_F(CampaignTest, EndOfTheFirstYearLeadsToTheSecondYearStep) {
    g.m_MonthCount = 11;
    // Turn 40 is the last of the month, so a single StepTurn ends month 11 and with it the year.
    g.m_TurnIndex = 40;
    for (auto& k : g.m_CountryList.Records()) k.m_Owner = k.m_Id == 0 ? 0 : k.m_Owner;
    int health = W(5)->m_Health;
    rules.StepTurn();
    EXPECT_EQ(g.m_MonthCount, 12);
    EXPECT_EQ(W(5)->m_Health, health - 1);  // the year turned
    ASSERT_EQ(screen.scenes.size(), 1u);
    EXPECT_EQ(screen.scenes[0].kind, CSceneRequest::EKind::SecondYearStep);
}

TEST_F(CampaignTest, MilestonesFireOneAMonth) {
    CArmy* player = A(0);
    for (int i = 3; i <= 9; ++i) player->m_EventTable[i] = 100 + i;
    // Twelve countries satisfy several milestones at once, which shows that each month end lets
    // just one of them through, lowest first.
    GiveCountries(0, 12);
    g.m_MonthCount = 3;
    EXPECT_TRUE(rules.EndOfMonth());
    EXPECT_EQ(g.m_EventDone[3], 1);
    EXPECT_EQ(g.m_EventDone[4], 0);
    EXPECT_EQ(g.m_MonthCount, 4);  // the month advances inside the milestone step
    ASSERT_EQ(screen.scenes.back().kind, CSceneRequest::EKind::Script);
    EXPECT_EQ(screen.scenes.back().family, 3);
    EXPECT_EQ(screen.scenes.back().number, 103);
    EXPECT_TRUE(rules.EndOfMonth());
    EXPECT_EQ(g.m_EventDone[4], 1);
    EXPECT_EQ(g.m_EventDone[5], 1 - 1);

    // A milestone without a script still sets its flag and shows nothing.
    player->m_EventTable[5] = 999;
    size_t scenes = screen.scenes.size();
    EXPECT_FALSE(rules.EndOfMonth());
    EXPECT_EQ(g.m_EventDone[5], 1);
    EXPECT_EQ(screen.scenes.size(), scenes);
}

TEST_F(CampaignTest, MilestoneAtTheTwelfthMonthEndSkipsTheSecondYearStep) {
    A(0)->m_EventTable[3] = 30;
    // Three countries are enough for milestone 3. Its script takes this month end, so one scene is
    // requested and it is not the second year step, although the month has reached 12.
    GiveCountries(0, 3);
    g.m_MonthCount = 11;
    g.m_TurnIndex = 40;
    rules.StepTurn();
    EXPECT_EQ(g.m_MonthCount, 12);
    ASSERT_EQ(screen.scenes.size(), 1u);
    EXPECT_EQ(screen.scenes[0].kind, CSceneRequest::EKind::Script);
}

TEST_F(CampaignTest, FortyCountriesEndTheGameBeforeOtherMilestones) {
    GiveCountries(0, 40);
    g.m_MonthCount = 7;
    EXPECT_TRUE(rules.EndOfMonth());
    EXPECT_EQ(screen.scenes.back().kind, CSceneRequest::EKind::Ending);
    EXPECT_EQ(g.m_EventDone[10], 1);
    EXPECT_EQ(g.m_EventDone[3], 0);
    // The ending comes before the month advances, unlike a milestone, which moves the month on in
    // the same call.
    EXPECT_EQ(g.m_MonthCount, 7);
}

TEST_F(CampaignTest, UpkeepCutPlayerStopsAtTheExcessComputerCompletesThePass) {
    for (int owner : {0, 1}) {
        for (auto& k : g.m_CountryList.Records()) k.m_Owner = 999;
        CCountry* k = g.GetCountry(owner);
        k->m_Owner = owner;
        k->m_Power = 100;  // capacity 1000
        CArmy* a = A(owner);
        std::vector<int> ids =
            owner == 0 ? std::vector<int>{10, 11, 12} : std::vector<int>{20, 21, 22};
        Seat(a, ids);
        // The player is cut by exactly the excess, to 1000. For a computer faction the pass goes
        // on to the last warrior even when the excess is gone, so each of the three loses one and
        // 999 remain.
        for (int id : ids) W(id)->m_Soldiers = 334;  // 1002: an excess of 2
        EXPECT_TRUE(rules.UpkeepCut(a));
        int total = g.m_ArmyList.TotalSoldiers(a, g.m_WarriorList);
        EXPECT_EQ(total, owner == 0 ? 1000 : 999) << owner;
    }
    EXPECT_FALSE(rules.UpkeepCut(A(1)));  // within its capacity now
}

TEST_F(CampaignTest, ARulerWhoseHealthRanOutEndsHisFactionAtTheTaxTurn) {
    CArmy* a = A(3);
    Seat(a, {30, 31, 32});
    W(30)->m_Health = 0;
    a->m_Strategist = 31;
    // The tax turn is where the ruler's health of 0 takes effect: he is gone, his followers become
    // free and the faction keeps no land.
    g.m_MonthCount = 0;  // a tax month
    rules.TaxTurn(a);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(W(30)->m_Army, CWarrior::kGone);
    EXPECT_EQ(W(31)->m_Army, CWarrior::kFree);
    EXPECT_EQ(W(32)->m_Army, CWarrior::kFree);
    EXPECT_EQ(g.m_CountryList.CountOwned(a), 0);
    ASSERT_FALSE(screen.news.empty());
    // News texts are Big5, so the phrase is converted before the search; its UTF-8 bytes would not
    // be found.
    EXPECT_NE(screen.news.back().find(std::string("天數已盡！"_b5)), std::string::npos);
    EXPECT_EQ(CheckCampaignInvariants(g, false), "");
}

TEST_F(CampaignTest, RedistributeRulerFirst) {
    CArmy* a = A(4);
    Seat(a, {40, 41, 42, 43});
    W(40)->m_Loyalty = 0;
    W(40)->m_Ideology = 0;  // plan 2: the ruler first
    for (auto& k : g.m_CountryList.Records()) k.m_Owner = 999;
    g.GetCountry(4)->m_Owner = 4;
    // The ruler is filled up to 1000 first, which leaves 2000 of the 3000 for the other three. How
    // these are shared is open, but none may go above 1000.
    g.GetCountry(4)->m_Power = 300;  // total 3000
    rules.RedistributeTroops(a);
    EXPECT_EQ(W(40)->m_Soldiers, 1000);
    int others = W(41)->m_Soldiers + W(42)->m_Soldiers + W(43)->m_Soldiers;
    EXPECT_EQ(others, 2000);
    for (int id : {41, 42, 43}) EXPECT_LE(W(id)->m_Soldiers, 1000);
}

TEST_F(CampaignTest, UnownedNeighbourIsOccupiedWithoutAFight) {
    CArmy* a = A(5);
    for (auto& k : g.m_CountryList.Records()) k.m_Owner = 999;
    CCountry* home = g.GetCountry(5);
    home->m_Owner = 5;
    // Empty slots hold 999, for which no warrior is found, so the loop skips them.
    for (int id : a->m_Members)
        if (CWarrior* w = W(id)) w->m_Soldiers = 1000;  // willing whatever the draw
    ASSERT_TRUE(rules.TryAttack(a));
    int taken = 0;
    for (int n : home->m_Neighbours)
        if (CCountry* k = g.GetCountry(n); k && k->m_Owner == 5) {
            ++taken;
            EXPECT_EQ(k->m_PopularWill, 50);
        }
    // One attack takes one neighbour, however many stand empty, and the country taken starts with
    // a popular will of 50.
    EXPECT_EQ(taken, 1);
}

TEST_F(CampaignTest, ComputerRulersNeverAllyWithThePlayer) {
    // Faction 1 borders only the player's land, which is vast.
    for (int round = 0; round < 200; ++round) {
        for (auto& k : g.m_CountryList.Records()) k.m_Owner = 0;
        g.GetCountry(1)->m_Owner = 1;
        // Both directions are cleared each round so that it starts from no alliance, and both are
        // checked afterwards because an alliance is kept in the records of the two factions.
        std::fill(std::begin(A(1)->m_Relation), std::end(A(1)->m_Relation), 0);
        std::fill(std::begin(A(0)->m_Relation), std::end(A(0)->m_Relation), 0);
        // A different clock value in each of the 200 rounds varies the draws, so the result does
        // not hang on one lucky sequence.
        clock.Set(static_cast<std::uint32_t>(round * 7919));
        rules.TryAlliance(A(1));
        EXPECT_EQ(A(1)->m_Relation[0], 0);
        EXPECT_EQ(A(0)->m_Relation[1], 0);
    }
}

TEST_F(CampaignTest, SiegeAgainstAFarStrongerDefenderAlwaysTakesTheCastle) {
    CCountry* k = g.GetCountry(6);
    k->m_Power = 10;
    g.GetCountry(7)->m_Owner = 6;
    g.GetCountry(7)->m_Power = 100;  // the defender's power 110 > 3 x 10
    // The repeats use up further random numbers each time, so the 1 must come from the comparison
    // of power and not from a draw.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rules.AutoSiege(A(9), A(6), k), 1);
}

TEST_F(CampaignTest, SiegeEndsEvenWithAWarriorListedTwice) {
    CCountry* k = g.GetCountry(12);
    k->m_Power = 200;  // no easy capture: the assault decides
    k->m_Barrier = 50;
    CArmy* a = A(13);
    Seat(a, {130, 131});
    a->m_Members[2] = 130;  // a damaged line-up: the same warrior twice
    W(130)->m_Soldiers = 5;
    W(131)->m_Soldiers = 0;
    for (int i = 0; i < 5; ++i) {
        // The siege spends the troop, so it is filled again each round. All the attacker's
        // soldiers belong to the warrior listed twice, and the assault must still come to an end
        // and fail with 0.
        W(130)->m_Soldiers = 5;
        EXPECT_EQ(rules.AutoSiege(a, A(12), k), 0);
    }
}

TEST_F(CampaignTest, ZeroBoundsMakeNoTermAndEmptyListsNoAction) {
    // Rebels without a ruler: the withdrawal test's random term is 0.
    CArmy* rebels = A(60);
    rebels->m_Ruler = 999;
    EXPECT_NO_FATAL_FAILURE(rules.AutoFieldBattle(rebels, A(1), g.GetCountry(1)));
    // A faction without land has nobody to plunder.
    for (auto& k : g.m_CountryList.Records())
        if (k.m_Owner == 2) k.m_Owner = 999;
    // The generator's state is compared because a draw without need would shift each random result
    // that follows, even though the return value would look right.
    std::uint32_t state = GameRandom().State();
    EXPECT_FALSE(rules.Plunder(A(2)));
    EXPECT_EQ(GameRandom().State(), state);  // not even a draw
    // Nobody free to find.
    for (auto& w : g.m_WarriorList.Records())
        if (w.m_Army == CWarrior::kFree) w.m_Army = CWarrior::kGone;
    CWarrior* keen = W(A(3)->m_Ruler);
    keen->m_Charm = keen->m_Intellect = 10;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(rules.RecruitSearch(A(3), keen), nullptr);
}

TEST_F(CampaignTest, AbsorbedMembersNeverOverfillTheWinner) {
    CArmy* winner = A(10);
    CArmy* loser = A(11);
    Seat(winner, {100, 101, 102, 103, 104, 105, 106, 107, 108});  // nine: one seat left
    Seat(loser, {110, 111, 112, 113, 114, 115, 116});
    // Seat leaves m_IsRuler as it is, so the flags are set here once and hold through the rounds
    // below.
    W(110)->m_IsRuler = 1;
    for (int id = 111; id <= 116; ++id) {
        W(id)->m_IsRuler = 0;
        W(id)->m_Loyalty = 0;
    }
    for (int round = 0; round < 30; ++round) {
        // Absorbing empties the loser and may fill the winner's last seat, so both are seated
        // again before each round.
        Seat(winner, {100, 101, 102, 103, 104, 105, 106, 107, 108});
        Seat(loser, {110, 111, 112, 113, 114, 115, 116});
        clock.Set(static_cast<std::uint32_t>(round * 104729));
        rules.AbsorbMembers(winner, loser);
        EXPECT_LE(g.m_ArmyList.MemberCount(winner, g.m_WarriorList), 10);
        for (int id = 111; id <= 116; ++id) {
            CWarrior* w = W(id);
            bool seated = winner->SlotOf(id) >= 0;
            // Record and seat must agree: a warrior names the winner as his faction exactly when
            // he sits in one of its slots. One of the six at most can do so, as nine of the ten
            // seats are taken.
            EXPECT_EQ(w->m_Army == winner->m_Id, seated) << id;
        }
        // The beaten ruler is set free and never joins the winner, even if the last seat stays
        // empty.
        EXPECT_EQ(W(110)->m_Army, CWarrior::kFree);
        EXPECT_EQ(loser->SlotCount(), 0);
    }
}

TEST_F(CampaignTest, CountryEvents) {
    CCountry* k = g.GetCountry(8);
    CArmy* o = A(8);
    // A flood spares a production too small to lose a third of.
    for (std::uint32_t t = 0; t < 20; ++t) {
        clock.Set(t);
        // Copied in afresh for each clock value so losses do not add up over the rounds. The 2, 0
        // and 1 must stay, and the 9 may fall by 1 at most.
        std::int32_t produce[4] = {2, 9, 0, 1};
        std::copy(produce, produce + 4, k->m_Produce);
        rules.ApplyCountryEvent(18, k, o);
        EXPECT_EQ(k->m_Produce[0], 2);
        EXPECT_GE(k->m_Produce[1], 8);
        EXPECT_EQ(k->m_Produce[2], 0);
        EXPECT_EQ(k->m_Produce[3], 1);
    }
    // Other factions' events are told with the country's name and a fixed sentence.
    screen.news.clear();
    k->m_Power = 199;
    rules.ApplyCountryEvent(3, k, o);
    EXPECT_EQ(k->m_Power, 200);
    ASSERT_EQ(screen.news.size(), 1u);
    EXPECT_EQ(screen.news[0], k->m_Name + std::string("大豐收。"_b5));
    // Unknown numbers do nothing and tell nothing.
    rules.ApplyCountryEvent(2, k, o);
    // Still the one sentence from before, so the call with number 2 told nothing.
    EXPECT_EQ(screen.news.size(), 1u);
    // A volunteer rush never lifts a troop above 1000.
    for (int id : o->m_Members)
        if (CWarrior* w = W(id)) w->m_Soldiers = 990;
    rules.ApplyCountryEvent(13, k, o);
    for (int id : o->m_Members) {
        if (CWarrior* w = W(id)) {
            EXPECT_EQ(w->m_Soldiers, 1000);
        }
    }
}

// Counters no rule bounds (health from doctors, training from attacks, goods from trading)
// stop at the ends of int instead of wrapping round to the other end.
TEST_F(CampaignTest, CountersAtTheEndsOfIntStayThere) {
    CWarrior* w = W(0);
    CArmy* o = A(0);
    CCountry* k = g.GetCountry(0);
    // The events and the income below are applied to this country for faction 0, so the test stops
    // at once if the start-up gives it to someone else.
    ASSERT_EQ(k->m_Owner, 0);

    w->m_Health = INT_MIN;
    g.m_WarriorList.Ageing();
    // A year of ageing takes one point of health; subtracted from INT_MIN it would wrap round to
    // perfect health.
    EXPECT_EQ(w->m_Health, INT_MIN);
    w->m_Health = INT_MAX - 3;
    rules.ApplyCountryEvent(15, k, o);  // a doctor's visit
    EXPECT_EQ(w->m_Health, INT_MAX);

    w->m_Training = INT_MAX - 1;
    w->m_TroopAttack = INT_MAX;
    w->m_TroopDefence = INT_MAX;
    // Adding 3 to INT_MAX - 1 would overflow. The full counter starts again at 0, and attack and
    // defence come out at 10 even from INT_MAX.
    TrainTroop(w, 3, false, g.m_SoldierList);
    EXPECT_EQ(w->m_Training, 0);
    EXPECT_EQ(w->m_TroopAttack, 10);
    EXPECT_EQ(w->m_TroopDefence, 10);

    w->m_GrowForce = INT_MAX;
    GrowForce(w, 5);
    EXPECT_EQ(w->m_GrowForce, INT_MAX);

    // The year's income on a hoard at the end of int still ends at the cap.
    std::fill(std::begin(o->m_Stock), std::end(o->m_Stock), INT_MAX - 1);
    k->m_Produce[o->m_Currency] = 10;
    k->m_PopularWill = 50;
    g.m_MonthCount = 12;
    ASSERT_TRUE(rules.YearlyIncome());
    for (int stock : o->m_Stock) EXPECT_EQ(stock, 999);

    // Sums over records at the end of int stay there; a month count below zero reads as the
    // first year.
    for (int id : o->m_Members)
        if (CWarrior* m = W(id)) m->m_Soldiers = INT_MAX;
    EXPECT_EQ(g.m_ArmyList.TotalSoldiers(o, g.m_WarriorList), INT_MAX);
    g.m_MonthCount = -1;
    EXPECT_EQ(g.MonthKind(), 1);
    g.m_MonthCount = 12;
    // The month and the troops go back to ordinary values before the strategy turns below, which
    // read the same faction.
    for (int id : o->m_Members)
        if (CWarrior* m = W(id)) m->m_Soldiers = 100;

    // Building on a wall at the end of int brings it to the ruler's cap, never below zero.
    for (std::uint32_t t = 0; t < 40; ++t) {
        // Building is one of several actions a draw may choose, so forty clock values are tried.
        // Wall and stock are set again each time so that neither an earlier build nor an empty
        // purse hides the case.
        clock.Set(t);
        k->m_Barrier = INT_MAX;
        o->m_Stock[o->m_Currency] = 500;
        rules.StrategyTurn(o);
        EXPECT_GT(k->m_Barrier, 0);
    }
}

TEST_F(CampaignTest, NegotiationAndSellingAtTheCap) {
    CWarrior w;
    w.m_Intellect = w.m_Charm = 5;
    // At 5 in both abilities the result is 0 whatever the draw, whereas at 0 it may fall as low as
    // -3.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(CMarket::Negotiation(&w), 0);
    w.m_Intellect = w.m_Charm = 0;
    for (std::uint32_t t = 0; t < 30; ++t) {
        clock.Set(t);
        int v = CMarket::Negotiation(&w);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 0);
    }
    CArmy* player = A(0);
    player->m_Currency = 0;
    player->m_Stock[0] = 999;
    player->m_Stock[1] = 50;
    // Sell takes the agent, the good and the amount from the game record, so all of them must be
    // set before the call.
    g.m_Agent = W(player->m_Ruler);
    g.m_Agent->m_Intellect = g.m_Agent->m_Charm = 10;
    g.m_TradeGood = 1;
    g.m_TradeAmount = 10;
    g.m_Market.m_Price[1] = 1.5;
    auto lines = g.m_Market.Sell(g);
    // The purse is full at 999, so ten units cannot be paid for. The amount shrinks to 1, the
    // stock of the good goes from 50 to 49 and no money is added.
    EXPECT_EQ(player->m_Stock[0], 999);
    EXPECT_EQ(g.m_TradeAmount, 1);  // one unit given away
    EXPECT_EQ(player->m_Stock[1], 49);
    ASSERT_EQ(lines.size(), 1u);
}

TEST_F(CampaignTest, SecondYearStoryMoves) {
    CArmy* player = A(0);
    CWarrior* w[5];
    // The lookup is made inside the assertion, so a name missing from the game's records stops the
    // test before its null pointer is used.
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(w[i] = g.GetWarriorByName(kSecondYearWarriors[i]), nullptr);
    CArmy* f[6];
    for (int i = 0; i < 6; ++i) ASSERT_NE(f[i] = g.GetArmyByName(kSecondYearFactions[i]), nullptr);
    ASSERT_EQ(f[5], player);  // the player's own faction is one of the six
    ASSERT_NE(player->m_EventTable[2], 999);

    // The player's script plays first, once.
    EXPECT_EQ(rules.SecondYearStep(), player->m_EventTable[2]);
    EXPECT_EQ(g.m_EventDone[2], 1);
    EXPECT_NE(w[0]->m_Army, f[0]->m_Id);  // nothing moved yet

    screen.news.clear();
    w[1]->m_Soldiers = 300;
    // Posts are given to the two warriors who leave a faction, to show that leaving clears the
    // post as well as the slot.
    f[1]->m_Diplomat = w[1]->m_Id;  // posts they hold go with them
    f[4]->m_Domestic = w[3]->m_Id;
    EXPECT_EQ(rules.SecondYearStep(), -1);
    EXPECT_GE(f[0]->SlotOf(w[0]->m_Id), 0);
    EXPECT_EQ(w[0]->m_Army, f[0]->m_Id);
    EXPECT_EQ(w[0]->m_Soldiers, 0);
    EXPECT_LT(f[1]->SlotOf(w[1]->m_Id), 0);  // she left her old faction ...
    EXPECT_GE(f[2]->SlotOf(w[1]->m_Id), 0);  // ... for the third one
    EXPECT_EQ(w[1]->m_Army, f[2]->m_Id);
    EXPECT_EQ(f[1]->m_Diplomat, 999);
    EXPECT_GE(f[3]->SlotOf(w[2]->m_Id), 0);
    EXPECT_EQ(w[3]->m_Army, CWarrior::kFree);
    EXPECT_LT(f[4]->SlotOf(w[3]->m_Id), 0);
    EXPECT_EQ(f[4]->m_Domestic, 999);
    EXPECT_GE(player->SlotOf(w[4]->m_Id), 0);
    // Four announcements: the fifth move is silent and the sixth joins the player's own faction.
    EXPECT_EQ(screen.news.size(), 4u);
    EXPECT_EQ(CheckCampaignInvariants(g, false), "");
}

TEST_F(CampaignTest, SecondYearMovesPassOverWarriorsPersuadedAway) {
    CWarrior* w2 = g.GetWarriorByName(kSecondYearWarriors[1]);
    CWarrior* w4 = g.GetWarriorByName(kSecondYearWarriors[3]);
    CArmy* f2 = g.GetArmyByName(kSecondYearFactions[1]);
    CArmy* f3 = g.GetArmyByName(kSecondYearFactions[2]);
    CArmy* f5 = g.GetArmyByName(kSecondYearFactions[4]);
    // In the first year W2 was persuaded into faction 1 and W4 into faction 2.
    auto persuade = [&](CWarrior* w, CArmy* from, CArmy* to) {
        from->m_Members[from->SlotOf(w->m_Id)] = 999;
        from->CompactMembers();
        int slot = to->SlotOf(999);
        ASSERT_GE(slot, 0);
        to->m_Members[slot] = w->m_Id;
        w->m_Army = to->m_Id;
    };
    persuade(w2, f2, A(1));
    persuade(w4, f5, A(2));
    // A post in the new faction must survive too: the story move may touch neither the warrior's
    // seat nor his office.
    A(1)->m_Strategist = w2->m_Id;
    // Marks the script as already played, so the single call below goes straight to the moves.
    g.m_EventDone[2] = 1;
    screen.news.clear();

    EXPECT_EQ(rules.SecondYearStep(), -1);
    EXPECT_EQ(w2->m_Army, 1);
    EXPECT_GE(A(1)->SlotOf(w2->m_Id), 0);
    EXPECT_EQ(A(1)->m_Strategist, w2->m_Id);
    EXPECT_LT(f3->SlotOf(w2->m_Id), 0);
    EXPECT_EQ(w4->m_Army, 2);
    EXPECT_GE(A(2)->SlotOf(w4->m_Id), 0);
    EXPECT_GT(w4->m_Health, 0);
    // The name is compared in the encoding of the news and converted to UTF-8 just for the failure
    // message.
    for (const std::string& text : screen.news)  // no "left" or "joined" news for her
        EXPECT_EQ(text.find(w2->m_Name), std::string::npos) << Big5ToUtf8(text);
    EXPECT_EQ(CheckCampaignInvariants(g, false), "");
}

TEST_F(CampaignTest, SecondYearLeavesAWarriorTakenOverWhenHisFactionFell) {
    CWarrior* w4 = g.GetWarriorByName(kSecondYearWarriors[3]);
    CArmy* f5 = g.GetArmyByName(kSecondYearFactions[4]);
    // F5 fell in the first year and its conqueror, faction 2, took W4 over.
    f5->m_Members[f5->SlotOf(w4->m_Id)] = 999;
    A(2)->m_Members[A(2)->SlotOf(999)] = w4->m_Id;
    w4->m_Army = 2;
    for (auto& k : g.m_CountryList.Records())
        if (k.m_Owner == f5->m_Id) k.m_Owner = 2;
    rules.DestroyArmy(f5);
    g.m_EventDone[2] = 1;
    rules.SecondYearStep();
    EXPECT_EQ(w4->m_Army, 2);
    EXPECT_GT(w4->m_Health, 0);
    EXPECT_EQ(CheckCampaignInvariants(g, false), "");
}

TEST_F(CampaignTest, SecondYearMoveWithoutRoomTakesTheWarriorOutOfReach) {
    CArmy* f1 = g.GetArmyByName(kSecondYearFactions[0]);
    for (int s = 0; s < 10; ++s)
        if (f1->m_Members[s] == 999) f1->m_Members[s] = 299;  // a full house
    g.m_EventDone[2] = 1;
    rules.SecondYearStep();
    EXPECT_EQ(g.GetWarriorByName(kSecondYearWarriors[0])->m_Health, 0);
}

TEST_F(CampaignTest, AYearOfTurnsKeepsEveryPromise) {
    rules.SetAutopilot(true);
    rules.OpenMonth();
    // A month has 41 turns, 0 to 40, so this covers twelve months. Checking after each step names
    // the first turn that breaks a rule instead of the month in which it shows.
    for (int step = 0; step < 12 * 41; ++step) {
        rules.StepTurn();
        ASSERT_EQ(CheckCampaignInvariants(g, false), "") << "step " << step;
        // A scene interrupts the flow at a month end, so the test answers in place of the screens:
        // it takes the second year step if that was asked for, then opens the next month. Without
        // OpenMonth the turns would not be resumed properly.
        if (!screen.scenes.empty()) {
            if (screen.scenes.back().kind == CSceneRequest::EKind::SecondYearStep)
                rules.SecondYearStep();
            screen.scenes.clear();
            rules.OpenMonth();
        }
        // No screen shows the queued news here, so it is emptied each step and cannot pile up over
        // the year.
        g.m_NewsQueue.Clear();
    }
    EXPECT_GE(g.m_MonthCount, 11);
}

}  // namespace
}  // namespace valdane
