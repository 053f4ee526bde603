// valdane-check: loads the game's tables as a new campaign does and checks their shape and
// the references between them. Prints a short summary; exits 1 listing every problem.
#include <cstdio>

#include "campaign/data_check.h"
#include "core/options.h"
#include "data/builtin_tables.h"

int main(int argc, char** argv) {
    bool quiet = false;
    valdane::COptionParser options("valdane-check", "[--quiet]");
    options.Flag("quiet", quiet, "print the problems only, no summary");
    if (auto exit = options.ParseOrExit(argc, argv)) return *exit;
    valdane::CGameMain game;
    game.InitCampaign();
    auto result = valdane::CheckGameData(game, valdane::BuiltInTables());
    for (const auto& p : result.problems) std::fprintf(stderr, "game data: %s\n", p.c_str());
    if (!result.Ok()) {
        std::fprintf(stderr, "game data: %zu problem(s)\n", result.problems.size());
        return 1;
    }
    if (!quiet) {
        std::printf("Valdane game data: all tables check out.\n");
        for (const auto& line : result.summary) std::printf("  %s\n", line.c_str());
    }
    return 0;
}
