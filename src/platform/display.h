#pragma once
// The visible screen as the game's drawing code sees it: a 640 x 480 picture in the 16-bit
// 5-6-5 format that rectangles of the back buffer are copied to, a layer above it for the
// movie being played, and the passing of time during transitions. The SDL window is one; a
// display kept in memory serves tests and tools that run without a window.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/geometry.h"

namespace valdane {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// How the 640 x 480 picture fills a larger screen, always keeping its proportions, with
// black borders, nearest pixel:
//   whole  by whole steps only (the largest that fits; 1 keeps 640 x 480),
//   fit    as large as the screen allows, in steps of any size,
//   auto   whole steps when a step of 2 or more fits, else as large as the screen allows
//          (a 1366 x 768 screen shows 1024 x 768 instead of 640 x 480).
enum class EScaling { Auto, Whole, Fit };
// "auto", "whole", "fit" in any case; nothing for another word.
std::optional<EScaling> ParseScaling(std::string_view word);
// The whole step the picture is shown at on a screen (or window) of width x height, or 0
// when it is fitted to the screen instead.
int WholeSteps(EScaling scaling, int width, int height);
// The size of the picture on that screen.
struct CPictureSize {
    int width;
    int height;
};
CPictureSize ScaledPictureSize(EScaling scaling, int width, int height);

class IDisplay {
  public:
    virtual ~IDisplay() = default;
    // Copies rect (clipped to 640 x 480) of a 640 x 480 picture whose rows are pitch pixels
    // apart to the screen and shows it.
    virtual void Show(const std::uint16_t* pixels, int pitch, CRect rect) = 0;
    // What the screen shows now, without the movie layer (640 x 480, rows of 640).
    virtual const std::uint16_t* ScreenPixels() const = 0;
    // The movie layer: a w x h picture shown at dest above the screen until hidden.
    virtual void ShowOverlay(const std::uint16_t* pixels, int w, int h, CRect dest) = 0;
    virtual void HideOverlay() = 0;
    // Lets ms milliseconds pass; input that arrives meanwhile is queued with its time.
    virtual void Wait(std::uint32_t ms) = 0;
    // Mouse capture: while on, moves and releases outside the picture still arrive.
    virtual void SetCapture(bool /*on*/) {}
    // The mouse position in picture coordinates.
    virtual CPoint CursorPos() const { return {}; }

    // The screen with the movie layer on top (what a screenshot shows).
    std::vector<std::uint16_t> Composite() const;

  protected:
    // The movie layer as last shown (kept by the implementations for Composite).
    std::vector<std::uint16_t> m_Overlay;
    int m_OverlayW = 0, m_OverlayH = 0;
    CRect m_OverlayDest;
    bool m_OverlayVisible = false;
};

// A screen in memory; Wait sleeps. Counts what it was shown.
class CMemoryDisplay : public IDisplay {
  public:
    CMemoryDisplay();
    void Show(const std::uint16_t* pixels, int pitch, CRect rect) override;
    const std::uint16_t* ScreenPixels() const override { return m_Screen.data(); }
    void ShowOverlay(const std::uint16_t* pixels, int w, int h, CRect dest) override;
    void HideOverlay() override { m_OverlayVisible = false; }
    void Wait(std::uint32_t ms) override;

    bool OverlayVisible() const { return m_OverlayVisible; }
    CRect OverlayDest() const { return m_OverlayDest; }
    const std::vector<std::uint16_t>& Overlay() const { return m_Overlay; }
    int ShowCount() const { return m_Shows; }
    CRect LastShown() const { return m_LastShown; }

  protected:
    std::vector<std::uint16_t> m_Screen;
    int m_Shows = 0;
    CRect m_LastShown;
};

// Copies the clipped rect of src (rows of pitch pixels) into a 640 x 480 screen buffer;
// returns the clipped rectangle.
CRect CopyToScreen(std::uint16_t* screen, const std::uint16_t* src, int pitch, CRect rect);

// Writes a 640 x 480 (or any w x h) RGB565 picture as an 8-bit RGB PNG.
bool WritePng565(const char* path, const std::uint16_t* pixels, int w, int h);

}  // namespace valdane
