// The war's lines measured with the game's own Ming face: every line fits the box it is
// drawn into, each "#n" piece on one line of its own.
#include <gtest/gtest.h>

#include <string>

#include "core/big5.h"
#include "core/big5_literal.h"
#include "data/country.h"
#include "data/war_lines.h"
#include "platform/font.h"
#include "present/text.h"

namespace valdane {
namespace {

// The line as the screens draw it: "#n" a line feed, parentheses as spaces.
std::string AsDrawn(std::string_view big5) {
    std::string out;
    for (size_t i = 0; i < big5.size(); ++i) {
        auto c = static_cast<unsigned char>(big5[i]);
        if (c >= 0x81 && i + 1 < big5.size()) {
            out += big5.substr(i, 2);
            ++i;
        } else if (big5.substr(i, 2) == "#n") {
            out += '\n';
            ++i;
        } else {
            out += c == '(' || c == ')' ? ' ' : static_cast<char>(c);
        }
    }
    return out;
}

struct CBox {
    int fontPx;
    int width;
    int height;
};

// The face-to-face box, 363 x 68 with the 16-px face; the advisor's lines go into the
// screens' text layers, 256 x 80 with the 12-px face.
CBox BoxOf(EWarLine line) {
    return line == EWarLine::Challenge || line == EWarLine::Answer ? CBox{16, 363, 68}
                                                                   : CBox{12, 256, 80};
}

TEST(WarLinesDrawn, EveryLineFitsItsBoxWithoutBreakingAPiece) {
    if (!GameFont(12) || !GameFont(16)) GTEST_SKIP() << "the Ming face is not installed";
    for (int style = 0; style < kDialogueStyles; ++style) {
        for (int l = 0; l < static_cast<int>(EWarLine::Count); ++l) {
            auto line = static_cast<EWarLine>(l);
            if (line == EWarLine::TerrainClosing || line == EWarLine::WeatherClosing) continue;
            std::string text = AsDrawn(WarLine(line, style));
            SCOPED_TRACE("style " + std::to_string(style) + ", line " + std::to_string(l) + ": " +
                         Big5ToUtf8(text));
            CBox box = BoxOf(line);
            CFontFace* font = GameFont(box.fontPx);
            auto pieces = LayoutLines(font, text, 100000, DT_WORDBREAK);
            auto laidOut = LayoutLines(font, text, box.width, DT_WORDBREAK);
            EXPECT_EQ(laidOut.size(), pieces.size()) << "a piece is wider than the box";
            EXPECT_LE(static_cast<int>(laidOut.size()) * font->Height(), box.height);
        }
    }
}

TEST(WarLinesDrawn, TheClosingsFitAfterEveryTerrainAndWeather) {
    CFontFace* font = GameFont(16);
    if (!font) GTEST_SKIP() << "the Ming face is not installed";
    for (int style = 0; style < kDialogueStyles; ++style) {
        for (int t = 0; t < 6; ++t) {
            std::string text = std::string("地形是"_b5) + TerrainName(t) +
                               AsDrawn(WarLine(EWarLine::TerrainClosing, style));
            EXPECT_LE(GetTextExtent(font, text).cx, 256) << Big5ToUtf8(text);
        }
        for (int w = 0; w < 9; ++w) {
            std::string text = std::string("現在是"_b5) + WeatherName(w) +
                               AsDrawn(WarLine(EWarLine::WeatherClosing, style));
            EXPECT_LE(GetTextExtent(font, text).cx, 256) << Big5ToUtf8(text);
        }
    }
}

}  // namespace
}  // namespace valdane
