/*
 * Changes what the window shows, at once or as a transition that returns after its last frame. The
 * fades compute each frame from the unchanged back buffer into a temporary surface and send that
 * straight to the display. The slide instead draws into the back buffer, presents it and then puts
 * the covered pixels back. Functions taking a window pointer fall back to TheMainWnd and report
 * failure when there is none.
 */
#include "present/screen.h"

#include <algorithm>
#include <cstdlib>

#include "core/random.h"
#include "present/main_wnd.h"

namespace valdane {

std::unique_ptr<CSurface> CreateSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return std::make_unique<CSurface>(width, height);
}

std::unique_ptr<CSurface> DuplicateSurface(const CSurface& surface) {
    return std::make_unique<CSurface>(surface);
}

void SetColorKey(CSurface& surface, std::uint32_t rgb) {
    if (rgb == kKeyFromCorner) {
        // The corner pixel is already in 5-6-5 form, so it skips the conversion below.
        surface.SetColorKey(surface.At(0, 0));
        return;
    }
    surface.SetColorKey(ColorTo565(rgb));
}

namespace {

// The part of a step that falls on each 5-6-5 channel at a level out of 256.
struct CLevelSteps {
    Pixel16 r, g, b;
    explicit CLevelSteps(int level) {
        level = std::clamp(level, 0, 256);
        // Rounding down makes small levels uneven: level 8 gives 0 for red and blue (248 >> 8) but
        // 1 for green (504 >> 8). Level 128 gives 15, 31 and 15, and level 256 the full 31, 63 and
        // 31.
        r = static_cast<Pixel16>(((level * 0x1F) >> 8) << 11);
        g = static_cast<Pixel16>(((level * 0x3F) >> 8) << 5);
        b = static_cast<Pixel16>((level * 0x1F) >> 8);
    }
};

inline Pixel16 Subtract(Pixel16 p, const CLevelSteps& s) {
    // Channels are compared in their own bit positions and stop at 0, so a dark channel cannot
    // borrow from its neighbour.
    int r = p & kRedMask, g = p & kGreenMask, b = p & kBlueMask;
    r = r > s.r ? r - s.r : 0;
    g = g > s.g ? g - s.g : 0;
    b = b > s.b ? b - s.b : 0;
    return static_cast<Pixel16>(r | g | b);
}

// Stops at b on the way down; a value already at or below b becomes b at once.
inline int Toward(int a, int b, int step) { return a > b ? std::max(a - step, b) : b; }

CMainWnd* Window(CMainWnd* wnd) { return wnd ? wnd : TheMainWnd(); }

CRect Union(CRect a, CRect b) {
    // An empty rectangle is passed over, as its coordinates would otherwise stretch the result,
    // for example to the origin.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void ShowWhole(CMainWnd& wnd, const CSurface& picture) {
    wnd.Display().Show(picture.Row(0), picture.Width(),
                       CRect{0, 0, picture.Width(), picture.Height()});
}

// Keeps each step of a transition on screen for at least ms.
void PaceStep(CMainWnd& wnd, std::uint32_t start, std::uint32_t ms) {
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps round.
    std::uint32_t spent = TickCount() - start;
    if (spent < ms) wnd.Display().Wait(ms - spent);
}

}  // namespace

void SubtractLevel(CSurface& dst, const CSurface& src, CRect dstRect, CRect srcRect, int level) {
    CLevelSteps steps(level);
    int w = std::min(dstRect.Width(), srcRect.Width()),
        h = std::min(dstRect.Height(), srcRect.Height());
    for (int j = 0; j < h; ++j) {
        int dy = dstRect.top + j, sy = srcRect.top + j;
        // Rows and columns outside either surface are skipped one by one, which keeps the
        // remaining source and destination pixels paired.
        if (dy < 0 || dy >= dst.Height() || sy < 0 || sy >= src.Height()) continue;
        Pixel16* d = dst.Row(dy);
        const Pixel16* s = src.Row(sy);
        for (int i = 0; i < w; ++i) {
            int dx = dstRect.left + i, sx = srcRect.left + i;
            if (dx < 0 || dx >= dst.Width() || sx < 0 || sx >= src.Width()) continue;
            d[dx] = Subtract(s[sx], steps);
        }
    }
}

void TowardLevel(CSurface& dst, CRect rect, const CSurface& a, const CSurface& b, int level) {
    CLevelSteps steps(level);
    // The same x and y index the three surfaces, so the area is cut to what they have in common.
    CRect r = Intersect(Intersect(Intersect(rect, dst.Rect()), a.Rect()), b.Rect());
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel16* d = dst.Row(y);
        const Pixel16* pa = a.Row(y);
        const Pixel16* pb = b.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            int red = Toward(pa[x] & kRedMask, pb[x] & kRedMask, steps.r);
            int green = Toward(pa[x] & kGreenMask, pb[x] & kGreenMask, steps.g);
            int blue = Toward(pa[x] & kBlueMask, pb[x] & kBlueMask, steps.b);
            d[x] = static_cast<Pixel16>(red | green | blue);
        }
    }
}

bool PresentAll(CMainWnd* wnd) {
    wnd = Window(wnd);
    if (!wnd) return false;
    wnd->Present(nullptr);
    return true;
}

bool BlankScreen(CMainWnd* wnd) {
    wnd = Window(wnd);
    if (!wnd) return false;
    // A new surface is filled with 0, which is black, so the back buffer need not be touched.
    CSurface black(wnd->m_Width, wnd->m_Height);
    ShowWhole(*wnd, black);
    return true;
}

bool FadeScreen(int fromBlack, CMainWnd* wnd) {
    wnd = Window(wnd);
    if (!wnd) return false;
    CSurface& back = wnd->BackBuffer();
    auto temp = CreateSurface(back.Width(), back.Height());
    if (!temp) return false;
    for (int i = 0; i <= 30; i += 2) {
        std::uint32_t start = TickCount();
        // Fading out runs through levels 8, 24 up to 248, fading in through 256, 240 down to 16.
        // Neither direction shows level 0, the plain picture.
        int level = fromBlack == 0 ? (i + 1) * 8 : (32 - i) * 8;
        // Each step starts again from the back buffer rather than from the last frame, so rounding
        // does not add up.
        SubtractLevel(*temp, back, temp->Rect(), back.Rect(), level);
        ShowWhole(*wnd, *temp);
        PaceStep(*wnd, start, kFadeStepMs);
    }
    wnd->m_MinMouseTime = TickCount();
    return true;
}

bool FadeWhiteScreen(int fromWhite, CMainWnd* wnd) {
    wnd = Window(wnd);
    if (!wnd) return false;
    CSurface& back = wnd->BackBuffer();
    auto white = CreateSurface(back.Width(), back.Height());
    auto temp = CreateSurface(back.Width(), back.Height());
    if (!white || !temp) return false;
    white->Fill(0xFFFF);
    for (int i = 0; i <= 30; i += 2) {
        std::uint32_t start = TickCount();
        // The level measures the distance from white, so the order is the reverse of FadeScreen:
        // 256 down to 16 toward white, 8 up to 248 back to the picture.
        int level = fromWhite == 0 ? (32 - i) * 8 : (i + 1) * 8;
        TowardLevel(*temp, temp->Rect(), *white, back, level);
        ShowWhole(*wnd, *temp);
        PaceStep(*wnd, start, kFadeStepMs);
    }
    wnd->m_MinMouseTime = TickCount();
    return true;
}

int SlideImage(const CSurface& image, int x0, int y0, int x1, int y1, CMainWnd* wnd) {
    wnd = Window(wnd);
    if (!wnd || image.IsEmpty()) return 0;
    CSurface& back = wnd->BackBuffer();
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int stepX = 0, stepY = 0;
    bool single = false;
    // The longer axis sets the pace, 10 pixels a frame across or 5 down, and the other axis gets a
    // rounded-down share. From (0, 0) to (200, 50) the steps are 10 and 50 / 20 = 2. A distance
    // too short for one step becomes a single frame at the target.
    if (dx < dy) {
        if (dy / 5 == 0)
            single = true;
        else
            stepY = 5, stepX = dx / (dy / 5);
    } else {
        if (dx / 10 == 0)
            single = true;
        else
            stepX = 10, stepY = dy / (dx / 10);
    }
    if (x1 < x0) stepX = -stepX;
    if (y1 < y0) stepY = -stepY;
    int x = single ? x1 : x0, y = single ? y1 : y0;
    bool last = single;
    CRect previous;
    int frames = 0;
    std::uint32_t frameStart = TickCount();
    for (;;) {
        if (frames > 0) PaceStep(*wnd, frameStart, kSlideFrameMs);
        frameStart = TickCount();
        CRect r = Intersect(CRect::FromSize(x, y, image.Width(), image.Height()), back.Rect());
        // Holds the pixels under the visible part of the picture; r is already cut to the back
        // buffer, so the restore below puts them back at the same place.
        CSurface saved(r.Width(), r.Height());
        FastCopy(saved, 0, 0, back, r, false);
        SpriteCopy(back, x, y, image.Width(), image.Height(), image, 0, 0, true);
        // Later frames also cover the previous position, otherwise the old copy of the picture
        // would stay on screen.
        CRect shown = frames == 0 ? back.Rect() : Union(r, previous);
        wnd->Present(&shown);
        FastCopy(back, r.left, r.top, saved, saved.Rect(), false);
        previous = r;
        ++frames;
        if (last || (x == x1 && y == y1)) break;
        x += stepX;
        y += stepY;
        bool reachedX = (stepX > 0 && x >= x1) || (stepX < 0 && x <= x1);
        bool reachedY = (stepY > 0 && y >= y1) || (stepY < 0 && y <= y1);
        // The first axis to arrive ends the slide, and both coordinates jump to the target for one
        // last frame. In the example above x reaches 200 with y at 40, so y jumps to 50.
        if (reachedX || reachedY) {
            x = x1;
            y = y1;
            last = true;
        }
    }
    wnd->m_MinMouseTime = TickCount();
    return frames;
}

}  // namespace valdane
