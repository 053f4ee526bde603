/*
 * Loads PCM WAV samples into numbered slots, each tied to a mixer voice, and starts, stops and
 * frees them by slot number. ReadWav checks and unpacks the file, LoadWav puts the result in the
 * first free slot, and Play starts its voice if the player is enabled and the shared sound switch
 * is on. The interface sounds are separate players in g_Banks, each using slot 0. PlayBank has no
 * effect before LoadSoundBanks or after ReleaseSoundBanks.
 */
#include "present/sound_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/byte_order.h"
#include "data/resource_names.h"
#include "platform/audio_mixer.h"
#include "platform/file_system.h"

namespace valdane {

namespace {

// Points at the option itself, so a change takes effect without another call; the pointed-to value
// has to outlive its use here.
const int* g_SoundSwitch = nullptr;
int g_Volume = 0;
std::unique_ptr<CSoundPlayer> g_Banks[kSoundBanks];

}  // namespace

std::optional<CWavData> ReadWav(std::span<const unsigned char> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // The RIFF size does not count its own 8-byte header, hence the 8; a size beyond the file is
    // cut to the file.
    size_t riffEnd = std::min<size_t>(b.size(), 8 + static_cast<size_t>(GetLe32(b.data() + 4)));
    CWavData wav;
    bool haveFormat = false;
    size_t pos = 12;
    // Leaves body at or below the file size, so the subtractions b.size() - body in the loop
    // cannot wrap.
    while (pos + 8 <= riffEnd) {
        const unsigned char* chunk = b.data() + pos;
        size_t size = GetLe32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            wav.formatTag = GetLe16(b.data() + body);
            wav.channels = GetLe16(b.data() + body + 2);
            wav.samplesPerSecond = GetLe32(b.data() + body + 4);
            wav.bitsPerSample = GetLe16(b.data() + body + 14);
            if (wav.formatTag != 1) return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;
            // A data chunk longer than the file is a short read.
            if (size > b.size() - body) return std::nullopt;
            wav.data.assign(b.begin() + static_cast<std::ptrdiff_t>(body),
                            b.begin() + static_cast<std::ptrdiff_t>(body + size));
            return wav;
        }
        if (size > b.size() - body) return std::nullopt;
        // Chunks are padded to an even length: a 5-byte body is followed by one pad byte, so pos
        // moves on by 14 with the header.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

CSoundPlayer::CSoundPlayer(CMainWnd*) : CSoundPlayer(AudioMixer()) {}

// The mixer is not owned and the destructor still calls it, so it has to outlive the player.
CSoundPlayer::CSoundPlayer(CAudioMixer* mixer) : m_Device(mixer) {
    if (!m_Device) m_Enabled = 0;
}

CSoundPlayer::~CSoundPlayer() {
    for (int i = 0; i < kSlots; ++i)
        if (m_Buffers[i]) FreeSlot(i);
}

int CSoundPlayer::LoadWav(std::string_view path, int bitsPerSample, int samplesPerSecond) {
    if (!m_Enabled) return 0;
    auto bytes = ReadDataFile(path, kMaxWavSize);
    std::optional<CWavData> wav = bytes ? ReadWav(*bytes) : std::nullopt;
    if (!wav) {
        Disable();
        // 0 is also a valid slot number, so a caller tells failure by Enabled().
        return 0;
    }
    int slot = -1;
    for (int i = 0; i < kSlots; ++i)
        if (!m_Buffers[i]) {
            slot = i;
            break;
        }
    if (slot < 0) {
        // A ninth sample: the player goes silent (the eight loaded ones stay as they are).
        Disable();
        return 0;
    }
    auto data = std::make_shared<const std::vector<std::uint8_t>>(std::move(wav->data));
    m_Sizes[slot] = static_cast<int>(data->size());
    m_Buffers[slot] = m_Device->AddVoice(data, bitsPerSample, samplesPerSecond);
    m_Samples[slot] = std::move(data);
    return slot;
}

void CSoundPlayer::Play(int slot, int loop) {
    if (!m_Enabled || !SoundSwitchOn() || !ValidSlot(slot) || !m_Buffers[slot]) return;
    m_Device->Start(m_Buffers[slot], loop == 1);
}

void CSoundPlayer::Stop(int slot) {
    // Not gated by the switch or m_Enabled, so a sound already running can still be stopped after
    // either goes off.
    if (ValidSlot(slot) && m_Buffers[slot] && m_Device) m_Device->Stop(m_Buffers[slot]);
}

bool CSoundPlayer::IsPlaying(int slot) const {
    return ValidSlot(slot) && m_Buffers[slot] && m_Device && m_Device->IsPlaying(m_Buffers[slot]);
}

void CSoundPlayer::ReleaseSlot(int slot) {
    if (!ValidSlot(slot) || !m_Buffers[slot]) return;
    if (m_Device) m_Device->RemoveVoice(m_Buffers[slot]);
    // A zero voice marks the slot as free for LoadWav; the samples and size stay until FreeSlot or
    // the next load.
    m_Buffers[slot] = 0;
}

void CSoundPlayer::FreeSlot(int slot) {
    if (!ValidSlot(slot)) return;
    // The voice leaves the mixer before the slot gives up its hold on the samples.
    ReleaseSlot(slot);
    m_Samples[slot].reset();
    m_Sizes[slot] = 0;
}

int CSoundPlayer::SampleSize(int slot) const { return ValidSlot(slot) ? m_Sizes[slot] : 0; }

void SetSoundSwitch(const int* musicOn) { g_SoundSwitch = musicOn; }
bool SoundSwitchOn() { return !g_SoundSwitch || *g_SoundSwitch != 0; }

void SetSoundVolume(int volume) { g_Volume = volume; }
int SoundVolume() { return g_Volume; }
float VolumeGain(int volume) {
    if (volume >= 0) return 1.0f;
    if (volume <= -10000) return 0.0f;
    // Hundredths of a decibel become an amplitude factor, 20 dB being a factor of ten: -2000 gives
    // 0.1 and -602 about 0.5.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

static_assert(kSoundBanks == res::kSoundBank.last - res::kSoundBank.first + 1);

void LoadSoundBanks(const std::string& soundPath, CAudioMixer* mixer) {
    for (int i = 0; i < kSoundBanks; ++i) {
        g_Banks[i] =
            mixer ? std::make_unique<CSoundPlayer>(mixer) : std::make_unique<CSoundPlayer>();
        // With one player for each bank, a file that fails to load silences just its own bank.
        g_Banks[i]->LoadWav(soundPath + res::EntryOf(res::kSoundBank, i + 1), 8,
                            res::kSoundBankRates[i]);
    }
}

void PlayBank(int bank, int loop) {
    if (bank >= 0 && bank < kSoundBanks && g_Banks[bank]) g_Banks[bank]->Play(0, loop);
}

void ReleaseSoundBanks() {
    for (auto& b : g_Banks) {
        if (!b) continue;
        b->Stop(0);
        b->FreeSlot(0);
        b.reset();
    }
}

CSoundPlayer* SoundBank(int bank) {
    return bank >= 0 && bank < kSoundBanks ? g_Banks[bank].get() : nullptr;
}

}  // namespace valdane
