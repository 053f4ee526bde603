/*
 * Moves the market's prices and carries out the player's trades. Sell and Buy take the agent, good
 * and amount from the CGameMain fields, which must be set beforehand, and change the faction's
 * stock in place. Each makes one bargaining roll, settles the amounts, and returns the lines to be
 * spoken. If CanTrade refuses, the list is empty and nothing has changed.
 */
#include "campaign/market.h"

#include <algorithm>
#include <cmath>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"
#include "core/saturate.h"
#include "data/army.h"

namespace valdane {

void CMarket::UpdatePrices() {
    for (double& price : m_Price) {
        // Zero means no price has been drawn yet. The floor of 0.2 keeps a drawn price from
        // reaching zero, so later calls always move it by a step from -2.0 upwards.
        if (price == 0.0)
            price = Random(35) / 10.0;
        else
            price = price + Random(40) / 10.0 - 2.0;
        if (price < 0.2) price = 0.2;
        // A price of 2.5 with a draw of 30 gives 2.5 + 3.0 - 2.0 = 3.5 and is stored as 2.9.
        if (price >= 3.0) price = 2.9;
    }
}

// Without the qualifier the name would mean this member, which would then call itself without end.
std::string CMarket::GoodName(int good) { return valdane::GoodName(good); }

// Returns 0 or a negative penalty. Intellect 7, charm 4 and a roll of 1 give 1 + 3 + 0 + 1 = 5, so
// -1. With both abilities at 5 or more the sum reaches 6 before the roll and there is no penalty.
// The roll is new on each call, so callers keep the result.
int CMarket::Negotiation(const CWarrior* w) {
    if (!w) return 0;
    int v = w->m_Intellect / 5 + 3 + (w->m_Charm / 5) * 2 + Random(11);
    return v < 6 ? v - 6 : 0;
}

namespace {

// The merchant's complaint after a poor bargain, then the agent's own line.
void PoorBargain(CGameMain& g, CWarrior* agent, std::vector<CSpokenLine>& lines) {
    lines.push_back({g.GetWarrior(CWarrior::kMerchant),
                     Format("%s•••近來行情很差•••\n還是敬而遠之吧！"_b5, agent->m_Name)});
    lines.push_back({agent, g.SituationLine(agent, 0, 12)});
}

// A trade needs an agent, the player's faction, and a good and a currency among the four.
bool CanTrade(CGameMain& g) {
    CArmy* army = g.PlayerArmy();
    return g.m_Agent && army && g.m_TradeGood >= 0 && g.m_TradeGood < 4 && army->m_Currency >= 0 &&
           army->m_Currency < 4;
}

void FinishTrade(CGameMain& g, CWarrior* agent) {
    agent->m_GrowLoyalty = AddSaturated(agent->m_GrowLoyalty, 1);
    // The month flag is indexed by the agent's slot in the faction, so it is cleared only if the
    // agent still holds one.
    if (CArmy* player = g.PlayerArmy())
        if (int slot = player->SlotOf(agent->m_Id); slot >= 0) g.m_MonthFlags[slot] = 0;
}

}  // namespace

std::vector<CSpokenLine> CMarket::Sell(CGameMain& g) {
    std::vector<CSpokenLine> lines;
    if (!CanTrade(g)) return lines;
    CWarrior* agent = g.m_Agent;
    CArmy* army = g.PlayerArmy();
    int good = g.m_TradeGood;
    int& stock = army->m_Stock[good];
    int& money = army->m_Stock[army->m_Currency];
    int bonus = Negotiation(agent);
    int revenue =
        std::max(AddSaturated(DoubleToIntSaturated(Price(good) * g.m_TradeAmount), bonus), 0);
    if (AddSaturated(money, revenue) > 999) {
        revenue = std::max(999 - money, 0);  // a purse already over the cap gains nothing
        // The amount is cut to fit the capped revenue. With 990 in the purse, a price of 1.5 and 8
        // units, the revenue of 12 drops to 9 and the amount becomes 9 / 1.5 + 1 = 7.
        g.m_TradeAmount = Price(good) > 0.0 ? static_cast<int>(revenue / Price(good) + 1.0) : 0;
    }
    if (g.m_TradeAmount != 0) {
        // Widening before the minus sign keeps the negation from overflowing an int.
        stock = AddSaturated(stock, -static_cast<long long>(g.m_TradeAmount));
        money = AddSaturated(money, revenue);
    }
    if (g.m_TradeAmount == 0) {
        lines.push_back({agent, g.SituationLine(agent, 0, 11)});
    } else {
        if (bonus < 0) PoorBargain(g, agent, lines);
        lines.push_back({agent, Format("%s賣了%s、獲得%s 數量：%d"_b5, agent->m_Name,
                                       GoodName(good), army->CurrencyName(), revenue)});
    }
    FinishTrade(g, agent);
    return lines;
}

std::vector<CSpokenLine> CMarket::Buy(CGameMain& g) {
    std::vector<CSpokenLine> lines;
    if (!CanTrade(g)) return lines;
    CWarrior* agent = g.m_Agent;
    CArmy* army = g.PlayerArmy();
    int good = g.m_TradeGood;
    int& stock = army->m_Stock[good];
    int& money = army->m_Stock[army->m_Currency];
    // The penalty changes sign here and becomes a surcharge on the bill.
    int bonus = -Negotiation(agent);
    int cost = 0;
    if (g.m_TradeAmount >= 0) {
        // The amount is trimmed before the cost is worked out, so only units that fit are billed:
        // with 995 in stock, an order of 10 becomes 4.
        if (AddSaturated(stock, g.m_TradeAmount) > 999) g.m_TradeAmount = 999 - stock;
        stock = AddSaturated(stock, g.m_TradeAmount);
        cost = AddSaturated(DoubleToIntSaturated(std::ceil(Price(good) * g.m_TradeAmount)), bonus);
        if (cost > stock) cost = stock;  // kept: the bill never exceeds the new stock
        cost = std::max(cost, 1);
        money = std::max(AddSaturated(money, -static_cast<long long>(cost)), 0);
    }
    if (g.m_TradeAmount == 0) {
        lines.push_back({agent, g.SituationLine(agent, 0, 11)});
    } else {
        if (bonus > 0) PoorBargain(g, agent, lines);
        lines.push_back(
            {agent, Format("%s付了%s 數量：%d、獲得%s 數量：%d。"_b5, agent->m_Name,
                           army->CurrencyName(), cost, GoodName(good), g.m_TradeAmount)});
    }
    FinishTrade(g, agent);
    return lines;
}

void CMarket::Serialize(CArchive& ar) {
    // The array order fixes the order of the prices in the archive.
    for (double& price : m_Price) ar.Double(price);
}

}  // namespace valdane
