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
    std::map<int, std::string> text;
    std::optional<std::string_view> Open(int id) const override {
        auto it = text.find(id);
        if (it == text.end()) return std::nullopt;
        return std::string_view(it->second);
    }
};

// Two sheets, a picture with a direction and its mirror, and one technique showing them.
CArtTables SmallArt() {
    CArtTables t;
    t.text[kTableEffectSheets] = "h\n0,blast,64,32,2\n1,blast_,64,32,2\n";
    t.text[kTableEffectFrames] =
        "h\n0,0,0,0,32,32\n0,1,32,0,32,32\n1,0,0,0,32,32\n1,1,32,0,32,32\n";
    t.text[kTableTechniqueArt] = "h\n4,7,5,0,0,0,1,-1,-1,-1,0,-1,-1,-1\n";
    return t;
}

// What the small tables are short of in any case: most sheets and most movies.
const std::vector<std::string> kShortOfTheGame = {
    "effect sheets: 2 sheets, expected 101",
    "technique art: 1 techniques have a movie, expected 64",
};

TEST(TechniqueArtCheckTest, FindsWhatWouldShowWrongInBattle) {
    struct CCase {
        const char* what;
        int table;
        std::string from, to;
        std::vector<std::string> problems;  // besides kShortOfTheGame
    };
    const CCase cases[] = {
        {"a frame reaching past the sheet's right edge",
         kTableEffectFrames,
         "0,1,32,0,32,32",
         "0,1,40,0,32,32",
         {"table 167 (effect frames), row 0: frame 1 of sheet 0 (blast), (40, 0) size 32 x 32, "
          "does not lie inside the sheet's 64 x 32"}},
        {"a frame above the sheet",
         kTableEffectFrames,
         "1,0,0,0,32,32",
         "1,0,0,-1,32,32",
         {"table 167 (effect frames), row 1: frame 0 of sheet 1 (blast_), (0, -1) size 32 x 32, "
          "does not lie inside the sheet's 64 x 32"}},
        {"a technique naming a sheet that does not exist",
         kTableTechniqueArt,
         "1,-1,-1,-1,0,",
         "1,-1,-1,-1,2,",
         {"table 165 (technique art), row 4: effect sheet 2 does not exist",
          "technique 4: effect slot 1 is filled for side 0 only"}},
        {"a sheet of no frames",
         kTableEffectSheets,
         "0,blast,64,32,2",
         "0,blast,64,32,0",
         {"table 166 (effect sheets), row 0: the frame count 0 is not 1..32",
          "table 167 (effect frames), row 0: sheet 0 (blast) has 0 frames; frame 0 is not one "
          "of them",
          "table 167 (effect frames), row 0: sheet 0 (blast) has 0 frames; frame 1 is not one "
          "of them"}},
        {"a sheet of 33 frames",
         kTableEffectSheets,
         "1,blast_,64,32,2",
         "1,blast_,64,32,33",
         {"table 166 (effect sheets), row 1: the frame count 33 is not 1..32",
          "table 167 (effect frames), row 1: 30 of the 32 frames of sheet 1 (blast_) have no "
          "rectangle, the first is frame 2"}},
        {"a sound beyond the 32",
         kTableTechniqueArt,
         "4,7,5,",
         "4,7,33,",
         {"table 165 (technique art), row 4: sound 33 is not 1..32 (0 for none)"}},
        {"a frame left out",
         kTableEffectFrames,
         "\n1,1,32,0,32,32",
         "",
         {"table 167 (effect frames), row 1: frame 1 of sheet 1 (blast_) has no rectangle"}},
        {"a mirror that is not the other side's picture",
         kTableEffectSheets,
         "1,blast_,",
         "1,smoke_,",
         {"technique 4: effect slot 1 shows smoke_ on side 0 and blast on side 1"}},
        {"two copies of one picture that disagree",
         kTableEffectSheets,
         "1,blast_,64,32,2",
         "1,blast,64,32,2\n2,blast,64,64,1",
         {"table 167 (effect frames), row 2: frame 0 of sheet 2 (blast) has no rectangle",
          "effect sheets: 3 sheets, expected 101",
          "effect sheets 0 and 2 are both blast but differ in size or frames"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CArtTables t = SmallArt();
        std::string& text = t.text[c.table];
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        std::vector<std::string> got;
        for (auto& p : CheckTechniqueArt(t))
            if (std::find(kShortOfTheGame.begin(), kShortOfTheGame.end(), p) ==
                kShortOfTheGame.end())
                got.push_back(p);
        std::vector<std::string> want = c.problems;
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
    }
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
    for (const auto& p : CheckTechniqueArt(BuiltInTables())) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace valdane
