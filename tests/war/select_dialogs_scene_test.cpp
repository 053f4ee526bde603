// The three selection dialogs on a window in memory with the built pictures, driven through
// their own message loop: hovering highlights a row, a click chooses, greyed members and empty
// rows cannot be chosen, the cancel button and the right mouse button cancel.
#include <gtest/gtest.h>

#include <vector>

#include "result_fixtures.h"
#include "war/select_dialogs.h"

namespace valdane {
namespace {

struct CStep {
    unsigned message;
    CPoint at;
};

class SelectDialogs : public testing::CWarFixture {
  protected:
    void SetUp() override {
        testing::CWarFixture::SetUp();
        f.wnd.PushModal(&owner);
        f.Back().Fill(Rgb565(0, 0, 96));
        f.wnd.Present(nullptr);
    }
    void TearDown() override {
        f.wnd.PopModal(&owner);
        testing::CWarFixture::TearDown();
    }
    // Runs the dialog on the steps (points in dialog coordinates) and returns its result; the
    // screen just before the dialog closed is kept in open.
    int Run(CSelectListDlg& d, const std::vector<CStep>& steps) {
        f.queue.DiscardInput();
        EXPECT_TRUE(d.Create());  // for its position; DoModal creates it again
        for (const CStep& s : steps) f.Post(s.message, d.m_X + s.at.x, d.m_Y + s.at.y);
        size_t shows = f.display.shows.size();
        int result = d.DoModal();
        EXPECT_GT(f.display.shows.size(), shows + 1) << "the dialog was shown";
        if (f.display.shows.size() >= 2) open = f.display.shows[f.display.shows.size() - 2].screen;
        f.queue.DiscardInput();
        return result;
    }
    static CPoint Middle(CRect r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static std::vector<CStep> ClickAt(CPoint p) {
        return {{WM_MOUSEMOVE, p}, {WM_LBUTTONDOWN, p}, {WM_LBUTTONUP, p}};
    }
    static std::vector<CStep> Then(std::vector<CStep> a, const std::vector<CStep>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // Pixels of a colour in a dialog rectangle of the kept screen.
    int Count(const CSelectListDlg& d, CRect r, Pixel16 colour) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (open[static_cast<size_t>((d.m_Y + y) * 640 + d.m_X + x)] == colour) ++n;
        return n;
    }

    CScene owner{&f.wnd};
    std::vector<std::uint16_t> open;
    static constexpr Pixel16 kYellow = Rgb565(255, 255, 0);
    static constexpr Pixel16 kGrey = Rgb565(128, 128, 128);
};

TEST_F(SelectDialogs, AWarriorIsChosenByHoverAndClickAndGreyedMembersAreRefused) {
    const CArmy* army = game.GetArmy(0);
    ASSERT_NE(game.GetWarrior(army->m_Members[1]), nullptr);
    for (int& flag : game.m_MonthFlags) flag = 1;
    game.m_MonthFlags[0] = 0;  // member 0 has acted this month
    {
        CSelectWarriorDlg d(&owner, 0, 1, &f.wnd);
        EXPECT_EQ(d.SelectedSlot(), 0) << "member 0 is highlighted at first";
        // A click on the greyed member does nothing; the right button then cancels.
        int result = Run(d, Then(ClickAt(Middle(d.RowRect(0))), {{WM_RBUTTONDOWN, {5, 5}}}));
        EXPECT_EQ(result, 2);
        EXPECT_GT(Count(d, d.RowRect(0), kGrey), 0) << "the member who acted is greyed";
    }
    {
        CSelectWarriorDlg d(&owner, 0, 1, &f.wnd);
        // Hover member 1, move over an empty reserve row (the highlight stays), click there.
        int empty = -1;
        for (int row = 9; row >= 5 && empty < 0; --row)
            if (!d.RowFilled(row)) empty = row;
        ASSERT_GE(empty, 0) << "faction 0 has an empty reserve place";
        int result =
            Run(d, Then({{WM_MOUSEMOVE, Middle(d.RowRect(1))}}, ClickAt(Middle(d.RowRect(empty)))));
        EXPECT_EQ(result, 1);
        EXPECT_EQ(d.SelectedSlot(), 1);
        EXPECT_EQ(d.SelectedWarrior(), army->m_Members[1]);
        EXPECT_GT(Count(d, d.RowRect(1), kYellow), 0);
        EXPECT_EQ(Count(d, d.RowRect(2), kYellow), 0);
        Shot("select_warrior_dlg", open.data());
    }
    {
        // Without the mode flag every member may be chosen.
        CSelectWarriorDlg d(&owner, 0, 0, &f.wnd);
        EXPECT_EQ(Run(d, ClickAt(Middle(d.RowRect(0)))), 1);
        EXPECT_EQ(d.SelectedWarrior(), army->m_Members[0]);
        EXPECT_EQ(Count(d, d.RowRect(0), kGrey), 0);
    }
}

TEST_F(SelectDialogs, TheCancelButtonCancelsEveryDialog) {
    CSelectWarriorDlg a(&owner, 0, 0, &f.wnd);
    CSelectWarriorInfoDlg b(&owner, 0, &f.wnd);
    CSelectWazaDlg c(&owner, PlayerWarrior(), 2, &f.wnd);
    for (CSelectListDlg* d : {static_cast<CSelectListDlg*>(&a), static_cast<CSelectListDlg*>(&b),
                              static_cast<CSelectListDlg*>(&c)}) {
        d->Create();
        EXPECT_EQ(Run(*d, ClickAt(Middle(d->CancelRect()))), 2);
    }
    // Pressed on cancel and released away from it is no click: the dialog stays open for the
    // right button.
    CSelectWarriorDlg d(&owner, 0, 0, &f.wnd);
    d.Create();
    CPoint cancel = Middle(d.CancelRect());
    EXPECT_EQ(Run(d, {{WM_LBUTTONDOWN, cancel},
                      {WM_MOUSEMOVE, {5, 5}},
                      {WM_LBUTTONUP, {5, 5}},
                      {WM_RBUTTONDOWN, {5, 5}}}),
              2);
    EXPECT_EQ(d.m_Cancel->m_Captured, 0);
}

TEST_F(SelectDialogs, TheInfoListChoosesOnlyInsideTheList) {
    const CArmy* army = game.GetArmy(0);
    ASSERT_NE(game.GetWarrior(army->m_Members[2]), nullptr);
    CSelectWarriorInfoDlg d(&owner, 0, &f.wnd);
    d.Create();
    // A click on the heading is outside the list; the click on member 2 chooses him.
    int result = Run(d, Then(ClickAt({30, 20}), ClickAt(Middle(d.RowRect(2)))));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(d.SelectedSlot(), 2);
    EXPECT_EQ(d.SelectedWarrior(), army->m_Members[2]);
    EXPECT_GT(Count(d, d.RowRect(2), kYellow), 0);
    EXPECT_EQ(Count(d, d.RowRect(0), kYellow), 0);
    Shot("select_warrior_info_dlg", open.data());
}

TEST_F(SelectDialogs, ATechniqueSlotIsChosenAndAnEmptyOneCannotBeHighlighted) {
    CWarrior* w = game.GetWarrior(PlayerWarrior());
    ASSERT_NE(w, nullptr);
    ASSERT_NE(game.GetMazic(1), nullptr);
    ASSERT_NE(game.GetMazic(2), nullptr);
    w->m_Waza[0] = 1;
    w->m_Waza[1] = 2;
    w->m_Waza[2] = 0;
    CSelectWazaDlg d(&owner, w->m_Id, 3, &f.wnd);
    EXPECT_EQ(d.m_Level, 3);
    d.Create();
    EXPECT_EQ(d.SelectedSlot(), 0);
    EXPECT_FALSE(d.RowFilled(2));
    // Hover slot 1, then the empty slot 2 (the highlight stays on 1), click there.
    int result =
        Run(d, Then({{WM_MOUSEMOVE, Middle(d.RowRect(1))}}, ClickAt(Middle(d.RowRect(2)))));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(d.SelectedSlot(), 1);
    EXPECT_EQ(d.SelectedWaza(), 2);
    EXPECT_GT(Count(d, d.RowRect(1), kYellow), 0);
    Shot("select_waza_dlg", open.data());

    // A warrior without techniques offers nothing to choose.
    w->m_Waza[0] = w->m_Waza[1] = 0;
    CSelectWazaDlg none(&owner, w->m_Id, 1, &f.wnd);
    none.Create();
    EXPECT_EQ(none.SelectedSlot(), -1);
    EXPECT_EQ(Run(none, Then(ClickAt(Middle(none.RowRect(0))), {{WM_RBUTTONDOWN, {5, 5}}})), 2);
    EXPECT_EQ(none.SelectedWaza(), 0);
}

TEST_F(SelectDialogs, AMissingPictureOpensNothing) {
    SetGameCatalog(nullptr);
    CSelectWarriorDlg d(&owner, 0, 0, &f.wnd);
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(f.wnd.CurrentScene(), &owner);
}

}  // namespace
}  // namespace valdane
