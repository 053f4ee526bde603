// The war screen and the face-to-face scene on a window in memory with the built data: what
// entering a war shows, the highlight, the hover read-outs, a click that pits two warriors
// against each other (face to face, an encounter script, a dragon, a siege) and the exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "data/war_lines.h"
#include "platform/display.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/window_fixtures.h"
#include "war/face_to_face.h"
#include "war/war_music.h"
#include "war/war_scene.h"
#include "war/war_scenes.h"
#include "war/war_setup.h"
#include "war/war_state.h"

namespace valdane {
namespace {

// Keep the trailing slash: the tests build the expected music paths by appending to it, as in
// kData + "03/017.dat".
const std::string kData = std::string(VALDANE_DATA_DIR) + "/";

// With VALDANE_SHOT_DIR set, the back buffer is written there as a PNG to be looked at.
void Shot(testing::CWindowFixture& f, const char* name) {
    // With the variable unset or empty nothing is written, so an ordinary run of the tests leaves
    // no pictures behind.
    const char* dir = std::getenv("VALDANE_SHOT_DIR");
    if (!dir || !*dir) return;
    std::string path = std::string(dir) + "/" + name + ".png";
    WritePng565(path.c_str(), f.Back().Pixels().data(), f.Back().Width(), f.Back().Height());
}

// A scene the encounter factory hands out in place of a script: it remembers its number.
class CEncounterMark final : public CScene {
  public:
    CEncounterMark(CMainWnd* wnd, int number) : CScene(wnd), m_Number(number) {}
    // Entry is accepted whatever the arguments, so the window keeps the mark as its current scene
    // and a test can find it there with dynamic_cast.
    bool Enter(int, int) override { return true; }
    int m_Number;
};

// The player's faction 0 against faction 1 over one of faction 1's countries; both front
// lines are set by the test: player warriors 100..104, enemy warriors 200..204, each with
// a face and soldiers.
class WarSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, kData))
            << kData << ": build valdane_content first";
        SetGameCatalog(&catalog);
        ASSERT_TRUE(game.InitCampaign());
        f.wnd.SetGame(&game);
        player = game.GetArmy(0);
        enemy = game.GetArmy(1);
        ASSERT_TRUE(player && enemy);
        // The id 999 stands for an empty place. The loop runs over all of the army's slots, so ids
        // past 104 and 204 get soldiers too; they are in neither front line, and Soldiers passes
        // over an id that has no warrior.
        for (int i = 0; i < CArmy::kSlots; ++i) {
            player->m_Members[i] = i < 5 ? 100 + i : 999;
            enemy->m_Members[i] = i < 5 ? 200 + i : 999;
            Soldiers(100 + i, 300);
            Soldiers(200 + i, 250);
        }
        std::fill(std::begin(player->m_Relation), std::end(player->m_Relation), 0);
        // There is no break, so the last country that faction 1 owns is the one taken. If it owned
        // none, country would stay -1 and the assertion below would stop the test.
        for (const CCountry& c : game.m_CountryList.Records())
            if (c.m_Owner == 1) country = c.m_Id;
        ASSERT_GE(country, 0);
    }
    // The encounter factory, the music and the catalogue outlive a single test. The factories
    // below capture locals by reference and the catalogue is a member of this fixture, so none of
    // them may remain set when the next test begins.
    void TearDown() override {
        SetEncounterSceneFactory(nullptr);
        StopWarMusic();
        SetGameCatalog(nullptr);
    }
    void Soldiers(int id, int soldiers) {
        if (CWarrior* w = game.GetWarrior(id)) w->m_Soldiers = soldiers;
    }
    // PrepareWar fills the global war first and the scene is made afterwards, so members and
    // soldiers must be set before this call. A test may call it again for a second war: the war
    // state is prepared anew, while game keeps what earlier wars changed in it, such as the
    // scripts seen.
    void Start(bool defends, BattleKind kind) {
        ASSERT_TRUE(PrepareWar(game, TheWar(), 0, 1, country, defends, kind));
        ASSERT_TRUE(f.wnd.SetScene(MakeWarScene(&f.wnd), 4, 0));
        ASSERT_NE(War(), nullptr);
    }
    // Null as soon as another scene is current, which the tests take as the sign that the war
    // screen was left. Ask again after each click instead of keeping the pointer, because a click
    // can replace the scene.
    CWarScene* War() { return dynamic_cast<CWarScene*>(f.wnd.CurrentScene()); }
    CFaceToFaceScene* FaceToFace() { return dynamic_cast<CFaceToFaceScene*>(f.wnd.CurrentScene()); }
    // The centre of the player's face at a slot.
    CPoint PlayerFace(int slot) {
        CPoint p = CWarScene::PlayerFacePos(slot);
        return {p.x + 42, p.y + 50};
    }
    // Both button messages are queued before either is dispatched. Together they count as one
    // click: the face-to-face scene goes from step 0 to step 1 on them.
    void Click(CPoint at) {
        f.Post(WM_LBUTTONDOWN, at.x, at.y);
        f.Post(WM_LBUTTONUP, at.x, at.y);
        f.DispatchAll();
    }
    void Move(CPoint at) {
        f.Post(WM_MOUSEMOVE, at.x, at.y);
        f.DispatchAll();
    }
    // Builds the expected text from the warrior's own dialogue number, so the tests hold no
    // wording of their own. An id without a warrior falls back on dialogue 0.
    std::string Line(EWarLine line, int warrior) {
        const CWarrior* w = game.GetWarrior(warrior);
        return MessageText(WarLine(line, w ? w->m_Dialogue : 0));
    }

    testing::CWindowFixture f;
    CImageCatalog catalog;
    CGameMain game;
    CArmy* player = nullptr;
    CArmy* enemy = nullptr;
    int country = -1;
};

TEST_F(WarSceneTest, EnteringShowsBothLinesTheGreetingAndTheMusic) {
    Soldiers(203, 0);
    // The extra hundred decides the music. The player has 400 + 4 * 300 = 1600 and the enemy 4 *
    // 250 = 1000, a gap of 600 against a fifth of 2600, which is 520. With the usual 300 the gap
    // would be 500 against 2500 / 5 = 500, which is not more.
    Soldiers(100, 400);
    Start(false, BattleKind::FieldBattle);
    CWarState& war = TheWar();
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(war.m_PlayerList[static_cast<size_t>(slot)].warrior, 100 + slot);
        EXPECT_EQ(war.m_EnemyList[static_cast<size_t>(slot)].warrior, 200 + slot);
    }
    // Warrior 203 has no soldiers: he keeps his place in the list but is not active, and this is
    // why the highlight skips slot 3 below.
    EXPECT_FALSE(war.IsListActive(EWarList::Enemy, 3));
    CWarScene* scene = War();
    EXPECT_EQ(scene->MessageShown(), Line(EWarLine::GreetField, war.m_Advisor));
    EXPECT_TRUE(scene->ExitShown());
    EXPECT_EQ(scene->EnemyHighlight(), 0);
    EXPECT_EQ(scene->EnemyReadout(), Format("敵軍兵力　%4d"_b5, 250));
    EXPECT_EQ(scene->PlayerReadout(), "");
    // 1600 against 1000 is more than a fifth of both: the confident track.
    EXPECT_EQ(WarMusicFile(), kData + "03/017.dat");

    // The highlight moves on every idle call and tick, past the warrior without troops.
    int seen[5] = {};
    // Ten calls over four active slots give uneven counts, so a wrong starting slot shows up:
    // beginning one slot later would give slot 1 only two visits instead of three.
    for (int i = 0; i < 10; ++i) {
        f.wnd.OnIdle();
        ++seen[War()->EnemyHighlight()];
    }
    // From slot 0: 1 2 4 0 1 2 4 0 1 2.
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[1], 3);
    EXPECT_EQ(seen[3], 0);
    EXPECT_EQ(seen[4], 2);
    Shot(f, "war_scene");

    Move(PlayerFace(2));
    EXPECT_EQ(War()->PlayerHover(), 2);
    EXPECT_EQ(War()->PlayerReadout(), Format("自軍兵力　%4d"_b5, 300));
    Shot(f, "war_scene_hover");
    Move({CWarScene::kExitPos.x + 10, CWarScene::kExitPos.y + 10});
    EXPECT_EQ(War()->PlayerHover(), -1);
    EXPECT_EQ(War()->MessageShown(), Line(EWarLine::ExitHover, war.m_Advisor));
    Shot(f, "war_scene_exit");
    // This point lies on neither a face nor the exit, so the greeting has to come back in place of
    // the exit's line.
    Move({320, 10});
    EXPECT_EQ(War()->MessageShown(), Line(EWarLine::GreetField, war.m_Advisor));
}

TEST_F(WarSceneTest, AClickedFaceMeetsTheHighlightedEnemyFaceToFace) {
    Soldiers(101, 0);
    Start(false, BattleKind::FieldBattle);
    // Moves the highlight off slot 0, so that the pairing cannot come out right merely because
    // both sides stand at their first slot.
    f.wnd.OnIdle();
    Click(PlayerFace(1));
    ASSERT_NE(War(), nullptr) << "a warrior without troops cannot be sent";
    // Read straight before the click, since the highlight moves on with idle calls. The warrior
    // met is the one highlighted at the moment of the click, 200 plus this slot.
    int enemySlot = War()->EnemyHighlight();
    Click(PlayerFace(0));
    CFaceToFaceScene* scene = FaceToFace();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Pair().playerWarrior, 100);
    EXPECT_EQ(scene->Pair().enemyWarrior, 200 + enemySlot);
    EXPECT_EQ(scene->Pair().playerTroops, 300);
    EXPECT_EQ(scene->Pair().enemyTroops, 250);
    EXPECT_EQ(scene->EnemyLine(), Line(EWarLine::Challenge, 200 + enemySlot));
    EXPECT_EQ(scene->PlayerLine(), "");
    Shot(f, "face_to_face_challenge");

    // Keys and the right button do nothing.
    f.Post(WM_RBUTTONDOWN, 300, 300);
    f.Post(WM_KEYDOWN, 0, 0, 0x0D);
    f.DispatchAll();
    // The same pointer and step 0 together show that the messages neither closed the meeting nor
    // advanced it.
    ASSERT_EQ(FaceToFace(), scene);
    EXPECT_EQ(scene->Step(), 0);

    Click({300, 300});
    ASSERT_EQ(FaceToFace(), scene);
    EXPECT_EQ(scene->Step(), 1);
    EXPECT_EQ(scene->PlayerLine(), Line(EWarLine::Answer, 100));
    Shot(f, "face_to_face_answer");
    // The first click brought the player's answer and this one ends the meeting. The scene is
    // replaced by it, so the old pointer is not read again.
    Click({300, 300});
    EXPECT_EQ(FaceToFace(), nullptr);
    EXPECT_EQ(War(), nullptr);
    EXPECT_NE(f.wnd.CurrentScene(), nullptr) << "the tactic screen follows";
}

TEST_F(WarSceneTest, AnEncounterIsMarkedPlayedAndRunsItsScriptOnce) {
    // Encounter 0 is warrior 0 against warrior 29.
    player->m_Members[0] = 0;
    enemy->m_Members[0] = 29;
    Soldiers(0, 300);
    Soldiers(29, 300);
    // The value -1 means that the factory was not called; script numbers start at 0, so 0 could
    // not serve for that.
    int played = -1;
    SetEncounterSceneFactory([&](CMainWnd* wnd, int number, std::unique_ptr<CScene> next) {
        played = number;
        EXPECT_NE(next, nullptr) << "the tactic screen follows the script";
        return std::make_unique<CEncounterMark>(wnd, number);
    });
    Start(false, BattleKind::FieldBattle);
    Click(PlayerFace(0));
    EXPECT_EQ(played, 0);
    EXPECT_TRUE(game.ScriptSeen(0));
    EXPECT_NE(dynamic_cast<CEncounterMark*>(f.wnd.CurrentScene()), nullptr);
    EXPECT_FALSE(WarMusicPlaying());

    // Played once: the next meeting is face to face.
    played = -1;
    // Start renews the war but not the game, so script 0 is still marked as seen and the same two
    // warriors no longer lead to the factory.
    Start(false, BattleKind::FieldBattle);
    Click(PlayerFace(0));
    EXPECT_EQ(played, -1);
    EXPECT_NE(FaceToFace(), nullptr);
}

TEST_F(WarSceneTest, TheEncounterWithTheMovieShowsItFirstAndAClickSkipsIt) {
    // Encounter 240 is warrior 181 against warrior 0.
    player->m_Members[0] = 0;
    enemy->m_Members[0] = 181;
    Soldiers(0, 300);
    Soldiers(181, 300);
    int played = -1;
    SetEncounterSceneFactory([&](CMainWnd* wnd, int number, std::unique_ptr<CScene>) {
        played = number;
        return std::make_unique<CEncounterMark>(wnd, number);
    });
    Start(false, BattleKind::FieldBattle);
    Click(PlayerFace(0));
    // The click has marked the script as seen and started the movie, but the war screen is still
    // the current scene. Only the end of the movie, here brought on by a click, calls the factory.
    ASSERT_NE(War(), nullptr);
    EXPECT_TRUE(War()->MoviePlaying());
    EXPECT_TRUE(game.ScriptSeen(240));
    EXPECT_EQ(played, -1) << "the script waits for the movie";
    f.wnd.OnIdle();
    EXPECT_EQ(War()->EnemyHighlight(), 0) << "the screen stands still under the movie";
    Click({320, 240});
    EXPECT_EQ(played, 240);
    EXPECT_NE(dynamic_cast<CEncounterMark*>(f.wnd.CurrentScene()), nullptr);

    // With movies switched off the script comes at once.
    game.m_ScriptSeen[240] = 0;
    // The seen mark had to be cleared as well: with it still set, the pair would meet face to face
    // and the factory would not be asked.
    game.m_PlayMovies = 0;
    played = -1;
    Start(false, BattleKind::FieldBattle);
    Click(PlayerFace(0));
    EXPECT_EQ(played, 240);
}

// No factory is installed here. The encounter is marked as seen all the same, and the click falls
// back on the ordinary meeting.
TEST_F(WarSceneTest, WithoutAScriptSceneTheEncounterCountsAsPlayed) {
    player->m_Members[0] = 0;
    enemy->m_Members[0] = 29;
    Soldiers(0, 300);
    Soldiers(29, 300);
    Start(false, BattleKind::FieldBattle);
    Click(PlayerFace(0));
    EXPECT_TRUE(game.ScriptSeen(0));
    ASSERT_NE(FaceToFace(), nullptr);
    EXPECT_EQ(FaceToFace()->Pair().enemyWarrior, 29);
}

TEST_F(WarSceneTest, TheEnemyChallengesFirstAlsoWhenHeInvaded) {
    // Here the player defends, yet the order is that of an invasion: the enemy's challenge stands
    // first and the player's answer follows on the next click.
    Start(true, BattleKind::FieldBattle);
    int enemySlot = War()->EnemyHighlight();
    Click(PlayerFace(0));
    ASSERT_NE(FaceToFace(), nullptr);
    EXPECT_EQ(FaceToFace()->EnemyLine(), Line(EWarLine::Challenge, 200 + enemySlot));
    Click({300, 300});
    EXPECT_EQ(FaceToFace()->PlayerLine(), Line(EWarLine::Answer, 100));
}

TEST_F(WarSceneTest, MissingPicturesRefuseTheScreensButAMissingFaceIsLeftOut) {
    game.GetWarrior(100)->m_Face = 997;  // no such picture
    Start(false, BattleKind::FieldBattle);
    Click(PlayerFace(0));
    ASSERT_NE(FaceToFace(), nullptr);

    CImageCatalog empty;
    // The running meeting was entered with the full catalogue and stays current, so its pair can
    // still be read for the second scene. Leave is called on a war scene whose Enter was refused,
    // since that has to work too.
    SetGameCatalog(&empty);
    CWarScene war(&f.wnd);
    EXPECT_FALSE(war.Enter(4, 0));
    war.Leave(0);
    CFaceToFaceScene meeting(&f.wnd, FaceToFace()->Pair());
    EXPECT_FALSE(meeting.Enter(4, 0));
}

TEST_F(WarSceneTest, ADragonWarGoesStraightToTheTacticScreen) {
    Start(true, BattleKind::DragonBattle);
    EXPECT_EQ(WarMusicFile(), kData + "03/009.dat");
    // For a dragon the read-out gives the enemy's soldiers as its hit points, here the 250 from
    // SetUp.
    EXPECT_EQ(War()->EnemyReadout(), Format("ＨＰ　　　%4d"_b5, 250));
    Click(PlayerFace(3));
    EXPECT_EQ(War(), nullptr);
    EXPECT_EQ(FaceToFace(), nullptr);
    EXPECT_NE(f.wnd.CurrentScene(), nullptr);
}

TEST_F(WarSceneTest, TheExitOfAnInvasionEndsTheWar) {
    // The won flag and the weather start at values the exit must clear; had they been 0 already,
    // the checks below would prove nothing.
    game.m_WarWon = 1;
    game.GetCountry(country)->m_Weather = 8;
    Start(false, BattleKind::FieldBattle);
    Click({CWarScene::kExitPos.x + 10, CWarScene::kExitPos.y + 10});
    EXPECT_EQ(War(), nullptr);
    EXPECT_EQ(game.m_WarWon, 0);
    EXPECT_EQ(game.m_CastleTaken, 0);
    EXPECT_EQ(game.GetCountry(country)->m_Weather, 0);
    EXPECT_FALSE(WarMusicPlaying());
}

TEST_F(WarSceneTest, AnInvadedFactionWithNobodyLeftIsBesiegedAtOnce) {
    for (int i = 0; i < 5; ++i) Soldiers(200 + i, 0);
    game.GetCountry(country)->m_Barrier = 25;
    Start(false, BattleKind::FieldBattle);
    CWarState& war = TheWar();
    // A field battle was asked for, but with no enemy troops left the war becomes kind 1, the
    // siege. Kind 0 is the field and kind 2 the dragon.
    EXPECT_EQ(war.m_WarKind, 1);
    EXPECT_EQ(war.m_PlayerBesieges, 1);
    EXPECT_FALSE(War()->ExitShown());
    EXPECT_EQ(War()->EnemyReadout(), Format("城防禦力　%4d"_b5, 9999));
    EXPECT_EQ(War()->MessageShown(), Line(EWarLine::GreetSiegeAttack, war.m_Advisor));
    // Every warrior in the castle stands on the walls, troops or not.
    int seen = 0;
    // Sets one bit for each slot visited. Five calls over five slots come to each of them once,
    // which fills bits 0 to 4 and gives 0x1F.
    for (int i = 0; i < 5; ++i) {
        f.wnd.OnIdle();
        seen |= 1 << War()->EnemyHighlight();
    }
    EXPECT_EQ(seen, 0x1F);
    int castle = 200 + War()->EnemyHighlight();
    // From a morale of 0 the value read after the click is the gain itself, which must lie between
    // 30 and 41.
    game.GetWarrior(castle)->m_Morale = 0;
    Click(PlayerFace(1));
    EXPECT_EQ(War(), nullptr);
    EXPECT_GE(game.GetWarrior(castle)->m_Morale, 30);
    EXPECT_LE(game.GetWarrior(castle)->m_Morale, 41);
}

TEST_F(WarSceneTest, ADefendedWarWhoseInvadersAreSpentEndsWon) {
    for (int i = 0; i < 5; ++i) Soldiers(200 + i, 0);
    Start(true, BattleKind::FieldBattle);
    // The war is not over on entry: Start still finds the war screen, and the first idle call ends
    // it.
    f.wnd.OnIdle();
    EXPECT_EQ(War(), nullptr);
    EXPECT_EQ(game.m_WarWon, 1);
    EXPECT_EQ(game.m_CastleTaken, 0);
}

TEST_F(WarSceneTest, TheExitOfADefendedFieldWarFallsBackOnTheCastle) {
    game.GetCountry(country)->m_Barrier = 3;
    Start(true, BattleKind::FieldBattle);
    // Kept only to compare addresses: the siege has to be a new scene and not the first one
    // altered.
    CWarScene* first = War();
    Click({CWarScene::kExitPos.x + 10, CWarScene::kExitPos.y + 10});
    CWarScene* siege = War();
    ASSERT_NE(siege, nullptr);
    EXPECT_NE(siege, first);
    CWarState& war = TheWar();
    EXPECT_EQ(war.m_WarKind, 1);
    EXPECT_EQ(war.m_PlayerBesieges, 0);
    EXPECT_EQ(war.m_SiegeActions, 4);
    EXPECT_EQ(war.WallSum(), 1500);
    EXPECT_FALSE(siege->ExitShown());
    EXPECT_EQ(siege->MessageShown(), Line(EWarLine::GreetSiegeDefend, war.m_Advisor));
    // In a defended siege the player's read-out shows the sum of the walls, not the 300 soldiers
    // of the warrior under the pointer.
    Move(PlayerFace(4));
    EXPECT_EQ(siege->PlayerReadout(), Format("城防禦力　%4d"_b5, 1500));
    Shot(f, "war_scene_siege");

    // Any of his warriors mans the walls; the castle's warrior takes heart.
    game.GetWarrior(104)->m_Morale = 0;
    Click(PlayerFace(4));
    EXPECT_EQ(War(), nullptr);
    int morale = game.GetWarrior(104)->m_Morale;
    EXPECT_GE(morale, 30);
    EXPECT_LE(morale, 41);
}

}  // namespace
}  // namespace valdane
