#pragma once
// Starting a war between the player's faction and another over a country: the set-up calls
// the map screen and the story battles make before they enter the war scene.
#include "battle/battle_state.h"

namespace valdane {

class CGameMain;
class CWarState;

// Fills war for a new war: the factions, who invaded, the kind of its engagements, both
// front lines empty and every place active (the war scene fills them from the factions'
// members on entry), no siege, no reinforcement, the advisor (the player faction's
// strategist, else its ruler) and his dialogue style; the campaign's m_TargetCountry and
// m_TargetArmy become the battle country and the opposing faction. False (nothing changed)
// when a faction or the country does not exist.
bool PrepareWar(CGameMain& game, CWarState& war, int playerFaction, int enemyFaction, int countryId,
                bool playerDefends, BattleKind kind);

}  // namespace valdane
