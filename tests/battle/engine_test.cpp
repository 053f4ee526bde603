/*
 * Plays battles through CBattleEngine and checks the order of technique phases, camera moves,
 * castle walls, the dragon's end and the use of the random generator. A CBattleWorld supplies the
 * warriors and builds the engine, Enter starts the battle and plays its first frame, and Tick or
 * RunToEnd carries it on. Results are read from State, or from Leave when the battle is over. The
 * phase tests share CPhaseBattle, whose recording host keeps the announced events, so an expected
 * course is a list of names. A CRandomScope with a fixed seed precedes each battle, because the
 * battle draws from one shared generator.
 */
#include <gtest/gtest.h>

#include "battle_world.h"

namespace valdane {
namespace {

using testing::CBattleWorld;
using testing::CEveryImage;
using testing::CRecordingHost;
using testing::CScriptedEffects;
using testing::RunToEnd;

using Names = std::vector<std::string>;

// The name is compared first, so nth counts down on matching events and not on the others: with
// nth 1 the first match lowers it to 0 and the second is returned. If no event fits, the test is
// marked as failed but goes on with a default point.
CPoint EventCamera(const CRecordingHost& host, const std::string& what, int nth = 0) {
    for (const auto& e : host.events)
        if (e.what == what && nth-- == 0) return e.camera;
    ADD_FAILURE() << "no event " << what;
    return {};
}

struct CPhaseBattle {
    // Declared before the engine built from it, so that it is constructed earlier and destroyed
    // later.
    CBattleWorld world;
    std::unique_ptr<CBattleEngine> engine;
    CScriptedEffects effects;
    std::unique_ptr<CRecordingHost> host;

    // Two troops of 200; each side listed unleashes technique 1 (side 0) or 2 (side 1).
    explicit CPhaseBattle(std::initializer_list<int> wazaSides,
                          BattleKind kind = BattleKind::FieldBattle) {
        // A full gauge of 160 covers the 55 points that slot 1 costs, so either side can unleash
        // its technique.
        world.AddWarrior(1, 200).m_WazaAwake = 160;
        world.AddWarrior(2, 200).m_WazaAwake = 160;
        world.AddWarrior(290, 400);
        world.AddMazic(1);
        world.AddMazic(2);
        // Warrior 290 replaces warrior 1 as side 0 in a dragon battle. Warrior 2 is side 1 in both
        // cases.
        engine = kind == BattleKind::DragonBattle ? world.Engine(kind, 290, 2)
                                                  : world.Engine(kind, 1, 2);
        for (int side : wazaSides) {
            engine->SetTactic(side, Tactic::SpecialWaza, 1);
            // Side 0 gets technique 1 and side 1 technique 2, the two records added above. The
            // last argument is the slot, which sets the cost.
            engine->SetWaza(side, side + 1, 1);
        }
        // The recorder is given the address of the engine's state, so the engine must exist first.
        // Effects and host are passed as pointers, which lets a test still change their settings
        // between construction and Enter.
        host = std::make_unique<CRecordingHost>(&engine->State());
        engine->SetHost(host.get());
        engine->SetEffects(&effects);
    }
    void Run() {
        engine->Enter();
        // ASSERT_GE leaves Run and not the calling test, so after a failure here the caller's own
        // checks still run.
        ASSERT_GE(RunToEnd(*engine), 0);
    }
    // The view expected during a side's phase. Side 1 uses the scripted focus as it stands, side 0
    // has it mirrored through the 640 by 480 screen: a focus of (300, 200) becomes (340, 280).
    CPoint Camera(int side) const {
        CPoint f = effects.focus[side];
        return side == 0 ? CPoint{640 - f.x, 480 - f.y} : f;
    }
};

TEST(PhaseTest, NoTechniqueGoesStraightToTheMelee) {
    CRandomScope scope(1);
    CPhaseBattle b({});
    b.engine->Enter();
    EXPECT_EQ(b.host->Names(), Names{"melee"});
    // Enter has played one frame before any Tick.
    EXPECT_EQ(b.engine->FrameCount(), 1);
    // The first frame already moved the troops: side 0's first figure stood at x = 120.
    EXPECT_EQ(b.engine->State().m_Side[0].m_Units[0].x, 121);
    EXPECT_TRUE(b.effects.prepared.empty());
}

TEST(PhaseTest, BothSidesInTurn) {
    for (std::uint32_t seed : {1u, 3u}) {
        CRandomScope scope(seed);
        CPhaseBattle b({0, 1});
        b.Run();
        // The order is drawn at the start, so it is read from the state and the expected names are
        // built from it. This keeps the test valid whichever side a seed puts first.
        int first = b.engine->State().m_WazaOrder[0], second = 1 - first;
        EXPECT_EQ(b.host->Names(),
                  (Names{"shout" + std::to_string(first), "wait", "arrive",
                         "shout" + std::to_string(second), "wait", "arrive", "melee"}));
        EXPECT_EQ(EventCamera(*b.host, "shout", 0), b.Camera(first));
        // After the first phase the camera pans to the second side's focus, after the second
        // to the melee view.
        EXPECT_EQ(EventCamera(*b.host, "arrive", 0), b.Camera(second));
        EXPECT_EQ(EventCamera(*b.host, "arrive", 1), (CPoint{320, 240}));
        // Steps equal to the scripted length mean that the effect ran to its end once, with no
        // step repeated or added.
        EXPECT_EQ(b.effects.steps[0], b.effects.length);
        EXPECT_EQ(b.effects.steps[1], b.effects.length);
        // The phase number indexes the two entries of m_WazaOrder, so 2 means that both have been
        // played.
        EXPECT_EQ(b.engine->State().m_WazaPhase, 2);
    }
}

TEST(PhaseTest, LonePhasePansToTheMeleeView) {
    for (int side : {0, 1}) {
        CRandomScope scope(2);
        CPhaseBattle b({side});
        b.Run();
        EXPECT_EQ(b.host->Names(),
                  (Names{"shout" + std::to_string(side), "wait", "arrive", "melee"}));
        EXPECT_EQ(EventCamera(*b.host, "shout"), b.Camera(side));
        // A lone technique has no second focus to pan to, so its single arrival is already the
        // melee view.
        EXPECT_EQ(EventCamera(*b.host, "arrive"), (CPoint{320, 240}));
        EXPECT_EQ(b.effects.steps[side], b.effects.length);
    }
}

TEST(PhaseTest, SecondPhaseSkippedWithoutTroops) {
    CRandomScope scope(1);
    CPhaseBattle b({0, 1});
    // The soldier record is changed after the engine was built and still takes effect. Index 0 is
    // the resistance used against these techniques.
    b.world.soldiers.Find(14)->m_Resist[0] = -1;  // every strike hits
    b.effects.strike = true;
    b.Run();
    int first = b.engine->State().m_WazaOrder[0], second = 1 - first;
    // The first technique fells all 200 figures of the other side. That side's phase is then
    // dropped: there is no second shout, its effect takes no step, and the one arrival leads to
    // the melee.
    EXPECT_EQ(b.engine->State().m_Side[static_cast<size_t>(second)].m_Remaining, 0);
    EXPECT_EQ(b.host->Names(), (Names{"shout" + std::to_string(first), "wait", "arrive", "melee"}));
    EXPECT_EQ(b.effects.steps[second], 0);
}

TEST(PhaseTest, UnusableTechniqueEndsAtOnce) {
    CRandomScope scope(1);
    CPhaseBattle b({1});
    // A terrain value of 0 makes technique 2 unusable on terrain 3, which is set on the next line.
    b.world.mazics.Find(2)->m_Terrain[3] = 0;
    b.engine->SetTerrain(3);
    b.engine->Enter();
    b.engine->Tick();
    const BattleState& st = b.engine->State();
    // After Enter and a single Tick the phase is already ending, without one effect step. The
    // shout, the wait and the arrival are still played, as the names below show.
    EXPECT_EQ(st.m_WazaEnding, 20);
    EXPECT_EQ(st.m_WeatherLevel, -1);
    EXPECT_EQ(b.effects.steps[1], 0);
    ASSERT_GE(RunToEnd(*b.engine), 0);
    EXPECT_EQ(b.effects.steps[1], 0);
    EXPECT_EQ(b.host->Names(), (Names{"shout1", "wait", "arrive", "melee"}));
    EXPECT_EQ(st.m_Side[1].wazaGauge, 160 - 55);  // the cost stays paid
}

TEST(PhaseTest, TechniqueMovie) {
    CRandomScope scope(1);
    CPhaseBattle b({1});
    // The technique now has a movie and the host is able to play it. Both are needed for "movie1"
    // to take the place of the shout and the wait.
    b.effects.movie = 12;
    b.host->moviesWork = true;
    b.engine->Enter();
    EXPECT_TRUE(b.engine->MoviePlaying());
    EXPECT_EQ(b.host->lastMovie, 12);
    int frames = b.engine->FrameCount();
    b.engine->Tick();
    b.engine->Tick();
    EXPECT_EQ(b.engine->FrameCount(), frames);  // the ticks only poll the movie
    // The effect waits for the movie. It takes its full number of steps afterwards, which the next
    // checks confirm.
    EXPECT_EQ(b.effects.steps[1], 0);
    ASSERT_GE(RunToEnd(*b.engine), 0);
    EXPECT_EQ(b.effects.steps[1], b.effects.length);
    EXPECT_EQ(b.host->Names(), (Names{"movie1", "arrive", "melee"}));

    CPhaseBattle off({1});
    off.effects.movie = 12;
    off.host->moviesWork = true;
    // With movies switched off the phase falls back to the shout and the wait, although the
    // technique has a movie and the host could play it.
    off.engine->SetPlayMovies(false);
    off.Run();
    EXPECT_EQ(off.host->Names(), (Names{"shout1", "wait", "arrive", "melee"}));
}

// An ally's technique is played as side 1's phase, announced without a movie, after side 0's
// own when side 0 chose one.
TEST(PhaseTest, Reinforcement) {
    for (bool side0Waza : {false, true}) {
        CRandomScope scope(1);
        // Both operands name the initializer_list type because a bare braced list cannot be an
        // operand of the conditional operator.
        CPhaseBattle b(side0Waza ? std::initializer_list<int>{0} : std::initializer_list<int>{});
        b.world.AddMazic(79);
        b.effects.movie = 12;
        // Movies would work here, yet the expected names hold none: side 0's own technique is
        // shouted as well when a reinforcement is set.
        b.host->moviesWork = true;
        b.engine->SetReinforcement(1);  // technique 79
        b.Run();
        const BattleState& st = b.engine->State();
        // Side 1 chose no technique itself; the ally's id is stored in its place.
        EXPECT_EQ(st.m_Side[1].m_WazaId, 79);
        EXPECT_EQ(st.m_Reinforcement, -1);  // cleared when the battle ended
        EXPECT_EQ(b.effects.steps[1], b.effects.length);
        Names want = side0Waza
                         ? Names{"shout0", "wait", "arrive", "shout1", "wait", "arrive", "melee"}
                         : Names{"shout1", "wait", "arrive", "melee"};
        EXPECT_EQ(b.host->Names(), want);
    }
}

TEST(PhaseTest, DragonBattleTechniqueAfterTheWait) {
    CRandomScope scope(1);
    CPhaseBattle b({1}, BattleKind::DragonBattle);
    b.effects.focus[1] = {300, 200};
    b.engine->Enter();
    // A dragon battle has played two frames when Enter returns, against one in a field battle.
    EXPECT_EQ(b.engine->FrameCount(), 2);
    ASSERT_GE(RunToEnd(*b.engine), 0);
    EXPECT_EQ(b.effects.steps[1], b.effects.length);
    EXPECT_EQ(b.host->Names(), (Names{"shout1", "wait", "arrive", "melee"}));
    EXPECT_EQ(EventCamera(*b.host, "shout"), (CPoint{300, 200}));
    // The melee view of a dragon battle is (120, 80), not the (320, 240) of a field battle.
    EXPECT_EQ(EventCamera(*b.host, "arrive"), (CPoint{120, 80}));
}

TEST(CameraTest, MouseEdgeScrolling) {
    // The expected steps fit a simple rule. Sideways it is the distance beyond 199 or 440 divided
    // by 6: 199 / 6 = 33 and 99 / 6 = 16. Up and down it is the distance beyond 80 or 320 divided
    // by 4, plus 1: 80 / 4 + 1 = 21 and 159 / 4 + 1 = 40. The rows with the camera at -630 and at
    // (1270, 950) expect no movement, since the view is at its limit there.
    struct Case {
        int mx, my, camX, camY, dx, dy;
    } cases[] = {
        {199, 240, 320, 240, 0, 0},  {0, 240, 320, 240, -33, 0},  {440, 240, 320, 240, 0, 0},
        {639, 240, 320, 240, 33, 0}, {320, 79, 320, 240, 0, -1},  {320, 0, 320, 240, 0, -21},
        {320, 321, 320, 240, 0, 1},  {320, 479, 320, 240, 0, 40}, {0, 240, -630, 240, 0, 0},
        {639, 479, 1270, 950, 0, 0}, {100, 40, 0, 0, -16, -11},
    };
    for (const auto& c : cases) {
        CRandomScope scope(1);
        CPhaseBattle b({});
        b.engine->Enter();
        BattleState& st = b.engine->State();
        // Set after Enter, which plays a frame of its own; the single Frame call below is then the
        // one scroll step measured.
        st.m_Camera = {c.camX, c.camY};
        st.m_TileOffset = {10, 10};
        b.engine->OnMouseMove(c.mx, c.my);
        b.engine->Frame();
        EXPECT_EQ(st.m_Camera.x - c.camX, c.dx) << c.mx << "," << c.my;
        EXPECT_EQ(st.m_Camera.y - c.camY, c.dy) << c.mx << "," << c.my;
        // The tile offset moves with the camera but is wrapped: 10 - 33 gives -23, which WrapTile
        // has to bring back into range.
        EXPECT_EQ(st.m_TileOffset, (CPoint{WrapTile(10 + c.dx), WrapTile(10 + c.dy)}));
    }
}

TEST(CastleTest, AllWallsBrokenAtTheStart) {
    CRandomScope scope(1);
    CBattleWorld world;
    world.AddWarrior(1, 10);
    world.AddWarrior(2, 300);
    auto e = world.Engine(BattleKind::CastleAssault, 1, 2);
    e->SetWalls(0, 0, 0);
    e->Enter();
    EXPECT_EQ(RunToEnd(*e), 1);
    // Enter's frame and one more: with no wall standing the assault is over at once.
    EXPECT_EQ(e->FrameCount(), 2);
    CBattleResult r = e->Leave();
    // Side 0's counter in an assault follows the walls and not the troop of 10, so it is 0 here.
    EXPECT_EQ(r.remaining[0], 0);
    EXPECT_EQ(r.remaining[1], 300);
}

TEST(CastleTest, TimeRunsOutWithWallsStanding) {
    CRandomScope scope(1);
    CBattleWorld world;
    world.AddWarrior(1, 10);
    world.AddWarrior(2, 200, 0, 3);
    auto e = world.Engine(BattleKind::CastleAssault, 1, 2);
    // The highest strengths allowed, so that the time runs out before the first wall falls.
    e->SetWalls(9999, 9999, 9999);
    e->Enter();
    const BattleState& st = e->State();
    // The counter is the walls' sum as it stood when the last update began.
    int sumBefore = -1;
    for (int t = 0; t < 10000 && e->IsRunning(); ++t) {
        // Taken before each Tick because the counter lags one update behind the walls; after the
        // loop it holds the sum at the start of the last update.
        sumBefore = st.m_Walls[0] + st.m_Walls[1] + st.m_Walls[2];
        e->Tick();
    }
    ASSERT_FALSE(e->IsRunning());
    EXPECT_LT(st.m_TimeLeft, 0);
    EXPECT_EQ(st.m_WallIndex, 0);
    EXPECT_GT(st.m_Walls[0], 9000);
    EXPECT_GT(st.m_Side[1].m_Remaining, 0);
    // Enter's frame, the 40 frames of the opening pan, and 300 counted frames of wall fighting
    // (the assault stops on the frame that finds the time below 0).
    EXPECT_EQ(e->FrameCount(), 1 + 40 + 302);
    EXPECT_EQ(st.m_Side[0].m_Remaining, sumBefore);
}

TEST(CastleTest, WallsFallOneAfterAnother) {
    struct Case {
        int w0, w1, w2;
    } cases[] = {{5, 5, 5}, {0, 5, 5}, {0, 0, 5}, {5, 0, 5}};
    // The cases include walls already broken at the front and one broken between two standing
    // walls, and each must end with the same camera and wall index.
    for (const auto& c : cases) {
        CRandomScope scope(1);
        CBattleWorld world;
        world.AddWarrior(1, 10);
        world.AddWarrior(2, 1000, 10, 5);
        auto e = world.Engine(BattleKind::CastleAssault, 1, 2);
        e->SetWalls(c.w0, c.w1, c.w2);
        e->SetWeather(1);
        e->Enter();
        ASSERT_GE(RunToEnd(*e), 0);
        const BattleState& st = e->State();
        // One past the last wall, whose index is 2.
        EXPECT_EQ(st.m_WallIndex, 3);
        EXPECT_EQ(st.m_Walls, (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(st.m_Side[0].m_Remaining, 0);
        EXPECT_EQ(st.m_Weather, 0);
        // The camera panned 40 steps and then 30 to each further wall.
        EXPECT_EQ(st.m_Camera, (CPoint{640 - 8 * 100, 400 - 4 * 100})) << c.w0 << c.w1 << c.w2;
        // Time was left, so the assault ended through the fallen walls and not through the clock.
        EXPECT_GE(st.m_TimeLeft, 0);
    }
}

TEST(DragonTest, EndsWhenTheTroopIsGone) {
    CRandomScope scope(1);
    CBattleWorld world;
    world.AddWarrior(295, 1000, 10, 10);
    world.AddWarrior(2, 1, 0, 0);
    auto e = world.Engine(BattleKind::DragonBattle, 295, 2);
    e->Enter();
    ASSERT_GE(RunToEnd(*e), 0);
    const BattleState& st = e->State();
    // The kind fits the warrior's id less 289: 295 gives 6, and 290 gives 1 in the start tests.
    EXPECT_EQ(st.m_DragonKind, 6);
    EXPECT_EQ(st.m_Side[1].m_Remaining, 0);
    EXPECT_GT(st.Dragon().hp, 900);
    // In a dragon battle side 0's counter is the dragon's hit points, not a number of figures.
    EXPECT_EQ(st.m_Side[0].m_Remaining, st.Dragon().hp);
}

TEST(DragonTest, DragonDiesAndTheTroopMarchesOn) {
    CRandomScope scope(1);
    CBattleWorld world;
    world.AddWarrior(290, 400, 7, 6);
    world.AddWarrior(2, 1000, 10, 10);
    auto e = world.Engine(BattleKind::DragonBattle, 290, 2);
    e->Enter();
    ASSERT_GE(RunToEnd(*e), 0);
    const BattleState& st = e->State();
    EXPECT_TRUE(st.Dragon().gone);
    EXPECT_EQ(st.m_Side[0].m_Remaining, 0);
    EXPECT_EQ(st.m_DragonDying, 0);
    EXPECT_GT(st.m_Side[1].m_Remaining, 0);
    // Counted so that the checks inside the loop cannot pass merely because no figure was left to
    // look at.
    int marching = 0;
    for (int i = 0; i < st.m_Side[1].m_UnitCount; ++i) {
        const BattleUnit& u = st.m_Side[1].m_Units[static_cast<size_t>(i)];
        if (u.gone || u.hp < 1) continue;
        EXPECT_LE(u.x, 80);
        // A negative target means that the figure has no opponent and is marching.
        EXPECT_LT(u.target, 0);
        ++marching;
    }
    EXPECT_GT(marching, 0);
}

// What two runs must share to count as the same battle. The generator's state is the sharpest
// part, since it can reveal an extra draw that changed neither the length nor the losses.
struct CRunOutcome {
    int frames;
    std::uint32_t randState;
    int remaining[2];
    friend bool operator==(const CRunOutcome& a, const CRunOutcome& b) {
        return a.frames == b.frames && a.randState == b.randState &&
               a.remaining[0] == b.remaining[0] && a.remaining[1] == b.remaining[1];
    }
};

CRunOutcome RunBattle(BattleKind kind, int weather, IImageLoader* images) {
    // Each run starts from the same seed, so a difference in outcome comes from the arguments.
    CRandomScope scope(77);
    CBattleWorld world;
    world.AddWarrior(1, 300, 4, 4);
    world.AddWarrior(2, 250, 5, 3);
    world.AddWarrior(290, 300, 5, 5);
    auto e = world.Engine(kind, kind == BattleKind::DragonBattle ? 290 : 1, 2);
    if (kind == BattleKind::CastleAssault) e->SetWalls(40, 40, 40);
    // Raised after the engine was made but before Enter, which is early enough for the battle to
    // use it. The troop of 250 becomes 1000 against the dragon.
    if (kind == BattleKind::DragonBattle) world.warriors.Find(2)->m_Soldiers = 1000;
    e->SetWeather(weather);
    e->SetImageLoader(images);
    e->Enter();
    EXPECT_GE(RunToEnd(*e), 0);
    CBattleResult r = e->Leave();
    // The state is read while the scope is still alive, so it is the one in which the battle
    // ended.
    return {e->FrameCount(), GameRandom().State(), {r.remaining[0], r.remaining[1]}};
}

// Every draw the drawing makes (weather strokes, the dragon's explosions) happens whether or
// not the pictures exist, so the battle is the same battle.
TEST(DeterminismTest, SameBattleWithAndWithoutPictures) {
    struct Case {
        BattleKind kind;
        int weather;
    } cases[] = {{BattleKind::FieldBattle, 1},
                 {BattleKind::FieldBattle, 2},
                 {BattleKind::CastleAssault, 6},
                 {BattleKind::DragonBattle, 5}};
    for (const auto& c : cases) {
        CEveryImage images;
        CRunOutcome plain = RunBattle(c.kind, c.weather, nullptr);
        CRunOutcome again = RunBattle(c.kind, c.weather, nullptr);
        CRunOutcome pictured = RunBattle(c.kind, c.weather, &images);
        EXPECT_EQ(plain, again);
        EXPECT_EQ(plain, pictured) << static_cast<int>(c.kind);
        // Shows that pictures were really asked for; otherwise the comparison above would prove
        // nothing.
        EXPECT_FALSE(images.names.empty());
        // Without weather the generator must end elsewhere. This shows that the weather does draw,
        // so the equal states above carry meaning.
        EXPECT_NE(RunBattle(c.kind, 0, nullptr).randState, plain.randState);
    }
}

}  // namespace
}  // namespace valdane
