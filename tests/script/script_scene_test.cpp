// The script scene on a window in memory with the built data: the tall picture's scroll both
// ways, the window and the faces on their sides, right click to see the picture alone, the
// question box with hover and click, Escape, the story battle, the colours, the sounds asked
// for, a missing script and the country's introduction movie.
#include "script/script_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "platform/font.h"
#include "platform/messages.h"
#include "present/built_catalogue.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"
#include "present/movie_player.h"
#include "present/text.h"
#include "present/window_fixtures.h"
#include "script/script_file.h"
#include "script/script_scene_install.h"
#include "strategy/map_hooks.h"
#include "war/war_scenes.h"

namespace valdane {
namespace {

const std::string kData = std::string(VALDANE_DATA_DIR) + "/";

// With VALDANE_SHOT_DIR set, the screen is written there as a PNG to be looked at.
void Shot(testing::CWindowFixture& f, const char* name) {
    const char* dir = std::getenv("VALDANE_SHOT_DIR");
    if (!dir || !*dir) return;
    std::string path = std::string(dir) + "/" + name + ".png";
    WritePng565(path.c_str(), f.display.ScreenPixels(), 640, 480);
}

// Where the script hands over: it remembers the mode it was entered with.
class CAfterScript final : public CScene {
  public:
    CAfterScript(CMainWnd* wnd, int* enteredWith) : CScene(wnd), m_Entered(enteredWith) {}
    bool Enter(int mode, int) override {
        *m_Entered = mode;
        return true;
    }
    int* m_Entered;
};

std::string Text(std::string_view big5) { return "(" + std::string(big5) + ")"; }

class ScriptSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, kData))
            << kData << ": build valdane_content first";
        SetGameCatalog(&catalog);
        game.SetImageLoader(&images);
        ASSERT_TRUE(game.InitCampaign());
        f.wnd.SetGame(&game);
        // Faction 1 has no introduction movie; warriors 5 and 6 are two of its first five.
        game.ChooseFaction(1);
    }
    void TearDown() override {
        ReleaseMovie();
        SetGameCatalog(nullptr);
    }
    // Enters a script of the given lines; messages posted before are what the player does
    // while the first run waits (a question).
    CScriptScene* Play(std::vector<std::string> lines, int family = 3) {
        auto scene = std::make_unique<CScriptScene>(
            &f.wnd, family, 7, std::make_unique<CAfterScript>(&f.wnd, &successorMode));
        scene->SetScriptSource(
            [lines](std::string_view) -> std::optional<std::vector<std::string>> { return lines; });
        f.wnd.SetScene(std::move(scene), 4, 0);
        return Current();
    }
    CScriptScene* Current() { return dynamic_cast<CScriptScene*>(f.wnd.CurrentScene()); }
    void Click(int x = 320, int y = 200) {
        f.Post(WM_LBUTTONDOWN, x, y);
        f.Post(WM_LBUTTONUP, x, y);
        f.DispatchAll();
    }
    void Tick() {
        f.Post(WM_TIMER, 0, 0, 1);
        f.DispatchAll();
    }
    const Pixel16* Screen() { return f.display.ScreenPixels(); }
    Pixel16 ScreenAt(int x, int y) { return Screen()[y * 640 + x]; }
    // Whether the screen's rectangle shows exactly the rows of picture starting at top.
    bool ShowsRows(const CSurface& picture, int top, CRect area) {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (ScreenAt(x, y) != picture.At(x, top + y)) return false;
        return true;
    }

    testing::CWindowFixture f;
    CImageCatalog catalog;
    CCatalogImageLoader images{&catalog};
    CGameMain game;
    int successorMode = -1;
};

// The picture area above the window.
constexpr CRect kAbove{0, 0, 640, 360};
constexpr CRect kWindow{20, 372, 620, 476};

TEST_F(ScriptSceneTest, TallPictureScrollsDownSixteenRowsATickAndStopsAtItsBottomHalf) {
    auto picture = LoadSurface("script_cg000");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Height(), 960);
    CScriptScene* s = Play({"#PUT_CG[0,0,0,0]", Text("遠方的城堡。"_b5), "#PAD_WAIT"});
    ASSERT_TRUE(s);
    // Drawn when the picture came and once more when the first run stopped.
    EXPECT_TRUE(ShowsRows(*picture, 16, kAbove));
    int ticks = 0;
    for (int top = 32; top <= 464; top += 16) {
        ASSERT_TRUE(s->CgAnimated()) << top;
        Tick();
        ++ticks;
        ASSERT_TRUE(ShowsRows(*picture, top, kAbove)) << top;
    }
    // The tick after row 464 shows the bottom half, and the scroll is over.
    Tick();
    EXPECT_TRUE(ShowsRows(*picture, 480, kAbove));
    EXPECT_FALSE(s->CgAnimated());
    EXPECT_EQ(ticks + 2, 30);  // thirty drawings scrolled, from row 0 to row 464
    int shows = f.display.ShowCount();
    Tick();
    EXPECT_EQ(f.display.ShowCount(), shows);
    EXPECT_TRUE(ShowsRows(*picture, 480, kAbove));
    Shot(f, "script_scroll_down_end");
}

TEST_F(ScriptSceneTest, TallPictureInModeOneStartsAtTheBottomAndScrollsUp) {
    auto picture = LoadSurface("script_cg000");
    ASSERT_TRUE(picture);
    CScriptScene* s = Play({"#PUT_CG[0,1,0,0]", "#PAD_WAIT"});
    ASSERT_TRUE(s);
    EXPECT_TRUE(ShowsRows(*picture, 480 - 16, kAbove));
    for (int top = 480 - 32; top > 0; top -= 16) {
        Tick();
        ASSERT_TRUE(ShowsRows(*picture, top, kAbove)) << top;
    }
    Tick();
    EXPECT_TRUE(ShowsRows(*picture, 0, kAbove));
    EXPECT_FALSE(s->CgAnimated());
    // A new picture number starts its own scroll; mode 2 shows the first rows at once.
    ASSERT_TRUE(Current());
    auto second = Play({"#PUT_CG[0,2,0,0]", "#PAD_WAIT"});
    ASSERT_TRUE(second);
    EXPECT_TRUE(ShowsRows(*picture, 0, kAbove));
    EXPECT_FALSE(second->CgAnimated());
}

TEST_F(ScriptSceneTest, RightClickShowsThePictureAloneAndALeftClickGoesOn) {
    auto picture = LoadSurface("script_cg005");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Height(), 480);
    CScriptScene* s = Play({"#PUT_CG[5,2,0,0]", "#PUT_KAO[0,5]", Text("第一句。"_b5), "#PAD_WAIT",
                            Text("第二句。"_b5), "#PAD_WAIT"});
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->StagingLoaded());
    EXPECT_FALSE(ShowsRows(*picture, 0, kWindow));
    Shot(f, "script_window_left_face");
    f.Post(WM_RBUTTONDOWN, 300, 200);
    f.DispatchAll();
    EXPECT_FALSE(s->TextWindowShown());
    EXPECT_TRUE(ShowsRows(*picture, 0, {0, 0, 640, 480}));
    // A second right click brings the window back on the same line.
    f.Post(WM_RBUTTONDOWN, 300, 200);
    f.DispatchAll();
    EXPECT_TRUE(s->TextWindowShown());
    EXPECT_FALSE(ShowsRows(*picture, 0, kWindow));
    f.Post(WM_RBUTTONDOWN, 300, 200);
    f.DispatchAll();
    // Hidden, a left click shows the window again with the next line.
    Click();
    EXPECT_TRUE(s->TextWindowShown());
    EXPECT_EQ(s->CurrentText(), std::string("第二句。"_b5) + " ");
    EXPECT_FALSE(ShowsRows(*picture, 0, kWindow));
}

TEST_F(ScriptSceneTest, FacesStandInTheFrameOfTheirSide) {
    auto left = game.WarriorFace(5);
    auto right = game.WarriorFace(9);
    ASSERT_TRUE(SurfaceOf(left.get()) && SurfaceOf(right.get()));
    CScriptScene* s = Play({"#PUT_CG[5,2,0,0]", "#PUT_KAO[0,5]", Text("左。"_b5), "#PAD_WAIT",
                            "#PUT_KAO[1,9]", Text("右。"_b5), "#PAD_WAIT"});
    ASSERT_TRUE(s);
    const CStaging& st = s->Staging();
    ASSERT_GE(st.objects.size(), 4u);
    EXPECT_EQ(st.objects[CScriptScene::kWindowBackObject].mode, 2);
    auto FaceAt = [&](const IImage* face, const CStagingObject& frame) {
        const CSurface* p = SurfaceOf(face);
        for (int y = 0; y < CScriptScene::kFaceHeight; y += 3)
            for (int x = 0; x < CScriptScene::kFaceWidth; x += 3)
                if (ScreenAt(frame.x + x, frame.y + y) != p->At(x, y)) return false;
        return true;
    };
    const CStagingObject leftFrame = st.objects[CScriptScene::kLeftFaceObject];
    const CStagingObject rightFrame = st.objects[CScriptScene::kRightFaceObject];
    // Both frames lie inside the window and apart from the text.
    EXPECT_GE(leftFrame.x, kWindow.left);
    EXPECT_LE(leftFrame.x + 72, CScriptScene::kTextRect.left);
    EXPECT_GE(rightFrame.x, CScriptScene::kTextRect.right);
    EXPECT_LE(rightFrame.x + 72, kWindow.right);
    EXPECT_LE(rightFrame.y + 90, kWindow.bottom);
    EXPECT_TRUE(FaceAt(left.get(), leftFrame));
    EXPECT_FALSE(FaceAt(left.get(), rightFrame));
    Click();
    EXPECT_TRUE(FaceAt(right.get(), rightFrame));
    EXPECT_FALSE(FaceAt(left.get(), leftFrame));
    Shot(f, "script_window_right_face");
    // In a battle script a face of the player's first five stands on the left whatever the
    // script says.
    s = Play({"#PUT_CG[5,2,0,0]", "#PUT_KAO[1,5]", Text("戰場。"_b5), "#PAD_WAIT"}, 2);
    ASSERT_TRUE(s);
    EXPECT_TRUE(FaceAt(left.get(), leftFrame));
}

// The question of st/000 with labels of four characters: both boxes grow to hold them.
const std::vector<std::string> kQuestion = {
    "#PUT_CG[1,2,0,0]",
    "#PUT_KAO[1,9]",
    "#IF_JMP[2," + Text("接受同盟#n暫且婉拒"_b5) + ",1,0,2]",
    "#LB[1]",
    Text("接受。"_b5),
    "#PAD_WAIT",
    "#OUT_C[4,10,3,5,6]",
    "#JMP[3]",
    "#LB[2]",
    Text("婉拒。"_b5),
    "#PAD_WAIT",
    "#LB[3]",
};

bool Cyan(Pixel16 p) { return p == Rgb565(0, 255, 255); }
// The top row of each answer's box, above its text: cyan when that answer is lit.
constexpr size_t kFirstLit = 396 * 640 + 200;
constexpr size_t kSecondLit = 420 * 640 + 200;

TEST_F(ScriptSceneTest, QuestionBoxFollowsTheMouseAndTakesTheClickedAnswer) {
    // While the first run waits for the answer: the mouse over the second answer, then a
    // click on the first.
    CRect second = CScriptScene::kChoiceRect2;
    f.Post(WM_MOUSEMOVE, second.left + 4, second.top + 4);
    f.Post(WM_LBUTTONDOWN, CScriptScene::kChoiceRect1.left + 2, CScriptScene::kChoiceRect1.top + 2);
    CScriptScene* s = Play(kQuestion);
    ASSERT_TRUE(s);
    // The screens shown while the question stood: first the first answer lit, then the second.
    std::vector<int> lit;
    for (const auto& show : f.display.shows) {
        int now = Cyan(show.screen[kFirstLit]) ? 1 : Cyan(show.screen[kSecondLit]) ? 2 : 0;
        if (now && (lit.empty() || lit.back() != now)) lit.push_back(now);
    }
    EXPECT_EQ(lit, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(s->CurrentText(), std::string("接受。"_b5) + " ");
    EXPECT_EQ(s->ChoiceHighlight(), 1);
    Click();
    EXPECT_EQ(successorMode, 1);
    EXPECT_EQ(game.m_ScriptVars[0], 3);
    EXPECT_EQ(game.m_ScriptVars[1], 5);
    EXPECT_EQ(game.m_ScriptVars[2], 6);
}

TEST_F(ScriptSceneTest, QuestionWithoutALineFeedHasAnEmptySecondAnswerAndEscapeEndsIt) {
    f.Post(WM_KEYDOWN, 0, 0, VK_ESCAPE);  // to leave the question after it has been drawn
    Play({"#OUT_C[4,10,1,2,3]", "#PUT_CG[1,2,0,0]", "#IF_JMP[2," + Text("是"_b5) + ",1,0,2]",
          "#LB[1]", Text("一。"_b5), "#PAD_WAIT", "#LB[2]", Text("二。"_b5), "#PAD_WAIT"});
    // Escape ended the question and the script: the next scene follows.
    EXPECT_EQ(successorMode, 1);
    ASSERT_FALSE(f.display.shows.empty());
    // The question as it stood: the first answer lit, the second box empty (no white text).
    const std::vector<std::uint16_t>* last = nullptr;
    for (const auto& show : f.display.shows)
        if (Cyan(show.screen[kFirstLit])) last = &show.screen;
    ASSERT_TRUE(last);
    bool white = false;
    for (int y = CScriptScene::kChoiceRect2.top; y < CScriptScene::kChoiceRect2.bottom; ++y)
        for (int x = CScriptScene::kChoiceRect2.left; x < CScriptScene::kChoiceRect2.right; ++x)
            white = white || (*last)[static_cast<size_t>(y * 640 + x)] == 0xFFFF;
    EXPECT_FALSE(white);
    EXPECT_FALSE(Cyan((*last)[kSecondLit]));
    // Its story battle still follows.
    EXPECT_EQ(game.m_ScriptVars[0], 1);
}

TEST_F(ScriptSceneTest, LongAnswersWidenBothBoxesWithinTheWindow) {
    f.Post(WM_MOUSEMOVE, 240, 426);  // over the widened second box only
    f.Post(WM_LBUTTONDOWN, 240, 426);
    CScriptScene* s = Play(kQuestion);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->CurrentText(), std::string("婉拒。"_b5) + " ");
    // Between questions the boxes are the plain ones.
    EXPECT_EQ(s->ChoiceRect(1), CScriptScene::kChoiceRect1);
    Click();
    EXPECT_EQ(successorMode, 1);
    // The refusal asks for no battle: the request stays as loading the script left it.
    EXPECT_EQ(game.m_ScriptVars[0], -1);
    EXPECT_EQ(game.m_ScriptVars[1], 255);
    EXPECT_EQ(game.m_ScriptVars[2], 255);
}

TEST_F(ScriptSceneTest, EscapeEndsTheScriptAndItsStoryBattleFollows) {
    CScriptScene* s = Play({"#OUT_C[4,10,12,30,31]", "#PUT_CG[5,2,0,0]", Text("一。"_b5),
                            "#PAD_WAIT", Text("二。"_b5), "#PAD_WAIT"});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Pc(), 3);
    f.Post(WM_KEYDOWN, 0, 0, VK_ESCAPE);
    f.DispatchAll();
    EXPECT_EQ(successorMode, 1);
    EXPECT_EQ(f.wnd.CurrentSceneMode(), 1);
    EXPECT_EQ(game.m_ScriptVars[0], 12);
    EXPECT_EQ(game.m_ScriptVars[1], 30);
    EXPECT_EQ(game.m_ScriptVars[2], 31);
    // The screen went black as the script ended.
    for (int i = 0; i < 640 * 480; i += 97) ASSERT_EQ(Screen()[i], 0);
}

TEST_F(ScriptSceneTest, ClickingPastTheLastRecordHandsOverAndOtherKeysDoNothing) {
    CScriptScene* s = Play({"#PUT_CG[5,2,0,0]", Text("一。"_b5), "#PAD_WAIT"});
    ASSERT_TRUE(s);
    f.Post(WM_KEYDOWN, 0, 0, VK_RETURN);
    f.DispatchAll();
    EXPECT_EQ(Current(), s);
    Click();
    EXPECT_EQ(successorMode, 1);
    EXPECT_EQ(Current(), nullptr);
    // A script without a wait runs through at once; the click that follows ends it.
    s = Play({"#LB[1]", "#JMP[1]", Text("永不顯示"_b5)});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Pc(), s->RecordCount());
    successorMode = -1;
    Click();
    EXPECT_EQ(successorMode, 1);
}

TEST_F(ScriptSceneTest, AFirstWaitBlanksTheScreenBeforeTheEmptyWindow) {
    CScriptScene* s = Play({"#PAD_WAIT", "#PUT_CG[5,2,0,0]", Text("一。"_b5), "#PAD_WAIT"});
    ASSERT_TRUE(s);
    ASSERT_GE(f.display.shows.size(), 2u);
    const auto& blank = f.display.shows[f.display.shows.size() - 2].screen;
    for (size_t i = 0; i < blank.size(); i += 101) ASSERT_EQ(blank[i], 0) << i;
    // Then the window, empty, over what the screen held.
    EXPECT_NE(ScreenAt(300, 386), 0);
    EXPECT_EQ(s->CurrentText(), "");
}

// Without its staging the scene still tells the script: the picture, the face in the top-left
// corner and the text.
TEST_F(ScriptSceneTest, WithoutTheStagingThePictureTheFaceAndTheTextRemain) {
    catalog.ScriptDirectory().Clear();
    auto face = game.WarriorFace(5);
    ASSERT_TRUE(SurfaceOf(face.get()));
    CScriptScene* s = Play({"#PUT_CG[5,2,0,0]", "#PUT_KAO[0,5]", Text("一。"_b5), "#PAD_WAIT"});
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->StagingLoaded());
    EXPECT_TRUE(s->Staging().objects.empty());
    for (int y = 0; y < CScriptScene::kFaceHeight; y += 5)
        for (int x = 0; x < CScriptScene::kFaceWidth; x += 5)
            ASSERT_EQ(ScreenAt(x, y), SurfaceOf(face.get())->At(x, y)) << x << "," << y;
    auto picture = LoadSurface("script_cg005");
    EXPECT_TRUE(ShowsRows(*picture, 0, {100, 0, 640, 390}));
    EXPECT_FALSE(ShowsRows(*picture, 0, CScriptScene::kTextRect));  // the text
}

TEST_F(ScriptSceneTest, ColoursFillOrFadeTheScreen) {
    CScriptScene* s =
        Play({"#PUT_CG[5,2,0,0]", "#COLOR_CHG[255,255,255,0]", "#PAD_WAIT", "#COLOR_CHG[0,0,0,0]",
              "#PAD_WAIT", "#COLOR_CHG[128,128,128,1]", "#PAD_WAIT"});
    ASSERT_TRUE(s);
    // The colour is shown as it is set; the wait then draws the scene again.
    bool white = false;
    for (const auto& show : f.display.shows) white = white || show.screen[1000] == 0xFFFF;
    EXPECT_TRUE(white);
    size_t before = f.display.shows.size();
    Click();
    bool black = false;
    for (size_t i = before; i < f.display.shows.size(); ++i)
        black = black || f.display.shows[i].screen[1000] == 0;
    EXPECT_TRUE(black);
    // From black to the scene: a fade of many frames ending on the scene.
    before = f.display.shows.size();
    Click();
    EXPECT_GE(f.display.shows.size() - before, 16u);
    auto picture = LoadSurface("script_cg005");
    EXPECT_TRUE(ShowsRows(*picture, 0, kAbove));
}

TEST_F(ScriptSceneTest, MusicAndEffectsByTheirNumbers) {
    CScriptScene* s = Play({"#S_CHG[18]", "#S_EFFECT[45]", "#PAD_WAIT", "#S_CHG[5]", "#PAD_WAIT"});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->MusicName(), "script_sound9");
    EXPECT_EQ(s->EffectName(), "script_effect5");
    EXPECT_FALSE(catalog.FindMusic("script_sound9").empty());
    EXPECT_FALSE(catalog.FindSound("script_effect5").empty());
    Click();
    EXPECT_EQ(s->MusicName(), "");  // 5 plays nothing: the music stops
}

TEST_F(ScriptSceneTest, AMissingScriptIsNamedAndTheStoryGoesOn) {
    auto scene = std::make_unique<CScriptScene>(
        &f.wnd, 3, 999, std::make_unique<CAfterScript>(&f.wnd, &successorMode));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(f.wnd.SetScene(std::move(scene), 4, 0));
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Error Loading"), std::string::npos) << said;
    EXPECT_NE(said.find("ST\\999"), std::string::npos) << said;
    EXPECT_EQ(successorMode, 1);
    // A negative number is no script at all: no box, the story goes on.
    successorMode = -1;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(
        f.wnd.SetScene(std::make_unique<CScriptScene>(
                           &f.wnd, 3, -1, std::make_unique<CAfterScript>(&f.wnd, &successorMode)),
                       4, 0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(successorMode, 1);
}

TEST_F(ScriptSceneTest, TheFirstScriptOfACampaignPlaysTheCountryMovieUntilClicked) {
    CArmy* army = game.PlayerArmy();
    ASSERT_TRUE(army);
    army->m_EventTable[1] = 0;  // "move00"
    ASSERT_FALSE(catalog.FindMovie("move00").empty());
    CScriptScene* s = Play({"#PUT_CG[5,2,0,0]", Text("影片之後。"_b5), "#PAD_WAIT"});
    ASSERT_TRUE(s);
    EXPECT_EQ(game.m_EventDone[1], 1);
    ASSERT_TRUE(s->MoviePlaying());
    EXPECT_EQ(s->CurrentText(), "");
    // The 320 x 240 movie at twice its size fills the screen.
    EXPECT_TRUE(f.display.OverlayVisible());
    EXPECT_EQ(f.display.OverlayDest(), (CRect{0, 0, 640, 480}));
    Click();  // stops the movie; the timer then starts the script
    Tick();
    EXPECT_FALSE(s->MoviePlaying());
    EXPECT_EQ(s->CurrentText(), std::string("影片之後。"_b5) + " ");
    // Once seen, never again.
    s = Play({"#PUT_CG[5,2,0,0]", Text("二。"_b5), "#PAD_WAIT"});
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->MoviePlaying());
}

}  // namespace
}  // namespace valdane

namespace valdane {
namespace {

// Every line of every script the content build writes fits the text window, and every
// question's answers fit the width the boxes can grow to.
TEST(ScriptSceneContent, EveryBuiltLineFitsTheWindow) {
    CFontFace* font = GameFont(16);
    if (!font) GTEST_SKIP() << "no Ming font installed";
    CImageCatalog catalog;
    ASSERT_TRUE(testing::LoadBuiltCatalogue(catalog, kData));
    const CRect box = CScriptScene::kTextRect;
    const int lines = (box.Height() + 2) / (font->Height() + 2);
    ASSERT_GE(lines, 2);
    const std::array<int, 10> members{0, 1, 2, 3, 4, 999, 999, 999, 999, 999};
    const char* const kFolders[] = {"OP", "BATTLE", "ST", "END", "HITSU", "STK"};
    CPackDirectory& dir = catalog.ScriptDirectory();
    int texts = 0;
    for (size_t i = 0; i < dir.Size(); ++i) {
        const std::string& entry = dir.Record(static_cast<int>(i)).name;
        size_t slash = entry.find('\\');
        if (slash == std::string::npos) continue;
        int family = 0;
        for (int f = 0; f < 6; ++f)
            if (SameNameNoCase(entry.substr(0, slash), kFolders[f])) family = f + 1;
        if (family == 0) continue;
        CFilePtr file = catalog.OpenScriptEntry(entry);
        for (const CScriptRecord& r : ParseScript(ReadScriptLines(file.get()), family, members)) {
            if (r.type == kScriptText) {
                ++texts;
                std::vector<std::string> shown;
                size_t start = 0;
                while (start <= r.text.size()) {
                    size_t end = std::min(r.text.find('\n', start), r.text.size());
                    // A line's trailing spaces (the closing parenthesis, the space before a
                    // break) draw nothing and are cut at the window's edge.
                    size_t last = end;
                    while (last > start && r.text[last - 1] == ' ') --last;
                    if (last > start) shown.push_back(r.text.substr(start, last - start));
                    start = end + 1;
                }
                EXPECT_LE(static_cast<int>(shown.size()), lines) << entry << ": " << r.text;
                for (const std::string& line : shown)
                    EXPECT_LE(GetTextExtent(font, line).cx, box.Width()) << entry << ": " << line;
            } else if (r.type == kScriptIfJump) {
                size_t cut = r.text.find('\n');
                for (const std::string& label :
                     {r.text.substr(0, cut),
                      cut == std::string::npos ? "" : r.text.substr(cut + 1)})
                    EXPECT_LE(GetTextExtent(font, std::string("●"_b5) + label).cx + 2,
                              box.right - CScriptScene::kChoiceRect1.left)
                        << entry << ": " << label;
            }
        }
    }
    EXPECT_GT(texts, 0);
}

}  // namespace
}  // namespace valdane

namespace valdane {
namespace {

// Once installed, the map's story scripts and the war's encounters are script scenes that
// hand over to the scene they were given.
TEST(ScriptSceneInstall, StoryAndEncounterScriptsAreScriptScenes) {
    testing::CWindowFixture f;
    InstallScriptScenes();
    int mode = -1;
    auto story =
        MapHooks().scriptScene(&f.wnd, 3, 12, std::make_unique<CAfterScript>(&f.wnd, &mode));
    auto* s = dynamic_cast<CScriptScene*>(story.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Family(), 3);
    EXPECT_EQ(s->ScriptNumber(), 12);
    auto encounter = MakeEncounterScene(&f.wnd, 240, std::make_unique<CAfterScript>(&f.wnd, &mode));
    s = dynamic_cast<CScriptScene*>(encounter.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Family(), 2);
    EXPECT_EQ(s->ScriptNumber(), 240);
    MapHooks().scriptScene = nullptr;
    SetEncounterSceneFactory(nullptr);
}

}  // namespace
}  // namespace valdane
