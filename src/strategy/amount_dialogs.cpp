/*
 * Lets the player set a number within limits that depend on the campaign: an amount of a good, or
 * a troop size made of four digits. A press on an arrow steps once in OnButtonDown and stores the
 * button in m_Repeat; OnTimer repeats the step after a delay, and OnLButtonUp ends it. The other
 * buttons act through OnButton. Each change is limited first and drawn afterwards, so the screen
 * shows the value that OK will return.
 */
#include "strategy/amount_dialogs.h"

#include <algorithm>
#include <cmath>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"
#include "data/resource_names.h"
#include "present/main_wnd.h"

namespace valdane {

namespace {

constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// The most of one good a faction may have in stock; it limits purchases but not sales.
constexpr int kStockCap = 999;

// The areas of the quantity dialog.
constexpr CRect kQuantityTitle{34, 16, 151, 37};
constexpr CRect kQuantityRange{19, 44, 168, 62};
constexpr CRect kQuantityValue{34, 76, 134, 96};
// Serves both as the area of the all-button and as the place of its label, so the two move
// together.
constexpr CRect kQuantityAll{8, 108, 177, 132};

// The areas of the troop-size dialog.
constexpr CRect kTroopTitle{20, 12, 240, 36};
constexpr CRect kTroopLabel{20, 44, 120, 64};
constexpr CRect kRemainingLabel{130, 44, 240, 64};
constexpr CRect kTroopNumber{20, 130, 120, 150};
constexpr CRect kRemainingNumber{130, 130, 240, 150};
constexpr CRect kTroopAll{46, 156, 215, 180};
// Digits stand 34 pixels apart: digit 0 starts at x = 68 and digit 3 at 68 + 102 = 170. The arrows
// start 4 pixels further right, above and below their digit.
CRect DigitRect(int d) { return CRect::FromSize(68 + 34 * d, 84, 24, 28); }
CRect DigitUpRect(int d) { return CRect::FromSize(72 + 34 * d, 72, 16, 8); }
CRect DigitDownRect(int d) { return CRect::FromSize(72 + 34 * d, 116, 16, 8); }

bool Held(const CDrawnButton* b) { return b && b->m_Captured && b->m_Pressed; }

}  // namespace

// ---- the quantity of a good

CSelectQuantityDlg::CSelectQuantityDlg(CScene* owner, int faction, int mode, int good,
                                       CMainWnd* wnd)
    : CStrategyDlg(owner, wnd), m_Faction(faction), m_Mode(mode), m_Good(good) {}

bool CSelectQuantityDlg::Create() {
    if (!Begin(res::kSelectQuantityDlg)) return false;
    AddButton("ok", {20, 138, 89, 156}, 1);
    AddButton("cancel", {98, 138, 167, 156}, 2);
    AddButton("up", {151, 73, 167, 81}, kUp);
    AddButton("down", {151, 93, 167, 101}, kDown);
    AddButton("set", kQuantityAll, kAll);
    m_Repeat = 0;
    return true;
}

// Returns 0 when nothing can be traded, which is below Minimum and so blocks OK. When buying, both
// money and storage count: 5000 money at a price of 12.5 pays for 400, but with 700 already in
// stock only 999 - 700 = 299 are allowed.
int CSelectQuantityDlg::Maximum() const {
    CArmy* army = m_Game ? m_Game->GetArmy(m_Faction) : nullptr;
    if (!army || m_Good < 0 || m_Good >= 4) return 0;
    if (m_Mode == kSell) return std::max(0, army->m_Stock[m_Good]);
    double price = m_Game->m_Market.Price(m_Good);
    // A good without a price cannot be bought at all.
    if (!(price > 0.0)) return 0;
    double affordable = std::floor(army->CurrencyAmount() / price);
    // The cap is compared as a double before the cast, because a very low price can give a
    // quotient too large for an int.
    int most = affordable >= kStockCap ? kStockCap : static_cast<int>(std::max(0.0, affordable));
    most = std::min(most, kStockCap - army->m_Stock[m_Good]);
    return std::clamp(most, 0, kStockCap);
}

void CSelectQuantityDlg::Step(int delta) {
    int v = m_Value + delta;
    // The lower limit is applied last and wins: with a maximum of 0 the value stays 1, and
    // OnButton refuses to confirm it.
    v = std::min(v, Maximum());
    v = std::max(v, Minimum());
    if (v == m_Value) return;
    m_Value = v;
    RedrawValue();
}

void CSelectQuantityDlg::DrawValue(CSurface& back) {
    Outlined(back, Format("%s   %d", GoodName(m_Good), m_Value), kQuantityValue, kCentred);
}

void CSelectQuantityDlg::RedrawValue() {
    CSurface* back = GetBackSurface();
    if (!back) return;
    // Puts the background back first, or the new number would be drawn over the old one.
    Restore(*back, kQuantityValue);
    DrawValue(*back);
    PresentRect(kQuantityValue);
}

void CSelectQuantityDlg::DrawContent(CSurface& back) {
    bool sell = m_Mode == kSell;
    Tagged(back, Format(sell ? "<DEC680>%s   賣出"_b5 : "<DEC680>%s   買入"_b5, GoodName(m_Good)),
           kQuantityTitle, kCentred);
    Tagged(back, Format("<DEC680>( %d  ～ %d )"_b5, Minimum(), Maximum()), kQuantityRange,
           kCentred);
    DrawValue(back);
}

void CSelectQuantityDlg::DrawLabels(CSurface& back) {
    Outlined(back, m_Mode == kSell ? "全部賣出"_b5 : "全部買入"_b5, kQuantityAll, kCentred);
    PresentRect(kQuantityAll);
}

void CSelectQuantityDlg::OnButtonDown(int id) {
    if (id != kUp && id != kDown) return;
    // The first step comes with the press itself, so a short click changes the value by exactly
    // one.
    Step(id == kUp ? 1 : -1);
    m_Repeat = id;
    m_PressTime = TickCount();
}

void CSelectQuantityDlg::OnButton(int id) {
    if (id == kAll) {
        // Nothing to trade leaves the value where it is.
        if (Maximum() >= Minimum() && m_Value != Maximum()) {
            m_Value = Maximum();
            RedrawValue();
        }
    } else if (id == 1) {
        // Only an amount inside the range can be traded: with nothing to sell or no money
        // for one unit there is nothing to confirm.
        if (m_Value >= Minimum() && m_Value <= Maximum()) EndDialog(1);
    } else if (id == 2) {
        EndDialog(2);
    }
}

int CSelectQuantityDlg::OnLButtonUp(int x, int y) {
    m_Repeat = 0;
    return CStrategyDlg::OnLButtonUp(x, y);
}

int CSelectQuantityDlg::OnTimer(unsigned) {
    if (!m_Repeat) return 0;
    // m_Repeat is kept while the button is not held down, so the repeat pauses here and can go on
    // until the mouse button is released.
    if (!Held(Button(m_Repeat))) return 0;
    if (TickCount() - m_PressTime >= kRepeatDelay) Step(m_Repeat == kUp ? 1 : -1);
    return 0;
}

// ---- the troop size

CSelectSoldierNumDlg::CSelectSoldierNumDlg(CScene* owner, int warrior, int pool, CMainWnd* wnd)
    : CStrategyDlg(owner, wnd), m_Warrior(warrior) {
    const CWarrior* w = m_Game ? m_Game->GetWarrior(warrior) : nullptr;
    int soldiers = w ? std::max(0, w->m_Soldiers) : 0;
    pool = std::max(0, pool);
    m_Total = pool + soldiers;
    m_Troop = soldiers;
    m_Remaining = pool;
    SetDigits(m_Troop);
}

bool CSelectSoldierNumDlg::Create() {
    if (!Begin(res::kSelectSoldierNumDlg)) return false;
    for (int d = 0; d < 4; ++d) {
        AddButton("up", DigitUpRect(d), UpId(d));
        AddButton("down", DigitDownRect(d), DownId(d));
    }
    AddButton("set", kTroopAll, kAll);
    AddButton("ok", {40, 186, 109, 204}, 1);
    AddButton("cancel", {151, 186, 220, 204}, 2);
    m_Repeat = 0;
    return true;
}

void CSelectSoldierNumDlg::SetDigits(int value) {
    value = std::clamp(value, 0, 9999);
    m_Digits[0] = value / 1000;
    m_Digits[1] = value / 100 % 10;
    m_Digits[2] = value / 10 % 10;
    m_Digits[3] = value % 10;
}

// Afterwards m_Troop + m_Remaining equals m_Total again. The fixed limit is applied before the
// total, as the smaller of the two must win: with a total of 750, digits reading 1950 give first
// 1000, then a remainder of -250, and so a troop of 750 with 0 left.
void CSelectSoldierNumDlg::Check() {
    m_Troop = m_Digits[0] * 1000 + m_Digits[1] * 100 + m_Digits[2] * 10 + m_Digits[3];
    if (m_Troop > kMaxTroop) {
        m_Troop = kMaxTroop;
        SetDigits(m_Troop);
    }
    m_Remaining = m_Total - m_Troop;
    if (m_Remaining < 0) {
        m_Remaining = 0;
        m_Troop = m_Total;
        SetDigits(m_Troop);
    }
}

void CSelectSoldierNumDlg::Press(int id) {
    if (id == kAll) {
        // Four digits hold no more than 9999; Check then cuts the value further. A total of 2500
        // ends as a troop of 1000 with 1500 remaining.
        SetDigits(std::min(m_Total, 9999));
    } else {
        for (int d = 0; d < 4; ++d) {
            if (id == UpId(d)) m_Digits[d] = (m_Digits[d] + 1) % 10;
            // Adding 9 modulo 10 steps down by one without a negative value: 5 becomes 4 and 0
            // becomes 9.
            if (id == DownId(d)) m_Digits[d] = (m_Digits[d] + 9) % 10;
        }
    }
    Check();
    RedrawNumbers();
}

void CSelectSoldierNumDlg::DrawNumbers(CSurface& back) {
    Tagged(back, Format("<DEC680>%d", m_Troop), kTroopNumber, kCentred);
    Tagged(back, Format("<DEC680>%d", m_Remaining), kRemainingNumber, kCentred);
    for (int d = 0; d < 4; ++d) Outlined(back, Format("%d", m_Digits[d]), DigitRect(d), kCentred);
}

void CSelectSoldierNumDlg::RedrawNumbers() {
    CSurface* back = GetBackSurface();
    if (!back) return;
    Restore(*back, kTroopNumber);
    Restore(*back, kRemainingNumber);
    for (int d = 0; d < 4; ++d) Restore(*back, DigitRect(d));
    DrawNumbers(*back);
    // One rectangle spans the digits and both numbers below them, so a single call shows all that
    // was restored.
    PresentRect({20, 84, 240, 150});
}

void CSelectSoldierNumDlg::DrawContent(CSurface& back) {
    Tagged(back, "<DEC680>徵兵"_b5, kTroopTitle, kCentred);
    Tagged(back, "<DEC680>擁有兵力"_b5, kTroopLabel, kCentred);
    Tagged(back, "<DEC680>剩餘兵力"_b5, kRemainingLabel, kCentred);
    DrawNumbers(back);
}

void CSelectSoldierNumDlg::DrawLabels(CSurface& back) {
    Tagged(back, "<DEC680>補充全部剩餘兵力"_b5, kTroopAll, kCentred);
    PresentRect(kTroopAll);
}

void CSelectSoldierNumDlg::OnButtonDown(int id) {
    // These three wait for OnButton; only the arrows act on the press and repeat.
    if (id == 1 || id == 2 || id == kAll) return;
    Press(id);
    m_Repeat = id;
    m_PressTime = TickCount();
}

int CSelectSoldierNumDlg::OnLButtonUp(int x, int y) {
    m_Repeat = 0;
    return CStrategyDlg::OnLButtonUp(x, y);
}

void CSelectSoldierNumDlg::OnButton(int id) {
    if (id == kAll)
        Press(kAll);
    else
        CStrategyDlg::OnButton(id);
}

int CSelectSoldierNumDlg::OnTimer(unsigned) {
    if (!m_Repeat || !Held(Button(m_Repeat))) return 0;
    // After the delay each timer tick is one more press, so the window's timer interval sets the
    // pace.
    if (TickCount() - m_PressTime >= kRepeatDelay) Press(m_Repeat);
    return 0;
}

}  // namespace valdane
