/*
 * Turns gauge, field, troop, morale and random draws into the orders of a battle. The enemy's
 * technique choice and formation guess are drawn first and kept by the caller, who passes them
 * back in with the player's order once that is chosen. Each side's order then goes through the
 * same formation step, which may scatter it or raise it to a special formation, and the result is
 * packed into the battle order. The functions hold no state of their own: the scatter flags and
 * the warrior lists live in the war state they are given. Draws come from one shared random
 * sequence, so adding, dropping or reordering a Rand call changes what follows it.
 */
#include "war/tactic_rules.h"

#include "core/big5_literal.h"
#include "core/random.h"
#include "data/mazic.h"
#include "data/war_tables.h"
#include "data/warrior.h"

namespace valdane {

int TacticTerrain(int terrain) { return terrain >= 0 && terrain <= kMaxTerrain ? terrain : 0; }
int TacticWeather(int weather) { return weather >= 0 && weather <= kMaxWeather ? weather : 0; }

// Both values are brought into range before they serve as indexes, and both table entries must be
// nonzero.
bool TechniqueFitsField(const CMazic& mazic, int terrain, int weather) {
    terrain = TacticTerrain(terrain);
    weather = TacticWeather(weather);
    return mazic.m_Weather[weather] != 0 && mazic.m_Terrain[terrain] != 0;
}

CTechniqueSlots TechniqueSlots(const CWarrior& warrior, CMazicList& mazics, int terrain,
                               int weather, bool checkField) {
    CTechniqueSlots s;
    for (size_t i = 0; i < 3; ++i) {
        int id = warrior.m_Waza[i];
        // The id is kept even when the slot turns out unusable, so state, not waza, tells whether
        // it may be used.
        s.waza[i] = id;
        // The gauge must be above the threshold: 56 leaves slot 1 closed, 57 opens it. An id
        // outside 1..145 ends here too, before the lookup.
        if (warrior.m_WazaAwake <= kSlotGauge[i] || id < 1 || id > kMaxTechniqueId) {
            s.state[i] = ESlotState::NoGauge;
            continue;
        }
        const CMazic* m = mazics.Find(id);
        // Without checkField the lookup result is ignored, so a slot with enough gauge and an id
        // in range is Usable even if no entry was found.
        if (checkField && (!m || !TechniqueFitsField(*m, terrain, weather))) {
            s.state[i] = ESlotState::NotHere;
            continue;
        }
        s.state[i] = ESlotState::Usable;
    }
    return s;
}

CSideOrder DrawEnemyTechnique(BattleKind kind, const CTechniqueSlots& slots) {
    CSideOrder o;
    if (kind != BattleKind::FieldBattle) return o;
    // The first draw is spent even when no slot is usable; the second is made only when one is.
    // With draws 4 and 7, 4 % 2 = 0 passes and 7 % 3 + 1 picks slot 2; if that slot is closed the
    // technique is dropped, with no second try.
    if (Rand() % 2 != 0 || !slots.AnyUsable()) return o;
    int slot = Rand() % 3 + 1;
    if (!slots.Usable(slot)) return o;
    o.tactic = Tactic::SpecialWaza;
    o.formation = slot;
    o.slot = slot;
    o.waza = slots.waza[static_cast<size_t>(slot - 1)];
    return o;
}

int DrawEnemyPick() { return Rand() % 3; }

std::string_view OrderMenuHeading() { return "　作　戰　指　示"_b5; }
std::string_view FormationMenuHeading() { return "　陣　形　指　示"_b5; }
std::string_view TechniqueMenuHeading() { return "必　殺　技　指　示"_b5; }

std::string_view BackLabel() { return "　　　返　回　　"_b5; }

std::vector<CTacticMenuItem> OrderMenu(int troops) {
    std::vector<CTacticMenuItem> items{{ETacticItem::Attack, "　　　攻　擊　　"_b5}};
    // A troop of 100 gets three items and one of 101 gets four, so a position in the menu does not
    // identify an order; the item value does.
    if (troops > 100) items.push_back({ETacticItem::Defence, "　　　防　禦　　"_b5});
    items.push_back({ETacticItem::Technique, "　　必　殺　技　"_b5});
    items.push_back({ETacticItem::Retreat, "　　　撤　退　　"_b5});
    return items;
}

std::string_view SmallTroopMenuLabel(int formation) {
    switch (formation) {
        case 1:
            return "　　　專　攻　　"_b5;
        case 2:
            return "　　　攻　守　　"_b5;
        case 3:
            return "　　　專　守　　"_b5;
        default:
            return {};
    }
}

std::vector<CTacticMenuItem> FormationMenu(Tactic tactic, int troops) {
    static constexpr ETacticItem kItems[3] = {ETacticItem::Formation1, ETacticItem::Formation2,
                                              ETacticItem::Formation3};
    std::vector<CTacticMenuItem> items;
    for (int f = 1; f <= 3; ++f)
        items.push_back({kItems[f - 1], troops > 100 ? FormationLabel(tactic, f, troops)
                                                     : SmallTroopMenuLabel(f)});
    items.push_back({ETacticItem::Back, BackLabel()});
    return items;
}

std::string_view FormationIcon(const CSideOrder& order, int troops) {
    if (order.tactic == Tactic::SpecialWaza) return "pon08";
    if (order.tactic == Tactic::Scattered) return "pon05";
    if (order.tactic != Tactic::Attack && order.tactic != Tactic::Defence) return {};
    // Formation 4 is not in the menus; it comes from the special formation draw. Small troops
    // share one icon for both tactics.
    if (order.formation == 4) {
        if (troops <= 100) return "pon01";
        return order.tactic == Tactic::Attack ? "pon07" : "pon06";
    }
    static constexpr std::string_view kSmall[3] = {"pon04", "pon03", "pon02"};
    static constexpr std::string_view kLarge[3] = {"pon10", "pon11", "pon09"};
    if (order.formation < 1 || order.formation > 3) return {};
    size_t i = static_cast<size_t>(order.formation - 1);
    return troops <= 100 ? kSmall[i] : kLarge[i];
}

CFormationOutcome DecideFormation(CSideOrder chosen, int troops, int morale, int& forceFlag,
                                  bool enemyTechnique) {
    CFormationOutcome out;
    out.order = chosen;
    bool forced = forceFlag != 0;
    // Cleared before any return, so a forced failure counts for one outcome only.
    forceFlag = 0;
    // The short circuit decides whether a number is drawn: a forced failure, an enemy technique or
    // morale above 19 takes none. A forced failure also hits techniques.
    if (forced || (!enemyTechnique && morale <= 19 && Rand() % 50 == 13)) {
        // The new order drops the technique and its slot, so the battle order gets neither.
        out.order = {Tactic::Scattered, 1, 0, 0};
        out.heading = "陣形失敗"_b5;
        out.banner = "陣形分散"_b5;
        out.icon = "pon05";
        out.failed = true;
        return out;
    }
    if (chosen.tactic == Tactic::SpecialWaza) {
        out.heading = "必殺技發動"_b5;
        out.banner = "圓形魔法陣"_b5;
        out.icon = FormationIcon(chosen, troops);
        return out;
    }
    if (chosen.tactic != Tactic::Attack && chosen.tactic != Tactic::Defence) {
        out.icon = FormationIcon(chosen, troops);
        return out;
    }
    // A troop of 30 to 100 can never get the special formation and makes no draw here. A troop of
    // 29 needs morale 51 or more, one of 101 needs 81 or more; then a draw of 27 succeeds, as 27 %
    // 20 = 7.
    bool special = troops <= 100 ? troops < 30 && morale > 50 && Rand() % 20 == 7
                                 : morale > 80 && Rand() % 20 == 7;
    if (special) {
        out.order.formation = 4;
        out.heading = "特殊陣形"_b5;
    }
    // Label and icon are read from out.order, not chosen, so that a raised formation 4 shows as
    // such.
    out.banner = FormationLabel(out.order.tactic, out.order.formation, troops);
    out.icon = FormationIcon(out.order, troops);
    return out;
}

CSideOrder EnemyFinalOrder(const CSideOrder& technique, int pick) {
    // A technique decided earlier stands and takes no draw. Otherwise a pick of 2 becomes
    // formation 3, and a pick outside 0..2 counts as 0.
    if (technique.tactic == Tactic::SpecialWaza) return technique;
    CSideOrder o;
    o.tactic = Rand() % 10 < 5 ? Tactic::Defence : Tactic::Attack;
    o.formation = (pick >= 0 && pick <= 2 ? pick : 0) + 1;
    return o;
}

CTacticOutcome DecideOutcome(CWarState& war, const CSideOrder& player, CSideFigures playerSide,
                             const CSideOrder& enemyTechnique, int enemyPick,
                             CSideFigures enemySide) {
    CTacticOutcome out;
    out.player = DecideFormation(player, playerSide.troops, playerSide.morale,
                                 war.m_ForceScatterPlayer, false);
    // Returning here leaves the enemy's scatter flag as it was and makes no enemy draws.
    if (war.Kind() == BattleKind::DragonBattle) return out;
    CSideOrder enemy = EnemyFinalOrder(enemyTechnique, enemyPick);
    out.enemy = DecideFormation(enemy, enemySide.troops, enemySide.morale, war.m_ForceScatterEnemy,
                                enemy.tactic == Tactic::SpecialWaza);
    out.enemyDecided = true;
    return out;
}

bool RetreatEndsWar(const CWarState& war, int enemyWarrior) {
    if (!war.m_PlayerLast) return false;
    if (war.Kind() == BattleKind::DragonBattle) return true;
    return war.Kind() == BattleKind::FieldBattle && enemyWarrior >= 224 && enemyWarrior <= 234;
}

void WithdrawWarrior(CWarState& war, int playerWarrior) {
    war.SetListActive(EWarList::Player, war.FindInList(EWarList::Player, playerWarrior), 0);
}

int JoiningReinforcement(const CWarState& war, Tactic playerTactic, int playerTroops) {
    int r = war.m_Reinforcement;
    if (r < 0 || r >= kReinforcementEntries) return -1;
    // A troop of exactly 100 still gets the ally.
    if (playerTactic == Tactic::SpecialWaza || playerTroops > 100) return -1;
    if (war.Kind() == BattleKind::DragonBattle) return -1;
    return r;
}

CBattleOrder MakeBattleOrder(const CWarState& war, const CFighterPair& pair, int terrain,
                             int weather, const CTacticOutcome& outcome, int reinforcement) {
    CBattleOrder o;
    o.kind =
        war.Kind() == BattleKind::DragonBattle ? BattleKind::DragonBattle : BattleKind::FieldBattle;
    o.warrior[0] = pair.enemyWarrior;
    o.warrior[1] = pair.playerWarrior;
    o.terrain = TacticTerrain(terrain);
    o.weather = TacticWeather(weather);
    // Technique and slot are written only for SpecialWaza; for other tactics they keep the
    // defaults of CBattleOrder. A scattered side thus passes on formation 1 and no technique.
    auto put = [&o](int side, const CSideOrder& s) {
        o.tactic[side] = s.tactic;
        o.formation[side] = s.formation;
        if (s.tactic == Tactic::SpecialWaza) {
            o.waza[side] = s.waza;
            o.wazaSlot[side] = s.slot;
        }
    };
    put(1, outcome.player.order);
    // In a dragon war side 0 keeps its default tactic and formation, since no enemy order was
    // decided.
    if (outcome.enemyDecided) put(0, outcome.enemy.order);
    for (int i = 0; i < 3; ++i) o.walls[i] = war.m_Walls[i];
    o.reinforcement = reinforcement;
    return o;
}

}  // namespace valdane
