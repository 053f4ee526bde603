#pragma once
// Software surfaces in the display's 16-bit 5-6-5 format and the drawing operations every
// screen composes with: copies with a source colour key, mirrored sprite copies with
// clipping, the per-pixel effects (darken, lighten, tint, brighten, translucent overlay),
// fills, lines and hatched bars. The back buffer is one of these; the window layer only
// uploads it. Nothing here needs SDL.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/geometry.h"

namespace valdane {

using Pixel16 = std::uint16_t;

// The three colour channels of a 5-6-5 pixel and, per channel, the mask with its top bit
// cleared: what is left of a channel after halving it.
inline constexpr Pixel16 kRedMask = 0xF800;
inline constexpr Pixel16 kGreenMask = 0x07E0;
inline constexpr Pixel16 kBlueMask = 0x001F;
inline constexpr Pixel16 kHalfMask = (kRedMask & (kRedMask >> 1)) |
                                     (kGreenMask & (kGreenMask >> 1)) |
                                     (kBlueMask & (kBlueMask >> 1));  // 0x7BEF
// The dark bluish colour the tint adds (red 1, green 2, blue 6 in 5-6-5).
inline constexpr Pixel16 kTintAdd = kHalfMask & 0x0C56;

constexpr Pixel16 Rgb565(int r, int g, int b) {
    return static_cast<Pixel16>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xF8) >> 3));
}
// A colour written as red + 256 green + 65536 blue (the game's colour values).
constexpr Pixel16 ColorTo565(std::uint32_t rgb) {
    return Rgb565(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}
// Back to 8 bits per channel, low bits filled from the high ones.
constexpr void Rgb565ToRgb(Pixel16 p, int& r, int& g, int& b) {
    int r5 = (p >> 11) & 0x1F, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
    r = (r5 << 3) | (r5 >> 2);
    g = (g6 << 2) | (g6 >> 4);
    b = (b5 << 3) | (b5 >> 2);
}

// Magenta, the transparent colour of interface pictures and figures.
inline constexpr Pixel16 kMagentaKey = Rgb565(255, 0, 255);

class CSurface {
  public:
    CSurface() = default;
    // A surface of the given size, cleared to black; sizes below 0 count as 0.
    CSurface(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool IsEmpty() const { return m_Width <= 0 || m_Height <= 0; }
    CRect Rect() const { return {0, 0, m_Width, m_Height}; }

    Pixel16* Row(int y) {
        return m_Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_Width);
    }
    const Pixel16* Row(int y) const {
        return m_Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_Width);
    }
    // Pixel access; reads outside give 0, writes outside are ignored.
    Pixel16 At(int x, int y) const { return Inside(x, y) ? Row(y)[x] : 0; }
    void Set(int x, int y, Pixel16 p) {
        if (Inside(x, y)) Row(y)[x] = p;
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }

    // The source colour key: pixels equal to it are left out by keyed copies.
    void SetColorKey(Pixel16 key) { m_Key = key; }
    void ClearColorKey() { m_Key.reset(); }
    std::optional<Pixel16> ColorKey() const { return m_Key; }

    void Fill(Pixel16 p);
    void FillRect(CRect rect, Pixel16 p);

    const std::vector<Pixel16>& Pixels() const { return m_Pixels; }

  private:
    // A keyed SpriteCopy given a key stores it here, even on a source it only reads.
    friend void SpriteCopy(CSurface& dst, int x, int y, int w, int h, const CSurface& src, int sx,
                           int sy, bool useKey, std::optional<Pixel16> key);

    int m_Width = 0;
    int m_Height = 0;
    std::vector<Pixel16> m_Pixels;
    mutable std::optional<Pixel16> m_Key;
};

// The intersection of two rectangles (empty when they do not meet).
CRect Intersect(CRect a, CRect b);

// A picture with a colour key, prepared for drawing many times: for every row the span from
// its first to its last pixel that is not the key is found once, and whether the key occurs
// inside it, so a copy touches only the picture's opaque part and copies solid rows without
// looking at the key. The picture does not change afterwards.
class CKeyedSprite {
  public:
    // The surface's own colour key at this moment (none: every pixel is opaque); a key stored
    // on the surface later does not change the spans.
    explicit CKeyedSprite(CSurface surface);

    const CSurface& Surface() const { return m_Surface; }
    int Width() const { return m_Surface.Width(); }
    int Height() const { return m_Surface.Height(); }
    // The same as a keyed SpriteCopy of the whole picture to (x, y).
    void Draw(CSurface& dst, int x, int y) const;

    struct CSpan {
        std::uint16_t begin, end;  // the row's opaque pixels lie in [begin, end)
        bool solid;                // no key pixel between them
    };

  private:
    CSurface m_Surface;
    Pixel16 m_Key = 0;
    std::vector<CSpan> m_Spans;  // one a row
};

// Copies srcRect of src to (x, y) of dst, clipped to both surfaces; with useKey, pixels equal
// to the source's colour key are left out (a source without a key copies everything).
void FastCopy(CSurface& dst, int x, int y, const CSurface& src, CRect srcRect, bool useKey);

// Copies the w x h area at (sx, sy) of src to (x, y) of dst. A negative w mirrors left-right,
// a negative h top-bottom (the absolute values are the sizes). The source area is clipped to
// the source, the destination area to the destination; a negative x or y cuts the same
// amount from the source area's left or top, mirrored or not, and what is left is copied
// (turned round when mirrored). With useKey and a key given, the key is first made the
// source's own colour key; with useKey, pixels equal to the source's key are left out (a
// source without a key copies everything). Nothing is drawn when the clipped area is empty.
void SpriteCopy(CSurface& dst, int x, int y, int w, int h, const CSurface& src, int sx, int sy,
                bool useKey, std::optional<Pixel16> key = std::nullopt);

// Scales srcRect of src to dstRect of dst (nearest pixel), clipped to the destination; with
// useKey the source's colour key is left out.
void StretchCopy(CSurface& dst, CRect dstRect, const CSurface& src, CRect srcRect, bool useKey);

// Translucent overlay: for every source pixel that is not pure black,
// dst = (dst >> 1 & half) + (src >> 1 & half). The area is the smaller of the two
// rectangles, clipped to both surfaces.
void Blend50(CSurface& dst, const CSurface& src, CRect dstRect, CRect srcRect);

// Per-pixel effects on a rectangle (clipped; an empty rectangle changes nothing).
void Darken50(CSurface& s, CRect rect);    // p = (p >> 1) & half
void Lighten50(CSurface& s, CRect rect);   // halfway to white
void Tint50(CSurface& s, CRect rect);      // half brightness plus a dark bluish colour
void Brighten2x(CSurface& s, CRect rect);  // each channel doubled, saturating

// A one-pixel line from (x0, y0) towards (x1, y1); like a pen's line the end point itself is
// not drawn. Clipped to the surface.
void DrawLine(CSurface& s, int x0, int y0, int x1, int y1, Pixel16 colour);

// A rectangle filled with a diagonal cross hatch (lines one way and the other, 8 pixels
// apart, aligned to the surface's origin) in colour over background (or over what is there
// when no background is given).
void FillHatched(CSurface& s, CRect rect, Pixel16 colour, std::optional<Pixel16> background);

}  // namespace valdane
