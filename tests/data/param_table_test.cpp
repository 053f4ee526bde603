/*
 * Checks how table text becomes records: which lines count, where fields end, and what happens
 * when a line is too short, too long or cut off. Most cases go through Read, which runs ParamTable
 * over a string and collects a fixed number of fields per record. The last case loads a real
 * CWarriorList to show that an empty number leaves the default in place.
 */
#include "data/param_table.h"

#include <gtest/gtest.h>

#include "core/big5_literal.h"
#include "data/warrior.h"
#include "fixtures.h"

namespace valdane {
namespace {

struct CRow {
    std::vector<std::string> fields;
};

// Reads every data line as its first n fields.
std::vector<CRow> Read(std::string_view text, int n) {
    std::vector<CRow> rows;
    // The callback pulls the fields itself, so n decides how far the cursor goes. An n larger than
    // the line's field count is how the cases below run past a line's end.
    ParamTable(text).ForEachRecord([&](CFieldCursor& c) {
        CRow r;
        for (int i = 0; i < n; ++i) r.fields.emplace_back(c.NextField());
        rows.push_back(r);
    });
    return rows;
}

TEST(ToIntTest, Cases) {
    struct Case {
        const char* field;
        bool stored;
        std::int32_t value;
    } cases[] = {
        {"12", true, 12}, {"12x", true, 12},   {"  -3", true, -3}, {"+7", true, 7},
        {"", false, 555}, {"abc", false, 555}, {"-", false, 555},  {"99999999999", true, INT32_MAX},
    };
    for (const auto& c : cases) {
        // The starting 555 reveals whether ToInt wrote anything: it must survive a field without
        // digits, while a number too large for 32 bits is stored as INT32_MAX.
        std::int32_t v = 555;
        EXPECT_EQ(ToInt(c.field, v), c.stored) << c.field;
        EXPECT_EQ(v, c.value) << c.field;
    }
}

TEST(ParamTableTest, HeaderLinesAndNegativeKeysAreNotRecords) {
    std::string header = std::string("　　名字,武力\r\n"_b5);
    // Of the four lines after the header, -1 has a negative key and "name" has no number as its
    // key, so two records remain.
    auto rows = Read(header + "0,a\r\n-1,skipped\r\nname,skipped\r\n1,b\r\n", 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields[1], "a");
    EXPECT_EQ(rows[1].fields[1], "b");
}

TEST(ParamTableTest, CarriageReturnsAreDroppedAnywhere) {
    auto rows = Read("h\r\n3,a\rb,c\r\n", 3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fields[1], "ab");
    EXPECT_EQ(rows[0].fields[2], "c");
}

TEST(ParamTableTest, SurplusFieldsAreIgnored) {
    auto rows = Read("h\n1,a,extra,more\n2,b\n", 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].fields[0], "2");
    EXPECT_EQ(rows[1].fields[1], "b");
}

TEST(ParamTableTest, ShortLineBorrowsFromTheNextLineWhichIsStillItsOwnRecord) {
    auto rows = Read("h\n1,a\n2,b,c\n", 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields[2], "2");  // the next line's key text
    EXPECT_EQ(rows[1].fields[0], "2");
    EXPECT_EQ(rows[1].fields[2], "c");
}

TEST(ParamTableTest, LastLineWithoutLineFeedAndTheEndOfText) {
    // Four fields are asked of a line that has two, so the last two reads start at the end of the
    // text.
    auto rows = Read("h\n1,a\n2,b", 4);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].fields[1], "b");
    EXPECT_EQ(rows[1].fields[2], "");  // past the end every field is empty
    EXPECT_EQ(rows[1].fields[3], "");
}

TEST(ParamTableTest, TextEndsAtTheFirstNul) {
    // The length 6 covers exactly "h\n1,a\n". The NUL is appended as a character because a string
    // literal added to the text would end at it.
    std::string text("h\n1,a\n", 6);
    text += '\0';
    text += "2,b\n";
    EXPECT_EQ(Read(text, 2).size(), 1u);
}

TEST(ParamTableTest, OverlongFieldIsCutNotOverrun) {
    std::string text = "h\n1," + std::string(3000, 'x') + ",next\n";
    auto rows = Read(text, 3);
    ASSERT_EQ(rows.size(), 1u);
    // One place of the buffer is not available to the text. The rest of the 3000 characters is
    // skipped up to the comma, so the following field still reads as "next".
    EXPECT_EQ(rows[0].fields[1].size(), CFieldCursor::kFieldBuffer - 1);
    EXPECT_EQ(rows[0].fields[2], "next");
}

TEST(ParamTableTest, EmptyNumericFieldKeepsTheRecordDefault) {
    testing::CFixtureTables tables;
    // Experience (column 26) empty, soldiers (12) empty: defaults 0 and 99.
    tables.Set(kTableWarriors,
               "h\n0,Ann,0,3,3,3,3,60,4,2,1,,5,4,4,50,40,1,2,0,0,0,0,0,,,0,,99,bio\n");
    CWarriorList list;
    list.Load({&tables, nullptr});
    ASSERT_EQ(list.Records().size(), 1u);
    const CWarrior& w = list.Records()[0];
    EXPECT_EQ(w.m_Experience, 0);
    EXPECT_EQ(w.m_Soldiers, 99);
    EXPECT_EQ(w.m_Profile, "bio");
}

}  // namespace
}  // namespace valdane
