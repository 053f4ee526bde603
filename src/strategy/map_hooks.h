#pragma once
// What the map screen hands over to the screens and commands built around it: the player's
// commands, the system menu, the captive handling, and the scenes the map leaves for (story
// scripts, the item scene, the second-year step, the branch episode, the ending). The
// program installs each one once; a hook left empty has a quiet fallback, noted below.
#include <functional>
#include <memory>

namespace valdane {

class CArmy;
class CCountry;
class CMainWnd;
class CMainMapScene;
class CScene;

struct CMapHooks {
    // Fills CGameMain::m_CommandMenu with the menu of a kind (1000..5000 the month menus, 201
    // the trade sub-menu, 223 the conspiracy sub-menu). Empty: the month menus of
    // BuildMonthMenu (main_map_menus.h).
    std::function<void(CMainMapScene&, int kind)> buildMenu;
    // A left click while the command menu is up (phase 2), the menu already visible. Empty:
    // only "結束" is understood (it ends the player's turn), any other item rebuilds the menu.
    std::function<void(CMainMapScene&, int x, int y)> commandClick;
    // The right click's system menu (information, formation, options, load, save, quit).
    // Empty: the right click does nothing.
    std::function<void(CMainMapScene&)> systemMenu;
    // The captives of a faction the player has just destroyed. Empty: the captives go free
    // (their m_Army is already 40).
    std::function<void(CMainMapScene&, CArmy* defeated)> handleCaptives;
    // A story script (family, number) that enters successor when it is over (a new map
    // screen, or for the second-year script a new second-year step). Empty: the successor
    // follows at once.
    std::function<std::unique_ptr<CScene>(CMainWnd*, int family, int number,
                                          std::unique_ptr<CScene> successor)>
        scriptScene;
    // The ending (m_EndingKind says which) and the game over. Empty: the base scene.
    std::function<std::unique_ptr<CScene>(CMainWnd*)> endingScene;
    // The item found in a conquered country's treasury; the scene sets the country's
    // m_Object to 999 and returns to a new map screen with m_FromWar still 1. Empty: the item
    // stays in the treasury and the map reports the war.
    std::function<std::unique_ptr<CScene>(CMainWnd*, CCountry*)> itemScene;
    // The story step at the start of the second year. Empty: MakeSecondYearStep's scene.
    std::function<std::unique_ptr<CScene>(CMainWnd*)> secondYearScene;
    // The branch episode of the player's battle month (m_Branch says which); it returns to a
    // map screen on which the player's turn comes again. Empty: the branch counts as done, the
    // player's turn as taken, and the battle menu opens.
    std::function<std::unique_ptr<CScene>(CMainWnd*)> branchScene;
};

CMapHooks& MapHooks();

}  // namespace valdane

namespace valdane {

// Makes the war return to a new map screen entered after the war (m_FromWar = 1).
void InstallMapSceneFactory();

// The second-year story step: an invisible scene that plays the player's second-year script
// first when there is one (and then comes again), else makes the year's moves and opens the
// month on a new map screen.
std::unique_ptr<CScene> MakeSecondYearStep(CMainWnd* wnd);

// A story script through the hook, else the successor itself.
std::unique_ptr<CScene> MakeScriptScene(CMainWnd* wnd, int family, int number,
                                        std::unique_ptr<CScene> successor);

}  // namespace valdane
