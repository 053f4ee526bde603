#include "app/input_driver.h"

#include <algorithm>
#include <cstdio>

#include "platform/messages.h"

namespace valdane {

namespace {

class CMachineTime final : public IRealTime {
  public:
    std::uint32_t Now() override { return m_Clock.Millis(); }

  private:
    CRealClock m_Clock;
};

// a is at or after b on a clock that wraps.
bool NotBefore(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) >= 0; }

struct CMessageAction {
    unsigned message;
    EScriptAction action;
};

constexpr CMessageAction kMessageActions[] = {
    {WM_MOUSEMOVE, EScriptAction::Move},        {WM_LBUTTONDOWN, EScriptAction::LDown},
    {WM_LBUTTONUP, EScriptAction::LUp},         {WM_LBUTTONDBLCLK, EScriptAction::LDouble},
    {WM_RBUTTONDOWN, EScriptAction::RDown},     {WM_RBUTTONUP, EScriptAction::RUp},
    {WM_RBUTTONDBLCLK, EScriptAction::RDouble}, {WM_KEYDOWN, EScriptAction::Key},
};

}  // namespace

// --- CInputRecorder -------------------------------------------------------------------

bool CInputRecorder::Open(const std::string& path, std::uint32_t randState, bool fixedClock,
                          const std::string& commandLine, std::string* why) {
    m_File = std::fopen(path.c_str(), "w");
    if (!m_File) {
        if (why) *why = "it cannot be written";
        return false;
    }
    std::fprintf(m_File, "# The input of a game of Valdane, recorded by: %s\n",
                 commandLine.c_str());
    std::fprintf(m_File, "# Replay it with the same options and --input %s\n", path.c_str());
    std::fprintf(m_File, "%s\n", FormatScriptHeader(randState, fixedClock).c_str());
    std::fflush(m_File);
    return true;
}

void CInputRecorder::Write(const CScriptLine& line) {
    if (!m_File) return;
    std::fprintf(m_File, "%s\n", FormatScriptLine(line).c_str());
    if (line.action == EScriptAction::Quit) m_Quit = true;
    // Kept on disk line by line: the game so far survives a crash.
    std::fflush(m_File);
}

void CInputRecorder::Finish(std::uint32_t time) {
    if (!m_File) return;
    if (!m_Quit) {
        CScriptLine end;
        end.time = time;
        end.action = EScriptAction::Quit;
        Write(end);
    }
    std::fclose(m_File);
    m_File = nullptr;
}

CInputRecorder::~CInputRecorder() {
    if (m_File) std::fclose(m_File);
}

// --- CInputDriver ---------------------------------------------------------------------

CInputDriver::CInputDriver(IDisplay& display, IEventSource& source, CMessageQueue& queue,
                           CDrivenClock& clock, COptions options)
    : m_Display(display),
      m_Source(source),
      m_Queue(queue),
      m_Options(options),
      m_Clock(clock),
      m_RealTime(options.realTime),
      m_Script(options.script) {
    if (!m_RealTime) {
        m_OwnRealTime = std::make_unique<CMachineTime>();
        m_RealTime = m_OwnRealTime.get();
    }
    m_RealBase = m_RealTime->Now() - m_Clock.Millis();
}

CInputDriver::~CInputDriver() = default;

std::uint32_t CInputDriver::RealElapsed() { return m_RealTime->Now() - m_RealBase; }

void CInputDriver::Show(const std::uint16_t* pixels, int pitch, CRect rect) {
    m_Display.Show(pixels, pitch, rect);
    Collect();
}

void CInputDriver::ShowOverlay(const std::uint16_t* pixels, int w, int h, CRect dest) {
    m_Display.ShowOverlay(pixels, w, h, dest);
    // Kept here as well, so that a screenshot through this display shows the movie too.
    if (w <= 0 || h <= 0) return;
    m_Overlay.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
    m_OverlayW = w;
    m_OverlayH = h;
    m_OverlayDest = dest;
    m_OverlayVisible = true;
}

void CInputDriver::HideOverlay() {
    m_Display.HideOverlay();
    m_OverlayVisible = false;
}

void CInputDriver::Wait(std::uint32_t ms) {
    // A transition lets its whole time pass, whatever arrives meanwhile.
    Advance(m_Clock.Millis() + std::max<std::uint32_t>(ms, 1), false);
}

void CInputDriver::Pump(CMessageQueue&) {
    m_Source.Pump(m_Raw);
    Collect();
    // A program that looks for messages without ever waiting still ends when told to.
    if (m_ForcedClose && ++m_PumpsSinceWait > kMostPumpsForClose) {
        m_ForcedClose = false;
        m_Queue.PostClose(m_Clock.Millis(), true);
    }
}

void CInputDriver::WaitForInput(std::uint32_t ms) {
    std::uint32_t now = m_Clock.Millis();
    std::uint32_t target = now + std::max<std::uint32_t>(ms, 1);
    if (m_Script && !m_Playing && !m_QuitSent) {
        std::uint32_t due =
            m_Next < m_Script->lines.size() ? m_Script->lines[m_Next].time : m_Script->endTime;
        if (!NotBefore(due, target)) target = NotBefore(due, now + 1) ? due : now + 1;
    }
    Advance(target, true);
}

void CInputDriver::Advance(std::uint32_t target, bool interruptible) {
    std::uint32_t now = m_Clock.Millis();
    std::uint32_t lag = 0;
    m_Source.Pump(m_Raw);
    Collect();
    // Input that came while the program was busy is handed on at once.
    if (interruptible && (!m_Pending.empty() || m_ForcedClose)) target = now + 1;
    if (Paced()) {
        for (;;) {
            std::uint32_t real = RealElapsed();
            if (NotBefore(real, target)) {
                // The program was busy past the moment it wanted. When the player plays on the
                // real clock, the game's clock catches up, and the recording says so; else the
                // time lost is let go, so that no burst of haste follows.
                if (Live() && !m_Options.fixedClock) {
                    if (!NotBefore(target + kLagMs, real)) lag = real - target;
                } else {
                    m_RealBase += real - target;
                }
                break;
            }
            if (interruptible && (!m_Pending.empty() || m_ForcedClose)) {
                target = NotBefore(real, now + 1) ? real : now + 1;
                break;
            }
            m_Source.WaitForInput(std::min<std::uint32_t>(target - real, 10));
            m_Source.Pump(m_Raw);
            Collect();
        }
    }
    m_Clock.Set(target);
    if (lag) {
        Record(EScriptAction::Lag, 0, 0, 0, lag);
        m_Clock.Set(target + lag);
    }
    PlayDueLines();
    HandOnLiveInput();
}

void CInputDriver::Collect() {
    CMessage m;
    while (m_Raw.Peek(m, true)) {
        if (m.message == WM_CLOSE && m.wParam == kCloseForced) {
            // Told to end from outside. A recording ends at a moment its replay can find (the
            // next wait), else the end need not wait for it.
            if (m_Options.recorder && Live())
                m_ForcedClose = true;
            else
                m_Queue.PostClose(m_Clock.Millis(), true);
            continue;
        }
        if (m.message == WM_PAINT) {
            m_Queue.InvalidatePaint();
            continue;
        }
        if (m.message != WM_CLOSE && m.message != WM_MOUSEMOVE && !IsFilteredInput(m.message))
            continue;
        // While a script plays, the player's input is not the game's; the close button is.
        if (!Live() && m.message != WM_CLOSE) continue;
        // Of moves one after another only the last is handed on.
        if (m.message == WM_MOUSEMOVE && !m_Pending.empty() &&
            m_Pending.back().message == WM_MOUSEMOVE)
            m_Pending.back() = m;
        else
            m_Pending.push_back(m);
    }
}

void CInputDriver::HandOnLiveInput() {
    m_PumpsSinceWait = 0;
    if (m_ForcedClose) {
        m_ForcedClose = false;
        Record(EScriptAction::Quit);
        m_Queue.PostClose(m_Clock.Millis(), true);
    }
    std::vector<CMessage> pending;
    pending.swap(m_Pending);
    for (const CMessage& m : pending) {
        if (m.message == WM_CLOSE) {
            Record(EScriptAction::Close);
            m_Queue.PostClose(m_Clock.Millis(), false);
        } else {
            // A captured mouse may leave the picture; its points are kept inside, as a script
            // must give them.
            Post(m.message, std::clamp(m.x, 0, kScreenWidth - 1),
                 std::clamp(m.y, 0, kScreenHeight - 1), m.wParam);
        }
    }
}

void CInputDriver::PlayDueLines() {
    if (!m_Script || m_Playing) return;
    while (m_Next < m_Script->lines.size() &&
           NotBefore(m_Clock.Millis(), m_Script->lines[m_Next].time) && !m_Playing)
        Perform(m_Script->lines[m_Next++]);
    if (m_Next >= m_Script->lines.size() && !m_Script->endsWithPlay && !m_QuitSent &&
        NotBefore(m_Clock.Millis(), m_Script->endTime)) {
        // The script is over, and with it the run.
        m_QuitSent = true;
        m_Queue.PostClose(m_Clock.Millis(), true);
    }
}

void CInputDriver::Perform(const CScriptLine& line) {
    int x = line.x, y = line.y;
    bool elsewhere = m_Cursor.x != x || m_Cursor.y != y;
    switch (line.action) {
        case EScriptAction::Move:
            Post(WM_MOUSEMOVE, x, y, 0);
            break;
        case EScriptAction::LDown:
            Post(WM_LBUTTONDOWN, x, y, 0);
            break;
        case EScriptAction::LUp:
            Post(WM_LBUTTONUP, x, y, 0);
            break;
        case EScriptAction::LDouble:
            Post(WM_LBUTTONDBLCLK, x, y, 0);
            break;
        case EScriptAction::RDown:
            Post(WM_RBUTTONDOWN, x, y, 0);
            break;
        case EScriptAction::RUp:
            Post(WM_RBUTTONUP, x, y, 0);
            break;
        case EScriptAction::RDouble:
            Post(WM_RBUTTONDBLCLK, x, y, 0);
            break;
        case EScriptAction::Click:
        case EScriptAction::RClick:
        case EScriptAction::DoubleClick: {
            bool right = line.action == EScriptAction::RClick;
            if (elsewhere) Post(WM_MOUSEMOVE, x, y, 0);
            Post(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, x, y, 0);
            Post(right ? WM_RBUTTONUP : WM_LBUTTONUP, x, y, 0);
            if (line.action == EScriptAction::DoubleClick) {
                Post(WM_LBUTTONDBLCLK, x, y, 0);
                Post(WM_LBUTTONUP, x, y, 0);
            }
            break;
        }
        case EScriptAction::Key:
            Post(WM_KEYDOWN, 0, 0, line.key);
            break;
        case EScriptAction::Wait:
            break;
        case EScriptAction::Shot: {
            auto picture = m_Display.Composite();
            if (!WritePng565(line.file.c_str(), picture.data(), kScreenWidth, kScreenHeight)) {
                std::fprintf(stderr, "valdane: line %d of the input script: cannot write %s\n",
                             line.line, line.file.c_str());
                ++m_FailedShots;
            }
            break;
        }
        case EScriptAction::Close:
            Record(EScriptAction::Close);
            m_Queue.PostClose(m_Clock.Millis(), false);
            break;
        case EScriptAction::Quit:
            Record(EScriptAction::Quit);
            m_QuitSent = true;
            m_Queue.PostClose(m_Clock.Millis(), true);
            break;
        case EScriptAction::Lag:
            Record(EScriptAction::Lag, 0, 0, 0, line.ms);
            m_Clock.Set(m_Clock.Millis() + line.ms);
            break;
        case EScriptAction::Play:
            // From now on the player's input counts, held to real time from this moment.
            m_Playing = true;
            m_RealBase = m_RealTime->Now() - m_Clock.Millis();
            break;
    }
}

void CInputDriver::Post(unsigned message, int x, int y, unsigned wParam) {
    CMessage m;
    m.message = message;
    m.x = x;
    m.y = y;
    m.wParam = wParam;
    m.time = m_Clock.Millis();
    if (message != WM_KEYDOWN) m_Cursor = {x, y};
    m_Queue.Post(m);
    for (const auto& ma : kMessageActions)
        if (ma.message == message) Record(ma.action, x, y, wParam);
}

void CInputDriver::Record(EScriptAction action, int x, int y, unsigned key, std::uint32_t ms) {
    if (!m_Options.recorder) return;
    CScriptLine line;
    line.time = m_Clock.Millis();
    line.action = action;
    line.x = x;
    line.y = y;
    line.key = key;
    line.ms = ms;
    m_Options.recorder->Write(line);
}

}  // namespace valdane
