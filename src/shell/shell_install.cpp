/*
 * Registers the factory that builds the title, so other screens need not know CTitleScene.
 */
#include "shell/shell_install.h"

#include "present/shell_scenes.h"
#include "shell/title_scene.h"

namespace valdane {

std::unique_ptr<CScene> NewTitleScene(CMainWnd* wnd) { return std::make_unique<CTitleScene>(wnd); }

void InstallShellScenes() { SetTitleSceneFactory(NewTitleScene); }

}  // namespace valdane
