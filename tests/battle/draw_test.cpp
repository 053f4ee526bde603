#include <gtest/gtest.h>

#include "battle_world.h"
#include "core/format.h"

namespace valdane {
namespace {

using testing::CBattleWorld;
using testing::CEveryImage;

TEST(ImageNameTest, SoldierPictures) {
    struct Case {
        int side, type, frame;
        const char* name;
    } cases[] = {
        {0, 0, 0, "battle\\skeleton\\sk_walk_A011"},
        {1, 0, 14, "battle\\skeleton\\sk_walk_B025"},
        {0, 12, 0, "battle\\wingknight\\wi_walk_A001"},
        {0, 8, 0, "battle\\cat\\ct_walk_A006"},
        {1, 8, 3, "battle\\cat\\ct_walk_B009"},
        {0, 18, 0, "battle\\devil\\dv_walk_A0001"},
        {0, 18, 15, "battle\\devil\\dv_figt_A0001"},
        {1, 18, 32, "battle\\devil\\dv_dwft_B0010"},
        {0, 18, 34, "battle\\devil\\dv_dwbk_A001"},  // blown away: always three digits
        {0, 22, 15, "battle\\youhei\\to_figt_A001"},
        {1, 22, 15, "battle\\youhei\\yo_figt_B001"},
        {1, 30, 33, "battle\\fi_null"},
        {0, 31, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SoldierImageName(c.side, c.type, c.frame), c.name);
    EXPECT_EQ(DragonImageName(6, 9), "battle\\dragon\\enpa010");
    EXPECT_EQ(TerrainImageName(9), "battle\\_back\\iwa1");
    EXPECT_EQ(WallStyle(1), 2);
    EXPECT_EQ(CastleStyle(40), 2);
    EXPECT_EQ(WallStyle(41), 1);
}

// A field battle entered without pictures, and its back buffer after one more frame.
struct CDrawn {
    CBattleWorld world;
    std::unique_ptr<CBattleEngine> engine;

    CDrawn(int troop0 = 50, int troop1 = 50) {
        world.AddWarrior(1, troop0);
        world.AddWarrior(2, troop1);
        engine = world.Engine(BattleKind::FieldBattle, 1, 2);
    }
    BattleState& State() { return engine->State(); }
    const CSurface& Back() { return engine->BackBuffer(); }
};

TEST(HudTest, MoraleBarStopsAt114) {
    CRandomScope scope(1);
    CDrawn d;
    d.world.warriors.Find(1)->m_Morale = 200;
    d.world.warriors.Find(2)->m_Morale = 40;
    d.engine->Enter();
    const Pixel16 red = Rgb565(172, 0, 0);
    // Hatch lines run through (x, y) with x - y a multiple of 8.
    auto line = [&](int x, int y) { return d.Back().At(x, y) == red; };
    EXPECT_TRUE(line(149, 69));  // 149 - 69 = 80
    EXPECT_TRUE(line(253, 69));
    EXPECT_FALSE(line(261, 69));  // 261 - 69 = 192: past the bar's end
    EXPECT_TRUE(line(492 - 40 + 4, 68 + 4));
    EXPECT_FALSE(line(445, 69));  // 445 - 69 = 376, just left of the bar
}

TEST(HudTest, GaugeSegments) {
    CRandomScope scope(1);
    CDrawn d;
    d.world.warriors.Find(1)->m_WazaAwake = 109;
    d.world.warriors.Find(2)->m_WazaAwake = 30;
    d.engine->Enter();
    const Pixel16 white = Rgb565(255, 255, 255), yellow = Rgb565(255, 255, 0);
    for (int tick : {1, 2}) {
        d.State().m_Tick = tick;
        d.engine->Frame();
        Pixel16 full = tick & 1 ? white : yellow;
        // Side 0: both first segments full and blinking, no third.
        EXPECT_EQ(d.Back().At(31, 10), full);
        EXPECT_EQ(d.Back().At(87, 13), full);
        EXPECT_EQ(d.Back().At(95, 7), full);
        EXPECT_EQ(d.Back().At(146, 10), full);
        EXPECT_EQ(d.Back().At(159, 10), 0);
        // Side 1: a partial first segment, yellow, growing left from 608.
        EXPECT_EQ(d.Back().At(607, 10), yellow);
        EXPECT_EQ(d.Back().At(578, 10), yellow);
        EXPECT_EQ(d.Back().At(577, 10), 0);
        EXPECT_EQ(d.Back().At(608, 10), 0);
    }
}

TEST(HudTest, MiniMapMarksBothSides) {
    CRandomScope scope(1);
    CDrawn d(1, 1);
    CEveryImage images;
    // Side 0's marks are wider than side 1's, so both show where they overlap; the mark of
    // mask 1 (side 0) and of mask 8 (side 1) have colours of their own.
    for (int mask = 1; mask <= 15; ++mask) {
        std::string a = Format("battle\\dot\\dot%02da", mask),
                    b = Format("battle\\dot\\dot%02db", mask);
        images.sizes[a] = {10, 6};
        images.sizes[b] = {6, 6};
        images.colours[a] = mask == 1 ? 0x0000FF : 0x00FF00;  // red
        images.colours[b] = mask == 8 ? 0xFF0000 : 0xFFFFFF;  // blue
    }
    d.engine->SetImageLoader(&images);
    d.engine->Enter();
    BattleState& st = d.State();
    st.m_Grid.Clear();
    st.m_Grid.Set(33, 9, 1);    // block (2, 2), columns 32..35: bit 0 of side 0
    st.m_Grid.Set(45, 10, -1);  // the same block, columns 44..47: bit 3 of side 1
    d.engine->Frame();
    CPoint at{240 + 32 / 2, 423 + 8 / 2};
    EXPECT_EQ(d.Back().At(at.x + 3, at.y + 2), Rgb565(0, 0, 255));
    EXPECT_EQ(d.Back().At(at.x + 6, at.y + 2), Rgb565(255, 0, 0));
    // Without side 1's figure only side 0's mark is there.
    st.m_Grid.Set(45, 10, 0);
    d.engine->Frame();
    EXPECT_EQ(d.Back().At(at.x + 3, at.y + 2), Rgb565(255, 0, 0));
}

TEST(HudTest, FogAndDarkness) {
    CRandomScope scope(1);
    CDrawn fog;
    fog.engine->SetWeather(3);
    fog.engine->Enter();
    EXPECT_EQ(fog.Back().At(10, 100), kHalfMask);  // black made half-way white
    EXPECT_EQ(fog.Back().At(10, 79), 0);
    fog.State().m_WeatherLevel = 20;  // a technique's fog reaches down to 80 + 110
    fog.engine->Frame();
    EXPECT_EQ(fog.Back().At(10, 189), kHalfMask);
    EXPECT_EQ(fog.Back().At(10, 190), 0);
}

TEST(HudTest, TroopCountersAndMissingPictures) {
    CRandomScope scope(1);
    CDrawn d(1234 - 234, 7);
    CEveryImage images;
    for (int digit = 0; digit < 10; ++digit) {
        images.sizes[Format("battle\\number\\%01d", digit)] = {10, 10};
        images.colours[Format("battle\\number\\%01d", digit)] =
            0x010101 * static_cast<std::uint32_t>(digit * 20 + 40);
    }
    d.engine->SetImageLoader(&images);
    d.engine->Enter();
    auto digitAt = [&](int side, int place) {
        Pixel16 p = d.Back().At(51 + 453 * side + 21 * place + 5, 427 + 5);
        for (int digit = 0; digit < 10; ++digit)
            if (p == ColorTo565(0x010101 * static_cast<std::uint32_t>(digit * 20 + 40)))
                return digit;
        return -1;
    };
    EXPECT_EQ(digitAt(0, 0), 1);
    EXPECT_EQ(digitAt(0, 3), 0);
    EXPECT_EQ(digitAt(1, 0), 0);
    EXPECT_EQ(digitAt(1, 3), 7);

    // Nothing exists: nothing is drawn, and the bottom panel's place stays black.
    CDrawn bare;
    bare.engine->Enter();
    EXPECT_EQ(bare.Back().At(100, 450), 0);
    EXPECT_EQ(bare.Back().At(320, 300), 0);
}

// The breath is drawn while the dragon lives and while it is dying, not after.
TEST(DragonDrawTest, BreathWhileAliveOrDying) {
    struct Case {
        const char* what;
        bool dead;
        int dying;
        bool drawn;
    } cases[] = {{"alive", false, 0, true}, {"dying", true, 10, true}, {"dead", true, 0, false}};
    for (const auto& c : cases) {
        CRandomScope scope(1);
        CBattleWorld world;
        world.AddWarrior(290, 400);
        world.AddWarrior(2, 10);
        CEveryImage images;
        images.sizes["battle\\Fire\\05"] = {40, 40};
        images.colours["battle\\Fire\\05"] = 0x0000FF;
        auto e = world.Engine(BattleKind::DragonBattle, 290, 2);
        e->SetImageLoader(&images);
        e->Enter();  // the intro is still running: the next frame only draws
        BattleState& st = e->State();
        BattleUnit& d = st.Dragon();
        d.target = 5;
        if (c.dead) {
            d.gone = 1;
            d.hp = 0;
        }
        st.m_DragonDying = c.dying;
        e->Frame();
        // Above the reach of the dying explosions.
        CPoint at = st.BreathTopLeft();
        bool red = e->BackBuffer().At(at.x + 3, at.y + 3) == ColorTo565(0x0000FF);
        EXPECT_EQ(red, c.drawn) << c.what;
    }
}

}  // namespace
}  // namespace valdane
