/*
 * Plays mono samples and queued stereo frames together by summing them into a 32-bit accumulator,
 * which is clamped to 16 bits at the very end. Voices and streams live in maps keyed by handles;
 * the other calls change that state under the lock, and Mix advances the read positions when the
 * output asks for more. A voice is resampled from its own rate as it plays, while stream frames
 * are taken one for one. A call with an unknown handle does nothing, or reports false or 0.
 */
#include "platform/audio_mixer.h"

#include <algorithm>

namespace valdane {

// The fallback keeps the rate positive, because AddVoice divides by it.
CAudioMixer::CAudioMixer(int outputRate) : m_OutputRate(outputRate > 0 ? outputRate : 44100) {}

int CAudioMixer::AddVoice(std::shared_ptr<const std::vector<std::uint8_t>> data, int bitsPerSample,
                          int rate) {
    std::lock_guard<std::mutex> lock(m_Lock);
    CVoice v;
    v.data = std::move(data);
    v.bits = bitsPerSample == 16 ? 16 : 8;
    // A negative rate would turn into a huge unsigned number in the shift below.
    if (rate < 1) rate = 1;
    // A 22050 Hz sample on a 44100 Hz output gets a step of 0.5 (0x80000000), so each source
    // sample spans two output frames.
    v.step = (static_cast<std::uint64_t>(rate) << 32) / static_cast<std::uint64_t>(m_OutputRate);
    // Voices and streams draw on the same counter, so a voice and a stream do not share a number.
    int handle = m_NextHandle++;
    m_Voices[handle] = std::move(v);
    return handle;
}

void CAudioMixer::RemoveVoice(int voice) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Voices.erase(voice);
}

void CAudioMixer::Start(int voice, bool loop) {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end()) return;
    // Starting a voice that is already playing rewinds it.
    it->second.position = 0;
    it->second.loop = loop;
    it->second.playing = true;
}

void CAudioMixer::Stop(int voice) {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Voices.find(voice);
    if (it != m_Voices.end()) it->second.playing = false;
}

bool CAudioMixer::IsPlaying(int voice) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Voices.find(voice);
    return it != m_Voices.end() && it->second.playing;
}

int CAudioMixer::AddStream() {
    std::lock_guard<std::mutex> lock(m_Lock);
    int handle = m_NextHandle++;
    m_Streams[handle] = CStream{};
    return handle;
}

void CAudioMixer::RemoveStream(int stream) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Streams.erase(stream);
}

void CAudioMixer::QueueStream(int stream, const std::int16_t* frames, size_t frameCount) {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Streams.find(stream);
    if (it == m_Streams.end()) return;
    CStream& s = it->second;
    // The consumed front is dropped only once it makes up at least half of the buffer, so the
    // values moved down never outnumber those removed. Both read and the size count single values,
    // two per frame.
    if (s.read > 0 && s.read * 2 >= s.frames.size()) {
        s.frames.erase(s.frames.begin(), s.frames.begin() + static_cast<std::ptrdiff_t>(s.read));
        s.read = 0;
    }
    s.frames.insert(s.frames.end(), frames, frames + frameCount * 2);
}

size_t CAudioMixer::StreamQueued(int stream) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Streams.find(stream);
    return it == m_Streams.end() ? 0 : (it->second.frames.size() - it->second.read) / 2;
}

void CAudioMixer::ClearStream(int stream) {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Streams.find(stream);
    if (it == m_Streams.end()) return;
    it->second.frames.clear();
    it->second.read = 0;
}

void CAudioMixer::SetStreamGain(int stream, float gain) {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Streams.find(stream);
    if (it != m_Streams.end()) it->second.gain = std::clamp(gain, 0.0f, 1.0f);
}

namespace {

inline int SampleAt(const std::vector<std::uint8_t>& d, int bits, size_t i) {
    // Unsigned 8-bit silence is 128: 128 becomes 0, 0 becomes -32768 and 255 becomes 32512.
    if (bits == 8) return (static_cast<int>(d[i]) - 128) << 8;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(d[2 * i] | (d[2 * i + 1] << 8)));
}

}  // namespace

void CAudioMixer::Mix(std::int16_t* out, int frameCount) {
    if (frameCount <= 0) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Accumulator.assign(static_cast<size_t>(frameCount) * 2, 0);
    for (auto& [handle, v] : m_Voices) {
        if (!v.playing || !v.data) continue;
        const auto& d = *v.data;
        // An odd last byte of 16-bit data is left out.
        size_t count = v.bits == 8 ? d.size() : d.size() / 2;
        if (count == 0) {
            v.playing = false;
            continue;
        }
        for (int f = 0; f < frameCount; ++f) {
            size_t i = static_cast<size_t>(v.position >> 32);
            if (i >= count) {
                if (!v.loop) {
                    v.playing = false;
                    break;
                }
                // Subtracting the length keeps the fraction, so a loop of 100 samples goes from
                // 100.25 to 0.25 without a jump in pitch. A step longer than the whole sample can
                // still land past the end, and then it restarts at 0.
                v.position -= static_cast<std::uint64_t>(count) << 32;
                i = static_cast<size_t>(v.position >> 32);
                if (i >= count) {
                    v.position = 0;
                    i = 0;
                }
            }
            // Linear interpolation between this sample and the next (wrapping when looped).
            int a = SampleAt(d, v.bits, i);
            size_t j = i + 1 < count ? i + 1 : (v.loop ? 0 : i);
            int b = SampleAt(d, v.bits, j);
            // The upper 16 bits of the fraction are the weight of b: with a = 100, b = 200 and a
            // weight of 0x8000, s is 150. The product needs 64 bits because b - a can reach 65535.
            auto frac = static_cast<std::int64_t>((v.position >> 16) & 0xFFFF);
            int s = a + static_cast<int>(((b - a) * frac) >> 16);
            m_Accumulator[2 * static_cast<size_t>(f)] += s;
            m_Accumulator[2 * static_cast<size_t>(f) + 1] += s;
            v.position += v.step;
            // A sample played once ends with its last frame.
            if (!v.loop && (v.position >> 32) >= count) {
                v.playing = false;
                break;
            }
        }
    }
    for (auto& [handle, s] : m_Streams) {
        size_t available = (s.frames.size() - s.read) / 2;
        // A stream that runs short adds nothing to the remaining frames and stays in the map for
        // more data.
        size_t n = std::min(available, static_cast<size_t>(frameCount));
        // Gain 1.0 becomes 65536 and 0.5 becomes 32768. The limit of 1.0 set in SetStreamGain
        // keeps the product within 32 bits, even for -32768.
        auto gain = static_cast<std::int32_t>(s.gain * 65536.0f);
        for (size_t f = 0; f < n; ++f) {
            m_Accumulator[2 * f] += (s.frames[s.read + 2 * f] * gain) >> 16;
            m_Accumulator[2 * f + 1] += (s.frames[s.read + 2 * f + 1] * gain) >> 16;
        }
        s.read += 2 * n;
    }
    for (size_t i = 0; i < m_Accumulator.size(); ++i)
        out[i] =
            static_cast<std::int16_t>(std::clamp<std::int32_t>(m_Accumulator[i], -32768, 32767));
}

}  // namespace valdane
