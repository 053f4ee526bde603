#pragma once
// The promises the campaign rules keep, checked by the simulator after every faction turn and
// by the loader before a save file may replace the campaign.
#include <string>

#include "campaign/game_main.h"

namespace valdane {

// The first broken promise (UTF-8, for a person), or an empty string. afterYearTurn adds the
// stock bounds that hold right after the countries paid their production.
std::string CheckCampaignInvariants(CCountryList& countries, CArmyList& armies,
                                    CWarriorList& warriors, bool afterYearTurn);
std::string CheckCampaignInvariants(CGameMain& g, bool afterYearTurn);

}  // namespace valdane
