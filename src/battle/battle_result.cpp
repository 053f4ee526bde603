/*
 * Turns a finished battle into morale and technique gauge changes. ApplyBattleResult visits side
 * 0, then side 1, works out both changes and adds them to the warrior's record within its limits;
 * what it returns is the change before those limits.
 */
#include "battle/battle_result.h"

#include <algorithm>
#include <cstdlib>

#include "core/random.h"
#include "data/warrior.h"

namespace valdane {

int MoraleChange(const CBattleResult& result, int side) {
    // In 64 bits, so that no troop count can overflow the formula.
    long long own = result.remaining[side], other = result.remaining[1 - side];
    long long total = own + other;
    // With 260 against 140 troops left: 120 * 20 / 400 = 6, and a negative merit makes it 5.
    long long balance = total != 0 ? ((own - other) * 20) / total : 0;
    int merit = result.merit[side];
    int sign = merit > 0 ? 1 : merit < 0 ? -1 : 0;
    return static_cast<int>(std::clamp<long long>(balance + sign, -10, 10));
}

CBattleOutcome ApplyBattleResult(const CBattleResult& result, CWarrior* side0, CWarrior* side1) {
    CBattleOutcome out;
    bool field = result.kind == BattleKind::FieldBattle;
    CWarrior* warriors[2] = {side0, side1};
    for (int s = 0; s < 2; ++s) {
        out.moraleChange[s] = field ? MoraleChange(result, s) : 0;
        if (CWarrior* w = warriors[s])
            w->m_Morale = static_cast<int>(std::clamp<long long>(
                static_cast<long long>(w->m_Morale) + out.moraleChange[s], 0, 120));
        if (field) {
            // Both sides gain by the same gap: 260 against 140 gives 6, a defender has 10, and the
            // draw below adds 0 to 4.
            long long gauge =
                std::llabs(static_cast<long long>(result.remaining[1 - s]) - result.remaining[s]) /
                    20 +
                (result.tactic[s] == Tactic::Defence ? 4 : 0);
            gauge += Rand() % 5;
            out.gaugeChange[s] = static_cast<int>(std::min<long long>(gauge, 1'000'000'000));
        }
        if (CWarrior* w = warriors[s])
            w->m_WazaAwake = static_cast<int>(std::clamp<long long>(
                static_cast<long long>(w->m_WazaAwake) + out.gaugeChange[s], 0, 160));
    }
    return out;
}

}  // namespace valdane
