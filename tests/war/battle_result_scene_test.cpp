// The result screen on a window in memory with the built pictures: the advisor's line, the
// bars and gauges, where a click leads, and the siege menu's persuasion, retreat and attack.
#include "war/battle_result_scene.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "core/random.h"
#include "data/war_lines.h"
#include "result_fixtures.h"

namespace valdane {
namespace {

using testing::CMapMarker;

// Tests put a result scene in the window, drive it with clicks and ticks, then read the shared war
// and game state to see what it did. That state outlives the scene, so values set before entering
// are what the scene finds.
class ResultScene : public testing::CWarFixture {
  protected:
    // The window takes ownership of the scene, and the raw pointer returned here is for looking at
    // it. Once a click or the end of a blink has put another scene in its place, the pointer must
    // not be used. A failed entry is recorded but does not stop the test, because ASSERT macros
    // cannot be used in a function that returns a value.
    CBattleResultScene* Enter(const CBattleResult& r) {
        auto scene = std::make_unique<CBattleResultScene>(&f.wnd, r);
        CBattleResultScene* s = scene.get();
        EXPECT_TRUE(f.wnd.SetScene(std::move(scene), 4, 0));
        EXPECT_EQ(f.wnd.CurrentScene(), s);
        return s;
    }
    // Index 0 is the enemy's side and index 1 the player's, so Field(120, 8) leaves the enemy 120
    // and the player 8. The kind keeps its default.
    CBattleResult Field(int enemyLeft, int playerLeft) {
        CBattleResult r;
        r.warriorId[0] = EnemyWarrior();
        r.warriorId[1] = PlayerWarrior();
        r.remaining[0] = enemyLeft;
        r.remaining[1] = playerLeft;
        return r;
    }
    // A siege of the enemy's castle as the war screen starts it: walls of a barrier of 0,
    // the castle's warrior with his fresh morale.
    CBattleResult FirstSiegeScreen(int castleMorale) {
        // This overwrites the siege fields of the shared war state, so a test that wants other
        // values must set them after the call. The walls add up to 166 + 166 + 168 = 500, and that
        // sum stands as what remains of side 0.
        CWarState& war = TheWar();
        war.m_WarKind = 1;
        war.m_PlayerBesieges = 1;
        war.m_SiegeActions = 4;
        war.m_Walls[0] = 166;
        war.m_Walls[1] = 166;
        war.m_Walls[2] = 168;
        game.GetWarrior(EnemyWarrior())->m_Morale = castleMorale;
        CBattleResult r;
        r.kind = BattleKind::CastleAssault;
        r.warriorId[0] = EnemyWarrior();
        r.warriorId[1] = PlayerWarrior();
        r.remaining[0] = war.WallSum();
        r.remaining[1] = game.GetWarrior(PlayerWarrior())->m_Soldiers;
        return r;
    }
    // This only makes the choice. It takes effect after kBlinkRepaints ticks, which the caller has
    // to run.
    void ChooseMenuItem(int item) {
        CRect r = CBattleResultScene::MenuItemRect(item);
        Click(r.left + r.Width() / 2, r.top + r.Height() / 2);
    }
    // Dereferencing inside typeid compares the dynamic classes, not the contents, so the arguments
    // given to the scene made for comparison do not matter.
    bool SceneIs(const std::unique_ptr<CScene>& like) const {
        CScene* now = f.wnd.CurrentScene();
        return now && like && typeid(*now) == typeid(*like);
    }
    // Also true when the window has no scene at all, so tests that care where the click led check
    // the new scene as well.
    bool ResultSceneGone() const {
        return dynamic_cast<CBattleResultScene*>(f.wnd.CurrentScene()) == nullptr;
    }
    // The wording depends on the advisor style held in the war state, so the expected text is
    // looked up with the style in force at the time of the call.
    static std::string LineText(EWarLine line) {
        return MessageText(WarLine(line, TheWar().m_AdvisorStyle));
    }
};

TEST_F(ResultScene, AFieldResultShowsItsLineAndARematchFollowsWhenBothStand) {
    CWarrior* enemy = game.GetWarrior(EnemyWarrior());
    CWarrior* player = game.GetWarrior(PlayerWarrior());
    enemy->m_WazaAwake = 57;
    player->m_WazaAwake = 120;  // 125..129 after the battle: a partial third segment
    CBattleResultScene* s = Enter(Field(120, 8));
    ASSERT_TRUE(s->Line());
    EXPECT_EQ(*s->Line(), EWarLine::FieldNearlyWipedOut);
    EXPECT_NE(s->Layers().Text(20).find(LineText(EWarLine::FieldNearlyWipedOut)),
              std::string::npos);
    // The battle's result was applied: the enemy gained morale, we lost it.
    EXPECT_EQ(s->Outcome().moraleChange[0], MoraleChange(s->Result(), 0));
    // The 50 is the morale both warriors have before the scene is entered. Entering applies the
    // change, with no click needed.
    EXPECT_EQ(enemy->m_Morale, 50 + s->Outcome().moraleChange[0]);
    EXPECT_EQ(player->m_Morale, 50 + s->Outcome().moraleChange[1]);
    EXPECT_FALSE(s->SiegeMenuShown());

    // The bars and gauges as the battle draws them: side 1's first two gauge segments are
    // full and blink, its third is partial and stays yellow.
    const std::uint16_t* screen = f.display.ScreenPixels();
    auto at = [&](int x, int y) { return screen[y * 640 + x]; };
    Ticks(1);
    // The two samples are one tick apart and so fall on opposite blink phases. A full segment must
    // differ between them, while the partial one must not.
    std::uint16_t before = at(600, 10), partial = at(475, 10);
    Ticks(1);
    EXPECT_NE(at(600, 10), before) << "a full segment blinks";
    EXPECT_EQ(at(475, 10), partial);
    EXPECT_EQ(partial, Rgb565(255, 255, 0));
    Shot("result_field");

    Click(320, 240);
    EXPECT_TRUE(ResultSceneGone());
    EXPECT_TRUE(SceneIs(MakeTacticScene(&f.wnd, CFighterPair{})));
    EXPECT_TRUE(TheWar().IsListActive(EWarList::Player, 0));
    EXPECT_TRUE(TheWar().IsListActive(EWarList::Enemy, 0));
}

TEST_F(ResultScene, ABeatenEnemyWithComradesLeftSendsTheWarBackToTheWarScreen) {
    // The second enemy has to be active beforehand, or beating the first would leave nobody to
    // carry on the war.
    ASSERT_TRUE(TheWar().IsListActive(EWarList::Enemy, 1)) << "faction 1 has a second warrior";
    CBattleResultScene* s = Enter(Field(0, 70));
    ASSERT_TRUE(s->Line());
    EXPECT_EQ(*s->Line(), EWarLine::FieldEnemyRetreated);
    Click(100, 100);
    EXPECT_TRUE(ResultSceneGone());
    EXPECT_TRUE(SceneIs(MakeWarScene(&f.wnd)));
    EXPECT_FALSE(TheWar().IsListActive(EWarList::Enemy, 0));
    EXPECT_EQ(TheWar().m_WarKind, 0);
}

TEST_F(ResultScene, TheLastPlayerWarriorBeatenAbroadEndsTheWarLost) {
    // Slot 0 stays active, so the warrior who is beaten here is the last one on the player's list.
    for (int slot = 1; slot < CWarState::kListSize; ++slot)
        TheWar().SetListActive(EWarList::Player, slot, 0);
    TheWar().m_PlayerLast = 1;
    // Set to the opposite of the expected outcome, so that the 0 checked at the end must have been
    // written on the way out of the scene.
    game.m_WarWon = 1;
    CBattleResultScene* s = Enter(Field(70, 0));
    ASSERT_TRUE(s->Line());
    EXPECT_EQ(*s->Line(), EWarLine::FieldDefeat);
    Click(100, 100);
    EXPECT_NE(dynamic_cast<CMapMarker*>(f.wnd.CurrentScene()), nullptr);
    EXPECT_EQ(game.m_WarWon, 0);
    EXPECT_EQ(game.m_CastleTaken, 0);
}

// The first generator state from which a persuasion by a charming attacker succeeds (or not).
std::uint32_t PersuasionState(bool succeed) {
    // The first two draws are thrown away and the third decides: a remainder of 0 to 79 succeeds,
    // 80 to 99 fails. This has to match the number and order of draws the scene makes; one draw
    // more or less there would make the chosen state meaningless. The loop has no upper bound and
    // ends at the first state that fits.
    for (std::uint32_t state = 1;; ++state) {
        CRandom r;
        r.SetState(state);
        r.Rand();
        r.Rand();
        if ((r.Rand() % 100 < 80) == succeed) return state;
    }
}

TEST_F(ResultScene, APersuadedCastleSurrendersAndIsTaken) {
    CWarrior* attacker = game.GetWarrior(PlayerWarrior());
    attacker->m_Charm = 8;
    attacker->m_Morale = 60;
    // A barrier other than 0, so the 0 expected at the end shows that the fallen walls were
    // written back to the country.
    country->m_Barrier = 3;
    CBattleResultScene* s = Enter(FirstSiegeScreen(5));
    // No battle was fought: nothing is applied.
    EXPECT_EQ(attacker->m_Morale, 60);
    EXPECT_EQ(s->Outcome().gaugeChange[1], 0);
    ASSERT_TRUE(s->Line());
    EXPECT_EQ(*s->Line(), EWarLine::AttackShutIn);
    ASSERT_TRUE(s->SiegeMenuShown());
    Shot("result_siege_menu");

    // The generator is set right before the click because the roll is made at the click: the sound
    // already differs, bank 0 for success and bank 1 for refusal, before the blink has run.
    GameRandom().SetState(PersuasionState(true));
    ChooseMenuItem(CBattleResultScene::kMenuPersuade);
    EXPECT_EQ(s->LastSoundBank(), 0);
    EXPECT_TRUE(s->Blinking());
    // One repaint short of the end the choice is still pending. The next tick ends the blink and
    // brings the new line, the emptied walls and the closed menu.
    Ticks(CBattleResultScene::kBlinkRepaints - 1);
    EXPECT_TRUE(s->Blinking()) << "the choice blinks for 20 repaints";
    Ticks(1);
    EXPECT_FALSE(s->Blinking());
    EXPECT_EQ(*s->Line(), EWarLine::PersuadeSucceeded);
    EXPECT_EQ(s->ClosingLine(), EWarLine::AttackTaken);
    EXPECT_FALSE(s->SiegeMenuShown());
    EXPECT_EQ(TheWar().WallSum(), 0);
    EXPECT_EQ(game.GetWarrior(EnemyWarrior())->m_Morale, 0);
    EXPECT_EQ(TheWar().m_SiegeActions, 3);
    Shot("result_siege_persuaded");

    Click(320, 100);
    EXPECT_NE(dynamic_cast<CMapMarker*>(f.wnd.CurrentScene()), nullptr);
    EXPECT_EQ(game.m_WarWon, 1);
    EXPECT_EQ(game.m_CastleTaken, 1);
    EXPECT_EQ(country->m_Barrier, 0);
}

TEST_F(ResultScene, ARefusedPersuasionKeepsTheMenuAndARetreatLosesTheWar) {
    game.GetWarrior(PlayerWarrior())->m_Charm = 8;
    // Neither 9 nor 8 is a value expected after the retreat, so the checks for barrier 1 and
    // weather 0 cannot pass on leftovers.
    country->m_Barrier = 9;
    country->m_Weather = 8;
    CBattleResultScene* s = Enter(FirstSiegeScreen(35));

    GameRandom().SetState(PersuasionState(false));
    ChooseMenuItem(CBattleResultScene::kMenuPersuade);
    EXPECT_EQ(s->LastSoundBank(), 1);
    Ticks(CBattleResultScene::kBlinkRepaints);
    EXPECT_EQ(*s->Line(), EWarLine::PersuadeRefused);
    EXPECT_TRUE(s->SiegeMenuShown());
    EXPECT_EQ(game.GetWarrior(EnemyWarrior())->m_Morale, 35);

    // The refusal left the menu open, so a second choice can be made in the same scene, with a
    // blink of its own.
    ChooseMenuItem(CBattleResultScene::kMenuRetreat);
    EXPECT_EQ(s->LastSoundBank(), 1);
    Ticks(CBattleResultScene::kBlinkRepaints);
    EXPECT_EQ(*s->Line(), EWarLine::SiegeRetreat);
    EXPECT_FALSE(s->SiegeMenuShown());
    Click(320, 100);
    EXPECT_NE(dynamic_cast<CMapMarker*>(f.wnd.CurrentScene()), nullptr);
    EXPECT_EQ(game.m_WarWon, 0);
    EXPECT_EQ(game.m_CastleTaken, 0);
    EXPECT_EQ(country->m_Barrier, 1) << "500 of wall left";
    EXPECT_EQ(country->m_Weather, 0);
}

TEST_F(ResultScene, AnAttackAssaultsTheCastleAndTheDefenderWaitsForAClick) {
    CBattleResultScene* s = Enter(FirstSiegeScreen(35));
    ChooseMenuItem(CBattleResultScene::kMenuAttack);
    EXPECT_EQ(s->LastSoundBank(), 0);
    Click(10, 10);  // ignored while the choice blinks
    EXPECT_EQ(f.wnd.CurrentScene(), s);
    Ticks(2);
    Shot("result_siege_attack_chosen");
    // Two ticks have already passed, so these bring the total to exactly kBlinkRepaints.
    Ticks(CBattleResultScene::kBlinkRepaints - 2);
    EXPECT_TRUE(ResultSceneGone());
    CBattleOrder assault;
    assault.kind = BattleKind::CastleAssault;
    EXPECT_TRUE(SceneIs(MakeBattleScene(&f.wnd, assault)));
    EXPECT_EQ(TheWar().m_SiegeActions, 3);

    // Defending our castle there is no menu: a click starts the next assault.
    CBattleResult r = FirstSiegeScreen(35);
    // This must follow FirstSiegeScreen, which sets the flag to 1 and puts the actions back to 4.
    // The warriors are swapped but the remaining values are not: side 0 is still the castle with
    // its 500 of wall, now held by the player's warrior.
    TheWar().m_PlayerBesieges = 0;
    std::swap(r.warriorId[0], r.warriorId[1]);
    s = Enter(r);
    EXPECT_EQ(*s->Line(), EWarLine::DefendSealedOff);
    EXPECT_FALSE(s->SiegeMenuShown());
    Click(320, 240);
    EXPECT_TRUE(ResultSceneGone());
    // Counted down from the restored 4, so an assault started by the defender's click uses up an
    // action too.
    EXPECT_EQ(TheWar().m_SiegeActions, 3);
}

TEST_F(ResultScene, AMissingBackgroundRefusesToEnter) {
    SetGameCatalog(nullptr);
    // Enter is called directly, without handing the scene to the window, so that its return value
    // can be checked.
    CBattleResultScene s(&f.wnd, Field(10, 10));
    EXPECT_FALSE(s.Enter(4, 0));
}

TEST(ResultGauges, FullSegmentsBlinkAndMoraleStopsAtItsCap) {
    CSurface back(640, 480);
    const int morale[2] = {200, 30};
    const int gauge[2] = {109, 56};
    for (int tick = 0; tick < 2; ++tick) {
        // Blue is not a colour the gauges use, so black in a gap proves that the background was
        // painted there and blue elsewhere that nothing was. Refilling also keeps the first tick's
        // pixels out of the second.
        back.Fill(Rgb565(0, 0, 255));
        DrawMoraleAndGauges(back, morale, gauge, tick);
        // Odd ticks show full segments in white and even ticks in yellow. A partial segment has to
        // be yellow on both.
        Pixel16 full = tick & 1 ? Rgb565(255, 255, 255) : Rgb565(255, 255, 0);
        EXPECT_EQ(back.At(31, 10), full);
        EXPECT_EQ(back.At(146, 10), full) << "the second segment is full at 109";
        EXPECT_EQ(back.At(90, 10), Rgb565(0, 0, 0)) << "a gap between segments";
        EXPECT_EQ(back.At(159, 10), Rgb565(0, 0, 0)) << "no third segment at 109";
        // Side 1 fills leftwards from x 608, so a gauge of 56 lights x 552 and leaves x 551 black.
        EXPECT_EQ(back.At(608 - 56, 10), Rgb565(255, 255, 0)) << "56 is one short of full";
        EXPECT_EQ(back.At(608 - 57, 10), Rgb565(0, 0, 0));
    }
    // Side 0's bar reaches its cap at x 261; side 1's begins 30 pixels left of 492.
    auto inked = [&](int x) {
        // Looks down seven rows of one column and accepts a single pixel of the bar's colour, so
        // the bar need not be solid from top to bottom.
        for (int y = 69; y < 76; ++y)
            if (back.At(x, y) == Rgb565(172, 0, 0)) return true;
        return false;
    };
    EXPECT_TRUE(inked(258) || inked(259) || inked(260));
    EXPECT_FALSE(inked(262));
    // With a morale of 30 the bar ends at 492 - 30 = 462, so x 461 must be free of it.
    EXPECT_FALSE(inked(492 - 31));
    EXPECT_EQ(back.At(300, 72), Rgb565(0, 0, 255)) << "nothing between the bars";
}

}  // namespace
}  // namespace valdane
