// The tactic screen on a window in memory with the built pictures and scripts: the menus,
// the orders it hands to the battle, the refusals, the retreat and the reinforcement.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/random.h"
#include "data/builtin_tables.h"
#include "data/country.h"
#include "data/mazic.h"
#include "data/table_shapes.h"
#include "data/war_lines.h"
#include "data/warrior.h"
#include "platform/messages.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/window_fixtures.h"
#include "war/tactic.h"
#include "war/war_setup.h"
#include "war/war_state.h"

namespace valdane {
namespace {

using EPhase = CTacticScene::EPhase;

// The campaign, window and catalogue belong to the fixture, but the war is the shared object
// TheWar() returns: SetUp prepares it and TearDown puts a default one back, so flags set by one
// test do not reach the next. A test changes pair, the war or the warriors first and calls Open()
// afterwards, because the pair is handed over when the scene is made.
class TacticScene : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string data = VALDANE_DATA_DIR;
        // A fatal failure in SetUp makes gtest skip the test body, so unbuilt content shows up as
        // this one message.
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, data))
            << data << ": build valdane_content first";
        // Only the address is registered and the catalogue is a member of this fixture, so
        // TearDown has to withdraw it before the member is destroyed.
        SetGameCatalog(&catalog);
        ASSERT_TRUE(game.InitCampaign());
        f.wnd.SetGame(&game);
        // Faction 0 fights faction 1 over country 5, on a plain in normal weather.
        ASSERT_TRUE(PrepareWar(game, TheWar(), 0, 1, 5, false, BattleKind::FieldBattle));
        game.m_TargetCountry->m_Terrain = 0;
        game.m_TargetCountry->m_Weather = 0;
        const CArmy* mine = game.GetArmy(0);
        const CArmy* theirs = game.GetArmy(1);
        ASSERT_TRUE(mine && theirs);
        // The war screen is not entered here, so the warrior ids are put into the lists by hand.
        // The retreat test finds its slot through them.
        for (int i = 0; i < CWarState::kListSize; ++i) {
            TheWar().m_PlayerList[static_cast<size_t>(i)].warrior = mine->m_Members[i];
            TheWar().m_EnemyList[static_cast<size_t>(i)].warrior = theirs->m_Members[i];
        }
        pair.playerWarrior = mine->m_Members[0];
        pair.enemyWarrior = theirs->m_Members[0];
        // 300 is above the hundred soldiers that Defence needs. Tests about small troops overwrite
        // the figure before Open().
        pair.playerTroops = 300;
        pair.enemyTroops = 250;
        player = game.GetWarrior(pair.playerWarrior);
        enemy = game.GetWarrior(pair.enemyWarrior);
        ASSERT_TRUE(player && enemy);
        // Morale and gauge that make no special formation, no failure and no technique.
        player->m_Morale = enemy->m_Morale = 50;
        player->m_WazaAwake = enemy->m_WazaAwake = 0;
        // With these flags at 0 a retreat withdraws one warrior; at 1 it would end the war.
        TheWar().m_PlayerLast = TheWar().m_EnemyLast = 0;
    }
    void TearDown() override {
        SetGameCatalog(nullptr);
        TheWar() = CWarState{};
    }

    // The screen entered and its figures arrived.
    CTacticScene* Open() {
        // A function that returns a value cannot use gtest's ASSERT macros, so failures are only
        // recorded here and a null result tells the caller to stop.
        EXPECT_TRUE(f.wnd.SetScene(MakeTacticScene(&f.wnd, pair), 4, 0));
        CTacticScene* s = Scene();
        if (!s) return nullptr;
        EXPECT_EQ(s->Phase(), EPhase::Arriving);
        // Each tick is one step of the arrival, and the order menu has to be there after exactly
        // kArriveSteps of them.
        for (int i = 0; i < CTacticScene::kArriveSteps; ++i) Tick();
        EXPECT_EQ(s->Phase(), EPhase::OrderMenu);
        return s;
    }
    // The cast gives null when no scene is left as well as when another kind is shown. Once a
    // click has closed the screen the tests ask here and not the pointer from Open().
    CTacticScene* Scene() { return dynamic_cast<CTacticScene*>(f.wnd.CurrentScene()); }
    // Posts one timer message and handles it at once, so animation steps are counted and do not
    // depend on real time.
    void Tick() {
        f.Post(WM_TIMER, 0, 0, 1);
        f.DispatchAll();
    }
    // The three messages are handled before this returns, so the phase and the order can be
    // checked right after a click.
    void Click(CPoint p) {
        f.Post(WM_MOUSEMOVE, p.x, p.y);
        f.Post(WM_LBUTTONDOWN, p.x, p.y);
        f.Post(WM_LBUTTONUP, p.x, p.y);
        f.DispatchAll();
    }
    // Clicks the menu item of that kind; false when the menu has none.
    bool ClickItem(ETacticItem item) {
        CTacticScene* s = Scene();
        if (!s) return false;
        for (size_t i = 0; i < s->MenuItems().size(); ++i)
            if (s->MenuItems()[i].item == item) {
                CRect r = s->ItemRect(i);
                Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                // The click may have replaced the menu or the whole scene, so the loop must not
                // look at s again. True means the item was found and clicked, not that the scene
                // accepted it: a refused technique slot also gives true.
                return true;
            }
        return false;
    }
    // A missing item is passed over silently; the checks that follow a hover have to show that it
    // worked.
    void Hover(ETacticItem item) {
        CTacticScene* s = Scene();
        for (size_t i = 0; s && i < s->MenuItems().size(); ++i)
            if (s->MenuItems()[i].item == item) {
                CRect r = s->ItemRect(i);
                f.Post(WM_MOUSEMOVE, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                f.DispatchAll();
            }
    }
    // A technique of the table usable on a plain in normal weather, not in heavy rain.
    int TechniqueForPlainNotRain() {
        // The first match in table order is taken, and 0 means none, which the callers rule out.
        // Requiring m_Weather[1] to be unset lets the same technique serve the test where heavy
        // rain refuses it.
        for (const CMazic& m : game.m_MazicList.Records())
            if (m.m_Id >= 1 && m.m_Id <= 145 && m.m_Terrain[0] && m.m_Weather[0] && !m.m_Weather[1])
                return m.m_Id;
        return 0;
    }
    // Writes the screen when VALDANE_SCREENSHOTS names a folder.
    void Screenshot(const char* name) {
        const char* folder = std::getenv("VALDANE_SCREENSHOTS");
        if (!folder) return;
        std::string path = std::string(folder) + "/tactic_" + name + ".png";
        EXPECT_TRUE(WritePng565(path.c_str(), f.display.ScreenPixels(), 640, 480)) << path;
    }

    testing::CWindowFixture f;
    CImageCatalog catalog;
    CGameMain game;
    CFighterPair pair;
    // Both point into the campaign's own warriors, so a test that sets techniques or gauge through
    // them changes what game.GetWarrior returns for the pair.
    CWarrior* player = nullptr;
    CWarrior* enemy = nullptr;
};

TEST_F(TacticScene, AttackWithAFormationOrdersTheBattle) {
    CTacticScene* s = Open();
    ASSERT_TRUE(s);
    std::string terrain =
        MessageText(std::string("地形是"_b5) + TerrainName(0) +
                    std::string(WarLine(EWarLine::TerrainClosing, TheWar().m_AdvisorStyle)));
    // rfind with position 0 matches only at the start, so this is a prefix test and the advisor
    // may go on speaking after the terrain.
    EXPECT_EQ(s->AdvisorText().rfind(terrain, 0), 0u) << "the advisor names the terrain first";
    Screenshot("order_menu");
    ASSERT_TRUE(ClickItem(ETacticItem::Attack));
    ASSERT_EQ(s->Phase(), EPhase::FormationMenu);
    ASSERT_EQ(s->MenuItems().size(), 4u);
    EXPECT_EQ(s->MenuItems()[1].label, "包圍突破"_b5);
    Hover(ETacticItem::Formation2);
    EXPECT_EQ(s->PlayerIcon(), "pon11") << "the player's icon shows the formation under the mouse";
    EXPECT_TRUE(s->Layers().Image(23));
    // The player invaded: the enemy's guess is drawn again on every tick.
    Tick();
    Screenshot("formation_menu");
    // Read after the last tick and directly before the click, because another tick would draw a
    // new guess and the comparison with the order would fail.
    int pick = s->EnemyPick();
    ASSERT_TRUE(ClickItem(ETacticItem::Formation2));
    ASSERT_EQ(s->Phase(), EPhase::Outcome);
    EXPECT_EQ(s->Outcome().player.banner, "包圍突破"_b5);
    Screenshot("outcome");
    EXPECT_EQ(s->PlayerIcon(), "pon11");
    // The outcome keeps the bare icon name; the picture shown for the enemy has an "a" added to
    // it, while the player's has none.
    EXPECT_EQ(s->EnemyIcon(), std::string(s->Outcome().enemy.icon) + "a");
    // The middle of the 640 x 480 screen: this click is not aimed at a menu item, it only moves on
    // from the outcome.
    Click({320, 240});
    EXPECT_EQ(Scene(), nullptr) << "the battle scene follows";
    // The order can still be read after the scene has gone. In its arrays index 0 is the enemy and
    // index 1 the player.
    const CBattleOrder& o = LastTacticOrder();
    EXPECT_EQ(o.kind, BattleKind::FieldBattle);
    EXPECT_EQ(o.warrior[0], pair.enemyWarrior);
    EXPECT_EQ(o.warrior[1], pair.playerWarrior);
    EXPECT_EQ(o.tactic[1], Tactic::Attack);
    EXPECT_EQ(o.formation[1], 2);
    EXPECT_TRUE(o.tactic[0] == Tactic::Attack || o.tactic[0] == Tactic::Defence);
    // The pick counts from 0 and the order's formations from 1, so a pick of 0 is formation 1.
    EXPECT_EQ(o.formation[0], pick + 1) << "the guess in force when the player committed";
    EXPECT_EQ(o.reinforcement, -1);
}

TEST_F(TacticScene, DefenceIsOfferedOnlyAboveAHundredSoldiers) {
    // The two figures stand on either side of the limit: 100 must not offer Defence, 101 must.
    // Each pass opens a new scene over the one the last pass left.
    for (int troops : {100, 101}) {
        pair.playerTroops = troops;
        CTacticScene* s = Open();
        ASSERT_TRUE(s);
        bool defence = false;
        for (const auto& i : s->MenuItems()) defence |= i.item == ETacticItem::Defence;
        EXPECT_EQ(defence, troops > 100) << troops;
        if (troops == 100) {
            ASSERT_TRUE(ClickItem(ETacticItem::Attack));
            // The wide spaces are part of the label and are compared with it.
            EXPECT_EQ(s->MenuItems()[0].label, "　　　專　攻　　"_b5);
            Screenshot("small_troop_menu");
        }
    }
}

TEST_F(TacticScene, AChosenTechniqueGoesIntoTheOrderAndAnUnusableSlotIsRefused) {
    int id = TechniqueForPlainNotRain();
    ASSERT_NE(id, 0);
    // Both slots hold the same technique, so slot 1 being accepted and slot 2 refused can only
    // come from the gauge.
    player->m_Waza[0] = id;
    player->m_Waza[1] = id;
    player->m_WazaAwake = 100;  // slot 1 only
    CTacticScene* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(ClickItem(ETacticItem::Technique));
    ASSERT_EQ(s->Phase(), EPhase::TechniqueMenu);
    EXPECT_EQ(s->MenuItems()[0].label, game.GetMazic(id)->m_Name);
    Hover(ETacticItem::Slot1);
    Screenshot("technique_menu");
    ASSERT_TRUE(ClickItem(ETacticItem::Slot2));
    EXPECT_EQ(s->Phase(), EPhase::TechniqueMenu) << "slot 2 needs more gauge";
    EXPECT_EQ(s->AdvisorText(),
              MessageText(WarLine(EWarLine::RefuseGauge, TheWar().m_AdvisorStyle)));
    Screenshot("technique_refused");
    ASSERT_TRUE(ClickItem(ETacticItem::Slot1));
    ASSERT_EQ(s->Phase(), EPhase::Outcome);
    Click({320, 240});
    const CBattleOrder& o = LastTacticOrder();
    EXPECT_EQ(o.tactic[1], Tactic::SpecialWaza);
    EXPECT_EQ(o.waza[1], id);
    // The order counts slots from 1 while m_Waza counts from 0: m_Waza[0] goes out as slot 1. The
    // formation is 1 although none was chosen.
    EXPECT_EQ(o.wazaSlot[1], 1);
    EXPECT_EQ(o.formation[1], 1);
}

TEST_F(TacticScene, ATechniqueThatDoesNotSuitTheWeatherIsRefusedWithItsOwnLine) {
    int id = TechniqueForPlainNotRain();
    ASSERT_NE(id, 0);
    // The terrain still suits the technique and the gauge of 160 is more than the 100 that opened
    // slot 1 before, so the weather is the only ground for refusing.
    game.m_TargetCountry->m_Weather = 1;  // heavy rain
    player->m_Waza[0] = id;
    player->m_WazaAwake = 160;
    CTacticScene* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(ClickItem(ETacticItem::Technique));
    ASSERT_TRUE(ClickItem(ETacticItem::Slot1));
    EXPECT_EQ(s->Phase(), EPhase::TechniqueMenu);
    EXPECT_EQ(s->AdvisorText(),
              MessageText(WarLine(EWarLine::RefuseWeather, TheWar().m_AdvisorStyle)));
    // Back to the orders, and the advisor tells the field again.
    ASSERT_TRUE(ClickItem(ETacticItem::Back));
    EXPECT_EQ(s->Phase(), EPhase::OrderMenu);
    EXPECT_NE(s->AdvisorText(),
              MessageText(WarLine(EWarLine::RefuseWeather, TheWar().m_AdvisorStyle)));
}

TEST_F(TacticScene, RetreatWithdrawsTheWarriorOrEndsTheWarWithTheLast) {
    int slot = TheWar().FindInList(EWarList::Player, pair.playerWarrior);
    // Set active first, so that the inactive slot after the retreat is the retreat's own doing.
    TheWar().SetListActive(EWarList::Player, slot, 1);
    CTacticScene* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(ClickItem(ETacticItem::Retreat));
    EXPECT_EQ(Scene(), nullptr);
    EXPECT_FALSE(TheWar().IsListActive(EWarList::Player, slot));

    // The last warrior against a dragon: the war is lost, the magic space cleared.
    TheWar().SetListActive(EWarList::Player, slot, 1);
    TheWar().m_WarKind = 2;
    TheWar().m_PlayerLast = 1;
    game.m_TargetCountry->m_Weather = 8;
    // Starts as won, so the 0 expected below must have been written by the retreat.
    game.m_WarWon = 1;
    s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(ClickItem(ETacticItem::Retreat));
    EXPECT_EQ(Scene(), nullptr);
    EXPECT_EQ(game.m_WarWon, 0);
    EXPECT_EQ(game.m_CastleTaken, 0);
    EXPECT_EQ(game.m_TargetCountry->m_Weather, 0);
    EXPECT_TRUE(TheWar().IsListActive(EWarList::Player, slot)) << "the war ended instead";
}

TEST_F(TacticScene, TheReinforcementSlidesInAndAClickStartsTheBattle) {
    TheWar().m_Reinforcement = 22;
    pair.playerTroops = 80;
    CTacticScene* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(ClickItem(ETacticItem::Attack));
    ASSERT_TRUE(ClickItem(ETacticItem::Formation1));
    // With a reinforcement waiting, the click on the outcome leads to one more phase and does not
    // close the screen.
    Click({320, 240});
    ASSERT_EQ(s->Phase(), EPhase::Reinforcement);
    for (int i = 0; i < CTacticScene::kReinforcementSteps; ++i) Tick();
    // 16 x 40 = 640, the full width of the screen, so the picture ends flush with the left edge.
    EXPECT_EQ(s->Layers().ImageRect(61).left, 0) << "16 steps of 40 pixels";
    EXPECT_NE(s->Layers().Text(20).find("老夫"_b5), std::string::npos);
    Screenshot("reinforcement");
    Click({320, 240});
    EXPECT_EQ(Scene(), nullptr);
    EXPECT_EQ(LastTacticOrder().reinforcement, 22);
    EXPECT_EQ(LastTacticOrder().formation[1], 1);
}

TEST_F(TacticScene, ADragonWarDecidesOnlyThePlayerAndHasNoAlly) {
    TheWar().m_WarKind = 2;
    // An ally is set and the troop is small, yet none may appear: the war kind overrules both.
    TheWar().m_Reinforcement = 3;
    pair.playerTroops = 50;
    CTacticScene* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(ClickItem(ETacticItem::Attack));
    ASSERT_TRUE(ClickItem(ETacticItem::Formation3));
    EXPECT_FALSE(s->Outcome().enemyDecided);
    Click({320, 240});
    EXPECT_EQ(Scene(), nullptr) << "no reinforcement display against a dragon";
    EXPECT_EQ(LastTacticOrder().kind, BattleKind::DragonBattle);
    EXPECT_EQ(LastTacticOrder().reinforcement, -1);
    EXPECT_EQ(LastTacticOrder().tactic[0], Tactic::None);
}

TEST_F(TacticScene, ForcedScatteringFailsBothFormationsAndIsUsedUp) {
    TheWar().m_ForceScatterPlayer = 1;
    TheWar().m_ForceScatterEnemy = 1;
    CTacticScene* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(ClickItem(ETacticItem::Defence));
    ASSERT_TRUE(ClickItem(ETacticItem::Formation3));
    ASSERT_EQ(s->Phase(), EPhase::Outcome);
    EXPECT_EQ(s->Layers().Text(14), "陣形失敗"_b5);
    EXPECT_EQ(s->Layers().Text(13), "陣形分散"_b5);
    Screenshot("scattered");
    Click({320, 240});
    // Defence with formation 3 was chosen, but the forced scattering replaces it in the order.
    EXPECT_EQ(LastTacticOrder().tactic[1], Tactic::Scattered);
    EXPECT_EQ(LastTacticOrder().tactic[0], Tactic::Scattered);
    // The flags are cleared on use, so they spoil one engagement and not the next.
    EXPECT_EQ(TheWar().m_ForceScatterPlayer, 0);
    EXPECT_EQ(TheWar().m_ForceScatterEnemy, 0);
}

TEST_F(TacticScene, TheGuessFlickersOnlyWhenThePlayerInvaded) {
    for (int defends : {0, 1}) {
        TheWar().m_PlayerDefends = defends;
        CTacticScene* s = Open();
        ASSERT_TRUE(s);
        ASSERT_TRUE(ClickItem(ETacticItem::Attack));
        // The generator's state shows whether a guess was drawn even when the new draw happens to
        // equal the old one, which comparing icons would miss.
        std::uint32_t before = GameRandom().State();
        for (int i = 0; i < 5; ++i) Tick();
        EXPECT_EQ(GameRandom().State() != before, defends == 0) << defends;
        EXPECT_TRUE(s->Layers().Image(22)) << "the enemy's guess is shown";
    }
}

TEST_F(TacticScene, ADefenderSeesTheEnemysTechniqueAnInvaderOnlyAFormation) {
    int id = TechniqueForPlainNotRain();
    ASSERT_NE(id, 0);
    // The same technique fills all three slots, so the slot the second draw picks makes no
    // difference.
    for (int i = 0; i < 3; ++i) enemy->m_Waza[i] = id;
    enemy->m_WazaAwake = 160;
    // The enemy's draws on entering: the coin (0), then a slot.
    std::uint32_t state = 1;
    // Looks for a state whose first draw is even, so the coin falls on the technique without a
    // fixed seed tied to the generator's sequence. This relies on the coin being the first draw on
    // entering.
    for (;; ++state) {
        CRandom r;
        r.SetState(state);
        if (r.Rand() % 2 == 0) break;
    }
    for (int defends : {1, 0}) {
        TheWar().m_PlayerDefends = defends;
        // Set again for each pass, since the pass before has moved the generator on.
        GameRandom().SetState(state);
        CTacticScene* s = Open();
        ASSERT_TRUE(s);
        ASSERT_EQ(s->EnemyTechnique().tactic, Tactic::SpecialWaza);
        EXPECT_EQ(s->EnemyIcon(), "") << "no guess outside a submenu";
        ASSERT_TRUE(ClickItem(ETacticItem::Attack));
        if (defends)
            EXPECT_EQ(s->EnemyIcon(), "pon08a");
        else
            EXPECT_NE(s->EnemyIcon(), "pon08a");
        // An empty icon would also differ from "pon08a", so the invader's case needs this second
        // check.
        EXPECT_FALSE(s->EnemyIcon().empty());
    }
}

TEST_F(TacticScene, MissingWarriorsArePassedOverAndAMissingBackgroundRefusesTheScreen) {
    // No warrior has these ids. The screen must still open, refuse a technique and send the order
    // with the id unchanged.
    pair.playerWarrior = 999;
    pair.enemyWarrior = 998;
    CTacticScene* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(ClickItem(ETacticItem::Technique));
    ASSERT_TRUE(ClickItem(ETacticItem::Slot3));
    EXPECT_EQ(s->Phase(), EPhase::TechniqueMenu);
    ASSERT_TRUE(ClickItem(ETacticItem::Back));
    ASSERT_TRUE(ClickItem(ETacticItem::Attack));
    ASSERT_TRUE(ClickItem(ETacticItem::Formation1));
    Click({320, 240});
    EXPECT_EQ(LastTacticOrder().warrior[1], 999);

    // Without a catalogue there is no background, and the refusal shows as SetScene returning
    // false.
    SetGameCatalog(nullptr);
    EXPECT_FALSE(f.wnd.SetScene(MakeTacticScene(&f.wnd, pair), 4, 0));
}

}  // namespace
}  // namespace valdane
