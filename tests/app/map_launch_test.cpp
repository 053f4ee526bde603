// Starting on the strategy map from the command line: which factions and slots are good, a
// new campaign opening its first month, and a saved campaign resumed with the load
// announcement and no monthly incident.
#include "app/map_launch.h"

#include <gtest/gtest.h>

#include <string>

#include "campaign/game_main.h"
#include "campaign/save_file.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/present_fixtures.h"
#include "present/window_fixtures.h"
#include "strategy/main_map_scene.h"

namespace valdane {
namespace {

// Builds a campaign with the real image catalogue and starts it through MapLaunchProblem and
// MapLaunchScene, for a new faction or a saved slot. MapLaunchScene only prepares the scene;
// handing it to the window with SetScene is what opens the month, so the tests check state on both
// sides of that call. The window, the game and the global catalogue pointer refer to each other
// without owning, so scenes must be left before the campaign they show is destroyed.
const std::string kData = std::string(VALDANE_DATA_DIR) + "/";

class MapLaunchTest : public ::testing::Test {
  protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, kData))
            << kData << ": build valdane_content first";
        SetGameCatalog(&catalog);
        game.SetImageLoader(&loader);
        ASSERT_TRUE(game.InitCampaign());
        game.m_Paths.m_HistoryPath = history.Path();
        game.m_MusicOn = 0;
        f.wnd.SetGame(&game);
    }
    void TearDown() override {
        // The window is declared before the game and so outlives it. The map scene is therefore
        // left and replaced by a plain one while the game still exists.
        if (CScene* s = f.wnd.CurrentScene()) s->Leave(0);
        f.wnd.SetScene(std::make_unique<CScene>(&f.wnd), 1, 0);
        // The catalogue is a member of this fixture, so the global pointer must be cleared before
        // it goes.
        SetGameCatalog(nullptr);
    }

    testing::CWindowFixture f;
    testing::CTempFolder history;
    CImageCatalog catalog;
    CCatalogImageLoader loader{&catalog};
    CGameMain game;
};

// A launch is a new faction and a load slot, with -1 for the one not asked for. Factions 0 to 39
// are good unless destroyed, as 7 is here; asking for both, or for neither, is a problem.
TEST_F(MapLaunchTest, ProblemsOfTheLaunch) {
    game.GetArmy(7)->m_State = CArmy::kDestroyed;
    struct {
        CMapLaunch launch;
        bool good;
    } cases[] = {
        {{0, -1}, true},  {{39, -1}, true}, {{40, -1}, false},
        {{7, -1}, false}, {{-1, 2}, false},  // nothing saved there
        {{-1, 5}, false}, {{3, 1}, false},  {{-1, -1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapLaunchProblem(game, c.launch).empty(), c.good)
            << c.launch.newFaction << " " << c.launch.loadSlot;
}

TEST_F(MapLaunchTest, ANewCampaignOpensItsFirstMonth) {
    bool ok = false;
    std::unique_ptr<CScene> map = MapLaunchScene(game, &f.wnd, {5, -1}, ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(game.m_PlayerArmy, 5);
    ASSERT_TRUE(f.wnd.SetScene(std::move(map), 1, 0));
    EXPECT_EQ(game.m_MapPhase, 1);
    ASSERT_NE(game.m_NewsQueue.Front(), nullptr);
    EXPECT_NE(game.m_NewsQueue.Front()->m_Picture, nullptr) << "the month picture";
}

TEST_F(MapLaunchTest, ALoadedCampaignResumesWithTheLoadAnnouncement) {
    game.ChooseFaction(4);
    game.m_MonthCount = 17;
    // Month, owner and faction are set by hand so that the checks below have known values to find
    // after the load.
    game.GetCountry(9)->m_Owner = 4;
    ASSERT_TRUE(CSaveFile::Save(game, 3));

    // A second campaign, so the values can come only from the save. It gets the same history
    // folder as the first.
    CGameMain loaded;
    loaded.SetImageLoader(&loader);
    ASSERT_TRUE(loaded.InitCampaign());
    loaded.m_Paths.m_HistoryPath = history.Path();
    loaded.m_MusicOn = 0;
    f.wnd.SetGame(&loaded);
    bool ok = false;
    std::unique_ptr<CScene> map = MapLaunchScene(loaded, &f.wnd, {-1, 3}, ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(map, nullptr);
    // The mark is up once the save is read, and entering the scene takes it down again, as the
    // later check for 0 shows.
    EXPECT_EQ(loaded.m_FromLoad, 1);
    ASSERT_TRUE(f.wnd.SetScene(std::move(map), 1, 0));
    EXPECT_EQ(loaded.m_PlayerArmy, 4);
    EXPECT_EQ(loaded.m_MonthCount, 17);
    EXPECT_EQ(loaded.GetCountry(9)->m_Owner, 4);
    EXPECT_EQ(loaded.m_FromLoad, 0);
    EXPECT_EQ(loaded.m_MapPhase, 1);
    ASSERT_EQ(loaded.m_NewsQueue.Count(), 1) << "the load line alone, no incident";
    EXPECT_EQ(loaded.m_NewsQueue.Front()->m_Picture, nullptr);
    // The map gives way before its campaign goes.
    f.wnd.CurrentScene()->Leave(0);
    // The loaded campaign is local to this test and is destroyed before TearDown runs, so the
    // window must be given back to the fixture's game here.
    f.wnd.SetGame(&game);
    f.wnd.SetScene(std::make_unique<CScene>(&f.wnd), 1, 0);
}

// A null scene has two meanings, and ok tells them apart. It starts out true and must become false
// for the empty slot, then true again when nothing was asked for, so it is written on both paths.
TEST_F(MapLaunchTest, ABadLaunchGivesNoScene) {
    bool ok = true;
    EXPECT_EQ(MapLaunchScene(game, &f.wnd, {-1, 0}, ok), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(MapLaunchScene(game, &f.wnd, {}, ok), nullptr);
    EXPECT_TRUE(ok) << "nothing asked for: the title comes";
}

}  // namespace
}  // namespace valdane
