// valdane-check: loads the game's tables as a new campaign does and checks their shape and
// the references between them. With --data it also reads the built data folder and checks
// the story: every script a table or rule starts, and every face, picture, sound and music
// those scripts name. Prints a short summary; exits 1 listing every problem.
#include <cstdio>
#include <set>
#include <string>

#include "campaign/data_check.h"
#include "core/options.h"
#include "data/builtin_tables.h"
#include "data/war_tables.h"
#include "platform/file_system.h"
#include "present/image_catalog.h"
#include "script/script_file.h"
#include "tools/check/story_check.h"

namespace {

// The catalogue and the pack directories of a built data folder.
bool OpenData(const std::string& dataFolder, valdane::CImageCatalog& catalog) {
    using namespace valdane;
    // The pack folder names are appended directly below, so the separator must already be there:
    // build/Data has to give build/Data/01/, not build/Data01/.
    std::string data = WithTrailingSlash(dataFolder);
    catalog.m_BitmapPath = data + "01/";
    catalog.m_ScriptPath = data + "02/";
    catalog.m_BgmPath = data + "03/";
    catalog.m_MovePath = data + "04/";
    catalog.m_SoundPath = data + "05/";
    // The catalogue's name table comes from the built-in tables rather than from the data folder.
    // If it is missing the caller reports the folder as unreadable all the same.
    auto table = BuiltInTables().Open(kTableImages);
    if (!table) return false;
    // The view borrows the table's bytes and carries their length, so no terminating zero is
    // needed, but the table must stay alive during the call.
    catalog.LoadCatalogue(
        std::string_view(reinterpret_cast<const char*>(table->data()), table->size()));
    return catalog.LoadDirectories();
}

// Both lambdas hold the catalogue by reference, so it must outlive the returned sources. main
// keeps the two in one block for that reason.
valdane::CStorySources SourcesOf(valdane::CImageCatalog& catalog) {
    using namespace valdane;
    CStorySources s;
    s.scripts = [&catalog](std::string_view entry) -> std::optional<std::vector<std::string>> {
        CFilePtr f = catalog.OpenScriptEntry(entry);
        // No value means the entry cannot be opened, while an empty list means it opened but gave
        // no lines. The checker reports the two cases with different messages.
        if (!f) return std::nullopt;
        return ReadScriptLines(f.get());
    };
    // The checker passes its own constants 1 to 4 as the kind, so the catalogue's kinds must keep
    // the same values.
    s.resolves = [&catalog](int kind, std::string_view name) {
        std::string file;
        switch (kind) {
            case kCatalogImage: {
                // A picture is an entry inside an image pack, so it is looked up in the pack
                // directory. The other kinds are files of their own and are looked up on disk
                // below.
                std::string entry = catalog.FindImage(name);
                return !entry.empty() && catalog.ImageDirectory().FindPackEntry(entry) >= 0;
            }
            case kCatalogSound:
                file = catalog.FindSound(name);
                break;
            case kCatalogMusic:
                file = catalog.FindMusic(name);
                break;
            case kCatalogMovie:
                file = catalog.FindMovie(name);
                break;
            default:
                return false;
        }
        // An empty path means the catalogue gave no file for the name. The disk lookup ignores
        // case, so a difference in case alone is not a problem.
        return !file.empty() && FindPathNoCase(file).has_value();
    };
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    bool quiet = false;
    std::string data, families;
    valdane::COptionParser options("valdane-check",
                                   "[--quiet] [--data FOLDER [--families op,st,...]]");
    options.Flag("quiet", quiet, "print the problems only, no summary");
    options.Text("data", "FOLDER", data,
                 "also check the story in the built data folder (build/Data): every script the "
                 "tables and rules start, and the faces, pictures, sounds and music they name");
    options.Text("families", "LIST", families,
                 "with --data, check only the scripts of these folders (op, battle, st, end, "
                 "hitsu, stk, engun; separated by commas)");
    if (auto exit = options.ParseOrExit(argc, argv)) return *exit;
    std::set<int> only;
    // "op,st" gives "op" from 0 to the comma at 2, then "st" from 3 to the end. A trailing comma
    // is accepted, but an empty name between two commas counts as an unknown folder and exits with
    // 2.
    for (size_t at = 0; at < families.size();) {
        size_t comma = families.find(',', at);
        std::string name = families.substr(at, comma == std::string::npos ? comma : comma - at);
        int family = valdane::StoryFamily(name);
        if (!family) {
            std::fprintf(stderr, "valdane-check: --families: no script folder '%s'\n",
                         name.c_str());
            return 2;
        }
        only.insert(family);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    valdane::CGameMain game;
    game.InitCampaign();
    auto result = valdane::CheckGameData(game, valdane::BuiltInTables());
    for (const auto& p : result.problems) std::fprintf(stderr, "game data: %s\n", p.c_str());
    size_t problems = result.problems.size();
    // Stays -1 when no data folder is given, so the summary can tell "story not checked" from "no
    // scripts read".
    int scripts = -1;
    if (!data.empty()) {
        valdane::CImageCatalog catalog;
        if (!OpenData(data, catalog)) {
            std::fprintf(stderr, "story: the data folder %s cannot be read\n", data.c_str());
            return 1;
        }
        auto sources = SourcesOf(catalog);
        // An empty set means no filter: the checker then takes the scripts of every family.
        sources.families = only;
        auto story = valdane::CheckStory(game, valdane::BuiltInEncounters(),
                                         valdane::BuiltInReinforcements(), sources);
        for (const auto& p : story.problems) std::fprintf(stderr, "story: %s\n", p.c_str());
        problems += story.problems.size();
        scripts = story.scripts;
    }
    // Table and story problems are counted together, so either kind alone makes the exit code 1
    // and holds back the summary.
    if (problems) {
        std::fprintf(stderr, "game data: %zu problem(s)\n", problems);
        return 1;
    }
    if (!quiet) {
        std::printf("Valdane game data: all tables check out.\n");
        for (const auto& line : result.summary) std::printf("  %s\n", line.c_str());
        if (scripts >= 0) std::printf("  story: %d scripts, all they name exists\n", scripts);
    }
    return 0;
}
