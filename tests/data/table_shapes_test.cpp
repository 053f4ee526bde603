#include "data/table_shapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "data/army.h"
#include "data/country.h"
#include "data/item.h"
#include "data/mazic.h"
#include "data/persuade.h"
#include "data/soldier.h"
#include "data/war_tables.h"
#include "data/warrior.h"
#include "fixtures.h"

namespace valdane {
namespace {

using testing::CFixtureTables;

TEST(TableShapesTest, EveryTableIsWellFormed) {
    std::set<int> ids;
    // Shared by both loops below, so a source file claimed by a line table may not appear among
    // the parameter tables either.
    std::set<std::string_view> files;
    for (const CTableShape* s : kParamTables) {
        SCOPED_TRACE(s->file);
        EXPECT_TRUE(ids.insert(s->id).second) << "resource number used twice";
        EXPECT_TRUE(files.insert(s->file).second) << "source file used twice";
        // A title given twice would hide a swap of those two columns.
        std::set<std::string_view> titles(s->columns.begin(), s->columns.end());
        EXPECT_EQ(titles.size(), s->columns.size()) << "a column title is used twice";
        // Starting at 1 leaves tables with no range or a single one unchecked here. Together with
        // the first <= last check below, this makes the ranges ascending and disjoint: 1-5
        // followed by 5-9 fails, because 5 is not greater than 5.
        for (size_t i = 1; i < s->keys.size(); ++i)
            EXPECT_GT(s->keys[i].first, s->keys[i - 1].last) << "key ranges out of order";
        for (const auto& r : s->keys) EXPECT_LE(r.first, r.last);
    }
    for (const CLinesShape* s : kLineTables) {
        SCOPED_TRACE(s->name);
        auto titles = s->Titles();
        EXPECT_EQ(std::set<std::string_view>(titles.begin(), titles.end()).size(), titles.size());
        // A line table may be spread over several files, so the file names are checked one by one
        // and the failing name is printed.
        for (const auto& f : s->files) EXPECT_TRUE(files.insert(f).second) << f;
    }
}

TEST(TableShapesTest, CompareHeaderNamesTheColumnAtFault) {
    static constexpr std::string_view kTitles[] = {"編號", "姓名", "武力"};
    struct CCase {
        const char* header;
        std::vector<std::string> messages;
    };
    // Two swapped titles give two messages, and each names the column where the found title
    // belongs. An unknown title gets no such hint. An empty header still counts as one column with
    // an empty title, so column 1 is reported as wrongly titled and only columns 2 and 3 as
    // missing.
    const CCase cases[] = {
        {"編號,姓名,武力", {}},
        // Blanks around a title, ASCII or full-width, and the line's carriage return.
        {"　　編號, 姓名 ,武力\r", {}},
        {"編號,武力,姓名",
         {"column 2 is titled '武力', expected '姓名' ('武力' belongs in column 3)",
          "column 3 is titled '姓名', expected '武力' ('姓名' belongs in column 2)"}},
        {"編號,名字,武力", {"column 2 is titled '名字', expected '姓名'"}},
        {"編號,姓名", {"column 3 '武力' is missing from the header"}},
        {"編號,姓名,武力,智力", {"column 4 '智力' is not a column of this table, which has 3"}},
        {"",
         {"column 1 is titled '', expected '編號'", "column 2 '姓名' is missing from the header",
          "column 3 '武力' is missing from the header"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::vector<std::string> got;
        for (const auto& m : CompareHeader(kTitles, c.header)) {
            // The number stored in the message object must agree with the one in its text, counted
            // from 1.
            EXPECT_EQ(m.message.rfind("column " + std::to_string(m.column) + " ", 0), 0u);
            got.push_back(m.message);
        }
        EXPECT_EQ(got, c.messages);
    }
}

// A table of one row whose every field holds its own column number, then a row that would
// lend its key to a loader reading more fields than the table has.
std::string NumberedTable(const CTableShape& s) {
    // The first line stands in for the header. A shape of three columns gives the lines h, then
    // 0,1,2, then 999.
    std::string t = "h\n";
    for (int c = 0; c < s.Columns(); ++c) t += (c ? "," : "") + std::to_string(c);
    return t + "\n999\n";
}

template <typename List>
List Loaded(const CTableShape& s) {
    // The tables live only for this call, and the second member of the context is null, so a
    // loader used here has to manage with the table text alone. A row that was refused shows up
    // later as an empty list.
    CFixtureTables tables;
    tables.Set(s.id, NumberedTable(s));
    List list;
    list.Load({&tables, nullptr});
    return list;
}

template <typename List, typename Read>
std::function<std::string()> Field(const CTableShape& s, Read f) {
    // The load is put off until the case runs. The shape is captured by reference and must outlive
    // the returned function, which holds for the kShape constants passed below.
    return [&s, f] {
        const List list = Loaded<List>(s);
        // Only the first record counts, as it comes from the numbered row. An empty list gives a
        // text that can't equal a column number, so the case fails without touching front().
        return list.Records().empty() ? std::string("(no record)") : f(list.Records().front());
    };
}

// Widening to 64 bits lets fields of different integer types print as plain decimal numbers,
// comparable with the column index as text.
std::string N(std::int64_t v) { return std::to_string(v); }

// The same for the war's tables, which load into fixed arrays by key: row 0 of the table.
template <typename Load, typename Read>
std::function<std::string()> WarField(const CTableShape& s, Load load, Read f) {
    return [&s, load, f] {
        CFixtureTables tables;
        tables.Set(s.id, NumberedTable(s));
        return f(load(tables)[0]);
    };
}

// Each loader reads the column its title names, up to the table's last one: a loader that
// reads one field too few or too many, or a title moved away from its field, shows here.
TEST(TableShapesTest, LoadersReadTheColumnsTheirTitlesName) {
    struct CCase {
        const CTableShape* shape;
        std::string_view title;
        std::function<std::string()> read;
    };
    const CCase cases[] = {
        {&kShapeWarriors, "武力",
         Field<CWarriorList>(kShapeWarriors, [](const CWarrior& w) { return N(w.m_Force); })},
        {&kShapeWarriors, "所屬",
         Field<CWarriorList>(kShapeWarriors, [](const CWarrior& w) { return N(w.m_Army); })},
        {&kShapeWarriors, "技能語音",
         Field<CWarriorList>(kShapeWarriors, [](const CWarrior& w) { return N(w.m_WazaVoice); })},
        {&kShapeWarriors, "簡介",
         Field<CWarriorList>(kShapeWarriors, [](const CWarrior& w) { return w.m_Profile; })},
        {&kShapeCountries, "領主",
         Field<CCountryList>(kShapeCountries, [](const CCountry& k) { return N(k.m_Owner); })},
        {&kShapeCountries, "色藍",
         Field<CCountryList>(kShapeCountries,
                             [](const CCountry& k) { return N(k.m_KeyColor >> 16 & 0xFF); })},
        {&kShapeCountries, "登場方向",
         Field<CCountryList>(kShapeCountries, [](const CCountry& k) { return N(k.m_SdPlace); })},
        {&kShapeFactions, "君主",
         Field<CArmyList>(kShapeFactions, [](const CArmy& a) { return N(a.m_Ruler); })},
        {&kShapeFactions, "保留2",
         Field<CArmyList>(kShapeFactions, [](const CArmy& a) { return N(a.m_EventTable[12]); })},
        {&kShapeTechniques, "屬性",
         Field<CMazicList>(kShapeTechniques, [](const CMazic& m) { return N(m.m_Attribute); })},
        {&kShapeTechniques, "說明",
         Field<CMazicList>(kShapeTechniques, [](const CMazic& m) { return m.m_Text; })},
        {&kShapeSoldiers, "上級兵種",
         Field<CSoldierList>(kShapeSoldiers, [](const CSoldier& s) { return N(s.m_UpperClass); })},
        {&kShapeSoldiers, "抗無",
         Field<CSoldierList>(kShapeSoldiers, [](const CSoldier& s) { return N(s.m_Resist[11]); })},
        {&kShapeItems, "說明",
         Field<CItemList>(kShapeItems, [](const CItem& i) { return i.m_Text; })},
        {&kShapeItems, "技能等級",
         Field<CItemList>(kShapeItems, [](const CItem& i) { return N(i.m_WazaGrade); })},
        {&kShapePersuade, "被說服者",
         Field<CPersuadeList>(kShapePersuade, [](const CPersuade& p) { return N(p.m_Persuaded); })},
        {&kShapePersuade, "劇本",
         Field<CPersuadeList>(kShapePersuade, [](const CPersuade& p) { return N(p.m_Script); })},
        {&kShapeReinforcements, "技能",
         WarField(kShapeReinforcements, LoadReinforcements,
                  [](const CReinforcementEntry& e) { return N(e.waza); })},
        {&kShapeReinforcements, "武將",
         WarField(kShapeReinforcements, LoadReinforcements,
                  [](const CReinforcementEntry& e) { return N(e.warrior); })},
        {&kShapeEncounters, "武將乙",
         WarField(kShapeEncounters, LoadEncounters,
                  [](const CEncounterPair& p) { return N(p.second); })},
    };
    std::set<const CTableShape*> lastColumnRead;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape->file) + " " + std::string(c.title));
        int column = c.shape->Column(c.title);
        ASSERT_GE(column, 0) << "no such column";
        EXPECT_EQ(c.read(), std::to_string(column));
        if (column == c.shape->Columns() - 1) lastColumnRead.insert(c.shape);
    }
    // The picture catalogue is read by the picture catalogue's own loader, outside game data;
    // the technique art tables refer to each other and have their own case in
    // technique_art_test; the encounters' last column tells the script writers who the two
    // warriors are to each other and is not read by the game.
    for (const CTableShape* s : kParamTables) {
        bool read = s == &kShapeImages || s == &kShapeTechniqueArt || s == &kShapeEffectSheets ||
                    s == &kShapeEffectFrames || s == &kShapeEncounters || lastColumnRead.count(s);
        EXPECT_TRUE(read) << s->file << ": no case reads the last column";
    }
}

}  // namespace
}  // namespace valdane
