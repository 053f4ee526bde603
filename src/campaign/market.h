#pragma once
// The market: a price for each of the four goods, drifting every month.
#include <string>

#include "core/archive.h"

namespace valdane {

class CMarket {
public:
    // The monthly drift: an unset price (0.0) is drawn afresh, any other moves by
    // Random(40) / 10 - 2; the result is kept within 0.2..2.9.
    void UpdatePrices();
    double Price(int good) const { return good >= 0 && good < 4 ? m_Price[good] : 0.0; }
    static std::string GoodName(int good);
    void Serialize(CArchive& ar);

    int m_Spare = 0;  // not used, not saved
    double m_Price[4] = {0.0, 0.0, 0.0, 0.0};
};

}  // namespace valdane
