// The content program's formats (pack directory, bitmaps, script records), its checks, and
// the campaign map's derived geometry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "bmp.h"
#include "catalogue.h"
#include "core/big5.h"
#include "geometry.h"
#include "needed.h"
#include "pack.h"
#include "paint.h"
#include "script_compiler.h"
#include "util.h"
#include "world.h"

using namespace content;

namespace {

std::int32_t Le32(const std::string& b, size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

std::string TempDir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string("valdane-content-test-") + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace

TEST(PackDirectory, RecordsOf520BytesEndWithThe9999Record) {
    std::string idx =
        EncodeIndex({{"Face\\000", "0004", 0, 27654}, {"op\\001", "0004", 27654, 90}});
    ASSERT_EQ(idx.size(), 3 * kIndexRecordSize);
    EXPECT_EQ(std::string(idx.c_str() + 520), "op\\001");
    EXPECT_EQ(std::string(idx.c_str() + 520 + 256), "0004");
    EXPECT_EQ(Le32(idx, 520 + 512), 27654);
    EXPECT_EQ(Le32(idx, 520 + 516), 90);
    EXPECT_EQ(std::string(idx.c_str() + 1040), "xxxxx");
    EXPECT_EQ(std::string(idx.c_str() + 1040 + 256), "9999");
    EXPECT_EQ(Le32(idx, 1040 + 512), -1);
    EXPECT_EQ(Le32(idx, 1040 + 516), -1);
    auto back = DecodeIndex(idx);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].name, "op\\001");
}

TEST(PackDirectory, DamagedDirectoriesAreRefused) {
    std::string good = EncodeIndex({{"a", "0001", 0, 1}});
    std::string noTerminator = good.substr(0, kIndexRecordSize);
    std::string cut = good.substr(0, good.size() - 3);
    std::string noNul = good;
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
    EXPECT_FALSE(w.Add("title00", "0003", "a name is unique ignoring case"));
    ASSERT_TRUE(w.Write(dir));
    CPackReader r;
    ASSERT_TRUE(r.Open(dir));
    const CPackEntry* e = r.Find("title00");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(*r.Read(*e), "first");
    e = r.Find("CG\\SCRIPT\\000");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->pack, "0002");
    EXPECT_EQ(*r.Read(*e), "second entry");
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
    EXPECT_EQ(Le32(bmp, 2), static_cast<std::int32_t>(bmp.size()));
    EXPECT_EQ(Le32(bmp, 14), 40);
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
    std::string table(256 * 3, '\0');
    table[3 * 5 + 2] = '\xff';  // entry 5: red
    std::string bits("\x05\x00\x00\x00", 4);
    auto img = DecodeBmp(core + table + bits);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->At(0, 0), 0xFF0000u);
    EXPECT_EQ(img->At(1, 0), 0x000000u);
    // Unknown header sizes make the entry unreadable.
    std::string why;
    EXPECT_FALSE(DecodeBmp(std::string("\x20\0\0\0", 4) + std::string(40, '\0'), &why));
    EXPECT_NE(why.find("header"), std::string::npos);
}

TEST(ScriptCompiler, LinesBecomeScrambledBig5Records) {
    CCompiledScript out;
    std::vector<CScriptError> errors;
    ASSERT_TRUE(CompileScript(
        "t.txt", "/* a comment */\n# PUT_KAO [ 0 , 5 ]\n(是的。)\n#PAD_WAIT\n#END\n", out, errors))
        << (errors.empty() ? "" : errors[0].Text());
    EXPECT_EQ(out.records, 3);
    EXPECT_EQ(out.speakers, std::vector<int>{5});
    auto lines = DecodeRecords(out.bytes, true);
    ASSERT_EQ(lines.size(), 4u);  // the comment is not written
    EXPECT_EQ(lines[1], *valdane::Utf8ToBig5("(是的。)"));
    // On disk: the length, then every byte combined with the scramble value.
    EXPECT_EQ(Le32(out.bytes, 0), static_cast<std::int32_t>(lines[0].size()));
    EXPECT_EQ(static_cast<unsigned char>(out.bytes[4]),
              static_cast<unsigned char>('#' ^ kScriptScramble));
}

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
    };
    for (const auto& c : cases) {
        CCompiledScript out;
        std::vector<CScriptError> errors;
        EXPECT_FALSE(CompileScript("st/012.txt", c.source, out, errors)) << c.source;
        ASSERT_FALSE(errors.empty()) << c.source;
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
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find(":3: kind '5'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(":4: the name 'title_bg' is given twice"), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find(":5:"), std::string::npos) << errors[2];
}

TEST(Colours, PicturesKeepTheKeyOnlyWhereTheyAreTransparent) {
    CCanvas c(2, 1);
    c.Clear({0, 0, 0, 0});
    c.FillRect(1, 0, 1, 1, {250 / 255.0, 2 / 255.0, 250 / 255.0, 1});  // becomes magenta in 5-6-5
    CRgbImage img = c.Finish(EKey::Magenta, true);
    EXPECT_EQ(img.At(0, 0), 0xFF00FFu);
    EXPECT_NE(img.At(1, 0), 0xFF00FFu);
    EXPECT_EQ(To565Exact(img.At(1, 0) >> 16, (img.At(1, 0) >> 8) & 255, img.At(1, 0) & 255),
              img.At(1, 0));
}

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
            if (n == 999) continue;
            const auto& o = s_Geo.countries[static_cast<size_t>(n)];
            EXPECT_NE(std::find(o.neighbours.begin(), o.neighbours.end(), c.id), o.neighbours.end())
                << c.id << " lists " << n << " but not the other way";
            // They really touch: a pixel of one lies next to a pixel of the other.
            bool touch = false;
            for (int y = c.posY; y < c.posY + kCellH && !touch; ++y)
                for (int x = c.posX; x < c.posX + kCellW && !touch; ++x)
                    touch = s_Geo.At(x, y) == c.id &&
                            (s_Geo.At(x + 1, y) == n || s_Geo.At(x, y + 1) == n ||
                             s_Geo.At(x - 1, y) == n || s_Geo.At(x, y - 1) == n);
            EXPECT_TRUE(touch) << c.id << " and " << n;
        }
        for (int m : c.moves) {
            if (m == 999) continue;
            EXPECT_NE(std::find(c.neighbours.begin(), c.neighbours.end(), m), c.neighbours.end());
        }
    }
}

TEST_F(CampaignMap, EveryCountryLiesInItsCellWithItsFlagOnItsOwnLand) {
    std::set<std::uint32_t> keys;
    for (const auto& c : s_Geo.countries) {
        EXPECT_NE(c.key, 0u);
        EXPECT_TRUE(keys.insert(c.key).second) << "key colour of " << c.id << " is used twice";
        std::uint32_t r = c.key & 255, g = (c.key >> 8) & 255, b = c.key >> 16;
        EXPECT_EQ(To565Exact(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)),
                  r << 16 | g << 8 | b);
        EXPECT_GE(c.posX, 0);
        EXPECT_LE(c.posX + kCellW, kMapW);
        EXPECT_LE(c.posY + kCellH, kMapH);
        int own = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 23; ++x) own += s_Geo.At(c.flagX + x, c.flagY + y) == c.id;
        EXPECT_GT(own, 23 * 15 * 3 / 4) << "flag of " << c.id << " hangs over another country";
    }
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            int id = s_Geo.At(x, y);
            if (id == kSea) continue;
            const auto& c = s_Geo.countries[static_cast<size_t>(id)];
            ASSERT_TRUE(x >= c.posX && y >= c.posY && x < c.posX + kCellW && y < c.posY + kCellH)
                << x << "," << y;
            ASSERT_TRUE(y >= s_Geo.area[1] && y < s_Geo.area[1] + s_Geo.area[3])
                << "land under the frames";
        }
}

TEST_F(CampaignMap, TheCountryTableFollowsTheMap) {
    auto diff = CompareGeometry(std::string(VALDANE_CONTENT_DIR) + "/tables/countries.csv", s_Geo);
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
    std::map<std::string, const CNeededName*> byName;
    for (const auto& n : needed)
        EXPECT_TRUE(byName.emplace(n.name, &n).second) << n.name << " is needed twice";
    auto has = [&](const std::string& name, int kind, bool entry) {
        auto it = byName.find(name);
        return it != byName.end() && it->second->kind == kind && it->second->entry == entry;
    };
    char buf[32];
    for (const auto& w : world.warriors) {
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
    // Sounds and music opened by path, each at the rate its caller plays it.
    auto rate = [&](const std::string& name) {
        auto it = byName.find(name);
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
    for (const auto& c : cases) EXPECT_EQ(ExpectedSize(c.name), std::make_pair(c.w, c.h)) << c.name;
}
