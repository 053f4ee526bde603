#pragma once
// The front door's scene, made by whoever installs it: the ending, the options and the load
// screens all go back to the title. Until a title is installed, a new base scene stands in.
#include <functional>
#include <memory>

namespace valdane {

class CMainWnd;
class CScene;

using CTitleSceneFactory = std::function<std::unique_ptr<CScene>(CMainWnd*)>;
void SetTitleSceneFactory(CTitleSceneFactory factory);
std::unique_ptr<CScene> MakeTitleScene(CMainWnd* wnd);

}  // namespace valdane
