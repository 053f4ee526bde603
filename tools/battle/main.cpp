// valdane-battle: runs one battle without a window, from the first frame to the end, and
// prints the result. The same arguments always give the same output.
//
//   valdane-battle --kind field|castle|dragon --rand-state S --terrain T --weather W
//     --side0 KEY=VALUE,...  --side1 KEY=VALUE,...  [--walls A,B,C] [--json]
//     [--frames DIR --every N]
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_engine.h"
#include "bmp_writer.h"
#include "campaign/game_main.h"
#include "core/big5.h"
#include "core/random.h"

namespace valdane {
namespace {

constexpr const char* kUsage =
    "usage: valdane-battle --kind field|castle|dragon [--rand-state S] [--terrain T] [--weather "
    "W]\n"
    "         --side0 KEY=VALUE,... --side1 KEY=VALUE,... [--walls A,B,C] [--json]\n"
    "         [--frames DIR [--every N]]\n"
    "  side keys: warrior (id, required), soldiers, type, attack, defence, morale, gauge, voice,\n"
    "             tactic (attack|defence|waza|scattered|none), formation (1..4; the technique\n"
    "             slot 1..3 for waza), waza (technique id; default the warrior's own of that "
    "slot)\n"
    "  ranges: soldiers 0..1000, type 0..30, attack and defence 0..10, morale 0..120,\n"
    "          gauge 0..160, voice 0..4 or 99\n"
    "  castle: side 0 is the castle's warrior, --walls the three wall strengths 0..9999\n"
    "          (default 166,166,168); the attacker (side 1) takes no tactic, formation or waza\n"
    "  dragon: side 0's warrior is the dragon (290..295)\n";

// A battle past this many ticks is taken to be stuck.
constexpr int kTickLimit = 2'000'000;

struct CSideArgs {
    std::optional<int> warrior, soldiers, type, attack, defence, morale, gauge, voice, formation,
        waza;
    std::optional<Tactic> tactic;
};

struct CArgs {
    BattleKind kind = BattleKind::FieldBattle;
    std::uint32_t randState = 1;
    int terrain = 0;
    int weather = 0;
    CSideArgs side[2];
    bool sideGiven[2] = {false, false};
    int walls[3] = {166, 166, 168};
    bool json = false;
    std::string framesDir;
    int every = 1;
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "valdane-battle: %s\n", message.c_str());
    return false;
}

int Exit(int code, const std::string& message) {
    Fail(message);
    return code;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

bool ParseTactic(std::string_view v, Tactic& t) {
    if (v == "attack")
        t = Tactic::Attack;
    else if (v == "defence")
        t = Tactic::Defence;
    else if (v == "waza")
        t = Tactic::SpecialWaza;
    else if (v == "scattered")
        t = Tactic::Scattered;
    else if (v == "none")
        t = Tactic::None;
    else
        return false;
    return true;
}

bool ParseSide(std::string_view text, CSideArgs& side, const char* option) {
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            return Fail(std::string(option) + ": expected KEY=VALUE, got '" + std::string(item) +
                        "'");
        std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "tactic") {
            Tactic t;
            if (!ParseTactic(value, t))
                return Fail(std::string(option) + ": unknown tactic '" + std::string(value) + "'");
            side.tactic = t;
            continue;
        }
        std::optional<int>* field = key == "warrior"     ? &side.warrior
                                    : key == "soldiers"  ? &side.soldiers
                                    : key == "type"      ? &side.type
                                    : key == "attack"    ? &side.attack
                                    : key == "defence"   ? &side.defence
                                    : key == "morale"    ? &side.morale
                                    : key == "gauge"     ? &side.gauge
                                    : key == "voice"     ? &side.voice
                                    : key == "formation" ? &side.formation
                                    : key == "waza"      ? &side.waza
                                                         : nullptr;
        if (!field) return Fail(std::string(option) + ": unknown key '" + std::string(key) + "'");
        int n = 0;
        if (!ParseNumber(value, n))
            return Fail(std::string(option) + ": " + std::string(key) + " needs a number");
        *field = n;
    }
    return true;
}

// The overrides must lie in the ranges a warrior's record keeps.
bool CheckRanges(const CSideArgs& side, const char* option) {
    struct CRange {
        const std::optional<int>& value;
        const char* key;
        int low, high;
    } ranges[] = {
        {side.soldiers, "soldiers", 0, kMaxUnits},
        {side.type, "type", 0, 30},
        {side.attack, "attack", 0, kMaxTroopAbility},
        {side.defence, "defence", 0, kMaxTroopAbility},
        {side.morale, "morale", 0, kMaxMorale},
        {side.gauge, "gauge", 0, kMaxWazaGauge},
    };
    for (const auto& r : ranges)
        if (r.value && (*r.value < r.low || *r.value > r.high))
            return Fail(std::string(option) + ": " + r.key + " must be " + std::to_string(r.low) +
                        ".." + std::to_string(r.high) + ", got " + std::to_string(*r.value));
    if (side.voice && !((*side.voice >= 0 && *side.voice <= 4) || *side.voice == 99))
        return Fail(std::string(option) + ": voice must be 0..4 or 99 (none), got " +
                    std::to_string(*side.voice));
    return true;
}

bool ParseArgs(int argc, char** argv, CArgs& a) {
    for (int i = 1; i < argc; ++i) {
        std::string_view opt = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return Fail(std::string(opt) + " needs a value");
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (opt == "--json") {
            a.json = true;
        } else if (opt == "--help" || opt == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (opt == "--kind") {
            if (!value(v)) return false;
            if (v == "field")
                a.kind = BattleKind::FieldBattle;
            else if (v == "castle")
                a.kind = BattleKind::CastleAssault;
            else if (v == "dragon")
                a.kind = BattleKind::DragonBattle;
            else
                return Fail("--kind must be field, castle or dragon");
        } else if (opt == "--rand-state") {
            if (!value(v)) return false;
            if (!ParseNumber(v, a.randState))
                return Fail("--rand-state needs a number 0..4294967295");
        } else if (opt == "--terrain") {
            if (!value(v) || !ParseNumber(v, a.terrain)) return Fail("--terrain needs a number");
        } else if (opt == "--weather") {
            if (!value(v) || !ParseNumber(v, a.weather)) return Fail("--weather needs a number");
        } else if (opt == "--side0" || opt == "--side1") {
            int s = opt == "--side0" ? 0 : 1;
            if (!value(v) || !ParseSide(v, a.side[s], argv[i - 1])) return false;
            a.sideGiven[s] = true;
        } else if (opt == "--walls") {
            if (!value(v)) return false;
            std::string_view rest = v;
            for (int k = 0; k < 3; ++k) {
                size_t comma = rest.find(',');
                std::string_view part = rest.substr(0, comma);
                if (!ParseNumber(part, a.walls[k]))
                    return Fail("--walls needs three numbers A,B,C");
                if (a.walls[k] < 0 || a.walls[k] > kMaxWallStrength)
                    return Fail("--walls: a wall's strength must be 0.." +
                                std::to_string(kMaxWallStrength));
                if (k < 2 && comma == std::string_view::npos)
                    return Fail("--walls needs three numbers A,B,C");
                rest =
                    comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
            if (!rest.empty()) return Fail("--walls needs three numbers A,B,C");
        } else if (opt == "--frames") {
            if (!value(v)) return false;
            a.framesDir = std::string(v);
        } else if (opt == "--every") {
            if (!value(v) || !ParseNumber(v, a.every) || a.every < 1)
                return Fail("--every needs a number of 1 or more");
        } else {
            return Fail("unknown option '" + std::string(opt) + "'");
        }
    }
    for (int s = 0; s < 2; ++s)
        if (!a.sideGiven[s] || !a.side[s].warrior)
            return Fail(s == 0 ? "--side0 warrior=ID is required"
                               : "--side1 warrior=ID is required");
    for (int s = 0; s < 2; ++s)
        if (!CheckRanges(a.side[s], s == 0 ? "--side0" : "--side1")) return false;
    if (a.kind == BattleKind::CastleAssault) {
        const CSideArgs& attacker = a.side[1];
        if ((attacker.tactic && *attacker.tactic != Tactic::None) || attacker.formation ||
            attacker.waza)
            return Fail(
                "--side1: the attacker of a castle storms it without a tactic or a technique; "
                "tactic, formation and waza cannot be given for it");
    }
    if (*a.side[0].warrior == *a.side[1].warrior)
        return Fail("the two sides need two different warriors");
    return true;
}

// Writes every N-th composed frame as frame_000001.bmp, ... into the folder.
class CFrameWriter final : public IBattleHost {
  public:
    CFrameWriter(std::string dir, int every) : m_Dir(std::move(dir)), m_Every(every) {}
    void Present(const CSurface& back) override {
        ++m_Count;
        if (m_Dir.empty() || m_Count % m_Every != 0 || m_Failed) return;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.bmp", m_Count);
        std::string path = m_Dir + "/" + name;
        if (!WriteBmp(back, path)) {
            std::fprintf(stderr, "valdane-battle: cannot write %s: %s\n", path.c_str(),
                         std::strerror(errno));
            m_Failed = true;
        }
    }
    bool Failed() const { return m_Failed; }

  private:
    std::string m_Dir;
    int m_Every;
    int m_Count = 0;
    bool m_Failed = false;
};

void ApplyOverrides(CWarrior& w, const CSideArgs& a) {
    if (a.soldiers) w.m_Soldiers = *a.soldiers;
    if (a.type) w.m_SoldierType = *a.type;
    if (a.attack) w.m_TroopAttack = *a.attack;
    if (a.defence) w.m_TroopDefence = *a.defence;
    if (a.morale) w.m_Morale = *a.morale;
    if (a.gauge) w.m_WazaAwake = *a.gauge;
    if (a.voice) w.m_WazaVoice = *a.voice;
}

const char* KindName(BattleKind k) {
    switch (k) {
        case BattleKind::FieldBattle:
            return "field battle";
        case BattleKind::CastleAssault:
            return "castle assault";
        case BattleKind::DragonBattle:
            return "dragon battle";
    }
    return "";
}

int Run(int argc, char** argv) {
    CArgs args;
    if (!ParseArgs(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    CFixedClock clock(0);
    SetGameClock(&clock);

    auto game = std::make_unique<CGameMain>();
    if (!game->InitCampaign()) return Exit(1, "the game's tables could not be loaded");
    CWarrior* warriors[2];
    for (int s = 0; s < 2; ++s) {
        warriors[s] = game->GetWarrior(*args.side[s].warrior);
        if (!warriors[s])
            return Exit(1,
                        "no warrior " + std::to_string(*args.side[s].warrior) + " in the tables");
        ApplyOverrides(*warriors[s], args.side[s]);
    }

    CBattleRecords records{&game->m_WarriorList, &game->m_SoldierList, &game->m_MazicList, nullptr};
    auto engine = std::make_unique<CBattleEngine>(records);
    CFrameWriter host(args.framesDir, args.every);
    engine->SetHost(&host);
    engine->SetImageLoader(game->Images());
    engine->SetPlayMovies(false);
    engine->SetKind(args.kind);
    engine->SetTerrain(args.terrain);
    engine->SetWeather(args.weather);
    engine->SetWalls(args.walls[0], args.walls[1], args.walls[2]);
    for (int s = 0; s < 2; ++s) {
        const CSideArgs& a = args.side[s];
        Tactic defaultTactic = args.kind == BattleKind::CastleAssault ||
                                       (args.kind == BattleKind::DragonBattle && s == 0)
                                   ? Tactic::None
                                   : Tactic::Attack;
        Tactic tactic = a.tactic.value_or(defaultTactic);
        int formation = a.formation.value_or(tactic == Tactic::None ? 0 : 1);
        if (tactic == Tactic::SpecialWaza && (formation < 1 || formation > 3))
            return Exit(2, "a waza side's formation is its technique slot 1..3");
        if ((tactic == Tactic::Attack || tactic == Tactic::Defence) &&
            (formation < 1 || formation > 4))
            return Exit(2, "formation must be 1..4");
        engine->SetWarrior(s, warriors[s]->m_Id);
        engine->SetTactic(s, tactic, formation);
        if (tactic == Tactic::SpecialWaza) {
            int waza = a.waza.value_or(warriors[s]->m_Waza[formation - 1]);
            engine->SetWaza(s, waza, formation);
        } else {
            engine->SetWaza(s, a.waza.value_or(0), 0);
        }
    }

    GameRandom().SetState(args.randState);
    engine->Enter();
    int ticks = 0;
    while (engine->IsRunning()) {
        if (++ticks > kTickLimit) return Exit(1, "the battle did not end");
        engine->Tick();
        if (host.Failed()) return 1;
    }
    if (host.Failed()) return 1;
    CBattleResult result = engine->Leave();
    CBattleOutcome outcome = ApplyBattleResult(result, warriors[0], warriors[1]);
    const BattleState& st = engine->State();

    if (args.json) {
        std::printf(
            "{\"ticks\": %d, \"remaining\": [%d, %d], \"merit\": [%d, %d], "
            "\"morale_change\": [%d, %d], \"gauge_change\": [%d, %d]",
            engine->FrameCount(), result.remaining[0], result.remaining[1], result.merit[0],
            result.merit[1], outcome.moraleChange[0], outcome.moraleChange[1],
            outcome.gaugeChange[0], outcome.gaugeChange[1]);
        if (args.kind == BattleKind::CastleAssault)
            std::printf(", \"walls\": [%d, %d, %d]", st.m_Walls[0], st.m_Walls[1], st.m_Walls[2]);
        if (args.kind == BattleKind::DragonBattle)
            std::printf(", \"dragon_hp\": %d", std::max(0, st.Dragon().hp));
        std::printf(", \"rand_state\": %u}\n", GameRandom().State());
        return 0;
    }
    std::printf("%s: %s (side 0) against %s (side 1), %d frames\n", KindName(args.kind),
                Big5ToUtf8(warriors[0]->m_Name).c_str(), Big5ToUtf8(warriors[1]->m_Name).c_str(),
                engine->FrameCount());
    std::printf("  remaining      %5d %5d\n", result.remaining[0], result.remaining[1]);
    std::printf("  merit          %5d %5d\n", result.merit[0], result.merit[1]);
    std::printf("  morale change  %5d %5d\n", outcome.moraleChange[0], outcome.moraleChange[1]);
    std::printf("  gauge change   %5d %5d\n", outcome.gaugeChange[0], outcome.gaugeChange[1]);
    if (args.kind == BattleKind::CastleAssault)
        std::printf("  walls          %5d %5d %5d\n", st.m_Walls[0], st.m_Walls[1], st.m_Walls[2]);
    if (args.kind == BattleKind::DragonBattle)
        std::printf("  dragon hp      %5d\n", std::max(0, st.Dragon().hp));
    std::printf("  rand state     %u\n", GameRandom().State());
    return 0;
}

}  // namespace
}  // namespace valdane

int main(int argc, char** argv) { return valdane::Run(argc, argv); }
