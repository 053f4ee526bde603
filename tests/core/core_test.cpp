#include <gtest/gtest.h>

#include "core/archive.h"
#include "core/big5.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"
#include "core/utf8.h"

namespace valdane {
namespace {

using namespace std::string_literals;

TEST(RandomTest, FirstDrawsFromStateOne) {
    CRandom r;
    EXPECT_EQ(r.State(), 1u);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int e : expected) EXPECT_EQ(r.Rand(), e);
}

TEST(RandomTest, RandomDiscardsOneDrawAndAddsTheClock) {
    CFixedClock clock(1000);
    CRandomScope scope(1, &clock);
    // Draws 41 (discarded) and 18467: (18467 + 1000) % 10.
    EXPECT_EQ(Random(10), 7);
    EXPECT_EQ(GameRandom().State(), [] {
        CRandom r;
        r.Rand();
        r.Rand();
        return r.State();
    }());
    // Next pair 6334 (discarded), 26500: (26500 + 1000) % 40.
    EXPECT_EQ(Random(40), 27500 % 40);
}

TEST(RandomTest, ModuloIsUnsignedOverTheWrappingTickCount) {
    CFixedClock clock(0xFFFFFFF0u);
    CRandomScope scope(1, &clock);
    std::uint32_t sum = 18467u + 0xFFFFFFF0u;  // wraps like the 32-bit tick count
    EXPECT_EQ(Random(7), static_cast<int>(sum % 7u));
}

TEST(RandomTest, ZeroBoundGivesZeroAndKeepsTheSequence) {
    CFixedClock clock(5);
    CRandomScope scope(1, &clock);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(100), (26500 + 5) % 100);  // the zero bound still made its two draws
}

TEST(RandomTest, SteppingClockAdvancesPerRead) {
    CSteppingClock clock(100, 7);
    EXPECT_EQ(clock.Millis(), 100u);
    EXPECT_EQ(clock.Millis(), 107u);
    CRandomScope scope(1, &clock);
    EXPECT_EQ(TickCount(), 114u);
}

TEST(FormatTest, PlaceHolders) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("%d", 42), "42"},
        {Format("%d", -7), "-7"},
        {Format("%02d", 5), "05"},
        {Format("%03d", 7), "007"},
        {Format("%03d", 1234), "1234"},
        {Format("%0.1f", 2.9), "2.9"},
        {Format("%0.1f", 0.25), "0.2"},
        {Format("%s+%s", "a", std::string("b")), "a+b"},
        {Format("100%%"), "100%"},
        {Format("%d and %d", 1), "1 and "},
        {Format("%s", 12), "12"},
        {Format("Face%03d", 9), "Face009"},
        {Format("%sorvsave%d.dat", "Data/History/", 3), "Data/History/orvsave3.dat"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatTest, Big5PatternKeepsItsBytes) {
    auto pattern = "%s獲得了%s。"_b5;
    auto text = Format(pattern, "甲"_b5, "乙"_b5);
    EXPECT_EQ(Big5ToUtf8(text), "甲獲得了乙。");
}

TEST(Big5Test, LiteralsAreBig5Bytes) {
    EXPECT_EQ("黃金"_b5, std::string_view("\xB6\xC0\xAA\xF7"));
    EXPECT_EQ("A黃"_b5, std::string_view("A\xB6\xC0"));
    EXPECT_EQ("•"_b5, std::string_view("\xA1\x45"));
    EXPECT_EQ(""_b5, std::string_view());
}

TEST(Big5Test, EveryMappedCharacterAgreesWithTheRuntimeConverter) {
    using namespace big5_detail;
    size_t n = std::size(kBig5MapCodePoints);
    ASSERT_GT(n, 13000u);
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = kBig5MapCodePoints[i];
        std::string utf8;
        AppendUtf8(utf8, cp);
        auto big5 = Utf8ToBig5(utf8);
        ASSERT_TRUE(big5) << CodePointName(cp);
        std::string want{static_cast<char>(kBig5MapCodes[i] >> 8),
                         static_cast<char>(kBig5MapCodes[i] & 0xFF)};
        ASSERT_EQ(*big5, want) << CodePointName(cp);
        // And back: the glyphs drawn are the characters written (the bullet is drawn as the
        // middle dot whose code it shares).
        ASSERT_EQ(Big5ToCodePoints(want), std::u32string(1, cp == 0x2022 ? 0x2027 : cp))
            << CodePointName(cp);
    }
}

TEST(Big5Test, BrokenBytesBecomeReplacementCharacters) {
    struct Case {
        std::string big5;
        std::u32string want;
    } cases[] = {
        {"A\xB6\xC0", U"A黃"},
        {"\xA1\x45", U"‧"},
        {"\xFF", U"\uFFFD"},               // not a lead byte
        {"\x80", U"\uFFFD"},               // not a lead byte either
        {"x\xB6", U"x\uFFFD"},             // a lead byte without its trail
        {"\xB6\x30z", U"\uFFFDz"},         // a trail outside Big5 takes its lead along
        {"\xFA\x40", U"\uFFFD"},           // user-defined area: no character of the game
        {std::string("\0a", 2), U"\0a"s},  // NUL is a character like any other
    };
    for (const auto& c : cases) EXPECT_EQ(Big5ToCodePoints(c.big5), c.want) << Big5ToUtf8(c.big5);
}

TEST(Utf8Test, EncodesAndDecodesEveryLength) {
    struct Case {
        char32_t cp;
        std::string utf8;
    } cases[] = {
        {U'A', "A"},
        {0xE9, "\xC3\xA9"},
        {0x9EC3, "\xE9\xBB\x83"},  // 黃
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x1F600, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, c.utf8) << CodePointName(c.cp);
        size_t i = 0;
        EXPECT_EQ(DecodeUtf8(c.utf8.data(), c.utf8.size(), i), c.cp);
        EXPECT_EQ(i, c.utf8.size());
    }
    // A byte that starts nothing, and a sequence cut off by the end, are one bad byte each.
    for (std::string bad : {"\x80", "\xE9\xBB"}) {
        size_t i = 0;
        EXPECT_EQ(DecodeUtf8(bad.data(), bad.size(), i), kBadUtf8);
        EXPECT_EQ(i, 1u);
    }
}

TEST(Big5Test, RoundTripAndRejection) {
    const std::string text = "黃金、寶玉、家畜、劣鬼～「龍騎士」！";
    auto big5 = Utf8ToBig5(text);
    ASSERT_TRUE(big5);
    EXPECT_EQ(Big5ToUtf8(*big5), text);
    EXPECT_EQ(Big5Length(*big5), 18u);

    std::string error;
    EXPECT_FALSE(Utf8ToBig5("caf\xC3\xA9", &error));
    EXPECT_NE(error.find("U+00E9"), std::string::npos) << error;
    EXPECT_FALSE(Utf8ToBig5("\xFF", &error));
    // The bullet is the middle dot; it reads back as the dot CP950 names.
    EXPECT_EQ(*Utf8ToBig5("•"), "\xA1\x45");
    EXPECT_EQ(Big5ToUtf8("\xA1\x45"), "‧");
    // A broken Big5 byte never stops a log line.
    EXPECT_EQ(Big5ToUtf8("A\xFF"), "A\xEF\xBF\xBD");
}

TEST(ArchiveTest, StringPrefixes) {
    struct Case {
        size_t length;
        std::vector<std::uint8_t> prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        CArchive out;
        out.WriteString(std::string(c.length, 'x'));
        const auto& bytes = out.Bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;
        CArchive in(bytes);
        EXPECT_EQ(in.ReadString().size(), c.length);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(ArchiveTest, LittleEndianValuesAndShortReads) {
    CArchive out;
    out.WriteInt(-2);
    out.WriteDouble(2.5);
    out.WriteByte(7);
    const auto& b = out.Bytes();
    ASSERT_EQ(b.size(), 13u);
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[10], 0x04);  // 2.5 = 0x4004000000000000, low byte first
    EXPECT_EQ(b[11], 0x40);

    CArchive in(b);
    EXPECT_EQ(in.ReadInt(), -2);
    EXPECT_EQ(in.ReadDouble(), 2.5);
    EXPECT_EQ(in.ReadByte(), 7);
    EXPECT_THROW(in.ReadByte(), CArchiveError);

    // A string prefix that claims more bytes than the file holds.
    std::vector<std::uint8_t> damaged = {0x10, 'a', 'b'};
    CArchive bad(damaged);
    EXPECT_THROW(bad.ReadString(), CArchiveError);
}

}  // namespace
}  // namespace valdane
