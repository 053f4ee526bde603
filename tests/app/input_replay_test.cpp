// The program run by input scripts: the same script and arguments give the same output and
// the same pictures byte for byte; a game recorded with --record replays the same with
// --input; a bad script line or a bad war stops it before anything runs; a war started from
// the command line runs and reports. Run headless, and in a real X window under Xvfb
// (VALDANE_REAL_WINDOW=1).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../present/present_fixtures.h"

extern char** environ;

namespace valdane {
namespace {

using testing::CTempFolder;

bool RealWindow() { return std::getenv("VALDANE_REAL_WINDOW") != nullptr; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void WriteText(const std::string& path, const std::string& text) {
    testing::WriteFile(path, testing::Bytes(text.begin(), text.end()));
}

struct CRunResult {
    int code = -1;  // -1: it did not end in time
    std::string out, err;
};

// A copy of the program in a folder of its own with one picture: orange with a blue square at
// (100, 100), what the first scene (the title, every one of its pictures this one) and
// today's war scenes show.
class CProgram {
  public:
    // builtData: the game's own built pictures and sounds instead (a war needs the map's).
    explicit CProgram(bool builtData = false) {
        std::filesystem::copy_file(VALDANE_PROGRAM, m_Folder / "valdane");
        std::filesystem::permissions(m_Folder / "valdane", std::filesystem::perms::owner_all);
        if (builtData) {
            std::filesystem::create_directories(m_Folder / "Data");
            // Folder by folder: the save folder the program makes stays the test's own.
            for (auto d : {"01", "02", "03", "04", "05"})
                std::filesystem::create_directory_symlink(std::string(VALDANE_DATA_DIR) + "/" + d,
                                                          m_Folder / "Data/" + d);
            return;
        }
        std::vector<std::uint32_t> px(640 * 480, 0x0080FF);
        for (int y = 100; y < 140; ++y)
            for (int x = 100; x < 140; ++x) px[static_cast<size_t>(y) * 640 + x] = 0xFF0000;
        testing::WritePack(m_Folder / "Data/01/", "0001.dat", "0001",
                           {{"BASE\\PIC", testing::Bmp24(640, 480, px)}});
        testing::WritePack(m_Folder / "Data/02/", "0001.dat", "0001", {});
        for (auto d : {"03", "04", "05"})
            std::filesystem::create_directories(m_Folder / "Data/" + d);
        WriteText(m_Folder / "catalogue.txt",
                  "kind,name,file\r\n1,construction,base\\pic\r\n"
                  "1,title_bg,base\\pic\r\n1,title_frame,base\\pic\r\n"
                  "1,new_game_hi_btn,base\\pic\r\n1,load_game_hi_btn,base\\pic\r\n"
                  "1,option_game_hi_btn,base\\pic\r\n1,new_game_dk_btn,base\\pic\r\n"
                  "1,load_game_dk_btn,base\\pic\r\n1,option_game_dk_btn,base\\pic\r\n");
    }
    std::string operator/(const std::string& name) const { return m_Folder / name; }

    // Runs the program to its end (at most a minute), headless or in the X window.
    CRunResult Run(std::vector<std::string> options) {
        Start(std::move(options), !RealWindow());
        return Wait(60);
    }
    void Start(std::vector<std::string> options, bool headless) {
        std::vector<std::string> args = {m_Folder / "valdane"};
        if (std::filesystem::exists(m_Folder / "catalogue.txt"))
            args.insert(args.end(), {"--catalogue", m_Folder / "catalogue.txt"});
        args.insert(args.end(), options.begin(), options.end());
        std::vector<std::string> vars = {"SDL_AUDIODRIVER=dummy"};
        if (!headless) {
            args.push_back("--windowed");
            vars.push_back("SDL_VIDEODRIVER=x11");
            vars.push_back("SDL_RENDER_DRIVER=software");
        } else {
            args.push_back("--headless");
            vars.push_back("SDL_VIDEODRIVER=dummy");
        }
        // The test's own SDL settings, but for the sanitizer runs' choice of a window without
        // OpenGL (whose driver leaks where no suppression can name it).
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("SDL_", 0) != 0 || v.rfind("SDL_FRAMEBUFFER_ACCELERATION=", 0) == 0)
                vars.push_back(v);
        }
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string out = m_Folder / "stdout.txt", err = m_Folder / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_Pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    // The end of the program started, at most seconds later (then it is killed).
    CRunResult Wait(int seconds) {
        CRunResult r;
        for (int i = 0; m_Pid && i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                m_Pid = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (m_Pid) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
            m_Pid = 0;
        }
        r.out = ReadText(m_Folder / "stdout.txt");
        r.err = ReadText(m_Folder / "stderr.txt");
        return r;
    }
    pid_t Pid() const { return m_Pid; }
    ~CProgram() {
        if (m_Pid) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }

  private:
    CTempFolder m_Folder;
    pid_t m_Pid = 0;
};

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// A script over the first scene: moves, clicks, keys, waits and two pictures.
std::string FirstSceneScript(const CProgram& p) {
    return "# over the first scene\n"
           "at 300 move 100 100\n"
           "+150 click 320 240\n"
           "key Return\n"
           "wait 400\n"
           "shot " +
           p / "early.png" +
           "\n"
           "at 1500 rclick 600 20\n"
           "dblclick 5 5\n"
           "key F3\n"
           "wait 700\n"
           "shot " +
           p / "late.png" + "\n";
}

TEST(InputReplay, TheSameScriptGivesTheSameOutputAndPictures) {
    CProgram p;
    WriteText(p / "script.txt", FirstSceneScript(p));
    std::string out, early, late;
    for (int run = 0; run < 2; ++run) {
        CRunResult r = p.Run({"--input", p / "script.txt"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "scene CTitleScene\n") << r.err;
        ASSERT_TRUE(std::filesystem::exists(p / "early.png"));
        ASSERT_TRUE(std::filesystem::exists(p / "late.png"));
        if (run == 0) {
            out = r.out;
            early = ReadText(p / "early.png");
            late = ReadText(p / "late.png");
            EXPECT_GT(early.size(), 1000u);
            std::filesystem::remove(p / "early.png");
            std::filesystem::remove(p / "late.png");
        } else {
            EXPECT_EQ(r.out, out);
            EXPECT_TRUE(ReadText(p / "early.png") == early) << "the first picture differs";
            EXPECT_TRUE(ReadText(p / "late.png") == late) << "the second picture differs";
        }
    }
    // The picture is the scene's: the blue square where it was drawn.
    EXPECT_EQ(Shell("/usr/bin/convert " + p / "late.png" +
                    " -format '%[fx:int(255*p{110,110}.b)] %[fx:int(255*p{300,300}.g)]' info:"),
              "255 130")
        << "blue at (110, 110), orange at (300, 300)";
}

TEST(InputReplay, ARecordedGameReplaysTheSame) {
    if (RealWindow()) GTEST_SKIP() << "run headless";
    // Recorded while a script plays (a headless run has no player), on either clock; the
    // recording then plays on its own.
    for (const char* clock : {"fixed", "real"}) {
        CProgram p;
        WriteText(p / "script.txt",
                  std::string("start clock ") + clock + "\n" + FirstSceneScript(p));
        CRunResult recorded = p.Run({"--input", p / "script.txt", "--record", p / "game.txt",
                                     "--screenshot", p / "recorded.png"});
        ASSERT_EQ(recorded.code, 0) << recorded.err;
        std::string game = ReadText(p / "game.txt");
        EXPECT_NE(game.find(std::string("start rand-state 1 clock ") + clock), std::string::npos)
            << game;
        EXPECT_NE(game.find(" dbl 5 5\n"), std::string::npos) << game;
        EXPECT_NE(game.find(" key F3\n"), std::string::npos) << game;
        CRunResult replayed =
            p.Run({"--input", p / "game.txt", "--screenshot", p / "replayed.png"});
        ASSERT_EQ(replayed.code, 0) << replayed.err;
        EXPECT_EQ(replayed.out, recorded.out) << clock;
        EXPECT_TRUE(ReadText(p / "replayed.png") == ReadText(p / "recorded.png")) << clock;
    }
}

TEST(InputReplay, ABadScriptStopsTheProgramBeforeItStarts) {
    if (RealWindow()) GTEST_SKIP() << "run headless";
    struct CCase {
        std::string script;
        std::string said;
    } cases[] = {
        {"move 1 1\n\nclick 10 20 30\n", "script.txt: line 3: click takes X Y"},
        {"at 100 key Return\nat 50 key Escape\n", "script.txt: line 2: the time 50 is before"},
        {"wait 10\nshot /nowhere/at/all.png\n", "script.txt: line 2: cannot write the picture"},
    };
    for (const auto& c : cases) {
        CProgram p;
        WriteText(p / "script.txt", c.script);
        CRunResult r = p.Run({"--input", p / "script.txt"});
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "it ran";
        EXPECT_FALSE(std::filesystem::exists(p / "valdane.ini")) << "it started";
    }
    CProgram p;
    CRunResult missing = p.Run({"--input", p / "none.txt"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot read the input script"), std::string::npos) << missing.err;
}

TEST(WarFromTheCommandLine, BadIdsAreRefusedBeforeItStarts) {
    if (RealWindow()) GTEST_SKIP() << "run headless";
    struct CCase {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--war", "0", "1", "999"}, "there is no country 999"},
        {{"--war", "45", "1", "1"}, "there is no faction 45 for the player"},
        {{"--war", "0", "77", "1"}, "there is no faction 77"},
        {{"--war", "3", "3", "1"}, "cannot fight his own faction"},
        {{"--war", "0", "1", "1", "--defend"}, "belongs to faction 1, not to the attacked"},
        {{"--war", "0", "one", "1"}, "--war one"},
        {{"--war", "0", "1"}, "--war takes PLAYER ENEMY COUNTRY"},
        {{"--defend"}, "--defend and --kind go with --war"},
        {{"--war", "0", "1", "1", "--kind", "naval"}, "--kind must be field, castle or dragon"},
    };
    for (const auto& c : cases) {
        CProgram p;
        CRunResult r = p.Run(c.args);
        EXPECT_EQ(r.code, 2) << c.said;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(p / "valdane.ini")) << c.said;
    }
}

TEST(WarFromTheCommandLine, AWarRunsWithTheScriptAndReportsItsState) {
    CProgram p(true);
    WriteText(p / "script.txt",
              "at 200 click 320 240\nwait 300\nrclick 20 20\nkey Escape\nwait 200\nshot " +
                  p / "war.png" + "\n");
    for (const char* kind : {"field", "castle"}) {
        CRunResult r = p.Run({"--war", "0", "1", "1", "--kind", kind, "--input", p / "script.txt"});
        // The script runs out before the war is over; the program still ends cleanly (the
        // war's music, still playing, goes before the sound device).
        EXPECT_EQ(r.code, 4) << r.err;
        EXPECT_EQ(r.out.rfind("scene CWarScene\n", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("war unfinished\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string("war player 0 enemy 1 kind ") + kind + " defends 0\n"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("war country 1 owner 1"), std::string::npos) << r.out;
        EXPECT_TRUE(std::filesystem::exists(p / "war.png"));
    }
}

TEST(WarFromTheCommandLine, ARetreatEndsTheWarLostWithItsSummary) {
    CProgram p(true);
    // The war screen's retreat button, once the screen is up.
    WriteText(p / "script.txt", "at 2000 click 320 333\nwait 3000\n");
    CRunResult r = p.Run({"--war", "0", "1", "1", "--input", p / "script.txt"});
    EXPECT_EQ(r.code, 3) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("scene CWarScene\nwar won 0 castle 0\nwar player 0 enemy 1 kind field "
                          "defends 0\n",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("war faction 1 soldiers "), std::string::npos) << r.out;
}

TEST(InputReplay, APlayersGameInTheWindowIsRecordedAndReplaysHeadless) {
    if (!RealWindow()) GTEST_SKIP() << "needs a real X window";
    if (Shell("xdotool getdisplaygeometry 2>/dev/null") != "1600 1200\n")
        GTEST_SKIP() << "needs a 1600 x 1200 screen";
    CProgram p;
    // A window twice 640 x 480 on this screen: picture point (x, y) is window point (2x, 2y).
    p.Start({"--scale", "2", "--record", p / "game.txt", "--screenshot", p / "played.png"}, false);
    std::string window =
        Shell("xdotool search --sync --onlyvisible --name Valdane 2>/dev/null | head -1");
    while (!window.empty() && window.back() == '\n') window.pop_back();
    ASSERT_FALSE(window.empty()) << "no window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shell("xdotool mousemove --window " + window +
          " 200 160 click 1 sleep 0.3 mousemove --window " + window +
          " 400 300 click 3 sleep 0.3 key --window " + window + " Escape sleep 0.5");
    kill(p.Pid(), SIGTERM);
    CRunResult played = p.Wait(20);
    ASSERT_EQ(played.code, 0) << played.err;
    std::string game = ReadText(p / "game.txt");
    EXPECT_NE(game.find("start rand-state 1 clock real\n"), std::string::npos) << game;
    EXPECT_NE(game.find(" down 100 80\n"), std::string::npos) << game;
    EXPECT_NE(game.find(" up 100 80\n"), std::string::npos) << game;
    EXPECT_NE(game.find(" rdown 200 150\n"), std::string::npos) << game;
    EXPECT_NE(game.find(" key Escape\n"), std::string::npos) << game;
    EXPECT_NE(game.find(" quit\n"), std::string::npos) << game;

    p.Start({"--input", p / "game.txt", "--screenshot", p / "replayed.png"}, true);
    CRunResult replayed = p.Wait(60);
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    EXPECT_TRUE(ReadText(p / "replayed.png") == ReadText(p / "played.png"));
}

TEST(InputReplay, ThePlayersInputIsIgnoredWhileAScriptPlays) {
    if (!RealWindow()) GTEST_SKIP() << "needs a real X window";
    CProgram p;
    // On the real clock the script takes its three seconds.
    WriteText(p / "script.txt", "start clock real\nat 3000 key Return\n");
    p.Start({"--input", p / "script.txt", "--record", p / "seen.txt"}, false);
    std::string window =
        Shell("xdotool search --sync --onlyvisible --name Valdane 2>/dev/null | head -1");
    while (!window.empty() && window.back() == '\n') window.pop_back();
    ASSERT_FALSE(window.empty()) << "no window";
    Shell("xdotool mousemove --window " + window + " 50 50 click 1 key --window " + window +
          " Escape");
    CRunResult r = p.Wait(30);
    ASSERT_EQ(r.code, 0) << r.err;
    std::string seen = ReadText(p / "seen.txt");
    EXPECT_NE(seen.find("at 3000 key Return\n"), std::string::npos) << seen;
    EXPECT_EQ(seen.find(" down "), std::string::npos) << seen;
    EXPECT_EQ(seen.find(" Escape"), std::string::npos) << seen;
}

}  // namespace
}  // namespace valdane
