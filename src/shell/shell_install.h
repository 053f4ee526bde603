#pragma once
// The front door's part of the program: the title is the screen the program starts on and
// the one the ending, the options and the load screen go back to.
#include <memory>

namespace valdane {

class CMainWnd;
class CScene;

// Makes the title reachable through MakeTitleScene (present/shell_scenes.h).
void InstallShellScenes();
// The title scene of the window.
std::unique_ptr<CScene> NewTitleScene(CMainWnd* wnd);

}  // namespace valdane
