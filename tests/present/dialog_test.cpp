// Drawn dialogs and their buttons.
#include <gtest/gtest.h>

#include "present/drawn_button.h"
#include "present/image_catalog.h"
#include "present/popup_dialog.h"
#include "present_fixtures.h"
#include "window_fixtures.h"

namespace valdane {
namespace {

// Red is in the lowest byte and blue in the third, the order of a Windows colour value.
constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

class Dialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string folder = tmp / "Data/01/";
        testing::WritePack(folder, "0001.dat", "0001",
                           {{"dlg", testing::SolidBmp(300, 200, 0x404040)},
                            {"n", testing::SolidBmp(40, 20, kRed)},
                            {"p", testing::SolidBmp(40, 20, kGreen)},
                            {"h", testing::SolidBmp(40, 20, kBlue)}});
        catalog.m_BitmapPath = folder;
        // The catalogue gives the pictures the names that dialogs and buttons ask for, so
        // ok_btn_normal leads to the entry n of the pack. The three button states have different
        // colours, which lets a test tell the state from one pixel.
        catalog.LoadCatalogue(
            "kind,name,file\r\n1,test_dlg,dlg\r\n1,ok_btn_normal,n\r\n1,ok_btn_push,p\r\n1,ok_btn_"
            "hilight,h\r\n");
        catalog.LoadDirectories();
        SetGameCatalog(&catalog);
    }
    // The game-wide pointer refers to a member of this fixture and must not outlive it.
    void TearDown() override { SetGameCatalog(nullptr); }

    testing::CTempFolder tmp;
    CImageCatalog catalog;
    testing::CWindowFixture f;
};

// A dialog with an OK button, as the game's dialogs are built.
class COkDialog : public CPopupDialog {
  public:
    using CPopupDialog::CPopupDialog;
    bool Create() override {
        // Without its picture the dialog makes no button and reports failure, so m_Ok stays null.
        if (!LoadDialogImage(m_Picture)) return false;
        m_Ok = std::make_unique<CDrawnButton>(this, this, CRect{10, 10, 50, 30}, "ok_btn_normal",
                                              "ok_btn_push", "ok_btn_hilight", 1);
        return true;
    }
    bool Draw() override {
        // The dialog's picture goes first, since it would cover a button drawn before it.
        CPopupDialog::Draw();
        m_Ok->Draw();
        return true;
    }
    int OnLButtonDown(int x, int y) override {
        CPoint p{x, y};
        // Mouse positions arrive in screen coordinates, while the button's rectangle is relative
        // to the dialog's corner.
        ToDialogCoords(&p);
        m_Ok->OnLButtonDown(p.x, p.y);
        return 1;
    }
    int OnLButtonUp(int x, int y) override {
        CPoint p{x, y};
        ToDialogCoords(&p);
        // OnLButtonUp is true only for a completed click, so letting go elsewhere keeps the dialog
        // open.
        if (m_Ok->OnLButtonUp(p.x, p.y)) EndDialog(1);
        return 1;
    }
    std::string m_Picture = "test_dlg";
    std::unique_ptr<CDrawnButton> m_Ok;
};

TEST_F(Dialogs, APictureOf300By200OpensCentred) {
    CScene owner(&f.wnd);
    COkDialog d(&owner, &f.wnd);
    ASSERT_TRUE(d.LoadDialogImage("test_dlg"));
    // Centred on 640 by 480: (640 - 300) / 2 = 170 and (480 - 200) / 2 = 140.
    EXPECT_EQ(d.m_X, 170);
    EXPECT_EQ(d.m_Y, 140);
    EXPECT_EQ(d.m_Width, 300);
    EXPECT_EQ(d.m_Height, 200);
    CPoint p{180, 150};
    d.ToDialogCoords(&p);
    EXPECT_EQ(p, (CPoint{10, 10}));
}

struct CEnding {
    const char* what;
    std::vector<CMessage> messages;
    int result;
    unsigned leftQueued;  // the message still queued afterwards (WM_NULL: none)
};

CMessage Msg(unsigned m, int x = 0, int y = 0) {
    CMessage msg;
    msg.message = m;
    msg.x = x;
    msg.y = y;
    msg.time = TickCount();
    return msg;
}

TEST_F(Dialogs, EndsByButtonRightClickCloseOrQuit) {
    // The click at 200,160 is 30,20 inside the dialog and so on the button. WM_CLOSE and WM_QUIT
    // end the dialog with 0 but must remain queued, so that the loop outside sees them too.
    const CEnding endings[] = {
        {"ok clicked", {Msg(WM_LBUTTONDOWN, 200, 160), Msg(WM_LBUTTONUP, 201, 161)}, 1, WM_NULL},
        {"right click anywhere", {Msg(WM_RBUTTONDOWN, 5, 5)}, 2, WM_NULL},
        {"window closing", {Msg(WM_MOUSEMOVE, 1, 1), Msg(WM_CLOSE)}, 0, WM_CLOSE},
        {"program quitting", {Msg(WM_QUIT)}, 0, WM_QUIT},
    };
    for (const auto& e : endings) {
        CScene owner(&f.wnd);
        f.wnd.PushModal(&owner);
        // Gives the area under the dialog a colour of its own, to be found again at the centre
        // once the dialog is gone.
        f.Back().Fill(Rgb565(0, 0, 128));
        f.queue.DiscardInput();
        // The input is queued beforehand because DoModal runs its own loop and returns only when
        // something ends the dialog.
        for (const auto& m : e.messages) {
            if (m.message == WM_QUIT)
                f.queue.PostQuit(0);
            else
                f.queue.Post(m);
        }
        COkDialog d(&owner, &f.wnd);
        EXPECT_EQ(d.DoModal(), e.result) << e.what;
        EXPECT_EQ(f.wnd.CurrentScene(), &owner) << e.what;
        EXPECT_EQ(f.Back().At(320, 240), Rgb565(0, 0, 128)) << e.what;  // the area under it is back
        CMessage left;
        bool any = f.queue.Peek(left, true);
        EXPECT_EQ(any ? left.message : WM_NULL, e.leftQueued) << e.what;
        f.wnd.PopModal(&owner);
    }
}

TEST_F(Dialogs, AMissingPictureShowsNothingAndEndsWithZero) {
    CScene owner(&f.wnd);
    f.wnd.PushModal(&owner);
    COkDialog d(&owner, &f.wnd);
    d.m_Picture = "no_such_dlg";
    // The count is compared instead of the pixels, so even a brief flash of an empty dialog would
    // be noticed.
    int shows = f.display.ShowCount();
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(f.display.ShowCount(), shows);
    EXPECT_EQ(f.wnd.CurrentScene(), &owner);
    f.wnd.PopModal(&owner);
}

struct CPress {
    unsigned message;
    int x, y;
};
struct CButtonCase {
    const char* what;
    std::vector<CPress> presses;
    bool click;
    std::uint32_t shown;  // the picture on screen at the end
};

TEST_F(Dialogs, ButtonClickRules) {
    // A click needs both press and release on the button. While the press is held, coming back
    // shows the pushed picture again. A press that began elsewhere never clicks, and the button
    // then only shows that the pointer is over it.
    const CButtonCase cases[] = {
        {"press and release on it", {{WM_LBUTTONDOWN, 20, 20}, {WM_LBUTTONUP, 21, 21}}, true, kRed},
        {"press, move out, release",
         {{WM_LBUTTONDOWN, 20, 20}, {WM_MOUSEMOVE, 90, 90}, {WM_LBUTTONUP, 90, 90}},
         false,
         kRed},
        {"press, out and back in",
         {{WM_LBUTTONDOWN, 20, 20}, {WM_MOUSEMOVE, 90, 90}, {WM_MOUSEMOVE, 20, 20}},
         false,
         kGreen},
        {"press elsewhere, release on it",
         {{WM_LBUTTONDOWN, 90, 90}, {WM_MOUSEMOVE, 20, 20}, {WM_LBUTTONUP, 20, 20}},
         false,
         kBlue},
        {"hover", {{WM_MOUSEMOVE, 20, 20}}, false, kBlue},
        {"hover then leave", {{WM_MOUSEMOVE, 20, 20}, {WM_MOUSEMOVE, 5, 5}}, false, kRed},
    };
    for (const auto& c : cases) {
        CScene owner(&f.wnd);
        COkDialog d(&owner, &f.wnd);
        // The dialog is never opened here; only its corner is set, away from 0,0, to show that the
        // button adds it when drawing. The presses are relative to the dialog.
        d.m_X = 100;
        d.m_Y = 50;
        CDrawnButton b(&d, &owner, CRect{10, 10, 50, 30}, "ok_btn_normal", "ok_btn_push",
                       "ok_btn_hilight");
        bool click = false;
        for (const auto& p : c.presses) {
            if (p.message == WM_LBUTTONDOWN)
                b.OnLButtonDown(p.x, p.y);
            else if (p.message == WM_MOUSEMOVE)
                b.OnMouseMove(p.x, p.y);
            else
                click = b.OnLButtonUp(p.x, p.y);
        }
        EXPECT_EQ(click, c.click) << c.what;
        // Screen point 120,70 is 20,20 in the dialog and lies inside the button.
        EXPECT_EQ(f.display.ScreenPixels()[(50 + 20) * 640 + 100 + 20], ColorTo565(c.shown))
            << c.what;
        // The text of the case decides this check: one with "release" in its name must end with
        // the mouse capture given up, so keep that word when renaming.
        if (c.click || std::string(c.what).find("release") != std::string::npos) {
            EXPECT_EQ(b.m_Captured, 0) << c.what;
        }
    }
}

}  // namespace
}  // namespace valdane
