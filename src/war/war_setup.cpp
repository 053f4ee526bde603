/*
 * Looks up both factions and the country before it writes anything, then points the campaign at
 * them and rebuilds the war state from its defaults, so nothing of the previous war survives.
 */
#include "war/war_setup.h"

#include "campaign/game_main.h"
#include "war/war_state.h"

namespace valdane {

bool PrepareWar(CGameMain& game, CWarState& war, int playerFaction, int enemyFaction, int countryId,
                bool playerDefends, BattleKind kind) {
    CArmy* player = game.GetArmy(playerFaction);
    CArmy* enemy = game.GetArmy(enemyFaction);
    CCountry* country = game.GetCountry(countryId);
    if (!player || !enemy || !country) return false;
    game.m_TargetCountry = country;
    game.m_TargetArmy = enemy;
    game.m_WarWon = 0;
    game.m_CastleTaken = 0;

    war = CWarState{};
    // SetPlayerFaction also sets the kind to 0, so SetWarKind has to follow it; the other way
    // round, a castle war (1) would start as a field war.
    war.SetPlayerFaction(playerFaction);
    war.SetEnemyFaction(enemyFaction);
    war.SetPlayerDefends(playerDefends ? 1 : 0);
    war.SetWarKind(static_cast<int>(kind));
    for (int slot = 0; slot < CWarState::kListSize; ++slot) {
        war.SetListActive(EWarList::Player, slot, 1);
        war.SetListActive(EWarList::Enemy, slot, 1);
    }
    // 999 stands for no strategist.
    war.m_Advisor = player->m_Strategist != 999 ? player->m_Strategist : player->m_Ruler;
    const CWarrior* advisor = game.GetWarrior(war.m_Advisor);
    war.m_AdvisorStyle = advisor ? advisor->m_Dialogue : 0;
    return true;
}

}  // namespace valdane
