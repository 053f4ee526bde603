// The story's scenes on a window in memory with the built data: the scene a story battle
// returns to, the branch episode's chain of scenes through a script, the dragon war and back
// to the map, and the ending's movie skipped to the title.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/window_fixtures.h"
#include "story/ending_scene.h"
#include "story/story_flow.h"
#include "strategy/commands_items.h"
#include "strategy/framed_scene.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"
#include "strategy/use_item_dlg.h"
#include "war/select_dialogs.h"
#include "war/war_music.h"
#include "war/war_scene.h"
#include "war/war_scenes.h"
#include "war/war_state.h"

namespace valdane {
namespace {

const std::string kData = std::string(VALDANE_DATA_DIR) + "/";

// A scene that only says it was entered, and when it goes.
class CMark final : public CScene {
  public:
    CMark(CMainWnd* wnd, int* entered, bool* destroyed = nullptr)
        : CScene(wnd), m_Entered(entered), m_Destroyed(destroyed) {}
    ~CMark() override {
        if (m_Destroyed) *m_Destroyed = true;
    }
    bool Enter(int, int) override {
        if (m_Entered) ++*m_Entered;
        return true;
    }

  private:
    int* m_Entered;
    bool* m_Destroyed;
};

// Stands in for a story script: remembers which one was asked for and keeps the scene that
// follows it, which the test enters when "the script is over".
class CScriptStandIn final : public CScene {
  public:
    CScriptStandIn(CMainWnd* wnd, std::unique_ptr<CScene> successor)
        : CScene(wnd), m_Successor(std::move(successor)) {}
    bool Enter(int, int) override { return true; }
    void End() {
        CMainWnd* wnd = m_MainWnd;
        Leave(0);
        wnd->SetScene(std::move(m_Successor), 1, 0);
    }

  private:
    std::unique_ptr<CScene> m_Successor;
};

class CMemoryProfile final : public IProfile {
  public:
    std::map<std::string, int> values;
    int GetInt(std::string_view key, int fallback) override {
        auto it = values.find(std::string(key));
        return it == values.end() ? fallback : it->second;
    }
    void SetInt(std::string_view key, int value) override { values[std::string(key)] = value; }
};

class StorySceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, kData))
            << kData << ": build valdane_content first";
        SetGameCatalog(&catalog);
        game.SetProfile(&profile);
        ASSERT_TRUE(game.InitCampaign());
        game.ChooseFaction(kPlayer);
        for (int id = 0; id < 12; ++id) game.GetCountry(id)->m_Owner = kPlayer;
        f.wnd.SetGame(&game);
        InstallMapSceneFactory();
        MapHooks().scriptScene = [this](CMainWnd* wnd, int family, int number,
                                        std::unique_ptr<CScene> successor) {
            scripts.push_back({family, number});
            return std::make_unique<CScriptStandIn>(wnd, std::move(successor));
        };
    }
    void TearDown() override {
        MapHooks().scriptScene = nullptr;
        SetMapSceneFactory(nullptr);
        StopWarMusic();
        SetGameCatalog(nullptr);
    }
    CScene* Current() { return f.wnd.CurrentScene(); }
    void EndScript() {
        auto* script = dynamic_cast<CScriptStandIn*>(Current());
        ASSERT_NE(script, nullptr) << "no script is running";
        script->End();
    }

    static constexpr int kPlayer = 39;
    static constexpr int kDragon = 50;
    CImageCatalog catalog;
    CMemoryProfile profile;
    CGameMain game;
    testing::CWindowFixture f;
    std::vector<std::pair<int, int>> scripts;
};

TEST_F(StorySceneTest, TheEndOfAStoryBattleEntersTheWaitingScene) {
    int waitingEntered = 0, mapEntered = 0;
    f.wnd.SetScene(std::make_unique<CMark>(&f.wnd, nullptr), 4, 0);
    SetReturnScene(game, std::make_unique<CMark>(&f.wnd, &waitingEntered));
    EndWar(Current(), 1, 0);
    EXPECT_EQ(waitingEntered, 1);
    EXPECT_EQ(game.m_ReturnScene, nullptr);
    EXPECT_EQ(game.m_WarWon, 1);

    // A waiting scene the rules have cancelled since (m_ReturnScene cleared, as a new war of
    // a computer ruler or a story script does) is not entered, and it does not outlive the
    // war that passed it over.
    bool stale = false;
    SetReturnScene(game, std::make_unique<CMark>(&f.wnd, &waitingEntered, &stale));
    game.m_ReturnScene = nullptr;
    SetMapSceneFactory([&](CMainWnd* wnd) { return std::make_unique<CMark>(wnd, &mapEntered); });
    EndWar(Current(), 0, 0);
    EXPECT_EQ(waitingEntered, 1);
    EXPECT_EQ(mapEntered, 1);
    EXPECT_TRUE(stale);
}

// The branch episode: its script (family 5, 20 + the branch), the dragon war the script's
// request names over one of the player's countries with the episode's next step waiting,
// the script after the lost war (family 4), and the map that opens the battle menu.
TEST_F(StorySceneTest, BranchEpisodeRunsThroughItsScenes) {
    game.m_MonthCount = 5;
    game.m_Branch = 0;
    game.m_BranchStep = 0;
    f.wnd.SetScene(MakeBranchScene(&f.wnd), 4, 0);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0], std::make_pair(5, 20));
    EXPECT_EQ(game.m_BranchDone[0], 1);

    // The script's request (what a script's OUT_C leaves).
    game.m_ScriptVars[0] = kDragon;
    game.m_ScriptVars[1] = 255;
    game.m_ScriptVars[2] = 61;
    EndScript();
    ASSERT_NE(dynamic_cast<CWarScene*>(Current()), nullptr);
    EXPECT_NE(game.m_ReturnScene, nullptr);
    EXPECT_EQ(TheWar().m_WarKind, static_cast<int>(BattleKind::DragonBattle));
    EXPECT_EQ(TheWar().m_PlayerDefends, 1);
    EXPECT_EQ(TheWar().m_EnemyFaction, kDragon);
    ASSERT_NE(game.m_TargetCountry, nullptr);
    EXPECT_EQ(game.m_TargetCountry->m_Owner, kPlayer);

    EndWar(Current(), 0, 0);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[1], std::make_pair(4, 61));
    EndScript();
    ASSERT_NE(dynamic_cast<CMainMapScene*>(Current()), nullptr);
    EXPECT_EQ(game.m_FromScript, 0);  // the map took it
    EXPECT_EQ(game.m_CommandMenu.kind, 4000);
    EXPECT_EQ(game.m_BranchStep, -1);
}

// The game-over movie skipped with the right button: the title (here the stand-in scene)
// follows with the campaign's data loaded afresh and one more finished campaign kept.
TEST_F(StorySceneTest, EndingMovieSkippedToTheTitle) {
    game.PlayerArmy()->m_State = CArmy::kDestroyed;
    game.m_MonthCount = 30;
    f.wnd.SetScene(MakeEndingScene(&f.wnd), 4, 0);
    auto* ending = dynamic_cast<CEndingScene*>(Current());
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(ending->MoviePlaying());

    f.Post(WM_RBUTTONDOWN, 320, 240);
    f.DispatchAll();
    EXPECT_EQ(typeid(*Current()), typeid(CScene));
    EXPECT_EQ(profile.values["Num"], 2);
    EXPECT_EQ(game.m_ClearCount, 2);
    EXPECT_EQ(game.m_PlayerArmy, 999);
    EXPECT_EQ(game.m_MonthCount, 0);
    EXPECT_FALSE(game.GetArmy(kPlayer)->IsDestroyed());
}

// Plays the item scene's exchange: each step clicks once its screen is up; a question gets
// a right click first, which must change nothing.
class CItemSceneDriver final : public IPumpClient {
  public:
    struct CStep {
        // Where to click on the current scene; nothing while the step's screen is not up.
        std::function<std::optional<CPoint>(CScene*)> at;
        bool rightFirst = false;
    };

    // A text in the panel that waits for a click (one that holds part).
    static CStep Text(std::string_view shown) {
        std::string part(shown);
        return {[part](CScene* s) -> std::optional<CPoint> {
            auto* scene = dynamic_cast<CFramedScene*>(s);
            if (!scene || scene->MessageFrame().Menu().count != 0 ||
                scene->MessageFrame().Text().find(part) == std::string::npos)
                return std::nullopt;
            return CPoint{320, 200};
        }};
    }
    // The yes/no question that holds part: its item at index ("是" 0, "否" 1).
    static CStep Answer(std::string_view asked, int index) {
        std::string part(asked);
        return {[part, index](CScene* s) -> std::optional<CPoint> {
                    auto* scene = dynamic_cast<CFramedScene*>(s);
                    if (!scene) return std::nullopt;
                    CMessageFrame& frame = scene->MessageFrame();
                    const CFrameMessage& menu = frame.Menu();
                    if (menu.count != 2 || menu.items[0].help.find(part) == std::string::npos)
                        return std::nullopt;
                    CRect r = frame.OnScreen(frame.HitRects()[index]);
                    return CPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                },
                true};
    }
    // A rectangle (in dialog coordinates) of a dialog of type Dlg.
    template <typename Dlg>
    static CStep InDialog(std::function<CRect(const Dlg&)> rect) {
        return {[rect](CScene* s) -> std::optional<CPoint> {
            auto* dlg = dynamic_cast<Dlg*>(s);
            if (!dlg) return std::nullopt;
            CRect r = rect(*dlg);
            return CPoint{dlg->m_X + (r.left + r.right) / 2, dlg->m_Y + (r.top + r.bottom) / 2};
        }};
    }

    CItemSceneDriver(testing::CWindowFixture& f, std::vector<CStep> steps)
        : m_F(f), m_Steps(std::move(steps)) {}
    std::uint32_t Service() override {
        if (m_Next >= m_Steps.size()) return 1;
        const CStep& step = m_Steps[m_Next];
        std::optional<CPoint> at = step.at(m_F.wnd.CurrentScene());
        if (!at) {
            m_Armed = true;
            return 1;
        }
        if (!m_Armed) return 1;
        m_Armed = false;
        ++m_Next;
        if (step.rightFirst) Post(WM_RBUTTONDOWN, {3, 3});
        Post(WM_MOUSEMOVE, *at);
        Post(WM_LBUTTONDOWN, *at);
        Post(WM_LBUTTONUP, *at);
        return 1;
    }
    size_t m_Next = 0;

  private:
    // Stamped after every transition, so that none drops it.
    void Post(unsigned message, CPoint at) {
        CMessage m;
        m.message = message;
        m.x = at.x;
        m.y = at.y;
        m.time = m_F.clock.Millis() + 10'000'000;
        m_F.queue.Post(m);
    }
    testing::CWindowFixture& m_F;
    std::vector<CStep> m_Steps;
    bool m_Armed = true;
};

// A branch reward declined: the right button does not answer the questions, "否" and then
// "是" to ending without it close the scene, which goes on with the episode's waiting step;
// no warrior changed, and the treasury of the player's own country keeps its item.
TEST_F(StorySceneTest, DeclinedRewardGoesOnWithTheWaitingStep) {
    CCountry* home = game.GetCountry(0);
    home->m_Object = 3;
    int waiting = 0;
    SetReturnScene(game, std::make_unique<CMark>(&f.wnd, &waiting));
    std::vector<int> forces;
    for (const CWarrior& w : game.m_WarriorList.Records()) forces.push_back(w.m_Force);

    using D = CItemSceneDriver;
    CItemSceneDriver driver(
        f, {D::Text("報告！"_b5), D::Answer("請指派武將。"_b5, 1),
            D::Answer("不使用戰利品就結束嗎？"_b5, 0), D::Text("就這些戰利品。"_b5)});
    f.queue.AddClient(&driver);
    ASSERT_TRUE(f.wnd.SetScene(MakeRewardScene(&f.wnd, 0), 4, 0));
    ASSERT_NE(dynamic_cast<CEventPictureScene*>(Current()), nullptr);
    f.Post(WM_LBUTTONDOWN, 320, 200);
    f.DispatchAll();
    f.queue.RemoveClient(&driver);

    EXPECT_EQ(driver.m_Next, 4u);
    EXPECT_FALSE(f.source.TimedOut());
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(game.m_ReturnScene, nullptr);
    EXPECT_EQ(home->m_Object, 3);
    std::vector<int> after;
    for (const CWarrior& w : game.m_WarriorList.Records()) after.push_back(w.m_Force);
    EXPECT_EQ(after, forces);
}

// A technique scroll won in a branch war: the member chosen in the item dialog, the slot for
// the technique, the confirmation; the technique takes the slot and the scene goes on with
// the episode's waiting step, as every other kind of item does.
TEST_F(StorySceneTest, TechniqueRewardGoesOnWithTheWaitingStep) {
    int waiting = 0;
    SetReturnScene(game, std::make_unique<CMark>(&f.wnd, &waiting));
    CWarrior* first = game.GetWarrior(game.PlayerArmy()->m_Members[0]);
    ASSERT_NE(first, nullptr);
    int before = first->m_Waza[0];

    using D = CItemSceneDriver;
    CItemSceneDriver driver(
        f, {D::Text("報告！"_b5), D::Answer("請指派武將。"_b5, 0),
            D::InDialog<CUseItemDlg>([](const CUseItemDlg&) { return CUseItemDlg::RowRect(0); }),
            D::InDialog<CSelectWazaDlg>([](const CSelectWazaDlg& d) { return d.RowRect(0); }),
            D::Answer("可以給"_b5, 0), D::Text("獲得了"_b5), D::Text("就這些戰利品。"_b5)});
    f.queue.AddClient(&driver);
    ASSERT_TRUE(f.wnd.SetScene(MakeRewardScene(&f.wnd, 6), 4, 0));
    f.Post(WM_LBUTTONDOWN, 320, 200);
    f.DispatchAll();
    f.queue.RemoveClient(&driver);

    EXPECT_EQ(driver.m_Next, 7u);
    EXPECT_FALSE(f.source.TimedOut());
    EXPECT_EQ(waiting, 1);
    EXPECT_NE(first->m_Waza[0], before);
    EXPECT_NE(game.GetMazic(first->m_Waza[0]), nullptr);
}

}  // namespace
}  // namespace valdane
