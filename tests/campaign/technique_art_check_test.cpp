/*
 * Runs CheckTechniqueArt over tables held in memory and compares the problem texts it returns.
 * SmallArt builds a tiny consistent set of three tables; each case makes one textual edit to a
 * fresh copy and expects exactly the problems that edit causes. The small set is short of the full
 * game's counts, so two shortage messages appear even without an edit: the case loop filters them
 * out, and the unedited set must give them and nothing else. The remaining tests cover a source
 * with no tables and the built-in tables, which must give no problem.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "campaign/data_check.h"
#include "data/builtin_tables.h"

namespace valdane {
namespace {

// Three technique art tables given as text; no other table is needed by the check.
class CArtTables final : public ITableSource {
  public:
    // Keyed by table number. A number that is not in the map is a missing table, which differs
    // from a table whose text is empty.
    std::map<int, std::string> text;
    // The view points into the string kept in the map, so it holds only while this object lives
    // and that text is not edited. The tests finish their edits before they call the check.
    std::optional<std::string_view> Open(int id) const override {
        auto it = text.find(id);
        if (it == text.end()) return std::nullopt;
        return std::string_view(it->second);
    }
};

// A picture with a direction, its mirror and a picture without one; one technique shows
// them.
CArtTables SmallArt() {
    // The third technique column is the sound. The last eight are four effect slots for side 0 and
    // then four for side 1, with -1 for an unfilled slot: slot 1 shows sheet 1 (blast_) on side 0
    // and its mirror, sheet 0 (blast), on side 1.
    CArtTables t;
    t.text[kTableEffectSheets] = "h\n0,blast,64,32,2\n1,blast_,64,32,2\n2,ring,64,64,1\n";
    t.text[kTableEffectFrames] =
        "h\n0,0,0,0,32,32\n0,1,32,0,32,32\n1,0,0,0,32,32\n1,1,32,0,32,32\n2,0,0,0,64,64\n";
    t.text[kTableTechniqueArt] = "h\n4,7,5,0,0,0,1,2,-1,-1,0,2,-1,-1\n";
    return t;
}

// What the small tables are short of in any case: most sheets and most movies.
const std::vector<std::string> kShortOfTheGame = {
    "effect sheets: 3 sheets, expected 101",
    "technique art: 1 techniques have a movie, expected 64",
};

TEST(TechniqueArtCheckTest, FindsWhatWouldShowWrongInBattle) {
    struct CCase {
        const char* what;
        // The table whose text is edited: the first occurrence of from becomes to, and an empty to
        // deletes it.
        int table;
        std::string from, to;
        std::vector<std::string> problems;  // besides kShortOfTheGame
    };
    const CCase cases[] = {
        {"a frame reaching past the sheet's right edge",
         kTableEffectFrames,
         "2,0,0,0,64,64",
         "2,0,8,0,64,64",
         {"table 167 (effect frames), row 2: frame 0 of sheet 2 (ring), (8, 0) size 64 x 64, "
          "does not lie inside the sheet's 64 x 64"}},
        {"a frame above the sheet",
         kTableEffectFrames,
         "2,0,0,0,64,64",
         "2,0,0,-1,64,64",
         {"table 167 (effect frames), row 2: frame 0 of sheet 2 (ring), (0, -1) size 64 x 64, "
          "does not lie inside the sheet's 64 x 64"}},
        {"a technique naming a sheet that does not exist",
         kTableTechniqueArt,
         "2,-1,-1\n",
         "3,-1,-1\n",
         {"table 165 (technique art), row 4: effect sheet 3 does not exist",
          "technique 4: effect slot 2 is filled for side 0 only"}},
        {"a sheet of no frames",
         kTableEffectSheets,
         "2,ring,64,64,1",
         "2,ring,64,64,0",
         {"table 166 (effect sheets), row 2: the frame count 0 is not 1..32",
          "table 167 (effect frames), row 2: sheet 2 (ring) has 0 frames; frame 0 is not one "
          "of them"}},
        {"a sheet of 33 frames",
         kTableEffectSheets,
         "2,ring,64,64,1",
         "2,ring,64,64,33",
         {"table 166 (effect sheets), row 2: the frame count 33 is not 1..32",
          "table 167 (effect frames), row 2: 31 of the 32 frames of sheet 2 (ring) have no "
          "rectangle, the first is frame 1"}},
        {"a sound beyond the 32",
         kTableTechniqueArt,
         "4,7,5,",
         "4,7,33,",
         {"table 165 (technique art), row 4: sound 33 is not 1..32 (0 for none)"}},
        {"a frame left out",
         kTableEffectFrames,
         "\n1,1,32,0,32,32",
         "",
         {"table 167 (effect frames), row 1: frame 1 of sheet 1 (blast_) has no rectangle",
          "effect sheet 1 blast_ differs from the picture it mirrors, sheet 0 blast"}},
        {"the mirrored picture on the wrong side",
         kTableTechniqueArt,
         "1,2,-1,-1,0,",
         "0,2,-1,-1,1,",
         {"technique 4: effect slot 1 shows blast on side 0 and blast_ on side 1"}},
        {"a mirror of another size than its picture",
         kTableEffectSheets,
         "1,blast_,64,32,2",
         "1,blast_,64,48,2",
         {"effect sheet 1 blast_ differs from the picture it mirrors, sheet 0 blast"}},
        {"a mirror of no picture",
         kTableEffectSheets,
         "0,blast,",
         "0,smoke,",
         {"effect sheet 1 blast_ mirrors a picture that is not in the table",
          "technique 4: effect slot 1 shows blast_ on side 0 and smoke on side 1"}},
        {"two copies of one picture that disagree",
         kTableEffectSheets,
         "2,ring,64,64,1",
         "2,blast,64,64,1",
         {"effect sheets 0 and 2 are both blast but differ in size or frames"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CArtTables t = SmallArt();
        std::string& text = t.text[c.table];
        // Only the first match is replaced, so from must be long enough to pick the intended
        // place. "2,-1,-1\n" needs its line end to hit side 1's slots, since the same numbers come
        // earlier for side 0.
        size_t at = text.find(c.from);
        // Without this stop, a case whose text no longer occurs in SmallArt would call replace
        // with an invalid position and throw.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        std::vector<std::string> got;
        for (auto& p : CheckTechniqueArt(t))
            if (std::find(kShortOfTheGame.begin(), kShortOfTheGame.end(), p) ==
                kShortOfTheGame.end())
                got.push_back(p);
        // Both lists are sorted because a case states which problems are found, not their order.
        // The comparisons outside this loop do fix the order.
        std::vector<std::string> want = c.problems;
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
    }
    // Shows that both filtered messages really occur, and that the unedited tables cause no others
    // that would blur the cases.
    EXPECT_EQ(CheckTechniqueArt(SmallArt()), kShortOfTheGame);
}

TEST(TechniqueArtCheckTest, MissingTablesAreReported) {
    CArtTables none;
    EXPECT_EQ(CheckTechniqueArt(none), (std::vector<std::string>{
                                           "table 166 (effect sheets): the table is missing",
                                           "table 167 (effect frames): the table is missing",
                                           "table 165 (technique art): the table is missing",
                                           "effect sheets: 0 sheets, expected 101",
                                           "technique art: 0 techniques have a movie, expected 64",
                                       }));
}

TEST(TechniqueArtCheckTest, TheGamesOwnArtChecksOut) {
    // Each problem becomes a failure of its own, so one run lists them all.
    for (const auto& p : CheckTechniqueArt(BuiltInTables())) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace valdane
