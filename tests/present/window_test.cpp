// The window: presentation, transitions, scene changes, message dispatch.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "present/popup_dialog.h"
#include "present/screen.h"
#include "window_fixtures.h"

namespace valdane {
namespace {

using testing::CSteppedSource;
using testing::CWindowFixture;

constexpr Pixel16 kWhite16 = 0xFFFF;

TEST(Present, CopiesOnlyTheRectangleInsideThePicture) {
    CWindowFixture f;
    f.Back().Fill(Rgb565(0, 0, 255));
    // The rectangle reaches 60 pixels past the picture's right edge and must be cut at 640. Right
    // and bottom are exclusive, so column 639 is the last one copied.
    CRect r{600, 10, 700, 20};
    f.wnd.Present(&r);
    EXPECT_EQ(f.display.LastShown(), (CRect{600, 10, 640, 20}));
    const std::uint16_t* s = f.display.ScreenPixels();
    EXPECT_EQ(s[15 * 640 + 639], Rgb565(0, 0, 255));
    EXPECT_EQ(s[15 * 640 + 599], 0);  // left of the rectangle
    EXPECT_EQ(s[9 * 640 + 620], 0);   // above it
}

TEST(Present, BlankScreenLeavesTheBackBuffer) {
    CWindowFixture f;
    f.Back().Fill(kWhite16);
    PresentAll(&f.wnd);
    // Only the display turns black. The picture stays in the back buffer, so a later Present can
    // bring it back.
    BlankScreen(&f.wnd);
    EXPECT_EQ(f.display.ScreenPixels()[100], 0);
    EXPECT_EQ(f.Back().At(0, 0), kWhite16);
}

TEST(Fade, FadingOutEndsAlmostButNotFullyBlack) {
    CWindowFixture f;
    f.Back().Fill(kWhite16);
    ASSERT_TRUE(FadeScreen(0, &f.wnd));
    ASSERT_EQ(f.display.shows.size(), 16u);
    // Step levels 8, 24, ... 248: the last one takes 248/256 of every channel's range.
    EXPECT_EQ(f.display.shows.front().screen[0], static_cast<Pixel16>((31 << 11) | (62 << 5) | 31));
    // White has channels 31, 63 and 31. Level 248 takes 31 * 248 / 256 = 30 and 63 * 248 / 256 =
    // 61, rounded down, which leaves 1, 2 and 1.
    EXPECT_EQ(f.display.shows.back().screen[0], static_cast<Pixel16>((1 << 11) | (2 << 5) | 1));
    EXPECT_EQ(f.Back().At(5, 5), kWhite16);  // the back buffer itself is untouched
    // The fade ends by setting the earliest time for clicks and keys to the present, which is how
    // input made during it gets dropped.
    EXPECT_EQ(f.wnd.m_MinMouseTime, f.clock.Millis());
    // The fixture starts its clock at 1000, and only waits move it on, so the difference is the
    // time the fade took.
    EXPECT_GE(f.clock.Millis() - 1000, 16 * kFadeStepMs);
}

// The levels run down from 256 to 16 and never reach 0. The last frame shown is therefore slightly
// darker than the picture: 31 - 31 * 16 / 256 = 30, and 63 - 3 = 60 for green.
TEST(Fade, FadingInStartsBlack) {
    CWindowFixture f;
    f.Back().Fill(kWhite16);
    FadeScreen(1, &f.wnd);
    EXPECT_EQ(f.display.shows.front().screen[0], 0);  // level 256
    EXPECT_EQ(f.display.shows.back().screen[0],
              static_cast<Pixel16>((30 << 11) | (60 << 5) | 30));  // level 16
}

TEST(Fade, WhiteFadesRunBetweenThePictureAndWhite) {
    CWindowFixture f;
    f.Back().Fill(0);
    FadeWhiteScreen(0, &f.wnd);  // to white: levels 256 .. 16
    EXPECT_EQ(f.display.shows.front().screen[0], 0);
    EXPECT_EQ(f.display.shows.back().screen[0], static_cast<Pixel16>((30 << 11) | (60 << 5) | 30));
    // Emptied so that front() and back() below refer to the second fade alone.
    f.display.shows.clear();
    FadeWhiteScreen(1, &f.wnd);  // from white: levels 8 .. 248
    EXPECT_EQ(f.display.shows.front().screen[0], static_cast<Pixel16>((31 << 11) | (62 << 5) | 31));
    EXPECT_EQ(f.display.shows.back().screen[0], static_cast<Pixel16>((1 << 11) | (2 << 5) | 1));
}

// The two scales run in opposite directions. SubtractLevel gives the source at 0 and black at 256,
// while TowardLevel gives the white surface at 0 and the source at 256. This is why a fade to
// white counts its levels down and a fade out to black counts them up.
TEST(Levels, SubtractAndTowardAtTheirEnds) {
    CSurface src(2, 1), dst(2, 1), white(2, 1);
    src.Set(0, 0, Rgb565(200, 100, 50));
    src.Set(1, 0, kWhite16);
    white.Fill(kWhite16);
    SubtractLevel(dst, src, dst.Rect(), src.Rect(), 0);
    EXPECT_EQ(dst.At(0, 0), src.At(0, 0));
    SubtractLevel(dst, src, dst.Rect(), src.Rect(), 256);
    EXPECT_EQ(dst.At(1, 0), 0);
    TowardLevel(dst, dst.Rect(), white, src, 0);
    EXPECT_EQ(dst.At(0, 0), kWhite16);
    TowardLevel(dst, dst.Rect(), white, src, 256);
    EXPECT_EQ(dst.At(0, 0), src.At(0, 0));
}

// The picture's top left corner at the start and at the target, and the number of frames that
// SlideImage must show and return.
struct CSlideCase {
    int x0, y0, x1, y1;
    int frames;
};

// Runs once for each move in the list below.
class Slide : public ::testing::TestWithParam<CSlideCase> {};

TEST_P(Slide, EndsWithTheFrameThatReachesTheTarget) {
    const CSlideCase c = GetParam();
    CWindowFixture f;
    f.Back().Fill(Rgb565(0, 128, 0));
    CSurface image(20, 10);
    image.Fill(Rgb565(255, 0, 0));
    // One corner pixel carries the colour key, so the checks at the target can tell a keyed copy
    // from a plain one.
    image.Set(0, 0, kMagentaKey);
    image.SetColorKey(kMagentaKey);
    int frames = SlideImage(image, c.x0, c.y0, c.x1, c.y1, &f.wnd);
    EXPECT_EQ(frames, c.frames);
    ASSERT_EQ(f.display.shows.size(), static_cast<size_t>(c.frames));
    // The first frame presents the whole screen, since there is no earlier frame whose area it
    // could be limited to.
    EXPECT_EQ(f.display.shows.front().rect, (CRect{0, 0, 640, 480}));
    for (size_t i = 1; i < f.display.shows.size(); ++i)
        EXPECT_GE(f.display.shows[i].time - f.display.shows[i - 1].time,
                  kSlideFrameMs);  // 50 frames a second at most
    const auto& last = f.display.shows.back().screen;
    // Five pixels in from the corner lies inside the 20 by 10 image and away from the key pixel.
    EXPECT_EQ(last[static_cast<size_t>(c.y1 + 5) * 640 + c.x1 + 5], Rgb565(255, 0, 0));
    EXPECT_EQ(last[static_cast<size_t>(c.y1) * 640 + c.x1],
              Rgb565(0, 128, 0));  // the key pixel lets the screen through
    EXPECT_EQ(f.Back().At(c.x1 + 5, c.y1 + 5),
              Rgb565(0, 128, 0));  // the back buffer ends unchanged
    EXPECT_EQ(f.wnd.m_MinMouseTime, f.clock.Millis());
}

// The start position is a frame of its own, so 300 pixels in steps of 10 make 30 + 1 = 31 frames.
// For 305, the frames at 0 to 300 are 31 and the next step would reach 310, so it is set to 305 as
// the 32nd. A move shorter than one step shows the target only.
INSTANTIATE_TEST_SUITE_P(
    Moves, Slide,
    ::testing::Values(CSlideCase{0, 100, 300, 100, 31},    // steps of 10
                      CSlideCase{640, 340, 150, 340, 50},  // leftwards, 490 in steps of 10
                      CSlideCase{0, 0, 0, 100, 21},        // steps of 5 downwards
                      CSlideCase{0, 0, 305, 0, 32},        // the last step passes: snapped
                      CSlideCase{100, 0, 105, 0, 1},       // too short: one frame at the target
                      CSlideCase{0, 0, 100, 40, 11}));     // 10 across, 4 down

TEST(Slide, PresentsTheUnionOfThisAndThePreviousFrame) {
    CWindowFixture f;
    CSurface image(20, 10);
    SlideImage(image, 0, 100, 300, 100, &f.wnd);
    // The image is 20 wide and moves by 10: the frame before covers columns 0 to 20 and this one
    // 10 to 30. Presenting both together also wipes the strip the image has just left.
    EXPECT_EQ(f.display.shows[1].rect, (CRect{0, 100, 30, 110}));
}

// --- Scenes ---------------------------------------------------------------------------

struct CLog {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

// A scene that writes each call it gets into a log, so that a test can compare the whole order of
// events at once. The hooks run inside Enter and the click handler, which lets a test change
// scenes from within a running call. The log is held by reference and written to even by the
// destructor, so it has to be declared before whatever owns the scene.
class CTestScene : public CScene {
  public:
    CTestScene(CMainWnd* wnd, CLog& log, std::string name, bool enterOk = true)
        : CScene(wnd), m_Log(log), m_Name(std::move(name)), m_EnterOk(enterOk) {}
    ~CTestScene() override { m_Log.Add("~" + m_Name); }
    bool Enter(int mode, int) override {
        m_Log.Add("enter " + m_Name + " " + std::to_string(mode));
        // Runs before the result is returned, so a scene may be replaced while its own Enter is
        // still in progress.
        if (onEnter) onEnter();
        return m_EnterOk;
    }
    bool Leave(int) override {
        m_Log.Add("leave " + m_Name);
        return true;
    }
    int OnTimer(unsigned id) override {
        m_Log.Add(m_Name + " timer " + std::to_string(id));
        return 0;
    }
    int OnIdle() override {
        m_Log.Add(m_Name + " idle");
        return 0;
    }
    int OnMouseMove(int x, int y) override {
        m_Log.Add(m_Name + " move " + std::to_string(x) + "," + std::to_string(y));
        return 0;
    }
    int OnLButtonDown(int x, int y) override {
        m_Log.Add(m_Name + " down " + std::to_string(x) + "," + std::to_string(y));
        if (onClick) onClick();
        return 0;
    }
    int OnKeyDown(unsigned key) override {
        m_Log.Add(m_Name + " key " + std::to_string(key));
        return 1;
    }
    std::function<void()> onEnter, onClick;
    CLog& m_Log;
    std::string m_Name;

  private:
    bool m_EnterOk;
};

TEST(Input, AClickQueuedDuringAFadeIsDroppedWhileAMoveArrives) {
    CLog log;  // outlives the window, whose scenes write to it when destroyed
    CWindowFixture f;
    f.wnd.SetScene(std::make_unique<CTestScene>(&f.wnd, log, "A"), 1, 0);
    // Timer 1 runs once a scene is set. The fade moves the clock, so its ticks would otherwise
    // appear in the log.
    f.queue.KillTimer(1);
    int waits = 0;
    f.display.onWait = [&] {
        // The messages are stamped with the clock in the middle of the fade, which is earlier than
        // the minimum time the fade sets when it ends. They wait in the queue until DispatchAll,
        // where the click and the key are dropped by that stamp and the move is let through.
        if (++waits == 5) {  // a click, a key and a move in the middle of the fade
            f.Post(WM_LBUTTONDOWN, 10, 20);
            f.Post(WM_KEYDOWN, 0, 0, VK_RETURN);
            f.Post(WM_MOUSEMOVE, 11, 21);
        }
    };
    FadeScreen(0, &f.wnd);
    f.DispatchAll();
    f.Post(WM_LBUTTONDOWN, 30, 40);  // after the fade
    f.DispatchAll();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter A 1", "A move 11,21", "A down 30,40"}));
}

TEST(Input, ClicksAndKeysArriveWhateverTheMachinesUptime) {
    // Tick counts of a machine up for a second, 24.9 days, 37 days and 49.7 days (just
    // before the count wraps): the window's first input is never dropped.
    for (std::uint32_t start : {1000u, 0x80000000u + 1000u, 0xC0000000u, 0xFFFFF000u}) {
        CLog log;
        // The parts are built by hand because CWindowFixture would set the clock to 1000, and here
        // the window has to be created at the given time.
        CFixedClock clock(start);
        CRandomScope scope(1, &clock);
        CMemoryDisplay display;
        CMessageQueue queue;
        CMainWnd wnd(display, queue);
        wnd.Create();
        wnd.SetScene(std::make_unique<CTestScene>(&wnd, log, "A"), 1, 0);
        // From 0x80000000 upwards a tick count is negative when read as a signed number. A window
        // that compared its first input with a minimum of 0 in that way would take it for old and
        // drop it.
        clock.Set(start + 10);
        for (unsigned message : {WM_LBUTTONDOWN, WM_KEYDOWN}) {
            CMessage m;
            m.message = message;
            m.wParam = message == WM_KEYDOWN ? VK_RETURN : 0;
            m.time = clock.Millis();
            wnd.DispatchMessage(m);
        }
        EXPECT_EQ(log.lines, (std::vector<std::string>{"enter A 1", "A down 0,0", "A key 13"}))
            << "uptime " << start << " ms";
    }
}

TEST(Scenes, ASceneThatReplacesItselfIsDestroyedAfterItsHandlerReturns) {
    CLog log;  // outlives the window, whose scenes write to it when destroyed
    CWindowFixture f;
    auto owned = std::make_unique<CTestScene>(&f.wnd, log, "A");
    // Ownership moves to the window below, so a plain pointer is kept for use inside the handler.
    auto* a = owned.get();
    a->onClick = [&] {
        // The scene calls its own Leave. SetScene does not do it, as the single "leave A" in the
        // log shows.
        a->Leave(0);
        f.wnd.SetScene(std::make_unique<CTestScene>(&f.wnd, log, "B"), 4, 0);
        // Reads a member of the replaced scene on purpose. Had SetScene destroyed it at once, this
        // would be a use of freed memory, so "~A" must come last in the log.
        log.Add("A still running as " + a->m_Name);
    };
    f.wnd.SetScene(std::move(owned), 1, 0);
    f.Post(WM_LBUTTONDOWN, 1, 1);
    f.DispatchAll();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter A 1", "A down 1,1", "leave A",
                                                   "enter B 4", "A still running as A", "~A"}));
    EXPECT_EQ(f.wnd.CurrentSceneMode(), 4);
}

TEST(Scenes, AFailedEnterLeavesNoSceneUntilTheNextGoodOne) {
    CLog log;  // outlives the window, whose scenes write to it when destroyed
    CWindowFixture f;
    // The window destroys a scene whose Enter fails and goes back to mode -1 with no scene,
    // instead of keeping one that is half set up.
    EXPECT_FALSE(f.wnd.SetScene(std::make_unique<CTestScene>(&f.wnd, log, "bad", false), 4, 0));
    EXPECT_EQ(f.wnd.CurrentScene(), nullptr);
    EXPECT_EQ(f.wnd.CurrentSceneMode(), -1);
    f.Post(WM_LBUTTONDOWN, 1, 1);
    f.DispatchAll();  // ignored, nothing to forward to
    EXPECT_TRUE(f.wnd.SetScene(std::make_unique<CTestScene>(&f.wnd, log, "good"), 4, 0));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter bad 4", "~bad", "enter good 4"}));
}

TEST(Scenes, AnEnterMayInstallItsSuccessor) {
    CLog log;  // outlives the window, whose scenes write to it when destroyed
    CWindowFixture f;
    auto flowOwned = std::make_unique<CTestScene>(&f.wnd, log, "flow");
    auto* flow = flowOwned.get();
    // The inner SetScene finishes while the outer one is still inside Enter. The outer call must
    // then leave the newer scene in place, still report success, and destroy its own scene only
    // after Enter has returned.
    flow->onEnter = [&] {
        f.wnd.SetScene(std::make_unique<CTestScene>(&f.wnd, log, "next"), 4, 0);
    };
    EXPECT_TRUE(f.wnd.SetScene(std::move(flowOwned), 4, 0));
    ASSERT_NE(f.wnd.CurrentScene(), nullptr);
    EXPECT_EQ(static_cast<CTestScene*>(f.wnd.CurrentScene())->m_Name, "next");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter flow 4", "enter next 4", "~flow"}));
}

TEST(Scenes, PopModalOfADialogNotOnTopDoesNothing) {
    CLog log;  // outlives the window, whose scenes write to it when destroyed
    CWindowFixture f;
    f.wnd.SetScene(std::make_unique<CTestScene>(&f.wnd, log, "map"), 1, 0);
    // PushModal takes plain pointers to locals, so the window does not own its dialogs. Each one
    // has to be popped before it goes out of scope.
    CTestScene first(&f.wnd, log, "first"), second(&f.wnd, log, "second");
    ASSERT_TRUE(f.wnd.PushModal(&first));
    ASSERT_TRUE(f.wnd.PushModal(&second));
    EXPECT_FALSE(f.wnd.PushModal(nullptr));
    // Dialogs are closed from the top down. Removing the lower one is refused, and the stack stays
    // as it was.
    EXPECT_FALSE(f.wnd.PopModal(&first));
    EXPECT_EQ(f.wnd.CurrentScene(), &second);
    EXPECT_TRUE(f.wnd.PopModal(&second));
    EXPECT_TRUE(f.wnd.PopModal(&first));
    EXPECT_EQ(log.lines.back(), "map idle");  // the screen below repaints once
}

TEST(Scenes, ASceneSetUnderOpenDialogsIsWhereTheyReturn) {
    CLog log;  // outlives the window, whose scenes write to it when destroyed
    CWindowFixture f;
    CTestScene dialog(&f.wnd, log, "dialog");
    ASSERT_TRUE(f.wnd.PushModal(&dialog));
    // With a dialog open, the new scene is entered beneath it, and the dialog stays current until
    // it is popped.
    EXPECT_TRUE(f.wnd.SetScene(std::make_unique<CTestScene>(&f.wnd, log, "map"), 4, 0));
    EXPECT_EQ(f.wnd.CurrentScene(), &dialog);
    EXPECT_TRUE(f.wnd.PopModal(&dialog));
    ASSERT_NE(f.wnd.CurrentScene(), nullptr);
    EXPECT_EQ(static_cast<CTestScene*>(f.wnd.CurrentScene())->m_Name, "map");
    EXPECT_EQ(log.lines.back(), "map idle");
}

TEST(Close, IsIgnoredWhileBlockedUnlessForced) {
    CLog log;  // outlives the window, whose scenes write to it when destroyed
    CWindowFixture f;
    f.wnd.SetScene(std::make_unique<CTestScene>(&f.wnd, log, "map"), 1, 0);
    f.wnd.m_CloseBlocked = 1;
    f.Post(WM_CLOSE);
    f.DispatchAll();
    EXPECT_TRUE(f.wnd.IsWindow());
    EXPECT_FALSE(f.queue.QuitPosted());
    // The same message with kCloseForced in wParam passes the block.
    f.Post(WM_CLOSE, 0, 0, kCloseForced);  // SIGTERM
    f.DispatchAll();
    EXPECT_FALSE(f.wnd.IsWindow());
    EXPECT_TRUE(f.queue.QuitPosted());
    EXPECT_EQ(f.wnd.CurrentScene(), nullptr);
    // Closing calls Leave on the scene before destroying it, and the scene is already gone when
    // DispatchAll returns.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter map 1", "leave map", "~map"}));
}

TEST(Loop, OneIdleCallAfterEachBurstAndTheTimerTicks) {
    CLog log;  // outlives the window, whose scenes write to it when destroyed
    CWindowFixture f;
    f.wnd.SetScene(std::make_unique<CTestScene>(&f.wnd, log, "A"), 1, 0);
    f.Post(WM_MOUSEMOVE, 1, 1);
    f.Post(WM_MOUSEMOVE, 2, 2);
    f.Post(WM_KEYDOWN, 0, 0, 'A');
    int idles = 0;
    // Run calls this function when the queue has run empty. The first call moves the clock so that
    // the timer makes one more burst, and the second posts the quit whose code Run returns. Three
    // messages, an idle, a tick and an idle therefore follow "enter A 1".
    int code = f.wnd.Run([&] {
        f.wnd.OnIdle();
        if (++idles == 1)
            f.clock.Set(f.clock.Millis() + 100);  // timer 1 falls due
        else
            f.wnd.PostQuitMessage(7);
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter A 1", "A move 1,1", "A move 2,2",
                                                   "A key 65", "A idle", "A timer 1", "A idle"}));
}

TEST(Loop, AnEmptyLookEndsUnderAClockThatStands) {
    CFixedClock clock(5000);
    CRandomScope scope(1, &clock);
    CMemoryDisplay display;
    CMessageQueue queue;
    CMainWnd wnd(display, queue);
    CMessage m;
    // The queue has no event source and the clock never moves, so a wait that watched the clock
    // for its 3 ms to pass would not return.
    queue.Wait(3);
    EXPECT_FALSE(wnd.PeekMessage(m, false));
}

TEST(Loop, ALocalLoopWithNothingToEndItFailsTheTestInsteadOfHanging) {
    CWindowFixture f;
    CScene below(&f.wnd);
    f.wnd.PushModal(&below);
    CPopupDialog dialog(&below, &f.wnd);
    // Starts at -1, so that the 0 checked below can only have come from DoModal.
    int result = -1;
    // Catches the failure that CSteppedSource reports at its time-out and checks its text. The
    // outer test passes only if exactly that failure occurs.
    EXPECT_NONFATAL_FAILURE(result = dialog.DoModal(), "with nothing to end it");
    EXPECT_EQ(result, 0);  // ended by the quit
    EXPECT_TRUE(f.source.TimedOut());
    // The ticks of the window's timer went on meanwhile.
    EXPECT_GE(f.clock.Millis() - 1000, CSteppedSource::kTimeoutMs);
}

TEST(Loop, AQuitStaysQueuedForEveryLookThatDoesNotRemoveIt) {
    CMessageQueue q;
    CMessage m;
    q.PostQuit(3);
    ASSERT_TRUE(q.Peek(m, false));
    EXPECT_EQ(m.message, WM_QUIT);
    ASSERT_TRUE(q.Peek(m, false));
    EXPECT_EQ(m.message, WM_QUIT);
    // Get takes the quit out of the queue and answers false, which is what ends a message loop. It
    // still fills in the message, so the exit code can be read from wParam.
    EXPECT_FALSE(q.Get(m));
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(q.QuitPosted());
}

}  // namespace
}  // namespace valdane
