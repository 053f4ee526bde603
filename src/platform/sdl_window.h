#pragma once
// The game's one window on SDL: the 640 x 480 picture shown full screen (the desktop's own
// mode, scaled as the EScaling choice says, black borders, nearest pixel) or in a window of
// a chosen scale; Alt+Enter switches between the two. It turns SDL's input into the window
// messages of the game, with mouse positions in 640 x 480 coordinates and keys as
// virtual-key codes. Every upload also collects the input that arrived, so input given
// during a blocking transition carries a time from within it.
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/message_queue.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace valdane {

struct CWindowOptions {
    bool fullScreen = true;
    // Window size = 640 x 480 times this, at most what the desktop can show; 0: the largest
    // that fits the desktop.
    int scale = 0;
    EScaling scaling = EScaling::Auto;  // how the picture fills the screen (or window)
    std::string title = "Valdane";
};

class CSdlWindow final : public IDisplay, public IEventSource {
  public:
    // Starts SDL video if needed; null (with a message on stderr) when no window can be made.
    static std::unique_ptr<CSdlWindow> Create(const CWindowOptions& options);
    ~CSdlWindow() override;

    // The queue this window's input goes to.
    void AttachQueue(CMessageQueue* queue) { m_Queue = queue; }

    void Show(const std::uint16_t* pixels, int pitch, CRect rect) override;
    const std::uint16_t* ScreenPixels() const override { return m_Screen.data(); }
    void ShowOverlay(const std::uint16_t* pixels, int w, int h, CRect dest) override;
    void HideOverlay() override;
    void Wait(std::uint32_t ms) override;
    void SetCapture(bool on) override;
    CPoint CursorPos() const override;

    void Pump(CMessageQueue& queue) override;
    void WaitForInput(std::uint32_t ms) override;

    void ToggleFullScreen();
    bool IsFullScreen() const { return m_FullScreen; }
    SDL_Window* Handle() const { return m_Window; }

  private:
    CSdlWindow() = default;
    void Render();
    void Translate(const SDL_Event& e, CMessageQueue& queue);
    void ApplyWindowedSize();
    void ApplyScaling();

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Texture = nullptr;
    SDL_Texture* m_OverlayTexture = nullptr;
    int m_OverlayTexW = 0, m_OverlayTexH = 0;
    std::vector<std::uint16_t> m_Screen;
    CMessageQueue* m_Queue = nullptr;
    bool m_FullScreen = true;
    bool m_Unseen = false;  // a video driver without a display (dummy, offscreen)
    int m_Scale = 1;
    EScaling m_Scaling = EScaling::Auto;
    bool m_Captured = false;
    bool m_CloseSent = false;
};

// The window that message boxes are shown over (null when none).
SDL_Window* MessageBoxParent();

}  // namespace valdane
