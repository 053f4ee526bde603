#include "campaign/save_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "campaign/game_main.h"
#include "campaign/invariants.h"
#include "campaign/record_ranges.h"
#include "core/file_io.h"
#include "core/format.h"

namespace valdane {

namespace {

// Prices stay within 0.2..2.9 (0.0 before the first drift).
constexpr double kPriceLimit = 3.5;

void Bytes(CArchive& ar, std::uint8_t* data, size_t n) {
    if (ar.IsStoring())
        ar.WriteBytes(data, n);
    else
        ar.ReadBytes(data, n);
}

template <typename Record>
std::int32_t RefId(const Record* record) {
    return record ? record->m_Id : -1;
}

// The campaign as a save file holds it: the three record lists (the live ones when saving,
// staged copies when loading) and the members, with the pointers as ids (-1 for none) and
// the turn index as stored.
struct CSaveImage {
    CCountryList* countries = nullptr;
    CArmyList* armies = nullptr;
    CWarriorList* warriors = nullptr;

    CFileInfo header;
    std::int32_t m_TurnIndex = 0;  // the running turn's position: m_TurnIndex - 1 of the game
    std::int32_t m_TurnOrder[CGameMain::kTurns] = {};
    std::int32_t m_MapPhase = 0;
    std::int32_t m_MonthCount = 0;
    std::int32_t m_PlayerArmy = 999;
    CMarket m_Market;
    std::int32_t m_TargetCountry = -1;
    std::int32_t m_TargetArmy = -1;
    std::int32_t m_Agent = -1;
    std::int32_t m_TargetWarrior = -1;
    std::int32_t m_TradeGood = 0;
    std::int32_t m_TradeAmount = 0;
    std::int32_t m_MonthFlags[10] = {};
    std::int32_t m_RecruitPool = 0;
    std::int32_t m_SearchDone = 0;
    std::int32_t m_FoundWarrior = -1;
    std::int32_t m_FromWar = 0;
    std::int32_t m_AttackedThisMonth = 0;
    std::int32_t m_FromScript = 0;
    std::int32_t m_ExploredThisMonth = 0;
    std::int32_t m_RecruitPoolSet = 0;
    std::uint8_t m_ScriptSeen[512] = {};
    std::uint8_t m_Reserved[512] = {};
    std::int32_t m_BranchDone[6] = {};
    std::int32_t m_Branch = -1;
    std::int32_t m_EventDone[13] = {};
    std::int32_t m_CaptivesPending = 0;
    std::int32_t m_MusicOn = 1;
    std::int32_t m_PlayMovies = 1;
    std::int32_t m_NewsWait = 1;

    // The whole file, in order; m_FromLoad is not part of it.
    void Serialize(CArchive& ar) {
        header.Serialize(ar);
        ar.Int(m_TurnIndex);
        ar.Ints(m_TurnOrder);
        ar.Int(m_MapPhase);
        ar.Int(m_MonthCount);
        ar.Int(m_PlayerArmy);
        countries->Serialize(ar);
        armies->Serialize(ar);
        warriors->Serialize(ar);
        m_Market.Serialize(ar);
        ar.Int(m_TargetCountry);
        ar.Int(m_TargetArmy);
        ar.Int(m_Agent);
        ar.Int(m_TargetWarrior);
        ar.Int(m_TradeGood);
        ar.Int(m_TradeAmount);
        ar.Ints(m_MonthFlags);
        ar.Int(m_RecruitPool);
        ar.Int(m_SearchDone);
        ar.Int(m_FoundWarrior);
        ar.Int(m_FromWar);
        ar.Int(m_AttackedThisMonth);
        ar.Int(m_FromScript);
        ar.Int(m_ExploredThisMonth);
        ar.Int(m_RecruitPoolSet);
        Bytes(ar, m_ScriptSeen, sizeof m_ScriptSeen);
        Bytes(ar, m_Reserved, sizeof m_Reserved);
        ar.Ints(m_BranchDone);
        ar.Int(m_Branch);
        ar.Ints(m_EventDone);
        ar.Int(m_CaptivesPending);
        ar.Int(m_MusicOn);
        ar.Int(m_PlayMovies);
        ar.Int(m_NewsWait);
    }
};

// The header of a campaign given by its lists, player and month count.
CFileInfo HeaderOf(CCountryList& countries, CArmyList& armies, CWarriorList& warriors,
                   int playerArmy, int monthCount) {
    CFileInfo info;
    info.m_PlayerArmy = playerArmy;
    CDate date = CDate::OfMonthCount(monthCount);
    info.m_Year = date.year;
    info.m_Month = date.month;
    const CArmy* army = armies.Find(playerArmy);
    if (army) {
        info.m_ArmyName = army->m_Name;
        if (const CWarrior* ruler = warriors.Find(army->m_Ruler)) info.m_RulerName = ruler->m_Name;
    }
    info.m_Power = countries.TotalPower(army);
    info.m_Countries = countries.CountOwned(army);
    info.m_Members = armies.MemberCount(army, warriors);
    info.m_Soldiers = armies.TotalSoldiers(army, warriors);
    return info;
}

CSaveImage Capture(CGameMain& g, CCountryList& countries, CArmyList& armies,
                   CWarriorList& warriors) {
    CSaveImage s;
    s.countries = &countries;
    s.armies = &armies;
    s.warriors = &warriors;
    s.header = HeaderOf(countries, armies, warriors, g.m_PlayerArmy, g.m_MonthCount);
    // The game saves during the player's turn, after the index has moved past it.
    s.m_TurnIndex = g.m_TurnIndex - 1;
    std::copy(std::begin(g.m_TurnOrder), std::end(g.m_TurnOrder), s.m_TurnOrder);
    s.m_MapPhase = g.m_MapPhase;
    s.m_MonthCount = g.m_MonthCount;
    s.m_PlayerArmy = g.m_PlayerArmy;
    s.m_Market = g.m_Market;
    s.m_TargetCountry = RefId(g.m_TargetCountry);
    s.m_TargetArmy = RefId(g.m_TargetArmy);
    s.m_Agent = RefId(g.m_Agent);
    s.m_TargetWarrior = RefId(g.m_TargetWarrior);
    s.m_TradeGood = g.m_TradeGood;
    s.m_TradeAmount = g.m_TradeAmount;
    std::copy(std::begin(g.m_MonthFlags), std::end(g.m_MonthFlags), s.m_MonthFlags);
    s.m_RecruitPool = g.m_RecruitPool;
    s.m_SearchDone = g.m_SearchDone;
    s.m_FoundWarrior = RefId(g.m_FoundWarrior);
    s.m_FromWar = g.m_FromWar;
    s.m_AttackedThisMonth = g.m_AttackedThisMonth;
    s.m_FromScript = g.m_FromScript;
    s.m_ExploredThisMonth = g.m_ExploredThisMonth;
    s.m_RecruitPoolSet = g.m_RecruitPoolSet;
    std::copy(std::begin(g.m_ScriptSeen), std::end(g.m_ScriptSeen), s.m_ScriptSeen);
    std::copy(std::begin(g.m_Reserved), std::end(g.m_Reserved), s.m_Reserved);
    std::copy(std::begin(g.m_BranchDone), std::end(g.m_BranchDone), s.m_BranchDone);
    s.m_Branch = g.m_Branch;
    std::copy(std::begin(g.m_EventDone), std::end(g.m_EventDone), s.m_EventDone);
    s.m_CaptivesPending = g.m_CaptivesPending;
    s.m_MusicOn = g.m_MusicOn;
    s.m_PlayMovies = g.m_PlayMovies;
    s.m_NewsWait = g.m_NewsWait;
    return s;
}

template <typename Record>
bool SameIds(const std::vector<Record>& read, const std::vector<Record>& table) {
    if (read.size() != table.size()) return false;
    for (size_t i = 0; i < read.size(); ++i)
        if (read[i].m_Id != table[i].m_Id) return false;
    return true;
}

template <typename List>
bool Resolves(List& list, std::int32_t ref) {
    return ref == -1 || (ref >= 0 && list.Find(ref) != nullptr);
}

bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

// Everything a loaded file must satisfy before it may replace the campaign: the records are
// the game's own in table order, the header describes this very campaign, every reference
// resolves, and the values the rules use as positions or indices are within their ranges.
bool IsSound(CGameMain& g, CSaveImage& s) {
    if (!SameIds(s.countries->Records(), g.m_CountryList.Records()) ||
        !SameIds(s.armies->Records(), g.m_ArmyList.Records()) ||
        !SameIds(s.warriors->Records(), g.m_WarriorList.Records()))
        return false;

    if (!InRange(s.m_MonthCount, 0, kMaxMonthCount) ||
        !InRange(s.m_PlayerArmy, 0, CArmy::kCompeting - 1) || !s.armies->Find(s.m_PlayerArmy))
        return false;
    // The index as the map resumes it: -1 and 40 (saved at the very start of a month's turns,
    // or after they were all over) end the month's turns and open a fresh order.
    if (!InRange(s.m_TurnIndex, -1, CGameMain::kTurns)) return false;
    bool seen[CGameMain::kTurns] = {};
    for (std::int32_t id : s.m_TurnOrder) {
        if (!InRange(id, 0, CGameMain::kTurns - 1) || seen[id]) return false;
        seen[id] = true;
    }
    if (!InRange(s.m_MapPhase, -1, 2)) return false;

    // Every value of the records is one the rules can produce, and the records keep the
    // promises the rules keep: one faction for each warrior, owners that stand, alliances
    // both ways.
    for (const CArmy& a : s.armies->Records())
        if (!InRange(a.m_Currency, 0, 3)) return false;
    if (!CheckRecordValues(g, *s.countries, *s.armies, *s.warriors, s.m_MonthCount).empty() ||
        !CheckCampaignInvariants(*s.countries, *s.armies, *s.warriors, false).empty())
        return false;
    if (!(s.header ==
          HeaderOf(*s.countries, *s.armies, *s.warriors, s.m_PlayerArmy, s.m_MonthCount)))
        return false;

    for (double price : s.m_Market.m_Price)
        if (!std::isfinite(price) || price < 0.0 || price >= kPriceLimit) return false;
    if (!Resolves(*s.countries, s.m_TargetCountry) || !Resolves(*s.armies, s.m_TargetArmy) ||
        !Resolves(*s.warriors, s.m_Agent) || !Resolves(*s.warriors, s.m_TargetWarrior) ||
        !Resolves(*s.warriors, s.m_FoundWarrior))
        return false;
    auto flags = [](std::span<const std::int32_t> values) {
        return std::all_of(values.begin(), values.end(),
                           [](std::int32_t v) { return v == 0 || v == 1; });
    };
    auto bytes = [](std::span<const std::uint8_t> values, std::uint8_t high) {
        return std::all_of(values.begin(), values.end(), [=](std::uint8_t v) { return v <= high; });
    };
    // The conscription pool starts as the faction's room for soldiers: at most 10 000 less the
    // 10 000 its ten members can lead.
    constexpr std::int32_t kPoolLimit = 10'000;
    // A purchase trims the amount to the room below 999, which a hoard above 999 makes
    // negative.
    constexpr std::int32_t kLowestAmount = 999 - std::numeric_limits<std::int32_t>::max();
    return InRange(s.m_TradeGood, 0, 3) && s.m_TradeAmount >= kLowestAmount &&
           flags(s.m_MonthFlags) && InRange(s.m_RecruitPool, -kPoolLimit, kPoolLimit) &&
           flags({{s.m_SearchDone, s.m_FromWar, s.m_AttackedThisMonth, s.m_FromScript,
                   s.m_ExploredThisMonth, s.m_RecruitPoolSet, s.m_CaptivesPending, s.m_MusicOn,
                   s.m_PlayMovies}}) &&
           bytes(s.m_ScriptSeen, 1) && bytes(s.m_Reserved, 0) && flags(s.m_BranchDone) &&
           InRange(s.m_Branch, -1, 5) && flags(s.m_EventDone) && InRange(s.m_NewsWait, 1, 5);
}

// Moves a checked image into the campaign. The records are assigned in place, so pointers
// to them held elsewhere stay valid.
void Commit(CGameMain& g, CSaveImage& s) {
    auto assign = [](auto& live, auto& staged) {
        for (size_t i = 0; i < live.size(); ++i) live[i] = std::move(staged[i]);
    };
    assign(g.m_CountryList.Records(), s.countries->Records());
    assign(g.m_ArmyList.Records(), s.armies->Records());
    assign(g.m_WarriorList.Records(), s.warriors->Records());

    g.m_TurnIndex = s.m_TurnIndex;
    std::copy(std::begin(s.m_TurnOrder), std::end(s.m_TurnOrder), g.m_TurnOrder);
    g.m_MapPhase = s.m_MapPhase;
    g.m_MonthCount = s.m_MonthCount;
    g.m_PlayerArmy = s.m_PlayerArmy;
    std::copy(std::begin(s.m_Market.m_Price), std::end(s.m_Market.m_Price), g.m_Market.m_Price);
    auto resolve = [](auto& list, std::int32_t ref) { return ref < 0 ? nullptr : list.Find(ref); };
    g.m_TargetCountry = resolve(g.m_CountryList, s.m_TargetCountry);
    g.m_TargetArmy = resolve(g.m_ArmyList, s.m_TargetArmy);
    g.m_Agent = resolve(g.m_WarriorList, s.m_Agent);
    g.m_TargetWarrior = resolve(g.m_WarriorList, s.m_TargetWarrior);
    g.m_TradeGood = s.m_TradeGood;
    g.m_TradeAmount = s.m_TradeAmount;
    std::copy(std::begin(s.m_MonthFlags), std::end(s.m_MonthFlags), g.m_MonthFlags);
    g.m_RecruitPool = s.m_RecruitPool;
    g.m_SearchDone = s.m_SearchDone;
    g.m_FoundWarrior = resolve(g.m_WarriorList, s.m_FoundWarrior);
    g.m_FromWar = s.m_FromWar;
    g.m_AttackedThisMonth = s.m_AttackedThisMonth;
    g.m_FromScript = s.m_FromScript;
    g.m_ExploredThisMonth = s.m_ExploredThisMonth;
    g.m_RecruitPoolSet = s.m_RecruitPoolSet;
    std::copy(std::begin(s.m_ScriptSeen), std::end(s.m_ScriptSeen), g.m_ScriptSeen);
    std::copy(std::begin(s.m_Reserved), std::end(s.m_Reserved), g.m_Reserved);
    std::copy(std::begin(s.m_BranchDone), std::end(s.m_BranchDone), g.m_BranchDone);
    g.m_Branch = s.m_Branch;
    std::copy(std::begin(s.m_EventDone), std::end(s.m_EventDone), g.m_EventDone);
    g.m_CaptivesPending = s.m_CaptivesPending;
    g.m_MusicOn = s.m_MusicOn;
    g.m_PlayMovies = s.m_PlayMovies;
    g.m_NewsWait = s.m_NewsWait;
    g.m_FromLoad = 1;
}

}  // namespace

void CFileInfo::Fill(CGameMain& gameMain) {
    *this = HeaderOf(gameMain.m_CountryList, gameMain.m_ArmyList, gameMain.m_WarriorList,
                     gameMain.m_PlayerArmy, gameMain.m_MonthCount);
}

void CFileInfo::Serialize(CArchive& ar) {
    ar.Int(m_Version);
    ar.Int(m_Kind);
    ar.Int(m_PlayerArmy);
    ar.Int(m_Year);
    ar.Int(m_Month);
    ar.String(m_ArmyName);
    ar.String(m_RulerName);
    ar.Int(m_Power);
    ar.Int(m_Countries);
    ar.Int(m_Members);
    ar.Int(m_Soldiers);
}

bool CFileInfo::IsPlausible() const {
    return m_Version == kVersion && m_Kind == kKind &&
           InRange(m_PlayerArmy, 0, CArmy::kCompeting - 1) && m_Year >= CGameMain::kFirstYear &&
           InRange(m_Month, 1, 12) && m_Power >= 0 && m_Countries >= 0 && m_Members >= 0 &&
           m_Soldiers >= 0;
}

std::string CSaveFile::SlotPath(const CGameMain& game, int slot) {
    if (slot < 0 || slot >= kSlots) return {};
    return Format("%sorvsave%d.dat", game.m_Paths.m_HistoryPath, slot);
}

std::vector<std::uint8_t> CSaveFile::Store(CGameMain& game) {
    CSaveImage s = Capture(game, game.m_CountryList, game.m_ArmyList, game.m_WarriorList);
    CArchive ar;
    s.Serialize(ar);
    return ar.Bytes();
}

bool CSaveFile::Restore(CGameMain& game, std::span<const std::uint8_t> bytes) {
    CFileInfo header;
    if (!ReadHeader(bytes, header)) return false;  // not worth copying the campaign for
    // The file is read over copies of the records, so a failure anywhere leaves the
    // campaign untouched.
    CCountryList countries;
    CArmyList armies;
    CWarriorList warriors;
    countries.Records() = game.m_CountryList.Records();
    armies.Records() = game.m_ArmyList.Records();
    warriors.Records() = game.m_WarriorList.Records();
    CSaveImage s = Capture(game, countries, armies, warriors);
    try {
        CArchive ar(bytes);
        s.Serialize(ar);
        if (ar.Remaining() != 0) return false;
    } catch (const CArchiveError&) {
        return false;
    }
    if (!s.header.IsPlausible() || !IsSound(game, s)) return false;
    Commit(game, s);
    return true;
}

bool CSaveFile::ReadHeader(std::span<const std::uint8_t> bytes, CFileInfo& info) {
    CFileInfo read;
    try {
        CArchive ar(bytes);
        read.Serialize(ar);
    } catch (const CArchiveError&) {
        return false;
    }
    if (!read.IsPlausible()) return false;
    info = std::move(read);
    return true;
}

bool CSaveFile::SaveToFile(CGameMain& game, const std::string& path, std::string* why) {
    if (path.empty()) {
        if (why) *why = "no such save slot";
        return false;
    }
    // A campaign the loader would refuse (no faction chosen, a pointer outside the lists, a
    // turn index beyond the month) is not written: the player learns it now, not at loading.
    CSaveImage s = Capture(game, game.m_CountryList, game.m_ArmyList, game.m_WarriorList);
    if (!s.header.IsPlausible() || !IsSound(game, s)) {
        if (why) *why = "the campaign is in no state to be saved";
        return false;
    }
    CArchive ar;
    s.Serialize(ar);
    return ReplaceFile(path, ar.Bytes(), why);
}

bool CSaveFile::LoadFromFile(CGameMain& game, const std::string& path, std::string* why) {
    std::vector<std::uint8_t> bytes;
    if (path.empty() || !ReadWholeFile(path, kMaxFileSize, bytes, why)) return false;
    if (Restore(game, bytes)) return true;
    if (why) *why = "not a save file of this game, or a damaged one";
    return false;
}

bool CSaveFile::ReadHeaderFromFile(const std::string& path, CFileInfo& info) {
    std::vector<std::uint8_t> bytes;
    return !path.empty() && ReadWholeFile(path, kMaxFileSize, bytes) && ReadHeader(bytes, info);
}

bool CSaveFile::Save(CGameMain& game, int slot, std::string* why) {
    return SaveToFile(game, SlotPath(game, slot), why);
}

bool CSaveFile::Load(CGameMain& game, int slot) { return LoadFromFile(game, SlotPath(game, slot)); }

bool CSaveFile::ReadHeader(const CGameMain& game, int slot, CFileInfo& info) {
    return ReadHeaderFromFile(SlotPath(game, slot), info);
}

}  // namespace valdane
