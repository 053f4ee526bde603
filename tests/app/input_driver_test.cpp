// The driven run: a script's input reaches the screens at its times on a clock that moves
// only while the program waits; the player's input is ignored while a script plays, but for
// the close button; a player's game on the real clock, busy moments included, is written
// down so that its replay gives the screens the same input at the same readings; and the
// window tells its observer every scene and dialog by class name.
#include "app/input_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../present/present_fixtures.h"
#include "platform/messages.h"
#include "present/main_wnd.h"
#include "present/popup_dialog.h"

namespace valdane {
namespace {

// Real time under the test's control: it passes only when the window waits for input, or
// when a screen says it was busy.
class CTestTime final : public IRealTime, public IEventSource {
  public:
    std::uint32_t Now() override { return now; }
    void Pump(CMessageQueue&) override {}
    void WaitForInput(std::uint32_t ms) override { now += ms; }
    std::uint32_t now = 5000;
};

// A screen that writes down what reaches it, with the game's clock.
class CLogScene final : public CScene {
  public:
    CLogScene(CMainWnd* wnd, std::vector<std::string>& log) : CScene(wnd), m_Log(log) {}
    bool Enter(int, int) override { return true; }
    int OnTimer(unsigned) override {
        ++ticks;
        if (logTicks) Note("tick", ticks, 0);
        if (onTick) onTick(ticks);
        return 0;
    }
    int OnMouseMove(int x, int y) override { return Note("move", x, y); }
    int OnLButtonDown(int x, int y) override { return Note("down", x, y); }
    int OnLButtonUp(int x, int y) override { return Note("up", x, y); }
    int OnLButtonDblClk(int x, int y) override { return Note("dbl", x, y); }
    int OnRButtonDown(int x, int y) override { return Note("rdown", x, y); }
    int OnRButtonUp(int x, int y) override { return Note("rup", x, y); }
    int OnKeyDown(unsigned key) override { return Note("key", static_cast<int>(key), 0); }
    std::function<void(int)> onTick;
    int ticks = 0;
    bool logTicks = false;

  private:
    int Note(const char* what, int a, int b) {
        m_Log.push_back(std::to_string(TickCount()) + " " + what + " " + std::to_string(a) + " " +
                        std::to_string(b));
        return 0;
    }
    std::vector<std::string>& m_Log;
};

CMessage Input(unsigned message, int x = 0, int y = 0, unsigned wParam = 0) {
    CMessage m;
    m.message = message;
    m.x = x;
    m.y = y;
    m.wParam = wParam;
    return m;
}

// One run of the window over a logging screen, driven by a script or played by the test's
// "player" (onTick posts his input where the window's input arrives).
struct CRun {
    explicit CRun(CInputDriver::COptions options) : scope(1, &clock) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // the refused scene's message box
        options.realTime = &time;
        driver = std::make_unique<CInputDriver>(display, time, queue, clock, options);
        queue.SetSource(driver.get());
        wnd = std::make_unique<CMainWnd>(*driver, queue);
        wnd->Create();
        auto s = std::make_unique<CLogScene>(wnd.get(), log);
        scene = s.get();
        wnd->SetScene(std::move(s), 1, 0);
    }
    void Run() {
        wnd->Run(nullptr);
        end = TickCount();
    }
    CDrivenClock clock;
    CRandomScope scope;
    CTestTime time;
    CMemoryDisplay display;
    CMessageQueue queue;
    std::unique_ptr<CInputDriver> driver;
    std::unique_ptr<CMainWnd> wnd;
    CLogScene* scene = nullptr;
    std::vector<std::string> log;
    std::uint32_t end = 0;
};

CInputScript Script(const char* text) {
    std::string error;
    auto s = ParseInputScript(text, &error);
    EXPECT_TRUE(s) << error;
    return s.value_or(CInputScript{});
}

TEST(InputDriver, AScriptsInputArrivesAtItsTimesAndThePlayersIsIgnored) {
    CInputScript script = Script(
        "at 120 click 10 20\n"
        "+30 key Return\n"
        "at 430 rclick 10 20\n"
        "wait 100\n");
    for (bool fixed : {true, false}) {
        CInputDriver::COptions o;
        o.fixedClock = fixed;
        o.script = &script;
        CRun run(o);
        std::vector<std::uint32_t> tickTimes;
        run.scene->onTick = [&](int) {
            tickTimes.push_back(TickCount());
            // The player's own click while the script plays goes nowhere.
            run.driver->RawQueue().Post(Input(WM_LBUTTONDOWN, 99, 99));
        };
        run.Run();
        std::vector<std::string> want = {
            "120 move 10 20", "120 down 10 20",  "120 up 10 20",
            "150 key 13 0",   "430 rdown 10 20", "430 rup 10 20",
        };
        EXPECT_EQ(run.log, want) << "fixed " << fixed;
        // The window's timer keeps its period exactly; the run ends when the script does.
        EXPECT_EQ(tickTimes, (std::vector<std::uint32_t>{100, 200, 300, 400, 500})) << fixed;
        EXPECT_EQ(run.end, 530u);
        // On the real clock the replay kept to real time; on the fixed one it did not wait.
        EXPECT_EQ(run.time.now - 5000, fixed ? 0u : 530u);
    }
}

TEST(InputDriver, TheCloseButtonStillClosesWhileAScriptPlays) {
    CInputScript script = Script("at 10000 click 1 1\n");
    CInputDriver::COptions o;
    o.script = &script;
    CRun run(o);
    run.scene->onTick = [&](int tick) {
        if (tick == 3) run.driver->RawQueue().PostClose(0, false);
    };
    run.Run();
    EXPECT_TRUE(run.log.empty());
    EXPECT_EQ(run.end, 301u);  // at the first wait after it
    EXPECT_FALSE(run.driver->ScriptDone());
}

TEST(InputDriver, APlayersGameOnTheRealClockReplaysExactly) {
    // Ended by the close button, and by a signal (a close from outside).
    for (bool outside : {false, true}) {
        testing::CTempFolder folder;
        std::string file = folder / "game.txt";
        std::vector<std::string> played;
        std::uint32_t playedEnd = 0;
        {
            CInputRecorder recorder;
            ASSERT_TRUE(recorder.Open(file, 1, false, "test", nullptr));
            CInputDriver::COptions o;
            o.fixedClock = false;
            o.recorder = &recorder;
            CRun run(o);
            run.scene->logTicks = true;
            run.scene->onTick = [&](int tick) {
                auto& raw = run.driver->RawQueue();
                if (tick == 2) {
                    raw.Post(Input(WM_MOUSEMOVE, 5, 5));
                    raw.Post(Input(WM_MOUSEMOVE, 6, 6));  // moves one after another: the last
                    raw.Post(Input(WM_LBUTTONDOWN, 6, 6));
                }
                if (tick == 3) run.time.now += 75;  // a busy moment: real time runs ahead
                if (tick == 4) raw.Post(Input(WM_KEYDOWN, 0, 0, VK_ESCAPE));
                if (tick == 6) {
                    run.time.now += 7;                       // too little to be noted
                    raw.Post(Input(WM_RBUTTONUP, 700, -3));  // a captured mouse outside
                }
                if (tick == 8) raw.PostClose(0, outside);
            };
            run.Run();
            recorder.Finish(run.end);
            played = run.log;
            playedEnd = run.end;
        }
        std::vector<std::string> input;
        for (const auto& line : played)
            if (line.find(" tick ") == std::string::npos) input.push_back(line);
        ASSERT_EQ(input.size(), 4u);
        // Given during the tick at 200, handed on when the program next waits.
        EXPECT_EQ(input[0], "201 move 6 6");
        EXPECT_EQ(input[1], "201 down 6 6");
        // The busy moment moved the clock on: the escape came later than 400.
        EXPECT_EQ(input[2].substr(input[2].find(' ')), " key 27 0");
        EXPECT_GT(std::stoi(input[2]), 400);
        EXPECT_EQ(input[3].substr(input[3].find(' ')), " rup 639 0");

        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("start rand-state 1 clock real\n"), std::string::npos) << text;
        EXPECT_NE(text.find(" lag "), std::string::npos) << text;
        EXPECT_EQ(text.find(" close\n") != std::string::npos, !outside) << text;
        std::string error;
        auto script = ParseInputScript(text, &error);
        ASSERT_TRUE(script) << error << "\n" << text;
        for (bool fixed : {true, false}) {
            CInputDriver::COptions o;
            o.fixedClock = fixed;
            o.script = &*script;
            CRun replay(o);
            replay.scene->logTicks = true;
            replay.Run();
            EXPECT_EQ(replay.log, played) << "fixed " << fixed << " outside " << outside << "\n"
                                          << text;
            EXPECT_EQ(replay.end, playedEnd);
        }
    }
}

TEST(InputDriver, OnTheFixedClockABusyMomentIsNotMadeUpForLater) {
    // The player plays on the fixed clock: the game keeps to real time, and half a second
    // lost being busy does not make the following ticks race to catch up.
    CInputDriver::COptions o;
    o.fixedClock = true;
    CRun run(o);
    std::vector<std::uint32_t> realAtTick;
    run.scene->onTick = [&](int tick) {
        realAtTick.push_back(run.time.now - 5000);
        if (tick == 2) run.time.now += 500;
        if (tick == 6) run.driver->RawQueue().PostClose(0, false);
    };
    run.Run();
    // The tick after the busy one comes when the wait that followed it is over.
    EXPECT_EQ(realAtTick, (std::vector<std::uint32_t>{100, 200, 750, 850, 950, 1050}));
    EXPECT_EQ(run.end, 601u);
}

class CTestDialog final : public CPopupDialog {
  public:
    using CPopupDialog::CPopupDialog;
    bool Create() override {
        m_DialogWidth = m_DialogHeight = 8;
        return true;
    }
    int OnTimer(unsigned) override {
        EndDialog(7);
        return 0;
    }
};

// Opens a dialog on a click; its result outlives the scene, which the window destroys when
// the script's end closes it.
class COpener final : public CScene {
  public:
    COpener(CMainWnd* wnd, int& result) : CScene(wnd), m_Result(result) {}
    bool Enter(int, int) override { return true; }
    int OnLButtonDown(int, int) override {
        CTestDialog dialog(this, MainWnd());
        m_Result = dialog.DoModal();
        return 0;
    }
    int& m_Result;
};

class CNamesSeen final : public ISceneObserver {
  public:
    void OnSceneSet(const CScene& s, int mode) override {
        seen.push_back("scene " + SceneClassName(s) + " " + std::to_string(mode));
    }
    void OnSceneRefused(const CScene& s) override {
        seen.push_back("refused " + SceneClassName(s));
    }
    void OnDialogEnded(const CScene& d, int result) override {
        seen.push_back("dialog " + SceneClassName(d) + " " + std::to_string(result));
    }
    std::vector<std::string> seen;
};

class CRefusing final : public CScene {
  public:
    using CScene::CScene;
    bool Enter(int, int) override { return false; }
};

TEST(InputDriver, TheObserverHearsEveryScene) {
    CInputScript script = Script("at 50 click 3 3\nwait 300\n");
    CInputDriver::COptions o;
    o.script = &script;
    CRun run(o);
    CNamesSeen names;
    run.wnd->SetObserver(&names);
    int result = -1;
    run.wnd->SetScene(std::make_unique<CRefusing>(run.wnd.get()), 4, 0);
    run.wnd->SetScene(std::make_unique<COpener>(run.wnd.get(), result), 4, 0);
    run.Run();
    EXPECT_EQ(result, 7);
    EXPECT_EQ(names.seen, (std::vector<std::string>{"scene CRefusing 4", "refused CRefusing",
                                                    "scene COpener 4", "dialog CTestDialog 7"}));
}

}  // namespace
}  // namespace valdane
