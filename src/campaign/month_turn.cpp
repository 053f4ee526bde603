// The month cycle: forty faction turns, then the month end, the month counter and, at the
// turn of a year, the countries' production.
#include <algorithm>

#include "campaign/campaign.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"
#include "data/resource_names.h"

namespace valdane {

// m_Screen points at m_Quiet before SetScreen runs, so it holds a usable address from the start.
CCampaign::CCampaign(CGameMain& game, ICampaignScreen* screen) : m_Game(game), m_Screen(&m_Quiet) {
    SetScreen(screen);
}

// Empty slots hold 999, for which GetWarrior gives null, so the result closes the gaps and an
// index into it is not a slot number.
std::vector<CWarrior*> CCampaign::Members(const CArmy* f) {
    std::vector<CWarrior*> out;
    if (!f) return out;
    for (int id : f->m_Members)
        if (CWarrior* w = m_Game.GetWarrior(id)) out.push_back(w);
    return out;
}

std::vector<CWarrior*> CCampaign::FrontMembers(const CArmy* f) {
    std::vector<CWarrior*> out;
    if (!f) return out;
    for (int i = 0; i < CArmy::kFrontSlots; ++i)
        if (CWarrior* w = m_Game.GetWarrior(f->m_Members[i])) out.push_back(w);
    return out;
}

std::vector<CCountry*> CCampaign::OwnedCountries(const CArmy* f) {
    std::vector<CCountry*> out;
    if (!f) return out;
    for (int id = 0; id < 40; ++id)
        if (CCountry* k = m_Game.GetCountry(id); k && k->m_Owner == f->m_Id) out.push_back(k);
    return out;
}

CWarrior* CCampaign::RandomMember(const CArmy* f) {
    // This check is what lets the loop below end: it draws slots until one holds a warrior, which
    // would never happen in an army without members.
    if (Members(f).empty()) return nullptr;
    for (;;)
        if (CWarrior* w = m_Game.GetWarrior(f->m_Members[Random(CArmy::kSlots)])) return w;
}

// Draws a slot just once, unlike RandomMember. An empty slot falls to the strategist and then to
// the ruler, so the fewer members an army has, the more often an officer is chosen.
CWarrior* CCampaign::SlotOrOfficer(const CArmy* f) {
    if (!f) return nullptr;
    if (CWarrior* w = m_Game.GetWarrior(f->m_Members[Random(CArmy::kSlots)])) return w;
    if (CWarrior* s = Strategist(f)) return s;
    return Ruler(f);
}

int CCampaign::AliveFactions() {
    int alive = 0;
    for (int id = 0; id < CArmy::kCompeting; ++id)
        if (CArmy* a = m_Game.GetArmy(id); a && !a->IsDestroyed()) ++alive;
    return alive;
}

// An army without a ruler gives 0, which the caller cannot tell from a ruler whose ideology is 0.
int CCampaign::RulerIdeology(const CArmy* f) {
    CWarrior* r = Ruler(f);
    return r ? r->m_Ideology : 0;
}

void CCampaign::Announce(const std::string& text, std::uint32_t durationMs, CWarrior* speaker,
                         const std::string& picture) {
    CNews news;
    news.m_Speaker = speaker ? speaker : PlayerRuler();
    news.m_Text = text;
    if (!picture.empty()) news.SetPicture(m_Game.Images(), picture);
    news.m_QueuedAt = TickCount();
    news.m_Duration = durationMs;
    // The screen must see the news before the next line moves it into the queue. It also sees news
    // that the queue then drops for being full.
    m_Screen->OnNews(news);
    m_Game.m_NewsQueue.Add(std::move(news));
}

// Ten soldiers for each point of power, up to 10000: a power of 300 allows 3000, a power of 1200
// still 10000.
int CCampaign::SoldierCapacity(const CArmy* f) const {
    return std::min(m_Game.m_CountryList.TotalPower(f) * 10, 10000);
}

// One call plays one faction's turn or closes the month, never both.
void CCampaign::StepTurn() {
    CArmy* player = m_Game.PlayerArmy();
    if (player && player->IsDestroyed()) {
        m_Screen->ChangeScene({CSceneRequest::EKind::GameOver});
        return;
    }
    int id = m_Game.CurrentTurnArmy();
    if (id == 999) {
        m_Game.m_WarriorList.MoraleDrift();
        // True means that EndOfMonth has already asked for a scene and, for a milestone script,
        // has already advanced the month. Going on to NextMonth would then skip a month.
        if (EndOfMonth()) return;
        NextMonth();
        if (m_Game.m_MonthCount == 12) {
            m_Screen->ChangeScene({CSceneRequest::EKind::SecondYearStep});
        } else {
            m_Game.m_FromWar = m_Game.m_RecruitPoolSet = m_Game.m_ExploredThisMonth = 0;
            m_Screen->ChangeScene({CSceneRequest::EKind::NewMonthMap});
        }
        return;
    }
    if (CArmy* f = m_Game.GetArmy(id)) {
        m_Screen->HighlightArmy(f, IsPlayer(f));
        FactionTurn();
        m_Screen->ShowQueuedNews(m_Game.m_NewsQueue);
    }
}

// CurrentTurnArmy gives the same faction here as in StepTurn, because the index moves only at the
// end of this method.
void CCampaign::FactionTurn() {
    CArmy* f = m_Game.GetArmy(m_Game.CurrentTurnArmy());
    if (!f) return;
    // A destroyed faction does nothing, but its place in the order is still counted below.
    if (!f->IsDestroyed()) {
        m_Game.m_WarriorList.ApplyGrowth();
        if (IsPlayer(f) && !m_Autopilot)
            PlayerTurn(f);
        else
            ComputerTurn(f);
    }
    // The index moves on as soon as the player's menu has been opened, so while he gives his
    // commands it is already one past his own turn. The save file relies on this and stores the
    // index less one.
    m_Game.m_TurnIndex += 1;
}

void CCampaign::PlayerTurn(CArmy* f) {
    if (CWarrior* speaker = RandomMember(f)) {
        CNews line;
        line.m_Speaker = speaker;
        line.m_Text = m_Game.MonthLine(speaker, m_Game.Month());
        line.m_QueuedAt = TickCount();
        line.m_Duration = 3000;
        m_Screen->OnNews(line);
        // The line is shown at once and does not pass through the news queue.
        m_Screen->ShowNewsNow(std::move(line));
    }
    int menu = 0;
    switch (m_Game.MonthKind()) {
        case kTaxMonth:
            // The cut comes before the tax menu opens, so the player gives his commands with the
            // soldiers he has left.
            if (UpkeepCut(f)) Announce(Format("%s消滅了士兵。"_b5, f->m_Name), 3000, Ruler(f));
            menu = 1000;
            break;
        case kDiplomacyMonth:
            menu = 2000;
            break;
        case kStrategyMonth:
            menu = 3000;
            break;
        case kBattleMonth:
            // The branch episode takes the place of this turn's start: it comes back to a map
            // that opens the battle menu, and the turn is counted now like any other, or the
            // same turn would start again once the player ends his commands.
            if (BranchMilestoneCheck()) return;
            if (!m_RebellionShown) {
                // A rebellion that starts a war ends this turn without a menu. The flag makes the
                // player's next battle turn skip the check once, clear the flag and open the menu.
                if (RebellionCheck(f) == ERebellion::WarStarted) {
                    m_RebellionShown = true;
                    return;  // the turn index advances once, in FactionTurn
                }
            } else {
                m_RebellionShown = false;
            }
            menu = 4000;
            break;
        case kPersonnelMonth:
            menu = 5000;
            break;
        default:
            break;
    }
    if (menu) m_Screen->OpenCommandMenu(menu);
}

// Also plays the player's own faction while m_Autopilot is set.
void CCampaign::ComputerTurn(CArmy* f) {
    m_Screen->ShowDeliberation(PlayerRuler(), Format("目前%s戰略思考中。"_b5, f->m_Name));
    if (m_Game.m_NewsWait > 1) m_Screen->WaitForComputerTurn();
    switch (m_Game.MonthKind()) {
        case kTaxMonth:
            TaxTurn(f);
            TradeTurn(f);
            break;
        case kDiplomacyMonth:
            DiplomacyTurn(f);
            break;
        case kStrategyMonth:
            StrategyTurn(f);
            break;
        case kBattleMonth:
            BattleTurn(f);
            break;
        case kPersonnelMonth:
            PersonnelTurn(f);
            break;
        default:
            break;
    }
}

// True when a scene has been requested and the caller must stop; false leaves the change of month
// to the caller.
bool CCampaign::EndOfMonth() {
    CArmy* player = m_Game.PlayerArmy();
    int n = m_Game.m_CountryList.CountOwned(player);
    if (n >= 40 && !m_Game.m_EventDone[10]) {
        m_Game.m_EventDone[10] = 1;
        m_Game.m_EndingKind = 0;
        m_Screen->ChangeScene({CSceneRequest::EKind::Ending});
        return true;
    }
    // Pairs of countries owned and the event slot they unlock, in rising order. The search stops
    // at the first slot not yet done, so one event fires a month: a player who jumps to 12
    // countries gets event 3 now, 4 a month later and 5 after that.
    static constexpr int kMilestones[][2] = {{3, 3},  {5, 4},  {11, 5}, {15, 6},
                                             {25, 7}, {30, 8}, {35, 9}};
    int fired = -1;
    for (const auto& m : kMilestones) {
        if (n >= m[0] && !m_Game.m_EventDone[m[1]]) {
            fired = m[1];
            break;
        }
    }
    if (fired < 0) return false;
    // Marked before the script is looked up, so a faction with no script for this event (999) uses
    // it up and the next milestone can follow next month.
    m_Game.m_EventDone[fired] = 1;
    if (!player || player->m_EventTable[fired] == 999) return false;
    NextMonth();
    m_Game.m_FromWar = m_Game.m_RecruitPoolSet = m_Game.m_ExploredThisMonth = 0;
    m_Screen->ChangeScene({CSceneRequest::EKind::Script, 3, player->m_EventTable[fired]});
    return true;
}

void CCampaign::NextMonth() {
    // The count must rise first, because YearlyIncome pays only when it is a multiple of 12.
    m_Game.m_MonthCount += 1;
    YearlyIncome();
    m_Game.m_Market.UpdatePrices();
}

bool CCampaign::YearlyIncome() {
    if (m_Game.m_MonthCount % 12 != 0) return false;
    for (int id = 0; id < 40; ++id) {
        CCountry* k = m_Game.GetCountry(id);
        if (!k) continue;
        if (CArmy* owner = m_Game.GetArmy(k->m_Owner)) {
            // The factor is a tenth of the popular will, rounded down and kept within 1..5: a will
            // of 37 gives 3, a will of 8 gives 1.
            int factor = k->m_PopularWill >= 50 ? 5 : std::max(k->m_PopularWill / 10, 1);
            for (int good = 0; good < 4; ++good) {
                // The owner's currency good is paid in full and the others at a third: a produce
                // of 20 with factor 3 brings 60 of the currency and 20 of another good. The
                // product is formed in 64 bits so that it cannot overflow an int.
                long long yield = static_cast<long long>(k->m_Produce[good]) * factor;
                owner->m_Stock[good] = AddSaturated(owner->m_Stock[good],
                                                    good == owner->m_Currency ? yield : yield / 3);
            }
            for (int& stock : owner->m_Stock) stock = std::min(stock, 999);
        }
        // Raised after the payment, so this year's yield uses the old value. A country without an
        // owner recovers too.
        if (k->m_PopularWill < 50) k->m_PopularWill = AddSaturated(k->m_PopularWill, 5);
    }
    m_Game.m_WarriorList.Ageing();
    m_Game.m_Market.UpdatePrices();
    return true;
}

void CCampaign::OpenMonth() {
    for (int& flag : m_Game.m_MonthFlags) flag = 1;
    m_Game.m_AttackedThisMonth = 0;
    CWarrior* speaker = RandomMember(m_Game.PlayerArmy());
    std::string phrase = m_Game.Phrase(speaker, 22);
    CNews news;
    news.m_Speaker = speaker;
    // The first month announces the year in place of the month.
    news.m_Text = m_Game.Month() == 1 ? Format("%d 年%s。"_b5, m_Game.Year(), phrase)
                                      : Format("%d 月%s。"_b5, m_Game.Month(), phrase);
    if (m_Game.Images())
        news.m_Picture = m_Game.Images()->LoadImage(res::NameOf(res::kMonthBanner, m_Game.Month()),
                                                    EImageUse::SpriteWhiteKey);
    news.m_QueuedAt = TickCount();
    news.m_Duration = 3000;
    m_Screen->OnNews(news);
    m_Game.m_NewsQueue.Add(std::move(news));
    // Comes last, so that news it adds to the queue stands behind the month's banner.
    RandomCountryEvent();
}

// Takes one soldier from each member in turn until the army fits its capacity. With three
// well-manned members and an excess of 4, the player loses 4, while a computer faction finishes
// its second round and loses 6. The result is true whenever there was an excess.
bool CCampaign::UpkeepCut(CArmy* f) {
    if (!f) return false;
    int excess = m_Game.m_ArmyList.TotalSoldiers(f, m_Game.m_WarriorList) - SoldierCapacity(f);
    if (excess <= 0) return false;
    bool player = IsPlayer(f);
    while (excess > 0) {
        bool took = false;
        for (int id : f->m_Members) {
            CWarrior* w = m_Game.GetWarrior(id);
            if (!w || w->m_Soldiers <= 0) continue;
            // The player's pass stops with the excess; a computer ruler's pass is completed.
            if (player && excess <= 0) break;
            w->m_Soldiers -= 1;
            excess -= 1;
            took = true;
        }
        // A round in which nobody had a soldier left ends the loop, which would otherwise run
        // forever with an excess still open.
        if (!took) break;
    }
    return true;
}

// Clears only the army's side, the slots and the three posts. The warrior's m_Army, the army's
// m_Ruler and the gap in the member list stay as they are.
void CCampaign::RemoveFromArmy(CArmy* f, CWarrior* w) {
    if (!f || !w) return;
    for (int& id : f->m_Members)
        if (id == w->m_Id) id = 999;
    for (std::int32_t* post : {&f->m_Strategist, &f->m_Domestic, &f->m_Diplomat})
        if (*post == w->m_Id) *post = 999;
}

void CCampaign::RemoveDeparted(CArmy* f) {
    if (!f) return;
    std::string text = Format("%s \n", f->m_Name);
    bool anyone = false;
    for (int& id : f->m_Members) {
        CWarrior* w = m_Game.GetWarrior(id);
        if (!w || w->m_Health >= 1) continue;
        w->m_Army = CWarrior::kGone;
        for (std::int32_t* post : {&f->m_Strategist, &f->m_Domestic, &f->m_Diplomat})
            if (*post == w->m_Id) *post = 999;
        // The ruler's death ends the army even when other members are alive.
        if (w->m_Id == f->m_Ruler) f->m_State = CArmy::kDestroyed;
        // The slot must be emptied before DestroyArmy runs, or its loop would turn this warrior
        // from kGone back to kFree.
        id = 999;
        if (anyone) text += std::string("、"_b5);
        text += w->m_Name;
        anyone = true;
    }
    if (Members(f).empty()) f->m_State = CArmy::kDestroyed;
    if (!anyone) return;
    text += std::string("\n天數已盡！"_b5);
    if (f->IsDestroyed()) {
        m_Game.m_CountryList.ReleaseOwned(f);
        text += "\n" + f->m_Name + std::string("滅亡了。"_b5);
        DestroyArmy(f);
        m_Screen->RedrawMap();
    } else {
        // Gaps are closed only after the loop, which still walks the slots by reference.
        // FrontMembers reads the first slots, so a gap there would leave the front short.
        f->CompactMembers();
    }
    Announce(text, 2000, nullptr, "Event000");
}

// Frees the members and ends the ties, but does not touch countries: RemoveDeparted gives those up
// through ReleaseOwned beforehand.
void CCampaign::DestroyArmy(CArmy* f) {
    if (!f) return;
    f->m_State = CArmy::kDestroyed;
    for (int& r : f->m_Relation) r = 0;
    // The id is used as an index into the other armies' relations, hence the bounds. Only a
    // relation of 1 in a standing army is reset; other values stay.
    if (f->m_Id >= 0 && f->m_Id < 40)
        for (auto& other : m_Game.m_ArmyList.Records())
            if (!other.IsDestroyed() && other.m_Relation[f->m_Id] == 1)
                other.m_Relation[f->m_Id] = 0;
    for (int id : f->m_Members)
        if (CWarrior* w = m_Game.GetWarrior(id)) w->m_Army = CWarrior::kFree;
}

}  // namespace valdane
