#pragma once
// CGameMain: the whole campaign. Every list of records, the calendar, the turn order, the
// player's faction, the milestone flags and the context of the command or war in progress.
// One lives inside the application for the whole run; every scene reaches it from there.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "campaign/calendar.h"
#include "campaign/frame_message.h"
#include "campaign/market.h"
#include "campaign/news_queue.h"
#include "data/army.h"
#include "data/country.h"
#include "data/item.h"
#include "data/mazic.h"
#include "data/persuade.h"
#include "data/resource_names.h"
#include "data/soldier.h"
#include "data/warrior.h"

namespace valdane {

class CScene;
class CMainMapScene;

// The six data folders, each ending with a path separator.
struct CDataPaths {
    std::string m_BitmapPath;
    std::string m_SoundPath;
    std::string m_BgmPath;
    std::string m_MovePath;
    std::string m_ScriptPath;
    std::string m_HistoryPath;
};

// The settings file as the campaign sees it (section "Valdane").
class IProfile {
  public:
    virtual ~IProfile() = default;
    virtual int GetInt(std::string_view key, int fallback) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
};

// Resolves the data folders (the application shell knows where they are).
class IDataPathSource {
  public:
    virtual ~IDataPathSource() = default;
    virtual CDataPaths Resolve() = 0;
};

// Month kinds of the calendar.
enum EMonthKind : int {
    kTaxMonth = 1,
    kDiplomacyMonth = 2,
    kStrategyMonth = 3,
    kBattleMonth = 4,
    kPersonnelMonth = 5
};

class CGameMain {
  public:
    static constexpr int kFirstYear = CDate::kFirstYear;
    static constexpr int kTurns = 40;

    CGameMain();
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    // Where tables, pictures, settings and data folders come from. By default: the program's
    // own tables, no pictures, no settings file, no data folders.
    void SetTableSource(const ITableSource* tables) { m_Tables = tables; }
    void SetImageLoader(IImageLoader* images) { m_Images = images; }
    void SetProfile(IProfile* profile) { m_Profile = profile; }
    void SetDataPathSource(IDataPathSource* paths) { m_PathSource = paths; }
    IImageLoader* Images() const { return m_Images; }
    IProfile* Profile() const { return m_Profile; }
    const CDataPaths& Paths() const { return m_Paths; }

    // Lifecycle, called by the shell.
    bool ReadPaths();
    bool InitCampaign();
    bool ReleaseCampaign();
    void ChooseFaction(int id) { m_PlayerArmy = id; }

    // Look-ups: null for 999 or an id not present.
    CCountry* GetCountry(int id) { return m_CountryList.Find(id); }
    CArmy* GetArmy(int id) { return m_ArmyList.Find(id); }
    CWarrior* GetWarrior(int id) { return m_WarriorList.Find(id); }
    CSoldier* GetSoldier(int id) { return m_SoldierList.Find(id); }
    CMazic* GetMazic(int id) { return m_MazicList.Find(id); }
    CItem* GetItem(int id) { return m_ItemList.Find(id); }
    CArmy* GetArmyByName(std::string_view name) { return m_ArmyList.FindByName(name); }
    CWarrior* GetWarriorByName(std::string_view name) { return m_WarriorList.FindByName(name); }
    int GetCountryAt(int x, int y) const { return m_CountryList.CountryAt(x, y); }
    CArmy* GetArmyOfCountryAt(int x, int y);
    CArmy* PlayerArmy() { return GetArmy(m_PlayerArmy); }

    // Pictures by id; null when the record or the picture is missing.
    std::unique_ptr<IImage> WarriorFigure(int warriorId);
    std::unique_ptr<IImage> WarriorFace(int warriorId);
    std::unique_ptr<IImage> ItemPicture(int itemId);
    std::unique_ptr<IImage> ArmyRulerFigure(int countryId);
    std::unique_ptr<IImage> ArmyRulerFace(int countryId);

    // The calendar.
    CDate Date() const { return CDate::OfMonthCount(m_MonthCount); }
    int Year() const { return Date().year; }
    int Month() const { return Date().month; }
    // The kind 1..5 of a month 1..12 of the current year (0: the current month).
    int MonthKind(int month = 0) const;
    static std::string MonthKindName(int kind);

    // The turn order: a random permutation of the factions 0..39.
    void DrawTurnOrder();
    // The faction whose turn it is; 999 (with a fresh order drawn) when the month's turns
    // are over.
    int CurrentTurnArmy();

    // Story scripts already played before a battle; numbers outside 0..511 are ignored.
    void MarkScriptSeen(int number) {
        if (number >= 0 && number < 512) m_ScriptSeen[number] = 1;
    }
    bool ScriptSeen(int number) const {
        return number >= 0 && number < 512 && m_ScriptSeen[number];
    }

    // The warriors' lines.
    std::string Phrase(const CWarrior* w, int entry) const { return m_Lines.Phrase(w, entry); }
    std::string SituationLine(const CWarrior* w, int situation, int entry) const {
        return m_Lines.SituationLine(w, situation, entry);
    }
    std::string MonthLine(const CWarrior* w, int month) const {
        return m_Lines.MonthLine(w, month);
    }

    // Members, in declaration order.
    int m_ClearCount = -1;
    CCountryList m_CountryList;
    CArmyList m_ArmyList;
    CWarriorList m_WarriorList;
    CDataPaths m_Paths;
    CPersuadeList m_PersuadeList;
    CMazicList m_MazicList;
    CSoldierList m_SoldierList;
    CItemList m_ItemList;
    CMarket m_Market;
    CMainMapScene* m_MainScene = nullptr;
    NewsQueue m_NewsQueue;
    CFrameMessage m_CommandMenu;
    CCountry* m_TargetCountry = nullptr;
    CArmy* m_TargetArmy = nullptr;
    CWarrior* m_Agent = nullptr;
    CWarrior* m_TargetWarrior = nullptr;
    int m_TradeGood = 0;
    int m_TradeAmount = 0;
    int m_MonthFlags[10] = {};
    int m_RecruitPool = 0;
    int m_SearchDone = 0;
    CWarrior* m_FoundWarrior = nullptr;
    int m_FromWar = 0;
    int m_AttackedThisMonth = 0;
    int m_FromScript = 0;
    int m_ExploredThisMonth = 0;
    int m_FromLoad = 0;
    int m_RecruitPoolSet = 0;
    int m_BranchDone[6] = {};
    int m_Branch = -1;
    int m_EventDone[13] = {};
    int m_CaptivesPending = 0;
    int m_MusicOn = 1;
    int m_PlayMovies = 1;
    int m_NewsWait = 1;
    int m_TurnIndex = 0;
    int m_TurnOrder[kTurns] = {};
    int m_MapPhase = 0;
    int m_MonthCount = 0;
    int m_PlayerArmy = 999;
    std::uint8_t m_ScriptSeen[512] = {};
    std::uint8_t m_Reserved[512] = {};
    int m_ScriptVars[3] = {-1, -1, -1};
    // The scene a story battle or a story reward hands over to instead of a new map. It only
    // names the scene: the war's return slot owns it (war/war_scenes.h, SetReturnScene), and
    // clearing this pointer cancels it.
    CScene* m_ReturnScene = nullptr;
    int m_WarWon = 0;
    int m_CastleTaken = 0;
    int m_BranchStep = 0;
    int m_EndingKind = 0;
    CLineTables m_Lines;

  private:
    void ResetProgress();
    CDataContext DataContext() { return {m_Tables, m_Images}; }
    std::unique_ptr<IImage> LoadNumbered(const res::CNameFamily& family, int number);

    const ITableSource* m_Tables;
    IImageLoader* m_Images = nullptr;
    IProfile* m_Profile = nullptr;
    IDataPathSource* m_PathSource = nullptr;
};

}  // namespace valdane
