#pragma once
// CGameApp: the program. Start-up resolves the data folders from the settings file, loads
// the picture catalogue and the pack directories, opens the window, loads the campaign
// data, starts sound and installs the first scene; then the message loop runs until the
// window is closed; the exit releases everything in order.
//
// Command line: --windowed, --scale N (a window N times 640 x 480), --scaling auto|whole|fit
// (how the picture fills the screen; also the setting "Scaling"), --headless (SDL's dummy
// video and audio: tests and tools), --screenshot FILE (the last picture shown is written as
// a 640 x 480 PNG when the program ends, whatever ended it), --catalogue FILE (a picture
// catalogue table in place of the program's own), --new FACTION and --load SLOT (start on
// the strategy map: app/map_launch.h), --script FAMILY NUMBER [FACTION] (one story script in a
// new campaign, then the program quits: script/script_scene_install.h). Alt+Enter switches
// full screen.
//
// Replays and tests: --rand-state S (the generator's starting state, 1 by default), --clock
// fixed|real (fixed: the game's clock moves on only while the program waits, so a run is the
// same on every machine), --input FILE (an input script played in place of the player, see
// app/input_script.h), --record FILE (the player's input written as such a script), and
// --war PLAYER ENEMY COUNTRY [--defend] [--kind field|castle|dragon] (a new campaign that
// starts in a war, see app/war_launch.h). With any of these but --rand-state, every scene
// change and every drawn dialog's result is printed on standard output ("scene CWarScene",
// "dialog CSelectWarriorDlg 1"). --check-months checks the campaign's promises at every
// change of month, prints "month 997-05 time T" (T the game's clock) for each month it
// checked and ends the program with the broken promise on standard error and exit code 5
// (app/month_check.h).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data_folders.h"
#include "app/input_driver.h"
#include "app/input_script.h"
#include "app/map_launch.h"
#include "app/month_check.h"
#include "app/war_launch.h"
#include "campaign/game_main.h"
#include "platform/display.h"
#include "platform/message_queue.h"
#include "present/image_catalog.h"
#include "script/script_scene_install.h"

namespace valdane {

class CMainWnd;
class CScene;
class ISceneObserver;
class CSdlWindow;
class IDisplay;

struct CLaunchOptions {
    bool windowed = false;
    int scale = 0;
    std::optional<EScaling> scaling;  // none: the settings file's "Scaling", else auto
    bool headless = false;
    std::string screenshot;
    std::string catalogue;
    std::uint32_t randState = 1;
    bool fixedClock = false;
    std::optional<CInputScript> input;  // read and checked before the program starts
    std::string record;
    std::optional<CWarLaunch> war;
    bool trace = false;       // print scene changes and dialog results
    std::string commandLine;  // for the recording's first line
    CMapLaunch map;           // --new FACTION, --load SLOT
    bool summary = false;     // print the campaign's summary when the program ends
    // --script FAMILY NUMBER [FACTION]
    std::optional<CScriptLaunch> script;
    // Check the campaign's promises at every change of month.
    bool checkMonths = false;
};

// The exit code of a run that --check-months ended on a broken promise.
inline constexpr int kExitBrokenPromise = 5;

// Why a screenshot could not be written to path (its folder missing or read-only, a folder
// of that name), empty when it can.
std::string ScreenshotPathProblem(const std::string& path);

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
    bool Driven() const {
        return m_Options.fixedClock || m_Options.input || !m_Options.record.empty();
    }
    // The war is over: its outcome printed, the program ends.
    std::unique_ptr<CScene> EndOfWar(CMainWnd* wnd);
    // The settings file's choice of scaling ("Scaling" in the Valdane section).
    EScaling SettingsScaling() const;
    void WriteScreenshot();
    // --check-months: a look at the campaign's month; a broken promise ends the program.
    void CheckMonth();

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
    CDrivenClock m_Clock;
    CInputRecorder m_Recorder;
    std::unique_ptr<CInputDriver> m_Driver;
    std::unique_ptr<ISceneObserver> m_Trace;
    std::optional<int> m_WarExit;  // set when the war returned to the map
    std::unique_ptr<CMonthCheck> m_MonthCheck;
    bool m_PromiseBroken = false;
    bool m_Exited = false;
};

}  // namespace valdane
