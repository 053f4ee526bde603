#pragma once
// CMonthCheck: the campaign's promises (campaign/invariants.h) checked at every change of
// month of a running game, for --check-months. The program calls Look() whenever the
// campaign may have moved on (every scene change, every dialog's end, every idle moment);
// it does the work only when the month differs from the one it saw last.
#include <string>

namespace valdane {

class CGameMain;

class CMonthCheck {
  public:
    explicit CMonthCheck(CGameMain& game);

    struct CResult {
        bool changed = false;  // the month is another than at the last look
        std::string date;      // the campaign's date then ("997-05")
        std::string broken;    // the first broken promise, empty when all hold
    };
    // Looks at the campaign now. A month that follows the one seen last and opens a year is
    // checked with the stock bounds of the year turn too (its production was just paid);
    // any other change (a save loaded, a new campaign) only with the promises that hold at
    // every moment.
    CResult Look();

  private:
    CGameMain& m_Game;
    int m_SeenMonth;
};

}  // namespace valdane
