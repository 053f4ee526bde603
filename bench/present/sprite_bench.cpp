// The keyed sprite copy of a battle frame: 2000 figures of 32 x 40 at the same places, drawn
// four ways side by side in the same run: the battle's figures with their opaque runs found
// beforehand (CKeyedSprite), the general keyed copy that compares every pixel with the key
// (SpriteCopy), SDL's own colour-keyed SDL_BlitSurface with SDL_RLEACCEL on the same figure
// and the same places, and memcpy of the same bytes (every row of every figure copied whole,
// and all of them as one block).
#include <SDL_pixels.h>
#include <SDL_surface.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "present/surface.h"

namespace valdane {
namespace {

constexpr int kFigures = 2000, kW = 32, kH = 40;
constexpr std::int64_t kBytes = std::int64_t{kFigures} * kW * kH * 2;

// Where figure i stands: spread over the whole 640 x 480 field, some cut by its edges.
int FigureX(int i) { return (i * 37) % 620 - 10; }
int FigureY(int i) { return (i * 53) % 460 - 10; }

// A soldier's outline: head, body with its arms, two legs apart, a spear along one side;
// magenta around it. About half of the 32 x 40 picture is opaque, in two to four runs a row.
CSurface Figure() {
    CSurface s(kW, kH);
    unsigned seed = 7;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1103515245u + 12345u;
            int dx = x - 16;
            bool head = dx * dx + (y - 6) * (y - 6) <= 20;
            bool body = y >= 11 && y < 26 && dx >= -8 && dx <= 8;
            bool legs = y >= 26 && y < 39 && ((dx >= -7 && dx <= -2) || (dx >= 2 && dx <= 7));
            bool spear = x >= 26 && x <= 27 && y >= 1;
            bool opaque = head || body || legs || spear;
            s.Set(x, y, opaque ? static_cast<Pixel16>((seed >> 16) | 0x0821) : kMagentaKey);
        }
    s.SetColorKey(kMagentaKey);
    return s;
}

void BM_Sprites_KeyedSpriteRuns(benchmark::State& state) {
    CSurface back(640, 480);
    CKeyedSprite figure(Figure());
    for (auto _ : state) {
        for (int i = 0; i < kFigures; ++i) figure.Draw(back, FigureX(i), FigureY(i));
        benchmark::DoNotOptimize(back.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Sprites_KeyedSpriteRuns)->Unit(benchmark::kMicrosecond);

void BM_Sprites_SpriteCopyKeyed(benchmark::State& state) {
    CSurface back(640, 480);
    CSurface figure = Figure();
    for (auto _ : state) {
        for (int i = 0; i < kFigures; ++i)
            SpriteCopy(back, FigureX(i), FigureY(i), kW, kH, figure, 0, 0, true);
        benchmark::DoNotOptimize(back.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Sprites_SpriteCopyKeyed)->Unit(benchmark::kMicrosecond);

void BM_Sprites_SdlBlitRleKeyed(benchmark::State& state) {
    CSurface figure = Figure();
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    if (!dst || !src) return state.SkipWithError("SDL could not make the surfaces");
    for (int y = 0; y < kH; ++y)
        std::memcpy(static_cast<char*>(src->pixels) + y * src->pitch, figure.Row(y), kW * 2);
    SDL_SetColorKey(src, SDL_TRUE | SDL_RLEACCEL, kMagentaKey);
    SDL_SetSurfaceRLE(src, 1);
    SDL_Rect warm{0, 0, kW, kH};
    SDL_BlitSurface(src, nullptr, dst, &warm);  // the first blit encodes the runs
    for (auto _ : state) {
        for (int i = 0; i < kFigures; ++i) {
            SDL_Rect at{FigureX(i), FigureY(i), kW, kH};
            SDL_BlitSurface(src, nullptr, dst, &at);
        }
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
    state.counters["rle"] = (src->flags & SDL_RLEACCEL) ? 1 : 0;
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_Sprites_SdlBlitRleKeyed)->Unit(benchmark::kMicrosecond);

// Every row of every figure copied whole to the same places (clipped the same way).
void BM_Sprites_MemcpyRows(benchmark::State& state) {
    CSurface back(640, 480);
    CSurface figure = Figure();
    for (auto _ : state) {
        for (int i = 0; i < kFigures; ++i) {
            int x = FigureX(i), y = FigureY(i);
            int left = std::max(0, -x), right = std::min(kW, 640 - x);
            for (int j = std::max(0, -y); j < std::min(kH, 480 - y); ++j)
                std::memcpy(back.Row(y + j) + x + left, figure.Row(j) + left,
                            static_cast<size_t>(right - left) * 2);
        }
        benchmark::DoNotOptimize(back.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Sprites_MemcpyRows)->Unit(benchmark::kMicrosecond);

// The same number of bytes as one block (2000 x 32 x 40 pixels, 5 MB).
void BM_Sprites_MemcpyBlock(benchmark::State& state) {
    std::vector<Pixel16> from(static_cast<size_t>(kBytes / 2), 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), static_cast<size_t>(kBytes));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Sprites_MemcpyBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace valdane
