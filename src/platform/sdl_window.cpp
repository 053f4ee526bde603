/*
 * Opens the game window with SDL, keeps the 640 x 480 picture of 16-bit pixels in memory, and
 * turns SDL events into the messages the screens read. Show copies changed pixels into m_Screen,
 * uploads that part to a streaming texture and redraws; Render puts the picture and any overlay on
 * the window. Input runs the other way: Pump and WaitForInput take events from SDL, and Translate
 * posts them to the message queue. Show and Wait also pump, so input is collected during loops
 * that only draw or pause. Both paths rely on the renderer's logical size, which Create sets
 * before the first drawing.
 */
#include "platform/sdl_window.h"

#include <SDL_error.h>
#include <SDL_events.h>
#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <SDL_render.h>
#include <SDL_timer.h>
#include <SDL_video.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/random.h"
#include "platform/sdl_system.h"

namespace valdane {

namespace {

// Borrowed, not owned: set as the last step of Create and cleared by the destructor of the window
// it points to.
SDL_Window* g_Parent = nullptr;

// Virtual-key code of an SDL key, 0 for keys the game does not know.
unsigned VirtualKey(SDL_Keycode k) {
    // Letter keys have lower-case codes in SDL, while the screens compare with upper-case ASCII:
    // SDLK_d is 3 past SDLK_a and gives 'D'.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<unsigned>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<unsigned>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + static_cast<unsigned>(k - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and then 0, so 0 cannot join this range and has its own case
    // below. Keypad 7 gives 0x60 + 1 + 6 = 0x67.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + static_cast<unsigned>(k - SDLK_KP_1);
    switch (k) {
        case SDLK_KP_0:
            return VK_NUMPAD0;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_PAUSE:
            return VK_PAUSE;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_KP_MULTIPLY:
            return VK_MULTIPLY;
        case SDLK_KP_PLUS:
            return VK_ADD;
        case SDLK_KP_MINUS:
            return VK_SUBTRACT;
        case SDLK_KP_PERIOD:
            return VK_DECIMAL;
        case SDLK_KP_DIVIDE:
            return VK_DIVIDE;
        default:
            // Translate drops a key press whose code is 0, so a key must be listed here before a
            // screen can see it.
            return 0;
    }
}

// The right and bottom limits are exclusive: (639, 479) is inside, (640, 479) is not.
bool InPicture(int x, int y) { return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight; }

}  // namespace

// Null until a window has been created completely, and again once it is destroyed; the caller must
// not destroy the result.
SDL_Window* MessageBoxParent() { return g_Parent; }

// Returns null after a message on the error output if a step fails. The half-built object is then
// destroyed by its unique_ptr, which works because the destructor tests each handle before freeing
// it.
std::unique_ptr<CSdlWindow> CSdlWindow::Create(const CWindowOptions& options) {
    if (!StartSdlSubsystem(kSdlVideo)) {
        std::fprintf(stderr, "valdane: no display (%s)\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<CSdlWindow> w(new CSdlWindow());
    // The picture starts black at its full size, so the first texture upload below has a whole
    // frame to read.
    w->m_Screen.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    w->m_FullScreen = options.fullScreen;
    w->m_Scaling = options.scaling;
    // The largest whole scale whose window, with its frame, fits the usable part of the
    // desktop.
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    // On failure the rectangle is set again, since the call may have touched it. The sum below
    // then gives 624 / 640 = 0, which the clamp raises to 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth, kScreenHeight};
    // 16 and 64 pixels are set aside for the frame, and the division rounds down. A usable area of
    // 1920 x 1040 gives min(1904 / 640, 976 / 480) = min(2, 2) = 2.
    int fits =
        std::clamp(std::min((usable.w - 16) / kScreenWidth, (usable.h - 64) / kScreenHeight), 1, 8);
    // A scale of 0 or less asks for the largest that fits.
    int scale = options.scale <= 0 ? fits : std::clamp(options.scale, 1, 8);
    if (scale > fits) {
        std::fprintf(stderr,
                     "valdane: a window %d times 640 x 480 does not fit the desktop (%d x %d); "
                     "using %d\n",
                     scale, usable.w, usable.h, fits);
        scale = fits;
    }
    // Kept in full screen too, because ApplyWindowedSize needs it when the player switches back to
    // a window.
    w->m_Scale = scale;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = kScreenWidth * w->m_Scale, height = kScreenHeight * w->m_Scale;
    if (w->m_FullScreen) {
        // The desktop's own mode, the window covering it (also where no window manager
        // would make it full screen).
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_DisplayMode desktop{};
        // If the desktop mode is unknown, the window keeps its scaled size and centred position,
        // and the full-screen flag alone has to enlarge it.
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            x = y = 0;
            width = desktop.w;
            height = desktop.h;
        }
    }
    w->m_Window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!w->m_Window) {
        std::fprintf(stderr, "valdane: cannot open the window (%s)\n", SDL_GetError());
        return nullptr;
    }
    w->m_Renderer = SDL_CreateRenderer(w->m_Window, -1, SDL_RENDERER_ACCELERATED);
    if (!w->m_Renderer) w->m_Renderer = SDL_CreateRenderer(w->m_Window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->m_Renderer) {
        std::fprintf(stderr, "valdane: cannot draw in the window (%s)\n", SDL_GetError());
        return nullptr;
    }
    // From here on drawing uses 640 x 480 coordinates, and SDL converts the mouse events as well.
    // Translate relies on that when it takes their x and y unchanged.
    SDL_RenderSetLogicalSize(w->m_Renderer, kScreenWidth, kScreenHeight);
    // Without a real display nobody sees the window: the picture is kept in memory only (for
    // screenshots), which spares a headless run the renderer's work on every frame.
    const char* driver = SDL_GetCurrentVideoDriver();
    // Must be set before the first Render, which tests it.
    w->m_Unseen =
        driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen");
    w->ApplyScaling();
    // The format matches the 16-bit pixels of m_Screen, so uploads need no conversion; a row is
    // 640 * 2 = 1280 bytes.
    w->m_Texture = SDL_CreateTexture(w->m_Renderer, SDL_PIXELFORMAT_RGB565,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (!w->m_Texture) {
        std::fprintf(stderr, "valdane: cannot make the screen picture (%s)\n", SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(w->m_Texture, nullptr, w->m_Screen.data(), kScreenWidth * 2);
    w->Render();
    // Published only now that nothing can fail any more, so a message box never gets a half-built
    // window as its parent.
    g_Parent = w->m_Window;
    return w;
}

// The order matters: textures belong to the renderer and the renderer to the window, so each goes
// before its owner.
CSdlWindow::~CSdlWindow() {
    if (g_Parent == m_Window) g_Parent = nullptr;
    if (m_Captured) SDL_CaptureMouse(SDL_FALSE);
    if (m_OverlayTexture) SDL_DestroyTexture(m_OverlayTexture);
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
}

// Depends on the output size in pixels, so it has to run again after each change of size. If the
// size cannot be read, the previous setting stays.
void CSdlWindow::ApplyScaling() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_Renderer, &width, &height) != 0) return;
    // With a logical size SDL keeps the proportions and the borders; it only needs to know
    // whether to stop at a whole step.
    bool whole = WholeSteps(m_Scaling, width, height) > 0;
    SDL_RenderSetIntegerScale(m_Renderer, whole ? SDL_TRUE : SDL_FALSE);
}

// Draws the whole frame each time, because the back buffer's contents cannot be relied on after a
// present. The black clear also paints the borders around the picture.
void CSdlWindow::Render() {
    if (m_Unseen) return;
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
    SDL_RenderCopy(m_Renderer, m_Texture, nullptr, nullptr);
    // Drawn after the picture so that it lies on top; m_OverlayDest is in 640 x 480 coordinates.
    if (m_OverlayVisible && m_OverlayTexture) {
        SDL_Rect d{m_OverlayDest.left, m_OverlayDest.top, m_OverlayDest.Width(),
                   m_OverlayDest.Height()};
        SDL_RenderCopy(m_Renderer, m_OverlayTexture, nullptr, &d);
    }
    SDL_RenderPresent(m_Renderer);
}

// Only the rectangle returned by CopyToScreen is uploaded. The upload starts at its first pixel
// but steps by full screen rows: left 10, top 20 starts 20 * 640 + 10 = 12810 pixels in. An empty
// rectangle draws nothing, yet the events are still pumped.
void CSdlWindow::Show(const std::uint16_t* pixels, int pitch, CRect rect) {
    CRect r = CopyToScreen(m_Screen.data(), pixels, pitch, rect);
    if (!r.IsEmpty() && !m_Unseen) {
        SDL_Rect sr{r.left, r.top, r.Width(), r.Height()};
        SDL_UpdateTexture(m_Texture, &sr,
                          m_Screen.data() + static_cast<size_t>(r.top) * kScreenWidth + r.left,
                          kScreenWidth * 2);
        Render();
    }
    if (m_Queue) Pump(*m_Queue);
}

// The pixels must be packed without gaps, w * 2 bytes to a row. They are copied, so the caller's
// buffer is needed only during the call.
void CSdlWindow::ShowOverlay(const std::uint16_t* pixels, int w, int h, CRect dest) {
    if (w <= 0 || h <= 0) return;
    // The texture is reused while the size stays the same, which spares a new one for every frame.
    if (!m_OverlayTexture || m_OverlayTexW != w || m_OverlayTexH != h) {
        if (m_OverlayTexture) SDL_DestroyTexture(m_OverlayTexture);
        m_OverlayTexture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGB565,
                                             SDL_TEXTUREACCESS_STREAMING, w, h);
        m_OverlayTexW = w;
        m_OverlayTexH = h;
        // The null texture makes the next call try again, and until then Render leaves the overlay
        // out.
        if (!m_OverlayTexture) return;
    }
    SDL_UpdateTexture(m_OverlayTexture, nullptr, pixels, w * 2);
    m_Overlay.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
    m_OverlayW = w;
    m_OverlayH = h;
    m_OverlayDest = dest;
    m_OverlayVisible = true;
    Render();
}

// The texture is kept, so a later overlay of the same size can use it again.
void CSdlWindow::HideOverlay() {
    if (!m_OverlayVisible) return;
    m_OverlayVisible = false;
    Render();
}

// Pumps at least once, even for 0 ms, then sleeps in slices of at most 5 ms so that input is
// collected throughout.
void CSdlWindow::Wait(std::uint32_t ms) {
    Uint32 end = SDL_GetTicks() + ms;
    for (;;) {
        if (m_Queue) Pump(*m_Queue);
        // The signed difference survives a wrap of the tick counter: with end = 0x10 and the clock
        // at 0xFFFFFFF0, 32 ms are left.
        auto left = static_cast<Sint32>(end - SDL_GetTicks());
        if (left <= 0) break;
        SDL_Delay(static_cast<Uint32>(std::min<Sint32>(left, 5)));
    }
}

// While captured, Translate also posts mouse messages from outside the picture, so their
// coordinates may be negative or beyond 639 and 479.
void CSdlWindow::SetCapture(bool on) {
    m_Captured = on;
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

// SDL_GetMouseState answers in window coordinates, unlike the mouse events, so the conversion is
// made here. In a window of scale 2, (641, 300) becomes (320, 150). The result is not limited to
// the picture.
CPoint CSdlWindow::CursorPos() const {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(m_Renderer, wx, wy, &lx, &ly);
    return {static_cast<int>(lx), static_cast<int>(ly)};
}

// The size comes first, since centring is worked out from the current size.
void CSdlWindow::ApplyWindowedSize() {
    SDL_SetWindowSize(m_Window, kScreenWidth * m_Scale, kScreenHeight * m_Scale);
    SDL_SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void CSdlWindow::ToggleFullScreen() {
    m_FullScreen = !m_FullScreen;
    if (m_FullScreen) {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0) {
            SDL_SetWindowPosition(m_Window, 0, 0);
            SDL_SetWindowSize(m_Window, desktop.w, desktop.h);
        }
        SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen is left before the size is set, so that the size applies to the ordinary
        // window.
        SDL_SetWindowFullscreen(m_Window, 0);
        ApplyWindowedSize();
    }
    ApplyScaling();
    Render();
}

void CSdlWindow::Translate(const SDL_Event& e, CMessageQueue& queue) {
    CMessage m;
    // SDL stamps an event when it is collected; the game compares times with its own clock.
    Uint32 age = SDL_GetTicks() - e.common.timestamp;
    // An event stamped 990 and handled at SDL time 1000 is 10 ms old; with TickCount() at 5000 it
    // gets the time 4990.
    m.time = TickCount() - age;
    switch (e.type) {
        case SDL_QUIT:
            // Not forced, so the queue may ignore it while closing is blocked.
            queue.PostClose(m.time, false);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                queue.PostClose(m.time, false);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                ApplyScaling();
                Render();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                Render();
            }
            return;
        case SDL_MOUSEMOTION:
            m.message = WM_MOUSEMOVE;
            m.x = e.motion.x;
            m.y = e.motion.y;
            if (!m_Captured && !InPicture(m.x, m.y)) return;
            queue.Post(m);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // SDL keeps counting quick clicks, and each even one is the double: four in a row give
            // down, double, down, double.
            bool dbl = down && e.button.clicks >= 2 && e.button.clicks % 2 == 0;
            if (e.button.button == SDL_BUTTON_LEFT)
                m.message = down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                m.message = down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
            else
                return;
            m.x = e.button.x;
            m.y = e.button.y;
            if (!m_Captured && !InPicture(m.x, m.y)) return;
            queue.Post(m);
            return;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            Uint16 mod = e.key.keysym.mod;
            // Alt and the keys pressed with it belong to the window, never to the screens:
            // Alt+Enter switches full screen, Alt+F4 closes, the rest does nothing. With
            // Ctrl held as well (AltGr on many keyboards) the key is an ordinary one.
            bool system =
                k == SDLK_LALT || k == SDLK_RALT || ((mod & KMOD_ALT) && !(mod & KMOD_CTRL));
            if (system) {
                if ((mod & KMOD_ALT) && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) {
                    // Holding the keys down sends repeats, which would otherwise switch back and
                    // forth.
                    if (!e.key.repeat) ToggleFullScreen();
                } else if ((mod & KMOD_ALT) && k == SDLK_F4) {
                    queue.PostClose(m.time, false);
                }
                return;
            }
            unsigned vk = VirtualKey(k);
            if (!vk) return;
            m.message = WM_KEYDOWN;
            m.wParam = vk;
            queue.Post(m);
            return;
        }
        // Other events, key releases among them, are taken from SDL and dropped.
        default:
            return;
    }
}

// The signal handler only sets a flag; the close is queued here, in ordinary code. m_CloseSent
// keeps it to one forced close, as the flag stays set.
void CSdlWindow::Pump(CMessageQueue& queue) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, queue);
    if (TerminationRequested() && !m_CloseSent) {
        m_CloseSent = true;
        queue.PostClose(TickCount(), true);
    }
}

void CSdlWindow::WaitForInput(std::uint32_t ms) {
    SDL_Event e;
    // The wait removes the event from SDL's queue, so it must be translated here or it would be
    // lost. Further events stay for the next Pump.
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms)) && m_Queue) Translate(e, *m_Queue);
}

}  // namespace valdane
