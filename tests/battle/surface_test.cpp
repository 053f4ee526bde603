#include "present/surface.h"

#include <gtest/gtest.h>

#include <limits>

namespace valdane {
namespace {

// A picture whose pixel (x, y) holds a value naming its column and row.
CSurface Numbered(int w, int h) {
    CSurface s(w, h);
    // Both indices count from 1 so that no pixel is 0: (0, 0) holds 0x101 and (10, 0) holds 0x10B.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Set(x, y, static_cast<Pixel16>(0x100 * (y + 1) + x + 1));
    return s;
}

TEST(SurfaceTest, ColourConstants) {
    // Half of full white in 5-6-5 fields: red 15, green 31, blue 15.
    EXPECT_EQ(kHalfMask, 0x7BEF);
    EXPECT_EQ(kTintAdd, 0x0846);  // red 1, green 2, blue 6
    EXPECT_EQ(kMagentaKey, 0xF81F);
    EXPECT_EQ(ColorTo565(0xFF00FF), kMagentaKey);
    EXPECT_EQ(Rgb565(255, 255, 255), 0xFFFF);
    int r, g, b;
    // Full 5 and 6 bit fields must widen to 255, not to 248 or 252.
    Rgb565ToRgb(0xFFFF, r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
}

TEST(SurfaceTest, SpriteCopyClipsAtTheLeftEdge) {
    CSurface src = Numbered(32, 4), dst(64, 8);
    // Columns 10 to 31 remain and land at 0 to 21, so column 22 is the first one left empty.
    SpriteCopy(dst, -10, 2, 32, 4, src, 0, 0, false);
    // The picture without its first 10 columns, at x = 0.
    EXPECT_EQ(dst.At(0, 2), src.At(10, 0));
    EXPECT_EQ(dst.At(21, 5), src.At(31, 3));
    EXPECT_EQ(dst.At(22, 2), 0);
    EXPECT_EQ(dst.At(0, 1), 0);
}

TEST(SurfaceTest, SpriteCopyMirrors) {
    CSurface src = Numbered(32, 4), dst(64, 8);
    // A negative width mirrors, yet x stays the left edge: the copy covers columns 5 to 36, not
    // -27 to 4.
    SpriteCopy(dst, 5, 1, -32, 4, src, 0, 0, false);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(dst.At(5 + i, 1), src.At(31 - i, 0)) << i;
    CSurface flipped(8, 8);
    SpriteCopy(flipped, 0, 0, 4, -4, src, 0, 0, false);
    EXPECT_EQ(flipped.At(2, 0), src.At(2, 3));
    EXPECT_EQ(flipped.At(2, 3), src.At(2, 0));
}

// A mirrored copy is clipped like a plain one: a cut on one side of the destination cuts the
// same side of the source area, and what is left is copied turned round.
TEST(SurfaceTest, MirroredCopiesAreClippedOnTheSourceSide) {
    struct Case {
        const char* what;
        int x, y, w, h, sx, sy;
        // Destination pixel (dx, dy) shows source pixel (srcX, srcY); (nx, ny) stays empty.
        int dx, dy, srcX, srcY, nx, ny;
    } cases[] = {
        {"x = -10 cuts the source's left", -10, 0, -32, 4, 0, 0, 0, 0, 31, 0, 22, 0},
        {"  ... the last column shown", -10, 0, -32, 4, 0, 0, 21, 0, 10, 0, 22, 0},
        {"the right edge cuts the source's right", 50, 0, -32, 4, 0, 0, 50, 0, 13, 0, 49, 0},
        {"  ... the last column shown", 50, 0, -32, 4, 0, 0, 63, 0, 0, 0, 49, 0},
        {"y = -1 cuts the source's top", 0, -1, 4, -4, 0, 0, 1, 0, 1, 3, 1, 3},
        {"  ... the last row shown", 0, -1, 4, -4, 0, 0, 1, 2, 1, 1, 1, 3},
        {"a source area left of the source", 10, 0, -6, 4, -2, 0, 12, 0, 3, 0, 11, 0},
        {"  ... the last column shown", 10, 0, -6, 4, -2, 0, 15, 0, 0, 0, 16, 0},
        {"not mirrored, x = -10", -10, 0, 32, 4, 0, 0, 0, 0, 10, 0, 22, 0},
    };
    // Traced for x = -10, w = -32: the cut leaves source columns 10 to 31, which turned round fill
    // 0 to 21, so column 0 shows 31 and column 21 shows 10. With sx = -2, w = -6 the area -2 to 3
    // loses two columns, and the remaining four start at 12 instead of 10.
    CSurface src = Numbered(32, 4);
    for (const auto& c : cases) {
        CSurface dst(64, 8);
        SpriteCopy(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, false);
        EXPECT_EQ(dst.At(c.dx, c.dy), src.At(c.srcX, c.srcY)) << c.what;
        EXPECT_EQ(dst.At(c.nx, c.ny), 0) << c.what;
    }
}

TEST(SurfaceTest, SpriteCopySurvivesExtremeArguments) {
    // Negating kMin, or adding a width of 10 to kMax - 3, does not fit in an int, so clipping has
    // to work without overflow. At (-5, -1) with both sizes kMin, the 32 x 4 source loses 5
    // columns and 1 row, leaving 27 * 3 pixels.
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct Case {
        int x, y, w, h, sx, sy;
        int drawn;  // pixels written
    } cases[] = {
        {kMin, kMin, kMin, kMin, 0, 0, 0},  {kMax, kMax, kMax, kMax, 0, 0, 0},
        {0, 0, kMax, kMax, kMin, kMin, 0},  {0, 0, kMin, kMin, kMax, kMax, 0},
        {-5, -1, kMin, kMin, 0, 0, 27 * 3}, {0, 0, kMax, 1, 0, 0, 32},
        {kMax - 3, 0, 10, 1, 0, 0, 0},      {0, 0, 10, 1, kMax - 3, 0, 0},
    };
    CSurface src = Numbered(32, 4);
    for (const auto& c : cases) {
        CSurface dst(64, 8);
        // No source pixel equals this key (the largest is 0x420), so the count depends on clipping
        // alone.
        SpriteCopy(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, true, kMagentaKey);
        int drawn = 0;
        for (Pixel16 p : dst.Pixels()) drawn += p != 0;
        EXPECT_EQ(drawn, c.drawn) << c.x << " " << c.y << " " << c.w << " " << c.h << " " << c.sx
                                  << " " << c.sy;
    }
}

TEST(SurfaceTest, SpriteCopyClipsToBothSurfaces) {
    CSurface src = Numbered(10, 10), dst(16, 16);
    // Four columns and three rows fit, so the last corner shows source pixel (3, 2).
    SpriteCopy(dst, 12, 13, 10, 10, src, 0, 0, false);  // right and bottom cut
    EXPECT_EQ(dst.At(15, 15), src.At(3, 2));
    SpriteCopy(dst, 0, 0, 10, 10, src, 6, 6, false);  // the area reaches past the source
    EXPECT_EQ(dst.At(3, 3), src.At(9, 9));
    EXPECT_EQ(dst.At(4, 4), 0);
    CSurface untouched(4, 4);
    // x = 4 lies just past the right edge, and the next call has no width; neither may write.
    SpriteCopy(untouched, 4, 0, 10, 10, src, 0, 0, false);
    SpriteCopy(untouched, 0, 0, 0, 5, src, 0, 0, false);
    for (Pixel16 p : untouched.Pixels()) EXPECT_EQ(p, 0);
}

TEST(SurfaceTest, KeyedCopiesLeaveTheKeyOut) {
    CSurface src(4, 1), dst(4, 1);
    src.Set(0, 0, kMagentaKey);
    src.Set(1, 0, 0x1234);
    src.Set(2, 0, kMagentaKey);
    src.Set(3, 0, 0x0000);
    dst.Fill(0x5555);
    // Taken before any drawing, so both copies keep the plain 0x5555 ground.
    CSurface keyless = dst, later = dst;
    // Must run before a key is passed with useKey set, because the source would keep that key and
    // this copy would then skip it.
    SpriteCopy(keyless, 0, 0, 4, 1, src, 0, 0, true);  // the source has no key of its own
    EXPECT_EQ(keyless.At(0, 0), kMagentaKey);
    SpriteCopy(keyless, 0, 0, 4, 1, src, 0, 0, false, 0x1234);  // without useKey a key is not kept
    EXPECT_FALSE(src.ColorKey().has_value());
    SpriteCopy(dst, 0, 0, 4, 1, src, 0, 0, true, kMagentaKey);
    EXPECT_EQ(dst.At(0, 0), 0x5555);
    EXPECT_EQ(dst.At(1, 0), 0x1234);
    EXPECT_EQ(dst.At(2, 0), 0x5555);
    EXPECT_EQ(dst.At(3, 0), 0x0000);
    // The key given became the source's own, so a later keyed copy leaves it out too.
    EXPECT_EQ(src.ColorKey(), kMagentaKey);
    SpriteCopy(later, 0, 0, 4, 1, src, 0, 0, true);
    EXPECT_EQ(later.At(0, 0), 0x5555);
    EXPECT_EQ(later.At(1, 0), 0x1234);

    src.SetColorKey(kMagentaKey);
    // The prepared sprite must match a keyed copy pixel for pixel, also when cut: x = -2 loses two
    // columns on the left, x = 3 one on the right.
    CKeyedSprite sprite(src);
    for (int x : {-2, 0, 1, 3}) {
        CSurface a(6, 2), b(6, 2);
        a.Fill(0x5555);
        b.Fill(0x5555);
        SpriteCopy(a, x, 1, 4, 1, src, 0, 0, true);
        sprite.Draw(b, x, 1);
        EXPECT_EQ(a.Pixels(), b.Pixels()) << x;
    }
}

// The keyed copies of every shape a figure can have: widths around the copies' steps of 8
// and 16 pixels, rows that are all key, solid, solid with key at their ends, and ragged, at
// places cut by every edge of the destination. Both the prepared figure and the general
// keyed copy must give exactly what a pixel-by-pixel copy gives.
TEST(SurfaceTest, KeyedCopiesOfEveryShapeMatchAPixelByPixelCopy) {
    unsigned seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int w : {1, 7, 15, 16, 17, 31, 32, 33, 48, 120}) {
        const int h = 9;
        CSurface figure(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool key = false;
                switch (y % 5) {
                    case 0:
                        key = true;
                        break;  // all key
                    case 1:
                        key = false;
                        break;  // solid
                    case 2:
                        key = x < w / 3 || x >= w - w / 4;
                        break;  // solid in between
                    default:
                        key = next() % 3 == 0;
                        break;  // ragged
                }
                figure.Set(x, y, key ? kMagentaKey : static_cast<Pixel16>(next() | 1));
            }
        figure.SetColorKey(kMagentaKey);
        CKeyedSprite sprite(figure);
        for (int x : {-w - 1, -w + 1, -5, 0, 3, 40 - w, 37, 40}) {
            for (int y : {-h, -4, 0, 2, 6, 12}) {
                CSurface expected(40, 12), prepared(40, 12), general(40, 12);
                for (CSurface* s : {&expected, &prepared, &general})
                    for (int i = 0; i < 40 * 12; ++i)
                        s->Set(i % 40, i / 40, static_cast<Pixel16>(i));
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i)
                        if (x + i >= 0 && x + i < 40 && y + j >= 0 && y + j < 12 &&
                            figure.At(i, j) != kMagentaKey)
                            expected.Set(x + i, y + j, figure.At(i, j));
                sprite.Draw(prepared, x, y);
                SpriteCopy(general, x, y, w, h, figure, 0, 0, true);
                EXPECT_EQ(prepared.Pixels(), expected.Pixels())
                    << "w " << w << " at " << x << "," << y;
                EXPECT_EQ(general.Pixels(), expected.Pixels())
                    << "w " << w << " at " << x << "," << y;
            }
        }
    }
}

TEST(SurfaceTest, Blend50ChangesOnlyTheFigure) {
    CSurface dst(4, 1), src(4, 1);
    dst.Fill(0xFFFF);
    src.Set(1, 0, 0xF800);
    src.Set(2, 0, 0x001F);
    // Source pixels left at 0 keep the ground. Elsewhere both colours are halved field by field
    // and added: 0xFFFF gives 0x7BEF, 0xF800 gives 0x7800.
    Blend50(dst, src, dst.Rect(), src.Rect());
    EXPECT_EQ(dst.At(0, 0), 0xFFFF);
    EXPECT_EQ(dst.At(1, 0), 0x7BEF + 0x7800);
    EXPECT_EQ(dst.At(2, 0), 0x7BEF + 0x000F);
    EXPECT_EQ(dst.At(3, 0), 0xFFFF);
}

TEST(SurfaceTest, PerPixelEffects) {
    struct Case {
        void (*effect)(CSurface&, CRect);
        Pixel16 in, out;
    } cases[] = {
        {Darken50, 0xFFFF, 0x7BEF},
        {Darken50, Rgb565(64, 128, 32), Rgb565(32, 64, 16)},
        {Lighten50, 0x0000, 0x7BEF},
        {Lighten50, 0xFFFF, 0xF7DE},
        {Tint50, 0x0000, 0x0846},
        {Tint50, 0xFFFF, 0x7BEF + 0x0846},
        {Brighten2x, static_cast<Pixel16>((10 << 11) | (20 << 5) | 5),
         static_cast<Pixel16>((20 << 11) | (40 << 5) | 10)},
        {Brighten2x, static_cast<Pixel16>((20 << 11) | (40 << 5) | 20), 0xFFFF},
        {Brighten2x, kMagentaKey, kMagentaKey},
    };
    // Halving drops the low bit of a field, so lightening white gives 0x7BEF + 0x7BEF = 0xF7DE.
    // Doubling stops at the field's maximum: 20, 40, 20 becomes 31, 63, 31.
    for (const auto& c : cases) {
        CSurface s(3, 3);
        s.Fill(c.in);
        // Right and bottom are exclusive, so this rectangle holds the single pixel (1, 1).
        c.effect(s, {1, 1, 2, 2});
        EXPECT_EQ(s.At(1, 1), c.out) << std::hex << c.in;
        EXPECT_EQ(s.At(0, 0), c.in);
        c.effect(s, {2, 2, 2, 9});  // no width: nothing changes
        EXPECT_EQ(s.At(2, 2), c.in);
    }
}

TEST(SurfaceTest, LinesLeaveTheirEndPointOut) {
    CSurface s(10, 10);
    DrawLine(s, 1, 1, 5, 1, 7);
    for (int x = 1; x < 5; ++x) EXPECT_EQ(s.At(x, 1), 7);
    EXPECT_EQ(s.At(5, 1), 0);
    // The line is steeper than it is wide and gets one pixel per row; rows 2 to 9 lie on the
    // surface, which makes 8.
    DrawLine(s, 8, 2, 4, 14, 9);  // runs off the bottom
    EXPECT_EQ(s.At(8, 2), 9);
    int drawn = 0;
    for (Pixel16 p : s.Pixels()) drawn += p == 9;
    EXPECT_EQ(drawn, 8);
}

TEST(SurfaceTest, DiagonalCrossHatch) {
    CSurface s(16, 8);
    // Without a ground colour the pixels between the lines stay as they were; the later call
    // passes 2 and fills them.
    FillHatched(s, {0, 0, 16, 8}, 1, std::nullopt);
    // Every 8 x 8 cell holds both diagonals.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.At(i, i), 1);
        EXPECT_EQ(s.At(8 + i, i), 1);
        EXPECT_EQ(s.At(7 - i, i), 1);
    }
    EXPECT_EQ(s.At(1, 0), 0);
    FillHatched(s, {0, 0, 16, 8}, 1, 2);
    EXPECT_EQ(s.At(1, 0), 2);
}

TEST(SurfaceTest, StretchDoublesEveryPixel) {
    CSurface src = Numbered(2, 2), dst(6, 6);
    src.SetColorKey(src.At(1, 1));
    // The 4 x 4 target gives each source pixel a 2 x 2 block starting at (1, 1), so (4, 4) falls
    // in the block of source pixel (1, 1) and is left out.
    StretchCopy(dst, {1, 1, 5, 5}, src, src.Rect(), true);
    EXPECT_EQ(dst.At(1, 1), src.At(0, 0));
    EXPECT_EQ(dst.At(2, 2), src.At(0, 0));
    EXPECT_EQ(dst.At(3, 1), src.At(1, 0));
    EXPECT_EQ(dst.At(4, 4), 0);  // the key
}

}  // namespace
}  // namespace valdane
