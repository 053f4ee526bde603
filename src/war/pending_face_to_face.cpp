// Until this scene is built, the war goes on to the base scene.
#include "present/scene.h"
#include "war/war_scenes.h"

namespace valdane {

std::unique_ptr<CScene> MakeFaceToFaceScene(CMainWnd* wnd, const CFighterPair&) {
    return std::make_unique<CScene>(wnd);
}

}  // namespace valdane
