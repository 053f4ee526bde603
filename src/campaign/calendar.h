#pragma once
// The campaign's calendar: a date is a year and a month. The campaign starts in the first
// month of year 997 and counts its months from there (CGameMain::m_MonthCount).
#include <string>

namespace valdane {

struct CDate {
    static constexpr int kFirstYear = 997;

    int year = kFirstYear;
    int month = 1;  // 1..12

    // The date of the month count (counts below 0 fall before the first year, months stay
    // 1..12).
    static constexpr CDate OfMonthCount(int monthCount) {
        int years = monthCount / 12, months = monthCount % 12;
        if (months < 0) years -= 1, months += 12;
        return {kFirstYear + years, months + 1};
    }

    // "997-03": the year and the two-digit month, as the tools print a date.
    std::string Text() const;
};

}  // namespace valdane
