// The main map screen on a window in memory with the built data: entering a month, the
// rulers' turns stepped by idle calls up to the player's menu and on to the next month, the
// announcements' times, the country picker, the highlights and the report after a war.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "campaign/game_main.h"
#include "campaign/invariants.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "platform/display.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/window_fixtures.h"
#include "strategy/main_map_menus.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"
#include "strategy/post_war_report.h"
#include "war/war_scene.h"
#include "war/war_scenes.h"
#include "war/war_state.h"

namespace valdane {
namespace {

const std::string kData = std::string(VALDANE_DATA_DIR) + "/";

// With VALDANE_SHOT_DIR set, the back buffer is written there as a PNG to be looked at.
void Shot(testing::CWindowFixture& f, const char* name) {
    const char* dir = std::getenv("VALDANE_SHOT_DIR");
    // An unset variable and an empty one both mean that no picture is wanted.
    if (!dir || !*dir) return;
    std::string path = std::string(dir) + "/" + name + ".png";
    WritePng565(path.c_str(), f.Back().Pixels().data(), f.Back().Width(), f.Back().Height());
}

// A fixture with the real catalogue, a fresh campaign played as faction 0, and a clock that moves
// when a test or a waiting loop moves it. Tests prepare the game's fields first and then call
// Enter, since entering the map already acts on them.
class MainMapTest : public ::testing::Test {
  protected:
    // Posts one click when the test's clock reaches a time.
    class CClickLater final : public IPumpClient {
      public:
        CClickLater(MainMapTest& test, std::uint32_t at) : m_Test(test), m_At(at) {}
        std::uint32_t Service() override {
            // The queue calls Service again and again while a loop waits; without m_Done each call
            // after the time would post another click.
            if (!m_Done && m_Test.f.clock.Millis() >= m_At) {
                m_Done = true;
                m_Test.ClickLate();
            }
            return 10;
        }

      private:
        MainMapTest& m_Test;
        std::uint32_t m_At;
        bool m_Done = false;
    };

    // The catalogue and the hooks are global, so they are set anew for each test. Music is off
    // unless a test turns it on.
    void SetUp() override {
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, kData))
            << kData << ": build valdane_content first";
        SetGameCatalog(&catalog);
        game.SetImageLoader(&loader);
        ASSERT_TRUE(game.InitCampaign());
        game.ChooseFaction(0);
        game.m_MusicOn = 0;
        f.wnd.SetGame(&game);
        MapHooks() = CMapHooks{};
    }
    void TearDown() override {
        // The map gives way before its campaign goes.
        if (CScene* s = f.wnd.CurrentScene()) s->Leave(0);
        // A plain scene replaces the map while the game and the catalogue are still there. The
        // hooks are then emptied, because those set by a test refer to local variables of a body
        // that has already ended.
        f.wnd.SetScene(std::make_unique<CScene>(&f.wnd), 1, 0);
        MapHooks() = CMapHooks{};
        SetMapSceneFactory(nullptr);
        SetGameCatalog(nullptr);
    }
    // Null whenever another scene has taken over, such as a war or an ending; several loops below
    // use that to notice the change.
    CMainMapScene* Map() { return dynamic_cast<CMainMapScene*>(f.wnd.CurrentScene()); }
    void Enter() {
        ASSERT_TRUE(f.wnd.SetScene(std::make_unique<CMainMapScene>(&f.wnd), 4, 0));
        ASSERT_NE(Map(), nullptr);
    }
    // A message stamped after every transition, so that none drops it.
    void PostLate(unsigned message, int x = 0, int y = 0, unsigned wParam = 0) {
        CMessage m;
        m.message = message;
        m.x = x;
        m.y = y;
        m.wParam = wParam;
        // Ten million milliseconds are about 2 hours 47 minutes of the test's clock, more than
        // these tests let pass after posting. At clock 1000 the stamp is 10001000.
        m.time = f.clock.Millis() + 10'000'000;
        f.queue.Post(m);
    }
    void ClickLate(CPoint at = {300, 200}) {
        PostLate(WM_LBUTTONDOWN, at.x, at.y);
        PostLate(WM_LBUTTONUP, at.x, at.y);
    }
    // A screen point inside the country (the hit-test map's colour), or (-1, -1).
    CPoint PointOf(int country) {
        // Looks at every third pixel of rows 100 to 358 and takes the first hit, so a country
        // lying between the samples or outside that band gives (-1, -1).
        for (int y = 100; y < 360; y += 3)
            for (int x = 0; x < 640; x += 3)
                if (game.GetCountryAt(x, y) == country) return {x, y};
        return {-1, -1};
    }
    CPoint PointOffMap() {
        // GetCountryAt answers 999 where no country lies.
        for (int y = 0; y < 480; y += 5)
            for (int x = 0; x < 640; x += 5)
                if (game.GetCountryAt(x, y) == 999) return {x, y};
        return {-1, -1};
    }
    // A first month whose kind is not a battle month: no ruler attacks the player.
    void PeacefulMonth() {
        // Leaves the month count at the first month that fits. It must run before Enter, which
        // announces the month it finds.
        for (int m = 0; m < 12; ++m) {
            game.m_MonthCount = m;
            if (game.MonthKind() != kBattleMonth && game.Month() != 1) return;
        }
    }
    int CountryOf(int army) {
        // Gives the id of the owner's first country in record order, or -1 when he has none.
        for (const CCountry& c : game.m_CountryList.Records())
            if (c.m_Owner == army) return c.m_Id;
        return -1;
    }

    // Members are destroyed from the last to the first, so the loader goes before the catalogue it
    // points to. The window outlives the game it was given, which is why TearDown takes the map
    // off the window beforehand.
    testing::CWindowFixture f;
    CImageCatalog catalog;
    CCatalogImageLoader loader{&catalog};
    CGameMain game;
};

TEST_F(MainMapTest, EnterDrawsTheMapAndAnnouncesTheMonth) {
    game.m_MusicOn = 1;
    Enter();
    CMainMapScene* map = Map();
    EXPECT_EQ(game.m_MainScene, map);
    EXPECT_EQ(game.m_MapPhase, 1);
    ASSERT_FALSE(game.m_NewsQueue.IsEmpty());
    CNews* first = game.m_NewsQueue.Front();
    EXPECT_NE(first->m_Picture, nullptr) << "the month picture";
    EXPECT_EQ(first->m_Duration, 3000u);
    EXPECT_TRUE(game.m_NewsQueue.m_Started);
    EXPECT_EQ(map->PanelText(), first->m_Text);
    for (int flag : game.m_MonthFlags) EXPECT_EQ(flag, 1);
    // Sixteen or fewer countries: the first month music (the player owns one or two).
    EXPECT_EQ(map->MusicPath(), catalog.FindMusic("bgm_main1"));
    EXPECT_FALSE(map->MusicPath().empty());

    // Every country's flag: its owner's cell of the flag sheet at its flag position.
    const CSurface* flags = SurfaceOf(game.m_ArmyList.FlagSheet());
    ASSERT_NE(flags, nullptr);
    for (int id : {3, 17, 33}) {
        const CCountry* c = game.GetCountry(id);
        ASSERT_NE(c, nullptr);
        // A country whose owner is no faction gets the flag cell of 999. The pixel compared lies
        // 11 right and 7 down in the cell, and at the same offset from the flag's position on the
        // map.
        CRect cell = game.m_ArmyList.FlagCell(game.GetArmy(c->m_Owner) ? c->m_Owner : 999);
        EXPECT_EQ(map->CleanMap()->At(c->m_FlagPos.x + 11, c->m_FlagPos.y + 7),
                  flags->At(cell.left + 11, cell.top + 7))
            << "country " << id;
    }
    // The top frame lies over the map at (19, 3).
    std::unique_ptr<CSurface> frame = LoadSurface("main_up_frame");
    ASSERT_NE(frame, nullptr);
    // Pixel (300, 2) of the frame must appear at (319, 5) on the screen.
    EXPECT_EQ(f.Back().At(19 + 300, 3 + 2), frame->At(300, 2));
    Shot(f, "main_map_enter");
}

TEST_F(MainMapTest, MusicFollowsTheNumberOfCountries) {
    // The names change at 16 and at 31 countries: 15 still has the first music, 16 and 30 the
    // second, 31 the third.
    EXPECT_STREQ(CMainMapScene::MusicName(1), "bgm_main1");
    EXPECT_STREQ(CMainMapScene::MusicName(15), "bgm_main1");
    EXPECT_STREQ(CMainMapScene::MusicName(16), "bgm_main2");
    EXPECT_STREQ(CMainMapScene::MusicName(30), "bgm_main2");
    EXPECT_STREQ(CMainMapScene::MusicName(31), "bgm_main3");
    Enter();
    EXPECT_FALSE(Map()->MusicPlaying()) << "music switched off: no player";
}

TEST_F(MainMapTest, IdleCallsRunTheRulersToThePlayersMenuAndTheMonthOn) {
    PeacefulMonth();
    int month = game.m_MonthCount;
    Enter();
    int playerTurn = -1;
    // Finds the player's place in this month's order. If he stands at index 5, the turn index
    // reads 6 once his menu is open.
    for (int i = 0; i < CGameMain::kTurns; ++i)
        if (game.m_TurnOrder[i] == game.m_PlayerArmy) playerTurn = i;
    ASSERT_GE(playerTurn, 0);

    CMainMapScene* map = Map();
    // Each step moves the clock by 100 ms, so an announcement of 3000 ms takes about thirty steps
    // to pass. The limit of 2000 steps keeps a turn that does not advance from hanging the test.
    for (int step = 0; step < 2000 && game.m_MapPhase != 2; ++step) {
        f.clock.Set(f.clock.Millis() + 100);
        f.wnd.OnIdle();
        ASSERT_EQ(Map(), map) << "the month ended before the player's turn";
    }
    ASSERT_EQ(game.m_MapPhase, 2);
    EXPECT_EQ(game.m_TurnIndex, playerTurn + 1) << "the player's turn is counted when it opens";
    EXPECT_EQ(game.m_CommandMenu.kind, MonthMenuKind(game));
    EXPECT_GE(game.m_CommandMenu.count, 3);
    f.wnd.OnIdle();  // shows the menu hidden by the turn's announcements
    EXPECT_EQ(game.m_CommandMenu.visible, 1);
    EXPECT_EQ(game.m_CommandMenu.IdAt(game.m_CommandMenu.count - 1), kEndCommands);
    Shot(f, "main_map_player_turn");

    // The player waits: idle calls do nothing more.
    for (int i = 0; i < 5; ++i) f.wnd.OnIdle();
    EXPECT_EQ(game.m_TurnIndex, playerTurn + 1) << "the player's turn is counted when it opens";

    // "結束" ends his turn; the remaining rulers act and a new screen opens the next month.
    map->EndCommandPhase();
    // Phase 0 is the state in which idle calls let the next ruler act; phase 2 held them back for
    // the player.
    EXPECT_EQ(game.m_MapPhase, 0);
    // The month ends by putting a new map screen in place of this one, so a changed pointer is the
    // sign to stop. From then on the old pointer is good for comparison alone.
    for (int step = 0; step < 2000 && Map() == map; ++step) {
        f.clock.Set(f.clock.Millis() + 100);
        f.wnd.OnIdle();
    }
    ASSERT_NE(Map(), map);
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(game.m_MonthCount, month + 1);
    EXPECT_EQ(game.m_MainScene, Map());
    EXPECT_EQ(game.m_MapPhase, 1) << "the new month's announcement";
}

// A year of the campaign with Tab held, the player ending every turn at once and every war
// with him ending at once in a draw: the screen follows the rulers through their months, the
// wars leave it and come back to a new one, and nothing the rulers announce waits for a
// click.
TEST_F(MainMapTest, AYearOfMonthsRunsOnTheMap) {
    // EndWar needs the factory to build the map screen that follows a war.
    InstallMapSceneFactory();
    int scripts = 0;
    MapHooks().scriptScene = [&](CMainWnd*, int, int, std::unique_ptr<CScene> successor) {
        ++scripts;
        return successor;
    };
    // A look at the screen while a ruler's announcement is up, his realm in yellow.
    class CShotLater final : public IPumpClient {
      public:
        explicit CShotLater(testing::CWindowFixture& f) : m_F(f) {}
        std::uint32_t Service() override {
            CGameMain* g = m_F.wnd.Game();
            auto* map = dynamic_cast<CMainMapScene*>(m_F.wnd.CurrentScene());
            CArmy* acting = map ? map->HighlightedArmy(0) : nullptr;
            // The picture is taken once, at the first moment when an announcement is up and the
            // highlighted ruler is not the player and still holds a country; a ruler without land
            // would show no yellow realm.
            if (!m_Done && g->m_MapPhase == 1 && acting && acting->m_Id != g->m_PlayerArmy &&
                g->m_CountryList.CountOwned(acting) > 0) {
                m_Done = true;
                Shot(m_F, "main_map_ruler_news");
            }
            return 10;
        }

      private:
        testing::CWindowFixture& m_F;
        bool m_Done = false;
    } shot(f);
    f.queue.AddClient(&shot);
    Enter();
    int months = 0, wars = 0;
    int lastMonth = game.m_MonthCount;
    for (int step = 0; step < 100000 && months < 12; ++step) {
        if (auto* war = dynamic_cast<CWarScene*>(f.wnd.CurrentScene())) {
            ++wars;
            // Neither a victory nor a taken castle: the war ends without a change of owner. EndWar
            // replaces the scene, so the loop starts over and asks the window for the current one.
            EndWar(war, 0, 0);
            continue;
        }
        CMainMapScene* map = Map();
        ASSERT_NE(map, nullptr) << "after " << months << " months";
        ASSERT_EQ(game.m_MainScene, map);
        // The menu can exist while announcements still hide it. Waiting until it is visible lets
        // an idle call show it first, as it would for a player.
        if (game.m_MapPhase == 2 && game.m_CommandMenu.visible) map->EndCommandPhase();
        f.clock.Set(f.clock.Millis() + 100);
        // Tab counts as held for a limited time after its last key message, and the clock has just
        // moved, so the key is sent again at each step.
        map->OnKeyDown(VK_TAB);
        f.wnd.OnIdle();
        if (game.m_MonthCount != lastMonth) {
            ++months;
            lastMonth = game.m_MonthCount;
        }
        ASSERT_FALSE(f.source.TimedOut());
    }
    // The client is a local object and must leave the queue before it goes out of scope.
    f.queue.RemoveClient(&shot);
    EXPECT_EQ(months, 12);
    EXPECT_EQ(game.m_FromWar, 0);
    EXPECT_EQ(scripts, 1) << "the second-year script";
    RecordProperty("wars", wars);
}

TEST_F(MainMapTest, AnnouncementsLastTheirTimeTimesTheSpeed) {
    Enter();
    CMainMapScene* map = Map();
    game.m_NewsQueue.Clear();
    // The time on screen is the duration times the wait: 3000 ms at wait 5 stay 15000 ms. A
    // duration of 0 stays 0 at any speed and means that the announcement waits for a click.
    struct {
        int wait;
        std::uint32_t duration;
        std::uint32_t stays;  // 0: until clicked
    } cases[] = {{1, 3000, 3000}, {5, 3000, 15000}, {1, 0, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        game.m_NewsWait = c.wait;
        game.m_NewsQueue.Clear();
        // Two are queued, so that after the first has gone the second still keeps the phase open
        // and can be counted.
        for (int i = 0; i < 2; ++i) {
            CNews news;
            news.m_Text = Format("news %d", i);
            news.m_QueuedAt = f.clock.Millis();
            news.m_Duration = c.duration;
            ASSERT_TRUE(game.m_NewsQueue.Add(std::move(news)));
        }
        map->StartNewsPhase(game.m_NewsQueue);
        std::uint32_t start = f.clock.Millis();
        // At exactly its time an announcement is still up; one millisecond later it goes. For 3000
        // ms that means two left at 3000 and one at 3001. Those that wait for a click are still
        // both there after 100000 ms.
        f.clock.Set(start + (c.stays ? c.stays : 100000));
        f.wnd.OnIdle();
        EXPECT_EQ(game.m_NewsQueue.Count(), 2) << "wait " << c.wait << " duration " << c.duration;
        f.clock.Set(start + (c.stays ? c.stays : 100000) + 1);
        f.wnd.OnIdle();
        EXPECT_EQ(game.m_NewsQueue.Count(), c.stays ? 1 : 2)
            << "wait " << c.wait << " duration " << c.duration;
        // A click always moves on; after the last one the turns go on.
        map->OnLButtonDown(0, 0);
        map->OnLButtonUp(0, 0);
        // In the timed cases one announcement was left and the first click has emptied the queue.
        // In the others two were left, so a second click is due.
        if (game.m_NewsQueue.Count() == 1) {
            map->OnLButtonDown(0, 0);
            map->OnLButtonUp(0, 0);
        }
        EXPECT_TRUE(game.m_NewsQueue.IsEmpty());
        EXPECT_EQ(game.m_MapPhase, 0);
    }
}

TEST_F(MainMapTest, ShowNewsWaitsForAClickOnlyWhereTheAnnouncementSaysSo) {
    Enter();
    CMainMapScene* map = Map();
    game.m_NewsQueue.Clear();
    game.m_MapPhase = 0;
    for (std::uint32_t duration : {2000u, 0u, 2000u}) {
        CNews news;
        news.m_Text = "x";
        news.m_Duration = duration;
        game.m_NewsQueue.Add(std::move(news));
    }
    // The click comes once the first announcement has run its time.
    std::uint32_t start = f.clock.Millis();
    // The first announcement ends at 2000, the second waits and gets this click at about 2500, and
    // the third runs its own 2000. The whole takes about 4500 ms; a click that also cut a timed
    // one short would bring it under the 4000 asked for below.
    CClickLater later(*this, start + 2500);
    f.queue.AddClient(&later);
    // ShowNews runs its own loop and returns when the queue is empty, so the click has to come
    // from a client of the queue and not from the lines after this call.
    map->ShowNews(game.m_NewsQueue);
    f.queue.RemoveClient(&later);
    EXPECT_TRUE(game.m_NewsQueue.IsEmpty());
    EXPECT_EQ(game.m_MapPhase, 0) << "restored";
    EXPECT_GE(f.clock.Millis() - start, 4000u) << "both timed announcements ran their time";
    EXPECT_FALSE(f.source.TimedOut());

    // Tab held: the timed ones pass at once.
    for (int i = 0; i < 3; ++i) {
        CNews news;
        news.m_Text = "y";
        news.m_Duration = 3000;
        game.m_NewsQueue.Add(std::move(news));
    }
    // Unhurried, the three would take 9000 ms; with Tab down they must pass in less than 600.
    map->OnKeyDown(VK_TAB);
    start = f.clock.Millis();
    map->ShowNews(game.m_NewsQueue);
    EXPECT_LT(f.clock.Millis() - start, 600u);
}

TEST_F(MainMapTest, PickCountryTakesTheLastHighlightedAndARightClickCancels) {
    Enter();
    CMainMapScene* map = Map();
    game.m_MapPhase = 2;
    int target = 12;
    CPoint inside = PointOf(target), outside = PointOffMap();
    ASSERT_GE(inside.x, 0);
    ASSERT_GE(outside.x, 0);
    // PickCountry waits in a loop of its own, so its input is queued beforehand. The pointer
    // enters country 12, then leaves for a point without a country, and the click lands there. The
    // country highlighted last is still the one picked.
    PostLate(WM_MOUSEMOVE, inside.x, inside.y);
    PostLate(WM_MOUSEMOVE, outside.x, outside.y);
    PostLate(WM_LBUTTONDOWN, outside.x, outside.y);
    CCountry* picked = map->PickCountry();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->m_Id, target);
    EXPECT_EQ(map->HighlightedCountry(), picked) << "the highlight stays";
    EXPECT_EQ(game.m_MapPhase, 2) << "restored";
    // The block on closing the window must be lifted again when the picker returns, or the window
    // would stay unclosable.
    EXPECT_EQ(f.wnd.m_CloseBlocked, 0);
    Shot(f, "main_map_pick_country");

    PostLate(WM_MOUSEMOVE, inside.x, inside.y);
    PostLate(WM_RBUTTONDOWN, inside.x, inside.y);
    // A right click gives null even though a country lies under the pointer.
    EXPECT_EQ(map->PickCountry(), nullptr);

    // The picker of a faction: the owner of the country under the pointer.
    PostLate(WM_MOUSEMOVE, inside.x, inside.y);
    PostLate(WM_LBUTTONDOWN, inside.x, inside.y);
    CArmy* army = map->PickArmy();
    EXPECT_EQ(army, game.GetArmy(game.GetCountry(target)->m_Owner));
}

TEST_F(MainMapTest, HighlightsAreErasedFromTheCleanMap) {
    Enter();
    CMainMapScene* map = Map();
    int country = CountryOf(5);
    ASSERT_GE(country, 0);
    CRect r = game.m_CountryList.ShapeRect(country);
    CPoint p = PointOf(country);
    ASSERT_GE(p.x, 0);
    // The pixel is kept before anything is highlighted, so that red can be told from clean and the
    // erasing checked against the same value.
    Pixel16 clean = map->CleanMap()->At(p.x, p.y);
    map->HighlightArmies(game.GetArmy(5), nullptr, CMainMapScene::kRed, true);
    EXPECT_EQ(map->HighlightedArmy(0), game.GetArmy(5));
    EXPECT_NE(f.Back().At(p.x, p.y), clean) << "red over the country";
    // Highlighting a country, even none, first takes away the highlight of the factions; the two
    // kinds do not stay on the map together.
    map->HighlightCountry(nullptr, CMainMapScene::kYellow);
    EXPECT_EQ(map->HighlightedArmy(0), nullptr);
    EXPECT_EQ(f.Back().At(p.x, p.y), clean) << "erased";
    EXPECT_TRUE(r.Contains(p.x, p.y));
}

// The report of the war: who owns the country afterwards, what the messenger says and
// whether the captives are to be handled.
TEST(PostWarReport, OwnershipAndMessages) {
    // Each row is one outcome. The flag won speaks for the player, while castle says that the
    // attacker took the castle, whichever side he is. Lost with castle 1 therefore gives the
    // country to the enemy when the player defended, and won with castle 1 gives it to the player
    // when he attacked.
    struct Case {
        const char* name;
        bool playerOwns;  // the player defended
        int won, castle;
        bool lastCountry;  // the loser holds only the disputed country
        int owner;         // -1 the player, -2 the enemy, 999 none
        bool captives;
        int messages;
    } cases[] = {
        {"defended and lost", true, 0, 1, false, -2, false, 2},
        {"defended and won", true, 1, 0, false, -1, false, 2},
        {"defended, enemy withdrew", true, 0, 0, false, -1, false, 1},
        {"attacked and took it", false, 1, 1, false, -1, false, 2},
        {"attacked and took the last country", false, 1, 1, true, -1, true, 3},
        {"attacked and failed", false, 0, 0, false, -2, false, 2},
    };
    for (const Case& c : cases) {
        // Each row gets a new campaign, since the report changes owners, members and the news
        // queue.
        CGameMain game;
        ASSERT_TRUE(game.InitCampaign());
        game.ChooseFaction(0);
        CArmy* player = game.GetArmy(0);
        CArmy* enemy = game.GetArmy(1);
        // Both factions lose all they hold and then get known countries: the disputed country 0
        // goes to the defender, country 1 keeps the player alive in any outcome, and country 2 is
        // the defender's reserve, left out where the loser is to fall.
        for (CCountry& k : game.m_CountryList.Records())
            if (k.m_Owner == 0 || k.m_Owner == 1) k.m_Owner = 999;
        game.GetCountry(0)->m_Owner = c.playerOwns ? 0 : 1;
        game.GetCountry(1)->m_Owner = 0;
        if (!c.lastCountry) game.GetCountry(2)->m_Owner = c.playerOwns ? 0 : 1;
        game.m_TargetCountry = game.GetCountry(0);
        game.m_TargetArmy = enemy;
        game.m_WarWon = c.won;
        game.m_CastleTaken = c.castle;
        CPostWarReport report = BuildPostWarReport(game);
        int expected = c.owner == -1 ? 0 : c.owner == -2 ? 1 : c.owner;
        EXPECT_EQ(game.GetCountry(0)->m_Owner, expected) << c.name;
        EXPECT_EQ(report.captives, c.captives) << c.name;
        EXPECT_EQ(game.m_NewsQueue.Count(), c.messages) << c.name;
        // Holding no country is not enough to count as destroyed: in the rows where the player
        // defends and keeps country 0, the enemy owns nothing and still stands. He falls when the
        // report takes his last country from him.
        EXPECT_EQ(enemy->IsDestroyed(), c.captives) << c.name;
        if (c.captives) {
            for (int id : enemy->m_Members) {
                // Member places can be empty, and their ids then name no warrior. Those that do
                // must have been moved to army 40.
                if (CWarrior* w = game.GetWarrior(id)) {
                    EXPECT_EQ(w->m_Army, 40) << c.name;
                }
            }
        }
        EXPECT_FALSE(player->IsDestroyed()) << c.name;
    }
}

TEST(PostWarReport, LosingTheLastCountryRuinsThePlayer) {
    CGameMain game;
    ASSERT_TRUE(game.InitCampaign());
    game.ChooseFaction(0);
    for (CCountry& k : game.m_CountryList.Records())
        if (k.m_Owner == 0) k.m_Owner = 999;
    // Country 4 is the player's whole realm, so its loss is also his end.
    game.GetCountry(4)->m_Owner = 0;
    game.m_TargetCountry = game.GetCountry(4);
    game.m_TargetArmy = game.GetArmy(60);  // rebels: the country becomes ownerless
    game.m_WarWon = 0;
    game.m_CastleTaken = 1;
    CPostWarReport report = BuildPostWarReport(game);
    EXPECT_TRUE(report.playerRuined);
    EXPECT_EQ(game.GetCountry(4)->m_Owner, 999);
    EXPECT_EQ(game.GetCountry(4)->m_Barrier, 1);
    EXPECT_TRUE(game.PlayerArmy()->IsDestroyed());
    // The check returns a text naming what is broken, and an empty one when all holds, which makes
    // a failure readable in the output.
    EXPECT_EQ(CheckCampaignInvariants(game, false), "") << "allies and members let go";
    ASSERT_EQ(game.m_NewsQueue.Count(), 2);
    EXPECT_EQ(game.m_NewsQueue.Front()->m_Duration, 0u) << "the defeat waits for a click";
}

TEST_F(MainMapTest, AWonWarReturnsToTheMapWhichTakesTheCountry) {
    // The player's attack on the only country of faction 1.
    for (CCountry& k : game.m_CountryList.Records())
        if (k.m_Owner == 1) k.m_Owner = 999;
    // The target must not be the player's first country, so 8 is taken when that one is 7.
    CCountry* target = game.GetCountry(CountryOf(0) == 7 ? 8 : 7);
    target->m_Owner = 1;
    target->m_Object = 999;
    game.m_TargetCountry = target;
    game.m_TargetArmy = game.GetArmy(1);
    TheWar().m_PlayerDefends = 0;
    CArmy* captivesOf = nullptr;
    MapHooks().handleCaptives = [&](CMainMapScene&, CArmy* a) { captivesOf = a; };
    InstallMapSceneFactory();
    // Three announcements, one of which waits for a click.
    for (int i = 0; i < 3; ++i) ClickLate();
    // The war's end: the result scene calls EndWar, which enters the factory's map.
    CScene war(&f.wnd);
    // The map shows the report while it is being entered, before EndWar returns, which is why the
    // clicks had to be in the queue already. The two ones stand for a won war and a taken castle.
    EndWar(&war, 1, 1);
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(target->m_Owner, 0);
    EXPECT_TRUE(game.GetArmy(1)->IsDestroyed());
    // The captives are handed to the hook during the same call, after faction 1 has lost its only
    // country.
    EXPECT_EQ(captivesOf, game.GetArmy(1));
    EXPECT_EQ(game.m_FromWar, 0);
    EXPECT_EQ(game.m_MapPhase, 2) << "back to the battle menu";
    EXPECT_EQ(game.m_CommandMenu.kind, kBattleMenu);
    EXPECT_TRUE(game.m_NewsQueue.IsEmpty());
    f.queue.DiscardInput();
    f.wnd.OnIdle();
    Shot(f, "main_map_after_war");
}

TEST_F(MainMapTest, AfterAWarTheRulerBroughtTheTurnGoesOn) {
    int mine = CountryOf(0);
    ASSERT_GE(mine, 0);
    game.m_TargetCountry = game.GetCountry(mine);
    game.m_TargetArmy = game.GetArmy(1);
    TheWar().m_PlayerDefends = 1;
    // The fields EndWar would leave are set by hand: a war just over, won by the defending player,
    // no castle taken.
    game.m_FromWar = 1;
    game.m_WarWon = 1;
    game.m_CastleTaken = 0;
    game.m_MapPhase = 0;
    Enter();
    // After his own attack the player gets the battle menu back in phase 2. Here a ruler was
    // acting, so the phase stays 0 and the next idle call can go on with the turns.
    EXPECT_EQ(game.m_MapPhase, 0);
    EXPECT_EQ(game.m_CommandMenu.count, 0) << "no menu rebuilt";
    EXPECT_EQ(game.GetCountry(mine)->m_Owner, 0);
}

TEST_F(MainMapTest, HeldButtonsRunThroughTheAnnouncements) {
    Enter();
    CMainMapScene* map = Map();
    // Replaces whatever is queued, so each part of the test starts from a known count.
    auto queue = [&](int n, std::uint32_t duration) {
        game.m_NewsQueue.Clear();
        for (int i = 0; i < n; ++i) {
            CNews news;
            news.m_Text = Format("held %d", i);
            news.m_QueuedAt = f.clock.Millis();
            news.m_Duration = duration;
            game.m_NewsQueue.Add(std::move(news));
        }
    };
    // The right button held: ShowNews passes even the ones that wait for a click.
    queue(3, 0);
    // There is a press and no release, so the button stays down while ShowNews handles its
    // messages and all three announcements pass on one press.
    PostLate(WM_RBUTTONDOWN, 10, 10);
    map->ShowNews(game.m_NewsQueue);
    EXPECT_TRUE(game.m_NewsQueue.IsEmpty());
    EXPECT_FALSE(f.source.TimedOut());
    // The release has to be told to the map, or the right button would still count as held in the
    // next part.
    map->OnRButtonUp(10, 10);

    // The left button held: the idle calls move the timed announcements of phase 1 on; one
    // that waits for a click still waits.
    queue(2, 3000);
    map->StartNewsPhase(game.m_NewsQueue);
    map->OnLButtonDown(0, 0);  // the first click moves on by itself
    EXPECT_EQ(game.m_NewsQueue.Count(), 1);
    // The clock has not moved since the phase began; the held button alone sends the second
    // announcement away.
    f.wnd.OnIdle();
    EXPECT_TRUE(game.m_NewsQueue.IsEmpty()) << "held";
    map->OnLButtonUp(0, 0);
    queue(2, 3000);
    map->StartNewsPhase(game.m_NewsQueue);
    f.wnd.OnIdle();
    EXPECT_EQ(game.m_NewsQueue.Count(), 2) << "released, and the time not up";
}

TEST_F(MainMapTest, TheSlowSpeedPausesEachRulerUnlessTabOrAButtonIsDown) {
    Enter();
    CMainMapScene* map = Map();
    game.m_NewsWait = 5;
    std::uint32_t start = f.clock.Millis();
    // At wait 5 the pause before a computer ruler lasts at least one second of the test's clock.
    map->Screen().WaitForComputerTurn();
    EXPECT_GE(f.clock.Millis() - start, 1000u);

    map->OnKeyDown(VK_TAB);
    start = f.clock.Millis();
    map->Screen().WaitForComputerTurn();
    EXPECT_LT(f.clock.Millis() - start, 50u) << "Tab held";
    f.clock.Set(f.clock.Millis() + 2000);  // Tab let go

    // A click cuts the pause short and stays queued: it lets the next ruler act.
    PostLate(WM_LBUTTONDOWN, 5, 5);
    start = f.clock.Millis();
    map->Screen().WaitForComputerTurn();
    EXPECT_LT(f.clock.Millis() - start, 50u);
    CMessage m;
    // Peek with false leaves the message in the queue, and the message found is the click that
    // ended the pause.
    ASSERT_TRUE(f.queue.Peek(m, false));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
}

TEST_F(MainMapTest, TheTwoSidesOfAnAttackAreRed) {
    Enter();
    CMainMapScene* map = Map();
    int a = CountryOf(2), d = CountryOf(3);
    ASSERT_GE(a, 0);
    ASSERT_GE(d, 0);
    CPoint pa = PointOf(a), pd = PointOf(d), mine = PointOf(CountryOf(0));
    Pixel16 cleanA = map->CleanMap()->At(pa.x, pa.y), cleanD = map->CleanMap()->At(pd.x, pd.y);
    // The attacker is named by faction and the other side by the country attacked. Its owner,
    // faction 3, is worked out from that country and takes the second highlight.
    map->Screen().ShowAttack(game.GetArmy(2), game.GetCountry(d));
    EXPECT_EQ(map->HighlightedArmy(0), game.GetArmy(2));
    EXPECT_EQ(map->HighlightedArmy(1), game.GetArmy(3));
    EXPECT_NE(f.Back().At(pa.x, pa.y), cleanA);
    EXPECT_NE(f.Back().At(pd.x, pd.y), cleanD);
    // The next ruler's turn: both erased, the new one in yellow, the player's realm as it was.
    Pixel16 own = f.Back().At(mine.x, mine.y);
    // One ruler takes the place of the two sides, so the second highlight becomes null. The
    // player's pixel was read after the attack was drawn, to show that neither the erasing nor the
    // new yellow touches his realm.
    map->HoverArmy(game.GetArmy(5));
    EXPECT_EQ(f.Back().At(pa.x, pa.y), cleanA);
    EXPECT_EQ(f.Back().At(pd.x, pd.y), cleanD);
    EXPECT_EQ(f.Back().At(mine.x, mine.y), own);
    EXPECT_EQ(map->HighlightedArmy(1), nullptr);
}

TEST_F(MainMapTest, AWarWithThePlayerLeavesForTheWarScene) {
    Enter();
    CMainMapScene* map = Map();
    int mine = CountryOf(0);
    ASSERT_GE(mine, 0);
    game.m_TargetCountry = game.GetCountry(mine);
    game.m_NewsQueue.Clear();
    game.m_MapPhase = 0;
    InstallMapSceneFactory();
    // Called from no handler of the window: the map is gone once the war scene is in.
    EXPECT_TRUE(map->Screen().StartWar({0, 1, true, 0}));
    EXPECT_NE(dynamic_cast<CWarScene*>(f.wnd.CurrentScene()), nullptr);
    EXPECT_EQ(TheWar().m_PlayerFaction, 0);
    EXPECT_EQ(TheWar().m_EnemyFaction, 1);
    EXPECT_EQ(TheWar().m_PlayerDefends, 1);
    EXPECT_EQ(game.m_TargetArmy, game.GetArmy(1));
    // The map takes itself out of the game's field when it leaves, so nothing can reach a screen
    // that is gone.
    EXPECT_EQ(game.m_MainScene, nullptr);
}

TEST_F(MainMapTest, AfterAScriptThePlayersMenuComesBack) {
    PeacefulMonth();
    // The menu belongs to the game and not to the screen, so one built before the script is still
    // there for the map entered afterwards.
    ASSERT_TRUE(BuildMonthMenu(game, game.m_CommandMenu, kTradeMenu));
    game.m_FromScript = 1;
    game.m_MapPhase = -1;  // the script began inside a loop of the map
    Enter();
    EXPECT_EQ(game.m_FromScript, 0);
    // The phase from before the script is not kept: the -1 is replaced by 2, as the player's menu
    // is up again.
    EXPECT_EQ(game.m_MapPhase, 2);
    EXPECT_EQ(game.m_CommandMenu.kind, kTradeMenu);
    EXPECT_EQ(game.m_CommandMenu.visible, 1);
    EXPECT_TRUE(game.m_NewsQueue.IsEmpty()) << "no month announcement";

    // A script that left no menu: the month's own.
    game.m_CommandMenu.Clear();
    game.m_FromScript = 1;
    Enter();
    EXPECT_EQ(game.m_MapPhase, 2);
    EXPECT_EQ(game.m_CommandMenu.kind, MonthMenuKind(game));
}

TEST_F(MainMapTest, WithoutTheBranchEpisodeTheBattleMonthGoesOn) {
    for (int m = 0; m < 12; ++m) {
        game.m_MonthCount = m;
        if (game.MonthKind() == kBattleMonth && game.Month() != 1) break;
    }
    ASSERT_EQ(game.MonthKind(), kBattleMonth);
    int given = 0;
    // The player gets twelve countries on top of his own, which makes his realm large enough for
    // the episode to come up on his turn.
    for (CCountry& k : game.m_CountryList.Records())
        if (k.m_Owner != 0 && given < 12) {
            k.m_Owner = 0;
            ++given;
        }
    Enter();
    CMainMapScene* map = Map();
    game.m_NewsQueue.Clear();
    game.m_MapPhase = 0;
    int playerTurn = 0;
    for (int i = 0; i < CGameMain::kTurns; ++i)
        if (game.m_TurnOrder[i] == 0) playerTurn = i;
    // The turn index points at the player himself, so the single call of NextTurn below opens his
    // turn without running any ruler before him.
    game.m_TurnIndex = playerTurn;
    // This flag is static and shared by all campaigns, so an earlier test could have left it set.
    CCampaign::m_RebellionShown = false;
    map->NextTurn();
    // The hooks are empty, so there is no scene for the episode. It is marked as done, m_Branch is
    // back at 0, and the turn goes on to the battle menu in the same call.
    EXPECT_EQ(game.m_Branch, 0);
    EXPECT_EQ(game.m_BranchDone[0], 1);
    EXPECT_EQ(game.m_TurnIndex, playerTurn + 1);
    EXPECT_EQ(game.m_MapPhase, 2);
    EXPECT_EQ(game.m_CommandMenu.kind, kBattleMenu);
}

TEST_F(MainMapTest, WithoutItsPicturesTheMapRefusesToEnter) {
    CImageCatalog empty;
    SetGameCatalog(&empty);
    // A refused entry is told by the result of SetScene, and the game must not keep a pointer to
    // the screen that failed.
    EXPECT_FALSE(f.wnd.SetScene(std::make_unique<CMainMapScene>(&f.wnd), 4, 0));
    EXPECT_EQ(game.m_MainScene, nullptr);
    // The empty catalogue is local and ends with this body, before TearDown runs, so the fixture's
    // own is put back.
    SetGameCatalog(&catalog);
}

TEST_F(MainMapTest, ACampaignWithoutThePlayersFactionStillSteps) {
    // With 999 there is no player faction, and no turn may wait for one.
    game.m_PlayerArmy = 999;
    Enter();
    for (int step = 0; step < 200 && Map(); ++step) {
        f.clock.Set(f.clock.Millis() + 100);
        // The map is asked for anew at each use, because the end of a month puts another screen in
        // its place.
        Map()->OnKeyDown(VK_TAB);
        f.wnd.OnIdle();
    }
    EXPECT_FALSE(f.source.TimedOut());
}

TEST_F(MainMapTest, LosingTheLastCountryInAWarEndsTheGameAfterTheReport) {
    int mine = CountryOf(0);
    ASSERT_GE(mine, 0);
    // One country is left to the player, so losing it ruins him.
    for (CCountry& k : game.m_CountryList.Records())
        if (k.m_Owner == 0 && k.m_Id != mine) k.m_Owner = 999;
    game.m_TargetCountry = game.GetCountry(mine);
    game.m_TargetArmy = game.GetArmy(1);
    TheWar().m_PlayerDefends = 1;
    game.m_FromWar = 1;
    game.m_WarWon = 0;
    game.m_CastleTaken = 1;
    bool ended = false;
    MapHooks().endingScene = [&](CMainWnd* wnd) {
        ended = true;
        return std::make_unique<CScene>(wnd);
    };
    Enter();
    EXPECT_EQ(game.GetCountry(mine)->m_Owner, 1);
    // Entering returns with the report still open, unlike the won attack, whose report is shown
    // before the entry ends.
    EXPECT_EQ(game.m_MapPhase, 1) << "the report is shown by clicks";
    EXPECT_EQ(game.m_NewsQueue.Count(), 2);
    CMainMapScene* map = Map();
    // Two clicks are enough for the two announcements; five rounds leave room for the idle call
    // that follows the last one and starts the ending. The loop stops as soon as the map is no
    // longer the current scene.
    for (int i = 0; i < 5 && Map() == map; ++i) {
        f.clock.Set(f.clock.Millis() + 100);
        map->OnLButtonDown(0, 0);
        map->OnLButtonUp(0, 0);
        f.wnd.OnIdle();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(Map(), nullptr);
}

TEST_F(MainMapTest, TakingTheFortiethCountryStartsTheEnding) {
    // All countries go to the player and number 20 is then taken out, so he starts with 39 and
    // this war brings the fortieth.
    for (CCountry& k : game.m_CountryList.Records()) k.m_Owner = 0;
    CCountry* target = game.GetCountry(20);
    target->m_Owner = 1;
    target->m_Object = 999;
    game.m_TargetCountry = target;
    game.m_TargetArmy = game.GetArmy(1);
    TheWar().m_PlayerDefends = 0;
    game.m_FromWar = 1;
    game.m_WarWon = 1;
    game.m_CastleTaken = 1;
    // Any value other than 0 would do here; it shows that the start of the ending sets the field
    // back.
    game.m_EndingKind = 3;
    bool ended = false;
    MapHooks().endingScene = [&](CMainWnd* wnd) {
        ended = true;
        return std::make_unique<CScene>(wnd);
    };
    for (int i = 0; i < 4; ++i) ClickLate();
    // SetScene is called directly because Enter insists on a map being current afterwards, and
    // here the ending has already replaced it by the time the call returns.
    ASSERT_TRUE(f.wnd.SetScene(std::make_unique<CMainMapScene>(&f.wnd), 4, 0));
    EXPECT_EQ(game.m_CountryList.CountOwned(game.PlayerArmy()), 40);
    EXPECT_TRUE(ended);
    EXPECT_EQ(game.m_EndingKind, 0);
}

TEST_F(MainMapTest, TheEndOfTheFirstYearGoesToTheSecondYearStep) {
    game.m_MonthCount = 11;
    bool step = false;
    MapHooks().secondYearScene = [&](CMainWnd* wnd) {
        step = true;
        return std::make_unique<CScene>(wnd);
    };
    Enter();
    game.m_NewsQueue.Clear();
    game.m_MapPhase = 0;
    // All turns count as taken, and with no announcement open the next idle call closes the month.
    // Month count 11 is the twelfth month, so the step to 12 begins the second year.
    game.m_TurnIndex = CGameMain::kTurns;
    f.wnd.OnIdle();
    EXPECT_TRUE(step);
    EXPECT_EQ(game.m_MonthCount, 12);
    EXPECT_EQ(Map(), nullptr);
}

TEST_F(MainMapTest, TheSecondYearStepPlaysItsScriptAndComesBackForTheMoves) {
    CArmy* player = game.PlayerArmy();
    game.m_MonthCount = 11;
    std::vector<std::pair<int, int>> scripts;
    // The hook notes which script was asked for and gives back the scene that should follow it. No
    // hook is set for the second-year step, so the game's own step runs.
    MapHooks().scriptScene = [&](CMainWnd*, int family, int number,
                                 std::unique_ptr<CScene> successor) {
        scripts.emplace_back(family, number);
        return successor;  // the script is over at once
    };
    Enter();
    game.m_NewsQueue.Clear();
    game.m_MapPhase = 0;
    game.m_TurnIndex = CGameMain::kTurns;
    // This one idle call goes from the end of the month through the step and its script to a new
    // map screen.
    f.wnd.OnIdle();
    ASSERT_NE(Map(), nullptr) << "the step ends on a new map screen";
    EXPECT_EQ(game.m_MonthCount, 12);
    EXPECT_EQ(game.m_MainScene, Map());
    ASSERT_NE(player->m_EventTable[2], 999) << "the first faction has a second-year script";
    EXPECT_EQ(game.m_EventDone[2], 1);
    // The step is entered again after the script. The mark in m_EventDone[2] keeps it from asking
    // for the same script a second time.
    ASSERT_EQ(scripts.size(), 1u) << "the script once, then the moves";
    // The script's number comes from the player's own event table; the cast makes both sides a
    // pair of int.
    EXPECT_EQ(scripts[0], std::make_pair(5, static_cast<int>(player->m_EventTable[2])));
}

}  // namespace
}  // namespace valdane
