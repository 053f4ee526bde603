// The one file that needs SDL.h: SDL_Init and friends are declared nowhere else.
#include "platform/sdl_system.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>

namespace valdane {

namespace {
volatile std::sig_atomic_t g_Terminate = 0;
void OnTerminate(int) { g_Terminate = 1; }
}  // namespace

void ConfigureSdl(bool headless) {
    if (headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Our own handler turns the signals into a close of the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Nearest-pixel scaling: the 640 x 480 picture stays crisp at any size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A double click is two clicks close together, as on the desktop the game was made for.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

bool StartSdlSubsystem(unsigned subsystem) {
    Uint32 flags = 0;
    if (subsystem & kSdlVideo) flags |= SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (subsystem & kSdlAudio) flags |= SDL_INIT_AUDIO;
    return SDL_InitSubSystem(flags) == 0;
}

void StopSdlSubsystem(unsigned subsystem) {
    Uint32 flags = 0;
    if (subsystem & kSdlVideo) flags |= SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (subsystem & kSdlAudio) flags |= SDL_INIT_AUDIO;
    SDL_QuitSubSystem(flags);
}

void ShutdownSdl() { SDL_Quit(); }

std::string VideoDriverName() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::string LastSdlError() { return SDL_GetError(); }

bool IsInvisibleVideoDriver(const std::string& name) {
    return name == "dummy" || name == "offscreen" || name == "evdev";
}

void InstallTerminationHandler() {
    struct sigaction sa {};
    sa.sa_handler = OnTerminate;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // Started with nohup, a closed terminal is meant to leave the game running.
    struct sigaction previous {};
    if (sigaction(SIGHUP, nullptr, &previous) != 0 || previous.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &sa, nullptr);
}

bool TerminationRequested() { return g_Terminate != 0; }

}  // namespace valdane
