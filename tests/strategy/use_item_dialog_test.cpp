// The item dialog: the member under the pointer is selected (empty places are passed over),
// an ability item shows the selected member's marks, a click gives the item, and a technique
// item first asks for the technique slot, which may be empty or hold a technique.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "strategy/use_item_dlg.h"
#include "war/select_dialogs.h"

namespace valdane {
namespace {

class UseItemDialog : public testing::CDialogFixture {
  protected:
    void SetUp() override {
        testing::CDialogFixture::SetUp();
        army = game.GetArmy(0);
        ASSERT_NE(army, nullptr);
        army->m_Members[7] = 999;
        for (int slot : {0, 2}) ASSERT_NE(game.GetWarrior(army->m_Members[slot]), nullptr);
    }
    int ItemOfKind(int kind) {
        for (const CItem& it : game.m_ItemList.Records())
            if (it.m_Kind == kind) return it.m_Id;
        return -1;
    }
    CArmy* army = nullptr;
};

TEST_F(UseItemDialog, AnAbilityItemGoesToTheHoveredMember) {
    int item = ItemOfKind(CItem::kAbility);
    ASSERT_GE(item, 0);
    CUseItemDlg d(owner.get(), 0, item, &f.wnd);
    EXPECT_EQ(d.m_Select, 0);
    d.Create();
    // Member 2, then the empty place 7 (passed over), then the cancel button (it only lights).
    auto steps = std::vector<testing::CStep>{{WM_MOUSEMOVE, Middle(CUseItemDlg::RowRect(2))},
                                             {WM_MOUSEMOVE, Middle(CUseItemDlg::RowRect(7))},
                                             {WM_MOUSEMOVE, Middle(d.Button(2)->m_Rect)},
                                             {WM_LBUTTONDOWN, {250, 150}},
                                             {WM_LBUTTONUP, {250, 150}}};
    EXPECT_EQ(Run(d, steps), 1);
    EXPECT_EQ(d.m_Select, 2);
    EXPECT_EQ(d.SelectedWarrior(), army->m_Members[2]);
    EXPECT_GT(Count(d, CUseItemDlg::RowRect(2), kCyan), 0);
    EXPECT_EQ(Count(d, CUseItemDlg::RowRect(0), kCyan), 0) << "the old row is drawn plain";
    Shot("useed_item_ability", true);

    CUseItemDlg cancelled(owner.get(), 0, item, &f.wnd);
    cancelled.Create();
    EXPECT_EQ(Run(cancelled, ClickAt(Middle(cancelled.Button(2)->m_Rect))), 2);
    EXPECT_EQ(Run(cancelled, RightClick()), 2);
}

TEST_F(UseItemDialog, TheSoldierTypeItemIsGivenByAClick) {
    int item = ItemOfKind(CItem::kSoldierType);
    ASSERT_GE(item, 0);
    CUseItemDlg d(owner.get(), 0, item, &f.wnd);
    EXPECT_EQ(Run(d, ClickAt(Middle(CUseItemDlg::RowRect(0)))), 1);
    EXPECT_EQ(d.SelectedWarrior(), army->m_Members[0]);
}

TEST_F(UseItemDialog, ATechniqueItemAsksForTheSlotAndStaysOpenWhenThatIsCancelled) {
    int item = ItemOfKind(CItem::kTechnique);
    ASSERT_GE(item, 0);
    CWarrior* w = game.GetWarrior(army->m_Members[0]);
    w->m_Waza[0] = 1;
    w->m_Waza[1] = 0;
    w->m_Waza[2] = 0;
    CUseItemDlg d(owner.get(), 0, item, &f.wnd);
    const CMazic* teach = game.GetMazic(d.TeachWaza());
    ASSERT_NE(teach, nullptr) << "the technique to teach is drawn when the dialog is made";
    EXPECT_EQ(teach->m_Level, game.GetItem(item)->m_WazaGrade);
    d.Create();
    CSelectWazaDlg slots(owner.get(), w->m_Id, 1, &f.wnd);
    slots.Create();
    auto inner = [&](std::vector<testing::CStep> steps) {
        for (auto& s : steps) {
            s.at.x += slots.m_X - d.m_X;
            s.at.y += slots.m_Y - d.m_Y;
        }
        return steps;
    };
    CPoint here = Middle(CUseItemDlg::RowRect(0));
    // The slot dialog cancelled: the item dialog stays; then the empty third slot is chosen.
    auto steps = Then(ClickAt(here), inner(RightClick()));
    steps = Then(steps, ClickAt(here));
    steps = Then(steps, inner(ClickAt(Middle(slots.RowRect(2)))));
    EXPECT_EQ(Run(d, steps), 1);
    EXPECT_EQ(d.m_WazaSlot, 2);
    EXPECT_EQ(d.SelectedWarrior(), w->m_Id);
    Shot("useed_item_technique", true);
}

}  // namespace
}  // namespace valdane
