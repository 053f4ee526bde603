// The program started on the strategy map and played by an input script: Tab held through
// the rulers' turns, the player's "結束" and "是", the next month's menu. The same script gives
// the same pictures; a slot without a save stops the program before it opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../present/present_fixtures.h"

namespace valdane {
namespace {

struct CRun {
    int code = -1;
    std::string out;
};

CRun RunProgram(const std::string& arguments) {
    CRun r;
    std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 ") +
                          VALDANE_PROGRAM + " --headless " + arguments + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) r.out += buffer;
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Tab every 100 ms for a while (a held key repeats).
std::string HoldTab(int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "+100 key Tab\n";
    return s;
}

TEST(MapReplay, TheFirstMonthEndsByTheMenuAndTheNextOneOpens) {
    testing::CTempFolder folder;
    // "結束" is the third of three items, "是" the first of the question's two: the rows of
    // the panel at the bottom centre of the screen.
    std::string script = "wait 1000\n" + HoldTab(300) + "shot " + folder / "menu1.png" +
                         "\n+300 click 570 448\n+300 click 570 408\n" + HoldTab(600) + "shot " +
                         folder / "menu2.png" + "\n";
    std::ofstream(folder / "script.txt") << script;
    CRun first = RunProgram("--new 0 --input " + folder / "script.txt");
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_EQ(Count(first.out, "scene CMainMapScene"), 2) << "a new map screen for the month";
    std::string menu2 = ReadAll(folder / "menu2.png");
    EXPECT_FALSE(menu2.empty());
    EXPECT_NE(menu2, ReadAll(folder / "menu1.png")) << "another month, another menu";

    // The same script, the same pictures.
    std::filesystem::rename(folder / "menu2.png", folder / "first.png");
    CRun again = RunProgram("--new 0 --input " + folder / "script.txt");
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(ReadAll(folder / "menu2.png"), ReadAll(folder / "first.png"));
}

TEST(MapReplay, AnEmptySlotOrAFactionOutOfRangeStopsTheStart) {
    CRun slot = RunProgram("--load 4");
    if (slot.code == 0) GTEST_SKIP() << "slot 4 holds a save on this machine";
    EXPECT_EQ(slot.code, 1) << slot.out;
    EXPECT_NE(slot.out.find("--load 4"), std::string::npos) << slot.out;
    EXPECT_EQ(RunProgram("--new 40").code, 2);
    EXPECT_EQ(RunProgram("--new 1 --load 1").code, 2);
}

}  // namespace
}  // namespace valdane
