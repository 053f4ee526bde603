#pragma once
// The program's one movie player. A movie file (whatever FFmpeg can read) is opened, then
// played into a rectangle of the window, above the game's own picture, scaled to that
// rectangle, with its sound through the mixer at the process-wide volume (SetSoundVolume).
// The scene that started it polls it on its timer: it ends when it is no longer running or
// its position has reached its duration. A missing or unplayable file leaves the player
// released, which callers treat as a movie that ended at once.
//
// States: 0 none, 1 opened (stopped), 2 paused (never entered), 3 running. A movie that
// plays to its end stops by itself (state 1).
#include <string_view>

#include "core/geometry.h"

namespace valdane {

class CMainWnd;

void ResetMovie();
void OpenMovie(std::string_view path);
bool MovieOpened();   // state 1 or 2
bool MovieRunning();  // state 3
bool MovieActive();   // state 2 or 3
int MovieState();
void GetMovieDuration(double* seconds);
void GetMoviePosition(double* seconds);
bool GetMovieSize(int* width, int* height);
void PlayMovie(CMainWnd* wnd, CRect rect);
void ShowMovie(int visible);
void StopMovie();
void ReleaseMovie();

}  // namespace valdane
