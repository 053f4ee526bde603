#pragma once
// CInputDriver: the program's input and clock when a run must replay exactly: an input
// script played in place of the player (--input), the player's own game written down
// (--record), or the fixed clock (--clock fixed).
//
// It sits between the window (the real display and its input) and the game's message queue.
// The game's clock (TickCount) is its own and moves on only when the program waits: when the
// queue waits for input, and when a transition lets time pass on the display. Input reaches
// the queue only at those moments, stamped with the clock's new reading, so the program does
// the same thing for the same input whatever the machine's speed.
//
// The clock moves on by the time the program waits for, with three differences. A wait for
// input ends early when the script's next event is due, or when the player gives input (at
// the real time that has passed). With the real clock, the clock catches up when the
// program was busy and real time ran more than kLagMs ahead; the jump is written down as a
// "lag" line, so a replay makes the same jump at the same moment. When the player plays, or a
// script is replayed on the real clock, the program is held back to real time (time it lost
// being busy is let go, but for the real clock's own jumps); a script on the fixed clock runs
// as fast as the machine goes.
//
// While a script runs the player's input is ignored, all but the window's close button. A
// close from outside the program (a signal) ends it at once, or, while the player's game is
// recorded, at the next wait, where the recording's last line puts the replay's end too.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/input_script.h"
#include "core/random.h"
#include "platform/display.h"
#include "platform/message_queue.h"

namespace valdane {

// The game's clock in a driven run: it reads what the driver set.
class CDrivenClock final : public IClock {
  public:
    std::uint32_t Millis() override { return m_Now; }
    void Set(std::uint32_t ms) { m_Now = ms; }

  private:
    std::uint32_t m_Now = 0;
};

// Real time, for holding the program back (a test's own passes when told).
class IRealTime {
  public:
    virtual ~IRealTime() = default;
    virtual std::uint32_t Now() = 0;
};

// Writes the input that reached the game as an input script.
class CInputRecorder {
  public:
    // False (with the reason in *why) when the file cannot be written.
    bool Open(const std::string& path, std::uint32_t randState, bool fixedClock,
              const std::string& commandLine, std::string* why);
    void Write(const CScriptLine& line);
    // The last line: the replay goes on to the moment the game ended.
    void Finish(std::uint32_t time);
    bool IsOpen() const { return m_File != nullptr; }
    ~CInputRecorder();

  private:
    std::FILE* m_File = nullptr;
    bool m_Quit = false;  // a quit is written: nothing after it happens
};

class CInputDriver final : public IDisplay, public IEventSource {
  public:
    static constexpr std::uint32_t kLagMs = 20;
    // Looks for messages without a wait after which a close from outside goes on at once.
    static constexpr int kMostPumpsForClose = 10000;

    struct COptions {
        bool fixedClock = true;
        const CInputScript* script = nullptr;  // none: the player plays
        CInputRecorder* recorder = nullptr;
        IRealTime* realTime = nullptr;  // none: the machine's clock
    };

    // display and source: the window; its input goes to RawQueue() (attach it there). The
    // driver's input goes to queue. clock is the game's clock (installed by the caller with
    // SetGameClock); the driver alone moves it.
    CInputDriver(IDisplay& display, IEventSource& source, CMessageQueue& queue, CDrivenClock& clock,
                 COptions options);
    ~CInputDriver() override;
    CInputDriver(const CInputDriver&) = delete;
    CInputDriver& operator=(const CInputDriver&) = delete;

    CMessageQueue& RawQueue() { return m_Raw; }
    CDrivenClock& Clock() { return m_Clock; }
    // The script has played its last line.
    bool ScriptDone() const { return m_Script == nullptr || m_Next >= m_Script->lines.size(); }
    // Screenshots that could not be written.
    int FailedShots() const { return m_FailedShots; }

    // IDisplay
    void Show(const std::uint16_t* pixels, int pitch, CRect rect) override;
    const std::uint16_t* ScreenPixels() const override { return m_Display.ScreenPixels(); }
    void ShowOverlay(const std::uint16_t* pixels, int w, int h, CRect dest) override;
    void HideOverlay() override;
    void Wait(std::uint32_t ms) override;
    void SetCapture(bool on) override { m_Display.SetCapture(on); }
    CPoint CursorPos() const override { return m_Cursor; }

    // IEventSource
    void Pump(CMessageQueue& queue) override;
    void WaitForInput(std::uint32_t ms) override;

  private:
    bool Live() const { return m_Script == nullptr || m_Playing; }
    bool Paced() const { return Live() || !m_Options.fixedClock; }
    std::uint32_t RealElapsed();
    // Moves the clock on to target (sooner when interruptible and the player gives input),
    // then plays what is due and hands the player's input on.
    void Advance(std::uint32_t target, bool interruptible);
    // Takes the window's input out of the raw queue: a close from outside goes on at once,
    // the rest waits for the next moment input is handed on (or is dropped while a script
    // runs).
    void Collect();
    void PlayDueLines();
    void Perform(const CScriptLine& line);
    void Post(unsigned message, int x, int y, unsigned wParam);
    void Record(EScriptAction action, int x = 0, int y = 0, unsigned key = 0, std::uint32_t ms = 0);
    void HandOnLiveInput();

    IDisplay& m_Display;
    IEventSource& m_Source;
    CMessageQueue& m_Queue;
    COptions m_Options;
    CMessageQueue m_Raw;
    CDrivenClock& m_Clock;
    std::unique_ptr<IRealTime> m_OwnRealTime;
    IRealTime* m_RealTime;
    std::uint32_t m_RealBase = 0;
    const CInputScript* m_Script;
    size_t m_Next = 0;
    bool m_Playing = false;
    bool m_QuitSent = false;
    std::vector<CMessage> m_Pending;  // the player's input not yet handed on
    bool m_ForcedClose = false;       // a close from outside, waiting for the next wait
    int m_PumpsSinceWait = 0;
    CPoint m_Cursor{0, 0};
    int m_FailedShots = 0;
};

}  // namespace valdane
