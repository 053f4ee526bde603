/*
 * Reads the command line, checks it together with the input script, and runs the game with the
 * result. The options fill a CLaunchOptions and some local variables; the checks after that refuse
 * combinations that do not go together and turn the loose words into a war or a story script.
 * Mistakes found here end the program before the CGameApp exists. The random state and the clock
 * are settled last, since the command line, the script's header and the defaults each have a say
 * in them.
 */
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/input_script.h"
#include "app/war_launch.h"
#include "campaign/game_main.h"
#include "core/file_io.h"
#include "core/options.h"
#include "core/random.h"

namespace {

constexpr const char* kSynopsis =
    "[options]\n"
    "--war PLAYER ENEMY COUNTRY [--defend] [--kind field|castle|dragon] [options]\n"
    "--script FAMILY NUMBER [FACTION] [options]";

// The exit codes are promised to the user here, so this text has to change together with the
// values main and CGameApp::Run return.
constexpr const char* kNotes =
    "An input script (--input) holds one timed event a line, for instance\n"
    "  at 1200 click 320 240\n"
    "  +500 key Return\n"
    "  wait 300\n"
    "  shot picture.png\n"
    "(README: the whole format). The program quits after the script's last line.\n"
    "Exit codes: 0 done, 1 an error, 2 a mistake on the command line or in the script;\n"
    "with --war: 0 the player won the war, 3 he lost it, 4 it did not end;\n"
    "with --script: 0 the script was played, 1 it could not be loaded;\n"
    "with --check-months: 5 a promise of the campaign was broken.";

// Script files are small; a larger one is not a script.
constexpr size_t kMostScriptBytes = 64u << 20;

// Joins the arguments with single blanks, the program's name first.
std::string CommandLine(int argc, char** argv) {
    std::string out;
    for (int i = 0; i < argc; ++i) {
        if (i) out += ' ';
        out += argv[i];
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    valdane::CLaunchOptions o;
    // Empty means not given on the command line, which differs from any value the user can type.
    // Only then may the input script's header fill it in; the same holds for fixedClock.
    std::optional<std::uint32_t> randState;
    std::optional<bool> fixedClock;
    std::string input;
    bool war = false, defend = false, script = false;
    // Kept optional so that --kind without --war can be noticed below, even when it names the
    // default kind.
    std::optional<valdane::BattleKind> kind;
    std::vector<std::string> words;
    valdane::COptionParser options("valdane", kSynopsis, kNotes);
    options.Flag("windowed", o.windowed, "play in a window instead of full screen (Alt+Enter)")
        .Number("scale", "N", o.scale, 1, 8,
                "a window N times 640 x 480 (at most what the desktop shows)")
        .Choice<std::optional<valdane::EScaling>>(
            "scaling",
            {{"auto", valdane::EScaling::Auto},
             {"whole", valdane::EScaling::Whole},
             {"fit", valdane::EScaling::Fit}},
            o.scaling,
            "whole steps, fit the screen, or whole steps of 2 or more else fit (default auto)")
        .Flag("headless", o.headless, "no window and no sound (SDL's dummy drivers)")
        .Text("screenshot", "FILE", o.screenshot,
              "write the last picture shown as a PNG when the program ends")
        .Text("catalogue", "FILE", o.catalogue,
              "read the picture catalogue from FILE instead of the built-in table")
        .Number("new", "FACTION", o.map.newFaction, 0, 39,
                "start a new campaign on the map as faction FACTION")
        .Number("load", "SLOT", o.map.loadSlot, 0, 4, "resume the campaign saved in slot SLOT")
        .Value(
            "rand-state", "S",
            [&randState](const std::string& text) {
                long long n = 0;
                // ReadNumber's answer is empty when the text is a good number, and otherwise says
                // what is wrong. The state is stored only in the first case, and the answer is
                // passed on to the parser.
                std::string wrong = valdane::COptionParser::ReadNumber(text, 0, UINT32_MAX, n);
                if (wrong.empty()) randState = static_cast<std::uint32_t>(n);
                return wrong;
            },
            "the random generator's starting state (default 1, or the input script's)")
        .Choice<std::optional<bool>>(
            "clock", {{"fixed", true}, {"real", false}}, fixedClock,
            "fixed: the game's time passes only while it waits, the same on every machine "
            "(default real; an input script's own, else fixed)")
        .Flag("summary", o.summary,
              "print the campaign's summary (date, goods, members, allies, countries) at the end")
        .Flag("check-months", o.checkMonths,
              "check the campaign's promises at every change of month (exit code 5 when one "
              "is broken)")
        .Text("input", "FILE", input, "play the input script FILE in place of the player")
        .Text("record", "FILE", o.record, "write the player's input as an input script")
        .Flag("war", war, "start in a war: the player's faction, the enemy, the country")
        .Flag("defend", defend, "with --war: the enemy invaded the player's country")
        .Choice<std::optional<valdane::BattleKind>>(
            "kind",
            {{"field", valdane::BattleKind::FieldBattle},
             {"castle", valdane::BattleKind::CastleAssault},
             {"dragon", valdane::BattleKind::DragonBattle}},
            kind, "with --war: the kind of its battles (default field)")
        .Flag("script", script,
              "play one story script (family 1..6, number 0..999) in a new campaign as FACTION "
              "(default 0), then quit")
        .Arguments(words, 3);
    // A value here means the run is already over, and it is the exit code.
    if (auto exit = options.ParseOrExit(argc, argv)) return *exit;
    // A scale describes a window, so giving one asks for windowed play even without --windowed.
    if (o.scale) o.windowed = true;

    // The war's ids, checked against the campaign's own data before anything starts.
    if (war && script) return options.Fail("--war and --script exclude each other");
    if (war) {
        if (words.size() != 3) return options.Fail("--war takes PLAYER ENEMY COUNTRY");
        long long ids[3] = {};
        for (int i = 0; i < 3; ++i) {
            // The range 0..999 only keeps the numbers small enough for an int. Whether the ids
            // exist and fit together is for WarLaunchProblem to say.
            std::string wrong = valdane::COptionParser::ReadNumber(words[i], 0, 999, ids[i]);
            if (!wrong.empty()) return options.Fail("--war " + words[i] + ": " + wrong);
        }
        valdane::CWarLaunch launch;
        launch.player = static_cast<int>(ids[0]);
        launch.enemy = static_cast<int>(ids[1]);
        launch.country = static_cast<int>(ids[2]);
        launch.defend = defend;
        launch.kind = kind.value_or(valdane::BattleKind::FieldBattle);
        // A campaign made only for the check: InitCampaign fills it with the starting data the ids
        // are compared with. It is gone at the end of this block, and the game itself gets just
        // the launch.
        valdane::CGameMain probe;
        probe.InitCampaign();
        std::string problem = valdane::WarLaunchProblem(probe, launch);
        if (!problem.empty()) {
            std::fprintf(stderr, "valdane: --war %s %s %s: %s\n", words[0].c_str(),
                         words[1].c_str(), words[2].c_str(), problem.c_str());
            return 2;
        }
        o.war = launch;
    } else if (script) {
        if (words.size() < 2) return options.Fail("--script takes FAMILY NUMBER [FACTION]");
        // The bounds of family, number and faction, by position. The loop below indexes them with
        // the word's number, so there must be an entry for each word that Arguments lets through.
        static constexpr long long kLow[3] = {1, 0, 0}, kHigh[3] = {6, 999, 39};
        // The zeros are the defaults: "--script 3 120" leaves ids at 3, 120, 0 and so plays as
        // faction 0.
        long long ids[3] = {0, 0, 0};
        for (size_t i = 0; i < words.size(); ++i) {
            std::string wrong =
                valdane::COptionParser::ReadNumber(words[i], kLow[i], kHigh[i], ids[i]);
            if (!wrong.empty()) return options.Fail("--script " + words[i] + ": " + wrong);
        }
        o.script = valdane::CScriptLaunch{static_cast<int>(ids[0]), static_cast<int>(ids[1]),
                                          static_cast<int>(ids[2])};
        if (o.map.Asked() || defend || kind || o.summary)
            return options.Fail("--script goes with none of --war, --new, --load, --summary");
    } else if (!words.empty()) {
        // Words without an option have a meaning only after --war or --script.
        return options.Fail("unexpected '" + words[0] + "'");
    } else if (defend || kind) {
        return options.Fail("--defend and --kind go with --war");
    }

    // Faction 0 and slot 0 are valid choices, so "given" is tested with >= 0 and not with a plain
    // truth test.
    if (o.map.newFaction >= 0 && o.map.loadSlot >= 0)
        return options.Fail("--new and --load exclude each other");
    if (war && o.map.Asked()) return options.Fail("--new and --load do not go with --war");
    if (war && o.summary) return options.Fail("--summary does not go with --war");

    // The script is read and checked whole before anything runs.
    if (!input.empty()) {
        // A file that cannot be read, or is larger than kMostScriptBytes, counts as a mistake on
        // the command line and ends with code 2.
        std::string text, why;
        if (!valdane::ReadWholeFile(input, kMostScriptBytes, text, &why)) {
            std::fprintf(stderr, "valdane: cannot read the input script %s: %s\n", input.c_str(),
                         why.c_str());
            return 2;
        }
        std::string error;
        // Within this block the name script means the parsed input script and hides the flag of
        // --script declared above.
        auto script = valdane::ParseInputScript(text, &error);
        if (!script) {
            std::fprintf(stderr, "valdane: %s: %s\n", input.c_str(), error.c_str());
            return 2;
        }
        // Each picture's path is tried now, so a bad one is reported with its line number at the
        // start and not in the middle of a long run.
        for (const auto& line : script->lines) {
            if (line.action != valdane::EScriptAction::Shot) continue;
            std::string problem = valdane::ScreenshotPathProblem(line.file);
            if (!problem.empty()) {
                std::fprintf(stderr, "valdane: %s: line %d: cannot write the picture %s: %s\n",
                             input.c_str(), line.line, line.file.c_str(), problem.c_str());
                return 2;
            }
        }
        // The script's own starting state unless the command line gives another; a script
        // without one runs on the fixed clock.
        if (!randState) randState = script->randState;
        // The command line wins, then the script's header, then the fixed clock. Without an input
        // script this is skipped, and the real clock is the default further down. The header must
        // be read before the script is moved into the options.
        if (!fixedClock) fixedClock = script->fixedClock.value_or(true);
        o.input = std::move(script);
    }
    o.randState = randState.value_or(1);
    o.fixedClock = fixedClock.value_or(false);
    // Read after o.input and o.fixedClock have their final values. An input script, a recording,
    // the fixed clock or a war each turn it on.
    o.trace = o.input || !o.record.empty() || o.fixedClock || o.war;
    o.commandLine = CommandLine(argc, argv);

    // The options are moved into the app, so nothing after this may read o.
    valdane::CGameApp app(std::move(o));
    return app.Run();
}
