// Files found whatever their case, the settings file, the message queue's order, the PNG
// writer.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "../present/present_fixtures.h"
#include "core/random.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/message_queue.h"

namespace valdane {
namespace {

using testing::CTempFolder;

TEST(Files, AreFoundWhateverTheCaseAndSeparator) {
    CTempFolder tmp;
    testing::WriteFile(tmp / "Data/01/0001.dat", {1, 2, 3});
    // The two failing cases stop at different points: one lacks the file in a folder that exists,
    // the other lacks the folder itself.
    struct CCase {
        std::string asked;
        bool found;
    } cases[] = {
        {tmp / "Data/01/0001.dat", true},   {tmp / "DATA/01/0001.DAT", true},
        {tmp / "data\\01\\0001.Dat", true}, {tmp / "Data/01/0002.dat", false},
        {tmp / "Data/02/0001.dat", false},
    };
    for (const auto& c : cases) {
        auto found = FindPathNoCase(c.asked);
        EXPECT_EQ(found.has_value(), c.found) << c.asked;
        if (found) {
            // The result is spelled as on the disk, not as it was asked for, which matters where
            // the file system tells upper from lower case.
            EXPECT_EQ(*found, tmp / "Data/01/0001.dat");
        }
    }
    auto bytes = ReadDataFile(tmp / "DATA\\01\\0001.DAT", 3);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 3u);
    EXPECT_FALSE(OpenDataFile(tmp / "Data/01"));  // a folder is not a file
}

TEST(Settings, KeysAreReadIgnoringCaseAndWrittenAtOnce) {
    CTempFolder tmp;
    // Section and key are in lower case here but asked for in mixed case below. Num stands in two
    // sections, so a search that ignored the section would find 5 instead of abc.
    testing::WriteFile(tmp / "valdane.ini", [] {
        std::string s =
            "; kept\r\n[Other]\r\nNum=5\r\n[valdane]\r\nbitmappath=/old/\r\nNum=abc\r\n";
        return testing::Bytes(s.begin(), s.end());
    }());
    CIniFile ini(tmp / "valdane.ini");
    EXPECT_EQ(ini.GetString("Valdane", "BitmapPath"), "/old/");
    EXPECT_EQ(ini.GetInt("Valdane", "Num", 1), 0);  // present but not a number
    EXPECT_EQ(ini.GetInt("Valdane", "Missing", 1), 1);
    EXPECT_TRUE(ini.SetString("Valdane", "BitmapPath", "/new/"));
    EXPECT_TRUE(ini.SetString("Valdane", "HistroyPath", "/h/"));
    EXPECT_TRUE(ini.SetInt("Fresh", "Num", 3));
    // A second object knows only what is in the file, so it sees the new values only if each Set
    // call wrote them out while the first object was still alive.
    CIniFile again(tmp / "valdane.ini");
    EXPECT_EQ(again.GetString("Valdane", "BitmapPath"), "/new/");
    EXPECT_EQ(again.GetString("Valdane", "HistroyPath"), "/h/");
    // Writing a Num in a new section must leave the Num of another section alone.
    EXPECT_EQ(again.GetInt("Other", "Num", 0), 5);
    EXPECT_EQ(again.GetInt("Fresh", "Num", 0), 3);
}

TEST(Settings, OnePairOfSurroundingQuotesIsDropped) {
    CTempFolder tmp;
    testing::WriteFile(tmp / "valdane.ini", [] {
        std::string s =
            "[Valdane]\r\nSoundPath=\"/games/my data/05/\"\r\nBgmPath = '/music/' \r\n"
            "MovePath=\"half\r\nScriptPath='mixed\"\r\nBitmapPath=\"\"/a/\"\"\r\n"
            "HistroyPath=\"\r\nNum=\"7\"\r\n";
        return testing::Bytes(s.begin(), s.end());
    }());
    CIniFile ini(tmp / "valdane.ini");
    struct CCase {
        const char* key;
        const char* value;
    } cases[] = {
        {"SoundPath", "/games/my data/05/"},
        {"BgmPath", "/music/"},      // quotes inside the spaces around the value
        {"MovePath", "\"half"},      // no closing quote: kept as written
        {"ScriptPath", "'mixed\""},  // the quotes must match
        {"BitmapPath", "\"/a/\""},   // only one pair goes
        {"HistroyPath", "\""},       // a lone quote is the value
    };
    for (const auto& c : cases) EXPECT_EQ(ini.GetString("Valdane", c.key), c.value) << c.key;
    // The quotes go before the number is read; otherwise "7" would count as no number and give 0.
    EXPECT_EQ(ini.GetInt("Valdane", "Num", 0), 7);
}

TEST(Queue, InputComesBeforePaintAndPaintBeforeTheTimer) {
    CFixedClock clock(500);
    // Makes the queue take its time from the fixed clock, so the timers move only when the test
    // sets it.
    CRandomScope scope(1, &clock);
    CMessageQueue q;
    // Set at 500, timer 1 is due at 600 and timer 2 at 550. At 700 both are late, and timer 2 has
    // waited longer.
    q.SetTimer(1, 100);
    q.SetTimer(2, 50);
    clock.Set(700);
    // The repaint is asked for before the key is posted, so the expected order can't come from the
    // order of the calls.
    q.InvalidatePaint();
    CMessage m;
    m.message = WM_KEYDOWN;
    q.Post(m);
    // The loop below also stops at five entries, so a timer that kept firing without time passing
    // fails the comparison instead of hanging the test.
    std::vector<std::pair<unsigned, unsigned>> order;
    while (q.Peek(m, true) && order.size() < 5) order.emplace_back(m.message, m.wParam);
    // Each timer once (the one due longest first), then nothing until time passes.
    EXPECT_EQ(order, (std::vector<std::pair<unsigned, unsigned>>{
                         {WM_KEYDOWN, 0}, {WM_PAINT, 0}, {WM_TIMER, 2}, {WM_TIMER, 1}}));
    // Both timers fired at 700 and count on from there: timer 2 is due at 750 and timer 1 not
    // before 800.
    clock.Set(760);
    // Peeking with false leaves the message in place, so the timer is still pending when it is
    // killed. Nothing may be left of it afterwards.
    ASSERT_TRUE(q.Peek(m, false));
    EXPECT_EQ(m.wParam, 2u);
    q.KillTimer(2);
    EXPECT_FALSE(q.Peek(m, false));
}

TEST(Scaling, WholeStepsFromTwoOtherwiseTheLargestThatFits) {
    // The picture is 640 by 480. For 1600x1200 the factor is 2.5, which Auto and Whole cut to 2
    // while Fit uses it in full. For 1366x768 the height allows 1.6: Auto fits the picture at
    // 1024x768, but Whole stays at 1. In 600x400 the width comes from 400 * 4 / 3 and is rounded
    // down to 533.
    struct CCase {
        EScaling scaling;
        int width, height;
        int pictureWidth, pictureHeight;
    } cases[] = {
        {EScaling::Auto, 1600, 1200, 1280, 960},   // a step of 2 fits
        {EScaling::Auto, 1920, 1080, 1280, 960},   // the height allows 2 only
        {EScaling::Auto, 2560, 1440, 1920, 1440},  // 3
        {EScaling::Auto, 1366, 768, 1024, 768},    // only 1 would fit: fitted instead
        {EScaling::Auto, 1024, 768, 1024, 768},   {EScaling::Auto, 640, 480, 640, 480},
        {EScaling::Whole, 1366, 768, 640, 480},   {EScaling::Whole, 1600, 1200, 1280, 960},
        {EScaling::Whole, 600, 400, 533, 400},  // smaller than the picture: fitted
        {EScaling::Fit, 1600, 1200, 1600, 1200},  {EScaling::Fit, 1920, 1080, 1440, 1080},
        {EScaling::Fit, 1280, 1024, 1280, 960},
    };
    for (const auto& c : cases) {
        CPictureSize p = ScaledPictureSize(c.scaling, c.width, c.height);
        EXPECT_EQ(p.width, c.pictureWidth) << c.width << "x" << c.height;
        EXPECT_EQ(p.height, c.pictureHeight) << c.width << "x" << c.height;
    }
    EXPECT_EQ(ParseScaling("auto"), EScaling::Auto);
    EXPECT_EQ(ParseScaling("WHOLE"), EScaling::Whole);
    EXPECT_EQ(ParseScaling("Fit"), EScaling::Fit);
    // The whole word must match; a longer word that starts with a known one is refused.
    EXPECT_EQ(ParseScaling("fits"), std::nullopt);
    EXPECT_EQ(ParseScaling(""), std::nullopt);
}

TEST(Png, WritesTheScreenAsRgbThatAnyReaderDecodes) {
    CTempFolder tmp;
    // The last pixel shows how the short channels are widened. Its red and blue are 16 of 31 and
    // its green is 32 of 63. Repeating the top bits below gives 128 + 4 = 132 and 128 + 2 = 130,
    // and full channels reach 255.
    std::vector<std::uint16_t> px = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    std::string path = tmp / "a.png";
    ASSERT_TRUE(WritePng565(path.c_str(), px.data(), 3, 2));
    png_image image{};
    // libpng refuses the structure unless the version is set and the rest is zero.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    // Reading the header fills in the file's own format, so the wanted one is set after it, and
    // before PNG_IMAGE_SIZE, which works out the buffer from it: 3 * 2 * 3 = 18 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(rgb, (std::vector<unsigned char>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0,
                                               0, 132, 130, 132}));
}

TEST(Png, AScreenOfOneColourIsCompressed) {
    CTempFolder tmp;
    std::vector<std::uint16_t> px(640 * 480, 0x001F);
    std::string path = tmp / "blue.png";
    ASSERT_TRUE(WritePng565(path.c_str(), px.data(), 640, 480));
    EXPECT_LT(std::filesystem::file_size(path), 20000u);  // the rows alone are 900 KB
    // The folder doesn't exist, and the writer reports failure instead of creating it.
    EXPECT_FALSE(WritePng565((tmp / "missing/blue.png").c_str(), px.data(), 640, 480));
}

}  // namespace
}  // namespace valdane
