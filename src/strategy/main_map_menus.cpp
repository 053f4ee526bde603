/*
 * Fills the single menu structure that the map screen shows, from fixed item lists chosen by menu
 * kind. A month menu has a kind from 1000 to 5000; the two sub-menus use as their kind the id of
 * the item they hang under, 201 and 223. MonthMenuKind supplies the kind, BuildMonthMenu turns it
 * into items, and MenuSituation and Advisor provide the table and the speaker for the help lines.
 */
#include "strategy/main_map_menus.h"

#include <vector>

#include "core/big5_literal.h"

namespace valdane {

// The result can be null: without an army, or when neither id finds a warrior.
CWarrior* Advisor(CGameMain& game, const CArmy* army) {
    if (!army) return nullptr;
    if (CWarrior* s = game.GetWarrior(army->m_Strategist)) return s;
    return game.GetWarrior(army->m_Ruler);
}

// The conspiracy sub-menu has a table too, 5; the trade menu has none.
int MenuSituation(int kind) {
    switch (kind) {
        case kTaxMenu:
            return 0;
        case kDiplomacyMenu:
            return 4;
        case kStrategyMenu:
            return 3;
        case kBattleMenu:
            return 2;
        case kPersonnelMenu:
            return 1;
        case kConspiracyMenu:
            return 5;
        default:
            return -1;
    }
}

int MonthMenuKind(const CGameMain& game) {
    int kind = game.MonthKind();
    // Month kind 3 gives 3000; 0 or 6 lies outside 1..5 and gives 0.
    return kind >= 1 && kind <= 5 ? kind * 1000 : 0;
}

namespace {

struct CItemDef {
    int id;
    std::string_view label;
    int line;  // entry of the menu's situation table, -1: no help
};

}  // namespace

bool BuildMonthMenu(CGameMain& game, CFrameMessage& menu, int kind) {
    // Cleared before the kind is examined, so an unknown kind does not leave the former items
    // behind.
    menu.Clear();
    std::vector<CItemDef> items;
    switch (kind) {
        case kTaxMenu:
            items = {{201, "買賣"_b5, 0}, {202, "徵兵"_b5, 1}, {kEndCommands, "結束"_b5, 2}};
            break;
        case kDiplomacyMenu:
            items = {{221, "同盟"_b5, 0},
                     {222, "遊說"_b5, 1},
                     {223, "謀反"_b5, 20},
                     {kEndCommands, "結束"_b5, 2}};
            break;
        case kStrategyMenu:
            items = {{231, "築城"_b5, 0}, {232, "投資"_b5, 1}, {kEndCommands, "結束"_b5, 2}};
            break;
        case kBattleMenu:
            items = {{211, "攻擊"_b5, 0},
                     {212, "掠奪"_b5, 1},
                     {213, "訓練士兵"_b5, 17},
                     {kEndCommands, "結束"_b5, 2}};
            break;
        case kPersonnelMenu:
            items = {{241, "派任"_b5, 0}, {242, "探索"_b5, 1}, {kEndCommands, "結束"_b5, 2}};
            break;
        case kTradeMenu:
            items = {{302, "賣出"_b5, -1}, {301, "買入"_b5, -1}, {303, "取消"_b5, -1}};
            break;
        case kConspiracyMenu:
            items = {{305, "煽動"_b5, 8},
                     {306, "破壞工作"_b5, 0},
                     {307, "流言"_b5, 4},
                     {308, "取消"_b5, -1}};
            break;
        default:
            return false;
    }
    CWarrior* advisor = Advisor(game, game.PlayerArmy());
    menu.speaker = kind == kTradeMenu ? game.GetWarrior(235) : advisor;
    int situation = MenuSituation(kind);
    for (const CItemDef& item : items) {
        // Help stays empty if the item has no entry (-1) or the menu has no table, as with kind
        // 201.
        std::string help = item.line >= 0 && situation >= 0
                               ? game.SituationLine(advisor, situation, item.line)
                               : std::string();
        menu.AddItem(std::string(item.label), std::move(help), item.id);
    }
    menu.kind = kind;
    menu.hover = 0;
    return true;
}

}  // namespace valdane
