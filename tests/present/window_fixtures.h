#pragma once
// A window on a display in memory with the program's clock under the test's control: time
// passes only when the display is asked to wait, so transitions run at once and their
// pacing can be read off the clock.
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/random.h"
#include "platform/display.h"
#include "platform/message_queue.h"
#include "present/main_wnd.h"

namespace valdane::testing {

class CRecordingDisplay final : public CMemoryDisplay {
  public:
    explicit CRecordingDisplay(CFixedClock& clock) : m_Clock(clock) {}
    void Show(const std::uint16_t* pixels, int pitch, CRect rect) override {
        CMemoryDisplay::Show(pixels, pitch, rect);
        shows.push_back({m_LastShown, m_Clock.Millis(), m_Screen});
    }
    void Wait(std::uint32_t ms) override {
        m_Clock.Set(m_Clock.Millis() + ms);
        if (onWait) onWait();
    }
    struct CShow {
        CRect rect;
        std::uint32_t time;
        std::vector<std::uint16_t> screen;
    };
    std::vector<CShow> shows;
    std::function<void()> onWait;

  private:
    CFixedClock& m_Clock;
};

class CWindowFixture {
  public:
    CWindowFixture() : m_Scope(1, &clock), display(clock), wnd(display, queue) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        clock.Set(1000);
        wnd.Create();
    }
    CSurface& Back() { return wnd.BackBuffer(); }
    void Post(unsigned message, int x = 0, int y = 0, unsigned wParam = 0) {
        CMessage m;
        m.message = message;
        m.x = x;
        m.y = y;
        m.wParam = wParam;
        m.time = clock.Millis();
        queue.Post(m);
    }
    // Dispatches everything queued (not a quit).
    void DispatchAll() {
        CMessage m;
        while (queue.Peek(m, false) && m.message != WM_QUIT) {
            queue.Peek(m, true);
            wnd.DispatchMessage(m);
        }
    }

    CFixedClock clock;

  private:
    CRandomScope m_Scope;

  public:
    CRecordingDisplay display;
    CMessageQueue queue;
    CMainWnd wnd;
};

}  // namespace valdane::testing
