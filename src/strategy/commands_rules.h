#pragma once
// The rules of the player's commands: what an alliance, a persuasion, a conspiracy, a wall, an
// investment, a plunder, a training, a post, an exploration and the captives' fates change in
// the campaign, and the announcements they queue. They read their inputs from the command
// context of CGameMain (m_Agent, m_TargetCountry, m_TargetArmy, m_TargetWarrior,
// m_FoundWarrior) that the command flows fill just before, queue their news into m_NewsQueue
// and leave showing it to the screen. No drawing here: they run headless in the tests.
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/campaign.h"

namespace valdane {

// The faction the commands act for (the player's), null when it is missing.
CArmy* CommandArmy(CGameMain& game);

// Queues one announcement (its picture loaded when named; duration 0 waits for a click).
void QueueNews(CGameMain& game, CWarrior* speaker, std::string_view text,
               std::uint32_t durationMs = 0, std::string_view picture = {});

// The agent may not act again this month: his slot's flag is cleared (nothing when he is no
// member of the player's faction).
void MarkActed(CGameMain& game, const CWarrior* agent);

// A warrior joins the faction in its first empty member slot with no troops; false when the
// faction is full.
bool JoinArmy(CArmy& army, CWarrior& w, bool keepTroops = false);

// ---- diplomacy
void ApplyAlliance(CCampaign& campaign);
// True when the target warrior was won over.
bool ApplyPersuasion(CCampaign& campaign);

// The conspiracies on m_TargetCountry.
enum class EConspiracy : int { Incite, Sabotage, Rumour };
int ConspiracyRoll(CGameMain& game, CWarrior* agent, CCountry* country, EConspiracy kind);
void ApplyConspiracy(CCampaign& campaign, EConspiracy kind);

// ---- strategy
int WallAmount(CCampaign& campaign, CArmy* army, CWarrior* agent);
int InvestAmount(CCampaign& campaign, CArmy* army, CWarrior* agent);
void BuildWall(CCampaign& campaign);
void Invest(CCampaign& campaign);

// ---- battle
void ApplyPlunder(CCampaign& campaign);
void ApplyTrain(CCampaign& campaign);
// The opening of the player's attack on m_TargetCountry owned by m_TargetArmy: an alliance
// with the owner is broken, the country's will drops by 10 and every own country's by 1, and
// the advisor's battle cry is queued.
void OpenAttack(CGameMain& game);
// An ownerless country falls without a battle: the new map reports it as a won war.
void TakeOwnerless(CGameMain& game, CCountry& country);

// ---- personnel
// The post of w is taken from him (with the negative growth); nothing for the ruler.
void ClearPost(CCampaign& campaign, CArmy& army, CWarrior& w);
// Makes w strategist (0), domestic officer (1) or diplomat (2), or dismisses him (4);
// queues the line that tells it (a refusal for the ruler).
void AssignPost(CCampaign& campaign, CArmy& army, CWarrior& w, int post);
CWarrior* Explore(CGameMain& game, CArmy* army, CWarrior* agent);
void RecruitFound(CCampaign& campaign);
// The line-up change of w: into the other line's first empty slot, or an exchange with
// partner (a member of the other line). systemVariant: the system menu's texts, both lines.
// False with the refusal queued when the front line would be left empty.
bool FormationMove(CGameMain& game, CArmy& army, CWarrior& w, bool systemVariant);
bool FormationSwap(CGameMain& game, CArmy& army, CWarrior& w, CWarrior& partner,
                   bool systemVariant);
// True when the other line of w has an empty slot.
bool OtherLineHasRoom(const CArmy& army, int slot);
// True when the member of a slot is the front line's only one: he may not leave it.
bool FrontWouldEmpty(const CArmy& army, int slot);

// ---- captives
bool PersuadeCaptive(CGameMain& game, CArmy* army, CWarrior* w);

}  // namespace valdane
