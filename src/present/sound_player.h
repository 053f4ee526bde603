#pragma once
// CSoundPlayer: up to eight loaded samples of one user of sound (a screen, the battle, the
// script scene), each played once or looped from memory on the program's mixer. Samples
// are PCM WAV files; they play as one channel at the bits and rate the caller names,
// whatever the file says (music is always played at 44100 Hz). Any failure disables the
// player for good: the game goes on without its sounds. Without a sound device every player
// is disabled from the start.
//
// The sound option (CGameMain::m_MusicOn, published with SetSoundSwitch) gates Play:
// loading still happens while it is off.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdane {

class CAudioMixer;
class CMainWnd;

// The PCM data of a WAV file: the "fmt " chunk must say PCM (format tag 1); the rest of
// the format is not used.
struct CWavData {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::uint8_t> data;
};
std::optional<CWavData> ReadWav(std::span<const unsigned char> bytes);
// A sound file larger than this is refused unread: the game's sounds are short effects, and
// even ten minutes of 8-bit mono at 44100 Hz take 26 MB.
inline constexpr size_t kMaxWavSize = 32u << 20;

class CSoundPlayer {
  public:
    static constexpr int kSlots = 8;

    // The mixer of the sound device unless given (tests give their own).
    explicit CSoundPlayer(CMainWnd* wnd = nullptr);
    explicit CSoundPlayer(CAudioMixer* mixer);
    ~CSoundPlayer();
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // The slot the sample went to; 0 (and the player disabled) on any failure.
    int LoadWav(std::string_view path, int bitsPerSample, int samplesPerSecond);
    // loop == 1 plays looped, anything else once.
    void Play(int slot, int loop);
    void Stop(int slot);
    bool IsPlaying(int slot) const;
    void ReleaseSlot(int slot);
    void FreeSlot(int slot);

    bool Enabled() const { return m_Enabled != 0; }
    int SampleSize(int slot) const;

  private:
    void Disable() { m_Enabled = 0; }
    bool ValidSlot(int slot) const { return slot >= 0 && slot < kSlots; }

    CAudioMixer* m_Device = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> m_Samples[kSlots];
    int m_Sizes[kSlots] = {};
    int m_Buffers[kSlots] = {};  // mixer voices, 0 = free slot
    int m_Enabled = 1;
};

// The sound option every player obeys (null: always on).
void SetSoundSwitch(const int* musicOn);
bool SoundSwitchOn();

// The volume value the battle sets and the movie player applies to movie sound: 0 is full
// volume, negative values are hundredths of a decibel down to -10000 (silence).
void SetSoundVolume(int volume);
int SoundVolume();
float VolumeGain(int volume);

// The five interface sounds, kept loaded for the whole run ("05/01.dat" at 32000 Hz,
// "05/02.dat" .. "05/05.dat" at 11025 Hz below the sound folder).
inline constexpr int kSoundBanks = 5;
void LoadSoundBanks(const std::string& soundPath, CAudioMixer* mixer = nullptr);
void PlayBank(int bank, int loop);
void ReleaseSoundBanks();
CSoundPlayer* SoundBank(int bank);

}  // namespace valdane
