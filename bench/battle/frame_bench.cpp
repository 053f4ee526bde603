// One field-battle Frame() (the update and the full composition into the back buffer) in the
// middle of a 1000 against 1000 melee, with keyed pictures of the real sizes. The battle art
// does not exist yet, so the pictures are drawn here: figures of 120 x 90 whose body covers
// about a third of the frame, a textured field, panels, faces, mini-map marks and digits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/battle_engine.h"
#include "battle/technique_effects.h"
#include "core/random.h"
#include "data/builtin_tables.h"
#include "data/technique_art.h"

namespace valdane {
namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;

class CSyntheticImage final : public IImage {
  public:
    CSyntheticImage(int w, int h, std::uint32_t seed, bool figure)
        : m_W(w), m_H(h), m_Seed(seed), m_Figure(figure) {}
    int Width() const override { return m_W; }
    int Height() const override { return m_H; }
    bool PixelColor(int x, int y, std::uint32_t& c) const override {
        if (x < 0 || y < 0 || x >= m_W || y >= m_H) return false;
        if (m_Figure) {
            // An upright body in the middle of the frame; the rest is the transparent colour.
            double nx = (x - m_W / 2.0) / (m_W * 0.22), ny = (y - m_H * 0.55) / (m_H * 0.42);
            if (nx * nx + ny * ny > 1.0) {
                c = kMagenta;
                return true;
            }
        }
        std::uint32_t v = (static_cast<std::uint32_t>(x) * 2654435761u) ^
                          (static_cast<std::uint32_t>(y) * 40503u) ^ m_Seed;
        c = (v & 0x7F7F7F) + 0x202020;
        return true;
    }

  private:
    int m_W, m_H;
    std::uint32_t m_Seed;
    bool m_Figure;
};

class CSyntheticLoader final : public IImageLoader {
  public:
    std::unique_ptr<IImage> LoadImage(std::string_view name, EImageUse) override {
        std::string n(name);
        std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>{}(n));
        auto make = [&](int w, int h, bool figure) {
            return std::make_unique<CSyntheticImage>(w, h, seed, figure);
        };
        if (n.starts_with("battle\\_back\\")) return make(640 + 64, 410 + 64, false);
        if (n == "battle\\fi_null") return nullptr;
        if (n.find("_walk_") != std::string::npos || n.find("_figt_") != std::string::npos ||
            n.find("_dwft_") != std::string::npos || n.find("_dwbk_") != std::string::npos)
            return make(kSoldierFrameWidth, kSoldierFrameHeight, true);
        if (n == "battle\\bt_01u") return make(640, 90, true);
        if (n == "battle\\bt_01d") return make(640, 70, false);
        if (n.starts_with("Face\\")) return make(72, 72, false);
        if (n.starts_with("battle\\dot\\")) return make(8, 2, false);
        if (n.starts_with("battle\\number\\")) return make(20, 32, true);
        // Effect sheets at their declared sizes, every pixel lit (none black), so that every
        // frame is blended or copied in full.
        if (n.starts_with("battle\\_waza\\")) {
            const CTechniqueArtTable& art = BuiltInTechniqueArt();
            for (int k = 0; k < art.SheetCount(); ++k)
                if (const CEffectSheet* sheet = art.Sheet(k);
                    sheet && EffectSheetImageName(*sheet) == n)
                    return make(sheet->width, sheet->height, false);
        }
        return nullptr;
    }
};

struct CBattleFixture {
    CWarriorList warriors;
    CSoldierList soldiers;
    CMazicList mazics;
    std::unique_ptr<CBattleEngine> engine;
    CSyntheticLoader loader;
    CTechniqueEffects effects{BuiltInTechniqueArt()};

    CBattleFixture() {
        for (int id = 1; id <= 2; ++id) {
            CWarrior w;
            w.m_Id = id;
            w.m_Soldiers = 1000;
            w.m_SoldierType = id == 1 ? 14 : 16;
            w.m_TroopAttack = 2;
            w.m_TroopDefence = 4;
            w.m_Morale = 60;
            w.m_WazaAwake = 120;
            w.m_Face = id;
            warriors.Records().push_back(w);
        }
        CSoldier type;
        for (int t = 0; t < 31; ++t) {
            type.m_Id = t;
            soldiers.Records().push_back(type);
        }
    }

    void Start(int waza = 0) {
        engine =
            std::make_unique<CBattleEngine>(CBattleRecords{&warriors, &soldiers, &mazics, nullptr});
        engine->SetImageLoader(&loader);
        engine->SetKind(BattleKind::FieldBattle);
        engine->SetWarrior(0, 1);
        engine->SetWarrior(1, 2);
        engine->SetTactic(0, Tactic::Attack, 1);
        engine->SetTactic(1, Tactic::Attack, 1);
        if (waza) {
            CMazic m;
            m.m_Id = waza;
            for (int& v : m.m_Weather) v = 1;
            for (int& v : m.m_Terrain) v = 1;
            mazics.Records() = {m};
            engine->SetEffects(&effects);
            engine->SetTactic(1, Tactic::SpecialWaza, 1);
            engine->SetWaza(1, waza, 1);
        }
        engine->SetTerrain(2);
        engine->SetWeather(1);
        engine->Enter();
    }
};

void BM_FieldBattleFrame(benchmark::State& bench) {
    CRandomScope scope(1);
    CBattleFixture f;
    // How long this melee lasts, then its middle.
    f.Start();
    int ticks = 0;
    while (f.engine->IsRunning()) {
        f.engine->Tick();
        ++ticks;
    }
    GameRandom().SetState(1);
    f.Start();
    for (int i = 0; i < ticks / 2; ++i) f.engine->Tick();

    const BattleState snapshot = f.engine->State();
    const std::uint32_t randState = GameRandom().State();
    int visible = 0, fighting = 0;
    for (const auto& side : snapshot.m_Side)
        for (int i = 0; i < side.m_UnitCount; ++i) {
            visible += side.m_Units[static_cast<size_t>(i)].visible;
            fighting += !side.m_Units[static_cast<size_t>(i)].gone &&
                        side.m_Units[static_cast<size_t>(i)].target >= 0;
        }

    for (auto _ : bench) {
        bench.PauseTiming();
        f.engine->State() = snapshot;
        GameRandom().SetState(randState);
        bench.ResumeTiming();
        benchmark::DoNotOptimize(f.engine->Frame());
        benchmark::ClobberMemory();
    }
    bench.counters["battle_ticks"] = ticks;
    bench.counters["visible"] = visible;
    bench.counters["fighting"] = fighting;
    bench.counters["remaining0"] = snapshot.m_Side[0].m_Remaining;
    bench.counters["remaining1"] = snapshot.m_Side[1].m_Remaining;
}
BENCHMARK(BM_FieldBattleFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// One Frame() at the busiest moment of a technique phase at 1000 against 1000: the frame with
// the most particles drawn, blended passes counted, of the technique given as the argument.
void BM_TechniquePhaseFrame(benchmark::State& bench) {
    int waza = static_cast<int>(bench.range(0));
    CBattleFixture f;
    auto load = [&] {
        int sum = 0;
        const CTechniqueSideState& s = f.effects.SideState(1);
        for (int i = 0; i < s.count; ++i) {
            const CParticle& p = s.particles[static_cast<size_t>(i)];
            if (p.active && p.visible) sum += 1 + std::max(0, p.repeat);
        }
        return sum;
    };
    GameRandom().SetState(1);
    f.Start(waza);
    int busiest = 0, most = -1, frames = 0;
    while (f.engine->State().m_WazaActive > 0 && frames < 5000) {
        f.engine->Tick();
        ++frames;
        if (int l = load(); l > most) {
            most = l;
            busiest = frames;
        }
    }
    for (auto _ : bench) {
        // Back to the frame before the busiest one; then the busiest frame is timed.
        bench.PauseTiming();
        GameRandom().SetState(1);
        f.Start(waza);
        for (int i = 0; i + 1 < busiest; ++i) f.engine->Tick();
        bench.ResumeTiming();
        benchmark::DoNotOptimize(f.engine->Frame());
        benchmark::ClobberMemory();
    }
    bench.counters["phase_frames"] = frames;
    bench.counters["busiest_frame"] = busiest;
    bench.counters["particle_passes"] = most;
}
BENCHMARK(BM_TechniquePhaseFrame)
    ->Arg(28)
    ->Arg(136)
    ->Arg(12)
    ->Arg(103)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace valdane
