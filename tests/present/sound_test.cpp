// Sound players on the program's own mixer (no sound device needed).
#include <gtest/gtest.h>

#include "platform/audio_mixer.h"
#include "present/sound_player.h"
#include "present_fixtures.h"

namespace valdane {
namespace {

using testing::Bytes;

// Mixes until the voice stops; the number of output frames it lasted.
int FramesPlayed(CAudioMixer& m, CSoundPlayer& p, int slot, int limit = 100000) {
    // Mixing a single stereo frame per call makes the count exact. The limit is what ends the
    // count for a voice that loops.
    std::vector<std::int16_t> out(2 * 10);
    int frames = 0;
    while (p.IsPlaying(slot) && frames < limit) {
        m.Mix(out.data(), 1);
        ++frames;
    }
    return frames;
}

// The mixer runs at 44100 Hz, the rate against which the expected frame counts are worked out.
// TearDown clears the sound switch because a test may have set it to the address of one of its own
// locals, which is gone by the next test.
class Sound : public ::testing::Test {
  protected:
    std::string WavFile(const std::string& name, size_t samples, std::uint32_t rate = 22050) {
        std::string path = tmp / name;
        testing::WriteFile(path, testing::Wav(Bytes(samples, 200), rate));
        return path;
    }
    void TearDown() override { SetSoundSwitch(nullptr); }
    testing::CTempFolder tmp;
    CAudioMixer mixer{44100};
};

TEST_F(Sound, PlaysAtTheCallersRateNotTheFiles) {
    CSoundPlayer p(&mixer);
    // Recorded at 22050 Hz, played as music at 44100: twice as fast, half as long.
    int slot = p.LoadWav(WavFile("music.wav", 441, 22050), 8, 44100);
    p.Play(slot, 0);
    EXPECT_EQ(FramesPlayed(mixer, p, slot), 441);
    // At 11025 Hz each sample covers 44100 / 11025 = 4 output frames, so 441 samples last 1764.
    // The 44100 in the file's header has no effect.
    int effect = p.LoadWav(WavFile("effect.wav", 441, 44100), 8, 11025);
    p.Play(effect, 0);
    EXPECT_EQ(FramesPlayed(mixer, p, effect), 4 * 441);
}

TEST_F(Sound, ALoopPlaysUntilStopped) {
    CSoundPlayer p(&mixer);
    int slot = p.LoadWav(WavFile("loop.wav", 10), 8, 44100);
    p.Play(slot, 1);
    // Ten samples at the mixer's own rate last 10 frames, so 5000 frames are 500 passes and the
    // count ends at its limit.
    EXPECT_EQ(FramesPlayed(mixer, p, slot, 5000), 5000);
    p.Stop(slot);
    EXPECT_FALSE(p.IsPlaying(slot));
    p.Play(slot, 2);  // anything but 1 plays once
    EXPECT_EQ(FramesPlayed(mixer, p, slot), 10);
}

TEST_F(Sound, TheNinthSampleDisablesThePlayer) {
    CSoundPlayer p(&mixer);
    std::string path = WavFile("s.wav", 100);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p.LoadWav(path, 8, 22050), i);
    // The failed load returns 0, which is also the number of the first good slot. Only Enabled()
    // tells the two apart.
    EXPECT_EQ(p.LoadWav(path, 8, 22050), 0);
    EXPECT_FALSE(p.Enabled());
    p.Play(3, 0);
    EXPECT_FALSE(p.IsPlaying(3));
    EXPECT_EQ(p.SampleSize(0), 100);  // what was loaded stays
}

TEST_F(Sound, WithTheSoundOptionOffNothingPlaysButLoadingHappens) {
    int musicOn = 0;
    SetSoundSwitch(&musicOn);
    CSoundPlayer p(&mixer);
    int slot = p.LoadWav(WavFile("s.wav", 100), 8, 22050);
    EXPECT_EQ(p.SampleSize(slot), 100);
    p.Play(slot, 1);
    EXPECT_FALSE(p.IsPlaying(slot));
    // The switch is read through the pointer at each Play, so changing the variable is enough and
    // SetSoundSwitch need not be called again.
    musicOn = 1;
    p.Play(slot, 1);
    EXPECT_TRUE(p.IsPlaying(slot));
}

TEST_F(Sound, BadFilesDisableThePlayer) {
    struct CCase {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"not PCM", testing::Wav(Bytes(10, 1), 22050, 8, 2)},
        {"data longer than the file",
         [] {
             // The header still promises 10 bytes of data while only 6 are left.
             Bytes b = testing::Wav(Bytes(10, 1));
             b.resize(b.size() - 4);
             return b;
         }()},
        {"no format chunk", Bytes{'R', 'I', 'F', 'F', 12,  0,   0, 0, 'W', 'A',
                                  'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0,   0}},
        {"not RIFF", Bytes(64, 0)},
    };
    for (const auto& c : cases) {
        std::string path = tmp / "bad.wav";
        testing::WriteFile(path, c.bytes);
        // Each case needs a new player, since one bad load disables the player for good and would
        // hide the result of the next case.
        CSoundPlayer p(&mixer);
        EXPECT_EQ(p.LoadWav(path, 8, 22050), 0) << c.what;
        EXPECT_FALSE(p.Enabled()) << c.what;
    }
    CSoundPlayer missing(&mixer);
    missing.LoadWav(tmp / "missing.wav", 8, 22050);
    EXPECT_FALSE(missing.Enabled());
    CSoundPlayer noDevice(static_cast<CAudioMixer*>(nullptr));
    EXPECT_FALSE(noDevice.Enabled());
}

TEST_F(Sound, MixesEightBitSamplesAroundTheMiddle) {
    CSoundPlayer p(&mixer);
    std::string path = tmp / "edge.wav";
    // One byte per output frame at 44100 Hz, with frame n in out[2n] and out[2n + 1]. The middle
    // is 128: 255 becomes 127, 0 becomes -128 and 128 becomes silence, each scaled by 256. So
    // out[5] belongs to the third byte and out[9] to the fifth.
    testing::WriteFile(path, testing::Wav(Bytes{255, 255, 0, 0, 128, 128}));
    int slot = p.LoadWav(path, 8, 44100);
    p.Play(slot, 0);
    std::int16_t out[12];
    mixer.Mix(out, 6);
    EXPECT_EQ(out[0], 127 << 8);
    EXPECT_EQ(out[1], 127 << 8);  // both channels
    EXPECT_EQ(out[5], -128 << 8);
    EXPECT_EQ(out[9], 0);
}

TEST_F(Sound, TheFiveInterfaceBanks) {
    // The banks are looked up under the folder as 05/01.DAT to 05/05.DAT, so bank 0 comes from the
    // file numbered 1.
    for (int i = 1; i <= 5; ++i)
        testing::WriteFile(tmp / ("05/0" + std::to_string(i) + ".DAT"),
                           testing::Wav(Bytes(320, 1)));
    LoadSoundBanks(tmp.Path(), &mixer);
    PlayBank(0, 0);
    ASSERT_TRUE(SoundBank(0));
    EXPECT_TRUE(SoundBank(0)->IsPlaying(0));
    // Bank 0 plays at 32000 Hz: 320 samples last 441 output frames.
    EXPECT_NEAR(FramesPlayed(mixer, *SoundBank(0), 0), 441, 1);
    // The banks were given the address of the fixture's mixer, so they have to go before the test
    // ends and the mixer with it.
    ReleaseSoundBanks();
    EXPECT_EQ(SoundBank(0), nullptr);
    PlayBank(0, 0);  // harmless once released
}

// The gain is 10 to the power of volume / 2000, so -2000 is -20 dB, a tenth. The bottom value,
// -10000, is true silence and not the 0.00001 that the formula would give.
TEST(Volume, HundredthsOfADecibel) {
    EXPECT_FLOAT_EQ(VolumeGain(0), 1.0f);
    EXPECT_NEAR(VolumeGain(-2000), 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(VolumeGain(-10000), 0.0f);
}

}  // namespace
}  // namespace valdane
