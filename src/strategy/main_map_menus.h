#pragma once
// The player's command menus: the five month menus and the trade and conspiracy sub-menus,
// with their ids, labels, help lines and speaker.
#include "campaign/game_main.h"

namespace valdane {

// Menu kinds.
inline constexpr int kTaxMenu = 1000;
inline constexpr int kDiplomacyMenu = 2000;
inline constexpr int kStrategyMenu = 3000;
inline constexpr int kBattleMenu = 4000;
inline constexpr int kPersonnelMenu = 5000;
inline constexpr int kTradeMenu = 201;
inline constexpr int kConspiracyMenu = 223;
// The "結束" item of every month menu.
inline constexpr int kEndCommands = 251;

// The faction's strategist when he exists, else its ruler.
CWarrior* Advisor(CGameMain& game, const CArmy* army);

// The situation table of a month menu's help lines (0 tax, 4 diplomacy, 3 strategy, 2 battle,
// 1 personnel); -1 for another kind.
int MenuSituation(int kind);

// Empties the menu and fills it with the items of kind (the advisor, or for the trade menu
// the merchant, as speaker; hover 0). False, with the menu empty, for an unknown kind.
bool BuildMonthMenu(CGameMain& game, CFrameMessage& menu, int kind);

// The kind of the current month's menu (1000 .. 5000), 0 for a month of no kind.
int MonthMenuKind(const CGameMain& game);

}  // namespace valdane
