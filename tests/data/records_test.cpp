/*
 * Builds small in-memory tables, loads them into the record lists, and checks how lists and
 * records look up, change and store their data. Table text starts with a heading line, goes into
 * CFixtureTables under its resource number, and must be set before Load, which turns the remaining
 * lines into records. Load also takes a picture loader, which is null where a test needs no
 * pictures. The fixture classes rebuild their tables for each test, so changes made to records do
 * not carry over. Rules that need no table are checked on bare records whose fields the test sets.
 * In id columns such as owner, member and neighbour, 999 stands for none.
 */
#include <gtest/gtest.h>

#include "core/big5_literal.h"
#include "core/random.h"
#include "data/army.h"
#include "data/country.h"
#include "data/item.h"
#include "data/mazic.h"
#include "data/persuade.h"
#include "data/soldier.h"
#include "data/warrior.h"
#include "fixtures.h"

namespace valdane {
namespace {

using testing::CFixtureImage;
using testing::CFixtureImages;
using testing::CFixtureTables;

// The two directions treat the counter differently. A rise sets it, so the surplus is lost: force
// 10 with counter 12 ends at -10, not 2. A fall adds the threshold of 10, so the surplus is kept:
// -15 becomes -5, even though force is already at its floor of 0. A counter of 9 is short of the
// threshold and changes nothing.
TEST(WarriorTest, GrowthSteps) {
    struct Case {
        int force, counter, wantForce, wantCounter;
    } cases[] = {
        {5, 10, 6, -10},    // a rise sets the counter to minus the threshold
        {5, -10, 4, 0},     // a fall gives the threshold back
        {10, 12, 10, -10},  // clamped at 10, counter spent all the same
        {0, -15, 0, -5},   {5, 9, 5, 9},
    };
    for (const auto& c : cases) {
        CWarrior w;
        w.m_Force = c.force;
        w.m_GrowForce = c.counter;
        w.ApplyGrowth();
        EXPECT_EQ(w.m_Force, c.wantForce) << c.force << "/" << c.counter;
        EXPECT_EQ(w.m_GrowForce, c.wantCounter) << c.force << "/" << c.counter;
    }
    // Each ability has its own threshold.
    CWarrior w;
    w.m_Intellect = w.m_Charm = w.m_Diplomacy = w.m_Loyalty = 5;
    // The thresholds show in the results: intellect rises at 8 and leaves -8, while diplomacy
    // falls at -5 and gets 5 back, ending at 0. Charm at 7 is still below its own threshold.
    // Swapping two thresholds would therefore break one of these checks.
    w.m_GrowIntellect = 8;
    w.m_GrowCharm = 7;
    w.m_GrowDiplomacy = -5;
    w.m_GrowLoyalty = 8;
    w.ApplyGrowth();
    EXPECT_EQ(w.m_Intellect, 6);
    EXPECT_EQ(w.m_GrowIntellect, -8);
    EXPECT_EQ(w.m_Charm, 5);
    EXPECT_EQ(w.m_Diplomacy, 4);
    EXPECT_EQ(w.m_GrowDiplomacy, 0);
    EXPECT_EQ(w.m_Loyalty, 6);
}

TEST(WarriorTest, MoraleDrift) {
    // Each pair is morale before and after. Morale moves at most 5 towards the band 30 to 50 and
    // stops at its edge: 100 becomes 95, but 53 stops at 50 and 28 at 30. Inside the band, edges
    // included, it stays put.
    const int cases[][2] = {{53, 50}, {51, 50}, {50, 50}, {30, 30}, {28, 30}, {10, 15}, {100, 95}};
    for (const auto& c : cases) {
        CWarrior w;
        w.m_Morale = c[0];
        w.MoraleDrift();
        EXPECT_EQ(w.m_Morale, c[1]) << c[0];
    }
}

TEST(WarriorTest, GaugeFromMoraleNeverAboveThree) {
    // Each row is morale, gauge before, gauge after. Morale 45 adds 1 and morale 30 adds nothing;
    // at 120 a gauge of 2 stops at 3. The limit applies only to the gain: a gauge already at 110
    // must stay there and not be cut down to 3.
    const int cases[][3] = {{70, 0, 3}, {45, 1, 2}, {120, 2, 3}, {30, 2, 2}, {100, 110, 110}};
    for (const auto& c : cases) {
        CWarrior w;
        w.m_Morale = c[0];
        w.m_WazaAwake = c[1];
        w.RaiseGaugeFromMorale();
        EXPECT_EQ(w.m_WazaAwake, c[2]) << c[0] << "/" << c[1];
    }
}

// Supplies a two-step promotion chain. The ids 0 and 1 are both below the record count, which
// CSoldierList::Find requires, so the promoted type can be looked up as well.
class TrainTroopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Type 0: maxima 7/7, promotes to 1. Type 1: final, attack max 8, defence max 6.
        tables.Set(kTableSoldiers, "h\n0,Skeletons,4,7,4,7,1\n1,Knights,5,8,5,6,999\n");
        soldiers.Load({&tables, nullptr});
    }
    CFixtureTables tables;
    CSoldierList soldiers;
};

// Ten points complete one training, which adds 1 to attack and defence and resets the progress to
// 0. From 5 the values go 6, 7, 8. At 7 they only equal the maxima of type 0, so promotion waits
// for the third training.
TEST_F(TrainTroopTest, PlayerPromotesOnlyAboveTheMaxima) {
    CWarrior w;
    w.m_SoldierType = 0;
    w.m_TroopAttack = w.m_TroopDefence = 5;
    for (int training = 1; training <= 3; ++training) {
        TrainTroop(&w, 10, true, soldiers);
        EXPECT_EQ(w.m_Training, 0);
        EXPECT_EQ(w.m_SoldierType, training < 3 ? 0 : 1) << training;
    }
    EXPECT_EQ(w.m_TroopAttack, 8);  // promotion keeps the values
}

// The third argument selects the player's rule or the computer's. With false, one training takes
// the values from 5 to 6, and the promotion comes at once although the maxima are 7.
TEST_F(TrainTroopTest, ComputerPromotesBelowTheMaxima) {
    CWarrior w;
    w.m_SoldierType = 0;
    w.m_TroopAttack = w.m_TroopDefence = 5;
    TrainTroop(&w, 10, false, soldiers);
    EXPECT_EQ(w.m_SoldierType, 1);
    EXPECT_EQ(w.m_TroopAttack, 6);
}

TEST_F(TrainTroopTest, FinalTypeIsLiftedToItsMaximaAndClamped) {
    CWarrior w;
    w.m_SoldierType = 1;
    w.m_TroopAttack = 3;
    w.m_TroopDefence = 10;
    // Progress adds up between calls: 4 is kept, and the next 6 completes the 10. Only then do the
    // values change, with attack going from 3 straight to the type's maximum of 8, while defence,
    // already above its maximum of 6, is not lowered to it.
    TrainTroop(&w, 4, true, soldiers);  // not yet complete
    EXPECT_EQ(w.m_Training, 4);
    TrainTroop(&w, 6, true, soldiers);
    EXPECT_EQ(w.m_TroopAttack, 8);
    EXPECT_EQ(w.m_TroopDefence, 10);  // 11 clamped
    EXPECT_EQ(w.m_Training, 0);
}

TEST(WarriorListTest, LookupsAgeingAndFigures) {
    CFixtureTables tables;
    std::string rows = "h\n";
    // The ids leave a gap at 3, which both the failed lookup and the early stop of Ageing depend
    // on. Id 250 is there for the figure of soldier type 0.
    for (int id : {0, 1, 2, 4, 250})
        rows += std::to_string(id) + ",W" + std::to_string(id) +
                ",0,1,1,1,1,50,1,1,0,10,0,1,1,50,40,0,0,0,0,0,0,0,,,0,,99," +
                (id < 239 ? "p\n" : "\n");
    tables.Set(kTableWarriors, rows);
    CWarriorList list;
    list.Load({&tables, nullptr});
    ASSERT_EQ(list.Records().size(), 5u);
    EXPECT_EQ(list.Find(999), nullptr);
    // Five records are loaded, so 3 would be a valid position; the lookup has to compare ids and
    // not use them as an index.
    EXPECT_EQ(list.Find(3), nullptr);
    EXPECT_EQ(list.FindByName(""), nullptr);
    EXPECT_EQ(list.FindByName("W4"), list.Find(4));
    EXPECT_EQ(list.SoldierTypeFigure(0), list.Find(250));
    list.Ageing();  // stops at the first id not present: 4 keeps its health
    EXPECT_EQ(list.Find(2)->m_Health, 49);
    EXPECT_EQ(list.Find(4)->m_Health, 50);
}

TEST(WarriorTest, SerializeKeepsTheStoredFieldOrder) {
    CWarrior w;
    w.m_Id = 7;
    w.m_IsRuler = 1;
    w.m_Name = "N";
    w.m_Force = 3;
    w.m_GrowLoyalty = -4;
    w.m_Profile = "P";
    CArchive out;
    w.Serialize(out);
    // The size comes to 136 bytes: 4 for the id, 4 for the ruler flag, 2 for the name, 104 for 26
    // integers, 2 for the profile and 20 for 5 more integers. Adding, removing or moving a stored
    // field changes this layout, and with it the reading of data already saved.
    const auto& b = out.Bytes();
    // id, ruler flag, then the name with its one-byte prefix, then force.
    ASSERT_EQ(b.size(), 4u + 4u + 2u + 26u * 4u + 2u + 5u * 4u);
    // Integers are stored low byte first, so a small value can be checked through its first byte
    // alone.
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[4], 1);
    EXPECT_EQ(b[8], 1);
    EXPECT_EQ(b[9], 'N');
    EXPECT_EQ(b[10], 3);
    CWarrior back;
    CArchive in(b);
    back.Serialize(in);
    EXPECT_EQ(back.m_Name, "N");
    EXPECT_EQ(back.m_Profile, "P");
    EXPECT_EQ(back.m_GrowLoyalty, -4);
    // Neither warrior sets this field, so 99 is the value a new CWarrior starts with.
    EXPECT_EQ(back.m_WazaVoice, 99);
    // Nothing left over means that reading takes exactly the bytes that writing produced; the same
    // Serialize does both, depending on how the archive was made.
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(LineTablesTest, LookupsStayInRange) {
    std::vector<std::string_view> phrases(13 * 26, "p"), situations(6 * 13 * 25, "s"),
        months(13 * 12 * 2, "m");
    // Phrases are stored by dialogue type, 26 to each, so type 2, phrase 22 is at index 74.
    // Situation lines go by situation, then type, then line: (4 * 13 + 2) * 25 + 3 = 1353.
    phrases[2 * 26 + 22] = "month announcement";
    situations[(4 * 13 + 2) * 25 + 3] = "end commands?";
    CDialogueTables d{phrases, situations, months, {}};
    CLineTables lines(&d);
    CWarrior w;
    w.m_Dialogue = 2;
    EXPECT_EQ(lines.Phrase(&w, 22), "month announcement");
    EXPECT_EQ(lines.SituationLine(&w, 4, 3), "end commands?");
    // Each index needs its own range check, since a check on the array size is not enough. Phrase
    // 26 of type 2 would be index 78, which is inside the array but belongs to type 3.
    EXPECT_EQ(lines.Phrase(&w, 26), "");
    EXPECT_EQ(lines.SituationLine(&w, 6, 0), "");
    EXPECT_EQ(lines.SituationLine(&w, 0, 25), "");
    EXPECT_EQ(lines.Phrase(nullptr, 0), "");
    // Months count from 1 to 12, so 0 is out of range and 12 is valid.
    EXPECT_EQ(lines.MonthLine(&w, 0), "");
    EXPECT_EQ(lines.MonthLine(&w, 12), "m");
    w.m_Dialogue = 13;
    EXPECT_EQ(lines.Phrase(&w, 0), "");
}

// Three countries that border one another, split between two factions, plus a fourth record whose
// id 40 exceeds the record count. That one has no owner and no neighbours, so it stays out of the
// power and border results.
class CountryListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string rows = "h\n";
        // Countries 0..2 in a row; 0 and 1 belong to faction 5, 2 to faction 6. Key colours:
        // 0 black, 1 red (0x0000FF), 2 green.
        const char* rgb[] = {"0,0,0", "255,0,0", "0,255,0"};
        const char* neighbours[] = {"1,2,999,999,999,999", "0,2,999,999,999,999",
                                    "1,0,999,999,999,999"};
        const int owners[] = {5, 5, 6};
        const int power[] = {6000, 5000, 10};
        for (int i = 0; i < 3; ++i)
            rows += std::to_string(i) + ",K" + std::to_string(i) + ",10," +
                    std::to_string(power[i]) + ",50,1,2,3,4," + neighbours[i] +
                    ",0,1,2,999,999,999,999,999," + std::to_string(owners[i]) + ",1," +
                    std::to_string(100 * i) + ",20,5,6," + rgb[i] + ",,2\n";
        rows +=
            "40,Stray,10,10,50,1,2,3,4,999,999,999,999,999,999,0,1,2,999,999,999,999,999,"
            "999,1,0,0,0,0,0,0,9,,1\n";
        tables.Set(kTableCountries, rows);
    }
    CFixtureTables tables;
};

TEST_F(CountryListTest, LoadsColumnsAndLooksUp) {
    CCountryList list;
    ASSERT_TRUE(list.Load({&tables, nullptr}));
    ASSERT_EQ(list.Records().size(), 4u);
    CCountry* k = list.Find(1);
    ASSERT_NE(k, nullptr);
    // Red is in the lowest byte and blue in the third, so the columns 255,0,0 give 0x0000FF and
    // the stray country's 0,0,9 gives 0x090000.
    EXPECT_EQ(k->m_KeyColor, 0x0000FF);
    EXPECT_EQ(k->m_Produce[3], 4);
    EXPECT_EQ(k->m_FlagPos, (CPoint{5, 6}));
    EXPECT_EQ(k->m_SdPlace, 2);
    EXPECT_EQ(list.Records()[3].m_KeyColor, 0x090000);
    // An id must be below the number of countries, even when a record carries it.
    EXPECT_EQ(list.Find(40), nullptr);
    EXPECT_EQ(list.Find(999), nullptr);
    // Cells are 110 by 106, ten to a row: 39 is column 9, row 3, hence 990 and 318. Four rows make
    // 40 cells, so 40 yields an empty rectangle.
    EXPECT_EQ(list.ShapeCell(39), CRect::FromSize(990, 318, 110, 106));
    EXPECT_TRUE(list.ShapeCell(40).IsEmpty());
    EXPECT_EQ(list.ShapeRect(2), CRect::FromSize(200, 20, 110, 106));
    EXPECT_EQ(TerrainName(5), std::string("山岳"_b5));
    EXPECT_EQ(TerrainName(6), "");
}

TEST_F(CountryListTest, PowerOwnershipAndBorders) {
    CCountryList list;
    list.Load({&tables, nullptr});
    CArmy five, six, none;
    five.m_Id = 5;
    six.m_Id = 6;
    none.m_Id = 7;
    EXPECT_EQ(list.TotalPower(&five), 10000);  // 11000 capped
    EXPECT_EQ(list.TotalPower(nullptr), 0);
    EXPECT_EQ(list.CountOwned(&five), 2);
    // Countries 0 and 1 both border 2, which is listed once, and the faction's own countries are
    // left out. For faction 6 the result keeps the neighbour order of the table, 1 before 0.
    EXPECT_EQ(list.BorderCountries(&five), std::vector<int>{2});
    EXPECT_EQ(list.BorderCountries(&six), (std::vector<int>{1, 0}));
    EXPECT_TRUE(list.BorderCountries(&none).empty());
    // Faction 6 still owns country 2 here, so it is the destroyed state alone that empties the
    // list.
    six.m_State = CArmy::kDestroyed;
    EXPECT_TRUE(list.BorderCountries(&six).empty());
    list.ReleaseOwned(&five);
    EXPECT_EQ(list.CountOwned(&five), 0);
    EXPECT_EQ(list.Find(0)->m_Owner, 999);
}

TEST_F(CountryListTest, HitTestByKeyColour) {
    CFixtureImages images;
    // The three sheets are 1100 by 424, exactly the ten by four cells that ShapeCell addresses.
    images.pictures["kuni_blue"] = images.pictures["kuni_yellow"] = images.pictures["kuni_red"] =
        [] { return std::make_unique<CFixtureImage>(1100, 424, 0xFF00FF); };
    images.pictures["checkmap"] = [] {
        auto map = std::make_unique<CFixtureImage>(4, 1, 0x123456);  // the sea
        map->Set(1, 0, 0x0000FF);
        map->Set(2, 0, 0x000000);
        return map;
    };
    CCountryList list;
    ASSERT_TRUE(list.Load({&tables, &images}));
    // The pixel of the check map is compared with the key colours. The sea matches no country and
    // gives 999, as does a point outside the 4 by 1 map.
    EXPECT_EQ(list.CountryAt(0, 0), 999);
    EXPECT_EQ(list.CountryAt(1, 0), 1);
    EXPECT_EQ(list.CountryAt(2, 0), 0);  // the first country whose key colour is black
    EXPECT_EQ(list.CountryAt(9, 9), 999);
}

// A failed Load leaves neither the sheet that was found nor the records, so callers do not see a
// half-filled list. The same list can then be loaded again.
TEST_F(CountryListTest, MissingSheetReleasesEverything) {
    CFixtureImages images;
    images.pictures["kuni_blue"] = [] { return std::make_unique<CFixtureImage>(1, 1, 0); };
    CCountryList list;
    EXPECT_FALSE(list.Load({&tables, &images}));
    EXPECT_EQ(list.Sheet(0), nullptr);
    EXPECT_TRUE(list.Records().empty());
    // Without a picture loader at all the table still loads.
    EXPECT_TRUE(list.Load({&tables, nullptr}));
    EXPECT_EQ(list.CountryAt(0, 0), 999);
}

// Faction 0 carries the main cases: member 77 has no warrior record, and ally 2 is destroyed.
// Warrior n has 100 * n soldiers, so a sum shows which warriors were counted.
class ArmyListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto row = [](int id, const std::string& members, int state, const std::string& rel) {
            std::string r = std::to_string(id) + ",F" + std::to_string(id) +
                            ",Line one#nline two," + members + "," + std::to_string(state) +
                            ",1,2,999,999,1,10,20,30,40";
            // Relations missing from the short string become 0, so each row still has its 40
            // columns and the event columns after them stay in place.
            for (int j = 0; j < 40; ++j)
                r += j < static_cast<int>(rel.size()) && rel[j] == '1' ? ",1" : ",0";
            for (int j = 0; j < 13; ++j) r += j == 0 ? "," + std::to_string(id) : ",999";
            return r + "\n";
        };
        tables.Set(kTableFactions, "h\n" + row(0, "1,2,77,999,999,999,999,999,999,999", 0, "0111") +
                                       row(1, "999,999,999,999,999,999,3,999,4,999", 0, "1") +
                                       row(2, "5,999,999,999,999,999,999,999,999,999", 2, "1") +
                                       row(3, "6,999,999,999,999,999,999,999,999,999", 0, "1"));
        std::string w = "h\n";
        for (int id = 1; id <= 6; ++id)
            w += std::to_string(id) + ",W,0,1,1,1,1,50,1,1,0," + std::to_string(100 * id) +
                 ",0,1,1,50,0,0,0,0,0,0,0,0,,,0,,99,p\n";
        tables.Set(kTableWarriors, w);
        armies.Load({&tables, nullptr});
        warriors.Load({&tables, nullptr});
    }
    CFixtureTables tables;
    CArmyList armies;
    CWarriorList warriors;
};

TEST_F(ArmyListTest, LoadConvertsProfileBreaks) {
    ASSERT_EQ(armies.Records().size(), 4u);
    CArmy* a = armies.Find(0);
    EXPECT_EQ(a->m_Profile, "Line one \nline two");
    EXPECT_EQ(a->m_Stock[3], 40);
    EXPECT_EQ(a->CurrencyAmount(), 20);
    EXPECT_EQ(a->CurrencyName(), std::string("寶玉"_b5));
    EXPECT_EQ(a->m_EventTable[0], 0);
    // The post depends on the id: 1 and 2 are named in the faction's own columns and get their
    // titles, and another id gets the general one, even 77, which has no warrior record.
    EXPECT_EQ(a->PostName(1), std::string("君主"_b5));
    EXPECT_EQ(a->PostName(2), std::string("軍師"_b5));
    EXPECT_EQ(a->PostName(77), std::string("武將"_b5));
    // Slots are counted from the member array alone, so 77 counts here, while MemberCount below
    // checks the warrior list and gives 2.
    EXPECT_EQ(a->SlotCount(), 3);
    EXPECT_EQ(a->SlotOf(77), 2);
    EXPECT_EQ(a->SlotOf(5), -1);
    EXPECT_EQ(armies.FindByName(""), nullptr);
    EXPECT_EQ(armies.FindByName("F3"), armies.Find(3));
}

TEST_F(ArmyListTest, CountsOnlyExistingWarriorsAndLivingAllies) {
    CArmy* a = armies.Find(0);
    EXPECT_EQ(armies.TotalSoldiers(a, warriors), 300);  // warrior 77 does not exist
    EXPECT_EQ(armies.MemberCount(a, warriors), 2);
    EXPECT_EQ(armies.TotalSoldiers(nullptr, warriors), 0);
    // Allied with 1, 2 and 3, but 2 is destroyed.
    EXPECT_EQ(armies.AllyCount(a), 2);
}

// Slots 0 to 4 and 5 to 9 are packed separately, each keeping its order: 1 and 2 move to the front
// of the first half, 5 and 6 to the front of the second. When the first half is empty, the first
// member of the second moves to slot 0, and the rest pack from slot 5.
TEST_F(ArmyListTest, CompactMembers) {
    struct Case {
        std::vector<int> before, after;
    } cases[] = {
        {{999, 999, 999, 999, 999, 999, 3, 999, 4, 999},
         {3, 999, 999, 999, 999, 4, 999, 999, 999, 999}},
        {{999, 1, 999, 2, 999, 999, 999, 5, 999, 6}, {1, 2, 999, 999, 999, 5, 6, 999, 999, 999}},
        {{999, 999, 999, 999, 999, 999, 999, 999, 999, 999},
         {999, 999, 999, 999, 999, 999, 999, 999, 999, 999}},
    };
    for (const auto& c : cases) {
        CArmy a;
        std::copy(c.before.begin(), c.before.end(), a.m_Members);
        a.CompactMembers();
        EXPECT_EQ(std::vector<int>(a.m_Members, a.m_Members + 10), c.after);
    }
}

TEST_F(ArmyListTest, FlagCells) {
    // Flags are 23 by 15, five to a row: 7 is column 2, row 1, hence 46 and 15. The 40 factions
    // fill eight rows, and the flag for 999 starts the ninth at 120. Other ids get an empty
    // rectangle.
    EXPECT_EQ(armies.FlagCell(7), CRect::FromSize(46, 15, 23, 15));
    EXPECT_EQ(armies.FlagCell(999), CRect::FromSize(0, 120, 23, 15));
    EXPECT_TRUE(armies.FlagCell(40).IsEmpty());
    EXPECT_TRUE(armies.FlagCell(-1).IsEmpty());
}

TEST_F(ArmyListTest, SerializeWritesArraysAsInts) {
    CArmy* a = armies.Find(1);
    CArchive out;
    a->Serialize(out);
    std::string profile = a->m_Profile;
    EXPECT_EQ(out.Bytes().size(), 4u + 3u + 1u + profile.size() + 4u * (10 + 6 + 4 + 40 + 13));
    CArmy back;
    CArchive in(out.Bytes());
    back.Serialize(in);
    // Member 3 is still in slot 6, so neither loading nor storing packs the slots.
    EXPECT_EQ(back.m_Members[6], 3);
    EXPECT_EQ(back.m_Relation[0], 1);
    EXPECT_EQ(back.m_EventTable[0], 1);
}

TEST(ItemTest, EffectsOfTheThreeKinds) {
    CFixtureTables tables;
    tables.Set(kTableItems,
               "h\n0,Ring,t,0,2,0,0,0,0,999\n3,Seal,t,0,0,0,0,2,0,999\n"
               "5,Scale,t,2,999,999,999,999,999,999\n6,Scroll,t,1,999,999,999,999,999,1\n");
    CItemList items;
    items.Load({&tables, nullptr});
    ASSERT_EQ(items.Records().size(), 4u);
    CWarrior w;
    w.m_Force = 9;
    w.m_Diplomacy = 4;
    // The ring gives 2, but force stops at 10 when starting from 9.
    items.Find(0)->ApplyTo(&w);
    EXPECT_EQ(w.m_Force, 10);
    EXPECT_EQ(items.Find(3)->EffectName(), std::string("外交"_b5));
    EXPECT_EQ(items.Find(3)->EffectAmount(), 2);
    EXPECT_EQ(items.Find(3)->CurrentValue(&w), 4);
    // All amounts 999: the force amount is the first non-zero one.
    EXPECT_EQ(items.Find(5)->EffectName(), std::string("武力"_b5));
    items.Find(5)->ApplyTo(&w);  // only ability items apply
    EXPECT_EQ(w.m_Diplomacy, 4);
    w.m_TroopAttack = 3;
    w.m_TroopDefence = 12;
    // Attack and defence are raised to at least 10 but not lowered, so 3 becomes 10 and 12 stays.
    CItem::ApplySoldierItem(&w);
    EXPECT_EQ(w.m_SoldierType, 19);
    EXPECT_EQ(w.m_TroopAttack, 10);
    EXPECT_EQ(w.m_TroopDefence, 12);
    CItem blank;
    blank.m_WazaGrade = 0;
    // With no amount set there is no effect to name, and -1 tells this apart from a real amount.
    EXPECT_EQ(blank.EffectName(), "");
    EXPECT_EQ(blank.EffectAmount(), -1);
}

TEST(SoldierListTest, FindNeedsAnIdBelowTheCount) {
    CFixtureTables tables;
    std::string rows = "h\n";
    for (int id = 0; id < 31; ++id) rows += std::to_string(id) + ",T,1,2,3,4,999\n";
    rows += "31,Extra,1,2,3,4,999\n";
    tables.Set(kTableSoldiers, rows);
    CSoldierList list;
    list.Load({&tables, nullptr});
    ASSERT_EQ(list.Records().size(), 32u);
    EXPECT_NE(list.Find(30), nullptr);
    EXPECT_EQ(list.Find(32), nullptr);
    EXPECT_EQ(list.Find(999), nullptr);
    EXPECT_EQ(list.FindByName("Extra")->m_Id, 31);
}

// Both ids are part of the key, and their order matters: 10 and 20 each occur in two rows, and the
// reversed pair 20, 10 finds nothing.
TEST(PersuadeListTest, ScriptFor) {
    CFixtureTables tables;
    tables.Set(kTablePersuade, "h\n10,20,1\n10,21,2\n11,20,3\n");
    CPersuadeList list;
    list.Load({&tables, nullptr});
    EXPECT_EQ(list.ScriptFor(10, 21), 2);
    EXPECT_EQ(list.ScriptFor(11, 20), 3);
    EXPECT_EQ(list.ScriptFor(20, 10), -1);
}

TEST(MazicListTest, RandomOfLevelDrawsUntilTheLevelMatches) {
    CFixtureTables tables;
    tables.Set(kTableTechniques, "h\n1,A,1\n2,B,2\n3,C,1\n");
    CMazicList list;
    list.Load({&tables, nullptr});
    CFixedClock clock(0);
    CRandomScope scope(1, &clock);
    // Only one of the three techniques has level 2, so a draw that ignored the level could hit it
    // by luck once, but hardly twenty times in a row.
    for (int i = 0; i < 20; ++i) {
        CMazic* m = list.RandomMazicOfLevel(2);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_Id, 2);
    }
    EXPECT_EQ(list.RandomMazicOfLevel(3), nullptr);  // no such level: no endless draw
}

}  // namespace
}  // namespace valdane
