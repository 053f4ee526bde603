// The list dialogs of the commands, driven through their own message loop: the row under the
// pointer is the selection, a click chooses, the rows that cannot be chosen refuse, and the
// cancel button and the right mouse button cancel.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "strategy/choice_dialogs.h"

namespace valdane {
namespace {

using ChoiceDialogs = testing::CDialogFixture;

TEST_F(ChoiceDialogs, TheSystemMenuRunsTheHoveredRowOnAPressAnywhere) {
    {
        CSelectCommandDlg d(owner.get(), 0, &f.wnd);
        EXPECT_EQ(d.Selection(), 0) << "the first entry is selected at first";
        // Hover "load", then press on the title: the hovered entry runs.
        int result = Run(d, {{WM_MOUSEMOVE, Middle(d.RowRect(5))}, {WM_LBUTTONDOWN, {60, 20}}});
        EXPECT_EQ(result, 1);
        EXPECT_EQ(d.Selection(), 5);
        EXPECT_GT(Count(d, d.RowRect(5), kCyan), 0);
        EXPECT_EQ(Count(d, d.RowRect(0), kCyan), 0);
        Shot("select_command_dlg", true);
    }
    {
        // Without any movement a press runs the first entry; a press beside the dialog, on
        // the map, runs nothing.
        CSelectCommandDlg d(owner.get(), 0, &f.wnd);
        EXPECT_EQ(Run(d, {{WM_LBUTTONDOWN, {60, 20}}}), 1);
        EXPECT_EQ(d.Selection(), 0);
        EXPECT_EQ(Run(d, {{WM_LBUTTONDOWN, {-20, 20}},
                          {WM_MOUSEMOVE, Middle(d.RowRect(2))},
                          {WM_LBUTTONDOWN, {60, 20}}}),
                  1);
        EXPECT_EQ(d.Selection(), 2) << "the press beside the dialog ended nothing";
    }
    {
        // The last row reaches to the bottom of its area.
        CSelectCommandDlg d(owner.get(), 0, &f.wnd);
        EXPECT_EQ(d.RowRect(4), (CRect{22, 107, 125, 126}));
        EXPECT_EQ(d.RowRect(7), (CRect{22, 170, 125, 193}));
    }
}

TEST_F(ChoiceDialogs, TheSystemMenuIsCancelledByItsButtonAndTheRightButton) {
    CSelectCommandDlg d(owner.get(), 0, &f.wnd);
    d.Create();
    CPoint cancel = Middle(d.Button(2)->m_Rect);
    EXPECT_EQ(Run(d, Then({{WM_MOUSEMOVE, Middle(d.RowRect(2))}}, ClickAt(cancel))), 2);
    EXPECT_EQ(d.Selection(), -1);

    CSelectCommandDlg r(owner.get(), 0, &f.wnd);
    EXPECT_EQ(Run(r, Then({{WM_MOUSEMOVE, Middle(r.RowRect(2))}}, RightClick())), 2);
    EXPECT_EQ(r.Selection(), -1) << "a right click runs no entry";

    // Cancel pressed, the pointer moved over a row and released there: no click, and the
    // selection did not follow the pointer while the button was held.
    CSelectCommandDlg h(owner.get(), 0, &f.wnd);
    h.Create();
    EXPECT_EQ(Run(h, {{WM_LBUTTONDOWN, cancel},
                      {WM_MOUSEMOVE, Middle(h.RowRect(6))},
                      {WM_LBUTTONUP, Middle(h.RowRect(6))},
                      {WM_LBUTTONDOWN, {60, 20}}}),
              1);
    EXPECT_EQ(h.Selection(), 0);
}

TEST_F(ChoiceDialogs, TheMoneyGoodCannotBeChosen) {
    CArmy* army = game.GetArmy(0);
    ASSERT_NE(army, nullptr);
    int money = army->m_Currency;
    int other = (money + 1) % 4;
    for (int good = 0; good < 4; ++good) game.m_Market.m_Price[good] = 1.0 + good * 0.5;
    CSelectMoneyDlg d(owner.get(), 0, &f.wnd);
    d.Create();
    // A click on the money good does nothing; the one on another good chooses it.
    int result = Run(d, Then(ClickAt(Middle(d.RowRect(money))), ClickAt(Middle(d.RowRect(other)))));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(d.SelectedGood(), other);
    EXPECT_GT(Count(d, d.RowRect(other), kCyan), 0);
    Shot("select_money_dlg", true);

    CSelectMoneyDlg only(owner.get(), 0, &f.wnd);
    only.Create();
    EXPECT_EQ(Run(only, Then(ClickAt(Middle(only.RowRect(money))), RightClick())), 2);
    EXPECT_EQ(Run(only, ClickAt(Middle(only.Button(2)->m_Rect))), 2);
}

// Faction 0 with a member in the front line and one in the reserve, and an empty reserve place.
int FactionWithReserve(CGameMain& game) {
    CArmy* a = game.GetArmy(0);
    if (!a || !game.GetWarrior(a->m_Members[0]) || !game.GetWarrior(a->m_Members[1])) return -1;
    if (!game.GetWarrior(a->m_Members[5])) std::swap(a->m_Members[1], a->m_Members[5]);
    a->m_Members[9] = 999;
    return 0;
}

TEST_F(ChoiceDialogs, APostIsChosenByARowOrByOk) {
    int faction = FactionWithReserve(game);
    ASSERT_GE(faction, 0);
    const CArmy* army = game.GetArmy(faction);
    const int front = army->m_Members[0];
    struct Case {
        std::vector<testing::CStep> steps;
        int result, post;
    };
    CSelectPostDlg probe(owner.get(), faction, front, &f.wnd);
    probe.Create();
    const Case cases[] = {
        {ClickAt(Middle(probe.RowRect(4))), 1, CSelectPostDlg::kDismiss},
        {Then({{WM_MOUSEMOVE, Middle(probe.RowRect(2))}}, ClickAt(Middle(probe.Button(1)->m_Rect))),
         1, CSelectPostDlg::kDiplomat},
        {ClickAt(Middle(probe.Button(2)->m_Rect)), 2, 0},
        {Then(ClickAt({40, 150}), RightClick()), 2, 0},  // a click beside the rows chooses nothing
    };
    for (const Case& c : cases) {
        CSelectPostDlg d(owner.get(), faction, front, &f.wnd);
        EXPECT_EQ(Run(d, c.steps), c.result);
        if (c.result == 1) {
            EXPECT_EQ(d.SelectedPost(), c.post);
        }
    }
    CSelectPostDlg shown(owner.get(), faction, front, &f.wnd);
    Show(shown, "select_post_dlg");
}

TEST_F(ChoiceDialogs, AChangeOfLineOffersTheOtherLineAndRefusesEmptyPlaces) {
    int faction = FactionWithReserve(game);
    ASSERT_GE(faction, 0);
    const CArmy* army = game.GetArmy(faction);
    int filled = -1, empty = -1;
    for (int slot = 5; slot < 10; ++slot)
        (game.GetWarrior(army->m_Members[slot]) ? filled : empty) = slot;
    {
        CChangePostDlg d(owner.get(), faction, army->m_Members[0], &f.wnd);
        d.Create();
        EXPECT_EQ(d.SlotOfRow(0), 5) << "a front-line warrior is offered the reserve";
        int result = Run(
            d, Then(ClickAt(Middle(d.RowRect(empty - 5))), ClickAt(Middle(d.RowRect(filled - 5)))));
        EXPECT_EQ(result, 1);
        EXPECT_EQ(d.m_Chosen, army->m_Members[filled]);
        EXPECT_EQ(d.m_ChosenSlot, filled);
        Shot("change_post_dlg", true);
    }
    {
        CChangePostDlg d(owner.get(), faction, army->m_Members[filled], &f.wnd);
        d.Create();
        EXPECT_EQ(d.SlotOfRow(0), 0) << "a reserve warrior is offered the front line";
        EXPECT_EQ(d.WarriorOfRow(0), army->m_Members[0]);
        EXPECT_EQ(Run(d, ClickAt(Middle(d.Button(2)->m_Rect))), 2);
        EXPECT_EQ(d.m_Chosen, 999);
    }
}

TEST_F(ChoiceDialogs, AMissingPictureOpensNothing) {
    SetGameCatalog(nullptr);
    CSelectCommandDlg d(owner.get(), 0, &f.wnd);
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(f.wnd.CurrentScene(), owner.get());
}

}  // namespace
}  // namespace valdane
