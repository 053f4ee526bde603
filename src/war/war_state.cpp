/*
 * Setters, range-checked access to the two front lines by slot, and the single war object that the
 * callers of TheWar share by reference.
 */
#include "war/war_state.h"

namespace valdane {

void CWarState::SetPlayerFaction(int id) {
    m_PlayerFaction = id;
    m_WarKind = 0;
}

void CWarState::SetEnemyFaction(int id) { m_EnemyFaction = id; }
void CWarState::SetPlayerDefends(int flag) { m_PlayerDefends = flag; }
void CWarState::SetWarKind(int kind) { m_WarKind = kind; }

void CWarState::SetListActive(EWarList list, int slot, int flag) {
    if (slot < 0 || slot >= kListSize) return;
    List(list)[static_cast<size_t>(slot)].active = flag;
}

bool CWarState::IsListActive(EWarList list, int slot) const {
    if (slot < 0 || slot >= kListSize) return false;
    return List(list)[static_cast<size_t>(slot)].active != 0;
}

int CWarState::FindInList(EWarList list, int warriorId) const {
    const auto& l = List(list);
    // The first match wins, so a search for 999 gives the first empty place, if there is one.
    for (int slot = 0; slot < kListSize; ++slot)
        if (l[static_cast<size_t>(slot)].warrior == warriorId) return slot;
    return kNotInList;
}

CWarState& TheWar() {
    // Built at the first call and kept until the program ends.
    static CWarState war;
    return war;
}

}  // namespace valdane
