#pragma once
// Persuasion pairs: a recruitment that plays a story script of its own.
#include <vector>

#include "data/data_context.h"

namespace valdane {

struct CPersuade {
    std::int32_t m_Persuader = 999;
    std::int32_t m_Persuaded = 999;
    std::int32_t m_Script = 999;
};

class CPersuadeList {
  public:
    void Load(const CDataContext& ctx);
    void Release() { m_Records.clear(); }
    // The script of the first pair that matches, -1 if none.
    int ScriptFor(int persuader, int persuaded) const;

    const std::vector<CPersuade>& Records() const { return m_Records; }

  private:
    std::vector<CPersuade> m_Records;
};

}  // namespace valdane
