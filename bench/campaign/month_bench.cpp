// One month of the campaign: forty computer faction turns and the month end, headless.
#include <benchmark/benchmark.h>

#include "campaign/campaign.h"
#include "campaign/save_file.h"
#include "core/random.h"

namespace {

using namespace valdane;

void BM_MonthOfComputerTurns(benchmark::State& state) {
    CSteppingClock clock(0, 1);
    CRandomScope scope(1, &clock);
    CGameMain g;
    g.InitCampaign();
    g.ChooseFaction(27);
    CCampaign rules(g);
    rules.SetAutopilot(true);
    rules.OpenMonth();
    g.m_NewsQueue.Clear();
    // Every year the campaign starts over from the same opening, so every measured month is
    // a month of a living campaign.
    g.m_TurnIndex += 1;  // a save records the turn after the running one
    auto start = CSaveFile::Store(g);
    g.m_TurnIndex -= 1;
    int month = 0;
    for (auto _ : state) {
        for (int step = 0; step <= CGameMain::kTurns; ++step) {
            rules.StepTurn();
            g.m_NewsQueue.Clear();
        }
        if (g.m_MonthCount == 12) rules.SecondYearStep();
        rules.OpenMonth();
        g.m_NewsQueue.Clear();
        if (++month == 12) {
            state.PauseTiming();
            CSaveFile::Restore(g, start);
            g.m_FromLoad = 0;
            month = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MonthOfComputerTurns)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
