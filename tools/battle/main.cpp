// valdane-battle: runs one battle without a window, from the first frame to the end, and
// prints the result. The same arguments always give the same output.
//
//   valdane-battle --kind field|castle|dragon --rand-state S --terrain T --weather W
//     --side0 KEY=VALUE,...  --side1 KEY=VALUE,...  [--walls A,B,C] [--json]
//     [--frames DIR --every N [--data DIR]]
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_engine.h"
#include "bmp_writer.h"
#include "campaign/game_main.h"
#include "core/big5.h"
#include "core/options.h"
#include "core/random.h"
#include "pack_images.h"
#include "platform/file_system.h"

namespace valdane {
namespace {

constexpr const char* kSynopsis =
    "--kind field|castle|dragon [--rand-state S] [--terrain T] [--weather W]\n"
    " --side0 KEY=VALUE,... --side1 KEY=VALUE,... [--walls A,B,C] [--json]\n"
    " [--frames DIR [--every N] [--data DIR]]";
// The ranges here are plain text, while CheckRanges tests against named limits, and the default
// walls stand again in CArgs. A change to either has to be made here by hand as well.
constexpr const char* kNotes =
    "side keys: warrior (id, required), soldiers, type, attack, defence, morale, gauge, voice,\n"
    "           tactic (attack|defence|waza|scattered|none), formation (1..4; the technique\n"
    "           slot 1..3 for waza), waza (technique id; default the warrior's own of that slot)\n"
    "ranges: soldiers 0..1000, type 0..30, attack and defence 0..10, morale 0..120,\n"
    "        gauge 0..160, voice 0..4 or 99\n"
    "castle: side 0 is the castle's warrior, --walls the three wall strengths 0..9999\n"
    "        (default 166,166,168); the attacker (side 1) takes no tactic, formation or waza\n"
    "dragon: side 0's warrior is the dragon (290..295)\n";

// A battle past this many ticks is taken to be stuck.
constexpr int kTickLimit = 2'000'000;

// Each field stays unset unless its key is given, which keeps "soldiers=0" (fight with none) apart
// from no soldiers key at all (keep the warrior's own number).
struct CSideArgs {
    std::optional<int> warrior, soldiers, type, attack, defence, morale, gauge, voice, formation,
        waza;
    std::optional<Tactic> tactic;
};

// The initial values are the defaults for options left out. An empty framesDir turns frame writing
// off, and an empty dataDir makes Run fall back to the Data folder beside the program.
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
    std::string dataDir;
    int every = 1;
};

// Despite its name this does not end the process: it prints the message to stderr and hands the
// code back, so callers must return it themselves.
int Exit(int code, const std::string& message) {
    std::fprintf(stderr, "valdane-battle: %s\n", message.c_str());
    return code;
}

// Accepts text only if the whole of it is one number that fits T. For "12x" from_chars stops at
// the x, so r.ptr is not end and the result is false; a leading space or plus sign fails too.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Returns false for an unknown word and leaves t unassigned, so the caller may read t only after a
// true result.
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

// Reads one --sideN value into side; empty, or what is wrong with it.
std::string ParseSide(std::string_view text, CSideArgs& side) {
    // Takes one item off the front per pass. Empty items are skipped, so "warrior=3,,morale=80,"
    // reads as two keys, and a key given twice keeps its last value.
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // The last item has no comma, so text must be emptied explicitly: npos + 1 wraps to 0, and
        // substr(0) would read the same item again for ever.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            return "expects KEY=VALUE, not '" + std::string(item) + "'";
        std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "tactic") {
            Tactic t;
            if (!ParseTactic(value, t)) return "has an unknown tactic '" + std::string(value) + "'";
            side.tactic = t;
            continue;
        }
        // Picks the member that belongs to the key, so parsing and error handling are written once
        // for all the numeric keys. tactic holds a word instead of a number and is dealt with
        // above.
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
        if (!field) return "has an unknown key '" + std::string(key) + "'";
        // Parsed into a local first, so that a bad value leaves the field as it was.
        int n = 0;
        if (!ParseNumber(value, n)) return "key " + std::string(key) + " needs a number";
        *field = n;
    }
    return {};
}

// Reads --walls A,B,C; empty, or what is wrong with it.
std::string ParseWalls(std::string_view text, int (&walls)[3]) {
    // Built before the loop because the loop cuts text down, and the message should quote the
    // whole value.
    std::string wrong = "needs three wall strengths A,B,C from 0 to " +
                        std::to_string(kMaxWallStrength) + ", not '" + std::string(text) + "'";
    for (int k = 0; k < 3; ++k) {
        size_t comma = text.find(',');
        // The last test demands a comma after the first two numbers and none after the third.
        // "10,20" fails at k = 1, where the comma is missing, and "1,2,3,4" fails at k = 2, where
        // there is one too many. Numbers read before the failure have already been stored in
        // walls.
        if (!ParseNumber(text.substr(0, comma), walls[k]) || walls[k] < 0 ||
            walls[k] > kMaxWallStrength || (k < 2) == (comma == std::string_view::npos))
            return wrong;
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return {};
}

// The overrides must lie in the ranges a warrior's record keeps; empty, or what is wrong.
std::string CheckRanges(const CSideArgs& side, const char* option) {
    // Each row refers to the option inside side instead of copying it. An unset value passes,
    // since the warrior's own figure is then kept. formation is not in the table because its range
    // depends on the tactic, which Run settles.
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
            return std::string(option) + ": " + r.key + " must be " + std::to_string(r.low) + ".." +
                   std::to_string(r.high) + ", got " + std::to_string(*r.value);
    // Voice cannot be a table row: 99 lies outside the run 0..4 but is allowed as "none".
    if (side.voice && !((*side.voice >= 0 && *side.voice <= 4) || *side.voice == 99))
        return std::string(option) + ": voice must be 0..4 or 99 (none), got " +
               std::to_string(*side.voice);
    return {};
}

// Reads the command line into a; nullopt to fight the battle, otherwise the exit code.
std::optional<int> ParseArgs(int argc, char** argv, CArgs& a) {
    COptionParser options("valdane-battle", kSynopsis, kNotes);
    // Makes the handler for one side. The inner lambda copies s, because that parameter is gone by
    // the time the parser calls the handler, but refers to a, which lives in the caller.
    auto side = [&a](int s) {
        return [&a, s](const std::string& v) {
            a.sideGiven[s] = true;
            return ParseSide(v, a.side[s]);
        };
    };
    options
        .Choice<BattleKind>("kind",
                            {{"field", BattleKind::FieldBattle},
                             {"castle", BattleKind::CastleAssault},
                             {"dragon", BattleKind::DragonBattle}},
                            a.kind, "the kind of battle")
        .Number("rand-state", "S", a.randState, 0, UINT32_MAX, "the random generator's state")
        .Number("terrain", "T", a.terrain, 0, kMaxTerrain, "the field's terrain")
        .Number("weather", "W", a.weather, 0, kMaxWeather, "the weather at the start")
        .Value("side0", "KEY=VALUE,...", side(0), "side 0 (the defender)")
        .Value("side1", "KEY=VALUE,...", side(1), "side 1 (the attacker)")
        .Value(
            "walls", "A,B,C", [&a](const std::string& v) { return ParseWalls(v, a.walls); },
            "a castle's three wall strengths")
        .Flag("json", a.json, "print the result as JSON")
        .Text("frames", "DIR", a.framesDir, "write the frames as BMP pictures into DIR")
        .Number("every", "N", a.every, 1, INT_MAX, "write every N-th frame only")
        .Text("data", "DIR", a.dataDir,
              "draw the frames with the pictures of the data folder DIR (default: Data beside "
              "the program)");
    // The checks below wait until the whole line is read, since options may come in any order:
    // --kind can follow the --side1 it restricts.
    if (auto exit = options.ParseOrExit(argc, argv)) return exit;

    // Run and the comparison at the end dereference both warrior ids without testing them, so this
    // check has to come first.
    for (int s = 0; s < 2; ++s)
        if (!a.sideGiven[s] || !a.side[s].warrior)
            return options.Fail(s == 0 ? "--side0 warrior=ID is required"
                                       : "--side1 warrior=ID is required");
    for (int s = 0; s < 2; ++s)
        if (std::string wrong = CheckRanges(a.side[s], s == 0 ? "--side0" : "--side1");
            !wrong.empty())
            return options.Fail(wrong);
    // An explicit tactic=none is let through for the attacker, because it asks for what the
    // attacker gets anyway.
    if (a.kind == BattleKind::CastleAssault) {
        const CSideArgs& attacker = a.side[1];
        if ((attacker.tactic && *attacker.tactic != Tactic::None) || attacker.formation ||
            attacker.waza)
            return options.Fail(
                "--side1: the attacker of a castle storms it without a tactic or a technique; "
                "tactic, formation and waza cannot be given for it");
    }
    if (*a.side[0].warrior == *a.side[1].warrior)
        return options.Fail("the two sides need two different warriors");
    return std::nullopt;
}

// Writes every N-th composed frame as frame_000001.bmp, ... into the folder.
class CFrameWriter final : public IBattleHost {
  public:
    CFrameWriter(std::string dir, int every) : m_Dir(std::move(dir)), m_Every(every) {}
    // Frames are counted from 1 whether or not they are written, and the file name carries that
    // count: with every = 3 the files are frame_000003, frame_000006 and so on. The option's lower
    // limit of 1 keeps the remainder from dividing by zero. After one failure nothing more is
    // written.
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
    // Present returns nothing, so Run polls this after each tick to stop the battle once a frame
    // could not be saved.
    bool Failed() const { return m_Failed; }

  private:
    std::string m_Dir;
    int m_Every;
    int m_Count = 0;
    bool m_Failed = false;
};

// Writes only the values that were given into the warrior's record; the others stay as the tables
// have them. tactic, formation and waza are not part of this and go to the engine in Run.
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
    if (auto exit = ParseArgs(argc, argv, args)) return *exit;
    // A clock fixed at 0 keeps the real time out of the run, so equal arguments can give equal
    // output. It is passed by address and declared before game, so it outlives it.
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

    // The records point at lists inside game, so game must live as long as the engine; declaring
    // it first ensures that.
    CBattleRecords records{&game->m_WarriorList, &game->m_SoldierList, &game->m_MazicList, nullptr};
    auto engine = std::make_unique<CBattleEngine>(records);
    CFrameWriter host(args.framesDir, args.every);
    engine->SetHost(&host);
    CPackImageLoader pictures;
    if (!args.framesDir.empty()) {
        std::string data = args.dataDir.empty() ? ExecutableFolder() + "Data" : args.dataDir;
        // Missing pictures only cause a warning: the battle goes on and its frames are still
        // written.
        if (!pictures.Open(data))
            std::fprintf(stderr, "valdane-battle: no pictures in %s; the frames show none\n",
                         data.c_str());
        engine->SetImageLoader(&pictures);
    }
    engine->SetPlayMovies(false);
    engine->SetKind(args.kind);
    engine->SetTerrain(args.terrain);
    engine->SetWeather(args.weather);
    engine->SetWalls(args.walls[0], args.walls[1], args.walls[2]);
    for (int s = 0; s < 2; ++s) {
        const CSideArgs& a = args.side[s];
        // Without a tactic key both sides of a castle assault and the dragon on side 0 get None;
        // both field sides and the dragon's opponent attack.
        Tactic defaultTactic = args.kind == BattleKind::CastleAssault ||
                                       (args.kind == BattleKind::DragonBattle && s == 0)
                                   ? Tactic::None
                                   : Tactic::Attack;
        Tactic tactic = a.tactic.value_or(defaultTactic);
        // Holds the technique slot instead of a formation when the tactic is waza. With only
        // "tactic=waza" given it becomes 1, which selects the warrior's first technique.
        int formation = a.formation.value_or(tactic == Tactic::None ? 0 : 1);
        // Must come before the m_Waza lookup below, which uses formation - 1 as its index.
        if (tactic == Tactic::SpecialWaza && (formation < 1 || formation > 3))
            return Exit(2, "a waza side's formation is its technique slot 1..3");
        if ((tactic == Tactic::Attack || tactic == Tactic::Defence) &&
            (formation < 1 || formation > 4))
            return Exit(2, "formation must be 1..4");
        engine->SetWarrior(s, warriors[s]->m_Id);
        engine->SetTactic(s, tactic, formation);
        if (tactic == Tactic::SpecialWaza) {
            // Slots count from 1 and the array from 0, so formation 2 reads m_Waza[1] unless a
            // waza key names the technique.
            int waza = a.waza.value_or(warriors[s]->m_Waza[formation - 1]);
            engine->SetWaza(s, waza, formation);
        } else {
            engine->SetWaza(s, a.waza.value_or(0), 0);
        }
    }

    // Set last before Enter, so that random numbers drawn while loading and setting up cannot
    // shift the battle's own sequence.
    GameRandom().SetState(args.randState);
    engine->Enter();
    int ticks = 0;
    while (engine->IsRunning()) {
        // Counted before the tick, so exactly kTickLimit ticks may run and the pass after them
        // gives up.
        if (++ticks > kTickLimit) return Exit(1, "the battle did not end");
        engine->Tick();
        if (host.Failed()) return 1;
    }
    // Catches a frame that failed during Enter when the battle is already over and the loop never
    // runs.
    if (host.Failed()) return 1;
    CBattleResult result = engine->Leave();
    CBattleOutcome outcome = ApplyBattleResult(result, warriors[0], warriors[1]);
    const BattleState& st = engine->State();

    if (args.json) {
        // The ordered type prints the keys in the order they are added here, not alphabetically.
        nlohmann::ordered_json j;
        j["ticks"] = engine->FrameCount();
        j["remaining"] = result.remaining;
        j["merit"] = result.merit;
        j["morale_change"] = outcome.moraleChange;
        j["gauge_change"] = outcome.gaugeChange;
        if (args.kind == BattleKind::CastleAssault) j["walls"] = st.m_Walls;
        // Hit points below zero are reported as 0.
        if (args.kind == BattleKind::DragonBattle) j["dragon_hp"] = std::max(0, st.Dragon().hp);
        // The state after the battle also shows whether two runs drew the same random numbers,
        // even where their other figures agree.
        j["rand_state"] = GameRandom().State();
        std::printf("%s\n", j.dump().c_str());
        return 0;
    }
    // The names are stored in Big5 and converted to UTF-8 for printing.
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
