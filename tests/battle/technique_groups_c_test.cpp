// Technique groups 48..70 on two deployed troops of 500: every technique's phase runs to its
// end, strikes where its group strikes (and its strikes reach the opponent, from either side),
// uses the flash, the attrition, the particle count, the start focus and the camera steps its
// group has, and the morale techniques raise morale once per particle group per period.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "battle/technique_groups.h"
#include "battle_world.h"

namespace valdane::testing {
namespace {

// The context a group step gets, over a real battle state and its rules, recording what the
// step asked for.
class CRecordingContext final : public ITechniqueContext {
  public:
    // The rules are held by reference, so they must outlive the context; the fixture declares the
    // context after the rules, which destroys it first. Frame and particle counters start at 0, so
    // one context serves one run of one technique.
    CRecordingContext(CBattleRules& rules, int id, int side)
        : m_Rules(rules), m_Id(id), m_Side(side) {}

    BattleState& State() override { return m_Rules.State(); }
    int Id() const override { return m_Id; }
    int Side() const override { return m_Side; }
    int Opponent() const override { return 1 - m_Side; }
    // The pointer goes into a fixed array of kTechniqueParticles entries that is never resized, so
    // it stays valid for the whole run. The count is kept apart from it and handed out by
    // reference, so prepare and step can change how many entries are in use.
    CParticle* Particles() override { return m_Particles.data(); }
    int& Count() override { return m_Count; }
    int Frame() const override { return m_Frame; }
    // Averages the middles of the opponent's figures that are neither gone nor in the blown-away
    // frames. Each figure's projected corner is moved by half a soldier frame before it is summed,
    // so the result is a centre and not a corner.
    CPoint TargetCentre() override {
        BattleState& st = State();
        long long sx = 0, sy = 0, n = 0;
        for (int i = 0; i < Target().m_UnitCount; ++i) {
            const BattleUnit& u = Target().m_Units[static_cast<size_t>(i)];
            if (u.gone || u.firstFrame >= kBlownFirst) continue;
            CPoint e = st.ScreenToEffect(st.Project(u.x, u.y));
            sx += e.x + kSoldierFrameWidth / 2;
            sy += e.y + kSoldierFrameHeight / 2;
            ++n;
        }
        // With nobody standing there is nothing to divide by, so a fixed point is returned. It is
        // not mirrored, so both sides get the same one.
        if (n == 0) return {-930, -380};
        CPoint c{static_cast<int>(sx / n), static_cast<int>(sy / n)};
        // A side 0 caster sees the field turned by half a turn: a centre at (100, 50) becomes
        // (540, 430). Side 1 gets the point as it is.
        return m_Side == 0 ? CPoint{640 - c.x, 480 - c.y} : c;
    }
    // Losses are measured as the drop in m_Remaining around the call, so a strike that hits nobody
    // adds 0 to struck but still counts in strikes. The centre is stored as the step gave it, in
    // the caster's view, which is what the aiming test compares.
    int Strike(CPoint centre, CPoint half) override {
        BattleSide& target = Target();
        int before = target.m_Remaining;
        m_Rules.TechniqueStrike(Opponent(), centre, half);
        ++strikes;
        centres.push_back(centre);
        struck += before - target.m_Remaining;
        return before - target.m_Remaining;
    }
    // The request is noted but no soldier is taken, so struck holds the losses of strikes alone.
    void Attrition(int n) override { attrition.push_back(n); }
    void AddSoldier() override { ++added; }
    void RaiseCasterMorale() override { ++raisedNow; }
    // One counter serves two checks: a sound in 0..3 adds 1 and one outside adds 1000. A run with
    // 12 good sounds ends at 12, and a single bad one lifts it to at least 1000. This holds while
    // a run plays fewer than 1000 sounds.
    void PlaySound(int k, bool) override { sounds += k >= 0 && k < 4 ? 1 : 1000; }
    void StopSound(int) override {}
    BattleFlash& Flash() override { return State().m_Flash; }
    // A fixed sheet of 32 frames of 64 by 64 lets the steps run without loading any art.
    int SheetFrames(int) const override { return 32; }
    CPoint SheetFrameSize(int, int) const override { return {64, 64}; }
    // The namespace must be spelled out, because a plain Rand() here would find this method and
    // call itself without end.
    int Rand() override { return valdane::Rand(); }

    void NextFrame() { ++m_Frame; }

    int strikes = 0;
    int struck = 0;
    std::vector<CPoint> centres;
    int added = 0;
    // Run sets this back to 0 before each step, so it holds the raises of a single frame, unlike
    // the other counters, which grow over the whole run.
    int raisedNow = 0;
    int sounds = 0;
    std::vector<int> attrition;

  private:
    CBattleRules& m_Rules;
    int m_Id;
    int m_Side;
    std::array<CParticle, kTechniqueParticles> m_Particles{};
    int m_Count = 0;
    int m_Frame = 0;
};

// None means no step pans, and Forward means each pan is exactly (-32, -16). Moving asks just for
// some pan, with no check of its direction.
enum class ECamera { None, Forward, Moving };
// A marker, not a position: a row that holds it skips the focus check.
constexpr CPoint kAnyFocus{-99999, -99999};

struct CGroupCase {
    int group;
    std::vector<int> ids;
    int particles;  // 0: varies by technique
    CPoint focus;   // kAnyFocus: varies
    ECamera camera;
    bool strikes;
    // Zero is a real expectation here, that the step makes no attrition call at all, whereas a
    // zero in particles merely drops the exact comparison and leaves the range check in force.
    int attrition;  // n passed every frame; 0: never called
    bool flash;
};

// The ids of a group need not be adjacent: group 56 has 97 and 121, group 62 has 118..120 and
// 139..141. Run finds the group through TechniqueGroup, and the first test asserts that it agrees
// with the row.
const std::vector<CGroupCase>& Cases() {
    static const std::vector<CGroupCase> kCases = {
        {48, {88}, 3, kAnyFocus, ECamera::None, true, 1, true},
        {49, {89, 90}, 0, kAnyFocus, ECamera::None, true, 2, true},
        {50, {91}, 18, {640, 480}, ECamera::Forward, true, 1, true},
        {51, {92}, 21, {640, 480}, ECamera::Forward, true, 1, false},
        {52, {93}, 8, kAnyFocus, ECamera::None, true, 1, true},
        {53, {94}, 13, {320, 240}, ECamera::Forward, true, 1, false},
        {54, {95}, 12, kAnyFocus, ECamera::None, true, 2, true},
        {55, {96}, 20, {320, 240}, ECamera::Forward, true, 1, true},
        {56, {97, 121}, 24, kAnyFocus, ECamera::None, false, 1, true},
        {57, {98, 99, 100, 101, 102, 103}, 48, kAnyFocus, ECamera::Moving, true, 0, true},
        {58, {104, 105, 106, 107}, 0, kAnyFocus, ECamera::Moving, false, 0, false},
        {59, {108, 109, 110}, 0, kAnyFocus, ECamera::Moving, false, 0, false},
        {60, {111, 112, 113}, 0, kAnyFocus, ECamera::Moving, false, 0, false},
        {61, {114, 115, 116, 117}, 0, kAnyFocus, ECamera::Moving, false, 0, false},
        {62, {118, 119, 120, 139, 140, 141}, 24, kAnyFocus, ECamera::None, false, 0, true},
        {63, {122}, 24, kAnyFocus, ECamera::None, false, 0, true},
        {64, {123, 124, 125}, 0, kAnyFocus, ECamera::None, false, 0, true},
        {68, {143}, 17, kAnyFocus, ECamera::None, true, 2, true},
        {69, {145}, 8, {640, 480}, ECamera::Moving, true, 1, true},
        {70, {146}, 51, kAnyFocus, ECamera::Moving, true, 1, true},
    };
    return kCases;
}

struct CRun {
    int frames = -1;  // -1: not finished within the limit
    int count = 0;
    CPoint focus;
    // Stays true when nothing pans at all, so it says something only together with panned.
    bool forwardOnly = true;  // every pan was (-32, -16)
    bool panned = false;
    bool flashed = false;
    int maxRaisePerFrame = 0;
    std::vector<int> raiseFrames;
    // Borrowed from the fixture: the next call of Run replaces the context and leaves this pointer
    // dangling.
    CRecordingContext* ctx = nullptr;
};

class TechniqueGroupsCTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.AddWarrior(1, 500);
        world.AddWarrior(2, 500);
    }

    // Builds a fresh battle, deploys both troops, then calls prepare once and step until it
    // reports the end or the limit is reached. A technique whose group lacks either function
    // returns early with frames still -1, which fails the frame checks of the tests.
    CRun Run(int id, int side, bool opponentGone = false) {
        constexpr int kLimit = 2000;
        // Lives to the end of the function, so deployment and animation draw from the same seeded
        // sequence in each call and the results do not depend on which technique ran before.
        CRandomScope random(7);
        records = std::make_unique<CBattleRecords>(world.Records());
        state = std::make_unique<BattleState>();
        rules = std::make_unique<CBattleRules>(*state, *records, nullptr);
        rules->SetWarrior(0, 1);
        rules->SetWarrior(1, 2);
        rules->SetTactic(0, Tactic::Attack, 1);
        rules->SetTactic(1, Tactic::Attack, 1);
        rules->Start();
        rules->DeploySoldiers(0);
        rules->DeploySoldiers(1);
        // The figures are marked gone after deployment while m_Remaining keeps its value, so any
        // loss a strike still caused would show in struck. TargetCentre takes its empty branch in
        // such a run.
        if (opponentGone)
            for (BattleUnit& u : state->m_Side[static_cast<size_t>(1 - side)].m_Units) u.gone = 1;
        state->m_WazaOrder[0] = side;
        state->m_WazaPhase = 0;
        state->m_Side[static_cast<size_t>(side)].m_WazaId = id;
        state->m_Side[static_cast<size_t>(side)].m_WazaFocus = state->MeleeView();

        context = std::make_unique<CRecordingContext>(*rules, id, side);
        CRun run;
        run.ctx = context.get();
        const CTechniqueGroup& g = table.Get(TechniqueGroup(id));
        if (!g.prepare || !g.step) return run;
        g.prepare(*context);
        // Count and focus are read between prepare and the first step, because the steps may
        // change the count and the pans move the focus.
        run.count = context->Count();
        run.focus = context->Focus();
        for (int f = 0; f < kLimit; ++f) {
            context->raisedNow = 0;
            CGroupStep step = g.step(*context);
            if (context->raisedNow > 0) run.raiseFrames.push_back(f);
            run.maxRaisePerFrame = std::max(run.maxRaisePerFrame, context->raisedNow);
            // Sampled after each step and kept once seen, since the flash may be over again before
            // the phase ends.
            run.flashed = run.flashed || state->m_Flash.mode != 0;
            if (step.camera != CPoint{}) {
                run.panned = true;
                run.forwardOnly = run.forwardOnly && step.camera == CPoint{-32, -16};
            }
            // The pan and the frame advance come after the step, so the first step sees frame 0
            // and the unpanned focus. Both are also applied for the last step, before the loop is
            // left.
            context->Focus().x += step.camera.x;
            context->Focus().y += step.camera.y;
            context->NextFrame();
            if (step.finished) {
                // Frames are counted from 0, so a phase that finishes at f = 10 took 11 frames,
                // the shortest that passes the tests' check for more than 10.
                run.frames = f + 1;
                break;
            }
        }
        return run;
    }

    CBattleWorld world;
    CTechniqueGroupTable table;
    std::unique_ptr<CBattleRecords> records;
    std::unique_ptr<BattleState> state;
    std::unique_ptr<CBattleRules> rules;
    std::unique_ptr<CRecordingContext> context;
};

TEST_F(TechniqueGroupsCTest, EveryTechniqueRunsItsGroupToTheEnd) {
    for (const CGroupCase& c : Cases()) {
        for (int id : c.ids) {
            SCOPED_TRACE("technique " + std::to_string(id));
            ASSERT_EQ(TechniqueGroup(id), c.group);
            CRun run = Run(id, 1);
            const CRecordingContext& ctx = *run.ctx;
            ASSERT_GT(run.frames, 10) << "the phase does not end, or ends at once";
            EXPECT_GT(run.count, 0);
            EXPECT_LE(run.count, kTechniqueParticles);
            if (c.particles) {
                EXPECT_EQ(run.count, c.particles);
            }
            if (c.focus != kAnyFocus) {
                EXPECT_EQ(run.focus, c.focus);
            }
            EXPECT_EQ(run.panned, c.camera != ECamera::None);
            if (c.camera == ECamera::Forward) {
                EXPECT_TRUE(run.forwardOnly);
            }
            // A striking group must cost the opponent figures, since strikes that land beside the
            // troop would still be counted as calls. For the other groups even a single call is an
            // error.
            if (c.strikes) {
                EXPECT_GT(ctx.struck, 0) << "its strikes miss the opponent's troop";
            } else {
                EXPECT_EQ(ctx.strikes, 0);
            }
            if (c.attrition) {
                // One call per frame, the last frame included: a phase of 200 frames must leave
                // 200 entries, each equal to the row's n.
                EXPECT_EQ(ctx.attrition.size(), static_cast<size_t>(run.frames));
                for (int n : ctx.attrition) EXPECT_EQ(n, c.attrition);
            } else {
                EXPECT_TRUE(ctx.attrition.empty());
            }
            EXPECT_EQ(run.flashed, c.flash);
            EXPECT_GT(ctx.sounds, 0);
            EXPECT_LT(ctx.sounds, 1000) << "a sound outside 0..3";
            EXPECT_EQ(ctx.added, 0) << "the engine adds the soldiers, not the animation";
        }
    }
}

// The animations are authored for side 1; for a side 0 caster everything is mirrored. The
// chain lightning and the pillars land on figures: each of their strikes is centred on one of
// the opponent's figures as the caster sees it, from either side.
TEST_F(TechniqueGroupsCTest, AimedStrikesLandOnOpponentFiguresFromEitherSide) {
    for (int side : {0, 1}) {
        for (int id : {88, 89, 90}) {
            SCOPED_TRACE("technique " + std::to_string(id) + " side " + std::to_string(side));
            ASSERT_GT(Run(id, side).frames, 0);
            // Built after the run from all units, the gone ones included, because a figure that an
            // early strike removed must still match the centre aimed at it. The comparison is
            // exact, so it relies on the units keeping their x and y through the phase.
            std::set<std::pair<int, int>> figures;
            const BattleSide& target = state->m_Side[static_cast<size_t>(1 - side)];
            for (int i = 0; i < target.m_UnitCount; ++i) {
                const BattleUnit& u = target.m_Units[static_cast<size_t>(i)];
                CPoint e = state->ScreenToEffect(state->Project(u.x, u.y));
                // The corner is mirrored first and the half frame added afterwards. Swapping the
                // two would move each point by a whole soldier frame, and no centre would match.
                if (side == 0) e = {640 - e.x, 480 - e.y};
                figures.insert({e.x + kSoldierFrameWidth / 2, e.y + kSoldierFrameHeight / 2});
            }
            ASSERT_FALSE(context->centres.empty());
            for (CPoint c : context->centres) EXPECT_EQ(figures.count({c.x, c.y}), 1u);
            EXPECT_GT(context->struck, 0);
        }
    }
    // These do not have to land exactly on a figure, so hitting somebody is enough. Their side 1
    // runs are covered by the first test.
    for (int id : {93, 95, 98, 103, 143, 146}) {
        SCOPED_TRACE("technique " + std::to_string(id) + " side 0");
        ASSERT_GT(Run(id, 0).frames, 0);
        EXPECT_GT(context->struck, 0);
    }
}

// An earlier phase may have blown the whole opponent away: the animations that aim at figures
// still run to their end.
TEST_F(TechniqueGroupsCTest, EveryTechniqueEndsWithNoOpponentFigureStanding) {
    for (const CGroupCase& c : Cases()) {
        for (int id : c.ids) {
            SCOPED_TRACE("technique " + std::to_string(id));
            CRun run = Run(id, 1, true);
            EXPECT_GT(run.frames, 10);
            EXPECT_EQ(run.ctx->struck, 0);
        }
    }
}

// 104..107 raise the caster's morale once per particle group that is up, on the frames of
// their period 8 x (107 - id) + 1: three groups for 105 and 107, one for the others.
TEST_F(TechniqueGroupsCTest, MoraleRisesOncePerGroupEveryPeriod) {
    struct CCase {
        int id, groups;
    };
    for (CCase c : {CCase{104, 1}, CCase{105, 3}, CCase{106, 1}, CCase{107, 3}}) {
        SCOPED_TRACE("technique " + std::to_string(c.id));
        CRun run = Run(c.id, 1);
        // The periods come to 25, 17, 9 and 1 frames for 104 to 107, so 104 may raise on frames 0,
        // 25, 50 and so on. For 107 each frame qualifies, which leaves the group count as its real
        // check.
        int period = 8 * (107 - c.id) + 1;
        ASSERT_FALSE(run.raiseFrames.empty());
        EXPECT_EQ(run.maxRaisePerFrame, c.groups);
        for (int f : run.raiseFrames) EXPECT_EQ(f % period, 0) << "frame " << f;
    }
    // The first techniques of groups 59, 60 and 61 stand for the neighbouring groups, which leave
    // morale alone.
    for (int id : {108, 111, 114}) EXPECT_TRUE(Run(id, 1).raiseFrames.empty());
}

}  // namespace
}  // namespace valdane::testing
