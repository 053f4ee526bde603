/*
 * Formats a campaign date as text.
 */
#include "campaign/calendar.h"

#include <cstdio>

namespace valdane {

std::string CDate::Text() const {
    char buf[32];
    // Two 32-bit ints need at most 24 bytes here.
    std::snprintf(buf, sizeof buf, "%d-%02d", year, month);
    return buf;
}

}  // namespace valdane
