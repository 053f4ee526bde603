#include "battle/battle_result.h"

#include <algorithm>
#include <cstdlib>

#include "core/random.h"
#include "data/warrior.h"

namespace valdane {

int MoraleChange(const CBattleResult& result, int side) {
    int own = result.remaining[side], other = result.remaining[1 - side];
    int total = result.remaining[0] + result.remaining[1];
    int balance = total != 0 ? ((own - other) * 20) / total : 0;
    int merit = result.merit[side];
    int sign = merit > 0 ? 1 : merit < 0 ? -1 : 0;
    return std::clamp(balance + sign, -10, 10);
}

CBattleOutcome ApplyBattleResult(const CBattleResult& result, CWarrior* side0, CWarrior* side1) {
    CBattleOutcome out;
    bool field = result.kind == BattleKind::FieldBattle;
    CWarrior* warriors[2] = {side0, side1};
    for (int s = 0; s < 2; ++s) {
        out.moraleChange[s] = field ? MoraleChange(result, s) : 0;
        if (CWarrior* w = warriors[s]) w->m_Morale = std::clamp(w->m_Morale + out.moraleChange[s], 0, 120);
        if (field) {
            int gauge = std::abs(result.remaining[1 - s] - result.remaining[s]) / 20 +
                        (result.tactic[s] == Tactic::Defence ? 4 : 0);
            gauge += Rand() % 5;
            out.gaugeChange[s] = gauge;
        }
        if (CWarrior* w = warriors[s]) w->m_WazaAwake = std::clamp(w->m_WazaAwake + out.gaugeChange[s], 0, 160);
    }
    return out;
}

}  // namespace valdane
