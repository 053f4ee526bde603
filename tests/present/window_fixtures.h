#pragma once
// A window on a display in memory with the program's clock under the test's control: time
// passes only when the display is asked to wait, so transitions run at once and their
// pacing can be read off the clock.
#include <gtest/gtest.h>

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

// The input of a test's window: nothing arrives from outside, and waiting for input moves
// the test's clock on, so that timers fall due and a loop that waits for a message does not
// stand still. A loop that has waited longer than the time-out, which no test needs, has
// nothing that ends it: the test fails, and a quit ends every loop.
class CSteppedSource final : public IEventSource {
  public:
    CSteppedSource(CFixedClock& clock, CMessageQueue& queue) : m_Clock(clock), m_Queue(queue) {}
    void Pump(CMessageQueue&) override {}
    void WaitForInput(std::uint32_t ms) override {
        m_Clock.Set(m_Clock.Millis() + ms);
        m_Waited += ms;
        if (m_Waited > kTimeoutMs && !m_TimedOut) {
            m_TimedOut = true;
            ADD_FAILURE() << "a message loop waited " << kTimeoutMs / 1000
                          << " s of the test's clock with nothing to end it";
            m_Queue.PostQuit(0);
        }
    }
    static constexpr std::uint32_t kTimeoutMs = 60000;
    bool TimedOut() const { return m_TimedOut; }

  private:
    CFixedClock& m_Clock;
    CMessageQueue& m_Queue;
    std::uint32_t m_Waited = 0;
    bool m_TimedOut = false;
};

class CWindowFixture {
  public:
    CWindowFixture()
        : m_Scope(1, &clock), display(clock), source(clock, queue), wnd(display, queue) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        clock.Set(1000);
        queue.SetSource(&source);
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
    CSteppedSource source;
    CMainWnd wnd;
};

}  // namespace valdane::testing
