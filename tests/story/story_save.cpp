// story_save: writes a save file of a new campaign brought to a point of its story, for the
// input-script tests of the branch episodes, the item scene and the ending, which load it
// with --load. The campaign is the game's own tables as a new game starts them, with the
// changes the options ask for:
//   story_save FILE --player F [--countries N] [--month M] [--turn player|end]
//                   [--branch-done B,...] [--troops N]
// --countries N: the player's faction takes countries (in id order) until it owns N; a
// faction left without land is destroyed, its members go free, as after a conquest.
// --month M: the month count (0 the first month of 997). --turn player: the player's turn is
// the next to run when the save is loaded (it is put first in the turn order); end: the
// month's turns are over and the next step ends the month. --branch-done: those branch
// milestones count as seen. --troops N: every member of the player's faction leads N soldiers
// (a realm that has long been conscripting).
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include "campaign/campaign.h"
#include "campaign/save_file.h"
#include "core/random.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "story_save: %s\n", why.c_str());
    return 2;
}

bool Number(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (!text[0] || *end || n < low || n > high) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: story_save FILE --player F [options]");
    std::string file = argv[1];
    int player = -1, countries = 0, month = 0, troops = -1;
    std::string turn = "player", branches;
    for (int i = 2; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) return Fail(option + " needs a value");
        const char* value = argv[++i];
        bool ok = true;
        if (option == "--player")
            ok = Number(value, 0, 39, player);
        else if (option == "--countries")
            ok = Number(value, 0, 40, countries);
        else if (option == "--month")
            ok = Number(value, 0, 239, month);
        else if (option == "--turn")
            turn = value, ok = turn == "player" || turn == "end";
        else if (option == "--troops")
            ok = Number(value, 0, 1000, troops);
        else if (option == "--branch-done")
            branches = value;
        else
            return Fail("unknown option " + option);
        if (!ok) return Fail(option + " " + value + ": out of range");
    }
    if (player < 0) return Fail("--player is needed");

    // The same save every time: the rules' draws mix in the clock, so both are fixed.
    valdane::CFixedClock clock(0);
    valdane::CRandomScope random(1, &clock);
    valdane::CGameMain game;
    game.InitCampaign();
    game.ChooseFaction(player);
    valdane::CCampaign campaign(game);
    for (int id = 0; id < 40 && game.m_CountryList.CountOwned(game.PlayerArmy()) < countries;
         ++id) {
        valdane::CCountry* c = game.GetCountry(id);
        if (!c || c->m_Owner == player) continue;
        valdane::CArmy* former = game.GetArmy(c->m_Owner);
        c->m_Owner = player;
        if (former && game.m_CountryList.CountOwned(former) == 0) campaign.DestroyArmy(former);
    }
    game.m_MonthCount = month;
    if (troops >= 0)
        for (int id : game.PlayerArmy()->m_Members)
            if (valdane::CWarrior* w = game.GetWarrior(id)) w->m_Soldiers = troops;
    std::stringstream list(branches);
    for (std::string b; std::getline(list, b, ',');) {
        int n = 0;
        if (!Number(b.c_str(), 0, 5, n)) return Fail("--branch-done " + b + ": not 0..5");
        game.m_BranchDone[n] = 1;
    }
    if (turn == "player") {
        // The player first; the save keeps the turn that runs as the one before the index.
        for (int& f : game.m_TurnOrder)
            if (f == player) std::swap(f, game.m_TurnOrder[0]);
        game.m_TurnIndex = 1;
    } else {
        game.m_TurnIndex = valdane::CGameMain::kTurns + 1;
    }
    std::string why;
    if (!valdane::CSaveFile::SaveToFile(game, file, &why)) return Fail(file + ": " + why);
    return 0;
}
