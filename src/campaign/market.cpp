#include "campaign/market.h"

#include "core/random.h"
#include "data/army.h"

namespace valdane {

void CMarket::UpdatePrices() {
    for (double& price : m_Price) {
        if (price == 0.0)
            price = Random(35) / 10.0;
        else
            price = price + Random(40) / 10.0 - 2.0;
        if (price < 0.2) price = 0.2;
        if (price >= 3.0) price = 2.9;
    }
}

std::string CMarket::GoodName(int good) { return valdane::GoodName(good); }

void CMarket::Serialize(CArchive& ar) {
    for (double& price : m_Price) ar.Double(price);
}

}  // namespace valdane
