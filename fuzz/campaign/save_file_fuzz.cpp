// Save files from outside: every input is given to the loader and the header reader twice,
// once as it is and once as a list of edits to a real save (so the fuzzer also reaches the
// checks behind the header). A file must either load completely or leave the campaign
// exactly as it was; one that loads must keep the campaign's promises and save and load again
// to the same campaign.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "campaign/game_main.h"
#include "campaign/invariants.h"
#include "campaign/save_file.h"
#include "core/random.h"

using valdane::CFileInfo;
using valdane::CGameMain;
using valdane::CSaveFile;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One campaign for the whole run, initialised once; a successful load changes it, and the
// next inputs are loaded over whatever it then holds, as the game itself would.
struct CFuzzState {
    CGameMain game;
    Bytes real;  // a save of a campaign in progress

    CFuzzState() {
        valdane::CFixedClock clock(1);
        valdane::CRandomScope scope(1, &clock);
        game.InitCampaign();
        game.ChooseFaction(4);
        game.m_MonthCount = 30;
        game.m_TurnIndex = 6;
        game.m_Agent = game.GetWarrior(12);
        game.m_TargetCountry = game.GetCountry(9);
        game.m_FoundWarrior = game.GetWarrior(180);
        game.m_ScriptSeen[17] = 1;
        real = CSaveFile::Store(game);
    }
};

CFuzzState& State() {
    static CFuzzState state;
    return state;
}

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// The full comparisons store the whole campaign, which costs more than a load; they run on
// every 16th input.
bool Sampled() {
    static unsigned count = 0;
    return count++ % 16 == 0;
}

void Feed(CGameMain& game, std::span<const std::uint8_t> file) {
    const bool sampled = Sampled();
    const Bytes before = sampled ? CSaveFile::Store(game) : Bytes();
    const int turnIndex = game.m_TurnIndex;
    CFileInfo info;
    const bool header = CSaveFile::ReadHeader(file, info);
    game.m_FromLoad = 0;
    if (!CSaveFile::Restore(game, file)) {
        // Only a completed load touches the campaign, and it ends by setting m_FromLoad.
        Require(game.m_FromLoad == 0 && game.m_TurnIndex == turnIndex);
        if (sampled) Require(CSaveFile::Store(game) == before);
        return;
    }
    Require(header && game.m_FromLoad == 1);
    // What loads is a campaign the rules could have played to.
    Require(valdane::CheckCampaignInvariants(game, false).empty());
    if (!sampled) return;
    // The resumed turn moves the index on again before the next save, as on the map.
    game.m_TurnIndex += 1;
    const Bytes again = CSaveFile::Store(game);
    Require(CSaveFile::Restore(game, again));
    game.m_TurnIndex += 1;
    Require(CSaveFile::Store(game) == again);
}

// Edits of five bytes each: a 24-bit position, an operation and a value.
Bytes Edited(const Bytes& real, const std::uint8_t* data, size_t size) {
    Bytes file = real;
    for (size_t i = 0; i + 5 <= size; i += 5) {
        size_t pos = data[i] | (data[i + 1] << 8) | (size_t{data[i + 2]} << 16);
        std::uint8_t value = data[i + 4];
        switch (data[i + 3] % 4) {
            case 0:
                if (!file.empty()) file[pos % file.size()] = value;
                break;
            case 1:
                file.insert(file.begin() + static_cast<long>(pos % (file.size() + 1)), value);
                break;
            case 2:
                if (!file.empty()) file.erase(file.begin() + static_cast<long>(pos % file.size()));
                break;
            default:
                file.resize(pos % (file.size() + 1));
                break;
        }
    }
    return file;
}

}  // namespace

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    CFuzzState& s = State();
    Feed(s.game, std::span<const std::uint8_t>(data, size));
    Feed(s.game, Edited(s.real, data, size));
    return 0;
}
