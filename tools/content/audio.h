#pragma once
// The game's sounds and music, made from the sources in content/sounds and content/music:
// effects synthesised from their recipes (oscillators, noise, filters, envelopes), shouts and
// calls spoken by espeak-ng and shaped into battle cries, music written in ABC notation and
// played through abc2midi and FluidSynth. Every file is 8-bit mono PCM WAV at the rate its
// caller plays it; music tracks are seamless loops. Each made file is kept in a cache keyed
// by the hash of everything it is made from, so unchanged sources are not made again.
#include <string>
#include <utility>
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

// A recipe section's "key = value" lines, in order.
using CKeys = std::vector<std::pair<std::string, std::string>>;

// One sound from its recipe (any "like" already folded in) at `rate`, as a WAV file; its name
// seeds its noise. False with *why on a mistake in the recipe or a failed speech synthesis.
// `tmp` is a folder for espeak-ng's output.
bool MakeSound(const CKeys& recipe, const std::string& name, int rate, const std::string& tmp,
               std::string& wav, std::string* why);
// One music track from its ABC text: played through abc2midi and FluidSynth, folded into a
// loop of whole bars, at 44100 Hz; false when its loop is not 60 to 120 s long or a program
// fails. gainDb (0 or less) lowers it.
bool MakeTrack(const std::string& abc, const std::string& name, double gainDb,
               const std::string& tmp, std::string& wav, std::string* why);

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
