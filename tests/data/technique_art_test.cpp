/*
 * Tests the table that ties techniques to their movie, sounds and effect sheets, and the functions
 * that build the names of the sound and movie files. Some tests read the built-in game tables and
 * pin known entries, so they fail when that data changes. Others load small tables written here,
 * first a correct set and then a damaged one, to fix how columns are read and what a bad value
 * turns into. In both, Art gives a technique's sheet numbers per side and Sheet turns such a
 * number into a name, size and frames.
 */
#include "data/technique_art.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/builtin_tables.h"
#include "data/mazic.h"
#include "fixtures.h"

namespace valdane {
namespace {

using testing::CFixtureTables;

// A number without a sheet becomes a readable text, so a wrong number shows as a mismatch of names
// instead of a null pointer being followed.
std::string SheetName(const CTechniqueArtTable& t, int number) {
    const CEffectSheet* s = t.Sheet(number);
    return s ? s->name : "<none>";
}

TEST(TechniqueArtTest, TheGameTablesLoadWithoutProblems) {
    CTechniqueArtTable t;
    ASSERT_TRUE(t.Load(BuiltInTables()));
    // Load can succeed and still have problems to report, so each one is turned into a failure
    // with its table and key.
    for (const auto& p : t.Problems())
        ADD_FAILURE() << p.table << " " << p.key << ": " << p.message;
    EXPECT_EQ(t.SheetCount(), kEffectSheetCount);
    EXPECT_EQ(SheetName(t, 0), "bomber");
    EXPECT_EQ(SheetName(t, 100), "ring01y");
    EXPECT_EQ(t.Sheet(0)->frameCount, 13);
    // Sheet numbers start at 0 and 100 is the last one in use; the numbers just outside give null.
    EXPECT_EQ(t.Sheet(101), nullptr);
    EXPECT_EQ(t.Sheet(-1), nullptr);
}

// Every movie 0..63 belongs to exactly one technique; 76 and 137 take each other's m_Movie.
TEST(TechniqueArtTest, SixtyFourTechniquesHaveAMovieEach) {
    const CTechniqueArtTable& t = BuiltInTechniqueArt();
    // Maps a movie to the technique that uses it.
    std::map<int, int> byMovie;
    for (int id = 0; id < kTechniqueArtIds; ++id)
        if (t.Art(id).movie != kNoMovie) {
            // emplace refuses a key that is already there, so a movie used by two techniques fails
            // at the second one.
            EXPECT_TRUE(byMovie.emplace(t.Art(id).movie, id).second);
        }
    // 64 different keys with 0 as the smallest and 63 as the largest leave no room for a gap, so
    // the whole range is covered.
    ASSERT_EQ(byMovie.size(), 64u);
    EXPECT_EQ(byMovie.begin()->first, 0);
    EXPECT_EQ(byMovie.rbegin()->first, 63);
    EXPECT_EQ(t.Art(76).movie, 40);
    EXPECT_EQ(t.Art(137).movie, 39);
    EXPECT_EQ(t.Art(0).movie, kNoMovie);

    CMazicList techniques;
    techniques.Load(CDataContext{&BuiltInTables()});
    for (const CMazic& m : techniques.Records()) {
        // These two are pinned above with their exchanged movies, 40 and 39, and would fail the
        // general comparison with m_Movie.
        if (m.m_Id == 76 || m.m_Id == 137) continue;
        // Technique ids may run past the art table; from kTechniqueArtIds on, no movie is expected
        // whatever m_Movie holds.
        EXPECT_EQ(t.Art(m.m_Id).movie, m.m_Id < kTechniqueArtIds ? m.m_Movie : kNoMovie)
            << "technique " << m.m_Id;
    }
}

// The weather techniques that loop their first sound (rain, wind, hot wind) name the sounds
// the content makes as seamless loops.
TEST(TechniqueArtTest, LoopedWeatherSoundsAreTheLoopingOnes) {
    const CTechniqueArtTable& t = BuiltInTechniqueArt();
    EXPECT_EQ(t.Art(127).sounds[0], 13);
    EXPECT_EQ(t.Art(128).sounds[0], 12);
    EXPECT_EQ(t.Art(132).sounds[0], 29);
    // The numbers pinned above must also lead to names marked as loops, so renumbering the sounds
    // without the techniques is noticed.
    for (int loop : {12, 13, 29})
        EXPECT_NE(TechniqueSoundName(loop).find("(loop)"), std::string_view::npos) << loop;
}

TEST(TechniqueArtTest, GroupsShowTheirSheetsPerSide) {
    const CTechniqueArtTable& t = BuiltInTechniqueArt();
    struct CCase {
        int id;
        int side;
        std::vector<std::string> sheets;
    };
    // Side 0 takes the picture with a trailing underscore where there is one, as sw03_ for sw03,
    // and otherwise a sheet with a plain name, as gro01 in technique 26. The order of the names
    // counts. An empty list means that the technique shows no sheet on that side.
    const CCase cases[] = {
        {1, 1, {"sw03"}},
        {1, 0, {"sw03_"}},
        {5, 1, {"force04", "smoke01"}},
        {5, 0, {"force04_", "smoke01_"}},
        {26, 0, {"meteo01_", "gro01", "bomber"}},
        {32, 0, {"wind01", "smoke01_"}},
        {59, 1, {"doom01b", "enn01", "ghost01", "ghost02"}},
        {59, 0, {"doom01b", "enn01", "ghost01", "ghost02"}},
        {145, 0, {"fire01", "dragon01_"}},
        {143, 1, {"doom01m", "ring01m", "effect01"}},
        {130, 1, {}},
        {0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("technique " + std::to_string(c.id) + " side " + std::to_string(c.side));
        std::vector<std::string> got;
        // Unused places hold -1 and are skipped, so the expected lists contain only sheets that
        // are drawn.
        for (int image : t.Art(c.id).images[c.side])
            if (image >= 0) got.push_back(SheetName(t, image));
        EXPECT_EQ(got, c.sheets);
    }
    // A sheet without a mirrored picture is listed twice; each side draws its own copy.
    EXPECT_NE(t.Art(35).images[0][0], t.Art(35).images[1][0]);
    EXPECT_EQ(SheetName(t, t.Art(35).images[0][0]), "fire01");
}

TEST(TechniqueArtTest, IdsOutsideTheTableHaveNoArt) {
    const CTechniqueArtTable& t = BuiltInTechniqueArt();
    // Art returns a usable entry for an id out of range, with no movie, sounds of 0 and images of
    // -1, so a caller can read it without testing the id first.
    for (int id : {-1, 147, 1000}) {
        const CTechniqueArt& a = t.Art(id);
        EXPECT_EQ(a.movie, kNoMovie);
        for (int s : a.sounds) EXPECT_EQ(s, 0);
        for (const auto& side : a.images)
            for (int image : side) EXPECT_EQ(image, -1);
    }
}

// One data row of a table, its fields given by column title; titles not given stay empty.
std::string Row(const CTableShape& shape, const std::map<std::string_view, std::string>& fields) {
    std::string line;
    // The shape decides the order of the fields, whatever order the map has. A title that the
    // shape lacks is never looked up: its value is dropped and the column it was meant for stays
    // empty.
    for (int c = 0; c < shape.Columns(); ++c) {
        auto it = fields.find(shape.columns[static_cast<size_t>(c)]);
        line += (c ? "," : "") + (it == fields.end() ? std::string() : it->second);
    }
    return line + "\n";
}

// Each value sits in the column its title names, so a loader reading a column early or late
// picks up a neighbour's value.
TEST(TechniqueArtTest, TheLoaderReadsTheColumnsTheirTitlesName) {
    CFixtureTables tables;
    tables.Set(kTableEffectSheets,
               "h\n" +
                   Row(kShapeEffectSheets,
                       {{"編號", "0"}, {"名稱", "a"}, {"寬", "60"}, {"高", "50"}, {"格數", "1"}}) +
                   Row(kShapeEffectSheets,
                       {{"編號", "1"}, {"名稱", "bb"}, {"寬", "70"}, {"高", "80"}, {"格數", "2"}}));
    // Frame 1 of sheet 1 is listed before frame 0, so a loader that filled the frames in row order
    // instead of by their number would swap the two rectangles.
    tables.Set(
        kTableEffectFrames,
        "h\n" +
            Row(kShapeEffectFrames,
                {{"圖表", "0"}, {"格", "0"}, {"X", "1"}, {"Y", "2"}, {"寬", "3"}, {"高", "4"}}) +
            Row(kShapeEffectFrames,
                {{"圖表", "1"}, {"格", "1"}, {"X", "5"}, {"Y", "6"}, {"寬", "7"}, {"高", "8"}}) +
            Row(kShapeEffectFrames,
                {{"圖表", "1"}, {"格", "0"}, {"X", "9"}, {"Y", "10"}, {"寬", "11"}, {"高", "12"}}));
    // The two sides differ in their first three places and have -1 at different positions.
    // Exchanged sides, or a loader that closed up the gaps, would therefore show in the
    // comparisons below.
    tables.Set(kTableTechniqueArt, "h\n" + Row(kShapeTechniqueArt, {{"編號", "3"},
                                                                    {"動畫編號", "7"},
                                                                    {"音效1", "1"},
                                                                    {"音效2", "2"},
                                                                    {"音效3", "3"},
                                                                    {"音效4", "4"},
                                                                    {"左方效果1", "1"},
                                                                    {"左方效果2", "0"},
                                                                    {"左方效果3", "-1"},
                                                                    {"左方效果4", "1"},
                                                                    {"右方效果1", "0"},
                                                                    {"右方效果2", "-1"},
                                                                    {"右方效果3", "1"},
                                                                    {"右方效果4", "0"}}));
    CTechniqueArtTable t;
    ASSERT_TRUE(t.Load(tables));
    for (const auto& p : t.Problems())
        ADD_FAILURE() << p.table << " " << p.key << ": " << p.message;
    // Stops the test here if a sheet is missing, because the lines below follow the pointers to
    // sheets 0 and 1.
    ASSERT_EQ(t.SheetCount(), 2);
    const CEffectSheet& b = *t.Sheet(1);
    EXPECT_EQ(b.name, "bb");
    EXPECT_EQ(b.width, 70);
    EXPECT_EQ(b.height, 80);
    EXPECT_EQ(b.frameCount, 2);
    EXPECT_EQ(t.Sheet(0)->frames[0], CRect::FromSize(1, 2, 3, 4));
    EXPECT_EQ(b.frames[0], CRect::FromSize(9, 10, 11, 12));
    EXPECT_EQ(b.frames[1], CRect::FromSize(5, 6, 7, 8));
    const CTechniqueArt& a = t.Art(3);
    EXPECT_EQ(a.movie, 7);
    EXPECT_EQ(std::vector<int>(std::begin(a.sounds), std::end(a.sounds)),
              (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(std::begin(a.images[0]), std::end(a.images[0])),
              (std::vector<int>{1, 0, -1, 1}));
    EXPECT_EQ(std::vector<int>(std::begin(a.images[1]), std::end(a.images[1])),
              (std::vector<int>{0, -1, 1, 0}));
}

// A damaged row costs only its bad values: they read as "none" and the rest of the table loads.
TEST(TechniqueArtTest, BadValuesFallBackToNone) {
    CFixtureTables tables;
    // The row numbered 5 comes where 1 is due and is dropped, while 1 and 2 after it still load.
    // Sheet 1 has a width of 0 and keeps its place, so later sheets don't move up.
    tables.Set(kTableEffectSheets, "h\n0,a,64,64,2\n5,late,64,64,1\n1,b,0,64,1\n2,c,64,64,1\n");
    // Only the first row is good. The others have an x that overflows once the width of 10 is
    // added, a frame 2 on a sheet that declares two frames (0 and 1), a sheet 9 that doesn't
    // exist, and an empty x.
    tables.Set(kTableEffectFrames,
               "h\n0,0,0,0,32,64\n0,1,2147483647,0,10,10\n0,2,0,0,1,1\n"
               "9,0,0,0,1,1\n2,0,,0,64,64\n");
    // In the first row movie 70 is beyond 63 and becomes none. Sounds 33, 3, empty and -2 become
    // 0, 3, 0 and 0. On the first side 0, 1 and 2 are kept, but 3 becomes -1 because only three
    // sheets loaded, and so does the 7 at the end of the second side.
    tables.Set(kTableTechniqueArt, "h\n1,70,33,3,,-2,0,1,2,3,-1,-1,-1,7\n147,5\n2,5\n");
    CTechniqueArtTable t;
    // Bad rows don't make Load fail; they are only listed in Problems.
    EXPECT_TRUE(t.Load(tables));
    EXPECT_FALSE(t.Problems().empty());
    ASSERT_EQ(t.SheetCount(), 3);  // the row out of order is left out
    EXPECT_EQ(t.Sheet(1)->width, 0);
    EXPECT_EQ(t.Sheet(2)->name, "c");
    EXPECT_EQ(t.Sheet(0)->frames[0], CRect::FromSize(0, 0, 32, 64));
    EXPECT_TRUE(t.Sheet(0)->frames[1].IsEmpty());  // x + w would wrap around
    EXPECT_TRUE(t.Sheet(0)->frames[2].IsEmpty());
    EXPECT_TRUE(t.Sheet(2)->frames[0].IsEmpty());
    const CTechniqueArt& a = t.Art(1);
    EXPECT_EQ(a.movie, kNoMovie);
    EXPECT_EQ(std::vector<int>(std::begin(a.sounds), std::end(a.sounds)),
              (std::vector<int>{0, 3, 0, 0}));
    EXPECT_EQ(std::vector<int>(std::begin(a.images[0]), std::end(a.images[0])),
              (std::vector<int>{0, 1, 2, -1}));
    EXPECT_EQ(a.images[1][3], -1);
    EXPECT_EQ(t.Art(2).movie, 5);  // a short row keeps the defaults of what it lacks
    EXPECT_EQ(t.Art(2).images[0][0], -1);

    CFixtureTables empty;
    // The same object is loaded again on purpose: a failed load must also clear the sheets and art
    // left from the load before.
    EXPECT_FALSE(t.Load(empty));
    EXPECT_EQ(t.SheetCount(), 0);
    EXPECT_EQ(t.Art(1).movie, kNoMovie);
}

TEST(TechniqueArtTest, ShoutFollowsTheVoiceType) {
    CMazic m;
    m.m_Id = 7;
    const int voices[5] = {7, 28, 49, 70, 91};
    std::copy(std::begin(voices), std::end(voices), m.m_Voice);
    // Has the same five voices under the special id, so a different result can come only from the
    // id.
    CMazic own = m;
    own.m_Id = kOwnVoiceTechnique;
    struct CCase {
        const CMazic* technique;
        int voiceType;
        std::string file;
    };
    // The voice type picks the entry: type 4 gives voice 91. Types outside 0 to 4 give 108 instead
    // of reading past the array. The special technique uses its first voice, 7, for any type tried
    // here, even 99.
    const CCase cases[] = {
        {&m, 0, "snd\\06\\007.dat"},    {&m, 4, "snd\\06\\091.dat"}, {&m, 99, "snd\\06\\108.dat"},
        {&m, -1, "snd\\06\\108.dat"},   {&m, 5, "snd\\06\\108.dat"}, {&own, 3, "snd\\06\\007.dat"},
        {&own, 99, "snd\\06\\007.dat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShoutFileName("snd\\", *c.technique, c.voiceType), c.file)
            << "technique " << c.technique->m_Id << " voice type " << c.voiceType;
    // Sound and movie numbers are padded to two digits, whereas the shouts above have three.
    EXPECT_EQ(TechniqueSoundFileName("snd\\", 5), "snd\\03\\05.dat");
    EXPECT_EQ(TechniqueMovieFileName("mov\\", 40), "mov\\02\\40.dat");
}

}  // namespace
}  // namespace valdane
