/*
 * Checks the starting positions that FormationLayout gives for a tactic, a formation and a troop
 * size, and how ThinLayout cuts them down when there are more positions than figures. Both may use
 * the shared generator, so the tests compare its state before and after to see whether a step
 * drew. The last test deploys a troop through the engine's rules and checks that figures without a
 * position are not counted as losses.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "battle/formation_layout.h"
#include "battle_world.h"

namespace valdane {
namespace {

// Counts the '#' cells and checks the width of each row on the way. The number of rows is part of
// the parameter's type, so a bitmap of another height does not compile.
int SetCells(const std::string_view (&bitmap)[kCircleRows]) {
    int n = 0;
    for (auto row : bitmap) {
        EXPECT_EQ(row.size(), static_cast<size_t>(kCircleColumns));
        for (char c : row) n += c == '#';
    }
    return n;
}

// Duplicates collapse in the set, so a set as large as the list proves that the positions are
// distinct.
std::set<std::pair<int, int>> AsSet(const std::vector<CPoint>& v) {
    std::set<std::pair<int, int>> s;
    for (auto p : v) s.insert({p.x, p.y});
    return s;
}

TEST(LayoutTest, CircleBitmaps) {
    // A set cell stands for four positions: 250 cells give the 1000 of the large circle and 25 the
    // 100 of the small one, as checked below.
    EXPECT_EQ(SetCells(kLargeCircle), 250);
    EXPECT_EQ(SetCells(kSmallCircle), 25);
    CRandomScope scope(1);
    auto large = FormationLayout(Tactic::SpecialWaza, 1, 500);
    EXPECT_EQ(large.size(), 1000u);
    EXPECT_EQ(GameRandom().State(), 1u);  // the circle draws nothing
    EXPECT_EQ(FormationLayout(Tactic::SpecialWaza, 2, 100).size(), 100u);
}

TEST(LayoutTest, EveryLayoutStaysOnTheLeftHalf) {
    CRandomScope scope(7);
    for (Tactic t :
         {Tactic::Attack, Tactic::Defence, Tactic::SpecialWaza, Tactic::Scattered, Tactic::None})
        for (int f = 1; f <= 4; ++f)
            for (int n : {1, 7, 39, 40, 100, 101, 640, 1000}) {
                // The sizes lie on both sides of the changes at 39 and 40 and at 100 and 101.
                auto p = FormationLayout(t, f, n);
                EXPECT_LE(p.size(), 1000u);
                for (auto q : p) {
                    ASSERT_TRUE(q.x >= 0 && q.x < 160 && q.y >= 0 && q.y < 100)
                        << static_cast<int>(t) << "/" << f << "/" << n << ": " << q.x << "," << q.y;
                }
                // Outside the circle tactic a small troop gets exactly one position per figure.
                // Larger layouts may hold more or fewer positions than the troop has figures.
                if (n <= 100 && t != Tactic::SpecialWaza) {
                    EXPECT_EQ(p.size(), static_cast<size_t>(n));
                }
            }
}

TEST(LayoutTest, HundredAndHundredAndOne) {
    CRandomScope scope(3);
    // 100: the small layout, exactly the troop.
    auto small = FormationLayout(Tactic::Attack, 1, 100);
    ASSERT_EQ(small.size(), 100u);
    // w is 26, so index 26 begins the next run of positions, at the same x and two cells further
    // in y.
    int w = 100 / 4 + 1;
    EXPECT_EQ(small[0].x, 120);
    EXPECT_EQ(small[static_cast<size_t>(w)].x, 120);  // ranks four deep
    EXPECT_EQ(small[static_cast<size_t>(w)].y, small[0].y + 2);
    // 101: twenty files of fifty, thinned to 101 of those positions.
    auto large = FormationLayout(Tactic::Attack, 1, 101);
    ASSERT_EQ(large.size(), 1000u);
    auto all = AsSet(large);
    std::uint32_t before = GameRandom().State();
    ThinLayout(large, 101);
    EXPECT_EQ(large.size(), 101u);
    // Choosing 101 of 1000 positions takes draws, so the state must have moved.
    EXPECT_NE(GameRandom().State(), before);
    for (auto p : large) EXPECT_TRUE(all.count({p.x, p.y}));
    EXPECT_EQ(AsSet(large).size(), 101u);
}

TEST(LayoutTest, SpecialWaza39And40) {
    CRandomScope scope(5);
    auto cluster = FormationLayout(Tactic::SpecialWaza, 1, 39);
    ASSERT_EQ(cluster.size(), 39u);
    for (auto p : cluster) {
        EXPECT_EQ((120 - p.x) % 4, 0);
        // Columns lie four cells apart from x = 120 leftwards, so none is below 120 - 28 = 92.
        EXPECT_GE(p.x, 120 - 4 * 7);  // w = 39 / 5 = 7
    }
    auto ring = FormationLayout(Tactic::SpecialWaza, 1, 40);
    // From 40 on the small circle is used, which always offers 100 positions and has to be thinned
    // to the troop.
    ASSERT_EQ(ring.size(), 100u);
    auto circle = AsSet(ring);
    ThinLayout(ring, 40);
    ASSERT_EQ(ring.size(), 40u);
    for (auto p : ring) EXPECT_TRUE(circle.count({p.x, p.y}));
}

TEST(LayoutTest, ThinningKeepsLayoutOrder) {
    CRandomScope scope(11);
    std::vector<CPoint> p;
    for (int i = 0; i < 50; ++i) p.push_back({i, 0});
    ThinLayout(p, 20);
    ASSERT_EQ(p.size(), 20u);
    // x equals the original index here, so strictly rising values show that the order is kept and
    // no position is used twice.
    for (size_t i = 1; i < p.size(); ++i) EXPECT_LT(p[i - 1].x, p[i].x);
    std::uint32_t s = GameRandom().State();
    ThinLayout(p, 20);  // nothing in excess, nothing drawn
    EXPECT_EQ(GameRandom().State(), s);
}

// The special formations of a large troop leave positions off the field; the figures
// without a place never take part and are not losses.
TEST(LayoutTest, FiguresWithoutPlaceAreNotLosses) {
    CRandomScope scope(1);
    testing::CBattleWorld world;
    world.AddWarrior(1, 1000);
    world.AddWarrior(2, 1000);
    auto e = world.Engine(BattleKind::FieldBattle, 1, 2);
    e->SetTactic(0, Tactic::Defence, 4);
    e->Rules().Start();
    e->Rules().DeploySoldiers(0);
    const BattleSide& s = e->State().m_Side[0];
    // Computed separately to learn how many positions this formation offers; the figures not
    // marked gone must match that number.
    auto layout = FormationLayout(Tactic::Defence, 4, 1000);
    int placed = 0;
    for (int i = 0; i < s.m_UnitCount; ++i) placed += !s.m_Units[static_cast<size_t>(i)].gone;
    EXPECT_EQ(placed, static_cast<int>(layout.size()));
    EXPECT_LT(placed, 1000);
    EXPECT_EQ(s.m_Remaining, 1000);
    EXPECT_EQ(e->Rules().MeleeUpdate(), 1);
    EXPECT_EQ(s.m_Remaining, 1000);
}

}  // namespace
}  // namespace valdane
