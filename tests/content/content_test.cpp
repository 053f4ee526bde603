// The content program's formats (pack directory, bitmaps, script records), its checks, and
// the campaign map's derived geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "art_battle.h"
#include "art_sprites.h"
#include "bmp.h"
#include "catalogue.h"
#include "core/big5.h"
#include "data/resource_names.h"
#include "geometry.h"
#include "needed.h"
#include "pack.h"
#include "paint.h"
#include "picture.h"
#include "script_compiler.h"
#include "util.h"
#include "world.h"

using namespace content;
namespace res = valdane::res;

namespace {

// Builds the number from the lowest byte up. The casts through unsigned char keep a byte of 0x80
// or more from spreading its sign, so FF FF FF FF gives -1 and 06 6C 00 00 gives 27654. There is
// no range check: the caller must know that at + 3 lies inside the string, which is why the tests
// assert the size first.
std::int32_t Le32(const std::string& b, size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Empties and recreates a directory under the system's temporary path, so files left by an earlier
// run cannot influence the test. Nothing deletes it afterwards, and two tests using the same name
// would share it.
std::string TempDir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string("valdane-content-test-") + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace

// A record is 256 bytes of name, 256 bytes of pack number, then two 32-bit numbers at 512 and 516.
// Record 1 therefore starts at 520 and the closing record at 1040.
TEST(PackDirectory, RecordsOf520BytesEndWithThe9999Record) {
    std::string idx =
        EncodeIndex({{"Face\\000", "0004", 0, 27654}, {"op\\001", "0004", 27654, 90}});
    // Two entries and the closing record make 1560 bytes. The fixed offsets read below depend on
    // this, so a wrong size stops the test here.
    ASSERT_EQ(idx.size(), 3 * kIndexRecordSize);
    // Building the string from c_str() stops at the first NUL, which compares the name without the
    // padding that fills its field.
    EXPECT_EQ(std::string(idx.c_str() + 520), "op\\001");
    EXPECT_EQ(std::string(idx.c_str() + 520 + 256), "0004");
    EXPECT_EQ(Le32(idx, 520 + 512), 27654);
    EXPECT_EQ(Le32(idx, 520 + 516), 90);
    EXPECT_EQ(std::string(idx.c_str() + 1040), "xxxxx");
    EXPECT_EQ(std::string(idx.c_str() + 1040 + 256), "9999");
    EXPECT_EQ(Le32(idx, 1040 + 512), -1);
    EXPECT_EQ(Le32(idx, 1040 + 516), -1);
    // The closing record marks the end and is not handed back, so two entries return from three
    // records.
    auto back = DecodeIndex(idx);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].name, "op\\001");
}

TEST(PackDirectory, DamagedDirectoriesAreRefused) {
    std::string good = EncodeIndex({{"a", "0001", 0, 1}});
    // Keeps the entry's own record and drops the closing one.
    std::string noTerminator = good.substr(0, kIndexRecordSize);
    // Cuts into the closing record, leaving 1037 bytes, which is not a whole number of records.
    // The reason given must still mention the missing 9999 record.
    std::string cut = good.substr(0, good.size() - 3);
    std::string noNul = good;
    // Fills the whole name field of the first record, so no NUL ends the name before the pack
    // number begins.
    std::fill(noNul.begin(), noNul.begin() + 256, 'x');
    for (const auto& [bytes, what] : std::vector<std::pair<std::string, const char*>>{
             {noTerminator, "9999"}, {cut, "9999"}, {noNul, "NUL"}}) {
        std::string why;
        EXPECT_FALSE(DecodeIndex(bytes, &why));
        EXPECT_NE(why.find(what), std::string::npos) << why;
    }
}

TEST(PackDirectory, WrittenPacksAreFoundIgnoringCaseAndReadBack) {
    std::string dir = TempDir("packs");
    CPackWriter w;
    ASSERT_TRUE(w.Add("TITLE00", "0001", "first"));
    ASSERT_TRUE(w.Add("cg\\script\\000", "0002", "second entry"));
    // The refused entry must leave the first one untouched: reading title00 below still gives
    // "first".
    EXPECT_FALSE(w.Add("title00", "0003", "a name is unique ignoring case"));
    ASSERT_TRUE(w.Write(dir));
    CPackReader r;
    ASSERT_TRUE(r.Open(dir));
    // The lookup uses another case than the name that was added. The entry it returns is passed on
    // to Read, which fetches the bytes.
    const CPackEntry* e = r.Find("title00");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(*r.Read(*e), "first");
    e = r.Find("CG\\SCRIPT\\000");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->pack, "0002");
    EXPECT_EQ(*r.Read(*e), "second entry");
    // The pack number given to Add becomes the file's name, with .dat after it.
    EXPECT_TRUE(std::filesystem::exists(dir + "/0001.dat"));
    EXPECT_EQ(r.Find("TITLE01"), nullptr);
}

TEST(Bitmap, EntriesReadTheSameWithAndWithoutTheFileHeader) {
    CRgbImage img;
    img.width = 3;  // odd width: rows are padded to four bytes
    img.height = 2;
    img.pixels = {0xFF00FF, 0x123456, 0xFFFFFF, 0x000000, 0xDEC680, 0x0000FF};
    std::string bmp = EncodeBmp(img);
    ASSERT_EQ(bmp.substr(0, 2), "BM");
    // In the file header the total size stands at offset 2. The picture header follows at offset
    // 14 and starts with its own size, 40.
    EXPECT_EQ(Le32(bmp, 2), static_cast<std::int32_t>(bmp.size()));
    EXPECT_EQ(Le32(bmp, 14), 40);
    // Dropping the first 14 bytes removes the file header and with it the offset of the pixels, so
    // the decoder has to work out where they start from the picture header alone.
    for (const std::string& bytes : {bmp, bmp.substr(14)}) {
        auto back = DecodeBmp(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 3);
        EXPECT_EQ(back->pixels, img.pixels);
    }
}

TEST(Bitmap, CoreHeadersAndEightBitTablesAreRead) {
    // A 2 x 1 picture with a 12-byte core header and 3-byte colour entries.
    std::string core = std::string("\x0c\0\0\0\x02\0\x01\0\x01\0\x08\0", 12);
    // 256 entries of three bytes, all black to begin with.
    std::string table(256 * 3, '\0');
    // The bytes of an entry are stored blue, green, red, so the third byte of entry 5, at index
    // 17, is its red.
    table[3 * 5 + 2] = '\xff';  // entry 5: red
    // One row of two pixels, padded to four bytes: index 5 and then index 0. The explicit length
    // is needed because the literal contains NULs.
    std::string bits("\x05\x00\x00\x00", 4);
    auto img = DecodeBmp(core + table + bits);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->At(0, 0), 0xFF0000u);
    EXPECT_EQ(img->At(1, 0), 0x000000u);
    // Unknown header sizes make the entry unreadable.
    std::string why;
    // The first four bytes announce a header of 32 bytes, a size the decoder does not know. The 40
    // zero bytes after them keep the entry from being refused merely for being too short to hold
    // such a header.
    EXPECT_FALSE(DecodeBmp(std::string("\x20\0\0\0", 4) + std::string(40, '\0'), &why));
    EXPECT_NE(why.find("header"), std::string::npos);
}

TEST(ScriptCompiler, LinesBecomeScrambledBig5Records) {
    CCompiledScript out;
    std::vector<CScriptError> errors;
    // The source mixes what a writer may type: a comment line, spaces inside a command, UTF-8
    // text. If compiling fails, the first error is printed, and the empty() test keeps errors[0]
    // from being read when there is none.
    ASSERT_TRUE(CompileScript(
        "t.txt", "/* a comment */\n# PUT_KAO [ 0 , 5 ]\n(是的。)\n#PAD_WAIT\n#END\n", out, errors))
        << (errors.empty() ? "" : errors[0].Text());
    // One less than the four lines decoded below.
    EXPECT_EQ(out.records, 3);
    EXPECT_EQ(out.speakers, std::vector<int>{5});
    auto lines = DecodeRecords(out.bytes, true);
    ASSERT_EQ(lines.size(), 4u);  // the comment is not written
    // The text is stored in Big5, so the UTF-8 source has to be converted before the two can be
    // compared.
    EXPECT_EQ(lines[1], *valdane::Utf8ToBig5("(是的。)"));
    // On disk: the length, then every byte combined with the scramble value.
    EXPECT_EQ(Le32(out.bytes, 0), static_cast<std::int32_t>(lines[0].size()));
    // The length takes bytes 0 to 3 and is not scrambled, so byte 4 is the first of the text: the
    // '#' of the first command, XORed with the scramble value.
    EXPECT_EQ(static_cast<unsigned char>(out.bytes[4]),
              static_cast<unsigned char>('#' ^ kScriptScramble));
}

// Each case gives a faulty script, the line to be blamed and a part of the message. A missing #END
// is blamed on the last line, and a jump is blamed on its own line rather than on a label. A jump
// back to an earlier label counts as a mistake too.
TEST(ScriptCompiler, MistakesAreNamedWithFileAndLine) {
    struct Case {
        const char* source;
        int line;
        const char* what;
    };
    const Case cases[] = {
        {"(hello)\n#PAD_WAIT\n", 2, "does not end with #END"},
        {"#FLY[1]\n#END\n", 1, "unknown command #FLY"},
        {"#PUT_KAO[0]\n#END\n", 1, "takes 2 arguments"},
        {"#PUT_KAO[0,x]\n#END\n", 1, "not a whole number"},
        {"#PUT_KAO[3,1]\n#END\n", 1, "side 3"},
        {"#S_CHG[31]\n#END\n", 1, "track 31"},
        {"#PAD_WAIT\n#JMP[4]\n#LB[3]\n#END\n", 2, "no #LB[4] follows"},
        {"#LB[4]\n#JMP[4]\n#END\n", 2, "no #LB[4] follows"},
        {"#IF_JMP[2,(yes no),1,0,2]\n#LB[1]\n#LB[2]\n#END\n", 1, "separated by #n"},
        {"#OUT_C[3,10,3]\n#END\n", 1, "takes 4 arguments"},
        {"(open\n#END\n", 1, "ends with ')'"},
        {"hello\n#END\n", 1, "a line is a comment"},
        {"(☃)\n#END\n", 1, "U+2603"},
        {"#END\n(late)\n", 2, "follows #END"},
        {"#CHARA_JMP[5,0,1,1,2,3,4,5]\n#LB[1]\n#END\n", 1, "count 5"},
        {"#CHARA_JMP[1,0,1,-1]\n#LB[1]\n#END\n", 1, "warrior -1"},
    };
    for (const auto& c : cases) {
        CCompiledScript out;
        std::vector<CScriptError> errors;
        EXPECT_FALSE(CompileScript("st/012.txt", c.source, out, errors)) << c.source;
        ASSERT_FALSE(errors.empty()) << c.source;
        // Further errors may follow, but the expected one must come first, with the file name
        // exactly as it was passed in.
        EXPECT_EQ(errors[0].file, "st/012.txt");
        EXPECT_EQ(errors[0].line, c.line) << c.source << errors[0].Text();
        EXPECT_NE(errors[0].what.find(c.what), std::string::npos)
            << c.source << " -> " << errors[0].Text();
    }
}

TEST(Catalogue, RepeatedNamesAndUnknownKindsAreReportedWithTheirLine) {
    std::string dir = TempDir("catalogue");
    std::string path = dir + "/catalogue.csv";
    ASSERT_TRUE(WriteFileIfChanged(
        path, "kind,name,file\n1,title_bg,ui\\title_bg\n5,x,y\n1,title_bg,other\n2,a\n"));
    std::vector<CCatalogueRow> rows;
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadCatalogue(path, rows, errors));
    // Reading goes on after a bad row, so one run reports all three mistakes, in the order of
    // their lines.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find(":3: kind '5'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(":4: the name 'title_bg' is given twice"), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find(":5:"), std::string::npos) << errors[2];
}

TEST(Colours, PicturesKeepTheKeyOnlyWhereTheyAreTransparent) {
    CCanvas c(2, 1);
    c.Clear({0, 0, 0, 0});
    // Rounded to 5-6-5, red and blue 250 become the full 31 and green 2 becomes 0, which is
    // exactly the key colour. Left so, this opaque pixel would vanish when the picture is drawn
    // with its key.
    c.FillRect(1, 0, 1, 1, {250 / 255.0, 2 / 255.0, 250 / 255.0, 1});  // becomes magenta in 5-6-5
    CRgbImage img = c.Finish(EKey::Magenta, true);
    EXPECT_EQ(img.At(0, 0), 0xFF00FFu);
    EXPECT_NE(img.At(1, 0), 0xFF00FFu);
    // Converting the pixel once more changes nothing, so the colour chosen to step aside from the
    // key is itself one that 5-6-5 holds exactly. Otherwise a later conversion could turn it back
    // into the key.
    EXPECT_EQ(To565Exact(img.At(1, 0) >> 16, (img.At(1, 0) >> 8) & 255, img.At(1, 0) & 255),
              img.At(1, 0));
}

// The map is derived once and shared by the tests below, which read it and do not change it.
class CampaignMap : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        CRecipeFile r;
        std::string err;
        ASSERT_TRUE(ReadRecipe(std::string(VALDANE_CONTENT_DIR) + "/art/map.txt", r, &err)) << err;
        ASSERT_TRUE(DeriveMap(r, 40, s_Geo, &err)) << err;
    }
    static CMapGeometry s_Geo;
};
CMapGeometry CampaignMap::s_Geo;

TEST_F(CampaignMap, NeighboursAreRealSymmetricAndAtMostSix) {
    for (const auto& c : s_Geo.countries) {
        for (int n : c.neighbours) {
            // 999 fills a place in the list that holds no neighbour. It must be skipped before n
            // is used as an index.
            if (n == 999) continue;
            const auto& o = s_Geo.countries[static_cast<size_t>(n)];
            EXPECT_NE(std::find(o.neighbours.begin(), o.neighbours.end(), c.id), o.neighbours.end())
                << c.id << " lists " << n << " but not the other way";
            // They really touch: a pixel of one lies next to a pixel of the other.
            bool touch = false;
            // Searching the country's own cell is enough, because the next test shows that its
            // land does not reach outside it. Touching means sharing an edge: pixels that meet at
            // a corner do not count.
            for (int y = c.posY; y < c.posY + kCellH && !touch; ++y)
                for (int x = c.posX; x < c.posX + kCellW && !touch; ++x)
                    touch = s_Geo.At(x, y) == c.id &&
                            (s_Geo.At(x + 1, y) == n || s_Geo.At(x, y + 1) == n ||
                             s_Geo.At(x - 1, y) == n || s_Geo.At(x, y - 1) == n);
            EXPECT_TRUE(touch) << c.id << " and " << n;
        }
        // The countries that can be moved to are a selection from the neighbours, so a move can
        // never lead to a country that does not touch this one.
        for (int m : c.moves) {
            if (m == 999) continue;
            EXPECT_NE(std::find(c.neighbours.begin(), c.neighbours.end(), m), c.neighbours.end());
        }
    }
}

TEST_F(CampaignMap, EveryCountryLiesInItsCellWithItsFlagOnItsOwnLand) {
    std::set<std::uint32_t> keys;
    for (const auto& c : s_Geo.countries) {
        // No country may have black as its key, and no two may share one, so a key colour leads
        // back to a single country.
        EXPECT_NE(c.key, 0u);
        EXPECT_TRUE(keys.insert(c.key).second) << "key colour of " << c.id << " is used twice";
        // The key holds red in its lowest byte, while To565Exact returns red in the highest of
        // three. The parts are taken out and put together again for the comparison: key 0x0000FF
        // is pure red and is compared as 0xFF0000.
        std::uint32_t r = c.key & 255, g = (c.key >> 8) & 255, b = c.key >> 16;
        EXPECT_EQ(To565Exact(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)),
                  r << 16 | g << 8 | b);
        EXPECT_GE(c.posX, 0);
        EXPECT_LE(c.posX + kCellW, kMapW);
        EXPECT_LE(c.posY + kCellH, kMapH);
        int own = 0;
        // The flag covers 23 x 15 = 345 pixels. Three quarters in whole numbers is 258, so at
        // least 259 of them must be the country's own land.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 23; ++x) own += s_Geo.At(c.flagX + x, c.flagY + y) == c.id;
        EXPECT_GT(own, 23 * 15 * 3 / 4) << "flag of " << c.id << " hangs over another country";
    }
    // Checks from the side of the pixels what the cells promise: each land pixel must lie in the
    // cell of the country it names. The assertions stop at the first bad pixel instead of
    // reporting thousands.
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            int id = s_Geo.At(x, y);
            if (id == kSea) continue;
            // The number in a pixel is used directly as an index, so the list of countries must be
            // ordered by id without gaps.
            const auto& c = s_Geo.countries[static_cast<size_t>(id)];
            ASSERT_TRUE(x >= c.posX && y >= c.posY && x < c.posX + kCellW && y < c.posY + kCellH)
                << x << "," << y;
            // area[1] is the top row of the visible part of the map and area[3] its height. Land
            // above or below it would be covered.
            ASSERT_TRUE(y >= s_Geo.area[1] && y < s_Geo.area[1] + s_Geo.area[3])
                << "land under the frames";
        }
}

TEST_F(CampaignMap, TheCountryTableFollowsTheMap) {
    auto diff = CompareGeometry(std::string(VALDANE_CONTENT_DIR) + "/tables/countries.csv", s_Geo);
    // The message is put together only when the check fails, so diff[0] is not read from an empty
    // list.
    EXPECT_TRUE(diff.empty()) << diff.size() << " differences, first: " << diff[0]
                              << "\nrun: valdane-content geometry --content content --write";
}

// The names --verify checks come from the program's names header, filled in with the numbers
// the tables use; the sizes the screens expect follow the names as the program writes them.
TEST(NeededNames, FamiliesTakeTheirNumbersFromTheTables) {
    CWorld world;
    std::string err;
    ASSERT_TRUE(LoadWorld(VALDANE_CONTENT_DIR, world, &err)) << err;
    auto needed = NeededNames(world);
    // Holds pointers into needed, which must therefore not grow or be reordered while the map is
    // in use.
    std::map<std::string, const CNeededName*> byName;
    for (const auto& n : needed)
        EXPECT_TRUE(byName.emplace(n.name, &n).second) << n.name << " is needed twice";
    // The name alone is not enough: the kind must match too, and so must the flag that separates
    // names opened as pack entries from the others.
    auto has = [&](const std::string& name, int kind, bool entry) {
        auto it = byName.find(name);
        return it != byName.end() && it->second->kind == kind && it->second->entry == entry;
    };
    char buf[32];
    for (const auto& w : world.warriors) {
        // 999 stands for a warrior without a face, who needs no picture. Each other face is needed
        // under two names: number 12 gives Face012 and the entry Face\012.
        if (w.face == 999) continue;
        std::snprintf(buf, sizeof buf, "Face%03d", w.face);
        EXPECT_TRUE(has(buf, 1, false)) << buf;
        std::snprintf(buf, sizeof buf, "Face\\%03d", w.face);
        EXPECT_TRUE(has(buf, 1, true)) << buf << " (the battle's face)";
    }
    EXPECT_TRUE(has("Face\\295", 1, true));  // the great dragon's
    EXPECT_TRUE(has("construction", 1, false));
    EXPECT_TRUE(has("ok_btn_hilight", 1, false));
    EXPECT_FALSE(has("quit_btn_hilight", 1, false));
    EXPECT_TRUE(has("Month12", 1, false));
    EXPECT_FALSE(has("Month13", 1, false));
    EXPECT_TRUE(has("bgm_title", 3, false));
    EXPECT_TRUE(has("script_effect40", 2, false));
    EXPECT_TRUE(has("move17", 4, false));
    EXPECT_TRUE(has("battle\\devil\\dv_dwbk_A001", 1, true));
    EXPECT_TRUE(has("battle\\devil\\dv_walk_B0015", 1, true));
    EXPECT_TRUE(has("battle\\youhei\\to_figt_A008", 1, true));
    EXPECT_TRUE(has("battle\\_castle\\shiro05", 1, true));
    // The battle places a dragon from a picture of a fixed size and scrolls a ground of one.
    for (const auto& [name, w, h] : {std::tuple{"battle\\dragon\\enpa010", 320, 240},
                                     std::tuple{"battle\\_back\\iwa2", 704, 474}}) {
        // Must stop the test when the name is missing: the lookups below would otherwise add a
        // null pointer to the map and follow it.
        ASSERT_TRUE(has(name, 1, true)) << name;
        EXPECT_EQ(byName[name]->width, w) << name;
        EXPECT_EQ(byName[name]->height, h) << name;
    }
    // Sounds and music opened by path, each at the rate its caller plays it.
    auto rate = [&](const std::string& name) {
        auto it = byName.find(name);
        // -1 for an unknown name differs from each rate in the table, so a missing sound cannot
        // pass as one with the right rate.
        return it == byName.end() ? -1 : it->second->rate;
    };
    struct Sound {
        const char* name;
        int kind, rate;
    } sounds[] = {
        {"05/01.dat", 2, 32000},  {"05/05.dat", 2, 11025}, {"01/02.dat", 2, 16000},
        {"01/06.dat", 2, 22000},  {"03/26.dat", 2, 22050}, {"06/108.dat", 2, 44100},
        {"06/001.dat", 2, 44100}, {"02/39.dat", 2, 44100}, {"009.dat", 3, 44100},
        {"019.dat", 3, 44100},
    };
    for (const auto& c : sounds) {
        EXPECT_TRUE(has(c.name, c.kind, true)) << c.name;
        EXPECT_EQ(rate(c.name), c.rate) << c.name;
    }
    EXPECT_EQ(rate("bgm_title"), 44100);
    EXPECT_EQ(rate("script_effect40"), 22050);
    // Names beyond what the tables use must stay out of the list, or the check would demand files
    // that nothing plays.
    EXPECT_FALSE(has("06/107.dat", 2, true));  // no technique shouts 107
    EXPECT_FALSE(has("01/08.dat", 2, true));
}

TEST(NeededNames, ExpectedSizesFollowTheProgramsNames) {
    struct Case {
        const char* name;
        int w, h;
    } cases[] = {
        {"kuni_red", 1100, 424}, {"Face012", 76, 92}, {"Face12", 0, 0},      {"Face0123", 0, 0},
        {"Item05", 128, 128},    {"xFace012", 0, 0},  {"title_frame", 0, 0},
    };
    // The whole name has to fit a pattern: Face takes exactly three digits, so two or four digits,
    // or a letter in front, give no size. A size of 0 x 0 means that none is expected.
    for (const auto& c : cases) EXPECT_EQ(ExpectedSize(c.name), std::make_pair(c.w, c.h)) << c.name;
}

// ---- the soldier types' battle figures

class SoldierSprites : public ::testing::Test {
  protected:
    // Loads the world and both recipes before the pictures are added, since those are built from
    // them. The index by entry name comes last because it points into s_Pictures: a later addition
    // could move the elements and leave the pointers dangling.
    static void SetUpTestSuite() {
        s_Art = new CArt;
        std::string dir = VALDANE_CONTENT_DIR, err;
        ASSERT_TRUE(LoadWorld(dir, s_Art->world, &err)) << err;
        for (const char* name : {"faces", "sprites"})
            ASSERT_TRUE(ReadRecipe(dir + "/art/" + name + ".txt", s_Art->recipes[name], &err))
                << err;
        AddSpritePictures(*s_Art, s_Pictures);
        for (const auto& p : s_Pictures) s_ByEntry[p.entry] = &p;
    }
    static void TearDownTestSuite() {
        // The pictures were built from the art, so they and the index are emptied before it is
        // deleted.
        s_Pictures.clear();
        s_ByEntry.clear();
        delete s_Art;
    }
    static CRgbImage Draw(int side, int type, res::ESoldierSheet sheet, int index) {
        // at() throws for an entry that is not in the index, so a sprite that is not drawn fails
        // the test instead of passing a null pointer on.
        const CPicture* p = s_ByEntry.at(res::SoldierEntry(side, type, sheet, index));
        CCanvas c(p->width, p->height);
        p->draw(c);
        return c.Finish(p->key, p->dither);
    }
    // The opaque pixels' bounds and their mean column.
    struct CExtent {
        // The bounds start reversed, so the first opaque pixel sets all four. A picture with no
        // opaque pixel keeps them, with a count of 0.
        int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
        double meanX = 0;
        int count = 0;
    };
    static CExtent ExtentOf(const CRgbImage& img) {
        CExtent e;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.At(x, y) != 0xFF00FFu) {
                    e.left = std::min(e.left, x), e.right = std::max(e.right, x);
                    e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
                    e.meanX += x;
                    ++e.count;
                }
        // Up to here meanX is the sum of the columns. With no opaque pixel it stays 0 rather than
        // being divided by zero.
        if (e.count) e.meanX /= e.count;
        return e;
    }
    static CArt* s_Art;
    static CPictures s_Pictures;
    static std::map<std::string, const CPicture*> s_ByEntry;
};
CArt* SoldierSprites::s_Art = nullptr;
CPictures SoldierSprites::s_Pictures;
std::map<std::string, const CPicture*> SoldierSprites::s_ByEntry;

// What is drawn is what --verify asks for: every soldier type, both sides, all the frames.
TEST_F(SoldierSprites, EveryNameTheBattleLoadsIsDrawnAt120x90KeyedMagenta) {
    std::set<std::string> needed, drawn;
    for (const auto& n : NeededNames(s_Art->world))
        if (n.family == "soldier-sprites") needed.insert(n.name);
    for (const auto& p : s_Pictures) {
        drawn.insert(p.entry);
        EXPECT_EQ(p.width, 120) << p.entry;
        EXPECT_EQ(p.height, 90) << p.entry;
        EXPECT_EQ(p.key, EKey::Magenta) << p.entry;
    }
    // Comparing the sets works both ways: a frame the battle needs but nobody draws fails, and so
    // does a drawn frame that nothing loads.
    EXPECT_EQ(drawn, needed);
    // 31 types, 2 sides and 43 frames make 2666, and the shared empty frame brings it to 2667.
    EXPECT_EQ(drawn.size(), 31u * 2 * 43 + 1);  // the empty frame is shared
    // A set drops repeated names, so equal sizes mean that no entry was drawn twice.
    EXPECT_EQ(drawn.size(), s_Pictures.size());
}

// Each side faces the way it marches: at the blow a figure reaches toward the enemy, to the
// right for side 0 (marching toward the lower right), to the left for side 1.
TEST_F(SoldierSprites, TheBlowReachesTowardTheEnemyOfEachSide) {
    for (int type : {0, 3, 5, 7, 12, 14, 20, 27}) {
        for (int side = 0; side < 2; ++side) {
            CExtent rest = ExtentOf(Draw(side, type, res::ESoldierSheet::Walk, 0));
            CExtent blow = ExtentOf(Draw(side, type, res::ESoldierSheet::Fight, 4));
            // With few opaque pixels the mean column would say little, so the resting figure must
            // have a real body first.
            ASSERT_GT(rest.count, 200) << "type " << type << " side " << side;
            // The sign turns movement toward the enemy into a positive number for both sides: if
            // the mean of side 1 goes from column 60 to 58, toward is +2.
            double toward = (blow.meanX - rest.meanX) * (side == 0 ? 1 : -1);
            // The mean is taken over the whole figure, so a reaching arm moves it little: 10 of
            // 1000 pixels going 30 columns further shift it by just 0.3.
            EXPECT_GT(toward, 0.3) << "type " << type << " side " << side;
        }
    }
}

// The march animates and stays inside its frame; a fallen figure lies down.
TEST_F(SoldierSprites, MarchStepsDifferStayInTheFrameAndTheFallenLie) {
    for (int type = 0; type < res::kSoldierSpriteTypes; type += 3) {
        for (int side = 0; side < 2; ++side) {
            std::string what = "type " + std::to_string(type) + " side " + std::to_string(side);
            // Starting from frame 14 compares the end of the march with its beginning. After that,
            // steps 1, 4, 7, 10 and 13 are each compared with the one before.
            CRgbImage previous = Draw(side, type, res::ESoldierSheet::Walk, 14);
            for (int step = 1; step <= 14; step += 3) {
                CRgbImage img = Draw(side, type, res::ESoldierSheet::Walk, step);
                CExtent e = ExtentOf(img);
                // The frame is 120 pixels wide, so columns 0 and 119 must stay empty. A figure
                // touching them would look cut off.
                EXPECT_GT(e.left, 0) << what << " step " << step;
                EXPECT_LT(e.right, 119) << what << " step " << step;
                EXPECT_GT(e.top, 0) << what << " step " << step;
                EXPECT_NE(img.pixels, previous.pixels) << what << " step " << step;
                // The picture can be moved away because its extent has been taken and it is not
                // used again in this step.
                previous = std::move(img);
            }
            CExtent lying = ExtentOf(Draw(side, type, res::ESoldierSheet::Fall, 9));
            CExtent standing = ExtentOf(Draw(side, type, res::ESoldierSheet::Walk, 0));
            // Lying is judged by height alone: the rows covered at the end of the fall must be
            // fewer than those of the standing figure.
            EXPECT_LT(lying.bottom - lying.top, standing.bottom - standing.top) << what;
            // The fallen and the blown away come to rest whole inside their frame.
            CExtent landed = ExtentOf(Draw(side, type, res::ESoldierSheet::Blown, 9));
            for (const CExtent& e : {lying, landed}) {
                EXPECT_GT(e.left, 0) << what;
                EXPECT_LT(e.right, 119) << what;
                EXPECT_LT(e.bottom, 89) << what;
            }
        }
    }
}

// The battle's pictures as the build draws them from content/art/battle.txt.
class BattlePictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        CRecipeFile r;
        std::string err;
        ASSERT_TRUE(ReadRecipe(std::string(VALDANE_CONTENT_DIR) + "/art/battle.txt", r, &err))
            << err;
        // The recipe must be in place before the pictures are added, because AddBattlePictures
        // takes it from there.
        s_Art.recipes["battle"] = r;
        AddBattlePictures(s_Art, s_Pictures);
    }
    static CRgbImage Draw(const std::string& entry) {
        for (const auto& p : s_Pictures)
            if (p.entry == entry) {
                CCanvas c(p.width, p.height);
                // A picture without a key has no transparent pixels, so it starts from opaque
                // black. A keyed one must not, or its empty parts would come out black instead of
                // magenta.
                if (p.key == EKey::None) c.Clear({0, 0, 0, 1});
                p.draw(c);
                return c.Finish(p.key, p.dither);
            }
        ADD_FAILURE() << entry << " is not drawn";
        // The empty picture lets the caller go on after the failure: Opaque answers false for any
        // position in it.
        return {};
    }
    static bool Opaque(const CRgbImage& img, int x, int y) {
        // The bounds are tested before the pixel is read, so the tests may probe places that lie
        // outside the picture.
        return x >= 0 && y >= 0 && x < img.width && y < img.height && img.At(x, y) != 0xFF00FF;
    }
    static CArt s_Art;
    static CPictures s_Pictures;
};
CArt BattlePictures::s_Art;
CPictures BattlePictures::s_Pictures;

// The battle scrolls the ground by wrapping its window offset at 64 pixels, so every ground
// must look the same 64 pixels further on, across the whole window it shows.
TEST_F(BattlePictures, GroundsRepeatEvery64PixelsBothWays) {
    for (int t = 0; t < 6; ++t) {
        CRgbImage img = Draw(valdane::res::TerrainEntry(t));
        // The window shows 640 x 410 pixels and its offset runs from 0 to 63, so the furthest
        // pixel shown needs a ground of at least 703 x 473.
        ASSERT_GE(img.width, 640 + 63);
        ASSERT_GE(img.height, 410 + 63);
        int faults = 0;
        // Both loops stop 64 short so that the compared pixel exists. The last 64 rows and columns
        // are still covered, as the far side of a comparison. Counting the faults gives one
        // message per ground instead of one per pixel.
        for (int y = 0; y + 64 < img.height; ++y)
            for (int x = 0; x + 64 < img.width; ++x)
                faults += img.At(x, y) != img.At(x + 64, y) || img.At(x, y) != img.At(x, y + 64);
        EXPECT_EQ(faults, 0) << valdane::res::TerrainEntry(t);
    }
}

// The breath is drawn with its top-left corner at the dragon's breath offset, and the battle
// burns every figure in four boxes measured from that corner while the breath counter runs
// from 6 to 9: the fire leaves the dragon's jaws and covers the middle of each box.
TEST_F(BattlePictures, TheBreathLeavesTheJawsAndBurnsWhereTheBattleKills) {
    // One row for each dragon kind from 1 to 6: where the breath's top-left corner lies in the
    // dragon's picture.
    static const int kOffset[6][2] = {{166, 48}, {148, 100}, {170, 50},
                                      {228, 50}, {134, 44},  {206, 78}};
    // One row for each counter from 6 to 9: left, top, then the distances from there to the
    // middle. For counter 6 the middle is at 32 + 104 = 136 and 16 + 64 = 80.
    static const int kBox[4][4] = {
        {32, 16, 104, 64}, {64, 32, 98, 60}, {96, 32, 80, 52}, {128, 24, 64, 56}};
    const int mx = static_cast<int>(kBreathMouthX), my = static_cast<int>(kBreathMouthY);
    for (int kind = 1; kind <= 6; ++kind)
        for (int f = 0; f < valdane::res::kDragonEntryFrames; f += 3) {
            CRgbImage d = Draw(valdane::res::DragonEntry(kind, f));
            // The mouth is a point in the breath picture. Adding the breath's offset moves it into
            // the dragon's picture, where the jaws should be.
            int jawX = kOffset[kind - 1][0] + mx, jawY = kOffset[kind - 1][1] + my;
            // The jaws need not meet the point exactly. One opaque pixel is enough, up to 6
            // columns to its left and 4 rows above or below.
            bool jaws = false;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -6; dx <= 0; ++dx) jaws = jaws || Opaque(d, jawX + dx, jawY + dy);
            EXPECT_TRUE(jaws) << "dragon " << kind << " frame " << f << " has no jaws at " << jawX
                              << ", " << jawY;
        }
    for (int counter = 6; counter <= 9; ++counter) {
        CRgbImage b = Draw(valdane::res::EntryOf(valdane::res::kDragonBreath, counter));
        // Up to counter 8 there must be fire just right of and below the mouth. At 9 the flame may
        // already have left it, so only the box is checked.
        EXPECT_TRUE(Opaque(b, mx + 4, my + 3) || counter >= 9) << "breath " << counter;
        const int* box = kBox[counter - 6];
        EXPECT_TRUE(Opaque(b, box[0] + box[2], box[1] + box[3]))
            << "breath " << counter << " misses the middle of its box";
    }
}

// A mini-map mark shows one 2-pixel cell for each set bit of its mask, left to right.
TEST_F(BattlePictures, MiniMapMarksShowTheirMaskBits) {
    for (int mask = 1; mask <= 15; ++mask)
        for (const auto* family :
             {&valdane::res::kMiniMapMarkSide0, &valdane::res::kMiniMapMarkSide1}) {
            // Bit 0 is the leftmost cell. Mask 5 has bits 0 and 2 set, so columns 0, 1, 4 and 5
            // must be opaque and columns 2, 3, 6 and 7 empty, over the full height.
            CRgbImage m = Draw(valdane::res::EntryOf(*family, mask));
            for (int bit = 0; bit < 4; ++bit)
                for (int x = 2 * bit; x < 2 * bit + 2; ++x)
                    for (int y = 0; y < m.height; ++y)
                        EXPECT_EQ(Opaque(m, x, y), (mask >> bit & 1) != 0)
                            << valdane::res::EntryOf(*family, mask) << " at " << x << ", " << y;
        }
}

// The script pictures as the build draws them from content/art/scenes.txt: the story's own
// scenes above the landscapes every number gets by default.
class ScriptPictures : public ::testing::Test {
  protected:
    static constexpr int kFirstStoryScene = 120;
    // The words that draw the story's subjects; each new picture shows at least one.
    static constexpr const char* kSubjects[] = {"court", "wedding", "burning",  "lair",      "pyre",
                                                "grave", "gate",    "shrine",   "aftermath", "ship",
                                                "burnt", "mine",    "sandstorm"};
    static void SetUpTestSuite() {
        for (const char* name : {"scenes", "faces"}) {
            CRecipeFile r;
            std::string err;
            ASSERT_TRUE(
                ReadRecipe(std::string(VALDANE_CONTENT_DIR) + "/art/" + name + ".txt", r, &err))
                << err;
            s_Art.recipes[name] = r;
        }
        AddScenePictures(s_Art, s_Pictures);
    }
    static std::string Entry(int n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "cg\\script\\%03d", n);
        return buf;
    }
    // The part in front of the number, cg\script\, is ten characters long, so the key of picture
    // 120 is "120". A change to the path in Entry must be followed here.
    static std::string Key(int n) { return Entry(n).substr(10); }
    // Takes the list of pictures as an argument so that a changed set can be drawn as well as the
    // shared one.
    static CRgbImage Draw(const CPictures& pictures, const std::string& entry) {
        for (const auto& p : pictures)
            if (p.entry == entry) {
                CCanvas c(p.width, p.height);
                c.Clear({0, 0, 0, 1});
                p.draw(c);
                return c.Finish(p.key, p.dither);
            }
        ADD_FAILURE() << entry << " is not drawn";
        return {};
    }
    // The scenes recipe with one picture's words replaced.
    static CArt WithWords(int n, const std::string& words) {
        // Works on a copy, so the shared recipe keeps its words for the other tests. If the script
        // section has no line for this number, nothing is replaced.
        CArt art = s_Art;
        for (auto& [name, entries] : art.recipes["scenes"].sections)
            if (name == "script")
                for (auto& [key, value] : entries)
                    if (key == Key(n)) value = words;
        return art;
    }
    static CArt s_Art;
    static CPictures s_Pictures;
};
CArt ScriptPictures::s_Art;
CPictures ScriptPictures::s_Pictures;

// Every new number has a catalogue row, words of its own in the recipe that name one of the
// story's subjects, and a picture of the script window's size.
TEST_F(ScriptPictures, EveryStorySceneIsCataloguedListedAndDrawn) {
    // Without this the loop below could run zero times and the test would pass without checking
    // anything.
    ASSERT_GT(res::kScriptPicture.last, kFirstStoryScene);
    std::vector<CCatalogueRow> rows;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        ReadCatalogue(std::string(VALDANE_CONTENT_DIR) + "/tables/catalogue.csv", rows, errors));
    std::map<std::string, std::string> fileOf;
    for (const auto& r : rows)
        if (r.kind == 1) fileOf[r.name] = r.file;
    const CRecipeFile& scenes = s_Art.Recipe("scenes");
    for (int n = kFirstStoryScene; n <= res::kScriptPicture.last; ++n) {
        // A number without a row gives an empty string here, which differs from the entry and
        // fails the check.
        EXPECT_EQ(fileOf[res::NameOf(res::kScriptPicture, n)], Entry(n));
        // The spaces at both ends let the first and last words be found like the others. Searching
        // with spaces around a subject matches whole words: "mine" is not found inside "miner".
        std::string words = " " + scenes.Get("script", Key(n), "") + " ";
        bool subject = false;
        for (const char* s : kSubjects)
            subject |= words.find(std::string(" ") + s + " ") != std::string::npos;
        EXPECT_TRUE(subject) << Entry(n) << " draws none of the story's subjects:" << words;
        int drawn = 0;
        for (const auto& p : s_Pictures)
            if (p.entry == Entry(n)) {
                ++drawn;
                EXPECT_EQ(p.width, 640) << p.entry;
                EXPECT_EQ(p.height, 480) << p.entry;
            }
        // Exactly one: a missing picture and a number drawn twice both fail.
        EXPECT_EQ(drawn, 1) << Entry(n);
    }
}

// Each story scene is a real picture, not a flat fill or a wash: many colours, real contrast,
// no colour covering much of it; no two of them alike; and the subject's word is what makes
// the scene, since the same picture without it differs over a good part of its middle.
TEST_F(ScriptPictures, StoryScenesAreVariedDistinctAndShowTheirSubject) {
    std::vector<CRgbImage> images;
    for (int n = kFirstStoryScene; n <= res::kScriptPicture.last; ++n) {
        CRgbImage img = Draw(s_Pictures, Entry(n));
        // Stops at a missing picture, since Draw returns an empty one and the shares below are
        // divided by the number of pixels.
        ASSERT_EQ(img.width * img.height, 640 * 480) << Entry(n);
        std::map<std::uint32_t, int> count;
        double sum = 0, sum2 = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                std::uint32_t p = img.At(x, y);
                ++count[p];
                // Brightness weights green most and blue least, as the eye does.
                double lum = 0.3 * (p >> 16 & 255) + 0.59 * (p >> 8 & 255) + 0.11 * (p & 255);
                sum += lum, sum2 += lum * lum;
            }
        const double px = img.width * img.height, mean = sum / px;
        int largest = 0;
        for (const auto& [colour, k] : count) largest = std::max(largest, k);
        EXPECT_GT(count.size(), 300u) << Entry(n);
        // The spread of brightness, as the root of the mean square less the squared mean. Half the
        // picture at 80 and half at 120 gives exactly 20, which is not yet enough.
        EXPECT_GT(std::sqrt(sum2 / px - mean * mean), 20) << Entry(n);
        // Of the 307200 pixels, a single colour must cover fewer than 61440.
        EXPECT_LT(largest / px, 0.2) << Entry(n);
        // Kept in order of number, so the scene n is found at index n - kFirstStoryScene further
        // down.
        images.push_back(std::move(img));
    }
    // Gives the share of pixels in the rectangle, right and bottom edges excluded, where at least
    // one colour channel differs by more than 32. Red 0x40 against 0x60 is a difference of 32 and
    // does not count; 0x61 does. Both pictures must cover the rectangle.
    auto changed = [](const CRgbImage& a, const CRgbImage& b, int x0, int y0, int x1, int y1) {
        int k = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = a.At(x, y), q = b.At(x, y);
                int d = 0;
                for (int s : {0, 8, 16})
                    d = std::max(d, std::abs(static_cast<int>(p >> s & 255) -
                                             static_cast<int>(q >> s & 255)));
                k += d > 32;
            }
        return static_cast<double>(k) / ((x1 - x0) * (y1 - y0));
    };
    // Compares each pair of scenes once. More than 15 percent of the pixels, over 46080, must
    // differ clearly.
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_GT(changed(images[i], images[j], 0, 0, 640, 480), 0.15)
                << Entry(kFirstStoryScene + static_cast<int>(i)) << " looks like "
                << Entry(kFirstStoryScene + static_cast<int>(j));
    const CRecipeFile& scenes = s_Art.Recipe("scenes");
    for (int n = kFirstStoryScene; n <= res::kScriptPicture.last; ++n) {
        std::string words = " " + scenes.Get("script", Key(n), "") + " ";
        for (const char* s : kSubjects) {
            std::string word = std::string(" ") + s + " ";
            size_t at = words.find(word);
            // A scene is tested for those subjects its words contain. That it contains at least
            // one is checked by the test before this.
            if (at == std::string::npos) continue;
            std::string without = words;
            // One space takes the place of the word and the spaces around it, so its neighbours
            // stay separate words: " a ship b " becomes " a b ".
            without.replace(at, word.size(), " ");
            // Declared before the pictures built from it, so it is still alive when they are drawn
            // and is destroyed after them.
            CArt art = WithWords(n, without);
            CPictures plain;
            AddScenePictures(art, plain);
            // Compares the middle 320 x 288 pixels, where the subject should be seen. More than 3
            // percent of these 92160 must change, that is at least 2765, or the word hardly
            // affects the scene.
            double d = changed(images[static_cast<size_t>(n - kFirstStoryScene)],
                               Draw(plain, Entry(n)), 160, 96, 480, 384);
            EXPECT_GT(d, 0.03) << Entry(n) << " without '" << s << "' changes only " << d;
        }
    }
}
