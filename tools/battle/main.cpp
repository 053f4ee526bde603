// valdane-battle: runs one battle without a window, from the first frame to the end, and
// prints the result. The same arguments always give the same output.
//
//   valdane-battle --kind field|castle|dragon --rand-state S --terrain T --weather W
//     --side0 KEY=VALUE,...  --side1 KEY=VALUE,...  [--walls A,B,C] [--json]
//     [--frames DIR --every N [--data DIR] [--stand-ins]]
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_engine.h"
#include "battle/technique_effects.h"
#include "bmp_writer.h"
#include "campaign/game_main.h"
#include "core/big5.h"
#include "core/options.h"
#include "core/random.h"
#include "data/builtin_tables.h"
#include "data/technique_art.h"
#include "present/pack_entry_images.h"

namespace valdane {
namespace {

constexpr const char* kSynopsis =
    "--kind field|castle|dragon [--rand-state S] [--terrain T] [--weather W]\n"
    " --side0 KEY=VALUE,... --side1 KEY=VALUE,... [--walls A,B,C] [--json]\n"
    " [--frames DIR [--every N] [--data DIR] [--stand-ins]]";
// The ranges named here are enforced in CheckRanges, ParseWalls and Run, so a change to one of
// them has to be made in both places.
constexpr const char* kNotes =
    "side keys: warrior (id, required), soldiers, type, attack, defence, morale, gauge, voice,\n"
    "           tactic (attack|defence|waza|scattered|none), formation (1..4; the technique\n"
    "           slot 1..3 for waza), waza (technique id; default the warrior's own of that slot)\n"
    "ranges: soldiers 0..1000, type 0..30, attack and defence 0..10, morale 0..120,\n"
    "        gauge 0..160, voice 0..4 or 99\n"
    "castle: side 0 is the castle's warrior, --walls the three wall strengths 0..9999\n"
    "        (default 166,166,168); the attacker (side 1) takes no tactic, formation or waza\n"
    "dragon: side 0's warrior is the dragon (290..295)\n"
    "--json adds per side the technique played with what it struck down, the attrition\n"
    "        losses, the soldiers it added, the morale it moved and the modifiers it\n"
    "        changed, and the weather after the battle\n";

// A battle past this many ticks is taken to be stuck.
constexpr int kTickLimit = 2'000'000;

// Each field stays empty until its key is given, which lets the later steps tell a key left out
// from a given 0. Only the warrior is required; the others fall back on his record or on defaults
// chosen in Run.
struct CSideArgs {
    std::optional<int> warrior, soldiers, type, attack, defence, morale, gauge, voice, formation,
        waza;
    // Has no default here because that depends on the kind of battle and on the side, which Run
    // looks at once everything is read.
    std::optional<Tactic> tactic;
};

// The initial values are the defaults of options left out. An empty framesDir means that no frames
// are written, and an empty dataDir means the folder beside the program.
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
    std::string dataDir;
    bool standIns = false;
};

// Does not end the process: it hands the code back so that a caller can return it. Messages go to
// stderr, which keeps stdout for the result alone. Run uses 1 for a battle that cannot be carried
// out and 2 for arguments that do not fit together.
int Exit(int code, const std::string& message) {
    std::fprintf(stderr, "valdane-battle: %s\n", message.c_str());
    return code;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    // The whole text must be the number. For "12x" from_chars reads 12 and stops at the x, so ptr
    // differs from end and the text is refused; a number too large for the type sets ec instead.
    return r.ec == std::errc() && r.ptr == end;
}

// Leaves t untouched when the name is unknown, so a caller may use it only after true.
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
    // Takes one item off the front per round. Empty items are skipped, so "warrior=5,,type=3,"
    // reads like "warrior=5,type=3", and a key given twice keeps its last value. A missing warrior
    // is not noticed here but in ParseArgs.
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // Without a comma the rest must be emptied explicitly: npos + 1 wraps round to 0, so
        // substr would return the same text and the loop would not end.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            return "expects KEY=VALUE, not '" + std::string(item) + "'";
        std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
        // Handled before the others because its value is a word, while the remaining keys take a
        // number.
        if (key == "tactic") {
            Tactic t;
            if (!ParseTactic(value, t)) return "has an unknown tactic '" + std::string(value) + "'";
            side.tactic = t;
            continue;
        }
        // Maps the key to the field it fills, so that parsing and the error message are written
        // once. A new numeric key needs a line here, a field in CSideArgs and, if it changes the
        // warrior's record, a line in ApplyOverrides.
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
        int n = 0;
        if (!ParseNumber(value, n)) return "key " + std::string(key) + " needs a number";
        *field = n;
    }
    return {};
}

// Reads --walls A,B,C; empty, or what is wrong with it.
std::string ParseWalls(std::string_view text, int (&walls)[3]) {
    // Built before the loop because text is shortened while it is read, and the message has to
    // quote the whole of it.
    std::string wrong = "needs three wall strengths A,B,C from 0 to " +
                        std::to_string(kMaxWallStrength) + ", not '" + std::string(text) + "'";
    for (int k = 0; k < 3; ++k) {
        size_t comma = text.find(',');
        // The last condition ties the commas to the position: the first two numbers need one after
        // them and the third must have none. So "1,2" fails at the second number, and "1,2,3,4"
        // fails at the third.
        if (!ParseNumber(text.substr(0, comma), walls[k]) || walls[k] < 0 ||
            walls[k] > kMaxWallStrength || (k < 2) == (comma == std::string_view::npos))
            return wrong;
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return {};
}

// The overrides must lie in the ranges a warrior's record keeps; empty, or what is wrong.
std::string CheckRanges(const CSideArgs& side, const char* option) {
    // Holds references into side, so the table must not outlive this call. Values that were not
    // given are passed over by the loop, and the first one out of range is reported.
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
    // Checked apart from the table because the allowed values are not one unbroken range: 99 is
    // valid, 5 to 98 are not.
    if (side.voice && !((*side.voice >= 0 && *side.voice <= 4) || *side.voice == 99))
        return std::string(option) + ": voice must be 0..4 or 99 (none), got " +
               std::to_string(*side.voice);
    return {};
}

// Reads the command line into a; nullopt to fight the battle, otherwise the exit code.
std::optional<int> ParseArgs(int argc, char** argv, CArgs& a) {
    COptionParser options("valdane-battle", kSynopsis, kNotes);
    // Makes the handler for one side. It is called after this lambda has returned, so s is
    // captured by value. The string it returns is the error text, and an empty one accepts the
    // option.
    auto side = [&a](int s) {
        return [&a, s](const std::string& v) {
            a.sideGiven[s] = true;
            return ParseSide(v, a.side[s]);
        };
    };
    // The upper limit for the weather is one above kMaxWeather so that 8 can be given. The lower
    // limit of 1 for "every" matters to CFrameWriter, which divides by it.
    options
        .Choice<BattleKind>("kind",
                            {{"field", BattleKind::FieldBattle},
                             {"castle", BattleKind::CastleAssault},
                             {"dragon", BattleKind::DragonBattle}},
                            a.kind, "the kind of battle")
        .Number("rand-state", "S", a.randState, 0, UINT32_MAX, "the random generator's state")
        .Number("terrain", "T", a.terrain, 0, kMaxTerrain, "the field's terrain")
        .Number("weather", "W", a.weather, 0, kMaxWeather + 1,
                "the battle country's weather (8, magic space, is fought as 0)")
        .Value("side0", "KEY=VALUE,...", side(0), "side 0 (the defender)")
        .Value("side1", "KEY=VALUE,...", side(1), "side 1 (the attacker)")
        .Value(
            "walls", "A,B,C", [&a](const std::string& v) { return ParseWalls(v, a.walls); },
            "a castle's three wall strengths")
        .Flag("json", a.json, "print the result as JSON")
        .Text("frames", "DIR", a.framesDir, "write the frames as BMP pictures into DIR")
        .Number("every", "N", a.every, 1, INT_MAX, "write every N-th frame only")
        .Text("data", "DIR", a.dataDir,
              "the data folder whose pictures the frames show (default: Data beside the "
              "program)")
        .Flag("stand-ins", a.standIns,
              "draw missing pictures as plain shapes: figures as marks, effect frames as discs");
    // The checks below compare options with each other, or look for ones left out, so they can
    // only run once the whole command line is read.
    if (auto exit = options.ParseOrExit(argc, argv)) return exit;

    for (int s = 0; s < 2; ++s)
        if (!a.sideGiven[s] || !a.side[s].warrior)
            return options.Fail(s == 0 ? "--side0 warrior=ID is required"
                                       : "--side1 warrior=ID is required");
    // A loop of its own, so that a missing warrior on either side is reported before any value out
    // of range.
    for (int s = 0; s < 2; ++s)
        if (std::string wrong = CheckRanges(a.side[s], s == 0 ? "--side0" : "--side1");
            !wrong.empty())
            return options.Fail(wrong);
    // An explicit tactic=none passes, as it says the same as leaving the tactic out. A formation
    // or waza is refused whatever its value.
    if (a.kind == BattleKind::CastleAssault) {
        const CSideArgs& attacker = a.side[1];
        if ((attacker.tactic && *attacker.tactic != Tactic::None) || attacker.formation ||
            attacker.waza)
            return options.Fail(
                "--side1: the attacker of a castle storms it without a tactic or a technique; "
                "tactic, formation and waza cannot be given for it");
    }
    // Both sides would point to one record in the game, and the overrides of side 1 would replace
    // those of side 0.
    if (*a.side[0].warrior == *a.side[1].warrior)
        return options.Fail("the two sides need two different warriors");
    return std::nullopt;
}

// Writes every N-th composed frame as frame_000001.bmp, ... into the folder.
class CFrameWriter final : public IBattleHost {
  public:
    CFrameWriter(std::string dir, int every) : m_Dir(std::move(dir)), m_Every(every) {}
    void Present(const CSurface& back) override {
        // Counts every frame, written or not, so the number in a file name is the frame's place in
        // the battle: with --every 10 the files are frame_000010.bmp, frame_000020.bmp and so on.
        ++m_Count;
        // An empty folder turns writing off while the object still serves as the engine's host.
        // After one failure nothing more is tried, so the message appears once.
        if (m_Dir.empty() || m_Count % m_Every != 0 || m_Failed) return;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.bmp", m_Count);
        std::string path = m_Dir + "/" + name;
        if (!WriteBmp(back, path)) {
            std::fprintf(stderr, "valdane-battle: cannot write %s: %s\n", path.c_str(),
                         std::strerror(errno));
            // Present cannot return an error, so the failure is kept here and Run asks for it
            // after each tick.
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

// Data beside the program, as the game finds it.
std::string DefaultDataDir() {
    std::error_code ec;
    // The overload with an error code does not throw. Where the link cannot be read, the answer is
    // Data in the current directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("Data") : (exe.parent_path() / "Data").string();
}

// A picture made of given pixels.
class CPixelImage final : public IImage {
  public:
    CPixelImage(int w, int h) : m_W(w), m_H(h), m_Pixels(static_cast<size_t>(w) * h, 0) {}
    int Width() const override { return m_W; }
    int Height() const override { return m_H; }
    // Answers false outside the picture and then leaves c unset.
    bool PixelColor(int x, int y, std::uint32_t& c) const override {
        if (x < 0 || y < 0 || x >= m_W || y >= m_H) return false;
        c = m_Pixels[static_cast<size_t>(y) * m_W + x];
        return true;
    }
    // Does no bounds check, so a caller has to keep to the picture's size; Sheet clips its loops
    // for this reason.
    std::uint32_t& At(int x, int y) { return m_Pixels[static_cast<size_t>(y) * m_W + x]; }

  private:
    int m_W, m_H;
    std::vector<std::uint32_t> m_Pixels;
};

// Missing battle pictures drawn as plain shapes, so that the movement of figures and effects
// can be watched before the art exists: the field a dull green, each figure a small mark of its
// side's colour, each effect frame a disc whose hue names the sheet and whose size follows the
// frame number.
class CStandInImages final : public IImageLoader {
  public:
    explicit CStandInImages(IImageLoader* real) : m_Real(real) {}
    std::unique_ptr<IImage> LoadImage(std::string_view name, EImageUse use) override {
        // A real picture wins; a shape is drawn only where the real loader has none, so a
        // half-finished set of art shows both.
        if (m_Real)
            if (auto image = m_Real->LoadImage(name, use)) return image;
        constexpr std::string_view kWaza = "battle\\_waza\\", kBack = "battle\\_back\\";
        if (name.substr(0, kWaza.size()) == kWaza) return Sheet(name.substr(kWaza.size()));
        if (name.substr(0, kBack.size()) == kBack) {
            // The field is a chequerboard of 32-pixel squares, which makes movement across it
            // visible. At (40, 0) the sum is 1 + 0, odd, and gives the lighter green; at (32, 32)
            // it is 2, even, and gives the darker.
            auto image = std::make_unique<CPixelImage>(704, 474);
            for (int y = 0; y < 474; ++y)
                for (int x = 0; x < 704; ++x)
                    image->At(x, y) = ((x / 32 + y / 32) % 2) ? 0x305030 : 0x284828;
            return image;
        }
        // The side is read from the file name, _A0 or _B0. A name with neither gets no shape.
        bool sideA = name.find("_A0") != std::string_view::npos;
        bool sideB = name.find("_B0") != std::string_view::npos;
        if (name.substr(0, 7) == "battle\\" && (sideA || sideB)) {
            auto image = std::make_unique<CPixelImage>(kSoldierFrameWidth, kSoldierFrameHeight);
            bool blown = name.find("dwbk") != std::string_view::npos;
            for (int y = 0; y < kSoldierFrameHeight; ++y)
                for (int x = 0; x < kSoldierFrameWidth; ++x) {
                    // The mark covers x from 57 to 63 and y from 38 to 52, that is 7 by 15 pixels
                    // around (60, 45).
                    bool mark = std::abs(x - 60) < 4 && std::abs(y - 45) < 8;
                    image->At(x, y) = !mark   ? 0xFF00FF
                                      : blown ? 0xFFFFFF
                                      : sideA ? 0x4040E0
                                              : 0xE06020;
                }
            return image;
        }
        return nullptr;
    }

  private:
    // Draws a whole sheet at the size the technique art table gives, with a disc in each frame's
    // rectangle, so that frames cut out by the same table each show their own disc. Returns null
    // if no usable sheet has this name.
    static std::unique_ptr<IImage> Sheet(std::string_view sheetName) {
        const CTechniqueArtTable& art = BuiltInTechniqueArt();
        for (int n = 0; n < art.SheetCount(); ++n) {
            const CEffectSheet* sheet = art.Sheet(n);
            if (!sheet || sheet->name != sheetName || sheet->width < 1 || sheet->height < 1)
                continue;
            auto image = std::make_unique<CPixelImage>(sheet->width, sheet->height);
            static constexpr std::uint32_t kHues[] = {0x3060FF, 0xFF4020, 0x20E0FF, 0xFFE040,
                                                      0xC040FF, 0x40FF60, 0xFF80C0, 0xFFFFFF};
            // The colour follows the sheet's index modulo 8, so it is the same in each run, but
            // sheets 0 and 8 share one.
            std::uint32_t hue = kHues[n % 8];
            for (int f = 0; f < sheet->frameCount; ++f) {
                const CRect& r = sheet->frames[f];
                int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
                // The disc grows over the frames; its rim is brighter.
                int rx = std::max(2, r.Width() * (f + 4) / (2 * (sheet->frameCount + 4)));
                int ry = std::max(2, r.Height() * (f + 4) / (2 * (sheet->frameCount + 4)));
                // Clipped to the sheet, because At would write outside the pixels if a frame's
                // rectangle reached past the edge.
                for (int y = std::max(0, r.top); y < std::min(sheet->height, r.bottom); ++y)
                    for (int x = std::max(0, r.left); x < std::min(sheet->width, r.right); ++x) {
                        // The products below multiply four lengths: with radii of 300 they reach
                        // 8,100,000,000, more than 32 bits hold.
                        long long dx = x - cx, dy = y - cy;
                        // The ellipse equation multiplied out, so that no division rounds: a pixel
                        // is inside while d is at most edge.
                        long long d = dx * dx * ry * ry + dy * dy * rx * rx;
                        long long edge = static_cast<long long>(rx) * rx * ry * ry;
                        if (d > edge) continue;
                        // The rim begins where d passes 7/10 of edge. With both radii 20, edge is
                        // 160000; 16 pixels from the centre d is 102400 and keeps the hue, at 17
                        // it is 115600 and turns white.
                        image->At(x, y) = d * 10 > edge * 7 ? 0xFFFFFF : hue;
                    }
            }
            return image;
        }
        return nullptr;
    }

    IImageLoader* m_Real;
};

// Writes into the game's own record, which the engine reaches through the lists handed to it, so
// this has to come before the battle is set up. Tactic, formation and waza are not part of the
// record and go to the engine directly.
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
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "";
}

int Run(int argc, char** argv) {
    CArgs args;
    if (auto exit = ParseArgs(argc, argv, args)) return *exit;
    // Time stands still for the whole run and is set before the game is built, so that the real
    // clock has no part in the output.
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

    // Points into the lists of game, overrides included, so game has to stay alive as long as the
    // engine fights.
    CBattleRecords records{&game->m_WarriorList, &game->m_SoldierList, &game->m_MazicList, nullptr};
    auto engine = std::make_unique<CBattleEngine>(records);
    CFrameWriter host(args.framesDir, args.every);
    CTechniqueEffects effects(BuiltInTechniqueArt());
    engine->SetHost(&host);
    // Pictures matter only to the frames written; without them the frames show the bars (or,
    // with --stand-ins, plain shapes).
    IImageLoader* real = game->Images();
    // Opened only when frames are wanted. A folder named with --data must open or the run ends; if
    // the default folder does not, the loader of the game stays in use without a message.
    CPackEntryImages pictures;
    if (!args.framesDir.empty()) {
        std::string data = args.dataDir.empty() ? DefaultDataDir() : args.dataDir;
        if (pictures.Open(data))
            real = &pictures;
        else if (!args.dataDir.empty())
            return Exit(1, "no image folder (01/index.dat) in " + data);
    }
    engine->SetEffects(&effects);
    // Wraps whichever loader was chosen above, so it must come after that choice.
    CStandInImages standIns(real);
    engine->SetImageLoader(args.standIns ? &standIns : real);
    engine->SetPlayMovies(false);
    engine->SetKind(args.kind);
    engine->SetTerrain(args.terrain);
    engine->SetWeather(args.weather);
    engine->SetWalls(args.walls[0], args.walls[1], args.walls[2]);
    for (int s = 0; s < 2; ++s) {
        const CSideArgs& a = args.side[s];
        // In a castle assault neither side has a tactic by default, and in a dragon battle the
        // dragon has none. With --kind dragon and nothing else given, side 0 gets None with
        // formation 0 and side 1 gets Attack with formation 1.
        Tactic defaultTactic = args.kind == BattleKind::CastleAssault ||
                                       (args.kind == BattleKind::DragonBattle && s == 0)
                                   ? Tactic::None
                                   : Tactic::Attack;
        Tactic tactic = a.tactic.value_or(defaultTactic);
        int formation = a.formation.value_or(tactic == Tactic::None ? 0 : 1);
        // For a waza the formation is the slot of the technique. This check must stand before the
        // look-up in m_Waza below, where slot 1 reads index 0 and slot 3 reads index 2.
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
            // Without the waza tactic there is no slot, so 0 is passed for it; an id that was
            // given still reaches the engine.
            engine->SetWaza(s, a.waza.value_or(0), 0);
        }
    }

    // Set last before the battle begins, so that no number drawn during loading or set-up can
    // shift the sequence. The battle then depends on the given state and the arguments.
    GameRandom().SetState(args.randState);
    engine->Enter();
    // What the techniques change is measured against the sides as the battle began.
    struct CBefore {
        int attackBonus, defenceBonus, hitBonus, morale;
    } before[2];
    // Taken after Enter and before the first tick. The report subtracts these values, so reading
    // them later would hide changes already made.
    for (int s = 0; s < 2; ++s) {
        const BattleSide& side = engine->State().m_Side[static_cast<size_t>(s)];
        before[s] = {side.attackBonus, side.defenceBonus, side.m_HitBonus, side.m_Morale};
    }
    int ticks = 0;
    while (engine->IsRunning()) {
        // The battle may use all 2,000,000 ticks; only the next one is refused.
        if (++ticks > kTickLimit) return Exit(1, "the battle did not end");
        engine->Tick();
        // The writer has already printed the reason, so only the exit code is left to give.
        if (host.Failed()) return 1;
    }
    // Catches a frame that failed during Enter if the battle was over at once and the loop body
    // never ran.
    if (host.Failed()) return 1;
    CBattleResult result = engine->Leave();
    CBattleOutcome outcome = ApplyBattleResult(result, warriors[0], warriors[1]);
    const BattleState& st = engine->State();

    if (args.json) {
        // The ordered type keeps the keys as they are inserted here, so their order in the output
        // is the order of these lines.
        nlohmann::ordered_json j;
        j["ticks"] = engine->FrameCount();
        j["remaining"] = result.remaining;
        j["merit"] = result.merit;
        j["morale_change"] = outcome.moraleChange;
        j["gauge_change"] = outcome.gaugeChange;
        if (args.kind == BattleKind::CastleAssault) j["walls"] = st.m_Walls;
        // The final blow may take the hit points below zero, and the report shows 0 then. This key
        // and the walls appear only for their own kind of battle.
        if (args.kind == BattleKind::DragonBattle) j["dragon_hp"] = std::max(0, st.Dragon().hp);
        nlohmann::ordered_json techniques = nlohmann::ordered_json::array();
        for (int s = 0; s < 2; ++s) {
            const CTechniqueReport& r = effects.SideState(s).report;
            const BattleSide& side = st.m_Side[static_cast<size_t>(s)];
            nlohmann::ordered_json t;
            t["side"] = s;
            t["waza"] = r.played;
            // The shout is given only if the technique played is in the game's list; otherwise the
            // key is left out.
            if (const CMazic* m = game->m_MazicList.Find(r.played))
                t["shout"] = ShoutNumber(*m, side.m_WazaVoice);
            t["struck_down"] = r.struckDown;
            t["attrition"] = r.attritionLosses;
            t["soldiers_added"] = r.soldiersAdded;
            t["morale_drained"] = r.moraleDrained;
            t["morale_raised"] = r.moraleRaised;
            // How far the side's morale moved during the battle. The key of the same name at the
            // top level comes from the outcome applied to the warriors afterwards, so the two can
            // differ.
            t["morale_change"] = side.m_Morale - before[s].morale;
            t["attack_bonus_change"] = side.attackBonus - before[s].attackBonus;
            t["defence_bonus_change"] = side.defenceBonus - before[s].defenceBonus;
            t["hit_bonus_change"] = side.m_HitBonus - before[s].hitBonus;
            t["next_formation_fails"] = result.forceScatter[s];
            techniques.push_back(t);
        }
        j["techniques"] = techniques;
        j["weather"] = {{"start", st.m_StartWeather},
                        {"end", st.m_Weather},
                        {"level", st.m_WeatherLevel},
                        {"changed", st.m_Weather != st.m_StartWeather}};
        // The state after the last draw. Two runs that drew differently will most likely end on
        // different states, which makes it a quick comparison.
        j["rand_state"] = GameRandom().State();
        std::printf("%s\n", j.dump().c_str());
        return 0;
    }
    // The names are stored as Big5 and have to be converted for a UTF-8 terminal.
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
    for (int s = 0; s < 2; ++s) {
        const CTechniqueReport& r = effects.SideState(s).report;
        // A technique number of 0 means that none was played, and the side gets no line.
        if (r.played)
            std::printf("  technique %-4d side %d: %d struck down, %d by attrition\n", r.played, s,
                        r.struckDown, r.attritionLosses);
    }
    if (st.m_Weather != st.m_StartWeather)
        std::printf("  weather        %d -> %d\n", st.m_StartWeather, st.m_Weather);
    std::printf("  rand state     %u\n", GameRandom().State());
    return 0;
}

}  // namespace
}  // namespace valdane

int main(int argc, char** argv) { return valdane::Run(argc, argv); }
