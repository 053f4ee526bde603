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

// The screens' part of a headless campaign: the scene changes the rules ask for.
class CBenchScreen final : public ICampaignScreen {
  public:
    bool pending = false;
    CSceneRequest request{CSceneRequest::EKind::NewMonthMap};
    void ChangeScene(const CSceneRequest& r) override {
        request = r;
        pending = true;
    }
};

// Twenty years of a new campaign, every faction played by the computer rulers' rules (the
// player's too, as valdane-sim plays it), wars fought out by the automatic battles, with the
// year ends, the story steps and the month events; from the first month to the 240th.
void BM_240Months(benchmark::State& state) {
    int months = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CSteppingClock clock(0, 1);  // as valdane-sim --clock fixed
        CRandomScope scope(1, &clock);
        CGameMain g;
        g.InitCampaign();
        g.ChooseFaction(15);  // with the starting state 1 his faction lives the twenty years
        CBenchScreen screen;
        CCampaign rules(g, &screen);
        rules.SetAutopilot(true);
        state.ResumeTiming();
        rules.OpenMonth();
        const int last = g.m_MonthCount + 240;
        bool over = false;
        while (!over && g.m_MonthCount < last) {
            rules.StepTurn();
            if (!screen.pending) continue;
            screen.pending = false;
            using EKind = CSceneRequest::EKind;
            switch (screen.request.kind) {
                case EKind::GameOver:
                case EKind::Ending:
                case EKind::BranchScene:
                    over = true;
                    break;
                case EKind::SecondYearStep:
                    if (rules.SecondYearStep() >= 0) rules.SecondYearStep();
                    rules.OpenMonth();
                    break;
                case EKind::NewMonthMap:
                case EKind::Script:
                    rules.OpenMonth();
                    break;
            }
            g.m_NewsQueue.Clear();
        }
        months = g.m_MonthCount - (last - 240);
    }
    // Fewer than 240 when the campaign ended before (the figure is then not the one asked for).
    state.counters["months"] = months;
}
BENCHMARK(BM_240Months)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
