/*
 * Paints pictures on a cairo surface and hands them out as plain RGB limited to the levels of
 * 16-bit colour. Small primitives (fills, gradients, grain, gold strokes, text) are stacked into
 * finished surfaces such as Panel, and Finish comes last, reading the pixels without changing
 * them. The drawing methods share one cairo context, so a source colour, line width or line cap
 * that one leaves behind may still be set for the next. Order counts as well, since a later layer
 * covers or tints what lies below it.
 */
#include "paint.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "util.h"

namespace content {

C Hex(const char* hex, double alpha) {
    unsigned v = 0;
    for (const char* p = hex[0] == '#' ? hex + 1 : hex; *p; ++p) {
        char c = *p;
        v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 32) - 'a' + 10);
    }
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, alpha};
}

C Mix(C a, C b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Up to 1 the factor darkens by multiplying; above 1 it moves the colour towards white, reaching
// it at 2. At 1.45 a channel of 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56.
C Shade(C c, double f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    double t = std::min(1.0, f - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

CCanvas::CCanvas(int w, int h) : m_W(w), m_H(h) {
    // ARGB32 holds colours already multiplied by alpha and starts fully transparent; Grain and
    // Finish rely on that layout when they touch the pixels.
    m_Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    m_Cr = cairo_create(m_Surface);
    cairo_set_antialias(m_Cr, CAIRO_ANTIALIAS_GOOD);
}

CCanvas::~CCanvas() {
    cairo_destroy(m_Cr);
    cairo_surface_destroy(m_Surface);
}

void CCanvas::Colour(C c) { cairo_set_source_rgba(m_Cr, c.r, c.g, c.b, c.a); }
void CCanvas::Rect(double x, double y, double w, double h) { cairo_rectangle(m_Cr, x, y, w, h); }

void CCanvas::RoundRect(double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    // A new sub-path keeps cairo from joining the first arc to whatever point was current. The
    // straight edges need no calls of their own, as cairo links each arc to the end of the one
    // before.
    cairo_new_sub_path(m_Cr);
    cairo_arc(m_Cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(m_Cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(m_Cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(m_Cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(m_Cr);
}

void CCanvas::FillRect(double x, double y, double w, double h, C c) {
    Colour(c);
    Rect(x, y, w, h);
    cairo_fill(m_Cr);
}

void CCanvas::Clear(C c) {
    cairo_save(m_Cr);
    // SOURCE replaces the pixels, alpha included, where the usual operator would blend; so a
    // transparent colour really empties the canvas.
    cairo_set_operator(m_Cr, CAIRO_OPERATOR_SOURCE);
    Colour(c);
    cairo_paint(m_Cr);
    cairo_restore(m_Cr);
}

void CCanvas::VGradient(double x, double y, double w, double h, C top, C bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(m_Cr, p);
    Rect(x, y, w, h);
    cairo_fill(m_Cr);
    cairo_pattern_destroy(p);
}

void CCanvas::RadialGlow(double cx, double cy, double r, C in, C out) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, in.r, in.g, in.b, in.a);
    cairo_pattern_add_color_stop_rgba(p, 1, out.r, out.g, out.b, out.a);
    cairo_set_source(m_Cr, p);
    cairo_arc(m_Cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(m_Cr);
    cairo_pattern_destroy(p);
}

void CCanvas::Grain(double x, double y, double w, double h, double amount, std::uint32_t seed,
                    double sx, double sy, int octaves) {
    // The pixels are changed behind cairo's back, which calls for a flush before and mark_dirty
    // after. The coordinates here are canvas pixels; a transformation set on the context has no
    // effect on them.
    cairo_surface_flush(m_Surface);
    unsigned char* d = cairo_image_surface_get_data(m_Surface);
    int stride = cairo_image_surface_get_stride(m_Surface);
    int x0 = std::max(0, static_cast<int>(x)), y0 = std::max(0, static_cast<int>(y));
    int x1 = std::min(m_W, static_cast<int>(x + w)), y1 = std::min(m_H, static_cast<int>(y + h));
    for (int py = y0; py < y1; ++py) {
        auto* row = reinterpret_cast<std::uint32_t*>(d + py * stride);
        for (int px = x0; px < x1; ++px) {
            std::uint32_t p = row[px];
            int a = static_cast<int>(p >> 24);
            if (!a) continue;
            // A larger sx or sy stretches the noise in that direction. Noise of 0.75 with an
            // amount of 0.16 gives a factor of 1 + 0.25 * 2 * 0.16 = 1.08.
            double n = FractalNoise(px / sx, py / sy, seed, octaves) - 0.5;
            double f = 1 + n * 2 * amount;
            auto ch = [&](int shift) {
                // A premultiplied channel may not exceed its alpha, hence the upper limit `a`
                // instead of 255.
                int v = static_cast<int>(((p >> shift) & 255) * f + 0.5);
                return static_cast<std::uint32_t>(std::clamp(v, 0, a));
            };
            row[px] = (p & 0xFF000000u) | ch(16) << 16 | ch(8) << 8 | ch(0);
        }
    }
    cairo_surface_mark_dirty(m_Surface);
}

void CCanvas::Vignette(double x, double y, double w, double h, double strength) {
    // Darkness starts at 0.3 of the shorter side and is full at 0.6 of the diagonal, beyond the
    // corners. In a 400 by 300 area that is 90 and 300, and a corner, 250 from the centre, gets
    // about 76% of the strength.
    cairo_pattern_t* p = cairo_pattern_create_radial(x + w / 2, y + h / 2, std::min(w, h) * 0.3,
                                                     x + w / 2, y + h / 2, std::hypot(w, h) * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_save(m_Cr);
    // ATOP darkens what is painted and leaves the alpha alone, so transparent areas stay
    // transparent.
    cairo_set_operator(m_Cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source(m_Cr, p);
    Rect(x, y, w, h);
    cairo_fill(m_Cr);
    cairo_restore(m_Cr);
    cairo_pattern_destroy(p);
}

void CCanvas::Lacquer(double x, double y, double w, double h, C base, std::uint32_t seed) {
    VGradient(x, y, w, h, Shade(base, 1.45), Shade(base, 0.7));
    // A faint red depth in the black, like lacquer over cinnabar.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.55, 0.08, 0.04, 0.22);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.08, 0.04, 0.28);
    cairo_set_source(m_Cr, p);
    Rect(x, y, w, h);
    cairo_fill(m_Cr);
    cairo_pattern_destroy(p);
    Grain(x, y, w, h, 0.16, seed, 40, 3, 4);
    // A soft sheen across the top.
    cairo_pattern_t* s = cairo_pattern_create_linear(0, y, 0, y + h * 0.45);
    cairo_pattern_add_color_stop_rgba(s, 0, 1, 0.9, 0.8, 0.06);
    cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0);
    cairo_set_source(m_Cr, s);
    Rect(x, y, w, h * 0.45);
    cairo_fill(m_Cr);
    cairo_pattern_destroy(s);
}

void CCanvas::Parchment(double x, double y, double w, double h, std::uint32_t seed, C base) {
    FillRect(x, y, w, h, base);
    Grain(x, y, w, h, 0.10, seed, 60, 60, 3);
    Grain(x, y, w, h, 0.05, seed + 7, 3, 1.2, 2);  // fibres
    // Stains.
    CRng rng(seed);
    // The seed fixes where the stains fall. They are not clipped: a centre lies inside the
    // rectangle, but the glow may reach up to its radius beyond it.
    for (int i = 0; i < 6; ++i) {
        double cx = x + rng.Range(0, w), cy = y + rng.Range(0, h), r = rng.Range(20, 90);
        RadialGlow(cx, cy, r, {0.55, 0.42, 0.2, 0.06}, {0.55, 0.42, 0.2, 0});
    }
    Vignette(x, y, w, h, 0.35);
}

void CCanvas::GoldLine(double x0, double y0, double x1, double y1, double width) {
    cairo_set_line_cap(m_Cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_width(m_Cr, width + 1.2);
    Colour({0.12, 0.07, 0.02, 0.9});
    cairo_move_to(m_Cr, x0, y0);
    cairo_line_to(m_Cr, x1, y1);
    cairo_stroke(m_Cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0 - width, x1 + width, y1 + width);
    cairo_pattern_add_color_stop_rgb(p, 0, pal::kGoldLight.r, pal::kGoldLight.g, pal::kGoldLight.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, pal::kGold.r, pal::kGold.g, pal::kGold.b);
    cairo_pattern_add_color_stop_rgb(p, 1, pal::kGoldDark.r, pal::kGoldDark.g, pal::kGoldDark.b);
    cairo_set_source(m_Cr, p);
    cairo_set_line_width(m_Cr, width);
    cairo_move_to(m_Cr, x0, y0);
    cairo_line_to(m_Cr, x1, y1);
    cairo_stroke(m_Cr);
    cairo_pattern_destroy(p);
}

void CCanvas::GoldFrame(double x, double y, double w, double h, double width) {
    auto stroke = [&](double inset, double lw, C c) {
        cairo_set_line_width(m_Cr, lw);
        Colour(c);
        Rect(x + inset, y + inset, w - 2 * inset, h - 2 * inset);
        cairo_stroke(m_Cr);
    };
    stroke(0.5, 1, {0.10, 0.06, 0.02});
    // The main band with a diagonal light across the gold.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.6, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, pal::kGoldLight.r, pal::kGoldLight.g, pal::kGoldLight.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, pal::kGold.r, pal::kGold.g, pal::kGold.b);
    cairo_pattern_add_color_stop_rgb(p, 0.7, pal::kGoldDark.r, pal::kGoldDark.g, pal::kGoldDark.b);
    cairo_pattern_add_color_stop_rgb(p, 1, pal::kGold.r, pal::kGold.g, pal::kGold.b);
    cairo_set_source(m_Cr, p);
    cairo_set_line_width(m_Cr, width);
    Rect(x + 1 + width / 2, y + 1 + width / 2, w - 2 - width, h - 2 - width);
    cairo_stroke(m_Cr);
    cairo_pattern_destroy(p);
    stroke(1 + width + 0.5, 1, {0.10, 0.06, 0.02});
    // A thin inner line, set off by a dark gap.
    if (w > 40 && h > 30) {
        cairo_set_line_width(m_Cr, 1);
        Colour(Shade(pal::kGold, 0.8));
        Rect(x + width + 4.5, y + width + 4.5, w - 2 * width - 9, h - 2 * width - 9);
        cairo_stroke(m_Cr);
    }
}

void CCanvas::Cloud(double cx, double cy, double s, double angle) {
    cairo_save(m_Cr);
    cairo_translate(m_Cr, cx, cy);
    cairo_rotate(m_Cr, angle);
    cairo_scale(m_Cr, s, s);
    // A double spiral: the auspicious cloud of the trim.
    cairo_new_path(m_Cr);
    // Two arms leave the origin, the second turned half a circle from the first by `dir`. Each
    // winds about 1.3 turns while its radius grows from 0.12 to about 0.4, in units of `s`.
    for (int k = 0; k < 2; ++k) {
        double dir = k ? -1 : 1;
        cairo_move_to(m_Cr, 0, 0);
        for (double t = 0; t <= 2.6 * M_PI; t += 0.15) {
            double r = 0.12 + 0.28 * t / (2.6 * M_PI);
            cairo_line_to(m_Cr, dir * (0.45 - r * std::cos(t)), -0.05 - r * std::sin(t) * dir);
        }
    }
    // The path survives the restore but the scaling does not, so the line widths below are in
    // canvas units and their minimums hold for small clouds.
    cairo_restore(m_Cr);
    cairo_set_line_cap(m_Cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(m_Cr, std::max(1.0, s * 0.16));
    Colour({0.1, 0.06, 0.02, 0.8});
    cairo_stroke_preserve(m_Cr);
    cairo_set_line_width(m_Cr, std::max(0.8, s * 0.09));
    Colour(pal::kGold);
    cairo_stroke(m_Cr);
}

void CCanvas::Corners(double x, double y, double w, double h, double s) {
    // Each row is a point and a quarter-turn angle, so one bracket drawn for the top left serves
    // all four corners. With s = 16 the point lies 8.8 in from each edge and the heel of the
    // bracket 4.
    const double pts[4][3] = {{x + s * 0.55, y + s * 0.55, 0},
                              {x + w - s * 0.55, y + s * 0.55, M_PI / 2},
                              {x + w - s * 0.55, y + h - s * 0.55, M_PI},
                              {x + s * 0.55, y + h - s * 0.55, -M_PI / 2}};
    for (auto& p : pts) {
        cairo_save(m_Cr);
        cairo_translate(m_Cr, p[0], p[1]);
        cairo_rotate(m_Cr, p[2]);
        // An L-shaped bracket with a spiral at its heel.
        cairo_set_line_cap(m_Cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(m_Cr, -s * 0.3, s * 0.55);
        cairo_line_to(m_Cr, -s * 0.3, -s * 0.3);
        cairo_line_to(m_Cr, s * 0.55, -s * 0.3);
        cairo_set_line_width(m_Cr, std::max(1.5, s * 0.2));
        Colour({0.1, 0.06, 0.02, 0.85});
        cairo_stroke_preserve(m_Cr);
        cairo_set_line_width(m_Cr, std::max(1.0, s * 0.11));
        Colour(pal::kGold);
        cairo_stroke(m_Cr);
        cairo_restore(m_Cr);
        // Cloud applies its own translation and rotation, so it is called after the restore and
        // gets canvas coordinates, moved 0.15 * s from the bracket's point towards the inside.
        Cloud(p[0] + std::cos(p[2] + M_PI / 4) * s * 0.15,
              p[1] + std::sin(p[2] + M_PI / 4) * s * 0.15, s * 0.55, p[2]);
    }
}

void CCanvas::Well(double x, double y, double w, double h, C fill, bool rim) {
    FillRect(x, y, w, h, fill);
    // Inner shadow along the top and left edges, light along the bottom and right.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 6);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(m_Cr, p);
    Rect(x, y, w, std::min(6.0, h));
    cairo_fill(m_Cr);
    cairo_pattern_destroy(p);
    p = cairo_pattern_create_linear(x, 0, x + 5, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(m_Cr, p);
    Rect(x, y, std::min(5.0, w), h);
    cairo_fill(m_Cr);
    cairo_pattern_destroy(p);
    if (rim) {
        cairo_set_line_width(m_Cr, 1);
        // The rim lies outside the rectangle, one line at 0 to 1 and one at 1 to 2 pixels from it,
        // so a well needs two free pixels around it.
        Colour({0.02, 0.01, 0.0, 0.9});
        Rect(x - 0.5, y - 0.5, w + 1, h + 1);
        cairo_stroke(m_Cr);
        Colour(Shade(pal::kGold, 0.75));
        cairo_move_to(m_Cr, x - 1.5, y + h + 1.5);
        cairo_line_to(m_Cr, x + w + 1.5, y + h + 1.5);
        cairo_line_to(m_Cr, x + w + 1.5, y - 1.5);
        cairo_stroke(m_Cr);
        Colour(Shade(pal::kGoldDark, 0.6));
        cairo_move_to(m_Cr, x - 1.5, y + h + 1.5);
        cairo_line_to(m_Cr, x - 1.5, y - 1.5);
        cairo_line_to(m_Cr, x + w + 1.5, y - 1.5);
        cairo_stroke(m_Cr);
    }
}

void CCanvas::Bevel(double x, double y, double w, double h, double d, bool raised) {
    // Light comes from the top left; swapping the two colours turns a raised edge into a sunken
    // one. The two shapes meet on the diagonals at top right and bottom left, and `d` may be at
    // most half the shorter side, or the inner edges cross.
    C light{1, 0.95, 0.8, 0.35}, dark{0, 0, 0, 0.5};
    if (!raised) std::swap(light, dark);
    Colour(light);
    cairo_move_to(m_Cr, x, y + h);
    cairo_line_to(m_Cr, x, y);
    cairo_line_to(m_Cr, x + w, y);
    cairo_line_to(m_Cr, x + w - d, y + d);
    cairo_line_to(m_Cr, x + d, y + d);
    cairo_line_to(m_Cr, x + d, y + h - d);
    cairo_close_path(m_Cr);
    cairo_fill(m_Cr);
    Colour(dark);
    cairo_move_to(m_Cr, x + w, y);
    cairo_line_to(m_Cr, x + w, y + h);
    cairo_line_to(m_Cr, x, y + h);
    cairo_line_to(m_Cr, x + d, y + h - d);
    cairo_line_to(m_Cr, x + w - d, y + h - d);
    cairo_line_to(m_Cr, x + w - d, y + d);
    cairo_close_path(m_Cr);
    cairo_fill(m_Cr);
}

void CCanvas::SoftShadow(double x, double y, double w, double h, double r, double blur,
                         double alpha) {
    // Translucent shapes are stacked from the largest inwards, so the middle is covered by all of
    // them and the outer edge by one. With blur 6 and alpha 0.5 each layer has 0.1: the outermost
    // ring stays at 0.1 and the middle reaches 1 - 0.9^6, about 0.47.
    int steps = std::max(1, static_cast<int>(blur));
    for (int i = steps; i >= 1; --i) {
        double g = i;
        RoundRect(x - g, y - g, w + 2 * g, h + 2 * g, r + g);
        Colour({0, 0, 0, alpha / steps * 1.2});
        cairo_fill(m_Cr);
    }
}

void CCanvas::Panel(double x, double y, double w, double h, std::uint32_t seed, C base,
                    bool corners) {
    Lacquer(x, y, w, h, base, seed);
    double fw = std::clamp(std::min(w, h) / 40, 2.0, 4.0);
    GoldFrame(x, y, w, h, fw);
    if (corners && w >= 60 && h >= 40)
        Corners(x + fw + 3, y + fw + 3, w - 2 * fw - 6, h - 2 * fw - 6,
                std::clamp(std::min(w, h) / 9, 7.0, 16.0));
}

namespace {
// The caller owns the layout and releases it with g_object_unref. Hinting is off so that glyph
// shapes and widths scale evenly with `px`, and the absolute size keeps `px` independent of the
// font resolution.
PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, EFont font, double px) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(fo);
    PangoFontDescription* d =
        pango_font_description_from_string(font == EFont::Kai ? "AR PL UKai TW" : "AR PL UMing TW");
    pango_font_description_set_absolute_size(d, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}
}  // namespace

double CCanvas::TextWidth(const std::string& text, EFont font, double px) {
    PangoLayout* l = MakeLayout(m_Cr, text, font, px);
    int w, h;
    pango_layout_get_pixel_size(l, &w, &h);
    g_object_unref(l);
    return w;
}

void CCanvas::Text(const std::string& text, EFont font, double px, double x, double y, double w,
                   double h, EAlign align, C colour, double outline, C oc, bool wrap) {
    PangoLayout* l = MakeLayout(m_Cr, text, font, px);
    // With wrapping, Pango aligns the lines within `w`; without it the layout has no width and the
    // block is placed by hand below. Breaking at characters suits text written without spaces.
    if (wrap) {
        pango_layout_set_width(l, static_cast<int>(w * PANGO_SCALE));
        pango_layout_set_wrap(l, PANGO_WRAP_CHAR);
    }
    pango_layout_set_alignment(l, align == EAlign::Left     ? PANGO_ALIGN_LEFT
                                  : align == EAlign::Centre ? PANGO_ALIGN_CENTER
                                                            : PANGO_ALIGN_RIGHT);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(l, &ink, &logical);
    double tx = x, ty = y + (h - logical.height) / 2;
    if (!wrap) {
        if (align == EAlign::Centre) tx = x + (w - logical.width) / 2;
        if (align == EAlign::Right) tx = x + w - logical.width;
    }
    cairo_save(m_Cr);
    cairo_move_to(m_Cr, std::round(tx), std::round(ty));
    if (outline > 0) {
        pango_cairo_layout_path(m_Cr, l);
        cairo_set_line_join(m_Cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke is centred on the glyph edge, so it is twice as wide as the outline; the fill
        // drawn afterwards covers the inner half.
        cairo_set_line_width(m_Cr, outline * 2);
        Colour(oc);
        cairo_stroke(m_Cr);
        // Stroking cleared the path and with it the current point, which show_layout starts from.
        cairo_move_to(m_Cr, std::round(tx), std::round(ty));
    }
    Colour(colour);
    pango_cairo_show_layout(m_Cr, l);
    cairo_restore(m_Cr);
    g_object_unref(l);
}

void CCanvas::Title(const std::string& text, double px, double x, double y, double w, double h,
                    EAlign align, C colour) {
    Text(text, EFont::Kai, px, x + 1, y + 1.5, w, h, align, {0, 0, 0, 0.6}, px / 9, {0, 0, 0, 0.5});
    Text(text, EFont::Kai, px, x, y, w, h, align, colour, px / 12, {0.18, 0.08, 0.02, 1});
}

std::uint32_t KeyColour(EKey key) {
    switch (key) {
        case EKey::Magenta:
            return 0xFF00FF;
        case EKey::White:
            return 0xFFFFFF;
        case EKey::Black:
        case EKey::None:
            return 0x000000;
    }
    return 0;
}

std::uint32_t To565Exact(int r, int g, int b) {
    // Rounds to 5, 6 and 5 bits, then widens by repeating the top bits, so that 0 and 255 come
    // back unchanged. Red 128 becomes level 16 and returns as 132.
    int r5 = std::clamp((r * 31 + 127) / 255, 0, 31), g6 = std::clamp((g * 63 + 127) / 255, 0, 63),
        b5 = std::clamp((b * 31 + 127) / 255, 0, 31);
    int R = (r5 << 3) | (r5 >> 2), G = (g6 << 2) | (g6 >> 4), B = (b5 << 3) | (b5 >> 2);
    return static_cast<std::uint32_t>(R << 16 | G << 8 | B);
}

CRgbImage CCanvas::Finish(EKey key, bool dither) const {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    cairo_surface_flush(m_Surface);
    const unsigned char* d = cairo_image_surface_get_data(m_Surface);
    int stride = cairo_image_surface_get_stride(m_Surface);
    CRgbImage img;
    img.width = m_W;
    img.height = m_H;
    img.pixels.resize(static_cast<size_t>(m_W * m_H));
    const std::uint32_t keyRgb = KeyColour(key);
    for (int y = 0; y < m_H; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(d + y * stride);
        for (int x = 0; x < m_W; ++x) {
            std::uint32_t p = row[x];
            int a = static_cast<int>(p >> 24);
            std::uint32_t out;
            // A keyed picture has no half-transparent pixels: with alpha below 128 a pixel takes
            // the key colour, otherwise it becomes solid.
            if (key != EKey::None && a < 128) {
                out = keyRgb;
            } else {
                int r = static_cast<int>((p >> 16) & 255), g = static_cast<int>((p >> 8) & 255),
                    b = static_cast<int>(p & 255);
                // Edge pixels get their full colour back: red 100 at alpha 200 becomes 127.
                // Without a key the premultiplied value stays, which is the picture as seen on
                // black.
                if (a > 0 && a < 255 && key != EKey::None) {
                    r = r * 255 / a;
                    g = g * 255 / a;
                    b = b * 255 / a;
                }
                if (dither) {
                    // t runs from about -0.47 to 0.47, so the shift spans nearly one level of the
                    // 565 grid: levels are about 8 apart in red and blue, 4 in green.
                    double t = (kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
                    r = std::clamp(static_cast<int>(r + t * 8), 0, 255);
                    g = std::clamp(static_cast<int>(g + t * 4), 0, 255);
                    b = std::clamp(static_cast<int>(b + t * 8), 0, 255);
                }
                out = To565Exact(r, g, b);
                // A solid pixel that rounds to the key would be taken for a transparent one, so
                // its green is moved by one 6-bit level: 255 to 251 for white, 0 to 4 for magenta
                // and black.
                if (key != EKey::None && out == keyRgb)
                    out = key == EKey::White     ? 0xFFFBFF
                          : key == EKey::Magenta ? 0xFF04FF
                                                 : 0x000400;
            }
            img.pixels[static_cast<size_t>(y * m_W + x)] = out;
        }
    }
    return img;
}

}  // namespace content
