#pragma once
// The player's commands on the main map: the month menus and their two sub-menus, every
// command's flow of dialogs, pickers, questions and announcements, the system menu of the
// right click and the fate of the captives after a faction was destroyed. The rules the flows
// apply are in commands_rules.h; the flows only ask and show.
namespace valdane {

class CArmy;
class CMainMapScene;

// Installs the commands into the map's hooks (buildMenu, commandClick, systemMenu,
// handleCaptives, itemScene). Called once where the program installs its map screens.
void InstallCommands();

// The menu of a kind into m_CommandMenu (1000..5000, 201 trade, 223 conspiracy).
void BuildCommandMenu(CMainMapScene& map, int kind);
// A left click on the visible command menu: the command of the item hit.
void CommandClick(CMainMapScene& map, int x, int y);
// The right click's system menu.
void SystemMenu(CMainMapScene& map);
// The captives of a destroyed faction (null: only the closing announcement).
void HandleCaptives(CMainMapScene& map, CArmy* defeated);

}  // namespace valdane
