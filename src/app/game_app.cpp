/*
 * Builds the running game from the launch options, runs its main loop and takes everything down
 * again in an order that respects who points to whom. Run calls InitInstance, hands idle time to
 * OnIdle and chooses the exit code before ExitInstance releases the campaign. Several subsystems
 * hold plain pointers into this object (catalogue, sound switch, clock, queue source), and
 * ExitInstance clears them before it returns. Driven runs put an input driver and a private clock
 * between the window and the game. The screenshot's state is global, because an exit handler has
 * to reach it without the application object.
 */
#include "app/game_app.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/random.h"
#include "data/builtin_tables.h"
#include "platform/audio_mixer.h"
#include "platform/file_system.h"
#include "platform/font.h"
#include "platform/sdl_system.h"
#include "platform/sdl_window.h"
#include "present/main_wnd.h"
#include "present/movie_player.h"
#include "present/sound_player.h"
#include "shell/option_defaults.h"
#include "shell/shell_install.h"
#include "war/war_music.h"
#include "war/war_scenes.h"
#include "war/war_state.h"

namespace valdane {

namespace {

// The screenshot is written on every way out: the normal exit, and std::exit from deep
// inside (the data-folder warning's Cancel).
std::string g_ScreenshotPath;
const IDisplay* g_ScreenshotDisplay = nullptr;
bool g_ScreenshotWritten = false;

void WriteScreenshotNow() {
    if (g_ScreenshotPath.empty() || g_ScreenshotWritten) return;
    // Set before writing, so the exit handler does nothing after ExitInstance has been here, and a
    // failed write is reported once and not tried again.
    g_ScreenshotWritten = true;
    // With no window yet, as when the data-folder warning is cancelled, the picture is this
    // zero-filled one, black at full screen size.
    std::vector<std::uint16_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    if (g_ScreenshotDisplay) picture = g_ScreenshotDisplay->Composite();
    if (!WritePng565(g_ScreenshotPath.c_str(), picture.data(), kScreenWidth, kScreenHeight))
        std::fprintf(stderr, "valdane: cannot write the screenshot %s\n", g_ScreenshotPath.c_str());
}

// Prints the run's scene changes and dialog results on standard output (print), and lets the
// month check look at the campaign at each of them (look).
class CTraceObserver final : public ISceneObserver {
  public:
    // The two parts are independent: a month check without tracing passes print as false, and
    // tracing without a check passes an empty look.
    CTraceObserver(bool print, std::function<void()> look)
        : m_Print(print), m_Look(std::move(look)) {}
    void OnSceneSet(const CScene& scene, int) override {
        if (m_Print) {
            std::printf("scene %s\n", SceneClassName(scene).c_str());
            // Flushed line by line, so that a reader on a pipe sees each event when it happens and
            // keeps the lines if the run dies.
            std::fflush(stdout);
        }
        if (m_Look) m_Look();
    }
    void OnSceneRefused(const CScene& scene) override {
        if (!m_Print) return;
        std::printf("scene %s refused\n", SceneClassName(scene).c_str());
        std::fflush(stdout);
    }
    void OnDialogEnded(const CScene& dialog, int result) override {
        if (m_Print) {
            std::printf("dialog %s %d\n", SceneClassName(dialog).c_str(), result);
            std::fflush(stdout);
        }
        if (m_Look) m_Look();
    }

  private:
    bool m_Print;
    std::function<void()> m_Look;
};

// Where a war started from the command line returns to: the war's last picture stays on the
// screen while the program ends.
class CWarOverScene final : public CScene {
  public:
    using CScene::CScene;
    bool Enter(int, int) override { return true; }
};

}  // namespace

// Returns an empty string when the path looks writable, otherwise the reason as a phrase for an
// error message. It only tests and creates nothing. InitInstance uses it for the recording's path
// too.
std::string ScreenshotPathProblem(const std::string& path) {
    std::filesystem::path file(path);
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "shot.png" has no parent path and belongs to the current folder.
    if (folder.empty()) folder = ".";
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return "it is a folder";
    if (!std::filesystem::is_directory(folder, error))
        return "the folder " + folder.string() + " does not exist";
    // Creating a file needs both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder.string() + " cannot be written";
    // A file that does not exist yet is fine here; only an existing one must be writable.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
        return "the file cannot be written";
    return {};
}

CGameApp::CGameApp(CLaunchOptions options) : m_Options(std::move(options)) {
    m_FullScreen = m_Options.windowed ? 0 : 1;
}

CGameApp::~CGameApp() {
    // Covers an application destroyed without a completed Run; after a normal run the flag is
    // already set.
    if (!m_Exited) ExitInstance();
}

// Needs the paths that ReadPaths has resolved. The table comes from the file named on the command
// line, else from the built-in tables, else it is empty. Only an unreadable named file makes this
// fail; missing pack directories are reported and the game goes on.
bool CGameApp::LoadCatalogue() {
    CDataPaths paths = m_Game.Paths();
    m_Catalog.m_BitmapPath = paths.m_BitmapPath;
    m_Catalog.m_SoundPath = paths.m_SoundPath;
    m_Catalog.m_BgmPath = paths.m_BgmPath;
    m_Catalog.m_MovePath = paths.m_MovePath;
    m_Catalog.m_ScriptPath = paths.m_ScriptPath;
    m_Catalog.m_HistoryPath = paths.m_HistoryPath;
    m_Catalog.m_DataFolder = m_ExeFolder;
    if (!m_Options.catalogue.empty()) {
        auto bytes = ReadDataFile(m_Options.catalogue, kMaxCatalogueSize);
        if (!bytes) {
            std::fprintf(stderr, "valdane: cannot read the catalogue %s\n",
                         m_Options.catalogue.c_str());
            return false;
        }
        m_Catalog.LoadCatalogue(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } else if (auto table = BuiltInTables().Open(kTableImages)) {
        m_Catalog.LoadCatalogue(*table);
    } else {
        m_Catalog.LoadCatalogue({});
    }
    if (!m_Catalog.LoadDirectories())
        std::fprintf(stderr, "valdane: a pack directory (index.dat) is missing in %s or %s\n",
                     m_Catalog.m_BitmapPath.c_str(), m_Catalog.m_ScriptPath.c_str());
    // Shares a pointer to this object's member, which ExitInstance must take back before the
    // object goes.
    SetGameCatalog(&m_Catalog);
    return true;
}

// Each stage relies on the ones before it: settings, folders and catalogue, window, campaign,
// sound, first scene. On false the object may be half built, and Run still calls ExitInstance,
// which copes with the parts that were never made.
bool CGameApp::InitInstance() {
    InstallTerminationHandler();
    // The generator and, for a run that must replay, the game's own clock, before anything
    // draws a number or reads the time.
    GameRandom().SetState(m_Options.randState);
    if (Driven()) {
        // Starting from zero gives two driven runs the same time readings at the start, whatever
        // the machine's clock says.
        m_Clock.Set(0);
        SetGameClock(&m_Clock);
    }
    ConfigureSdl(m_Options.headless);
    // Told now, not after a whole game, that the screenshot cannot be written.
    if (!m_Options.screenshot.empty()) {
        std::string problem = ScreenshotPathProblem(m_Options.screenshot);
        if (!problem.empty()) {
            std::fprintf(stderr, "valdane: cannot write the screenshot %s: %s\n",
                         m_Options.screenshot.c_str(), problem.c_str());
            return false;
        }
    }
    if (!m_Options.record.empty()) {
        std::string problem = ScreenshotPathProblem(m_Options.record);
        // The recorder is opened only when the path passed the test. If opening fails without
        // giving a reason, a general one is filled in, so that the check below still sees the
        // failure.
        if (problem.empty() &&
            !m_Recorder.Open(m_Options.record, m_Options.randState, m_Options.fixedClock,
                             m_Options.commandLine, &problem))
            problem = problem.empty() ? "it cannot be written" : problem;
        if (!problem.empty()) {
            std::fprintf(stderr, "valdane: cannot record the input in %s: %s\n",
                         m_Options.record.c_str(), problem.c_str());
            return false;
        }
    }
    // Message boxes need the video part of SDL before there is a window.
    if (!StartSdlSubsystem(kSdlVideo)) {
        std::fprintf(stderr,
                     "valdane: no display to show the game on (%s); --headless runs it "
                     "without a window\n",
                     LastSdlError().c_str());
        return false;
    }
    // A headless run is expected to show nothing, so the test is skipped for it.
    if (!m_Options.headless && IsInvisibleVideoDriver(VideoDriverName())) {
        // Without a desktop SDL quietly picks a driver that shows nothing.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        std::string why = asked && *asked
                              ? "SDL_VIDEODRIVER=" + std::string(asked) + " shows no window"
                              : "neither DISPLAY nor WAYLAND_DISPLAY is set";
        std::fprintf(stderr,
                     "valdane: no display to show the game on (%s); start it on a "
                     "desktop, or with --headless to run it without a window\n",
                     why.c_str());
        return false;
    }
    g_ScreenshotPath = m_Options.screenshot;
    // Registered before the folders are resolved, since a refusal there leaves through std::exit,
    // which runs this handler but not the destructors of local objects.
    if (!g_ScreenshotPath.empty()) std::atexit(WriteScreenshotNow);

    // 1. The settings file beside the program.
    m_ExeFolder = ExecutableFolder();
    m_Settings = std::make_unique<CIniFile>(SettingsFilePath(m_ExeFolder, ExecutableBaseName()));
    m_Profile = std::make_unique<CSettingsProfile>(*m_Settings);

    // 2. The data folders and the catalogue.
    m_Folders = std::make_unique<CDataFolderResolver>(*m_Settings, m_ExeFolder, AskForDataFolder);
    m_Game.SetDataPathSource(m_Folders.get());
    m_Game.SetProfile(m_Profile.get());
    m_Game.ReadPaths();
    // Cancelled means that at least one path is empty, so nothing after this point could load its
    // data.
    if (m_Folders->Cancelled()) std::exit(1);
    if (!LoadCatalogue()) return false;

    // 3. The window.
    CWindowOptions wo;
    wo.fullScreen = m_FullScreen != 0;
    wo.scale = m_Options.scale;
    // The command line wins over the settings file. The fallback is evaluated in either case, so a
    // bad word in the settings is reported even when the option decides.
    wo.scaling = m_Options.scaling.value_or(SettingsScaling());
    m_Window = CSdlWindow::Create(wo);
    if (!m_Window) return false;
    IDisplay* display = m_Window.get();
    if (Driven()) {
        CInputDriver::COptions driven;
        driven.fixedClock = m_Options.fixedClock;
        driven.script = m_Options.input ? &*m_Options.input : nullptr;
        driven.recorder = m_Recorder.IsOpen() ? &m_Recorder : nullptr;
        m_Driver = std::make_unique<CInputDriver>(*m_Window, *m_Window, m_Queue, m_Clock, driven);
        // Input goes from the window into the driver's raw queue, and the game's queue draws on
        // the driver. The main window likewise gets the driver as its display, so both directions
        // pass through it.
        m_Window->AttachQueue(&m_Driver->RawQueue());
        m_Queue.SetSource(m_Driver.get());
        display = m_Driver.get();
    } else {
        m_Window->AttachQueue(&m_Queue);
        m_Queue.SetSource(m_Window.get());
    }
    // The screenshot reads the window itself, in driven runs too, not the driver standing in front
    // of it.
    g_ScreenshotDisplay = m_Window.get();
    m_MainWnd = std::make_unique<CMainWnd>(*display, m_Queue, &m_Game);
    if (m_Options.checkMonths) m_MonthCheck = std::make_unique<CMonthCheck>(m_Game);
    // One observer serves both purposes, so it is also made when only the month check is on; it
    // then prints no scene lines.
    if (m_Options.trace || m_MonthCheck) {
        std::function<void()> look;
        if (m_MonthCheck) look = [this] { CheckMonth(); };
        m_Trace = std::make_unique<CTraceObserver>(m_Options.trace, std::move(look));
        m_MainWnd->SetObserver(m_Trace.get());
    }
    m_MainWnd->m_Width = m_ScreenWidth;
    m_MainWnd->m_Height = m_ScreenHeight;
    if (!m_MainWnd->Create()) return false;
    ResetMovie();

    // 4. The campaign data, with the real pictures.
    m_ImageLoader = std::make_unique<CCatalogImageLoader>(&m_Catalog);
    // Set before InitCampaign, so that the loader is in place while the campaign is being set up.
    m_Game.SetImageLoader(m_ImageLoader.get());
    m_Game.InitCampaign();
    // The options the player chose last time on the options screen.
    ReadOptionDefaults(m_Game);

    // 5. Sound: without a device the game runs on silently.
    OpenAudio();
    // The switch is the campaign's own field, shared by address, so changing the option needs no
    // further call. ExitInstance withdraws the pointer.
    SetSoundSwitch(&m_Game.m_MusicOn);
    LoadSoundBanks(m_Game.Paths().m_SoundPath);

    // 6. The first scene: the title, the war asked for, or the map when the command line
    // asks for it.
    InstallMapScreens();
    InstallShellScenes();
    if (m_Options.war) {
        if (!StartWar(m_Game, *m_Options.war)) {
            // The ids were good in the program's own tables: the campaign did not load whole.
            std::fprintf(stderr,
                         "valdane: --war: %s in the campaign as loaded (are the map's pictures "
                         "in %s?)\n",
                         WarLaunchProblem(m_Game, *m_Options.war).c_str(),
                         m_Game.Paths().m_BitmapPath.c_str());
            return false;
        }
        // When the war asks for the map it gets EndOfWar instead. The lambda holds this object,
        // which is why ExitInstance resets the factory.
        SetMapSceneFactory([this](CMainWnd* wnd) { return EndOfWar(wnd); });
        m_MainWnd->SetScene(MakeWarScene(m_MainWnd.get()), 4, 0);
    } else if (m_Options.script) {
        std::unique_ptr<CScene> script =
            MakeScriptLaunch(m_MainWnd.get(), m_Game, *m_Options.script);
        if (!script) {
            std::fprintf(stderr, "valdane: --script: %s\n",
                         ScriptLaunchProblem(m_Game, *m_Options.script).c_str());
            return false;
        }
        m_MainWnd->SetScene(std::move(script), 4, 0);
    } else {
        bool launchOk = true;
        // A null scene has two meanings: with launchOk still true no map was asked for and the
        // title comes up, with launchOk false the launch failed.
        std::unique_ptr<CScene> first =
            MapLaunchScene(m_Game, m_MainWnd.get(), m_Options.map, launchOk);
        if (!launchOk) return false;
        m_MainWnd->SetScene(first ? std::move(first) : CreateFirstScene(m_MainWnd.get()), 1, 0);
    }

    // 7. Shown once.
    m_MainWnd->Present(nullptr);
    return true;
}

// A missing or empty setting means Auto without a word; an unknown one also gives Auto, but with a
// message naming the file to correct.
EScaling CGameApp::SettingsScaling() const {
    std::string word = m_Settings->GetString(kSettingsSection, "Scaling");
    if (word.empty()) return EScaling::Auto;
    auto scaling = ParseScaling(word);
    if (!scaling)
        std::fprintf(stderr, "valdane: the setting Scaling=%s in %s is not auto, whole or fit\n",
                     word.c_str(), m_Settings->Path().c_str());
    return scaling.value_or(EScaling::Auto);
}

// Runs when the war hands over to the map. It prints the summary, fixes the exit code and posts
// the quit message, then returns a scene that only has to exist until the loop ends.
std::unique_ptr<CScene> CGameApp::EndOfWar(CMainWnd* wnd) {
    std::printf("%s", WarSummary(m_Game, TheWar(), true).c_str());
    std::fflush(stdout);
    // Any value of m_WarWon other than 1 counts as a loss. A set m_WarExit also tells Run that the
    // war reached its end.
    m_WarExit = m_Game.m_WarWon == 1 ? kExitWarWon : kExitWarLost;
    if (wnd) wnd->PostQuitMessage(*m_WarExit);
    return std::make_unique<CWarOverScene>(wnd);
}

void CGameApp::OnIdle() {
    // Looks before the idle work, so that what changed since the last look is reported before the
    // scene moves the campaign on.
    if (m_MonthCheck) CheckMonth();
    if (m_MainWnd && m_MainWnd->IsWindow()) m_MainWnd->OnIdle();
}

// Called from idle time and from the observer at scene changes and dialog ends, so it may run many
// times within a month; Look's changed flag keeps the output to one line per change. The first
// broken promise is reported, asks the game to quit and stops further checks.
void CGameApp::CheckMonth() {
    if (!m_MonthCheck || m_PromiseBroken) return;
    CMonthCheck::CResult r = m_MonthCheck->Look();
    if (!r.changed) return;
    std::printf("month %s time %u\n", r.date.c_str(), static_cast<unsigned>(TickCount()));
    std::fflush(stdout);
    if (r.broken.empty()) return;
    std::fprintf(stderr, "valdane: %s: broken: %s\n", r.date.c_str(), r.broken.c_str());
    m_PromiseBroken = true;
    if (m_MainWnd) m_MainWnd->PostQuitMessage(kExitBrokenPromise);
}

void CGameApp::WriteScreenshot() { WriteScreenshotNow(); }

// Takes the game down, at most once. A second call returns at the flag, so the destructor may
// follow Run. The 0 is no verdict on the run; Run keeps its own code.
int CGameApp::ExitInstance() {
    if (m_Exited) return 0;
    m_Exited = true;
    if (m_Options.war) SetMapSceneFactory({});
    // The closing time is read while a driven run's own clock is still installed; that clock is
    // removed only at the end.
    m_Recorder.Finish(TickCount());
    // The war's music plays on from screen to screen; it goes before the sound device does,
    // or its player would be left holding a mixer that no longer exists.
    StopWarMusic();
    ReleaseSoundBanks();
    ReleaseMovie();
    // Must come before the window is destroyed, as the picture is taken from it.
    WriteScreenshot();
    g_ScreenshotDisplay = nullptr;
    // InitCampaign runs only after the main window has been made, so without one there is no
    // campaign to release.
    if (m_MainWnd) {
        m_Game.ReleaseCampaign();
        m_MainWnd.reset();
    }
    m_Game.SetImageLoader(nullptr);
    SetGameCatalog(nullptr);
    SetSoundSwitch(nullptr);
    CloseAudio();
    // The queue's source is the driver or the window, so it is detached before either goes. The
    // driver was built on the window and is destroyed first.
    m_Queue.SetSource(nullptr);
    m_Driver.reset();
    m_Window.reset();
    CloseGameFonts();
    ShutdownSdl();
    // Only a driven run installed its clock, so only such a run removes it.
    if (Driven()) SetGameClock(nullptr);
    return 0;
}

int CGameApp::Run() {
    if (!InitInstance()) {
        ExitInstance();
        return 1;
    }
    int code = m_MainWnd->Run([this] { OnIdle(); });
    if (m_Options.war) {
        // Empty when the loop ended before the war did, for instance because the window was
        // closed; the summary is then printed here, marked as unfinished.
        if (m_WarExit) {
            code = *m_WarExit;
        } else {
            std::printf("%s", WarSummary(m_Game, TheWar(), false).c_str());
            std::fflush(stdout);
            code = kExitWarUnfinished;
        }
    }
    // Has to be printed before ExitInstance releases the campaign. A war run has printed its own
    // summary already.
    if (m_Options.summary && !m_Options.war) {
        std::printf("%s", CampaignSummary(m_Game).c_str());
        std::fflush(stdout);
    }
    // A broken promise overrides every other result: a lost war with a broken promise ends with
    // kExitBrokenPromise. Failed shots are weaker and only turn a 0 into 1.
    if (m_PromiseBroken) code = kExitBrokenPromise;
    // A picture the script asked for that could not be written is a failed run.
    if (m_Driver && m_Driver->FailedShots() > 0 && code == 0) code = 1;
    ExitInstance();
    return code;
}

}  // namespace valdane
