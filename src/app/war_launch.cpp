/*
 * Validates the ids of a requested war, prepares that war and prints its state as text. StartWar
 * runs WarLaunchProblem first, then chooses the player's faction and fills the shared TheWar()
 * through PrepareWar. WarSummary reads its data from two places: the front lines, walls and sides
 * from the war state passed in, and the result, troops and faction strength from the campaign. It
 * can be called before the war is over, with finished false.
 */
#include "app/war_launch.h"

#include "campaign/game_main.h"
#include "war/war_setup.h"
#include "war/war_state.h"

namespace valdane {

namespace {

const char* KindName(BattleKind kind) {
    switch (kind) {
        case BattleKind::FieldBattle:
            return "field";
        case BattleKind::CastleAssault:
            return "castle";
        case BattleKind::DragonBattle:
            return "dragon";
    }
    // Reached only by a value outside the three named kinds.
    return "?";
}

// "id:troops" of each place of a front line, "-" for an empty one.
std::string FrontLine(CGameMain& game, const CWarState& war, EWarList list) {
    // Each place begins with its own space, so the caller can add the result straight after a
    // label. A line may read " 12:300 - 7:0:out", where the last fighter's entry is no longer
    // active.
    std::string out;
    for (const CWarEntry& e : war.List(list)) {
        out += ' ';
        // 999 marks an empty place and must be tested before the lookup, or it would be printed as
        // a warrior's id.
        if (e.warrior == 999) {
            out += '-';
            continue;
        }
        const CWarrior* w = game.GetWarrior(e.warrior);
        // The warrior's own soldiers are preferred; the entry's troops stand in when the id has no
        // warrior.
        out += std::to_string(e.warrior) + ":" + std::to_string(w ? w->m_Soldiers : e.troops);
        if (!e.active) out += ":out";
    }
    return out;
}

}  // namespace

std::string WarLaunchProblem(CGameMain& game, const CWarLaunch& war) {
    CArmy* player = game.GetArmy(war.player);
    if (war.player < 0 || war.player >= CArmy::kCompeting || !player)
        return "there is no faction " + std::to_string(war.player) + " for the player (0.." +
               std::to_string(CArmy::kCompeting - 1) + ")";
    // The enemy needs only to exist, with no upper bound of forty, so the special opponents are
    // accepted.
    if (!game.GetArmy(war.enemy)) return "there is no faction " + std::to_string(war.enemy);
    if (war.enemy == war.player) return "the player cannot fight his own faction";
    CCountry* country = game.GetCountry(war.country);
    if (!country) return "there is no country " + std::to_string(war.country);
    // The factions beyond the forty competing ones (the special opponents, the dragons) own no
    // land and may fight over any country.
    if (war.enemy < CArmy::kCompeting) {
        // The attacked side must own the country. With player 3 and enemy 5, the owner must be 5,
        // or 3 when the player defends.
        int defender = war.defend ? war.player : war.enemy;
        if (country->m_Owner != defender)
            return "country " + std::to_string(war.country) + " belongs to faction " +
                   std::to_string(country->m_Owner) + ", not to the attacked faction " +
                   std::to_string(defender) + (war.defend ? " (the player defends)" : "");
    }
    return {};
}

bool StartWar(CGameMain& game, const CWarLaunch& war) {
    // Tested before ChooseFaction, so refused ids leave the player's faction as it was.
    if (!WarLaunchProblem(game, war).empty()) return false;
    game.ChooseFaction(war.player);
    return PrepareWar(game, TheWar(), war.player, war.enemy, war.country, war.defend, war.kind);
}

std::string WarSummary(CGameMain& game, const CWarState& war, bool finished) {
    std::string out;
    // The result fields are printed only for a finished war, so a script cannot take their values
    // in a running war for an outcome.
    if (finished)
        out += "war won " + std::to_string(game.m_WarWon) + " castle " +
               std::to_string(game.m_CastleTaken) + "\n";
    else
        out += "war unfinished\n";
    out += "war player " + std::to_string(war.m_PlayerFaction) + " enemy " +
           std::to_string(war.m_EnemyFaction) + " kind " + KindName(war.Kind()) + " defends " +
           std::to_string(war.m_PlayerDefends) + "\n";
    out += "war reinforcement " + std::to_string(war.m_Reinforcement) + "\n";
    out += "war front player" + FrontLine(game, war, EWarList::Player) + "\n";
    out += "war front enemy" + FrontLine(game, war, EWarList::Enemy) + "\n";
    // Without a target country this line is left out. Its three walls come from the war state,
    // while the barrier is the country's own value.
    if (const CCountry* c = game.m_TargetCountry)
        out += "war country " + std::to_string(c->m_Id) + " owner " + std::to_string(c->m_Owner) +
               " walls " + std::to_string(war.m_Walls[0]) + " " + std::to_string(war.m_Walls[1]) +
               " " + std::to_string(war.m_Walls[2]) + " weather " + std::to_string(c->m_Weather) +
               " barrier " + std::to_string(c->m_Barrier) + "\n";
    // What the battles left in each fighter: troops, morale and technique gauge.
    for (EWarList list : {EWarList::Player, EWarList::Enemy})
        for (const CWarEntry& e : war.List(list))
            if (const CWarrior* w = game.GetWarrior(e.warrior))
                out += "war warrior " + std::to_string(w->m_Id) + " troops " +
                       std::to_string(w->m_Soldiers) + " morale " + std::to_string(w->m_Morale) +
                       " gauge " + std::to_string(w->m_WazaAwake) + "\n";
    // The player's faction comes first. The totals cover the whole faction, not only the warriors
    // in the front line.
    for (int id : {war.m_PlayerFaction, war.m_EnemyFaction}) {
        CArmy* a = game.GetArmy(id);
        if (!a) continue;
        out += "war faction " + std::to_string(id) + " soldiers " +
               std::to_string(game.m_ArmyList.TotalSoldiers(a, game.m_WarriorList)) + " members " +
               std::to_string(game.m_ArmyList.MemberCount(a, game.m_WarriorList)) + "\n";
    }
    return out;
}

}  // namespace valdane
