#pragma once
// The game's own mixer: every sound player's samples and the movie's sound on one output.
// A sample is PCM of 8 bits (unsigned) or 16 bits (signed, little-endian), one channel,
// played at the rate its caller names, not the rate its file claims, once or looped.
// The output is 16-bit stereo at the device's rate. Voices are changed from the game's
// thread and mixed from the audio thread; every call locks.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace valdane {

class CAudioMixer {
  public:
    explicit CAudioMixer(int outputRate);

    int OutputRate() const { return m_OutputRate; }

    // A voice for one sample; returns its handle (> 0).
    int AddVoice(std::shared_ptr<const std::vector<std::uint8_t>> data, int bitsPerSample,
                 int rate);
    void RemoveVoice(int voice);
    // Starts from the beginning; a looped voice plays until stopped.
    void Start(int voice, bool loop);
    void Stop(int voice);
    bool IsPlaying(int voice) const;

    // A stream of stereo frames at the output rate (a movie's sound), with a gain 0..1.
    int AddStream();
    void RemoveStream(int stream);
    void QueueStream(int stream, const std::int16_t* frames, size_t frameCount);
    size_t StreamQueued(int stream) const;
    void ClearStream(int stream);
    void SetStreamGain(int stream, float gain);

    // Mixes the next frameCount stereo frames into out (overwrites it).
    void Mix(std::int16_t* out, int frameCount);

  private:
    struct CVoice {
        std::shared_ptr<const std::vector<std::uint8_t>> data;
        int bits = 8;
        std::uint64_t step = 0;      // source samples per output frame, 32.32 fixed point
        std::uint64_t position = 0;  // 32.32 fixed point
        bool loop = false;
        bool playing = false;
    };
    struct CStream {
        std::vector<std::int16_t> frames;  // interleaved stereo, read from `read`
        size_t read = 0;
        float gain = 1.0f;
    };

    int m_OutputRate;
    mutable std::mutex m_Lock;
    int m_NextHandle = 1;
    std::map<int, CVoice> m_Voices;
    std::map<int, CStream> m_Streams;
    std::vector<std::int32_t> m_Accumulator;
};

// The process-wide output device. OpenAudio starts SDL audio with the mixer in its callback;
// without a device (no sound card, or SDL_AUDIODRIVER names none that works) it returns
// false and AudioMixer() stays null: the game then runs on silently.
bool OpenAudio();
void CloseAudio();
CAudioMixer* AudioMixer();

}  // namespace valdane
