/*
 * Carries out the content tool's commands: building the game's data, verifying it, drawing contact
 * sheets of its pictures, and comparing or updating the country table against the map. Build,
 * Verify and Geometry begin with PrepareArt, which loads the world and the recipes and derives the
 * map; ContactSheets needs only the catalogue and the finished image packs. Build gathers its
 * problems before it draws, then fills the packs through a cache keyed by content and goes on to
 * audio and movies. Verify reads the results back and collects misses. FamilyOfName and
 * kCoveredFamilies decide which missing pictures count as errors. Each command returns 0 for
 * success and 1 for failure.
 */
#include "build.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include "art_battle.h"
#include "art_sheets.h"
#include "art_sprites.h"
#include "audio.h"
#include "bmp.h"
#include "catalogue.h"
#include "core/big5.h"
#include "movies.h"
#include "needed.h"
#include "pack.h"
#include "picture.h"
#include "script_compiler.h"
#include "vocabulary.h"

namespace content {

// An unknown name gives a shared empty recipe instead of an error, so a caller that must have the
// recipe has to test for it first, as PrepareArt does for "map".
const CRecipeFile& CArt::Recipe(const std::string& name) const {
    static const CRecipeFile kEmpty;
    auto it = recipes.find(name);
    return it == recipes.end() ? kEmpty : it->second;
}

namespace {

using Clock = std::chrono::steady_clock;

// Script families: folder in content/scripts, entry prefix and pack (the loader's patterns
// "OP\%03d" and so on find them ignoring case).
struct CScriptFamily {
    const char* folder;
    const char* pack;
};
// The folder name doubles as the entry prefix. The order of the rows does not reach the output,
// because Build sorts the scripts by pack and entry before writing them.
const CScriptFamily kScriptFamilies[] = {{"battle", "0001"}, {"st", "0002"},    {"end", "0003"},
                                         {"op", "0004"},     {"engun", "0005"}, {"stk", "0006"},
                                         {"hitsu", "0007"},  {"etc", "0008"}};

// Script numbers of the reinforcement lines ("ENGUN\%03d").
const int kReinforcementScripts[] = {1,  2,  3,  4,  22, 29,  41,  45,  51,  58,  61, 65,
                                     69, 72, 82, 86, 90, 100, 101, 116, 127, 128, 143};

// Hashes the running executable through Linux's /proc. The result seeds PictureKey, so a rebuilt
// tool with different bytes finds none of its old cached pictures and draws them all again, which
// covers changes in the drawing code itself.
std::uint64_t ProgramHash() {
    std::string self;
    ReadFile("/proc/self/exe", self);
    return Hash64(self);
}

// Fills `art` in a fixed order: the world first, then the recipes, then the map, which needs both
// the "map" recipe and the number of countries. On false, `error` tells why and `art` may be half
// filled, so it must not be used.
bool PrepareArt(const std::string& contentDir, CArt& art, std::string& error) {
    art.contentDir = contentDir;
    if (!LoadWorld(contentDir, art.world, &error)) return false;
    for (const auto& f : ListFiles(contentDir + "/art")) {
        // A name needs at least one character before ".txt", hence five in all. The stem becomes
        // the key: "map.txt" is looked up as "map".
        if (f.size() < 5 || f.substr(f.size() - 4) != ".txt") continue;
        CRecipeFile r;
        if (!ReadRecipe(contentDir + "/art/" + f, r, &error)) return false;
        art.recipes[f.substr(0, f.size() - 4)] = std::move(r);
    }
    // All recipe problems are joined, one to a line, so a single run shows them all. This comes
    // before DeriveMap, which therefore works only on recipes that passed.
    if (auto problems = CheckRecipes(art); !problems.empty()) {
        error.clear();
        for (const auto& p : problems) error += (error.empty() ? "" : "\n") + p;
        error +=
            "\n" + std::to_string(problems.size()) + " problem(s) in the recipes, nothing drawn";
        return false;
    }
    if (!art.recipes.count("map")) {
        error = contentDir + "/art/map.txt is missing";
        return false;
    }
    return DeriveMap(art.Recipe("map"), static_cast<int>(art.world.countries.size()), art.map,
                     &error);
}

// Collects the descriptions of all pictures from each group. A picture's position in this list is
// its identity in Build, where byEntry, the sort order and the drawn bytes all refer to it by
// index.
CPictures AllPictures(const CArt& art) {
    CPictures all;
    AddMapPictures(art, all);
    AddScreenPictures(art, all);
    AddDialogPictures(art, all);
    AddPeoplePictures(art, all);
    AddScenePictures(art, all);
    AddThingPictures(art, all);
    AddSpritePictures(art, all);
    AddBattlePictures(art, all);
    AddSheetPictures(art, all);
    return all;
}

// Names the cached bitmap by a hash of what decides its pixels: entry, size such as "64x48", key
// number, a "d" for dithering, and the recipe text. Whatever else a draw function depends on must
// show up in p.recipe, or an outdated bitmap would be taken from the cache. The pack is left out,
// since moving a picture to another pack does not change its pixels.
std::string PictureKey(const CPicture& p, std::uint64_t program) {
    std::string k = p.entry + "|" + std::to_string(p.width) + "x" + std::to_string(p.height) + "|" +
                    std::to_string(static_cast<int>(p.key)) + (p.dither ? "d" : "") + "|" +
                    p.recipe;
    return Hex64(Hash64(k, program));
}

// Build calls this from several threads at once, so the raw and draw callbacks must not change
// shared state without a lock.
std::string DrawPicture(const CPicture& p) {
    CRgbImage img;
    // A raw picture supplies finished pixels and skips the canvas, and with it the keying and
    // dithering done by Finish.
    if (p.raw) {
        img = p.raw();
    } else {
        CCanvas c(p.width, p.height);
        // With no key colour the picture needs an opaque ground, so it starts black. A keyed one
        // keeps the canvas as constructed, for Finish to apply the key.
        if (p.key == EKey::None) c.Clear({0, 0, 0, 1});
        p.draw(c);
        img = c.Finish(p.key, p.dither);
    }
    return EncodeBmp(img);
}

// Calls f once for each index below n, from several threads and in no fixed order, and returns
// when all calls are done. A jobs value of 0 or less means one thread per processor, with at least
// one because hardware_concurrency may report 0. f must not throw: an exception leaving a thread
// ends the program.
template <class F>
void ParallelFor(size_t n, int jobs, F&& f) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    int count =
        jobs > 0 ? jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 0; t < count; ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each index to one thread only. With n = 3 and two
            // threads, indexes 0, 1 and 2 are worked on, then 3 and 4 end the two loops.
            for (size_t i; (i = next++) < n;) f(i);
        });
    for (auto& th : pool) th.join();
}

// The family a catalogue name belongs to, for the checks and the contact sheets.
std::string FamilyOfName(const std::string& name) {
    // Static, so that the expressions are compiled once and not for each name.
    static const std::vector<std::pair<std::regex, const char*>> kFamilies = {
        {std::regex("Face[0-9]{3}"), "faces"},
        {std::regex("Figure[0-9]{3}"), "figures"},
        {std::regex("engun[0-9]{3}"), "engun"},
        {std::regex("script_cg[0-9]{3}"), "script-cg"},
        {std::regex("Event[0-9]{3}"), "events"},
        {std::regex("Item[0-9]{2}"), "items"},
        {std::regex("soldier_[0-9]{3}"), "soldiers"},
        {std::regex("(castle|cas)[0-9]{2}"), "castles"},
        {std::regex("pon[0-9]{2}a?|battle_font_[0-9]"), "battle-icons"},
        {std::regex("Month[0-9]{2}"), "months"},
        {std::regex("kuni_(red|blue|yellow)|checkmap|flag|new_game_bg|main_bg"), "map"},
        {std::regex(
             ".*_dlg|useed_item|.*_btn_(normal|push|hilight)|check_button_(on|off)|ability_mark"),
         "dialogs"},
    };
    // The whole name must match and the first matching row wins: "Item05" belongs to items, but
    // "Item5" matches nothing and falls through to screens.
    for (const auto& [re, fam] : kFamilies)
        if (std::regex_match(name, re)) return fam;
    // "screens" is a covered family, so a picture name that no pattern knows is still held to the
    // full checks.
    return "screens";
}

// Families whose art is finished: every name of theirs must resolve. Later families (battle
// pictures, sound effects, music, movies) join this list when they are built.
const std::set<std::string> kCoveredFamilies = {
    "map",          "screens",         "dialogs",  "faces",   "figures", "engun",
    "events",       "items",           "soldiers", "castles", "months",  "script-cg",
    "battle-icons", "soldier-sprites", "battle",   "sounds",  "music",   "technique-sheets",
    "movies"};

// Gathers misses instead of stopping at the first, so that one run of Verify reports everything it
// finds.
struct CVerifier {
    std::vector<std::string> misses;
    void Miss(const std::string& s) { misses.push_back(s); }
};

}  // namespace

// Problems found before the drawing starts end the build with nothing written. Later failures in
// the picture cache, the audio or the movies are printed and the work goes on, but the status
// becomes 1. A pack that cannot be written ends the build at once.
int Build(const CBuildOptions& o) {
    const auto start = Clock::now();
    std::string error;
    CArt art;
    if (!PrepareArt(o.content, art, error)) {
        std::fprintf(stderr, "valdane-content: %s\n", error.c_str());
        return 1;
    }
    // The catalogue must be sound before anything is drawn for it.
    std::vector<CCatalogueRow> catalogue;
    std::vector<std::string> problems;
    ReadCatalogue(o.content + "/tables/catalogue.csv", catalogue, problems);

    CPictures pictures = AllPictures(art);
    std::map<std::string, size_t> byEntry;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& p = pictures[i];
        // Entries are compared ignoring case, so two that differ only in case clash. The first one
        // keeps its place in the map.
        if (!byEntry.emplace(LowerAscii(p.entry), i).second)
            problems.push_back("picture entry '" + p.entry + "' is drawn twice");
        if (p.width <= 0 || p.height <= 0)
            problems.push_back("picture '" + p.entry + "' has no size");
    }
    for (const auto& row : catalogue) {
        if (row.kind != 1) continue;
        auto it = byEntry.find(LowerAscii(row.file));
        if (it == byEntry.end()) {
            // A missing picture is tolerated in a partial build or in a family not yet covered. A
            // picture that does exist has its size checked in either case.
            if (kCoveredFamilies.count(FamilyOfName(row.name)) && !o.partial)
                problems.push_back("catalogue.csv:" + std::to_string(row.line) + ": '" + row.name +
                                   "' names entry '" + row.file + "', which no recipe draws");
            continue;
        }
        auto want = ExpectedSize(row.name);
        const auto& p = pictures[it->second];
        // A width of 0 means that no particular size is expected for this name.
        if (want.first && (p.width != want.first || p.height != want.second))
            problems.push_back("'" + row.name + "' is drawn " + std::to_string(p.width) + " x " +
                               std::to_string(p.height) + ", the screens expect " +
                               std::to_string(want.first) + " x " + std::to_string(want.second));
    }
    // Scripts.
    struct CScriptOut {
        std::string entry, pack, bytes;
    };
    std::vector<CScriptOut> scripts;
    std::vector<CScriptError> scriptErrors;
    for (const auto& fam : kScriptFamilies) {
        std::string dir = o.content + "/scripts/" + fam.folder;
        for (const auto& f : ListFiles(dir)) {
            if (f.size() < 5 || f.substr(f.size() - 4) != ".txt") continue;
            std::string stem = f.substr(0, f.size() - 4), text;
            ReadFile(dir + "/" + f, text);
            CCompiledScript cs;
            // Files in "etc" are staging descriptions with a compiler of their own. Either
            // compiler adds its errors to scriptErrors, which stop the build below.
            bool ok = std::string(fam.folder) == "etc"
                          ? CompileStaging(dir + "/" + f, text, cs, scriptErrors)
                          : CompileScript(dir + "/" + f, text, cs, scriptErrors);
            // scripts/engun/022.txt becomes entry "engun\022" in pack 0005.
            if (ok) scripts.push_back({std::string(fam.folder) + "\\" + stem, fam.pack, cs.bytes});
        }
    }
    for (const auto& e : scriptErrors) problems.push_back(e.Text());
    // The movie recipes are checked before anything is drawn, too. The function passed in tells
    // whether a picture entry exists, ignoring case, so the check can test names against pictures
    // that are not drawn yet.
    for (auto& p :
         CheckMovieRecipes(o.content, art.world, art.map, catalogue,
                           [&](const std::string& e) { return byEntry.count(LowerAscii(e)) != 0; }))
        problems.push_back(std::move(p));
    if (!problems.empty()) {
        for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        std::fprintf(stderr, "valdane-content: %zu problem(s), nothing written\n", problems.size());
        return 1;
    }

    // Draw what changed, in parallel; everything else comes from the cache.
    const std::string cache = o.cache.empty() ? o.out + "/../content-cache" : o.cache;
    MakeDirs(cache);
    const std::uint64_t program = ProgramHash();
    // One slot per picture, sized in advance: each worker touches only its own slot and needs no
    // lock. The list of failures is shared and has a mutex, and the counter is atomic.
    std::vector<std::string> bytes(pictures.size());
    std::atomic<int> drawn{0};
    std::mutex failMutex;
    std::vector<std::string> failures;
    ParallelFor(pictures.size(), o.jobs, [&](size_t i) {
        const auto& p = pictures[i];
        std::string file = cache + "/" + PictureKey(p, program) + ".bmp";
        // The file name already stands for everything the picture is made from, so a file that can
        // be read is used without comparing anything.
        if (ReadFile(file, bytes[i])) return;
        bytes[i] = DrawPicture(p);
        ++drawn;
        // The bitmap stays in its slot even if the cache file cannot be written, so the packs
        // still receive it and only the exit status suffers.
        if (!WriteFileIfChanged(file, bytes[i])) {
            std::lock_guard<std::mutex> lock(failMutex);
            failures.push_back("cannot write " + file);
        }
    });
    for (const auto& f : failures) std::fprintf(stderr, "valdane-content: %s\n", f.c_str());

    // Sorting indexes rather than the pictures keeps pictures and bytes in step. Ordering by pack
    // and entry makes the sequence in the packs independent of the order in AllPictures and of
    // thread timing.
    std::vector<size_t> order(pictures.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::tie(pictures[a].pack, pictures[a].entry) <
               std::tie(pictures[b].pack, pictures[b].entry);
    });
    CPackWriter images;
    // The bitmaps are moved out here, so bytes must not be read afterwards; the descriptions in
    // pictures are still needed to clean the cache.
    for (size_t i : order) images.Add(pictures[i].entry, pictures[i].pack, std::move(bytes[i]));
    CPackWriter scriptPacks;
    std::sort(scripts.begin(), scripts.end(), [](const auto& a, const auto& b) {
        return std::tie(a.pack, a.entry) < std::tie(b.pack, b.entry);
    });
    for (auto& s : scripts) scriptPacks.Add(s.entry, s.pack, std::move(s.bytes));
    // If the image packs fail, the script packs are not tried, because || stops at the first true
    // side.
    if (!images.Write(o.out + "/01", &error) || !scriptPacks.Write(o.out + "/02", &error)) {
        std::fprintf(stderr, "valdane-content: %s\n", error.c_str());
        return 1;
    }
    for (const char* d : {"/03", "/04", "/05", "/History"}) MakeDirs(o.out + d);
    const auto audioStart = Clock::now();
    const double secs = std::chrono::duration<double>(audioStart - start).count();
    CAudioResult audio = BuildAudio(o.content, o.out, cache, o.jobs, art.world, catalogue);
    for (const auto& p : audio.problems) std::fprintf(stderr, "%s\n", p.c_str());
    const auto movieStart = Clock::now();
    CMovieResult movies =
        BuildMovies(o.content, o.out, cache, o.jobs, art.world, art.map, catalogue);
    for (const auto& p : movies.problems) std::fprintf(stderr, "%s\n", p.c_str());
    const double movieSecs = std::chrono::duration<double>(Clock::now() - movieStart).count();
    // Old cache files of recipes that changed are dropped.
    std::set<std::string> live;
    // Works the keys out again with the same program hash as the drawing step, so the names of the
    // bitmaps just used are all kept.
    for (const auto& p : pictures) live.insert(PictureKey(p, program) + ".bmp");
    for (const auto& f : ListFiles(cache))
        if (!live.count(f)) std::filesystem::remove(cache + "/" + f);

    if (!o.quiet)
        std::printf(
            "valdane-content: %zu pictures (%d drawn, %zu unchanged), %zu scripts, in %.1f s\n",
            pictures.size(), drawn.load(), pictures.size() - static_cast<size_t>(drawn.load()),
            scripts.size(), secs);
    if (!o.quiet)
        std::printf(
            "valdane-content: %d sounds and %d music tracks (%d made, %d unchanged) in "
            "%.1f s\n",
            audio.sounds, audio.tracks, audio.made, audio.sounds + audio.tracks - audio.made,
            std::chrono::duration<double>(movieStart - audioStart).count());
    if (!o.quiet)
        std::printf("valdane-content: %d movies (%d encoded, %d unchanged) in %.1f s\n",
                    movies.movies, movies.made, movies.movies - movies.made, movieSecs);
    return failures.empty() && audio.problems.empty() && movies.problems.empty() ? 0 : 1;
}

// Reads the finished data folder back and compares it with what the world, the catalogue and the
// map call for. Only a failure in PrepareArt ends it early; whatever is found later becomes a
// miss, and a single miss makes the status 1.
int Verify(const std::string& data, const std::string& contentDir) {
    CVerifier v;
    CArt art;
    std::string error;
    if (!PrepareArt(contentDir, art, error)) {
        std::fprintf(stderr, "verify: %s\n", error.c_str());
        return 1;
    }
    std::vector<CCatalogueRow> catalogue;
    std::vector<std::string> problems;
    ReadCatalogue(contentDir + "/tables/catalogue.csv", catalogue, problems);
    for (const auto& p : problems) v.Miss(p);
    // Points into the catalogue, which must not grow from here on. If a name occurs twice, the
    // later row wins.
    std::map<std::string, const CCatalogueRow*> byName;
    for (const auto& r : catalogue) byName[r.name] = &r;

    char buf[64];
    auto fmt = [&](const char* f, int n) {
        std::snprintf(buf, sizeof buf, f, n);
        return std::string(buf);
    };
    const std::vector<CNeededName> needed = NeededNames(art.world);

    CPackReader images;
    // If the packs do not open, that is one miss and the picture checks are skipped, rather than
    // reporting each picture as missing.
    bool imagesOpen = images.Open(data + "/01", &error);
    if (!imagesOpen) v.Miss("image packs: " + error);
    // Pictures read from the image packs: the entry is there and is a readable bitmap of the
    // size the screens expect.
    auto checkPicture = [&](const std::string& what, const std::string& entry,
                            std::pair<int, int> want) {
        const CPackEntry* e = images.Find(entry);
        if (!e) {
            v.Miss(what + "entry '" + entry + "' is not in index.dat");
            return;
        }
        std::string why;
        auto bytes = images.Read(*e, &why);
        if (!bytes) {
            v.Miss(what + why);
            return;
        }
        auto img = DecodeBmp(*bytes, &why);
        if (!img) {
            v.Miss(what + "not a readable bitmap (" + why + ")");
            return;
        }
        // An expected width of 0 accepts any size up to 1200 x 1000. That limit also applies to a
        // picture that has its expected size.
        if (want.first && (img->width != want.first || img->height != want.second))
            v.Miss(what + std::to_string(img->width) + " x " + std::to_string(img->height) +
                   ", expected " + std::to_string(want.first) + " x " +
                   std::to_string(want.second));
        else if (img->width > 1200 || img->height > 1000)
            v.Miss(what + "implausibly large");
    };
    // Every name the program uses has its catalogue row of the right kind; the battle's own
    // entries are in the image packs once their family is made.
    size_t pending = 0, sounds = 0;
    for (const auto& n : needed) {
        // These names are opened directly and need no catalogue row: pictures as pack entries,
        // music from /03 and other files from /05. Here n.name is the complete file name, while a
        // sound found through the catalogue has ".dat" added below.
        if (n.entry) {
            if (!kCoveredFamilies.count(n.family))
                ++pending;
            else if (n.kind != 1) {
                std::string why = CheckSoundFile(data + (n.kind == 3 ? "/03/" : "/05/") + n.name,
                                                 n.rate, n.kind == 3);
                if (!why.empty()) v.Miss("file '" + n.name + "' " + why);
                ++sounds;
            } else if (n.kind == 1 && imagesOpen)
                checkPicture("battle picture '" + n.name + "': ", n.name, {n.width, n.height});
            continue;
        }
        auto it = byName.find(n.name);
        if (it == byName.end()) {
            v.Miss("catalogue: no row for '" + n.name + "'");
            continue;
        }
        // A wrong kind is reported, but the checks below go on with the kind the program needs,
        // not the one in the row.
        if (it->second->kind != n.kind)
            v.Miss("catalogue: '" + n.name + "' has kind " + std::to_string(it->second->kind));
        // Sounds and music: the catalogue's file; movies are made by a later part of the
        // pipeline.
        if (n.kind == 2 || n.kind == 3) {
            if (!kCoveredFamilies.count(n.family)) {
                ++pending;
                continue;
            }
            std::string file = it->second->file;
            // Catalogue paths use backslashes: "a\b" has to become "a/b" before ".dat" is added,
            // or the file would not be found on Linux.
            std::replace(file.begin(), file.end(), '\\', '/');
            std::string why = CheckSoundFile(data + (n.kind == 3 ? "/03/" : "/05/") + file + ".dat",
                                             n.rate, n.kind == 3);
            if (!why.empty()) v.Miss("'" + n.name + "': " + why);
            ++sounds;
        } else if (n.kind != 1 && !kCoveredFamilies.count(n.family)) {
            ++pending;
        }
    }
    // Every image row of a finished family resolves to a readable picture of its size.
    std::map<std::string, int> checked;
    // Goes through the rows rather than the needed names, so a picture row that the program never
    // asks for is checked as well. The count per family includes pictures that fail.
    for (const auto& row : catalogue) {
        if (row.kind != 1) continue;
        std::string fam = FamilyOfName(row.name);
        if (!kCoveredFamilies.count(fam) || !imagesOpen) continue;
        ++checked[fam];
        checkPicture("'" + row.name + "': ", row.file, ExpectedSize(row.name));
    }
    // Scripts the program reads by entry name, and the pictures and faces they use.
    CPackReader scripts;
    if (!scripts.Open(data + "/02", &error)) {
        v.Miss("script packs: " + error);
    } else {
        std::vector<std::string> wanted = {"etc\\enshutu"};
        // The number is padded to three digits, as in the entry names: 4 gives "engun\004".
        for (int n : kReinforcementScripts) wanted.push_back(fmt("engun\\%03d", n));
        for (const auto& n : wanted) {
            const CPackEntry* e = scripts.Find(n);
            if (!e) {
                v.Miss("script '" + n + "' is not in the script directory");
                continue;
            }
            auto b = scripts.ReadToEnd(*e);
            // The flag is true for the reinforcement scripts and false for the staging
            // description, which Build compiles with a different function. A script that decodes
            // to no records counts as unreadable.
            if (!b || DecodeRecords(*b, n != "etc\\enshutu").empty())
                v.Miss("script '" + n + "' cannot be read");
        }
        // The staging description's pictures are pack entries of the image folder.
        if (const CPackEntry* e = scripts.Find("etc\\enshutu")) {
            for (const auto& l : DecodeRecords(*scripts.Read(*e), false)) {
                // The records are Big5 text, converted so that the UTF-8 handling below works.
                // Lines that do not begin with "ImageFile" are skipped; in the others the entry
                // name is what follows the first comma, trimmed.
                std::string u = valdane::Big5ToUtf8(l);
                if (u.rfind("ImageFile", 0) != 0) continue;
                size_t comma = u.find(',');
                std::string name = Trim(u.substr(comma + 1));
                if (imagesOpen && !images.Find(name))
                    v.Miss("staging picture '" + name + "' is not in index.dat");
            }
        }
    }
    // Movies: every file the program opens plays, with pictures of a size and a duration.
    size_t movies = 0;
    for (const auto& f : NeededMovieFiles(contentDir, catalogue)) {
        std::string why = CheckMovieFile(data + "/04/" + f);
        if (!why.empty()) v.Miss("movie '" + f + "' " + why);
        ++movies;
    }
    // Each difference between the country table and the derived map is a miss. The Geometry
    // command with `write` set brings the table into line.
    for (const auto& d : CompareGeometry(contentDir + "/tables/countries.csv", art.map)) v.Miss(d);

    for (const auto& m : v.misses) std::fprintf(stderr, "miss: %s\n", m.c_str());
    int total = 0;
    for (auto& [f, n] : checked) total += n;
    std::printf(
        "verify: %d pictures of %zu families, %zu sounds and music files and %zu movies "
        "checked, %zu names needed (%zu of unfinished families not yet drawn), %zu miss(es)\n",
        total, checked.size(), sounds, movies, needed.size(), pending, v.misses.size());
    return v.misses.empty() ? 0 : 1;
}

// Lays the pictures out as labelled cells on PNG sheets, family by family. Each family is decoded
// twice: first to find its largest picture, which fixes the scale and the cell size, then to
// paint.
int ContactSheets(const std::string& data, const std::string& contentDir,
                  const std::string& outDir) {
    std::vector<CCatalogueRow> catalogue;
    std::vector<std::string> problems;
    ReadCatalogue(contentDir + "/tables/catalogue.csv", catalogue, problems);
    CPackReader images;
    std::string error;
    if (!images.Open(data + "/01", &error)) {
        std::fprintf(stderr, "contact-sheet: %s\n", error.c_str());
        return 1;
    }
    // Pictures by family: the catalogue's names, then the entries no catalogue row names.
    std::map<std::string, std::vector<std::pair<std::string, const CPackEntry*>>> families;
    std::set<std::string> named;
    for (const auto& r : catalogue) {
        if (r.kind != 1) continue;
        if (const CPackEntry* e = images.Find(r.file)) {
            families[FamilyOfName(r.name)].push_back({r.name, e});
            named.insert(LowerAscii(e->name));
        }
    }
    for (const auto& e : images.Entries())
        if (!named.count(LowerAscii(e.name))) {  // by folder: "battle\\skeleton" on its own sheet
            size_t slash = e.name.rfind('\\');
            // The folder becomes part of a file name, so its backslashes turn into dashes:
            // "battle\skeleton\01" goes to "entries-battle-skeleton", and a name without a folder
            // to plain "entries".
            std::string folder = slash == std::string::npos ? "" : "-" + e.name.substr(0, slash);
            std::replace(folder.begin(), folder.end(), '\\', '-');
            families["entries" + folder].push_back({e.name, &e});
        }
    MakeDirs(outDir);
    int sheets = 0;
    for (auto& [fam, list] : families) {
        int maxW = 0, maxH = 0;
        for (auto& [n, e] : list) {
            auto b = images.Read(*e);
            auto img = b ? DecodeBmp(*b) : std::nullopt;
            if (img) maxW = std::max(maxW, img->width), maxH = std::max(maxH, img->height);
        }
        // Large pictures shrink to fit 320 x 240 and keep their proportions, and families of up to
        // 120 x 120 are doubled. max(1, ...) avoids dividing by zero when no picture in the family
        // can be read.
        double scale = std::min(1.0, 320.0 / std::max(1, maxW));
        scale = std::min(scale, 240.0 / std::max(1, maxH));
        if (maxW <= 120 && maxH <= 120) scale = 2;
        // The extra 10 and 26 pixels leave room for margins and the caption. For 640 x 480 the
        // scale is 0.5, so a cell is 330 x 266; with enough pictures that makes 1600 / 330 = 4
        // columns and 2400 / 266 = 9 rows, 36 to a sheet.
        int cw = std::max(110, static_cast<int>(maxW * scale) + 10),
            ch = static_cast<int>(maxH * scale) + 26;
        int cols = std::max(1, std::min(static_cast<int>(list.size()), 1600 / cw));
        const int perSheet = cols * std::max(1, 2400 / ch);
        for (size_t first = 0, page = 0; first < list.size();
             first += static_cast<size_t>(perSheet), ++page) {
            size_t count = std::min(list.size() - first, static_cast<size_t>(perSheet));
            // Rounds up so that a partly filled last row gets its space: 10 pictures in 4 columns
            // need (10 + 3) / 4 = 3 rows.
            int rows = static_cast<int>((count + static_cast<size_t>(cols) - 1) /
                                        static_cast<size_t>(cols));
            CCanvas sheet(cols * cw, rows * ch);
            sheet.Clear({0.16, 0.16, 0.18, 1});
            for (size_t k = 0; k < count; ++k) {
                auto& [name, e] = list[first + k];
                int cx = static_cast<int>(k % static_cast<size_t>(cols)) * cw,
                    cy = static_cast<int>(k / static_cast<size_t>(cols)) * ch;
                auto b = images.Read(*e);
                auto img = b ? DecodeBmp(*b) : std::nullopt;
                if (img) {
                    cairo_surface_t* s =
                        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img->width, img->height);
                    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
                    // Cairo gives the row length in bytes and may pad it, so rows are stepped by
                    // this value and not by the picture's width.
                    int stride = cairo_image_surface_get_stride(s) / 4;
                    for (int y = 0; y < img->height; ++y)
                        for (int x = 0; x < img->width; ++x) {
                            std::uint32_t p = img->At(x, y);
                            // The transparent magenta shows as a dark check pattern.
                            if (p == 0xFF00FF) p = ((x / 4 + y / 4) & 1) ? 0x303038 : 0x26262c;
                            // The decoded pixel has nothing in its top byte, which ARGB32 reads as
                            // fully transparent; setting it to FF makes the pixel opaque.
                            px[y * stride + x] = 0xFF000000u | p;
                        }
                    // Cairo has to be told that the pixels were written behind its back before the
                    // surface is used as a source.
                    cairo_surface_mark_dirty(s);
                    cairo_t* cr = sheet.cr();
                    // Save and restore keep this cell's shift and scale away from the caption and
                    // from the next cells.
                    cairo_save(cr);
                    cairo_translate(cr, cx + 5, cy + 4);
                    cairo_scale(cr, scale, scale);
                    cairo_set_source_surface(cr, s, 0, 0);
                    // Nearest keeps the pixels of enlarged pictures sharp, while the better filter
                    // smooths shrunken ones.
                    cairo_pattern_set_filter(cairo_get_source(cr),
                                             scale >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
                    cairo_paint(cr);
                    cairo_restore(cr);
                    cairo_surface_destroy(s);
                }
                // An unreadable picture keeps its cell and gets a "?" in place of its size, so it
                // shows up on the sheet.
                sheet.Text(name + (img ? "  " + std::to_string(img->width) + "x" +
                                             std::to_string(img->height)
                                       : "  ?"),
                           EFont::Ming, 11, cx + 4, cy + ch - 20, cw - 8, 16, EAlign::Left,
                           {0.9, 0.9, 0.9, 1});
            }
            // The first page has no number and the second is "-2": faces.png, then faces-2.png.
            std::string file =
                outDir + "/" + fam + (page ? "-" + std::to_string(page + 1) : "") + ".png";
            cairo_surface_write_to_png(sheet.surface(), file.c_str());
            ++sheets;
        }
    }
    std::printf("contact-sheet: %d sheets in %s\n", sheets, outDir.c_str());
    return 0;
}

// The map is the master and the table follows it. With `write` the table is updated from the map;
// without it the differences are only printed, and any difference makes the status 1, so a script
// can test for it.
int Geometry(const std::string& contentDir, bool write) {
    CArt art;
    std::string error;
    if (!PrepareArt(contentDir, art, error)) {
        std::fprintf(stderr, "geometry: %s\n", error.c_str());
        return 1;
    }
    std::string table = contentDir + "/tables/countries.csv";
    if (write) {
        if (!WriteGeometry(table, art.map, &error)) {
            std::fprintf(stderr, "geometry: %s\n", error.c_str());
            return 1;
        }
        std::printf("geometry: %s follows the map\n", table.c_str());
        return 0;
    }
    auto diff = CompareGeometry(table, art.map);
    for (const auto& d : diff) std::printf("%s\n", d.c_str());
    return diff.empty() ? 0 : 1;
}

}  // namespace content
