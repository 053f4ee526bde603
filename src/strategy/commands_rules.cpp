/*
 * Works out and applies the results of the player's commands. Most of them take the same path:
 * fetch the player's army and the command context, return unchanged if a needed part is null, mark
 * the agent as having acted, roll, change the records and queue the news. Throughout, 999 stands
 * for an empty member slot, post or owner, and 40 in m_Army for a warrior who belongs to no
 * faction. Members are kept in slots whose first kFrontSlots form the front line, so code that
 * moves members must note a slot number before CompactMembers can shift it.
 */
#include "strategy/commands_rules.h"

#include <algorithm>

#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"
#include "strategy/main_map_menus.h"

namespace valdane {

namespace {

int SubFloor0(int value, int amount) { return std::max(value - amount, 0); }

CWarrior* AdvisorOf(CGameMain& game) { return Advisor(game, game.PlayerArmy()); }

// Missing warriors and the list's 999 both become -1, so callers need only test for a negative
// number to know that the pair has no script.
int PersuadeScript(CGameMain& game, const CWarrior* agent, const CWarrior* w) {
    if (!agent || !w) return -1;
    int script = game.m_PersuadeList.ScriptFor(agent->m_Id, w->m_Id);
    return script == 999 ? -1 : script;
}

// The intellect that helps the agent: the strategist's, else the domestic officer's, else none.
int OfficerIntellect(CCampaign& campaign, const CArmy* army) {
    if (CWarrior* s = campaign.Strategist(army)) return s->m_Intellect;
    if (CWarrior* d = campaign.Domestic(army)) return d->m_Intellect;
    return 0;
}

}  // namespace

CArmy* CommandArmy(CGameMain& game) { return game.PlayerArmy(); }

void QueueNews(CGameMain& game, CWarrior* speaker, std::string_view text, std::uint32_t durationMs,
               std::string_view picture) {
    CNews news;
    news.m_Speaker = speaker;
    // The text is copied into the news, so callers may pass a temporary such as the result of
    // Format.
    news.m_Text = std::string(text);
    if (!picture.empty()) news.SetPicture(game.Images(), picture);
    news.m_QueuedAt = TickCount();
    news.m_Duration = durationMs;
    game.m_NewsQueue.Add(std::move(news));
}

// The flag belongs to a slot, not to the warrior, so the commands call this before they change the
// member list.
void MarkActed(CGameMain& game, const CWarrior* agent) {
    CArmy* army = game.PlayerArmy();
    if (!army || !agent) return;
    int slot = army->SlotOf(agent->m_Id);
    if (slot >= 0 && slot < CArmy::kSlots) game.m_MonthFlags[slot] = 0;
}

// Only the new faction's side is handled: a warrior coming from another faction must be taken out
// of its list and posts by the caller. When no slot is free, w stays untouched.
bool JoinArmy(CArmy& army, CWarrior& w, bool keepTroops) {
    for (std::int32_t& member : army.m_Members) {
        if (member != 999) continue;
        member = w.m_Id;
        if (!keepTroops) w.m_Soldiers = 0;
        w.m_Army = army.m_Id;
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ diplomacy

void ApplyAlliance(CCampaign& campaign) {
    CGameMain& g = campaign.Game();
    CArmy* army = g.PlayerArmy();
    CArmy* target = g.m_TargetArmy;
    CWarrior* agent = g.m_Agent;
    if (!army || !target || !agent) return;
    MarkActed(g, agent);
    bool ok = campaign.AllianceRoll(army, agent, target);
    campaign.AllianceAftermath(agent, army, target, ok);
    if (!ok) {
        QueueNews(g, agent, g.SituationLine(agent, 4, 9));
        return;
    }
    // An alliance is stored as 1 on both sides, which is what OpenAttack looks for. The range test
    // keeps the index within the 40 entries addressed here.
    if (target->m_Id >= 0 && target->m_Id < 40) army->m_Relation[target->m_Id] = 1;
    if (army->m_Id >= 0 && army->m_Id < 40) target->m_Relation[army->m_Id] = 1;
    QueueNews(g, agent, g.SituationLine(agent, 4, 8), 0, "Event026");
}

bool ApplyPersuasion(CCampaign& campaign) {
    CGameMain& g = campaign.Game();
    CArmy* army = g.PlayerArmy();
    CArmy* target = g.m_TargetArmy;
    CWarrior* agent = g.m_Agent;
    CWarrior* w = g.m_TargetWarrior;
    if (!army || !target || !agent || !w) return false;
    MarkActed(g, agent);
    bool ok = campaign.PersuadeRoll(army, agent, target, w);
    if (ok) {
        // The flow checks the room first; a full faction cannot take him after all.
        bool room = std::find(std::begin(army->m_Members), std::end(army->m_Members), 999) !=
                    std::end(army->m_Members);
        // A full faction turns the won roll into a failure before the aftermath runs, so
        // aftermath, news and return value agree.
        ok = room;
    }
    campaign.PersuadeAftermath(agent, army, w, target, ok);
    if (!ok) {
        QueueNews(g, agent, g.SituationLine(agent, 4, 13));
        return false;
    }
    // The old faction must lose him as member and as officer, or its slots and posts would still
    // name a warrior who now serves the player. The gap is closed by CompactMembers below.
    for (std::int32_t& member : target->m_Members)
        if (member == w->m_Id) member = 999;
    if (target->m_Strategist == w->m_Id) target->m_Strategist = 999;
    if (target->m_Domestic == w->m_Id) target->m_Domestic = 999;
    if (target->m_Diplomat == w->m_Id) target->m_Diplomat = 999;
    // Unlike a recruit found by exploring, he brings his soldiers along.
    JoinArmy(*army, *w, true);
    target->CompactMembers();
    // When the pair has a script, no news is queued and the caller learns of the success only from
    // the return value.
    if (PersuadeScript(g, agent, w) < 0)
        QueueNews(g, agent, g.SituationLine(agent, 4, 12), 0, "Event027");
    return true;
}

// Returns the amount to subtract, with 0 meaning failure. Incite and Sabotage need the agent's
// roll to reach the owning ruler's intellect plus 11: an agent with 80 and no soldier bonus rolls
// 80 to 90, so against a ruler with 75 he needs at least 86.
int ConspiracyRoll(CGameMain& game, CWarrior* agent, CCountry* country, EConspiracy kind) {
    if (!agent || !country) return 0;
    int r = agent->m_Intellect + Random(11);
    if (agent->m_SoldierType == 13)
        r += Random(11);
    else if (agent->m_SoldierType == 28)
        r += Random(20);
    CArmy* owner = game.GetArmy(country->m_Owner);
    CWarrior* defender = owner ? game.GetWarrior(owner->m_Ruler) : nullptr;
    switch (kind) {
        case EConspiracy::Incite: {
            if (!owner || !defender || r < defender->m_Intellect + 11) return 0;
            // A power of 120 gives 12 - 5 + 0 to 9, that is 7 to 16. A small power could go below
            // 1 and is raised to 1, but the loss never exceeds the power present; at power 0 the
            // result is 0 and counts as a failure.
            int amount = country->m_Power / 10 - 5 + Random(10);
            return std::max(std::min(std::max(amount, 1), country->m_Power), 0);
        }
        case EConspiracy::Sabotage: {
            if (!owner || !defender || r < defender->m_Intellect + 11) return 0;
            int amount = country->m_Barrier / 10 - 2 + Random(4);
            return std::max(std::min(std::max(amount, 1), country->m_Barrier), 0);
        }
        case EConspiracy::Rumour:
            if (!owner) return 0;
            // A faction whose ruler has no record cannot resist a rumour, whereas the other two
            // kinds fail against it.
            if (defender && r < defender->m_Intellect + 11) return 0;
            return 8 + Random(5);
    }
    return 0;
}

void ApplyConspiracy(CCampaign& campaign, EConspiracy kind) {
    CGameMain& g = campaign.Game();
    CArmy* army = g.PlayerArmy();
    CWarrior* agent = g.m_Agent;
    CCountry* country = g.m_TargetCountry;
    if (!army || !agent || !country) return;
    MarkActed(g, agent);
    // The price is paid before the roll, so a failure costs as much as a success. The mask keeps
    // the index within the four stocks.
    army->m_Stock[army->m_Currency & 3] -= 10;
    int amount = ConspiracyRoll(g, agent, country, kind);
    // These three tables are indexed by the value of EConspiracy; a change in the order of the
    // enum must be made here too.
    static constexpr int kFail[] = {11, 3, 7};
    static constexpr int kSuccess[] = {10, 2, 6};
    static constexpr std::string_view kPicture[] = {"Event037", "Event039", "Event034"};
    auto k = static_cast<size_t>(kind);
    if (amount == 0) {
        QueueNews(g, agent, g.SituationLine(agent, 5, kFail[k]));
        return;
    }
    int& value = kind == EConspiracy::Incite     ? country->m_Power
                 : kind == EConspiracy::Sabotage ? country->m_Barrier
                                                 : country->m_PopularWill;
    value = SubFloor0(value, amount);
    QueueNews(g, agent, g.SituationLine(agent, 5, kSuccess[k]), 0, kPicture[k]);
}

// ------------------------------------------------------------------ strategy

int WallAmount(CCampaign& campaign, CArmy* army, CWarrior* agent) {
    if (!agent) return 0;
    // With an agent of 70 and an officer of 80 this is (210 + 80) / 5 + 1 - 0 to 4, that is 55 to
    // 59. Results below 2 become 1, so work by an existing agent always yields something.
    int v = (agent->m_Intellect * 3 + OfficerIntellect(campaign, army)) / 5 + 1 - Random(5);
    if (v < 2) v = 1;
    // The growth comes after v is fixed and so cannot influence this month's result.
    campaign.GrowthAfterWork(agent, army);
    return v;
}

int InvestAmount(CCampaign& campaign, CArmy* army, CWarrior* agent) {
    if (!agent) return 0;
    // With an agent of 70 and an officer of 80 this is (350 + 240) / 5 - 5 + 0 to 4, that is 113
    // to 117.
    int v = (agent->m_Intellect * 5 + 3 * OfficerIntellect(campaign, army)) / 5 - 5 + Random(5);
    if (v < 2) v = 1;
    campaign.GrowthAfterWork(agent, army);
    return v;
}

void BuildWall(CCampaign& campaign) {
    CGameMain& g = campaign.Game();
    CArmy* army = g.PlayerArmy();
    CWarrior* agent = g.m_Agent;
    CCountry* country = g.m_TargetCountry;
    if (!army || !agent || !country) return;
    MarkActed(g, agent);
    int v = WallAmount(campaign, army, agent);
    army->m_Stock[army->m_Currency & 3] -= 50;
    country->m_Barrier += v;
    campaign.GrowthAfterWork(agent, army);
    QueueNews(g, AdvisorOf(g), Format("%s的防壁增強%d。"_b5, country->m_Name, v), 0, "Event031");
}

void Invest(CCampaign& campaign) {
    CGameMain& g = campaign.Game();
    CArmy* army = g.PlayerArmy();
    CWarrior* agent = g.m_Agent;
    CCountry* country = g.m_TargetCountry;
    if (!army || !agent || !country) return;
    MarkActed(g, agent);
    int v = InvestAmount(campaign, army, agent);
    army->m_Stock[army->m_Currency & 3] -= 10;
    int old = country->m_Power;
    // The limit is 200, but a country already above it keeps its power. 190 + 30 ends at 200 with
    // a gain of 10; 250 + 30 stays at 250 with a gain of 0.
    country->m_Power = std::min(country->m_Power + v, std::max(200, old));
    int gain = std::max(country->m_Power - old, 0);
    // The will rises by 5 up to 100 even when the power cannot grow; a higher will is left as it
    // is.
    country->m_PopularWill =
        std::min(country->m_PopularWill + 5, std::max(100, country->m_PopularWill));
    if (gain == 0)
        QueueNews(g, AdvisorOf(g), Format("%s的國力無法再提昇。"_b5, country->m_Name));
    else
        QueueNews(g, AdvisorOf(g), Format("%s的國力上昇%d。"_b5, country->m_Name, gain), 0,
                  "Event033");
}

// ------------------------------------------------------------------ battle

void ApplyPlunder(CCampaign& campaign) {
    CGameMain& g = campaign.Game();
    CArmy* army = g.PlayerArmy();
    CArmy* target = g.m_TargetArmy;
    CWarrior* agent = g.m_Agent;
    if (!army || !target || !agent) return;
    MarkActed(g, agent);
    int good = army->m_Currency & 3;
    int amount = 0;
    bool ok = campaign.PlunderRoll(agent, army, target, good, amount);
    if (!ok) {
        QueueNews(g, agent, g.SituationLine(agent, 2, 8));
        campaign.PlunderAftermath(agent, army, target, false);
        return;
    }
    // The values are brought into range after the roll and before use: good indexes the stocks,
    // and a negative amount would move goods the wrong way.
    good &= 3;
    amount = std::max(amount, 0);
    // The stock is limited to 999 unless it was already higher. 990 + 30 ends at 999, while the
    // target still loses the full 30.
    army->m_Stock[good] =
        std::min(army->m_Stock[good] + amount, std::max(999, army->m_Stock[good]));
    target->m_Stock[good] = SubFloor0(target->m_Stock[good], amount);
    QueueNews(g, agent, g.SituationLine(agent, 2, 7), 0, "Event030");
    QueueNews(g, agent,
              Format("從%s手中獲得%s 數量：%d"_b5, target->m_Name, GoodName(good), amount));
    campaign.PlunderAftermath(agent, army, target, true);
}

void ApplyTrain(CCampaign& campaign) {
    CGameMain& g = campaign.Game();
    CWarrior* agent = g.m_Agent;
    if (!agent) return;
    MarkActed(g, agent);
    QueueNews(g, agent, g.SituationLine(agent, 2, 20), 0, "Event032");
    int before = agent->m_SoldierType;
    // The upper class is read before the training, because TrainTroop may change the type. The
    // second announcement follows only if the type has really moved up to that class.
    CSoldier* soldier = g.GetSoldier(before);
    int upper = soldier ? soldier->m_UpperClass : 999;
    TrainTroop(agent, Random(3) + 1, true, g.m_SoldierList);
    if (upper != 999 && agent->m_SoldierType == upper && before != upper)
        QueueNews(g, agent, g.SituationLine(agent, 2, 21));
}

void OpenAttack(CGameMain& game) {
    CArmy* army = game.PlayerArmy();
    CArmy* owner = game.m_TargetArmy;
    CCountry* country = game.m_TargetCountry;
    if (!army || !country) return;
    // Only a standing alliance is reset, on both sides. An attack on an ownerless country skips
    // this part but still costs popular will.
    if (owner && owner->m_Id >= 0 && owner->m_Id < 40 && army->m_Id >= 0 && army->m_Id < 40 &&
        army->m_Relation[owner->m_Id] == 1) {
        army->m_Relation[owner->m_Id] = 0;
        owner->m_Relation[army->m_Id] = 0;
    }
    country->m_PopularWill = SubFloor0(country->m_PopularWill, 10);
    for (CCountry& c : game.m_CountryList.Records())
        if (c.m_Owner == army->m_Id) c.m_PopularWill = SubFloor0(c.m_PopularWill, 1);
    CWarrior* advisor = AdvisorOf(game);
    QueueNews(game, advisor, game.SituationLine(advisor, 2, 12), 0, "Event029");
}

// The country is not handed to the player here; its owner becomes none and its will 50. The flags
// describe a war just won with its castle taken, and m_AttackedThisMonth records the attack.
void TakeOwnerless(CGameMain& game, CCountry& country) {
    country.m_Owner = 999;
    country.m_PopularWill = 50;
    game.m_FromWar = 1;
    game.m_WarWon = 1;
    game.m_CastleTaken = 1;
    game.m_AttackedThisMonth = 1;
}

// ------------------------------------------------------------------ personnel

void ClearPost(CCampaign& campaign, CArmy& army, CWarrior& w) {
    if (w.m_Id == army.m_Ruler) return;
    // One branch is enough because AssignPost clears the old post before it gives a new one. The
    // numbers 0 to 2 passed to PostGrowth match the post numbers of AssignPost.
    if (army.m_Strategist == w.m_Id) {
        campaign.PostGrowth(w.m_Id, 0, -1);
        army.m_Strategist = 999;
    } else if (army.m_Domestic == w.m_Id) {
        campaign.PostGrowth(w.m_Id, 1, -1);
        army.m_Domestic = 999;
    } else if (army.m_Diplomat == w.m_Id) {
        campaign.PostGrowth(w.m_Id, 2, -1);
        army.m_Diplomat = 999;
    }
}

// Post numbers other than 0 to 2 and 4 do nothing and queue no news.
void AssignPost(CCampaign& campaign, CArmy& army, CWarrior& w, int post) {
    CGameMain& g = campaign.Game();
    CWarrior* advisor = AdvisorOf(g);
    bool ruler = w.m_Id == army.m_Ruler;
    if (post >= 0 && post <= 2) {
        if (ruler) {
            QueueNews(g, advisor, "君主職務是無法變更的。"_b5, 3000);
            return;
        }
        ClearPost(campaign, army, w);
        std::int32_t& slot = post == 0   ? army.m_Strategist
                             : post == 1 ? army.m_Domestic
                                         : army.m_Diplomat;
        slot = w.m_Id;
        campaign.PostGrowth(w.m_Id, post, +1);
        QueueNews(g, &w, g.SituationLine(&w, 1, 4 + post), 3000);
    } else if (post == 4) {
        if (ruler) {
            QueueNews(g, advisor, "無法解除君主的職務！"_b5, 3000);
            return;
        }
        // The post is cleared before he leaves the member list, so no post names a dismissed
        // warrior. Army 40 puts him among those Explore can find again.
        ClearPost(campaign, army, w);
        int slot = army.SlotOf(w.m_Id);
        if (slot >= 0) army.m_Members[slot] = 999;
        w.m_Army = 40;
        w.m_Soldiers = 0;
        army.CompactMembers();
        QueueNews(g, &w, g.SituationLine(&w, 1, 8), 3000);
    }
}

// Null means that nobody was found, whether the roll failed, no warrior is free or the chosen one
// turns out to be taken.
CWarrior* Explore(CGameMain& game, CArmy* army, CWarrior* agent) {
    if (!army || !agent) return nullptr;
    CWarrior* ruler = game.GetWarrior(army->m_Ruler);
    int rulerCharm = ruler ? ruler->m_Charm : 0;
    int v = agent->m_Intellect / 2 + agent->m_Charm * 2 + (rulerCharm * 3) / 2;
    int filled = 0;
    for (std::int32_t member : army->m_Members)
        if (member != 999) ++filled;
    // The more members a faction has, the harder the search. Intellect 20, charm 10 and a ruler's
    // charm of 20 give v = 10 + 20 + 30 = 60, so 12 + 0 to 19; with 12 members at least 22 is
    // needed, which half of the rolls reach.
    if (v / 5 + Random(20) < filled + 10) return nullptr;
    std::vector<CWarrior*> candidates;
    for (int id = 0; id < 500; ++id) {
        CWarrior* w = game.GetWarrior(id);
        if (w && w->m_Army == 40 && w->m_Health > 0) candidates.push_back(w);
    }
    // This must come before the draw, which needs at least one candidate to index.
    if (candidates.empty()) return nullptr;
    CWarrior* found = candidates[static_cast<size_t>(Random(static_cast<int>(candidates.size())))];
    // The member lists are checked as well as m_Army: a warrior still listed in a living faction
    // is refused, and no second candidate is drawn.
    for (int f = 0; f < CArmy::kCompeting; ++f) {
        const CArmy* other = game.GetArmy(f);
        if (!other || other->IsDestroyed()) continue;
        if (other->SlotOf(found->m_Id) >= 0) return nullptr;
    }
    return found;
}

// A null m_FoundWarrior is a search without result; it still uses up the agent's action and sets
// m_SearchDone.
void RecruitFound(CCampaign& campaign) {
    CGameMain& g = campaign.Game();
    CArmy* army = g.PlayerArmy();
    CWarrior* agent = g.m_Agent;
    CWarrior* found = g.m_FoundWarrior;
    if (!army || !agent) return;
    MarkActed(g, agent);
    g.m_SearchDone = 1;
    if (!found) {
        campaign.RecruitGrowth(agent->m_Id, army, false);
        QueueNews(g, agent, g.SituationLine(agent, 1, 12));
        return;
    }
    campaign.RecruitGrowth(agent->m_Id, army, true);
    if (!JoinArmy(*army, *found)) return;
    if (PersuadeScript(g, agent, found) < 0) QueueNews(g, found, g.SituationLine(found, 1, 11));
}

// The second line is the kFrontSlots slots directly after the front, so the search starts there
// for a front slot and at 0 for the others.
bool OtherLineHasRoom(const CArmy& army, int slot) {
    int from = slot < CArmy::kFrontSlots ? CArmy::kFrontSlots : 0;
    for (int i = from; i < from + CArmy::kFrontSlots; ++i)
        if (army.m_Members[i] == 999) return true;
    return false;
}

// A slot outside the front gives false, since moving that member takes nobody from the front line.
bool FrontWouldEmpty(const CArmy& army, int slot) {
    if (slot < 0 || slot >= CArmy::kFrontSlots) return false;
    int front = 0;
    for (int i = 0; i < CArmy::kFrontSlots; ++i)
        if (army.m_Members[i] != 999) ++front;
    return front <= 1;
}

bool FormationMove(CGameMain& game, CArmy& army, CWarrior& w, bool systemVariant) {
    int s = army.SlotOf(w.m_Id);
    if (s < 0) return false;
    if (FrontWouldEmpty(army, s)) {
        QueueNews(game, AdvisorOf(game),
                  systemVariant ? "無法替換配置。"_b5 : "無法替換待機配置。"_b5, 3000);
        return false;
    }
    // A full other line returns false without any news, unlike the refusal above.
    if (!OtherLineHasRoom(army, s)) return false;
    int from = s < CArmy::kFrontSlots ? CArmy::kFrontSlots : 0;
    for (int i = from; i < from + CArmy::kFrontSlots; ++i) {
        if (army.m_Members[i] != 999) continue;
        army.m_Members[i] = w.m_Id;
        army.m_Members[s] = 999;
        break;
    }
    army.CompactMembers();
    QueueNews(game, &w, game.SituationLine(&w, 1, s < CArmy::kFrontSlots ? 7 : 13), 3000);
    return true;
}

// An exchange leaves the number of members in each line unchanged, so the front cannot become
// empty and needs no check. Two members of the same line, or someone who is no member, give false.
bool FormationSwap(CGameMain& game, CArmy& army, CWarrior& w, CWarrior& partner,
                   bool systemVariant) {
    int s = army.SlotOf(w.m_Id);
    int t = army.SlotOf(partner.m_Id);
    if (s < 0 || t < 0 || (s < CArmy::kFrontSlots) == (t < CArmy::kFrontSlots)) return false;
    std::swap(army.m_Members[s], army.m_Members[t]);
    // After the swap w stands in t; the line is noted now because CompactMembers may move him.
    bool nowFront = t < CArmy::kFrontSlots;
    army.CompactMembers();
    QueueNews(game, &w, game.SituationLine(&w, 1, nowFront ? 13 : 7), 3000);
    if (systemVariant)
        QueueNews(game, &partner, game.SituationLine(&partner, 1, nowFront ? 7 : 13), 3000);
    return true;
}

bool PersuadeCaptive(CGameMain& game, CArmy* army, CWarrior* w) {
    if (!army || !w) return false;
    CWarrior* ruler = game.GetWarrior(army->m_Ruler);
    // Drawn in its own statement, which fixes the order of the two Random calls; within one
    // expression C++ leaves it open.
    int luck = Random(11);
    int charm = ruler ? ruler->m_Charm : 0;
    // A tie fails. With loyalty 50 and a ruler's charm of 50 the captive has 155 to 174 against
    // 150 to 160, so even the best luck of 10 wins only when his own roll is 0 to 4.
    return w->m_Loyalty * 3 + 5 + Random(20) < charm * 3 + luck;
}

}  // namespace valdane
