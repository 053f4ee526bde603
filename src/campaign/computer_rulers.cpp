// The computer rulers: every faction the player does not control decides its turn at once,
// by rolls against the abilities of its warriors.
#include <algorithm>

#include "campaign/campaign.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"

namespace valdane {

namespace {

// Reads only f's side of the relation, which is enough as long as changes go through SetAlliance.
// The id check keeps the index within the forty competing factions, since rebel armies have higher
// ids.
bool Allied(const CArmy* f, const CArmy* t) {
    return f && t && t->m_Id >= 0 && t->m_Id < 40 && f->m_Relation[t->m_Id] == 1;
}

// Writes both directions together so that the two factions never disagree; 1 makes the alliance
// and 0 ends it.
void SetAlliance(CArmy* a, CArmy* b, int value) {
    if (a && b && a->m_Id >= 0 && a->m_Id < 40 && b->m_Id >= 0 && b->m_Id < 40) {
        a->m_Relation[b->m_Id] = value;
        b->m_Relation[a->m_Id] = value;
    }
}

// The first warrior with the highest value of a field; null when the list is empty.
CWarrior* Highest(const std::vector<CWarrior*>& list, std::int32_t CWarrior::*field) {
    CWarrior* best = nullptr;
    for (CWarrior* w : list)
        if (!best || w->*field > best->*field) best = w;
    return best;
}

}  // namespace

// ------------------------------------------------------------------ shared rolls

bool CCampaign::AllianceRoll(CArmy* f, CWarrior* envoy, CArmy* t) {
    // Each side gets a score of abilities, dice and total power / 100, and f must be strictly
    // ahead, so a tie is a refusal. Either side having three allies already rules the alliance out
    // before any dice are drawn.
    if (!f || !envoy || !t) return false;
    if (m_Game.m_ArmyList.AllyCount(f) >= 3 || m_Game.m_ArmyList.AllyCount(t) >= 3) return false;
    CWarrior* rulerF = Ruler(f);
    if (!rulerF) return false;
    // An envoy with diplomacy 10 and charm 10 brings 40 / 5 = 8; a ruler with ideology 2 adds 3
    // and the dice 0 to 10, which makes 11 to 21. A more ideological ruler of f therefore lowers
    // his own side's chance.
    int scoreF =
        (envoy->m_Diplomacy * 2 + envoy->m_Charm * 2) / 5 + (5 - rulerF->m_Ideology) + Random(11);
    if (CWarrior* d = Diplomat(f)) scoreF += 1 + d->m_Diplomacy / 5;
    int scoreT = 0;
    if (CWarrior* r = Ruler(t)) scoreT += r->m_Ideology + Random(25);
    if (CWarrior* d = Diplomat(t)) scoreT += d->m_Ideology;
    return scoreT + m_Game.m_CountryList.TotalPower(t) / 100 <
           scoreF + m_Game.m_CountryList.TotalPower(f) / 100;
}

// The envoy gains loyalty even from a refusal; everything else needs success. Nobody is filtered
// out of the list: an envoy who is also the diplomat grows twice, and a vacant post is passed on
// as null, so the Grow helpers have to accept null.
void CCampaign::AllianceAftermath(CWarrior* envoy, CArmy* f, CArmy* t, bool success) {
    GrowLoyalty(envoy, 1);
    if (!success) return;
    for (CWarrior* w : {envoy, Ruler(f), Diplomat(f)}) {
        GrowCharm(w, 2);
        GrowDiplomacy(w, 2);
    }
    GrowCharm(Ruler(t), -1);
    GrowDiplomacy(Ruler(t), -1);
    GrowCharm(Diplomat(t), 2);
    GrowDiplomacy(Diplomat(t), 2);
}

bool CCampaign::PersuadeRoll(CArmy* f, CWarrior* envoy, CArmy* t, CWarrior* w) {
    // Both rulers are looked up before f and t are tested, so Ruler has to cope with a null army.
    // Rulers themselves can never be persuaded away.
    CWarrior* rulerF = Ruler(f);
    CWarrior* rulerT = Ruler(t);
    if (!f || !envoy || !t || !w || !rulerF || !rulerT || w->m_Id == t->m_Ruler) return false;
    CWarrior* strategist = Strategist(t);
    // Loyalty weighs three times. Loyalty 5, ruler's charm 8 and strategist's intellect 9 give 15
    // + 8 + 9 + 7 = 39 plus 0 to 14. An envoy with charm 12 under a ruler with charm 10 reaches 46
    // plus 0 to 10; a tie keeps the warrior where he is.
    int defence = w->m_Loyalty * 3 + rulerT->m_Charm +
                  (strategist ? strategist->m_Intellect : rulerT->m_Intellect) + 7 + Random(15);
    int attack = envoy->m_Charm * 3 + rulerF->m_Charm + Random(11);
    return defence < attack;
}

void CCampaign::PersuadeAftermath(CWarrior* envoy, CArmy* f, CWarrior*, CArmy* t, bool success) {
    GrowLoyalty(envoy, 1);
    if (!success) return;
    GrowCharm(envoy, 1);
    GrowCharm(Ruler(f), 1);
    GrowDiplomacy(Ruler(t), -2);
    GrowDiplomacy(Diplomat(t), -2);
}

// Fills good and amount for the caller, who may use them only when the result is true: good can
// already be set, and amount can be 0, when a later test fails.
bool CCampaign::PlunderRoll(CWarrior* p, CArmy* f, CArmy* o, int& good, int& amount) {
    if (!p || !f || !o) return false;
    int skill = p->m_Intellect + Random(11);
    if (p->m_SoldierType == 13) skill += Random(20);
    if (p->m_SoldierType == 8 || p->m_SoldierType == 15) skill += Random(11);
    CWarrior* rulerO = Ruler(o);
    if (!rulerO || skill < rulerO->m_Intellect + 11) return false;
    // The loot is the good that f uses as its currency, so the index must be 0 to 3 before it
    // reaches m_Stock.
    good = f->m_Currency;
    CWarrior* officer = Strategist(f) ? Strategist(f) : Ruler(f);
    if (!officer || good < 0 || good > 3) return false;
    // Integer steps: intellect 12 gives 12 / 5 = 2, (2 + 1) / 2 = 1, plus 1 is 2; force 11 adds 2
    // and the dice 0 to 4, so 4 to 8 units. The victim's stock is the limit, and an empty stock
    // turns the raid into a failure.
    amount = (officer->m_Intellect / 5 + 1) / 2 + 1 + p->m_Force / 5 + Random(5);
    amount = std::min(amount, o->m_Stock[good]);
    return amount >= 1;
}

// The plunderer gains loyalty whatever the outcome, and intellect on two rolls in three; the
// victim's officers lose intellect only when goods were really taken.
void CCampaign::PlunderAftermath(CWarrior* p, CArmy*, CArmy* o, bool success) {
    GrowLoyalty(p, 1);
    if (p && Random(3) > 0) GrowIntellect(p, 1);
    if (!success) return;
    for (CWarrior* w : {Ruler(o), Strategist(o), Domestic(o)}) GrowIntellect(w, -3);
}

// Only the direction of sign counts, not its size. Losing a post costs twice the loyalty that
// gaining one brings. Post 2 is the diplomat's, the only one that trains diplomacy; an unfilled
// post arrives as 999 and ends at the null test.
void CCampaign::PostGrowth(int warriorId, int post, int sign) {
    CWarrior* w = m_Game.GetWarrior(warriorId);
    if (!w || sign == 0) return;
    int s = sign > 0 ? 1 : -1;
    GrowIntellect(w, s);
    GrowCharm(w, s);
    GrowLoyalty(w, sign > 0 ? 3 : -6);
    if (post == 2) GrowDiplomacy(w, s);
}

// Three separate rolls: the worker's intellect grows in two cases of three, his loyalty in one of
// two, and ruler and domestic officer share a single roll for their charm.
void CCampaign::GrowthAfterWork(CWarrior* w, CArmy* f) {
    if (Random(3) > 0) GrowIntellect(w, 1);
    if (Random(2) > 0) GrowLoyalty(w, 1);
    if (Random(2) > 0) {
        GrowCharm(Ruler(f), 1);
        GrowCharm(Domestic(f), 1);
    }
}

void CCampaign::RecruitGrowth(int recruiterId, CArmy* f, bool success) {
    CWarrior* r = m_Game.GetWarrior(recruiterId);
    GrowLoyalty(r, 1);
    if (!success) return;
    GrowCharm(r, 1);
    GrowCharm(Ruler(f), 1);
}

// ------------------------------------------------------------------ tax month

void CCampaign::TaxTurn(CArmy* f) {
    // A faction with more soldiers than it can keep is cut; otherwise its troops are dealt out
    // anew. Destroyed factions skip both but still have their departed members removed.
    if (!f) return;
    if (!f->IsDestroyed()) {
        if (m_Game.m_ArmyList.TotalSoldiers(f, m_Game.m_WarriorList) > SoldierCapacity(f))
            UpkeepCut(f);
        else
            RedistributeTroops(f);
    }
    // No rule removes the player's members for their health, autopilot or not.
    if (!IsPlayer(f)) RemoveDeparted(f);
}

// Does not move existing soldiers about: everybody is set to 0 and a fresh total, drawn from the
// power of the faction's countries, is dealt out by one of four plans. What the plan leaves over
// is handed out at the end.
void CCampaign::RedistributeTroops(CArmy* f) {
    CWarrior* ruler = Ruler(f);
    if (!ruler) return;
    // Plan 0 shares equally, 1 fills the front first, 2 favours the ruler and 3 goes by force.
    // With loyalty 15 and ideology 3 the first branch comes up in 60% of cases, giving 42% plan 0
    // and 18% plan 1; the other branch gives 12% plan 1, 12% plan 3 and 16% plan 2.
    int plan;
    if (Random(25) < ruler->m_Loyalty)
        plan = Random(5) < ruler->m_Ideology ? (Random(4) < 2 ? 1 : 0) : 0;
    else
        plan = Random(5) < ruler->m_Ideology ? (Random(4) < 2 ? 1 : 3) : 2;

    int total = m_Game.m_CountryList.TotalPower(f) * 10;
    std::vector<CWarrior*> members = Members(f);
    std::vector<CWarrior*> front = FrontMembers(f);
    // Starting at 1 keeps the division in plan 3 from hitting zero when no member has any force.
    int sumForce = 1;
    for (CWarrior* w : members) {
        w->m_Soldiers = 0;
        sumForce += w->m_Force;
    }
    int m = static_cast<int>(members.size());
    int mf = static_cast<int>(front.size());
    if (m == 0) return;
    // Every handout goes through here so that total always holds what is still undistributed; the
    // later shares and the final round depend on it.
    auto give = [&](CWarrior* w, int amount) {
        w->m_Soldiers += amount;
        total -= amount;
    };
    auto isFront = [&](CWarrior* w) {
        return std::find(front.begin(), front.end(), w) != front.end();
    };
    switch (plan) {
        case 0: {
            int share = std::min(total / m, 1000);
            for (CWarrior* w : members) give(w, share);
            break;
        }
        case 1:
            // With no front members and a total of 0 or more this test is false, so the division
            // by mf is not reached.
            if (total < mf * 1000) {
                int share = std::min(total / mf, 1000);
                for (CWarrior* w : front) give(w, share);
            } else {
                for (CWarrior* w : front) give(w, 1000);
                if (m > mf) {
                    // total has already shrunk by the front's men: of 6500 with five in front,
                    // 1500 remain, and three reserves get 500 each.
                    int share = std::min((total) / (m - mf), 1000);
                    for (CWarrior* w : members)
                        if (!isFront(w)) give(w, share);
                }
            }
            break;
        case 2: {
            // Of 1600 men the ruler takes 800 and four others get 200 each; from 2000 men upward
            // he takes the full 1000.
            give(ruler, total / 2 < 1000 ? total / 2 : 1000);
            if (m > 1 && total > 0) {
                int share = std::min(total / (m - 1), 1000);
                for (CWarrior* w : members)
                    if (w != ruler) give(w, share);
            }
            break;
        }
        default: {
            // With 4500 men and a sumForce of 45, a unit is 100 per point of force; force 8 gets
            // 800, while force 12 is held at 1000.
            int unit = total / sumForce;
            for (CWarrior* w : members) give(w, std::min(unit * w->m_Force, 1000));
            break;
        }
    }
    // Hands out what rounding and the cap of 1000 left over, in member order: 1000 men among three
    // give 333 each, and the first gets the last one. Whatever is left once all are full is
    // dropped.
    if (total > 0) {
        for (CWarrior* w : members) {
            if (w->m_Soldiers <= 1000) {
                int top = std::min(1000 - w->m_Soldiers, total);
                give(w, top);
            } else {
                total += w->m_Soldiers - 1000;
                w->m_Soldiers = 1000;
            }
        }
    }
}

// Two jobs: a possible sale and purchase, decided by skill, and then a reordering of the seats
// that happens whether or not there was any trade.
void CCampaign::TradeTurn(CArmy* f) {
    if (!f || f->m_Currency < 0 || f->m_Currency > 3) return;
    CWarrior* ruler = Ruler(f);
    CWarrior* strategist = Strategist(f);
    // The better mind of ruler and strategist decides; an intellect of 20 trades in 40% of cases.
    int skill = std::max(ruler ? ruler->m_Intellect : 0, strategist ? strategist->m_Intellect : 0);
    if (Random(50) < skill) {
        std::vector<CWarrior*> members = Members(f);
        if (!members.empty())
            GrowLoyalty(members[static_cast<size_t>(Random(static_cast<int>(members.size())))], 1);
        // The currency itself is left out, so three goods remain. The first of them sets both
        // indices, which means neither is still -1 when used below.
        int cheapest = -1, dearest = -1;
        for (int good = 0; good < 4; ++good) {
            if (good == f->m_Currency) continue;
            if (cheapest < 0 || m_Game.m_Market.Price(good) < m_Game.m_Market.Price(cheapest))
                cheapest = good;
            if (dearest < 0 || m_Game.m_Market.Price(good) > m_Game.m_Market.Price(dearest))
                dearest = good;
        }
        int& money = f->m_Stock[f->m_Currency];
        // The proceeds must be worked out before the stock is halved: 100 units at price 2.0 bring
        // 100 money, and 50 units stay.
        money = AddSaturated(
            money, DoubleToIntSaturated(m_Game.m_Market.Price(dearest) * f->m_Stock[dearest] / 2));
        f->m_Stock[dearest] /= 2;
        double price = m_Game.m_Market.Price(cheapest);
        if (price > 0.0) {
            // Spends about a third of the money: 300 at price 4 gives 300 / 12 = 25 units for 100.
            // The price test above keeps the division away from zero.
            int q = DoubleToIntSaturated(money / (price * 3));
            money = AddSaturated(money, -static_cast<long long>(price * q));
            f->m_Stock[cheapest] = AddSaturated(f->m_Stock[cheapest], q);
        }
    }
    // Ruler first, then the others by ascending force.
    std::vector<int> ids;
    // Collects each known warrior once, so duplicate and unknown ids disappear when the seats are
    // written back.
    for (int id : f->m_Members)
        if (m_Game.GetWarrior(id) && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    for (size_t i = 0; i < ids.size(); ++i) {
        for (size_t j = i + 1; j < ids.size(); ++j) {
            // Once the ruler stands first nobody displaces him, however weak he is. Forces A 12, B
            // 5, ruler 9 in that order go to B, A, ruler, then ruler, A, B, and the next pass ends
            // with ruler, B, A.
            bool rulerRule = i == 0 && (ids[j] == f->m_Ruler || ids[0] == f->m_Ruler);
            bool swap =
                rulerRule ? (ids[j] == f->m_Ruler && ids[0] != f->m_Ruler)
                          : m_Game.GetWarrior(ids[i])->m_Force > m_Game.GetWarrior(ids[j])->m_Force;
            if (swap) std::swap(ids[i], ids[j]);
        }
    }
    for (int s = 0; s < CArmy::kSlots; ++s)
        f->m_Members[s] = s < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(s)] : 999;
}

// ------------------------------------------------------------------ diplomacy month

void CCampaign::DiplomacyTurn(CArmy* f) {
    // Poaching is only tried in a turn that brought no alliance.
    if (!TryAlliance(f)) TryPoach(f);
}

bool CCampaign::TryAlliance(CArmy* f) {
    if (!f || m_Game.m_ArmyList.AllyCount(f) >= 3) return false;
    CWarrior* ruler = Ruler(f);
    int powerF = m_Game.m_CountryList.TotalPower(f);
    std::vector<CArmy*> owners;
    for (int id : m_Game.m_CountryList.BorderCountries(f)) {
        CCountry* k = m_Game.GetCountry(id);
        CArmy* c = k ? m_Game.GetArmy(k->m_Owner) : nullptr;
        // A neighbour who borders on several countries is listed once, so that he has no better
        // chance of being drawn than the others.
        if (c && std::find(owners.begin(), owners.end(), c) == owners.end()) owners.push_back(c);
    }
    std::vector<CArmy*> qualified;
    for (CArmy* c : owners) {
        // Only the forty competing factions make alliances.
        if (c->m_Id >= CArmy::kCompeting || Allied(f, c) || m_Game.m_ArmyList.AllyCount(c) >= 3)
            continue;
        // Stronger neighbours always qualify. Weaker ones depend on dice rolled for each: a ruler
        // with ideology 0 accepts three in four that way, while from ideology 3 on only the 1 in
        // 44 roll is left.
        if (m_Game.m_CountryList.TotalPower(c) > powerF ||
            (ruler && (ruler->m_Ideology < Random(4) || Random(44) == 0)))
            qualified.push_back(c);
    }
    if (qualified.empty()) return false;
    CWarrior* envoy = Highest(Members(f), &CWarrior::m_Diplomacy);
    // The draw comes before the test for the player, so drawing him uses up this attempt instead
    // of moving on to another neighbour.
    CArmy* t = qualified[static_cast<size_t>(Random(static_cast<int>(qualified.size())))];
    if (IsPlayer(t)) return false;  // computer rulers never ask the player
    if (m_Game.m_ArmyList.AllyCount(t) >= 3) return false;
    // A target with 6 countries and a ruler of ideology 4 reaches 10 to 20 and must match a roll
    // of 0 to 43. Only after this first hurdle do the envoy's abilities count, in AllianceRoll.
    long long willing = 0LL + m_Game.m_CountryList.CountOwned(t) + RulerIdeology(t) + Random(11);
    if (willing < Random(44)) return false;
    bool accepted = AllianceRoll(f, envoy, t);
    AllianceAftermath(envoy, f, t, accepted);
    if (!accepted) return false;
    SetAlliance(f, t, 1);
    Announce(Format("%s與%s締結同盟！"_b5, f->m_Name, t->m_Name), 3000);
    return true;
}

// Tried on every second roll. The target is any of the forty factions, not just a neighbour, and
// may be the player. It must keep more than one member, and f needs room below ten.
bool CCampaign::TryPoach(CArmy* f) {
    if (!f || Random(2) != 1) return false;
    CArmy* t = m_Game.GetArmy(Random(40));
    if (!t || m_Game.m_ArmyList.MemberCount(t, m_Game.m_WarriorList) <= 1 || f->SlotCount() >= 10 ||
        t == f || t->IsDestroyed())
        return false;
    // The loop below has no exit other than finding a member who is not the ruler, so it may only
    // start once such a member is known to exist.
    bool anyTarget = false;
    for (CWarrior* m : Members(t)) anyTarget |= m->m_Id != t->m_Ruler;
    if (!anyTarget) return false;
    CWarrior* w = nullptr;
    while (!w) {
        w = m_Game.GetWarrior(t->m_Members[Random(CArmy::kSlots)]);
        if (w && w->m_Id == t->m_Ruler) w = nullptr;
    }
    CWarrior* envoy = SlotOrOfficer(f);
    bool success = PersuadeRoll(f, envoy, t, w);
    PersuadeAftermath(envoy, f, w, t, success);
    if (!success) return false;
    // The new seat is filled before the old one is cleared; t is passed to RemoveFromArmy
    // explicitly because m_Army already names f by then.
    for (int& id : f->m_Members) {
        if (id == 999) {
            id = w->m_Id;
            break;
        }
    }
    w->m_Army = f->m_Id;
    RemoveFromArmy(t, w);
    t->CompactMembers();
    if (IsPlayer(t))
        Announce(Format("%s出走了。"_b5, w->m_Name), 3000, nullptr, NewsPictureName(1));
    else
        Announce(Format("%s把%s拉攏過來。"_b5, f->m_Name, w->m_Name), 1000);
    return true;
}

// ------------------------------------------------------------------ strategy month

void CCampaign::StrategyTurn(CArmy* f) {
    // Wall building and investment are separate chances, and both may happen in one turn. The
    // currency amounts of 50 and 10 are thresholds to be exceeded; nothing is deducted here.
    if (!f || f->m_Currency < 0 || f->m_Currency > 3) return;
    std::vector<CCountry*> own = OwnedCountries(f);
    CWarrior* strategist = Strategist(f);
    CWarrior* domestic = Domestic(f);
    if (f->CurrencyAmount() > 50 && Random(2) > 0) {
        CWarrior* builder = Highest(Members(f), &CWarrior::m_Intellect);
        if (builder && builder->m_Intellect == 0) builder = nullptr;
        if (builder && !own.empty()) {
            CCountry* k = own[static_cast<size_t>(Random(static_cast<int>(own.size())))];
            // The strategist's intellect is added to the builder's; the domestic officer counts
            // only when there is no strategist.
            int skill = builder->m_Intellect + (strategist ? strategist->m_Intellect
                                                : domestic ? domestic->m_Intellect
                                                           : 0);
            int n = static_cast<int>(own.size());
            int gain, cap;
            // The size of the realm sets both the speed and the ceiling of the wall. With 8
            // countries and skill 10 the roll gives 1 to 3, and 1 is twice as likely because 0 is
            // raised to it. At a wall of 11 a gain of 3 would pass 12, so it becomes 1.
            if (n < 6) {
                gain = skill < 6 ? 1 : std::max(Random(3), 1);
                if (AddSaturated(k->m_Barrier, gain) > 6) gain = 1;
                cap = 6;
            } else if (n < 16) {
                gain = skill < 9 ? std::max(Random(3), 1) : std::max(Random(4), 1);
                if (AddSaturated(k->m_Barrier, gain) > 12) gain = 1;
                cap = 12;
            } else {
                // The largest realms may build up to 20, but any step that would end above 12
                // counts as 1, so from 12 on the wall rises one point at a time.
                gain = skill < 13 ? std::max(Random(4), 1) : std::max(Random(5), 1);
                if (AddSaturated(k->m_Barrier, gain) > 12)
                    gain = 1;  // kept as the rulers have always done
                cap = 20;
            }
            k->m_Barrier = std::min(AddSaturated(k->m_Barrier, gain), cap);
        }
    }
    if (f->CurrencyAmount() > 10 && Random(3) > 1) {
        CWarrior* investor = SlotOrOfficer(f);
        if (investor && !own.empty()) {
            CCountry* k = own[static_cast<size_t>(Random(static_cast<int>(own.size())))];
            // An investor with intellect 12 and a strategist with 10 give (60 + 30) / 5 - 5 = 13,
            // plus 0 to 4. Weak pairs can come out at 0 or below, which the next line raises to 1.
            int gain = (investor->m_Intellect * 5 + (strategist ? strategist->m_Intellect * 3
                                                     : domestic ? domestic->m_Intellect * 3
                                                                : 0)) /
                           5 -
                       5 + Random(5);
            if (gain < 2) gain = 1;
            GrowthAfterWork(investor, f);
            k->m_Power = std::min(AddSaturated(k->m_Power, gain), 200);
        }
    }
}

// ------------------------------------------------------------------ battle month

void CCampaign::BattleTurn(CArmy* f) {
    // The order decides what a turn is spent on: training never uses it up, a successful plunder
    // or any rebellion ends it, and only then is an attack considered. The front's extra training
    // also follows lost attacks and the taking of empty land, since TryAttack returns true for
    // those too.
    if (!f) return;
    TrainStep(f);
    if (Plunder(f)) return;
    if (RebellionCheck(f) != ERebellion::None) return;
    if (TryAttack(f))
        for (CWarrior* w : FrontMembers(f)) w->m_Training = AddSaturated(w->m_Training, 1);
}

bool CCampaign::TrainStep(CArmy* f) {
    // Needs more than 10 in currency and skips one roll in three. f is not tested here, so the
    // caller must have done so.
    if (f->CurrencyAmount() <= 10 || Random(3) <= 0) return false;
    CWarrior* trainee = SlotOrOfficer(f);
    if (!trainee) return false;
    TrainTroop(trainee, 1 + Random(3), false, m_Game.m_SoldierList);
    return true;
}

// The victim is the owner of one randomly drawn border country, so a neighbour with a long border
// is hit more often. Unowned land ends the attempt.
bool CCampaign::Plunder(CArmy* f) {
    std::vector<int> border = m_Game.m_CountryList.BorderCountries(f);
    if (border.empty()) return false;  // nothing to plunder: no draw from an empty list
    CCountry* k =
        m_Game.GetCountry(border[static_cast<size_t>(Random(static_cast<int>(border.size())))]);
    CArmy* o = k ? m_Game.GetArmy(k->m_Owner) : nullptr;
    if (!o || o == f) return false;
    CWarrior* p = SlotOrOfficer(f);
    int good = 0, amount = 0;
    bool success = PlunderRoll(p, f, o, good, amount);
    if (success) {
        // The victim loses the whole amount even if f cannot hold it: with 990 in stock and 15
        // taken, f ends at 999.
        f->m_Stock[good] = std::min(AddSaturated(f->m_Stock[good], amount), 999);
        o->m_Stock[good] =
            std::max(AddSaturated(o->m_Stock[good], -static_cast<long long>(amount)), 0);
        Announce(Format("%s藉由掠奪、\n獲得%s 數量：%d"_b5, f->m_Name, GoodName(good), amount),
                 3000);
    }
    PlunderAftermath(p, f, o, success);
    return success;
}

// Goes through all countries of the angriest band before the next band, and the first roll that
// hits decides. With popular will 5 and 35 the first country rebels at 1 in 3, the second at 2/3 *
// 1/10, or 1 in 15. Above 50 no country rebels.
CCountry* CCampaign::RebelCountry(CArmy* f) {
    struct CBand {
        int low, high, r;
    };
    static constexpr CBand kBands[] = {{-1000000, 0, 3}, {1, 10, 3},   {11, 20, 5},
                                       {21, 30, 7},      {31, 40, 10}, {41, 50, 15}};
    std::vector<CCountry*> own = OwnedCountries(f);
    for (const auto& band : kBands)
        for (CCountry* k : own)
            if (k->m_PopularWill >= band.low && k->m_PopularWill <= band.high &&
                Random(band.r) == 1)
                return k;
    return nullptr;
}

CCampaign::ERebellion CCampaign::RebellionCheck(CArmy* f) {
    CCountry* c = RebelCountry(f);
    if (!c) return ERebellion::None;
    // Resets the rebelling country and calms the faction's other countries below 50 by 20, so that
    // one revolt is not followed at once by the next.
    c->m_PopularWill = 50;
    for (CCountry* k : OwnedCountries(f))
        if (k != c && k->m_PopularWill < 50) k->m_PopularWill = AddSaturated(k->m_PopularWill, 20);
    m_Screen->MarkCountry(c);
    // One of the nine rebel armies, 60 to 68, is reused and matched seat by seat to f's front:
    // half the soldiers, at least 1, and the same morale. A seat empty on either side is left as
    // it is.
    CArmy* rebels = m_Game.GetArmy(60 + Random(9));
    if (rebels) {
        for (int i = 0; i < CArmy::kFrontSlots; ++i) {
            CWarrior* mine = m_Game.GetWarrior(f->m_Members[i]);
            CWarrior* rebel = m_Game.GetWarrior(rebels->m_Members[i]);
            if (!mine || !rebel) continue;
            rebel->m_Soldiers = std::max(1, mine->m_Soldiers / 2);
            rebel->m_Morale = mine->m_Morale;
        }
    }
    if (IsPlayer(f) && rebels) {
        CWarrior* ruler = Ruler(f);
        CWarSetup war{f->m_Id, rebels->m_Id, true, 0};
        m_Game.m_TargetArmy = rebels;
        m_Game.m_TargetCountry = c;
        Announce(m_Game.SituationLine(ruler, 2, 9), 2000, ruler);
        // If the war scene starts, it takes over and the outcome is no longer decided here. If it
        // does not, the player's rebellion is fought automatically like everybody else's.
        if (m_Screen->StartWar(war)) {
            m_Game.m_ReturnScene = nullptr;
            m_Game.m_FromWar = 1;
            return ERebellion::WarStarted;
        }
    }
    Announce(Format("在%s發生了叛亂。"_b5, f->m_Name));
    Announce(Format("%s與叛亂軍戰鬥"_b5, f->m_Name));
    // The rebels are the attacking side, so false means that they have nobody left in the field
    // and the revolt is over without a siege.
    if (!AutoFieldBattle(rebels, f, c)) {
        ReformFront(rebels);
        ReformFront(f);
        Announce(std::string("鎮壓了叛亂軍。"_b5));
        return ERebellion::Resolved;
    }
    int result = AutoSiege(rebels, f, c);
    AfterSiege(c, f, result, result == 100);
    ReformFront(rebels);
    ReformFront(f);
    std::string rebelName = rebels ? rebels->m_Name : std::string();
    if (result == 0)
        Announce(Format("結果%s敗給了%s。"_b5, rebelName, f->m_Name));
    else if (result == 100)
        Announce(Format("結果%s的士兵將城門打開。"_b5, f->m_Name));
    else
        Announce(Format("結果%s勝利而奪取了%s。"_b5, rebelName, c->m_Name));
    c->m_Owner = 999;
    // Counted after the country has changed hands, so a faction that has just lost its last one is
    // destroyed here.
    if (m_Game.m_CountryList.CountOwned(f) == 0) {
        DestroyArmy(f);
        Announce(Format("%s滅亡了。"_b5, f->m_Name));
    }
    m_Screen->RedrawCountry(c);
    return ERebellion::Resolved;
}

bool CCampaign::TryAttack(CArmy* f) {
    CWarrior* ruler = Ruler(f);
    if (!f || !ruler) return false;
    int soldiers = 0;
    for (CWarrior* w : FrontMembers(f)) soldiers = AddSaturated(soldiers, w->m_Soldiers);
    // With ideology 4 in June, soldiers + 60 must reach 200 to 249: fewer than 140 men never march
    // and 189 or more always pass. The bar drops by 10 men with each month of the year.
    if (soldiers + m_Game.Month() * 10LL < (6LL - ruler->m_Ideology) * 100 + Random(50))
        return false;
    std::vector<int> border = m_Game.m_CountryList.BorderCountries(f);
    if (border.empty()) return false;
    // Land without an owner is taken first and without a fight, in border order, and that already
    // fills the turn.
    for (int id : border) {
        CCountry* k = m_Game.GetCountry(id);
        if (k && !m_Game.GetArmy(k->m_Owner)) {
            k->m_Owner = f->m_Id;
            k->m_PopularWill = 50;
            Announce(Format("%s將%s占領了。"_b5, f->m_Name, k->m_Name), 3000);
            m_Screen->RedrawCountry(k);
            return true;
        }
    }
    int powerF = m_Game.m_CountryList.TotalPower(f);
    std::vector<CCountry*> targets;
    for (int id : border) {
        CCountry* k = m_Game.GetCountry(id);
        CArmy* o = k ? m_Game.GetArmy(k->m_Owner) : nullptr;
        if (!o) continue;
        int powerO = m_Game.m_CountryList.TotalPower(o);
        // At a power of 300 every neighbour below 150 is a target, and below 200 if he uses the
        // same currency. The last roll lets an ideological ruler pick on stronger ones as well.
        if (powerO < powerF / 2 || (o->m_Currency == f->m_Currency && powerO < powerF * 2 / 3) ||
            Random(40) < ruler->m_Ideology)
            targets.push_back(k);
    }
    if (targets.empty()) {
        // Without a suitable target the ruler waits while more than five factions live; after that
        // he takes any border country, so the final stage does not stall.
        if (AliveFactions() > 5) return false;
        if (CCountry* k = m_Game.GetCountry(
                border[static_cast<size_t>(Random(static_cast<int>(border.size())))]))
            targets.push_back(k);
    }
    int money = f->CurrencyAmount();
    int cur = std::clamp(f->m_Currency, 0, 3);
    CCountry* best = nullptr;
    int bestScore = 0;
    std::vector<CArmy*> scored;
    for (CCountry* k : targets) {
        CArmy* o = m_Game.GetArmy(k->m_Owner);
        // Each owner is scored once, so the first of his countries in the list stands for him and
        // becomes the goal.
        if (!o || std::find(scored.begin(), scored.end(), o) != scored.end()) continue;
        scored.push_back(o);
        int enemy = m_Game.m_ArmyList.TotalSoldiers(o, m_Game.m_WarriorList);
        long long stock = o->m_Stock[cur];
        // Ideology 3, 3000 men against 2000 and an enemy stock of 100 against 50 money give 33 +
        // 33 + 4 = 70. Against an ally, loyalty 10 takes off 20. Enemy troops or money below 1
        // would break the division, so those terms are used undivided.
        long long wide = ruler->m_Ideology * 11LL +
                         (enemy < 1 ? soldiers * 22LL : soldiers * 22LL / enemy) +
                         (money < 1 ? stock * 2 : stock * 2 / money);
        if (Allied(f, o)) wide -= ruler->m_Loyalty * 2LL;
        int score = ClampToInt(wide);
        if (score > 0 && (!best || score > bestScore)) {
            best = k;
            bestScore = score;
        }
    }
    // The bar lies between 40 and 75, so a score of 70 attacks on 31 rolls of 36.
    if (!best || bestScore < Random(36) + 40) return false;

    // From here on the attack is certain, and it costs popular will in all of f's countries as
    // well as in the target.
    for (CCountry* k : OwnedCountries(f)) k->m_PopularWill = std::max(k->m_PopularWill - 1, 0);
    m_Game.m_TargetCountry = best;
    CArmy* d = m_Game.GetArmy(best->m_Owner);
    // The alliance has to end in both directions before the armies meet.
    if (Allied(f, d)) {
        SetAlliance(f, d, 0);
        for (CWarrior* w : {Ruler(f), Diplomat(f)}) {
            GrowCharm(w, 1);
            GrowDiplomacy(w, 1);
        }
        for (CWarrior* w : {Ruler(d), Diplomat(d)}) {
            GrowCharm(w, -1);
            GrowDiplomacy(w, -1);
        }
    }
    best->m_PopularWill = std::max(best->m_PopularWill - 10, 0);
    if (IsPlayer(d)) {
        m_Game.m_TargetArmy = f;
        CWarrior* playerRuler = Ruler(d);
        Announce(m_Game.SituationLine(playerRuler, 2, 9), 2000, playerRuler);
        // When the player is the defender the war scene settles the matter and nothing below may
        // run. If it does not start, the fight is automatic.
        if (m_Screen->StartWar({d->m_Id, f->m_Id, true, 0})) {
            m_Game.m_ReturnScene = nullptr;
            m_Game.m_FromWar = 1;
            return true;
        }
    }
    m_Screen->ShowAttack(f, best);
    Announce(Format("%s將攻擊%s。"_b5, f->m_Name, d->m_Name));
    Announce(Format("%s與%s戰鬥！"_b5, f->m_Name, d->m_Name));
    // A lost field battle ends the attack before the walls, so the country and its barrier stay
    // untouched.
    if (!AutoFieldBattle(f, d, best)) {
        ReformFront(d);
        ReformFront(f);
        Announce(Format("結果%s敗給了%s。"_b5, f->m_Name, d->m_Name));
        return true;
    }
    int result = AutoSiege(f, d, best);
    AfterSiege(best, f, result, result == 100);
    ReformFront(f);
    ReformFront(d);
    if (result == 0) {
        Announce(Format("結果%s在守城戰中、\n無法攻下%s而撤退了。"_b5, f->m_Name, best->m_Name));
        return true;
    }
    if (result == 100)
        Announce(Format("結果%s的士兵將城門打開。"_b5, d->m_Name));
    else
        Announce(Format("結果%s勝利！\n奪取了%s。"_b5, f->m_Name, best->m_Name));
    best->m_PopularWill = 50;
    best->m_Barrier = 1;
    Announce(Format("%s將%s消滅了。"_b5, f->m_Name, best->m_Name));
    // The owner must change before CountOwned is asked, or the loser would still be credited with
    // this country. AbsorbMembers walks the loser's seats and therefore runs before DestroyArmy.
    best->m_Owner = f->m_Id;
    if (m_Game.m_CountryList.CountOwned(d) == 0) {
        AbsorbMembers(f, d);
        DestroyArmy(d);
        Announce(Format("%s滅亡了。"_b5, d->m_Name));
    }
    m_Screen->RedrawCountry(best);
    return true;
}

// ------------------------------------------------------------------ automatic battles

bool CCampaign::AutoFieldBattle(CArmy* a, CArmy* d, CCountry*) {
    // Draws a random pair, lets it fight until one withdraws and strikes that one from a local
    // list; he keeps his seat in the army. One warrior drops out per pair, so the loop ends, and a
    // wins only if somebody of his is left.
    std::vector<CWarrior*> la = FrontMembers(a), ld = FrontMembers(d);
    int ideologyA = RulerIdeology(a), ideologyD = RulerIdeology(d);
    // Ideology 3 and morale 60 give a threshold of 360. Under a ruler with ideology 3 the dice add
    // 0 to 149, so 200 men always withdraw and 300 men do so on 60 rolls of 150.
    auto withdraws = [](CWarrior* w, int rulerIdeology) {
        return 0LL + w->m_Soldiers + Random(ClampToInt(rulerIdeology * 50LL)) <
               (6LL - w->m_Ideology) * 100 + w->m_Morale;
    };
    while (!la.empty() && !ld.empty()) {
        size_t xi = static_cast<size_t>(Random(static_cast<int>(la.size())));
        size_t yi = static_cast<size_t>(Random(static_cast<int>(ld.size())));
        CWarrior* x = la[xi];
        CWarrior* y = ld[yi];
        // A pair fights until one withdraws; a bound keeps broken records from fighting forever.
        for (int exchange = 0;; ++exchange) {
            long long rollX = 0LL + x->m_Force + x->m_Morale + Random(11);  // x's draw first
            long long rollY = 0LL + y->m_Force + y->m_Morale + Random(11);
            long long diff = rollX - rollY;
            // The weaker roll costs five men per point of difference, while the winner loses as
            // many men as the other's force. At a difference of -8, x loses 40 and y loses x's
            // force. Equal rolls hurt nobody.
            if (diff < 0) {
                x->m_Soldiers = std::max(AddSaturated(x->m_Soldiers, diff * 5), 0);
                y->m_Soldiers = std::max(AddSaturated(y->m_Soldiers, -1LL * x->m_Force), 0);
                y->m_Morale = AddSaturated(y->m_Morale, Random(5));
            } else if (diff > 0) {
                x->m_Soldiers = std::max(AddSaturated(x->m_Soldiers, -1LL * y->m_Force), 0);
                y->m_Soldiers = std::max(AddSaturated(y->m_Soldiers, -diff * 5), 0);
                x->m_Morale = AddSaturated(x->m_Morale, Random(5));
            }
            for (CWarrior* w : {x, y}) {
                w->m_Morale = std::min(w->m_Morale, 100);
                w->RaiseGaugeFromMorale();
            }
            // x is asked first, so the attacker gives way when both would, and he also counts as
            // the loser when the bound is reached.
            if (withdraws(x, ideologyA) || exchange >= 10000) {
                la.erase(la.begin() + static_cast<long>(xi));
                WinLoss(y, x);
                break;
            }
            if (withdraws(y, ideologyD)) {
                ld.erase(ld.begin() + static_cast<long>(yi));
                WinLoss(x, y);
                break;
            }
        }
    }
    return !la.empty();
}

// Beating a stronger opponent moves force from loser to winner, by 3 if his morale was higher too,
// otherwise by 2. A winner at least as strong gains loyalty instead, plus 1 force against higher
// morale, and a loser who quits with men left loses loyalty.
void CCampaign::WinLoss(CWarrior* winner, CWarrior* loser) {
    if (!winner || !loser) return;
    if (winner->m_Force < loser->m_Force && winner->m_Morale < loser->m_Morale) {
        GrowForce(winner, 3);
        GrowForce(loser, -3);
    } else if (winner->m_Force < loser->m_Force) {
        GrowForce(winner, 2);
        GrowForce(loser, -2);
    } else {
        if (winner->m_Morale < loser->m_Morale) {
            GrowForce(winner, 1);
            GrowForce(loser, -1);
        }
        GrowLoyalty(winner, 1);
        if (loser->m_Soldiers > 0) GrowLoyalty(loser, -2);
    }
}

// Returns 0 when the country holds, 1 when it falls and 100 when the defender's own soldiers open
// the gates; the callers branch on exactly these values.
int CCampaign::AutoSiege(CArmy* a, CArmy* d, CCountry* country) {
    if (!country) return 0;
    int powerD = m_Game.m_CountryList.TotalPower(d);
    // A country that is a small part of its owner's realm falls without a siege: at a total power
    // of 400 always up to 133, and from 134 to 199 on every second roll.
    if (country->m_Power * 3LL < powerD) return 1;
    if (country->m_Power * 2LL < powerD && Random(2) > 0) return 1;
    CWarrior* ra = Ruler(a);
    CWarrior* rd = Ruler(d);
    if (!ra || !rd) return 0;
    int dsum = 0;
    for (CWarrior* w : Members(d)) dsum += w->m_Soldiers;
    std::vector<CWarrior*> front = FrontMembers(a);
    int asum = 0, force = 0;
    for (CWarrior* w : front) {
        w->m_Soldiers = std::max(w->m_Soldiers, 0);
        asum += w->m_Soldiers;
        force += w->m_Force;
    }
    int n = static_cast<int>(front.size());
    if (n == 0) return 0;
    // A reference, so the damage stays in the country's barrier even when the assault is beaten
    // off.
    int& wall = country->m_Barrier;
    // Needs a defender with fewer than 10 soldiers in all. With attacking ideology 2 and a wall of
    // 6 the first roll must exceed 17; a charming defending ruler then makes the second condition
    // harder to meet.
    if (dsum < 10 && ra->m_Ideology * 5LL + 1 + wall < Random(43) &&
        rd->m_Charm * 5LL + 1 + wall < force / n + asum / 1000 + Random(11))
        return 100;
    int assaults = Random(5) + 1;
    for (int i = 0; i < assaults && asum > 0 && wall > 0; ++i) {
        int losses = Random(40) + 10;
        bool took = true;
        while (losses > 0 && asum > 0 && took) {
            took = false;  // a warrior listed twice must not keep the count from ever draining
            // The losses go round one man at a time so that they spread evenly: 12 among five
            // strong troops cost two warriors 3 men and the others 2.
            for (CWarrior* w : front) {
                if (losses == 0) break;
                if (w->m_Soldiers <= 0) continue;
                w->m_Soldiers -= 1;
                asum -= 1;
                losses -= 1;
                took = true;
            }
        }
        wall -= Random(4);
    }
    if (asum <= 0) return 0;
    // The survivors strike once more: an average force of 12 and 3500 men take off 12 + 3 = 15, so
    // a wall of 15 falls and a wall of 16 holds with 1 left.
    wall -= force / n + asum / 1000;
    if (wall < 1) {
        wall = 0;
        return 1;
    }
    return 0;
}

// Only a siege that succeeded brings growth, and opened gates earn the ruler a second step of
// charm.
void CCampaign::AfterSiege(CCountry*, CArmy* a, int result, bool gatesOpened) {
    CWarrior* ruler = Ruler(a);
    if (result == 0 || !ruler) return;
    GrowForce(ruler, 1);
    GrowCharm(ruler, 1);
    GrowForce(Strategist(a), 1);
    if (gatesOpened) GrowCharm(ruler, 1);
}

// Closes the gaps in front and reserve separately, keeping the order, so nobody changes between
// the two. Writing in place works because out never runs ahead of i.
void CCampaign::PackFrontAndReserve(CArmy* f) {
    auto pack = [f](int from, int to) {
        int out = from;
        for (int i = from; i < to; ++i)
            if (f->m_Members[i] != 999) f->m_Members[out++] = f->m_Members[i];
        for (; out < to; ++out) f->m_Members[out] = 999;
    };
    pack(0, CArmy::kFrontSlots);
    pack(CArmy::kFrontSlots, CArmy::kSlots);
}

void CCampaign::ReformFront(CArmy* f) {
    if (!f) return;
    // The reserve slot holding the member with the most soldiers (above `floor`), or -1.
    auto bestReserve = [&](int floor) {
        int best = -1;
        for (int s = CArmy::kFrontSlots; s < CArmy::kSlots; ++s) {
            CWarrior* w = m_Game.GetWarrior(f->m_Members[s]);
            if (w && w->m_Soldiers > floor &&
                (best < 0 || w->m_Soldiers > m_Game.GetWarrior(f->m_Members[best])->m_Soldiers))
                best = s;
        }
        return best;
    };
    // Empty front seats go to the reserves with the most soldiers; a floor of 0 means that members
    // without men stay behind.
    for (int i = 0; i < CArmy::kFrontSlots; ++i) {
        if (f->m_Members[i] != 999) continue;
        int s = bestReserve(0);
        if (s < 0) break;
        f->m_Members[i] = f->m_Members[s];
        f->m_Members[s] = 999;
    }
    for (int i = 0; i < CArmy::kFrontSlots; ++i) {
        CWarrior* x = m_Game.GetWarrior(f->m_Members[i]);
        int s = bestReserve(-1);
        if (!x || s < 0) continue;
        CWarrior* y = m_Game.GetWarrior(f->m_Members[s]);
        // More soldiers alone are not enough against a stronger warrior: with 300 men in front and
        // a weaker reserve, 340 do not displace him but 351 do. Below 50 men he is replaced by
        // anyone with more.
        if (y->m_Soldiers > x->m_Soldiers &&
            (x->m_Force <= y->m_Force || x->m_Soldiers < 50 || y->m_Soldiers > x->m_Soldiers + 50))
            std::swap(f->m_Members[i], f->m_Members[s]);
    }
    PackFrontAndReserve(f);
}

void CCampaign::AbsorbMembers(CArmy* winner, CArmy* loser) {
    if (!winner || !loser) return;
    CWarrior* winnerRuler = Ruler(winner);
    for (int& slot : loser->m_Members) {
        CWarrior* w = m_Game.GetWarrior(slot);
        if (!w) continue;
        // The loser's seat is emptied at once through the reference, because each path below gives
        // the warrior a new place or none. Former rulers are always set free without troops.
        slot = 999;
        if (w->m_IsRuler == 1) {
            w->m_Army = CWarrior::kFree;
            w->m_Soldiers = 0;
            GrowCharm(winnerRuler, 1);
            continue;
        }
        // The winner's members are counted afresh for every joiner.
        int n = m_Game.m_ArmyList.MemberCount(winner, m_Game.m_WarriorList);
        // Two rolls in five, and then the warrior's loyalty: with loyalty 10 the second passes in
        // 14 of 25 cases, so about 22% join.
        if (n < 10 && Random(5) > 2 && Random(25) > w->m_Loyalty) {
            int free = -1;
            for (int s = 0; s < CArmy::kSlots && free < 0; ++s)
                if (!m_Game.GetWarrior(winner->m_Members[s])) free = s;
            if (free >= 0) {
                winner->m_Members[free] = w->m_Id;
                w->m_Army = winner->m_Id;
                w->m_Soldiers = 0;
                GrowCharm(winnerRuler, 1);
                GrowCharm(Strategist(winner), 1);
                GrowLoyalty(w, 4);
                continue;
            }
            w->m_Army = CWarrior::kFree;  // no seat left: he goes free
            w->m_Soldiers = 0;
            continue;
        }
        // Of those who do not join, half go free, which adds to the winning ruler's charm, and
        // half are gone for good, which costs loyalty among all the winner's members, including
        // those who joined just before.
        if (Random(2) == 0) {
            w->m_Army = CWarrior::kFree;
            w->m_Soldiers = 0;
            GrowCharm(winnerRuler, 1);
        } else {
            w->m_Army = CWarrior::kGone;
            for (CWarrior* m : Members(winner)) GrowLoyalty(m, -3);
        }
    }
}

// ------------------------------------------------------------------ personnel month

void CCampaign::PersonnelTurn(CArmy* f) {
    // Fills the three posts, looks for one recruit, then puts the members with troops into the
    // front seats before the seats are compacted.
    if (!f) return;
    std::vector<CWarrior*> members = Members(f);
    auto pick = [&](std::int32_t CWarrior::*field, std::initializer_list<int> excluded) {
        CWarrior* best = nullptr;
        for (CWarrior* w : members) {
            if (std::find(excluded.begin(), excluded.end(), w->m_Id) != excluded.end()) continue;
            if (!best || w->*field > best->*field) best = w;
        }
        return best ? best->m_Id : 999;
    };
    // The order matters, since each choice is barred from the next: the best mind becomes
    // strategist and the next one left over becomes domestic officer. Without a candidate the post
    // is 999. Growth is given every time, also to those who keep their post.
    f->m_Strategist = pick(&CWarrior::m_Intellect, {f->m_Ruler});
    f->m_Diplomat = pick(&CWarrior::m_Diplomacy, {f->m_Ruler, f->m_Strategist});
    f->m_Domestic = pick(&CWarrior::m_Intellect, {f->m_Ruler, f->m_Strategist, f->m_Diplomat});
    PostGrowth(f->m_Strategist, 0, 1);
    PostGrowth(f->m_Diplomat, 2, 1);
    PostGrowth(f->m_Domestic, 1, 1);

    if (members.size() < 10) {
        int slot = -1;
        for (int s = 0; s < CArmy::kSlots && slot < 0; ++s)
            if (f->m_Members[s] == 999) slot = s;
        CWarrior* recruiter =
            members.empty()
                ? Ruler(f)
                : members[static_cast<size_t>(Random(static_cast<int>(members.size())))];
        CWarrior* w = RecruitSearch(f, recruiter);
        // A recruit found while no seat is 999 is simply not taken and stays free.
        if (w && slot >= 0) {
            RecruitGrowth(recruiter ? recruiter->m_Id : 999, f, true);
            f->m_Members[slot] = w->m_Id;
            w->m_Soldiers = 0;
            w->m_Army = f->m_Id;
        }
    }

    // Unlike the search in ReformFront there is no floor, so a member without soldiers can also
    // fill an empty front seat.
    auto mostSoldiersInReserve = [&]() {
        int best = -1;
        for (int s = CArmy::kFrontSlots; s < CArmy::kSlots; ++s) {
            CWarrior* w = m_Game.GetWarrior(f->m_Members[s]);
            if (w &&
                (best < 0 || w->m_Soldiers > m_Game.GetWarrior(f->m_Members[best])->m_Soldiers))
                best = s;
        }
        return best;
    };
    for (int i = 0; i < CArmy::kFrontSlots; ++i) {
        if (f->m_Members[i] != 999) continue;
        int s = mostSoldiersInReserve();
        if (s < 0) break;
        f->m_Members[i] = f->m_Members[s];
        f->m_Members[s] = 999;
    }
    for (int i = 0; i < CArmy::kFrontSlots; ++i) {
        CWarrior* x = m_Game.GetWarrior(f->m_Members[i]);
        // Only front members with fewer than 100 men are exchanged, and their force plays no part:
        // 80 men give way to a reserve with 90.
        if (!x || x->m_Soldiers >= 100) continue;
        int s = mostSoldiersInReserve();
        if (s >= 0 && m_Game.GetWarrior(f->m_Members[s])->m_Soldiers > x->m_Soldiers)
            std::swap(f->m_Members[i], f->m_Members[s]);
    }
    f->CompactMembers();
}

CWarrior* CCampaign::RecruitSearch(CArmy* f, CWarrior* recruiter) {
    if (!f) return nullptr;
    int score;
    if (recruiter) {
        // Intellect 12 and charm 10 give 6 + 20 + 15 = 41, so 8 after the division. With 6 members
        // the sum must reach 26, which only the rolls 18 and 19 do; every further member makes it
        // harder.
        score = recruiter->m_Intellect / 2 + recruiter->m_Charm * 2 + recruiter->m_Charm * 3 / 2;
    } else {
        CWarrior* ruler = Ruler(f);
        if (!ruler) return nullptr;
        CWarrior* strategist = Strategist(f);
        CWarrior* domestic = Domestic(f);
        score = ruler->m_Charm * 3 / 2 + ruler->m_Charm * 2 +
                (strategist ? strategist->m_Intellect
                 : domestic ? domestic->m_Intellect / 2
                            : ruler->m_Intellect / 2);
    }
    if (score / 5 + Random(20) < f->SlotCount() + 20) return nullptr;
    std::vector<CWarrior*> candidates;
    // Only free warriors with health left are candidates, and ids 212 to 217 do not appear before
    // the year 1000.
    for (int id = 0; id <= 217; ++id) {
        CWarrior* w = m_Game.GetWarrior(id);
        if (!w || w->m_Army != CWarrior::kFree || w->m_Health <= 0) continue;
        if (id >= 212 && m_Game.Year() < 1000) continue;
        candidates.push_back(w);
    }
    if (candidates.empty()) return nullptr;  // nobody to find: no draw from an empty list
    CWarrior* w = candidates[static_cast<size_t>(Random(static_cast<int>(candidates.size())))];
    // A drawn warrior who still holds a seat in a living faction ends the search without a second
    // draw, so nobody comes to sit in two armies.
    for (int id = 0; id < CArmy::kCompeting; ++id) {
        CArmy* a = m_Game.GetArmy(id);
        if (a && !a->IsDestroyed() && a->SlotOf(w->m_Id) >= 0) return nullptr;
    }
    return w;
}

}  // namespace valdane
