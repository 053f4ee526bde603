#pragma once
// Text on surfaces: Big5 strings drawn with the Ming face, always with a one-pixel black
// outline (the four orthogonal neighbours) so that they stay readable on pictures, and the
// colour tags "<RRGGBB>" that change the colour within a string.
//
// Formats are the ones the screens pass (left, centre, right, top, vertical centre, bottom,
// single line, word break, no clipping). Without DT_SINGLELINE a line feed starts a new line;
// with DT_WORDBREAK lines are also broken to the rectangle's width: between any two Chinese
// characters, at spaces between Latin words, never before closing punctuation (，。、）」…)
// and never after opening punctuation (（「…). Vertical centring and bottom alignment apply
// to single lines only. Text is clipped to the rectangle unless DT_NOCLIP is given.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry.h"
#include "present/surface.h"

namespace valdane {

class CFontFace;

inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

// Colours are red + 256 green + 65536 blue.
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t RGB(int r, int g, int b) {
    return static_cast<std::uint32_t>(r & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
           (static_cast<std::uint32_t>(b & 0xFF) << 16);
}

// Where text goes: a surface, the selected font and the current text colour.
struct CTextDC {
    CSurface* surface = nullptr;
    CFontFace* font = nullptr;
    std::uint32_t textColor = kBlack;

    CTextDC() = default;
    CTextDC(CSurface* s, CFontFace* f, std::uint32_t colour = kBlack)
        : surface(s), font(f), textColor(colour) {}
    void SelectFont(CFontFace* f) { font = f; }
    std::uint32_t SetTextColor(std::uint32_t c) {
        std::uint32_t old = textColor;
        textColor = c;
        return old;
    }
};

struct CSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const CSize&, const CSize&) = default;
};

// Width and height of a string as one line (line feeds and other control characters take
// no room).
CSize GetTextExtent(CFontFace* font, std::string_view big5);
// Draws text in the dc's colour; returns the height of the drawn text (with vertical
// centring or bottom alignment: from the rectangle's top to the text's bottom).
int DrawText(CTextDC& dc, std::string_view big5, CRect rect, unsigned format);
// The lines text is laid out in (for measuring and tests).
std::vector<std::string> LayoutLines(CFontFace* font, std::string_view big5, int width,
                                     unsigned format);

// Black at the four neighbours, then white (or colour) on top; returns the text's height.
int DrawOutlinedText(CTextDC& dc, std::string_view big5, CRect rect, unsigned format);
int DrawOutlinedTextColor(CTextDC& dc, std::string_view big5, CRect rect, unsigned format,
                          std::uint32_t colour);
// White, centred both ways on one line.
int DrawOutlinedCentered(CTextDC& dc, std::string_view big5, CRect rect);
// The outline in black, the text in the dc's colour (kept); length bytes of text.
int DrawOutlinedPlain(CTextDC& dc, std::string_view big5, size_t length, CRect rect,
                      unsigned format);

// A piece of tagged text in one colour.
struct CTextSegment {
    std::string text;
    std::uint32_t color = kWhite;
    bool lineBreakAfter = false;
    friend bool operator==(const CTextSegment&, const CTextSegment&) = default;
};
// Splits tagged text into its segments (text before the first tag is white).
std::vector<CTextSegment> ParseColorTags(std::string_view big5);
// The colour of the six characters after a "<": only 0-9 and A-F are digits, anything else
// (or a missing character) counts as 0.
std::uint32_t TagColor(std::string_view sixCharacters);

// Colour-tagged text with the black outline; returns the height of the last segment drawn
// (0 for an empty text).
int DrawTaggedText(CTextDC& dc, std::string_view big5, CRect rect, unsigned format);
// Lines at line feeds (empty lines vanish), each outlined, lineGap pixels apart.
bool DrawTextLines(CTextDC& dc, std::string_view big5, CRect rect, unsigned format, int lineGap);

}  // namespace valdane
