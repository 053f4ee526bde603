// Text drawing with the game's face: outlines, colour tags, layout.
#include "present/text.h"

#include <gtest/gtest.h>

#include "core/big5.h"
#include "core/big5_literal.h"
#include "platform/font.h"

namespace valdane {
namespace {

// Differs from both the white ink and the black outline, so a test can tell the three apart by
// pixel value.
constexpr Pixel16 kGrey = Rgb565(128, 128, 128);

// A skip in SetUp also skips the test's body, so the tests on this fixture may use the font
// without a null check. The ColorTags tests draw nothing and stay off the fixture, so they run
// without the face too.
class Text : public ::testing::Test {
  protected:
    void SetUp() override {
        font = GameFont(12);
        if (!font) GTEST_SKIP() << "the Ming face is not installed";
        surface = CSurface(200, 60);
        surface.Fill(kGrey);
    }
    CFontFace* font = nullptr;
    CSurface surface;
};

// A segment is its text, its colour and a flag that is true when the text ends with a line break,
// which stays part of the text. A colour holds until the next tag, across line breaks: the y in
// the second case keeps the colour of the x. A tag with no text after it makes no segment.
TEST(ColorTags, SplitIntoSegments) {
    struct CCase {
        std::string_view text;
        std::vector<CTextSegment> segments;
    } cases[] = {
        {"ab<DEC680>12", {{"ab", kWhite, false}, {"12", RGB(0xDE, 0xC6, 0x80), false}}},
        {"<CFFEB0>x\ny",
         {{"x\n", RGB(0xCF, 0xFE, 0xB0), true}, {"y", RGB(0xCF, 0xFE, 0xB0), false}}},
        {"ab<FFFFFF>", {{"ab", kWhite, false}}},  // a tag at the very end is dropped
        {"ab<DEC680", {{"ab", kWhite, false}}},   // no ">": the rest is dropped
        {"a\n\nb", {{"a\n", kWhite, true}, {"\n", kWhite, true}, {"b", kWhite, false}}},
        {"<000000>", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseColorTags(c.text), c.segments) << c.text;
}

TEST(ColorTags, OnlyUpperCaseHexDigitsCount) {
    EXPECT_EQ(TagColor("DEC680"), RGB(0xDE, 0xC6, 0x80));
    // Lower-case letters count as 0 but keep their place: "de" gives 0x00, "c6" gives 0x06 and
    // "80" stays 0x80.
    EXPECT_EQ(TagColor("dec680"), RGB(0x00, 0x06, 0x80));
    EXPECT_EQ(TagColor("12"), RGB(0x12, 0, 0));  // missing characters count as 0
}

// Plain text on a second surface shows where the ink lies, and the outlined picture is then
// predicted from it pixel by pixel: white on the ink, black directly beside, above or below it,
// and grey elsewhere. A pixel that touches ink only at a corner must therefore stay grey.
TEST_F(Text, TheOutlineUsesTheFourOrthogonalNeighboursOnly) {
    CTextDC dc(&surface, font, kWhite);
    CRect r{20, 20, 180, 50};
    CSurface ink(200, 60);
    ink.Fill(kGrey);
    CTextDC inkDc(&ink, font, kWhite);
    DrawText(inkDc, "\xA4\x40", r, DT_LEFT);  // 一 drawn alone: where the white goes
    DrawOutlinedText(dc, "\xA4\x40", r, DT_LEFT);
    int inked = 0;
    // The outermost pixels are left out so that the four neighbour reads stay inside the 200 by 60
    // surface.
    for (int y = 1; y < 59; ++y)
        for (int x = 1; x < 199; ++x) {
            bool white = ink.At(x, y) == 0xFFFF;
            bool nextToInk = ink.At(x + 1, y) == 0xFFFF || ink.At(x - 1, y) == 0xFFFF ||
                             ink.At(x, y + 1) == 0xFFFF || ink.At(x, y - 1) == 0xFFFF;
            Pixel16 expected = white ? 0xFFFF : nextToInk ? 0 : kGrey;
            ASSERT_EQ(surface.At(x, y), expected) << x << "," << y;
            inked += white;
        }
    // With no ink at all the comparison above would pass on two grey surfaces, so some ink is
    // required.
    EXPECT_GT(inked, 5);
}

TEST_F(Text, ATagColoursTheTextAfterIt) {
    CTextDC dc(&surface, font);
    DrawTaggedText(dc, "\xA4\x40<DEC680>\xA4\x40", CRect{0, 0, 200, 30}, DT_LEFT);
    // The text starts at column 0, so the first character's advance is the column where white must
    // end and gold may begin.
    int advance = font->Glyph(U'一').advance;
    int white = 0, gold = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            Pixel16 p = surface.At(x, y);
            if (p == 0xFFFF) {
                EXPECT_LT(x, advance);
                ++white;
            }
            // The colour is reduced to 565 before the comparison, because the surface holds only
            // the reduced value.
            if (p == ColorTo565(RGB(0xDE, 0xC6, 0x80))) {
                EXPECT_GE(x, advance);
                ++gold;
            }
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(gold, 0);
}

// Returns the first column with a pixel that is neither background nor black, or -1 if there is
// none. Black is passed over so that an outline does not count as ink.
int LeftmostInk(const CSurface& s, Pixel16 background) {
    for (int x = 0; x < s.Width(); ++x)
        for (int y = 0; y < s.Height(); ++y)
            if (s.At(x, y) != background && s.At(x, y) != 0) return x;
    return -1;
}

TEST_F(Text, CentredTaggedTextIsCentredAsOneLine) {
    CTextDC dc(&surface, font);
    std::string plain =
        "\xA4\x40\xA4\x40"
        "12";
    DrawTaggedText(dc, "\xA4\x40<DEC680>\xA4\x40<FFFFFF>12", CRect{0, 0, 200, 30}, DT_CENTER);
    // The width is measured without the tags. If tags were counted, or each segment centred by
    // itself, the first glyph would not start at (200 - w) / 2, where the reference picture puts
    // it. A width of 36, for example, would give column 82.
    int w = GetTextExtent(font, plain).cx;
    EXPECT_EQ(LeftmostInk(surface, kGrey),
              LeftmostInk(
                  [&] {
                      CSurface alone(200, 60);
                      alone.Fill(kGrey);
                      CTextDC d(&alone, font, kWhite);
                      DrawText(d, plain, CRect{(200 - w) / 2, 0, (200 - w) / 2 + w, 30}, DT_LEFT);
                      return alone;
                  }(),
                  kGrey));
}

TEST_F(Text, ASegmentPastTheRightEdgeSendsTheNextToTheNextLine) {
    CTextDC dc(&surface, font);
    // Two characters in a one-character-wide rectangle: the second segment goes below.
    int w = font->Glyph(U'一').advance;
    // The first segment is 2w wide in a rectangle of width w, so it has already passed the right
    // edge when the second one starts.
    int h = DrawTaggedText(dc, "\xA4\x40\xA4\x40<DEC680>\xA4\x40", CRect{0, 0, w, 60},
                           DT_LEFT | DT_SINGLELINE);
    // The result is one line's height although the gold character is found in the second row, so
    // it must not be taken for the height of all that was drawn.
    EXPECT_EQ(h, font->Height());
    bool goldBelow = false;
    for (int y = font->Height(); y < 2 * font->Height(); ++y)
        for (int x = 0; x < w; ++x)
            goldBelow |= surface.At(x, y) == ColorTo565(RGB(0xDE, 0xC6, 0x80));
    EXPECT_TRUE(goldBelow);
}

TEST_F(Text, AnEmptyTaggedTextDrawsNothing) {
    CTextDC dc(&surface, font);
    EXPECT_EQ(DrawTaggedText(dc, "", CRect{0, 0, 100, 30}, DT_LEFT), 0);
    // The surface is still plain grey, for which LeftmostInk returns -1.
    EXPECT_EQ(LeftmostInk(surface, kGrey), -1);
}

TEST_F(Text, LinesBreakBetweenCharactersButNotBeforeClosingPunctuation) {
    // Widths are given in full-width characters. In the second case the comma would open line two,
    // so 二 moves down with it. In the third the opening bracket would end line one, so it moves
    // down itself. The space at which "ab cd" breaks belongs to neither line, and a double line
    // break leaves an empty line in the result.
    int cw = font->Glyph(U'一').advance;
    struct CCase {
        std::string_view text;
        int widthInCharacters;
        std::vector<std::string> lines;
    } cases[] = {
        {"一二三四"_b5, 2, {std::string("一二"_b5), std::string("三四"_b5)}},
        {"一二，三"_b5,
         2,
         {std::string("一"_b5), std::string("二，"_b5),
          std::string("三"_b5)}},  // no line starts with ，
        {"一「二三"_b5,
         2,
         {std::string("一"_b5), std::string("「二"_b5),
          std::string("三"_b5)}},       // none ends with 「
        {"ab cd"_b5, 1, {"ab", "cd"}},  // Latin words stay whole
        {"一\n\n二"_b5, 4, {std::string("一"_b5), "", std::string("二"_b5)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayoutLines(font, c.text, c.widthInCharacters * cw, DT_WORDBREAK), c.lines)
            << Big5ToUtf8(c.text);
}

TEST_F(Text, VerticalCentringReturnsTheOffsetToTheTextsBottom) {
    CTextDC dc(&surface, font, kWhite);
    int h = font->Height();
    // The halving drops the remainder: a font height of 16 would give (41 - 16) / 2 + 16 = 12 + 16
    // = 28. Without DT_VCENTER the result is the height of the lines, as in the check below.
    EXPECT_EQ(DrawText(dc, "12", CRect{0, 0, 100, 41}, DT_VCENTER | DT_SINGLELINE),
              (41 - h) / 2 + h);
    EXPECT_EQ(DrawText(dc, "1\n2", CRect{0, 0, 100, 41}, DT_LEFT), 2 * h);
}

TEST_F(Text, DrawTextLinesDropsEmptyLinesAndKeepsTheGap) {
    CTextDC dc(&surface, font, kWhite);
    // The two line breaks enclose an empty line. If it were kept, the second character would start
    // at 2 * (h + 5) and the row comparison would fail.
    DrawTextLines(dc, "\xA4\x40\n\n\xA4\x40", CRect{0, 0, 200, 60}, DT_LEFT, 5);
    int h = font->Height();
    // Only white counts, in the first 40 columns, which hold the left-aligned character.
    auto rowHasInk = [&](int y) {
        for (int x = 0; x < 40; ++x)
            if (surface.At(x, y) == 0xFFFF) return true;
        return false;
    };
    // The second line starts h + 5 below the first: its ink is the first's shifted by that.
    for (int y = 0; y < h; ++y) EXPECT_EQ(rowHasInk(y), rowHasInk(y + h + 5)) << y;
}

}  // namespace
}  // namespace valdane
