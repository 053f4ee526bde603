/*
 * Hands out one message at a time in a fixed order: a posted quit, the queued messages first in
 * first out, a paint request, then a due timer. Peek does this after pumping the source and
 * clients, and Wait and Get are built on it. Quit, paint and timers are kept as state and become
 * messages only when looked at, so repeated requests merge into one.
 */
#include "platform/message_queue.h"

#include <algorithm>
#include <thread>

#include "core/random.h"

namespace valdane {

namespace {
// Tick counts wrap; a time is due when it is not in the future.
bool Due(std::uint32_t now, std::uint32_t due) { return static_cast<std::int32_t>(now - due) >= 0; }
}  // namespace

// The pointer is not owned, and a client added twice is still served once per pump.
void CMessageQueue::AddClient(IPumpClient* client) {
    if (std::find(m_Clients.begin(), m_Clients.end(), client) == m_Clients.end())
        m_Clients.push_back(client);
}

void CMessageQueue::RemoveClient(IPumpClient* client) {
    m_Clients.erase(std::remove(m_Clients.begin(), m_Clients.end(), client), m_Clients.end());
}

void CMessageQueue::PostQuit(int exitCode) {
    m_Quit = true;
    m_ExitCode = exitCode;
}

// Blocking is asked when the command arrives, not when it is delivered: a close already queued
// stays queued if blocking starts later.
void CMessageQueue::PostClose(std::uint32_t time, bool forced) {
    if (!forced && m_CloseBlocked && m_CloseBlocked()) return;
    CMessage m;
    m.message = WM_CLOSE;
    m.wParam = forced ? kCloseForced : 0;
    m.time = time;
    Post(m);
}

void CMessageQueue::SetTimer(unsigned id, std::uint32_t ms) {
    std::uint32_t now = TickCount();
    for (auto& t : m_Timers)
        if (t.id == id) {
            t.period = ms;
            t.due = now + ms;
            return;
        }
    m_Timers.push_back({id, ms, now + ms});
}

void CMessageQueue::KillTimer(unsigned id) {
    m_Timers.erase(std::remove_if(m_Timers.begin(), m_Timers.end(),
                                  [id](const CTimer& t) { return t.id == id; }),
                   m_Timers.end());
}

bool CMessageQueue::HasTimer(unsigned id) const {
    return std::any_of(m_Timers.begin(), m_Timers.end(),
                       [id](const CTimer& t) { return t.id == id; });
}

void CMessageQueue::Pump() {
    if (m_Source) m_Source->Pump(*this);
    if (!m_Clients.empty()) {
        std::uint32_t wait = UINT32_MAX;
        // A client may remove itself while being served.
        auto clients = m_Clients;
        // Clients added during this pass are first served in the next one. The shortest wait
        // limits the sleep in Wait.
        for (IPumpClient* c : clients) wait = std::min(wait, c->Service());
        m_ClientWait = wait;
    } else {
        m_ClientWait = UINT32_MAX;
    }
}

bool CMessageQueue::Peek(CMessage& msg, bool remove) {
    Pump();
    if (m_Quit) {
        msg = CMessage{};
        msg.message = WM_QUIT;
        msg.wParam = static_cast<unsigned>(m_ExitCode);
        msg.time = TickCount();
        if (remove) m_Quit = false;
        return true;
    }
    if (!m_Messages.empty()) {
        msg = m_Messages.front();
        if (remove) m_Messages.pop_front();
        return true;
    }
    std::uint32_t now = TickCount();
    if (m_Paint) {
        msg = CMessage{};
        msg.message = WM_PAINT;
        msg.time = now;
        if (remove) m_Paint = false;
        return true;
    }
    // The timer that has waited longest past its time goes first.
    CTimer* next = nullptr;
    // With now at 1000 and timers due at 990 and 970, the signed difference -20 picks the one due
    // at 970.
    for (auto& t : m_Timers)
        if (Due(now, t.due) && (!next || static_cast<std::int32_t>(t.due - next->due) < 0))
            next = &t;
    if (next) {
        msg = CMessage{};
        msg.message = WM_TIMER;
        msg.wParam = next->id;
        msg.time = now;
        // The next period counts from now, so missed ticks are dropped: a 100 ms timer due at 1000
        // but taken at 1350 fires once and is next due at 1450.
        if (remove) next->due = now + next->period;
        return true;
    }
    return false;
}

std::uint32_t CMessageQueue::MillisToNextTimer(std::uint32_t now) const {
    std::uint32_t wait = UINT32_MAX;
    for (const auto& t : m_Timers) {
        if (Due(now, t.due)) return 0;
        wait = std::min(wait, t.due - now);
    }
    return wait;
}

void CMessageQueue::Wait(std::uint32_t maxMs) {
    CMessage msg;
    std::uint32_t start = TickCount();
    std::uint32_t slept = 0;
    while (!Peek(msg, false)) {
        std::uint32_t now = TickCount();
        std::uint32_t spent = std::max(now - start, slept);
        if (maxMs != UINT32_MAX && spent >= maxMs) return;
        // This can be 0 when a client wants service at once; the lower clamp bound of 1 still
        // makes slept grow each round.
        std::uint32_t wait = std::min(MillisToNextTimer(now), m_ClientWait);
        if (maxMs != UINT32_MAX) wait = std::min(wait, maxMs - spent);
        // Never sleep long in one go: a clock injected by a test may not move on its own.
        wait = std::clamp<std::uint32_t>(wait, 1, 50);
        slept += wait;
        if (m_Source)
            m_Source->WaitForInput(wait);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
}

// The second Peek pumps again, so the message removed may be a more urgent one than the one that
// ended the wait.
bool CMessageQueue::Get(CMessage& msg) {
    Wait();
    Peek(msg, true);
    return msg.message != WM_QUIT;
}

}  // namespace valdane
