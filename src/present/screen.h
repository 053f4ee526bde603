#pragma once
// The window side of the surfaces: creating and keying surfaces, presenting the back
// buffer, blanking the screen, and the blocking transitions (fades to and from black and
// white, sliding a picture over the screen). Every transition ends by setting the window's
// m_MinMouseTime, so clicks and keys given while it ran are dropped.
#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "present/surface.h"

namespace valdane {

class CMainWnd;

std::unique_ptr<CSurface> CreateSurface(int width, int height);
std::unique_ptr<CSurface> DuplicateSurface(const CSurface& surface);
// The colour key from a colour red + 256 green + 65536 blue; kKeyFromCorner takes the
// pixel at (0, 0) as it is.
inline constexpr std::uint32_t kKeyFromCorner = 0xFFFFFFFFu;
void SetColorKey(CSurface& surface, std::uint32_t rgb);
inline CRect GetSurfaceRect(const CSurface& surface) { return surface.Rect(); }

// dst = src darkened by level/256 of each channel's range (0 copies, 256 gives black).
void SubtractLevel(CSurface& dst, const CSurface& src, CRect dstRect, CRect srcRect, int level);
// Per channel: where a's channel is above b's, max(a - level/256 of the range, b); else b.
// With a white, level 0 gives white and 256 gives b.
void TowardLevel(CSurface& dst, CRect rect, const CSurface& a, const CSurface& b, int level);

// The back buffer to the screen; a black screen (the back buffer is kept).
bool PresentAll(CMainWnd* wnd = nullptr);
bool BlankScreen(CMainWnd* wnd = nullptr);

// Each fade step lasts at least this long (one display frame), so a fade is seen.
inline constexpr std::uint32_t kFadeStepMs = 16;
// A slide shows at most one frame in this time.
inline constexpr std::uint32_t kSlideFrameMs = 20;

// 16 steps of the back buffer darkened toward black: fromBlack 0 fades out, 1 fades in
// (the caller then presents the back buffer, which the fade leaves as it was).
bool FadeScreen(int fromBlack, CMainWnd* wnd = nullptr);
// The same toward white: fromWhite 0 fades to white, 1 fades in from white.
bool FadeWhiteScreen(int fromWhite, CMainWnd* wnd = nullptr);
// Moves a colour-keyed picture over the back buffer from (x0, y0) to (x1, y1), ending with
// the frame that reaches the target; the back buffer ends unchanged. Returns the number of
// frames shown (0 on failure).
int SlideImage(const CSurface& image, int x0, int y0, int x1, int y1, CMainWnd* wnd = nullptr);

}  // namespace valdane
