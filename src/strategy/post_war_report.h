#pragma once
// What the map reports when it comes back from a war, and what the war's outcome changes:
// a country that fell or was taken changes hands, a faction that lost its last country is
// destroyed and its members wait in its slots for the captive handling.
#include "campaign/game_main.h"

namespace valdane {

struct CPostWarReport {
    bool captives = false;      // the captive handling of m_TargetArmy is due
    bool playerRuined = false;  // the player holds no country any more
};

// Queues the messenger's report of the war about m_TargetCountry against m_TargetArmy into
// m_NewsQueue (m_WarWon, m_CastleTaken) and applies the change of ownership.
CPostWarReport BuildPostWarReport(CGameMain& game);

// The warrior who brings war reports to a ruler: record 250 + his soldier type.
CWarrior* Messenger(CGameMain& game, const CWarrior* ruler);

}  // namespace valdane
