/*
 * These tests drive a campaign object and its helpers without a window or saved files: month
 * counts become dates and month kinds, armies take turns in shuffled order, and a campaign is
 * loaded, released and loaded again. Settings come from an in-memory profile, and chance is pinned
 * by a fixed seed and clock. The table checks load a campaign from the built-in tables, then hand
 * the checker that campaign together with a table source that may be altered, so a problem can be
 * planted on either side. Most tests call InitCampaign first, because the lists are filled there.
 */
#include "campaign/game_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "campaign/data_check.h"
#include "core/big5_literal.h"
#include "core/random.h"
#include "data/builtin_tables.h"

namespace valdane {
namespace {

// Settings kept in a map for the length of one test. A key that was never set gives the caller's
// fallback, which is how the default clear count can be seen.
class CMemoryProfile final : public IProfile {
  public:
    std::map<std::string, int> values;
    int GetInt(std::string_view key, int fallback) override {
        auto it = values.find(std::string(key));
        return it == values.end() ? fallback : it->second;
    }
    void SetInt(std::string_view key, int value) override { values[std::string(key)] = value; }
};

TEST(CalendarTest, MonthKinds) {
    CGameMain g;
    // 25 years run past the 20-year cycle, so the January rule is also checked after the calendar
    // has started over.
    for (int year = 0; year < 25; ++year) {
        g.m_MonthCount = year * 12;
        EXPECT_EQ(g.MonthKind(), kTaxMonth) << year;
    }
    g.m_MonthCount = 5;  // year 997, June
    EXPECT_EQ(g.Year(), 997);
    EXPECT_EQ(g.Month(), 6);
    EXPECT_EQ(g.MonthKind(), 4);
    EXPECT_EQ(g.MonthKind(3), 5);
    // 245 is 20 * 12 + 5, so the year is 997 + 20 and the month is June again, with the same kind
    // as month count 5.
    g.m_MonthCount = 240 + 5;  // the calendar repeats after 20 years
    EXPECT_EQ(g.Year(), 1017);
    EXPECT_EQ(g.MonthKind(), 4);
    g.m_MonthCount = 19 * 12 + 11;
    EXPECT_EQ(g.MonthKind(), 3);
    EXPECT_EQ(CGameMain::MonthKindName(4), std::string("戰鬥"_b5));
    EXPECT_EQ(CGameMain::MonthKindName(0), "");
}

// A date is a year and a month 1..12, printed as year-month.
TEST(CalendarTest, DatesOfMonthCounts) {
    // Negative counts must round down, not toward zero: -1 is December 996, where plain division
    // would give month 0 of 997. For INT_MIN the quotient is -178956970 and the remainder -8, so
    // the expected month is 12 - 8 + 1 = 5. A null text means the printed form is not compared.
    struct CCase {
        int monthCount;
        int year, month;
        const char* text;
    } cases[] = {
        {0, 997, 1, "997-01"},
        {2, 997, 3, "997-03"},
        {11, 997, 12, "997-12"},
        {12, 998, 1, "998-01"},
        {245, 1017, 6, "1017-06"},
        {-1, 996, 12, "996-12"},
        {-12, 996, 1, "996-01"},
        {-13, 995, 12, "995-12"},
        {INT_MIN, 997 + INT_MIN / 12 - 1, 12 + INT_MIN % 12 + 1, nullptr},
    };
    CGameMain g;
    for (const auto& c : cases) {
        CDate d = CDate::OfMonthCount(c.monthCount);
        EXPECT_EQ(d.year, c.year) << c.monthCount;
        EXPECT_EQ(d.month, c.month) << c.monthCount;
        if (c.text) {
            EXPECT_EQ(d.Text(), c.text);
        }
        g.m_MonthCount = c.monthCount;
        EXPECT_EQ(g.Year(), c.year);
        EXPECT_EQ(g.Month(), c.month);
    }
}

TEST(TurnOrderTest, PermutationAndEndOfMonth) {
    CFixedClock clock(12345);
    CRandomScope scope(1, &clock);
    CGameMain g;
    // 40 distinct numbers with 0 as the smallest and 39 as the largest can only be a permutation
    // of 0..39, so these three checks are enough.
    for (int round = 0; round < 5; ++round) {
        g.DrawTurnOrder();
        std::set<int> ids(std::begin(g.m_TurnOrder), std::end(g.m_TurnOrder));
        EXPECT_EQ(ids.size(), 40u);
        EXPECT_EQ(*ids.begin(), 0);
        EXPECT_EQ(*ids.rbegin(), 39);
    }
    g.m_TurnIndex = 7;
    EXPECT_EQ(g.CurrentTurnArmy(), g.m_TurnOrder[7]);
    int before[40];
    std::copy(std::begin(g.m_TurnOrder), std::end(g.m_TurnOrder), before);
    // An index past the last army ends the month: the call returns 999, sets the index back to 0
    // and draws a new order. The query therefore changes state, and the old order has to be copied
    // before it is made.
    g.m_TurnIndex = 40;
    EXPECT_EQ(g.CurrentTurnArmy(), 999);
    EXPECT_EQ(g.m_TurnIndex, 0);
    EXPECT_FALSE(std::equal(std::begin(before), std::end(before), std::begin(g.m_TurnOrder)));
}

TEST(GameMainTest, ConstructionAndInitCampaign) {
    CGameMain g;
    EXPECT_EQ(g.m_ClearCount, -1);
    EXPECT_EQ(g.m_MusicOn + g.m_PlayMovies + g.m_NewsWait, 3);
    EXPECT_EQ(g.m_PlayerArmy, 999);

    CMemoryProfile profile;
    g.SetProfile(&profile);
    // An option and several pieces of campaign progress are changed first, so that the checks
    // after InitCampaign can tell what is kept from what is reset.
    g.m_NewsWait = 5;
    g.m_MonthCount = 30;
    g.m_EventDone[4] = 1;
    g.m_ScriptSeen[3] = 1;
    ASSERT_TRUE(g.InitCampaign());
    EXPECT_EQ(g.m_ClearCount, 1);  // default without a "Num" value
    EXPECT_EQ(g.m_NewsWait, 5);    // options survive a new campaign
    EXPECT_EQ(g.m_MonthCount, 0);
    EXPECT_EQ(g.m_EventDone[4], 0);
    EXPECT_EQ(g.m_Branch, -1);
    EXPECT_FALSE(g.ScriptSeen(3));
    EXPECT_EQ(g.m_ScriptVars[0], -1);
    for (int good = 0; good < 4; ++good) {
        EXPECT_GE(g.m_Market.Price(good), 0.2);
        EXPECT_LE(g.m_Market.Price(good), 2.9);
    }
    EXPECT_EQ(g.m_CountryList.Records().size(), 40u);
    EXPECT_EQ(g.m_WarriorList.Records().size(), 302u);
    EXPECT_EQ(g.m_ArmyList.Records().size(), 60u);
    EXPECT_EQ(g.GetWarrior(999), nullptr);
    EXPECT_EQ(g.GetArmyByName(""), nullptr);

    // The stored count is picked up when a campaign is initialised, so the new value shows after
    // the second InitCampaign.
    profile.values["Num"] = 3;
    g.ReleaseCampaign();
    g.InitCampaign();
    EXPECT_EQ(g.m_ClearCount, 3);

    g.ChooseFaction(7);
    EXPECT_EQ(g.PlayerArmy(), g.GetArmy(7));
    CCountry* k = g.GetCountry(7);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->m_Owner, 7);  // the tables' ownership stands
}

TEST(GameMainTest, ReleaseEmptiesEveryListIncludingPersuasionPairs) {
    CGameMain g;
    g.InitCampaign();
    size_t pairs = g.m_PersuadeList.Records().size();
    ASSERT_EQ(pairs, 13u);
    g.ReleaseCampaign();
    EXPECT_TRUE(g.m_CountryList.Records().empty());
    EXPECT_TRUE(g.m_WarriorList.Records().empty());
    EXPECT_TRUE(g.m_ArmyList.Records().empty());
    EXPECT_TRUE(g.m_MazicList.Records().empty());
    EXPECT_TRUE(g.m_SoldierList.Records().empty());
    EXPECT_TRUE(g.m_ItemList.Records().empty());
    EXPECT_TRUE(g.m_PersuadeList.Records().empty());
    g.InitCampaign();  // a return to the title loads the pairs once, not twice
    EXPECT_EQ(g.m_PersuadeList.Records().size(), pairs);
}

// 511 is the last number that can be marked. Marking 512 or -1 must be harmless, and asking about
// 512 answers false.
TEST(GameMainTest, ScriptSeenIgnoresNumbersOutOfRange) {
    CGameMain g;
    g.MarkScriptSeen(511);
    g.MarkScriptSeen(512);
    g.MarkScriptSeen(-1);
    EXPECT_TRUE(g.ScriptSeen(511));
    EXPECT_FALSE(g.ScriptSeen(512));
}

TEST(GameMainTest, ThePlayersLinesComeFromTheBuiltInDialogue) {
    CGameMain g;
    g.InitCampaign();
    CWarrior* w = g.GetWarrior(0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(g.Phrase(w, 22).empty());
    EXPECT_FALSE(g.SituationLine(w, 4, 3).empty());
    EXPECT_FALSE(g.MonthLine(w, 1).empty());
}

TEST(NewsQueueTest, CapacityEmptinessAndOrder) {
    NewsQueue q;
    EXPECT_FALSE(q.Add(CNews{}));  // nothing at all in it
    // Ten announcements fill the queue. The eleventh is refused with false and the ten already
    // waiting stay as they are, oldest first.
    for (int i = 0; i < 10; ++i) {
        CNews n;
        n.m_Text = "n" + std::to_string(i);
        n.m_Duration = 3000;
        EXPECT_TRUE(q.Add(std::move(n)));
    }
    CNews extra;
    extra.m_Text = "dropped";
    EXPECT_FALSE(q.Add(std::move(extra)));
    EXPECT_EQ(q.Count(), 10);
    q.PopFront();
    EXPECT_EQ(q.Front()->m_Text, "n1");
    EXPECT_EQ(q.Count(), 9);
    q.Clear();
    EXPECT_EQ(q.Front(), nullptr);
    CNews pictureOnly;
    EXPECT_FALSE(pictureOnly.SetPicture(nullptr, "Event001"));
    pictureOnly.m_QueuedAt = 1;  // a time alone makes it an announcement
    EXPECT_TRUE(q.Add(std::move(pictureOnly)));
}

TEST(MarketTest, PricesStayWithinTheirBounds) {
    // The clock is chosen so that every Random(40) of the update lands on the given draw.
    auto update = [](double start, int draw) {
        CMarket m;
        for (double& p : m.m_Price) p = start;
        // Find a clock reading that makes the first good's draw come out as wanted.
        for (std::uint32_t t = 0; t < 40; ++t) {
            CFixedClock clock(t);
            CRandomScope scope(1, &clock);
            // The probe replays the seeded sequence without using up the numbers UpdatePrices will
            // take. Its first number is thrown away, and the second plus the clock, modulo 40, is
            // the draw. Scope and probe are made anew for each reading so that both start at the
            // beginning.
            CRandom probe;
            probe.Rand();
            if ((static_cast<std::uint32_t>(probe.Rand()) + t) % 40 !=
                static_cast<std::uint32_t>(draw))
                continue;
            m.UpdatePrices();
            return m.m_Price[0];
        }
        // -1 lies outside the price range, so a search that found nothing cannot pass as a price.
        return -1.0;
    };
    // The step is (draw - 20) / 10: draw 39 adds 1.9, draw 0 takes away 2.0 and draw 25 adds 0.5.
    // The first two leave the range 0.2..2.9 and stop at its ends.
    EXPECT_DOUBLE_EQ(update(2.8, 39), 2.9);  // 4.7 clamped
    EXPECT_DOUBLE_EQ(update(0.3, 0), 0.2);   // -1.7 clamped
    EXPECT_NEAR(update(1.0, 25), 1.5, 1e-9);
    EXPECT_EQ(CMarket::GoodName(3), std::string("劣鬼"_b5));
    EXPECT_EQ(CMarket::GoodName(4), "");
}

TEST(DataCheckTest, TheGamesOwnTablesCheckOut) {
    CGameMain g;
    g.InitCampaign();
    auto result = CheckGameData(g, BuiltInTables());
    for (const auto& p : result.problems) ADD_FAILURE() << p;
}

// The program's own tables, one of them with a piece of its header replaced.
class CDamagedHeader final : public ITableSource {
  public:
    CDamagedHeader(int id, std::string_view from, std::string_view to) : m_Id(id) {
        // The table is copied because Open only lends a view of it. The views this class returns
        // point into the copy and last as long as the object.
        m_Bytes = std::string(*BuiltInTables().Open(id));
        size_t at = m_Bytes.find(from);
        // The piece is replaced only when it is found before the first line break. A match in the
        // data rows, or none, leaves the table whole.
        if (at < m_Bytes.find('\n')) m_Bytes.replace(at, from.size(), to);
    }
    std::optional<std::string_view> Open(int id) const override {
        return id == m_Id ? std::optional<std::string_view>(m_Bytes) : BuiltInTables().Open(id);
    }

  private:
    int m_Id;
    std::string m_Bytes;
};

TEST(DataCheckTest, ACarriedTableWithAMovedOrRenamedColumnIsReported) {
    struct CCase {
        int id;
        std::string_view from, to;
        std::vector<std::string> problems;
    };
    // Swapped titles are both known, so each message also says where the title belongs. A title
    // the table does not know gets no such hint.
    const CCase cases[] = {
        {kTablePersuade,
         "說服者,被說服者"_b5,
         "被說服者,說服者"_b5,
         {"table 162 (persuasion pairs), line 1: column 1 is titled '被說服者', expected '說服者' "
          "('被說服者' belongs in column 2)",
          "table 162 (persuasion pairs), line 1: column 2 is titled '說服者', expected '被說服者' "
          "('說服者' belongs in column 1)"}},
        {kTableCountries,
         "國力"_b5,
         "國勢"_b5,
         {"table 142 (countries), line 1: column 4 is titled '國勢', expected '國力'"}},
    };
    CGameMain g;
    g.InitCampaign();
    for (const auto& c : cases) {
        // The campaign was loaded from the undamaged tables, so what is reported comes from the
        // header of the source passed here.
        CDamagedHeader tables(c.id, c.from, c.to);
        EXPECT_EQ(CheckGameData(g, tables).problems, c.problems);
    }
}

// The program's own tables with some data lines replaced, found by their keys.
class CReplacedRows final : public ITableSource {
  public:
    void Replace(int id, int key, std::string_view line) {
        // The built-in table is copied on the first replacement only, so later calls for the same
        // table add to the earlier changes.
        std::string& t = m_Tables.try_emplace(id, *BuiltInTables().Open(id)).first->second;
        // The line break before and the comma after make the key match whole: 3 finds the row
        // "3,..." and not "13,...".
        std::string start = "\n" + std::to_string(key) + ",";
        size_t at = t.find(start);
        ASSERT_NE(at, std::string::npos);
        // Replacing starts after the line break and stops before the carriage return, so the row
        // keeps its line ending.
        t.replace(at + 1, t.find('\r', at + 1) - at - 1, line);
    }
    std::optional<std::string_view> Open(int id) const override {
        auto it = m_Tables.find(id);
        return it != m_Tables.end() ? std::optional<std::string_view>(it->second)
                                    : BuiltInTables().Open(id);
    }

  private:
    std::map<int, std::string> m_Tables;
};

TEST(DataCheckTest, TheWarTablesNameWarriorsAndTechniquesOfTheGameAndNoDeadPair) {
    CReplacedRows tables;
    // Row 3 has a bad technique and a good warrior, row 4 the reverse, so each column is tested
    // alone. The encounters hold a repeated pair, an unknown warrior and a warrior paired with
    // himself. Problems are expected table by table, in row order.
    tables.Replace(kTableReinforcements, 3, "3,4,149,9");
    tables.Replace(kTableReinforcements, 4, "4,22,0,302");
    tables.Replace(kTableEncounters, 5, "5,29,0,x");
    tables.Replace(kTableEncounters, 6, "6,302,1,x");
    tables.Replace(kTableEncounters, 7, "7,3,3,x");
    CGameMain g;
    g.InitCampaign();
    const std::vector<std::string> want = {
        "reinforcement of script 4 names technique 149, which does not exist",
        "reinforcement of script 22 names warrior 302, who does not exist",
        "encounter 5 repeats the pair 29-0 of an earlier one",
        "encounter 6 pairs warriors 302 and 1, not two warriors of the game",
        "encounter 7 pairs warriors 3 and 3, not two warriors of the game",
    };
    EXPECT_EQ(CheckGameData(g, tables).problems, want);
}

TEST(DataCheckTest, ATableValueNoSaveMayHoldIsAProblem) {
    CGameMain g;
    g.InitCampaign();
    // Here the tables are intact and the loaded warrior is changed, which shows that the checker
    // also examines the campaign's own records.
    g.GetWarrior(5)->m_Health = 300;  // more life than a table row may give
    auto result = CheckGameData(g, BuiltInTables());
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].find("warrior 5: health is 300"), std::string::npos)
        << result.problems[0];
}

}  // namespace
}  // namespace valdane
