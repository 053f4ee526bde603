#pragma once
// The game's Ming-style face ("AR PL UMing TW", the Traditional Chinese face of uming.ttc,
// found through fontconfig) at a pixel height, with its glyphs kept once drawn. Glyphs are
// looked up by Unicode code point and come as one-bit masks of the font's hand-made bitmap
// strikes, so 12- and 16-pixel text is as crisp as the game's original face.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace valdane {

struct CGlyph {
    int advance = 0;  // pen movement
    int width = 0;    // mask size; the mask's top row is the line's top
    int height = 0;
    std::vector<std::uint8_t> mask;  // 1 = ink, row by row
};

class CFontFace {
  public:
    // The Ming face at pixelHeight pixels per em; null when no such font is installed.
    static std::unique_ptr<CFontFace> Open(int pixelHeight);
    // Any font file and face index (tests, other faces).
    static std::unique_ptr<CFontFace> OpenFile(const std::string& file, int faceIndex,
                                               int pixelHeight);
    ~CFontFace();
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    int PixelHeight() const { return m_PixelHeight; }
    // Height of a line of text (the text extent's height).
    int Height() const { return m_Height; }
    const CGlyph& Glyph(char32_t cp);

  private:
    CFontFace() = default;
    _TTF_Font* m_Font = nullptr;
    int m_PixelHeight = 0;
    int m_Height = 0;
    std::unordered_map<char32_t, CGlyph> m_Cache;
};

// The file and face index fontconfig gives for a family ("AR PL UMing TW"); false if none
// matches that family.
bool FindFontFile(const std::string& family, std::string& file, int& index);

// The shared Ming face at a pixel height (opened on first use; null without the font).
CFontFace* GameFont(int pixelHeight);
// Closes every shared face (at shutdown).
void CloseGameFonts();

}  // namespace valdane
