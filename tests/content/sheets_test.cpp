// The technique effect sheets: drawn at the table's sizes, frames inside their rectangles only,
// the "_" sheets each frame of their plain twin flipped, and every sheet asked for by --verify.
#include <gtest/gtest.h>

#include <map>

#include "art_sheets.h"
#include "needed.h"
#include "world.h"

using namespace content;

namespace {

// Loads the content world, draws its technique sheets and compares the pixels with the frame
// rectangles in the table. Each distinct name is drawn once into a map, and that map feeds the
// frame check, the comparison of a "_" sheet with its twin, and the comparison with the needed
// names. A second test does the same on a hand-made layout with gaps and an empty frame. A pixel
// counts as drawn when it is not 0.
bool Inside(const CEffectSheetInfo& s, int x, int y) {
    for (const auto& r : s.frames)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

// Size, something visible in every frame, nothing but black outside the frames.
void CheckSheet(const CEffectSheetInfo& s, const CRgbImage& img) {
    SCOPED_TRACE(s.name);
    // A wrong size ends this helper here, before the loops index the image by the table's
    // rectangles; the calling test still goes on.
    ASSERT_EQ(img.width, s.width);
    ASSERT_EQ(img.height, s.height);
    for (size_t f = 0; f < s.frames.size(); ++f) {
        const auto& r = s.frames[f];
        int opaque = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) opaque += img.At(x, y) != 0;
        // Integer division sets the bar: a 60 by 40 frame needs more than 24 lit pixels. An empty
        // rectangle gives 0 > 0 and fails.
        EXPECT_GT(opaque, r.w * r.h / 100) << "frame " << f << " is (nearly) empty";
    }
    int outside = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) outside += !Inside(s, x, y) && img.At(x, y) != 0;
    EXPECT_EQ(outside, 0);
}

void CheckMirror(const CEffectSheetInfo& plain, const CRgbImage& a, const CEffectSheetInfo& mirror,
                 const CRgbImage& b) {
    SCOPED_TRACE(mirror.name);
    ASSERT_EQ(plain.frames.size(), mirror.frames.size());
    for (size_t f = 0; f < plain.frames.size(); ++f) {
        const auto &p = plain.frames[f], &m = mirror.frames[f];
        ASSERT_EQ(p.w, m.w);
        ASSERT_EQ(p.h, m.h);
        int differ = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                differ += a.At(p.x + x, p.y + y) != b.At(m.x + m.w - 1 - x, m.y + y);
        EXPECT_EQ(differ, 0) << "frame " << f;
    }
}

TEST(EffectSheetsTest, EverySheetOfTheTableIsDrawnInItsFramesAndMirrorsItsTwin) {
    CWorld world;
    std::string err;
    ASSERT_TRUE(LoadWorld(VALDANE_CONTENT_DIR, world, &err)) << err;
    ASSERT_EQ(world.sheets.size(), 101u);
    std::map<std::string, std::pair<const CEffectSheetInfo*, CRgbImage>> drawn;
    for (const auto& s : world.sheets)
        if (!drawn.count(s.name)) {
            // Keeps a pointer into world.sheets, so the world must stay unchanged while the map is
            // used.
            drawn[s.name] = {&s, DrawEffectSheet(s)};
            CheckSheet(s, drawn[s.name].second);
        }
    int mirrors = 0;
    for (const auto& [name, d] : drawn)
        if (name.back() == '_') {
            auto it = drawn.find(name.substr(0, name.size() - 1));
            ASSERT_NE(it, drawn.end()) << name << " mirrors no sheet";
            CheckMirror(*it->second.first, it->second.second, *d.first, d.second);
            ++mirrors;
        }
    EXPECT_GT(mirrors, 0);
    // --verify asks for each of them at its size.
    std::map<std::string, std::pair<int, int>> needed;
    for (const auto& n : NeededNames(world))
        if (n.family == "technique-sheets") needed[n.name] = {n.width, n.height};
    // A name absent from needed is inserted here as 0 by 0, so it shows up as a size mismatch.
    for (const auto& [name, d] : drawn)
        EXPECT_EQ(needed[EffectSheetEntry(name)], std::make_pair(d.first->width, d.first->height))
            << name;
}

// Frames that do not tile the sheet: scattered rectangles of different sizes, one missing.
TEST(EffectSheetsTest, ScatteredFramesLeaveTheRestBlackAndFlipEachInPlace) {
    CEffectSheetInfo plain;
    plain.name = "force02r";
    plain.width = 200;
    plain.height = 120;
    plain.frames = {{5, 7, 60, 40}, {100, 0, 90, 30}, {0, 0, 0, 0}, {20, 60, 150, 55}};
    CEffectSheetInfo mirror = plain;
    mirror.name = "force02r_";
    CEffectSheetInfo shown = plain;
    // Drops the empty third frame, which CheckSheet would reject.
    shown.frames.erase(shown.frames.begin() + 2);
    CRgbImage a = DrawEffectSheet(plain), b = DrawEffectSheet(mirror);
    CheckSheet(shown, a);
    CheckMirror(shown, a, shown, b);
    // Equal images would mean the flip had changed nothing.
    EXPECT_NE(a.pixels, b.pixels);
}

}  // namespace
