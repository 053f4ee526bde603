// The catalogue, the pack directories and the bitmap reader.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "present/bmp.h"
#include "present/image_catalog.h"
#include "present_fixtures.h"

namespace valdane {
namespace {

using testing::Bytes;

// Follows a picture from its catalogue name to its pixels: a text table maps a kind and a name to
// an entry, an index maps the entry to a pack and a byte range, and the bitmap reader turns those
// bytes into colours. Some tests check one stage on bytes built in memory; others write packs and
// indexes to a temporary folder and go through CImageCatalog. The folder paths have to be set on
// the catalogue before its directories are loaded from them. The last group feeds in damaged
// sizes, offsets and names, partly in a child process with limited memory.
constexpr std::string_view kTable =
    "kind,name,file\r\n"
    "1,title_bg,TITLE00\r\n"
    "1,construction,cg\\base\\000,extra,fields\r\n"
    "3,bgm_title,002\r\n"
    "4,move17,01\\17\r\n"
    "2,script_effect0,04\\00\r\n"
    "1,after_nul,X\0"
    "1,ignored,Y\r\n";

// The first column decides which lookup sees a row: 1 answers FindImage, 2 FindSound, 3 FindMusic
// and 4 FindMovie. A miss gives an empty string. The row for construction has five columns, and
// those after the third are ignored.
TEST(Catalogue, LooksUpNamesExactlyAndBuildsFolderPaths) {
    CImageCatalog c;
    c.m_BgmPath = "/data/03/";
    c.m_MovePath = "/data/04/";
    c.m_SoundPath = "/data/05/";
    c.LoadCatalogue(std::string_view(kTable.data(), kTable.size()));
    EXPECT_EQ(c.FindImage("title_bg"), "TITLE00");
    EXPECT_EQ(c.FindImage("Title_bg"), "");                   // catalogue names are case-sensitive
    EXPECT_EQ(c.FindImage("construction"), "cg\\base\\000");  // entry names keep backslashes
    // Music, movie and sound lookups join the folder of their kind, the file column with its
    // backslashes turned into slashes, and ".DAT", so 01\17 becomes /data/04/01/17.DAT. FindImage
    // returns the bare entry name, since it is looked up in a pack index next.
    EXPECT_EQ(c.FindMusic("bgm_title"), "/data/03/002.DAT");
    EXPECT_EQ(c.FindMovie("move17"), "/data/04/01/17.DAT");
    EXPECT_EQ(c.FindSound("script_effect0"), "/data/05/04/00.DAT");
    EXPECT_EQ(c.FindMusic("title_bg"), "");  // the kind must match
    EXPECT_EQ(c.FindImage("after_nul"), "X");
    EXPECT_EQ(c.FindImage("ignored"), "");  // the table ends at its NUL
}

TEST(Catalogue, ReloadingStartsAfresh) {
    CImageCatalog c;
    c.LoadCatalogue(std::string_view(kTable.data(), kTable.size()));
    c.LoadCatalogue("kind,name,file\r\n1,other,OTHER\r\n");
    // One entry means that the second table replaced the first instead of being added to it, and
    // that the heading row is not counted.
    EXPECT_EQ(c.Entries().size(), 1u);
    EXPECT_EQ(c.FindImage("title_bg"), "");
}

TEST(PackDirectory, MatchesNamesIgnoringCaseAndStopsAtTheTerminator) {
    // The record named xxxxx is the terminator. The two records before it count; "hidden" is well
    // formed but comes after it, so it must not be found.
    Bytes index;
    for (auto r : {testing::PackRecord("TITLE00", "0001", 4, 10),
                   testing::PackRecord("Face\\000", "0002", 0, 5),
                   testing::PackRecord("xxxxx", "9999", -1, -1),
                   testing::PackRecord("hidden", "0003", 0, 1)})
        index.insert(index.end(), r.begin(), r.end());
    index.resize(index.size() + 100, 0);  // a torn last record is not read
    CPackDirectory d;
    d.Parse(index);
    EXPECT_EQ(d.Size(), 2u);
    // The result is the record's position in the index and -1 means no match, so 0 is a hit and
    // the value must not be tested as a boolean.
    EXPECT_EQ(d.FindPackEntry("title00"), 0);
    EXPECT_EQ(d.FindPackEntry("FACE\\000"), 1);
    EXPECT_EQ(d.FindPackEntry("Face/000"), -1);  // separators are part of the name
    EXPECT_EQ(d.FindPackEntry("hidden"), -1);
    EXPECT_EQ(d.Record(0).offset, 4);
    EXPECT_EQ(d.Record(0).length, 10);
}

TEST(PackDirectory, FoldsOnlySingleByteLetters) {
    // The second byte of a Big5 character may look like a letter: "\xA4\x61" is not "\xA4\x41".
    EXPECT_FALSE(SameNameNoCase("\xA4\x61", "\xA4\x41"));
    // Folding has to resume after the two-byte character: the final x still matches X. In the
    // literal, \x61 ends before that x only because x is no hexadecimal digit; a letter from a to
    // f there would become part of the escape.
    EXPECT_TRUE(SameNameNoCase("st\\\xA4\x61x", "ST\\\xA4\x61X"));
}

TEST(ImageLoading, FindsAPictureThroughCatalogueDirectoryAndPackWhateverTheCase) {
    testing::CTempFolder tmp;
    std::string folder = tmp / "Data/01/";
    // Colours hold red in the low byte, green above it and blue on top, so 0x0000FF is red. The
    // list runs row by row from the top: At(2, 1) in a picture three wide is px[1 * 3 + 2], which
    // is 0xFF00FF.
    std::vector<std::uint32_t> px = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0xFF00FF};
    // The pack file is spelled in capitals on disk; the program asks for "0007.dat".
    testing::WritePack(folder, "0007.DAT", "0007", {{"cg\\base\\000", testing::Bmp24(3, 2, px)}});
    testing::WritePack(tmp / "Data/02/", "0001.dat", "0001", {{"op\\001", Bytes{9, 8, 7, 6}}});
    CImageCatalog c;
    c.m_BitmapPath = folder;
    c.m_ScriptPath = tmp / "Data/02/";
    c.LoadCatalogue(std::string_view(kTable.data(), kTable.size()));
    ASSERT_TRUE(c.LoadDirectories());

    auto s = c.LoadSurface("construction");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), 3);
    EXPECT_EQ(s->Height(), 2);
    EXPECT_EQ(s->At(0, 0), Rgb565(255, 0, 0));
    EXPECT_EQ(s->At(2, 1), Rgb565(255, 0, 255));
    EXPECT_FALSE(c.LoadSurface("title_bg"));  // in the catalogue, not in the directory
    EXPECT_FALSE(c.LoadSurface("nothing"));

    // The file comes back positioned on the entry's first byte, so reading can start at once and
    // gives 9, then 8.
    CFilePtr f = c.OpenScriptEntry("OP\\001");
    ASSERT_TRUE(f);
    unsigned char b[2];
    ASSERT_EQ(std::fread(b, 1, 2, f.get()), 2u);
    EXPECT_EQ(b[0], 9);
    EXPECT_EQ(b[1], 8);
    EXPECT_FALSE(c.OpenScriptEntry("op\\002"));
}

TEST(ImageLoading, AGameDataPictureKeepsExactColoursForHitTests) {
    testing::CTempFolder tmp;
    std::string folder = tmp / "Data/01/";
    testing::WritePack(folder, "0001.dat", "0001",
                       {{"checkmap", testing::SolidBmp(2, 2, 0x030201)}});
    CImageCatalog c;
    c.m_BitmapPath = folder;
    c.LoadCatalogue("kind,name,file\r\n1,checkmap,checkmap\r\n");
    // Only the picture folder is set in this test and the result is left unchecked; the load of
    // checkmap below is what shows that the picture index was read.
    c.LoadDirectories();
    CCatalogImageLoader loader(&c);
    std::uint32_t colour = 0;
    // Red 1, green 2 and blue 3 all lie below the smallest step that 5-6-5 can hold (8 for red and
    // blue, 4 for green), so a picture that had passed through that format would come back black.
    auto exact = loader.LoadImage("checkmap", EImageUse::Bitmap);
    ASSERT_TRUE(exact);
    ASSERT_TRUE(exact->PixelColor(1, 1, colour));
    EXPECT_EQ(colour, 0x030201u);  // 5-6-5 would lose these low bits
    // The same entry asked for as a sprite does give a surface, with the magenta colour key set.
    // The use argument alone makes the difference.
    auto sprite = loader.LoadImage("checkmap", EImageUse::Sprite);
    ASSERT_TRUE(SurfaceOf(sprite.get()));
    EXPECT_EQ(SurfaceOf(sprite.get())->ColorKey(), kMagentaKey);
}

// --- Bitmap header forms ---------------------------------------------------------------

Bytes InfoHeader(int w, int h, int bpp, std::uint32_t compression = 0, std::uint32_t used = 0,
                 std::uint32_t sizeImage = 0) {
    Bytes b;
    testing::Put32(b, 40);
    testing::Put32(b, static_cast<std::uint32_t>(w));
    // A negative height is kept as its two's complement bits: -2 is written as 0xFFFFFFFE, which
    // marks rows stored from the top down.
    testing::Put32(b, static_cast<std::uint32_t>(h));
    testing::Put16(b, 1);
    testing::Put16(b, static_cast<std::uint32_t>(bpp));
    testing::Put32(b, compression);
    testing::Put32(b, sizeImage);
    testing::Put32(b, 0);
    testing::Put32(b, 0);
    testing::Put32(b, used);
    testing::Put32(b, 0);
    return b;
}

// Order matters to the callers: header first, then masks or palette, then the pixel rows, because
// the reader finds each part by where the one before it ends.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Entries 0 and 1 get the given colours and the others 0x123456, so a pixel that picks a wrong
// index shows a colour no case expects. Each entry is stored blue, green, red, then a zero byte
// unless entrySize is 3, the form used with the 12-byte header.
Bytes Palette(int n, std::uint32_t first, std::uint32_t second, int entrySize = 4) {
    Bytes b;
    for (int i = 0; i < n; ++i) {
        std::uint32_t c = i == 0 ? first : i == 1 ? second : 0x123456;
        b.push_back(static_cast<unsigned char>(c >> 16));  // blue
        b.push_back(static_cast<unsigned char>(c >> 8));
        b.push_back(static_cast<unsigned char>(c));
        if (entrySize == 4) b.push_back(0);
    }
    return b;
}

TEST(Bitmap, WithAndWithoutTheFileHeaderReadTheSame) {
    std::vector<std::uint32_t> px = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    auto a = ReadDib(testing::Bmp24(2, 2, px, true));
    auto b = ReadDib(testing::Bmp24(2, 2, px, false));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pixels, b->pixels);
    EXPECT_EQ(a->At(1, 0), 0x445566u);  // top row first: the file stores it last
}

// One bitmap and what should come of reading it. The two colours are compared only when readable
// is true, so refused cases simply give 0 for them.
struct CBitmapCase {
    const char* what;
    Bytes bytes;
    bool readable;
    std::uint32_t topLeft;
    std::uint32_t topRight;
};

class BitmapForms : public ::testing::TestWithParam<CBitmapCase> {};

TEST_P(BitmapForms, Read) {
    const CBitmapCase& c = GetParam();
    auto dib = ReadDib(c.bytes);
    ASSERT_EQ(dib.has_value(), c.readable) << c.what;
    if (!dib) return;
    // The two corners also expose a wrong bit order. Nine 1-bit pixels need two bytes, so the
    // right corner is the top bit of the second one; in the 4-bit case the byte 0x10 gives index 1
    // on the left and index 0 on the right.
    EXPECT_EQ(dib->At(0, 0), c.topLeft) << c.what;
    EXPECT_EQ(dib->At(dib->width - 1, 0), c.topRight) << c.what;
}

// The 12-byte header has 16-bit sizes: width 2, height 1, one plane, 8 bits. With three bytes per
// colour, entry 1 starts at byte 3 of the table; a reader stepping by four would mix two entries
// and begin the pixels too late. The indices 1 and 0 put the second colour on the left, and two
// zero bytes pad the row to four.
Bytes Core8() {
    Bytes b;
    testing::Put32(b, 12);
    testing::Put16(b, 2);
    testing::Put16(b, 1);
    testing::Put16(b, 1);
    testing::Put16(b, 8);
    return Join({b, Palette(256, 0xFF0000, 0x00FF00, 3), Bytes{1, 0, 0, 0}});
}

// The mask cases can be worked by hand. With all 32 bits in a mask, a channel keeps the top byte:
// 0x80402010 gives 0x80 three times, while the 16-bit pixel 0x1234 has nothing up there and gives
// 0. The mask 0x00FF00FF has two runs; from 0x00AA0055 only the low one counts, so red is 0x55.
// Among the refused cases, 0x40000000 colours of four bytes make exactly 2^32, which a 32-bit
// product would turn into 0, and 4 x 4 pixels at 24 bits need 48 bytes where 20 are given.
INSTANTIATE_TEST_SUITE_P(
    Forms, BitmapForms,
    ::testing::Values(
        // 8 bits with 0 used colours: a full 256-entry table precedes the bits.
        CBitmapCase{"8-bit, 0 used colours", Join({InfoHeader(2, 1, 8), Palette(256, 0xFF0000, 0x00FF00), Bytes{1, 0, 0, 0}}),
                    true, 0x00FF00, 0xFF0000},
        CBitmapCase{"8-bit, 2 used colours", Join({InfoHeader(2, 1, 8, 0, 2), Palette(2, 0xFF0000, 0x00FF00), Bytes{0, 1, 0, 0}}),
                    true, 0xFF0000, 0x00FF00},
        CBitmapCase{"core header, 3-byte colours", Core8(), true, 0x00FF00, 0xFF0000},
        CBitmapCase{"1-bit", Join({InfoHeader(9, 1, 1), Palette(2, 0x000000, 0xFFFFFF), Bytes{0x80, 0x80, 0, 0}}),
                    true, 0xFFFFFF, 0xFFFFFF},
        CBitmapCase{"4-bit", Join({InfoHeader(2, 1, 4), Palette(16, 0x0000FF, 0xFF0000), Bytes{0x10, 0, 0, 0}}),
                    true, 0xFF0000, 0x0000FF},
        CBitmapCase{"16-bit 5-5-5", Join({InfoHeader(2, 1, 16), Bytes{0x00, 0x7C, 0x1F, 0x00}}), true, 0x0000FF, 0xFF0000},
        CBitmapCase{"16-bit bit fields 5-6-5",
                    Join({InfoHeader(1, 1, 16, 3), Bytes{0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}, Bytes{0xE0, 0x07, 0, 0}}),
                    true, 0x00FF00, 0x00FF00},
        CBitmapCase{"32-bit", Join({InfoHeader(1, 1, 32), Bytes{0x30, 0x20, 0x10, 0xFF}}), true, 0x302010, 0x302010},
        // A mask of all 32 bits once made the reader shift by 32 and spin for ever.
        CBitmapCase{"32-bit bit fields of all 32 bits", Join({InfoHeader(1, 1, 32, 3), Bytes(12, 0xFF), Bytes{0x10, 0x20, 0x40, 0x80}}),
                    true, 0x808080, 0x808080},
        CBitmapCase{"16-bit bit fields of all 32 bits", Join({InfoHeader(1, 1, 16, 3), Bytes(12, 0xFF), Bytes{0x34, 0x12, 0, 0}}),
                    true, 0x000000, 0x000000},
        CBitmapCase{"a mask of two runs reads its lowest",
                    Join({InfoHeader(1, 1, 32, 3), Bytes{0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Bytes{0x55, 0, 0xAA, 0}}),
                    true, 0x000055, 0x000055},
        CBitmapCase{"top-down rows", Join({InfoHeader(1, -2, 24), Bytes{0, 0, 0xFF, 0}, Bytes{0xFF, 0, 0, 0}}), true, 0x0000FF,
                    0x0000FF},
        CBitmapCase{"header of 108 bytes", [] {
                        Bytes b = InfoHeader(1, 1, 24);
                        // Only the low byte of the size field changes, from 40 to 108. The padding
                        // supplies the full 108 bytes and one four-byte row, so the refusal comes
                        // from the header size and not from missing data.
                        b[0] = 108;
                        b.resize(108 + 4, 0);
                        return b;
                    }(), false, 0, 0},
        CBitmapCase{"bits cut short", Join({InfoHeader(4, 4, 24), Bytes(20, 0)}), false, 0, 0},
        CBitmapCase{"used colours beyond the data", Join({InfoHeader(1, 1, 8, 0, 0x40000000), Bytes(8, 0)}), false, 0, 0},
        CBitmapCase{"run-length compressed", Join({InfoHeader(1, 1, 8, 1), Palette(256, 0, 0), Bytes(4, 0)}), false, 0, 0},
        CBitmapCase{"zero width", Join({InfoHeader(0, 1, 24), Bytes(4, 0)}), false, 0, 0},
        CBitmapCase{"only the file header", Bytes{'B', 'M', 1, 2, 3}, false, 0, 0}));

TEST(Bitmap, AZeroImageSizeIsComputedFromTheRows) {
    // The header says 0 for the image size, so the value checked below can only have been
    // computed.
    auto dib = ReadDib(Join({InfoHeader(3, 2, 24), Bytes(24, 0)}));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->header.sizeImage, 24u);  // rows of 9 bytes padded to 12
}

// --- Data that cannot be real ------------------------------------------------------------

// Runs a check in a child whose address space is limited to what it has plus 512 MB, so a
// loader that allocates what a damaged file asks for fails there instead of taking the
// machine's memory. Not with AddressSanitizer, whose shadow memory needs the address space.
#if defined(__SANITIZE_ADDRESS__)
#define VALDANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested instead of joined with &&, because a preprocessor without __has_feature could
// not parse its argument even after a false defined().
#define VALDANE_ADDRESS_SANITIZER 1
#endif
#endif

// Gives the verdict of check and, when it fails, leaves the reason in failure. From a child only
// the exit status comes back: variables that check changes, and expectations it records, are lost
// to the parent, so the return value must carry the whole result.
bool PassesWithLimitedMemory(const std::function<bool()>& check, std::string& failure) {
#ifdef VALDANE_ADDRESS_SANITIZER
    failure = "not staged under AddressSanitizer";
    return check();
#else
    // fork copies unwritten output buffers; emptying them first keeps the same text from being
    // printed by both processes.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // The first number in statm is the mapped size in pages. With 4096-byte pages, 25000 of
        // them are 102,400,000 bytes, and the limit becomes that plus 536,870,912. If the number
        // cannot be read, pages stays 0 and the limit is 512 MB in all.
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
            (rlim_t{512} << 20);
        ::setrlimit(RLIMIT_AS, &limit);
        // Stays false when check throws, so a refused allocation ends as exit status 1. _exit then
        // leaves without running the exit handlers copied from the parent.
        bool passed = false;
        try {
            passed = check();
        } catch (...) {  // std::bad_alloc from the limit
        }
        ::_exit(passed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by its own alarm arrives here as a signal, so a read that waits for ever is
    // reported differently from a check that returned false.
    if (WIFSIGNALED(status))
        failure = "ended by signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        failure = "check failed";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

TEST(UnrealData, ThePictureThatOnceHungTheGameLoadsAsAPackEntry) {
    // 14 + 40 + 12 + 4 bytes: one 32-bit pixel whose three masks cover all 32 bits.
    Bytes picture = Join({Bytes{'B', 'M'}, Bytes(4, 0), Bytes(4, 0), Bytes{66, 0, 0, 0},
                          InfoHeader(1, 1, 32, 3), Bytes(12, 0xFF), Bytes{1, 2, 3, 0xC0}});
    ASSERT_EQ(picture.size(), 70u);
    testing::CTempFolder tmp;
    testing::WritePack(tmp / "Data/01/", "0007.dat", "0007", {{"cg\\base\\000", picture}});
    CImageCatalog c;
    c.m_BitmapPath = tmp / "Data/01/";
    c.LoadCatalogue(std::string_view(kTable.data(), kTable.size()));
    ASSERT_TRUE(c.ImageDirectory().Load(c.m_BitmapPath + "index.dat"));
    auto s = c.LoadSurface("construction");
    ASSERT_TRUE(s);
    // The pixel is 0xC0030201, and each channel keeps its top byte.
    EXPECT_EQ(s->At(0, 0), Rgb565(0xC0, 0xC0, 0xC0));
}

TEST(UnrealData, APackEntryMustLieInsideItsPack) {
    testing::CTempFolder tmp;
    const std::string folder = tmp / "Data/01/";
    Bytes bmp = testing::SolidBmp(2, 2, 0x112233);
    // Four bytes in front of the picture make offset 4 the right start.
    Bytes pack = {'P', 'A', 'C', 'K'};
    pack.insert(pack.end(), bmp.begin(), bmp.end());
    testing::WriteFile(folder + "0001.dat", pack);
    const auto size = static_cast<std::int32_t>(bmp.size());
    // The pack holds size + 4 bytes, so offset 4 with length size ends exactly on its last byte.
    // The two largest values add up to 0xFFFFFFFE, which is -2 as a signed 32-bit number and would
    // pass a plain upper limit; the range must be checked without wrapping.
    struct Case {
        const char* what;
        std::int32_t offset, length;
        bool reads;
    } cases[] = {
        {"the whole entry", 4, size, true},
        {"one byte past the pack", 4, size + 1, false},
        {"an offset past the pack", size + 5, 1, false},
        {"the largest length there is", 4, 0x7FFFFFFF, false},
        {"the largest offset there is", 0x7FFFFFFF, 0x7FFFFFFF, false},
        {"a negative length", 4, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::WriteFile(folder + "index.dat",
                           Join({testing::PackRecord("entry", "0001", c.offset, c.length),
                                 testing::PackRecord("xxxxx", "9999", -1, -1)}));
        CImageCatalog catalog;
        catalog.m_BitmapPath = folder;
        ASSERT_TRUE(catalog.ImageDirectory().Load(folder + "index.dat"));
        std::string failure;
        // The length is checked before anything is allocated for it.
        EXPECT_TRUE(PassesWithLimitedMemory(
            [&] { return catalog.ReadImageBytes("entry").has_value() == c.reads; }, failure))
            << failure;
    }
}

TEST(UnrealData, APackNameThatLeavesItsFolderIsNotOpened) {
    // A picture and a script beside the data folders, where a damaged or tampered directory
    // could point: only packs of the entry's own folder are read.
    testing::CTempFolder tmp;
    const std::string pictures = tmp / "Data/01/";
    const std::string scripts = tmp / "Data/02/";
    testing::WriteFile(tmp / "Data/0001.dat", testing::SolidBmp(2, 2, 0x112233));
    testing::WriteFile(tmp / "secret.dat", Bytes{'s', 'e', 'c', 'r', 'e', 't'});
    testing::WriteFile(pictures + "0001.dat", testing::SolidBmp(2, 2, 0x445566));
    testing::WriteFile(scripts + "0001.dat", Bytes{'S', 'C', 'R'});
    // The first two names lead to files that do exist once ".dat" is added, so their refusal
    // cannot be put down to a missing file. The third reaches the same file as the first if
    // backslashes are turned into slashes.
    const char* packs[] = {"../0001", "../../secret", "..\\0001", "/etc/hostname", "", "0001"};
    for (const char* pack : packs) {
        SCOPED_TRACE(pack);
        bool inside = std::string_view(pack) == "0001";
        Bytes index = Join({testing::PackRecord("entry", pack, 0, 6),
                            testing::PackRecord("xxxxx", "9999", -1, -1)});
        testing::WriteFile(pictures + "index.dat", index);
        testing::WriteFile(scripts + "index.dat", index);
        CImageCatalog c;
        c.m_BitmapPath = pictures;
        c.m_ScriptPath = scripts;
        // An odd pack name does not spoil the index: loading succeeds, and the entry is refused
        // only when its bytes are asked for.
        ASSERT_TRUE(c.LoadDirectories());
        EXPECT_EQ(c.ReadImageBytes("entry").has_value(), inside);
        EXPECT_EQ(static_cast<bool>(c.OpenScriptEntry("entry")), inside);
    }
}

TEST(UnrealData, AnIndexLargerThanAnyRealOneIsRefused) {
    testing::CTempFolder tmp;
    const std::string folder = tmp / "Data/01/";
    testing::WriteFile(folder + "big.dat", Bytes{0});
    // Growing the file sets its size one byte over the limit without writing the content.
    std::filesystem::resize_file(folder + "big.dat", kMaxPackIndexSize + 1);
    testing::WriteFile(folder + "ok.dat", Join({testing::PackRecord("a", "0001", 0, 1),
                                                testing::PackRecord("xxxxx", "9999", -1, -1)}));
    // The link leads to a device that never reaches an end, so a loader cannot rely on reading
    // until the data runs out.
    std::filesystem::create_symlink("/dev/zero", folder + "zero.dat");
    ::mkfifo((folder + "fifo.dat").c_str(), 0600);
    struct Case {
        const char* file;
        bool loads;
    } cases[] = {{"ok.dat", true}, {"big.dat", false}, {"zero.dat", false}, {"fifo.dat", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string failure;
        EXPECT_TRUE(PassesWithLimitedMemory(
            [&] {
                ::alarm(30);  // a FIFO must not make the load wait for ever
                CPackDirectory d;
                bool loaded = d.Load(folder + c.file);
                // A refused index must leave the directory empty, and the good one holds its
                // single record before the terminator.
                return loaded == c.loads && d.Size() == (c.loads ? 1u : 0u);
            },
            failure))
            << failure;
    }
    // The same limits hold for a picture file and a catalogue table read by path, and a pack
    // that is a FIFO is not opened.
    EXPECT_FALSE(LoadSurfaceFile(folder + "zero.dat"));
    EXPECT_FALSE(ReadDataFile(folder + "big.dat", kMaxCatalogueSize));
    ::alarm(30);
    // This call runs in the test process itself, where opening a FIFO to read could block until a
    // writer comes. The alarm would end the whole program then, and it is cancelled afterwards so
    // that it cannot strike a later test.
    EXPECT_FALSE(OpenDataFile(folder + "FIFO.DAT"));
    ::alarm(0);
}

}  // namespace
}  // namespace valdane
