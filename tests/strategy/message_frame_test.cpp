// The message panel at the bottom of the map screen and the menu loops run on it, on a
// window in memory with the built pictures: the menu model, what the panel draws (face,
// text, a menu with its pulsing highlight), and RunMenu, AskYesNo, AskConfirm and
// WaitForClick driven by posted messages.
#include "strategy/message_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "campaign/frame_message.h"
#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "data/builtin_tables.h"
#include "data/resource_names.h"
#include "data/table_shapes.h"
#include "data/warrior.h"
#include "platform/display.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/text.h"
#include "present/window_fixtures.h"
#include "strategy/framed_scene.h"

namespace valdane {
namespace {

const std::string kData = std::string(VALDANE_DATA_DIR) + "/";

// ---- the menu model

TEST(FrameMessageModel, AddItemRefusesAFifthItemAndItemsThatCannotBeShownOrChosen) {
    CFrameMessage m;
    EXPECT_EQ(m.kind, 0);
    EXPECT_EQ(m.hover, -1);
    EXPECT_EQ(m.speaker, nullptr);
    EXPECT_EQ(m.visible, 0);
    struct {
        const char* label;
        int id;
        bool taken;
    } const cases[] = {
        {"a", 10, true}, {"", 11, false}, {"b", -1, false}, {"c", 0, true},
        {"d", 12, true}, {"e", 13, true}, {"f", 14, false},  // the fifth
    };
    for (const auto& c : cases) EXPECT_EQ(m.AddItem(c.label, "", c.id), c.taken) << c.label;
    EXPECT_EQ(m.count, 4);
    EXPECT_FALSE(m.AddItem(CommandMenuItem{"g", "", 15}));
    CFrameMessage n;
    EXPECT_FALSE(n.AddItem(CommandMenuItem{"", "help", 1}));
    EXPECT_FALSE(n.AddItem(CommandMenuItem{"x", "help", -5}));
    EXPECT_TRUE(n.AddItem(CommandMenuItem{"x", "help", 5}));
    EXPECT_EQ(n.count, 1);
}

TEST(FrameMessageModel, IdAtAnswersOnlyForTheItemsInUseAndClearResetsEverything) {
    CFrameMessage m;
    m.AddItem("a", "ha", 201);
    m.AddItem("b", "", 202);
    m.kind = 1000;
    m.hover = 1;
    m.visible = 1;
    CWarrior w;
    m.speaker = &w;
    for (auto [index, id] :
         std::vector<std::pair<int, int>>{{-1, -1}, {0, 201}, {1, 202}, {2, -1}, {3, -1}, {4, -1}})
        EXPECT_EQ(m.IdAt(index), id) << index;
    CFrameMessage copy = m;
    EXPECT_EQ(copy.items[0].help, "ha");
    EXPECT_EQ(copy.speaker, &w);
    EXPECT_EQ(copy.kind, 1000);
    m.Clear();
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.kind, 0);
    EXPECT_EQ(m.hover, -1);
    EXPECT_EQ(m.speaker, nullptr);
    EXPECT_EQ(m.visible, 0);
    EXPECT_EQ(m.IdAt(0), -1);
    EXPECT_EQ(m.items[0].id, -1);
    EXPECT_TRUE(m.items[0].label.empty());
    EXPECT_EQ(copy.count, 2);  // the copy is its own
}

// ---- the panel on a screen

// The map screen as far as the panel goes: the game's map picture as background, the panel
// at the bottom, and a record of what reached its click handler.
class CTestScreen final : public CFramedScene {
  public:
    using CFramedScene::CFramedScene;
    bool Enter(int, int) override {
        m_Background = LoadSurface("new_game_bg");
        if (!m_Background) return false;
        m_FrameCreated = CreateMessageFrame();
        DrawBackground(nullptr);
        Present(nullptr);
        return true;
    }
    int OnLButtonDown(int x, int y) override {
        clicks.push_back({x, y});
        phasesAtClick.push_back(MapPhase());
        if (replaceOnClick) {
            // As a command that leaves the map would.
            Leave(0);
            MainWnd()->SetScene(std::make_unique<CNextScreen>(MainWnd()), 4, 0);
        }
        return 1;
    }
    // A key runs a menu from the screen's own handler, as a command does.
    int OnKeyDown(unsigned) override {
        CFrameMessage menu;
        menu.AddItem("a", "", 1);
        *keyMenuResult = RunMenu(menu);
        return 1;
    }
    class CNextScreen final : public CScene {
      public:
        using CScene::CScene;
        bool Enter(int, int) override {
            m_Game->m_MapPhase = 1;
            return true;
        }
    };
    bool replaceOnClick = false;
    int* keyMenuResult = nullptr;
    int OnMouseMove(int x, int y) override {
        ++moves;
        return CFramedScene::OnMouseMove(x, y);
    }
    bool m_FrameCreated = false;
    std::vector<CPoint> clicks;
    std::vector<int> phasesAtClick;
    int moves = 0;
};

class MessageFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, kData))
            << kData << ": build valdane_content first";
        SetGameCatalog(&catalog);
        ASSERT_TRUE(game.InitCampaign());
        f.wnd.SetGame(&game);
        ASSERT_TRUE(f.wnd.SetScene(std::make_unique<CTestScreen>(&f.wnd), 4, 0));
        screen = dynamic_cast<CTestScreen*>(f.wnd.CurrentScene());
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->m_FrameCreated);
        for (CWarrior& w : game.m_WarriorList.Records())
            if (w.m_Face != 999 && LoadSurface(res::NameOf(res::kWarriorFace, w.m_Face))) {
                speaker = &w;
                break;
            }
        ASSERT_NE(speaker, nullptr);
    }
    void TearDown() override { SetGameCatalog(nullptr); }

    CMessageFrame& Frame() { return screen->MessageFrame(); }
    // The centre of a panel rectangle on the screen.
    CPoint Centre(CRect panelRect) {
        CRect r = Frame().OnScreen(panelRect);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Post(unsigned message, CPoint at) { f.Post(message, at.x, at.y); }
    static CFrameMessage Menu(int items) {
        CFrameMessage m;
        const std::string_view labels[] = {"外交"_b5, "政略"_b5, "戰鬥"_b5, "結束"_b5};
        for (int i = 0; i < items; ++i)
            m.AddItem(std::string(labels[i]), "help " + std::to_string(i), 100 + i);
        m.hover = 0;
        return m;
    }
    void Shot(const char* name) {
        const char* dir = std::getenv("VALDANE_SHOT_DIR");
        if (!dir || !*dir) return;
        std::string path = std::string(dir) + "/" + name + ".png";
        WritePng565(path.c_str(), f.Back().Pixels().data(), f.Back().Width(), f.Back().Height());
    }
    // The screen pixels that differ between two pictures of the back buffer, as the
    // smallest rectangle that holds them (empty when none differ).
    static CRect Changed(const std::vector<Pixel16>& a, const std::vector<Pixel16>& b) {
        CRect r{640, 480, 0, 0};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (a[static_cast<size_t>(y * 640 + x)] != b[static_cast<size_t>(y * 640 + x)]) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r.IsEmpty() ? CRect{} : r;
    }
    static bool Inside(CRect inner, CRect outer) {
        return inner.IsEmpty() || (inner.left >= outer.left && inner.top >= outer.top &&
                                   inner.right <= outer.right && inner.bottom <= outer.bottom);
    }

    testing::CWindowFixture f;
    CImageCatalog catalog;
    CGameMain game;
    CTestScreen* screen = nullptr;
    CWarrior* speaker = nullptr;
};

TEST_F(MessageFrameTest, ThePanelSitsAtTheBottomCentreAndItsRowsFollowTheItemCount) {
    EXPECT_EQ(Frame().FrameRect(), (CRect{0, 0, 630, 116}));
    EXPECT_EQ(Frame().X(), 5);
    EXPECT_EQ(Frame().Y(), 480 - 116 - 2);
    // Four items: the four 17-pixel rows; one to three: the three 20-pixel rows of the
    // shrunk area (a yes/no question uses the top two).
    struct {
        int items;
        int panelY;
        int hit;
    } const cases[] = {
        {4, 31, 0},   {4, 47, 0},  {4, 48, 1}, {4, 82, 3}, {4, 101, 3},
        {4, 102, -1}, {3, 31, -1}, {3, 36, 0}, {3, 56, 1}, {3, 96, 2},
        {3, 97, -1},  {2, 76, -1}, {2, 75, 1}, {1, 40, 0}, {1, 60, -1},
    };
    for (const auto& c : cases) {
        Frame().SetMessage(Menu(c.items));
        EXPECT_EQ(Frame().HitChoice(Frame().X() + 560, Frame().Y() + c.panelY), c.hit)
            << c.items << " items, y " << c.panelY;
    }
    Frame().SetMessage(Menu(4));
    EXPECT_EQ(Frame().HitChoice(Frame().X() + 520, Frame().Y() + 40), -1);  // left of the rows
    EXPECT_EQ(Frame().HitChoice(Frame().X() + 521, Frame().Y() + 40), 0);
    EXPECT_EQ(Frame().HitChoice(Frame().X() + 614, Frame().Y() + 40), -1);  // right of them
    // An empty menu is taken too: nothing is drawn and the old rows hit nothing.
    EXPECT_FALSE(Frame().SetMessage(CFrameMessage{}));
    EXPECT_EQ(Frame().HitChoice(Frame().X() + 560, Frame().Y() + 40), -1);
    EXPECT_FALSE(Frame().SetMessage(nullptr));
}

TEST_F(MessageFrameTest, FaceTextAndAFourItemMenuWithTheHoverAreDrawnInTheirBoxes) {
    std::vector<Pixel16> before = f.Back().Pixels();
    // Two lines of text, the second longer than the box is wide: nothing leaves the box.
    std::string text = std::string("今年的收成很好、\n"_b5) +
                       std::string(
                           "國庫的資金已經足夠了、現在正是進攻鄰國擴張領土的大好時機"
                           "、請主公盡快下達命令吧。"_b5);
    f.display.shows.clear();
    ASSERT_TRUE(Frame().SetText(text));
    std::vector<Pixel16> withText = f.Back().Pixels();
    CRect changed = Changed(before, withText);
    EXPECT_FALSE(changed.IsEmpty());
    EXPECT_TRUE(Inside(changed, Frame().OnScreen(CMessageFrame::kTextRect)));
    ASSERT_EQ(f.display.shows.size(), 1u);
    EXPECT_EQ(f.display.shows[0].rect, Frame().OnScreen(CMessageFrame::kTextRect));
    // The letters stay inside the drawing box (their black outline reaches one pixel
    // further, still on the tinted area).
    Frame().SetText("");
    std::vector<Pixel16> noText = f.Back().Pixels();
    CRect textPixels = Changed(noText, withText);
    CRect drawBox = Frame().OnScreen(CMessageFrame::kTextDrawRect);
    EXPECT_TRUE(Inside(textPixels,
                       {drawBox.left - 1, drawBox.top - 1, drawBox.right + 1, drawBox.bottom + 1}));
    CRect white{640, 480, 0, 0};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (withText[static_cast<size_t>(y * 640 + x)] == 0xFFFF &&
                noText[static_cast<size_t>(y * 640 + x)] != 0xFFFF)
                white = {std::min(white.left, x), std::min(white.top, y),
                         std::max(white.right, x + 1), std::max(white.bottom, y + 1)};
    EXPECT_TRUE(Inside(white, drawBox));
    EXPECT_GT(textPixels.Width(), 200);  // both lines were drawn, the second to the edge
    EXPECT_GT(textPixels.Height(), 20);
    Frame().SetText(text);

    // The face: the picture exactly in the face box, presented there.
    f.display.shows.clear();
    ASSERT_TRUE(Frame().SetSpeaker(speaker));
    auto face = LoadSurface(res::NameOf(res::kWarriorFace, speaker->m_Face));
    ASSERT_TRUE(face);
    CRect faceBox = Frame().OnScreen(CMessageFrame::kFaceRect);
    EXPECT_EQ(f.Back().At(faceBox.left, faceBox.top), face->At(0, 0));
    EXPECT_EQ(f.Back().At(faceBox.left + 40, faceBox.top + 50), face->At(40, 50));
    EXPECT_EQ(f.Back().At(faceBox.right - 1, faceBox.bottom - 1), face->At(75, 91));
    ASSERT_EQ(f.display.shows.size(), 1u);
    EXPECT_EQ(f.display.shows[0].rect, faceBox);
    EXPECT_FALSE(Frame().SetSpeaker(nullptr));
    EXPECT_EQ(Frame().Face(), speaker);

    // The menu: the hovered second row filled with the highlight's colour at pulse 0, the
    // other rows tinted; every label inside its row.
    CFrameMessage menu = Menu(4);
    menu.hover = 1;
    std::vector<Pixel16> beforeMenu = f.Back().Pixels();
    f.display.shows.clear();
    ASSERT_TRUE(Frame().SetMessage(menu));
    ASSERT_EQ(f.display.shows.size(), 1u);
    EXPECT_EQ(f.display.shows[0].rect, Frame().OnScreen(CMessageFrame::kMenuRect));
    EXPECT_TRUE(
        Inside(Changed(beforeMenu, f.Back().Pixels()), Frame().OnScreen(CMessageFrame::kMenuRect)));
    CRect hovered = Frame().OnScreen(CMessageFrame::kRows4[1]);
    EXPECT_EQ(f.Back().At(hovered.left + 1, hovered.top + 1), ColorTo565(RGB(0, 255, 255)));
    CRect plain = Frame().OnScreen(CMessageFrame::kRows4[2]);
    EXPECT_NE(f.Back().At(plain.left + 1, plain.top + 1), ColorTo565(RGB(0, 255, 255)));
    for (int row = 0; row < 4; ++row) {
        CRect r = Frame().OnScreen(CMessageFrame::kRows4[static_cast<size_t>(row)]);
        int white = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (f.Back().At(x, y) == 0xFFFF) ++white;
        EXPECT_GT(white, 20) << "label of row " << row;
    }
    EXPECT_EQ(Frame().Pulse(), 10);
    Shot("message_frame_menu4");

    // The whole panel redrawn gives the same picture (the pulse has moved on by one step).
    std::vector<Pixel16> shown = f.Back().Pixels();
    ASSERT_TRUE(Frame().DrawAll(nullptr));
    CRect redrawn = Changed(shown, f.Back().Pixels());
    EXPECT_TRUE(Inside(redrawn, hovered)) << "only the pulse's colour changed";
    // A clip away from the panel draws nothing.
    f.Back().FillRect(Frame().OnScreen(CMessageFrame::kFaceRect), 0);
    CRect away{0, 0, 100, 100};
    Frame().DrawAll(&away);
    EXPECT_EQ(f.Back().At(faceBox.left + 40, faceBox.top + 50), 0);
}

TEST_F(MessageFrameTest, TheHoverPulseRisesToOneHundredAndFallsBackAtEveryRedraw) {
    CFrameMessage menu = Menu(2);
    std::vector<int> pulses;
    for (int i = 0; i < 24; ++i) {
        Frame().SetMessage(menu);
        pulses.push_back(Frame().Pulse());
    }
    std::vector<int> expected = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 90,
                                 80, 70, 60, 50, 40, 30, 20, 10, 0,  0,   10,  20};
    EXPECT_EQ(pulses, expected);
    // No hovered item: no pulse.
    menu.hover = -1;
    Frame().SetMessage(menu);
    EXPECT_EQ(Frame().Pulse(), 20);
}

TEST_F(MessageFrameTest, ClearChoicesErasesTheMenuAndItsRows) {
    Frame().SetMessage(Menu(3));
    CPoint row0 = Centre(CMessageFrame::kRows3[0]);
    EXPECT_EQ(Frame().HitChoice(row0.x, row0.y), 0);
    std::vector<Pixel16> withMenu = f.Back().Pixels();
    Frame().ClearChoices();
    EXPECT_EQ(Frame().HitChoice(row0.x, row0.y), -1);
    EXPECT_EQ(Frame().Menu().count, 0);
    CRect erased = Changed(withMenu, f.Back().Pixels());
    EXPECT_FALSE(erased.IsEmpty());
    EXPECT_TRUE(Inside(erased, Frame().OnScreen(CMessageFrame::kMenuRect)));
}

TEST_F(MessageFrameTest, WithoutItsPictureThePanelDrawsNothingButKeepsItsState) {
    CImageCatalog empty;
    SetGameCatalog(&empty);
    CMessageFrame panel(screen);
    EXPECT_FALSE(panel.Create(&f.Back(), screen->m_Background.get()));
    EXPECT_EQ(panel.FrameRect(), (CRect{0, 0, 630, 116}));
    panel.SetPosition(5, 362);
    std::vector<Pixel16> before = f.Back().Pixels();
    f.display.shows.clear();
    panel.DrawAll(nullptr);
    panel.SetText("x");
    panel.SetSpeaker(speaker);
    EXPECT_FALSE(panel.SetMessage(Menu(2)));
    EXPECT_EQ(f.Back().Pixels(), before);
    EXPECT_TRUE(f.display.shows.empty());
    EXPECT_EQ(panel.Text(), "x");
    EXPECT_EQ(panel.HitChoice(5 + 560, 362 + 40), 0);
}

// ---- the loops

TEST_F(MessageFrameTest, RunMenuEndsWithTheIdOfTheItemClickedAndPassesOtherClicksOn) {
    CFrameMessage menu = Menu(4);
    game.m_MapPhase = 2;
    Post(WM_MOUSEMOVE, Centre(CMessageFrame::kRows4[2]));
    Post(WM_LBUTTONDOWN, {100, 100});                        // on the map
    Post(WM_LBUTTONDOWN, Centre(CMessageFrame::kTextRect));  // on the panel, no item
    Post(WM_LBUTTONDOWN, Centre(CMessageFrame::kRows4[3]));
    Post(WM_LBUTTONUP, Centre(CMessageFrame::kRows4[3]));
    EXPECT_EQ(screen->RunMenu(menu), 103);
    EXPECT_EQ(menu.hover, 2);
    EXPECT_EQ(Frame().Text(), "help 2");
    // The misses reached the screen while the loop ran (phase -1, closing blocked).
    ASSERT_EQ(screen->clicks.size(), 2u);
    EXPECT_EQ(screen->clicks[0], (CPoint{100, 100}));
    EXPECT_EQ(screen->phasesAtClick, (std::vector<int>{-1, -1}));
    EXPECT_EQ(screen->moves, 1);
    EXPECT_EQ(game.m_MapPhase, 2);
    EXPECT_EQ(f.wnd.m_CloseBlocked, 0);
    // The chosen click was not passed on; its button-up waits for the screen.
    CMessage next;
    ASSERT_TRUE(f.queue.Peek(next, false));
    EXPECT_EQ(next.message, WM_LBUTTONUP);
}

TEST_F(MessageFrameTest, RunMenuIsCancelledByTheRightButtonAndIgnoresStaleClicks) {
    CFrameMessage menu = Menu(3);
    // A click given before the last transition ended does not choose.
    Post(WM_LBUTTONDOWN, Centre(CMessageFrame::kRows3[0]));
    f.clock.Set(f.clock.Millis() + 10);
    f.wnd.m_MinMouseTime = f.clock.Millis();
    Post(WM_RBUTTONDOWN, {300, 200});
    EXPECT_EQ(screen->RunMenu(menu), -1);
    // Without the right button's cancel the menu waits on for an item.
    Post(WM_RBUTTONDOWN, {300, 200});
    Post(WM_LBUTTONDOWN, Centre(CMessageFrame::kRows3[1]));
    EXPECT_EQ(screen->RunMenu(menu, false), 101);
}

TEST_F(MessageFrameTest, HoveringAnItemWithoutHelpLeavesTheTextAndTicksPulseTheHighlight) {
    CFrameMessage menu;
    menu.AddItem("a", "first help", 1);
    menu.AddItem("b", "", 2);
    menu.hover = 0;
    Post(WM_MOUSEMOVE, Centre(CMessageFrame::kRows3[1]));
    Post(WM_TIMER, {0, 0});
    Post(WM_LBUTTONDOWN, Centre(CMessageFrame::kRows3[0]));
    int pulseBefore = Frame().Pulse();
    EXPECT_EQ(screen->RunMenu(menu), 1);
    EXPECT_EQ(Frame().Text(), "first help");
    EXPECT_EQ(menu.hover, 1);
    // Drawn at the start, at the hover move and at the tick: three steps of the pulse.
    EXPECT_EQ(Frame().Pulse(), pulseBefore + 30);
}

TEST_F(MessageFrameTest, AskYesNoAndAskConfirmAnswerWithTheirIds) {
    struct {
        bool confirm;
        int row;
        int result;
    } const cases[] = {{false, 0, 6}, {false, 1, 7}, {true, 0, 1}, {true, 1, 2}};
    for (const auto& c : cases) {
        Post(WM_LBUTTONDOWN, Centre(CMessageFrame::kRows3[static_cast<size_t>(c.row)]));
        int got = c.confirm ? screen->AskConfirm(speaker, "確定嗎？"_b5)
                            : screen->AskYesNo("確定嗎？"_b5);
        EXPECT_EQ(got, c.result) << c.confirm << " row " << c.row;
        EXPECT_EQ(Frame().Text(), "確定嗎？"_b5);
        ASSERT_EQ(Frame().Menu().count, 2);
        EXPECT_EQ(Frame().Menu().items[0].label, c.confirm ? "執行"_b5 : "是"_b5);
        EXPECT_EQ(Frame().Menu().items[1].label, c.confirm ? "取消"_b5 : "否"_b5);
    }
    EXPECT_EQ(Frame().Face(), speaker);
    Shot("message_frame_confirm");
}

TEST_F(MessageFrameTest, WaitForClickShowsTheTextAndEndsAtALeftClick) {
    game.m_MapPhase = 2;
    Post(WM_MOUSEMOVE, {50, 50});
    Post(WM_RBUTTONDOWN, {50, 50});
    Post(WM_LBUTTONDOWN, {50, 50});
    Post(WM_LBUTTONDOWN, {60, 60});
    EXPECT_EQ(screen->WaitForClick("好像沒有可變賣的資產耶！"_b5), 1);
    EXPECT_EQ(Frame().Text(), "好像沒有可變賣的資產耶！"_b5);
    EXPECT_EQ(screen->moves, 1);
    EXPECT_TRUE(screen->clicks.empty());  // the click that ended it was not passed on
    EXPECT_EQ(game.m_MapPhase, 2);
    f.DispatchAll();
    ASSERT_EQ(screen->clicks.size(), 1u);
    EXPECT_EQ(screen->clicks[0], (CPoint{60, 60}));
    EXPECT_EQ(screen->phasesAtClick[0], 2);
}

TEST_F(MessageFrameTest, AQuitOrAForcedCloseEndsEveryLoopAndStaysQueued) {
    CFrameMessage menu = Menu(2);
    Post(WM_MOUSEMOVE, {10, 10});
    f.queue.PostQuit(0);
    EXPECT_EQ(screen->RunMenu(menu), -1);
    EXPECT_EQ(screen->WaitForClick("x"), 1);
    EXPECT_EQ(screen->AskYesNo("x"), -1);
    EXPECT_TRUE(f.queue.QuitPosted());
    EXPECT_EQ(f.wnd.m_CloseBlocked, 0);
    EXPECT_FALSE(f.source.TimedOut());
}

TEST_F(MessageFrameTest, AForcedCloseEndsTheMenuAndTheWindowClosesAfterwards) {
    CFrameMessage menu = Menu(2);
    f.queue.PostClose(f.clock.Millis(), true);
    EXPECT_EQ(screen->RunMenu(menu), -1);
    EXPECT_TRUE(f.wnd.IsWindow());
    CMessage m;
    ASSERT_TRUE(f.queue.Peek(m, true));
    EXPECT_EQ(m.message, WM_CLOSE);
    f.wnd.DispatchMessage(m);
    EXPECT_FALSE(f.wnd.IsWindow());
    screen = nullptr;
}

TEST_F(MessageFrameTest, AMenuEndsWhenAMessagePassedOnReplacedTheScreen) {
    int result = 0;
    screen->keyMenuResult = &result;
    screen->replaceOnClick = true;
    game.m_MapPhase = 0;
    f.Post(WM_KEYDOWN, 0, 0, 'A');
    f.Post(WM_LBUTTONDOWN, 100, 100);  // on the map: passed on, and the map goes
    f.DispatchAll();
    EXPECT_EQ(result, -1);
    EXPECT_NE(dynamic_cast<CTestScreen::CNextScreen*>(f.wnd.CurrentScene()), nullptr);
    EXPECT_EQ(game.m_MapPhase, 1) << "the successor's phase stays";
    EXPECT_EQ(f.wnd.m_CloseBlocked, 0);
    EXPECT_FALSE(f.source.TimedOut());
    screen = nullptr;
}

TEST_F(MessageFrameTest, TheCommandMenuIsShownHoveredAnimatedAndEnded) {
    game.m_CommandMenu = Menu(4);
    game.m_CommandMenu.kind = 4000;
    game.m_CommandMenu.speaker = speaker;
    screen->ShowCommandMenu(game.m_CommandMenu);
    EXPECT_EQ(game.m_MapPhase, 2);
    EXPECT_EQ(game.m_CommandMenu.visible, 1);
    EXPECT_EQ(Frame().Text(), "help 0");
    EXPECT_EQ(Frame().Face(), speaker);
    EXPECT_EQ(Frame().Menu().kind, 4000);
    // The pointer over the third row makes it the hovered one; ticks move the pulse.
    CPoint row2 = Centre(CMessageFrame::kRows4[2]);
    f.Post(WM_MOUSEMOVE, row2.x, row2.y);
    f.DispatchAll();
    EXPECT_EQ(game.m_CommandMenu.hover, 2);
    EXPECT_EQ(Frame().Text(), "help 2");
    int pulse = Frame().Pulse();
    screen->OnTimer(1);
    EXPECT_NE(Frame().Pulse(), pulse);
    Shot("message_frame_command_menu");
    // Hidden for announcements: the ticks leave it off the panel until it is shown again.
    screen->HideCommandMenu();
    EXPECT_EQ(game.m_CommandMenu.visible, 0);
    EXPECT_EQ(Frame().HitChoice(row2.x, row2.y), -1);
    screen->OnTimer(1);
    EXPECT_EQ(Frame().Menu().count, 0);
    screen->ShowCommandMenu(game.m_CommandMenu);
    EXPECT_EQ(Frame().HitChoice(row2.x, row2.y), 2);
    // Ended: the menu is gone from the model and the panel, the old rows hit nothing.
    screen->EndCommandPhase();
    EXPECT_EQ(game.m_MapPhase, 0);
    EXPECT_EQ(game.m_CommandMenu.count, 0);
    EXPECT_EQ(game.m_CommandMenu.visible, 0);
    EXPECT_EQ(Frame().HitChoice(row2.x, row2.y), -1);
    pulse = Frame().Pulse();
    screen->OnTimer(1);  // not in phase 2: nothing moves
    EXPECT_EQ(Frame().Pulse(), pulse);
    // A menu without items is not shown.
    CFrameMessage empty;
    screen->ShowCommandMenu(empty);
    EXPECT_EQ(game.m_MapPhase, 0);
    EXPECT_EQ(empty.visible, 0);
}

}  // namespace
}  // namespace valdane
