// Sound files from outside: any bytes as a WAV file, read as the game reads its sounds and
// music (a file of the sound folder into a sound player), then mixed on the game's mixer,
// once and looped, at the bits and rates its callers use, in blocks of the sizes an audio
// device asks for.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "platform/audio_mixer.h"
#include "present/sound_player.h"

namespace {

std::string TempPath() {
    const char* shm = "/dev/shm";
    std::string folder = ::access(shm, W_OK) == 0 ? shm : "/tmp";
    return folder + "/valdane_wav_fuzz_" + std::to_string(::getpid()) + ".dat";
}

// The rates the game names: the interface banks, the battle's voices, music.
constexpr int kRates[] = {11025, 22050, 32000, 44100, 8000, 96000, 1, 1000000};
// Output rates a device may give, and the block sizes its callback asks for.
constexpr int kOutputRates[] = {44100, 48000, 22050, 8000};
constexpr int kBlocks[] = {1024, 1, 441, 4096};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = TempPath();
    std::span<const unsigned char> bytes(data, size);
    auto wav = valdane::ReadWav(bytes);
    if (wav) {
        // The samples lie inside the file.
        if (wav->data.size() > size) std::abort();
    }

    std::uint8_t pick = size ? data[size - 1] : 0;
    int bits = pick & 1 ? 16 : 8;
    int rate = kRates[(pick >> 1) % std::size(kRates)];
    valdane::CAudioMixer mixer(kOutputRates[(pick >> 4) % std::size(kOutputRates)]);

    if (!valdane::ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    valdane::CSoundPlayer player(&mixer);
    int slot = player.LoadWav(path, bits, rate);
    if (wav.has_value() != player.Enabled()) std::abort();
    if (!player.Enabled()) return 0;
    if (player.SampleSize(slot) != static_cast<int>(wav->data.size())) std::abort();

    std::vector<std::int16_t> out;
    bool loop = pick & 0x40;
    player.Play(slot, loop ? 1 : 0);
    for (int i = 0; i < 8; ++i) {
        int frames = kBlocks[(static_cast<size_t>(i) + pick) % std::size(kBlocks)];
        out.assign(static_cast<size_t>(frames) * 2, 0);
        mixer.Mix(out.data(), frames);
    }
    // A looped sample plays until it is stopped; one played once ends by itself.
    if (loop && !wav->data.empty() && (bits == 8 || wav->data.size() >= 2) &&
        !player.IsPlaying(slot))
        std::abort();
    player.Stop(slot);
    if (player.IsPlaying(slot)) std::abort();
    return 0;
}
