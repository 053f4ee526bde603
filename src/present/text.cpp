/*
 * Turns Big5 strings into pixels on a surface. Drawing decodes the string to code points, has
 * Layout cut it into lines, places each line by its measured width and paints the glyph masks
 * through a clip rectangle. Width serves both measuring and drawing, so alignment and line breaks
 * agree with what is painted. The outlined variants run the same drawing four times in black,
 * shifted by one pixel, and then once in colour on top; they change the dc's text colour on the
 * way and put it back before returning.
 */
#include "present/text.h"

#include <algorithm>
#include <iterator>

#include "core/big5.h"
#include "core/utf8.h"
#include "platform/font.h"

namespace valdane {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// Control characters count as 0 here and are skipped in DrawGlyphs, so measured and drawn widths
// stay equal. A null font also gives 0, which lets Layout run without one.
int Advance(CFontFace* font, char32_t c) {
    return IsControl(c) || !font ? 0 : font->Glyph(c).advance;
}

int Width(CFontFace* font, std::u32string_view s) {
    int w = 0;
    for (char32_t c : s) w += Advance(font, c);
    return w;
}

// Decides which characters become a unit of their own in BreakUnits. The ellipsis U+2026 lies
// below 0x2E80 and is wide through the 0x2000 range; the middle dot U+00B7 is not wide and stays
// inside a Latin run.
bool IsWide(char32_t c) {
    return c >= 0x2E80 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F);
}

// Punctuation that may not begin a line, and that may not end one.
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"，。、；：？！）」』〉》】〕｝﹐﹑﹒﹔﹕﹖﹗…‥‧·～,.;:?!)]}%";
    return kSet.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（「『〈《【〔｛([{";
    return kSet.find(c) != std::u32string_view::npos;
}

// Units that a line may not be broken inside: a Latin word, one Chinese character, spaces;
// punctuation is kept with its neighbour.
std::vector<std::u32string> BreakUnits(std::u32string_view s) {
    std::vector<std::u32string> units;
    size_t i = 0;
    // Every pass takes at least one character, so the loop ends and no unit is empty; Layout
    // relies on that when it reads u[0]. 「你好」 gives the two units 「你 and 好」.
    while (i < s.size()) {
        std::u32string u;
        if (s[i] == U' ') {
            while (i < s.size() && s[i] == U' ') u.push_back(s[i++]);
        } else if (IsWide(s[i])) {
            u.push_back(s[i++]);
        } else {
            while (i < s.size() && s[i] != U' ' && !IsWide(s[i])) u.push_back(s[i++]);
        }
        // Opening punctuation joins what follows; closing punctuation what precedes.
        while (!u.empty() && NoLineEnd(u.back()) && i < s.size() && s[i] != U' ') {
            // A wide character joins alone, a Latin word joins whole. The outer loop then looks at
            // the new last character, so several opening marks in a row all stay with the text
            // after them.
            if (IsWide(s[i]))
                u.push_back(s[i++]);
            else
                while (i < s.size() && s[i] != U' ' && !IsWide(s[i])) u.push_back(s[i++]);
        }
        while (i < s.size() && NoLineStart(s[i])) u.push_back(s[i++]);
        units.push_back(std::move(u));
    }
    return units;
}

// Cuts text into paragraphs at line ends, then, with DT_WORDBREAK, fills lines greedily with the
// units from BreakUnits. The result has at least one line, even for empty text.
std::vector<std::u32string> Layout(CFontFace* font, const std::u32string& text, int width,
                                   unsigned format) {
    std::vector<std::u32string> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        std::u32string cur;
        for (size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c == U'\r' || c == U'\n') {
                // CR LF is one line end; a CR or LF on its own is one too.
                if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
                paragraphs.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(c);
            }
        }
        // A line feed at the very end adds no empty line: "a\n" gives one line, while "a\n\nb"
        // gives three.
        if (!cur.empty() || paragraphs.empty()) paragraphs.push_back(cur);
    }
    // DT_SINGLELINE outranks DT_WORDBREAK when both are given.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return paragraphs;
    std::vector<std::u32string> lines;
    for (const auto& p : paragraphs) {
        std::u32string line;
        int lineWidth = 0;
        bool any = false;
        for (auto& u : BreakUnits(p)) {
            int w = Width(font, u);
            // A line may fill the width exactly: at width 100, 90 + 10 stays and 90 + 24 breaks.
            // The any test places a paragraph's first unit however wide it is, since breaking
            // before it would only add an empty line. Spaces don't start a new line; they may run
            // past the width and are trimmed when the line ends.
            if (any && lineWidth + w > width && u[0] != U' ') {
                while (!line.empty() && line.back() == U' ') line.pop_back();
                lines.push_back(line);
                line.clear();
                lineWidth = 0;
            }
            if (line.empty() && u[0] == U' ' && any) continue;  // spaces at a break vanish
            line += u;
            lineWidth += w;
            any = true;
        }
        while (!line.empty() && line.back() == U' ') line.pop_back();
        // An empty paragraph has no units but still adds its empty line, so blank lines keep their
        // height.
        lines.push_back(line);
    }
    return lines;
}

// (x, y) is the top left corner of the first glyph. The font must not be null and clip must lie
// inside the surface, because Row does no bounds check.
void DrawGlyphs(CSurface& s, CFontFace* font, std::u32string_view line, int x, int y,
                Pixel16 colour, CRect clip) {
    for (char32_t c : line) {
        if (IsControl(c)) continue;
        const CGlyph& g = font->Glyph(c);
        // The limits are in surface coordinates and the mask is indexed relative to x. With x = -3
        // and clip.left = 0, painting starts at mask column 3. A glyph outside the clip gets an
        // empty range, but x still advances past it.
        int x0 = std::max(x, clip.left), x1 = std::min(x + g.width, clip.right);
        int y0 = std::max(y, clip.top), y1 = std::min(y + g.height, clip.bottom);
        for (int yy = y0; yy < y1; ++yy) {
            const std::uint8_t* m = g.mask.data() + static_cast<size_t>(yy - y) * g.width;
            Pixel16* row = s.Row(yy);
            for (int xx = x0; xx < x1; ++xx)
                if (m[xx - x]) row[xx] = colour;
        }
        x += g.advance;
    }
}

CRect Offset(CRect r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

CSize GetTextExtent(CFontFace* font, std::string_view big5) {
    if (!font) return {};
    return {Width(font, Big5ToCodePoints(big5)), font->Height()};
}

std::vector<std::string> LayoutLines(CFontFace* font, std::string_view big5, int width,
                                     unsigned format) {
    std::vector<std::string> out;
    for (const auto& l : Layout(font, Big5ToCodePoints(big5), width, format)) {
        // A line that cannot be converted back becomes an empty string instead of being left out,
        // so the number of lines stays right.
        auto b5 = Utf8ToBig5(ToUtf8(l));
        out.push_back(b5 ? *b5 : std::string());
    }
    return out;
}

int DrawText(CTextDC& dc, std::string_view big5, CRect rect, unsigned format) {
    if (!dc.font || !dc.surface || big5.empty()) return 0;
    CFontFace* font = dc.font;
    auto lines = Layout(font, Big5ToCodePoints(big5), rect.Width(), format);
    int lineHeight = font->Height();
    int total = lineHeight * static_cast<int>(lines.size());
    int y = rect.top;
    bool single = format & DT_SINGLELINE;
    // With top 10, height 40 and a line height of 16, y is 10 + 12 = 22. Text taller than the
    // rectangle starts above its top.
    if (single && (format & DT_VCENTER))
        y = rect.top + (rect.Height() - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = rect.bottom - lineHeight;
    CRect clip = dc.surface->Rect();
    // DT_NOCLIP lifts only the limit of the rectangle. The surface's own bounds stay in force, as
    // DrawGlyphs needs.
    if (!(format & DT_NOCLIP)) clip = Intersect(clip, rect);
    Pixel16 colour = ColorTo565(dc.textColor);
    int top = y;
    for (const auto& line : lines) {
        int w = Width(font, line);
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - w;
        // With an empty clip nothing is painted, but the height is still counted and returned.
        if (!clip.IsEmpty()) DrawGlyphs(*dc.surface, font, line, x, y, colour, clip);
        y += lineHeight;
    }
    // In the example above this is 22 + 16 - 10 = 28.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return top + total - rect.top;
    return total;
}

int DrawOutlinedTextColor(CTextDC& dc, std::string_view big5, CRect rect, unsigned format,
                          std::uint32_t colour) {
    std::uint32_t old = dc.SetTextColor(kBlack);
    // The black copies must come first, or they would cover the coloured text. Each shifted
    // rectangle also shifts its clip, so the outline can reach one pixel outside rect.
    DrawText(dc, big5, Offset(rect, 1, 0), format);
    DrawText(dc, big5, Offset(rect, 0, -1), format);
    DrawText(dc, big5, Offset(rect, -1, 0), format);
    DrawText(dc, big5, Offset(rect, 0, 1), format);
    dc.SetTextColor(colour);
    int h = DrawText(dc, big5, rect, format);
    dc.SetTextColor(old);
    return h;
}

int DrawOutlinedText(CTextDC& dc, std::string_view big5, CRect rect, unsigned format) {
    return DrawOutlinedTextColor(dc, big5, rect, format, kWhite);
}

int DrawOutlinedCentered(CTextDC& dc, std::string_view big5, CRect rect) {
    return DrawOutlinedText(dc, big5, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

int DrawOutlinedPlain(CTextDC& dc, std::string_view big5, size_t length, CRect rect,
                      unsigned format) {
    // The colour is passed by value before the callee switches the dc to black. A length beyond
    // the end of the string is cut to it by substr.
    return DrawOutlinedTextColor(dc, big5.substr(0, length), rect, format, dc.textColor);
}

std::uint32_t TagColor(std::string_view six) {
    auto digit = [&](size_t i) -> int {
        if (i >= six.size()) return 0;
        char c = six[i];
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    // "FF8000" gives 255, 128 and 0, which RGB packs as 0x0080FF.
    int r = digit(0) * 16 + digit(1), g = digit(2) * 16 + digit(3), b = digit(4) * 16 + digit(5);
    return RGB(r, g, b);
}

std::vector<CTextSegment> ParseColorTags(std::string_view text) {
    std::vector<CTextSegment> segments;
    std::uint32_t colour = kWhite;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        size_t lt = text.find('<', pos);
        // Whichever comes first, line feed or tag, is handled first. The line feed stays in its
        // segment and the colour carries on: "A<FF0000>B\nC" gives "A" in white, then "B\n" and
        // "C" in red.
        if (lf != std::string_view::npos && (lt == std::string_view::npos || lf < lt)) {
            segments.push_back({std::string(text.substr(pos, lf + 1 - pos)), colour, true});
            pos = lf + 1;
            continue;
        }
        if (lt == std::string_view::npos) break;
        if (lt > pos) segments.push_back({std::string(text.substr(pos, lt - pos)), colour, false});
        size_t gt = text.find('>', lt);
        // A "<" that is never closed drops the rest of the text; a tag at the very end has nothing
        // left to colour.
        if (gt == std::string_view::npos || gt == text.size() - 1) return segments;
        colour = TagColor(text.substr(lt + 1, std::min<size_t>(6, text.size() - lt - 1)));
        pos = gt + 1;
    }
    if (pos < text.size()) segments.push_back({std::string(text.substr(pos)), colour, false});
    return segments;
}

int DrawTaggedText(CTextDC& dc, std::string_view big5, CRect rect, unsigned format) {
    if (big5.empty()) return 0;
    auto segments = ParseColorTags(big5);
    std::string plain;
    for (const auto& s : segments) plain += s.text;
    std::uint32_t old = dc.SetTextColor(kBlack);
    DrawText(dc, plain, Offset(rect, 1, 0), format);
    DrawText(dc, plain, Offset(rect, 0, -1), format);
    DrawText(dc, plain, Offset(rect, -1, 0), format);
    DrawText(dc, plain, Offset(rect, 0, 1), format);
    // Segments are drawn one by one, so DT_CENTER would centre each by itself. The rectangle is
    // narrowed to the whole text instead: 0 to 200 with a width of 80 becomes 60 to 140.
    if (format & DT_CENTER) {
        int w = GetTextExtent(dc.font, plain).cx;
        rect.left = rect.left + (rect.Width() - w) / 2;
        rect.right = rect.left + w;
        format &= ~DT_CENTER;
    }
    CRect r = rect;
    int height = 0;
    for (const auto& s : segments) {
        dc.SetTextColor(s.color);
        height = DrawText(dc, s.text, r, format);
        // The next segment starts where this one ended, until a line feed or passing the right
        // edge sends it back to rect.left, lower by the height just drawn.
        r.left += GetTextExtent(dc.font, s.text).cx;
        if (r.left > rect.right || s.lineBreakAfter) {
            r.top += height;
            r.left = rect.left;
        }
    }
    dc.SetTextColor(old);
    return height;
}

bool DrawTextLines(CTextDC& dc, std::string_view big5, CRect rect, unsigned format, int lineGap) {
    int y = rect.top;
    size_t pos = 0;
    // The <= allows a last pass with pos at the end, where substr gives an empty line and the
    // missing line feed ends the loop.
    while (pos <= big5.size()) {
        size_t lf = big5.find('\n', pos);
        std::string_view line =
            big5.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
        if (!line.empty()) {
            // Each line gets a rectangle of its own height, so rect.bottom limits nothing. With
            // height 16 and a gap of 4, lines start 20 pixels apart.
            int h = GetTextExtent(dc.font, line).cy;
            DrawOutlinedPlain(dc, line, line.size(), CRect{rect.left, y, rect.right, y + h},
                              format);
            y += h + lineGap;
        }
        if (lf == std::string_view::npos) break;
        pos = lf + 1;
    }
    return true;
}

}  // namespace valdane
