// Figures of the drawing the screens do every frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/big5_literal.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/message_queue.h"
#include "platform/sdl_system.h"
#include "platform/sdl_window.h"
#include "present/main_wnd.h"
#include "present/surface.h"
#include "present/text.h"

namespace valdane {
namespace {

CSurface Noise(int w, int h, unsigned seed) {
    CSurface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            s.Set(x, y, static_cast<Pixel16>(seed >> 16));
        }
    return s;
}

// 2000 figures of 32 x 40 with a colour key, as a battle frame draws them (target: < 1 ms).
void BM_KeyedSpriteCopies2000(benchmark::State& state) {
    CSurface back(640, 480);
    CSurface sheet = Noise(32, 40, 1);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 16) * (x - 16) + (y - 20) * (y - 20) > 200) sheet.Set(x, y, kMagentaKey);
    sheet.SetColorKey(kMagentaKey);
    bool mirror = state.range(0) != 0;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i)
            SpriteCopy(back, (i * 37) % 620 - 10, (i * 53) % 460 - 10, mirror && (i & 1) ? -32 : 32,
                       40, sheet, 0, 0, true);
        benchmark::DoNotOptimize(back.Row(0));
    }
}
// Argument: 1 when every second figure faces the other way (mirrored copies).
BENCHMARK(BM_KeyedSpriteCopies2000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An opaque full-screen copy (a background), against memcpy of the same bytes (target: 2x).
void BM_OpaqueFullScreenCopy(benchmark::State& state) {
    CSurface back(640, 480), picture = Noise(640, 480, 2);
    for (auto _ : state) {
        FastCopy(back, 0, 0, picture, picture.Rect(), false);
        benchmark::DoNotOptimize(back.Row(0));
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
BENCHMARK(BM_OpaqueFullScreenCopy)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFullScreen(benchmark::State& state) {
    std::vector<Pixel16> a(640 * 480, 1), b(640 * 480);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
BENCHMARK(BM_MemcpyFullScreen)->Unit(benchmark::kMicrosecond);

void BM_Tint50FullScreen(benchmark::State& state) {
    CSurface s = Noise(640, 480, 3);
    for (auto _ : state) {
        Tint50(s, s.Rect());
        benchmark::DoNotOptimize(s.Row(0));
    }
}
BENCHMARK(BM_Tint50FullScreen)->Unit(benchmark::kMicrosecond);

void BM_Blend50FullScreen(benchmark::State& state) {
    CSurface dst = Noise(640, 480, 4), src = Noise(640, 480, 5);
    for (auto _ : state) {
        Blend50(dst, src, dst.Rect(), src.Rect());
        benchmark::DoNotOptimize(dst.Row(0));
    }
}
BENCHMARK(BM_Blend50FullScreen)->Unit(benchmark::kMicrosecond);

// Present of the whole back buffer: to a display in memory, and through SDL (dummy video
// driver, software renderer: texture upload and the scaled copy).
void BM_PresentFullScreenMemory(benchmark::State& state) {
    CMemoryDisplay display;
    CMessageQueue queue;
    CMainWnd wnd(display, queue);
    wnd.Create();
    for (auto _ : state) wnd.Present(nullptr);
}
BENCHMARK(BM_PresentFullScreenMemory)->Unit(benchmark::kMicrosecond);

void BM_PresentFullScreenSdl(benchmark::State& state) {
    ConfigureSdl(true);
    CWindowOptions o;
    o.fullScreen = false;
    o.scale = 1;
    auto window = CSdlWindow::Create(o);
    if (!window) {
        state.SkipWithError("no SDL window");
        return;
    }
    CMessageQueue queue;
    window->AttachQueue(&queue);
    CMainWnd wnd(*window, queue);
    wnd.Create();
    for (auto _ : state) wnd.Present(nullptr);
}
BENCHMARK(BM_PresentFullScreenSdl)->Unit(benchmark::kMicrosecond);

// A 20-character line with two colour tags, outlined, in the window's 12-pixel face.
void BM_DrawTaggedLine20(benchmark::State& state) {
    CFontFace* font = GameFont(12);
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    CSurface back(640, 480);
    CTextDC dc(&back, font);
    std::string_view line = "<DEC680>趙雲<FFFFFF>率領騎兵一千人攻入了敵國的城池，大獲全勝"_b5;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DrawTaggedText(dc, line, CRect{10, 10, 630, 40}, DT_LEFT | DT_SINGLELINE));
}
BENCHMARK(BM_DrawTaggedLine20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace valdane
