#pragma once
// Starting and stopping SDL's parts, the choice of drivers, and the program's answer to
// SIGTERM, SIGINT and SIGHUP (a forced close of the window, so that every exit path shuts
// down in order and the last picture can be saved).
#include <string>

namespace valdane {

enum ESdlSubsystem : unsigned { kSdlVideo = 1, kSdlAudio = 2 };

// headless: SDL's dummy video and audio drivers, whatever the environment says.
// Otherwise the drivers named in SDL_VIDEODRIVER / SDL_AUDIODRIVER, or SDL's choice.
void ConfigureSdl(bool headless);
bool StartSdlSubsystem(unsigned subsystem);
void StopSdlSubsystem(unsigned subsystem);
// Stops everything SDL started (at the very end).
void ShutdownSdl();
// The name of the video driver in use ("x11", "dummy" ...), empty before video started.
std::string VideoDriverName();
std::string LastSdlError();
// A video driver that shows nothing to anyone (what SDL falls back to without a desktop).
bool IsInvisibleVideoDriver(const std::string& name);

// SIGTERM, SIGINT and SIGHUP (the terminal closed) set a flag that the window's event pump
// turns into a forced close. A SIGHUP ignored from the start (nohup) stays ignored.
void InstallTerminationHandler();
bool TerminationRequested();

}  // namespace valdane
