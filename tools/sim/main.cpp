// valdane-sim: runs a campaign without a window, month after month, by the game's own rules.
// The player's turns are played by the computer rulers' rules (the autopilot), and wars that
// would involve the player are resolved by the automatic battles the computer rulers fight
// among themselves: an approximation of a real player, good for balance work, replays and
// performance figures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "campaign/campaign.h"
#include "campaign/invariants.h"
#include "campaign/save_file.h"
#include "core/big5.h"
#include "core/random.h"

using namespace valdane;

namespace {

struct COptions {
    int player = 0;
    bool autopilot = true;
    int months = 12;
    std::uint32_t randState = 1;
    bool fixedClock = false;
    std::string load, save;
    bool json = false, trace = false, check = false;
};

void Usage() {
    std::fprintf(
        stderr,
        "usage: valdane-sim [--player ID] [--autopilot|--no-autopilot] [--months N]\n"
        "                   [--rand-state S] [--clock fixed|real] [--load FILE] [--save FILE]\n"
        "                   [--json] [--trace] [--check]\n");
}

bool ParseInt(const char* s, long long& v) {
    char* end = nullptr;
    v = std::strtoll(s, &end, 10);
    return end && *end == '\0' && end != s;
}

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
        std::printf("[%s] %s%s%s\n", Date().c_str(), speaker.c_str(), speaker.empty() ? "" : ": ",
                    text.c_str());
    }
    void ChangeScene(const CSceneRequest& r) override {
        request = r;
        pending = true;
    }
    std::string Date() const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d-%02d", game->Year(), game->Month());
        return buf;
    }
    CGameMain* game = nullptr;
};

void JsonString(std::string& out, const std::string& utf8) {
    out += '"';
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

std::string Summary(CGameMain& g, const char* outcome) {
    std::string o = "{";
    auto num = [&](const char* key, long long v, bool comma = true) {
        o += std::string("\"") + key + "\":" + std::to_string(v) + (comma ? "," : "");
    };
    num("month_count", g.m_MonthCount);
    num("year", g.Year());
    num("month", g.Month());
    o += "\"outcome\":";
    JsonString(o, outcome);
    o += ",\"prices\":[";
    for (int i = 0; i < 4; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%.1f", i ? "," : "", g.m_Market.Price(i));
        o += buf;
    }
    o += "],\"factions\":[";
    for (int id = 0; id < CArmy::kCompeting; ++id) {
        CArmy* a = g.GetArmy(id);
        if (!a) continue;
        if (id) o += ",";
        o += "{";
        num("id", a->m_Id);
        o += "\"name\":";
        JsonString(o, Big5ToUtf8(a->m_Name));
        o += ",";
        num("state", a->m_State);
        num("countries", g.m_CountryList.CountOwned(a));
        num("power", g.m_CountryList.TotalPower(a));
        num("soldiers", g.m_ArmyList.TotalSoldiers(a, g.m_WarriorList));
        num("members", g.m_ArmyList.MemberCount(a, g.m_WarriorList));
        num("ruler", a->m_Ruler);
        o += "\"stocks\":[";
        for (int s = 0; s < 4; ++s) o += (s ? "," : "") + std::to_string(a->m_Stock[s]);
        o += "],\"allies\":[";
        bool first = true;
        for (int j = 0; j < CArmy::kCompeting; ++j) {
            if (j == id || a->m_Relation[j] != 1) continue;
            o += (first ? "" : ",") + std::to_string(j);
            first = false;
        }
        o += "]}";
    }
    o += "]}";
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    COptions opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](long long& v) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], v)) {
                std::fprintf(stderr, "valdane-sim: %s needs a number\n", a.c_str());
                std::exit(2);
            }
            ++i;
        };
        auto text = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "valdane-sim: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        long long v;
        if (a == "--player") {
            value(v);
            opt.player = static_cast<int>(v);
        } else if (a == "--months") {
            value(v);
            opt.months = static_cast<int>(v);
        } else if (a == "--rand-state") {
            value(v);
            opt.randState = static_cast<std::uint32_t>(v);
        } else if (a == "--autopilot")
            opt.autopilot = true;
        else if (a == "--no-autopilot")
            opt.autopilot = false;
        else if (a == "--clock") {
            std::string c = text();
            if (c != "fixed" && c != "real") {
                Usage();
                return 2;
            }
            opt.fixedClock = c == "fixed";
        } else if (a == "--load")
            opt.load = text();
        else if (a == "--save")
            opt.save = text();
        else if (a == "--json")
            opt.json = true;
        else if (a == "--trace")
            opt.trace = true;
        else if (a == "--check")
            opt.check = true;
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "valdane-sim: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }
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
        if (!g.GetArmy(opt.player) || opt.player < 0 || opt.player >= CArmy::kCompeting) {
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
                std::fprintf(stderr, "valdane-sim: %s-%02d: %s\n",
                             g.Year() > 0 ? screen.Date().c_str() : "", g.Month(), broken.c_str());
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
        std::printf("%s\n", Summary(g, outcome).c_str());
    else
        std::printf("valdane-sim: %s-%02d, %s\n", screen.Date().c_str(), 0, outcome);
    return 0;
}
