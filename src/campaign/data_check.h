#pragma once
// The data self-check: loads every table and checks its shape and the references between
// tables. Run by the build and by `make play` until the game window exists.
#include <string>
#include <vector>

#include "campaign/game_main.h"

namespace valdane {

struct CDataCheckResult {
    std::vector<std::string> problems;  // UTF-8, one finding each
    std::vector<std::string> summary;   // UTF-8 lines for a person
    bool Ok() const { return problems.empty(); }
};

// Checks the tables of a campaign that InitCampaign has loaded; `tables` gives the raw
// tables for the column counts.
CDataCheckResult CheckGameData(CGameMain& game, const ITableSource& tables);

// The technique art tables on their own: what the loader refuses (a sheet a technique names
// that does not exist, a frame outside its sheet, a frame count outside 1..32, a sound outside
// 1..32), the 64 movies, and that both sides and every copy of a sheet agree.
std::vector<std::string> CheckTechniqueArt(const ITableSource& tables);

}  // namespace valdane
