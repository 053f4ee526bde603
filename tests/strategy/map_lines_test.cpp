// The warriors' lines on the map measured with the game's own Ming face: every phrase,
// situation line and month line, with the names and numbers the rules put around it, fits
// the text area of the message panel. The panel breaks lines only at line feeds, so every
// line must fit its width on its own, and all of them its height.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/big5.h"
#include "core/big5_literal.h"
#include "data/builtin_tables.h"
#include "data/warrior.h"
#include "platform/font.h"
#include "present/text.h"
#include "strategy/message_frame.h"

namespace valdane {
namespace {

constexpr int kSets = CLineTables::kSets;
constexpr int kPhrases = CLineTables::kPhrases;
constexpr int kSituations = CLineTables::kSituations;
constexpr int kEntries = CLineTables::kSituationEntries;
constexpr int kVariants = CLineTables::kMonthVariants;

// The widest names the tables hold: a three-character country, a five-character faction and
// a four-character warrior; the latest year a campaign reaches has four digits.
const std::string kCountry("渡鴉堡"_b5);
const std::string kFaction("麥港自治領"_b5);
const std::string kWarrior("赫爾圖汗"_b5);

// Phrases that follow a country's name in the incident news.
bool AfterCountry(int entry) {
    switch (entry) {
        case 0:
        case 1:
        case 3:
        case 6:
        case 8:
        case 14:
        case 16:
        case 18:
            return true;
        default:
            return false;
    }
}

// The phrase as the news shows it.
std::string PhraseAsShown(int entry, std::string_view phrase) {
    std::string p(phrase);
    if (entry == 20) return kFaction + std::string("的"_b5) + kWarrior + p;
    if (entry == 22) return std::string("1000 年"_b5) + p + std::string("。"_b5);
    if (entry == 23) return p + std::string("令人失望！"_b5);
    if (AfterCountry(entry)) return kCountry + p;
    return p;
}

void ExpectFits(const std::string& text, const std::string& where) {
    CFontFace* font = GameFont(12);
    ASSERT_NE(font, nullptr);
    SCOPED_TRACE(where + ": " + Big5ToUtf8(text));
    constexpr CRect box = CMessageFrame::kTextDrawRect;
    auto lines = LayoutLines(font, text, 100000, 0);
    EXPECT_LE(static_cast<int>(lines.size()) * font->Height(), box.Height()) << "too many lines";
    for (const std::string& line : lines)
        EXPECT_LE(GetTextExtent(font, line).cx, box.Width()) << "too wide: " << Big5ToUtf8(line);
}

// Each dialogue set speaks every line: an empty one would leave the panel blank.
void ExpectSpoken(std::string_view text, const std::string& where) {
    EXPECT_FALSE(text.empty()) << where << " is empty";
}

std::string Where(const std::string& table, int set, int entry) {
    return table + " set " + std::to_string(set) + " entry " + std::to_string(entry);
}

TEST(MapLinesDrawn, EveryPhraseFitsThePanelWithTheNamesAroundIt) {
    if (!GameFont(12)) GTEST_SKIP() << "the Ming face is not installed";
    const CDialogueTables& d = BuiltInDialogue();
    ASSERT_EQ(d.phrases.size(), static_cast<size_t>(kSets * kPhrases));
    for (int set = 0; set < kSets; ++set) {
        for (int e = 0; e < kPhrases; ++e) {
            std::string_view p = d.phrases[static_cast<size_t>(set * kPhrases + e)];
            std::string where = Where("phrase", set, e);
            ExpectSpoken(p, where);
            ExpectFits(PhraseAsShown(e, p), where);
        }
    }
}

// The month phrase and the ruler's lament run on into text of the program's own, so they
// end without a full stop or an exclamation of their own.
TEST(MapLinesDrawn, TheMonthPhraseAndTheLamentRunOnIntoTheirSentence) {
    const CDialogueTables& d = BuiltInDialogue();
    ASSERT_EQ(d.phrases.size(), static_cast<size_t>(kSets * kPhrases));
    for (int set = 0; set < kSets; ++set) {
        for (int e : {22, 23}) {
            std::string p = Big5ToUtf8(d.phrases[static_cast<size_t>(set * kPhrases + e)]);
            SCOPED_TRACE(Where("phrase", set, e) + ": " + p);
            for (std::string_view stop : {"。", "！", "？", "…", "，"})
                EXPECT_FALSE(p.ends_with(stop));
            EXPECT_EQ(p.find("\n"), std::string::npos);
        }
    }
}

TEST(MapLinesDrawn, EverySituationLineFitsThePanel) {
    if (!GameFont(12)) GTEST_SKIP() << "the Ming face is not installed";
    const CDialogueTables& d = BuiltInDialogue();
    ASSERT_EQ(d.situations.size(), static_cast<size_t>(kSituations * kSets * kEntries));
    for (int s = 0; s < kSituations; ++s) {
        for (int set = 0; set < kSets; ++set) {
            for (int e = 0; e < kEntries; ++e) {
                std::string_view line =
                    d.situations[static_cast<size_t>((s * kSets + set) * kEntries + e)];
                std::string where = Where("situation " + std::to_string(s), set, e);
                ExpectSpoken(line, where);
                ExpectFits(std::string(line), where);
            }
        }
    }
}

TEST(MapLinesDrawn, EveryMonthLineFitsThePanel) {
    if (!GameFont(12)) GTEST_SKIP() << "the Ming face is not installed";
    const CDialogueTables& d = BuiltInDialogue();
    ASSERT_EQ(d.months.size(), static_cast<size_t>(kSets * 12 * kVariants));
    for (int set = 0; set < kSets; ++set) {
        for (int m = 0; m < 12; ++m) {
            for (int v = 0; v < kVariants; ++v) {
                std::string_view line =
                    d.months[static_cast<size_t>((set * 12 + m) * kVariants + v)];
                std::string where = Where("month", set, m + 1) + " variant " + std::to_string(v);
                ExpectSpoken(line, where);
                ExpectFits(std::string(line), where);
            }
        }
    }
}

}  // namespace
}  // namespace valdane
