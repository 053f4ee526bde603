// The game's tables from outside: one table (the first byte picks which) replaced by any
// bytes, or (the first byte's high bit set) the program's own table with the rest of the
// input applied to it as edits, so that the fuzzer also reaches what lies behind the data
// check; the other tables are as the program carries them. Every list loads from them, the
// technique art and the war tables too, and the data check judges them. Tables the check passes
// must carry a campaign: a new one is set up on them and its first months run, the computer rulers'
// turns, their wars and the month's events included.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "campaign/campaign.h"
#include "campaign/data_check.h"
#include "campaign/game_main.h"
#include "core/random.h"
#include "data/builtin_tables.h"
#include "data/table_shapes.h"
#include "data/technique_art.h"
#include "data/war_tables.h"

using namespace valdane;

namespace {

class CFuzzTables final : public ITableSource {
  public:
    CFuzzTables(int id, std::string_view bytes) : m_Id(id), m_Bytes(bytes) {}
    std::optional<std::string_view> Open(int id) const override {
        if (id == m_Id) return m_Bytes;
        return BuiltInTables().Open(id);
    }

  private:
    int m_Id;
    std::string_view m_Bytes;
};

// The scene changes the rules ask for, answered as a headless run answers them.
class CFuzzScreen final : public ICampaignScreen {
  public:
    bool pending = false;
    CSceneRequest request{CSceneRequest::EKind::NewMonthMap};
    void ChangeScene(const CSceneRequest& r) override {
        request = r;
        pending = true;
    }
};

// Five bytes an edit: a 24-bit position (taken modulo the table's size), an operation
// (0 set, 1 insert, 2 erase, 3 cut the table there) and a value.
std::string Edited(std::string table, const std::uint8_t* edits, std::size_t size) {
    for (std::size_t i = 0; i + 5 <= size; i += 5) {
        std::size_t pos =
            edits[i] | (edits[i + 1] << 8) | (static_cast<std::size_t>(edits[i + 2]) << 16);
        char value = static_cast<char>(edits[i + 4]);
        switch (edits[i + 3] % 4) {
            case 0:
                if (!table.empty()) table[pos % table.size()] = value;
                break;
            case 1:
                table.insert(table.begin() + static_cast<std::ptrdiff_t>(pos % (table.size() + 1)),
                             value);
                break;
            case 2:
                if (!table.empty()) table.erase(pos % table.size(), 1);
                break;
            case 3:
                table.resize(pos % (table.size() + 1));
                break;
        }
    }
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const CTableShape& shape = *kParamTables[(data[0] & 0x7F) % std::size(kParamTables)];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 0x80)
        bytes = Edited(std::string(*BuiltInTables().Open(shape.id)), data + 1, size - 1);
    CFuzzTables tables(shape.id, bytes);

    CFixedClock clock(1);
    CRandomScope scope(1, &clock);
    CTechniqueArtTable art;
    art.Load(tables);
    (void)LoadReinforcements(tables);
    (void)LoadEncounters(tables);
    (void)CheckTechniqueArt(tables);

    CGameMain game;
    game.SetTableSource(&tables);
    game.InitCampaign();
    if (!CheckGameData(game, tables).Ok()) return 0;

    // Tables the check lets through: a campaign on them, as the player's first faction.
    game.ChooseFaction(0);
    if (!game.PlayerArmy()) return 0;
    CFuzzScreen screen;
    CCampaign rules(game, &screen);
    rules.SetAutopilot(true);
    rules.OpenMonth();
    int lastMonth = game.m_MonthCount + 3;
    for (int step = 0; step < 400 && game.m_MonthCount < lastMonth; ++step) {
        rules.StepTurn();
        if (!screen.pending) continue;
        screen.pending = false;
        using EKind = CSceneRequest::EKind;
        switch (screen.request.kind) {
            case EKind::GameOver:
            case EKind::Ending:
            case EKind::BranchScene:
                return 0;
            case EKind::SecondYearStep:
                if (rules.SecondYearStep() >= 0) rules.SecondYearStep();
                rules.OpenMonth();
                break;
            case EKind::NewMonthMap:
            case EKind::Script:
                rules.OpenMonth();
                break;
        }
        game.m_NewsQueue.Clear();
    }
    return 0;
}
