// Twenty years of a campaign on the real map screen, on a window in memory: the player's
// turns are played by the computer rulers' rules (the simulator's autopilot), every war a
// ruler brings to him goes to the war scene and is decided there by the automatic battles
// the rulers fight among themselves, and the map reports it. Whatever waits for the player
// (an announcement, a question) is answered with a click. After every turn the campaign must
// keep its promises (campaign/invariants.h); once the player's faction has fallen, the rulers
// go on alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "campaign/campaign.h"
#include "campaign/game_main.h"
#include "campaign/invariants.h"
#include "core/random.h"
#include "platform/display.h"
#include "platform/message_queue.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "strategy/commands_flows.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"
#include "war/war_scene.h"
#include "war/war_scenes.h"
#include "war/war_state.h"

namespace valdane {
namespace {

const std::string kData = std::string(VALDANE_DATA_DIR) + "/";

// A display in memory whose waits move the test's clock instead of sleeping.
class CSteppedDisplay final : public CMemoryDisplay {
  public:
    explicit CSteppedDisplay(CFixedClock& clock) : m_Clock(clock) {}
    void Wait(std::uint32_t ms) override { m_Clock.Set(m_Clock.Millis() + ms); }

  private:
    CFixedClock& m_Clock;
};

// The player's hand: whenever a loop of the game waits for input, time passes and, every
// 300 ms of it, a left click lands in the middle of the map (it moves an announcement on,
// or lets the next ruler act). A loop that waits ten minutes of game time with clicks
// arriving is stuck: the test fails and a quit ends it.
class CClickingSource final : public IEventSource {
  public:
    CClickingSource(CFixedClock& clock, CMessageQueue& queue) : m_Clock(clock), m_Queue(queue) {}
    void Pump(CMessageQueue&) override {}
    void WaitForInput(std::uint32_t ms) override {
        m_Clock.Set(m_Clock.Millis() + ms);
        m_Waited += ms;
        m_SinceClick += ms;
        if (m_Waited > kStuckMs) {
            if (!m_Stuck) ADD_FAILURE() << "a loop of the game waited ten minutes for nothing";
            m_Stuck = true;
            m_Queue.PostQuit(0);
            return;
        }
        if (m_SinceClick < 300) return;
        m_SinceClick = 0;
        for (unsigned message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            CMessage m;
            m.message = message;
            m.x = 320;
            m.y = 200;
            m.time = m_Clock.Millis();
            m_Queue.Post(m);
        }
    }
    // The game went on: the next wait starts afresh.
    void Progress() { m_Waited = 0; }
    bool Stuck() const { return m_Stuck; }

  private:
    static constexpr std::uint32_t kStuckMs = 600'000;
    CFixedClock& m_Clock;
    CMessageQueue& m_Queue;
    std::uint32_t m_Waited = 0;
    std::uint32_t m_SinceClick = 0;
    bool m_Stuck = false;
};

// The player's faction and the random generator's state of a run.
struct CLongRun {
    int faction;
    std::uint32_t randState;
};

class LongCampaignTest : public ::testing::TestWithParam<CLongRun> {
  protected:
    LongCampaignTest()
        : m_Random(GetParam().randState, &clock),
          display(clock),
          source(clock, queue),
          wnd(display, queue) {}

    void SetUp() override {
        clock.Set(1000);
        queue.SetSource(&source);
        ASSERT_TRUE(wnd.Create());
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, kData))
            << kData << ": build valdane_content first";
        SetGameCatalog(&catalog);
        game.SetImageLoader(&loader);
        ASSERT_TRUE(game.InitCampaign());
        ASSERT_NE(game.GetArmy(GetParam().faction), nullptr);
        game.ChooseFaction(GetParam().faction);
        game.m_MusicOn = 0;
        wnd.SetGame(&game);
        MapHooks() = CMapHooks{};
        InstallCommands();
        InstallMapSceneFactory();
        // Story scripts are over at once; the game over and the ending are noted and leave an
        // empty scene.
        MapHooks().scriptScene = [this](CMainWnd*, int, int, std::unique_ptr<CScene> next) {
            ++scripts;
            return next;
        };
        MapHooks().endingScene = [this](CMainWnd* w) {
            ended = true;
            return std::make_unique<CScene>(w);
        };
    }
    void TearDown() override {
        if (CScene* s = wnd.CurrentScene()) s->Leave(0);
        wnd.SetScene(std::make_unique<CScene>(&wnd), 1, 0);
        MapHooks() = CMapHooks{};
        SetMapSceneFactory(nullptr);
        SetGameCatalog(nullptr);
    }
    CMainMapScene* Map() { return dynamic_cast<CMainMapScene*>(wnd.CurrentScene()); }

    // The war a ruler brought to the player, fought out by the automatic battles: the field
    // first, then the siege of his castle.
    void DecideWar(CScene* war) {
        ++wars;
        CCampaign rules(game);
        CArmy* attacker = game.m_TargetArmy;
        CArmy* player = game.PlayerArmy();
        CCountry* country = game.m_TargetCountry;
        int won = 0, castleTaken = 0;
        if (TheWar().m_PlayerDefends != 1 || !attacker || !player || !country) {
            ADD_FAILURE() << "a war the player did not defend, in " << game.Date().Text();
        } else if (!rules.AutoFieldBattle(attacker, player, country)) {
            won = 1;  // the invader was beaten in the field
        } else if (rules.AutoSiege(attacker, player, country) != 0) {
            castleTaken = 1;
            ++countriesLost;
        }
        EndWar(war, won, castleTaken);
    }

    CFixedClock clock;

  private:
    CRandomScope m_Random;

  protected:
    CSteppedDisplay display;
    CMessageQueue queue;
    CClickingSource source;
    CMainWnd wnd;
    CImageCatalog catalog;
    CCatalogImageLoader loader{&catalog};
    CGameMain game;
    int scripts = 0, wars = 0, countriesLost = 0;
    bool ended = false;
};

TEST_P(LongCampaignTest, TwentyYearsOnTheMapKeepTheCampaignsPromises) {
    ASSERT_TRUE(wnd.SetScene(std::make_unique<CMainMapScene>(&wnd), 4, 0));
    const int lastMonth = game.m_MonthCount + 20 * 12;
    const bool secondYearScript = game.PlayerArmy()->m_EventTable[2] != 999;
    int fallenIn = -1;  // the month count when the player's faction fell
    CMainMapScene* map = nullptr;
    int month = game.m_MonthCount, turn = game.m_TurnIndex;
    long steps = 0;
    while (game.m_MonthCount < lastMonth && !HasFailure()) {
        ASSERT_LT(++steps, 4'000'000L) << "the months stopped moving in " << game.Date().Text();
        source.Progress();
        if (auto* war = dynamic_cast<CWarScene*>(wnd.CurrentScene())) {
            DecideWar(war);
            continue;
        }
        if (ended) {
            // The player's faction has fallen (an ending by conquest would be a fault of the
            // autopilot here): the rulers go on alone from the turn that found it gone.
            ASSERT_NE(game.PlayerArmy(), nullptr);
            ASSERT_TRUE(game.PlayerArmy()->IsDestroyed()) << "ended in " << game.Date().Text();
            ASSERT_EQ(fallenIn, -1) << "a faction falls once";
            fallenIn = game.m_MonthCount;
            ended = false;
            game.m_PlayerArmy = 999;
            game.m_CommandMenu.Clear();
            game.m_FromWar = 0;     // the report of the war that ruined him is over
            game.m_FromScript = 1;  // back into the month without opening it again
            ASSERT_TRUE(wnd.SetScene(std::make_unique<CMainMapScene>(&wnd), 4, 0));
        }
        CMainMapScene* now = Map();
        ASSERT_NE(now, nullptr) << (wnd.CurrentScene() ? typeid(*wnd.CurrentScene()).name()
                                                       : "no scene")
                                << " in " << game.Date().Text();
        // Every screen plays the player's turns by the rulers' rules (a fresh one may take the
        // place, and the address, of the one before).
        map = now;
        map->Campaign().SetAutopilot(true);
        ASSERT_EQ(game.m_MainScene, map);
        // The command menu comes up only on the screen entered after the player's fall (the
        // month's menu of nobody): its turn is ended. While he rules, his turns are the
        // rulers' rules and no menu waits for him.
        if (game.m_MapPhase == 2) {
            ASSERT_EQ(game.PlayerArmy(), nullptr)
                << "a menu for the player in " << game.Date().Text();
            map->EndCommandPhase();
            continue;
        }
        clock.Set(clock.Millis() + 100);
        map->OnKeyDown(VK_TAB);
        if (game.m_MapPhase == 1 && !game.m_NewsQueue.IsEmpty() &&
            game.m_NewsQueue.Front()->m_Duration == 0) {
            map->OnLButtonDown(320, 200);
            map->OnLButtonUp(320, 200);
        } else {
            wnd.OnIdle();
        }
        if (game.m_MonthCount == month && game.m_TurnIndex == turn) continue;
        bool yearTurn = game.m_MonthCount != month && game.m_MonthCount % 12 == 0;
        std::string broken = CheckCampaignInvariants(game, yearTurn);
        ASSERT_EQ(broken, "") << game.Date().Text() << ", turn " << game.m_TurnIndex;
        month = game.m_MonthCount;
        turn = game.m_TurnIndex;
    }
    EXPECT_FALSE(source.Stuck());
    EXPECT_EQ(game.m_MonthCount, lastMonth);
    if (secondYearScript) EXPECT_GE(scripts, 1) << "the second-year script";
    RecordProperty("wars", wars);
    RecordProperty("countries_lost", countriesLost);
    RecordProperty("player_fell_in_month", fallenIn);
}

// Under the rulers' rules faction 0 falls in the second year (the rulers then play on
// alone), faction 12 holds out for the twenty years through some thirty wars brought to
// it, and faction 32 falls in the last year after more than forty.
INSTANTIATE_TEST_SUITE_P(Factions, LongCampaignTest,
                         ::testing::Values(CLongRun{0, 7}, CLongRun{12, 5}, CLongRun{32, 9}),
                         [](const ::testing::TestParamInfo<CLongRun>& info) {
                             return "faction" + std::to_string(info.param.faction);
                         });

}  // namespace
}  // namespace valdane
