// The scene the program starts with. Until the title screen exists it is the base scene,
// which shows the "construction" picture.
#include "app/game_app.h"
#include "present/scene.h"

namespace valdane {

CScene* CreateFirstScene(CMainWnd* wnd) { return new CScene(wnd); }

}  // namespace valdane
