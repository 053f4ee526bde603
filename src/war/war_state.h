#pragma once
// The state of the war being fought: the two factions, the kind of engagement, who invaded,
// the siege, the castle's walls, both front lines and the reinforcement. One instance lives
// for the whole run (TheWar()); the map screen and the campaign's story battles fill it with
// the set-up calls before the war scene is entered, and the war's scenes read and change it
// until the war returns to the map. It is reset only by the next war's set-up calls.
#include <array>
#include <string>

#include "battle/battle_state.h"

namespace valdane {

// Which front line a call means.
enum class EWarList : int { Player = 0, Enemy = 1 };

// One place of a front line.
struct CWarEntry {
    int warrior = 999;  // 999: empty place
    int troops = 0;
    int active = 0;    // 1: may still fight
    std::string name;  // Big5, for display
};

class CWarState {
  public:
    static constexpr int kListSize = 5;
    static constexpr int kNotInList = 5;

    // Also sets the war to a field war.
    void SetPlayerFaction(int id);
    void SetEnemyFaction(int id);
    void SetPlayerDefends(int flag);
    void SetWarKind(int kind);
    // Marking slot 5 (a warrior not in the list) or any slot outside 0..4 changes nothing.
    void SetListActive(EWarList list, int slot, int flag);
    bool IsListActive(EWarList list, int slot) const;
    // The slot 0..4 of a warrior, 5 when absent.
    int FindInList(EWarList list, int warriorId) const;

    std::array<CWarEntry, kListSize>& List(EWarList list) {
        return list == EWarList::Player ? m_PlayerList : m_EnemyList;
    }
    const std::array<CWarEntry, kListSize>& List(EWarList list) const {
        return list == EWarList::Player ? m_PlayerList : m_EnemyList;
    }
    int WallSum() const { return m_Walls[0] + m_Walls[1] + m_Walls[2]; }
    // Opponents 40..44 are special: their wars never lead to a siege.
    bool SpecialEnemy() const { return m_EnemyFaction >= 40 && m_EnemyFaction <= 44; }
    BattleKind Kind() const { return static_cast<BattleKind>(m_WarKind); }

    int m_PlayerFaction = 999;
    int m_EnemyFaction = 999;
    int m_WarKind = 0;         // BattleKind of the engagements: 0 field, 1 castle, 2 dragon
    int m_PlayerDefends = 0;   // 1: the opponent invaded the player's country
    int m_PlayerBesieges = 0;  // during a siege: 1 the player attacks the castle
    int m_SiegeActions = 0;    // 4 at the start of a siege
    int m_Walls[3] = {0, 0, 0};
    std::array<CWarEntry, kListSize> m_PlayerList{};
    std::array<CWarEntry, kListSize> m_EnemyList{};
    int m_Reinforcement = -1;  // index into the reinforcement table, -1: none
    int m_Advisor = 999;       // the warrior who comments
    int m_AdvisorStyle = 0;    // his m_Dialogue
    int m_ForceScatterPlayer = 0;
    int m_ForceScatterEnemy = 0;
    // Set at every entry of the war scene: that list had at most one active entry.
    int m_EnemyLast = 0;
    int m_PlayerLast = 0;
};

// The war of the running program.
CWarState& TheWar();

}  // namespace valdane
