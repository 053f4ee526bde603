// The SDL window's input as the screens receive it: the close press while a screen has
// closing blocked, and the keys that belong to the window (Alt and its chords). Runs on
// SDL's dummy video driver, the events put into SDL's own queue as the desktop would.
#include <SDL_events.h>
#include <SDL_timer.h>
#include <SDL_video.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/random.h"
#include "platform/sdl_system.h"
#include "platform/sdl_window.h"
#include "present/main_wnd.h"
#include "present/popup_dialog.h"

namespace valdane {
namespace {

// Ends every loop with a failure when the test has run for longer than any of its loops needs.
class CDeadline final : public IPumpClient {
  public:
    explicit CDeadline(CMessageQueue& queue) : m_Queue(queue), m_End(SDL_GetTicks() + 10000) {}
    std::uint32_t Service() override {
        if (!m_Expired && static_cast<Sint32>(SDL_GetTicks() - m_End) >= 0) {
            m_Expired = true;
            ADD_FAILURE() << "a message loop ran on with nothing to end it";
            m_Queue.PostQuit(0);
        }
        return 50;
    }

  private:
    CMessageQueue& m_Queue;
    Uint32 m_End;
    bool m_Expired = false;
};

class CKeyLog : public CScene {
  public:
    using CScene::CScene;
    bool Enter(int, int) override { return true; }
    int OnKeyDown(unsigned key) override {
        keys.push_back(key);
        return 1;
    }
    std::vector<unsigned> keys;
};

class SdlInput : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ConfigureSdl(true);
        CWindowOptions o;
        o.fullScreen = false;
        o.scale = 1;
        window = CSdlWindow::Create(o);
        ASSERT_TRUE(window);
        window->AttachQueue(&queue);
        queue.SetSource(window.get());
        queue.AddClient(&deadline);
        wnd = std::make_unique<CMainWnd>(*window, queue);
        ASSERT_TRUE(wnd->Create());
        auto scene = std::make_unique<CKeyLog>(wnd.get());
        keys = &scene->keys;
        wnd->SetScene(std::move(scene), 1, 0);
        queue.KillTimer(1);
    }
    void TearDown() override {
        wnd.reset();
        queue.RemoveClient(&deadline);
        queue.SetSource(nullptr);
        window.reset();
        ShutdownSdl();
    }

    Uint32 WindowId() const { return SDL_GetWindowID(window->Handle()); }
    void PushClosePress() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = WindowId();
        SDL_PushEvent(&e);
        SDL_Event quit{};
        quit.type = SDL_QUIT;  // what SDL adds when the last window is asked to close
        SDL_PushEvent(&quit);
    }
    void PushKey(SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = WindowId();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void PushRightClick() {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = WindowId();
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.state = SDL_PRESSED;
        e.button.clicks = 1;
        e.button.x = 5;
        e.button.y = 5;
        SDL_PushEvent(&e);
    }
    // Dispatches everything that has arrived (not a quit).
    void DispatchAll() {
        CMessage m;
        while (queue.Peek(m, false) && m.message != WM_QUIT) {
            queue.Peek(m, true);
            wnd->DispatchMessage(m);
        }
    }

    CMessageQueue queue;
    CDeadline deadline{queue};
    std::unique_ptr<CSdlWindow> window;
    std::unique_ptr<CMainWnd> wnd;
    std::vector<unsigned>* keys = nullptr;
};

TEST_F(SdlInput, AClosePressWhileClosingIsBlockedLeavesADialogRunning) {
    wnd->m_CloseBlocked = 1;
    PushClosePress();
    PushKey(SDLK_F4, KMOD_LALT);
    PushRightClick();
    CPopupDialog dialog(wnd->CurrentScene(), wnd.get());
    EXPECT_EQ(dialog.DoModal(), 2);  // ended by its own right click, not by the close
    EXPECT_TRUE(wnd->IsWindow());
    CMessage m;
    EXPECT_FALSE(queue.Peek(m, false) && m.message == WM_CLOSE);

    // Unblocked, the same press ends the dialog with 0 and then closes the window.
    wnd->m_CloseBlocked = 0;
    PushClosePress();
    CPopupDialog second(wnd->CurrentScene(), wnd.get());
    EXPECT_EQ(second.DoModal(), 0);
    DispatchAll();
    EXPECT_FALSE(wnd->IsWindow());
}

TEST_F(SdlInput, AForcedCloseIsQueuedEvenWhileClosingIsBlocked) {
    wnd->m_CloseBlocked = 1;
    queue.PostClose(TickCount(), true);
    DispatchAll();
    EXPECT_FALSE(wnd->IsWindow());
}

TEST_F(SdlInput, AltAndItsChordsStayWithTheWindow) {
    struct CCase {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        std::vector<unsigned> received;
    } cases[] = {
        {"a letter", SDLK_x, KMOD_NONE, {'X'}},
        {"Alt alone", SDLK_LALT, KMOD_NONE, {}},
        {"right Alt alone", SDLK_RALT, KMOD_NONE, {}},
        {"Alt and a letter", SDLK_x, KMOD_LALT, {}},
        {"Alt and a cursor key", SDLK_LEFT, KMOD_RALT, {}},
        {"Alt+F4 while closing is blocked", SDLK_F4, KMOD_LALT, {}},
        {"F4", SDLK_F4, KMOD_NONE, {VK_F1 + 3}},
        {"Ctrl+Alt (AltGr) and a letter", SDLK_x, KMOD_LCTRL | KMOD_RALT, {'X'}},
        {"Shift and a letter", SDLK_x, KMOD_LSHIFT, {'X'}},
    };
    wnd->m_CloseBlocked = 1;
    for (const auto& c : cases) {
        keys->clear();
        PushKey(c.key, c.mod);
        DispatchAll();
        EXPECT_EQ(*keys, c.received) << c.what;
        EXPECT_TRUE(wnd->IsWindow()) << c.what;
    }
    // Alt+Enter switches to full screen and back; the screens see no key.
    keys->clear();
    bool full = window->IsFullScreen();
    PushKey(SDLK_RETURN, KMOD_LALT);
    DispatchAll();
    EXPECT_NE(window->IsFullScreen(), full);
    PushKey(SDLK_RETURN, KMOD_RALT);
    DispatchAll();
    EXPECT_EQ(window->IsFullScreen(), full);
    EXPECT_TRUE(keys->empty());
}

}  // namespace
}  // namespace valdane
