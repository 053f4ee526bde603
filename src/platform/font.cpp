/*
 * Finds an installed font through fontconfig, opens it with SDL_ttf and turns its characters into
 * masks of 0 and 1 for drawing. GameFont keeps one face per pixel height, and each face caches the
 * glyphs it has already rendered. CloseGameFonts ends the life of all these faces, so pointers
 * from GameFont must not be used after it.
 */
#include "platform/font.h"

#include <SDL_surface.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <map>

namespace valdane {

// On failure file and index keep the values they came with.
bool FindFontFile(const std::string& family, std::string& file, int& index) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return false;
    // Both substitutions have to be applied to the pattern before FcFontMatch can use it properly.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (match) {
        FcChar8* f = nullptr;
        FcChar8* fam = nullptr;
        int i = 0;
        // fontconfig always answers with something; only the family asked for will do.
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
            FcStrCmpIgnoreCase(fam, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            FcPatternGetInteger(match, FC_INDEX, 0, &i);
            // The name belongs to match, so it is copied before the pattern is destroyed.
            file = reinterpret_cast<const char*>(f);
            index = i;
            ok = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // The face is looked up once per height; fontconfig's caches need not stay.
    FcFini();
    return ok;
}

std::unique_ptr<CFontFace> CFontFace::OpenFile(const std::string& file, int faceIndex,
                                               int pixelHeight) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    // SDL_ttf takes a point size, which equals pixels at its default of 72 dpi. The line height it
    // reports can still differ, so both values are kept.
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), pixelHeight, faceIndex);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_MONO);
    TTF_SetFontKerning(f, 0);
    std::unique_ptr<CFontFace> face(new CFontFace());
    face->m_Font = f;
    face->m_PixelHeight = pixelHeight;
    face->m_Height = TTF_FontHeight(f);
    return face;
}

std::unique_ptr<CFontFace> CFontFace::Open(int pixelHeight) {
    std::string file;
    int index = 0;
    if (!FindFontFile("AR PL UMing TW", file, index)) {
        std::fprintf(
            stderr, "valdane: the font \"AR PL UMing TW\" is not installed (fonts-arphic-uming)\n");
        return nullptr;
    }
    return OpenFile(file, index, pixelHeight);
}

CFontFace::~CFontFace() {
    if (m_Font) TTF_CloseFont(m_Font);
}

const CGlyph& CFontFace::Glyph(char32_t cp) {
    auto it = m_Cache.find(cp);
    if (it != m_Cache.end()) return it->second;
    CGlyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // If the metrics fail, the glyph keeps its default advance.
    if (TTF_GlyphMetrics32(m_Font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) ==
        0)
        g.advance = advance;
    // The space and the control characters below it get an advance but no mask.
    if (cp > 0x20) {
        SDL_Surface* s =
            TTF_RenderGlyph32_Solid(m_Font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        if (s) {
            g.width = s->w;
            g.height = s->h;
            g.mask.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
            if (SDL_LockSurface(s) == 0) {
                // Solid rendering gives one palette index per byte, with 0 as the background. Rows
                // are pitch bytes apart, which can be more than the width, while the mask is
                // packed.
                const auto* px = static_cast<const Uint8*>(s->pixels);
                for (int y = 0; y < s->h; ++y)
                    for (int x = 0; x < s->w; ++x)
                        g.mask[static_cast<size_t>(y) * s->w + x] = px[y * s->pitch + x] ? 1 : 0;
                SDL_UnlockSurface(s);
            }
            SDL_FreeSurface(s);
        }
    }
    // A glyph that could not be rendered is cached too, so it is not tried again.
    return m_Cache.emplace(cp, std::move(g)).first->second;
}

namespace {
std::map<int, std::unique_ptr<CFontFace>>& Faces() {
    static std::map<int, std::unique_ptr<CFontFace>> faces;
    return faces;
}
}  // namespace

CFontFace* GameFont(int pixelHeight) {
    auto& faces = Faces();
    auto it = faces.find(pixelHeight);
    // A failed Open is stored as null, so a missing font is reported once per height and not
    // searched for at each call.
    if (it == faces.end()) it = faces.emplace(pixelHeight, CFontFace::Open(pixelHeight)).first;
    return it->second.get();
}

void CloseGameFonts() {
    // The faces go first, since their destructors call TTF_CloseFont and need the library still
    // running. A later GameFont starts it again through OpenFile.
    Faces().clear();
    if (TTF_WasInit()) TTF_Quit();
}

}  // namespace valdane
