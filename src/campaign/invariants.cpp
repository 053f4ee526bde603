/*
 * Checks a campaign's records against each other and returns a message for the first rule that
 * fails, or an empty string when all hold. It goes from faction posts and slots to warriors,
 * country owners, alliances and, on request, stocks, so an earlier failure hides later ones. The
 * records are only read. The CGameMain overload passes its own three lists to the one that does
 * the work.
 */
#include "campaign/invariants.h"

#include <map>

#include "core/big5.h"
#include "core/format.h"

namespace valdane {

std::string CheckCampaignInvariants(CCountryList& countries, CArmyList& armies,
                                    CWarriorList& warriors, bool afterYearTurn) {
    // Names are stored in Big5, while the message is promised in UTF-8.
    auto name = [](const std::string& big5) { return Big5ToUtf8(big5); };
    // Gives the faction only if its id is below kCompeting and it isn't destroyed; the slot checks
    // skip the others.
    auto living = [&](int id) {
        CArmy* a = armies.Find(id);
        return a && id >= 0 && id < CArmy::kCompeting && !a->IsDestroyed() ? a : nullptr;
    };
    std::map<int, int> seat;
    for (int id = 0; id < CArmy::kCompeting; ++id) {
        CArmy* a = living(id);
        if (!a) continue;
        // 999 marks a vacant post. Any other holder must also occupy one of the faction's own
        // slots.
        for (int post : {a->m_Ruler, a->m_Strategist, a->m_Domestic, a->m_Diplomat})
            if (post != 999 && a->SlotOf(post) < 0)
                return Format("faction %d gives a post to warrior %d, who is not in its slots", id,
                              post);
        for (int m : a->m_Members) {
            CWarrior* w = warriors.Find(m);
            // A slot whose id finds no warrior counts as empty and isn't an error.
            if (!w) continue;
            if (w->m_Army != id)
                return Format("warrior %d %s stands in the slots of faction %d but serves %d", m,
                              name(w->m_Name), id, w->m_Army);
            auto [it, fresh] = seat.emplace(m, id);
            if (!fresh && it->second != id)
                return Format("warrior %d stands in the slots of factions %d and %d", m, it->second,
                              id);
        }
    }
    for (auto& w : warriors.Records()) {
        // The reverse of the slot check above: a warrior who names a living faction must be found
        // in its slots. Changing m_Army without the slots, or the slots without m_Army, breaks one
        // of the two.
        if (CArmy* a = living(w.m_Army); a && a->SlotOf(w.m_Id) < 0)
            return Format("warrior %d %s serves faction %d but is not in its slots", w.m_Id,
                          name(w.m_Name), w.m_Army);
        for (int v : {w.m_Force, w.m_Intellect, w.m_Charm, w.m_Diplomacy, w.m_Loyalty})
            if (v < 0 || v > 10)
                return Format("warrior %d %s has an ability of %d", w.m_Id, name(w.m_Name), v);
        if (w.m_Soldiers > 1000)
            return Format("warrior %d %s leads %d soldiers", w.m_Id, name(w.m_Name), w.m_Soldiers);
    }
    for (auto& k : countries.Records()) {
        if (k.m_Owner == 999) continue;
        // This uses Find and not living, so an owner with an id of kCompeting or more is accepted
        // as long as it exists and isn't destroyed.
        CArmy* owner = armies.Find(k.m_Owner);
        if (!owner)
            return Format("country %d is owned by %d, which does not exist", k.m_Id, k.m_Owner);
        if (owner->IsDestroyed())
            return Format("country %d is owned by the destroyed faction %d", k.m_Id, k.m_Owner);
    }
    for (int i = 0; i < CArmy::kCompeting; ++i) {
        CArmy* a = armies.Find(i);
        if (!a) continue;
        for (int j = 0; j < CArmy::kCompeting; ++j) {
            // A relation of 1 is an alliance; other values aren't examined.
            if (a->m_Relation[j] != 1) continue;
            CArmy* b = armies.Find(j);
            if (!living(i) && !b) continue;
            if (living(i) && (!b || b->IsDestroyed()))
                return Format("faction %d is allied with the destroyed faction %d", i, j);
            // b can't be null here, because the check above has already returned for a living
            // faction whose ally is missing. Entries kept by a destroyed faction are never
            // reported.
            if (living(i) && living(j) && b->m_Relation[i] != 1)
                return Format("faction %d is allied with %d but not the other way", i, j);
        }
    }
    if (afterYearTurn) {
        for (auto& k : countries.Records()) {
            CArmy* owner = armies.Find(k.m_Owner);
            if (!owner) continue;
            // Only factions that own a country are reached, and one with several countries is
            // checked once for each.
            for (int stock : owner->m_Stock)
                if (stock < 0 || stock > 999)
                    return Format("faction %d holds a stock of %d after the year turn", owner->m_Id,
                                  stock);
        }
    }
    return {};
}

std::string CheckCampaignInvariants(CGameMain& g, bool afterYearTurn) {
    return CheckCampaignInvariants(g.m_CountryList, g.m_ArmyList, g.m_WarriorList, afterYearTurn);
}

}  // namespace valdane
