// The information dialogs: what they show for the edge cases of the campaign (a country
// without an owner, allies beyond three, health and personality bounds, ranks), and how they
// open one another and come back when the inner dialog is cancelled.
#include <gtest/gtest.h>

#include "core/big5_literal.h"
#include "dialog_fixture.h"
#include "strategy/info_dialogs.h"

namespace valdane {
namespace {

// Adds to the shared fixture what scripted nested dialogs need: button positions, and steps moved
// from an inner dialog's coordinates into those of the dialog that opened it.
class InfoDialogs : public testing::CDialogFixture {
  protected:
    // The point is relative to the dialog's own corner, and the id must be a button the dialog
    // has; the tests call Create before they ask.
    CPoint At(const CStrategyDlg& d, int id) const { return Middle(d.Button(id)->m_Rect); }
    // Steps for a dialog opened from another one: its points are in its own coordinates.
    static std::vector<testing::CStep> Inner(const CStrategyDlg& outer, const CStrategyDlg& inner,
                                             std::vector<testing::CStep> steps) {
        // The script is played against the outer dialog, so the difference of the two corners is
        // added. With the outer at (100, 80) and the inner at (140, 90), the inner point (10, 10)
        // becomes (50, 20). The steps came by value, so the caller's list keeps its points.
        for (auto& s : steps) {
            s.at.x += inner.m_X - outer.m_X;
            s.at.y += inner.m_Y - outer.m_Y;
        }
        return steps;
    }
    // Gives the first match in record order, or null when that owner holds no country.
    CCountry* CountryOf(int owner) {
        for (CCountry& c : game.m_CountryList.Records())
            if (c.m_Owner == owner) return &c;
        return nullptr;
    }
};

TEST_F(InfoDialogs, AFactionListsItsThreeAlliesOfLowestId) {
    CArmy* army = game.GetArmy(0);
    ASSERT_NE(army, nullptr);
    // The relations the campaign starts with are wiped, so that the allies found below are those
    // this test sets.
    for (int& r : army->m_Relation) r = 0;
    {
        CArmyInfoDlg none(owner.get(), 0, &f.wnd);
        for (int ally : none.m_Allies) EXPECT_EQ(ally, 999);
    }
    // Five allies are set out of order; sorted they are 4, 9, 17, 22, 31, and the last two find no
    // place. The constructor fills m_Allies, which is why a new dialog is made after the relations
    // change.
    for (int id : {31, 4, 17, 9, 22}) army->m_Relation[id] = 1;
    CArmyInfoDlg d(owner.get(), 0, &f.wnd);
    EXPECT_EQ(d.m_Allies[0], 4);
    EXPECT_EQ(d.m_Allies[1], 9);
    EXPECT_EQ(d.m_Allies[2], 17);
    Show(d, "army_info_dlg");
}

TEST_F(InfoDialogs, AMemberButtonOpensTheWarriorAndACancelThereReturns) {
    const CArmy* army = game.GetArmy(0);
    ASSERT_NE(game.GetWarrior(army->m_Members[0]), nullptr);
    CArmyInfoDlg d(owner.get(), 0, &f.wnd);
    d.Create();
    // The probe is never run. It is created just to learn where the warrior dialog will lie, since
    // the one that opens during the run is another object.
    CWarriorInfoDlg probe(owner.get(), 0, army->m_Members[0], &f.wnd);
    probe.Create();
    // Member 0 clicked; the warrior dialog is cancelled by a right click; the faction dialog
    // stays and is ended by its cancel button.
    auto steps = Then(ClickAt(At(d, CArmyInfoDlg::kMemberButton)), Inner(d, probe, RightClick()));
    steps = Then(steps, ClickAt(At(d, 2)));
    EXPECT_EQ(Run(d, steps), 2);
    // The outer dialog's own result comes from Run; m_LastResult holds what the inner dialog
    // returned.
    EXPECT_EQ(d.m_LastResult, 2);

    // An empty member place opens nothing.
    CArmy* a = game.GetArmy(0);
    a->m_Members[9] = 999;
    CArmyInfoDlg empty(owner.get(), 0, &f.wnd);
    empty.Create();
    // Had a warrior dialog opened, it would have taken the right click and left 2 in m_LastResult.
    // Here the click ends the faction dialog itself, and the field keeps its 0.
    EXPECT_EQ(Run(empty, Then(ClickAt(At(empty, CArmyInfoDlg::kMemberButton + 9)), RightClick())),
              2);
    EXPECT_EQ(empty.m_LastResult, 0);
}

TEST_F(InfoDialogs, ACountryWithoutOwnerShowsTheRebelsAndItsInfoButtonDoesNothing) {
    CCountry* c = CountryOf(0);
    ASSERT_NE(c, nullptr);
    {
        // The country's record still names faction 0 as owner; it is the 999 passed as the faction
        // that leaves the info button without anything to open.
        CCountryInfoDlg d(owner.get(), 999, c->m_Id, &f.wnd);
        d.Create();
        EXPECT_EQ(Run(d, Then(ClickAt(At(d, CCountryInfoDlg::kInfo)), RightClick())), 2);
        EXPECT_EQ(d.m_Opened, 0);
        Shot("country_info_dlg_rebels", true);
    }
    {
        CCountryInfoDlg d(owner.get(), 0, c->m_Id, &f.wnd);
        d.Create();
        CArmyInfoDlg inner(owner.get(), 0, &f.wnd);
        inner.Create();
        auto steps = Then(ClickAt(At(d, CCountryInfoDlg::kInfo)), Inner(d, inner, RightClick()));
        EXPECT_EQ(Run(d, Then(steps, ClickAt(At(d, 2)))), 2);
        EXPECT_EQ(d.m_Opened, 1);
        Show(d, "country_info_dlg");
    }
}

TEST_F(InfoDialogs, AWarriorsHealthPersonalityAndRankTexts) {
    CArmy* army = game.GetArmy(0);
    CWarrior* w = game.GetWarrior(army->m_Members[1]);
    ASSERT_NE(w, nullptr);
    CWarriorInfoDlg d(owner.get(), 0, w->m_Id, &f.wnd);
    const std::pair<int, std::string_view> health[] = {
        {0, "<CFFEB0>健康    <DEC680>不良"_b5},  {29, "<CFFEB0>健康    <DEC680>不良"_b5},
        {30, "<CFFEB0>健康    <DEC680>普通"_b5}, {79, "<CFFEB0>健康    <DEC680>普通"_b5},
        {80, "<CFFEB0>健康    <DEC680>良好"_b5}, {100, "<CFFEB0>健康    <DEC680>良好"_b5}};
    // One dialog serves all the values, because HealthText reads the warrior's record at the time
    // of the call. The pairs sit on both sides of each limit: 29 and 30, then 79 and 80.
    for (const auto& [value, text] : health) {
        w->m_Health = value;
        EXPECT_EQ(d.HealthText(), text) << value;
    }
    // Values outside 1 to 5, here 0, 6 and -1, leave the label without a word after it.
    const std::pair<int, std::string_view> ideology[] = {{0, "<CFFEB0>性格"_b5},
                                                         {1, "<CFFEB0>性格    <DEC680>理智的＋"_b5},
                                                         {3, "<CFFEB0>性格    <DEC680>普通"_b5},
                                                         {5, "<CFFEB0>性格    <DEC680>攻擊的＋"_b5},
                                                         {6, "<CFFEB0>性格"_b5},
                                                         {-1, "<CFFEB0>性格"_b5}};
    for (const auto& [value, text] : ideology) {
        w->m_Ideology = value;
        EXPECT_EQ(d.IdeologyText(), text) << value;
    }
    // With the three posts set to 999 the warrior is a plain officer. The posts are then given one
    // after another without taking the former away, so the strategist's rank is seen to win over
    // the diplomat's.
    army->m_Strategist = army->m_Domestic = army->m_Diplomat = 999;
    EXPECT_EQ(d.RankText(), "<CFFEB0>身份  <DEC680>武將"_b5);
    army->m_Diplomat = w->m_Id;
    EXPECT_EQ(d.RankText(), "<CFFEB0>身份  <DEC680>外務"_b5);
    army->m_Strategist = w->m_Id;
    EXPECT_EQ(d.RankText(), "<CFFEB0>身份  <DEC680>軍師"_b5);
    CWarriorInfoDlg ruler(owner.get(), 0, army->m_Ruler, &f.wnd);
    EXPECT_EQ(ruler.RankText(), "<CFFEB0>身份  <DEC680>君主"_b5);
    // He is still strategist of faction 0 here, but the dialog is given a faction that does not
    // exist, so no post can be found for him.
    CWarriorInfoDlg stranger(owner.get(), 999, w->m_Id, &f.wnd);
    EXPECT_EQ(stranger.RankText(), "<CFFEB0>身份  <DEC680>武將"_b5);
    w->m_Health = 55;
    w->m_Ideology = 2;
    Show(d, "warrior_info_dlg");
}

TEST_F(InfoDialogs, TheWarriorOpensHisSoldierTypeAndHisTechniques) {
    CWarrior* w = game.GetWarrior(game.GetArmy(0)->m_Members[0]);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(game.GetMazic(1), nullptr);
    // Technique ids start at 1 in these slots: 1 names a record, checked above to exist, and 0
    // marks an empty slot.
    w->m_Waza[0] = 1;
    w->m_Waza[1] = 0;
    CWarriorInfoDlg d(owner.get(), 0, w->m_Id, &f.wnd);
    d.Create();
    CSoldierInfoDlg soldier(owner.get(), 0, w->m_Id, &f.wnd);
    soldier.Create();
    CMazicInfoDlg mazic(owner.get(), 0, w->m_Id, 1, &f.wnd);
    mazic.Create();
    // The soldier type opened and cancelled by its button.
    auto steps =
        Then(ClickAt(At(d, CWarriorInfoDlg::kStatus)), Inner(d, soldier, ClickAt(At(soldier, 2))));
    EXPECT_EQ(Run(d, Then(steps, RightClick())), 2);
    EXPECT_EQ(d.m_LastResult, 2);
    // Technique 1 opened and cancelled by a right click; the empty second slot opens nothing.
    d.m_LastResult = -1;
    // The field was set to -1 because the soldier dialog has just left 2 there, which would look
    // the same as a technique dialog opened and cancelled.
    steps = Then(ClickAt(At(d, CWarriorInfoDlg::kWaza2)), RightClick());
    EXPECT_EQ(Run(d, steps), 2);
    EXPECT_EQ(d.m_LastResult, -1) << "the empty slot opened nothing";
    steps = Then(ClickAt(At(d, CWarriorInfoDlg::kWaza1)), Inner(d, mazic, RightClick()));
    EXPECT_EQ(Run(d, Then(steps, ClickAt(At(d, 2)))), 2);
    EXPECT_EQ(d.m_LastResult, 2);
    Show(soldier, "soldier_info_dlg");
    Show(mazic, "mazic_info_dlg");
}

TEST_F(InfoDialogs, SoldierMarks) {
    const std::pair<int, std::string_view> marks[] = {
        {-1, "Ｘ"_b5}, {0, "△"_b5}, {1, "○"_b5}, {2, "◎"_b5}, {3, ""}};
    for (const auto& [value, mark] : marks) EXPECT_EQ(CSoldierInfoDlg::Mark(value), mark) << value;
}

TEST_F(InfoDialogs, AWindowClosingInAnInnerDialogClosesTheOuterOne) {
    CArmyInfoDlg d(owner.get(), 0, &f.wnd);
    d.Create();
    // The run below must see nothing but the click and the close posted here.
    f.queue.DiscardInput();
    for (const auto& s : ClickAt(At(d, CArmyInfoDlg::kMemberButton)))
        f.Post(s.message, d.m_X + s.at.x, d.m_Y + s.at.y);
    // The close lies in the queue behind the click, so the warrior dialog's loop is the one that
    // meets it. That dialog returns 0, and the faction dialog must then end with 0 as well instead
    // of waiting for more input.
    f.Post(WM_CLOSE);
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d.m_LastResult, 0);
    EXPECT_EQ(f.wnd.CurrentScene(), owner.get());
    f.queue.DiscardInput();
}

}  // namespace
}  // namespace valdane
