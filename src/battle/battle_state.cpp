/*
 * Supplies the label for a side's formation, the wrapped background offset and the dragon's screen
 * positions. The breath corner builds on the picture corner and that on the centre, so all three
 * follow camera and unit together.
 */
#include "battle/battle_state.h"

#include "core/big5_literal.h"

namespace valdane {

std::string_view FormationLabel(Tactic tactic, int formation, int troop) {
    if (tactic != Tactic::Attack && tactic != Tactic::Defence) return {};
    if (formation < 1 || formation > 4) return {};
    static constexpr std::string_view kAttack[] = {"密集突破"_b5, "包圍突破"_b5, "中央突破"_b5,
                                                   "三方不敗"_b5};
    static constexpr std::string_view kDefence[] = {"密集防禦"_b5, "包圍防禦"_b5, "中央防禦"_b5,
                                                    "波狀防壁"_b5};
    static constexpr std::string_view kSmall[] = {"　專攻　"_b5, "　攻守　"_b5, "　專守　"_b5,
                                                  "背水一戰"_b5};
    size_t i = static_cast<size_t>(formation - 1);
    // Up to 100 troops, both tactics share one set of names; the tactic matters only from 101.
    if (troop <= 100) return kSmall[i];
    return tactic == Tactic::Attack ? kAttack[i] : kDefence[i];
}

void BattleState::MoveTiles(int dx, int dy) {
    // Wrapping works both ways: 60 + 10 gives 6, and 0 - 1 gives 63.
    m_TileOffset.x = WrapTile(m_TileOffset.x + dx);
    m_TileOffset.y = WrapTile(m_TileOffset.y + dy);
}

CPoint BattleState::DragonCentre() const {
    const BattleUnit& d = Dragon();
    return {320 - m_Camera.x + d.x, 240 - m_Camera.y + d.y};
}

CPoint BattleState::DragonTopLeft() const {
    CPoint c = DragonCentre();
    return {c.x - kDragonFrameWidth / 2, c.y - kDragonFrameHeight / 2};
}

CPoint BattleState::BreathTopLeft() const {
    static constexpr CPoint kOffsets[6] = {{166, 48}, {148, 100}, {170, 50},
                                           {228, 50}, {134, 44},  {206, 78}};
    // An unknown kind uses the first offset, keeping the index within the table.
    int kind = m_DragonKind >= 1 && m_DragonKind <= 6 ? m_DragonKind : 1;
    CPoint tl = DragonTopLeft();
    CPoint o = kOffsets[kind - 1];
    // With kind 1 and the centre at (320, 240), the picture starts at (160, 120) and the breath at
    // (326, 168).
    return {tl.x + o.x, tl.y + o.y};
}

}  // namespace valdane
