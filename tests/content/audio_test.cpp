// Sounds and music made by the content program: the WAV files and their checks, sound
// recipes (loops, one-shots, mistakes) and the folding of a track into its loop.
#include "audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "util.h"

using namespace content;

namespace {

std::string Temp(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string("valdane-audio-test-") + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

std::vector<int> Samples(const std::string& wav) {
    CWavInfo w;
    std::vector<int> s;
    if (!DecodeWav(wav, w)) return s;
    for (unsigned char c : w.data) s.push_back(c - 128);
    return s;
}

int LargestStep(const std::vector<int>& s, size_t from, size_t to) {
    int m = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

}  // namespace

TEST(SoundFiles, OnlyEightBitMonoPcmAtTheCallersRatePasses) {
    std::string dir = Temp("files");
    auto write = [&](const std::string& name, const std::string& bytes) {
        WriteFileIfChanged(dir + "/" + name, bytes);
        return dir + "/" + name;
    };
    std::vector<unsigned char> second(22050, 128), minute(61 * 44100, 128);
    std::string good = EncodeWav8(second, 22050);
    std::string stereo = good, sixteen = good, adpcm = good;
    stereo[22] = 2;
    sixteen[34] = 16;
    adpcm[20] = 2;
    struct Case {
        std::string path;
        int rate;
        bool music;
        const char* problem;  // "" for none
    } cases[] = {
        {write("good", good), 22050, false, ""},
        {write("good", good), 22000, false, "22050 Hz, played at 22000"},
        {write("stereo", stereo), 22050, false, "not 8-bit mono PCM"},
        {write("sixteen", sixteen), 22050, false, "not 8-bit mono PCM"},
        {write("adpcm", adpcm), 22050, false, "not 8-bit mono PCM"},
        {write("cut", good.substr(0, 30)), 22050, false, "past the end"},
        {write("text", "not a sound at all"), 22050, false, "RIFF"},
        {write("empty", EncodeWav8({}, 22050)), 22050, false, "no sound"},
        {dir + "/missing", 22050, false, "missing"},
        {write("short music", good), 22050, true, "not 60 to 120"},
        {write("music", EncodeWav8(minute, 44100)), 44100, true, ""},
    };
    for (const auto& c : cases) {
        std::string why = CheckSoundFile(c.path, c.rate, c.music);
        if (!*c.problem)
            EXPECT_EQ(why, "") << c.path;
        else
            EXPECT_NE(why.find(c.problem), std::string::npos) << c.path << ": " << why;
    }
}

TEST(SoundRecipes, LoopsMeetThemselvesAndOneShotsEndInSilence) {
    std::string tmp = Temp("recipes");
    const int rate = 22050;
    CKeys wind = {{"length", "2"}, {"loop", "0.5"}, {"layer", "noise bp 600 q 1 trem 0.7 0.5"}};
    std::string wav;
    std::string why;
    ASSERT_TRUE(MakeSound(wind, "wind", rate, tmp, wav, &why)) << why;
    EXPECT_EQ(CheckSoundFile((WriteFileIfChanged(tmp + "/w", wav), tmp + "/w"), rate, false), "");
    auto s = Samples(wav);
    ASSERT_EQ(s.size(), 2u * rate);  // the crossfade is folded in, the length stays
    int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, std::max(2, LargestStep(s, s.size() - 200, s.size())));

    CKeys bell = {{"length", "0.5"}, {"layer", "sine f 880 env 0.002 0.4"}};
    ASSERT_TRUE(MakeSound(bell, "bell", rate, tmp, wav, &why)) << why;
    s = Samples(wav);
    EXPECT_LE(std::abs(s.back()), 1);  // the held tone is faded out, not cut
    int peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GE(peak, 100);  // brought up to the recipe's loudness

    // The same recipe makes the same bytes; another name seeds other noise.
    std::string a, b, c;
    ASSERT_TRUE(MakeSound(wind, "wind", rate, tmp, a, &why));
    ASSERT_TRUE(MakeSound(wind, "gale", rate, tmp, c, &why));
    ASSERT_TRUE(MakeSound(wind, "wind", rate, tmp, b, &why));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(SoundRecipes, MistakesAreNamed) {
    std::string tmp = Temp("mistakes");
    struct Case {
        CKeys keys;
        const char* problem;
    } cases[] = {
        {{{"length", "1"}, {"layer", "sine f 440 gian 0.5"}}, "'gian'"},
        {{{"length", "1"}, {"layer", "sien f 440"}}, "'sien'"},
        {{{"length", "1"}, {"layer", "sine f"}}, "'f' needs a number"},
        {{{"length", "1"}}, "no layer"},
        {{{"length", "90"}, {"layer", "noise"}}, "length"},
        {{{"length", "1"}, {"layer", "sine f 440 gain 0"}}, "silent"},
    };
    for (const auto& c : cases) {
        std::string wav, why;
        EXPECT_FALSE(MakeSound(c.keys, "x", 22050, tmp, wav, &why));
        EXPECT_NE(why.find(c.problem), std::string::npos) << why;
    }
}

// A track is whole bars long, and what sounds past its last bar is heard at its start.
TEST(MusicTracks, ATrackIsFoldedIntoALoopOfWholeBars) {
    std::string tmp = Temp("music");
    // 32 bars of 4/4 at 120 quarter notes a minute: exactly 64 s. The last bar's long note
    // and the reverb ring past the end.
    std::string abc = "X:1\nT:test\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\nV:1\n%%MIDI program 48\n";
    for (int i = 0; i < 32; ++i) abc += i % 2 ? "| c4 G4 " : "| [CEG]8 ";
    abc += "|]\n";
    std::string wav, why;
    ASSERT_TRUE(MakeTrack(abc, "test", 0, tmp, wav, &why)) << why;
    CWavInfo w;
    ASSERT_TRUE(DecodeWav(wav, w));
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 8);
    EXPECT_EQ(w.data.size(), 64u * 44100);
    auto s = Samples(wav);
    // The strings of the last bar still sound when the first bar begins again: the first
    // samples are not silence, and they run on from the last ones.
    int ringing = 0;
    for (size_t i = 0; i < 100; ++i) ringing += std::abs(s[i]);
    EXPECT_GT(ringing, 200);
    EXPECT_LE(std::abs(s.front() - s.back()),
              std::max(2, LargestStep(s, s.size() - 2000, s.size())));

    // Too short a loop is refused with its length.
    std::string shortAbc = "X:1\nT:short\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n| C8 | G8 |]\n";
    EXPECT_FALSE(MakeTrack(shortAbc, "short", 0, tmp, wav, &why));
    EXPECT_NE(why.find("4.0 s, not 60 to 120"), std::string::npos) << why;
}
