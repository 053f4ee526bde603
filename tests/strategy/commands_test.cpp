// The player's commands on the main map, on a window in memory with the built data. A driver
// plays the player: it waits until the screen asks what a step answers (a dialog of a kind, a
// question in the panel, a prompt of the map picker) and then posts that step's clicks; the
// announcements in between are clicked away as they come. Each command is carried out once
// and its effect on the campaign checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/game_main.h"
#include "campaign/save_file.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "platform/display.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/window_fixtures.h"
#include "strategy/amount_dialogs.h"
#include "strategy/choice_dialogs.h"
#include "strategy/commands_flows.h"
#include "strategy/commands_items.h"
#include "strategy/commands_options.h"
#include "strategy/commands_rules.h"
#include "strategy/main_map_menus.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"
#include "strategy/save_load_dlg.h"
#include "strategy/use_item_dlg.h"
#include "war/select_dialogs.h"
#include "war/war_scene.h"
#include "war/war_state.h"

namespace valdane {
namespace {

// Runs the map's commands from the menu click to the changed campaign. A test opens a month's
// menu, queues its steps and then chooses a command; that call returns when the command is over,
// so the steps must be queued beforehand. While the command waits for input, the message queue
// calls the driver, which compares the screen with the next step and posts its input. Afterwards
// the test checks that no step is left and looks at stocks, posts, month flags and the
// announcements heard. The last two tests call rule functions directly, without a window.
const std::string kData = std::string(VALDANE_DATA_DIR) + "/";

// The division drops the remainder, so a rectangle from 22 to 125 has its centre at 73.
CPoint Centre(CRect r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class CommandsTest : public ::testing::Test {
  protected:
    // ready is asked again and again and should only look at the screen; act runs once and posts
    // input. The text in what names the step when the test ends while waiting for it.
    struct CStep {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    // Plays the steps in order, each once its screen is up; announcements are clicked away.
    class CDriver final : public IPumpClient {
      public:
        explicit CDriver(CommandsTest& t) : m_Test(t) {}
        // A step acts only after its screen was seen away once: two steps that answer the
        // same question in a row wait until the first answer was taken.
        std::uint32_t Service() override {
            // With no step left the driver stays armed, so steps added later in the same test
            // start without a Restart. The sale test relies on this for its second command.
            if (m_Next >= m_Test.steps.size()) {
                m_Armed = true;
            } else {
                if (!m_Test.steps[m_Next].ready()) {
                    // Two equal questions in a row show the use of this: after the first answer
                    // the old question is still up for a while, ready is true and nothing is
                    // posted. Only when it has gone is the driver armed for the second.
                    m_Armed = true;
                } else if (m_Armed) {
                    m_Armed = false;
                    // The picture is taken before m_Next moves on, so its number is that of the
                    // step about to act.
                    m_Test.Snap();
                    // m_Next has already advanced when act runs. An act must not add steps:
                    // growing the vector could move the function object that is being executed.
                    m_Test.steps[m_Next++].act();
                    return 1;
                }
            }
            // Reached also while a step is ready but not yet armed, so an announcement between two
            // steps does not hold the command up.
            m_Test.ClickAwayNews();
            return 1;
        }
        size_t m_Next = 0;
        bool m_Armed = true;

      private:
        CommandsTest& m_Test;
    };

    // The hooks are reset before InstallCommands fills them, so nothing from an earlier test stays
    // behind. The driver joins the queue last, when the game, the window and the hooks it looks at
    // are in place.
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
        InstallCommands();
        f.queue.AddClient(&driver);
    }
    // The window fixture f is declared first and so is destroyed last, after the driver, the game
    // and the catalogue. Its queue must therefore let go of the driver and its window must get an
    // empty scene here. The global hooks, scene factory and catalogue pointer are cleared for the
    // next test.
    void TearDown() override {
        f.queue.RemoveClient(&driver);
        if (CScene* s = f.wnd.CurrentScene()) s->Leave(0);
        f.wnd.SetScene(std::make_unique<CScene>(&f.wnd), 1, 0);
        MapHooks() = CMapHooks{};
        SetMapSceneFactory(nullptr);
        SetGameCatalog(nullptr);
    }

    // Null while a dialog is the current scene, or the war. Steps that need the map test for that,
    // and a test that needs the map during a dialog has to keep the pointer from before.
    CMainMapScene* Map() { return dynamic_cast<CMainMapScene*>(f.wnd.CurrentScene()); }
    // Wider than Map: the panel of the event picture is reached through it as well, so Answer and
    // ClickOnText work there too.
    CFramedScene* Framed() { return dynamic_cast<CFramedScene*>(f.wnd.CurrentScene()); }
    // A month of the kind, on a new map with the player's menu of that kind up.
    void Open(int monthKind) {
        // Tries the months 12 to 23 and stops at the first of the wanted kind. The assertion after
        // the loop catches a kind that none of them has.
        for (int m = 0; m < 12; ++m) {
            game.m_MonthCount = 12 + m;  // the second year: no first-month story
            if (game.MonthKind() == monthKind) break;
        }
        ASSERT_EQ(game.MonthKind(), monthKind);
        // A flag of 1 means that the member in that slot can still act this month; a command that
        // uses him up sets it to 0, which the tests check afterwards.
        for (int& flag : game.m_MonthFlags) flag = 1;
        ASSERT_TRUE(f.wnd.SetScene(std::make_unique<CMainMapScene>(&f.wnd), 4, 0));
        ASSERT_NE(Map(), nullptr);
        // Announcements made while the map was set up are dropped, or the driver would click them
        // away during the command and add them to news.
        game.m_NewsQueue.Clear();
        // A month's menu has the kind of the month times 1000; the sub-menus for trade and
        // conspiracy have kinds of their own.
        Map()->OpenCommandMenu(monthKind * 1000);
        ASSERT_EQ(game.m_CommandMenu.kind, monthKind * 1000);
    }
    // Chooses the menu item with the id, as a click on its row.
    void Choose(int id) {
        CMainMapScene* map = Map();
        ASSERT_NE(map, nullptr);
        const CFrameMessage& menu = game.m_CommandMenu;
        int index = -1;
        // The hit rectangles go by row, not by id, so the row of the id is looked up first. A
        // missing item leaves -1 and fails with the menu's kind in the message.
        for (int i = 0; i < menu.count; ++i)
            if (menu.IdAt(i) == id) index = i;
        ASSERT_GE(index, 0) << "no item " << id << " in menu " << menu.kind;
        CPoint p = Centre(map->MessageFrame().OnScreen(map->MessageFrame().HitRects()[index]));
        // Calls the free function and so bypasses the map's own CommandClick, which hides the menu
        // while a command runs. The test for the hidden menu uses the map's method for that
        // reason.
        CommandClick(*map, p.x, p.y);
    }
    // Steps and m_Next go back together, since an old index into a new list would skip steps. The
    // list news is kept, so a test that expects the same announcement again has to clear it
    // itself.
    void Restart() {
        steps.clear();
        driver.m_Next = 0;
        driver.m_Armed = true;
        m_NewsClicked.clear();
    }
    // Besides the unfinished steps this checks the time limit of the input source, so a command
    // that ended because its input ran out does not pass unnoticed.
    void ExpectAllStepsTaken() {
        EXPECT_EQ(driver.m_Next, steps.size())
            << "waiting for: " << (driver.m_Next < steps.size() ? steps[driver.m_Next].what : "");
        EXPECT_FALSE(f.source.TimedOut());
    }

    // Input stamped after every transition, so that none drops it.
    void PostLate(unsigned message, CPoint at) {
        CMessage m;
        m.message = message;
        m.x = at.x;
        m.y = at.y;
        // Ten million milliseconds are well over two hours ahead of the test's clock.
        m.time = f.clock.Millis() + 10'000'000;
        f.queue.Post(m);
    }
    // The move comes first because the list dialogs select the row under the pointer; a press
    // alone would meet whichever row was selected before.
    void Click(CPoint at) {
        PostLate(WM_MOUSEMOVE, at);
        PostLate(WM_LBUTTONDOWN, at);
        PostLate(WM_LBUTTONUP, at);
    }
    void ClickAwayNews() {
        CMainMapScene* map = Map();
        // Phase 1 is a text that waits for a click. With a dialog on top Map is null, so
        // announcements are left alone until it closes.
        if (!map || game.m_MapPhase != 1 || map->PanelText().empty()) return;
        std::string key = map->PanelText();
        // The driver asks many times while one announcement is up, but it must be clicked once, or
        // the extra clicks would fall on what comes next. The text serves as its identity, so
        // equal texts in succession count as one until a step clears m_NewsClicked.
        if (key == m_NewsClicked) return;
        m_NewsClicked = key;
        news.push_back(key);
        Snap("_news" + std::to_string(news.size()));
        Click({320, 200});
    }

    // ---- steps
    template <typename Dlg>
    void OnDialog(std::string what, std::function<void(Dlg&)> act) {
        // The dialog is looked up again when the step acts, not stored when it is queued, because
        // it does not exist yet at that time. Its class is all that identifies it, so two dialogs
        // of one class in a row are told apart by the driver's arming.
        steps.push_back({std::move(what),
                         [this] { return dynamic_cast<Dlg*>(f.wnd.CurrentScene()) != nullptr; },
                         [this, act] {
                             m_NewsClicked.clear();
                             act(*dynamic_cast<Dlg*>(f.wnd.CurrentScene()));
                         }});
    }
    template <typename Dlg>
    void ClickIn(std::string what, CRect dialogRect) {
        // The rectangle is relative to the dialog, and its origin is added when the step acts,
        // once the dialog is on the screen.
        OnDialog<Dlg>(std::move(what), [this, dialogRect](Dlg& d) {
            Click({d.m_X + Centre(dialogRect).x, d.m_Y + Centre(dialogRect).y});
        });
    }
    void PickWarrior(int slot) {
        // A throwaway dialog without a parent is built just to ask where the row is. This needs
        // RowRect to work without Create.
        ClickIn<CSelectWarriorDlg>("warrior " + std::to_string(slot),
                                   CSelectWarriorDlg(nullptr, 0, 0).RowRect(slot));
    }
    template <typename Dlg>
    void RightClickOn(std::string what) {
        // The press alone cancels, so no release is posted, and the position plays no part.
        OnDialog<Dlg>(std::move(what), [this](Dlg&) { PostLate(WM_RBUTTONDOWN, {3, 3}); });
    }
    // A question in the panel whose first item is labelled first: its item at index.
    void Answer(std::string_view first, int index) {
        // The label is copied into the step, which is used long after this call has returned.
        std::string label(first);
        steps.push_back({"answer " + std::to_string(index),
                         [this, label] {
                             CFramedScene* scene = Framed();
                             // The phases used here: -1 while a question or a map pick is open, 1
                             // while a text waits for a click, 2 when the command menu is back.
                             if (!scene || game.m_MapPhase != -1) return false;
                             const CFrameMessage& menu = scene->MessageFrame().Menu();
                             return menu.count > 0 && menu.items[0].label == label;
                         },
                         [this, index] {
                             m_NewsClicked.clear();
                             CMessageFrame& frame = Framed()->MessageFrame();
                             Click(Centre(frame.OnScreen(frame.HitRects()[index])));
                         }});
    }
    void Execute() { Answer("執行"_b5, 0); }
    // A text in the panel that waits for a click.
    void ClickOnText(std::string_view shown) {
        // For texts that a test wants in an exact order, or that appear on the picture scene,
        // where ClickAwayNews does nothing because there is no map.
        std::string text(shown);
        steps.push_back({"text",
                         [this, text] {
                             CFramedScene* scene = Framed();
                             return scene && game.m_MapPhase == 1 &&
                                    scene->MessageFrame().Text() == text;
                         },
                         [this] {
                             Click({320, 200});
                         }});
    }
    void Yes() { Answer("是"_b5, 0); }
    // The map picker with the prompt shown: a click into the country.
    void PickOnMap(std::string_view prompt, int country) {
        // A pick and a question share phase -1. The pick is the one without menu items, and its
        // prompt must match in full, which tells a first pick from the repeated one after a
        // refusal.
        std::string text(prompt);
        steps.push_back({"pick",
                         [this, text] {
                             CMainMapScene* map = Map();
                             return map && game.m_MapPhase == -1 && map->PanelText() == text &&
                                    map->MessageFrame().Menu().count == 0;
                         },
                         [this, country] {
                             m_NewsClicked.clear();
                             CPoint p = PointOf(country);
                             PostLate(WM_MOUSEMOVE, p);
                             PostLate(WM_LBUTTONDOWN, p);
                             PostLate(WM_LBUTTONUP, p);
                         }});
    }
    CPoint PointOf(int country) {
        // Looks at every second pixel, row by row from y = 100, and returns the first that belongs
        // to the country. If none does, the test is marked as failed and goes on with a point off
        // the screen.
        for (int y = 100; y < 360; y += 2)
            for (int x = 0; x < 640; x += 2)
                if (game.GetCountryAt(x, y) == country) return {x, y};
        ADD_FAILURE() << "country " << country << " not on the map";
        return {-1, -1};
    }
    int CountryOf(int army) {
        // The first country in list order that the faction owns, or -1 if it has none.
        for (const CCountry& c : game.m_CountryList.Records())
            if (c.m_Owner == army) return c.m_Id;
        return -1;
    }
    CArmy& Player() { return *game.PlayerArmy(); }
    // The slot must be filled: an empty place holds 999, and the result of the lookup is
    // dereferenced unchecked.
    CWarrior& Member(int slot) { return *game.GetWarrior(Player().m_Members[slot]); }
    // Returns a reference into the stock of the money good, so the tests both read and set the
    // money through it.
    int& Money() { return Player().m_Stock[Player().m_Currency]; }
    // Compares whole texts with everything clicked away since the test began or since news was
    // last cleared.
    bool HeardOf(std::string_view text) const {
        for (const std::string& n : news)
            if (n == text) return true;
        return false;
    }

    // A screenshot before every step and announcement when VALDANE_SHOT_DIR is set.
    void Snap(const std::string& suffix = {}) {
        const char* dir = std::getenv("VALDANE_SHOT_DIR");
        // Without a shotName no picture is written either; the number in the name is the step
        // about to act, so the first of the sale is commands_sell_0.png.
        if (!dir || !*dir || shotName.empty()) return;
        std::string path = std::string(dir) + "/" + shotName + "_" +
                           (suffix.empty() ? std::to_string(driver.m_Next) : suffix) + ".png";
        WritePng565(path.c_str(), f.display.ScreenPixels(), 640, 480);
    }

    // The order of these members matters. The loader keeps the address of the catalogue and the
    // driver a reference to the test, and f, which comes first, is destroyed after all of them.
    testing::CWindowFixture f;
    CImageCatalog catalog;
    CCatalogImageLoader loader{&catalog};
    CGameMain game;
    std::vector<CStep> steps;
    CDriver driver{*this};
    std::vector<std::string> news;  // the announcements clicked away
    std::string shotName;

  private:
    // The text last clicked away, or empty when the next announcement counts as new whatever it
    // says.
    std::string m_NewsClicked;
};

TEST_F(CommandsTest, ASaleTurnsGoodsIntoMoneyAndUsesTheAgentUp) {
    Open(kTaxMonth);
    shotName = "commands_sell";
    int good = (Player().m_Currency + 1) % 4;
    Player().m_Stock[good] = 40;
    Money() = 100;
    // This step serves the first command, which only opens the trade sub-menu; the sale itself is
    // chosen below with two further steps.
    PickWarrior(0);
    Choose(201);
    ExpectAllStepsTaken();
    ASSERT_EQ(game.m_CommandMenu.kind, kTradeMenu);
    EXPECT_EQ(game.m_Agent, &Member(0));
    EXPECT_EQ(Map()->PanelText(),
              Format("請問、%s、您今天是要買東西呢？\n還是賣東西呢？"_b5, Member(0).m_Name));
    Snap("submenu");

    OnDialog<CSelectMoneyDlg>("good", [this, good](CSelectMoneyDlg& d) {
        CPoint p = Centre(d.RowRect(good));
        Click({d.m_X + p.x, d.m_Y + p.y});
    });
    // Both clicks belong to one step. A second step for the same dialog would not act before the
    // dialog had closed and come up again.
    OnDialog<CSelectQuantityDlg>("all", [this](CSelectQuantityDlg& d) {
        CPoint p = Centre(d.Button(CSelectQuantityDlg::kAll)->m_Rect);
        Click({d.m_X + p.x, d.m_Y + p.y});
        p = Centre(d.Button(1)->m_Rect);
        Click({d.m_X + p.x, d.m_Y + p.y});
    });
    Choose(302);
    ExpectAllStepsTaken();
    // Only the direction is checked, since the proceeds depend on the market price, which the test
    // leaves as it is.
    EXPECT_LT(Player().m_Stock[good], 40);
    EXPECT_GT(Money(), 100);
    EXPECT_EQ(game.m_MonthFlags[0], 0);
    EXPECT_EQ(game.m_CommandMenu.kind, kTaxMenu) << "the trade ends in the tax menu";
}

TEST_F(CommandsTest, ConscriptionFillsATroopFromThePoolWithoutUsingTheMemberUp) {
    Open(kTaxMonth);
    shotName = "commands_conscript";
    // With every troop at zero the numbers below follow from the country's power alone.
    for (int i = 0; i < CArmy::kSlots; ++i)
        if (CWarrior* w = game.GetWarrior(Player().m_Members[i])) w->m_Soldiers = 0;
    PickWarrior(0);
    OnDialog<CSelectSoldierNumDlg>("all", [this](CSelectSoldierNumDlg& d) {
        CPoint p = Centre(d.Button(CSelectSoldierNumDlg::kAll)->m_Rect);
        Click({d.m_X + p.x, d.m_Y + p.y});
        p = Centre(d.Button(1)->m_Rect);
        Click({d.m_X + p.x, d.m_Y + p.y});
    });
    RightClickOn<CSelectWarriorDlg>("done");
    Choose(202);
    ExpectAllStepsTaken();
    // A total power of 150 would give a capacity of 1500: the troop takes its maximum of 1000 and
    // 500 stay in the pool. With a power of 60 all 600 go into the troop and the pool is empty.
    int capacity = std::min(10 * game.m_CountryList.TotalPower(&Player()), 10000);
    int troop = std::min(capacity, 1000);
    EXPECT_EQ(Member(0).m_Soldiers, troop);
    EXPECT_EQ(game.m_RecruitPool, capacity - troop);
    EXPECT_EQ(game.m_RecruitPoolSet, 1);
    EXPECT_EQ(game.m_MonthFlags[0], 1);
    EXPECT_TRUE(HeardOf(Format("%s的兵力變為%d。"_b5, Member(0).m_Name, troop)));
    EXPECT_EQ(game.m_CommandMenu.kind, kTaxMenu);
}

// Clicked on the map's menu: while the command's dialogs are up, the menu it hid stays
// hidden, even after the announcement of the first troop.
TEST_F(CommandsTest, TheMenuStaysHiddenWhileACommandRuns) {
    Open(kTaxMonth);
    for (int i = 0; i < CArmy::kSlots; ++i)
        if (CWarrior* w = game.GetWarrior(Player().m_Members[i])) w->m_Soldiers = 0;
    // Kept from before the command, because Map gives null while the troop dialogs are the current
    // scene.
    CMainMapScene* map = Map();
    std::vector<int> shownWithDialog;  // the menu items in the panel under each troop dialog
    // The end of each dialog gives the map an idle call before the next one opens.
    auto troops = [this, map, &shownWithDialog](const std::vector<int>& buttons) {
        // The vector is captured by reference and filled while the command runs, so it has to
        // outlive the steps; the button list is copied into each step.
        OnDialog<CSelectSoldierNumDlg>(
            "troops", [this, map, &shownWithDialog, buttons](CSelectSoldierNumDlg& d) {
                shownWithDialog.push_back(map->MessageFrame().Menu().count);
                for (int button : buttons) {
                    CPoint p = Centre(d.Button(button)->m_Rect);
                    Click({d.m_X + p.x, d.m_Y + p.y});
                }
            });
    };
    PickWarrior(0);
    // OK changes the troop and brings an announcement, after which the menu could come back; the
    // second dialog is cancelled with button 2 and just shows whether it did.
    troops({CSelectSoldierNumDlg::kAll, 1});
    PickWarrior(1);
    troops({2});
    RightClickOn<CSelectWarriorDlg>("done");
    CMessageFrame& frame = map->MessageFrame();
    int index = -1;
    for (int i = 0; i < game.m_CommandMenu.count; ++i)
        if (game.m_CommandMenu.IdAt(i) == 202) index = i;
    ASSERT_GE(index, 0);
    CPoint p = Centre(frame.OnScreen(frame.HitRects()[index]));
    map->CommandClick(p.x, p.y);
    ExpectAllStepsTaken();
    EXPECT_EQ(shownWithDialog, (std::vector<int>{0, 0}));
    EXPECT_EQ(game.m_CommandMenu.kind, kTaxMenu);
    EXPECT_EQ(game.m_CommandMenu.visible, 1) << "shown again when the command is over";
}

TEST_F(CommandsTest, AnAllianceBindsBothFactions) {
    Open(kDiplomacyMonth);
    shotName = "commands_alliance";
    // Relations left over from the campaign's start could refuse the talks, as three existing
    // alliances do.
    for (CArmy& a : game.m_ArmyList.Records())
        for (int& r : a.m_Relation) r = 0;
    Member(0).m_Diplomacy = Member(0).m_Charm = 200;  // a sure success
    int other = game.GetCountry(CountryOf(1)) ? CountryOf(1) : -1;
    ASSERT_GE(other, 0);
    PickWarrior(0);
    PickOnMap("要與哪個國家進行同盟談判？\n\n按右鍵取消。"_b5, other);
    Execute();
    Choose(221);
    ExpectAllStepsTaken();
    EXPECT_EQ(Player().m_Relation[1], 1);
    EXPECT_EQ(game.GetArmy(1)->m_Relation[0], 1);
    EXPECT_EQ(game.m_MonthFlags[0], 0);
    EXPECT_EQ(game.m_CommandMenu.kind, kDiplomacyMenu);
}

TEST_F(CommandsTest, WallsAndInvestmentsRaiseTheOwnCountry) {
    struct Case {
        int id;
        int cost;
        std::string_view prompt;
    };
    for (const Case& c : {Case{231, 50, "哪個國家要進行築城？\n\n按右鍵取消。"_b5},
                          Case{232, 10, "要在哪個國家進行投資？\n\n按右鍵取消。"_b5}}) {
        SCOPED_TRACE(c.id);
        // The second case needs an empty list, as its steps differ in prompt and count.
        Restart();
        Open(kStrategyMonth);
        shotName = "commands_works_" + std::to_string(c.id);
        for (int& flag : game.m_MonthFlags) flag = 1;
        int mine = CountryOf(0);
        CCountry& country = *game.GetCountry(mine);
        // Middle values leave room to rise; the investment is expected to add exactly 5 to the
        // will, 50 to 55.
        country.m_Power = 50;
        country.m_PopularWill = 50;
        Money() = 200;
        int barrier = country.m_Barrier;
        PickWarrior(0);
        PickOnMap(c.prompt, mine);
        Execute();
        // The warrior dialog comes back after the work for another builder, and the right click
        // ends the command.
        RightClickOn<CSelectWarriorDlg>("done");
        Choose(c.id);
        ExpectAllStepsTaken();
        EXPECT_EQ(Money(), 200 - c.cost);
        if (c.id == 231) {
            EXPECT_GE(country.m_Barrier, barrier + 1);
        } else {
            EXPECT_GT(country.m_Power, 50);
            EXPECT_EQ(country.m_PopularWill, 55);
        }
        EXPECT_EQ(game.m_MonthFlags[0], 0);
        EXPECT_EQ(game.m_CommandMenu.kind, kStrategyMenu);
        // The scene is left before the next round's Open puts a new map in its place.
        if (CScene* s = f.wnd.CurrentScene()) s->Leave(0);
    }
}

TEST_F(CommandsTest, AnAttackOnABorderCountryLeavesForTheWar) {
    Open(kBattleMonth);
    shotName = "commands_attack";
    InstallMapSceneFactory();
    std::vector<int> border = game.m_CountryList.BorderCountries(&Player());
    int target = -1;
    // Countries whose owner has no army record are passed over, because the test needs an enemy
    // faction; the last suitable one is taken.
    for (int id : border)
        if (game.GetArmy(game.GetCountry(id)->m_Owner)) target = id;
    ASSERT_GE(target, 0);
    int owner = game.GetCountry(target)->m_Owner;
    // The alliance is entered on both sides, so that the test can see the attack remove it on
    // both.
    Player().m_Relation[owner] = 1;
    game.GetArmy(owner)->m_Relation[0] = 1;
    int will = game.GetCountry(target)->m_PopularWill;
    PickOnMap("要攻打哪個國家？\n\n按右鍵取消。"_b5, target);
    Execute();
    Choose(211);
    ExpectAllStepsTaken();
    EXPECT_NE(dynamic_cast<CWarScene*>(f.wnd.CurrentScene()), nullptr) << "the war took over";
    EXPECT_EQ(game.m_AttackedThisMonth, 1);
    EXPECT_EQ(game.m_FromWar, 1);
    EXPECT_EQ(TheWar().m_PlayerFaction, 0);
    EXPECT_EQ(TheWar().m_EnemyFaction, owner);
    EXPECT_EQ(TheWar().m_PlayerDefends, 0);
    EXPECT_EQ(Player().m_Relation[owner], 0) << "the alliance is broken";
    EXPECT_EQ(game.GetArmy(owner)->m_Relation[0], 0);
    // The attack costs the country 10 of its will but does not go below zero: 45 becomes 35, and 7
    // becomes 0.
    EXPECT_EQ(game.GetCountry(target)->m_PopularWill, std::max(will - 10, 0));
}

TEST_F(CommandsTest, RefusedAttacksLeaveTheBattleMenu) {
    Open(kBattleMonth);
    // A second attack in the month.
    game.m_AttackedThisMonth = 1;
    // No step is queued: the refusal comes before any question, and the driver just clicks the
    // announcement away.
    Choose(211);
    EXPECT_TRUE(HeardOf("每月戰鬥一次。"_b5));
    EXPECT_EQ(game.m_CommandMenu.kind, kBattleMenu);
    EXPECT_EQ(game.m_MapPhase, 2);

    // A country far from the realm.
    game.m_AttackedThisMonth = 0;
    std::vector<int> border = game.m_CountryList.BorderCountries(&Player());
    int far = -1;
    // Takes the last country that is neither the player's nor on his border, so the map pick
    // itself succeeds and the refusal comes from the distance.
    for (const CCountry& c : game.m_CountryList.Records())
        if (c.m_Owner != 0 && std::find(border.begin(), border.end(), c.m_Id) == border.end())
            far = c.m_Id;
    ASSERT_GE(far, 0);
    PickOnMap("要攻打哪個國家？\n\n按右鍵取消。"_b5, far);
    Choose(211);
    ExpectAllStepsTaken();
    EXPECT_TRUE(HeardOf("無法攻下那個國家。"_b5));
    EXPECT_EQ(game.m_AttackedThisMonth, 0);
    EXPECT_NE(Map(), nullptr);
}

TEST_F(CommandsTest, TrainingCostsFiftyAndUsesTheAgentUp) {
    Open(kBattleMonth);
    shotName = "commands_train";
    Money() = 80;
    PickWarrior(0);
    Execute();
    Choose(213);
    ExpectAllStepsTaken();
    EXPECT_EQ(Money(), 30);
    EXPECT_EQ(game.m_MonthFlags[0], 0);
    EXPECT_TRUE(HeardOf(game.SituationLine(&Member(0), 2, 20)));

    // The greyed member cannot be sent again; too little money is refused at once.
    Money() = 40;
    // Needs no new steps, as the refusal comes before the warrior dialog; 40 is below the price of
    // 50.
    Choose(213);
    EXPECT_TRUE(HeardOf(game.SituationLine(Advisor(game, &Player()), 2, 19)));
    EXPECT_EQ(Money(), 40);
}

TEST_F(CommandsTest, AnAppointmentMovesThePostAndTheRulerKeepsHis) {
    Open(kPersonnelMonth);
    shotName = "commands_appoint";
    int slot = -1;
    // Takes the last filled slot that is not the ruler's, since his post cannot change.
    for (int i = 1; i < CArmy::kSlots; ++i)
        if (game.GetWarrior(Player().m_Members[i]) && Player().m_Members[i] != Player().m_Ruler)
            slot = i;
    ASSERT_GE(slot, 0);
    CWarrior& w = Member(slot);
    // 999 leaves the strategist's post vacant. Holding the diplomat's post beforehand makes it
    // visible that a new appointment clears the old one.
    Player().m_Strategist = 999;
    Player().m_Diplomat = w.m_Id;  // he leaves his old post
    PickWarrior(slot);
    ClickIn<CSelectPostDlg>("strategist", CSelectPostDlg(nullptr, 0, 0).RowRect(0));
    Yes();
    Choose(241);
    ExpectAllStepsTaken();
    EXPECT_EQ(Player().m_Strategist, w.m_Id);
    EXPECT_EQ(Player().m_Diplomat, 999);
    EXPECT_EQ(game.m_MonthFlags[slot], 1) << "an appointment does not use him up";

    // The ruler's post does not change.
    Restart();
    int rulerSlot = Player().SlotOf(Player().m_Ruler);
    ASSERT_GE(rulerSlot, 0);
    PickWarrior(rulerSlot);
    ClickIn<CSelectPostDlg>("dismiss", CSelectPostDlg(nullptr, 0, 0).RowRect(4));
    Yes();
    Choose(241);
    ExpectAllStepsTaken();
    EXPECT_TRUE(HeardOf("無法解除君主的職務！"_b5));
    EXPECT_EQ(Player().SlotOf(Player().m_Ruler), rulerSlot);
}

TEST_F(CommandsTest, AnExplorationRecruitsTheWarriorFound) {
    Open(kPersonnelMonth);
    shotName = "commands_explore";
    // Room in the faction, one free warrior to find and an agent who cannot miss him.
    for (int i = 5; i < CArmy::kSlots; ++i) Player().m_Members[i] = 999;
    CWarrior* free = nullptr;
    // The first living warrior whom no faction lists among its members; SlotOf is negative for
    // someone who is not in the faction.
    for (CWarrior& w : game.m_WarriorList.Records()) {
        bool member = false;
        for (const CArmy& a : game.m_ArmyList.Records()) member |= a.SlotOf(w.m_Id) >= 0;
        if (w.m_Id < 500 && !member && w.m_Health > 0 && w.m_Id != 235 && !free) free = &w;
    }
    ASSERT_NE(free, nullptr);
    // Warriors who can be found carry 40 in m_Army, the value a released captive gets too. Moving
    // the others to 999 leaves a single possible find.
    for (CWarrior& w : game.m_WarriorList.Records())
        if (w.m_Army == 40) w.m_Army = 999;
    free->m_Army = 40;
    Member(0).m_Intellect = Member(0).m_Charm = 500;
    game.m_PersuadeList.Release();  // no story script for the pair
    PickWarrior(0);
    // The two questions begin with the same label, so the second step waits until the first
    // question has gone.
    Execute();  // go exploring
    Execute();  // take him in
    Choose(242);
    ExpectAllStepsTaken();
    EXPECT_GE(Player().SlotOf(free->m_Id), 0);
    EXPECT_EQ(free->m_Army, 0);
    EXPECT_EQ(free->m_Soldiers, 0);
    EXPECT_EQ(game.m_ExploredThisMonth, 1);
    EXPECT_EQ(game.m_MonthFlags[0], 0);
    EXPECT_TRUE(HeardOf(Format("找到了%s"_b5, free->m_Name)));

    // Once a month.
    Choose(242);
    EXPECT_TRUE(HeardOf("探索行動為每月一次。"_b5));
}

TEST_F(CommandsTest, TheSystemMenuSavesAndLoads) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("valdane_commands_" + std::to_string(getpid()));
    fs::create_directories(dir);
    game.m_Paths.m_HistoryPath = dir.string() + "/";
    Open(kTaxMonth);
    shotName = "commands_save";
    Money() = 321;
    ClickIn<CSelectCommandDlg>("save", CSelectCommandDlg(nullptr, 0).RowRect(6));
    Yes();
    ClickIn<CSaveLoadDlg>("slot", CSaveLoadDlg::SlotRect(2));
    SystemMenu(*Map());
    ExpectAllStepsTaken();
    EXPECT_TRUE(HeardOf("儲存進度完成。"_b5));
    EXPECT_TRUE(fs::exists(CSaveFile::SlotPath(game, 2)));

    Restart();
    shotName = "commands_load";
    // A value different from the saved 321, so that the check after loading proves the stock came
    // from the file.
    Money() = 5;
    // Compared later but not dereferenced, since loading replaces this scene.
    CMainMapScene* before = Map();
    ClickIn<CSelectCommandDlg>("load", CSelectCommandDlg(nullptr, 0).RowRect(5));
    Yes();
    ClickIn<CSaveLoadDlg>("slot", CSaveLoadDlg::SlotRect(2));
    SystemMenu(*Map());
    ExpectAllStepsTaken();
    EXPECT_EQ(Money(), 321);
    EXPECT_NE(Map(), nullptr);
    EXPECT_NE(Map(), before) << "a new map screen";
    fs::remove_all(dir);
}

TEST_F(CommandsTest, APlunderTakesTheNeighboursMoney) {
    Open(kBattleMonth);
    shotName = "commands_plunder";
    int other = CountryOf(1);
    ASSERT_GE(other, 0);
    CArmy& victim = *game.GetArmy(1);
    Member(0).m_Intellect = 500;  // the guards never see him
    // The victim's stock of the player's money good is meant, whatever good the victim itself uses
    // as money.
    int good = Player().m_Currency;
    victim.m_Stock[good] = 500;
    Money() = 100;
    PickWarrior(0);
    PickOnMap("要派遣至哪個國家？ \n\n按右鍵取消。"_b5, other);
    Execute();
    Choose(212);
    ExpectAllStepsTaken();
    // The amount is left to the command; what must hold is that the victim loses exactly what the
    // player gains.
    int gained = Money() - 100;
    EXPECT_GT(gained, 0);
    EXPECT_EQ(victim.m_Stock[good], 500 - gained);
    EXPECT_EQ(game.m_MonthFlags[0], 0);
    EXPECT_TRUE(
        HeardOf(Format("從%s手中獲得%s 數量：%d"_b5, victim.m_Name, GoodName(good), gained)));
    EXPECT_EQ(game.m_CommandMenu.kind, kBattleMenu);
}

TEST_F(CommandsTest, APersuadedWarriorChangesSides) {
    Open(kDiplomacyMonth);
    shotName = "commands_persuade";
    // Empties the reserve slots 5 to 9, as a faction with ten members cannot take anyone in.
    for (int i = 5; i < CArmy::kSlots; ++i) Player().m_Members[i] = 999;
    CArmy& theirs = *game.GetArmy(1);
    int slot = -1;
    for (int i = 0; i < CArmy::kSlots; ++i)
        if (game.GetWarrior(theirs.m_Members[i]) && theirs.m_Members[i] != theirs.m_Ruler) slot = i;
    ASSERT_GE(slot, 0);
    CWarrior& w = *game.GetWarrior(theirs.m_Members[slot]);
    // Gives him a post, so that the test can see it fall vacant when he leaves.
    theirs.m_Diplomat = w.m_Id;
    w.m_Loyalty = 0;
    Member(0).m_Charm = 500;
    game.m_PersuadeList.Release();
    PickWarrior(0);
    // The warrior dialog comes up twice, first for the own members and then for theirs, with this
    // pick in between.
    PickOnMap("要說服哪個國家的武將？\n\n按右鍵取消。"_b5, CountryOf(1));
    PickWarrior(slot);  // the second dialog, on their members
    Execute();
    RightClickOn<CSelectWarriorDlg>("done");
    Choose(222);
    ExpectAllStepsTaken();
    EXPECT_GE(Player().SlotOf(w.m_Id), 0);
    EXPECT_EQ(w.m_Army, 0);
    EXPECT_LT(theirs.SlotOf(w.m_Id), 0);
    EXPECT_EQ(theirs.m_Diplomat, 999) << "his old post is vacant";
    EXPECT_EQ(game.m_MonthFlags[0], 0);
}

TEST_F(CommandsTest, AnIncitementWeakensTheCountryAndKeepsTheSubMenu) {
    Open(kDiplomacyMonth);
    shotName = "commands_incite";
    Money() = 100;
    int other = CountryOf(1);
    CCountry& country = *game.GetCountry(other);
    country.m_Power = 100;
    Member(0).m_Intellect = 500;
    // Opens the sub-menu at once and asks nothing, so no step is needed before it.
    Choose(223);
    ASSERT_EQ(game.m_CommandMenu.kind, kConspiracyMenu);
    PickWarrior(0);
    PickOnMap("請選擇對象國家。\n\n按右鍵取消。"_b5, CountryOf(0));  // refused: his own
    // The repeated pick has a shorter prompt than the first, so this step cannot answer the first
    // one by mistake.
    PickOnMap("請選擇對象國家。"_b5, other);
    Execute();
    Choose(305);
    ExpectAllStepsTaken();
    EXPECT_TRUE(HeardOf("無法選擇這個國家。"_b5));
    EXPECT_LT(country.m_Power, 100);
    EXPECT_EQ(Money(), 90);
    EXPECT_EQ(game.m_CommandMenu.kind, kConspiracyMenu) << "the sub-menu stays";
    // The way back from the sub-menu to the month's menu, which the incitement itself did not
    // take.
    Choose(308);
    EXPECT_EQ(game.m_CommandMenu.kind, kDiplomacyMenu);
}

TEST_F(CommandsTest, TheEndOfCommandsAsksFirst) {
    Open(kStrategyMonth);
    // The item at index 1 is the refusal; the question is the same one that Yes answers further
    // down.
    Answer("是"_b5, 1);  // no
    Choose(kEndCommands);
    ExpectAllStepsTaken();
    EXPECT_EQ(game.m_MapPhase, 2);
    EXPECT_EQ(game.m_CommandMenu.kind, kStrategyMenu);
    // Added to the same list without a Restart: the driver has taken one step and goes on with the
    // second.
    Yes();
    Choose(kEndCommands);
    ExpectAllStepsTaken();
    EXPECT_EQ(game.m_MapPhase, 0) << "the next faction's turn";
}

TEST_F(CommandsTest, CaptivesAreOfferedFromTheLastSlotAndJudged) {
    Open(kBattleMonth);
    shotName = "commands_captives";
    for (int i = 5; i < CArmy::kSlots; ++i) Player().m_Members[i] = 999;
    CArmy& beaten = *game.GetArmy(1);
    std::vector<CWarrior*> captives;
    // Collected from the last slot down, in the order in which the captives are offered, so
    // captives[0] is the one asked about first.
    for (int i = CArmy::kSlots - 1; i >= 0; --i)
        if (CWarrior* w = game.GetWarrior(beaten.m_Members[i])) captives.push_back(w);
    ASSERT_GE(captives.size(), 2U);
    for (CWarrior* w : captives) w->m_Loyalty = 100;  // no offers to join
    // The last slot first: released, then executed, the rest released. The question about
    // him is in the panel as soon as the menu is, before the pointer moves over it.
    std::string asked;
    // Written out instead of using Answer, because this step also has to read the question before
    // it clicks.
    steps.push_back({"fate of the first",
                     [this] {
                         CMainMapScene* map = Map();
                         return map && game.m_MapPhase == -1 &&
                                map->MessageFrame().Menu().count > 0 &&
                                map->MessageFrame().Menu().items[0].label == "釋放"_b5;
                     },
                     [this, &asked] {
                         CMessageFrame& frame = Map()->MessageFrame();
                         asked = frame.Text();
                         Click(Centre(frame.OnScreen(frame.HitRects()[0])));
                     }});
    Answer("釋放"_b5, 1);
    for (size_t i = 2; i < captives.size(); ++i) Answer("釋放"_b5, 0);
    // Called directly, as the fighting that leads to captives is not part of this test; it returns
    // when the last fate is decided.
    HandleCaptives(*Map(), &beaten);
    ExpectAllStepsTaken();
    // 40 puts the released captive among the warriors who can be found again, and 999 takes the
    // executed one out of the game.
    EXPECT_EQ(captives[0]->m_Army, 40);
    EXPECT_EQ(captives[1]->m_Army, 999);
    EXPECT_EQ(asked, Format("要將%s如何處置？"_b5, captives[0]->m_Name));
    for (int id : beaten.m_Members) EXPECT_EQ(id, 999);
    EXPECT_TRUE(HeardOf("戰後處理完畢。"_b5));
}

TEST_F(CommandsTest, TheOptionsChangeOnOkAndStayOnCancel) {
    Open(kTaxMonth);
    shotName = "commands_options";
    // Each option starts at a value other than the one chosen below, so all three checks show a
    // change.
    game.m_MusicOn = 0;
    game.m_PlayMovies = 1;
    game.m_NewsWait = 5;
    ClickIn<CSelectCommandDlg>("options", CSelectCommandDlg(nullptr, 0).RowRect(4));
    // Music on, animation off, fast, then OK (one dialog: one step).
    OnDialog<COptionDialog>("choices", [this](COptionDialog& d) {
        for (CRect r : {COptionDialog::ChoiceRect(0, 0), COptionDialog::ChoiceRect(1, 1),
                        COptionDialog::ChoiceRect(2, 0), d.Button(1)->m_Rect}) {
            CPoint p = Centre(r);
            Click({d.m_X + p.x, d.m_Y + p.y});
        }
    });
    SystemMenu(*Map());
    ExpectAllStepsTaken();
    EXPECT_EQ(game.m_MusicOn, 1);
    EXPECT_EQ(game.m_PlayMovies, 0);
    EXPECT_EQ(game.m_NewsWait, 1);
    EXPECT_EQ(game.m_MapPhase, 2) << "the menu is back";

    Restart();
    ClickIn<CSelectCommandDlg>("options", CSelectCommandDlg(nullptr, 0).RowRect(4));
    OnDialog<COptionDialog>("music off, cancel", [this](COptionDialog& d) {
        CPoint p = Centre(COptionDialog::ChoiceRect(0, 1));
        Click({d.m_X + p.x, d.m_Y + p.y});
        // Belongs to the same step as the click, because the dialog stays open between them. Music
        // stays at 1, the value the first part left.
        PostLate(WM_RBUTTONDOWN, {3, 3});
    });
    SystemMenu(*Map());
    ExpectAllStepsTaken();
    EXPECT_EQ(game.m_MusicOn, 1);
    EXPECT_EQ(game.m_NewsWait, 1);
}

TEST_F(CommandsTest, AnItemFromTheTreasuryGoesToTheChosenWarrior) {
    shotName = "commands_item";
    const CItem* item = nullptr;
    for (const CItem& i : game.m_ItemList.Records())
        if (i.m_Kind == CItem::kAbility && !item) item = &i;
    ASSERT_NE(item, nullptr);
    CCountry& country = *game.GetCountry(CountryOf(1));
    // Puts the item into the treasury of a country of faction 1; the scene takes it from there and
    // leaves 999 behind.
    country.m_Object = item->m_Id;
    CWarrior& w = Member(0);
    // The expected line is put together before the scene runs, with the name and amount of the
    // item itself.
    std::string effect =
        Format("%s的%s上昇了%d。"_b5, w.m_Name, item->EffectName(), item->EffectAmount());
    ClickOnText("報告！在敵城寶物庫中、\n發現了戰利品。"_b5);
    Yes();
    ClickIn<CUseItemDlg>("member", CUseItemDlg::RowRect(0));
    Yes();
    ClickOnText(effect);
    ClickOnText("就這些戰利品。"_b5);
    // There is no menu and no Open in this test: the scene is set directly and puts a map in its
    // place at the end.
    ASSERT_TRUE(f.wnd.SetScene(MakeItemScene(&f.wnd, &country), 4, 0));
    ASSERT_NE(dynamic_cast<CEventPictureScene*>(f.wnd.CurrentScene()), nullptr);
    Snap("picture");
    // The click on the picture starts the texts and questions, so the whole flow, with all queued
    // steps, runs inside DispatchAll.
    PostLate(WM_LBUTTONDOWN, {320, 200});
    PostLate(WM_LBUTTONUP, {320, 200});
    f.DispatchAll();
    ExpectAllStepsTaken();
    EXPECT_EQ(country.m_Object, 999) << "the treasury is empty";
    EXPECT_NE(Map(), nullptr) << "back on the map";
}

TEST_F(CommandsTest, RefusalsComeBeforeAnyDialog) {
    struct Case {
        const char* what;
        int month;
        int id;
        // Run after Open, so that the new month does not disturb what it prepares.
        std::function<void()> set;
        // A function rather than a text, because the advisor's line can be formed only once the
        // game is in the state of its case.
        std::function<std::string()> refusal;
    };
    auto advisorLine = [this](int s, int n) {
        return [this, s, n] { return game.SituationLine(Advisor(game, &Player()), s, n); };
    };
    auto text = [](std::string_view t) { return [t] { return std::string(t); }; };
    // Each empty place gets the first warrior who carries 40. Setting him to 0 keeps him from
    // being found again for the next place, and the break leaves only the search, not the loop
    // over the places.
    auto fullFaction = [this] {
        for (int i = 0; i < CArmy::kSlots; ++i)
            if (Player().m_Members[i] == 999)
                for (CWarrior& w : game.m_WarriorList.Records())
                    if (w.m_Army == 40 && Player().SlotOf(w.m_Id) < 0) {
                        Player().m_Members[i] = w.m_Id;
                        w.m_Army = 0;
                        break;
                    }
    };
    auto threeAllies = [this] {
        for (int a = 1; a <= 3; ++a) {
            Player().m_Relation[a] = 1;
            game.GetArmy(a)->m_Relation[0] = 1;
        }
    };
    const Case cases[] = {
        {"alliance with three allies", kDiplomacyMonth, 221, threeAllies, advisorLine(4, 10)},
        {"persuasion with ten members", kDiplomacyMonth, 222, fullFaction,
         text("無法再增加伙伴。"_b5)},
        {"exploration with ten members", kPersonnelMonth, 242, fullFaction,
         text("無法再增加伙伴。"_b5)},
        {"conspiracy without money", kDiplomacyMonth, 223, [this] { Money() = 9; },
         text("物資不足。"_b5)},
        {"walls without money", kStrategyMonth, 231, [this] { Money() = 49; }, advisorLine(3, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Needed because Restart keeps the announcements: persuasion and exploration are refused
        // with the same words, and the first could otherwise stand in for the second.
        news.clear();
        Open(c.month);
        c.set();
        // Read after set, which changes the money in two of the cases: 9 is one short of a
        // conspiracy's 10 and 49 one short of the 50 for walls.
        int money = Money();
        if (c.id == 231) PickWarrior(0);  // the walls ask for the builder first
        Choose(c.id);
        ExpectAllStepsTaken();
        EXPECT_TRUE(HeardOf(c.refusal()));
        EXPECT_EQ(Money(), money) << "a refusal changes nothing";
        EXPECT_EQ(game.m_CommandMenu.kind, c.month * 1000);
        EXPECT_EQ(game.m_MapPhase, 2);
        if (CScene* s = f.wnd.CurrentScene()) s->Leave(0);
    }
}

TEST_F(CommandsTest, ACaptiveWhoRefusedToJoinIsNotPersuadedAgain) {
    Open(kBattleMonth);
    for (int i = 5; i < CArmy::kSlots; ++i) Player().m_Members[i] = 999;
    game.GetWarrior(Player().m_Ruler)->m_Charm = 100;  // every captive is offered a place
    CArmy& beaten = *game.GetArmy(1);
    std::vector<CWarrior*> captives;
    for (int i = CArmy::kSlots - 1; i >= 0; --i)
        if (CWarrior* w = game.GetWarrior(beaten.m_Members[i])) captives.push_back(w);
    ASSERT_GE(captives.size(), 2U);
    for (CWarrior* w : captives) w->m_Loyalty = 0;
    // The first declines ("取消") and is released; the fate menu has no "勸誘" for him. His
    // offer is in the panel with its menu.
    int fateItems = -1;
    std::string offered;
    // Takes the second item, which declines, and notes the offer on the way.
    steps.push_back({"offer",
                     [this] {
                         CMainMapScene* map = Map();
                         return map && game.m_MapPhase == -1 &&
                                map->MessageFrame().Menu().count > 0 &&
                                map->MessageFrame().Menu().items[0].label == "伙伴"_b5;
                     },
                     [this, &offered] {
                         CMessageFrame& frame = Map()->MessageFrame();
                         offered = frame.Text();
                         Click(Centre(frame.OnScreen(frame.HitRects()[1])));
                     }});
    // The same captive is asked about again, now for his fate. Two items are expected, release and
    // execution; a third would be the persuasion he has already been through.
    steps.push_back({"fate",
                     [this] {
                         CMainMapScene* map = Map();
                         return map && game.m_MapPhase == -1 &&
                                map->MessageFrame().Menu().count > 0 &&
                                map->MessageFrame().Menu().items[0].label == "釋放"_b5;
                     },
                     [this, &fateItems] {
                         CMessageFrame& frame = Map()->MessageFrame();
                         fateItems = frame.Menu().count;
                         Click(Centre(frame.OnScreen(frame.HitRects()[0])));
                     }});
    // The others join.
    for (size_t i = 1; i < captives.size(); ++i) Answer("伙伴"_b5, 0);
    HandleCaptives(*Map(), &beaten);
    ExpectAllStepsTaken();
    EXPECT_EQ(fateItems, 2);
    EXPECT_EQ(offered, game.SituationLine(captives[0], 2, 15));
    EXPECT_EQ(captives[0]->m_Army, 40);
    for (size_t i = 1; i < captives.size(); ++i) {
        EXPECT_GE(Player().SlotOf(captives[i]->m_Id), 0);
        EXPECT_EQ(captives[i]->m_Army, 0);
        // Whoever joins comes without his soldiers, as with the warrior found by exploring.
        EXPECT_EQ(captives[i]->m_Soldiers, 0);
    }
    EXPECT_EQ(f.wnd.m_CloseBlocked, 0) << "closing is allowed again";
}

// ---- the rules on their own

TEST(CommandRules, TheFrontLineNeverEmpties) {
    CGameMain game;
    ASSERT_TRUE(game.InitCampaign());
    game.ChooseFaction(0);
    CArmy& army = *game.PlayerArmy();
    int a = army.m_Members[0], b = army.m_Members[1];
    ASSERT_NE(a, 999);
    ASSERT_NE(b, 999);
    // Leaves one member in front and moves the other to slot 5, the first of the reserve; the
    // front line is slots 0 to 4.
    for (int i = 1; i < CArmy::kSlots; ++i) army.m_Members[i] = 999;
    army.m_Members[5] = b;
    CWarrior& lone = *game.GetWarrior(a);
    // The last argument is the line to move to, false for the reserve. As the only one in front he
    // is refused, the places stay as they are, and one announcement gives the reason.
    EXPECT_FALSE(FormationMove(game, army, lone, false));
    EXPECT_EQ(army.m_Members[0], a);
    ASSERT_EQ(game.m_NewsQueue.Count(), 1);
    EXPECT_EQ(game.m_NewsQueue.Front()->m_Text, "無法替換待機配置。"_b5);

    // A reserve member moves up into the front's first empty slot.
    game.m_NewsQueue.Clear();
    // Slot 0 is taken, so he lands in slot 1, and his old place becomes 999.
    EXPECT_TRUE(FormationMove(game, army, *game.GetWarrior(b), true));
    EXPECT_EQ(army.m_Members[1], b);
    EXPECT_EQ(army.m_Members[5], 999);

    // An exchange needs one member of each line; the system menu's variant has both speak.
    army.m_Members[1] = 999;
    army.m_Members[5] = b;
    game.m_NewsQueue.Clear();
    // One warrior given twice stands in a single line, so there is nothing to exchange.
    EXPECT_FALSE(FormationSwap(game, army, lone, lone, true));
    EXPECT_TRUE(FormationSwap(game, army, lone, *game.GetWarrior(b), true));
    EXPECT_EQ(army.m_Members[0], b);
    EXPECT_EQ(army.m_Members[5], a);
    EXPECT_EQ(game.m_NewsQueue.Count(), 2);
    game.m_NewsQueue.Clear();
    // The warriors have changed lines since the first exchange, but the arguments stand in the
    // same order: it does not matter which of the two is in front.
    EXPECT_TRUE(FormationSwap(game, army, lone, *game.GetWarrior(b), false));
    EXPECT_EQ(army.m_Members[0], a);
    EXPECT_EQ(game.m_NewsQueue.Count(), 1) << "the post's variant: only his line";
}

TEST(CommandRules, ConspiraciesStayWithinTheCountry) {
    CGameMain game;
    ASSERT_TRUE(game.InitCampaign());
    game.ChooseFaction(0);
    CCampaign campaign(game);
    CWarrior& agent = *game.GetWarrior(game.PlayerArmy()->m_Members[0]);
    agent.m_Intellect = 1000;  // never fails
    CCountry* country = nullptr;
    for (CCountry& c : game.m_CountryList.Records())
        if (c.m_Owner != 0 && game.GetArmy(c.m_Owner)) country = &c;
    ASSERT_NE(country, nullptr);
    // The three values are so small that each conspiracy would take more than there is, which
    // shows that the results stop at zero.
    country->m_Power = 1;
    country->m_Barrier = 1;
    country->m_PopularWill = 4;
    // ApplyConspiracy is given only the campaign and the kind; agent and target are read from the
    // game, so they are set first.
    game.m_Agent = &agent;
    game.m_TargetCountry = country;
    CArmy& army = *game.PlayerArmy();
    army.m_Stock[army.m_Currency] = 15;
    for (EConspiracy k : {EConspiracy::Incite, EConspiracy::Sabotage, EConspiracy::Rumour})
        ApplyConspiracy(campaign, k);
    EXPECT_EQ(country->m_Power, 0);
    EXPECT_EQ(country->m_Barrier, 0);
    EXPECT_EQ(country->m_PopularWill, 0);
    // Three conspiracies at 10 each take 15 down to -15. Whether the money suffices is decided
    // earlier, when the menu item is chosen, as the refusal tests show.
    EXPECT_EQ(army.m_Stock[army.m_Currency], 15 - 30) << "conspiracies spend without a floor";
    // No owner: nothing to stir up.
    CCountry empty;
    EXPECT_EQ(ConspiracyRoll(game, &agent, &empty, EConspiracy::Rumour), 0);
}

}  // namespace
}  // namespace valdane
