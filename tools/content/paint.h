#pragma once
// The drawing kit every family of pictures shares: a Cairo canvas with the house look
// (lacquer, antique gold, parchment, ink), text in the brush-style Kai and the Ming font,
// grain from noise, soft shadows, and the conversion to the game's 16-bit colours.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "bmp.h"

namespace content {

struct C {
    double r = 0, g = 0, b = 0, a = 1;
};
C Hex(const char* hex, double alpha = 1);  // "#RRGGBB"
C Mix(C a, C b, double t);
C Shade(C c, double f);  // f < 1 darker, > 1 lighter

// The house palette.
namespace pal {
inline const C kLacquer{0.075, 0.055, 0.05};
inline const C kLacquerRed{0.46, 0.07, 0.05};
inline const C kCinnabar{0.78, 0.25, 0.16};
inline const C kGold{222 / 255.0, 198 / 255.0, 128 / 255.0};  // the gold of <DEC680>
inline const C kGoldDark{0.50, 0.37, 0.15};
inline const C kGoldLight{0.99, 0.93, 0.70};
inline const C kJade{0.25, 0.56, 0.45};
inline const C kParchment{0.91, 0.85, 0.69};
inline const C kInk{0.16, 0.12, 0.09};
inline const C kCyan{0, 1, 1};
}  // namespace pal

enum class EFont { Kai, Ming };
enum class EAlign { Left, Centre, Right };
enum class EKey { None, Magenta, White, Black };

class CCanvas {
  public:
    CCanvas(int width, int height);
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    cairo_t* cr() { return m_Cr; }
    cairo_surface_t* surface() { return m_Surface; }
    int W() const { return m_W; }
    int H() const { return m_H; }

    void Colour(C c);
    void Rect(double x, double y, double w, double h);
    void RoundRect(double x, double y, double w, double h, double r);
    void FillRect(double x, double y, double w, double h, C c);
    void Clear(C c);  // replaces every pixel, alpha included
    void VGradient(double x, double y, double w, double h, C top, C bottom);
    void RadialGlow(double cx, double cy, double r, C inner, C outer);

    // Per-pixel grain: brightness varied by fractal noise, stretched by sx, sy (wood: sx >> sy).
    void Grain(double x, double y, double w, double h, double amount, std::uint32_t seed,
               double sx = 8, double sy = 8, int octaves = 4);
    // Darkens the edges of a rectangle.
    void Vignette(double x, double y, double w, double h, double strength);

    // House elements.
    void Lacquer(double x, double y, double w, double h, C base, std::uint32_t seed);
    void Parchment(double x, double y, double w, double h, std::uint32_t seed,
                   C base = pal::kParchment);
    void GoldFrame(double x, double y, double w, double h, double width);
    void GoldLine(double x0, double y0, double x1, double y1, double width);
    void Corners(double x, double y, double w, double h, double size);
    void Cloud(double cx, double cy, double s, double angle);  // a gold cloud-scroll
    // An inset area (rows, text, faces): dark, shadowed on its top-left edges, thin gold rim.
    void Well(double x, double y, double w, double h, C fill = {0.06, 0.05, 0.07}, bool rim = true);
    void Bevel(double x, double y, double w, double h, double depth, bool raised);
    // Soft shadow of a rounded rectangle.
    void SoftShadow(double x, double y, double w, double h, double r, double blur, double alpha);
    // A complete lacquer panel: shadow, body, grain, gold frame and corners.
    void Panel(double x, double y, double w, double h, std::uint32_t seed, C base = pal::kLacquer,
               bool corners = true);

    // Text. The box is (x, y, w, h); single lines are centred vertically in it.
    void Text(const std::string& utf8, EFont font, double px, double x, double y, double w,
              double h, EAlign align, C colour, double outline = 0, C outlineColour = {0, 0, 0},
              bool wrap = false);
    double TextWidth(const std::string& utf8, EFont font, double px);
    // A title in brush style: gold with a dark outline and a faint glow.
    void Title(const std::string& utf8, double px, double x, double y, double w, double h,
               EAlign align = EAlign::Centre, C colour = pal::kGold);

    // Pixels with alpha below one half become the key colour; all colours are brought to the
    // display's 5-6-5 values (with an ordered dither when asked), and no visible pixel is left
    // equal to the key.
    CRgbImage Finish(EKey key, bool dither) const;

  private:
    int m_W, m_H;
    cairo_surface_t* m_Surface;
    cairo_t* m_Cr;
};

std::uint32_t KeyColour(EKey key);
// The nearest 5-6-5 colour, as 0xRRGGBB with the low bits filled the way the display expands.
std::uint32_t To565Exact(int r, int g, int b);

}  // namespace content
