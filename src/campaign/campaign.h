#pragma once
// The campaign rules: the month cycle, the thirty-nine computer rulers, the country events
// and milestones, and the shared rolls the player's commands use as well. They change the
// records of CGameMain and tell the screens what happened through ICampaignScreen, so the
// same code drives the map screen and runs headless in the simulator and the tests.
#include <string>
#include <vector>

#include "campaign/game_main.h"
#include "core/saturate.h"

namespace valdane {

// A war the player takes part in, handed to the war scenes.
struct CWarSetup {
    int playerArmy = 999;
    int enemyArmy = 999;
    bool playerDefends = true;
    int warKind = 0;  // 0 an ordinary war, 2 a dragon war
};

// A change of scene the rules ask for.
struct CSceneRequest {
    enum class EKind {
        GameOver,        // the player's faction is destroyed
        Ending,          // the player owns all forty countries
        NewMonthMap,     // a fresh strategy map that opens the next month
        SecondYearStep,  // the story step at the start of the second year
        BranchScene,     // a branch episode of the player's battle month
        Script,          // a story script, returning to a new strategy map
    } kind;
    int family = 0;  // Script: script family and number
    int number = 0;
};

// What a story sequence (the branch episode, the ending) shows next.
struct CStoryStep {
    enum class EKind {
        Script,  // the script (family, number), then the sequence's next step
        War,     // the story battle: the player defends against enemyArmy, a dragon war, then
                 // the next step
        Reward,  // the item scene with item, then the next step
        Movie,   // the ending movie (gameOver: the game-over movie), then the title
        Map,     // back to the strategy map (m_FromScript is set)
    } kind = EKind::Map;
    int family = 0;
    int number = 0;
    int enemyArmy = 999;
    int item = 999;
    bool gameOver = false;
};

// What the rules tell the screens. Every call has a quiet default, which is what a headless
// run wants.
class ICampaignScreen {
  public:
    virtual ~ICampaignScreen() = default;
    // An announcement was queued (or shown at once).
    virtual void OnNews(const CNews&) {}
    // Shown at once through a temporary queue (the month line of the player's turn).
    virtual void ShowNewsNow(CNews&&) {}
    // Shows what is queued in m_NewsQueue; the queue is empty afterwards.
    virtual void ShowQueuedNews(NewsQueue& queue) { queue.Clear(); }
    virtual void HighlightArmy(CArmy*, bool /*isPlayer*/) {}
    // The message panel while a computer ruler thinks.
    virtual void ShowDeliberation(CWarrior* /*speaker*/, const std::string& /*text*/) {}
    // With a slow announcement speed: up to 1000 ms, or until a mouse button is held.
    virtual void WaitForComputerTurn() {}
    virtual void MarkCountry(CCountry*) {}
    virtual void RedrawCountry(CCountry*) {}
    virtual void RedrawMap() {}
    virtual void ShowAttack(CArmy* /*attacker*/, CCountry* /*target*/) {}
    // The player's month menu (1000 tax, 2000 diplomacy, 3000 strategy, 4000 battle,
    // 5000 personnel).
    virtual void OpenCommandMenu(int /*kind*/) {}
    // A war with the player; true when the war scenes take it over. A screen that returns
    // false lets the rules resolve the war automatically, as between two computer rulers.
    virtual bool StartWar(const CWarSetup&) { return false; }
    virtual void ChangeScene(const CSceneRequest&) {}
};

class CCampaign {
  public:
    explicit CCampaign(CGameMain& game, ICampaignScreen* screen = nullptr);

    CGameMain& Game() { return m_Game; }
    void SetScreen(ICampaignScreen* screen) { m_Screen = screen ? screen : &m_Quiet; }
    // Plays the player's turns by the computer rulers' rules (the simulator's autopilot).
    void SetAutopilot(bool on) { m_Autopilot = on; }
    bool Autopilot() const { return m_Autopilot; }

    // ---- the month cycle
    void StepTurn();
    void FactionTurn();
    bool EndOfMonth();
    void NextMonth();
    bool YearlyIncome();
    void OpenMonth();
    bool UpkeepCut(CArmy* f);
    void RemoveDeparted(CArmy* f);
    void DestroyArmy(CArmy* f);
    int SoldierCapacity(const CArmy* f) const;

    // ---- the computer rulers' month turns
    void TaxTurn(CArmy* f);
    void TradeTurn(CArmy* f);
    void DiplomacyTurn(CArmy* f);
    void StrategyTurn(CArmy* f);
    void BattleTurn(CArmy* f);
    void PersonnelTurn(CArmy* f);

    void RedistributeTroops(CArmy* f);
    bool TryAlliance(CArmy* f);
    bool TryPoach(CArmy* f);
    bool TrainStep(CArmy* f);
    bool Plunder(CArmy* f);
    CCountry* RebelCountry(CArmy* f);
    enum class ERebellion { None, Resolved, WarStarted };
    ERebellion RebellionCheck(CArmy* f);
    bool TryAttack(CArmy* f);

    // ---- shared rolls and growth steps (the player's commands use them too)
    bool AllianceRoll(CArmy* f, CWarrior* envoy, CArmy* t);
    void AllianceAftermath(CWarrior* envoy, CArmy* f, CArmy* t, bool success);
    bool PersuadeRoll(CArmy* f, CWarrior* envoy, CArmy* t, CWarrior* w);
    void PersuadeAftermath(CWarrior* envoy, CArmy* f, CWarrior* w, CArmy* t, bool success);
    bool PlunderRoll(CWarrior* p, CArmy* f, CArmy* o, int& good, int& amount);
    void PlunderAftermath(CWarrior* p, CArmy* f, CArmy* o, bool success);
    void PostGrowth(int warriorId, int post, int sign);
    void GrowthAfterWork(CWarrior* w, CArmy* f);
    void RecruitGrowth(int recruiterId, CArmy* f, bool success);

    // ---- automatic battles
    bool AutoFieldBattle(CArmy* a, CArmy* d, CCountry* country);
    void WinLoss(CWarrior* winner, CWarrior* loser);
    int AutoSiege(CArmy* a, CArmy* d, CCountry* country);
    void AfterSiege(CCountry* country, CArmy* a, int result, bool gatesOpened);
    void ReformFront(CArmy* f);
    void AbsorbMembers(CArmy* winner, CArmy* loser);
    CWarrior* RecruitSearch(CArmy* f, CWarrior* recruiter);

    // ---- campaign events
    void RandomCountryEvent();
    // Event n of the calendar on country c and its owner o, with its announcement.
    void ApplyCountryEvent(int n, CCountry* c, CArmy* o);
    // The branch milestone of the player's battle month; true when the branch scene starts.
    bool BranchMilestoneCheck();
    // The second-year story step. Returns the family-5 script to play first (with a new
    // second-year step to return to), or -1 when the moves were carried out.
    int SecondYearStep();
    // The branch episode, one step a call (m_BranchStep 0..4, -1 its end): what the story
    // flow shows next, with the campaign's flags set as the step sets them.
    CStoryStep BranchStep();
    // The ending, one phase a call (m_EndingKind 0..3): the ending script, the final battle,
    // the script of its outcome, then the ending movie, or the game-over movie as soon as the
    // player's faction is destroyed.
    CStoryStep EndingStep();
    // The reward of a won branch war (branch 0..5): items 0, 6, 7, 8, 1, 5; 999 none.
    static int BranchRewardItem(int branch);
    // The player's country a story battle is fought over: drawn with Random over the
    // countries 0..39 he owns, so every draw lands; null when he owns none.
    CCountry* StoryBattleCountry();
    // A campaign is over, won or lost: m_ClearCount counts it and the settings file keeps the
    // count under "Num".
    void CountFinishedCampaign();
    // The item scene's effect on the chosen warrior (and slot, for a technique item);
    // returns the announcement.
    std::string ApplyItem(const CItem& item, CWarrior* w, int slot, const CMazic* technique);
    static std::string NewsPictureName(int n);

    // ---- helpers shared by the rules
    CWarrior* Ruler(const CArmy* f) { return f ? m_Game.GetWarrior(f->m_Ruler) : nullptr; }
    CWarrior* Strategist(const CArmy* f) {
        return f ? m_Game.GetWarrior(f->m_Strategist) : nullptr;
    }
    CWarrior* Domestic(const CArmy* f) { return f ? m_Game.GetWarrior(f->m_Domestic) : nullptr; }
    CWarrior* Diplomat(const CArmy* f) { return f ? m_Game.GetWarrior(f->m_Diplomat) : nullptr; }
    CWarrior* PlayerRuler() { return Ruler(m_Game.PlayerArmy()); }
    std::vector<CWarrior*> Members(const CArmy* f);
    std::vector<CWarrior*> FrontMembers(const CArmy* f);
    std::vector<CCountry*> OwnedCountries(const CArmy* f);
    // A member drawn with Random(10) over the slots until one holds a warrior; null when the
    // faction has none.
    CWarrior* RandomMember(const CArmy* f);
    // The warrior in a slot drawn with Random(10), else the strategist, else the ruler.
    CWarrior* SlotOrOfficer(const CArmy* f);
    bool IsPlayer(const CArmy* f) const { return f && f->m_Id == m_Game.m_PlayerArmy; }
    int AliveFactions();
    // Queues an announcement (spoken by the player's ruler unless a speaker is given).
    void Announce(const std::string& text, std::uint32_t durationMs = 2000,
                  CWarrior* speaker = nullptr, const std::string& picture = {});

    // A rebellion war was just started in the player's realm: the player's next battle-month
    // turn skips the rebellion check once. Program-wide and not saved.
    static inline bool m_RebellionShown = false;

  private:
    void PlayerTurn(CArmy* f);
    void ComputerTurn(CArmy* f);
    void RemoveFromArmy(CArmy* f, CWarrior* w);
    void PackFrontAndReserve(CArmy* f);
    int RulerIdeology(const CArmy* f);

    CGameMain& m_Game;
    ICampaignScreen m_Quiet;
    ICampaignScreen* m_Screen;
    bool m_Autopilot = false;
};

// Progress counters (see CWarrior::ApplyGrowth): "+n Force progress" and so on.
inline void GrowForce(CWarrior* w, int n) {
    if (w) w->m_GrowForce = AddSaturated(w->m_GrowForce, n);
}
inline void GrowIntellect(CWarrior* w, int n) {
    if (w) w->m_GrowIntellect = AddSaturated(w->m_GrowIntellect, n);
}
inline void GrowCharm(CWarrior* w, int n) {
    if (w) w->m_GrowCharm = AddSaturated(w->m_GrowCharm, n);
}
inline void GrowDiplomacy(CWarrior* w, int n) {
    if (w) w->m_GrowDiplomacy = AddSaturated(w->m_GrowDiplomacy, n);
}
inline void GrowLoyalty(CWarrior* w, int n) {
    if (w) w->m_GrowLoyalty = AddSaturated(w->m_GrowLoyalty, n);
}

}  // namespace valdane
