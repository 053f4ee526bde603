// valdane-content: builds the game's data folders from content/.
//
//   valdane-content build --content DIR --out DATA [--cache DIR] [--jobs N] [--quiet]
//   valdane-content --verify DATA [--content DIR]
//   valdane-content --contact-sheet OUTDIR [--data DATA] [--content DIR]
//   valdane-content geometry [--content DIR] [--write]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "build.h"

int main(int argc, char** argv) {
    content::CBuildOptions o;
    o.content = "content";
    o.out = "build/Data";
    std::string cmd, verifyData, sheetDir;
    bool write = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "valdane-content: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "build" || a == "geometry")
            cmd = a;
        else if (a == "--content")
            o.content = value();
        else if (a == "--out" || a == "--data")
            o.out = value();
        else if (a == "--cache")
            o.cache = value();
        else if (a == "--jobs")
            o.jobs = std::atoi(value().c_str());
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--partial")
            o.partial = true;
        else if (a == "--write")
            write = true;
        else if (a == "--verify")
            cmd = "verify", verifyData = value();
        else if (a == "--contact-sheet")
            cmd = "sheet", sheetDir = value();
        else {
            std::fprintf(stderr, "valdane-content: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (cmd == "build") return content::Build(o);
    if (cmd == "verify") return content::Verify(verifyData, o.content);
    if (cmd == "sheet") return content::ContactSheets(o.out, o.content, sheetDir);
    if (cmd == "geometry") return content::Geometry(o.content, write);
    std::fprintf(stderr,
                 "usage: valdane-content build --content DIR --out DATA [--cache DIR] [--jobs N]\n"
                 "       valdane-content --verify DATA [--content DIR]\n"
                 "       valdane-content --contact-sheet OUTDIR [--data DATA] [--content DIR]\n"
                 "       valdane-content geometry [--content DIR] [--write]\n");
    return 2;
}
