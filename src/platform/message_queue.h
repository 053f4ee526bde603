#pragma once
// The message queue of the one window. Input arrives from an event source (the SDL window,
// or a test's own); the window's timers and the paint request are generated the way the
// screens expect: after the queued input, one WM_TIMER per timer at a time. A quit stays
// queued for every loop that looks at it without removing it, so nested loops can leave and
// the outer loop still ends.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/messages.h"

namespace valdane {

class CMessageQueue;

// Where input comes from.
class IEventSource {
  public:
    virtual ~IEventSource() = default;
    // Moves the input that has arrived into the queue (CMessageQueue::Post).
    virtual void Pump(CMessageQueue& queue) = 0;
    // Waits at most ms milliseconds for input to arrive.
    virtual void WaitForInput(std::uint32_t ms) = 0;
};

// Something that wants the processor now and then while the program waits for messages
// (the movie player shows its frames this way).
class IPumpClient {
  public:
    virtual ~IPumpClient() = default;
    // Does its work; returns how many milliseconds it can wait until the next call.
    virtual std::uint32_t Service() = 0;
};

class CMessageQueue {
  public:
    void SetSource(IEventSource* source) { m_Source = source; }
    void AddClient(IPumpClient* client);
    void RemoveClient(IPumpClient* client);

    // Appends a message (its time as given).
    void Post(const CMessage& msg) { m_Messages.push_back(msg); }
    // The window's close command (its close button, Alt+F4). While closing is blocked it is
    // not queued at all, so no loop ends on it; a forced close (the program was told to end
    // from outside) is always queued.
    void PostClose(std::uint32_t time, bool forced);
    // Whether closing is blocked now (asked at every close command; none: never).
    void SetCloseBlocked(std::function<bool()> blocked) { m_CloseBlocked = std::move(blocked); }
    // Asks every loop to end; WM_QUIT is returned first from now on until removed.
    void PostQuit(int exitCode);
    bool QuitPosted() const { return m_Quit; }
    // Asks for a WM_PAINT (after the queued input, before timer messages).
    void InvalidatePaint() { m_Paint = true; }

    // Timer id with a period: re-arming replaces the period and starts it anew.
    void SetTimer(unsigned id, std::uint32_t ms);
    void KillTimer(unsigned id);
    bool HasTimer(unsigned id) const;

    // The next message, removed or left in place; false when there is none. Pumps the
    // source and the clients first.
    bool Peek(CMessage& msg, bool remove);
    // Waits for the next message and removes it; false (with msg = WM_QUIT) on quit.
    bool Get(CMessage& msg);
    // Waits until a message is available, at most maxMs (forever: UINT32_MAX). The time
    // slept counts as well as the clock, so the wait also ends under a clock that stands.
    void Wait(std::uint32_t maxMs = UINT32_MAX);
    // Drops every queued input message (timers and a quit stay).
    void DiscardInput() { m_Messages.clear(); }

    // Runs the source and the clients once.
    void Pump();

  private:
    struct CTimer {
        unsigned id;
        std::uint32_t period;
        std::uint32_t due;
    };
    std::uint32_t MillisToNextTimer(std::uint32_t now) const;

    IEventSource* m_Source = nullptr;
    std::function<bool()> m_CloseBlocked;
    std::vector<IPumpClient*> m_Clients;
    std::uint32_t m_ClientWait = UINT32_MAX;
    std::deque<CMessage> m_Messages;
    std::vector<CTimer> m_Timers;
    bool m_Quit = false;
    int m_ExitCode = 0;
    bool m_Paint = false;
};

}  // namespace valdane
