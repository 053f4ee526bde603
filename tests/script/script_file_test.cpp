// A script's line records: unscrambled as they were written, every bound checked, and the
// reinforcements' lines read from the built script packs.
#include "script/script_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/big5_literal.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "data/war_tables.h"
#include "present/image_catalog.h"

namespace valdane {
namespace {

// One record as the packs hold it: the length, then the scrambled bytes.
std::string Record(std::string_view text, int length = -1) {
    // A negative length stands for the text's own size; any other value is written as it is, so a
    // test can build a record that claims more bytes than it holds.
    std::uint32_t n =
        length < 0 ? static_cast<std::uint32_t>(text.size()) : static_cast<std::uint32_t>(length);
    std::string s;
    // The length is not scrambled and goes out as four bytes, lowest first: 3 becomes 3, 0, 0, 0.
    // XOR with the same constant undoes itself, so scrambling here is the same step as
    // unscrambling.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((n >> (8 * i)) & 0xFF);
    for (char c : text) s += static_cast<char>(static_cast<unsigned char>(c) ^ kScriptScramble);
    return s;
}

std::vector<std::string> Read(const std::string& bytes) {
    return ReadScriptLines(
        std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

// Takes the same bytes through the FILE overload, so both readers are held to one result. The text
// returned when no file can be made is itself a line, so it also fails a test that expects
// nothing.
std::vector<std::string> ReadThroughFile(const std::string& bytes) {
    std::FILE* f = std::tmpfile();
    if (!f) return {"no temporary file"};
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Writing leaves the position at the end; without the rewind the reader would find no bytes.
    std::rewind(f);
    auto lines = ReadScriptLines(f);
    std::fclose(f);
    return lines;
}

TEST(ScriptFile, ReadsTheLinesUpToEndAndNotWhatFollows) {
    std::string text("(少主，#n來遲了！)"_b5);
    // The closing line has spaces around and inside it and is in lower case, yet it still ends the
    // script and is not returned. Empty records before it keep their places as empty lines.
    std::string bytes = Record("#PUT_KAO[0,1]") + Record("") + Record(text) + Record("", -5) +
                        Record(" # end ") + Record("(the next script)");
    std::vector<std::string> want{"#PUT_KAO[0,1]", "", text, ""};
    EXPECT_EQ(Read(bytes), want);
    EXPECT_EQ(ReadThroughFile(bytes), want);
    // Without an END the bytes run out: what was read stands.
    EXPECT_EQ(Read(Record("#PAD_WAIT") + Record("(a)")),
              (std::vector<std::string>{"#PAD_WAIT", "(a)"}));
    EXPECT_TRUE(Read("").empty());
    EXPECT_TRUE(ReadScriptLines(static_cast<std::FILE*>(nullptr)).empty());
}

TEST(ScriptFile, ADamagedScriptReadsAsNothing) {
    // A whole line precedes the damage, so an empty result shows that lines already read are
    // dropped too. Bytes that run out between two records are not damage and keep their lines.
    std::string good = Record("(a)");
    std::string longest(static_cast<size_t>(kMaxScriptLineBytes), 'x');
    EXPECT_EQ(Read(good + Record(longest) + Record("#END")).size(), 2u)
        << "a line of 511 bytes is whole";
    std::string many;
    for (size_t i = 0; i < kMaxScriptLines + 1; ++i) many += Record("(a)");
    // The first case is one byte over the limit accepted above. The cut at 7 leaves 4 length bytes
    // and 3 of the 6 text bytes; the cut at 2 leaves half a length.
    const std::string cases[] = {
        good + Record(longest + "x"),          // longer than a line can be
        good + Record("abc", 0x7FFFFFFF),      // a length far past the end
        good + Record("abcdef").substr(0, 7),  // the bytes cut short
        good + Record("ab").substr(0, 2),      // the length cut short
        many,                                  // more lines than a script holds
    };
    for (const std::string& bytes : cases) {
        EXPECT_TRUE(Read(bytes).empty()) << bytes.size();
        EXPECT_TRUE(ReadThroughFile(bytes).empty()) << bytes.size();
    }
}

TEST(ScriptFile, TheReinforcementSaysTheLastTextLine) {
    std::vector<std::string> lines{"#PUT_KAO[0,1]", "(first)", std::string("  (星象顯示#n老夫)"_b5),
                                   "#PAD_WAIT", "#n"};
    // The commands after the text are passed over, and so is the earlier text line. The
    // indentation goes, each parenthesis becomes a space and #n becomes a bare line break.
    EXPECT_EQ(ReinforcementLine(lines), " 星象顯示\n老夫 "_b5);
    EXPECT_EQ(ReinforcementLine({"#PAD_WAIT"}), "");
    EXPECT_EQ(ReinforcementLine({}), "");
}

TEST(ScriptFile, EveryReinforcementHasItsLineInTheBuiltPacks) {
    CImageCatalog catalog;
    catalog.m_ScriptPath = std::string(VALDANE_DATA_DIR) + "/02/";
    catalog.m_BitmapPath = std::string(VALDANE_DATA_DIR) + "/01/";
    auto table = BuiltInTables().Open(kTableImages);
    ASSERT_TRUE(table);
    catalog.LoadCatalogue(*table);
    ASSERT_TRUE(catalog.LoadDirectories());
    for (const CReinforcementEntry& e : BuiltInReinforcements()) {
        char name[32];
        std::snprintf(name, sizeof name, "ENGUN\\%03d", e.script);
        CFilePtr f = catalog.OpenScriptEntry(name);
        ASSERT_TRUE(f) << name;
        std::string line = ReinforcementLine(ReadScriptLines(f.get()));
        // Two spaces and a single Big5 character already make 4 bytes, so a longer line has real
        // words between its parentheses.
        EXPECT_GT(line.size(), 4u) << name;
        EXPECT_EQ(line.find('('), std::string::npos) << name;
        EXPECT_EQ(line.find("#n"), std::string::npos) << name;
    }
    // The folder is in lower case here and in upper case above; the lookup has to find the entry
    // either way.
    CFilePtr f = catalog.OpenScriptEntry("engun\\143");
    ASSERT_TRUE(f);
    EXPECT_EQ(ReinforcementLine(ReadScriptLines(f.get())),
              " 星象顯示此戰關鍵。\n老夫便出山一趟吧。 "_b5);
}

}  // namespace
}  // namespace valdane
