// The war's compiled-in content: the reinforcement and encounter tables and the lines every
// dialogue style speaks on the war's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "campaign/game_main.h"
#include "core/big5.h"
#include "data/war_lines.h"
#include "data/war_tables.h"

namespace valdane {
namespace {

// A line split at its "#n" breaks, each piece counted in characters.
std::vector<size_t> PieceLengths(std::string_view big5) {
    std::vector<size_t> pieces;
    for (size_t start = 0;;) {
        size_t brk = big5.find("#n", start);
        std::string_view piece = big5.substr(start, brk == big5.npos ? brk : brk - start);
        pieces.push_back(Big5ToCodePoints(piece).size());
        if (brk == big5.npos) break;
        start = brk + 2;
    }
    return pieces;
}

struct CLineLimit {
    size_t chars;   // at most, without the breaks
    size_t breaks;  // at most
    size_t piece;   // characters of one piece between breaks, at most
};

CLineLimit LimitOf(EWarLine line) {
    switch (line) {
        // Shown after "地形是<terrain>" and "現在是<weather>" on one line.
        case EWarLine::TerrainClosing:
        case EWarLine::WeatherClosing:
            return {8, 0, 8};
        // The face-to-face box takes about 22 characters of the 16-px font a line, 40 in all.
        case EWarLine::Challenge:
        case EWarLine::Answer:
            return {40, 1, 22};
        default:
            return {40, 2, 40};
    }
}

TEST(WarLines, EveryStyleSpeaksEveryLineWithinItsBox) {
    for (int style = 0; style < kDialogueStyles; ++style) {
        for (int l = 0; l < static_cast<int>(EWarLine::Count); ++l) {
            SCOPED_TRACE("style " + std::to_string(style) + ", line " + std::to_string(l));
            auto line = static_cast<EWarLine>(l);
            std::string_view text = WarLine(line, style);
            ASSERT_FALSE(text.empty());
            std::u32string chars = Big5ToCodePoints(text);
            EXPECT_EQ(std::count(chars.begin(), chars.end(), U'\uFFFD'), 0) << "not Big5";
            // A comma joins clauses; the enumeration comma is for lists, which war lines
            // do not have.
            EXPECT_EQ(std::count(chars.begin(), chars.end(), U'、'), 0) << Big5ToUtf8(text);
            auto pieces = PieceLengths(text);
            CLineLimit limit = LimitOf(line);
            size_t total = 0;
            for (size_t p : pieces) {
                EXPECT_GT(p, 0u) << "an empty piece around a break: " << Big5ToUtf8(text);
                EXPECT_LE(p, limit.piece) << Big5ToUtf8(text);
                total += p;
            }
            EXPECT_LE(total, limit.chars) << Big5ToUtf8(text);
            EXPECT_LE(pieces.size() - 1, limit.breaks) << Big5ToUtf8(text);
        }
    }
}

TEST(WarLines, EachStyleHasItsOwnVoice) {
    // A line copied from another style would put one speaker's words in another's mouth.
    std::map<std::string_view, std::pair<int, int>> seen;
    for (int style = 0; style < kDialogueStyles; ++style)
        for (int l = 0; l < static_cast<int>(EWarLine::Count); ++l) {
            auto [it, fresh] =
                seen.emplace(WarLine(static_cast<EWarLine>(l), style), std::make_pair(style, l));
            EXPECT_TRUE(fresh) << "style " << style << " line " << l << " repeats style "
                               << it->second.first << " line " << it->second.second;
        }
    // The demons' set is not the old soldier's.
    for (int l = 0; l < static_cast<int>(EWarLine::Count); ++l)
        EXPECT_NE(WarLine(static_cast<EWarLine>(l), 12), WarLine(static_cast<EWarLine>(l), 0));
}

TEST(WarLines, AStyleOutOfRangeReadsTheFirstAndAnUnknownLineIsEmpty) {
    for (int style : {-1, 13, 999})
        EXPECT_EQ(WarLine(EWarLine::GreetField, style), WarLine(EWarLine::GreetField, 0));
    EXPECT_TRUE(WarLine(EWarLine::Count, 0).empty());
    EXPECT_TRUE(WarLine(static_cast<EWarLine>(-1), 0).empty());
}

TEST(WarTables, TheReinforcementsAreTheTwentyThreeHelpers) {
    const CReinforcementEntry want[] = {
        {1, 0, 1},     {2, 79, 2},    {3, 72, 3},      {4, 70, 9},     {22, 0, 22},
        {29, 60, 29},  {41, 67, 41},  {45, 0, 45},     {51, 86, 51},   {58, 3, 58},
        {61, 0, 61},   {65, 73, 65},  {69, 84, 69},    {72, 0, 72},    {82, 22, 82},
        {86, 6, 86},   {90, 3, 90},   {100, 80, 100},  {101, 65, 101}, {116, 144, 116},
        {127, 0, 127}, {128, 0, 128}, {143, 143, 134},
    };
    auto got = BuiltInReinforcements();
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE("entry " + std::to_string(k));
        EXPECT_EQ(got[k].script, want[k].script);
        EXPECT_EQ(got[k].waza, want[k].waza);
        EXPECT_EQ(got[k].warrior, want[k].warrior);
    }
}

TEST(WarTables, EncountersHoldTheirStoryRowsAndPairWarriorsOfTheGameOnce) {
    auto table = BuiltInEncounters();
    ASSERT_EQ(table.size(), static_cast<size_t>(kEncounterPairs));
    std::map<int, std::pair<int, int>> story = {
        {0, {0, 29}},   {1, {0, 116}},   {35, {29, 25}},   {44, {58, 61}},
        {174, {96, 0}}, {240, {181, 0}}, {322, {75, 211}},
    };
    for (int k = 0; k < 6; ++k) story[299 + k] = {128, 290 + k};
    for (const auto& [k, pair] : story) {
        EXPECT_EQ(table[static_cast<size_t>(k)].first, pair.first) << "encounter " << k;
        EXPECT_EQ(table[static_cast<size_t>(k)].second, pair.second) << "encounter " << k;
        EXPECT_EQ(FindEncounter(table, pair.second, pair.first), k) << "found from either side";
    }
    CGameMain game;
    ASSERT_TRUE(game.InitCampaign());
    std::set<std::pair<int, int>> met;
    for (size_t k = 0; k < table.size(); ++k) {
        SCOPED_TRACE("encounter " + std::to_string(k));
        const CEncounterPair& p = table[k];
        EXPECT_NE(game.GetWarrior(p.first), nullptr);
        EXPECT_NE(game.GetWarrior(p.second), nullptr);
        EXPECT_NE(p.first, p.second);
        EXPECT_TRUE(met.insert(std::minmax(p.first, p.second)).second) << "a pair that never plays";
        EXPECT_EQ(FindEncounter(table, p.first, p.second), static_cast<int>(k));
    }
}

// Tables handed over as text, as the program's own are.
class CTextTables final : public ITableSource {
  public:
    std::map<int, std::string> tables;
    std::optional<std::string_view> Open(int id) const override {
        auto it = tables.find(id);
        if (it == tables.end()) return std::nullopt;
        return std::string_view(it->second);
    }
};

TEST(WarTables, ADamagedTableLosesOnlyTheEntriesItDoesNotHold) {
    CTextTables tables;
    // Row 1 is missing, a key beyond the table and a line without a key are skipped, row 3's
    // warrior is not a number and a row given twice is read twice (the later wins).
    tables.tables[kTableEncounters] = "h\n0,5,6,x\n2,7\n9999,1,2,x\nabc,3,4\n3,8,nine,x\n2,7,9,x\n";
    tables.tables[kTableReinforcements] = "h\n0,1,0,1\n22,143,143,134\n-4,9,9,9\n";
    CEncounterTable enc = LoadEncounters(tables);
    EXPECT_EQ(enc[0].first, 5);
    EXPECT_EQ(enc[0].second, 6);
    EXPECT_EQ(enc[1].first, 999);
    EXPECT_EQ(enc[2].first, 7);
    EXPECT_EQ(enc[2].second, 9);
    EXPECT_EQ(enc[3].first, 8);
    EXPECT_EQ(enc[3].second, 999);
    CReinforcementTable help = LoadReinforcements(tables);
    EXPECT_EQ(help[0].warrior, 1);
    EXPECT_EQ(help[22].warrior, 134);
    EXPECT_EQ(help[22].waza, 143);
    EXPECT_EQ(help[5].warrior, 999) << "an entry without a row sends nobody";

    CTextTables none;
    EXPECT_EQ(LoadEncounters(none)[0].first, 999);
    EXPECT_EQ(LoadReinforcements(none)[0].warrior, 999);
}

}  // namespace
}  // namespace valdane
