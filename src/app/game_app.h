#pragma once
// CGameApp: the program. Start-up resolves the data folders from the settings file, loads
// the picture catalogue and the pack directories, opens the window, loads the campaign
// data, starts sound and installs the first scene; then the message loop runs until the
// window is closed; the exit releases everything in order.
//
// Command line: --windowed, --scale N (a window N times 640 x 480), --headless (SDL's dummy
// video and audio: tests and tools), --screenshot FILE (the last picture shown is written as
// a 640 x 480 PNG when the program ends, whatever ended it), --catalogue FILE (a picture
// catalogue table in place of the program's own). Alt+Enter switches full screen.
#include <memory>
#include <string>
#include <vector>

#include "app/data_folders.h"
#include "campaign/game_main.h"
#include "platform/message_queue.h"
#include "present/image_catalog.h"

namespace valdane {

class CMainWnd;
class CScene;
class CSdlWindow;
class IDisplay;

struct CLaunchOptions {
    bool windowed = false;
    int scale = 0;
    bool headless = false;
    std::string screenshot;
    std::string catalogue;
    bool help = false;
    std::string error;  // not empty: the command line was wrong
};

CLaunchOptions ParseLaunchOptions(const std::vector<std::string>& args);
std::string LaunchUsage();

// The scene the program starts with (the title scene once it exists).
std::unique_ptr<CScene> CreateFirstScene(CMainWnd* wnd);

class CGameApp {
  public:
    explicit CGameApp(CLaunchOptions options);
    ~CGameApp();
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // The whole run; the program's exit code.
    int Run();

    bool InitInstance();
    void OnIdle();
    int ExitInstance();

    int m_FullScreen = 1;
    int m_ScreenWidth = 640;
    int m_ScreenHeight = 480;
    CGameMain m_Game;

    CMainWnd* MainWnd() const { return m_MainWnd.get(); }
    CImageCatalog& Catalog() { return m_Catalog; }

  private:
    bool LoadCatalogue();
    void WriteScreenshot();

    CLaunchOptions m_Options;
    std::string m_ExeFolder;
    std::unique_ptr<CIniFile> m_Settings;
    std::unique_ptr<CSettingsProfile> m_Profile;
    std::unique_ptr<CDataFolderResolver> m_Folders;
    CImageCatalog m_Catalog;
    std::unique_ptr<CCatalogImageLoader> m_ImageLoader;
    CMessageQueue m_Queue;
    std::unique_ptr<CSdlWindow> m_Window;
    std::unique_ptr<CMainWnd> m_MainWnd;
    bool m_Exited = false;
};

}  // namespace valdane
