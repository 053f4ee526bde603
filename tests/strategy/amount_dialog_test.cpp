// The amount dialogs: the quantity range of a trade, stepping within it, the all-button, the
// repetition of a held button on the window's timer, and the troop size with its four digits
// that wrap around, its cap of 1000 and the pool it takes from.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "strategy/amount_dialogs.h"

namespace valdane {
namespace {

// Checks the quantity and troop-size dialogs of a campaign's first faction: their ranges, their
// clicks and the repetition of a held button. Most tests hand a list of clicks to Run, which plays
// the dialog and gives the number it ended with: 1 for OK, 2 for cancel or a right click. The two
// repetition tests use Open, Send, TickAt and Close instead, so that each message and clock value
// is set by hand. Stocks, price and soldiers are written into the game before the dialog that
// reads them is constructed.
class AmountDialogs : public testing::CDialogFixture {
  protected:
    void SetUp() override {
        testing::CDialogFixture::SetUp();
        army = game.GetArmy(0);
        ASSERT_NE(army, nullptr);
        money = army->m_Currency;
        // Takes the good after the money good, wrapping within 0..3 (money good 3 gives good 0),
        // so that the money and the traded stock are different entries of m_Stock.
        good = (money + 1) % 4;
    }
    // The point is relative to the dialog; Send adds the dialog's origin. The button is
    // dereferenced, so the tests call Create or Open before they ask for a point.
    CPoint At(const CStrategyDlg& d, int id) const { return Middle(d.Button(id)->m_Rect); }
    // The dialog as the current scene, driven message by message with the clock in hand.
    void Open(CStrategyDlg& d) {
        ASSERT_TRUE(d.Create());
        // The ticks are the test's own, one per TickAt.
        f.queue.KillTimer(1);
        // The window is handed the address of a dialog on the test's stack, so a test that opens
        // one ends with Close.
        f.wnd.PushModal(&d);
        d.Draw();
    }
    void Close(CStrategyDlg& d) { f.wnd.PopModal(&d); }
    void Send(CStrategyDlg& d, unsigned message, CPoint p) {
        f.Post(message, d.m_X + p.x, d.m_Y + p.y);
        f.DispatchAll();
    }
    void TickAt(std::uint32_t ms) {
        f.clock.Set(ms);
        f.Post(WM_TIMER, 0, 0, 1);
        f.DispatchAll();
    }

    CArmy* army = nullptr;
    int money = 0, good = 0;
};

TEST_F(AmountDialogs, TheQuantityRangeComesFromStocksMoneyAndPrice) {
    struct Case {
        const char* what;
        int mode, money, stock;
        double price;
        int maximum;
    };
    // Buying is limited both by the whole units the money pays for and by the room up to 999: 100
    // / 1.5 gives 66, while 500 / 0.5 would give 1000 but a stock of 990 leaves 9. A price of zero
    // and a stock above 999 both give 0.
    const Case cases[] = {
        {"selling: the stock", CSelectQuantityDlg::kSell, 100, 37, 1.5, 37},
        {"selling nothing", CSelectQuantityDlg::kSell, 100, 0, 1.5, 0},
        {"buying: what the money pays for", CSelectQuantityDlg::kBuy, 100, 0, 1.5, 66},
        {"buying: room left in the stock", CSelectQuantityDlg::kBuy, 500, 990, 0.5, 9},
        {"buying: at most 999", CSelectQuantityDlg::kBuy, 999, 0, 0.2, 999},
        {"buying with less than one unit's price", CSelectQuantityDlg::kBuy, 1, 0, 2.5, 0},
        {"buying without a price", CSelectQuantityDlg::kBuy, 500, 0, 0.0, 0},
        {"a stock above the cap", CSelectQuantityDlg::kBuy, 500, 1200, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        army->m_Stock[money] = c.money;
        army->m_Stock[good] = c.stock;
        game.m_Market.m_Price[good] = c.price;
        CSelectQuantityDlg d(owner.get(), 0, c.mode, good, &f.wnd);
        EXPECT_EQ(d.Minimum(), 1);
        EXPECT_EQ(d.Maximum(), c.maximum);
        // The value starts at 1 even where the maximum is 0, so the value alone does not tell that
        // a trade is possible.
        EXPECT_EQ(d.Value(), 1);
    }
}

TEST_F(AmountDialogs, TheQuantityStepsWithinItsRange) {
    army->m_Stock[good] = 3;
    CSelectQuantityDlg d(owner.get(), 0, CSelectQuantityDlg::kSell, good, &f.wnd);
    d.Create();
    using S = std::vector<testing::CStep>;
    S steps;
    // From 1, two clicks reach the stock of 3 and the other three change nothing.
    for (int i = 0; i < 5; ++i) steps = Then(steps, ClickAt(At(d, CSelectQuantityDlg::kUp)));
    steps = Then(steps, ClickAt(At(d, 1)));
    EXPECT_EQ(Run(d, steps), 1);
    EXPECT_EQ(d.Value(), 3) << "up stops at the stock";
    Shot("select_quantity_dlg", true);

    CSelectQuantityDlg down(owner.get(), 0, CSelectQuantityDlg::kSell, good, &f.wnd);
    down.Create();
    // The all-button sets 3; of the five clicks on down, two reach 1 and three are spent at the
    // lower end.
    S back = Then(ClickAt(At(down, CSelectQuantityDlg::kAll)),
                  ClickAt(At(down, CSelectQuantityDlg::kDown)));
    for (int i = 0; i < 4; ++i) back = Then(back, ClickAt(At(down, CSelectQuantityDlg::kDown)));
    EXPECT_EQ(Run(down, Then(back, RightClick())), 2);
    EXPECT_EQ(down.Value(), 1) << "all, then down stops at 1";

    CSelectQuantityDlg all(owner.get(), 0, CSelectQuantityDlg::kSell, good, &f.wnd);
    all.Create();
    EXPECT_EQ(Run(all, Then(ClickAt(At(all, CSelectQuantityDlg::kAll)), ClickAt(At(all, 1)))), 1);
    EXPECT_EQ(all.Value(), 3);
    EXPECT_EQ(Run(all, ClickAt(At(all, 2))), 2);
}

TEST_F(AmountDialogs, NothingToTradeCannotBeConfirmed) {
    // Less money than one unit costs: the range is 1..0, and OK refuses the start value 1.
    army->m_Stock[money] = 1;
    army->m_Stock[good] = 0;
    game.m_Market.m_Price[good] = 2.5;
    CSelectQuantityDlg d(owner.get(), 0, CSelectQuantityDlg::kBuy, good, &f.wnd);
    d.Create();
    // The right click is needed to end the dialog after the refused OK. Had OK been accepted, the
    // run would have ended with 1 instead of 2.
    EXPECT_EQ(Run(d, Then(ClickAt(At(d, 1)), RightClick())), 2);
    EXPECT_EQ(d.Value(), 1);
}

TEST_F(AmountDialogs, AHeldButtonRepeatsAfterItsDelayUntilReleased) {
    army->m_Stock[good] = 50;
    CSelectQuantityDlg d(owner.get(), 0, CSelectQuantityDlg::kSell, good, &f.wnd);
    Open(d);
    CPoint up = At(d, CSelectQuantityDlg::kUp);
    std::uint32_t t0 = f.clock.Millis();
    Send(d, WM_LBUTTONDOWN, up);
    EXPECT_EQ(d.Value(), 2) << "the press steps once";
    TickAt(t0 + 600);
    EXPECT_EQ(d.Value(), 2) << "no repetition before 700 ms";
    // The ticks at 700 and 800 ms add one step each, from 2 to 4.
    TickAt(t0 + 700);
    TickAt(t0 + 800);
    EXPECT_EQ(d.Value(), 4);
    // Moved off the button: it is not pressed, nothing repeats; back on, it goes on.
    Send(d, WM_MOUSEMOVE, {5, 5});
    TickAt(t0 + 900);
    EXPECT_EQ(d.Value(), 4);
    Send(d, WM_MOUSEMOVE, up);
    TickAt(t0 + 1000);
    EXPECT_EQ(d.Value(), 5);
    Send(d, WM_LBUTTONUP, up);
    TickAt(t0 + 1100);
    EXPECT_EQ(d.Value(), 5) << "released: no more steps";
    Close(d);
}

TEST_F(AmountDialogs, TheTroopSizeKeepsToItsPoolAndToAThousand) {
    CWarrior* w = game.GetWarrior(army->m_Members[0]);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* what;
        int soldiers, pool;
        std::vector<int> presses;  // button ids
        int troop, remaining;
    };
    using D = CSelectSoldierNumDlg;
    // In each row troop and remaining pool keep their sum: 259 + 400 = 250 + 409, since the nine
    // soldiers dropped by the wrap go back to the pool. The cap works the same way: 300 rises to
    // 1000, which takes 700 of 5000 and leaves 4300.
    const Case cases[] = {
        {"a hundred more", 250, 400, {D::UpId(1)}, 350, 300},
        {"the ones wrap around without carrying", 259, 400, {D::UpId(3)}, 250, 409},
        {"a digit below zero wraps to nine", 200, 900, {D::DownId(3)}, 209, 891},
        {"all: the whole pool", 300, 200, {D::kAll}, 500, 0},
        {"all: at most 1000", 300, 5000, {D::kAll}, 1000, 4300},
        {"thousands above 1000", 500, 5000, {D::UpId(0)}, 1000, 4500},
        {"no pool: no growth", 300, 0, {D::UpId(1), D::UpId(2)}, 300, 0},
        {"giving soldiers back", 300, 0, {D::DownId(1)}, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor takes the troop from the warrior, so his soldiers are set first.
        w->m_Soldiers = c.soldiers;
        D d(owner.get(), w->m_Id, c.pool, &f.wnd);
        EXPECT_EQ(d.m_Troop, c.soldiers);
        EXPECT_EQ(d.m_Remaining, c.pool);
        d.Create();
        std::vector<testing::CStep> steps;
        for (int id : c.presses) steps = Then(steps, ClickAt(At(d, id)));
        EXPECT_EQ(Run(d, Then(steps, ClickAt(At(d, 1)))), 1);
        EXPECT_EQ(d.m_Troop, c.troop);
        EXPECT_EQ(d.m_Remaining, c.remaining);
        // Puts the four digits back together, thousands first, so 250 needs 0, 2, 5, 0. It would
        // show a troop that was capped while its digits were not.
        EXPECT_EQ(d.m_Digits[0] * 1000 + d.m_Digits[1] * 100 + d.m_Digits[2] * 10 + d.m_Digits[3],
                  c.troop)
            << "the digits show the troop";
    }
    w->m_Soldiers = 480;
    D shown(owner.get(), w->m_Id, 1200, &f.wnd);
    Show(shown, "select_soldier_num_dlg");
    D cancelled(owner.get(), w->m_Id, 100, &f.wnd);
    cancelled.Create();
    EXPECT_EQ(Run(cancelled, ClickAt(At(cancelled, 2))), 2);
}

TEST_F(AmountDialogs, AHeldDigitRepeatsAfterHalfASecond) {
    CWarrior* w = game.GetWarrior(army->m_Members[0]);
    w->m_Soldiers = 100;
    CSelectSoldierNumDlg d(owner.get(), w->m_Id, 900, &f.wnd);
    Open(d);
    CPoint up = At(d, CSelectSoldierNumDlg::UpId(2));
    std::uint32_t t0 = f.clock.Millis();
    Send(d, WM_LBUTTONDOWN, up);
    EXPECT_EQ(d.m_Troop, 110);
    TickAt(t0 + 400);
    EXPECT_EQ(d.m_Troop, 110);
    // The button belongs to the tens, so the press made 110 of 100, and the ticks at 500 and 600
    // ms add ten each. The pool of 900 is too large to limit this.
    TickAt(t0 + 500);
    TickAt(t0 + 600);
    EXPECT_EQ(d.m_Troop, 130);
    Send(d, WM_LBUTTONUP, up);
    TickAt(t0 + 700);
    EXPECT_EQ(d.m_Troop, 130);
    Close(d);
}

}  // namespace
}  // namespace valdane
