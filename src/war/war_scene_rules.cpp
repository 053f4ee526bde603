/*
 * Decides what the war screen may do, without drawing anything. EnterWar prepares the shared state
 * in a fixed order: lists, reinforcement, direct siege, walls. Each step reads what the earlier
 * ones left. The remaining functions answer the screen's questions from that state: which faces
 * take part, who meets whom, which music fits, and whether the war is over. An entry holding
 * warrior 999 is an empty slot throughout.
 */
#include "war/war_scene_rules.h"

#include <algorithm>
#include <cstdlib>

#include "campaign/game_main.h"
#include "core/random.h"
#include "war/war_state.h"

namespace valdane {

namespace {

constexpr int kWallsPerBarrier = 500;
constexpr int kMaxWalls = 9999;
constexpr int kSiegeStart = 4;

// A missing army or member gives an empty entry, so old names and troops do not survive a refill.
void FillList(CGameMain& game, const CArmy* army,
              std::array<CWarEntry, CWarState::kListSize>& list) {
    for (int slot = 0; slot < CWarState::kListSize; ++slot) {
        CWarEntry& e = list[static_cast<size_t>(slot)];
        const CWarrior* w = army ? game.GetWarrior(army->m_Members[slot]) : nullptr;
        if (w) {
            e.warrior = w->m_Id;
            e.troops = w->m_Soldiers;
            e.name = w->m_Name;
        } else {
            e.warrior = 999;
            e.troops = 0;
            e.name.clear();
        }
        // active is cleared here but not set, so a warrior taken out earlier stays out when the
        // lists are filled again. ExitWar relies on this.
        if (e.troops < 1) e.active = 0;
    }
}

int ActiveCount(const std::array<CWarEntry, CWarState::kListSize>& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const CWarEntry& e) { return e.active != 0; }));
}

bool CanFight(const CWarEntry& e) { return e.warrior != 999 && e.troops != 0 && e.active != 0; }

bool NoneCanFight(const std::array<CWarEntry, CWarState::kListSize>& list) {
    return std::none_of(list.begin(), list.end(), CanFight);
}

// Counts troops of inactive entries too, so the choice of music follows the armies' size and not
// who can still fight.
int TroopSum(const std::array<CWarEntry, CWarState::kListSize>& list) {
    int sum = 0;
    for (const CWarEntry& e : list) sum += e.troops;
    return sum;
}

const CWarEntry* Entry(const CWarState& war, EWarList list, int slot) {
    if (slot < 0 || slot >= CWarState::kListSize) return nullptr;
    return &war.List(list)[static_cast<size_t>(slot)];
}

bool PlayerDefendsSiege(const CWarState& war) {
    return war.m_WarKind == static_cast<int>(BattleKind::CastleAssault) &&
           war.m_PlayerBesieges == 0;
}

bool PlayerBesieges(const CWarState& war) {
    return war.m_WarKind == static_cast<int>(BattleKind::CastleAssault) &&
           war.m_PlayerBesieges != 0;
}

}  // namespace

void FillWarLists(CGameMain& game, CWarState& war) {
    FillList(game, game.GetArmy(war.m_PlayerFaction), war.m_PlayerList);
    FillList(game, game.GetArmy(war.m_EnemyFaction), war.m_EnemyList);
    war.m_ForceScatterPlayer = 0;
    war.m_ForceScatterEnemy = 0;
    // Set to 1 when one active warrior or none is left; it has to follow FillList, which clears
    // the flags of those without troops.
    war.m_EnemyLast = ActiveCount(war.m_EnemyList) <= 1 ? 1 : 0;
    war.m_PlayerLast = ActiveCount(war.m_PlayerList) <= 1 ? 1 : 0;
}

// Looks for table warriors serving in another army that has relation 1 with the player and whose
// number is among the target country's neighbours. Returns the table index, or -1 when there is
// none or the player defends.
int ChooseReinforcement(const CGameMain& game, const CWarState& war,
                        std::span<const CReinforcementEntry> table) {
    if (war.m_PlayerDefends > 0) return -1;
    const CArmy* player = game.m_ArmyList.Find(war.m_PlayerFaction);
    const CCountry* country = game.m_TargetCountry;
    if (!player || !country) return -1;
    int chosen = -1;
    for (size_t k = 0; k < table.size(); ++k) {
        for (int f = 0; f < CArmy::kCompeting; ++f) {
            if (player->m_Relation[f] != 1) continue;
            if (std::find(std::begin(country->m_Neighbours), std::end(country->m_Neighbours), f) ==
                std::end(country->m_Neighbours))
                continue;
            const CArmy* ally = game.m_ArmyList.Find(f);
            if (!ally) continue;
            for (int member : ally->m_Members) {
                if (member != table[k].warrior) continue;
                // The first match is taken, and each later one replaces it about half the time.
                // With three matches the chances are roughly 25, 25 and 50 percent, so later ones
                // are favoured.
                if (chosen < 0 || Rand() % 100 < 50) chosen = static_cast<int>(k);
            }
        }
    }
    return chosen;
}

// Turns a field battle into a siege when the defending side has nobody able to fight. The side
// that defended then holds the castle: besieges is 0 for the player, 1 for the enemy.
bool StartDirectSiege(CWarState& war) {
    if (war.m_WarKind != static_cast<int>(BattleKind::FieldBattle)) return false;
    int besieges = -1;
    if (war.m_PlayerDefends == 1 && NoneCanFight(war.m_PlayerList)) besieges = 0;
    if (war.m_PlayerDefends == 0 && NoneCanFight(war.m_EnemyList)) besieges = 1;
    if (besieges < 0) return false;
    war.m_WarKind = static_cast<int>(BattleKind::CastleAssault);
    war.m_SiegeActions = kSiegeStart;
    war.m_PlayerBesieges = besieges;
    return true;
}

void ComputeWalls(int barrier, int walls[3]) {
    int total = barrier < 1 ? kWallsPerBarrier : barrier * kWallsPerBarrier;
    // A huge barrier must not wrap round before it is capped.
    if (barrier > kMaxWalls / kWallsPerBarrier) total = kMaxWalls;
    total = std::min(total, kMaxWalls);
    walls[0] = total / 3;
    walls[1] = total / 3;
    // The last wall takes the remainder so that the sum stays exact: 3500 gives 1166, 1166 and
    // 1168.
    walls[2] = total - 2 * (total / 3);
}

bool BeginSiegeIfDue(CGameMain& game, CWarState& war) {
    if (war.m_WarKind != static_cast<int>(BattleKind::CastleAssault)) return false;
    // Below 1 no siege is under way yet, so the sides and the action count are set up here.
    if (war.m_SiegeActions < 1) {
        war.m_PlayerBesieges = war.m_PlayerDefends ? 0 : 1;
        war.m_SiegeActions = kSiegeStart;
    }
    // A count of 1 to 3 means the siege has already begun. The walls are then left alone, so
    // coming back to the screen does not repair them.
    if (war.m_SiegeActions < kSiegeStart) return false;
    ComputeWalls(game.m_TargetCountry ? game.m_TargetCountry->m_Barrier : 0, war.m_Walls);
    return true;
}

const char* WarMusicNumber(const CWarState& war) {
    if (war.m_WarKind != static_cast<int>(BattleKind::FieldBattle)) return "009";
    int p = TroopSum(war.m_PlayerList);
    int e = TroopSum(war.m_EnemyList);
    // The margin is a fifth of all troops. 3000 against 2000 leads by 1000 with a margin of 1000,
    // which still counts as even; 3100 leads by 1100 with a margin of 1020 and gets "017".
    int margin = std::abs(p + e) / 5;
    if (p - e > margin) return "017";
    if (e - p > margin) return "019";
    return "015";
}

std::string WarMusicPath(const std::string& musicFolder, const CWarState& war) {
    return musicFolder + WarMusicNumber(war) + ".dat";
}

EWarLine GreetingLine(const CWarState& war) {
    if (war.m_WarKind != static_cast<int>(BattleKind::CastleAssault)) return EWarLine::GreetField;
    return war.m_PlayerBesieges ? EWarLine::GreetSiegeAttack : EWarLine::GreetSiegeDefend;
}

void EnterWar(CGameMain& game, CWarState& war, std::span<const CReinforcementEntry> table) {
    FillWarLists(game, war);
    war.m_Reinforcement = ChooseReinforcement(game, war, table);
    // Must come before BeginSiegeIfDue: it sets the count to 4, which makes the next call compute
    // the walls at once.
    StartDirectSiege(war);
    BeginSiegeIfDue(game, war);
}

bool EnemyCanBeHighlighted(const CWarState& war, int slot) {
    const CWarEntry* e = Entry(war, EWarList::Enemy, slot);
    if (!e || e->warrior == 999) return false;
    // When the player besieges, a present enemy qualifies even without troops, because he stands
    // for the castle and its walls.
    return PlayerBesieges(war) || (e->troops != 0 && e->active != 0);
}

int NextEnemyHighlight(const CWarState& war, int current) {
    int from = current < 0 || current >= CWarState::kListSize ? -1 : current;
    for (int step = 1; step <= CWarState::kListSize; ++step) {
        // From slot 3 the order is 4, 0, 1, 2, 3. The current slot comes last, so it is kept only
        // when no other qualifies.
        int slot = (from + step + CWarState::kListSize) % CWarState::kListSize;
        if (EnemyCanBeHighlighted(war, slot)) return slot;
    }
    return -1;
}

bool PlayerFaceClickable(const CWarState& war, int slot) {
    const CWarEntry* e = Entry(war, EWarList::Player, slot);
    if (!e || e->warrior == 999) return false;
    // Defending a castle, even a warrior without troops or already inactive may be chosen.
    return PlayerDefendsSiege(war) || CanFight(*e);
}

// A slot outside the list leaves that side of the pair at its default values.
CFighterPair FixPair(const CWarState& war, int playerSlot, int enemySlot) {
    if (war.m_WarKind == static_cast<int>(BattleKind::DragonBattle)) enemySlot = 0;
    CFighterPair pair;
    if (const CWarEntry* p = Entry(war, EWarList::Player, playerSlot)) {
        pair.playerWarrior = p->warrior;
        pair.playerTroops = p->troops;
    }
    if (const CWarEntry* e = Entry(war, EWarList::Enemy, enemySlot)) {
        pair.enemyWarrior = e->warrior;
        pair.enemyTroops = e->troops;
    }
    return pair;
}

int TakeEncounter(CGameMain& game, std::span<const CEncounterPair> table, int a, int b) {
    int k = FindEncounter(table, a, b);
    // A seen encounter looks the same as none to the caller, so each plays once for as long as the
    // game keeps its mark.
    if (k < 0 || game.ScriptSeen(k)) return -1;
    game.MarkScriptSeen(k);
    return k;
}

// Index 0 is the castle and index 1 the attacker, whoever the player is. The castle's remaining
// strength is the wall sum, not its warrior's troops.
CBattleResult SiegeStartResult(const CWarState& war, int playerSlot, int enemySlot) {
    const CWarEntry* p = Entry(war, EWarList::Player, playerSlot);
    const CWarEntry* e = Entry(war, EWarList::Enemy, enemySlot);
    const CWarEntry* castle = war.m_PlayerBesieges ? e : p;
    const CWarEntry* attacker = war.m_PlayerBesieges ? p : e;
    CBattleResult r;
    r.kind = BattleKind::CastleAssault;
    r.warriorId[0] = castle ? castle->warrior : 999;
    r.warriorId[1] = attacker ? attacker->warrior : 999;
    r.remaining[0] = war.WallSum();
    r.remaining[1] = attacker ? attacker->troops : 0;
    return r;
}

// The remainder adds 0 to 11 for a non-negative draw, giving 30 to 41.
void SetSiegeMorale(CWarrior& castleWarrior) { castleWarrior.m_Morale = 30 + Rand() % 12; }

int StalledWarWon(const CWarState& war) {
    bool enemy = NextEnemyHighlight(war, -1) >= 0;
    bool player = false;
    for (int slot = 0; slot < CWarState::kListSize; ++slot)
        player = player || PlayerFaceClickable(war, slot);
    // A siege goes on while both sides have a usable face. Otherwise the answer depends on the
    // player's role alone: 1 as besieger, 0 as defender.
    if (war.m_WarKind == static_cast<int>(BattleKind::CastleAssault))
        return enemy && player ? -1 : (war.m_PlayerBesieges ? 1 : 0);
    // A field battle ends here only for a defending player with no enemy left to highlight; every
    // other case gives -1.
    if (war.m_WarKind == static_cast<int>(BattleKind::FieldBattle) && war.m_PlayerDefends == 1 &&
        !enemy)
        return 1;
    return -1;
}

EWarExit ExitWar(CWarState& war) {
    if (war.SpecialEnemy() || war.m_PlayerDefends == 0 ||
        war.m_WarKind != static_cast<int>(BattleKind::FieldBattle))
        return EWarExit::EndWar;
    // With all flags cleared nobody on the player's side can fight, which is the condition
    // StartDirectSiege checks on the next entry.
    for (int slot = 0; slot < CWarState::kListSize; ++slot)
        war.SetListActive(EWarList::Player, slot, 0);
    return EWarExit::DefendOwnCastle;
}

}  // namespace valdane
