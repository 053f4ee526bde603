/*
 * Puts a campaign's state at its start, loads and releases its record lists, and answers what the
 * calendar, the turn order and the records' pictures say. InitCampaign clears the old progress,
 * draws a turn order and loads the records that later look-ups by id go through. m_MonthCount
 * selects the calendar entry and m_TurnIndex the place in m_TurnOrder; the month cycle outside
 * advances both, while drawing a new order puts the index back to 0. Look-ups that chain from
 * country to owner to ruler give null as soon as one link is missing.
 */
#include "campaign/game_main.h"

#include <cstdio>
#include <cstring>

#include "core/big5_literal.h"
#include "core/random.h"
#include "data/builtin_tables.h"

namespace valdane {

namespace {

// The kind of every month of the 20-year calendar (1 tax, 2 diplomacy, 3 strategy,
// 4 battle, 5 personnel).
constexpr int kMonthKinds[20][12] = {
    {1, 2, 5, 3, 2, 4, 1, 3, 2, 5, 4, 3}, {1, 5, 4, 3, 5, 4, 1, 2, 3, 5, 3, 2},
    {1, 3, 5, 3, 4, 1, 4, 5, 3, 2, 5, 2}, {1, 5, 4, 3, 2, 5, 4, 3, 2, 5, 4, 3},
    {1, 5, 3, 4, 3, 2, 5, 3, 4, 3, 2, 4}, {1, 3, 4, 2, 4, 1, 4, 2, 3, 5, 4, 3},
    {1, 5, 4, 3, 2, 3, 4, 5, 4, 3, 2, 3}, {1, 4, 5, 3, 2, 1, 4, 3, 4, 5, 4, 2},
    {1, 4, 4, 3, 5, 1, 4, 4, 3, 2, 5, 4}, {1, 5, 4, 3, 2, 1, 5, 4, 3, 2, 5, 4},
    {1, 2, 4, 3, 5, 2, 4, 3, 4, 5, 4, 3}, {1, 2, 3, 2, 4, 5, 4, 3, 2, 5, 4, 2},
    {1, 5, 4, 2, 5, 4, 3, 5, 3, 1, 4, 4}, {1, 4, 4, 3, 2, 1, 4, 4, 4, 2, 5, 3},
    {1, 5, 4, 5, 3, 2, 4, 3, 2, 5, 4, 3}, {1, 2, 4, 5, 2, 3, 5, 2, 5, 3, 4, 3},
    {1, 5, 4, 3, 2, 5, 4, 3, 2, 5, 4, 3}, {1, 4, 4, 5, 3, 2, 1, 5, 3, 2, 4, 4},
    {1, 3, 2, 5, 4, 4, 4, 1, 5, 3, 4, 4}, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 2, 3},
};

}  // namespace

// m_Tables has no initial value in the class, so it is set here; SetTableSource may replace it
// before InitCampaign loads the records.
CGameMain::CGameMain() : m_Tables(&BuiltInTables()) {
    m_Lines.SetTables(&BuiltInDialogue());
    ResetProgress();
}

// The progress values a new campaign starts with (construction and InitCampaign).
void CGameMain::ResetProgress() {
    m_MonthCount = 0;
    // 999 is the id of no army, so PlayerArmy() gives null until ChooseFaction is called.
    m_PlayerArmy = 999;
    m_MapPhase = 0;
    m_Agent = nullptr;
    m_FromWar = m_AttackedThisMonth = m_FromScript = m_ExploredThisMonth = 0;
    m_FromLoad = m_RecruitPoolSet = 0;
    m_TurnIndex = 0;
    m_ReturnScene = nullptr;
    std::memset(m_BranchDone, 0, sizeof m_BranchDone);
    std::memset(m_EventDone, 0, sizeof m_EventDone);
    m_CaptivesPending = 0;
    // What pointed into the old campaign's records, and what was under way in it, goes: the
    // records are loaded anew after the ending.
    m_TargetCountry = nullptr;
    m_TargetArmy = nullptr;
    m_TargetWarrior = nullptr;
    m_FoundWarrior = nullptr;
    m_NewsQueue.Clear();
    m_NewsQueue.m_Started = false;
    m_CommandMenu.Clear();
    std::memset(m_MonthFlags, 0, sizeof m_MonthFlags);
    m_RecruitPool = m_SearchDone = m_TradeGood = m_TradeAmount = 0;
    m_WarWon = m_CastleTaken = 0;
    m_BranchStep = 0;
    m_EndingKind = 0;
}

// Without a path source the paths stay as they are, and the result is still true.
bool CGameMain::ReadPaths() {
    if (m_PathSource) m_Paths = m_PathSource->Resolve();
    return true;
}

bool CGameMain::InitCampaign() {
    // The reset must come before the loads: it drops m_Agent and the target pointers, which refer
    // to records that the loads are about to replace.
    ResetProgress();
    // m_Branch and the script marks below are not part of ResetProgress; at construction their
    // member initialisers set them.
    m_Branch = -1;
    DrawTurnOrder();
    CDataContext ctx = DataContext();
    m_CountryList.Load(ctx);
    m_WarriorList.Load(ctx);
    m_ArmyList.Load(ctx);
    m_MazicList.Load(ctx);
    m_SoldierList.Load(ctx);
    m_ItemList.Load(ctx);
    m_PersuadeList.Load(ctx);
    m_Market.UpdatePrices();
    std::memset(m_ScriptSeen, 0, sizeof m_ScriptSeen);
    for (int& v : m_ScriptVars) v = -1;
    m_ClearCount = m_Profile ? m_Profile->GetInt("Num", 1) : 1;
    return true;
}

bool CGameMain::ReleaseCampaign() {
    m_CountryList.Release();
    m_WarriorList.Release();
    m_ArmyList.Release();
    m_MazicList.Release();
    m_SoldierList.Release();
    m_ItemList.Release();
    // The persuasion pairs go too, or every return to the title would load them again.
    m_PersuadeList.Release();
    return true;
}

CArmy* CGameMain::GetArmyOfCountryAt(int x, int y) {
    // A place without a country and a country whose owner id matches no army both give null.
    CCountry* k = GetCountry(GetCountryAt(x, y));
    return k ? GetArmy(k->m_Owner) : nullptr;
}

std::unique_ptr<IImage> CGameMain::LoadNumbered(const res::CNameFamily& family, int number) {
    if (!m_Images) return nullptr;
    return m_Images->LoadImage(res::NameOf(family, number), EImageUse::Sprite);
}

std::unique_ptr<IImage> CGameMain::WarriorFigure(int warriorId) {
    const CWarrior* w = GetWarrior(warriorId);
    return w ? LoadNumbered(res::kWarriorFigure, w->m_Figure) : nullptr;
}

std::unique_ptr<IImage> CGameMain::WarriorFace(int warriorId) {
    const CWarrior* w = GetWarrior(warriorId);
    return w ? LoadNumbered(res::kWarriorFace, w->m_Face) : nullptr;
}

std::unique_ptr<IImage> CGameMain::ItemPicture(int itemId) {
    const CItem* it = GetItem(itemId);
    return it ? LoadNumbered(res::kItemPicture, it->m_Id) : nullptr;
}

// Takes a country id, not an army id: the country names its owner, the owner its ruler, and the
// ruler's record the figure to load.
std::unique_ptr<IImage> CGameMain::ArmyRulerFigure(int countryId) {
    const CCountry* k = GetCountry(countryId);
    const CArmy* a = k ? GetArmy(k->m_Owner) : nullptr;
    return a ? WarriorFigure(a->m_Ruler) : nullptr;
}

std::unique_ptr<IImage> CGameMain::ArmyRulerFace(int countryId) {
    const CCountry* k = GetCountry(countryId);
    const CArmy* a = k ? GetArmy(k->m_Owner) : nullptr;
    return a ? WarriorFace(a->m_Ruler) : nullptr;
}

int CGameMain::MonthKind(int month) const {
    // A month count below zero belongs to no campaign; it is read as the calendar's first year.
    if (month < 1 || month > 12) month = m_MonthCount < 0 ? 1 : Month();
    // The calendar repeats after 20 years, so month count 240 reads the first row again. With a
    // count of 14, month 3 reads row 1, column 2, which holds 4, a battle month.
    return kMonthKinds[m_MonthCount < 0 ? 0 : (m_MonthCount / 12) % 20][month - 1];
}

std::string CGameMain::MonthKindName(int kind) {
    static constexpr std::string_view kNames[] = {"稅收"_b5, "外交"_b5, "政略"_b5, "戰鬥"_b5,
                                                  "人事"_b5};
    return kind >= 1 && kind <= 5 ? std::string(kNames[kind - 1]) : std::string();
}

void CGameMain::DrawTurnOrder() {
    // -1 marks a free slot; the search below relies on it, since faction 0 is a valid entry.
    for (int& slot : m_TurnOrder) slot = -1;
    for (int i = 0; i < kTurns; ++i) {
        int p = Random(kTurns);
        if (p < 0 || p >= kTurns) p = 0;
        while (m_TurnOrder[p] >= 0) p = (p + 1) % kTurns;
        // A taken slot passes the faction on to the next free one, wrapping from 39 to 0. The
        // search ends because only i of the 40 slots are filled at this point, and so each faction
        // gets exactly one slot.
        m_TurnOrder[p] = i;
    }
    m_TurnIndex = 0;
}

// Reading the turn has a side effect at the month's end: the fresh order puts the index at 0, so
// 999 is returned once and the next call already names a faction of the new month. An index of -1,
// which a loaded save may hold, ends the month in the same way.
int CGameMain::CurrentTurnArmy() {
    if (m_TurnIndex < 0 || m_TurnIndex >= kTurns) {
        DrawTurnOrder();
        return 999;
    }
    return m_TurnOrder[m_TurnIndex];
}

}  // namespace valdane
