/*
 * Reports a campaign month once when it differs from the last one seen, starting from the month at
 * construction, which is itself not checked.
 */
#include "app/month_check.h"

#include "campaign/game_main.h"
#include "campaign/invariants.h"

namespace valdane {

CMonthCheck::CMonthCheck(CGameMain& game) : m_Game(game), m_SeenMonth(game.m_MonthCount) {}

CMonthCheck::CResult CMonthCheck::Look() {
    CResult r;
    int month = m_Game.m_MonthCount;
    if (month == m_SeenMonth) return r;
    // Going from 23 to 24 is a year turn; jumping from 20 to 24 is not.
    bool yearTurn = month == m_SeenMonth + 1 && month % 12 == 0;
    m_SeenMonth = month;
    r.changed = true;
    r.date = m_Game.Date().Text();
    r.broken = CheckCampaignInvariants(m_Game, yearTurn);
    return r;
}

}  // namespace valdane
