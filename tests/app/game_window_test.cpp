// The game program itself: started in a folder of its own with a small data set, it opens
// its window on the base scene's picture; ended with SIGTERM (or SIGHUP) it closes cleanly
// (exit code 0) and leaves the screenshot of the last picture it showed. What it does when it
// cannot start (no display, a screenshot that cannot be written) and when its first picture
// is damaged. Run headless, and under Xvfb with a real X window (VALDANE_REAL_WINDOW=1),
// where the scaling of the picture on the screen is checked on the screen itself.
#include <fcntl.h>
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
#include <map>
#include <optional>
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

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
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

bool RealWindow() { return std::getenv("VALDANE_REAL_WINDOW") != nullptr; }

// The X screen's size ("1600 1200"), empty without one.
std::string ScreenSize() {
    std::string out = Shell("xdotool getdisplaygeometry 2>/dev/null");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// A copy of the program in a folder of its own (so its settings and data are the test's),
// with the picture as the one entry of its one pack, which every picture of the title (the
// first scene) names.
class CGame {
  public:
    explicit CGame(testing::Bytes picture = testing::Bmp24(640, 480, Picture())) {
        std::filesystem::copy_file(VALDANE_PROGRAM, m_Folder / "valdane");
        std::filesystem::permissions(m_Folder / "valdane", std::filesystem::perms::owner_all);
        testing::WritePack(m_Folder / "Data/01/", "0001.dat", "0001",
                           {{"BASE\\PIC", std::move(picture)}});
        testing::WritePack(m_Folder / "Data/02/", "0001.dat", "0001", {});
        for (auto d : {"03", "04", "05"})
            std::filesystem::create_directories(m_Folder / "Data/" + d);
        testing::WriteFile(m_Folder / "catalogue.txt", [] {
            std::string s =
                "kind,name,file\r\n1,construction,base\\pic\r\n"
                "1,title_bg,base\\pic\r\n1,title_frame,base\\pic\r\n"
                "1,new_game_hi_btn,base\\pic\r\n1,load_game_hi_btn,base\\pic\r\n"
                "1,option_game_hi_btn,base\\pic\r\n1,new_game_dk_btn,base\\pic\r\n"
                "1,load_game_dk_btn,base\\pic\r\n1,option_game_dk_btn,base\\pic\r\n";
            return testing::Bytes(s.begin(), s.end());
        }());
    }
    ~CGame() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    std::string operator/(const std::string& name) const { return m_Folder / name; }

    // Starts the program with the catalogue and these options. env: variables to set, an
    // empty value removes one. Standard error goes to a file (StdErr).
    void Start(std::vector<std::string> options, std::map<std::string, std::string> env) {
        std::vector<std::string> args = {m_Folder / "valdane", "--catalogue",
                                         m_Folder / "catalogue.txt"};
        args.insert(args.end(), options.begin(), options.end());
        env.emplace("SDL_AUDIODRIVER", "dummy");
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (!env.count(v.substr(0, v.find('=')))) vars.push_back(v);
        }
        for (const auto& [name, value] : env)
            if (!value.empty()) vars.push_back(name + "=" + value);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string err = m_Folder / "stderr.txt";
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        ASSERT_EQ(posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Headless, or in a real X window under Xvfb.
    void StartPlaying(std::vector<std::string> options) {
        if (RealWindow()) {
            Start(std::move(options),
                  {{"SDL_VIDEODRIVER", "x11"}, {"SDL_RENDER_DRIVER", "software"}});
        } else {
            options.push_back("--headless");
            Start(std::move(options), {{"SDL_VIDEODRIVER", "dummy"}});
        }
    }
    // The exit status once the program has ended within seconds; nothing while it runs.
    std::optional<int> WaitForExit(int seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Pid = 0;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }
    // Sends a signal and returns the exit status.
    std::optional<int> EndWith(int signal) {
        kill(m_Pid, signal);
        return WaitForExit(20);
    }
    // Waits until standard error holds text.
    bool WaitForStdErr(const std::string& text, int seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            if (StdErr().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string StdErr() const { return ReadText(m_Folder / "stderr.txt"); }
    pid_t Pid() const { return m_Pid; }

    // Waits for the window and for the picture to be on the X screen at (x, y); the root
    // window's picture is left in root.png. False when it never came.
    bool WaitForPicture(int x, int y) {
        std::string geometry;
        for (int i = 0; i < 100 && geometry.find("Geometry") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            geometry = WindowGeometry();
        }
        if (geometry.find("Geometry") == std::string::npos) return false;
        // The first picture may take a moment on a busy machine: look again until it is up.
        for (int i = 0; i < 60; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            Shell("/usr/bin/import -window root " + (*this / "root.png"));
            if (Near(PixelAt(*this / "root.png", x, y), kBlue)) return true;
        }
        return false;
    }
    std::string WindowGeometry() const {
        return Shell(
            "xdotool search --sync --onlyvisible --name Valdane getwindowgeometry 2>/dev/null");
    }

  private:
    CTempFolder m_Folder;
    pid_t m_Pid = 0;
};

TEST(GameWindow, ShowsTheBaseSceneAndClosesCleanlyOnSigterm) {
    if (RealWindow() && ScreenSize() != "1600 1200") GTEST_SKIP() << "needs a 1600 x 1200 screen";
    CGame game;
    std::string shot = game / "shot.png";
    game.StartPlaying({"--screenshot", shot});
    if (RealWindow()) {
        // Full screen on the 1600 x 1200 screen: scaled twice, centred, black borders.
        EXPECT_TRUE(game.WaitForPicture(160 + 2 * 120, 120 + 2 * 120)) << "no picture";
        std::string root = game / "root.png";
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
    EXPECT_EQ(game.EndWith(SIGTERM), 0);

    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(Shell("/usr/bin/convert " + shot + " -format '%w %h' info:"), "640 480");
    // Not blank, and the known pixels.
    EXPECT_TRUE(Near(PixelAt(shot, 110, 110), kBlue));
    EXPECT_TRUE(Near(PixelAt(shot, 300, 300), kOrange));
    EXPECT_TRUE(Near(PixelAt(shot, 639, 479), kOrange));
    // The settings file was written beside the program, and the save folder made.
    std::string settings = ReadText(game / "valdane.ini");
    EXPECT_NE(settings.find("BitmapPath=" + game / "Data/01/"), std::string::npos) << settings;
    EXPECT_TRUE(std::filesystem::is_directory(game / "Data/History"));
}

TEST(StartUp, SighupEndsTheGameLikeSigtermUnlessStartedWithNohup) {
    if (RealWindow()) GTEST_SKIP() << "run headless";
    for (bool nohup : {false, true}) {
        CGame game;
        std::string shot = game / "shot.png";
        // An ignored signal stays ignored in the started program, as nohup does it.
        struct sigaction ignore {
        }, saved{};
        ignore.sa_handler = nohup ? SIG_IGN : SIG_DFL;
        sigaction(SIGHUP, &ignore, &saved);
        game.StartPlaying({"--screenshot", shot});
        sigaction(SIGHUP, &saved, nullptr);
        // Well under way once the settings are written.
        for (int i = 0; i < 400 && !std::filesystem::exists(game / "valdane.ini"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (nohup) {
            kill(game.Pid(), SIGHUP);
            EXPECT_EQ(game.WaitForExit(1), std::nullopt) << "ended by a SIGHUP under nohup";
            EXPECT_EQ(game.EndWith(SIGTERM), 0);
        } else {
            EXPECT_EQ(game.EndWith(SIGHUP), 0);
        }
        EXPECT_TRUE(std::filesystem::exists(shot)) << "nohup " << nohup;
    }
}

TEST(StartUp, WithoutADisplayItSaysWhyAndEnds) {
    if (RealWindow()) GTEST_SKIP() << "run headless";
    // Without a desktop SDL falls back to its offscreen driver; dummy shows nothing either.
    const std::map<std::string, std::string> environments[] = {
        {{"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
        {{"SDL_VIDEODRIVER", "dummy"}},
    };
    for (const auto& env : environments) {
        CGame game;
        game.Start({}, env);
        std::string driver = env.at("SDL_VIDEODRIVER");
        EXPECT_EQ(game.WaitForExit(20), 1) << driver;
        EXPECT_NE(game.StdErr().find("no display"), std::string::npos) << game.StdErr();
        EXPECT_NE(game.StdErr().find("--headless"), std::string::npos) << game.StdErr();
    }
}

TEST(StartUp, AScreenshotThatCannotBeWrittenIsRefusedAtOnce) {
    if (RealWindow()) GTEST_SKIP() << "run headless";
    CGame game;
    game.StartPlaying({"--screenshot", game / "missing/shot.png"});
    EXPECT_EQ(game.WaitForExit(20), 1);
    EXPECT_NE(game.StdErr().find(game / "missing"), std::string::npos) << game.StdErr();
    EXPECT_FALSE(std::filesystem::exists(game / "valdane.ini"));  // before anything else
}

TEST(StartUp, ADamagedFirstPictureIsReportedWithItsFile) {
    if (RealWindow()) GTEST_SKIP() << "run headless";
    struct CCase {
        const char* what;
        testing::Bytes picture;
        bool removePack;
        std::string said;
    } cases[] = {
        {"not a bitmap", testing::Bytes(70, 'x'), false, "is not a readable bitmap"},
        {"the pack file missing", testing::Bmp24(640, 480, Picture()), true, "cannot be read"},
    };
    for (const auto& c : cases) {
        CGame game(c.picture);
        if (c.removePack) std::filesystem::remove(game / "Data/01/0001.dat");
        game.StartPlaying({});
        EXPECT_TRUE(game.WaitForStdErr("Error enter new stage", 20)) << c.what;
        EXPECT_EQ(game.EndWith(SIGTERM), 0) << c.what;
        std::string err = game.StdErr();
        EXPECT_NE(err.find(game / "Data/01/0001.dat"), std::string::npos) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_NE(err.find("title_bg"), std::string::npos) << err;
    }
}

// --- The picture on the screen (real X window only) -----------------------------------

struct CLayout {
    const char* screen;  // the Xvfb screen the case needs
    std::vector<std::string> options;
    const char* settings;    // the settings file's Scaling line, or null
    int left, top, scale10;  // where the picture lies, and its scale times 10
};

void PrintTo(const CLayout& c, std::ostream* os) {
    *os << c.screen;
    for (const auto& o : c.options) *os << " " << o;
    if (c.settings) *os << " " << c.settings;
}

class Scaling : public ::testing::TestWithParam<CLayout> {};

TEST_P(Scaling, ThePictureFillsTheScreenAsChosen) {
    const CLayout& c = GetParam();
    if (!RealWindow()) GTEST_SKIP() << "needs a real X window";
    if (ScreenSize() != c.screen) GTEST_SKIP() << "needs a " << c.screen << " screen";
    CGame game;
    if (c.settings)
        testing::WriteFile(game / "valdane.ini", [&] {
            std::string s = std::string("[Valdane]\n") + c.settings + "\n";
            return testing::Bytes(s.begin(), s.end());
        }());
    game.StartPlaying(c.options);
    auto at = [&](int x, int y) {
        return std::pair{c.left + x * c.scale10 / 10, c.top + y * c.scale10 / 10};
    };
    auto [bx, by] = at(120, 120);
    EXPECT_TRUE(game.WaitForPicture(bx, by)) << "no picture";
    std::string root = game / "root.png";
    auto [ox, oy] = at(300, 300);
    EXPECT_TRUE(Near(PixelAt(root, ox, oy), kOrange));
    auto [lx, ly] = at(0, 0);
    auto [rx, ry] = at(639, 479);
    EXPECT_TRUE(Near(PixelAt(root, lx + 1, ly + 1), kOrange)) << "the top left corner";
    EXPECT_TRUE(Near(PixelAt(root, rx - 1, ry - 1), kOrange)) << "the bottom right corner";
    if (c.left > 1) {
        EXPECT_TRUE(Near(PixelAt(root, c.left - 2, ly + 100), kBlack)) << "the left border";
    }
    EXPECT_EQ(game.EndWith(SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Scaling,
    ::testing::Values(
        // 1366 x 768: a step of 2 does not fit, so the picture is fitted: 1024 x 768.
        CLayout{"1366 768", {}, nullptr, 171, 0, 16},
        // Whole steps only, as an option and as a setting: 640 x 480 in the middle.
        CLayout{"1366 768", {"--scaling", "whole"}, nullptr, 363, 144, 10},
        CLayout{"1366 768", {}, "Scaling=\"whole\"", 363, 144, 10},
        // 1600 x 1200 fitted fills the screen at 2.5.
        CLayout{"1600 1200", {"--scaling", "fit"}, nullptr, 0, 0, 25}));

TEST(GameWindow, AWindowIsNeverLargerThanTheDesktop) {
    if (!RealWindow()) GTEST_SKIP() << "needs a real X window";
    if (ScreenSize() != "1600 1200") GTEST_SKIP() << "needs a 1600 x 1200 screen";
    CGame game;
    game.StartPlaying({"--scale", "3"});
    std::string geometry;
    for (int i = 0; i < 100 && geometry.find("Geometry") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        geometry = game.WindowGeometry();
    }
    EXPECT_NE(geometry.find("Geometry: 1280x960"), std::string::npos) << geometry;
    EXPECT_NE(game.StdErr().find("does not fit the desktop"), std::string::npos) << game.StdErr();
    EXPECT_EQ(game.EndWith(SIGTERM), 0);
}

}  // namespace
}  // namespace valdane
