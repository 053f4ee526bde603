// valdane-sim: runs a campaign without a window, month after month, by the game's own rules.
// The player's turns are played by the computer rulers' rules (the autopilot), and wars that
// would involve the player are resolved by the automatic battles the computer rulers fight
// among themselves: an approximation of a real player, good for balance work, replays and
// performance figures.
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "campaign/campaign.h"
#include "campaign/invariants.h"
#include "campaign/save_file.h"
#include "core/big5.h"
#include "core/options.h"
#include "core/random.h"

using namespace valdane;

namespace {

// A thousand years of campaign.
constexpr int kMostMonths = 12'000;

struct COptions {
    int player = 0;
    bool autopilot = true;
    int months = 12;
    std::uint32_t randState = 1;
    bool fixedClock = false;
    std::string load, save;
    bool json = false, trace = false, check = false;
};

// The screens of a headless run: announcements go to the trace, scene changes are noted
// for the driver below.
class CSimScreen final : public ICampaignScreen {
  public:
    bool trace = false;
    bool pending = false;
    CSceneRequest request{CSceneRequest::EKind::NewMonthMap};

    void OnNews(const CNews& news) override {
        if (!trace) return;
        std::string speaker = news.m_Speaker ? Big5ToUtf8(news.m_Speaker->m_Name) : "";
        std::string text = Big5ToUtf8(news.m_Text);
        for (char& c : text)
            if (c == '\n') c = ' ';
        std::printf("[%s] %s%s%s\n", game->Date().Text().c_str(), speaker.c_str(),
                    speaker.empty() ? "" : ": ", text.c_str());
    }
    void ChangeScene(const CSceneRequest& r) override {
        request = r;
        pending = true;
    }
    CGameMain* game = nullptr;
};

// The state of the campaign at the end of the run.
nlohmann::ordered_json Summary(CGameMain& g, const char* outcome) {
    nlohmann::ordered_json o;
    o["month_count"] = g.m_MonthCount;
    o["year"] = g.Year();
    o["month"] = g.Month();
    o["outcome"] = outcome;
    o["prices"] = nlohmann::ordered_json::array();
    // Prices move in steps of a tenth; the summary gives them to one decimal.
    for (int i = 0; i < 4; ++i) o["prices"].push_back(std::round(g.m_Market.Price(i) * 10) / 10);
    o["factions"] = nlohmann::ordered_json::array();
    for (int id = 0; id < CArmy::kCompeting; ++id) {
        CArmy* a = g.GetArmy(id);
        if (!a) continue;
        nlohmann::ordered_json f;
        f["id"] = a->m_Id;
        f["name"] = Big5ToUtf8(a->m_Name);
        f["state"] = a->m_State;
        f["countries"] = g.m_CountryList.CountOwned(a);
        f["power"] = g.m_CountryList.TotalPower(a);
        f["soldiers"] = g.m_ArmyList.TotalSoldiers(a, g.m_WarriorList);
        f["members"] = g.m_ArmyList.MemberCount(a, g.m_WarriorList);
        f["ruler"] = a->m_Ruler;
        f["stocks"] = a->m_Stock;
        f["allies"] = nlohmann::ordered_json::array();
        for (int j = 0; j < CArmy::kCompeting; ++j)
            if (j != id && a->m_Relation[j] == 1) f["allies"].push_back(j);
        o["factions"].push_back(std::move(f));
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    COptions opt;
    COptionParser options("valdane-sim", "[options]");
    options.Number("player", "ID", opt.player, 0, CArmy::kCompeting - 1, "the player's faction")
        .Switch("autopilot", opt.autopilot, true, "the computer rulers' rules play the player")
        .Switch("no-autopilot", opt.autopilot, false, "the player plays (needs the map screen)")
        .Number("months", "N", opt.months, 0, kMostMonths, "how many months to run")
        .Number("rand-state", "S", opt.randState, 0, UINT32_MAX, "the random generator's state")
        .Choice<bool>("clock", {{"fixed", true}, {"real", false}}, opt.fixedClock,
                      "fixed: the same arguments give the same run")
        .Text("load", "FILE", opt.load, "continue the campaign of a save file")
        .Text("save", "FILE", opt.save, "save the campaign at the end")
        .Flag("json", opt.json, "print the summary as JSON")
        .Flag("trace", opt.trace, "print every announcement")
        .Flag("check", opt.check, "check the campaign's invariants after every turn");
    if (auto exit = options.ParseOrExit(argc, argv)) return *exit;
    if (!opt.autopilot) {
        std::fprintf(stderr,
                     "valdane-sim: without the autopilot the player's turns need the map screen\n");
        return 2;
    }

    // The millisecond count starts at 0 and advances by 1 on every read.
    CSteppingClock fixedClock(0, 1);
    GameRandom().SetState(opt.randState);
    if (opt.fixedClock) SetGameClock(&fixedClock);

    CGameMain g;
    g.InitCampaign();
    if (!opt.load.empty()) {
        std::string why;
        if (!CSaveFile::LoadFromFile(g, opt.load, &why)) {
            std::fprintf(stderr, "valdane-sim: cannot load %s: %s\n", opt.load.c_str(),
                         why.c_str());
            return 1;
        }
        g.m_FromLoad = 0;
    } else {
        if (!g.GetArmy(opt.player)) {
            std::fprintf(stderr, "valdane-sim: no competing faction %d\n", opt.player);
            return 2;
        }
        g.ChooseFaction(opt.player);
    }

    CSimScreen screen;
    screen.trace = opt.trace;
    screen.game = &g;
    CCampaign rules(g, &screen);
    rules.SetAutopilot(opt.autopilot);
    if (opt.load.empty()) rules.OpenMonth();  // the first map opens the first month

    const int lastMonth = g.m_MonthCount + opt.months;
    const char* outcome = "running";
    while (g.m_MonthCount < lastMonth) {
        int monthBefore = g.m_MonthCount;
        rules.StepTurn();
        if (opt.check) {
            bool yearTurn = g.m_MonthCount != monthBefore && g.m_MonthCount % 12 == 0;
            std::string broken = CheckCampaignInvariants(g, yearTurn);
            if (!broken.empty()) {
                std::fprintf(stderr, "valdane-sim: %s: %s\n", g.Date().Text().c_str(),
                             broken.c_str());
                return 1;
            }
        }
        if (!screen.pending) continue;
        screen.pending = false;
        using EKind = CSceneRequest::EKind;
        switch (screen.request.kind) {
            case EKind::GameOver:
                outcome = "game over";
                break;
            case EKind::Ending:
                outcome = "victory";
                break;
            case EKind::SecondYearStep:
                // A story script of the player's faction plays first, then the step runs again.
                if (rules.SecondYearStep() >= 0) rules.SecondYearStep();
                rules.OpenMonth();
                break;
            case EKind::NewMonthMap:
            case EKind::Script:  // a milestone script: the month advanced with it
                rules.OpenMonth();
                break;
            case EKind::BranchScene:
                break;  // needs the player; the autopilot never gets here
        }
        if (screen.request.kind == EKind::GameOver || screen.request.kind == EKind::Ending) break;
        g.m_NewsQueue.Clear();
    }

    if (!opt.save.empty()) {
        // A save records the turn after the one running, as the map's save command does.
        g.m_TurnIndex += 1;
        std::string why;
        bool saved = CSaveFile::SaveToFile(g, opt.save, &why);
        g.m_TurnIndex -= 1;
        if (!saved) {
            std::fprintf(stderr, "valdane-sim: could not write %s: %s\n", opt.save.c_str(),
                         why.c_str());
            return 1;
        }
    }
    if (opt.json)
        std::printf("%s\n", Summary(g, outcome).dump().c_str());
    else
        std::printf("valdane-sim: %s, %s\n", g.Date().Text().c_str(), outcome);
    return 0;
}
