// Every music track of the built data folder, found through the program's own catalogue and
// played through its WAV loader and mixer: 8-bit mono PCM at 44100 Hz, 60 to 120 s, and a loop
// whose last sample runs into its first without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/builtin_tables.h"
#include "data/resource_names.h"
#include "data/table_shapes.h"
#include "platform/audio_mixer.h"
#include "platform/file_system.h"
#include "present/image_catalog.h"
#include "present/sound_player.h"

namespace valdane {
namespace {

const std::string kMusicFolder = std::string(VALDANE_DATA_DIR) + "/03/";

// Every track the program names: the screens' music, the script music and the war's and
// battle's files opened by path.
std::vector<std::pair<std::string, std::string>> MusicTracks() {
    CImageCatalog catalog;
    catalog.m_BgmPath = kMusicFolder;
    auto table = BuiltInTables().Open(kTableImages);
    if (table) catalog.LoadCatalogue(*table);
    std::vector<std::pair<std::string, std::string>> tracks;
    for (const auto& n : res::kFixedNames)
        if (n.kind == res::EKind::Music)
            tracks.emplace_back(std::string(n.name), catalog.FindMusic(n.name));
    for (int k = res::kScriptMusic.first; k <= res::kScriptMusic.last; ++k) {
        std::string name = res::NameOf(res::kScriptMusic, k);
        tracks.emplace_back(name, catalog.FindMusic(name));
    }
    for (const auto* f : res::kSoundFamilies)
        if (f->kind == res::EKind::Music)
            for (int k = f->first; k <= f->last; ++k) {
                EXPECT_EQ(f->rate, 44100) << f->pattern;
                tracks.emplace_back(res::FileOf(*f, k), kMusicFolder + res::FileOf(*f, k));
            }
    return tracks;
}

// The largest step between neighbouring output frames in [from, to).
int LargestStep(const std::vector<int>& s, size_t from, size_t to) {
    int m = 0;
    for (size_t i = from + 1; i < to; ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

TEST(Music, EveryTrackIsAnEightBitMonoLoopThatMeetsItself) {
    ASSERT_TRUE(IsDirectory(kMusicFolder)) << kMusicFolder << ": build valdane_content first";
    auto tracks = MusicTracks();
    ASSERT_GE(tracks.size(), 37u);
    for (const auto& [name, path] : tracks) {
        SCOPED_TRACE(name + " (" + path + ")");
        ASSERT_FALSE(path.empty()) << "the catalogue has no music row";
        auto bytes = ReadDataFile(path, kMaxWavSize);
        ASSERT_TRUE(bytes) << "cannot be read";
        auto wav = ReadWav(*bytes);
        ASSERT_TRUE(wav) << "not a PCM WAV file";
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->bitsPerSample, 8);
        EXPECT_EQ(wav->samplesPerSecond, 44100u);
        const size_t count = wav->data.size();
        EXPECT_GE(count, 60u * 44100);
        EXPECT_LE(count, 120u * 44100);

        // Played as the screens play it: loaded at 44100 Hz and looped, on a 44100 Hz output,
        // so each output frame is one sample; past the end the loop starts again.
        CAudioMixer mixer(44100);
        CSoundPlayer player(&mixer);
        int slot = player.LoadWav(path, 8, 44100);
        ASSERT_TRUE(player.Enabled());
        player.Play(slot, 1);
        const size_t extra = 4410;
        std::vector<int> out;
        out.reserve(count + extra);
        std::vector<std::int16_t> chunk(2 * 4096);
        while (out.size() < count + extra) {
            int n = static_cast<int>(std::min<size_t>(4096, count + extra - out.size()));
            mixer.Mix(chunk.data(), n);
            for (int i = 0; i < n; ++i) out.push_back(chunk[2 * static_cast<size_t>(i)]);
        }
        EXPECT_TRUE(player.IsPlaying(slot)) << "the loop stopped";
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(extra),
                               out.begin() + static_cast<std::ptrdiff_t>(count)))
            << "the second pass does not start with the first sample";
        // The seam: the step from the last sample to the first is no larger than the music's
        // own steps in the 100 ms around it, and small on the 8-bit scale (256 a level here).
        int seam = std::abs(out[count] - out[count - 1]);
        int around = std::max(LargestStep(out, count - extra, count),
                              LargestStep(out, count, count + extra));
        EXPECT_LE(seam, std::max(around, 256)) << "a click where the loop starts again";
        EXPECT_LE(seam, 16 * 256) << "a click where the loop starts again";
        // A track that is nearly silent at its seam would pass the test above by saying
        // nothing: the music must be playing there.
        EXPECT_GT(around, 2 * 256) << "the track is silent where it loops";
    }
}

}  // namespace
}  // namespace valdane
