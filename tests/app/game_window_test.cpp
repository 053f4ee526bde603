// The game program itself: started in a folder of its own with a small data set, it opens
// its window on the base scene's picture; ended with SIGTERM it closes cleanly (exit code 0)
// and leaves the screenshot of the last picture it showed. Run headless, and under Xvfb
// with a real X window (VALDANE_REAL_WINDOW=1).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../present/present_fixtures.h"

extern char** environ;

namespace valdane {
namespace {

using testing::CTempFolder;

std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
    return out;
}

// The colour at (x, y) of a picture file, read by ImageMagick.
std::array<int, 3> PixelAt(const std::string& file, int x, int y) {
    std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
    std::string out =
        Shell("/usr/bin/convert " + file + " -format '%[fx:int(255*" + at +
              ".r+0.5)] %[fx:int(255*" + at + ".g+0.5)] %[fx:int(255*" + at + ".b+0.5)]' info:");
    std::array<int, 3> rgb{-1, -1, -1};
    std::sscanf(out.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]);
    return rgb;
}

// Equal within the rounding of 5-6-5 colours.
::testing::AssertionResult Near(std::array<int, 3> actual, std::array<int, 3> expected) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 4)
            return ::testing::AssertionFailure()
                   << actual[0] << "," << actual[1] << "," << actual[2];
    return ::testing::AssertionSuccess();
}

constexpr std::array<int, 3> kBlack{0, 0, 0}, kBlue{0, 0, 255}, kOrange{255, 128, 0};

// A picture with a known pixel: orange everywhere, a blue square at (100, 100).
std::vector<std::uint32_t> Picture() {
    std::vector<std::uint32_t> px(640 * 480, 0x0080FF);
    for (int y = 100; y < 140; ++y)
        for (int x = 100; x < 140; ++x) px[static_cast<size_t>(y) * 640 + x] = 0xFF0000;
    return px;
}

TEST(GameWindow, ShowsTheBaseSceneAndClosesCleanlyOnSigterm) {
    CTempFolder game;
    // A copy of the program, so that its folder (and its settings and data) are the test's.
    std::filesystem::copy_file(VALDANE_PROGRAM, game / "valdane");
    std::filesystem::permissions(game / "valdane", std::filesystem::perms::owner_all);
    testing::WritePack(game / "Data/01/", "0001.dat", "0001",
                       {{"BASE\\PIC", testing::Bmp24(640, 480, Picture())}});
    testing::WritePack(game / "Data/02/", "0001.dat", "0001", {});
    for (auto d : {"03", "04", "05"}) std::filesystem::create_directories(game / "Data/" + d);
    testing::WriteFile(game / "catalogue.txt", [] {
        std::string s = "kind,name,file\r\n1,construction,base\\pic\r\n";
        return testing::Bytes(s.begin(), s.end());
    }());

    bool real = std::getenv("VALDANE_REAL_WINDOW") != nullptr;
    std::string shot = game / "shot.png";
    std::vector<std::string> args = {game / "valdane", "--screenshot", shot, "--catalogue",
                                     game / "catalogue.txt"};
    if (real) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    } else {
        args.push_back("--headless");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    if (real) {
        // Wait for the window, then look at the X screen itself.
        std::string geometry;
        for (int i = 0; i < 100 && geometry.find("Geometry") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            geometry = Shell(
                "xdotool search --sync --onlyvisible --name Valdane getwindowgeometry 2>/dev/null");
        }
        EXPECT_NE(geometry.find("Geometry"), std::string::npos) << "no window";
        // The first picture may take a moment on a busy machine: look again until it is up.
        std::string root = game / "root.png";
        for (int i = 0; i < 60; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            Shell("/usr/bin/import -window root " + root);
            if (Near(PixelAt(root, 160 + 2 * 120, 120 + 2 * 120), kBlue)) break;
        }
        // Full screen on the 1600 x 1200 screen: scaled twice, centred, black borders.
        EXPECT_EQ(Shell("/usr/bin/convert " + root + " -format '%w %h' info:"), "1600 1200");
        EXPECT_TRUE(Near(PixelAt(root, 5, 5), kBlack));
        EXPECT_TRUE(Near(PixelAt(root, 159, 600), kBlack));
        EXPECT_TRUE(
            Near(PixelAt(root, 160 + 2 * 120, 120 + 2 * 120), kBlue));  // picture (120, 120)
        EXPECT_TRUE(Near(PixelAt(root, 160 + 2 * 300, 120 + 2 * 300), kOrange));
        EXPECT_TRUE(Near(PixelAt(root, 1440, 600), kBlack));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));  // time for the first picture
    }
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(Shell("/usr/bin/convert " + shot + " -format '%w %h' info:"), "640 480");
    // Not blank, and the known pixels.
    EXPECT_TRUE(Near(PixelAt(shot, 110, 110), kBlue));
    EXPECT_TRUE(Near(PixelAt(shot, 300, 300), kOrange));
    EXPECT_TRUE(Near(PixelAt(shot, 639, 479), kOrange));
    // The settings file was written beside the program, and the save folder made.
    std::ifstream ini(game / "valdane.ini");
    std::string settings((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_NE(settings.find("BitmapPath=" + game / "Data/01/"), std::string::npos) << settings;
    EXPECT_TRUE(std::filesystem::is_directory(game / "Data/History"));
}

}  // namespace
}  // namespace valdane
