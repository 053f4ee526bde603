// The title and the new-game screen on a window in memory with the built data: the opening
// movie skipped, played out and brought back after thirty idle seconds; the menu's light;
// Escape; the choice of a country with its locks and Shift, and the start of the campaign.
#include "present/shell_scenes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "campaign/game_main.h"
#include "core/big5.h"
#include "platform/font.h"
#include "platform/messages.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/text.h"
#include "present/window_fixtures.h"
#include "shell/new_game_scene.h"
#include "shell/shell_install.h"
#include "shell/title_scene.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"

#ifndef VALDANE_DATA_DIR
// Drives the title and new-game scenes through their input handlers, on an in-memory window with a
// clock that moves when a test or the code under it moves it. The fixture loads the built
// catalogue, starts a campaign and installs the shell scenes; a test then enters a scene, sends
// clicks, keys and timer ticks, and reads back the scene's state or which scene is now current.
// The map hooks, the title factory and the catalogue are shared beyond one fixture, so SetUp fills
// them and TearDown clears them. The last test measures texts against their boxes without input.
#define VALDANE_DATA_DIR "Data"
#endif

namespace valdane {
namespace {

class CMapProfile final : public IProfile {
  public:
    int GetInt(std::string_view key, int fallback) override {
        auto it = values.find(std::string(key));
        return it == values.end() ? fallback : it->second;
    }
    void SetInt(std::string_view key, int value) override { values[std::string(key)] = value; }
    std::map<std::string, int> values;
};

// A scene that stands in for the opening script and keeps what it was asked for.
class CStandInScript final : public CScene {
  public:
    using CScene::CScene;
    // Succeeds without loading or drawing, so it can serve both as the opening script and as the
    // neutral scene TearDown leaves behind.
    bool Enter(int, int) override { return true; }
};

class ShellTest : public ::testing::Test {
  protected:
    // A failed ASSERT here skips the test body but TearDown still runs, which is why that one
    // checks for a missing current scene.
    void SetUp() override {
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, VALDANE_DATA_DIR))
            << VALDANE_DATA_DIR << ": build valdane_content first";
        SetGameCatalog(&catalog);
        game.SetImageLoader(&loader);
        game.SetProfile(&profile);
        ASSERT_TRUE(game.InitCampaign());
        game.m_MusicOn = 0;
        f.wnd.SetGame(&game);
        // The reset comes before InstallShellScenes; the other way round it would wipe out hooks
        // the installation had set.
        MapHooks() = CMapHooks{};
        InstallShellScenes();
    }
    void TearDown() override {
        if (CScene* s = f.wnd.CurrentScene()) s->Leave(0);
        f.wnd.SetScene(std::make_unique<CStandInScript>(&f.wnd), 1, 0);
        // Tests install lambdas that capture their own locals by reference. Those locals are gone
        // by now, so the hooks must not survive into the next test.
        MapHooks() = CMapHooks{};
        SetTitleSceneFactory(nullptr);
        SetGameCatalog(nullptr);
    }
    // Makes a new T the current scene. The window owns it: the returned pointer is good until the
    // next scene change, and is null if another type of scene ended up current, hence the checks
    // in the callers.
    template <class T>
    T* Enter() {
        EXPECT_TRUE(f.wnd.SetScene(std::make_unique<T>(&f.wnd), 4, 0));
        return dynamic_cast<T*>(f.wnd.CurrentScene());
    }
    template <class T>
    T* Current() {
        return dynamic_cast<T*>(f.wnd.CurrentScene());
    }
    // Moves the clock and nothing else; a scene notices the time when the test next calls OnTimer
    // or sends input.
    void Pass(std::uint32_t ms) { f.clock.Set(f.clock.Millis() + ms); }
    // Takes messages off the queue up to and including the first WM_QUIT, so a second call does
    // not find the same quit again.
    bool QuitPosted() {
        CMessage m;
        while (f.queue.Peek(m, true))
            if (m.message == WM_QUIT) return true;
        return false;
    }
    // A screen point of the country on the map between the frames.
    CPoint PointOf(int country) {
        for (int y = CNewGameScene::kMapRect.top; y < CNewGameScene::kMapRect.bottom; y += 3)
            for (int x = 0; x < 640; x += 3)
                if (game.GetCountryAt(x, y) == country) return {x, y};
        return {-1, -1};
    }
    static CPoint Middle(CRect r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Members are destroyed in reverse order, so f, being first, goes last; loader likewise
    // follows catalog because it points to it.
    testing::CWindowFixture f;
    CImageCatalog catalog;
    CCatalogImageLoader loader{&catalog};
    CMapProfile profile;
    CGameMain game;
};

// ------------------------------------------------------------------ the title

TEST_F(ShellTest, AClickSkipsTheMovieAtOnceAndTheNextBringsTheMenu) {
    CTitleScene* t = Enter<CTitleScene>();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->MoviePlaying()) << "the opening movie is built with the content";
    size_t shows = f.display.shows.size();
    // A fade would take time on this clock, so an unchanged reading after the click shows that
    // none was played.
    std::uint32_t before = f.clock.Millis();
    t->OnLButtonDown(320, 240);
    EXPECT_FALSE(t->MoviePlaying());
    EXPECT_FALSE(t->MenuShown());
    EXPECT_EQ(f.clock.Millis(), before) << "no fade after a skip";
    EXPECT_GT(f.display.shows.size(), shows) << "the title is shown";
    t->OnLButtonDown(320, 240);
    EXPECT_TRUE(t->MenuShown());
    EXPECT_EQ(Current<CTitleScene>(), t) << "bringing the menu chooses nothing";
}

TEST_F(ShellTest, TheMovieEndsByItselfAndComesBackAfterThirtyIdleSeconds) {
    CTitleScene* t = Enter<CTitleScene>();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->MoviePlaying());
    Pass(5000);
    t->OnTimer(1);
    EXPECT_TRUE(t->MoviePlaying()) << "five seconds into the movie";
    // With the five seconds above this makes 125 seconds since the start, past the movie's end.
    Pass(120000);
    t->OnTimer(1);
    ASSERT_FALSE(t->MoviePlaying()) << "played out";
    Pass(20000);
    t->OnTimer(1);
    EXPECT_FALSE(t->MoviePlaying());
    // The player's hand on the mouse keeps the title up.
    t->OnMouseMove(10, 10);
    // Forty seconds have passed since the movie ended but twenty since the pointer moved, so the
    // idle time must be counted from the move.
    Pass(20000);
    t->OnTimer(1);
    EXPECT_FALSE(t->MoviePlaying()) << "twenty seconds after the pointer moved";
    // 20000 + 10001 = 30001 ms since the move, just over the thirty seconds.
    Pass(10001);
    t->OnTimer(1);
    EXPECT_TRUE(t->MoviePlaying()) << "thirty idle seconds";
}

TEST_F(ShellTest, TheMenuLightFollowsThePointerAndTheKeysAndOnlyTheLitEntryCounts) {
    CTitleScene* t = Enter<CTitleScene>();
    ASSERT_NE(t, nullptr);
    t->OnLButtonDown(320, 240);
    // The first click merely ended the movie. Had the key counted, the selection would have gone
    // from 0 to 1.
    t->OnKeyDown(VK_DOWN);
    EXPECT_EQ(t->Selected(), 0) << "no light before the menu is there";
    t->OnLButtonDown(320, 240);
    ASSERT_TRUE(t->MenuShown());
    EXPECT_EQ(t->Selected(), 0);
    t->OnKeyDown(VK_UP);
    EXPECT_EQ(t->Selected(), 2) << "up from the first wraps to the last";
    t->OnKeyDown(VK_DOWN);
    EXPECT_EQ(t->Selected(), 0) << "down from the last wraps to the first";
    t->OnKeyDown(VK_DOWN);
    EXPECT_EQ(t->Selected(), 1);
    // Both points are taken while the menu is up, entry 1 for the unlit click below and entry 0
    // for the lit one.
    CPoint load = Middle(t->EntryRect(1));
    CPoint fresh = Middle(t->EntryRect(0));
    t->OnMouseMove(fresh.x, fresh.y);
    EXPECT_EQ(t->Selected(), 0);
    t->OnMouseMove(5, 5);
    EXPECT_EQ(t->Selected(), 0) << "off the entries the light stays";
    // A click on an entry the pointer reached without a move: not lit, nothing happens.
    t->OnLButtonDown(load.x, load.y);
    EXPECT_EQ(Current<CTitleScene>(), t);
    // This click replaces the title scene, so t must not be used after it.
    t->OnLButtonDown(fresh.x, fresh.y);
    EXPECT_NE(Current<CNewGameScene>(), nullptr) << "the lit entry leads to its screen";
}

TEST_F(ShellTest, EscapeEndsTheProgramDuringTheMovieAndOnTheMenu) {
    // Each turn enters a fresh title scene, so the second one starts with the movie again and
    // needs two clicks to reach the menu.
    for (bool menu : {false, true}) {
        CTitleScene* t = Enter<CTitleScene>();
        ASSERT_NE(t, nullptr);
        if (menu) {
            t->OnLButtonDown(320, 240);
            t->OnLButtonDown(320, 240);
            ASSERT_TRUE(t->MenuShown());
        }
        f.queue.DiscardInput();
        t->OnKeyDown(VK_ESCAPE);
        EXPECT_FALSE(t->MoviePlaying());
        EXPECT_TRUE(QuitPosted()) << (menu ? "on the menu" : "during the movie");
    }
}

// ------------------------------------------------------------------ the new game

TEST_F(ShellTest, ALockedCountryIsRefusedUnlessShiftCameWithTheClick) {
    // 冥門 (33) needs five finished campaigns, 白瀾 (0) one.
    struct CCase {
        const char* what;
        int country;
        int clearCount;
        // Time from the Shift key-down to the click. No key-up is sent, so what counts is the age
        // of the press: 1000 ms still unlocks the country, 3000 ms no longer does.
        int shiftBeforeMs;  // -1: no Shift
        int state;
    } cases[] = {
        {"locked", 33, 1, -1, CNewGameScene::kRefused},
        {"locked, Shift with the click", 33, 1, 0, CNewGameScene::kConfirming},
        {"locked, Shift a moment before", 33, 1, 1000, CNewGameScene::kConfirming},
        {"locked, Shift long before", 33, 1, 3000, CNewGameScene::kRefused},
        {"five campaigns finished", 33, 5, -1, CNewGameScene::kConfirming},
        {"four are not enough", 33, 4, -1, CNewGameScene::kRefused},
        {"open from the first campaign", 0, 1, -1, CNewGameScene::kConfirming},
    };
    for (const CCase& c : cases) {
        game.m_ClearCount = c.clearCount;
        CNewGameScene* s = Enter<CNewGameScene>();
        ASSERT_NE(s, nullptr) << c.what;
        CPoint p = PointOf(c.country);
        // Without this check a country that was not found would be clicked at (-1, -1), and the
        // state compared below would say nothing about its lock.
        ASSERT_GE(p.x, 0) << c.what;
        if (c.shiftBeforeMs >= 0) {
            s->OnKeyDown(VK_SHIFT);
            Pass(static_cast<std::uint32_t>(c.shiftBeforeMs));
        }
        s->OnLButtonDown(p.x, p.y);
        EXPECT_EQ(s->State(), c.state) << c.what;
        EXPECT_EQ(s->Hovered(), c.country) << c.what << ": lit even without a move";
        s->Leave(0);
    }
}

TEST_F(ShellTest, ARefusalAndACancelGoBackToTheChoice) {
    // With one finished campaign country 33 is locked and country 0 open, so the same scene can
    // show both answers.
    game.m_ClearCount = 1;
    CNewGameScene* s = Enter<CNewGameScene>();
    ASSERT_NE(s, nullptr);
    // A copy, taken before the first click, to compare with the text after the state has changed
    // and changed back.
    const std::string choose = s->Instruction();
    CPoint locked = PointOf(33), open = PointOf(0);
    s->OnLButtonDown(locked.x, locked.y);
    ASSERT_EQ(s->State(), CNewGameScene::kRefused);
    EXPECT_NE(s->Instruction(), choose);
    // Any click takes the refusal back, even one on "決定".
    CPoint ok = Middle(CNewGameScene::kOkRect);
    s->OnLButtonDown(ok.x, ok.y);
    EXPECT_EQ(s->State(), CNewGameScene::kChoosing);
    EXPECT_EQ(s->Instruction(), choose);
    EXPECT_EQ(Current<CNewGameScene>(), s);
    s->OnLButtonDown(open.x, open.y);
    ASSERT_EQ(s->State(), CNewGameScene::kConfirming);
    // A click beside the two buttons does nothing; "取消" and the right button go back.
    s->OnLButtonDown(300, 200);
    EXPECT_EQ(s->State(), CNewGameScene::kConfirming);
    CPoint cancel = Middle(CNewGameScene::kCancelRect);
    s->OnLButtonDown(cancel.x, cancel.y);
    EXPECT_EQ(s->State(), CNewGameScene::kChoosing);
    s->OnLButtonDown(open.x, open.y);
    s->OnRButtonDown(10, 10);
    EXPECT_EQ(s->State(), CNewGameScene::kChoosing);
    EXPECT_EQ(game.m_PlayerArmy, 999) << "nothing chosen yet";
}

TEST_F(ShellTest, OnlyCountriesOnTheMapBetweenTheFramesAreCandidates) {
    CNewGameScene* s = Enter<CNewGameScene>();
    ASSERT_NE(s, nullptr);
    CPoint p = PointOf(5);
    s->OnMouseMove(p.x, p.y);
    EXPECT_EQ(s->Hovered(), 5);
    s->OnMouseMove(320, 20);  // the upper frame
    EXPECT_EQ(s->Hovered(), CNewGameScene::kNone);
    // Lights the country again first; otherwise the lower frame would be tested with nothing lit,
    // and the check would pass even if the move were ignored.
    s->OnMouseMove(p.x, p.y);
    s->OnMouseMove(200, 420);  // the lower frame
    EXPECT_EQ(s->Hovered(), CNewGameScene::kNone);
    // A destroyed faction's country cannot be led.
    game.GetArmy(5)->m_State = CArmy::kDestroyed;
    // Asks about the point that gave country 5 above, without a new move, so the faction's state
    // must be looked up at the time of the call.
    EXPECT_EQ(s->CandidateAt(p.x, p.y), CNewGameScene::kNone);
}

TEST_F(ShellTest, DecidingStartsTheCampaignWithTheFactionsOpeningThenTheMap) {
    // These differ from the game's own PlayMovies of 1 set below, so a 0 at the end proves that
    // the profile was read when the campaign started.
    profile.values = {{"MusicOn", 0}, {"PlayMovies", 0}, {"NewsWait", 5}};
    game.m_PlayMovies = 1;
    game.m_FromLoad = 1;
    int family = -1, number = -1;
    bool mapFollows = false;
    MapHooks().scriptScene = [&](CMainWnd* wnd, int fam, int num,
                                 std::unique_ptr<CScene> successor) -> std::unique_ptr<CScene> {
        family = fam;
        number = num;
        mapFollows = dynamic_cast<CMainMapScene*>(successor.get()) != nullptr;
        return std::make_unique<CStandInScript>(wnd);
    };
    CNewGameScene* s = Enter<CNewGameScene>();
    ASSERT_NE(s, nullptr);
    CPoint p = PointOf(0);
    s->OnLButtonDown(p.x, p.y);
    CPoint ok = Middle(CNewGameScene::kOkRect);
    // Deciding changes the scene, so s is gone after this line and the checks below go through the
    // game and Current.
    s->OnLButtonDown(ok.x, ok.y);
    EXPECT_EQ(game.m_PlayerArmy, 0);
    EXPECT_EQ(game.m_FromLoad, 0);
    EXPECT_EQ(family, 1);
    EXPECT_EQ(number, game.GetArmy(0)->m_EventTable[0]);
    EXPECT_TRUE(mapFollows);
    EXPECT_NE(Current<CStandInScript>(), nullptr);
    EXPECT_EQ(game.m_PlayMovies, 0) << "a new campaign starts with the remembered options";
    EXPECT_EQ(game.m_NewsWait, 5);
}

TEST_F(ShellTest, AFactionWithoutAnOpeningGoesStraightToTheMap) {
    // With 999 as the first entry of the event table the scene asks for no script, so the hook
    // below must stay uncalled.
    game.GetArmy(0)->m_EventTable[0] = 999;
    bool asked = false;
    MapHooks().scriptScene = [&](CMainWnd* wnd, int, int, std::unique_ptr<CScene>) {
        asked = true;
        return std::unique_ptr<CScene>(std::make_unique<CStandInScript>(wnd));
    };
    CNewGameScene* s = Enter<CNewGameScene>();
    ASSERT_NE(s, nullptr);
    CPoint p = PointOf(0);
    s->OnLButtonDown(p.x, p.y);
    CPoint ok = Middle(CNewGameScene::kOkRect);
    s->OnLButtonDown(ok.x, ok.y);
    EXPECT_FALSE(asked);
    EXPECT_NE(Current<CMainMapScene>(), nullptr);
}

// Every faction a player may lead: its name and account fit the lower frame, and so does the
// line shown while the pointer is on its country.
TEST_F(ShellTest, EveryFactionsAccountFitsTheLowerFrame) {
    CFontFace* font = GameFont(12);
    // The widths and line counts come from this face, so without it there is nothing meaningful to
    // measure.
    if (!font) GTEST_SKIP() << "the Ming face is not installed";
    CNewGameScene s(&f.wnd);
    int checked = 0;
    for (const CCountry& c : game.m_CountryList.Records()) {
        CArmy* a = game.GetArmy(c.m_Owner);
        if (!a || a->m_Id >= CArmy::kCompeting) continue;
        SCOPED_TRACE(Big5ToUtf8(a->m_Name));
        ++checked;
        CRect box = CNewGameScene::kAccountRect;
        // The account is wrapped at the box's width first, then the number of lines times the line
        // height must fit: five lines of 14 pixels, say, would need 70.
        auto lines = LayoutLines(font, a->m_Profile, box.Width(), DT_WORDBREAK);
        EXPECT_LE(static_cast<int>(lines.size()) * font->Height(), box.Height());
        EXPECT_LE(GetTextExtent(font, a->m_Name).cx, CNewGameScene::kNameRect.Width());
        EXPECT_LE(GetTextExtent(font, CNewGameScene::HoverText(c, *a)).cx,
                  CNewGameScene::kHoverRect.Width());
    }
    // Guards against a loop that skipped its records and so passed without measuring. It counts
    // countries, so a faction owning two would be counted twice.
    EXPECT_EQ(checked, 40) << "every country is a faction's at the start";
}

}  // namespace
}  // namespace valdane
