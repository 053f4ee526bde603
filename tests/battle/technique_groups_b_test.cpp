// The animations of technique groups 24..47 played through a recording context: each runs
// to its end, keeps the particle count, start focus, camera step, strike sizes, attrition and
// flash its technique has, and its strikes land on the opponent's troop, whichever side casts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/technique_groups.h"

namespace valdane {
namespace {

constexpr int kAny = -1;  // "varies" or "computed"

struct CGroupCase {
    int id;
    int count;                 // particles, kAny when it varies
    CPoint focus;              // start focus, {kAny, kAny} when it varies
    CPoint camera;             // fixed step; {0, 0}: no pan; {kAny, kAny}: follows a particle
    std::vector<CPoint> half;  // the strike half-sizes the table fixes
    bool computedStrikes;      // other strikes follow the animation
    int attrition;             // 0: none
    bool flash;
    int images;  // effect sheets the technique has
};

const CPoint kVaries{kAny, kAny};
const CPoint kNoPan{0, 0};
const CPoint kFollows{kAny, kAny};

const CGroupCase kCases[] = {
    {52, 30, {640, 480}, kFollows, {{64, 64}}, false, 1, false, 1},
    {53, kAny, {320, 240}, kFollows, {{80, 60}}, false, 0, true, 2},
    {54, kAny, {320, 240}, kFollows, {{80, 60}}, false, 0, true, 2},
    {55, kAny, {320, 240}, kFollows, {{80, 60}}, false, 0, true, 2},
    {56, 20, kVaries, kFollows, {{240, 120}}, false, 1, true, 2},
    {57, 20, kVaries, kFollows, {{240, 120}}, false, 1, true, 2},
    {58, 20, kVaries, kFollows, {{240, 120}}, false, 1, true, 2},
    {144, kAny, kVaries, kFollows, {{240, 120}}, false, 1, true, 2},
    {59, 16, kVaries, kNoPan, {{80, 80}}, true, 1, false, 4},
    {60, 30, {640, 480}, kFollows, {{120, 120}}, false, 1, true, 1},
    {61, 10, kVaries, kNoPan, {}, true, 1, true, 3},
    {138, 10, kVaries, kNoPan, {}, true, 2, true, 3},
    {64, 8, {640, 480}, {-32, -16}, {{360, 420}}, false, 1, false, 2},
    {65, 24, kVaries, kNoPan, {{384, 384}, {180, 180}}, false, 1, true, 2},
    {66, 16, kVaries, kNoPan, {{160, 160}}, true, 1, true, 1},
    {67, 12, {640, 480}, {-32, -16}, {{160, 160}}, false, 1, true, 2},
    {68, 16, {640, 480}, kFollows, {{120, 180}}, true, 1, true, 3},
    {70, 20, {640, 480}, kFollows, {{240, 240}}, true, 1, true, 2},
    {71, 20, {640, 480}, kFollows, {{240, 240}}, true, 1, true, 2},
    {72, 11, {720, 480}, {-32, -16}, {{80, 80}}, true, 1, true, 3},
    {73, 17, {640, 480}, {-32, -16}, {}, true, 1, true, 3},
    {74, 16, {640, 480}, {-24, -12}, {{68, 80}}, false, 1, true, 1},
    {75, 12, {640, 480}, {-32, -16}, {{68, 80}}, false, 1, true, 1},
    {76, 16, {720, 480}, kFollows, {{160, 160}}, false, 1, true, 1},
    {137, 16, {720, 480}, kFollows, {{160, 160}}, false, 1, true, 1},
    {77, 20, {720, 480}, kFollows, {{160, 160}}, false, 1, true, 1},
    {86, 20, {720, 480}, kFollows, {{160, 160}}, false, 1, true, 1},
    {78, 26, {720, 480}, kFollows, {{160, 160}}, true, 1, true, 2},
    {79, 22, {320, 240}, kFollows, {{160, 120}, {200, 240}}, false, 1, false, 3},
    {80, 12, {320, 240}, {-32, -16}, {{200, 200}}, false, 1, false, 1},
    {81, 12, kVaries, kNoPan, {}, true, 2, true, 2},
    {82, 12, {640, 480}, kFollows, {{180, 120}}, true, 1, true, 2},
    {87, 26, {720, 480}, kFollows, {{160, 160}, {200, 240}}, false, 1, true, 2},
};

struct CStrikeRecord {
    int frame;
    CPoint centre, half;
    bool onTroop;  // the rectangle holds a standing figure of the opponent
};

// A context over a field battle of two full troops in dense files, recording what the group
// asks for. Strikes only record: no figure falls, so the aim can be judged on every frame.
class CRecordingContext final : public ITechniqueContext {
  public:
    CRecordingContext(int id, int side) : m_Id(id), m_Side(side) {
        for (int s = 0; s < 2; ++s) {
            BattleSide& bs = m_State.m_Side[static_cast<size_t>(s)];
            bs.m_UnitCount = bs.m_Remaining = kMaxUnits;
            for (int i = 0; i < kMaxUnits; ++i) {
                BattleUnit& u = bs.m_Units[static_cast<size_t>(i)];
                int x = 120 - 4 * (i / 50);
                u.x = s == 0 ? x : 319 - x;
                u.y = 2 * (i % 50);
                u.gone = 0;
                u.hp = kSoldierHp;
                if (s != side) m_Foes.push_back(m_State.ScreenToEffect(m_State.Project(u.x, u.y)));
            }
        }
    }

    BattleState& State() override { return m_State; }
    int Id() const override { return m_Id; }
    int Side() const override { return m_Side; }
    int Opponent() const override { return 1 - m_Side; }
    CParticle* Particles() override { return m_Particles.data(); }
    int& Count() override { return m_Count; }
    // The middle of the opponent's pictures, seen from the caster.
    CPoint TargetCentre() override {
        if (centre) return *centre;
        long long sx = 0, sy = 0;
        for (CPoint e : m_Foes) {
            sx += e.x + kSoldierFrameWidth / 2;
            sy += e.y + kSoldierFrameHeight / 2;
        }
        auto n = static_cast<long long>(m_Foes.size());
        CPoint c{static_cast<int>(sx / n), static_cast<int>(sy / n)};
        return m_Side == 0 ? CPoint{640 - c.x, 480 - c.y} : c;
    }
    int Frame() const override { return m_Frame; }
    int Strike(CPoint centre, CPoint half) override {
        // Seen from the opponent's real place on the field: a side 0 caster is mirrored.
        CPoint c = m_Side == 0 ? CPoint{640 - centre.x, 480 - centre.y} : centre;
        bool on = false;
        for (CPoint e : m_Foes) {
            if (std::abs(e.x - c.x) < half.x && std::abs(e.y - c.y) < half.y) on = true;
        }
        strikes.push_back({m_Frame, centre, half, on});
        return 0;
    }
    void Attrition(int n) override { attrition.emplace_back(m_Frame, n); }
    void AddSoldier() override { ++added; }
    void RaiseCasterMorale() override { ++raised; }
    void PlaySound(int k, bool) override { sounds.insert(k); }
    void StopSound(int) override {}
    BattleFlash& Flash() override { return m_Flash; }
    int SheetFrames(int) const override { return 6; }
    CPoint SheetFrameSize(int, int) const override { return {96, 96}; }
    int Rand() override {
        m_Seed = m_Seed * 1103515245u + 12345u;
        return static_cast<int>((m_Seed >> 16) & 0x7FFF);
    }

    void NextFrame() {
        ++m_Frame;
        if (m_Flash.mode != 0) flashed = true;
    }

    std::optional<CPoint> centre;  // replaces the troop's middle
    std::vector<CStrikeRecord> strikes;
    std::vector<std::pair<int, int>> attrition;  // (frame, n)
    std::set<int> sounds;
    int added = 0, raised = 0;
    bool flashed = false;

  private:
    BattleState m_State;
    int m_Id, m_Side;
    std::array<CParticle, kTechniqueParticles> m_Particles{};
    int m_Count = 0;
    int m_Frame = 0;
    BattleFlash m_Flash;
    std::vector<CPoint> m_Foes;  // the opponent's figures in effect space
    unsigned m_Seed = 12345;
};

TEST(TechniqueGroupsBTest, EveryTechniquePlaysToItsEndAsItsGroupSays) {
    CTechniqueGroupTable table;
    for (const CGroupCase& c : kCases) {
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE("technique " + std::to_string(c.id) + ", cast by side " +
                         std::to_string(side));
            const CTechniqueGroup& g = table.Get(TechniqueGroup(c.id));
            ASSERT_NE(g.prepare, nullptr);
            ASSERT_NE(g.step, nullptr);
            CRecordingContext ctx(c.id, side);
            ctx.Focus() = ctx.State().MeleeView();
            g.prepare(ctx);
            if (c.count != kAny) {
                EXPECT_EQ(ctx.Count(), c.count);
            }
            EXPECT_GT(ctx.Count(), 0);
            EXPECT_LE(ctx.Count(), kTechniqueParticles);
            if (c.focus.x != kAny) {
                EXPECT_TRUE(ctx.Focus() == c.focus);
            }

            int frames = 0;
            bool panned = false, finished = false;
            while (!finished && frames < 500) {
                CGroupStep step = g.step(ctx);
                for (int i = 0; i < ctx.Count(); ++i)
                    ASSERT_LT(ctx.P(i).image, c.images) << "particle " << i;
                if (step.camera.x != 0 || step.camera.y != 0) {
                    panned = true;
                    if (c.camera.x != kAny) {
                        EXPECT_TRUE(step.camera == c.camera) << frames;
                    }
                }
                ctx.Focus().x += step.camera.x;
                ctx.Focus().y += step.camera.y;
                finished = step.finished;
                ctx.NextFrame();
                ++frames;
            }
            EXPECT_TRUE(finished) << "still playing after " << frames << " frames";
            EXPECT_GT(frames, 20);
            EXPECT_EQ(panned, !(c.camera == kNoPan));

            ASSERT_FALSE(ctx.strikes.empty());
            std::set<std::pair<int, int>> sizes;
            int onTroop = 0;
            for (const CStrikeRecord& s : ctx.strikes) {
                sizes.insert({s.half.x, s.half.y});
                onTroop += s.onTroop;
            }
            for (CPoint h : c.half) EXPECT_EQ(sizes.count({h.x, h.y}), 1u) << h.x << "x" << h.y;
            if (!c.computedStrikes) {
                EXPECT_EQ(sizes.size(), c.half.size());
            }
            EXPECT_GT(onTroop * 4, static_cast<int>(ctx.strikes.size()))
                << "most strikes miss the opponent's troop";

            if (c.attrition == 0) {
                EXPECT_TRUE(ctx.attrition.empty());
            } else {
                ASSERT_EQ(static_cast<int>(ctx.attrition.size()), frames);
                for (int f = 0; f < frames; ++f)
                    EXPECT_EQ(ctx.attrition[static_cast<size_t>(f)],
                              std::make_pair(f, c.attrition));
            }
            EXPECT_EQ(ctx.flashed, c.flash);
            EXPECT_FALSE(ctx.sounds.empty());
            EXPECT_EQ(ctx.added + ctx.raised, 0);
        }
    }
}

// The middle of the troop can lie beyond where flights leave the field (only the last ranks
// still stand): what waits for a flight to arrive there starts anyway, and the phase ends.
TEST(TechniqueGroupsBTest, ATargetBeyondTheFlightsStillEnds) {
    CTechniqueGroupTable table;
    for (const CGroupCase& c : kCases) {
        SCOPED_TRACE("technique " + std::to_string(c.id));
        CRecordingContext ctx(c.id, 1);
        ctx.centre = CPoint{-2600, -1260};
        const CTechniqueGroup& g = table.Get(TechniqueGroup(c.id));
        g.prepare(ctx);
        int frames = 0;
        while (!g.step(ctx).finished && frames < 500) {
            ctx.NextFrame();
            ++frames;
        }
        EXPECT_LT(frames, 300);
    }
}

// Techniques of one group that the table tells apart animate differently.
TEST(TechniqueGroupsBTest, TechniquesOfAGroupDiffer) {
    CTechniqueGroupTable table;
    auto particles = [&](int id) {
        CRecordingContext ctx(id, 1);
        table.Get(TechniqueGroup(id)).prepare(ctx);
        return ctx.Count();
    };
    EXPECT_LT(particles(53), particles(54));
    EXPECT_LT(particles(54), particles(55));
    EXPECT_EQ(particles(144), 40);

    auto strikes = [&](int id) {
        CRecordingContext ctx(id, 1);
        const CTechniqueGroup& g = table.Get(TechniqueGroup(id));
        g.prepare(ctx);
        for (int f = 0; f < 500 && !g.step(ctx).finished; ++f) ctx.NextFrame();
        std::vector<std::pair<int, int>> at;
        for (const CStrikeRecord& s : ctx.strikes) at.emplace_back(s.centre.x, s.centre.y);
        return at;
    };
    EXPECT_NE(strikes(56), strikes(57));
    EXPECT_NE(strikes(57), strikes(58));
    EXPECT_NE(strikes(61), strikes(138));
    EXPECT_NE(strikes(70), strikes(71));
}

}  // namespace
}  // namespace valdane
