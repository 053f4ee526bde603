// The three battle scenes on a window in memory with the built data and the game's tables:
// each battle runs on the test's clock from Enter to its end, writes the warriors' troops
// back exactly as the same battle run without a window ends, and hands over to the result
// scene. Set VALDANE_BATTLE_SHOTS to a folder to get a PNG of a frame of each battle.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_engine.h"
#include "campaign/game_main.h"
#include "core/random.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "data/technique_art.h"
#include "platform/audio_mixer.h"
#include "platform/display.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/movie_player.h"
#include "present/pack_entry_images.h"
#include "present/window_fixtures.h"
#include "war/battle_scenes.h"
#include "war/war_music.h"
#include "war/war_scenes.h"
#include "war/war_state.h"

namespace valdane {
namespace {

const std::string kData = VALDANE_DATA_DIR;

class CDataFolders final : public IDataPathSource {
  public:
    CDataPaths Resolve() override {
        CDataPaths p;
        p.m_BitmapPath = kData + "/01/";
        p.m_ScriptPath = kData + "/02/";
        p.m_BgmPath = kData + "/03/";
        p.m_MovePath = kData + "/04/";
        p.m_SoundPath = kData + "/05/";
        p.m_HistoryPath = kData + "/History/";
        return p;
    }
};

// A campaign on the game's tables with the built data folders.
std::unique_ptr<CGameMain> NewGame(CDataFolders& folders) {
    auto game = std::make_unique<CGameMain>();
    game->SetDataPathSource(&folders);
    game->ReadPaths();
    EXPECT_TRUE(game->InitCampaign());
    return game;
}

// The warriors of a battle, made small so that it ends soon (a negative count keeps the
// warrior's own: the dragon's troop is its strength).
void Prepare(CGameMain& g, const CBattleOrder& order, int soldiers0, int soldiers1) {
    CWarrior* w0 = g.GetWarrior(order.warrior[0]);
    CWarrior* w1 = g.GetWarrior(order.warrior[1]);
    ASSERT_TRUE(w0 && w1);
    if (soldiers0 >= 0) w0->m_Soldiers = soldiers0;
    if (soldiers1 >= 0) w1->m_Soldiers = soldiers1;
    w0->m_WazaAwake = w1->m_WazaAwake = 160;
    g.m_TargetCountry = g.GetCountry(1);
    ASSERT_TRUE(g.m_TargetCountry);
}

// The same battle without a window: what the engine writes back when it ends.
CBattleResult Headless(CDataFolders& folders, const CBattleOrder& order, int soldiers0,
                       int soldiers1, std::uint32_t seed) {
    auto game = NewGame(folders);
    Prepare(*game, order, soldiers0, soldiers1);
    CPackEntryImages images;
    CTechniqueEffects effects(BuiltInTechniqueArt());
    CBattleEngine engine(WarRecords(*game));
    engine.SetEffects(&effects);
    engine.SetImageLoader(&images);
    engine.SetPlayMovies(false);
    engine.SetKind(order.kind);
    engine.SetTerrain(order.terrain);
    engine.SetWeather(order.weather);
    engine.SetWalls(order.walls[0], order.walls[1], order.walls[2]);
    for (int s = 0; s < 2; ++s) {
        engine.SetWarrior(s, order.warrior[s]);
        engine.SetTactic(s, order.tactic[s], order.formation[s]);
        engine.SetWaza(s, order.waza[s], order.wazaSlot[s]);
    }
    GameRandom().SetState(seed);
    engine.Enter();
    for (int n = 0; engine.IsRunning() && n < 200000; ++n) engine.Tick();
    EXPECT_FALSE(engine.IsRunning());
    return engine.Leave();
}

// The screen as shown, with a movie on top.
void WriteShot(CMainWnd& wnd, const std::string& name) {
    const char* dir = std::getenv("VALDANE_BATTLE_SHOTS");
    if (!dir || !*dir) return;
    std::vector<std::uint16_t> screen = wnd.Display().Composite();
    std::string path = std::string(dir) + "/" + name + ".png";
    EXPECT_TRUE(WritePng565(path.c_str(), screen.data(), 640, 480)) << path;
}

class BattleScenes : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Catalog.m_BitmapPath = kData + "/01/";
        m_Catalog.m_ScriptPath = kData + "/02/";
        if (auto table = BuiltInTables().Open(kTableImages)) m_Catalog.LoadCatalogue(*table);
        ASSERT_TRUE(m_Catalog.ImageDirectory().Load(m_Catalog.m_BitmapPath + "index.dat"))
            << kData << ": build valdane_content first";
        SetGameCatalog(&m_Catalog);
        m_Game = NewGame(m_Folders);
        m_Game->m_PlayMovies = 0;
        f.wnd.SetGame(m_Game.get());
    }
    void TearDown() override {
        StopWarMusic();
        ReleaseMovie();
        SetGameCatalog(nullptr);
    }

    CBattleScene* Current() { return dynamic_cast<CBattleScene*>(f.wnd.CurrentScene()); }

    void Tick() {
        CMessage m;
        m.message = WM_TIMER;
        m.wParam = 1;
        m.time = f.clock.Millis();
        f.wnd.DispatchMessage(m);
    }

    // Ticks the battle until the window shows another scene; false when it never ends.
    bool RunToEnd(int shotTick = -1, const std::string& shot = {}) {
        for (int n = 0; n < 200000; ++n) {
            if (!Current()) return true;
            Tick();
            if (n == shotTick) WriteShot(f.wnd, shot);
        }
        return false;
    }

    // Enters the order's scene, runs it to its end and compares the written-back troops with
    // the same battle run headless.
    void RunAndCompare(const CBattleOrder& order, int soldiers0, int soldiers1, int shotTick,
                       const std::string& shot) {
        constexpr std::uint32_t kSeed = 12345;
        CBattleResult expected = Headless(m_Folders, order, soldiers0, soldiers1, kSeed);
        Prepare(*m_Game, order, soldiers0, soldiers1);
        GameRandom().SetState(kSeed);
        ASSERT_TRUE(f.wnd.SetScene(MakeBattleScene(&f.wnd, order), 4, 0));
        ASSERT_NE(Current(), nullptr);
        EXPECT_TRUE(Current()->Running());
        WriteShot(f.wnd, shot + "_start");
        ASSERT_TRUE(RunToEnd(shotTick, shot));
        // The result scene's factory took over.
        ASSERT_NE(f.wnd.CurrentScene(), nullptr);
        EXPECT_EQ(Current(), nullptr);
        EXPECT_EQ(m_Game->GetWarrior(order.warrior[1])->m_Soldiers, expected.remaining[1]);
        if (order.kind == BattleKind::FieldBattle) {
            EXPECT_EQ(m_Game->GetWarrior(order.warrior[0])->m_Soldiers, expected.remaining[0]);
        }
        EXPECT_LT(expected.remaining[1], soldiers1);
    }

    testing::CWindowFixture f;
    CDataFolders m_Folders;
    CImageCatalog m_Catalog;
    std::unique_ptr<CGameMain> m_Game;
};

CBattleOrder FieldOrder(CGameMain& g, bool technique) {
    CBattleOrder o;
    o.kind = BattleKind::FieldBattle;
    o.warrior[0] = 1;
    o.warrior[1] = 2;
    o.tactic[0] = Tactic::Attack;
    o.tactic[1] = technique ? Tactic::SpecialWaza : Tactic::Attack;
    o.formation[1] = 1;
    if (technique) {
        o.waza[1] = g.GetWarrior(2)->m_Waza[0];
        o.wazaSlot[1] = 1;
    }
    o.terrain = 2;
    o.weather = 1;
    return o;
}

TEST_F(BattleScenes, MakeBattleScenePicksTheSceneOfTheKind) {
    CBattleOrder o = FieldOrder(*m_Game, false);
    EXPECT_NE(dynamic_cast<CFieldBattleScene*>(MakeBattleScene(&f.wnd, o).get()), nullptr);
    o.kind = BattleKind::CastleAssault;
    EXPECT_NE(dynamic_cast<CCastleBattleScene*>(MakeBattleScene(&f.wnd, o).get()), nullptr);
    o.kind = BattleKind::DragonBattle;
    EXPECT_NE(dynamic_cast<CDragonBattleScene*>(MakeBattleScene(&f.wnd, o).get()), nullptr);
}

TEST_F(BattleScenes, FieldBattleWithATechniqueRunsToItsEndAndWritesTheTroopsBack) {
    CBattleOrder o = FieldOrder(*m_Game, true);
    ASSERT_NE(o.waza[1], 0);
    RunAndCompare(o, 120, 120, 40, "field_technique");
    // The battle's weather went into the battle country.
    EXPECT_GE(m_Game->m_TargetCountry->m_Weather, 0);
}

TEST_F(BattleScenes, CastleAssaultRunsToItsEnd) {
    CBattleOrder o;
    o.kind = BattleKind::CastleAssault;
    o.warrior[0] = 1;
    o.warrior[1] = 2;
    o.walls[0] = o.walls[1] = o.walls[2] = 40;
    o.terrain = 0;
    TheWar().m_Walls[0] = TheWar().m_Walls[1] = TheWar().m_Walls[2] = 40;
    RunAndCompare(o, 0, 150, 120, "castle");
    // The broken walls stay broken in the war for the next assault.
    EXPECT_EQ(TheWar().WallSum(), 0);
}

TEST_F(BattleScenes, DragonBattleRunsToItsEnd) {
    CBattleOrder o;
    o.kind = BattleKind::DragonBattle;
    o.warrior[0] = 290;
    o.warrior[1] = 2;
    o.tactic[1] = Tactic::Attack;
    o.formation[1] = 1;
    o.terrain = 4;
    RunAndCompare(o, -1, 300, 150, "dragon");
}

TEST_F(BattleScenes, AnnouncementWaitsTwoSecondsAndDropsTheClicksOfTheWait) {
    CBattleOrder o = FieldOrder(*m_Game, true);
    Prepare(*m_Game, o, 50, 50);
    PlayWarMusic(kData + "/03/015.dat");
    std::uint32_t before = f.clock.Millis();
    ASSERT_TRUE(f.wnd.SetScene(MakeBattleScene(&f.wnd, o), 4, 0));
    CBattleScene* scene = Current();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Host().AnnouncementsWaited(), 1);
    EXPECT_GE(f.clock.Millis() - before, 2000u);
    EXPECT_EQ(f.wnd.m_MinMouseTime, f.clock.Millis());
    // The war's music goes on through the technique phase.
    EXPECT_NE(WarMusicFile(), "");
    // The frame shown during the wait carries the technique's name in the band under the
    // field: white text on the panel.
    const CSurface& shown = scene->Engine().BackBuffer();
    int white = 0;
    for (int y = 380; y < 400; ++y)
        for (int x = 0; x < 640; ++x) white += shown.At(x, y) == Rgb565(255, 255, 255);
    EXPECT_GT(white, 20);
    // The battle ticks at its own period from then on.
    CMessage m;
    f.clock.Set(f.clock.Millis() + kBattleTickMs - 1);
    EXPECT_FALSE(f.queue.Peek(m, false));
    f.clock.Set(f.clock.Millis() + 1);
    ASSERT_TRUE(f.queue.Peek(m, false));
    EXPECT_EQ(m.message, WM_TIMER);
}

TEST_F(BattleScenes, ATechniqueMovieHoldsTheBattleUntilAClickStopsIt) {
    m_Game->m_PlayMovies = 1;
    CBattleOrder o = FieldOrder(*m_Game, true);
    ASSERT_NE(BuiltInTechniqueArt().Art(o.waza[1]).movie, kNoMovie) << "technique " << o.waza[1];
    Prepare(*m_Game, o, 50, 50);
    ASSERT_TRUE(f.wnd.SetScene(MakeBattleScene(&f.wnd, o), 4, 0));
    CBattleScene* scene = Current();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->Host().MoviePlaying());
    if (std::getenv("VALDANE_BATTLE_SHOTS")) {
        auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(800))
            f.queue.Pump();
        WriteShot(f.wnd, "movie");
    }
    EXPECT_EQ(scene->Host().AnnouncementsWaited(), 0);
    int frames = scene->Engine().FrameCount();
    Tick();
    EXPECT_EQ(scene->Engine().FrameCount(), frames);  // the tick only polls the movie
    EXPECT_TRUE(scene->Engine().MoviePlaying());
    f.Post(WM_LBUTTONDOWN, 320, 240);
    f.DispatchAll();
    Tick();
    EXPECT_FALSE(scene->Host().MoviePlaying());
    EXPECT_FALSE(scene->Engine().MoviePlaying());
    EXPECT_TRUE(scene->Engine().EffectsEnabled());
    Tick();
    EXPECT_GT(scene->Engine().FrameCount(), frames);
}

TEST_F(BattleScenes, TheMeleeLoopsTheBattleMusicOfTheKind) {
    CAudioMixer mixer{44100};
    struct CCase {
        BattleKind kind;
        int side0;
        const char* music;
    };
    for (const CCase& c : {CCase{BattleKind::FieldBattle, 1, "03/011.dat"},
                           CCase{BattleKind::CastleAssault, 1, "03/009.dat"},
                           CCase{BattleKind::DragonBattle, 290, "03/009.dat"}}) {
        CBattleOrder o = FieldOrder(*m_Game, false);
        o.kind = c.kind;
        o.warrior[0] = c.side0;
        o.walls[0] = o.walls[1] = o.walls[2] = 40;
        Prepare(*m_Game, o, 50, 50);
        PlayWarMusic(kData + "/03/015.dat");
        auto owned = MakeBattleSceneOf(&f.wnd, o, &mixer);
        CBattleScene* scene = owned.get();
        ASSERT_TRUE(f.wnd.SetScene(std::move(owned), 4, 0));
        // The dragon's intro frame passes before the melee begins.
        Tick();
        const std::string& file = scene->Host().MusicFile();
        SCOPED_TRACE(file);
        EXPECT_EQ(file.substr(file.size() - 10), c.music);
        EXPECT_TRUE(scene->Host().MusicPlaying());
        EXPECT_EQ(WarMusicFile(), "");  // the war's music gave way
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(BattleScenes, AnOrderWithoutWarriorsEndsQuietlyAndHandsOver) {
    for (BattleKind kind :
         {BattleKind::FieldBattle, BattleKind::CastleAssault, BattleKind::DragonBattle}) {
        CBattleOrder o;
        o.kind = kind;
        o.tactic[0] = o.tactic[1] = Tactic::SpecialWaza;
        o.waza[0] = o.waza[1] = 5000;
        o.terrain = 77;
        o.weather = -3;
        ASSERT_TRUE(f.wnd.SetScene(MakeBattleScene(&f.wnd, o), 4, 0));
        EXPECT_TRUE(RunToEnd());
        EXPECT_EQ(Current(), nullptr);
    }
}

}  // namespace
}  // namespace valdane
