/*
 * Feeds whole command lines to COptionParser and checks what comes back: the values stored in the
 * bound variables, the usage text and the exact wording of a refusal. CProgram ties a parser to
 * its own fields, so a case calls Parse on it and then reads those same fields. The outcome is
 * Run, Help or Error, and the text of an error is fetched separately through Error().
 */
#include "core/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace valdane {
namespace {

// The options of a small program, fresh for every case.
struct CProgram {
    bool json = false;
    bool autopilot = true;
    int scale = 0;
    std::uint32_t seed = 1;
    std::string save;
    int kind = 0;
    std::vector<std::string> files;
    COptionParser parser{"prog", "[options] [FILE...]"};

    // The parser writes to the fields bound here, so they must live as long as it does. Switch
    // stores the value it is given, false, which is why autopilot starts as true.
    CProgram() {
        parser.Flag("json", json, "print JSON")
            .Switch("no-autopilot", autopilot, false, "play the turns by hand")
            .Number("scale", "N", scale, 1, 8, "window scale")
            .Number("seed", "S", seed, 0, 4294967295LL, "random state")
            .Text("save", "FILE", save, "save at the end")
            .Choice<int>("kind", {{"field", 0}, {"castle", 1}, {"dragon", 2}}, kind, "battle kind")
            .Arguments(files, 2);
    }
    // The parser expects the program name as element 0, as in argv. The list is taken by value, so
    // the insertion leaves the caller's list alone and the refusal cases can still print
    // c.args[0].
    COptionParser::EResult Parse(std::vector<std::string> args) {
        args.insert(args.begin(), "prog");
        return parser.Parse(args);
    }
};

TEST(OptionParser, ReadsEveryKindOfOption) {
    CProgram p;
    // Words and options may be mixed: a.txt precedes the first option and is still collected. A
    // lone - is a value, and after -- the text --b counts as a file.
    ASSERT_EQ(p.Parse({"a.txt", "--json", "--no-autopilot", "--scale", "3", "--seed=4294967295",
                       "--save", "-", "--kind", "dragon", "--", "--b"}),
              COptionParser::EResult::Run)
        << p.parser.Error();
    EXPECT_TRUE(p.json);
    EXPECT_FALSE(p.autopilot);
    EXPECT_EQ(p.scale, 3);
    EXPECT_EQ(p.seed, 4294967295u);
    EXPECT_EQ(p.save, "-");
    EXPECT_EQ(p.kind, 2);
    EXPECT_EQ(p.files, (std::vector<std::string>{"a.txt", "--b"}));

    // A second command line through the same parser starts getopt's scan afresh.
    CProgram q;
    ASSERT_EQ(q.Parse({"--scale=8"}), COptionParser::EResult::Run);
    ASSERT_EQ(q.Parse({"--scale", "1", "x", "--js"}), COptionParser::EResult::Run);
    EXPECT_EQ(q.scale, 1);
    EXPECT_TRUE(q.json);  // a unique abbreviation names its option
    EXPECT_EQ(q.files, std::vector<std::string>{"x"});
}

TEST(OptionParser, HelpWinsOverWhatFollows) {
    for (const char* help : {"--help", "-h"}) {
        CProgram p;
        // Parse returns Help as soon as it reaches the help option, so the unknown --bogus behind
        // it is not reported.
        EXPECT_EQ(p.Parse({"--json", help, "--bogus"}), COptionParser::EResult::Help) << help;
    }
    std::string usage = CProgram().parser.Usage();
    EXPECT_EQ(usage.rfind("usage: prog [options] [FILE...]\n", 0), 0u) << usage;
    for (const char* line : {"--scale N", "--kind field|castle|dragon", "--no-autopilot",
                             "-h, --help", "window scale (1..8)\n"})
        EXPECT_NE(usage.find(line), std::string::npos) << line << " in\n" << usage;

    // One line for each way to run the program; an indented line continues the one before.
    COptionParser ways("tool", "build DIR\n [--fast]\ncheck");
    // The continuation is indented by 12 columns, the width of "usage: tool ", and the second way
    // by 7, the width of "usage: ".
    EXPECT_EQ(ways.Usage().rfind("usage: tool build DIR\n"
                                 "            [--fast]\n"
                                 "       tool check\n",
                                 0),
              0u)
        << ways.Usage();
}

TEST(OptionParser, RefusesWhatIsWrongAndSaysWhat) {
    struct CCase {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--scale"}, "--scale needs a value"},
        {{"--json", "--save"}, "--save needs a value"},
        {{"--save="}, "--save needs a value"},
        {{"--json=yes"}, "--json takes no value"},
        {{"--scale", "0"}, "--scale must be a whole number from 1 to 8, not '0'"},
        {{"--scale", "9"}, "--scale must be a whole number from 1 to 8, not '9'"},
        {{"--scale", "3x"}, "--scale must be a whole number from 1 to 8, not '3x'"},
        {{"--scale="}, "--scale must be a whole number from 1 to 8, not ''"},
        {{"--seed", "-1"}, "--seed must be a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "99999999999999999999"},
         "--seed must be a whole number from 0 to 4294967295, not '99999999999999999999'"},
        {{"--kind", "Field"}, "--kind must be field, castle or dragon, not 'Field'"},
        {{"a", "b", "c"}, "unexpected argument 'c'"},
        {{"--s", "1"}, "ambiguous option '--s' (--scale, --seed, --save)"},
    };
    // Some refusals differ by option kind: an empty --save= lacks a value, while an empty --scale=
    // is a bad number. The -1 after --seed is read as its value, not as an option, and the
    // twenty-digit seed exceeds even 64 bits yet must still be refused.
    for (const auto& c : cases) {
        CProgram p;
        EXPECT_EQ(p.Parse(c.args), COptionParser::EResult::Error) << c.args[0];
        EXPECT_EQ(p.parser.Error(), c.error);
    }
    // A program that takes no words refuses the first one.
    bool flag = false;
    // Arguments is not called on this parser, so it has no place for a free word.
    COptionParser bare("bare", "");
    bare.Flag("flag", flag, "a flag");
    EXPECT_EQ(bare.Parse({"bare", "stray"}), COptionParser::EResult::Error);
    EXPECT_EQ(bare.Error(), "unexpected argument 'stray'");
}

}  // namespace
}  // namespace valdane
