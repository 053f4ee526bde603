/*
 * Supplies the process-wide generator and clock, and the draw that combines them. Random reads
 * whichever clock SetGameClock installed last, so its results depend on both.
 */
#include "core/random.h"

#include <time.h>

namespace valdane {

std::uint32_t CRealClock::Millis() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
              static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    // Keeping the low 32 bits makes the count wrap after about 49.7 days.
    return static_cast<std::uint32_t>(ms);
}

namespace {
CRealClock g_RealClock;
IClock* g_Clock = &g_RealClock;
}  // namespace

CRandom& GameRandom() {
    static CRandom generator;
    return generator;
}

IClock& GameClock() { return *g_Clock; }

void SetGameClock(IClock* clock) { g_Clock = clock ? clock : &g_RealClock; }

int Random(int n) {
    Rand();
    std::uint32_t sum = static_cast<std::uint32_t>(Rand()) + TickCount();
    if (n == 0) return 0;
    return static_cast<int>(sum % static_cast<std::uint32_t>(n));
}

}  // namespace valdane
