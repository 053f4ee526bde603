// valdane-content: builds the game's data folders from content/.
//
//   valdane-content build --content DIR --out DATA [--cache DIR] [--jobs N] [--quiet]
//   valdane-content --verify DATA [--content DIR]
//   valdane-content --contact-sheet OUTDIR [--data DATA] [--content DIR]
//   valdane-content geometry [--content DIR] [--write]
#include <string>
#include <vector>

#include "build.h"
#include "core/options.h"

// Parsing fills the options and at most one command name, then a chain of comparisons runs the
// matching job and returns its result as the exit code. The default folders are relative, so they
// depend on the directory the tool is started from.
int main(int argc, char** argv) {
    content::CBuildOptions o;
    o.content = "content";
    o.out = "build/Data";
    std::string cmd, verifyData, sheetDir;
    std::vector<std::string> words;
    bool write = false;
    // Makes the handler of an option that is also a command: it notes the command's name and
    // stores the option's value. The handler keeps references to cmd and target, so both must
    // outlive the parser.
    auto command = [&cmd](const char* name, std::string& target) {
        return [&cmd, name, &target](const std::string& value) {
            cmd = name;
            target = value;
            return std::string();
        };
    };
    valdane::COptionParser options("valdane-content",
                                   "build --content DIR --out DATA [--cache DIR] [--jobs N]\n"
                                   "--verify DATA [--content DIR]\n"
                                   "--contact-sheet OUTDIR [--data DATA] [--content DIR]\n"
                                   "geometry [--content DIR] [--write]");
    // "out" and "data" write the same variable, which lets the contact sheets read the folder that
    // a build writes.
    options.Text("content", "DIR", o.content, "the content sources (default content)")
        .Text("out", "DATA", o.out, "the data folders to build (default build/Data)")
        .Text("data", "DATA", o.out, "the same as --out")
        .Text("cache", "DIR", o.cache, "keep drawn pictures here between builds")
        .Number("jobs", "N", o.jobs, 0, 1024, "pictures drawn at once (0: one per core)")
        .Flag("quiet", o.quiet, "no progress")
        .Flag("partial", o.partial, "let catalogue rows without a recipe through")
        .Flag("write", write, "geometry: write the map's country geometry into countries.csv")
        .Value("verify", "DATA", command("verify", verifyData), "check every name resolves")
        .Value("contact-sheet", "OUTDIR", command("sheet", sheetDir),
               "write PNG contact sheets of all pictures")
        .Arguments(words, 1);
    // A value here means the run ends now with that exit code.
    if (auto exit = options.ParseOrExit(argc, argv)) return *exit;
    // A command word replaces a command set by --verify or --contact-sheet.
    if (!words.empty()) {
        if (words[0] != "build" && words[0] != "geometry")
            return options.Fail("unknown command '" + words[0] + "'");
        cmd = words[0];
    }
    // An empty cmd matches none of these and falls through to the failure at the end.
    if (cmd == "build") return content::Build(o);
    if (cmd == "verify") return content::Verify(verifyData, o.content);
    if (cmd == "sheet") return content::ContactSheets(o.out, o.content, sheetDir);
    if (cmd == "geometry") return content::Geometry(o.content, write);
    return options.Fail("a command is needed");
}
