// The scene the program starts with: the title, with its opening movie and music.
#include "app/game_app.h"
#include "shell/title_scene.h"

namespace valdane {

std::unique_ptr<CScene> CreateFirstScene(CMainWnd* wnd) {
    return std::make_unique<CTitleScene>(wnd);
}

}  // namespace valdane
