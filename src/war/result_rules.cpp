/*
 * Turns the outcome of a battle into a spoken line and the war's next step. In the paired arrays,
 * index 0 is the enemy or the castle's warrior, index 1 the player's warrior or the attacker. The
 * two line functions only read, while FieldBattleNext, SiegeNext and Persuade also update the war
 * state. A field war may pass into a siege through BeginSiege, whose action count SiegeNext and
 * Persuade then use up. The records and walls must already hold the battle's outcome when the next
 * step is asked for.
 */
#include "war/result_rules.h"

#include <algorithm>

#include "campaign/game_main.h"
#include "core/random.h"
#include "data/warrior.h"
#include "war/war_state.h"

namespace valdane {

namespace {

// Warriors 224..234 are the story's own opponents: losing to them never costs the castle.
bool StoryOpponent(int warriorId) { return warriorId >= 224 && warriorId <= 234; }

// Weather 8 does not outlive the war: it goes back to 0, and other weathers stay as they are.
void ResetMagicWeather(CGameMain& game) {
    if (game.m_TargetCountry && game.m_TargetCountry->m_Weather == 8)
        game.m_TargetCountry->m_Weather = 0;
}

CResultDecision Ending(CGameMain& game, int won, int castleTaken) {
    ResetMagicWeather(game);
    CResultDecision d;
    d.next = EResultNext::EndWar;
    d.won = won;
    d.castleTaken = castleTaken;
    return d;
}

// A faction goes on while one of its front-line members still has an active place and a
// troop with morale.
bool CanGoOn(CGameMain& game, const CWarState& war, EWarList list, int factionId) {
    // A faction without an army counts as unable to go on, so FieldBattleNext treats it as out of
    // the war.
    const CArmy* army = game.GetArmy(factionId);
    if (!army) return false;
    for (int slot = 0; slot < CArmy::kFrontSlots; ++slot) {
        int id = army->m_Members[slot];
        // 999 marks an empty place.
        if (id == 999) continue;
        if (!war.IsListActive(list, war.FindInList(list, id))) continue;
        const CWarrior* w = game.GetWarrior(id);
        if (w && w->m_Soldiers > 0 && w->m_Morale > 0) return true;
    }
    return false;
}

// Changing the war kind also keeps a later field result from starting a second siege, since
// FieldBattleNext begins one only from a field war.
void BeginSiege(CWarState& war, int playerBesieges) {
    war.m_PlayerBesieges = playerBesieges;
    war.m_SiegeActions = 4;
    war.m_WarKind = static_cast<int>(BattleKind::CastleAssault);
}

}  // namespace

// The first matching case wins, so the order sets the priority: a beaten enemy comes before a
// beaten player, and the player's low troops before the enemy's. With 5 enemy and 8 player troops
// left and morale on both sides, the line is FieldNearlyWipedOut. Nothing notable gives no line.
std::optional<EWarLine> FieldResultLine(const CResultFacts& f) {
    bool dragon = f.kind == BattleKind::DragonBattle;
    if (f.remaining[0] < 1 || f.morale[0] < 1) {
        if (!f.enemyLast || dragon) return EWarLine::FieldEnemyRetreated;
        return f.home ? EWarLine::FieldWon : EWarLine::FieldEnemyFled;
    }
    if (f.remaining[1] < 1 || f.morale[1] < 1) {
        if (!f.playerLast) return EWarLine::FieldWeWithdraw;
        return dragon || !f.home ? EWarLine::FieldDefeat : EWarLine::FieldBlockaded;
    }
    if (f.remaining[1] < 10) return EWarLine::FieldNearlyWipedOut;
    if (f.moraleChange[1] < 0) return EWarLine::FieldLowMorale;
    if (f.remaining[0] < 10) return EWarLine::FieldEnemySpent;
    if (f.moraleChange[0] < 0) return EWarLine::FieldBrokeThrough;
    return std::nullopt;
}

EWarLine SiegeResultLine(const CWarState& war) {
    int s = war.m_SiegeActions;
    bool besieging = war.m_PlayerBesieges != 0;
    bool wallsGone = war.WallSum() < 1;
    // The last warrior that matters is the attacker's: the player's when he besieges, the enemy's
    // when he defends.
    bool last = besieging ? war.m_PlayerLast != 0 : war.m_EnemyLast != 0;
    if (s >= 4) return besieging ? EWarLine::AttackShutIn : EWarLine::DefendSealedOff;
    if (s < 2 || last) {
        if (besieging) return wallsGone ? EWarLine::AttackTaken : EWarLine::AttackFailed;
        return wallsGone ? EWarLine::DefendWallsFell : EWarLine::DefendHeld;
    }
    // Only 3 and 2 actions get this far, which picks wall 0 and wall 1.
    int k = std::max(0, 3 - s);
    bool breached = war.m_Walls[k] < 1;
    if (besieging) {
        if (wallsGone) return EWarLine::AttackTaken;
        return breached ? EWarLine::AttackUpperHand : EWarLine::AttackStrongDefence;
    }
    if (wallsGone) return EWarLine::DefendWallsFell;
    return breached ? EWarLine::DefendBreached : EWarLine::DefendHolding;
}

bool IsHomeWar(const CGameMain& game, const CWarState& war) {
    const CCountry* country = game.m_TargetCountry;
    // An enemy faction above 59 makes it a home war whoever owns the country, even with no target
    // country set.
    return (country && country->m_Owner == war.m_PlayerFaction) || war.m_EnemyFaction > 59;
}

bool SiegeMenuOffered(const CWarState& war) {
    // The limit of two actions matches the one at which Persuade closes the menu.
    return war.m_WarKind == static_cast<int>(BattleKind::CastleAssault) &&
           war.m_PlayerBesieges != 0 && war.WallSum() > 0 && war.m_SiegeActions >= 2;
}

// Spends one siege action on an attempt to talk the castle's warrior down. Three random numbers
// are drawn in a fixed order, castle, attacker, then success, whatever the outcome. Either warrior
// may be null; without a castle warrior nobody can surrender.
CPersuasion Persuade(CWarState& war, CWarrior* castle, CWarrior* attacker) {
    CPersuasion p;
    CWarrior* sides[2] = {castle, attacker};
    for (int s = 0; s < 2; ++s) {
        const CWarrior* w = sides[s];
        int morale = w ? w->m_Morale : 0, charm = w ? w->m_Charm : 0;
        p.value[s] = morale + 10 * charm + Rand() % 30;
    }
    int charm = attacker ? attacker->m_Charm : 0;
    // Charm of 5 or more succeeds 80 times in 100, less than that once in 50.
    p.succeeded = charm >= 5 ? Rand() % 100 < 80 : Rand() % 50 == 7;
    if (p.succeeded) {
        p.line = EWarLine::PersuadeSucceeded;
        // An attacker with morale 60, charm 7 and a roll of 20 has 150, so the castle's warrior
        // loses 25 morale and surrenders if he had 25 or less.
        p.moraleDrop = p.value[1] / 6;
        if (castle) {
            castle->m_Morale = std::max(0, castle->m_Morale - p.moraleDrop);
            if (castle->m_Morale <= 0) p.surrendered = true;
        }
    }
    if (p.surrendered) {
        // With the walls at zero the castle counts as taken wherever WallSum is asked.
        for (int& wall : war.m_Walls) wall = 0;
        p.menuClosed = true;
        p.closingLine = EWarLine::AttackTaken;
    }
    --war.m_SiegeActions;
    // Starting from four actions, the third one spent leaves 1 and closes the menu.
    if (!p.surrendered && war.m_SiegeActions < 2) {
        p.menuClosed = true;
        if (war.WallSum() > 0) p.closingLine = EWarLine::AttackFailed;
    }
    return p;
}

// Marks beaten warriors inactive first and only then asks CanGoOn, which would otherwise still
// count their places. Morale is read from the warriors' records, troops from the result.
CResultDecision FieldBattleNext(CGameMain& game, CWarState& war, const CBattleResult& result) {
    const int enemyId = result.warriorId[0], playerId = result.warriorId[1];
    const CWarrior* enemy = game.GetWarrior(enemyId);
    const CWarrior* player = game.GetWarrior(playerId);
    auto beaten = [&](int side, const CWarrior* w) {
        // A warrior who is not found counts as beaten.
        return result.remaining[side] < 1 || !w || w->m_Morale < 1;
    };
    bool enemyBeaten = beaten(0, enemy), playerBeaten = beaten(1, player);

    // The places keep the troops each warrior has left.
    int enemySlot = war.FindInList(EWarList::Enemy, enemyId);
    int playerSlot = war.FindInList(EWarList::Player, playerId);
    if (enemySlot != CWarState::kNotInList)
        war.m_EnemyList[static_cast<size_t>(enemySlot)].troops = result.remaining[0];
    if (playerSlot != CWarState::kNotInList)
        war.m_PlayerList[static_cast<size_t>(playerSlot)].troops = result.remaining[1];
    if (enemyBeaten) war.SetListActive(EWarList::Enemy, enemySlot, 0);
    if (playerBeaten) war.SetListActive(EWarList::Player, playerSlot, 0);

    CResultDecision d;
    // Both can still fight, so the same pair meets again with the troops left.
    if (!enemyBeaten && !playerBeaten) {
        d.next = EResultNext::Rematch;
        d.pair.playerWarrior = playerId;
        d.pair.enemyWarrior = enemyId;
        d.pair.playerTroops = result.remaining[1];
        d.pair.enemyTroops = result.remaining[0];
        return d;
    }

    const bool fieldWar = war.m_WarKind == static_cast<int>(BattleKind::FieldBattle);
    const CCountry* country = game.m_TargetCountry;
    const bool playerOwns = country && country->m_Owner == war.m_PlayerFaction;
    // The player is checked first, so if neither side can go on, the player has lost.
    if (!CanGoOn(game, war, EWarList::Player, war.m_PlayerFaction)) {
        if (fieldWar && playerOwns && !StoryOpponent(enemyId)) {
            BeginSiege(war, 0);
            d.next = EResultNext::WarScene;
            return d;
        }
        return Ending(game, 0, 0);
    }
    if (!CanGoOn(game, war, EWarList::Enemy, war.m_EnemyFaction)) {
        // Beating the enemy on land the player does not own leads to a siege of the castle, but
        // only against factions below 40.
        if (fieldWar && country && !playerOwns && war.m_EnemyFaction < 40) {
            BeginSiege(war, 1);
            d.next = EResultNext::WarScene;
            return d;
        }
        return Ending(game, 1, 0);
    }
    // Someone was beaten but both factions have warriors left, so the war scene goes on.
    d.next = EResultNext::WarScene;
    return d;
}

CBattleOrder CastleAssaultOrder(const CGameMain& game, const CWarState& war, int castleWarrior,
                                int attacker) {
    CBattleOrder order;
    order.kind = BattleKind::CastleAssault;
    order.warrior[0] = castleWarrior;
    order.warrior[1] = attacker;
    if (const CCountry* c = game.m_TargetCountry) {
        // Terrain outside 0..5 and weather outside 0..7 become 0, so weather 8 is not carried into
        // an assault. Without a target country the order keeps its defaults.
        order.terrain = c->m_Terrain >= 0 && c->m_Terrain <= 5 ? c->m_Terrain : 0;
        order.weather = c->m_Weather >= 0 && c->m_Weather <= 7 ? c->m_Weather : 0;
    }
    std::copy(std::begin(war.m_Walls), std::end(war.m_Walls), order.walls);
    return order;
}

void CloseSiege(CGameMain& game, const CWarState& war) {
    // Whole division: walls of 1700 leave a barrier of 3, walls below 500 leave none.
    if (game.m_TargetCountry) game.m_TargetCountry->m_Barrier = std::max(0, war.WallSum()) / 500;
    ResetMagicWeather(game);
}

CResultDecision SiegeNext(CGameMain& game, CWarState& war, const CBattleResult& result) {
    --war.m_SiegeActions;
    // The walls are checked before the actions, so a castle whose walls fall in the last assault
    // is still taken.
    if (war.WallSum() < 1) {
        CloseSiege(game, war);
        return Ending(game, war.m_PlayerBesieges, 1);
    }
    if (war.m_SiegeActions < 1) {
        CloseSiege(game, war);
        return Ending(game, war.m_PlayerBesieges, 0);
    }
    CResultDecision d;
    d.next = EResultNext::Assault;
    // The same two warriors meet again, against the walls as they now stand.
    d.order = CastleAssaultOrder(game, war, result.warriorId[0], result.warriorId[1]);
    return d;
}

// Giving up keeps the damage done so far, as CloseSiege stores the remaining walls in the
// country's barrier.
CResultDecision SiegeRetreat(CGameMain& game, CWarState& war) {
    CloseSiege(game, war);
    return Ending(game, 0, 0);
}

}  // namespace valdane
