#pragma once
// The program's one pseudo-random generator and its one millisecond clock.
//
// The generator is the classic linear congruential one: it starts at state 1, is never
// reseeded by the game, and every draw returns bits 16..30 of the new state. Battles draw
// from it directly (Rand() % n); the campaign rules and the story use Random(n), which mixes
// in the millisecond clock. Both are process-wide and injectable so a test or a command-line
// run replays exactly.
#include <cstdint>

namespace valdane {

class CRandom {
  public:
    static constexpr std::uint32_t kMultiplier = 214013u;
    static constexpr std::uint32_t kIncrement = 2531011u;

    // One draw, 0..32767.
    int Rand() {
        m_State = m_State * kMultiplier + kIncrement;
        return static_cast<int>((m_State >> 16) & 0x7FFF);
    }
    std::uint32_t State() const { return m_State; }
    void SetState(std::uint32_t state) { m_State = state; }

  private:
    std::uint32_t m_State = 1;
};

// The millisecond count since the machine started ("tick count").
class IClock {
  public:
    virtual ~IClock() = default;
    virtual std::uint32_t Millis() = 0;
};

// The real clock: monotonic milliseconds since boot, wrapping like a 32-bit tick count.
class CRealClock final : public IClock {
  public:
    std::uint32_t Millis() override;
};

// Always the same reading.
class CFixedClock final : public IClock {
  public:
    explicit CFixedClock(std::uint32_t ms = 0) : m_Ms(ms) {}
    std::uint32_t Millis() override { return m_Ms; }
    void Set(std::uint32_t ms) { m_Ms = ms; }

  private:
    std::uint32_t m_Ms;
};

// Starts at a reading and advances by a fixed step after every read.
class CSteppingClock final : public IClock {
  public:
    CSteppingClock(std::uint32_t start, std::uint32_t step) : m_Ms(start), m_Step(step) {}
    std::uint32_t Millis() override {
        std::uint32_t now = m_Ms;
        m_Ms += m_Step;
        return now;
    }

  private:
    std::uint32_t m_Ms;
    std::uint32_t m_Step;
};

// The process-wide generator.
CRandom& GameRandom();
// One draw of the process-wide generator (written rand() in the rules).
inline int Rand() { return GameRandom().Rand(); }

// The process-wide clock: the real one unless a test or tool installed another.
IClock& GameClock();
// Installs a clock (not owned; must outlive its use). Null restores the real clock.
void SetGameClock(IClock* clock);
inline std::uint32_t TickCount() { return GameClock().Millis(); }

// Random(n) of the campaign rules: one draw is discarded, then (second draw + tick count)
// modulo n, computed unsigned. A bound of 0 still makes both draws and gives 0, so a rule
// asking for Random(0) neither divides by zero nor changes the sequence of later draws.
int Random(int n);

// Restores a generator state and clock for the length of a scope (tests and tools).
class CRandomScope {
  public:
    explicit CRandomScope(std::uint32_t state, IClock* clock = nullptr)
        : m_SavedState(GameRandom().State()) {
        GameRandom().SetState(state);
        SetGameClock(clock);
    }
    ~CRandomScope() {
        GameRandom().SetState(m_SavedState);
        SetGameClock(nullptr);
    }
    CRandomScope(const CRandomScope&) = delete;
    CRandomScope& operator=(const CRandomScope&) = delete;

  private:
    std::uint32_t m_SavedState;
};

}  // namespace valdane
