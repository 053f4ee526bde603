// The scene the program starts with. Until the title screen exists it is the base scene,
// which shows the "construction" picture.
#include "app/game_app.h"
#include "present/scene.h"

namespace valdane {

std::unique_ptr<CScene> CreateFirstScene(CMainWnd* wnd) { return std::make_unique<CScene>(wnd); }

}  // namespace valdane
