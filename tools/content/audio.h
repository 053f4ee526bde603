#pragma once
// The game's sounds and music, made from the sources in content/sounds and content/music:
// effects synthesised from their recipes (oscillators, noise, filters, envelopes), shouts and
// calls spoken by espeak-ng and shaped into battle cries, music written in ABC notation and
// played through abc2midi and FluidSynth. Every file is 8-bit mono PCM WAV at the rate its
// caller plays it; music tracks are seamless loops. Each made file is kept in a cache keyed
// by the hash of everything it is made from, so unchanged sources are not made again.
#include <string>
#include <vector>

#include "catalogue.h"
#include "world.h"

namespace content {

struct CAudioResult {
    int sounds = 0, tracks = 0;  // files written
    int made = 0;                // of them, made now (not from the cache)
    std::vector<std::string> problems;
};

// Makes every sound and music file the program names into out/05 and out/03.
CAudioResult BuildAudio(const std::string& contentDir, const std::string& out,
                        const std::string& cacheDir, int jobs, const CWorld& world,
                        const std::vector<CCatalogueRow>& catalogue);

// An 8-bit mono PCM WAV file.
std::string EncodeWav8(const std::vector<unsigned char>& samples, int rate);

struct CWavInfo {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::string data;
};
// Nothing usable when the bytes are not a RIFF WAVE with a format and a data chunk.
bool DecodeWav(const std::string& bytes, CWavInfo& out, std::string* why = nullptr);

// Empty when the file is an 8-bit mono PCM WAV at `rate` (and, for music, 60 to 120 s long);
// otherwise what is wrong with it.
std::string CheckSoundFile(const std::string& path, int rate, bool music);

}  // namespace content
