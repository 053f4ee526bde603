#pragma once
// The values the records of a campaign can hold: what the tables give and what the rules can
// make of it. A save file whose records hold anything else was not written by this game (or
// was damaged on the way), and the loader refuses it.
#include <string>

#include "campaign/game_main.h"

namespace valdane {

// The longest campaign a save may record: 100 000 years. Counters that grow with time (health
// from doctors' visits, training, walls) are bounded by the month count; within this many
// months none of them comes near the end of an int.
inline constexpr int kMaxMonthCount = 12 * 100'000;

// The first value of the read records that no campaign of these tables can hold after
// monthCount months (UTF-8, for a person), or an empty string. The live campaign supplies the
// tables: the fields no rule changes must be as they are there, and references must name its
// soldier types, techniques and items.
std::string CheckRecordValues(CGameMain& live, const CCountryList& countries,
                              const CArmyList& armies, const CWarriorList& warriors,
                              int monthCount);

}  // namespace valdane
