#include "present/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace valdane {

// m_Pixels is sized from the clamped members, so they have to be declared before it in the class;
// a negative size gives an empty surface.
CSurface::CSurface(int width, int height)
    : m_Width(std::max(0, width)),
      m_Height(std::max(0, height)),
      m_Pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), 0) {}

void CSurface::Fill(Pixel16 p) { std::fill(m_Pixels.begin(), m_Pixels.end(), p); }

void CSurface::FillRect(CRect rect, Pixel16 p) {
    CRect r = Intersect(rect, Rect());
    if (r.IsEmpty()) return;
    for (int y = r.top; y < r.bottom; ++y) std::fill(Row(y) + r.left, Row(y) + r.right, p);
}

CRect Intersect(CRect a, CRect b) {
    CRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    // Areas that do not meet would leave right below left or bottom below top; callers get a plain
    // empty rectangle instead of negative sizes.
    if (r.IsEmpty()) return {};
    return r;
}

namespace {

// The offsets i in [0, n) for which both the destination position d + i lies in
// [0, dstSize) and the source position s + i lies in [0, srcSize): what is cut from one side
// of the destination area is cut from the same side of the source area, mirrored or not.
// The result lies in [0, min(dstSize, srcSize)] (first >= last: nothing is left).
void ClipSpan(long long d, long long s, long long n, int dstSize, int srcSize, int& first,
              int& last) {
    long long f = std::max({0LL, -d, -s});
    long long l = std::min({n, dstSize - d, srcSize - s});
    if (f >= l) {
        first = last = 0;
        return;
    }
    first = static_cast<int>(f);
    last = static_cast<int>(l);
}

// Keyed copies run once per row of every figure of a battle frame (2000 figures of 40 rows),
// so the rows of one copy are done in one call, compiled twice: for processors with AVX2 (16
// pixels a step) and for any other (8 a step); the choice is made once, at load time.
#define VALDANE_SIMD_CLONES __attribute__((target_clones("avx2", "default")))

// rows rows of n pixels; a source pixel equal to key leaves the destination as it is.
VALDANE_SIMD_CLONES
void CopyRowsKeyed(Pixel16* __restrict d, std::ptrdiff_t dStride, const Pixel16* __restrict s,
                   std::ptrdiff_t sStride, int n, int rows, Pixel16 key) {
    for (int j = 0; j < rows; ++j, d += dStride, s += sStride)
        for (int i = 0; i < n; ++i) {
            Pixel16 p = s[i];
            d[i] = p == key ? d[i] : p;
        }
}

inline void CopyRowMirrored(Pixel16* d, const Pixel16* sEnd, int n, bool useKey, Pixel16 key) {
    // sEnd points at the source pixel for d[0]; the source runs backwards.
    if (useKey) {
        for (int i = 0; i < n; ++i) {
            Pixel16 p = sEnd[-i];
            d[i] = p == key ? d[i] : p;
        }
    } else {
        for (int i = 0; i < n; ++i) d[i] = sEnd[-i];
    }
}

}  // namespace

namespace {

// The rows of a prepared figure, each within its opaque span: copied whole where the span
// holds no key pixel, keyed otherwise. left and right clip the figure's columns.
VALDANE_SIMD_CLONES
void DrawSpans(Pixel16* __restrict d, std::ptrdiff_t dStride, const Pixel16* __restrict s,
               std::ptrdiff_t sStride, const CKeyedSprite::CSpan* spans, int rows, int left,
               int right, Pixel16 key) {
    for (int j = 0; j < rows; ++j, d += dStride, s += sStride) {
        int b = std::max<int>(spans[j].begin, left), e = std::min<int>(spans[j].end, right);
        if (spans[j].solid)
            for (int i = b; i < e; ++i) d[i] = s[i];
        else
            for (int i = b; i < e; ++i) {
                Pixel16 p = s[i];
                d[i] = p == key ? d[i] : p;
            }
    }
}

}  // namespace

CKeyedSprite::CKeyedSprite(CSurface surface) : m_Surface(std::move(surface)) {
    std::optional<Pixel16> key = m_Surface.ColorKey();
    m_Key = key.value_or(0);
    m_Spans.reserve(static_cast<size_t>(m_Surface.Height()));
    for (int y = 0; y < m_Surface.Height(); ++y) {
        const Pixel16* row = m_Surface.Row(y);
        int w = m_Surface.Width();
        auto opaque = [&](int x) { return !key || row[x] != *key; };
        int begin = 0, end = w;
        while (begin < w && !opaque(begin)) ++begin;
        while (end > begin && !opaque(end - 1)) --end;
        bool solid = true;
        for (int x = begin; x < end; ++x) solid = solid && opaque(x);
        if (!solid) {
            // A keyed row is widened to whole steps of 16 pixels: the key pixels it takes in
            // are left out all the same, and the copy runs without a ragged end.
            begin &= ~15;
            end = std::min(w, (end + 15) & ~15);
        }
        m_Spans.push_back(
            {static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end), solid});
    }
}

void CKeyedSprite::Draw(CSurface& dst, int x, int y) const {
    int w = m_Surface.Width(), h = m_Surface.Height();
    int j0 = std::max(0, -y), j1 = std::min(h, dst.Height() - y);
    int left = std::max(0, -x), right = std::min(w, dst.Width() - x);
    if (j0 >= j1 || left >= right) return;
    DrawSpans(dst.Row(y + j0) + x, dst.Width(), m_Surface.Row(j0), w, m_Spans.data() + j0, j1 - j0,
              left, right, m_Key);
}

void FastCopy(CSurface& dst, int x, int y, const CSurface& src, CRect srcRect, bool useKey) {
    SpriteCopy(dst, x, y, srcRect.Width(), srcRect.Height(), src, srcRect.left, srcRect.top,
               useKey);
}

void SpriteCopy(CSurface& dst, int x, int y, int w, int h, const CSurface& src, int sx, int sy,
                bool useKey, std::optional<Pixel16> key) {
    // The key given becomes the source's own colour key.
    if (useKey && key) src.m_Key = key;
    if (w == 0 || h == 0 || src.IsEmpty() || dst.IsEmpty()) return;
    bool mirrorX = w < 0, mirrorY = h < 0;
    // The clipping is worked out in 64 bits, so that no position or size can overflow.
    int i0, i1, j0, j1;
    ClipSpan(x, sx, std::llabs(static_cast<long long>(w)), dst.Width(), src.Width(), i0, i1);
    ClipSpan(y, sy, std::llabs(static_cast<long long>(h)), dst.Height(), src.Height(), j0, j1);
    if (i0 >= i1 || j0 >= j1) return;
    bool keyed = useKey && src.ColorKey().has_value();
    Pixel16 keyValue = src.ColorKey().value_or(0);
    int n = i1 - i0;
    if (keyed && !mirrorX && !mirrorY) {
        CopyRowsKeyed(dst.Row(y + j0) + x + i0, dst.Width(), src.Row(sy + j0) + sx + i0,
                      src.Width(), n, j1 - j0, keyValue);
        return;
    }
    for (int j = j0; j < j1; ++j) {
        // What is left after clipping is copied, turned round when mirrored.
        const Pixel16* srow = src.Row(sy + (mirrorY ? j0 + j1 - 1 - j : j));
        Pixel16* d = dst.Row(y + j) + x + i0;
        if (!mirrorX) {
            const Pixel16* s = srow + sx + i0;
            if (keyed)
                CopyRowsKeyed(d, 0, s, 0, n, 1, keyValue);
            else
                std::memcpy(d, s, static_cast<size_t>(n) * sizeof(Pixel16));
        } else {
            CopyRowMirrored(d, srow + sx + i1 - 1, n, keyed, keyValue);
        }
    }
}

void StretchCopy(CSurface& dst, CRect dstRect, const CSurface& src, CRect srcRect, bool useKey) {
    int dw = dstRect.Width(), dh = dstRect.Height(), sw = srcRect.Width(), sh = srcRect.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Equal sizes need no scaling and take the row copy, which also does the clipping.
    if (dw == sw && dh == sh) {
        SpriteCopy(dst, dstRect.left, dstRect.top, sw, sh, src, srcRect.left, srcRect.top, useKey);
        return;
    }
    CRect r = Intersect(dstRect, dst.Rect());
    if (r.IsEmpty()) return;
    bool keyed = useKey && src.ColorKey().has_value();
    Pixel16 key = src.ColorKey().value_or(0);
    for (int y = r.top; y < r.bottom; ++y) {
        // Picks the nearest source row by rounding down: 2 rows stretched to 4 are read as 0, 0,
        // 1, 1. The offset counts from the uncut dstRect, so clipping at an edge does not shift
        // the picture.
        int syy = srcRect.top + (y - dstRect.top) * sh / dh;
        // Destination pixels whose source falls outside the picture keep their value.
        if (syy < 0 || syy >= src.Height()) continue;
        const Pixel16* srow = src.Row(syy);
        Pixel16* d = dst.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            int sxx = srcRect.left + (x - dstRect.left) * sw / dw;
            if (sxx < 0 || sxx >= src.Width()) continue;
            Pixel16 p = srow[sxx];
            if (!keyed || p != key) d[x] = p;
        }
    }
}

void Blend50(CSurface& dst, const CSurface& src, CRect dstRect, CRect srcRect) {
    int w = std::min(dstRect.Width(), srcRect.Width());
    int h = std::min(dstRect.Height(), srcRect.Height());
    if (w <= 0 || h <= 0) return;
    int i0, i1, j0, j1;
    ClipSpan(dstRect.left, srcRect.left, w, dst.Width(), src.Width(), i0, i1);
    ClipSpan(dstRect.top, srcRect.top, h, dst.Height(), src.Height(), j0, j1);
    if (i0 >= i1 || j0 >= j1) return;
    int n = i1 - i0;
    for (int j = j0; j < j1; ++j) {
        const Pixel16* s = src.Row(srcRect.top + j) + srcRect.left + i0;
        Pixel16* d = dst.Row(dstRect.top + j) + dstRect.left + i0;
        for (int i = 0; i < n; ++i) {
            Pixel16 p = s[i];
            // Both pixels are halved before adding, so a channel's sum cannot run into the next
            // one; the mask removes the bits that the shift moves across a channel border.
            Pixel16 mixed =
                static_cast<Pixel16>(((d[i] >> 1) & kHalfMask) + ((p >> 1) & kHalfMask));
            // Source pixels of value 0 are left out whatever the colour key says, so black in the
            // source is transparent here.
            d[i] = p != 0 ? mixed : d[i];
        }
    }
}

namespace {

// Replaces each pixel of the clipped area with op of its old value, so the result of op must not
// depend on position.
template <typename Op>
void ForEachPixel(CSurface& s, CRect rect, Op op) {
    CRect r = Intersect(rect, s.Rect());
    if (r.IsEmpty()) return;
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel16* row = s.Row(y);
        for (int x = r.left; x < r.right; ++x) row[x] = op(row[x]);
    }
}

}  // namespace

void Darken50(CSurface& s, CRect rect) {
    ForEachPixel(s, rect, [](Pixel16 p) { return static_cast<Pixel16>((p >> 1) & kHalfMask); });
}

void Lighten50(CSurface& s, CRect rect) {
    ForEachPixel(s, rect, [](Pixel16 p) {
        // Adding half of white to half of the pixel gives the mean of the pixel and white.
        return static_cast<Pixel16>(((p >> 1) & kHalfMask) + kHalfMask);
    });
}

void Tint50(CSurface& s, CRect rect) {
    ForEachPixel(s, rect,
                 [](Pixel16 p) { return static_cast<Pixel16>(((p >> 1) & kHalfMask) + kTintAdd); });
}

void Brighten2x(CSurface& s, CRect rect) {
    ForEachPixel(s, rect, [](Pixel16 p) {
        // Doubling needs a separate limit for each channel, so they are unpacked first: red 10
        // becomes 20, while red 20 stops at 31.
        int r = std::min(((p >> 11) & 0x1F) * 2, 0x1F);
        int g = std::min(((p >> 5) & 0x3F) * 2, 0x3F);
        int b = std::min((p & 0x1F) * 2, 0x1F);
        return static_cast<Pixel16>((r << 11) | (g << 5) | b);
    });
}

// Bresenham's line in whole numbers, without its end point: (0, 0) to (3, 1) sets (0, 0), (1, 0)
// and (2, 1). Equal end points draw nothing, and joined segments do not set the shared corner
// twice.
void DrawLine(CSurface& s, int x0, int y0, int x1, int y1, Pixel16 colour) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        s.Set(x, y, colour);
        // Taken once before either step changes err; both tests may pass in one turn, which makes
        // a diagonal step.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
}

void FillHatched(CSurface& s, CRect rect, Pixel16 colour, std::optional<Pixel16> background) {
    CRect r = Intersect(rect, s.Rect());
    if (r.IsEmpty()) return;
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel16* row = s.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            // Two sets of diagonals, each repeating every 8 pixels: row 0 has lines at x = 0 and
            // 7, row 1 at 1 and 6. Surface coordinates are used rather than offsets in rect, so
            // the hatching of neighbouring areas joins up. Masking with 7 also works when x - y is
            // negative.
            bool line = ((x - y) & 7) == 0 || ((x + y) & 7) == 7;
            if (line)
                row[x] = colour;
            else if (background)
                row[x] = *background;
        }
    }
}

}  // namespace valdane
