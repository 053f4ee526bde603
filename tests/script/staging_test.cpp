// The script scene's staging without a window: the description read key by key (every key
// missing in turn fails it), the pattern line, the unit sizes, and the drawing of objects:
// frames, keys, mirroring, translucency, clipping, and frames that lie outside the image.
#include "script/staging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace valdane {
namespace {

// The description used throughout: two images, a window frame and a decoration of three
// frames. The background names a file, so that key is wanted too.
const char* const kDescription = R"(// a comment line is no key
ScreenSize = 640, 480
Options = 1, 2, 3
Crossthatch = 4, 5, 6, 7
Background = 1
BackgroundFile = 0,ignored
ImageNumber = 2
ImageFile = 0,test\sheet
unitsize = 32, 16
ImageFile=0,test\frame
UnitSize = 0, 0
ObjectNumber = 2
ObjectName = Frame
Size&Image = 40, 20, 1
Transparent = 1, 0, 9
Options = 0, 0, 0, 1, 0
Static = 1, 2, 3, 4
PatternNumber = 1
Pattern, 0
Position = 10, 20, 3, 4
Speed = 5, 6, 7, 8
ObjectName = Decoration
SIZE&IMAGE = 32, 16, 0
Transparent = 0, 0, 0
Options = 0, 0, 0, 0, 1
Static = 0, 0, 0, 0
PatternNumber = 3
Frames, 2, 3, 1
Position = -8, 100, 0, 0
Speed = 0, 0, 0, 0
)";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

constexpr Pixel16 kColours[] = {Rgb565(255, 0, 0), Rgb565(0, 255, 0), Rgb565(0, 0, 255),
                                Rgb565(255, 255, 0)};

// "test\sheet": 64 x 32, four frames of 32 x 16 in the colours above (frame 0 top left, 1
// top right, 2 bottom left, 3 bottom right); its top-left pixel of each frame is black.
// "test\frame": 40 x 20, white with a black (keyed) left column. Other names are missing.
std::unique_ptr<CSurface> TestImage(int number, const std::string& name) {
    if (number != 0) return nullptr;
    if (name == "test\\sheet") {
        auto s = std::make_unique<CSurface>(64, 32);
        for (int f = 0; f < 4; ++f) {
            CRect r = CRect::FromSize((f % 2) * 32, (f / 2) * 16, 32, 16);
            s->FillRect(r, kColours[f]);
            s->Set(r.left, r.top, 0);
        }
        return s;
    }
    if (name == "test\\frame") {
        auto s = std::make_unique<CSurface>(40, 20);
        s->Fill(Rgb565(255, 255, 255));
        s->FillRect({0, 0, 1, 20}, 0);
        return s;
    }
    return nullptr;
}

TEST(Staging, ReadsEveryKeyInOrder) {
    CStaging st;
    ASSERT_TRUE(LoadStaging(Lines(kDescription), TestImage, st));
    EXPECT_EQ(st.screenSize[0], 640);
    EXPECT_EQ(st.screenSize[1], 480);
    EXPECT_EQ(st.options[2], 3);
    EXPECT_EQ(st.crosshatch[3], 7);
    EXPECT_EQ(st.background, 1);

    ASSERT_EQ(st.images.size(), 2u);
    const CStagingImage& sheet = st.images[0];
    ASSERT_TRUE(sheet.surface);
    EXPECT_EQ(sheet.imageWidth, 64);
    EXPECT_EQ(sheet.imageHeight, 32);
    EXPECT_EQ(sheet.unitWidth, 32);
    EXPECT_EQ(sheet.unitHeight, 16);
    EXPECT_EQ(sheet.framesPerRow, 2);
    EXPECT_EQ(sheet.framesPerImage, 4);
    // Every image is keyed on black.
    ASSERT_TRUE(sheet.surface->ColorKey());
    EXPECT_EQ(*sheet.surface->ColorKey(), 0);

    ASSERT_EQ(st.objects.size(), 2u);
    const CStagingObject& frame = st.objects[0];
    EXPECT_EQ(frame.unitWidth, 40);
    EXPECT_EQ(frame.unitHeight, 20);
    EXPECT_EQ(frame.image, 1);
    EXPECT_EQ(frame.useKey, 1);
    EXPECT_EQ(frame.keyColour, 0u);
    EXPECT_EQ(frame.third, 9);
    EXPECT_EQ(frame.options[3], 1);
    EXPECT_EQ(frame.statics[3], 4);
    EXPECT_EQ(frame.patterns, std::vector<int>{0});
    EXPECT_EQ(frame.speed[3], 8);
    EXPECT_EQ(frame.state, 0);
    EXPECT_EQ(st.objects[1].patterns, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(st.objects[1].options[4], 1);

    CStagingObject placed = frame;
    placed.pattern = 2;
    PrepareObject(placed, 1);
    EXPECT_EQ(placed.state, 1);
    EXPECT_EQ(placed.x, 13);
    EXPECT_EQ(placed.y, 24);
    EXPECT_EQ(placed.pattern, 0);
}

// Taking out any one key line, wherever it is, fails the whole load and leaves nothing.
TEST(Staging, EveryMissingKeyFailsTheLoad) {
    std::vector<std::string> lines = Lines(kDescription);
    int keyLines = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find('=') == std::string::npos) continue;  // the comment and pattern lines
        ++keyLines;
        std::vector<std::string> without = lines;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        CStaging st;
        EXPECT_FALSE(LoadStaging(without, TestImage, st)) << "without: " << line;
        EXPECT_TRUE(st.images.empty() && st.objects.empty()) << "without: " << line;
    }
    EXPECT_EQ(keyLines, 27);
    // Without a background its file is not wanted.
    std::vector<std::string> plain;
    for (const std::string& line : lines)
        if (line.rfind("BackgroundFile", 0) != 0)
            plain.push_back(line == "Background = 1" ? "Background = 0" : line);
    CStaging st;
    EXPECT_TRUE(LoadStaging(plain, TestImage, st));
    // A key is searched only forward: the objects before the images are not found.
    std::vector<std::string> swapped = lines;
    std::rotate(swapped.begin() + 7, swapped.begin() + 12, swapped.end());
    EXPECT_FALSE(LoadStaging(swapped, TestImage, st));
}

TEST(Staging, MoreImagesOrObjectsThanAStageHoldsAreRefused) {
    auto Replace = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    CStaging st;
    EXPECT_FALSE(LoadStaging(Lines(Replace(kDescription, "ImageNumber = 2", "ImageNumber = 21")),
                             TestImage, st));
    EXPECT_FALSE(LoadStaging(Lines(Replace(kDescription, "ObjectNumber = 2", "ObjectNumber = 201")),
                             TestImage, st));
    // A count of none reads no entries of that kind.
    std::string none =
        "ScreenSize = 1, 1\nOptions = 0, 0, 0\nCrossthatch = 0, 0, 0, 0\n"
        "Background = 0\nImageNumber = 0\nObjectNumber = -3\n";
    EXPECT_TRUE(LoadStaging(Lines(none), TestImage, st));
    EXPECT_TRUE(st.images.empty() && st.objects.empty());
}

TEST(Staging, NumbersReadLikeTheirPatterns) {
    struct {
        const char* text;
        int read;
        int first, second;
    } cases[] = {
        {"640, 480", 2, 640, 480}, {"640,480", 2, 640, 480},
        {" -3,\t+4", 2, -3, 4},    {"640 , 480", 1, 640, -99},
        {"abc", 0, -99, -99},      {"7,", 1, 7, -99},
        {"5x, 6", 1, 5, -99},      {"99999999999, 1", 2, 100000000, 1},
    };
    for (const auto& c : cases) {
        int out[2] = {-99, -99};
        EXPECT_EQ(ScanStagingInts(c.text, 2, out), c.read) << c.text;
        EXPECT_EQ(out[0], c.first) << c.text;
        EXPECT_EQ(out[1], c.second) << c.text;
    }
}

// The pattern line: its first field is a label; up to the count of numbers follow, and the
// count becomes the number read.
TEST(Staging, PatternLineGivesTheFrames) {
    struct {
        const char* count;
        const char* line;
        std::vector<int> frames;
    } cases[] = {
        {"3", "Frames, 2, 5", {2, 5}}, {"2", "Frames, 7, 8, 9", {7, 8}}, {"4", "Frames,1,,3", {1}},
        {"1", "no numbers", {}},       {"2", "Frames, -1, 4", {-1, 4}},
    };
    for (const auto& c : cases) {
        std::string text = kDescription;
        std::string from = "PatternNumber = 3\nFrames, 2, 3, 1";
        text.replace(text.find(from), from.size(),
                     std::string("PatternNumber = ") + c.count + "\n" + c.line);
        CStaging st;
        ASSERT_TRUE(LoadStaging(Lines(text), TestImage, st)) << c.line;
        EXPECT_EQ(st.objects[1].patterns, c.frames) << c.line;
        EXPECT_EQ(st.objects[1].patternCount, static_cast<int>(c.frames.size())) << c.line;
    }
    // Without patterns the next line is a key again.
    std::string text = kDescription;
    std::string from = "PatternNumber = 3\nFrames, 2, 3, 1\n";
    text.replace(text.find(from), from.size(), "PatternNumber = 0\n");
    CStaging st;
    ASSERT_TRUE(LoadStaging(Lines(text), TestImage, st));
    EXPECT_TRUE(st.objects[1].patterns.empty());
}

// A unit below one pixel or larger than the image is the whole image.
TEST(Staging, UnitSizesStayInsideTheImage) {
    struct {
        const char* unit;
        int width, height, perRow, perImage;
    } cases[] = {
        {"32, 16", 32, 16, 2, 4}, {"0, 0", 64, 32, 1, 1},    {"-5, 8", 64, 8, 1, 4},
        {"20, 50", 20, 32, 3, 3}, {"100, 10", 64, 10, 1, 3}, {"64, 32", 64, 32, 1, 1},
    };
    for (const auto& c : cases) {
        std::string text = kDescription;
        text.replace(text.find("unitsize = 32, 16"), 17, std::string("UnitSize = ") + c.unit);
        CStaging st;
        ASSERT_TRUE(LoadStaging(Lines(text), TestImage, st)) << c.unit;
        const CStagingImage& im = st.images[0];
        EXPECT_EQ(im.unitWidth, c.width) << c.unit;
        EXPECT_EQ(im.unitHeight, c.height) << c.unit;
        EXPECT_EQ(im.framesPerRow, c.perRow) << c.unit;
        EXPECT_EQ(im.framesPerImage, c.perImage) << c.unit;
    }
    // A missing image (or one the program would carry itself) has no size and one frame.
    std::string text = kDescription;
    text.replace(text.find("0,test\\sheet"), 12, "3,test\\sheet");
    CStaging st;
    ASSERT_TRUE(LoadStaging(Lines(text), TestImage, st));
    EXPECT_FALSE(st.images[0].surface);
    EXPECT_EQ(st.images[0].unitWidth, 0);
    EXPECT_EQ(st.images[0].framesPerImage, 1);
    CSurface target(64, 64);
    PrepareObject(st.objects[1], 1);
    EXPECT_FALSE(DrawObject(target, st, st.objects[1]));
}

class StagingDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadStaging(Lines(kDescription), TestImage, st));
        for (CStagingObject& o : st.objects) PrepareObject(o, 1);
        target.Fill(Rgb565(64, 64, 64));
    }
    // The decoration (image 0, 32 x 16 frames) at (x, y) showing one frame.
    CStagingObject Sheet(int frame, int x = 0, int y = 0) {
        CStagingObject o = st.objects[1];
        o.patterns = {frame};
        o.patternCount = 1;
        o.options[4] = 0;
        o.x = x;
        o.y = y;
        return o;
    }
    CStaging st;
    CSurface target{100, 60};
    const Pixel16 grey = Rgb565(64, 64, 64);
};

TEST_F(StagingDraw, FramesRunAlongTheRowsAndStopAtTheLastRow) {
    for (int frame = 0; frame < 4; ++frame) {
        target.Fill(grey);
        ASSERT_TRUE(DrawObject(target, st, Sheet(frame, 10, 5))) << frame;
        EXPECT_EQ(target.At(20, 10), kColours[frame]) << frame;
        EXPECT_EQ(target.At(10 + 31, 5 + 15), kColours[frame]) << frame;
        EXPECT_EQ(target.At(10 + 32, 5), grey) << frame;
        // Without the key even the frame's black corner is copied.
        EXPECT_EQ(target.At(10, 5), 0) << frame;
    }
    // Past the last row, negative frames, objects that are off or name no image: nothing.
    target.Fill(grey);
    EXPECT_FALSE(DrawObject(target, st, Sheet(4)));
    EXPECT_FALSE(DrawObject(target, st, Sheet(1000000)));
    EXPECT_FALSE(DrawObject(target, st, Sheet(-1)));
    CStagingObject off = Sheet(0);
    off.state = 0;
    EXPECT_FALSE(DrawObject(target, st, off));
    CStagingObject noImage = Sheet(0);
    noImage.image = 2;
    EXPECT_FALSE(DrawObject(target, st, noImage));
    noImage.image = -1;
    EXPECT_FALSE(DrawObject(target, st, noImage));
    for (Pixel16 p : target.Pixels()) ASSERT_EQ(p, grey);
    // A pattern index outside the list shows the first frame.
    CStagingObject outside = Sheet(3);
    outside.patterns = {1, 2};
    outside.patternCount = 2;
    outside.pattern = 5;
    ASSERT_TRUE(DrawObject(target, st, outside));
    EXPECT_EQ(target.At(5, 5), kColours[1]);
}

TEST_F(StagingDraw, KeyMirrorTranslucencyAndTheLeftEdge) {
    // The frame object: keyed on black and mirrored left-right, so its black left column
    // lands on the right and is left out.
    const CStagingObject& frame = st.objects[0];
    ASSERT_TRUE(DrawObject(target, st, frame));
    EXPECT_EQ(target.At(13, 24), Rgb565(255, 255, 255));
    EXPECT_EQ(target.At(13 + 39, 24), grey);
    EXPECT_EQ(target.At(13 + 40, 24), grey);

    // Drawn translucently, half of the picture and half of what was there.
    target.Fill(grey);
    CStagingObject half = Sheet(1, 0, 0);
    half.mode = 2;
    ASSERT_TRUE(DrawObject(target, st, half));
    Pixel16 expected =
        static_cast<Pixel16>(((grey >> 1) & kHalfMask) + ((kColours[1] >> 1) & kHalfMask));
    EXPECT_EQ(target.At(5, 5), expected);
    EXPECT_EQ(target.At(0, 0), grey);  // black stays out of a translucent copy

    // The decoration stands 8 pixels left of the screen: its first 8 columns are cut.
    target.Fill(grey);
    CStagingObject left = Sheet(0, -8, 0);
    left.useKey = 1;
    ASSERT_TRUE(DrawObject(target, st, left));
    EXPECT_EQ(target.At(0, 0), kColours[0]);  // column 8 of the frame
    EXPECT_EQ(target.At(23, 0), kColours[0]);
    EXPECT_EQ(target.At(24, 0), grey);

    // The key is changed on the image only when another one is asked for.
    target.Fill(grey);
    CStagingObject red = Sheet(0, 0, 0);
    red.useKey = 1;
    red.keyColour = 0x0000FF;  // red as red + 256 green + 65536 blue
    ASSERT_TRUE(DrawObject(target, st, red));
    EXPECT_EQ(target.At(5, 5), grey);  // the red frame is all key now
    EXPECT_EQ(target.At(0, 0), 0);     // and its black corner is drawn
    EXPECT_EQ(st.images[0].lastKey, Rgb565(255, 0, 0));
}

TEST_F(StagingDraw, ReleasedImagesDrawNothing) {
    ReleaseStaging(st);
    EXPECT_EQ(st.objects.size(), 2u);
    EXPECT_FALSE(DrawObject(target, st, st.objects[0]));
    for (Pixel16 p : target.Pixels()) ASSERT_EQ(p, grey);
}

}  // namespace
}  // namespace valdane
