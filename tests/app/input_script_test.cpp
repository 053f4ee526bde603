// The input scripts' format: what a good script means, what a bad line is told, and that
// what the recorder writes reads back as the same events.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "platform/messages.h"

namespace valdane {
namespace {

// Feeds short texts to ParseInputScript and checks the events and times a good script yields, the
// message a bad one is refused with, and that text from FormatScriptHeader and FormatScriptLine
// parses back to the same events. Time works as a running clock: "at" sets it, "+" adds to it, and
// wait and lag move it on for the lines after them. Each parse meant to succeed is asserted before
// its result is read, so a refusal prints its error.
TEST(InputScript, TimesAbsoluteRelativeAndAfterWaits) {
    std::string error;
    auto s = ParseInputScript(
        "# a comment line\n"
        "start rand-state 77 clock real\n"
        "\n"
        "at 1200 click 320 240   # a comment after an event\r\n"
        "+250 key return\n"
        "key F12\n"
        "wait 500\n"
        "rdown 0 0\n"
        "lag 40\n"
        "dblclick 639 479\n"
        "at 5000 shot out dir/a b.png\n"
        "quit",
        &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->randState, 77u);
    EXPECT_EQ(s->fixedClock, false);
    struct CWant {
        EScriptAction action;
        std::uint32_t time;
        int line;
    } want[] = {
        {EScriptAction::Click, 1200, 4},        {EScriptAction::Key, 1450, 5},
        {EScriptAction::Key, 1450, 6},          {EScriptAction::Wait, 1450, 7},
        {EScriptAction::RDown, 1950, 8},        {EScriptAction::Lag, 1950, 9},
        {EScriptAction::DoubleClick, 1990, 10}, {EScriptAction::Shot, 5000, 11},
        {EScriptAction::Quit, 5000, 12},
    };
    ASSERT_EQ(s->lines.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(s->lines[i].action, want[i].action) << i;
        EXPECT_EQ(s->lines[i].time, want[i].time) << i;
        EXPECT_EQ(s->lines[i].line, want[i].line) << i;
    }
    EXPECT_EQ(s->lines[0].x, 320);
    EXPECT_EQ(s->lines[0].y, 240);
    EXPECT_EQ(s->lines[1].key, VK_RETURN);
    EXPECT_EQ(s->lines[2].key, VK_F1 + 11);
    EXPECT_EQ(s->lines[6].x, 639);
    EXPECT_EQ(s->endTime, 5000u);
    // The name runs to the end of the line, so the space inside it is kept.
    EXPECT_EQ(s->lines[7].file, "out dir/a b.png");
    EXPECT_FALSE(s->endsWithPlay);

    // Without a start header neither setting is reported, and an event with no time before it
    // falls at 0.
    auto bare = ParseInputScript("move 1 2\nplay\n", &error);
    ASSERT_TRUE(bare) << error;
    EXPECT_FALSE(bare->randState);
    EXPECT_FALSE(bare->fixedClock);
    EXPECT_TRUE(bare->endsWithPlay);
    EXPECT_EQ(bare->lines[0].time, 0u);
}

TEST(InputScript, ABadLineIsToldWithItsNumber) {
    // The second member is only the opening of the expected message; the wording after it is free
    // to change.
    struct CCase {
        const char* text;
        const char* said;
    } cases[] = {
        {"move 1 2\njump 3 4\n", "line 2: unknown event 'jump'"},
        {"click 640 10", "line 1: the point 640 10 is not inside"},
        {"click -1 10", "line 1: the point -1 10"},
        {"click 10", "line 1: click takes X Y, not 1 value"},
        {"move 1 2 3", "line 1: move takes X Y, not 3 values"},
        {"key Hyper", "line 1: unknown key 'Hyper'"},
        {"key", "line 1: key takes a key name"},
        {"at 900 move 1 1\nat 800 move 2 2", "line 2: the time 800 is before the line above (900)"},
        {"wait 100\nat 50 quit", "line 2: the time 50 is before"},
        {"at soon quit", "line 1: the time 'soon' is not a number"},
        {"at 10", "line 1: a time but no event"},
        {"+x quit", "line 1: '+x' is not +milliseconds"},
        {"wait -5", "line 1: '-5' is not milliseconds"},
        {"wait 1.5", "line 1: '1.5' is not milliseconds"},
        {"shot", "line 1: shot takes a file name"},
        {"quit now", "line 1: quit takes no values"},
        {"play\nclick 1 1", "line 2: nothing may follow \"play\""},
        {"click 1 1\nstart clock fixed", "line 2: the \"start\" header must come first"},
        {"start clock slow", "line 1: clock must be fixed or real, not 'slow'"},
        {"start rand-state", "line 1: \"rand-state\" needs a value"},
        {"start rand-state 4294967296", "line 1: rand-state must be a number"},
        {"start speed 2", "line 1: the header knows rand-state and clock, not 'speed'"},
        {"at 2147483647 wait 1", "line 1: the time goes past 2^31 ms"},
        {"at 2147483648 quit", "line 1: the time '2147483648' is not"},
    };
    // Several cases sit right at a limit. 640 is the first x outside, as 639 is accepted in the
    // test above. 4294967296 is 2^32, one more than 32 bits hold. 2147483647 is still a good time,
    // but a wait of 1 on top of it is refused, while 2147483648 is refused as a time by itself.
    // "wait 100" followed by "at 50" fails because the wait has already moved the clock to 100.
    for (const auto& c : cases) {
        // A fresh string for each case, so that a message left by the case before cannot satisfy
        // the check.
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.said, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(InputScript, KeyNamesAndRecordedLinesReadBack) {
    // Every key the window passes on has a name that reads back as the same key.
    std::vector<unsigned> codes = {
        VK_BACK,   VK_TAB,    VK_RETURN,   VK_SHIFT, VK_CONTROL,  VK_PAUSE,   VK_ESCAPE, VK_SPACE,
        VK_PRIOR,  VK_NEXT,   VK_END,      VK_HOME,  VK_LEFT,     VK_UP,      VK_RIGHT,  VK_DOWN,
        VK_INSERT, VK_DELETE, VK_MULTIPLY, VK_ADD,   VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE};
    // The virtual key codes of letters and digits equal their character codes, so the characters
    // can be pushed as they are.
    for (unsigned c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
    for (unsigned c = '0'; c <= '9'; ++c) codes.push_back(c);
    for (unsigned i = 0; i < 12; ++i) codes.push_back(VK_F1 + i);
    for (unsigned i = 0; i < 10; ++i) codes.push_back(VK_NUMPAD0 + i);
    for (unsigned code : codes) {
        std::string name = KeyNameOfCode(code);
        ASSERT_FALSE(name.empty()) << code;
        EXPECT_EQ(KeyCodeOfName(name), code) << name;
    }
    EXPECT_EQ(KeyCodeOfName("esc"), VK_ESCAPE);
    // 0 is the answer for a name that is no key. The numbered families stop at their ends: F1 to
    // F12, and num0 to num9.
    EXPECT_EQ(KeyCodeOfName("f0"), 0u);
    EXPECT_EQ(KeyCodeOfName("F13"), 0u);
    EXPECT_EQ(KeyCodeOfName("num10"), 0u);

    std::vector<CScriptLine> lines;
    auto add = [&](std::uint32_t t, EScriptAction a, int x, int y, unsigned key, std::uint32_t ms) {
        CScriptLine l;
        l.time = t;
        l.action = a;
        l.x = x;
        l.y = y;
        l.key = key;
        l.ms = ms;
        lines.push_back(l);
    };
    add(0, EScriptAction::Move, 0, 0, 0, 0);
    add(10, EScriptAction::LDown, 639, 479, 0, 0);
    add(10, EScriptAction::LUp, 1, 2, 0, 0);
    add(15, EScriptAction::LDouble, 3, 4, 0, 0);
    add(15, EScriptAction::RDouble, 5, 6, 0, 0);
    add(20, EScriptAction::Key, 0, 0, VK_NUMPAD0 + 7, 0);
    // The lag of 33 moves the clock from 20 to 53, so the next event cannot be earlier than 53 or
    // the parser would refuse the text as going back in time.
    add(20, EScriptAction::Lag, 0, 0, 0, 33);
    add(53, EScriptAction::Close, 0, 0, 0, 0);
    add(60, EScriptAction::Quit, 0, 0, 0, 0);
    // 4000000000 is above 2^31, so it reads back only if the state is handled as unsigned all the
    // way.
    std::string text = FormatScriptHeader(4000000000u, true) + "\n";
    for (const auto& l : lines) text += FormatScriptLine(l) + "\n";
    std::string error;
    auto back = ParseInputScript(text, &error);
    ASSERT_TRUE(back) << error << "\n" << text;
    EXPECT_EQ(back->randState, 4000000000u);
    EXPECT_EQ(back->fixedClock, true);
    ASSERT_EQ(back->lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto &a = lines[i], &b = back->lines[i];
        // Equal text alone would not show a member that the formatter leaves out, so the members
        // are compared one by one as well.
        EXPECT_EQ(FormatScriptLine(a), FormatScriptLine(b));
        EXPECT_EQ(a.time, b.time);
        EXPECT_EQ(a.action, b.action);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.ms, b.ms);
    }
}

}  // namespace
}  // namespace valdane
