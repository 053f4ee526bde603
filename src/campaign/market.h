#pragma once
// The market: a price for each of the four goods, drifting every month.
#include <string>
#include <vector>

#include "core/archive.h"

namespace valdane {

class CGameMain;
class CWarrior;

// A line spoken in the message panel.
struct CSpokenLine {
    CWarrior* speaker = nullptr;
    std::string text;
};

class CMarket {
  public:
    // The monthly drift: an unset price (0.0) is drawn afresh, any other moves by
    // Random(40) / 10 - 2; the result is kept within 0.2..2.9.
    void UpdatePrices();
    double Price(int good) const { return good >= 0 && good < 4 ? m_Price[good] : 0.0; }
    static std::string GoodName(int good);
    // The bargaining result of the warrior who trades: -3..0.
    static int Negotiation(const CWarrior* w);
    // The player's trades with the merchant, using m_Agent, m_TradeGood and m_TradeAmount;
    // they return the lines to show, in order.
    std::vector<CSpokenLine> Sell(CGameMain& game);
    std::vector<CSpokenLine> Buy(CGameMain& game);
    void Serialize(CArchive& ar);

    int m_Spare = 0;  // not used, not saved
    double m_Price[4] = {0.0, 0.0, 0.0, 0.0};
};

}  // namespace valdane
