// Campaign events: the random country event of every month, the player's milestones, the
// branch milestones, the second-year story step and the effects of items.
#include <algorithm>

#include "campaign/campaign.h"
#include "campaign/story_names.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"
#include "data/resource_names.h"

namespace valdane {

namespace {

// Two entries per month; one is drawn with Random(2). -1: no event.
constexpr int kEventCalendar[12][2] = {{1, -1},  {15, -1}, {14, -1}, {6, -1}, {9, 10},  {4, -1},
                                       {20, 18}, {7, 13},  {3, -1},  {5, -1}, {11, 12}, {17, -1}};

// The wording of one event, looked up by event number. Event 1 has no row because
// ApplyCountryEvent words that announcement itself.
struct CEventText {
    int n;
    std::string_view others;  // after the country's name, for another faction's country
    int phrase;               // the player's speaker's phrase
    bool namesCountry;        // the player's text starts with the country's name
};

// Rows are found by n, not by position, so their order is free and gaps in the numbers do no harm.
// An event added to the switch in ApplyCountryEvent needs a row here too, or it takes effect
// without being announced.
constexpr CEventText kEventTexts[] = {
    {3, "大豐收。"_b5, 16, true},          {4, "發現了金山。"_b5, 3, true},
    {5, "發現了礦脈。"_b5, 14, true},      {6, "開拓了牧場。"_b5, 6, true},
    {7, "聚集了難民。"_b5, 0, true},       {9, "發現了埋藏的金礦。"_b5, 5, false},
    {10, "收了商人的年貢。"_b5, 4, false}, {11, "發現了野生的馬群。"_b5, 13, false},
    {12, "降服了盜賊。"_b5, 12, false},    {13, "招募了志願兵。"_b5, 15, false},
    {14, "搭建了武鬥場。"_b5, 7, false},   {15, "有醫生造訪。"_b5, 9, false},
    {17, "宗教盛行。"_b5, 18, true},       {18, "發生洪水。"_b5, 1, true},
    {20, "流行疫病。"_b5, 2, false},
};

}  // namespace

// Most picture numbers equal n, with three exceptions: 3 uses picture 38, and 25 and 33 are
// swapped. Numbers outside the ranges, such as 2 or 22, give an empty string, meaning no picture.
std::string CCampaign::NewsPictureName(int n) {
    int picture = -1;
    if (n == 1)
        picture = 1;
    else if (n == 3)
        picture = 38;
    else if (n >= 4 && n <= 20)
        picture = n;
    else if (n == 25)
        picture = 33;
    else if (n == 33)
        picture = 25;
    else if ((n >= 24 && n <= 32) || (n >= 34 && n <= 39))
        picture = n;
    return picture < 0 ? std::string() : res::NameOf(res::kEventPicture, picture);
}

// Picks a country first and then an event for the month, so a country without an owning faction
// uses up the month's chance and nothing happens.
void CCampaign::RandomCountryEvent() {
    int c = std::min(Random(40), 39);
    CCountry* country = m_Game.GetCountry(c);
    CArmy* o = country ? m_Game.GetArmy(country->m_Owner) : nullptr;
    if (!o) return;
    // Owners of up to three countries get k of 0 or 1 and always pass. With nine countries k is 4,
    // and the event goes on only when Random(4) draws 0.
    int k = m_Game.m_CountryList.CountOwned(o) / 2;
    if (k > 1 && Random(k) != 0) return;  // owners of many countries are visited less often
    // Month() is 1..12, hence the -1 for the row. Where the second entry is -1, that draw means a
    // month without an event.
    int n = kEventCalendar[m_Game.Month() - 1][Random(2)];
    if (n < 0) return;
    ApplyCountryEvent(n, country, o);
}

// Applies the effect in the switch, then falls through to a shared announcement. A case that
// breaks is announced even if a cap or a zero draw left the values unchanged; a case that returns
// skips the shared text.
void CCampaign::ApplyCountryEvent(int n, CCountry* c, CArmy* o) {
    bool alive = !o->IsDestroyed();
    std::vector<CWarrior*> members = Members(o);
    switch (n) {
        case 1: {
            // Finds the least loyal member with loyalty 2 or less, never the ruler. The <= in the
            // comparison lets the later member win a tie. He then leaves only if Random(10) draws
            // exactly 5.
            CWarrior* leaver = nullptr;
            for (CWarrior* w : members)
                if (w->m_Id != o->m_Ruler && w->m_Loyalty <= 2 &&
                    (!leaver || w->m_Loyalty <= leaver->m_Loyalty))
                    leaver = w;
            if (!leaver || Random(10) != 5) return;
            RemoveFromArmy(o, leaver);
            o->CompactMembers();
            leaver->m_Army = CWarrior::kFree;
            // Drawn after the removal, so the one who left cannot be picked to announce his own
            // departure.
            CWarrior* speaker = RandomMember(o);
            Announce(Format("%s的%s%s"_b5, o->m_Name, leaver->m_Name, m_Game.Phrase(speaker, 20)),
                     3000, speaker, NewsPictureName(1));
            return;
        }
        case 3:
            c->m_Power = std::min(AddSaturated(c->m_Power, 4 + Random(10)), 200);
            break;
        case 4:
        case 5:
        case 6:
        case 7: {
            // Events 4..7 map to production kinds 0..3. The gain may be 0, and the level stops at
            // 10.
            int& produce = c->m_Produce[n - 4];
            produce = std::min(AddSaturated(produce, Random(2)), 10);
            break;
        }
        case 9:
        case 10:
        case 11:
        case 12: {
            // Events 9..12 map to stock kinds 0..3, each held to at most 999.
            int& stock = o->m_Stock[n - 9];
            stock = std::min(AddSaturated(stock, 10 + Random(30)), 999);
            break;
        }
        case 13:
            if (!alive) break;
            for (CWarrior* w : members) {
                if (w->m_Soldiers <= 0) continue;
                // The gain grows with the troop: 600 soldiers give h = 300 and so 100 +
                // Random(300) more, cut off at 1000. A single soldier gives h = 0 and takes the
                // Random(100) branch, which avoids calling Random(0). Members without soldiers
                // gain none.
                int h = w->m_Soldiers / 2;
                w->m_Soldiers =
                    std::min(w->m_Soldiers + (h < 1 ? Random(100) : 100 + Random(h)), 1000);
            }
            break;
        case 14:
            if (!alive) break;
            for (CWarrior* w : members)
                if (w->m_Morale < 100) w->m_Morale = std::min(w->m_Morale + 15 + Random(15), 100);
            break;
        case 15:
            if (!alive) break;
            for (CWarrior* w : members) w->m_Health = AddSaturated(w->m_Health, 5 + Random(10));
            break;
        case 17:
            c->m_Power = std::max(AddSaturated(c->m_Power, -4 - Random(10)), 0);
            break;
        case 18:
            // Only levels of 3 or more can drop, by Random(2); levels 1 and 2 are spared.
            for (int& produce : c->m_Produce)
                if (produce > 0 && produce / 3 > 0) produce = std::max(produce - Random(2), 1);
            break;
        case 20:
            if (!alive) break;
            for (CWarrior* w : members) {
                w->m_Health = std::max(AddSaturated(w->m_Health, -5 - Random(10)), 0);
                // The loss stays around a quarter at most: 400 soldiers lose Random(100). Troops
                // of 1 to 3 are skipped because their quarter rounds down to 0.
                if (w->m_Soldiers > 0 && w->m_Soldiers / 4 > 0)
                    w->m_Soldiers -= Random(w->m_Soldiers / 4);
            }
            break;
        default:
            return;  // nothing happens, nothing is told
    }
    auto text = std::find_if(std::begin(kEventTexts), std::end(kEventTexts),
                             [n](const CEventText& t) { return t.n == n; });
    if (text == std::end(kEventTexts)) return;
    // The player's own event is spoken by a random member in his own phrase, with a picture. For
    // another faction the text comes from the table, without a picture, and the speaker is the
    // figure matching the soldier type of the player's ruler.
    if (IsPlayer(o)) {
        CWarrior* speaker = RandomMember(o);
        std::string line = m_Game.Phrase(speaker, text->phrase);
        Announce(text->namesCountry ? c->m_Name + line : line, 3000, speaker, NewsPictureName(n));
    } else {
        CWarrior* ruler = PlayerRuler();
        CWarrior* messenger =
            ruler ? m_Game.m_WarriorList.SoldierTypeFigure(ruler->m_SoldierType) : nullptr;
        CNews news;
        news.m_Speaker = messenger;
        news.m_Text = c->m_Name + std::string(text->others);
        news.m_QueuedAt = TickCount();
        news.m_Duration = 3000;
        // The screen must be told before the queue takes the news, because the move below may
        // leave it empty.
        m_Screen->OnNews(news);
        m_Game.m_NewsQueue.Add(std::move(news));
    }
}

// Starts at most one branch per call, the lowest one reached and not yet done. With 27 countries
// and only branch 0 done, branch 1 (16 countries) starts and branch 2 (26) waits for a later
// check. The done flag is set in BranchStep, not here.
bool CCampaign::BranchMilestoneCheck() {
    int n = m_Game.m_CountryList.CountOwned(m_Game.PlayerArmy());
    static constexpr int kBranches[] = {12, 16, 26, 31, 36, 39};
    for (int i = 0; i < 6; ++i) {
        if (n >= kBranches[i] && !m_Game.m_BranchDone[i]) {
            m_Game.m_Branch = i;
            m_Game.m_BranchStep = 0;
            m_Screen->ChangeScene({CSceneRequest::EKind::BranchScene});
            return true;
        }
    }
    return false;
}

int CCampaign::BranchRewardItem(int branch) {
    static constexpr int kRewards[6] = {0, 6, 7, 8, 1, 5};
    // 999 stands for none because 0 is a real item, the reward of branch 0.
    return branch >= 0 && branch < 6 ? kRewards[branch] : 999;
}

CCountry* CCampaign::StoryBattleCountry() {
    std::vector<CCountry*> owned;
    for (int id = 0; id < 40; ++id) {
        CCountry* c = m_Game.GetCountry(id);
        if (c && c->m_Owner == m_Game.m_PlayerArmy) owned.push_back(c);
    }
    // Returning here keeps Random(0) and an index into an empty list from happening.
    if (owned.empty()) return nullptr;
    return owned[static_cast<size_t>(Random(static_cast<int>(owned.size())))];
}

// A state machine driven by m_BranchStep: each call stores the next step before it returns what to
// show, so the caller plays the result and calls again. Results come back through the campaign's
// fields: m_ScriptVars from the script and m_WarWon from the battle.
CStoryStep CCampaign::BranchStep() {
    CGameMain& g = m_Game;
    // Ends the episode from whichever step it is in. A default CStoryStep has the kind Map, so
    // returning it leads back to the strategy map.
    auto back = [&g] {
        g.m_BranchStep = -1;
        g.m_FromScript = 1;
        return CStoryStep{};
    };
    CStoryStep step;
    switch (g.m_BranchStep) {
        case 0: {
            int b = g.m_Branch;
            if (b < 0 || b >= 6 || g.m_BranchDone[b]) return back();
            // Marked done at the start, so the episode does not come again even if the war is lost
            // or never fought.
            g.m_BranchDone[b] = 1;
            g.m_BranchStep = 1;
            // Clears any earlier result, so that step 2 can tell a war that was not decided from
            // one won or lost.
            g.m_WarWon = -1;
            step.kind = CStoryStep::EKind::Script;
            step.family = 5;
            step.number = 20 + b;
            return step;
        }
        case 1: {
            // The script named the faction that comes for the player (m_ScriptVars[0]); the
            // player's own faction, or none, means no battle.
            CArmy* enemy = g.GetArmy(g.m_ScriptVars[0]);
            CCountry* country = StoryBattleCountry();
            if (!enemy || enemy->m_Id == g.m_PlayerArmy || !country) return back();
            g.m_TargetArmy = enemy;
            g.m_TargetCountry = country;
            g.m_BranchStep = 2;
            step.kind = CStoryStep::EKind::War;
            step.enemyArmy = enemy->m_Id;
            return step;
        }
        case 2: {
            // A war that never came to an end (m_WarWon still -1) has no aftermath.
            if (g.m_WarWon != 0 && g.m_WarWon != 1) return back();
            g.m_BranchStep = 3;
            // The first script left two follow-up numbers: variable 1 for a victory, variable 2
            // for a defeat.
            int number = g.m_WarWon == 1 ? g.m_ScriptVars[1] : g.m_ScriptVars[2];
            if (number < 0 || number == 255) {
                // No follow-up script: the reward comes at once.
                return BranchStep();
            }
            step.kind = CStoryStep::EKind::Script;
            step.family = 4;
            step.number = number;
            return step;
        }
        case 3: {
            int item = BranchRewardItem(g.m_Branch);
            // A lost war ends the episode here, after its follow-up script if there was one.
            if (g.m_WarWon != 1 || !g.GetItem(item)) return back();
            g.m_BranchStep = 4;
            step.kind = CStoryStep::EKind::Reward;
            step.item = item;
            return step;
        }
        case 4:
            g.m_BranchStep = -1;
            g.m_FromScript = 1;
            return step;
        default:
            return back();
    }
}

// Like BranchStep, it moves m_EndingKind on before returning. The step starts out as the movie, so
// every break below leads to the movie at the end. The player's faction is checked first on every
// call, which makes a destroyed faction end in game over whatever the phase.
CStoryStep CCampaign::EndingStep() {
    CGameMain& g = m_Game;
    CArmy* player = g.PlayerArmy();
    CStoryStep step;
    step.kind = CStoryStep::EKind::Movie;
    if (!player || player->IsDestroyed()) {
        step.gameOver = true;
        return step;
    }
    switch (g.m_EndingKind) {
        case 0:
            g.m_EndingKind = 1;
            g.m_EventDone[10] = 1;
            // A faction without an ending script goes straight on to the final battle.
            if (player->m_EventTable[10] == 999) return EndingStep();
            step.kind = CStoryStep::EKind::Script;
            step.family = 4;
            step.number = player->m_EventTable[10];
            return step;
        case 1: {
            g.m_EndingKind = 2;
            CArmy* enemy = g.GetArmy(g.m_ScriptVars[0]);
            if (!enemy || enemy->m_Id == g.m_PlayerArmy) break;
            g.m_TargetArmy = enemy;
            // Drawn from all forty countries, unlike the branch war, which is fought over one of
            // the player's own.
            g.m_TargetCountry = g.GetCountry(Random(40));
            if (!g.m_TargetCountry) break;
            step.kind = CStoryStep::EKind::War;
            step.enemyArmy = enemy->m_Id;
            return step;
        }
        case 2: {
            g.m_EndingKind = 3;
            int number = 255;
            if (g.m_WarWon == 0) {
                // Set before the defeat script is returned: the next call then finds the faction
                // destroyed and gives the game-over movie. Without a script, the break reaches the
                // same result at the end of this call.
                player->m_State = CArmy::kDestroyed;
                number = g.m_ScriptVars[2];
            } else if (g.m_WarWon == 1) {
                number = g.m_ScriptVars[1];
            }
            if (number < 0 || number == 255) break;
            step.kind = CStoryStep::EKind::Script;
            step.family = 4;
            step.number = number;
            return step;
        }
        default:
            break;
    }
    step.gameOver = player->IsDestroyed();
    return step;
}

void CCampaign::CountFinishedCampaign() {
    // A negative stored count is treated as 0, and the sum saturates instead of overflowing.
    // Without a profile the count is kept in memory only.
    m_Game.m_ClearCount = AddSaturated(std::max(m_Game.m_ClearCount, 0), 1);
    if (IProfile* profile = m_Game.Profile()) profile->SetInt("Num", m_Game.m_ClearCount);
}

// May run twice. The first call can return the player's script before anything has moved; by the
// second, m_EventDone[2] is set, so the moves are judged afresh and carried out.
int CCampaign::SecondYearStep() {
    auto warrior = [&](int i) { return m_Game.GetWarriorByName(kSecondYearWarriors[i]); };
    auto army = [&](int i) { return m_Game.GetArmyByName(kSecondYearFactions[i]); };
    auto available = [](CArmy* a) { return a && !a->IsDestroyed(); };
    auto hasRoom = [](CArmy* a) { return a && a->SlotOf(999) >= 0; };

    // Which of the six moves apply, before any of them is carried out.
    CWarrior* w1 = warrior(0);
    CWarrior* w2 = warrior(1);
    CWarrior* w3 = warrior(2);
    CWarrior* w4 = warrior(3);
    CWarrior* w5 = warrior(4);
    CArmy* f[6];
    for (int i = 0; i < 6; ++i) f[i] = army(i);
    // Judged together up front, so one move cannot change whether another applies. Move 2 depends
    // on move 1, since W2 must leave F2 before he can join F3.
    bool applies[6];
    applies[0] = available(f[0]) && hasRoom(f[0]);
    // W2 leaves F2 (and may go on to F3), and W4 leaves F5, only while they still serve
    // there: one persuaded into another faction, or taken over by a conqueror, in the first
    // year stays where he is.
    auto serves = [](CWarrior* w, CArmy* a) { return w && a && w->m_Army == a->m_Id; };
    applies[1] = w2 && w2->m_Health > 0 && available(f[1]) && serves(w2, f[1]);
    applies[2] = applies[1] && available(f[2]) && hasRoom(f[2]);
    applies[3] = available(f[3]) && hasRoom(f[3]);
    applies[4] = available(f[4]) && serves(w4, f[4]);
    applies[5] = available(f[5]) && hasRoom(f[5]);

    CArmy* player = m_Game.PlayerArmy();
    if (player) {
        bool playerApplies = false;
        for (int i = 0; i < 6; ++i) {
            // The player's faction is matched by name. If it is none of the six, playerApplies
            // stays false and the moves follow without a script.
            if (f[i] && f[i]->m_Name == player->m_Name) {
                playerApplies = applies[i];
                break;
            }
        }
        if (!m_Game.m_EventDone[2] && player->m_EventTable[2] != 999) {
            // Set even when the player's move does not apply, so the script is not considered
            // again later.
            m_Game.m_EventDone[2] = 1;
            if (playerApplies) return player->m_EventTable[2];
        }
    }

    // Fills the first empty slot (999) and sets the warrior's faction, keeping both sides of the
    // membership in step.
    auto join = [&](CWarrior* w, CArmy* a) {
        int slot = a->SlotOf(999);
        if (slot < 0) return;  // room was judged before the moves; a full house takes no one
        a->m_Members[slot] = w->m_Id;
        w->m_Army = a->m_Id;
    };
    auto announce = [&](CArmy* a, const std::string& text) {
        // Moves of the player's own faction are not announced here.
        if (!IsPlayer(a)) {
            CWarrior* ruler = PlayerRuler();
            Announce(
                text, 2000,
                ruler ? m_Game.m_WarriorList.SoldierTypeFigure(ruler->m_SoldierType) : nullptr);
        }
    };
    auto joinedCamp = [](CWarrior* w, CArmy* a) {
        return w->m_Name + std::string("加入了"_b5) + a->m_Name + std::string("的陣營。"_b5);
    };
    if (w1) {
        if (applies[0]) {
            join(w1, f[0]);
            w1->m_Soldiers = 0;
            f[0]->CompactMembers();
            announce(f[0], joinedCamp(w1, f[0]));
        } else {
            // A warrior whose faction cannot take him has his health set to 0; the same is done
            // for W3 and W5 below.
            w1->m_Health = 0;
        }
    }
    if (applies[1]) {
        RemoveFromArmy(f[1], w2);
        // Holds only if he goes no further: when move 2 applies, join overwrites it with F3's id.
        w2->m_Army = 43;
        f[1]->CompactMembers();
        announce(f[1], w2->m_Name + std::string("離開了"_b5) + f[1]->m_Name + std::string("。"_b5));
    }
    if (applies[2]) {
        join(w2, f[2]);
        // Counted after he has joined, so his own troops are included. If the faction now has
        // 10300 soldiers and he leads 500, the excess of 300 leaves him 200. Only his troop is
        // cut, and never below 0.
        int excess = m_Game.m_ArmyList.TotalSoldiers(f[2], m_Game.m_WarriorList) - 10000;
        if (excess > 0) w2->m_Soldiers = std::max(w2->m_Soldiers - excess, 0);
        announce(f[2], w2->m_Name + std::string("加入了"_b5) + f[2]->m_Name + std::string("。"_b5));
    }
    if (w3) {
        if (applies[3]) {
            join(w3, f[3]);
            announce(f[3], joinedCamp(w3, f[3]));
        } else {
            w3->m_Health = 0;
        }
    }
    if (w4) {
        // True when W4 already serves another faction. That spares him below when F5 is gone; if
        // he is free or still listed under the destroyed F5, his health becomes 0.
        bool elsewhere =
            w4->m_Army != CWarrior::kFree && w4->m_Army != CWarrior::kGone && !serves(w4, f[4]);
        if (applies[4]) {
            RemoveFromArmy(f[4], w4);
            w4->m_Army = CWarrior::kFree;
            f[4]->CompactMembers();
        } else if (!available(f[4]) && !elsewhere) {
            w4->m_Health = 0;
        }
    }
    if (w5) {
        if (applies[5]) {
            join(w5, f[5]);
            announce(f[5], joinedCamp(w5, f[5]));
        } else {
            w5->m_Health = 0;
        }
    }
    return -1;
}

// An empty result means that nothing was applied. The slot and technique matter only for technique
// items; other kinds ignore them.
std::string CCampaign::ApplyItem(const CItem& item, CWarrior* w, int slot,
                                 const CMazic* technique) {
    if (!w) return {};
    switch (item.m_Kind) {
        case CItem::kAbility: {
            std::string text =
                Format("%s的%s上昇了%d。"_b5, w->m_Name, item.EffectName(), item.EffectAmount());
            item.ApplyTo(w);
            return text;
        }
        case CItem::kTechnique:
            // A warrior has three technique slots, 0..2, and the new technique replaces whatever
            // the chosen slot held.
            if (!technique || slot < 0 || slot > 2) return {};
            w->m_Waza[slot] = technique->m_Id;
            return Format("%s獲得了%s。"_b5, w->m_Name, technique->m_Name);
        case CItem::kSoldierType:
            CItem::ApplySoldierItem(w);
            return Format("%s的兵種變成龍騎士。"_b5, w->m_Name);
        default:
            return {};
    }
}

}  // namespace valdane
