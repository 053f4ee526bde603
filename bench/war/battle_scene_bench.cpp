// One timer tick of the field battle scene in the middle of a 1000 against 1000 melee, with
// the built art: the update, the composition into the battle's back buffer, the copy into the
// window's and the presentation on a screen in memory; and the ticks of a technique phase.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "campaign/game_main.h"
#include "core/random.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "platform/display.h"
#include "platform/message_queue.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "war/battle_scenes.h"

namespace valdane {
namespace {

const std::string kData = VALDANE_DATA_DIR;

class CDataFolders final : public IDataPathSource {
  public:
    CDataPaths Resolve() override {
        CDataPaths p;
        p.m_BitmapPath = kData + "/01/";
        p.m_BgmPath = kData + "/03/";
        p.m_MovePath = kData + "/04/";
        p.m_SoundPath = kData + "/05/";
        return p;
    }
};

// A memory window on the game's tables and the built data; the clock stands still, so the
// pause after a technique's name costs nothing.
struct CSceneFixture {
    CFixedClock clock{1000};
    CRandomScope random{1, &clock};
    CMemoryDisplay display;
    CMessageQueue queue;
    CMainWnd wnd{display, queue};
    CImageCatalog catalog;
    CDataFolders folders;
    CGameMain game;
    bool ok = false;

    CSceneFixture() {
        catalog.m_BitmapPath = kData + "/01/";
        if (auto table = BuiltInTables().Open(kTableImages)) catalog.LoadCatalogue(*table);
        ok = catalog.ImageDirectory().Load(catalog.m_BitmapPath + "index.dat");
        SetGameCatalog(&catalog);
        game.SetDataPathSource(&folders);
        game.ReadPaths();
        game.InitCampaign();
        game.m_PlayMovies = 0;
        game.m_TargetCountry = game.GetCountry(1);
        wnd.SetGame(&game);
        wnd.Create();
    }
    ~CSceneFixture() { SetGameCatalog(nullptr); }

    CBattleScene* Start(bool technique) {
        CWarrior* w0 = game.GetWarrior(1);
        CWarrior* w1 = game.GetWarrior(2);
        w0->m_Soldiers = w1->m_Soldiers = 1000;
        w0->m_WazaAwake = w1->m_WazaAwake = 160;
        CBattleOrder o;
        o.warrior[0] = 1;
        o.warrior[1] = 2;
        o.tactic[0] = o.tactic[1] = Tactic::Attack;
        if (technique) {
            o.tactic[1] = Tactic::SpecialWaza;
            o.waza[1] = w1->m_Waza[0];
            o.wazaSlot[1] = 1;
        }
        o.terrain = 2;
        o.weather = 1;
        auto owned = MakeBattleSceneOf(&wnd, o);
        CBattleScene* scene = owned.get();
        wnd.SetScene(std::move(owned), 4, 0);
        return scene;
    }
};

void Report(benchmark::State& bench, const BattleState& st) {
    int visible = 0;
    for (const auto& side : st.m_Side)
        for (int i = 0; i < side.m_UnitCount; ++i)
            visible += side.m_Units[static_cast<size_t>(i)].visible;
    bench.counters["visible"] = visible;
    bench.counters["remaining0"] = st.m_Side[0].m_Remaining;
    bench.counters["remaining1"] = st.m_Side[1].m_Remaining;
}

// Ticks the scene from a snapshot of the battle, restored before every tick.
void TimeTicks(benchmark::State& bench, CBattleScene& scene) {
    const BattleState snapshot = scene.Engine().State();
    const std::uint32_t randState = GameRandom().State();
    for (auto _ : bench) {
        bench.PauseTiming();
        scene.Engine().State() = snapshot;
        GameRandom().SetState(randState);
        bench.ResumeTiming();
        scene.OnTimer(1);
        benchmark::ClobberMemory();
    }
    Report(bench, snapshot);
}

void BM_FieldBattleSceneTick(benchmark::State& bench) {
    CSceneFixture f;
    if (!f.ok) return bench.SkipWithError("no built data: build valdane_content first");
    // How long this melee lasts, then its middle.
    CBattleScene* scene = f.Start(false);
    int ticks = 0;
    while (scene->Engine().IsRunning() && ticks < 100000) {
        scene->Engine().Tick();
        ++ticks;
    }
    GameRandom().SetState(1);
    scene = f.Start(false);
    for (int i = 0; i < ticks / 2; ++i) scene->Engine().Tick();
    bench.counters["battle_ticks"] = ticks;
    TimeTicks(bench, *scene);
}
BENCHMARK(BM_FieldBattleSceneTick)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The mean and the longest tick of the scene through a whole technique phase at 1000 against
// 1000 (the first frames of the effect to the end of the pan into the melee), from a new
// scene every time: each iteration's time is the phase's mean tick.
void BM_TechniquePhaseSceneTick(benchmark::State& bench) {
    CSceneFixture f;
    if (!f.ok) return bench.SkipWithError("no built data: build valdane_content first");
    double longest = 0;
    int ticks = 0;
    for (auto _ : bench) {
        GameRandom().SetState(1);
        CBattleScene* scene = f.Start(true);
        double total = 0;
        ticks = 0;
        while (scene->Engine().State().m_WazaPhase < 2 && ticks < 5000) {
            auto start = std::chrono::steady_clock::now();
            scene->OnTimer(1);
            double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            total += s;
            longest = std::max(longest, s);
            ++ticks;
        }
        bench.SetIterationTime(ticks ? total / ticks : 0);
    }
    bench.counters["phase_ticks"] = ticks;
    bench.counters["longest_us"] = longest * 1e6;
}
BENCHMARK(BM_TechniquePhaseSceneTick)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace valdane
